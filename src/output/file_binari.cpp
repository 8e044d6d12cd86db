#include "output/file_binari.h"

#include <algorithm>

#include "model/campi.h"

namespace {

// From this size on a plan's file goes in large blocks; a smaller one would
// seldom fill one.
constexpr std::uint64_t planimetria_grande = std::uint64_t{4} << 20;

template <typename F>
std::string intero(F&& codifica, std::size_t previsti = 0) {
    std::string dati;
    dati.reserve(previsti);
    codifica([&](std::string_view blocco) { dati += blocco; });
    return dati;
}

}  // namespace

// Run by run, so that the tag is looked at once per run rather than once per
// element.
void codifica_planimetria_a_blocchi(const vista_planimetria& planimetria, const scrittore_blocchi& scrivi) {
    using tipo = valore_planimetria::tipo;
    const std::span<const double> valori = planimetria.valori;
    byte_le out(scrivi,
                byte_planimetria(planimetria) >= planimetria_grande ? byte_le::blocco_grande : byte_le::blocco_usuale);
    for (std::size_t r = 0; r < planimetria.tratti.size(); ++r) {
        const tipo t = planimetria.tratti[r].etichetta;
        const auto etichetta = static_cast<std::uint16_t>(t);
        const std::size_t fine = planimetria.fine_tratto(r);
        std::size_t i = planimetria.tratti[r].inizio;
        switch (t) {
            case tipo::reale: out.scrivi(etichetta, valori.subspan(i, fine - i)); break;
            case tipo::intero:
                for (; i < fine; ++i) {
                    out.scrivi(etichetta);
                    out.scrivi(static_cast<std::int16_t>(valori[i]));
                }
                break;
            case tipo::vuoto:
                for (; i < fine; ++i) out.scrivi(etichetta);
                break;
        }
    }
    out.svuota();
}

std::uint64_t byte_planimetria(const vista_planimetria& planimetria) {
    using tipo = valore_planimetria::tipo;
    std::uint64_t byte = 0;
    for (std::size_t r = 0; r < planimetria.tratti.size(); ++r) {
        std::size_t valore = 0;
        switch (planimetria.tratti[r].etichetta) {
            case tipo::reale: valore = sizeof(double); break;
            case tipo::intero: valore = sizeof(std::int16_t); break;
            case tipo::vuoto: break;
        }
        byte += (sizeof(std::uint16_t) + valore) * (planimetria.fine_tratto(r) - planimetria.tratti[r].inizio);
    }
    return byte;
}

void codifica_voci_a_blocchi(const std::array<voce, numero_voci>& voci, const scrittore_blocchi& scrivi) {
    byte_le out(scrivi);
    for (const voce& v : voci) campi_voce(v, [&](const char*, const auto& campo) { out.scrivi(campo); });
    out.svuota();
}

void codifica_celle_a_blocchi(const std::vector<cella>& celle, const scrittore_blocchi& scrivi) {
    byte_le out(scrivi);
    for (const cella& c : celle) campi_cella(c, [&](const char*, const auto& campo) { out.scrivi(campo); });
    out.svuota();
}

std::string codifica_planimetria(const planimetria_percorso& planimetria) {
    return intero([&](const scrittore_blocchi& s) { codifica_planimetria_a_blocchi(planimetria.vista(), s); });
}

std::string codifica_voci(const std::array<voce, numero_voci>& voci) {
    return intero([&](const scrittore_blocchi& s) { codifica_voci_a_blocchi(voci, s); });
}

std::string codifica_celle(const std::vector<cella>& celle) {
    return intero([&](const scrittore_blocchi& s) { codifica_celle_a_blocchi(celle, s); }, celle.size() * byte_cella);
}

#include "language/lingua.h"

#include <algorithm>

#include "model/arrotondamento.h"
#include "model/misure.h"
#include "reader/lettore_campi.h"

namespace {

// The kinds of each part stand together, in the table's order.
std::span<const tipo_lingua> tipi_tra(parte_sorgente da, parte_sorgente a) {
    const auto* inizio = std::find_if(std::begin(tipi_lingua), std::end(tipi_lingua),
                                      [&](const tipo_lingua& t) { return t.parte == da; });
    const auto* fine = std::find_if(inizio, std::end(tipi_lingua), [&](const tipo_lingua& t) {
        return static_cast<int>(t.parte) > static_cast<int>(a);
    });
    return {inizio, fine};
}

}  // namespace

const tipo_lingua& lingua_di(tipo_riga tipo) { return tipi_lingua[static_cast<std::size_t>(tipo)]; }

std::span<const tipo_lingua> tipi_della_parte(parte_sorgente parte) { return tipi_tra(parte, parte); }

std::span<const tipo_lingua> tipi_del_file(file_sorgente file) {
    return file == file_sorgente::treno ? tipi_tra(parte_sorgente::treno, parte_sorgente::treno)
                                        : tipi_tra(parte_sorgente::generale, parte_sorgente::corpo);
}

std::string_view intestazione_di(tipo_riga tipo) {
    for (const sezione_lingua& s : sezioni_lingua)
        if (std::find(s.tipi.begin(), s.tipi.end(), tipo) != s.tipi.end()) return s.intestazione;
    return {};
}

std::string_view intestazione_finale(file_sorgente file) {
    std::string_view ultima;
    for (const sezione_lingua& s : sezioni_lingua)
        if (s.file == file) ultima = s.intestazione;
    return ultima;
}

std::string chiave_curva(int passo) {
    return std::string(lingua_di(tipo_riga::curva).parole[0]) +
           std::string(passo < 0 ? lato_sinistra_curva : lato_destra_curva) + std::to_string(passo < 0 ? -passo : passo);
}

std::string chiave_ripetizione_segnali(std::int64_t codici) {
    std::string k(lingua_di(tipo_riga::ripetizione_segnali).canonica);
    const std::string scritto = std::to_string(sistemi_codici[0]);
    return k.replace(k.find(scritto), scritto.size(), std::to_string(codici));
}

bool corrisponde(const tipo_lingua& t, std::string_view chiave) {
    const auto contiene_parola = [&](std::string_view parola) {
        return parola.empty() || (t.maiuscole ? contiene_senza_maiuscole(chiave, parola) : contiene(chiave, parola));
    };
    return contiene_parola(t.parole[0]) && contiene_parola(t.parole[1]);
}

const tipo_lingua* tipo_della_chiave(std::string_view chiave, parte_sorgente parte, std::int32_t j) {
    for (const tipo_lingua& t : tipi_della_parte(parte))
        if ((t.tipo != tipo_riga::curva || j != 0) && corrisponde(t, chiave)) return &t;
    return nullptr;
}

celle_rallentamento celle_del_rallentamento(std::int64_t x, std::int64_t l) {
    celle_rallentamento c;
    c.con_avviso = x > inizio_avvisi;
    c.avviso = indice_cella(x - distanza_avviso, 1.0);
    c.inizio = indice_cella(x, 1.0);
    c.fine = indice_cella(x + l, 1.0);
    c.base_numerate = indice_cella(x - distanza_avviso, 0.0);
    return c;
}

celle_tratto celle_della_montagna(std::int64_t inizio, std::int64_t fine) {
    return {indice_cella(inizio, 0.0), indice_cella(fine, -1.0)};
}

double fermata_della_stazione(std::int64_t fine_tratto) {
    return static_cast<double>(fine_tratto) / static_cast<double>(metri_cella) - 1.0;
}

double marca_della_stazione(std::int64_t fine_tratto, int i) {
    return static_cast<double>(fine_tratto) / static_cast<double>(metri_cella) - i - 1;
}

std::vector<progressiva_scritta> progressive_scritte(const std::array<voce, numero_voci>& voci) {
    std::vector<progressiva_scritta> p;
    for (int slot : {voce_progressiva_tre, voce_progressiva_due, voce_progressiva_uno}) {
        const voce& v = voci[static_cast<std::size_t>(slot)];
        if (v.inizio_tratto == 0 && v.fine_tratto == 0 && v.punto == 0) continue;
        p.push_back({v.inizio_tratto, std::int64_t{v.fine_tratto} - (v.punto == 1 ? 100 : 0), v.punto});
    }
    return p;
}

std::optional<std::int64_t> chilometrica_a(std::span<const progressiva_scritta> progressive, std::int64_t posizione) {
    const progressiva_scritta* in_vigore = nullptr;
    for (const progressiva_scritta& p : progressive)
        if (p.inizio <= posizione && (!in_vigore || p.inizio > in_vigore->inizio)) in_vigore = &p;
    if (!in_vigore) return std::nullopt;
    return in_vigore->chilometrica + verso_chilometrica * (posizione - in_vigore->inizio);
}

std::optional<double> scostamento_cella(tipo_riga tipo) {
    switch (tipo) {
        case tipo_riga::segnale:
        case tipo_riga::rallentamento:
        case tipo_riga::indicatori_vmax:
        case tipo_riga::cartello_indicatore: return 1.0;
        case tipo_riga::pendenza:
        case tipo_riga::montagna:
        case tipo_riga::velocita:
        case tipo_riga::aderenza:
        case tipo_riga::abbattimento: return 0.0;
        default: return std::nullopt;
    }
}

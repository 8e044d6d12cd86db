#include "line/planimetria.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "language/lingua.h"
#include "model/misure.h"
#include "reader/lettore_campi.h"

namespace {

constexpr std::int64_t ultimo_metro_curve = lunghezza_percorso_massima;

// Straight steps at metres da .. a. Each metre waits for the one before, so
// the last two stay in registers rather than being read back, and both
// coordinates go in one loop, where their two chains overlap.
void passi_dritti(scenario& s, std::int64_t da, std::int64_t a) {
    std::span<double> x = s.planimetria.passi(0, da, a);
    std::span<double> y = s.planimetria.passi(1, da, a);
    punto_piano p0{x[0], y[0]}, p1{x[1], y[1]};
    for (std::size_t i = 2; i < x.size(); ++i) {
        const punto_piano p2 = passo_dritto(p0, p1);
        x[i] = p2.x;
        y[i] = p2.y;
        p0 = p1, p1 = p2;
    }
}

// Curve steps at metres da .. a.
void passi_curva(scenario& s, std::int64_t da, std::int64_t a, double k) {
    std::span<double> x = s.planimetria.passi(0, da, a);
    std::span<double> y = s.planimetria.passi(1, da, a);
    punto_piano p0{x[0], y[0]}, p1{x[1], y[1]};
    for (std::size_t i = 2; i < x.size(); ++i) {
        const punto_piano p2 = passo_curva(p0, p1, k);
        x[i] = p2.x;
        y[i] = p2.y;
        p0 = p1, p1 = p2;
    }
}

// The steps of metres da .. a (none when da > a): straight, or curved by k.
// Their metres are checked and tagged as reals first, so that a run outside
// the plan fails at its row before a value is written.
void passi(scenario& s, std::int64_t da, std::int64_t a, std::optional<double> k) {
    if (da > a) return;
    s.planimetria.prenota_passi(da, a);
    if (k)
        passi_curva(s, da, a, *k);
    else
        passi_dritti(s, da, a);
}

// Steps from the cursor up to metre a, but never past the last metre a curve
// may reach (at least one step once the cursor is past it); false when the
// cursor then lies beyond that metre.
bool avanza(scenario& s, stato_linea& stato, std::int64_t a, std::optional<double> k) {
    std::int64_t& m = stato.cursore_planimetria;
    if (m > a) return true;
    std::int64_t ultimo = std::max(m, std::min(a, ultimo_metro_curve));
    passi(s, m, ultimo, k);
    m = ultimo + 1;
    return m <= ultimo_metro_curve;
}

double costante_classe(std::string_view chiave, bool& trovata) {
    for (std::size_t classe = 0; classe < costanti_curva.size(); ++classe) {
        if (chiave.find(static_cast<char>('1' + classe)) != std::string_view::npos) {
            trovata = true;
            return costanti_curva[classe];
        }
    }
    trovata = false;
    return 0.0;
}

}  // namespace

void avvia_planimetria(scenario& s, stato_linea& stato) {
    stato.cursore_planimetria = 2;
    if (s.j == 0) return;
    s.planimetria(0, 0) = valore_planimetria::da_intero(0);
    s.planimetria(0, 1) = valore_planimetria::da_intero(0);
    s.planimetria(1, 0) = valore_planimetria::da_intero(0);
    s.planimetria(1, 1) = valore_planimetria::da_intero(1);
}

esito_riga memo_curva(scenario& s, registro_problemi& log, stato_linea& stato, std::string_view chiave,
                      std::int32_t inizio, std::int32_t lunghezza) {
    bool trovata = false;
    double k = costante_classe(chiave, trovata);
    if (!trovata) return ferma(log, problema_curva);
    if (contiene_senza_maiuscole(chiave, lato_sinistra_curva)) k = -k;
    std::int64_t fine = std::int64_t{inizio} + lunghezza;
    if (std::min(fine, ultimo_metro_curve) > s.lunghezza_estesa) return rifiuta_fuori_celle(log, inizio);

    if (!avanza(s, stato, inizio, std::nullopt)) return ferma(log, problema_curva);
    if (!avanza(s, stato, fine, k)) return ferma(log, problema_curva);
    return esito_riga::prosegui;
}

void completa_planimetria(scenario& s, stato_linea& stato) {
    if (s.j == 0) return;
    auto& m = stato.cursore_planimetria;
    const std::int64_t ultimo = std::int64_t{s.lunghezza_estesa} - 2;
    passi(s, m, ultimo, std::nullopt);
    m = std::max(m, ultimo + 1);
}

#include "model/arrotondamento.h"

#include "model/misure.h"

#include <cmath>
#include <optional>

double arrotonda(double x) {
    double giu = std::floor(x);
    double resto = x - giu;
    if (resto > 0.5) return giu + 1.0;
    if (resto < 0.5) return giu;
    return std::fmod(giu, 2.0) == 0.0 ? giu : giu + 1.0;
}

namespace {

// Within this, the double quotient is never as near a half as its rounding
// error unless it is a half exactly, so the sum's rounding is the same in
// whole numbers.
constexpr std::int64_t posizione_esatta = std::int64_t{1} << 40;

std::optional<std::int64_t> scostamento_intero(double scostamento) {
    if (scostamento == 0.0) return 0;
    if (scostamento == 1.0) return 1;
    if (scostamento == -1.0) return -1;
    return std::nullopt;
}

}  // namespace

// The rows place tens of thousands of objects: the whole-number path spares
// each a division and a floor in double.
std::int64_t indice_cella(std::int64_t posizione, double scostamento) {
    const auto k = scostamento_intero(scostamento);
    if (!k || posizione > posizione_esatta || posizione < -posizione_esatta)
        return static_cast<std::int64_t>(arrotonda(static_cast<double>(posizione) / metri_cella + scostamento));
    const std::int64_t n = posizione + metri_cella * *k;
    std::int64_t q = n / metri_cella;
    std::int64_t r = n % metri_cella;
    if (r < 0) {
        r += metri_cella;
        --q;
    }
    if (2 * r > metri_cella || (2 * r == metri_cella && q % 2 != 0)) ++q;
    return q;
}

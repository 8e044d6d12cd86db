#pragma once

#include <array>
#include <cstdint>
#include <string>

// The route's measures, each named once: the cells, the spare metres after
// the route's end, the longest route, and the plan's curves and steps.

// A cell is 50 m of route. Cell i covers the metres from 50·i up to
// 50·(i + 1): cell 0 holds the first 50 m, and the rows that place a point
// object at a multiple of 50 put it in the cell that begins there (the cell
// index of each row kind comes from indice_cella with its own offset).
inline constexpr std::int64_t metri_cella = 50;
constexpr std::int64_t inizio_cella(std::int64_t i) { return metri_cella * i; }
constexpr std::int64_t fine_cella(std::int64_t i) { return metri_cella * (i + 1); }
// A cell as every message names it: "cell 152 (7600-7650 m)".
inline std::string metri_della_cella(std::int64_t i) {
    return std::to_string(inizio_cella(i)) + "-" + std::to_string(fine_cella(i)) + " m";
}
inline std::string testo_cella(std::int64_t i) { return "cell " + std::to_string(i) + " (" + metri_della_cella(i) + ")"; }

// The cells and the plan run this far past the route's end.
inline constexpr std::int32_t metri_oltre_la_fine = 7000;
// The longest route the line source may give.
inline constexpr std::int32_t lunghezza_percorso_massima = 1000000;

// The plan's turn per metre for each curve class, 1 (gentlest) to 6
// (sharpest): nearly a circle of radius 1/k.
inline constexpr std::array<double, 6> costanti_curva{0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};

// One metre of the plan from the two before it. These steps, in exactly this
// order of operations, make the plan's bits.
struct punto_piano {
    double x = 0.0;
    double y = 0.0;
};
// Straight on: P(m) = P(m - 1) + (P(m - 1) - P(m - 2)).
inline punto_piano passo_dritto(punto_piano p0, punto_piano p1) {
    return {p1.x + (p1.x - p0.x), p1.y + (p1.y - p0.y)};
}
// Curved by k: the last step turned by atan(k) and lengthened by
// sqrt(1 + k^2); both increments use the previous step.
inline punto_piano passo_curva(punto_piano p0, punto_piano p1, double k) {
    const double d0 = p1.x - p0.x;
    const double d1 = p1.y - p0.y;
    return {p1.x + (d0 + k * d1), p1.y + (d1 - k * d0)};
}

#pragma once

#include "model/modello.h"
#include "model/problemi.h"

// The pass over the finished cells that adds automatic code abatement points
// around speed restrictions: before the signals ahead of a warning board,
// before a restriction's start, inside a slow restriction and before the first
// signal after it. Conflicts are recorded (codes 11, 12, 13) and the pass goes on.
void post_passo(scenario& s, registro_problemi& log);

// The value of the points the pass places.
inline constexpr std::int16_t valore_punto_automatico = 180;
// How far a step of the pass reaches from the cell i it serves: back to
// i - 22 (the signals up to 20 cells before a warning board, and the two cells
// before each), and, for a restriction, on to 13 cells past the end cell its
// walk finds (the cell after the last due point, and the signal looked for
// up to 12 cells on, with the cell before it).
inline constexpr int portata_indietro = 22;
inline constexpr int portata_oltre_la_fine = 13;

// The smaller of the two, as the point lowering needs it.
std::int16_t minimo(std::int16_t x, std::int16_t y);

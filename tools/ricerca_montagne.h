#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/modello.h"

// One mountain row as decompile writes it, in file order.
struct riga_montagna {
    std::int32_t inizio = 0;
    std::int32_t fine = 0;
    std::int32_t tipo = 0;
    std::string perche;  // why the row stands where it does, or exists; empty for a plain row
};

struct montagne_ricostruite {
    std::vector<riga_montagna> righe;
    bool esatte = false;  // a compile of the rows gives back every kind and every marker
};

// Mountain rows whose compile gives the cells' mountain kinds and markers
// (where no later object covers a marker): one row a stretch in position
// order where that does it; otherwise rows that overlap, split a stretch,
// carry markers alone or stand out of order, as the cells demand, and rows
// of no cell where the 150 m rule must not reach back.
montagne_ricostruite ricostruisci_montagne(const std::vector<cella>& celle);

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/modello.h"

// A row that lays code-repetition marks: a signal (one in its own cell, or
// one that a station's stop covered) or a station.
struct riga_segni {
    enum class genere { segnale, segnale_sotto_fermata, stazione };
    genere tipo = genere::segnale;
    std::int64_t cella = 0;   // the signal's cell
    int slot = 0;             // the station's record slot
    std::int64_t codice = 0;  // the signal's code, sx * 3 + dx
    std::string perche;       // why it stands where it does; empty in its plain place
};

// The signals and the first `stazioni` stations in an order whose marks, a
// later row's over an earlier one's, are the stored ones: signals under
// stops, stations, signals in cell order where that gives them, the order
// the marks demand where it does not (found by taking off, last first, a
// row whose marks all show). A stop hides a signal where its time value or
// the marks say so. Where no order gives every mark, the one that gives
// most.
std::vector<riga_segni> ordina_segni(const std::vector<cella>& celle, const std::array<voce, numero_voci>& voci,
                                     int stazioni);

#pragma once

#include "reader/lettore_campi.h"
#include "reader/riga.h"

// Station kinds: 5 and 6 stop short after the position, 7 and 8 stretch a
// whole length either side, and from 25 on a station has no stop cell.
inline constexpr int categoria_senza_fermata = 25;
inline bool categoria_breve(std::uint8_t c) { return c == 5 || c == 6; }
inline bool categoria_lunga(std::uint8_t c) { return c == 7 || c == 8; }

// The station slot: 1 for the first station row, one more after each.
struct stato_stazioni {
    std::int32_t slot = 1;
    std::int32_t voce_testo = prima_voce_testo;  // the slots from here up hold indication texts
};

// Reads a station row's 17 fields and stores the station in voci(slot), with
// its stretch, stop cell and approach marks.
esito_riga memo_stazione(scenario& s, registro_problemi& log, stato_stazioni& stato, lettore_campi& lettore);

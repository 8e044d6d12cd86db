#pragma once

#include "reader/riga.h"
#include "line/stato_linea.h"

// At most this many mountain rows; a row that starts this many metres or less
// after the previous row's end (in file order, whatever its kind) is kind 3.
inline constexpr int massimo_montagne = 80;
inline constexpr std::int64_t distanza_galleria = 150;

// Marks one mountain stretch; a type above 10 also puts the filler 11 in
// every fourth free cell, and a stretch close after the previous one is 3.
esito_riga memo_montagna(scenario& s, registro_problemi& log, stato_linea& stato, std::int32_t inizio, std::int32_t fine, std::int32_t tipo);

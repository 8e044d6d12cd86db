#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "reader/riga.h"
#include "line/stato_linea.h"

// The track starts at the origin heading along the second coordinate. The
// size of the line source gives room for the runs the rows will take down.
void avvia_planimetria(scenario& s, stato_linea& stato, std::size_t byte_sorgente);

// The rows only take the plan's steps down (checking each run's metres);
// fai_passi_planimetria makes them, on a thread of their own if need be
// (stato_linea::consegna hands them to it as they are taken down), since
// nothing else the compile does reads the plan.

// A curve row: straight up to its start, then curved metre by metre.
esito_riga memo_curva(scenario& s, registro_problemi& log, stato_linea& stato, std::string_view chiave,
                      std::int32_t inizio, std::int32_t lunghezza);

// Straight from the last curve to metre lunghezza_estesa - 2.
void completa_planimetria(scenario& s, stato_linea& stato);

// Makes these runs, in order; after each, fatti (when given) is told the
// metre below which all are made.
void fai_passi_planimetria(scenario& s, std::span<const passi_planimetria> passi,
                           const std::function<void(std::int64_t)>& fatti = {});
// Makes the steps taken down and not handed on so far, and forgets them.
void fai_passi_planimetria(scenario& s, stato_linea& stato, const std::function<void(std::int64_t)>& fatti = {});

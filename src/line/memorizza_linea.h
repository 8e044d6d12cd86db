#pragma once

#include <functional>
#include <string_view>

#include "reader/riga.h"
#include "line/stato_linea.h"

// The line half of the compile over the bytes of the line source file:
// finds "[generale]", reads the general section, orders the progressives and
// hands every body row to its handler. esito_riga::ritorna means the compile
// ends here; otherwise completa_linea follows once the file is gone.
// dopo_generale, when given, is called once the general section has made the
// cells and the plan, and the plan's start is set, before the body is read:
// it may set stato's consegna.
esito_riga memorizza_linea(scenario& s, registro_problemi& log, std::string_view dati, stato_linea& stato,
                           const std::function<void()>& dopo_generale = {});

// The rest of the gradient profile and the straight end of the plan.
void completa_linea(scenario& s, stato_linea& stato);

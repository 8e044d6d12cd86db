#pragma once

#include <ostream>

#include "platform/piattaforma.h"
#include "platform/stati_uscita.h"

// The builder from start to end on the given platform: the build, its
// diagnostics on err, the error box through the platform. Returns the exit
// status.
int esegui_builder(piattaforma& p, std::ostream& err);

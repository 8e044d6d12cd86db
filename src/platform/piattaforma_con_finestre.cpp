// The platform with this system's windows, in a file of its own: a program
// that never calls it links no window code.

#include "platform/finestra.h"

std::unique_ptr<piattaforma> crea_piattaforma_locale() { return crea_piattaforma_con({apri_attesa, mostra_riquadro}); }

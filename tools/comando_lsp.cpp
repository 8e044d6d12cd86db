#include <iostream>

#include "comandi.h"
#include "lsp/ciclo.h"

int comando_lsp(const std::vector<std::string>& argomenti, piattaforma& p, std::ostream& out, std::ostream&) {
    const riga_comando r = analizza_argomenti(argomenti, "lsp");
    if (!r.posizionali.empty()) throw errore_uso("lsp takes no file, not " + r.posizionali.front());
    return esegui_servitore(std::cin, out, p);
}

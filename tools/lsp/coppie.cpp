#include "lsp/coppie.h"

#include <algorithm>

namespace {

constexpr std::string_view fine_linea = "_linea.txt";
constexpr std::string_view fine_treno = "-.txt";

}  // namespace

nome_sorgente riconosci_nome(std::string_view nome) {
    nome_sorgente n;
    if (nome.size() > fine_linea.size() && nome.ends_with(fine_linea)) {
        n.tipo = nome_sorgente::tipo::linea;
        n.percorso = nome.substr(0, nome.size() - fine_linea.size());
        return n;
    }
    if (!nome.ends_with(fine_treno)) return n;
    const std::string_view senza = nome.substr(0, nome.size() - fine_treno.size());
    const std::size_t trattino = senza.rfind('_');
    if (trattino == std::string_view::npos || trattino == 0 || trattino + 1 == senza.size()) return n;
    n.tipo = nome_sorgente::tipo::treno;
    n.percorso = senza.substr(0, trattino);
    n.treno = senza.substr(trattino + 1);
    return n;
}

coppia_sorgenti coppia_di(std::string_view nome_file, const std::vector<std::string>& nella_cartella) {
    const nome_sorgente n = riconosci_nome(nome_file);
    coppia_sorgenti c;
    if (n.tipo != nome_sorgente::tipo::altro) c.nome_percorso = n.percorso;
    switch (n.tipo) {
        case nome_sorgente::tipo::treno:
            c.treno = nome_file;
            c.numero_treno = n.treno;
            c.linea = n.percorso;
            c.linea.append(fine_linea);
            break;
        case nome_sorgente::tipo::linea: {
            c.linea = nome_file;
            std::vector<std::string> treni;
            for (const std::string& altro : nella_cartella) {
                const nome_sorgente a = riconosci_nome(altro);
                if (a.tipo == nome_sorgente::tipo::treno && a.percorso == n.percorso) treni.push_back(altro);
            }
            if (!treni.empty()) {
                c.treno = *std::min_element(treni.begin(), treni.end());
                c.numero_treno = riconosci_nome(c.treno).treno;
            }
            break;
        }
        case nome_sorgente::tipo::altro:
            c.linea = nome_file;
            c.da_solo = true;
            break;
    }
    return c;
}

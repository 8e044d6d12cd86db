#include "lsp/correzioni.h"

#include <algorithm>

#include "authoring/avvisi.h"
#include "files/windows1252.h"
#include "language/decodifica.h"
#include "reader/ascii.h"

namespace {

// A key that no kind of the file matches, in any of its parts.
bool di_nessun_tipo(std::string_view chiave, file_sorgente file) {
    const auto tipi = tipi_del_file(file);
    return std::none_of(tipi.begin(), tipi.end(), [&](const tipo_lingua& t) { return corrisponde(t, chiave); });
}

// The curve key with the side it turns written right after "curva": the
// side of an s anywhere in it, else right.
std::string curva_col_lato(std::string_view chiave) {
    std::string k(chiave);
    const std::string piegata = minuscolo_ascii(chiave);
    const std::size_t dopo = piegata.find("curva") + 5;
    const char lato = piegata.find('s') != std::string::npos ? 's' : 'd';
    if (dopo < k.size() && (piegata[dopo] == 'd' || piegata[dopo] == 's'))
        k[dopo] = lato;
    else
        k.insert(dopo, 1, lato);
    return k;
}

// The new text of the field, given the row and the field's index.
std::optional<std::string> testo_corretto(std::string_view nome, const riga_scritta& r, std::size_t i,
                                          file_sorgente file) {
    const std::string_view scritto = r.campi[i].testo;
    if (i == 0) {
        if (nome == nome_avviso(tipo_avviso::chiave_sconosciuta) && !r.tipo && di_nessun_tipo(scritto, file))
            return std::string(tipo_piu_vicino(scritto, file).canonica);
        if (nome == nome_avviso(tipo_avviso::maiuscole)) return minuscolo_ascii(scritto);
        if (nome == nome_avviso(tipo_avviso::lato_curva) && r.tipo && r.tipo->tipo == tipo_riga::curva)
            return curva_col_lato(scritto);
        return std::nullopt;
    }
    const std::optional<std::int32_t> letto = numero_scritto(scritto);
    if (!letto) return std::nullopt;
    if (nome == nome_avviso(tipo_avviso::frazione)) return std::to_string(*letto);
    if (nome == nome_avviso(tipo_avviso::velocita_arrotondata) && r.tipo && r.campo_lingua_di(i))
        return std::to_string(valori_come_tornano(r.tipo->tipo, valori_scritti(r))[i - 1]);
    return std::nullopt;
}

// The UTF-8 sequences of a line as the Windows-1252 bytes they stand for;
// every other byte as it is.
std::string ricodificata(std::string_view riga) {
    std::string byte;
    for (std::size_t i = 0; i < riga.size();) {
        const std::size_t n = lunghezza_utf8(riga.substr(i));
        const std::optional<std::string> b = n > 1 ? utf8_a_windows1252(riga.substr(i, n)) : std::nullopt;
        byte += b ? *b : std::string(1, riga[i]);
        i += b ? n : 1;
    }
    return byte;
}

correzione ricodifica(const testo_documento& testo) {
    correzione c{"Re-encode the UTF-8 letters as Windows-1252", {}};
    for (std::size_t i = 0; i < testo.righe(); ++i)
        if (std::string nuova = ricodificata(testo.riga(i)); nuova != testo.riga(i))
            c.modifiche.push_back({i, 0, testo.riga(i).size(), std::move(nuova)});
    return c;
}

}  // namespace

std::optional<correzione> correzione_di(std::string_view nome, const testo_documento& testo, file_sorgente file,
                                        std::size_t riga, std::size_t colonna) {
    if (nome == nome_avviso(tipo_avviso::utf8)) {
        correzione c = ricodifica(testo);
        return c.modifiche.empty() ? std::nullopt : std::optional(std::move(c));
    }
    const riga_scritta r = riga_scritta_a(testo, file, riga);
    if (r.campi.empty()) return std::nullopt;
    const std::size_t i = r.campo_a(colonna).value_or(0);
    const std::optional<std::string> nuovo = testo_corretto(nome, r, i, file);
    if (!nuovo || *nuovo == r.campi[i].testo) return std::nullopt;
    return correzione{"Write \"" + windows1252_a_utf8(*nuovo) + "\"", {{riga, r.campi[i].inizio, r.campi[i].fine, *nuovo}}};
}

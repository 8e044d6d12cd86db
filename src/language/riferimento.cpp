#include "language/riferimento.h"

#include <string_view>

#include "language/lingua.h"

namespace {

std::string numero(std::int64_t v) {
    return v < 0 ? "−" + std::to_string(-v) : std::to_string(v);
}

std::string intervallo(const campo_lingua& c) {
    const bool da = c.minimo != -senza_limite;
    const bool a = c.massimo != senza_limite;
    if (!da && !a) return "any";
    if (!da) return "up to " + numero(c.massimo);
    if (!a) return "from " + numero(c.minimo);
    return numero(c.minimo) + " to " + numero(c.massimo);
}

std::string conservato(const campo_lingua& c) {
    switch (c.come) {
        case conversione::numero: return "a 32-bit number: " + intervallo(c);
        case conversione::controllata: return intervallo(c) + "; outside, error 25";
        case conversione::bit_bassi: return intervallo(c) + " come back as written; others do not (low bits kept)";
        case conversione::testo: return "text";
    }
    return {};
}

// A table cell: no line ends, and a bar would end the cell.
std::string casella(std::string_view t) {
    std::string c;
    for (char ch : t) c += ch == '|' ? std::string("\\|") : std::string(1, ch);
    return c;
}

std::string dove(parte_sorgente p) {
    switch (p) {
        case parte_sorgente::generale: return "the line source's general section";
        case parte_sorgente::corpo: return "the line source, after the general section";
        case parte_sorgente::treno: return "the train source";
    }
    return {};
}

std::string chiave(const tipo_lingua& t) {
    std::string k = "holds `" + std::string(t.parole[0]) + "`";
    if (!t.parole[1].empty()) k += " and `" + std::string(t.parole[1]) + "`";
    return k + (t.maiuscole ? ", in any letter case" : ", in small letters exactly as shown");
}

std::string dove_cade(const tipo_lingua& t) {
    if (!t.posizionato()) return {};
    std::string d = "The first value is checked against the cells: (value + " + std::to_string(t.margine) +
                    ") / 50 above the last cell is error 15.";
    if (const auto s = scostamento_cella(t.tipo))
        d += *s == 0.0 ? " It lands in the cell that begins at its position (position / 50)."
                       : " It lands in the cell after the one that begins at its position (position / 50 + 1).";
    return " " + d;
}

}  // namespace

std::string testo_riferimento() {
    std::string t;
    for (const tipo_lingua& k : tipi_lingua) {
        const std::string scritta(k.forma.empty() ? k.canonica : k.forma);
        t += "### `" + scritta + "` — " + std::string(k.nome) + "\n\n";
        t += "```\n" + scritta;
        for (const campo_lingua& c : k.campi) t += ", " + std::string(c.nome);
        t += "\n```\n\n";
        std::string significato(k.significato);
        significato[0] = static_cast<char>(significato[0] - ('a' <= significato[0] && significato[0] <= 'z' ? 32 : 0));
        t += casella(significato) + ". In " + dove(k.parte) + "; the key " + chiave(k) + "." + dove_cade(k) + "\n\n";
        t += "| Field | Label | Unit | Range as stored | What the compile does | Meaning |\n";
        t += "|---|---|---|---|---|---|\n";
        for (const campo_lingua& c : k.campi)
            t += "| `" + std::string(c.nome) + "` | " + casella(c.etichetta) + " | " + casella(c.unita) + " | " +
                 casella(conservato(c)) + " | " + casella(c.memorizzato) + " | " + casella(c.significato) + " |\n";
        t += "\n";
    }
    return t;
}

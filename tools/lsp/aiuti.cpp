#include "lsp/aiuti.h"

#include "authoring/diagnosi.h"
#include "authoring/righe_lette.h"
#include "files/windows1252.h"
#include "language/decodifica.h"
#include "lsp/diagnosi_lsp.h"
#include "model/arrotondamento.h"
#include "model/misure.h"
#include "model/oggetti.h"
#include "scenario/sorgenti_incorporate.h"

using json = nlohmann::json;

namespace {

// LSP's CompletionItemKind and InsertTextFormat.
constexpr int completamento_parola_chiave = 14;
constexpr int completamento_modulo = 9;
constexpr int formato_snippet = 2;

constexpr const char* separatore = ", ";

// A length in UTF-16 code units, as a signature's parameter offsets count.
std::size_t unita_utf16(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if ((u & 0xC0) != 0x80) ++n;
        if (u >= 0xF0) ++n;
    }
    return n;
}

std::string con_unita(std::int64_t v, std::string_view unita) {
    std::string s = std::to_string(v);
    if (!unita.empty()) s.append(" ").append(unita);
    return s;
}

std::string metri_in_km(std::int64_t m) {
    const std::int64_t assoluti = m < 0 ? -m : m;
    std::string resto = std::to_string(assoluti % 1000);
    resto.insert(0, 3 - resto.size(), '0');
    return (m < 0 ? "-" : "") + std::to_string(assoluti / 1000) + "." + resto + " km";
}

std::string testo_chiave(const tipo_lingua& t) {
    std::string s = "**" + std::string(t.nome) + "** `" + std::string(t.forma.empty() ? t.canonica : t.forma) +
                    "`\n\n" + std::string(t.significato) + "\n";
    for (std::size_t i = 0; i < t.campi.size(); ++i) {
        const campo_lingua& c = t.campi[i];
        s.append("\n").append(std::to_string(i + 1)).append(". ").append(c.etichetta);
        if (!c.unita.empty()) s.append(" (").append(c.unita).append(")");
    }
    return s;
}

// The cell and the chainage of a row's position.
std::string testo_posizione(const tipo_lingua& t, std::int64_t posizione,
                            std::span<const progressiva_scritta> progressive) {
    std::string s;
    if (const std::optional<double> scostamento = scostamento_cella(t.tipo)) {
        const std::int64_t cella = indice_cella(posizione, *scostamento);
        s += "\n\ncell " + std::to_string(cella) + " (" + std::to_string(inizio_cella(cella)) + " to " +
             std::to_string(fine_cella(cella)) + " m)";
    }
    if (const std::optional<std::int64_t> km = chilometrica_a(progressive, posizione))
        s += (s.empty() ? "\n\n" : ", ") + std::string("chainage ") + metri_in_km(*km);
    return s;
}

std::string testo_valore(const riga_scritta& r, std::size_t i, std::span<const progressiva_scritta> progressive) {
    const tipo_lingua& t = *r.tipo;
    const campo_lingua& c = t.campi[i - 1];
    std::string s = "**" + std::string(c.etichetta) + "**";
    if (!c.unita.empty()) s += " (" + std::string(c.unita) + ")";
    s += " — field " + std::to_string(i) + " of the " + std::string(t.nome) + " row\n\n" + std::string(c.significato);
    if (c.come == conversione::testo) return s;
    if (c.minimo != -senza_limite || c.massimo != senza_limite)
        s += "\n\nrange " + std::to_string(c.minimo) + " to " + con_unita(c.massimo, c.unita);
    const std::string_view scritto = r.campi[i].testo;
    const std::optional<std::int32_t> letto = numero_scritto(scritto);
    if (!letto) return s;
    const std::vector<std::int64_t> scritti = valori_scritti(r);
    const std::int64_t tornato = valori_come_tornano(t.tipo, scritti)[i - 1];
    if (std::to_string(*letto) != scritto)
        s += "\n\nwritten " + windows1252_a_utf8(scritto) + ", read as " + con_unita(*letto, c.unita);
    if (tornato != *letto)
        s += "\n\nwritten " + std::to_string(*letto) + ", stored as " + con_unita(tornato, c.unita);
    if (i == 1 && t.posizionato()) s += testo_posizione(t, *letto, progressive);
    return s;
}

// The section names the embedded scenario's file of this kind uses.
std::vector<std::string> nomi_sezioni(file_sorgente file) {
    std::vector<std::string> nomi;
    for (const std::string& r : file == file_sorgente::linea ? righe_linea() : righe_treno())
        if (intestazione(r) && std::find(nomi.begin(), nomi.end(), r) == nomi.end()) nomi.push_back(r);
    return nomi;
}

std::string snippet(const tipo_lingua& t) {
    std::string s(t.canonica);
    for (std::size_t i = 0; i < t.campi.size(); ++i) {
        std::string etichetta;
        for (const char c : t.campi[i].etichetta) {
            if (c == '$' || c == '}' || c == '\\') etichetta += '\\';
            etichetta += c;
        }
        s += separatore + ("${" + std::to_string(i + 1) + ":" + etichetta + "}");
    }
    return s;
}

// The value field under the place, if any (not between fields, not past them).
std::optional<std::size_t> valore_sotto(const riga_scritta& r, std::size_t colonna) {
    const std::optional<std::size_t> i = r.campo_a(colonna);
    if (!i || !r.campo_lingua_di(*i) || colonna < r.campi[*i].inizio || colonna > r.campi[*i].fine) return std::nullopt;
    return i;
}

std::string testo_stazione(const stazione_compilata& s) {
    std::string t;
    if (s.slot) t += "\n\nslot " + std::to_string(*s.slot) + " of the record table";
    if (s.fermata)
        t += (t.empty() ? "\n\n" : ", ") + std::string("stop cell ") + std::to_string(*s.fermata) + " (" +
             std::to_string(inizio_cella(*s.fermata)) + " to " + std::to_string(fine_cella(*s.fermata)) + " m)";
    return t;
}

}  // namespace

std::string forma_della_riga(const tipo_lingua& t) {
    std::string s(t.canonica);
    for (const campo_lingua& c : t.campi) s += separatore + std::string(c.etichetta);
    return s;
}

std::vector<progressiva_scritta> progressive_del_testo(const testo_documento& linea) {
    std::vector<progressiva_scritta> p;
    for (const riga_scritta& r : righe_scritte(linea, file_sorgente::linea, true)) {
        if (!r.tipo || (r.tipo->tipo != tipo_riga::progressiva_uno && r.tipo->tipo != tipo_riga::progressiva_due &&
                        r.tipo->tipo != tipo_riga::progressiva_tre))
            continue;
        std::vector<std::int64_t> v = valori_scritti(r);
        v.resize(3);
        if (v[0] != 0 || v[1] != 0 || v[2] != 0) p.push_back({v[0], v[1], v[2]});
    }
    return p;
}

bool su_nome_di_stazione(const luogo_scritto& l) {
    const riga_scritta r = riga_scritta_a(l.testo, l.file, l.riga);
    const std::optional<std::size_t> i = valore_sotto(r, l.colonna);
    return i && r.tipo->tipo == tipo_riga::stazione && r.campo_lingua_di(*i)->come == conversione::testo;
}

stazione_compilata stazione_nel_modello(const testi_sorgente& testi, const std::string& nome_percorso,
                                        const std::string& numero_treno, std::size_t riga) {
    const compilazione_autore c = compila_per_autore(testi, nome_percorso, numero_treno, 1, {});
    const riga_sorgente dove{file_sorgente::treno, static_cast<std::int64_t>(riga) + 1};
    stazione_compilata s;
    const scenario& m = c.risultato.modello;
    for (const auto& [cella, origine] : c.righe.celle)
        if (origine.riga == dove && m.nelle_celle(cella) && m.cella_a(cella).oggetto == oggetto_fermata_stazione)
            s.fermata = cella;
    // The slot whose row it is: the one the row's name and position were stored in.
    const riga_scritta r = riga_scritta_a(testo_documento(testi.treno), file_sorgente::treno, riga);
    if (r.campi.size() < 2) return s;
    const std::optional<std::int32_t> punto = numero_scritto(r.campi[1].testo);
    for (std::size_t k = 0; k < m.voci.size(); ++k)
        if (punto && m.voci[k].punto == *punto && m.voci[k].testo == r.campi.back().testo) s.slot = static_cast<int>(k);
    return s;
}

std::optional<std::string> testo_al_passaggio(const luogo_scritto& l, std::span<const progressiva_scritta> progressive,
                                              const std::optional<stazione_compilata>& stazione) {
    const riga_scritta r = riga_scritta_a(l.testo, l.file, l.riga);
    if (!r.tipo) return std::nullopt;
    if (!r.campo_a(l.colonna))
        return l.colonna <= r.campi.front().fine ? std::optional(testo_chiave(*r.tipo)) : std::nullopt;
    const std::optional<std::size_t> i = valore_sotto(r, l.colonna);
    if (!i) return std::nullopt;
    return testo_valore(r, *i, progressive) + (stazione ? testo_stazione(*stazione) : "");
}

json completamenti(const luogo_scritto& l) {
    const riga_scritta r = riga_scritta_a(l.testo, l.file, l.riga);
    json elementi = json::array();
    if (r.commento || (!r.campi.empty() && r.campo_a(l.colonna))) return elementi;
    const std::string_view riga = l.testo.riga(l.riga);
    const std::size_t inizio = std::min(riga.find_first_not_of(" \t"), l.colonna);
    const json dove = intervallo_lsp(l.riga, inizio, l.colonna);
    const bool sezione = inizio < riga.size() && riga[inizio] == '[';
    for (const std::string& nome : nomi_sezioni(l.file))
        elementi.push_back({{"label", nome}, {"kind", completamento_modulo}, {"textEdit", {{"range", dove}, {"newText", nome}}}});
    if (sezione) return elementi;
    for (const tipo_lingua& t : tipi_della_parte(r.parte))
        elementi.push_back({{"label", std::string(t.canonica)},
                            {"kind", completamento_parola_chiave},
                            {"detail", forma_della_riga(t)},
                            {"documentation", std::string(t.significato)},
                            {"insertTextFormat", formato_snippet},
                            {"textEdit", {{"range", dove}, {"newText", snippet(t)}}}});
    return elementi;
}

json firma_della_riga(const luogo_scritto& l) {
    const riga_scritta r = riga_scritta_a(l.testo, l.file, l.riga);
    if (!r.tipo) return nullptr;
    const tipo_lingua& t = *r.tipo;
    json parametri = json::array();
    std::size_t da = unita_utf16(t.canonica);
    for (const campo_lingua& c : t.campi) {
        da += unita_utf16(separatore);
        const std::size_t a = da + unita_utf16(c.etichetta);
        parametri.push_back({{"label", {da, a}}, {"documentation", std::string(c.significato)}});
        da = a;
    }
    const std::size_t attivo = r.campo_a(l.colonna).value_or(1) - 1;
    return {{"signatures", {{{"label", forma_della_riga(t)},
                             {"documentation", std::string(t.significato)},
                             {"parameters", std::move(parametri)}}}},
            {"activeSignature", 0},
            {"activeParameter", std::min(attivo, t.campi.size())}};
}

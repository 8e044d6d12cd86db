#include "authoring/avvisi.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <span>

#include "authoring/righe_lette.h"
#include "language/decodifica.h"
#include "model/codifiche.h"
#include "model/conversioni.h"
#include "files/windows1252.h"
#include "model/arrotondamento.h"
#include "reader/ascii.h"
#include "reader/lettore_campi.h"
#include "reader/parole_chiave.h"

namespace {

struct voce_avviso {
    tipo_avviso tipo;
    std::string_view nome;
    std::string_view descrizione;
    bool errore = false;  // a file the compile ignores whole
};

constexpr voce_avviso tabella_avvisi[] = {
    {tipo_avviso::chiave_sconosciuta, "unknown-key", "a field in key position matches no key of its file, so the row is ignored"},
    {tipo_avviso::chiave_altro_file, "wrong-file", "a row of the other source file, which this file ignores"},
    {tipo_avviso::maiuscole, "key-case", "a key that the reader compares in exact letter case is written with capitals"},
    {tipo_avviso::senza_generale, "no-general", "the train source is empty or has no [generale] section, so none of its rows is read", true},
    {tipo_avviso::fuori_ordine, "out-of-order", "a gradient, speed limit or adhesion row before an earlier position undoes part of the profile"},
    {tipo_avviso::oltre_la_fine, "past-route-end", "a position past the route's end, in the spare cells beyond it"},
    {tipo_avviso::posizione_negativa, "negative-position", "a position before the route's start"},
    {tipo_avviso::frazione, "fraction", "a number field holding a fraction, which is rounded"},
    {tipo_avviso::riga_spezzata, "row-over-lines", "a row whose fields run over several lines"},
    {tipo_avviso::nome_numerico, "numeric-name", "a station name that is a plain number"},
    {tipo_avviso::marche_perse, "marks-dropped", "code-repetition marks that would fall before cell 0 and are dropped"},
    {tipo_avviso::tempo_oltre_59, "time-over-59", "a clock or station time with hours above 23 or minutes or seconds above 59"},
    {tipo_avviso::utf8, "utf8", "a source saved as UTF-8, whose accented letters are stored byte for byte"},
    {tipo_avviso::utf16, "utf16", "a source saved as UTF-16, which the reader cannot read", true},
    {tipo_avviso::valore_ridotto, "value-wraps", "a value that its field cannot hold, so that the files keep another"},
    {tipo_avviso::velocita_arrotondata, "speed-rounded", "a speed stored in steps of 5 km/h that is not a multiple of 5"},
    {tipo_avviso::al_contrario, "backwards", "a stretch whose end comes before its start"},
    {tipo_avviso::montagna_tipo_zero, "mountain-kind-0", "a mountain row of kind 0, which its cells read as no mountain"},
    {tipo_avviso::lato_curva, "curve-side", "a curve key whose side is not the letter d or s after \"curva\", or turns left for an s elsewhere"},
    {tipo_avviso::non_piu_lento, "not-slower", "a speed restriction no slower than the line speed where it starts"},
    {tipo_avviso::tempo_indietro, "time-backwards", "a station time earlier than that of a station before it"},
    {tipo_avviso::marche_sovrascritte, "marks-overwritten", "code-repetition marks written over another row's marks"},
    {tipo_avviso::nome_vuoto, "empty-name", "a station without a name"},
};

const voce_avviso& voce_di(tipo_avviso tipo) {
    return *std::find_if(std::begin(tabella_avvisi), std::end(tabella_avvisi),
                         [&](const voce_avviso& v) { return v.tipo == tipo; });
}

// A field quoted in a message, cut so that a stray huge field cannot flood it.
std::string tra_virgolette(std::string_view t) {
    constexpr std::size_t massimo = 60;
    const std::string mostrato = windows1252_a_utf8(t.substr(0, massimo));
    return "\"" + mostrato + (t.size() > massimo ? "...\"" : "\"");
}

bool ha(std::string_view campo, std::string_view parola) { return contiene_senza_maiuscole(campo, parola); }

// Whether a field holds the words of a kind of the file, in any letter case.
bool chiave_di(std::span<const tipo_lingua> tipi, std::string_view c) {
    return std::any_of(tipi.begin(), tipi.end(), [&](const tipo_lingua& t) {
        return std::all_of(t.parole.begin(), t.parole.end(), [&](std::string_view p) { return p.empty() || ha(c, p); });
    });
}

bool numerico(std::string_view t) {
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

std::size_t distanza(std::string_view a, std::string_view b) {
    std::vector<std::size_t> riga(b.size() + 1);
    for (std::size_t k = 0; k <= b.size(); ++k) riga[k] = k;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonale = riga[0];
        riga[0] = i;
        for (std::size_t k = 1; k <= b.size(); ++k) {
            std::size_t sopra = riga[k];
            riga[k] = std::min({riga[k] + 1, riga[k - 1] + 1, diagonale + (a[i - 1] == b[k - 1] ? 0 : 1)});
            diagonale = sopra;
        }
    }
    return riga[b.size()];
}

// No key is longer than this: a longer field is compared by its start, so
// that a huge stray field costs no more than a short one.
constexpr std::size_t lunghezza_confronto = 64;

// In small letters, without digits: a curve's class or a code system does
// not tell two keys apart.
std::string piegato(std::string_view t) {
    std::string p;
    for (char c : minuscolo_ascii(t.substr(0, lunghezza_confronto)))
        if (c < '0' || c > '9') p += c;
    return p;
}

// The nearest kind's spelling, or its shape where the key carries more.
std::string_view piu_vicina(std::string_view campo, file_sorgente f) {
    const tipo_lingua& t = tipo_piu_vicino(campo, f);
    return t.forma.empty() ? t.canonica : t.forma;
}

const char* nome_file(file_sorgente f) { return f == file_sorgente::linea ? "line" : "train"; }

class raccolta {
public:
    raccolta(const scenario& s, const registro_problemi& log, const nomi_sorgenti& nomi) : s_(s), nomi_(nomi) {
        for (const problema& p : log.elenco)
            if (p.riga) con_problema_.emplace_back(static_cast<int>(p.riga->file), p.riga->riga);
        std::sort(con_problema_.begin(), con_problema_.end());
    }

    void aggiungi(tipo_avviso tipo, file_sorgente f, std::int64_t riga, std::string messaggio,
                  std::string_view campo = {}) {
        elenco.push_back({tipo, f, riga, std::move(messaggio), campo});
    }
    bool con_problema(const riga_letta& r) const {
        return std::binary_search(con_problema_.begin(), con_problema_.end(),
                                  std::pair(static_cast<int>(r.file), r.riga()));
    }
    const scenario& s() const { return s_; }
    std::string dove(const riga_letta& riga) const {
        return (riga.file == file_sorgente::linea ? nomi_.linea : nomi_.treno) + ":" + std::to_string(riga.riga());
    }

    std::vector<avviso> elenco;

private:
    const scenario& s_;
    const nomi_sorgenti& nomi_;
    std::vector<std::pair<int, std::int64_t>> con_problema_;  // sorted
};

// A key of the wrong case, of the other file, or of nothing at all.
void chiave_non_riconosciuta(raccolta& r, const riga_letta& riga) {
    const std::string_view c = riga.chiave().testo;
    const file_sorgente f = riga.file;
    if (riga.generale) {
        for (const tipo_lingua& t : tipi_della_parte(parte_sorgente::generale)) {
            const auto& [a, b] = t.parole;
            if (!t.maiuscole && ha(c, a) && ha(c, b) && !(contiene(c, a) && contiene(c, b))) {
                r.aggiungi(tipo_avviso::maiuscole, f, riga.riga(),
                           tra_virgolette(c) + " is not read: the words \"" + std::string(a) + "\" and \"" +
                               std::string(b) + "\" of this key must be written in small letters");
                return;
            }
        }
    }
    const bool di_linea = chiave_di(tipi_del_file(file_sorgente::linea), c);
    const bool di_treno = chiave_di(tipi_del_file(file_sorgente::treno), c);
    if (f == file_sorgente::linea && di_treno && !di_linea) {
        r.aggiungi(tipo_avviso::chiave_altro_file, f, riga.riga(),
                   tra_virgolette(c) + " is a train-source row; the line source ignores it");
        return;
    }
    if (f == file_sorgente::treno && di_linea && !di_treno) {
        r.aggiungi(tipo_avviso::chiave_altro_file, f, riga.riga(),
                   tra_virgolette(c) + " is a line-source row; the train source ignores it");
        return;
    }
    if (riga.generale && chiave_di(tipi_della_parte(parte_sorgente::corpo), c)) {
        r.aggiungi(tipo_avviso::chiave_sconosciuta, f, riga.riga(),
                   tra_virgolette(c) + " stands in the general section, where it is ignored; put it after the "
                                       "section header that ends the general section");
        return;
    }
    const std::string_view vicina = piu_vicina(c, f);
    r.aggiungi(tipo_avviso::chiave_sconosciuta, f, riga.riga(),
               tra_virgolette(c) + " matches no key of the " + nome_file(f) +
                   " source, so the row is ignored; did you mean \"" + std::string(vicina) + "\"?");
}

// One warning per unrecognised row: the fields read in key position after it
// are its own values, up to the next recognised key.
void chiavi(raccolta& r, const righe_file& righe, std::int32_t j) {
    bool dopo_sconosciuta = false;
    for (const riga_letta& riga : righe) {
        const std::string_view c = riga.chiave().testo;
        if (riga.riconosciuta() ||
            (j == 0 && !riga.generale && corrisponde(lingua_di(tipo_riga::curva), c))) {
            dopo_sconosciuta = false;
            continue;
        }
        if (c.empty() || numerico(c) || intestazione(c) || contiene(c, "-") || dopo_sconosciuta) continue;
        chiave_non_riconosciuta(r, riga);
        dopo_sconosciuta = true;
    }
}

// The fills that run forward, each with the last row that moved it.
enum class in_avanti { nessuno, pendenza, velocita, aderenza };
constexpr std::size_t riempimenti = static_cast<std::size_t>(in_avanti::aderenza) + 1;

in_avanti riempimento_di(tipo_riga tipo) {
    switch (tipo) {
        case tipo_riga::pendenza: return in_avanti::pendenza;
        case tipo_riga::velocita: return in_avanti::velocita;
        case tipo_riga::aderenza: return in_avanti::aderenza;
        default: return in_avanti::nessuno;
    }
}

// Fills only run forward: a row whose cell is not past the previous row's
// writes the older value over one cell and leaves the profile shifted.
void ordine_e_posizioni(raccolta& r, const righe_file& righe) {
    struct precedente {
        std::optional<riga_letta> riga;
        std::int64_t cella = 0;
    };
    std::array<precedente, riempimenti> precedenti{};
    const std::int64_t fine = r.s().voci[voce_treno_dati].fine_tratto;
    for (const riga_letta& riga : righe) {
        const tipo_lingua* tipo = tipo_di(riga, r.s().j);
        auto p = riga.valore(1);
        if (!tipo || !tipo->posizionato() || !p || r.con_problema(riga)) continue;
        if (*p < 0)
            r.aggiungi(
                tipo_avviso::posizione_negativa, riga.file, riga.riga(),
                "the " + std::string(tipo->nome) + " at " + std::to_string(*p) + " m lies before the route's start");
        else if (*p > fine)
            r.aggiungi(tipo_avviso::oltre_la_fine, riga.file, riga.riga(),
                       "the " + std::string(tipo->nome) + " at " + std::to_string(*p) +
                           " m lies past the route's end (" + std::to_string(fine) +
                           " m), in the spare cells beyond it");
        const in_avanti riempie = riempimento_di(tipo->tipo);
        if (riempie == in_avanti::nessuno) continue;
        precedente& prima = precedenti.at(static_cast<std::size_t>(riempie));
        const std::int64_t cella = indice_cella(*p, *scostamento_cella(tipo->tipo));
        if (prima.riga && cella <= prima.cella)
            r.aggiungi(tipo_avviso::fuori_ordine, riga.file, riga.riga(),
                       "this " + std::string(tipo->nome) + " row at " + std::to_string(*p) +
                           " m comes after the one at " + std::to_string(*prima.riga->valore(1)) + " m (" +
                           r.dove(*prima.riga) + ") and undoes it: these rows must come in order of position");
        prima = {riga, cella};
    }
}

// A digit other than 0 after the point.
bool frazione(std::string_view t) {
    const auto punto = std::find(t.begin(), t.end(), '.');
    return std::any_of(punto, t.end(), [](char c) { return c >= '1' && c <= '9'; });
}

void frazioni(raccolta& r, file_sorgente f, const traccia_campi& traccia) {
    for (const campo_letto& c : traccia) {
        if (!c.numero || !frazione(c.testo)) continue;
        r.aggiungi(tipo_avviso::frazione, f, c.riga,
                   "the number " + tra_virgolette(c.testo) + " holds a fraction; it is stored as " +
                       std::to_string(c.valore),
                   c.testo);
    }
}

void tempo(raccolta& r, const riga_letta& riga, std::size_t campo, const std::string& che, std::int64_t massimo,
           const char* successiva) {
    auto v = riga.valore(campo);
    if (v && *v > massimo)
        r.aggiungi(tipo_avviso::tempo_oltre_59, riga.file, riga.riga(),
                   che + " are " + std::to_string(*v) + "; above " + std::to_string(massimo) +
                       " they run into the next " + successiva,
                   riga.campi[campo].testo);
}

// A time's hours, minutes and seconds, from the field of its hours.
void tempi(raccolta& r, const riga_letta& riga, std::size_t ore, const char* di) {
    tempo(r, riga, ore, std::string(di) + " hours", 23, "day");
    tempo(r, riga, ore + 1, std::string(di) + " minutes", 59, "hour");
    tempo(r, riga, ore + 2, std::string(di) + " seconds", 59, "minute");
}

// Signals near the start, station rows and clocks: what their fields say.
void righe_treno(raccolta& r, const righe_file& righe) {
    const std::size_t campi_stazione = 1 + lingua_di(tipo_riga::stazione).campi.size();
    for (const riga_letta& riga : righe) {
        const tipo_lingua* tipo = tipo_di(riga, 1);
        if (!tipo) continue;
        if (tipo->tipo == tipo_riga::orologio) {
            tempi(r, riga, 1, "the clock's");
        }
        if (tipo->tipo == tipo_riga::stazione && riga.campi.size() == campi_stazione) {
            tempi(r, riga, 14, "the station's");
            const std::string_view nome = riga.campi.back().testo;
            if (numerico(nome))
                r.aggiungi(tipo_avviso::nome_numerico, riga.file, riga.riga(),
                           "the station's name is the number " + tra_virgolette(nome) +
                               "; a stray comma has probably shifted the row's fields");
        }
        if (tipo->tipo == tipo_riga::segnale && riga.valore(1) && !r.con_problema(riga)) {
            const std::int64_t t = indice_cella(*riga.valore(1), *scostamento_cella(tipo_riga::segnale));
            int perse = 0;
            for (int b = 1; b <= 4; ++b) perse += t - 2 * b < 0 ? 1 : 0;
            if (perse > 0)
                r.aggiungi(tipo_avviso::marche_perse, riga.file, riga.riga(),
                           std::to_string(perse) + " of the signal's 4 code-repetition marks would fall before cell 0 "
                                                   "and were dropped");
        }
    }
}

// --- what the values become --------------------------------------------------

// A row whose every value was read as a number (a text field aside): its
// values, else nothing.
std::optional<std::vector<std::int64_t>> valori_di(const riga_letta& riga, const tipo_lingua& t) {
    if (riga.campi.size() != 1 + t.campi.size()) return std::nullopt;
    std::vector<std::int64_t> v;
    for (std::size_t i = 0; i < t.campi.size(); ++i) {
        if (t.campi[i].come == conversione::testo) {
            v.push_back(0);
            continue;
        }
        const auto n = riga.valore(i + 1);
        if (!n) return std::nullopt;
        v.push_back(*n);
    }
    return v;
}

std::string con_unita(std::int64_t v, const campo_lingua& c) {
    return std::to_string(v) + (c.unita.empty() || c.unita == "m" ? "" : " " + std::string(c.unita));
}

bool dentro(std::int64_t v, const campo_lingua& c) { return v >= c.minimo && v <= c.massimo; }

// Values that come back from the files as other values: kept to their low
// bits, spilled into a neighbour, or a speed rounded to steps of 5. The
// values written out of their field come first; a neighbour they spill into
// follows.
void valori_memorizzati(raccolta& r, const riga_letta& riga, const tipo_lingua& t) {
    const auto scritti = valori_di(riga, t);
    if (!scritti) return;
    const std::vector<std::int64_t> tornano = valori_come_tornano(t.tipo, *scritti);
    std::string fuori, travasati, arrotondati;
    std::string_view campo_fuori, campo_arrotondato;
    const auto aggiungi = [](std::string& a, const std::string& frase) { a += (a.empty() ? "" : "; ") + frase; };
    for (std::size_t i = 0; i < tornano.size(); ++i) {
        const std::int64_t w = (*scritti)[i], s = tornano[i];
        if (w == s) continue;
        const campo_lingua& c = t.campi[i];
        const std::string nome = "the " + std::string(c.etichetta) + " ";
        const std::string_view testo = riga.campi[i + 1].testo;
        const bool in_passi_di_5 = w % 5 != 0 && s == 5 * static_cast<std::int64_t>(arrotonda(static_cast<double>(w) / 5.0));
        if (c.unita == "km/h" && dentro(w, c) && in_passi_di_5) {
            aggiungi(arrotondati, nome + con_unita(w, c) + " is stored as " + con_unita(s, c) + ", in steps of 5");
            if (campo_arrotondato.empty()) campo_arrotondato = testo;
        } else if (dentro(w, c)) {
            aggiungi(travasati, "so " + nome + std::to_string(w) + " is stored as " + std::to_string(s));
        } else {
            const std::string misura = c.massimo - c.minimo == 255 ? "its byte" : "its field";
            aggiungi(fuori, nome + std::to_string(w) + " does not fit " + misura + " (" + std::to_string(c.minimo) +
                                " to " + std::to_string(c.massimo) + "): it is stored as " + std::to_string(s));
            if (campo_fuori.empty()) campo_fuori = testo;
        }
    }
    if (!fuori.empty())
        r.aggiungi(tipo_avviso::valore_ridotto, riga.file, riga.riga(), fuori + (travasati.empty() ? "" : "; " + travasati),
                   campo_fuori);
    if (!arrotondati.empty())
        r.aggiungi(tipo_avviso::velocita_arrotondata, riga.file, riga.riga(), arrotondati, campo_arrotondato);
}

// Stretches that end before they start, mountains of kind 0, curves without
// a side: rows the compile reads without complaint that do not do what
// they say.
void forme_delle_righe(raccolta& r, const riga_letta& riga, const tipo_lingua& t,
                       std::optional<std::int64_t>& fine_montagna_precedente) {
    const auto v = valori_di(riga, t);
    if (!v) return;
    switch (t.tipo) {
        case tipo_riga::montagna: {
            const std::int64_t inizio = (*v)[0], fine = (*v)[1];
            if (fine < inizio)
                r.aggiungi(tipo_avviso::al_contrario, riga.file, riga.riga(),
                           "the mountain ends at " + std::to_string(fine) + " m, before it starts at " +
                               std::to_string(inizio) + " m: it marks no cell",
                           riga.campi[2].testo);
            // Within 150 m of the previous end the compile makes it kind 3 whatever it says.
            const bool diventa_tre = fine_montagna_precedente && inizio - *fine_montagna_precedente <= 150;
            if (codifica_montagna((*v)[2]).tipo == 0 && !diventa_tre)
                r.aggiungi(tipo_avviso::montagna_tipo_zero, riga.file, riga.riga(),
                           "the mountain's kind is 0: its cells say \"no mountain\"", riga.campi[3].testo);
            fine_montagna_precedente = fine;
            break;
        }
        case tipo_riga::curva: {
            if ((*v)[1] < 0)
                r.aggiungi(tipo_avviso::al_contrario, riga.file, riga.riga(),
                           "the curve's length " + std::to_string((*v)[1]) + " is negative: nothing of the plan curves",
                           riga.campi[2].testo);
            const std::string chiave = minuscolo_ascii(riga.chiave().testo);
            const std::string_view parola = lingua_di(tipo_riga::curva).parole[0];
            const std::size_t dopo = chiave.find(parola) + parola.size();
            const std::string_view lato = dopo < chiave.size() ? std::string_view(chiave).substr(dopo, 1) : "";
            if (lato != lato_destra_curva && lato != lato_sinistra_curva)
                r.aggiungi(tipo_avviso::lato_curva, riga.file, riga.riga(),
                           tra_virgolette(riga.chiave().testo) + " has no side letter (d or s) right after \"curva\": it "
                           "turns " + (chiave.find(lato_sinistra_curva) != std::string::npos ? "left, for the s it holds elsewhere" : "right"),
                           riga.chiave().testo);
            else if (lato == lato_destra_curva && chiave.find(lato_sinistra_curva) != std::string::npos)
                r.aggiungi(tipo_avviso::lato_curva, riga.file, riga.riga(),
                           tra_virgolette(riga.chiave().testo) +
                               " turns left: a curve key that holds an s anywhere turns left, d or not",
                           riga.chiave().testo);
            break;
        }
        case tipo_riga::rallentamento:
            if ((*v)[2] < 0)
                r.aggiungi(tipo_avviso::al_contrario, riga.file, riga.riga(),
                           "the speed restriction's length " + std::to_string((*v)[2]) +
                               " m is negative: its end cell comes before its start",
                           riga.campi[3].testo);
            break;
        default: break;
    }
}

// A restriction no slower than the line speed in force where it starts.
void rallentamento_non_piu_lento(raccolta& r, const riga_letta& riga, const tipo_lingua& t) {
    const auto v = valori_di(riga, t);
    if (!v || r.con_problema(riga)) return;
    const std::int64_t inizio = celle_del_rallentamento((*v)[0], (*v)[2]).inizio;
    if (!r.s().nelle_celle(inizio)) return;
    const std::int64_t linea = decodifica_velocita(r.s().cella_a(inizio).velocita);
    // 0 is a stretch no speed row has reached: nothing to compare with.
    if (linea > 0 && (*v)[1] >= linea)
        r.aggiungi(tipo_avviso::non_piu_lento, riga.file, riga.riga(),
                   "the speed restriction of " + std::to_string((*v)[1]) + " km/h is not below the line speed of " +
                       std::to_string(linea) + " km/h where it starts",
                   riga.campi[2].testo);
}

std::string orario_testo(std::int64_t t) {
    const ore_minuti_secondi o = decodifica_orario(t);
    const auto due_cifre = [](std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(o.ore) + ":" + due_cifre(o.minuti) + ":" + due_cifre(o.secondi);
}

// A station as a message names it: "MORLANO (T.txt:20)", or its row alone.
std::string nome_e_riga(const raccolta& r, const riga_letta& stazione) {
    const std::string_view nome = stazione.campi.back().testo;
    return nome.empty() ? r.dove(stazione) : windows1252_a_utf8(nome) + " (" + r.dove(stazione) + ")";
}

// Station times that go back along the route (more than 12 hours back is
// a run past midnight), and stations without a name.
void stazioni_in_ordine(raccolta& r, const righe_file& righe) {
    struct orario_stazione {
        std::int64_t posizione, ora;
        riga_letta riga;
    };
    std::vector<orario_stazione> orari;
    for (const riga_letta& riga : righe) {
        const tipo_lingua* t = tipo_di(riga, 1);
        if (!t || t->tipo != tipo_riga::stazione || riga.campi.size() != 1 + t->campi.size()) continue;
        if (riga.campi.back().testo.empty())
            r.aggiungi(tipo_avviso::nome_vuoto, riga.file, riga.riga(), "the station has no name", riga.campi.back().testo);
        const auto p = riga.valore(1), h = riga.valore(14), m = riga.valore(15), s = riga.valore(16);
        if (p && h && m && s && (*h != 0 || *m != 0 || *s != 0)) orari.push_back({*p, codifica_orario(*h, *m, *s), riga});
    }
    std::stable_sort(orari.begin(), orari.end(), [](const auto& a, const auto& b) { return a.posizione < b.posizione; });
    constexpr std::int64_t mezza_giornata = 12 * 3600;
    for (std::size_t i = 1; i < orari.size(); ++i) {
        const orario_stazione &prima = orari[i - 1], &questa = orari[i];
        if (questa.ora < prima.ora && prima.ora - questa.ora <= mezza_giornata)
            r.aggiungi(tipo_avviso::tempo_indietro, questa.riga.file, questa.riga.riga(),
                       "the station's time " + orario_testo(questa.ora) + " is earlier than " +
                           orario_testo(prima.ora) + " at " + nome_e_riga(r, prima.riga) +
                           ", a station before it on the route",
                       questa.riga.campi[14].testo);
    }
}

// Code-repetition marks written over another row's marks, in the order the
// train half writes them: a signal's, and a stopping station's approach.
void marche_sovrapposte(raccolta& r, const righe_file& righe) {
    std::map<std::int64_t, std::pair<std::int64_t, riga_letta>> marche;  // cell -> value, row
    std::size_t slot = 0;
    for (const riga_letta& riga : righe) {
        const tipo_lingua* t = tipo_di(riga, 1);
        if (!t || r.con_problema(riga)) {
            if (t && t->tipo == tipo_riga::stazione) ++slot;
            continue;
        }
        std::vector<std::pair<std::int64_t, std::int64_t>> scritte;  // cell, value
        if (t->tipo == tipo_riga::segnale) {
            const auto v = valori_di(riga, *t);
            if (!v) continue;
            const std::int64_t cella = indice_cella((*v)[0], *scostamento_cella(tipo_riga::segnale));
            for (int b = 1; b <= 4; ++b)
                scritte.emplace_back(cella - 2 * b, basso_byte(codifica_marca_segnale(codice_aspetto((*v)[1], (*v)[6]), b)));
        } else if (t->tipo == tipo_riga::stazione) {
            ++slot;
            if (slot >= r.s().voci.size()) continue;
            const voce& v = r.s().voci[slot];
            if (v.categoria >= 25 || v.categoria == 5 || v.categoria == 6) continue;
            for (int i = 1; i <= 4; ++i)
                if (const double f = marca_della_stazione(v.fine_tratto, i); f > 1)
                    scritte.emplace_back(static_cast<std::int64_t>(arrotonda(f)), codifica_marca_stazione(i));
        } else {
            continue;
        }
        std::vector<riga_letta> coperte;
        for (const auto& [cella, valore] : scritte) {
            if (cella < 0) continue;
            const auto prima = marche.find(cella);
            if (prima != marche.end() && prima->second.first != valore &&
                std::none_of(coperte.begin(), coperte.end(), [&](const riga_letta& c) { return c.stessa(prima->second.second); }))
                coperte.push_back(prima->second.second);
            marche.insert_or_assign(cella, std::pair(valore, riga));
        }
        for (const riga_letta& c : coperte) {
            const tipo_lingua* di = tipo_di(c, 1);
            r.aggiungi(tipo_avviso::marche_sovrascritte, riga.file, riga.riga(),
                       std::string("its code-repetition marks overwrite those of the ") +
                           (di && di->tipo == tipo_riga::stazione ? "station's approach" : "signal") + " at " +
                           r.dove(c));
        }
    }
}

void valori_e_forme(raccolta& r, const righe_file& righe) {
    std::optional<std::int64_t> fine_montagna;
    for (const riga_letta& riga : righe) {
        const tipo_lingua* t = tipo_di(riga, r.s().j);
        if (!t) continue;
        valori_memorizzati(r, riga, *t);
        forme_delle_righe(r, riga, *t, fine_montagna);
        if (t->tipo == tipo_riga::rallentamento) rallentamento_non_piu_lento(r, riga, *t);
    }
}

void righe_spezzate(raccolta& r, const righe_file& righe) {
    for (const riga_letta& riga : righe)
        if (riga.ultima_riga() != riga.riga())
            r.aggiungi(tipo_avviso::riga_spezzata, riga.file, riga.riga(),
                       "the row's fields run from line " + std::to_string(riga.riga()) + " to line " +
                           std::to_string(riga.ultima_riga()) +
                           "; a comma at the end of a line carries the next line's fields into the row");
}

bool utf16(std::string_view t) {
    return t.size() >= 2 && ((t[0] == '\xFF' && t[1] == '\xFE') || (t[0] == '\xFE' && t[1] == '\xFF'));
}

// The bytes of t from da as one word of T, in the machine's order.
template <typename T>
T parola_di(std::string_view t, std::size_t da) {
    T v{};
    std::memcpy(&v, t.data() + da, sizeof v);
    return v;
}

// Where the first byte of 0x80 or above stands, 32 and then eight bytes at a
// time: most sources have none.
std::size_t primo_alto(std::string_view t) {
    constexpr std::uint64_t alti = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 32 <= t.size(); i += 32) {
        std::array<std::uint64_t, 4> blocco;
        std::memcpy(blocco.data(), t.data() + i, 32);
        if ((blocco[0] | blocco[1] | blocco[2] | blocco[3]) & alti) break;
    }
    for (; i + 8 <= t.size(); i += 8)
        if (parola_di<std::uint64_t>(t, i) & alti) break;
    while (i < t.size() && static_cast<unsigned char>(t[i]) < 0x80) ++i;
    return i;
}

// The first line holding a byte of 0x80 or above, when every such byte is
// part of a well-formed UTF-8 sequence.
std::optional<std::int64_t> riga_utf8(std::string_view t) {
    // A byte-order mark alone is no text: the reader passes over it with what
    // stands before "[generale]".
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (t.starts_with(bom)) return riga_utf8(t.substr(bom.size()));
    const std::size_t primo = primo_alto(t);
    if (primo == t.size() || !utf8_valido(t.substr(primo))) return std::nullopt;
    return 1 + std::count(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(primo), '\n');
}

void codifica(raccolta& r, file_sorgente f, std::string_view testo, const traccia_campi& traccia) {
    if (utf16(testo)) {
        r.aggiungi(tipo_avviso::utf16, f, 0,
                   "the file is UTF-16 (it begins with a byte-order mark), which the reader cannot read; save it as "
                   "Windows-1252 (\"ANSI\") text");
        return;
    }
    auto riga = riga_utf8(testo);
    if (!riga) return;
    std::string esempio;
    for (const campo_letto& c : traccia)
        if (c.riga == *riga && riga_utf8(c.testo)) esempio = c.testo;
    std::string messaggio = "the file looks like UTF-8, but it is read byte for byte as Windows-1252";
    if (!esempio.empty()) messaggio += ": \"" + esempio + "\" will be stored as " + tra_virgolette(esempio);
    r.aggiungi(tipo_avviso::utf8, f, *riga, messaggio);
}

void generale_del_treno(raccolta& r, std::string_view testo, const traccia_campi& traccia) {
    // A train half that never ran (the line half ended the compile) read nothing.
    if (utf16(testo) || (traccia.empty() && !testo.empty())) return;
    bool trovata = std::any_of(traccia.begin(), traccia.end(),
                               [](const campo_letto& c) { return ha(c.testo, intestazione_generale); });
    if (!trovata)
        r.aggiungi(tipo_avviso::senza_generale, file_sorgente::treno, 0,
                   testo.empty() ? "the train source is empty: no train row is read"
                                 : "the train source has no [generale] section: none of its rows is read");
}

}  // namespace

const tipo_lingua& tipo_piu_vicino(std::string_view chiave, file_sorgente f) {
    const std::string cercato = piegato(chiave);
    const tipo_lingua* migliore = nullptr;
    std::size_t d_migliore = 0;
    for (const tipo_lingua& t : tipi_del_file(f))
        if (std::size_t d = distanza(cercato, piegato(t.canonica)); !migliore || d < d_migliore) migliore = &t, d_migliore = d;
    return *migliore;
}

const std::vector<tipo_avviso>& tipi_avviso() {
    static const std::vector<tipo_avviso> tipi = [] {
        std::vector<tipo_avviso> t;
        for (const voce_avviso& v : tabella_avvisi) t.push_back(v.tipo);
        return t;
    }();
    return tipi;
}

std::string_view nome_avviso(tipo_avviso tipo) { return voce_di(tipo).nome; }
std::string_view descrizione_avviso(tipo_avviso tipo) { return voce_di(tipo).descrizione; }
bool avviso_errore(tipo_avviso tipo) { return voce_di(tipo).errore; }

std::vector<avviso> trova_avvisi(const viste_sorgente& testi, const scenario& s, const registro_problemi& log,
                                 const registro_righe& righe, const righe_dei_file& lette, const nomi_sorgenti& nomi) {
    raccolta r(s, log, nomi);
    for (file_sorgente f : {file_sorgente::linea, file_sorgente::treno}) {
        const std::string_view testo = f == file_sorgente::linea ? testi.linea : testi.treno;
        const righe_file& elenco = lette.di(f);
        codifica(r, f, testo, righe.traccia(f));
        if (f == file_sorgente::treno) {
            generale_del_treno(r, testo, righe.traccia(f));
            righe_treno(r, elenco);
        }
        chiavi(r, elenco, s.j);
        ordine_e_posizioni(r, elenco);
        valori_e_forme(r, elenco);
        if (f == file_sorgente::treno) {
            stazioni_in_ordine(r, elenco);
            marche_sovrapposte(r, elenco);
        }
        frazioni(r, f, righe.traccia(f));
        righe_spezzate(r, elenco);
    }
    std::stable_sort(r.elenco.begin(), r.elenco.end(), [](const avviso& a, const avviso& b) {
        return std::pair(static_cast<int>(a.file), a.riga) < std::pair(static_cast<int>(b.file), b.riga);
    });
    return r.elenco;
}

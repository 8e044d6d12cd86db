#include "authoring/diagnosi.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <tuple>

#include "authoring/righe_lette.h"
#include "files/windows1252.h"
#include "model/arrotondamento.h"
#include "model/conversioni.h"
#include "reader/lettore_campi.h"
#include "reader/riga.h"

namespace {

constexpr std::size_t massimo_problemi = 50;

const std::string& nome_di(file_sorgente f, const nomi_sorgenti& nomi) {
    return f == file_sorgente::linea ? nomi.linea : nomi.treno;
}

std::string rif(const riga_sorgente& r, const nomi_sorgenti& nomi) {
    return nome_di(r.file, nomi) + ":" + std::to_string(r.riga);
}

std::string tratto(std::int64_t k) { return testo_cella(k); }

// What holds cell k, and which row put it there.
std::string contenuto(const scenario& s, const registro_righe& righe, std::int64_t k, const nomi_sorgenti& nomi) {
    const cella& c = s.cella_a(k);
    std::string cosa = c.oggetto == oggetto_fermata_stazione && c.dato1 > 0 && c.dato1 < numero_voci
                           ? "the stop of station " + windows1252_a_utf8(s.voci[static_cast<std::size_t>(c.dato1)].testo)
                           : std::string(descrizione_oggetto(c.oggetto));
    const origine_oggetto* o = righe.origine(k);
    if (!o) return cosa;
    if (o->automatico) return cosa + ", placed by the post-pass for the row at " + rif(o->riga, nomi);
    return cosa + " (" + rif(o->riga, nomi) + ")";
}

struct cella_contesa {
    std::int64_t cella;
    const char* soggetto;
};

// The cell a refused row wanted, from its values as written.
std::optional<cella_contesa> cella_rifiutata(std::int32_t codice, const riga_letta& riga, const scenario& s) {
    auto p = riga.valore(1);
    if (!p) return std::nullopt;
    const std::int64_t x = *p;
    const auto cella_di = [&](tipo_riga tipo) { return indice_cella(x, *scostamento_cella(tipo)); };
    const celle_rallentamento r = celle_del_rallentamento(x, riga.valore(3).value_or(0));
    switch (codice) {
        case problema_segnale_occupato: return cella_contesa{cella_di(tipo_riga::segnale), "the signal's"};
        case problema_indicazione_occupata:
            return cella_contesa{cella_di(tipo_riga::cartello_indicatore), "the indication board's"};
        case problema_indicatore_occupato:
            return cella_contesa{cella_di(tipo_riga::indicatori_vmax), "the speed indicator board's"};
        case problema_abbattimento_occupato:
            return cella_contesa{cella_di(tipo_riga::abbattimento), "the code abatement point's"};
        case problema_avviso_occupato: return cella_contesa{r.avviso, "the speed restriction's warning"};
        case problema_inizio_occupato: return cella_contesa{r.inizio, "the speed restriction's start"};
        case problema_fine_occupata:
            if (!riga.valore(3)) return std::nullopt;
            return cella_contesa{r.fine, "the speed restriction's end"};
        case problema_prima_avviso_occupata: {
            for (std::int64_t k = r.base_numerate; k >= r.base_numerate - 3; --k)
                if (s.nelle_celle(k) && !cella_libera(s.cella_a(k)))
                    return cella_contesa{k, "the speed restriction's numbered"};
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

std::string con_articolo(std::string_view nome) {
    return (std::string_view("aeiou").find(nome.front()) != std::string_view::npos ? "an " : "a ") + std::string(nome);
}

// Why a row lies outside the cells: its start past the last position its
// kind may have, or an end past the last cell.
std::string fuori_celle(const riga_letta& riga, const scenario& s) {
    auto p = riga.valore(1);
    const tipo_lingua* tipo = tipo_di(riga, s.j);
    if (!p || !tipo) return std::string(descrizione_codice(problema_fuori_celle));
    const std::string soggetto = "the " + std::string(tipo->nome) + " lies outside the route's cells: ";
    if (*p < 0) return soggetto + "its position lies before the route's start";
    if (oltre_le_celle(s, *p, tipo->margine))
        return soggetto + "the last position " + con_articolo(tipo->nome) + " may have is " +
               std::to_string(ultima_posizione(s, tipo->margine)) + " m";
    const std::string ultima = " (the cells end at " + std::to_string(fine_cella(s.numero_celle)) + " m)";
    auto fine_a = [&](std::int64_t fine) {
        return soggetto + "its end at " + std::to_string(fine) + " m lies past the last cell" + ultima;
    };
    if (tipo->tipo == tipo_riga::rallentamento && riga.valore(3)) return fine_a(std::int64_t{*p} + *riga.valore(3));
    if (tipo->tipo == tipo_riga::montagna && riga.valore(2)) return fine_a(*riga.valore(2));
    if (tipo->tipo == tipo_riga::curva && riga.valore(2))
        return soggetto + "its end at " + std::to_string(std::int64_t{*p} + *riga.valore(2)) +
               " m lies past the plan's last metre (" + std::to_string(s.lunghezza_estesa) + " m)";
    if (tipo->tipo == tipo_riga::stazione) return soggetto + "its stop cell lies past the last cell" + ultima;
    return soggetto + "its fill would run past the last cell" + ultima + "; are the rows in order of position?";
}

// A row cut short: the field in a number's place begins another row (a key, a section header).
std::optional<std::string> riga_troncata(const riga_letta& riga, const problema& p, std::int32_t j) {
    const tipo_lingua* tipo = tipo_di(riga, j);
    const auto campo = campo_non_numerico(p.dettaglio);
    if (!tipo || !campo) return std::nullopt;
    const std::size_t letti = riga.campi.size() - 1;
    const auto tipi = tipi_del_file(riga.file);
    const bool chiave = std::any_of(tipi.begin(), tipi.end(), [&](const tipo_lingua& t) { return corrisponde(t, *campo); });
    if (letti >= tipo->campi.size() || !(chiave || intestazione(*campo))) return std::nullopt;
    return "the " + std::string(tipo->nome) + " row has " + std::to_string(letti) + " of its " +
           std::to_string(tipo->campi.size()) + " values; the next field, \"" + windows1252_a_utf8(*campo) +
           "\", is not a number";
}

// The kilometric progressive row off the 50 m grid, as written.
std::optional<riga_letta> progressiva_fuori_griglia(const righe_file& righe) {
    for (const riga_letta& r : righe) {
        const tipo_lingua* t = tipo_di(r, 1);
        const bool progressiva = t && (t->tipo == tipo_riga::progressiva_uno || t->tipo == tipo_riga::progressiva_due ||
                                       t->tipo == tipo_riga::progressiva_tre);
        if (!progressiva || !r.valore(3)) continue;
        const std::int64_t catena = std::int64_t{*r.valore(2)} + (*r.valore(3) == 1 ? 100 : 0);
        if (*r.valore(1) % metri_cella != 0 || catena % metri_cella != 0) return r;
    }
    return std::nullopt;
}

// The speed row whose value a failing fill was writing: the one before the
// row in hand, or the last one when the fill completed the route.
std::optional<riga_letta> velocita_in_vigore(const righe_file& righe, const std::optional<riga_sorgente>& in_corso) {
    std::optional<riga_letta> in_vigore;
    for (const riga_letta& r : righe) {
        const tipo_lingua* t = tipo_di(r, 1);
        if (!t || t->tipo != tipo_riga::velocita) continue;
        if (in_corso && r.riga() >= in_corso->riga) break;
        in_vigore = r;
    }
    return in_vigore;
}

// The signal whose two cells before it were taken, after a restriction's end.
std::optional<std::int64_t> segnale_dopo(const scenario& s, std::int64_t fine) {
    for (std::int64_t g = fine; g <= fine + 12 && s.nelle_celle(g); ++g) {
        if (s.cella_a(g).oggetto != oggetto_segnale) continue;
        const bool prese = !(s.nelle_celle(g - 1) && cella_libera(s.cella_a(g - 1))) &&
                           !(s.nelle_celle(g - 2) && cella_libera(s.cella_a(g - 2)));
        return prese ? std::optional<std::int64_t>(g) : std::nullopt;
    }
    return std::nullopt;
}

std::string riga_del_segnale(const registro_righe& righe, std::int64_t cella, const nomi_sorgenti& nomi) {
    const origine_oggetto* o = righe.origine(cella);
    return o ? "; the signal is the row at " + rif(o->riga, nomi) : "";
}

struct contesto {
    const risultato_percorso& r;
    const registro_righe& righe;
    const nomi_sorgenti& nomi;
    const righe_dei_file& lette;

    const scenario& s() const { return r.modello; }
};

// A station too close to the one before: both stretches, as compiled. Every
// station row before a refused one took a slot, so the slots follow the rows.
std::string stazione_precedente(const contesto& c, const riga_letta& riga) {
    std::size_t slot = 1;
    std::optional<riga_letta> prima;
    for (const riga_letta& r : c.lette.treno()) {
        if (r.stessa(riga)) break;
        const tipo_lingua* t = tipo_di(r, 1);
        if (t && t->tipo == tipo_riga::stazione) ++slot, prima = r;
    }
    if (!prima || slot >= prima_voce_testo) return {};
    const voce& questa = c.s().voci[slot];
    const voce& precedente = c.s().voci[slot - 1];
    return ": this stretch starts at " + std::to_string(questa.inizio_tratto) + " m, and the previous station's (" +
           windows1252_a_utf8(precedente.testo) + ", " + rif(prima->dove(), c.nomi) + ") ends at " +
           std::to_string(precedente.fine_tratto) + " m";
}

void lega(diagnosi& d, const std::optional<riga_letta>& riga) {
    if (!riga) return;
    d.file = riga->file;
    d.riga = riga->riga();
}

diagnosi errore_di(const contesto& c, const problema& p) {
    diagnosi d;
    d.codice = p.codice;
    d.posizione = p.posizione;
    d.messaggio = std::string(descrizione_codice(p.codice));
    if (p.riga) {
        d.file = p.riga->file;
        d.riga = p.riga->riga;
    }
    const std::optional<riga_letta> riga = p.riga ? riga_a(c.lette.di(p.riga->file), p.riga->riga) : std::nullopt;
    const std::string dettaglio = windows1252_a_utf8(p.dettaglio);

    if (auto contesa = riga ? cella_rifiutata(p.codice, *riga, c.s()) : std::nullopt; contesa && c.s().nelle_celle(contesa->cella)) {
        d.messaggio = std::string(contesa->soggetto) + " " + tratto(contesa->cella) + " already holds " +
                      contenuto(c.s(), c.righe, contesa->cella, c.nomi);
        return d;
    }
    switch (p.codice) {
        case problema_fuori_celle:
            if (riga) d.messaggio = fuori_celle(*riga, c.s());
            return d;
        case problema_stazioni_vicine:
            if (riga) d.messaggio += stazione_precedente(c, *riga);
            return d;
        case problema_progressiva_fuori_griglia:
            if (const auto prog = progressiva_fuori_griglia(c.lette.linea())) {
                lega(d, prog);
                d.messaggio += ": start " + std::to_string(*prog->valore(1)) + " m, chainage " +
                               std::to_string(*prog->valore(2)) + " m";
            }
            return d;
        case problema_punto_segnale_avviso:
            if (const origine_oggetto* o = p.posizione ? c.righe.origine(*p.posizione / metri_cella) : nullptr)
                d.messaggio = "no free cell for the abatement point before the signal at " + rif(o->riga, c.nomi) +
                              ", which stands within 20 cells before this restriction's warning board";
            return d;
        case problema_punto_dopo_rallentamento:
            if (p.posizione)
                if (auto g = segnale_dopo(c.s(), *p.posizione / metri_cella))
                    d.messaggio += riga_del_segnale(c.righe, *g, c.nomi);
            return d;
        case problema_guasto:
            if (const auto troncata = riga ? riga_troncata(*riga, p, c.s().j) : std::nullopt) {
                d.messaggio = *troncata;
                return d;
            }
            if (dettaglio.find("a speed limit / 5") != std::string::npos)
                if (const auto v = velocita_in_vigore(c.lette.treno(), p.riga); v && v->valore(2)) {
                    lega(d, v);
                    const std::int32_t kmh = *v->valore(2);
                    d.messaggio += ": speed " + std::to_string(kmh) + " km/h, stored as " +
                                   std::to_string(static_cast<std::int64_t>(arrotonda(kmh / 5.0))) +
                                   ", does not fit the speed limit byte (0 to 255, that is 0 to 1275 km/h)";
                    return d;
                }
            if (!dettaglio.empty()) d.messaggio += ": " + dettaglio;
            if (!d.file) d.file = c.righe.traccia(file_sorgente::treno).empty() ? file_sorgente::linea : file_sorgente::treno;
            return d;
        case problema_manca_linea:
        case problema_manca_generale: d.file = file_sorgente::linea; return d;
        default:
            if (!dettaglio.empty()) d.messaggio += ": " + dettaglio;
            return d;
    }
}

diagnosi conflitto_di(const contesto& c) {
    const conflitto_timbro& t = *c.r.conflitto;
    diagnosi d;
    d.codice = t.numero;
    d.messaggio = std::string(descrizione_codice(t.numero)) + ": " + t.campo;
    if (const origine_oggetto* o = c.righe.origine(1)) {
        d.file = o->riga.file;
        d.riga = o->riga.riga;
        d.messaggio += o->automatico ? "; the object is an automatic abatement point for this row" : "; this row put it there";
    }
    return d;
}

int gruppo(const diagnosi& d) { return d.riga == 0 || !d.file ? 2 : static_cast<int>(*d.file); }

std::tuple<int, std::int64_t> ordine(const diagnosi& d) { return {gruppo(d), d.riga}; }

// A line, with the line ends the reader knows (CR LF, LF, CR), emptied.
void svuota_righe(std::string& testo, std::int64_t da, std::int64_t a) {
    std::string fuori;
    std::int64_t riga = 1;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const char ch = testo[i];
        const bool fine = ch == '\n' || ch == '\r';
        if (fine || riga < da || riga > a) fuori += ch;
        if (ch == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') fuori += testo[++i];
        if (fine) ++riga;
    }
    testo = std::move(fuori);
}

bool togli_riga(testi_sorgente& testi, const compilazione_autore& c, const diagnosi& d) {
    if (!d.file || d.riga == 0) return false;
    const auto r = riga_a(righe_lette(c.righe, *d.file), d.riga);
    svuota_righe(*d.file == file_sorgente::linea ? testi.linea : testi.treno, d.riga, r ? r->ultima_riga() : d.riga);
    return true;
}

// The source the record keeps that holds this view, if any.
std::optional<std::string_view> sorgente_di(const registro_righe& righe, std::string_view campo) {
    const std::less<const char*> prima;
    for (const auto& s : righe.sorgenti)
        if (!prima(campo.data(), s->data()) && !prima(s->data() + s->size(), campo.data())) return *s;
    return std::nullopt;
}

// The column (from 1) where a view into a kept source begins.
std::optional<std::int64_t> colonna_di(const registro_righe& righe, std::string_view campo) {
    const auto s = sorgente_di(righe, campo);
    if (!s) return std::nullopt;
    const std::size_t fino = static_cast<std::size_t>(campo.data() - s->data());
    const std::size_t a_capo = s->substr(0, fino).find_last_of("\r\n");
    return static_cast<std::int64_t>(a_capo == std::string_view::npos ? fino + 1 : fino - a_capo);
}

void segna_colonne(diagnosi& d, const registro_righe& righe, std::string_view primo, std::string_view ultimo) {
    const auto da = colonna_di(righe, primo), a = colonna_di(righe, ultimo);
    if (!da || !a) return;
    d.prima_colonna = *da;
    d.ultima_colonna = std::max(*da, *a + static_cast<std::int64_t>(ultimo.size()) - 1);
}

// The row's fields on the line of its key.
void colonne_della_riga(diagnosi& d, const registro_righe& righe, const righe_dei_file& lette) {
    if (!d.file || d.riga == 0) return;
    const auto riga = riga_a(lette.di(*d.file), d.riga);
    if (!riga) return;
    std::string_view ultimo = riga->chiave().testo;
    for (const campo_letto& c : riga->campi)
        if (c.riga == riga->riga()) ultimo = c.testo;
    const std::string_view primo =
        riga->riconosciuta() ? riga->chiave().testo : prima_riga_a(lette.di(*d.file), d.riga)->chiave().testo;
    segna_colonne(d, righe, primo, ultimo);
}

// The last line of a source that holds a field other than a section header.
std::int64_t ultima_riga_con_campo(std::string_view testo) {
    lettore_campi lettore(testo, righe_commento::saltate);
    std::int64_t ultima = 0;
    try {
        while (!lettore.fine()) {
            const std::string_view campo = lettore.leggi_vista();
            if (campo.find_first_not_of(" \t") != std::string_view::npos && !intestazione(campo))
                ultima = lettore.riga_ultimo_campo();
        }
    } catch (const errore_esecuzione&) {
        // An unterminated quote runs to the end: what it holds is a field.
        ultima = std::max(ultima, lettore.riga_ultimo_campo());
    }
    return ultima;
}

// The error after which the reading of a file stopped: its last, else the
// last of all. The stamp conflict comes after every reading.
diagnosi* arresto_di(std::span<diagnosi> problemi, file_sorgente f) {
    for (auto it = problemi.rbegin(); it != problemi.rend(); ++it)
        if (it->file == f) return &*it;
    return problemi.empty() ? nullptr : &problemi.back();
}

// After the error that stopped it, what each source left unread.
void note_di_arresto(std::span<diagnosi> problemi, const registro_righe& righe, const viste_sorgente& testi) {
    if (problemi.empty()) return;
    for (file_sorgente f : {file_sorgente::linea, file_sorgente::treno}) {
        const traccia_campi& letti = righe.traccia(f);
        const std::int64_t ultima = ultima_riga_con_campo(f == file_sorgente::linea ? testi.linea : testi.treno);
        diagnosi* errore = arresto_di(problemi, f);
        if (f == file_sorgente::treno && letti.empty() && ultima > 0) {
            arresto_di(problemi, file_sorgente::linea)
                ->note.push_back({f, 0, "the train source was not read at all: the compile ends in the line source"});
            continue;
        }
        if (letti.empty()) continue;
        const std::int64_t prima = letti.back().riga + 1;
        if (prima > ultima) continue;
        errore->note.push_back({f, prima,
                                (prima == ultima ? "line " + std::to_string(prima) + " was"
                                                 : "lines " + std::to_string(prima) + " to " + std::to_string(ultima) +
                                                       " were") +
                                    " not read: the compile stops at the error above"});
    }
}

}  // namespace

std::vector<diagnosi> diagnosi_errori(const risultato_percorso& r, const registro_righe& righe,
                                      const righe_dei_file& lette, const nomi_sorgenti& nomi) {
    contesto c{r, righe, nomi, lette};
    std::vector<diagnosi> elenco;
    for (const problema& p : r.registro.elenco) elenco.push_back(errore_di(c, p));
    if (r.conflitto) elenco.push_back(conflitto_di(c));
    for (diagnosi& d : elenco) colonne_della_riga(d, righe, lette);
    return elenco;
}

std::vector<diagnosi> diagnosi_avvisi(const std::vector<avviso>& avvisi, const registro_righe& righe,
                                      const righe_dei_file& lette) {
    std::vector<diagnosi> elenco;
    for (const avviso& a : avvisi) {
        diagnosi d;
        d.tipo = avviso_errore(a.tipo) ? gravita::errore : gravita::avviso;
        d.file = a.file;
        d.riga = a.riga;
        d.nome = std::string(nome_avviso(a.tipo));
        d.messaggio = a.messaggio;
        if (a.campo.data())
            segna_colonne(d, righe, a.campo, a.campo);
        else
            colonne_della_riga(d, righe, lette);
        elenco.push_back(std::move(d));
    }
    return elenco;
}

std::vector<diagnosi> unisci(const std::vector<diagnosi>& errori, const std::vector<diagnosi>& avvisi) {
    std::vector<diagnosi> elenco;
    std::size_t a = 0;
    for (std::size_t e = 0; e < errori.size(); ++e) {
        const bool ultimo = e + 1 == errori.size();
        while (a < avvisi.size() && (ultimo || ordine(avvisi[a]) <= ordine(errori[e]))) elenco.push_back(avvisi[a++]);
        elenco.push_back(errori[e]);
    }
    elenco.insert(elenco.end(), avvisi.begin() + static_cast<std::ptrdiff_t>(a), avvisi.end());
    return elenco;
}

std::string testo_nota(const nota_diagnosi& n, const nomi_sorgenti& nomi) {
    return nome_di(n.file, nomi) + (n.riga > 0 ? ":" + std::to_string(n.riga) : "") + ": note: " + n.messaggio;
}

std::string testo_diagnosi(const diagnosi& d, const nomi_sorgenti& nomi) {
    std::string t;
    if (d.file) t = nome_di(*d.file, nomi) + (d.riga > 0 ? ":" + std::to_string(d.riga) : "") + ": ";
    if (d.tipo == gravita::avviso) {
        t += "warning: " + d.messaggio + " [" + d.nome + "]";
    } else {
        t += "error";
        if (d.codice) t += " " + std::to_string(*d.codice);
        if (d.posizione) t += " at " + std::to_string(*d.posizione) + " m";
        t += ": " + d.messaggio + (d.nome.empty() ? "" : " [" + d.nome + "]");
    }
    for (const nota_diagnosi& n : d.note) t += "\n" + testo_nota(n, nomi);
    return t;
}

compilazione_autore compila_per_autore(testi_sorgente testi, const std::string& nome_percorso,
                                       const std::string& numero_treno, std::int32_t j, const nomi_sorgenti& nomi,
                                       const destinazione_binari* destinazione) {
    compilazione_autore c;
    // The record keeps the sources its fields view: handed over, not copied.
    const viste_sorgente viste{c.righe.affida(std::move(testi.linea)), c.righe.affida(std::move(testi.treno))};
    sorgenti_prestate sorgenti(viste.linea, viste.treno);
    sorgenti.commenti = righe_commento::saltate;
    c.risultato = compila(nome_percorso, numero_treno, j, sorgenti, &c.righe, destinazione);
    c.risultato.registro.righe = nullptr;
    const righe_dei_file lette(c.righe);
    c.errori = diagnosi_errori(c.risultato, c.righe, lette, nomi);
    note_di_arresto(std::span(c.errori).first(c.risultato.registro.elenco.size()), c.righe, viste);
    c.avvisi = diagnosi_avvisi(trova_avvisi(viste, c.risultato.modello, c.risultato.registro, c.righe, lette, nomi),
                               c.righe, lette);
    return c;
}

esito_verifica verifica(const testi_sorgente& testi, const std::string& nome_percorso, const std::string& numero_treno,
                        const nomi_sorgenti& nomi) {
    esito_verifica e;
    std::set<std::tuple<gravita, int, std::int64_t, std::string>> visti;
    auto nuova = [&](const diagnosi& d) {
        return visti.insert({d.tipo, d.file ? static_cast<int>(*d.file) : -1, d.riga, d.messaggio}).second;
    };
    testi_sorgente attuali = testi;
    for (bool ancora = true, primo = true; ancora && e.elenco.size() < massimo_problemi; primo = false) {
        const compilazione_autore c = compila_per_autore(attuali, nome_percorso, numero_treno, 1, nomi);
        if (primo) e.senza_celle = c.risultato.esito == esito_percorso::senza_celle;
        for (const diagnosi& d : c.avvisi)
            if (nuova(d)) e.elenco.push_back(d);
        std::vector<diagnosi> errori = c.errori;
        // What the compile leaves unread is the first compile's to tell: the
        // later ones read sources with rows taken out.
        if (!primo)
            for (diagnosi& d : errori) d.note.clear();
        if (c.risultato.esito == esito_percorso::senza_celle && errori.empty()) {
            diagnosi d;
            d.file = file_sorgente::linea;
            d.messaggio = "the line source made no cells, so nothing more can be checked";
            errori.push_back(d);
        }
        bool nuovi = false;
        bool senza_riga = false;
        for (const diagnosi& d : errori) {
            if (!nuova(d)) continue;
            e.elenco.push_back(d);
            nuovi = true;
            if (!togli_riga(attuali, c, d)) senza_riga = true;
        }
        ancora = nuovi && !senza_riga;
    }
    std::stable_sort(e.elenco.begin(), e.elenco.end(),
                     [](const diagnosi& a, const diagnosi& b) { return ordine(a) < ordine(b); });
    if (e.elenco.size() > massimo_problemi) e.elenco.resize(massimo_problemi);
    for (const diagnosi& d : e.elenco) (d.errore() ? e.errori : e.avvisi) += 1;
    return e;
}

std::string riassunto(const esito_verifica& e) {
    auto conta = [](int n, const char* nome) { return std::to_string(n) + " " + nome + (n == 1 ? "" : "s"); };
    return conta(e.errori, "error") + ", " + conta(e.avvisi, "warning");
}

#include "view/dati_pagina.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>
#include <variant>

#include "authoring/righe_lette.h"
#include "comandi.h"
#include "files/windows1252.h"
#include "json.h"
#include "language/decodifica.h"
#include "language/lingua.h"
#include "model/codifiche.h"
#include "model/misure.h"
#include "model/oggetti.h"
#include "platform/percorso_utf8.h"
#include "reader/riempimento.h"

namespace {

// About as many plan points as a page can carry for the longest route and
// still show its first view at once; the page thins them further per zoom.
constexpr std::int64_t punti_pianta_massimi = 100000;

using coppie = std::vector<std::pair<std::string, std::string>>;

// A field's value as the page gets it: a number, a text, or none (the cell
// or the row does not keep it).
using valore_campo = std::variant<std::monostate, std::int64_t, std::string>;
using valori_campi = std::map<std::string_view, valore_campo, std::less<>>;

std::string metri(std::int64_t m) { return std::to_string(m) + " m"; }
std::string tratto_della_cella(std::int64_t k) { return std::to_string(inizio_cella(k)) + "–" + metri(fine_cella(k)); }

// The route's end: the length the record table keeps, else the cells'.
std::int64_t lunghezza_percorso(const ingresso_pagina& in) {
    const std::int64_t fine = (*in.voci)[voce_treno_dati].fine_tratto;
    if (fine > 0) return fine;
    return in.celle && !in.celle->empty() ? inizio_cella(static_cast<std::int64_t>(in.celle->size())) : metri_cella;
}

// Where a row kind's row stands on the route: its first field in metres
// (a signal's position, a restriction's x, a station's point, a curve's start).
std::optional<std::size_t> campo_posizione(const tipo_lingua& t) {
    for (std::size_t i = 0; i < t.campi.size(); ++i)
        if (t.campi[i].unita == "m") return i;
    return std::nullopt;
}

// A station's record as the values of its row's fields.
valori_campi valori_stazione(const voce& v) {
    const ore_minuti_secondi t = decodifica_orario(v.orario);
    return {{"punto", v.punto},
            {"categoria", v.categoria},
            {"opzione", v.opzione},
            {"scelta4", v.scelta4},
            {"scelta3", v.scelta3},
            {"valore1", v.valore1},
            {"valore2", v.valore2},
            {"scelta1", v.scelta1},
            {"valore3", v.valore3},
            {"valore4", v.valore4},
            {"valore5", v.valore5},
            {"scelta2", v.scelta2},
            {"ore", t.ore},
            {"minuti", t.minuti},
            {"secondi", t.secondi},
            {"nome", windows1252_a_utf8(v.testo)}};
}

valori_campi valori_decodificati(const oggetto_decodificato& o) {
    valori_campi v;
    for (const valore_decodificato& d : o.valori) v[d.campo] = d.valore;
    return v;
}

class scrittore_pagina {
public:
    scrittore_pagina(std::ostream& out, const ingresso_pagina& in)
        : j_(out, 1), in_(in), voci_(*in.voci), lunghezza_(lunghezza_percorso(in)) {
        if (in_.sorgenti) prepara_righe();
    }

    void scrivi() {
        j_.apri_oggetto();
        j_.campo("versione", in_.versione).campo("esito", in_.esito);
        j_.campo("percorso", in_.nome_percorso).campo("treno", in_.numero_treno);
        j_.campo("fonte", in_.sorgenti ? "sources" : "files");
        file_ed_editor();
        lingua();
        j_.campo("lunghezza", lunghezza_);
        j_.campo("celle", in_.celle ? static_cast<std::int64_t>(in_.celle->size()) : 0);
        progressive();
        if (in_.celle) {
            profili();
            oggetti();
            marche();
        }
        stazioni();
        pianta();
        diagnostiche();
        posizioni_righe();
        conteggi();
        j_.chiudi_oggetto();
    }

private:
    // --- the record of rows ---------------------------------------------

    void prepara_righe() {
        const righe_pagina& r = *in_.sorgenti;
        if (!r.righe) return;
        righe_lette_ = {righe_lette(*r.righe, file_sorgente::linea), righe_lette(*r.righe, file_sorgente::treno)};
        // Station k came from the k-th station row that was read.
        for (const riga_letta& riga : righe_lette_[1])
            if (const tipo_lingua* t = tipo_di(riga, 1); t && t->tipo == tipo_riga::stazione)
                righe_stazioni_.push_back(riga.dove());
        for (const diagnosi& d : r.elenco)
            if (d.file && d.riga > 0 && d.nome == "past-route-end") righe_oltre_.push_back({*d.file, d.riga});
    }

    std::string rif(const riga_sorgente& r) const {
        const nomi_sorgenti& n = in_.sorgenti->nomi;
        return (r.file == file_sorgente::linea ? n.linea : n.treno) + ":" + std::to_string(r.riga);
    }

    const origine_oggetto* origine(std::int64_t k) const {
        if (!in_.sorgenti || !in_.sorgenti->righe) return nullptr;
        return in_.sorgenti->righe->origine(k);
    }

    // Whether check warned that the row lies past the route's end.
    bool riga_oltre(const riga_sorgente* r) const {
        if (!r) return false;
        return std::any_of(righe_oltre_.begin(), righe_oltre_.end(), [&](const riga_sorgente& o) { return o == *r; });
    }

    std::optional<riga_letta> riga_di(const riga_sorgente& dove) const {
        if (!in_.sorgenti || !in_.sorgenti->righe) return std::nullopt;
        return riga_a(righe_lette_[dove.file == file_sorgente::linea ? 0 : 1], dove.riga);
    }

    // The values the row wrote, by its kind's fields, when the row is of
    // that kind.
    std::optional<valori_campi> valori_scritti(const riga_sorgente* dove, tipo_riga tipo) const {
        if (!dove) return std::nullopt;
        const auto r = riga_di(*dove);
        if (!r || tipo_di(*r, 1) != &lingua_di(tipo)) return std::nullopt;
        valori_campi v;
        const auto campi = lingua_di(tipo).campi;
        for (std::size_t i = 1; i < r->campi.size() && i <= campi.size(); ++i) {
            const campo_lingua& f = campi[i - 1];
            if (f.come == conversione::testo)
                v[f.nome] = windows1252_a_utf8(r->campi[i].testo);
            else if (const auto n = r->valore(i))
                v[f.nome] = std::int64_t{*n};
        }
        return v;
    }

    void riga(const riga_sorgente* r) {
        j_.chiave("riga");
        if (r)
            j_.testo(rif(*r));
        else
            j_.nullo();
    }

    // --- the sources, the editor and the language ------------------------

    void file_ed_editor() {
        j_.chiave("file_sorgenti");
        if (in_.sorgenti)
            j_.apri_lista().testo(in_.sorgenti->nomi.linea).testo(in_.sorgenti->nomi.treno).chiudi_lista();
        else
            j_.nullo();
        j_.chiave("editor");
        if (in_.sorgenti && !in_.sorgenti->editor.modello.empty()) {
            const editor_pagina& e = in_.sorgenti->editor;
            j_.apri_oggetto().campo("modello", e.modello).chiave("percorsi").apri_lista();
            for (const std::string& p : e.percorsi) j_.testo(p);
            j_.chiudi_lista().chiudi_oggetto();
        } else {
            j_.nullo();
        }
    }

    // Every row kind with its name and its fields' names, labels and units,
    // the cell's length and the chainage's direction: the page has no words
    // or measures of the language of its own.
    void lingua() {
        j_.chiave("lingua").apri_oggetto();
        j_.campo("metri_cella", metri_cella).campo("verso_chilometrica", verso_chilometrica);
        j_.chiave("tipi").apri_oggetto();
        for (const tipo_lingua& t : tipi_lingua) {
            j_.chiave(t.canonica).apri_oggetto().campo("nome", t.nome).chiave("campi").apri_lista();
            for (const campo_lingua& f : t.campi)
                j_.apri_lista().testo(f.nome).testo(f.etichetta).testo(f.unita).chiudi_lista();
            j_.chiudi_lista().chiudi_oggetto();
        }
        j_.chiudi_oggetto().chiudi_oggetto();
    }

    // The values of a kind's fields in the table's order, null where none.
    void valori_in_ordine(std::string_view nome, tipo_riga tipo, const valori_campi& v) {
        j_.chiave(nome).apri_lista();
        for (const campo_lingua& f : lingua_di(tipo).campi) {
            const auto it = v.find(f.nome);
            if (it == v.end() || std::holds_alternative<std::monostate>(it->second))
                j_.nullo();
            else if (const auto* n = std::get_if<std::int64_t>(&it->second))
                j_.intero(*n);
            else
                j_.testo(std::get<std::string>(it->second));
        }
        j_.chiudi_lista();
    }

    // An object's row kind, the values its cell or record keeps and, from
    // sources, those its row wrote and where.
    void valori_lingua(tipo_riga tipo, const valori_campi& tenuti, const std::optional<valori_campi>& scritti) {
        const tipo_lingua& t = lingua_di(tipo);
        j_.campo("chiave", t.canonica);
        valori_in_ordine("tenuti", tipo, tenuti);
        // Where the row stands as written: its first field in metres.
        std::optional<std::int64_t> a;
        if (const auto i = campo_posizione(t); i && scritti)
            if (const auto p = scritti->find(t.campi[*i].nome); p != scritti->end())
                if (const auto* n = std::get_if<std::int64_t>(&p->second)) a = *n;
        j_.chiave("scritto_a");
        if (a)
            j_.intero(*a);
        else
            j_.nullo();
        if (scritti) valori_in_ordine("scritti", tipo, *scritti);
    }

    // --- the header -----------------------------------------------------

    // The progressives as written, and the stretches of route over which
    // each is in force with the chainage at the stretch's start (the one
    // rule of language/lingua): the page only counts on from there.
    void progressive() {
        const std::vector<progressiva_scritta> p = progressive_scritte(voci_);
        j_.chiave("progressive").apri_lista();
        for (const progressiva_scritta& g : p) {
            j_.apri_oggetto().campo("inizio", g.inizio).campo("chilometrica", g.chilometrica);
            j_.campo("flag", g.flag).chiudi_oggetto();
        }
        j_.chiudi_lista();
        std::vector<std::int64_t> inizi;
        for (const progressiva_scritta& g : p) inizi.push_back(g.inizio);
        std::sort(inizi.begin(), inizi.end());
        inizi.erase(std::unique(inizi.begin(), inizi.end()), inizi.end());
        j_.chiave("tratti_chilometrica").apri_lista();
        for (std::size_t i = 0; i < inizi.size(); ++i) {
            j_.apri_lista().intero(inizi[i]);
            if (i + 1 < inizi.size())
                j_.intero(inizi[i + 1]);
            else
                j_.nullo();
            j_.intero(*chilometrica_a(p, inizi[i])).chiudi_lista();
        }
        j_.chiudi_lista();
    }

    // --- the profiles ---------------------------------------------------

    // The runs of equal value over the cells before the last one, from the
    // first cell's start on, each as its length in metres and its value:
    // [length, value, length, value, ...] (the long routes' runs are many,
    // and a run is where the one before it ends).
    template <typename F>
    void tratti(std::string_view nome, std::size_t ultima, F valore) {
        const std::vector<cella>& c = *in_.celle;
        j_.chiave(nome).apri_lista();
        std::size_t i = 0;
        while (i < ultima) {
            const std::int64_t v = valore(c[i]);
            std::size_t k = i + 1;
            while (k < ultima && valore(c[k]) == v) ++k;
            const auto da = static_cast<std::int64_t>(i), a = static_cast<std::int64_t>(k);
            j_.intero(inizio_cella(a) - inizio_cella(da)).intero(v);
            i = k;
        }
        j_.chiudi_lista();
    }

    void profili() {
        // The fills end before the last cells, which keep 0: a gradient byte 0
        // there is no -100 per mille, nor a speed 0 a limit. The altitude is
        // the running sum of the gradients given.
        const std::size_t celle = in_.celle->size();
        const auto riempite = static_cast<std::size_t>(
            std::clamp<std::int64_t>(fine_riempimenti(static_cast<std::int64_t>(celle) - 1), 0, static_cast<std::int64_t>(celle)));
        tratti("pendenze", riempite, [](const cella& c) { return decodifica_pendenza(c.pendenza); });
        tratti("velocita", riempite, [](const cella& c) { return decodifica_velocita(c.velocita); });
        tratti("aderenze", riempite, [](const cella& c) { return std::int64_t{c.aderenza}; });
        tratti("montagne", celle, [](const cella& c) { return std::int64_t{c.montagna}; });
        // A mountain stretch is marked where the markers stand.
        j_.chiave("marcatori").apri_lista();
        for (std::size_t i = 0; i < in_.celle->size(); ++i)
            if ((*in_.celle)[i].oggetto == oggetto_marca_montagna) j_.intero(static_cast<std::int64_t>(i));
        j_.chiudi_lista();
    }

    // Each cell's code-repetition mark, [cell, mark, station (1) or signal
    // (0), aspect code, number 1 nearest to 4 farthest].
    void marche() {
        j_.chiave("marche").apri_lista();
        const std::vector<cella>& c = *in_.celle;
        for (std::size_t i = 0; i < c.size(); ++i)
            if (c[i].ripetizione != 0) {
                const marca m = decodifica_marca(c[i].ripetizione);
                j_.apri_lista().intero(static_cast<std::int64_t>(i)).intero(c[i].ripetizione);
                j_.intero(m.stazione ? 1 : 0).intero(m.codice).intero(m.numero).chiudi_lista();
            }
        j_.chiudi_lista();
    }

    // --- the objects of the cells ---------------------------------------

    struct oggetto_pagina {
        std::string tipo;  // the page's lane and symbol
        std::string nome;  // what it is, in words
        std::int64_t da = 0;
        std::int64_t a = 0;
        int gruppo = 0;  // told apart within the lane (a signal's aspect, a board's side)
        coppie valori;   // what the cell says beside its row's fields
    };

    // The restriction runs to the next end cell (its own cell when start and
    // end fell together and the start overwrote the end).
    std::int64_t fine_rallentamento(std::size_t inizio) const {
        const std::vector<cella>& c = *in_.celle;
        std::size_t k = inizio + 1;
        while (k < c.size() && c[k].oggetto != oggetto_fine_rallentamento &&
               c[k].oggetto != oggetto_inizio_rallentamento)
            ++k;
        const std::size_t fine = k < c.size() && c[k].oggetto == oggetto_fine_rallentamento ? k : inizio;
        return static_cast<std::int64_t>(fine);
    }

    std::string testo_voce(std::int64_t slot) const {
        if (slot < 0 || slot >= numero_voci) return "";
        return windows1252_a_utf8(voci_[static_cast<std::size_t>(slot)].testo);
    }

    std::optional<oggetto_pagina> descrivi(std::size_t i) const {
        const cella& c = (*in_.celle)[i];
        const auto k = static_cast<std::int64_t>(i);
        oggetto_pagina o{"", std::string(nome_oggetto(c.oggetto)), inizio_cella(k), fine_cella(k), 0, {}};
        const origine_oggetto* da = origine(k);
        auto memorizzati = [&] {
            o.valori.emplace_back("stored values", std::to_string(c.dato1) + ", " + std::to_string(c.dato2) + ", " +
                                                       std::to_string(c.dato3) + ", " + std::to_string(c.dato4));
        };
        switch (c.oggetto) {
            case oggetto_segnale:
                o.tipo = "signal";
                o.gruppo = static_cast<int>(resto_giu(c.dato4, 10));
                o.nome += ", aspect code " + std::to_string(o.gruppo);
                memorizzati();
                break;
            case oggetto_inizio_rallentamento: {
                o.tipo = "restriction";
                const std::int64_t fine = fine_rallentamento(i);
                o.a = std::max(inizio_cella(fine), o.da + metri_cella);
                o.valori = {{"end cell", std::to_string(fine) + " (" + tratto_della_cella(fine) + ")"}};
                break;
            }
            case oggetto_fine_rallentamento: o.tipo = "fine_rallentamento"; break;
            case oggetto_avviso_rallentamento: o.tipo = "avviso"; break;
            case oggetto_prima_avviso:
                o.tipo = "preavviso";
                o.nome += ", number " + std::to_string(c.dato1) + " of 4";
                o.valori = {{"number", std::to_string(c.dato1)}};
                break;
            case oggetto_indicatore_v_max:
                o.tipo = "indicatore";
                memorizzati();
                break;
            case oggetto_punto_abbattimento:
            case oggetto_abbattimento_senza_valore: {
                o.tipo = "abatement";
                const bool automatico = da && da->automatico;
                o.gruppo = automatico ? 1 : 0;
                o.nome = std::string(automatico ? "automatic " : in_.sorgenti ? "authored " : "") + o.nome;
                break;
            }
            case oggetto_cartello_indicazione:
                o.tipo = "cartello";
                o.valori = {{"text in its record", testo_voce(c.dato1)}, {"record (slot)", std::to_string(c.dato1)}};
                break;
            case oggetto_libero:
            case oggetto_marca_montagna:
            case oggetto_fermata_stazione: return std::nullopt;
            default:
                o.tipo = "ignoto";
                o.nome = "unknown object " + std::to_string(c.oggetto);
                memorizzati();
                break;
        }
        return o;
    }

    void oggetti() {
        j_.chiave("oggetti").apri_lista();
        for (std::size_t i = 0; i < in_.celle->size(); ++i) {
            const auto o = descrivi(i);
            if (!o) continue;
            const auto k = static_cast<std::int64_t>(i);
            const origine_oggetto* da = origine(k);
            const riga_sorgente* r = da ? &da->riga : nullptr;
            j_.apri_oggetto().campo("tipo", o->tipo).campo("nome", o->nome).campo("cella", k);
            j_.campo("da", o->da).campo("a", o->a).campo("gruppo", o->gruppo);
            riga(r);
            j_.chiave("automatico").intero(da && da->automatico ? 1 : 0);
            j_.chiave("oltre").intero(o->da >= lunghezza_ || (da && !da->automatico && riga_oltre(&da->riga)) ? 1 : 0);
            if (const auto d = decodifica_oggetto((*in_.celle)[i]))
                valori_lingua(d->tipo, valori_decodificati(*d),
                              da && !da->automatico ? valori_scritti(r, d->tipo) : std::nullopt);
            j_.chiave("valori").apri_lista();
            for (const auto& [etichetta, valore] : o->valori)
                j_.apri_lista().testo(etichetta).testo(valore).chiudi_lista();
            j_.chiudi_lista().chiudi_oggetto();
        }
        j_.chiudi_lista();
    }

    // --- stations -------------------------------------------------------

    std::optional<std::int64_t> fermata(std::size_t slot) const {
        if (!in_.celle) return std::nullopt;
        const std::vector<cella>& c = *in_.celle;
        for (std::size_t i = 0; i < c.size(); ++i)
            if (c[i].oggetto == oggetto_fermata_stazione && c[i].dato1 == static_cast<std::int64_t>(slot))
                return static_cast<std::int64_t>(i);
        return std::nullopt;
    }

    void stazioni() {
        j_.chiave("stazioni").apri_lista();
        // The stations fill the slots from 1 up to the first empty one.
        for (std::size_t k = 1; k <= prima_voce_testo && !(voci_[k] == voce{}); ++k) {
            const voce& v = voci_[k];
            const riga_sorgente* r = k - 1 < righe_stazioni_.size() ? &righe_stazioni_[k - 1] : nullptr;
            const auto stop = fermata(k);
            j_.apri_oggetto().campo("nome", windows1252_a_utf8(v.testo)).campo("slot", k);
            j_.campo("punto", v.punto).campo("da", v.inizio_tratto).campo("a", v.fine_tratto);
            j_.chiave("fermata");
            if (stop)
                j_.intero(*stop);
            else
                j_.nullo();
            riga(r);
            j_.chiave("oltre").intero(v.punto > lunghezza_ || riga_oltre(r) ? 1 : 0);
            valori_lingua(tipo_riga::stazione, valori_stazione(v), valori_scritti(r, tipo_riga::stazione));
            j_.chiave("valori").apri_lista();
            j_.apri_lista()
                .testo("stop cell")
                .testo(stop ? std::to_string(*stop) + " (" + tratto_della_cella(*stop) + ")" : "none (type 25 and above)")
                .chiudi_lista();
            j_.chiudi_lista().chiudi_oggetto();
        }
        j_.chiudi_lista();
    }

    // --- the plan -------------------------------------------------------

    std::optional<std::pair<double, double>> punto(std::int64_t m) const {
        const planimetria_percorso& pl = *in_.planimetria;
        const valore_planimetria a = pl(m, 0), b = pl(m, 1);
        if (a.etichetta == valore_planimetria::tipo::vuoto || b.etichetta == valore_planimetria::tipo::vuoto)
            return std::nullopt;
        const double x = a.come_reale(), y = b.come_reale();
        // A point no route reaches (a crafted file) is not drawn: its
        // decimetres would not fit the page's whole numbers.
        constexpr double lontano = 1e12;
        if (!(std::abs(x) < lontano) || !(std::abs(y) < lontano)) return std::nullopt;
        return std::pair{x, y};
    }

    // The curves as the plan turns: runs of metres of one class and side.
    void curve(const std::vector<std::optional<std::pair<double, double>>>& p) {
        j_.chiave("curve").apri_lista();
        std::int64_t inizio = 0;
        int in_corso = 0;
        auto chiudi = [&](std::int64_t fine) {
            if (in_corso != 0)
                j_.apri_lista()
                    .intero(inizio)
                    .intero(fine)
                    .intero(std::abs(in_corso))
                    .testo(in_corso < 0 ? "s" : "d")
                    .chiudi_lista();
        };
        for (std::size_t m = 2; m < p.size(); ++m) {
            int classe = 0;
            if (p[m] && p[m - 1] && p[m - 2]) {
                const double d0 = p[m - 1]->first - p[m - 2]->first, d1 = p[m - 1]->second - p[m - 2]->second;
                const double e0 = p[m]->first - p[m - 1]->first, e1 = p[m]->second - p[m - 1]->second;
                const double lungo = d0 * d0 + d1 * d1;
                if (lungo > 0) classe = classe_curva(-(d0 * e1 - d1 * e0) / lungo);
            }
            if (classe == in_corso) continue;
            chiudi(static_cast<std::int64_t>(m) - 1);
            inizio = static_cast<std::int64_t>(m) - 1;
            in_corso = classe;
        }
        chiudi(static_cast<std::int64_t>(p.size()) - 1);
        j_.chiudi_lista();
    }

    void pianta() {
        // The radius of each curve class, for the page's words.
        j_.chiave("costanti_curva").apri_lista();
        for (double k : costanti_curva) j_.reale(k);
        j_.chiudi_lista();
        if (!in_.planimetria || !in_.planimetria->esiste()) {
            j_.chiave("pianta").nullo();
            j_.chiave("curve").apri_lista().chiudi_lista();
            return;
        }
        std::vector<std::optional<std::pair<double, double>>> p;
        p.reserve(static_cast<std::size_t>(in_.planimetria->metri));
        for (std::int64_t m = 0; m < in_.planimetria->metri; ++m) p.push_back(punto(m));
        while (!p.empty() && !p.back()) p.pop_back();
        const auto metri_pianta = static_cast<std::int64_t>(p.size());
        const std::int64_t passo =
            std::max<std::int64_t>(1, (metri_pianta + punti_pianta_massimi - 1) / punti_pianta_massimi);
        j_.chiave("pianta").apri_oggetto().campo("passo", passo).campo("metri", metri_pianta);
        // Every passo-th metre in decimetres, each as its difference from the
        // last one given (the first from 0), so that the longest route's plan
        // stays small; an empty metre is null, null.
        j_.chiave("decimetri").apri_lista();
        std::int64_t x0 = 0, y0 = 0;
        for (std::int64_t m = 0; m < metri_pianta; m += passo) {
            const auto& q = p[static_cast<std::size_t>(m)];
            if (!q) {
                j_.nullo().nullo();
                continue;
            }
            const auto x = static_cast<std::int64_t>(std::llround(q->first * 10));
            const auto y = static_cast<std::int64_t>(std::llround(q->second * 10));
            j_.intero(x - x0).intero(y - y0);
            x0 = x;
            y0 = y;
        }
        j_.chiudi_lista().chiudi_oggetto();
        curve(p);
    }

    // --- diagnostics, rows and counts -----------------------------------

    void diagnostiche() {
        j_.chiave("diagnosi").apri_lista();
        if (in_.sorgenti)
            for (const diagnosi& d : in_.sorgenti->elenco) {
                j_.apri_oggetto().campo("errore", d.errore() ? 1 : 0);
                j_.chiave("riga");
                if (d.file && d.riga > 0)
                    j_.testo(rif({*d.file, d.riga}));
                else
                    j_.nullo();
                j_.chiave("posizione");
                if (d.posizione)
                    j_.intero(*d.posizione);
                else
                    j_.nullo();
                j_.campo("nome", d.nome).campo("testo", testo_diagnosi(d, in_.sorgenti->nomi)).chiudi_oggetto();
            }
        j_.chiudi_lista();
    }

    // Where each row of the sources stands on the route, for a page opened at
    // a row (#riga=FILE:LINE): per source, the rows that name a position in
    // line order, as the differences from the row before (line, metres), in
    // one text "line,metres,line,metres,..." that the page reads only when
    // it is opened at a row, so that a long source's index costs its first
    // view nothing.
    void posizioni_righe() {
        j_.chiave("posizioni_righe").apri_lista();
        if (in_.sorgenti && in_.sorgenti->righe)
            for (const righe_file& righe : righe_lette_) {
                std::string t;
                std::int64_t riga = 0, metro = 0;
                for (const riga_letta& r : righe) {
                    const tipo_lingua* k = tipo_di(r, 1);
                    if (!k) continue;
                    const auto i = campo_posizione(*k);
                    if (!i) continue;
                    const auto p = r.valore(*i + 1);
                    if (!p) continue;
                    if (!t.empty()) t += ',';
                    t += std::to_string(r.riga() - riga) + ',' + std::to_string(*p - metro);
                    riga = r.riga();
                    metro = *p;
                }
                j_.testo(t);
            }
        j_.chiudi_lista();
    }

    void conteggi() {
        std::map<std::uint8_t, std::int64_t> n;
        if (in_.celle)
            for (const cella& c : *in_.celle) ++n[c.oggetto];
        std::int64_t stazioni = 0;
        for (std::size_t k = 1; k <= prima_voce_testo && !(voci_[k] == voce{}); ++k) ++stazioni;
        std::int64_t errori = 0, avvisi = 0;
        if (in_.sorgenti)
            for (const diagnosi& d : in_.sorgenti->elenco) ++(d.errore() ? errori : avvisi);
        j_.chiave("conteggi").apri_oggetto();
        j_.campo("stazioni", stazioni).campo("segnali", n[oggetto_segnale]);
        j_.campo("rallentamenti", n[oggetto_inizio_rallentamento]);
        j_.campo("abbattimenti", n[oggetto_punto_abbattimento] + n[oggetto_abbattimento_senza_valore]);
        j_.campo("errori", errori).campo("avvisi", avvisi);
        j_.chiudi_oggetto();
    }

    scrittore_json j_;
    const ingresso_pagina& in_;
    const std::array<voce, numero_voci>& voci_;
    std::int64_t lunghezza_;
    std::vector<riga_sorgente> righe_stazioni_;
    std::vector<riga_sorgente> righe_oltre_;
    std::array<righe_file, 2> righe_lette_;
};

}  // namespace

std::string modello_editor(std::string_view scelta) {
    if (scelta == "vscode") return "vscode://file{file}:{line}";
    if (scelta == "none") return "";
    if (scelta.find("{file}") == std::string_view::npos || scelta.find("{line}") == std::string_view::npos)
        throw errore_uso("--editor takes vscode, none or a link holding {file} and {line}, not " + std::string(scelta));
    // A link that runs a script in the page would run it from the page's data.
    std::string schema;
    for (char c : scelta.substr(0, scelta.find(':'))) schema += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (schema == "javascript" || schema == "data" || schema == "vbscript")
        throw errore_uso("--editor: a link may not be a " + schema + ": link");
    return std::string(scelta);
}

std::string percorso_url(const std::string& percorso) {
    std::error_code ec;
    std::filesystem::path assoluto = std::filesystem::absolute(percorso_utf8(percorso), ec);
    if (ec) assoluto = percorso_utf8(percorso);
    const std::u8string g = assoluto.lexically_normal().generic_u8string();
    const std::string t(g.begin(), g.end());
    return t.starts_with('/') ? t : "/" + t;
}

int classe_curva(double k) {
    // Halfway below the gentlest class is still straight.
    if (std::fabs(k) < costanti_curva[0] / 2) return 0;
    int migliore = 1;
    for (int c = 2; c <= 6; ++c)
        if (std::fabs(std::fabs(k) - costanti_curva[c - 1]) < std::fabs(std::fabs(k) - costanti_curva[migliore - 1]))
            migliore = c;
    return k < 0 ? -migliore : migliore;
}

void scrivi_dati_pagina(std::ostream& out, const ingresso_pagina& in) { scrittore_pagina(out, in).scrivi(); }

std::string dati_da_sorgenti(const compilazione_autore& c, const esito_verifica& e, const nomi_sorgenti& nomi,
                             const editor_pagina& editor, std::int64_t versione, const std::string& esito) {
    const scenario& s = c.risultato.modello;
    ingresso_pagina in{s.nome_percorso, s.numero_treno,
                       &s.voci,         s.celle_create() ? &s.celle : nullptr,
                       &s.planimetria,  righe_pagina{&c.righe, nomi, e.elenco, editor},
                       versione,        esito};
    std::ostringstream out;
    scrivi_dati_pagina(out, in);
    return out.str();
}

std::string dati_da_file(const std::string& nome_percorso, const std::string& numero_treno,
                         const std::array<voce, numero_voci>& voci, const std::vector<cella>& celle,
                         const planimetria_percorso* planimetria) {
    ingresso_pagina in{nome_percorso, numero_treno, &voci, &celle, planimetria, std::nullopt, 0, ""};
    std::ostringstream out;
    scrivi_dati_pagina(out, in);
    return out.str();
}

#include "builder/form_load.h"

#include <algorithm>

#include "documents/note.h"
#include "documents/ordine_rallentamento.h"
#include "documents/scheda_treno.h"
#include "files/nomi_file.h"
#include "files/scrittore_testo.h"
#include "files/sostituzione_file.h"
#include "scenario/sorgenti_incorporate.h"

namespace {

// A source of the builder's name found in its folder that is not the
// builder's own (an author edited the one scenario_tool sources wrote
// there) is moved aside as NAME.bak, or NAME.bak2 and on, before the builder
// writes its own; one that is the builder's own is simply replaced. A move
// that fails stops the run, which has then written nothing.
void metti_da_parte(piattaforma& p, const std::string& cartella, const std::string& nome,
                    const std::vector<std::string>& righe, std::ostream& err) {
    const std::vector<std::string> presenti = p.elenca_cartella(cartella);
    const auto presente = [&](const std::string& n) {
        return std::find(presenti.begin(), presenti.end(), n) != presenti.end();
    };
    if (!presente(nome)) return;
    const std::string percorso = p.unisci_percorso(cartella, nome);
    try {
        if (p.leggi_file(percorso) == codifica_testo(righe)) return;
    } catch (const errore_file&) {
        // Unreadable, or a link: not the builder's own either, so kept too.
    }
    std::string accanto = nome + ".bak";
    for (int n = 2; presente(accanto); ++n) accanto = nome + ".bak" + std::to_string(n);
    p.rinomina_file(percorso, p.unisci_percorso(cartella, accanto));
    p.sincronizza_cartella(cartella);
    err << "warning: " << percorso << " differs from the builder's own source (an author's edits?): it is kept as "
        << p.unisci_percorso(cartella, accanto) << ", and the builder compiles its own\n";
}

}  // namespace

void Form_Load(piattaforma& p, risultato_percorso& r, std::ostream& err) {
    scenario& s = r.modello;
    s.nome_percorso = nome_percorso_incorporato;
    s.numero_treno = numero_treno_incorporato;
    // The wait window's title names the scenario it waits for.
    p.mostra_attesa(s.nome_percorso + " " + s.numero_treno, "Attendere");

    const std::string cartella = p.cartella_programma();
    const nomi_file nomi = nomi_scenario(s.nome_percorso, s.numero_treno);
    auto percorso = [&](const std::string& nome) { return p.unisci_percorso(cartella, nome); };
    // One writer in the folder, from the first source file written to the
    // last file of the package.
    const auto blocco = prendi_cartella(p, cartella,
                                        {nomi.sorgente_linea, nomi.sorgente_treno, nomi.note, nomi.rallentamenti,
                                         nomi.scheda, nomi.planimetria, nomi.voci, nomi.celle},
                                        err);
    metti_da_parte(p, cartella, nomi.sorgente_linea, righe_linea(), err);
    metti_da_parte(p, cartella, nomi.sorgente_treno, righe_treno(), err);

    scrivi_testo(p, percorso(nomi.sorgente_linea), righe_linea());   // dati_linea
    scrivi_testo(p, percorso(nomi.sorgente_treno), righe_treno());   // dati_treno
    scrivi_testo(p, percorso(nomi.note), righe_note());               // dati_note
    scrivi_testo(p, percorso(nomi.rallentamenti), righe_rallentamenti());  // dati_rallentamenti
    scrivi_testo(p, percorso(nomi.scheda), righe_scheda());           // dati_scheda

    sorgenti_su_disco sorgenti(p, percorso(nomi.sorgente_linea), percorso(nomi.sorgente_treno));
    memorizza_percorso(r, 1, sorgenti, p, cartella);
}

#include "comandi.h"
#include "files/nomi_file.h"
#include "platform/stati_uscita.h"
#include "files/scrittore_testo.h"
#include "files/sostituzione_file.h"
#include "scenario/sorgenti_incorporate.h"

sorgenti_in_uscita prepara_sorgenti(piattaforma& p, const std::string& cartella, const nomi_file& nomi, bool forza,
                                    std::ostream& err) {
    sorgenti_in_uscita s{prendi_cartella(p, cartella, {nomi.sorgente_linea, nomi.sorgente_treno}, err),
                         p.unisci_percorso(cartella, nomi.sorgente_linea), p.unisci_percorso(cartella, nomi.sorgente_treno)};
    if (!forza)
        for (const std::string& percorso : {s.linea, s.treno})
            if (p.esiste_file(percorso)) throw errore_strumento(percorso + " already exists; give --force to overwrite it");
    return s;
}

void sorgenti_in_uscita::scrivi(piattaforma& p, std::string_view testo_linea, std::string_view testo_treno) const {
    std::vector<file_preparato> sorgenti;
    sorgenti.push_back(prepara_file(p, linea, testo_linea));
    sorgenti.push_back(prepara_file(p, treno, testo_treno));
    posa_insieme(p, sorgenti);
}

// The embedded scenario's two source files, as the builder writes them: a
// scenario that compiles, to start a new one from.
int comando_sources(const std::vector<std::string>& argomenti, piattaforma& p, std::ostream& out, std::ostream& err) {
    const riga_comando r = analizza_argomenti(argomenti, "sources");
    if (!r.posizionali.empty()) throw errore_uso("sources takes no file: " + r.posizionali.front());
    const std::string cartella = r.valore("--out", ".");
    const nomi_file nomi = nomi_scenario(nome_percorso_incorporato, numero_treno_incorporato);

    const sorgenti_in_uscita s = prepara_sorgenti(p, cartella, nomi, r.ha("--force"), err);
    s.scrivi(p, codifica_testo(righe_linea()), codifica_testo(righe_treno()));  // dati_linea, dati_treno
    out << "wrote " << s.linea << "\nwrote " << s.treno << '\n'
        << "compile them with: scenario_tool compile --line " << s.linea << " --train-source " << s.treno << " --route "
        << nome_percorso_incorporato << " --train " << numero_treno_incorporato << '\n';
    return uscita_ok;
}

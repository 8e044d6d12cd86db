#include "authoring/diagnosi.h"
#include "comandi.h"
#include "decompila.h"
#include "files/nomi_file.h"
#include "platform/stati_uscita.h"
#include "files/sostituzione_file.h"

namespace {

std::string file_esistente(piattaforma& p, const std::string& percorso) {
    if (!p.esiste_file(percorso)) throw errore_strumento("there is no " + percorso);
    return percorso;
}

}  // namespace

// The two sources back from a compiled scenario's files, checked by
// compiling them: status 0 when every byte comes back, 2 when some do not.
int comando_decompile(const std::vector<std::string>& argomenti, piattaforma& p, std::ostream& out, std::ostream& err) {
    const riga_comando r = analizza_argomenti(argomenti, "decompile");
    if (!r.posizionali.empty()) throw errore_uso("decompile takes its files as options, not " + r.posizionali.front());
    const std::string& nome_percorso = r.richiesto("--route");
    const std::string& numero_treno = r.richiesto("--train");
    if (auto motivo = controlla_nomi(nome_percorso, numero_treno)) throw errore_strumento(*motivo);
    const std::string cartella = r.valore("--dir", ".");
    const std::string uscita = r.valore("--out", ".");
    const nomi_file nomi = nomi_scenario(nome_percorso, numero_treno);

    const sorgenti_in_uscita s = prepara_sorgenti(p, uscita, nomi, r.ha("--force"), err);
    const std::string& linea = s.linea;
    const std::string& treno = s.treno;

    const std::string voci = file_esistente(p, p.unisci_percorso(cartella, nomi.voci));
    const std::string celle = file_esistente(p, p.unisci_percorso(cartella, nomi.celle));
    const std::string pianta = p.unisci_percorso(cartella, nomi.planimetria);
    file_compilati f;
    f.voci = leggi_file_scenario(p, voci, decodifica_voci);
    f.celle = leggi_file_scenario(p, celle, decodifica_celle);
    if (p.esiste_file(pianta)) f.planimetria = leggi_file_scenario(p, pianta, decodifica_planimetria);
    const auto file_di = [&](file_scenario dove) -> const std::string& {
        return dove == file_scenario::celle ? celle : dove == file_scenario::voci ? voci : pianta;
    };
    if (auto motivo = controlla_file_compilati(f, nome_percorso, numero_treno))
        throw errore_strumento(file_di(motivo->dove) + ": " + motivo->testo);

    const decompilazione d = decompila(f, nome_percorso, numero_treno);
    s.scrivi(p, testo_sorgente(d.righe_linea), testo_sorgente(d.righe_treno));
    for (const differenza& x : d.differenze) err << file_di(x.dove) << ": " << x.testo << '\n';
    // What the authoring checks say of the sources: only what reproducing the
    // files needs (an object in the spare cells, say), listed for the author.
    const nomi_sorgenti nomi_righe{linea, treno};
    const auto autore = compila_per_autore({testo_sorgente(d.righe_linea), testo_sorgente(d.righe_treno)},
                                           nome_percorso, numero_treno, f.planimetria ? 1 : 0, nomi_righe);
    for (const diagnosi& a : autore.avvisi) err << testo_diagnosi(a, nomi_righe) << '\n';
    out << "wrote " << linea << "\nwrote " << treno << '\n';
    const std::string compila = "scenario_tool compile --line " + linea + " --train-source " + treno + " --route " +
                                nome_percorso + " --train " + numero_treno + (f.planimetria ? "" : " --no-plan");
    if (!d.differenze.empty()) {
        err << "error: " << d.differenze.size()
            << (d.differenze.size() == 1 ? " value differs" : " values differ")
            << " when the sources are compiled again (listed above); the sources are written all the same\n";
        return uscita_problemi;
    }
    out << "compiled again, they give the same files byte for byte: " << compila << '\n';
    return uscita_ok;
}

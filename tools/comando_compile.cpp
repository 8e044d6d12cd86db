#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "authoring/diagnosi.h"
#include "comandi.h"
#include "compile/compilazione.h"
#include "compile/diagnostica.h"
#include "files/nomi_file.h"
#include "platform/percorso_utf8.h"
#include "platform/stati_uscita.h"
#include "files/sostituzione_file.h"

namespace {

struct argomenti_compile {
    std::string linea;
    std::string treno;
    std::string nome_percorso;
    std::string numero_treno;
    std::string cartella;
    std::int32_t j = 1;
    bool rigoroso = false;
};

}  // namespace

int comando_compile(const std::vector<std::string>& argomenti, piattaforma& p, std::ostream& out, std::ostream& err) {
    const riga_comando r =
        analizza_argomenti(argomenti, "compile");
    if (!r.posizionali.empty()) throw errore_uso("compile takes its files as options, not " + r.posizionali.front());
    argomenti_compile a{r.richiesto("--line"),  r.richiesto("--train-source"), r.richiesto("--route"),
                        r.richiesto("--train"), r.valore("--out", "."),         r.ha("--no-plan") ? 0 : 1, r.ha("--strict")};

    if (auto motivo = controlla_nomi(a.nome_percorso, a.numero_treno)) {
        err << "error: " << *motivo << '\n';
        return uscita_guasto;
    }

    // The sources are only ever read; a source that stands where a scenario
    // file is about to be written would be lost.
    const nomi_file nomi = nomi_scenario(a.nome_percorso, a.numero_treno);
    std::vector<std::string> scritti;
    if (a.j != 0) scritti.push_back(p.unisci_percorso(a.cartella, nomi.planimetria));
    scritti.push_back(p.unisci_percorso(a.cartella, nomi.voci));
    scritti.push_back(p.unisci_percorso(a.cartella, nomi.celle));
    if (auto motivo = sorgente_tra_gli_scritti({a.linea, a.treno}, scritti)) {
        err << "error: " << *motivo << '\n';
        return uscita_guasto;
    }

    // One writer in the folder for the whole run.
    std::vector<std::string> bersagli;
    for (const std::string& scritto : scritti) bersagli.push_back(testo_utf8(percorso_utf8(scritto).filename()));
    const auto blocco = prendi_cartella(p, a.cartella, bersagli, err);

    // One after the other: a thread to read a source takes longer to get a
    // core than the read of a cached file does.
    auto testi = leggi_sorgenti(p, a.linea, a.treno, err);
    if (!testi) return uscita_guasto;

    // The compile in memory with its diagnostics, as check runs it; the
    // warnings never change what it writes.
    const nomi_sorgenti nomi_righe{a.linea, a.treno};
    const destinazione_binari destinazione{p, a.cartella};
    compilazione_autore c =
        compila_per_autore(std::move(*testi), a.nome_percorso, a.numero_treno, a.j, nomi_righe, &destinazione);
    risultato_percorso& risultato = c.risultato;
    for (const diagnosi& d : unisci(c.errori, c.avvisi)) err << testo_diagnosi(d, nomi_righe) << '\n';
    if (risultato.esito == esito_percorso::completo) {
        try {
            scrivi_binari(risultato, destinazione);
        } catch (const errore_file& e) {
            err << "error: " << e.what() << '\n';
            return uscita_guasto;
        }
    }

    switch (risultato.esito) {
        case esito_percorso::senza_celle:
            err << riga_esito(risultato, a.linea) << '\n';
            return uscita_guasto;
        case esito_percorso::conflitto:
            err << riga_esito(risultato) << '\n' << errore(std::to_string(risultato.conflitto->numero)) << '\n';
            return uscita_errore;
        case esito_percorso::completo: break;
    }
    for (const std::string& scritto : scritti) out << "wrote " << scritto << '\n';
    // A source the compile ignores whole is an error for the author, though the compile records no code.
    const bool ignorato = std::any_of(c.avvisi.begin(), c.avvisi.end(), [](const diagnosi& d) { return d.errore(); });
    return risultato.registro.codice_errore != 0 || ignorato || (a.rigoroso && !c.avvisi.empty()) ? uscita_problemi
                                                                                                  : uscita_ok;
}

#include "comandi.h"
#include "files/nomi_file.h"
#include "files/scrittore_testo.h"
#include "files/sostituzione_file.h"
#include "language/lingua.h"
#include "platform/stati_uscita.h"

namespace {

// The starting rows' values, after each key: a 10 km route on which every
// kind stands once, in its place, so that check says nothing of them.
struct esempio {
    tipo_riga tipo;
    std::string_view valori;
};
constexpr esempio esempi[] = {
    {tipo_riga::lunghezza_percorso, "10000"},
    {tipo_riga::progressiva_uno, "0, 20000, 0"},
    {tipo_riga::progressiva_due, "4000, 16000, 0"},
    {tipo_riga::progressiva_tre, "8000, 12000, 0"},
    {tipo_riga::sfondo_uno, "1"},
    {tipo_riga::sfondo_due, "0"},
    {tipo_riga::sfondo_tre, "0"},
    {tipo_riga::ripetizione_segnali, "0, 10000"},
    {tipo_riga::pendenza, "2000, 5"},
    {tipo_riga::curva, "3000, 400"},
    {tipo_riga::indicatori_vmax, "5000, 100, 80, 60, 0, 0, 0, 0, 0"},
    {tipo_riga::montagna, "6000, 7000, 2"},
    {tipo_riga::cartello_indicatore, "7500, BIVIO"},
    {tipo_riga::numero_vetture, "9"},
    {tipo_riga::massa_frenata, "130"},
    {tipo_riga::sabbia, "300"},
    {tipo_riga::orologio, "8, 0, 0"},
    {tipo_riga::aderenza, "0, 90"},
    {tipo_riga::velocita, "0, 120"},
    {tipo_riga::stazione, "1000, 5, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 8, 0, 0, PARTENZA"},
    {tipo_riga::rallentamento, "4000, 60, 500, 0, 0, 0"},
    {tipo_riga::segnale, "3000, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0"},
    {tipo_riga::abbattimento, "8000, 180"},
};
static_assert(std::size(esempi) == std::size(tipi_lingua), "a starting row for every kind");

std::string_view valori_di(tipo_riga tipo) {
    for (const esempio& e : esempi)
        if (e.tipo == tipo) return e.valori;
    return {};
}

// "# gradient: position (m); gradient (‰)", from the language table (a
// label may hold a comma).
std::string commento(const tipo_lingua& t) {
    std::string c = "# " + std::string(t.nome) + ":";
    for (std::size_t i = 0; i < t.campi.size(); ++i) {
        const campo_lingua& f = t.campi[i];
        c += (i == 0 ? " " : "; ") + std::string(f.etichetta);
        if (!f.unita.empty()) c += " (" + std::string(f.unita) + ")";
    }
    return c;
}

std::vector<std::string> righe_nuove(file_sorgente file, const std::string& titolo) {
    std::vector<std::string> righe{"# " + titolo,
                                   "# Each row is a key and its values; a line whose first character is # is a comment."};
    for (const sezione_lingua& s : sezioni_lingua) {
        if (s.file != file) continue;
        righe.emplace_back(s.intestazione);
        for (tipo_riga tipo : s.tipi) {
            const tipo_lingua& t = lingua_di(tipo);
            righe.push_back(commento(t));
            righe.push_back(std::string(t.canonica) + ", " + std::string(valori_di(tipo)));
        }
    }
    return righe;
}

}  // namespace

// A starting pair of sources for a new scenario: one row of every kind,
// each with a comment naming its fields.
int comando_new(const std::vector<std::string>& argomenti, piattaforma& p, std::ostream& out, std::ostream& err) {
    const riga_comando r = analizza_argomenti(argomenti, "new");
    if (!r.posizionali.empty()) throw errore_uso("new takes no file: " + r.posizionali.front());
    const std::string& nome_percorso = r.richiesto("--route");
    const std::string& numero_treno = r.richiesto("--train");
    if (auto motivo = controlla_nomi(nome_percorso, numero_treno)) throw errore_strumento(*motivo);
    const std::string cartella = r.valore("--out", ".");
    const nomi_file nomi = nomi_scenario(nome_percorso, numero_treno);

    const sorgenti_in_uscita s = prepara_sorgenti(p, cartella, nomi, r.ha("--force"), err);
    s.scrivi(p, codifica_testo(righe_nuove(file_sorgente::linea, "The line source of the route " + nome_percorso + ".")),
             codifica_testo(righe_nuove(file_sorgente::treno, "The train source of train " + numero_treno +
                                                                   " on the route " + nome_percorso + ".")));
    out << "wrote " << s.linea << "\nwrote " << s.treno << '\n'
        << "check them with: scenario_tool check --line " << s.linea << " --train-source " << s.treno << " --route "
        << nome_percorso << " --train " << numero_treno << '\n';
    return uscita_ok;
}

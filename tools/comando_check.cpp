#include "authoring/diagnosi.h"
#include "comandi.h"
#include "platform/stati_uscita.h"
#include "files/windows1252.h"
#include "json.h"

namespace {

std::string esadecimale(std::string_view byte) {
    std::string t;
    for (const char c : byte) {
        const auto u = static_cast<unsigned char>(c);
        t += "0123456789abcdef"[u >> 4];
        t += "0123456789abcdef"[u & 15];
    }
    return t;
}

void intero_o_nullo(scrittore_json& j, const char* chiave, std::optional<std::int64_t> v) {
    j.chiave(chiave);
    if (v)
        j.intero(*v);
    else
        j.nullo();
}

// The fields every entry begins with: where it is.
void luogo(scrittore_json& j, std::optional<file_sorgente> f, std::int64_t riga, const nomi_sorgenti& nomi) {
    j.chiave("file");
    const std::string* file = f ? (*f == file_sorgente::linea ? &nomi.linea : &nomi.treno) : nullptr;
    if (file)
        j.testo(*file);
    else
        j.nullo();
    // A path that is not UTF-8 also as its bytes, so that a program can find the file.
    if (file && !utf8_valido(*file)) j.campo("file_bytes", esadecimale(*file));
    intero_o_nullo(j, "line", riga > 0 ? std::optional(riga) : std::nullopt);
}

void scrivi_json(const esito_verifica& e, const nomi_sorgenti& nomi, std::ostream& out) {
    scrittore_json j(out);
    j.apri_oggetto().chiave("problems").apri_lista();
    for (const diagnosi& d : e.elenco) {
        j.apri_oggetto();
        luogo(j, d.file, d.riga, nomi);
        const bool colonne = d.prima_colonna > 0;
        intero_o_nullo(j, "first_column", colonne ? std::optional(d.prima_colonna) : std::nullopt);
        intero_o_nullo(j, "last_column", colonne ? std::optional(d.ultima_colonna) : std::nullopt);
        j.campo("severity", d.errore() ? "error" : "warning");
        intero_o_nullo(j, "code", d.codice);
        j.chiave("name");
        if (d.nome.empty())
            j.nullo();
        else
            j.testo(d.nome);
        intero_o_nullo(j, "position", d.posizione);
        j.campo("message", d.messaggio);
        j.chiudi_oggetto();
        // A note has the same fields, those it has no use for null.
        for (const nota_diagnosi& n : d.note) {
            j.apri_oggetto();
            luogo(j, n.file, n.riga, nomi);
            for (const char* vuoto : {"first_column", "last_column"}) intero_o_nullo(j, vuoto, std::nullopt);
            j.campo("severity", "note");
            for (const char* vuoto : {"code", "name", "position"}) intero_o_nullo(j, vuoto, std::nullopt);
            j.campo("message", n.messaggio);
            j.chiudi_oggetto();
        }
    }
    j.chiudi_lista().campo("errors", e.errori).campo("warnings", e.avvisi).chiudi_oggetto();
    out << '\n';
}

}  // namespace

int comando_check(const std::vector<std::string>& argomenti, piattaforma& p, std::ostream& out, std::ostream& err) {
    const riga_comando r =
        analizza_argomenti(argomenti, "check");
    if (!r.posizionali.empty()) throw errore_uso("check takes its files as options, not " + r.posizionali.front());
    const std::string& linea = r.richiesto("--line");
    const std::string& treno = r.richiesto("--train-source");
    const std::string nome_percorso = r.valore("--route", "check");
    const std::string numero_treno = r.valore("--train", "0");
    if (auto motivo = controlla_nomi(nome_percorso, numero_treno)) {
        err << "error: " << *motivo << '\n';
        return uscita_guasto;
    }
    const auto testi = leggi_sorgenti(p, linea, treno, err);
    if (!testi) return uscita_guasto;

    const nomi_sorgenti nomi{linea, treno};
    const esito_verifica e = verifica(*testi, nome_percorso, numero_treno, nomi);
    if (r.ha("--json")) {
        scrivi_json(e, nomi, out);
    } else {
        for (const diagnosi& d : e.elenco) out << testo_diagnosi(d, nomi) << '\n';
        out << riassunto(e) << '\n';
    }
    if (e.senza_celle) return uscita_guasto;
    return e.errori > 0 || (r.ha("--strict") && e.avvisi > 0) ? uscita_problemi : uscita_ok;
}

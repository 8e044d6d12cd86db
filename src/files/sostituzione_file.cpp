#include "files/sostituzione_file.h"

#include <algorithm>
#include <mutex>
#include <random>

#include "platform/percorso_utf8.h"

namespace {

// Written in blocks, so that a full disk shows up where it happens.
constexpr std::size_t blocco_scrittura = 65536;

constexpr std::string_view coda_temporaneo = ".part";
constexpr std::string_view coda_messo_da_parte = ".prev";
constexpr std::size_t cifre_codice = 16;
constexpr std::string_view inizio_diario = ".scenario_builder.";
constexpr std::string_view coda_diario = ".journal";
// The journal's last line: without it the journal was cut short, and no
// file of it had taken its place yet.
constexpr std::string_view fine_diario = "end";
// A journal names a few files: anything larger is not one of ours.
constexpr limite_lettura limite_diario{65536, "a journal", false};

std::uint64_t numero_casuale() {
    static std::mt19937_64 generatore{[] {
        std::random_device casuale;
        return (static_cast<std::uint64_t>(casuale()) << 32) ^ casuale();
    }()};
    // Files may be written from two threads at once (compile's plan beside the others).
    static std::mutex in_uso;
    const std::lock_guard<std::mutex> chiave(in_uso);
    return generatore();
}

std::string codice_casuale() {
    std::uint64_t n = numero_casuale();
    std::string cifre(cifre_codice, '0');
    for (std::size_t i = cifre_codice; i-- > 0; n >>= 4) cifre[i] = "0123456789abcdef"[n & 15];
    return cifre;
}

bool codice(std::string_view cifre) {
    return cifre.size() == cifre_codice &&
           std::all_of(cifre.begin(), cifre.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// NAME.<16 hex digits>CODA: the NAME, or nothing.
std::optional<std::string> prima_del_codice(std::string_view nome, std::string_view coda) {
    const std::size_t dopo = 1 + cifre_codice + coda.size();
    if (nome.size() <= dopo || !nome.ends_with(coda) || nome[nome.size() - dopo] != '.') return std::nullopt;
    if (!codice(nome.substr(nome.size() - dopo + 1, cifre_codice))) return std::nullopt;
    return std::string(nome.substr(0, nome.size() - dopo));
}

std::string nome_di(const std::string& percorso) { return testo_utf8(percorso_utf8(percorso).filename()); }

// Where the old file stands aside while the new one takes its place: the
// temporary file's name with the other ending.
std::string messo_da_parte(const std::string& temporaneo) {
    return temporaneo.substr(0, temporaneo.size() - coda_temporaneo.size()) + std::string(coda_messo_da_parte);
}

std::string elenco_nomi(const std::vector<std::string>& nomi) {
    std::string t;
    for (std::size_t i = 0; i < nomi.size(); ++i)
        t += (i == 0 ? "" : i + 1 == nomi.size() ? " and " : ", ") + nomi[i];
    return t;
}

// One line of a journal: the target's name and its temporary file's, both
// in the journal's folder.
struct voce_diario {
    std::string bersaglio;
    std::string temporaneo;
};

std::string testo_diario(std::span<file_preparato> file) {
    std::string t;
    for (const file_preparato& f : file) t += nome_di(f.percorso()) + '\t' + nome_di(f.temporaneo()) + '\n';
    return t + std::string(fine_diario) + '\n';
}

// A journal as read: its lines, and whether it was written whole (cut short,
// no file of it had taken its place yet).
struct diario_letto {
    std::vector<voce_diario> voci;
    bool intero = false;
};

// The journal's lines, or nothing when it is not one this protocol wrote.
// Every name is checked, so that a planted journal can name no file but a
// target and its own temporary file in the folder.
std::optional<diario_letto> leggi_diario(std::string_view testo) {
    diario_letto d;
    while (!testo.empty()) {
        const std::size_t a_capo = testo.find('\n');
        if (a_capo == std::string_view::npos) return d;  // cut short within a line
        const std::string_view riga = testo.substr(0, a_capo);
        testo.remove_prefix(a_capo + 1);
        if (riga == fine_diario) {
            d.intero = testo.empty();
            return d.intero ? std::optional(d) : std::nullopt;
        }
        const std::size_t tab = riga.find('\t');
        if (tab == std::string_view::npos) return std::nullopt;
        voce_diario v{std::string(riga.substr(0, tab)), std::string(riga.substr(tab + 1))};
        const bool semplice = v.bersaglio.find_first_of("/\\") == std::string::npos && !v.bersaglio.empty();
        if (!semplice || prima_del_codice(v.temporaneo, coda_temporaneo) != v.bersaglio) return std::nullopt;
        d.voci.push_back(std::move(v));
    }
    return d;
}

void elimina_se_c_e(piattaforma& p, const std::string& percorso) {
    if (p.esiste_file(percorso)) p.elimina_file(percorso);
}

// A replacement that a run stopped in the middle: completed from its
// journal, which was on the disk before any file took its place, and every
// file it names whole on the disk before that.
void completa_diario(piattaforma& p, const std::string& cartella, const std::string& nome, std::ostream& avvisi) {
    const std::string diario = p.unisci_percorso(cartella, nome);
    // Another user's journal is no leftover of this one's runs.
    if (p.di_altro_utente(diario)) return;
    std::optional<diario_letto> letto;
    try {
        letto = leggi_diario(p.leggi_file(diario, limite_diario));
    } catch (const errore_file& e) {
        avvisi << "warning: " << e.what() << "; it is left where it is\n";
        return;
    }
    if (!letto) {
        avvisi << "warning: " << diario << " is not a journal this program wrote; it is left where it is\n";
        return;
    }
    std::vector<std::string> nomi;
    bool completata = false;
    for (const voce_diario& v : letto->voci) {
        const std::string temporaneo = p.unisci_percorso(cartella, v.temporaneo);
        // Cut short, the journal was never acted on: its files are dropped.
        if (!letto->intero) {
            elimina_se_c_e(p, temporaneo);
            continue;
        }
        if (p.esiste_file(temporaneo)) {
            p.rinomina_file(temporaneo, p.unisci_percorso(cartella, v.bersaglio));
            completata = true;
        }
        elimina_se_c_e(p, messo_da_parte(temporaneo));
        nomi.push_back(v.bersaglio);
    }
    p.sincronizza_cartella(cartella);
    p.elimina_file(diario);
    p.sincronizza_cartella(cartella);
    // A journal whose files had all taken their places is only tidied away.
    if (completata)
        avvisi << "note: " << cartella << ": completed the replacement of " << elenco_nomi(nomi)
               << " that a run stopped in the middle had begun\n";
}

// Each old file back in its place, or away where there was none, for the
// files that took their places, in the reverse order.
void rimetti(piattaforma& p, std::span<file_preparato> file, const std::vector<bool>& spostati, std::size_t posati) {
    for (std::size_t i = spostati.size(); i-- > 0;) {
        const std::string& bersaglio = file[i].percorso();
        if (spostati[i])
            p.rinomina_file(messo_da_parte(file[i].temporaneo()), bersaglio);
        else if (i < posati)
            p.elimina_file(bersaglio);
    }
}

}  // namespace

std::optional<std::string> bersaglio_temporaneo(std::string_view nome) {
    if (auto b = prima_del_codice(nome, coda_temporaneo)) return b;
    return prima_del_codice(nome, coda_messo_da_parte);
}

bool nome_del_protocollo(std::string_view nome) {
    if (nome == nome_file_blocco) return true;
    if (!nome.starts_with(inizio_diario) || !nome.ends_with(coda_diario)) return false;
    return codice(nome.substr(inizio_diario.size(), nome.size() - inizio_diario.size() - coda_diario.size()));
}

file_preparato prepara_file(piattaforma& p, const std::string& percorso, std::string_view contenuto) {
    return prepara_file_a_blocchi(p, percorso, [&](const std::function<void(std::string_view)>& scrivi) {
        for (std::size_t da = 0; da < contenuto.size(); da += blocco_scrittura)
            scrivi(contenuto.substr(da, blocco_scrittura));
    });
}

file_preparato prepara_file_a_blocchi(piattaforma& p, const std::string& percorso, const produttore_blocchi& produci) {
    const std::string temporaneo = percorso + "." + codice_casuale() + std::string(coda_temporaneo);
    std::unique_ptr<file_in_scrittura> file;
    try {
        file = p.crea_file(temporaneo);
    } catch (const errore_file& e) {
        // Nothing of ours stands there: whatever does is left alone.
        throw errore_file("write", percorso, e.motivo);
    }
    file_preparato preparato(p, percorso, temporaneo);
    try {
        produci([&](std::string_view blocco) { file->scrivi(blocco); });
        // On the disk before it takes the target's place: a power cut after
        // the rename must find the new bytes, not an empty file.
        file->sincronizza();
        file->chiudi();
    } catch (const errore_file& e) {
        // Closed before the temporary file goes, which Windows requires.
        file.reset();
        throw errore_file("write", percorso, e.motivo);
    } catch (...) {
        file.reset();
        throw;
    }
    return preparato;
}

void file_preparato::posa() {
    if (p_ == nullptr) return;
    try {
        p_->rinomina_file(temporaneo_, percorso_);
        p_->sincronizza_cartella(p_->cartella_di(percorso_));
    } catch (const errore_file& e) {
        throw errore_file("write", percorso_, e.motivo);
    }
    p_ = nullptr;
}

file_preparato::~file_preparato() {
    if (p_ == nullptr) return;
    try {
        elimina_se_c_e(*p_, temporaneo_);
    } catch (const errore_file&) {
        // The failure that dropped the file is the one to report.
    }
}

void sostituisci_file(piattaforma& p, const std::string& percorso, std::string_view contenuto) {
    prepara_file(p, percorso, contenuto).posa();
}

void posa_insieme(piattaforma& p, std::span<file_preparato> file) {
    if (file.size() == 1) file.front().posa();
    if (file.size() <= 1) return;
    const std::string cartella = p.cartella_di(file.front().percorso());
    std::vector<std::string> nomi;
    for (const file_preparato& f : file) nomi.push_back(f.percorso());
    const std::string come_erano =
        "; nothing was replaced: " + elenco_nomi(nomi) + (nomi.size() == 2 ? " are both" : " are all") + " as they were";

    const std::string diario =
        p.unisci_percorso(cartella, std::string(inizio_diario) + codice_casuale() + std::string(coda_diario));
    try {
        auto d = p.crea_file(diario);
        d->scrivi(testo_diario(file));
        d->sincronizza();
        d->chiudi();
        p.sincronizza_cartella(cartella);
    } catch (const errore_file& e) {
        try {
            elimina_se_c_e(p, diario);
        } catch (const errore_file&) {
            // Cut short, it names no file to complete: the next run drops it.
        }
        throw errore_file("replace", file.front().percorso(),
                          "cannot write the journal " + diario + " (" + e.motivo + ")" + come_erano);
    }

    std::vector<bool> spostati(file.size(), false);
    std::size_t posati = 0;
    const std::string* in_corso = &file.front().percorso();
    try {
        for (file_preparato& f : file) {
            in_corso = &f.percorso();
            if (p.esiste_file(f.percorso())) {
                p.rinomina_file(f.percorso(), messo_da_parte(f.temporaneo()));
                spostati[posati] = true;
            }
            p.rinomina_file(f.temporaneo(), f.percorso());
            f.posato();
            ++posati;
        }
        p.sincronizza_cartella(cartella);
    } catch (const errore_file& e) {
        try {
            rimetti(p, file, spostati, posati);
            p.sincronizza_cartella(cartella);
            p.elimina_file(diario);
        } catch (const errore_file& ritorno) {
            // Half done and not undone: the journal and the temporary files
            // stay, and the next run completes it.
            for (file_preparato& g : file) g.posato();
            throw errore_file("replace", *in_corso,
                              e.motivo + "; the files replaced so far could not be put back (" + ritorno.motivo +
                                  "): the next run in " + cartella + " completes the replacement of " +
                                  elenco_nomi(nomi));
        }
        throw errore_file("replace", *in_corso, e.motivo + come_erano);
    }
    // Every new file is in place and on the disk: what follows only tidies
    // up, and a leftover of it is the next run's to remove.
    const auto riordina = [&](const std::string& percorso) {
        try {
            p.elimina_file(percorso);
        } catch (const errore_file&) {
        }
    };
    for (std::size_t i = 0; i < file.size(); ++i)
        if (spostati[i]) riordina(messo_da_parte(file[i].temporaneo()));
    riordina(diario);
}

std::unique_ptr<blocco_cartella> prendi_cartella(piattaforma& p, const std::string& cartella,
                                                 const std::vector<std::string>& bersagli, std::ostream& avvisi,
                                                 std::chrono::milliseconds attesa) {
    p.crea_cartella(cartella);
    auto blocco = p.blocca_cartella(cartella, attesa);
    if (blocco->avviso) avvisi << "warning: " << *blocco->avviso << '\n';
    const std::vector<std::string> nomi = p.elenca_cartella(cartella);
    for (const std::string& nome : nomi) {
        if (nome == nome_file_blocco || !nome_del_protocollo(nome)) continue;
        try {
            completa_diario(p, cartella, nome, avvisi);
        } catch (const errore_file& e) {
            avvisi << "warning: " << e.what() << "; the replacement that a run stopped in " << cartella
                   << " had begun is left as it is\n";
        }
    }
    for (const std::string& nome : nomi) {
        const auto bersaglio = bersaglio_temporaneo(nome);
        if (!bersaglio || std::find(bersagli.begin(), bersagli.end(), *bersaglio) == bersagli.end()) continue;
        const std::string avanzo = p.unisci_percorso(cartella, nome);
        try {
            p.elimina_file(avanzo);
        } catch (const errore_file& e) {
            // Nothing planted stops a run: the new file gets a name of its own.
            avvisi << "warning: " << e.what() << "; it is left where it is\n";
        }
    }
    return blocco;
}

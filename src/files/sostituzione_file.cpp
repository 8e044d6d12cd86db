#include "files/sostituzione_file.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace {

// Written in blocks, so that a full disk shows up where it happens.
constexpr std::size_t blocco_scrittura = 65536;

constexpr std::string_view coda_temporaneo = ".part";
constexpr std::size_t cifre_temporaneo = 16;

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

std::string nome_temporaneo(const std::string& percorso) {
    std::uint64_t n = numero_casuale();
    std::string cifre(cifre_temporaneo, '0');
    for (std::size_t i = cifre_temporaneo; i-- > 0; n >>= 4) cifre[i] = "0123456789abcdef"[n & 15];
    return percorso + "." + cifre + std::string(coda_temporaneo);
}

}  // namespace

std::optional<std::string> bersaglio_temporaneo(std::string_view nome) {
    const std::size_t coda = 1 + cifre_temporaneo + coda_temporaneo.size();
    if (nome.size() <= coda || !nome.ends_with(coda_temporaneo)) return std::nullopt;
    const std::string_view cifre = nome.substr(nome.size() - coda + 1, cifre_temporaneo);
    if (nome[nome.size() - coda] != '.') return std::nullopt;
    for (char c : cifre)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    return std::string(nome.substr(0, nome.size() - coda));
}

void sostituisci_file(piattaforma& p, const std::string& percorso, std::string_view contenuto) {
    prepara_file(p, percorso, contenuto).posa();
}

file_preparato prepara_file(piattaforma& p, const std::string& percorso, std::string_view contenuto) {
    return prepara_file_a_blocchi(
        p, percorso,
        [&](const std::function<void(std::string_view)>& scrivi) {
            for (std::size_t da = 0; da < contenuto.size(); da += blocco_scrittura)
                scrivi(contenuto.substr(da, blocco_scrittura));
        });
}

file_preparato prepara_file_a_blocchi(piattaforma& p, const std::string& percorso, const produttore_blocchi& produci) {
    const std::string temporaneo = nome_temporaneo(percorso);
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
        if (p_->esiste_file(temporaneo_)) p_->elimina_file(temporaneo_);
    } catch (const errore_file&) {
        // The failure that dropped the file is the one to report.
    }
}

std::unique_ptr<blocco_cartella> prendi_cartella(piattaforma& p, const std::string& cartella,
                                                 const std::vector<std::string>& bersagli,
                                                 std::chrono::milliseconds attesa) {
    auto blocco = p.blocca_cartella(cartella, attesa);
    for (const std::string& nome : p.elenca_cartella(cartella)) {
        const auto bersaglio = bersaglio_temporaneo(nome);
        if (bersaglio && std::find(bersagli.begin(), bersagli.end(), *bersaglio) != bersagli.end())
            p.elimina_file(p.unisci_percorso(cartella, nome));
    }
    return blocco;
}

#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/piattaforma.h"

// The real platform, except that the n-th file operation fails with
// errore_file, and that the program's folder is one the test chooses.
// Counted operations: create, write, flush, close, rename, flush of a folder,
// delete and read; existence tests are not counted.
class piattaforma_guasti final : public piattaforma {
public:
    enum class operazione { crea, scrivi, sincronizza, chiudi, rinomina, sincronizza_cartella, elimina, leggi };
    enum class guasto {
        fallisce,     // the operation does nothing and fails
        disco_pieno,  // a write: half of the bytes land, then it fails, and so does every later write
        uccisione,    // the run is killed there: that operation and every later one does nothing and fails
    };

    struct voce_registro {
        operazione tipo;
        std::string percorso;
    };

    static constexpr const char* motivo_iniettato = "injected failure";
    static constexpr const char* motivo_disco_pieno = "No space left on device";
    static constexpr const char* motivo_uccisione = "killed";

    explicit piattaforma_guasti(std::string cartella);

    // Fails the operation numbered n (from 1); 0 fails nothing. A full disk
    // applies only when operation n is a write. With solo_file, n counts only
    // the operations on that file (by its name, a temporary file by its
    // target's), which stays the same where files are written from two
    // threads at once.
    void guasta(std::size_t n, guasto tipo = guasto::fallisce, std::string solo_file = {});
    // The file an operation's path is about: its name, a temporary file's
    // target, "journal" for a journal.
    static std::string file_di(const std::string& percorso);

    // Every counted operation so far, in order, the failed one included.
    const std::vector<voce_registro>& registro() const { return registro_; }

    std::string cartella_programma() override;
    std::string unisci_percorso(const std::string& cartella, const std::string& nome) override;
    bool esiste_file(const std::string& percorso) override;
    using piattaforma::leggi_file;
    std::string leggi_file(const std::string& percorso, const limite_lettura& limite) override;
    std::unique_ptr<file_in_scrittura> crea_file(const std::string& percorso) override;
    void rinomina_file(const std::string& da, const std::string& a) override;
    std::string cartella_di(const std::string& percorso) override;
    void sincronizza_cartella(const std::string& cartella) override;
    void crea_cartella(const std::string& cartella) override { reale_->crea_cartella(cartella); }
    void elimina_file(const std::string& percorso) override;
    // Not counted: the owner, the listing and the lock go to the real platform as they are.
    bool di_altro_utente(const std::string& percorso) override;
    std::vector<std::string> elenca_cartella(const std::string& cartella) override;
    std::unique_ptr<blocco_cartella> blocca_cartella(const std::string& cartella,
                                                     std::chrono::milliseconds attesa) override;
    void mostra_attesa(const std::string& titolo, const std::string& etichetta) override;
    void messaggio(const std::string& testo) override;

    std::vector<std::string> messaggi;  // the error boxes shown
    // When set, the longest a folder lock waits, whatever the program asks.
    std::optional<std::chrono::milliseconds> attesa_massima;

private:
    class file_guasti;

    // Counts the operation; true when it is the one to fail.
    bool conta(operazione tipo, const std::string& percorso);
    [[noreturn]] void fallisci(const char* verbo, const std::string& percorso) const;

    std::unique_ptr<piattaforma> reale_;
    std::string cartella_;
    std::size_t guasto_a_ = 0;
    std::string solo_file_;
    std::size_t contate_ = 0;
    guasto tipo_guasto_ = guasto::fallisce;
    std::atomic<bool> disco_pieno_ = false;
    std::atomic<bool> ucciso_ = false;
    // The compile writes its files from two threads on a long route.
    std::mutex registro_in_uso_;
    std::vector<voce_registro> registro_;
};

const char* nome_operazione(piattaforma_guasti::operazione tipo);

#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/piattaforma.h"

// Every file is written whole: the content goes to a new temporary file
// beside its target, created exclusively under a name of its own
// (NAME.<16 hex digits>.part), flushed to the disk, and only then takes the
// target's place in one step; the folder is flushed after. A failure or a
// power cut on the way leaves the old file or the new one, never a part.
// Nothing that stands at any name is followed, truncated or opened.

// The content made block by block: produci is called once and hands each
// block, in order, to the writer it is given.
using produttore_blocchi = std::function<void(const std::function<void(std::string_view)>& scrivi)>;

// A file whole in its temporary file, on the disk, not yet in its target's
// place; dropped without being put there, the temporary file is removed and
// the target left as it was.
class file_preparato {
public:
    file_preparato(piattaforma& p, std::string percorso, std::string temporaneo)
        : p_(&p), percorso_(std::move(percorso)), temporaneo_(std::move(temporaneo)) {}
    file_preparato(file_preparato&& altro) noexcept
        : p_(std::exchange(altro.p_, nullptr)),
          percorso_(std::move(altro.percorso_)),
          temporaneo_(std::move(altro.temporaneo_)) {}
    file_preparato& operator=(file_preparato&&) = delete;
    ~file_preparato();

    const std::string& percorso() const { return percorso_; }
    const std::string& temporaneo() const { return temporaneo_; }
    // Into the target's place, in one step.
    void posa();
    // The temporary file has taken its place some other way.
    void posato() { p_ = nullptr; }

private:
    piattaforma* p_;  // none once in place or moved from
    std::string percorso_;
    std::string temporaneo_;
};
file_preparato prepara_file(piattaforma& p, const std::string& percorso, std::string_view contenuto);
file_preparato prepara_file_a_blocchi(piattaforma& p, const std::string& percorso, const produttore_blocchi& produci);

// One file, replaced whole.
void sostituisci_file(piattaforma& p, const std::string& percorso, std::string_view contenuto);

// Files of one folder that belong together (the three binaries of a
// scenario, the two sources) put in their targets' places all or none: a
// journal on the disk names them first, and each old file is kept aside
// (NAME.<16 hex digits>.prev) until every new one is in place. When one
// cannot take its place, those already in place give it back to the old
// files and the error says so; after a kill or a power cut, the next run
// that holds the folder finds the journal and completes the replacement.
void posa_insieme(piattaforma& p, std::span<file_preparato> file);

// The target a name of this protocol stands for (a temporary file or an old
// file kept aside), or nothing when the name is not one of them.
std::optional<std::string> bersaglio_temporaneo(std::string_view nome);
// Whether a file name is one the protocol keeps for itself in every folder
// it writes into: the lock file and the journals.
bool nome_del_protocollo(std::string_view nome);

// How long a run waits for another that holds its folder.
inline constexpr std::chrono::milliseconds attesa_cartella{10000};

// Makes the folder where it is missing, holds it for this run (waiting up
// to attesa), completes a replacement that a run stopped in the middle had
// begun, then removes the temporary and kept-aside files of the named
// targets: with the folder held, each is a leftover. What it did or could not do (a leftover that would not
// go, a lock file of another user's) goes to avvisi, one line each: it never
// stops the run. Temporary files of other names are left alone.
std::unique_ptr<blocco_cartella> prendi_cartella(piattaforma& p, const std::string& cartella,
                                                 const std::vector<std::string>& bersagli, std::ostream& avvisi,
                                                 std::chrono::milliseconds attesa = attesa_cartella);

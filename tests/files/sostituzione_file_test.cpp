#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/sostituzione_file.h"
#include "support/piattaforma_memoria.h"

namespace {

// Each operation with its path, temporary names shown by their target.
std::vector<std::string> operazioni_leggibili(const piattaforma_memoria& p) {
    std::vector<std::string> righe;
    for (const std::string& op : p.operazioni) {
        const auto spazio = op.find(' ');
        const std::string percorso = op.substr(spazio + 1);
        const auto barra = percorso.rfind('/');
        const auto bersaglio = bersaglio_temporaneo(percorso.substr(barra + 1));
        righe.push_back(op.substr(0, spazio) + " " +
                        (bersaglio ? percorso.substr(0, barra + 1) + *bersaglio + " (temporary)" : percorso));
    }
    return righe;
}

}  // namespace

// The new bytes are on the disk before they take the target's name, and the
// name is on the disk before the replacement counts as done: a power cut at
// any moment leaves the old file or the new one, whole.
TEST(SostituzioneDurevole, IByteSulDiscoPrimaDelNomeEIlNomePrimaDellaFine) {
    piattaforma_memoria p;
    sostituisci_file(p, "/d/a.dat", "new");
    EXPECT_EQ(operazioni_leggibili(p), (std::vector<std::string>{"crea /d/a.dat (temporary)",
                                                                 "sincronizza /d/a.dat (temporary)", "rinomina /d/a.dat",
                                                                 "sincronizza_cartella /d"}));
    EXPECT_EQ(p.file.at("/d/a.dat"), "new");
}

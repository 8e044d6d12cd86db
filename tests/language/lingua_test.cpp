#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "authoring/righe_lette.h"
#include "compile/compilazione.h"
#include "compile/sorgenti.h"
#include "language/lingua.h"
#include "language/riferimento.h"
#include "model/righe.h"

namespace {

// The guide's reference is the one the table gives, so that every field of
// every row kind has its entry, as the table describes it.
TEST(Lingua, LaGuidaHaIlRiferimentoDellaTabella) {
    std::ifstream in(SCENARIO_GUIDA, std::ios::binary);
    const std::string guida((std::istreambuf_iterator<char>(in)), {});
    const auto inizio = guida.find(inizio_riferimento);
    const auto fine = guida.find(fine_riferimento);
    ASSERT_NE(inizio, std::string::npos);
    ASSERT_NE(fine, std::string::npos);
    const std::size_t dopo = inizio + std::string(inizio_riferimento).size();
    EXPECT_TRUE(guida.substr(dopo, fine - dopo) == "\n\n" + testo_riferimento())
        << "docs/AUTHORING.md's reference differs from the table: run build/tests/scrivi_guida docs/AUTHORING.md";
    for (const tipo_lingua& t : tipi_lingua)
        for (const campo_lingua& c : t.campi) {
            EXPECT_FALSE(c.etichetta.empty() || c.memorizzato.empty() || c.significato.empty())
                << t.canonica << " " << c.nome;
        }
}

// Each kind's handler reads exactly the fields the table lists: a row of
// each kind written with its canonical key and one value per field, each
// within its range and each positioned row at a place of its own, reads
// them all and no more.
TEST(Lingua, OgniRigaLeggeICampiDellaTabella) {
    std::string linea = "[generale]\r\n", corpo, treno = "[generale]\r\n";
    const auto riga = [](const tipo_lingua& t) {
        std::string r = std::string(t.canonica);
        for (const campo_lingua& c : t.campi) {
            const bool posizione = &c == &t.campi.front() && t.posizionato();
            const std::int64_t v = posizione ? 2000 * (static_cast<std::int64_t>(t.tipo) + 1)
                                             : std::clamp<std::int64_t>(1000, c.minimo, c.massimo);
            r += c.come == conversione::testo ? ", X" : ", " + std::to_string(v);
        }
        return r + "\r\n";
    };
    for (const tipo_lingua& t : tipi_lingua) {
        if (t.tipo == tipo_riga::lunghezza_percorso) continue;
        (t.parte == parte_sorgente::generale ? linea : t.parte == parte_sorgente::corpo ? corpo : treno) += riga(t);
    }
    linea = "[generale]\r\nlunghezza percorso, 60000\r\n" + linea.substr(12) + "[corpo]\r\n" + corpo + "[fine]\r\n";
    treno += "[fine]\r\n";
    registro_righe registro;
    sorgenti_in_memoria sorgenti(linea, treno);
    compila("R", "1", 1, sorgenti, &registro);
    std::set<tipo_riga> viste;
    for (file_sorgente f : {file_sorgente::linea, file_sorgente::treno})
        for (const riga_letta& r : righe_lette(registro, f)) {
            const tipo_lingua* t = tipo_di(r, 1);
            if (!t) continue;
            viste.insert(t->tipo);
            EXPECT_EQ(r.campi.size(), 1 + t->campi.size()) << t->canonica;
        }
    EXPECT_EQ(viste.size(), std::size(tipi_lingua));
}

}  // namespace

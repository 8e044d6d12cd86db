// The record of which row placed what: beside the model, never changing it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <stdexcept>
#include <thread>

#include "authoring/diagnosi.h"
#include "compile/compilazione.h"
#include "compile/sorgenti.h"
#include "files/scrittore_testo.h"
#include "model/righe.h"
#include "scenario/sorgenti_incorporate.h"
#include "support/compila_in_memoria.h"

namespace {

std::string treno_con_rallentamento() {
    std::vector<std::string> righe = righe_treno();
    righe.insert(std::find(righe.begin(), righe.end(), "[segnali]"), "rallentamento, 9000, 30, 800, 1, 1, 0");
    return codifica_testo(righe);  // the restriction stands on line 22
}

risultato_percorso compila_con(registro_righe* righe) {
    sorgenti_in_memoria sorgenti(codifica_testo(righe_linea()), treno_con_rallentamento());
    return compila("R", "1", 1, sorgenti, righe);
}

TEST(RegistroRighe, OgniOggettoRisaleAllaSuaRigaEIlModelloNonCambia) {
    registro_righe righe;
    const risultato_percorso con = compila_con(&righe);
    const risultato_percorso senza = compila_con(nullptr);
    ASSERT_TRUE(con.registro.elenco.empty());
    EXPECT_TRUE(con.modello.celle == senza.modello.celle);
    EXPECT_TRUE(con.modello.voci == senza.modello.voci);
    EXPECT_TRUE(con.modello.planimetria.elementi == senza.modello.planimetria.elementi);

    const riga_sorgente segnale{file_sorgente::treno, 25}, rallentamento{file_sorgente::treno, 22};
    const riga_sorgente fermata_castelvere{file_sorgente::treno, 15}, indicatore{file_sorgente::linea, 51};
    EXPECT_EQ(*righe.origine(100), (origine_oggetto{segnale, false}));            // signal 4950
    EXPECT_EQ(*righe.origine(239), (origine_oggetto{fermata_castelvere, false}));  // its stop cell
    EXPECT_EQ(*righe.origine(11), (origine_oggetto{indicatore, false}));           // board at 500
    EXPECT_EQ(*righe.origine(181), (origine_oggetto{rallentamento, false}));       // start 9000
    EXPECT_EQ(*righe.origine(157), (origine_oggetto{rallentamento, false}));       // warning 7800
    // The post-pass's points before the start belong to the restriction.
    EXPECT_EQ(con.modello.cella_a(176).oggetto, oggetto_punto_abbattimento);
    EXPECT_EQ(*righe.origine(176), (origine_oggetto{rallentamento, true}));
    // Nothing but objects: a cell with only a gradient or marks has no entry.
    for (const auto& [k, o] : righe.celle) EXPECT_NE(con.modello.cella_a(k).oggetto, oggetto_libero) << k;
}

// The fields view the record's own copy of each source: they outlive the
// compile's texts and a move of the record, even for texts short enough to be
// kept inside a string.
TEST(RegistroRighe, ITestiDeiCampiSopravvivonoAlleSorgentiEAUnoSpostamento) {
    registro_righe spostato;
    {
        registro_righe righe;
        sorgenti_in_memoria sorgenti("[generale]\nab,1", "x");
        compila("R", "1", 1, sorgenti, &righe);
        spostato = std::move(righe);
    }
    const traccia_campi& traccia = spostato.traccia(file_sorgente::linea);
    ASSERT_EQ(traccia.size(), 3u);
    EXPECT_EQ(traccia[1].testo, "ab");
    EXPECT_EQ(traccia[1].ruolo, ruolo_campo::chiave);
    EXPECT_EQ(traccia[2].testo, "1");
    EXPECT_EQ(traccia[2].riga, 2);
}

// A source handed to the record whole is read where it stands, never
// copied, and its fields outlive a move of the record; any other source is
// copied.
TEST(RegistroRighe, UnaSorgenteAffidataSiLeggeDovEENonSiCopia) {
    registro_righe spostato;
    std::string_view affidata;
    {
        registro_righe righe;
        affidata = righe.affida("[generale]\nlunghezza percorso,1000\n[corpo]\nab,1");
        const std::string altra = "x";
        sorgenti_prestate sorgenti(affidata, altra);
        compila("R", "1", 1, sorgenti, &righe);
        ASSERT_EQ(righe.sorgenti.size(), 2u) << "the line source as handed over, a copy of the train source";
        EXPECT_EQ(righe.sorgenti[0]->data(), affidata.data());
        EXPECT_NE(righe.sorgenti[1]->data(), altra.data());
        spostato = std::move(righe);
    }
    const traccia_campi& traccia = spostato.traccia(file_sorgente::linea);
    ASSERT_FALSE(traccia.empty());
    EXPECT_EQ(traccia.back().testo, "1");
    EXPECT_EQ(traccia.back().testo.data(), affidata.data() + affidata.size() - 1);
}

// The rows are found again in the trace: a key and the values read after
// it, the general section up to its header, a row whose values run onto the
// next line, two rows on one line.
TEST(RigheLette, OgniChiaveConISuoiValoriEIlRegistroPerRiga) {
    registro_righe registro;
    sorgenti_in_memoria sorgenti(
        "[generale]\nlunghezza percorso, 1000\n[pendenze]\npendenza, 0, 5, pendenza, 50, 6\npendenza,\n 100\n", "");
    compila("R", "1", 1, sorgenti, &registro);
    const righe_dei_file lette(registro);
    struct attesa {
        std::string_view chiave;
        std::size_t campi;
        bool generale;
        std::int64_t riga, ultima_riga;
    };
    const std::vector<attesa> attese{{"lunghezza percorso", 2, true, 2, 2},
                                     {"[pendenze]", 1, true, 3, 3},
                                     {"pendenza", 3, false, 4, 4},
                                     {"pendenza", 3, false, 4, 4},
                                     {"pendenza", 3, false, 5, 6}};
    const righe_file& linea = lette.linea();
    ASSERT_EQ(linea.size(), attese.size());
    std::size_t i = 0;
    for (const riga_letta& r : linea) {
        const attesa& a = attese[i++];
        EXPECT_EQ(r.chiave().testo, a.chiave) << i;
        EXPECT_EQ(r.campi.size(), a.campi) << i;
        EXPECT_EQ(r.generale, a.generale) << i;
        EXPECT_EQ(r.riga(), a.riga) << i;
        EXPECT_EQ(r.ultima_riga(), a.ultima_riga) << i;
    }
    EXPECT_EQ(riga_a(linea, 4)->valore(1), 50);  // the last row on the line
    EXPECT_EQ(riga_a(linea, 5)->valore(2), 100);
    EXPECT_FALSE(riga_a(linea, 6));  // a value alone
    EXPECT_FALSE(riga_a(linea, 9));
    EXPECT_TRUE(lette.treno().empty());
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "builder/form_load.h"
#include "platform/percorso_utf8.h"
#include "builder/programma.h"
#include "support/cartella_temporanea.h"
#include "support/piattaforma_guasti.h"
#include "files/scrittore_testo.h"
#include "scenario/sorgenti_incorporate.h"
#include "tools/supporto.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> pacchetto = {
    "Valdesca_Morlano_52816.dat",           "Valdesca_Morlano_52816.sim",
    "Valdesca_Morlano_52816_note.txt",      "Valdesca_Morlano_52816_rallentamenti.txt",
    "Valdesca_Morlano_52816_scheda_treno.txt", "Valdesca_Morlano_linea.dat",
};

std::vector<std::string> nomi(const std::map<std::string, std::string>& contenuto) {
    std::vector<std::string> v;
    for (const auto& [nome, byte] : contenuto) v.push_back(nome);
    return v;
}

// A source of the builder's name in its folder that the author edited is
// kept as NAME.bak (or the next free NAME.bakN) before the builder writes its
// own; one that is the builder's own is replaced without a word. The package
// is the golden one either way.
TEST(Build, UnaSorgenteModificataRestaComeBak) {
    const std::string linea = "Valdesca_Morlano_linea.txt";
    const std::string propria = codifica_testo(righe_linea());
    const std::string modificata = propria + "pendenza, 100, 3\r\n";
    struct caso {
        const char* nome;
        std::map<std::string, std::string> prima;  // besides the package
        std::map<std::string, std::string> dopo;
        bool avviso;
    };
    const caso casi[] = {
        {"edited", {{linea, modificata}}, {{linea + ".bak", modificata}}, true},
        {"edited, a .bak there already", {{linea, modificata}, {linea + ".bak", "older"}},
         {{linea + ".bak", "older"}, {linea + ".bak2", modificata}}, true},
        {"the builder's own", {{linea, propria}}, {}, false},
    };
    for (const caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cartella_temporanea cartella;
        for (const auto& [nome, byte] : c.prima) scrivi_file(cartella.percorso() / nome, byte);
        piattaforma_guasti p(cartella.stringa());
        std::ostringstream err;
        ASSERT_EQ(esegui_builder(p, err), uscita_ok) << err.str();
        auto dopo = contenuto_cartella(cartella.percorso());
        for (const auto& nome : pacchetto)
            EXPECT_TRUE(dopo[nome] == leggi(fs::path(SCENARIO_TEST_DATA) / "pacchetto" / nome)) << nome;
        for (const auto& nome : pacchetto) dopo.erase(nome);
        EXPECT_EQ(dopo, c.dopo);
        EXPECT_EQ(err.str().find("is kept as " + (cartella.percorso() / (linea + ".bak")).string()) !=
                          std::string::npos ||
                      err.str().find(".bak2") != std::string::npos,
                  c.avviso)
            << err.str();
    }
}

// A source that cannot be moved aside stops the builder before it writes
// anything.
TEST(Build, UnaSorgenteCheNonSiSpostaFermaPrimaDiScrivere) {
    const std::string linea = "Valdesca_Morlano_linea.txt";
    cartella_temporanea cartella;
    scrivi_file(cartella.percorso() / linea, "edited\r\n");
    std::size_t spostamento = 0;
    {
        cartella_temporanea prova;
        scrivi_file(prova.percorso() / linea, "edited\r\n");
        piattaforma_guasti p(prova.stringa());
        std::ostringstream err;
        ASSERT_EQ(esegui_builder(p, err), uscita_ok);
        for (std::size_t i = 0; i < p.registro().size() && spostamento == 0; ++i)
            if (p.registro()[i].tipo == piattaforma_guasti::operazione::rinomina) spostamento = i + 1;
    }
    piattaforma_guasti p(cartella.stringa());
    p.guasta(spostamento);
    std::ostringstream err;
    EXPECT_EQ(esegui_builder(p, err), uscita_guasto);
    EXPECT_NE(err.str().find(linea + ".bak"), std::string::npos) << err.str();
    EXPECT_EQ(nomi(contenuto_cartella(cartella.percorso())), std::vector<std::string>{linea});
    EXPECT_EQ(leggi(cartella.percorso() / linea), "edited\r\n");
}

// The real program, started from another folder in an empty one that holds
// only itself: the package lands beside it, every byte as expected, also
// where the folder's name is not ASCII (on Windows the program folder and
// every path must go through the wide API for it).
TEST(Build, IlProgrammaScriveAccantoASeStesso) {
    for (const char* nome : {"", "città dell'Àdige"}) {
        SCOPED_TRACE(nome);
        cartella_temporanea radice;
        const fs::path cartella = radice.percorso() / percorso_utf8(nome);
        fs::create_directories(cartella);
        const fs::path programma = cartella / supporto::eseguibile("scenario_builder");
        fs::copy_file(SCENARIO_BUILDER_EXE, programma);
        const supporto::esito e = supporto::esegui_in(cartella.root_path(), testo_utf8(programma), {});
        EXPECT_EQ(e.stato, 0) << e.err;
        EXPECT_EQ(e.err, "Attendere\n");
        fs::remove(programma);
        const auto prodotto = contenuto_cartella(cartella);
        ASSERT_EQ(nomi(prodotto), pacchetto);
        for (const auto& [file, byte] : prodotto)
            EXPECT_TRUE(byte == leggi(fs::path(SCENARIO_TEST_DATA) / "pacchetto" / file)) << file << " differs";
    }
}

// Every byte of the embedded scenario's package, as the simulator expects it,
// and nothing else in the folder: from an empty folder, and over an earlier
// build's longer files, which are replaced whole.
TEST(Build, PacchettoIdenticoAiFileAttesi) {
    for (const bool sopra_una_precedente : {false, true}) {
        SCOPED_TRACE(sopra_una_precedente ? "over an earlier build" : "in an empty folder");
        cartella_temporanea cartella;
        if (sopra_una_precedente)
            for (const auto& nome : pacchetto)
                scrivi_file(cartella.percorso() / nome,
                            leggi(fs::path(SCENARIO_TEST_DATA) / "pacchetto" / nome) + std::string(5000, 'x'));
        piattaforma_guasti p(cartella.stringa());
        std::ostringstream err;
        ASSERT_EQ(esegui_builder(p, err), uscita_ok);
        EXPECT_EQ(err.str(), "");
        EXPECT_TRUE(p.messaggi.empty());
        auto prodotto = contenuto_cartella(cartella.percorso());
        ASSERT_EQ(nomi(prodotto), pacchetto);
        for (const auto& nome : pacchetto) {
            const std::string atteso = leggi(fs::path(SCENARIO_TEST_DATA) / "pacchetto" / nome);
            ASSERT_FALSE(atteso.empty()) << nome;
            EXPECT_TRUE(prodotto[nome] == atteso) << nome << " differs from the expected file";
        }
    }
}

}  // namespace

namespace {

// A signal in the first 50 m takes the stamp's field in cell 1.
struct caso_conflitto {
    const char* segnale;
    std::int32_t numero;
};
void PrintTo(const caso_conflitto& c, std::ostream* os) { *os << c.numero; }

class ConflittoTimbri : public testing::TestWithParam<caso_conflitto> {};

TEST_P(ConflittoTimbri, NessunFileBinarioScritto) {
    cartella_temporanea cartella;
    piattaforma_guasti p(cartella.stringa());
    risultato_percorso r;
    r.modello.nome_percorso = "Prova";
    r.modello.numero_treno = "1";
    sorgenti_in_memoria sorgenti("[generale]\r\nlunghezza percorso, 5000\r\n[x]\r\n",
                                 std::string("[generale]\r\n") + GetParam().segnale + "\r\n[fine]\r\n");
    memorizza_percorso(r, 1, sorgenti, p, cartella.stringa());
    EXPECT_EQ(r.esito, esito_percorso::conflitto);
    ASSERT_TRUE(r.conflitto.has_value());
    EXPECT_EQ(r.conflitto->numero, GetParam().numero);
    EXPECT_TRUE(contenuto_cartella(cartella.percorso()).empty());
}

INSTANTIATE_TEST_SUITE_P(Casi, ConflittoTimbri,
                         testing::Values(caso_conflitto{"segnale, 0, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", 1250},
                                         caso_conflitto{"segnale, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0", 1251}),
                         [](const auto& info) { return std::to_string(info.param.numero); });

}  // namespace

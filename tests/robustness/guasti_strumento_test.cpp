// scenario_tool compile with each of its file operations failed in turn: one
// clear error, status 1, the sources untouched, and every scenario file
// either as an earlier build left it or whole and new.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/nomi_file.h"
#include "platform/stati_uscita.h"
#include "files/scrittore_testo.h"
#include "files/sostituzione_file.h"
#include "scenario/sorgenti_incorporate.h"
#include "strumento.h"
#include "support/cartella_temporanea.h"
#include "support/piattaforma_guasti.h"

namespace {

using operazione = piattaforma_guasti::operazione;
using guasto = piattaforma_guasti::guasto;

const nomi_file nomi = nomi_scenario("Valdesca_Morlano", "52816");
const std::string testo_linea = codifica_testo(righe_linea());
const std::string testo_treno = codifica_testo(righe_treno());

// A temporary file by its target's name and ".part", the same in every run.
std::string nome_di(const std::string& percorso) {
    const std::string file = piattaforma_guasti::file_di(percorso);
    return file == std::filesystem::path(percorso).filename().string() || file == "journal" ? file : file + ".part";
}
std::string precedente(const std::string& nome) { return "earlier build's " + nome + "\r\n"; }

// The embedded scenario's sources; lunga stretches its line to 110 km, where
// compile writes the plan's file while its steps are made, beside the others.
struct sorgenti_prova {
    std::string linea = testo_linea;
    std::string treno = testo_treno;
};
sorgenti_prova sorgenti_lunghe() {
    sorgenti_prova s;
    const std::string lunghezza = "lunghezza percorso,    45000";
    const auto dove = s.linea.find(lunghezza);
    if (dove == std::string::npos) throw std::logic_error("the embedded line has changed its length row");
    s.linea.replace(dove, lunghezza.size(), "lunghezza percorso,   110000");
    return s;
}

// A folder with the two sources in sorgenti/ and an earlier build's files in uscita/.
struct banco {
    cartella_temporanea c;
    std::filesystem::path sorgenti = c.percorso() / "sorgenti";
    std::filesystem::path uscita = c.percorso() / "uscita";

    explicit banco(const sorgenti_prova& s = {}) {
        std::filesystem::create_directory(sorgenti);
        std::filesystem::create_directory(uscita);
        scrivi_file(sorgenti / nomi.sorgente_linea, s.linea);
        scrivi_file(sorgenti / nomi.sorgente_treno, s.treno);
        for (const auto& o : {nomi.planimetria, nomi.voci, nomi.celle}) scrivi_file(uscita / o, precedente(o));
    }

    int compila(piattaforma& p, std::ostream& out, std::ostream& err) const {
        return scenario_tool_main({"compile", "--line", (sorgenti / nomi.sorgente_linea).string(), "--train-source",
                                   (sorgenti / nomi.sorgente_treno).string(), "--route", "Valdesca_Morlano", "--train",
                                   "52816", "--out", uscita.string()},
                                  p, out, err);
    }
};

// A run with no failure: the files it leaves and its operations. On a long
// route the plan's writes interleave with the others', but every file is
// written before the first takes its place.
struct riferimento {
    std::map<std::string, std::string> nuovi;
    std::vector<piattaforma_guasti::voce_registro> operazioni;
};
riferimento riferimento_di(const sorgenti_prova& s) {
    banco b(s);
    piattaforma_guasti p(b.c.stringa());
    std::ostringstream out, err;
    EXPECT_EQ(b.compila(p, out, err), uscita_ok) << err.str();
    return {contenuto_cartella(b.uscita), p.registro()};
}

// The i-th operation of the reference run failed again: by its number where
// one thread writes the files (per_file false), by its number among its own
// file's operations where two do.
void prova_guasto(const sorgenti_prova& s, const riferimento& rif, std::size_t i, guasto tipo, bool per_file) {
    const auto& op = rif.operazioni[i - 1];
    SCOPED_TRACE("operation " + std::to_string(i) + ": " + nome_operazione(op.tipo) + " " + nome_di(op.percorso));
    const std::string file = piattaforma_guasti::file_di(op.percorso);
    std::size_t n = i;
    if (per_file)
        n = static_cast<std::size_t>(
            std::count_if(rif.operazioni.begin(), rif.operazioni.begin() + static_cast<std::ptrdiff_t>(i),
                          [&](const auto& o) { return piattaforma_guasti::file_di(o.percorso) == file; }));
    banco b(s);
    piattaforma_guasti p(b.c.stringa());
    p.guasta(n, tipo, per_file ? file : std::string());
    std::ostringstream out, err;
    const int stato = b.compila(p, out, err);

    // The three files take their places together, final once the folder is
    // flushed after the last; what follows only tidies up, and its failure
    // leaves a file for the next run while the compile has succeeded.
    std::size_t impegno = 0;
    for (std::size_t k = 0; k < rif.operazioni.size(); ++k)
        if (rif.operazioni[k].tipo == operazione::rinomina && rif.nuovi.contains(nome_di(rif.operazioni[k].percorso)))
            impegno = k + 1;
    const bool posati = i - 1 > impegno;
    const auto dopo = contenuto_cartella(b.uscita);
    for (const auto& [f, byte] : rif.nuovi) {
        ASSERT_TRUE(dopo.contains(f)) << f;
        EXPECT_TRUE(dopo.at(f) == (posati ? byte : precedente(f)))
            << f << " holds " << dopo.at(f).size() << " bytes: the three files are all new or all old";
    }
    const auto sorgenti = contenuto_cartella(b.sorgenti);
    EXPECT_TRUE(sorgenti.at(nomi.sorgente_linea) == s.linea);
    EXPECT_TRUE(sorgenti.at(nomi.sorgente_treno) == s.treno);
    if (posati) {
        EXPECT_EQ(op.tipo, operazione::elimina);
        EXPECT_EQ(stato, uscita_ok) << err.str();
        EXPECT_LE(dopo.size(), rif.nuovi.size() + 1) << "one leftover at most";
        return;
    }
    EXPECT_EQ(dopo.size(), rif.nuovi.size()) << "a temporary file was left behind";
    EXPECT_EQ(stato, uscita_guasto);
    EXPECT_EQ(out.str(), "") << "nothing may be reported as written";

    const std::string motivo =
        tipo == guasto::disco_pieno ? piattaforma_guasti::motivo_disco_pieno : piattaforma_guasti::motivo_iniettato;
    const std::string messaggio = err.str();
    EXPECT_EQ(std::count(messaggio.begin(), messaggio.end(), '\n'), 1) << messaggio;
    EXPECT_TRUE(messaggio.starts_with("error: ")) << messaggio;
    EXPECT_NE(messaggio.find(motivo), std::string::npos) << messaggio;
    // The two sources are read at once, so which comes n-th is this run's to
    // say. A full disk fails the other thread's writes too, whose file may
    // be the one told.
    const std::string fallito = per_file ? file : piattaforma_guasti::file_di(p.registro().at(n - 1).percorso);
    const bool uno_qualsiasi = per_file && tipo == guasto::disco_pieno;
    EXPECT_TRUE(
        messaggio.find(fallito) != std::string::npos ||
        (uno_qualsiasi && std::any_of(rif.nuovi.begin(), rif.nuovi.end(),
                                      [&](const auto& f) { return messaggio.find(f.first) != std::string::npos; })))
        << messaggio;

}

// The embedded route, where one thread writes the files, and a long one,
// where the plan's file is written beside the others.
class GuastiStrumento : public ::testing::TestWithParam<bool> {
protected:
    sorgenti_prova sorgenti() const { return GetParam() ? sorgenti_lunghe() : sorgenti_prova{}; }
};

TEST_P(GuastiStrumento, OgniOperazioneCheFallisce) {
    const sorgenti_prova s = sorgenti();
    const riferimento rif = riferimento_di(s);
    ASSERT_EQ(rif.nuovi.size(), 3u);
    for (std::size_t n = 1; n <= rif.operazioni.size(); ++n) prova_guasto(s, rif, n, guasto::fallisce, GetParam());
}

TEST_P(GuastiStrumento, DiscoPienoAOgniScrittura) {
    const sorgenti_prova s = sorgenti();
    const riferimento rif = riferimento_di(s);
    for (std::size_t n = 1; n <= rif.operazioni.size(); ++n)
        if (rif.operazioni[n - 1].tipo == operazione::scrivi) prova_guasto(s, rif, n, guasto::disco_pieno, GetParam());
}

// Killed at each operation in turn, then followed by a run that holds the
// folder and writes nothing (its line source makes no cells): the three
// files are all new or all old, and nothing of the killed run is left.
TEST_P(GuastiStrumento, UnaUccisioneEPoiLaCorsaSeguente) {
    const sorgenti_prova s = sorgenti();
    const riferimento rif = riferimento_di(s);
    int completate = 0;
    for (std::size_t n = 1; n <= rif.operazioni.size(); ++n) {
        SCOPED_TRACE("killed at operation " + std::to_string(n) + ": " +
                     nome_operazione(rif.operazioni[n - 1].tipo) + " " + nome_di(rif.operazioni[n - 1].percorso));
        banco b(s);
        {
            piattaforma_guasti p(b.c.stringa());
            p.guasta(n, guasto::uccisione);
            std::ostringstream out, err;
            b.compila(p, out, err);
        }
        scrivi_file(b.sorgenti / "vuota_linea.txt", "[generale]\r\n");
        piattaforma_guasti p(b.c.stringa());
        std::ostringstream out, err;
        EXPECT_EQ(scenario_tool_main({"compile", "--line", (b.sorgenti / "vuota_linea.txt").string(), "--train-source",
                                      (b.sorgenti / nomi.sorgente_treno).string(), "--route", "Valdesca_Morlano",
                                      "--train", "52816", "--out", b.uscita.string()},
                                     p, out, err),
                  uscita_guasto);
        const auto dopo = contenuto_cartella(b.uscita);
        ASSERT_EQ(dopo.size(), rif.nuovi.size()) << "a leftover of the killed run stayed";
        std::size_t nuovi = 0;
        for (const auto& [f, byte] : rif.nuovi) {
            ASSERT_TRUE(dopo.contains(f)) << f;
            EXPECT_TRUE(dopo.at(f) == byte || dopo.at(f) == precedente(f)) << f;
            nuovi += dopo.at(f) == byte ? 1 : 0;
        }
        EXPECT_TRUE(nuovi == 0 || nuovi == rif.nuovi.size()) << nuovi << " new files of 3: " << err.str();
        if (err.str().find("completed the replacement of") != std::string::npos) {
            ++completate;
            EXPECT_EQ(nuovi, rif.nuovi.size());
        }
    }
    EXPECT_GT(completate, 0) << "no kill fell in the middle of a replacement";
}

INSTANTIATE_TEST_SUITE_P(Percorsi, GuastiStrumento, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? std::string("lungo") : std::string("incorporato");
});

// On a long route the plan's file is written while the compile runs. When
// its stamp conflicts, no scenario file may be written: that file is
// dropped, and a failure in writing it is not reported, since nothing was to
// be written.
TEST(GuastiStrumentoConflitto, LaPiantaScrittaPrimaSparisceEIlSuoGuastoNonConta) {
    sorgenti_prova lunghe = sorgenti_lunghe();
    std::string& treno = lunghe.treno;
    const std::string segnale = "segnale,    4950,   1, 4, 1,  0, 0,    0,  0,0,0, 0";
    const std::size_t dove = treno.find(segnale);
    ASSERT_NE(dove, std::string::npos);
    treno.replace(dove, segnale.size(), "segnale,       0,   1, 4, 1,  0, 0,    0,  0,0,0, 0");

    std::vector<piattaforma_guasti::voce_registro> operazioni;
    for (std::size_t n = 0; n == 0 || n <= operazioni.size(); ++n) {
        // Its creation, writes and close; a failed removal leaves it, for the next run to remove.
        if (n > 0 && (nome_di(operazioni[n - 1].percorso) != nomi.planimetria + ".part" ||
                      operazioni[n - 1].tipo == operazione::elimina))
            continue;
        SCOPED_TRACE("operation " + std::to_string(n));
        banco b(lunghe);
        piattaforma_guasti p(b.c.stringa());
        p.guasta(n);
        std::ostringstream out, err;
        EXPECT_EQ(b.compila(p, out, err), uscita_errore);
        EXPECT_EQ(err.str().find("cannot"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(" Errore n. 1250"), std::string::npos) << err.str();
        for (const auto& [f, byte] : contenuto_cartella(b.uscita)) EXPECT_TRUE(byte == precedente(f)) << f;
        EXPECT_EQ(contenuto_cartella(b.uscita).size(), 3u);
        if (n == 0) operazioni = p.registro();
    }
    EXPECT_GE(operazioni.size(), 3u) << "the plan's file was not written ahead";
}

}  // namespace

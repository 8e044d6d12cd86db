// Authors' comment lines: scenario_tool's compile sees the sources as if
// those lines were not there, and its messages keep the files' own lines.

#include <gtest/gtest.h>

#include "authoring/diagnosi.h"
#include "output/file_binari.h"
#include "support/compila_in_memoria.h"

namespace {

struct caso_commenti {
    const char* nome;
    std::string linea, treno;                    // with comment lines
    std::string linea_senza, treno_senza;        // the same without them
    std::vector<std::string> messaggi;           // of the sources with comments
};

struct file_compilati_testo {
    std::string voci, celle, pianta;
    bool operator==(const file_compilati_testo&) const = default;
};

const nomi_sorgenti nomi{"L.txt", "T.txt"};

compilazione_autore compila_autore(const std::string& l, const std::string& t) {
    return compila_per_autore({l, t}, "Prova", "1", 1, nomi);
}

file_compilati_testo file_di(const compilazione_autore& c) {
    const scenario& s = c.risultato.modello;
    return {codifica_voci(s.voci), codifica_celle(s.celle), codifica_planimetria(s.planimetria)};
}

const std::string segnale_3000 = "segnale, 3000, 1, 4, 1, 0, 0, 0, 0,0,0, 0\r\n";

TEST(Commenti, UnaRigaDiCommentoNonCeMaLeRigheRestanoQuelleDelFile) {
    const std::vector<caso_commenti> casi = {
        {"a comment naming a key, and one indented",
         linea_con("  # pendenza, 100, 5\r\npendneza, 200, 3\r\n"),
         treno_con("# segnale, 3000, 1, 4, 1, 0, 0, 0, 0,0,0, 0\r\n" + segnale_3000),
         linea_con("pendneza, 200, 3\r\n"), treno_con(segnale_3000),
         {"L.txt:5: warning: \"pendneza\" matches no key of the line source, so the row is ignored; did you mean "
          "\"pendenza\"? [unknown-key]"}},
        {"a comment between the fields of a row over two lines",
         linea_con(""),
         treno_con("segnale, 3000, 1, 4,\r\n# its second half\r\n\t#\r\n1, 0, 0, 0, 0,0,0, 0\r\nvelocita, 10.5, 50\r\n"),
         linea_con(""), treno_con("segnale, 3000, 1, 4,\r\n1, 0, 0, 0, 0,0,0, 0\r\nvelocita, 10.5, 50\r\n"),
         {"T.txt:2: warning: the row's fields run from line 2 to line 5; a comma at the end of a line carries the "
          "next line's fields into the row [row-over-lines]",
          "T.txt:6: warning: the number \"10.5\" holds a fraction; it is stored as 10 [fraction]"}},
        // Read as fields, the last line would be a speed key cut short (error 25).
        {"a comment as the last line of the file, without its line end",
         linea_con(""), "[generale]\r\n" + segnale_3000 + "# velocita, 100",
         linea_con(""), "[generale]\r\n" + segnale_3000,
         {}},
        {"a '#' inside a quoted name, on a line of its own",
         linea_con(""),
         treno_con("stazione, 1000, 28, 300, 0,0,0, 0,0,0, 0,0,0, 0, 0,0,0, \"PIANO\r\n# ALTO\"\r\nvelocita, 10.5, 50\r\n"),
         linea_con(""),
         treno_con("stazione, 1000, 28, 300, 0,0,0, 0,0,0, 0,0,0, 0, 0,0,0, \"PIANO\r\n# ALTO\"\r\nvelocita, 10.5, 50\r\n"),
         {"T.txt:4: warning: the number \"10.5\" holds a fraction; it is stored as 10 [fraction]"}},
    };
    for (const caso_commenti& c : casi) {
        SCOPED_TRACE(c.nome);
        const compilazione_autore con = compila_autore(c.linea, c.treno);
        const compilazione_autore senza = compila_autore(c.linea_senza, c.treno_senza);
        ASSERT_EQ(con.risultato.esito, esito_percorso::completo);
        EXPECT_EQ(con.risultato.registro.codice_errore, 0);
        EXPECT_TRUE(file_di(con) == file_di(senza));
        std::vector<std::string> messaggi;
        for (const diagnosi& d : unisci(con.errori, con.avvisi)) messaggi.push_back(testo_diagnosi(d, nomi));
        EXPECT_EQ(messaggi, c.messaggi);
    }
    EXPECT_EQ(compila_autore(casi[3].linea, casi[3].treno).risultato.modello.voci[1].testo, "PIANO\r\n# ALTO");
}

// The builder's compile reads such a line as fields, as it always has.
TEST(Commenti, IlBuilderLeggeLaRigaComeCampi) {
    const risultato_percorso r = compila_testi(linea_con(""), treno_con("# segnale, 3000, 1, 4, 1, 0, 0, 0, 0,0,0, 0\r\n"));
    EXPECT_EQ(r.modello.celle[61].oggetto, oggetto_segnale);
}

}  // namespace

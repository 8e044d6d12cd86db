#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "compile/sorgenti.h"
#include "platform/piattaforma.h"
#include "files/sostituzione_file.h"
#include "model/modello.h"
#include "model/problemi.h"
#include "postpass/timbri.h"

enum class esito_percorso {
    completo,     // the model is complete; the log tells whether a problem was found
    senza_celle,  // the line source never made the cells: no scenario file can be written
    conflitto,    // a reserved field was taken (1250 or 1251): no scenario file may be written
};

// The folder a compile's binary files will be written into, when the caller
// means to write them.
struct destinazione_binari {
    piattaforma& p;
    std::string cartella;
};

// What one compile leaves: the model, its problem log, and whether the
// binary files may be written.
struct risultato_percorso {
    scenario modello;
    registro_problemi registro;
    esito_percorso esito = esito_percorso::completo;
    std::optional<conflitto_timbro> conflitto;
    // The plan's file, begun beside the train half on a long route with a
    // destination given; prepara_binari takes it. Declared after the model,
    // whose plan it reads, so that it ends before the model goes.
    std::future<file_preparato> planimetria_in_scrittura;
};

// Everything of the compile driver but the files: a fresh model for the
// route and train, compiled from the sources (memorizza_dati: the line half,
// then the train half; a run-time failure inside is recorded as code 25, the
// sources still standing are deleted, and the compile goes on), with the
// cell post-pass and the header stamps. With a record of rows, it also notes there which row placed
// what; the model comes out the same. With a destination, the files may be
// begun while the compile goes on (prepara_binari finishes them).
risultato_percorso compila(const std::string& nome_percorso, const std::string& numero_treno, std::int32_t j,
                           sorgenti_compilazione& sorgenti, registro_righe* righe = nullptr,
                           const destinazione_binari* destinazione = nullptr);
// The compile driver: compila for the route and train that r's model names,
// into r, then the binary files into the folder (the plan only when j is not
// 0). File failures are thrown as errore_file, with r holding the compile.
void memorizza_percorso(risultato_percorso& r, std::int32_t j, sorgenti_compilazione& sorgenti, piattaforma& p,
                        const std::string& cartella, registro_righe* righe = nullptr);

// The binary files of a complete compile, each whole in its temporary file
// before any takes its target's place: a failure while writing them leaves
// every file as an earlier build left it.
struct binari_preparati {
    piattaforma* p = nullptr;
    std::vector<file_preparato> file;  // the plan's (when j is not 0), the record table's, the cell track's

    // Into their targets' places, all three or none.
    void posa();
};
// The files of a complete compile, for the destination it was given (the
// plan's taken from the compile when begun there) or for this one.
binari_preparati prepara_binari(risultato_percorso& r, const destinazione_binari& destinazione);

// The binary files of a complete compile, into the folder.
void scrivi_binari(risultato_percorso& r, const destinazione_binari& destinazione);

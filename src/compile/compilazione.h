#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "compile/planimetria_in_corso.h"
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

// What one compile leaves: the model, its problem log, and whether the
// binary files may be written.
struct risultato_percorso {
    scenario modello;
    registro_problemi registro;
    esito_percorso esito = esito_percorso::completo;
    std::optional<conflitto_timbro> conflitto;
};

// The compiler: the line half, then the train half. Every run-time failure
// inside is caught here and recorded as code 25; the sources still standing
// are deleted and the compile returns normally.
// segui, when given, follows the plan while its steps are made.
void memorizza_dati(scenario& s, registro_problemi& log, sorgenti_compilazione& sorgenti,
                    const seguito_planimetria& segui = {});

// Everything of the compile driver but the files: a fresh model for the
// route and train, compiled from the sources, with the cell post-pass and the
// header stamps. With a record of rows, it also notes there which row placed
// what; the model comes out the same.
risultato_percorso compila(const std::string& nome_percorso, const std::string& numero_treno, std::int32_t j,
                           sorgenti_compilazione& sorgenti, registro_righe* righe = nullptr);
// The same into r, which stays where it is: what follows the plan (segui)
// may read the model's plan while r lives.
void compila_in(risultato_percorso& r, const std::string& nome_percorso, const std::string& numero_treno,
                std::int32_t j, sorgenti_compilazione& sorgenti, registro_righe* righe,
                const seguito_planimetria& segui);

// The compile driver: compila for the route and train that r's model names,
// into r, then the binary files into the folder (the plan only when j is not
// 0). File failures are thrown as errore_file, with r holding the compile.
void memorizza_percorso(risultato_percorso& r, std::int32_t j, sorgenti_compilazione& sorgenti, piattaforma& p,
                        const std::string& cartella, registro_righe* righe = nullptr);

// The plan's file at percorso, written while its steps are made, not yet in
// place.
file_preparato prepara_planimetria(const planimetria_in_corso& in_corso, piattaforma& p, const std::string& percorso);

// The binary files of a complete compile, each whole in its temporary file
// before any takes its target's place: a failure while writing them leaves
// every file as an earlier build left it.
struct binari_preparati {
    std::optional<file_preparato> planimetria;  // none when j is 0
    std::optional<file_preparato> voci;
    std::optional<file_preparato> celle;

    // Into their targets' places, the plan's first.
    void posa();
};
// The record table's and the cell track's.
void prepara_voci_e_celle(binari_preparati& b, const scenario& s, piattaforma& p, const std::string& cartella);
// The plan's, when j is not 0: scritta when it was written already (while
// its steps were made), written here otherwise.
void prepara_planimetria(binari_preparati& b, const scenario& s, piattaforma& p, const std::string& cartella,
                         std::optional<file_preparato> scritta = std::nullopt);

// The binary files of a complete compile, into the folder.
void scrivi_binari(const scenario& s, piattaforma& p, const std::string& cartella);

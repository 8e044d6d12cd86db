#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/diagnosi.h"
#include "compile/diagnostica.h"
#include "model/modello.h"
#include "model/righe.h"

// What the route viewer's page shows, read from the same model the other
// tools read: the decoded files, or the compile of the sources with its
// record of rows and check's diagnostics.

// How the page opens a row in the author's editor: a link made from a
// template holding {file} and {line}, or none (the row as text to copy).
struct editor_pagina {
    std::string modello;  // empty: none
    // The sources' absolute paths as URL paths (/home/ann/L.txt, /C:/L.txt),
    // line source first; the page encodes each segment.
    std::array<std::string, 2> percorsi;
};

// The template that --editor names: vscode (the default), none, or a
// template of the user's own; throws errore_uso on one that lacks {file} or
// {line} or would run a script.
std::string modello_editor(std::string_view scelta);

// A file's absolute path as a URL path, with forward slashes and a slash
// before a drive letter.
std::string percorso_url(const std::string& percorso);

// A page made from sources also knows which row placed what.
struct righe_pagina {
    const registro_righe* righe = nullptr;
    nomi_sorgenti nomi;
    std::vector<diagnosi> elenco;  // check's diagnostics, in check's order
    editor_pagina editor;
};

struct ingresso_pagina {
    std::string nome_percorso;
    std::string numero_treno;
    const std::array<voce, numero_voci>* voci = nullptr;
    const std::vector<cella>* celle = nullptr;  // none: the compile made no cells
    const planimetria_percorso* planimetria = nullptr;
    std::optional<righe_pagina> sorgenti;
    std::int64_t versione = 0;  // watch counts its compiles
    std::string esito;          // why the page shows an older compile, when it does
};

// The cells of a curve class: 1 to 6 from the plan's turn per metre, 0 for a
// straight metre; negative to the left ("s").
int classe_curva(double k);

// The page's data as one JSON object.
void scrivi_dati_pagina(std::ostream& out, const ingresso_pagina& in);

// The page's data of a compile of the sources, with check's diagnostics.
// The model may come from an earlier compile than the diagnostics (watch
// keeps the last good one), and esito then says why.
std::string dati_da_sorgenti(const compilazione_autore& c, const esito_verifica& e, const nomi_sorgenti& nomi,
                             const editor_pagina& editor, std::int64_t versione = 0, const std::string& esito = "");

// The page's data of the decoded files.
std::string dati_da_file(const std::string& nome_percorso, const std::string& numero_treno,
                         const std::array<voce, numero_voci>& voci, const std::vector<cella>& celle,
                         const planimetria_percorso* planimetria);

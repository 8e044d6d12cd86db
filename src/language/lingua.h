#pragma once

// The source language described once: every row kind of both source files,
// the words that make its key and how they are matched, where its position
// lands, and every field with its label, unit, range as stored and meaning.
// The compile's key tests, the warnings, the guide's reference, dump, view,
// plot, decompile and the language server all read it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/modello.h"
#include "model/problemi.h"
#include "reader/parole_chiave.h"

enum class tipo_riga : std::uint8_t {
    // the line source's general section
    lunghezza_percorso,
    progressiva_tre,
    progressiva_due,
    progressiva_uno,
    sfondo_uno,
    sfondo_due,
    sfondo_tre,
    ripetizione_segnali,
    // the line source's body
    pendenza,
    curva,
    montagna,
    indicatori_vmax,
    cartello_indicatore,
    // the train source
    massa_frenata,
    numero_vetture,
    velocita,
    aderenza,
    orologio,
    sabbia,
    segnale,
    rallentamento,
    abbattimento,
    stazione,
};

// Where a row kind is read: its file, and for the line source whether in the
// general section (up to its first section header) or the body after it.
enum class parte_sorgente : std::uint8_t { generale, corpo, treno };

constexpr file_sorgente file_della_parte(parte_sorgente p) {
    return p == parte_sorgente::treno ? file_sorgente::treno : file_sorgente::linea;
}

// How a field's number reaches the model.
enum class conversione : std::uint8_t {
    numero,      // a whole number of 32 bits the compile works with (a position, a length)
    controllata, // fitted into its field with a check: a number outside it is error 25
    bit_bassi,   // only its low bits are kept, without a test
    testo,       // a text, as written
};

inline constexpr std::int64_t senza_limite = std::numeric_limits<std::int32_t>::max();

// One value field of a row.
struct campo_lingua {
    std::string_view nome;         // as the row's grammar names it: "posizione", "vas", "f_tt"
    std::string_view etichetta;    // for authors: "position", "speed 1, side s"
    std::string_view unita;        // "m", "km/h", "‰", or none
    conversione come = conversione::numero;
    std::int64_t minimo = -senza_limite;  // the values that come back as written from the files
    std::int64_t massimo = senza_limite;
    std::string_view memorizzato;  // what the compile does with it
    std::string_view significato;  // what it means; the simulator's, where the compile only stores it
};

// One row kind.
struct tipo_lingua {
    tipo_riga tipo;
    parte_sorgente parte;
    std::string_view nome;                  // for authors: "gradient"
    std::array<std::string_view, 2> parole; // the words the key must hold (the second may be empty)
    bool maiuscole;                         // true: any letter case; false: exactly as written
    std::string_view canonica;              // the spelling that decompile and new write
    std::string_view forma;                 // the key's shape when it carries more: "curva{d|s}{1..6}"
    int margine;                            // the range check's margin on the first value; 0: no check
    std::span<const campo_lingua> campi;
    std::string_view significato;

    bool posizionato() const { return margine != 0; }
};

namespace lingua_dettaglio {

using c = campo_lingua;
using conv = conversione;

inline constexpr c pos{"posizione", "position", "m", conv::numero, -senza_limite, senza_limite,
                       "the row's cell (where things land on the route)", "metres from the route's start"};

inline constexpr c lunghezza_percorso[] = {
    {"lunghezza", "route length", "m", conv::numero, 0, 1000000,
     "voci(84).fine_tratto; makes the cells for it plus 7000 m (error 1 above 1000000)",
     "the route's length; the route has this many metres plus 7000 spare ones after its end"}};
inline constexpr c progressiva[] = {
    {"inizio", "start", "m", conv::numero, -senza_limite, senza_limite,
     "voci(81 to 83).inizio_tratto, the three rows ordered by start; a multiple of 50 (error 2)",
     "where along the route this chainage holds"},
    {"progressiva", "chainage", "m", conv::numero, -senza_limite, senza_limite,
     "voci(81 to 83).fine_tratto, plus 100 with flag 1; a multiple of 50 (error 2)",
     "the chainage at the start; it counts down as the route goes on (as the embedded scenario's does: 82.200 km "
     "at its start)"},
    {"flag", "flag", "", conv::numero, -senza_limite, senza_limite,
     "voci(81 to 83).punto; 1 adds 100 m to the stored chainage",
     "stored only; the simulator reads it (the embedded scenario writes 1)"}};
inline constexpr c sfondo[] = {{"valore", "background", "", conv::numero, -senza_limite, senza_limite,
                                "voci(85): uno in inizio_tratto, due in punto, tre in fine_tratto",
                                "stored only; the simulator's choice of background (the embedded scenario writes 1, 0, 0)"}};
inline constexpr c ripetizione_segnali[] = {
    {"inizio", "start", "m", conv::numero, -senza_limite, senza_limite,
     "voci(86).inizio_tratto; a multiple of 50 (error 3)", "where the signal code repetition begins"},
    {"fine", "end", "m", conv::numero, -senza_limite, senza_limite,
     "voci(86).fine_tratto; a multiple of 50 (error 4); 0 leaves no code system (voci(86).punto 0)",
     "where the signal code repetition ends; 0: none"}};

inline constexpr c pendenza[] = {
    pos,
    {"pendenza", "gradient", "‰", conv::bit_bassi, -100, 155,
     "the cells from its own on, up to the next gradient row's: the byte holds gradient + 100",
     "the gradient in per mille, rising positive; cells before the first row are level"}};
inline constexpr c curva[] = {
    {"inizio", "start", "m", conv::numero, -senza_limite, senza_limite,
     "the plan: straight up to this metre, then curved", "where the curve begins"},
    {"lunghezza", "length", "m", conv::numero, -senza_limite, senza_limite,
     "the plan's metres start + 1 to start + length are curved", "the curve's length"}};
inline constexpr c montagna[] = {
    {"inizio", "start", "m", conv::numero, -senza_limite, senza_limite,
     "the first cell, the one that begins at it", "where the stretch begins"},
    {"fine", "end", "m", conv::numero, -senza_limite, senza_limite,
     "the last cell, the one that ends at it (none when it comes before the start)", "where the stretch ends"},
    {"tipo", "kind", "", conv::bit_bassi, 0, 265,
     "the cells' montagna byte, its low 8 bits; above 10, 10 is taken off and every fourth cell gets a marker "
     "(object 11); 3 when the stretch starts 150 m or less after the previous mountain row's end; 0 is no mountain",
     "stored only; the simulator tells mountains and tunnels apart by it (the embedded scenario writes 2 and 11)"}};
inline constexpr c indicatori_vmax[] = {
    pos,
    {"vas", "speed 1, side s", "km/h", conv::controllata, -1638, 1637,
     "dato1 = R(vad / 5 + 20 · vas), checked to 16 bits", "stored only; the first speed of the board's side s"},
    {"vbs", "speed 2, side s", "km/h", conv::controllata, -1638, 1637, "dato2, as vas", "stored only; the second speed of side s"},
    {"vcs", "speed 3, side s", "km/h", conv::controllata, -1638, 1637, "dato3, as vas", "stored only; the third speed of side s"},
    {"strisces", "stripes, side s", "", conv::controllata, -3276, 3275, "dato4 = 10 · strisces + strisced, checked to 16 bits",
     "stored only; the stripes of side s"},
    {"vad", "speed 1, side d", "km/h", conv::controllata, 0, 95,
     "dato1 with vas, in steps of 5 (an empty field reads 0)", "stored only; the first speed of the board's side d"},
    {"vbd", "speed 2, side d", "km/h", conv::controllata, 0, 95, "dato2 with vbs, in steps of 5", "stored only; the second speed of side d"},
    {"vcd", "speed 3, side d", "km/h", conv::controllata, 0, 95, "dato3 with vcs, in steps of 5", "stored only; the third speed of side d"},
    {"strisced", "stripes, side d", "", conv::controllata, 0, 9, "dato4 with strisces", "stored only; the stripes of side d"}};
inline constexpr c cartello_indicatore[] = {
    pos,
    {"testo", "text", "", conv::testo, 0, 65535, "voci(80, 79, ...).testo, a slot of its own, and dato1 the slot",
     "the board's text, as written"}};

inline constexpr c massa_frenata[] = {{"percentuale", "braked mass", "%", conv::numero, -senza_limite, senza_limite,
                                       "voci(84).inizio_tratto", "the braked-mass percentage"}};
inline constexpr c numero_vetture[] = {
    {"vetture", "cars", "", conv::numero, -senza_limite, senza_limite, "voci(84).punto", "the number of cars"}};
inline constexpr c velocita[] = {
    pos,
    {"velocita", "speed limit", "km/h", conv::controllata, 0, 1275,
     "the cells from its own on, up to the next speed row's: the byte holds km/h / 5, rounded (error 25 above 1277)",
     "the line speed from this position on, in steps of 5 km/h"}};
inline constexpr c aderenza[] = {
    pos,
    {"valore", "adhesion", "", conv::bit_bassi, 0, 255,
     "the cells from its own on, up to the next adhesion row's: the byte's low 8 bits",
     "stored only; the simulator's adhesion (the embedded scenario writes 90)"}};
inline constexpr c orologio[] = {
    {"ore", "hour", "h", conv::controllata, -32768, 32767, "voci(86).valore3, checked to 16 bits", "the clock at the start: hour"},
    {"minuti", "minute", "min", conv::controllata, -32768, 32767, "voci(86).valore4", "minute, 0 to 59"},
    {"secondi", "second", "s", conv::controllata, -32768, 32767, "voci(86).valore5", "second, 0 to 59"}};
inline constexpr c sabbia[] = {{"valore", "sand", "", conv::controllata, -32768, 32767,
                                "voci(86).valore1, checked to 16 bits", "stored only; the sand value (the embedded scenario writes 300)"}};
inline constexpr c segnale[] = {
    pos,
    {"sx", "aspect, side s", "", conv::bit_bassi, 0, 3,
     "dato4 = rapp · 10 + sx · 3 + dx, and the marks' code sx · 3 + dx; 2 also keeps the time value",
     "stored only; the signal's aspect code of side s (the embedded scenario writes 1 and 2)"},
    {"s1", "value 1, tens", "", conv::bit_bassi, -3276, 3275, "dato1 = s1 · 10 + d1, its low 16 bits",
     "stored only (the embedded scenario writes 2 to 4)"},
    {"s2", "value 2, tens", "", conv::bit_bassi, -3276, 3275, "dato2 = s2 · 10 + d2", "stored only (1, 3 or 4)"},
    {"s3", "value 3, tens", "", conv::bit_bassi, -3276, 3275, "dato3 = s3 · 10 + d3", "stored only (0 or 1)"},
    {"rapp", "value 4, tens", "", conv::bit_bassi, -3276, 3275, "dato4's tens", "stored only (0)"},
    {"dx", "aspect, side d", "", conv::bit_bassi, 0, 2, "dato4's units and the marks' code with sx",
     "stored only; the aspect code of side d (0)"},
    {"d1", "value 1, units", "", conv::bit_bassi, 0, 9, "dato1's units", "stored only (0)"},
    {"d2", "value 2, units", "", conv::bit_bassi, 0, 9, "dato2's units", "stored only (0)"},
    {"d3", "value 3, units", "", conv::bit_bassi, 0, 9, "dato3's units", "stored only (0)"},
    {"tempo", "time value", "", conv::bit_bassi, 0, 255,
     "tempo_segnale, its low 8 bits, only when sx is 2; 1 to 100 become 101", "stored only (0)"}};
inline constexpr c rallentamento[] = {
    {"x", "start", "m", conv::numero, -senza_limite, senza_limite,
     "the start cell; above 1500 m a warning cell 1200 m before", "where the restriction begins"},
    {"v", "speed", "km/h", conv::bit_bassi, -32768, 32767,
     "dato1 of the warning, start and end cells, its low 16 bits; below 110 abatement points inside",
     "the restriction's speed"},
    {"l", "length", "m", conv::numero, -senza_limite, senza_limite, "the end cell, at x + l",
     "how long the restriction is"},
    {"f_tt", "flag f_tt", "", conv::bit_bassi, -32768, 32767, "dato3 of the start and end cells, its low 16 bits",
     "stored only (the slowdown order's specific prescriptions)"},
    {"f_ta", "numbered cells", "", conv::numero, -senza_limite, senza_limite,
     "not 0 (and x above 1500 m): the four cells before the warning cell are numbered 1 to 4",
     "whether the warning board has four numbered cells before it"},
    {"d_v", "value d_v", "", conv::bit_bassi, -32768, 32767,
     "not 0: dato2 of its cells, and the numbered cells' dato2 counts 1 to 4", "stored only"}};
inline constexpr c abbattimento[] = {
    pos,
    {"valore", "value", "", conv::bit_bassi, -senza_limite, 32767,
     "1 or above: object 12 with dato1 the value's low 16 bits; 0 or below: object 13 without a value",
     "stored only; the code abatement point's value (the automatic ones have 180)"}};
inline constexpr c stazione[] = {
    {"punto", "position", "m", conv::numero, -senza_limite, senza_limite, "voci(slot).punto; a multiple of 50 (error 8)",
     "the station's position"},
    {"categoria", "type", "", conv::controllata, 0, 255,
     "voci(slot).categoria: 5, 6 a short stretch; 7, 8 a long one; 25 and above no stop cell and no marks",
     "the kind of station: below 25 the train stops (a stop cell), from 25 on it passes"},
    {"lunghezza", "length", "m", conv::numero, -senza_limite, senza_limite,
     "the stretch (not stored): types 5 and 6 from position − length to position + 150, 7 and 8 from position − "
     "length to position + length, the others position ± length / 2; a multiple of 100 (error 9)",
     "the station's length"},
    {"opzione", "option", "", conv::controllata, 0, 255, "voci(slot).opzione", "stored only (1 at MORLANO, else 0)"},
    {"scelta4", "field 5", "", conv::controllata, 0, 255,
     "voci(slot).scelta4; cleared below 600 m of length and for the first station", "stored only"},
    {"scelta3", "field 6", "", conv::controllata, 0, 255,
     "voci(slot).scelta3; not 0, an ordinary station's stretch ends 50 m later; cleared for types 5 to 8 and the "
     "first station",
     "stored only, beside the stretch it lengthens"},
    {"valore1", "field 7", "", conv::controllata, -32768, 32767, "voci(slot).valore1", "stored only (0 or 1)"},
    {"valore2", "field 8", "", conv::controllata, -32768, 32767, "voci(slot).valore2", "stored only (0 or 1)"},
    {"scelta1", "field 9", "", conv::controllata, 0, 255, "voci(slot).scelta1", "stored only (0)"},
    {"valore3", "field 10", "", conv::controllata, -32768, 32767, "voci(slot).valore3", "stored only (0, 2 or 4)"},
    {"valore4", "field 11", "", conv::controllata, -32768, 32767, "voci(slot).valore4", "stored only (0 or 1)"},
    {"valore5", "field 12", "", conv::controllata, -32768, 32767, "voci(slot).valore5", "stored only (0 or 1)"},
    {"scelta2", "field 13", "", conv::controllata, 0, 255, "voci(slot).scelta2", "stored only (1 at the first station)"},
    {"ore", "hour", "h", conv::controllata, 0, 596522,
     "voci(slot).orario = hours · 3600 + minutes · 60 + seconds, checked to 32 bits",
     "the timetable time; 0:00:00 when the train has no time there (a station it passes)"},
    {"minuti", "minute", "min", conv::controllata, 0, 59, "voci(slot).orario, with the hour", "0 to 59"},
    {"secondi", "second", "s", conv::controllata, 0, 59, "voci(slot).orario, with the hour", "0 to 59"},
    {"nome", "name", "", conv::testo, 0, 65535, "voci(slot).testo, as written (it may hold blanks and hyphens)",
     "the station's name"}};

}  // namespace lingua_dettaglio

// Every row kind, in the order of its file's key tests: a key field is put to
// each test of its part in turn, and every kind that matches reads its own
// values (so a field that matched two would read two rows).
inline constexpr tipo_lingua tipi_lingua[] = {
    {tipo_riga::lunghezza_percorso, parte_sorgente::generale, "route length", {"lunghezza", "percorso"}, true,
     "lunghezza percorso", "", 0, lingua_dettaglio::lunghezza_percorso,
     "the route's length, which makes the cells; needed before any row that places something"},
    {tipo_riga::progressiva_tre, parte_sorgente::generale, "kilometric progressive three", {"progressiva", "tre"}, false,
     "progressiva chilometrica tre", "", 0, lingua_dettaglio::progressiva, "a chainage along the route (up to three)"},
    {tipo_riga::progressiva_due, parte_sorgente::generale, "kilometric progressive two", {"progressiva", "due"}, false,
     "progressiva chilometrica due", "", 0, lingua_dettaglio::progressiva, "a chainage along the route (up to three)"},
    {tipo_riga::progressiva_uno, parte_sorgente::generale, "kilometric progressive one", {"progressiva", "uno"}, false,
     "progressiva chilometrica uno", "", 0, lingua_dettaglio::progressiva, "a chainage along the route (up to three)"},
    {tipo_riga::sfondo_uno, parte_sorgente::generale, "background one", {"sfondo", "uno"}, false, "sfondo uno", "", 0,
     lingua_dettaglio::sfondo, "the first background value"},
    {tipo_riga::sfondo_due, parte_sorgente::generale, "background two", {"sfondo", "due"}, false, "sfondo due", "", 0,
     lingua_dettaglio::sfondo, "the second background value"},
    {tipo_riga::sfondo_tre, parte_sorgente::generale, "background three", {"sfondo", "tre"}, false, "sfondo tre", "", 0,
     lingua_dettaglio::sfondo, "the third background value"},
    {tipo_riga::ripetizione_segnali, parte_sorgente::generale, "signal code repetition", {"ripetizione", "segnali"},
     false, "ripetizione segnali 4 codici", "ripetizione segnali {4|9} codici", 0, lingua_dettaglio::ripetizione_segnali,
     "the stretch with signal code repetition, and its code system: the key holds 4 or 9 (error 5 without)"},
    {tipo_riga::pendenza, parte_sorgente::corpo, "gradient", {"pendenza", ""}, true, "pendenza", "", 100,
     lingua_dettaglio::pendenza, "the gradient from this position on"},
    {tipo_riga::curva, parte_sorgente::corpo, "curve", {"curva", ""}, true, "curvad1", "curva{d|s}{1..6}", 100,
     lingua_dettaglio::curva,
     "a curve of the plan: the letter after \"curva\" its side (d right, s left), the digit its class, 1 gentlest "
     "(radius 10000 m) to 6 sharpest (about 333 m); read only when the plan is made"},
    {tipo_riga::montagna, parte_sorgente::corpo, "mountain", {"montagna", ""}, true, "montagna", "", 100,
     lingua_dettaglio::montagna, "a mountain or tunnel stretch (at most 80 rows)"},
    {tipo_riga::indicatori_vmax, parte_sorgente::corpo, "speed indicator board", {"indicatori_v", ""}, true,
     "indicatori_vmax", "", 100, lingua_dettaglio::indicatori_vmax,
     "a board with three speeds and its stripes for each of its sides, s and d"},
    {tipo_riga::cartello_indicatore, parte_sorgente::corpo, "indication board", {"cartello", "indicat"}, true,
     "cartello_indicatore", "", 100, lingua_dettaglio::cartello_indicatore,
     "a board with a text (at most 80; each takes a slot stations would use)"},
    {tipo_riga::massa_frenata, parte_sorgente::treno, "braked mass", {"massa", "frenata"}, true,
     "percentuale massa frenata", "", 0, lingua_dettaglio::massa_frenata, "the train's braked-mass percentage"},
    {tipo_riga::numero_vetture, parte_sorgente::treno, "number of cars", {"vetture", ""}, true, "numero vetture", "",
     0, lingua_dettaglio::numero_vetture, "the train's number of cars"},
    {tipo_riga::velocita, parte_sorgente::treno, "speed limit", {"velocit", ""}, true, "velocita", "", 100,
     lingua_dettaglio::velocita, "the line speed from this position on"},
    {tipo_riga::aderenza, parte_sorgente::treno, "adhesion", {"aderenza", ""}, true, "aderenza", "", 100,
     lingua_dettaglio::aderenza, "the adhesion from this position on"},
    {tipo_riga::orologio, parte_sorgente::treno, "clock", {"orologio", ""}, true, "orologio", "", 0,
     lingua_dettaglio::orologio, "the clock when the run begins"},
    {tipo_riga::sabbia, parte_sorgente::treno, "sand", {"sabbia", ""}, true, "sabbia", "", 0, lingua_dettaglio::sabbia,
     "the train's sand value"},
    {tipo_riga::segnale, parte_sorgente::treno, "signal", {"segnale", ""}, true, "segnale", "", 100,
     lingua_dettaglio::segnale,
     "a signal: its cell, and code-repetition marks 100, 200, 300 and 400 m before it"},
    {tipo_riga::rallentamento, parte_sorgente::treno, "speed restriction", {"rallentamento", ""}, true,
     "rallentamento", "", 100, lingua_dettaglio::rallentamento,
     "a speed restriction from x over l metres, with a warning board 1200 m before it when x is above 1500 m"},
    {tipo_riga::abbattimento, parte_sorgente::treno, "code abatement point", {"abbattimento", ""}, true,
     "abbattimento", "", 100, lingua_dettaglio::abbattimento, "a code abatement point, in the cell that begins at it"},
    {tipo_riga::stazione, parte_sorgente::treno, "station", {"stazione", ""}, true, "stazione", "", 800,
     lingua_dettaglio::stazione,
     "a station: its stretch, a stop cell (the cell before the stretch's end) and four approach marks before it "
     "when the train stops there, and a slot of its own; stations come in order, each stretch at least 350 m after "
     "the previous one (error 22), and up to 78 fit, one fewer for each indication board"},
};

// Each kind at its own place, and the parts each in one run, in file order.
static_assert([] {
    for (std::size_t i = 0; i < std::size(tipi_lingua); ++i) {
        if (static_cast<std::size_t>(tipi_lingua[i].tipo) != i) return false;
        if (i > 0 && tipi_lingua[i].parte < tipi_lingua[i - 1].parte) return false;
    }
    return true;
}());

// The section headers, in the order each file holds them, with the kinds
// whose rows stand under each. Only the general one means anything to the
// compile (what stands before it is passed over); the others are fields that
// no key test matches, kept so that authors find their rows.
inline constexpr std::string_view intestazione_generale = "[generale]";
struct sezione_lingua {
    file_sorgente file;
    std::string_view intestazione;
    std::span<const tipo_riga> tipi;
};

namespace lingua_dettaglio {
using t = tipo_riga;
inline constexpr t generale_linea[] = {t::lunghezza_percorso, t::progressiva_uno, t::progressiva_due, t::progressiva_tre,
                                       t::sfondo_uno,         t::sfondo_due,      t::sfondo_tre,      t::ripetizione_segnali};
inline constexpr t pendenze[] = {t::pendenza};
inline constexpr t curve[] = {t::curva};
inline constexpr t cartelli[] = {t::indicatori_vmax};
inline constexpr t montagne[] = {t::montagna};
inline constexpr t indicazioni[] = {t::cartello_indicatore};
inline constexpr t generale_treno[] = {t::numero_vetture, t::massa_frenata, t::sabbia, t::orologio};
inline constexpr t aderenze[] = {t::aderenza};
inline constexpr t vel_limite[] = {t::velocita};
inline constexpr t stazioni[] = {t::stazione};
inline constexpr t rallentamenti[] = {t::rallentamento};
inline constexpr t segnali[] = {t::segnale};
inline constexpr t codici[] = {t::abbattimento};
}  // namespace lingua_dettaglio

inline constexpr sezione_lingua sezioni_lingua[] = {
    {file_sorgente::linea, intestazione_generale, lingua_dettaglio::generale_linea},
    {file_sorgente::linea, "[pendenze]", lingua_dettaglio::pendenze},
    {file_sorgente::linea, "[curve]", lingua_dettaglio::curve},
    {file_sorgente::linea, "[cartelli]", lingua_dettaglio::cartelli},
    {file_sorgente::linea, "[montagne]", lingua_dettaglio::montagne},
    {file_sorgente::linea, "[indicazioni]", lingua_dettaglio::indicazioni},
    {file_sorgente::linea, "[fine]", {}},
    {file_sorgente::treno, intestazione_generale, lingua_dettaglio::generale_treno},
    {file_sorgente::treno, "[aderenze]", lingua_dettaglio::aderenze},
    {file_sorgente::treno, "[vel_limite]", lingua_dettaglio::vel_limite},
    {file_sorgente::treno, "[stazioni]", lingua_dettaglio::stazioni},
    {file_sorgente::treno, "[rallentamenti]", lingua_dettaglio::rallentamenti},
    {file_sorgente::treno, "[segnali]", lingua_dettaglio::segnali},
    {file_sorgente::treno, "[codici]", lingua_dettaglio::codici},
    {file_sorgente::treno, "[fine]", {}},
};

// Every kind under exactly one header, of its own file.
static_assert([] {
    for (const tipo_lingua& t : tipi_lingua) {
        int sotto = 0;
        for (const sezione_lingua& s : sezioni_lingua)
            for (tipo_riga k : s.tipi)
                if (k == t.tipo) sotto += s.file == file_della_parte(t.parte) ? 1 : 2;
        if (sotto != 1) return false;
    }
    return true;
}());

// The header a kind's rows stand under, and the one that ends each file.
std::string_view intestazione_di(tipo_riga tipo);
std::string_view intestazione_finale(file_sorgente file);

// The words of the keys read in any letter case (the body's and the train
// source's), looked for in a key all at once; each such kind with the bits
// of its words. A key holds a kind's words when tutte(parole.in(key), mask).
namespace lingua_dettaglio {

consteval bool senza_maiuscole(const tipo_lingua& t) { return t.maiuscole && t.parte != parte_sorgente::generale; }

template <typename F>
consteval void per_parola(F&& f) {
    for (const tipo_lingua& t : tipi_lingua)
        if (senza_maiuscole(t))
            for (std::string_view p : t.parole)
                if (!p.empty()) f(p);
}

consteval std::size_t numero_parole() {
    std::array<std::string_view, 32> viste{};
    std::size_t n = 0;
    per_parola([&](std::string_view p) {
        if (std::find(viste.begin(), viste.begin() + n, p) == viste.begin() + n) viste[n++] = p;
    });
    return n;
}

consteval std::array<std::string_view, numero_parole()> parole() {
    std::array<std::string_view, numero_parole()> a{};
    std::size_t n = 0;
    per_parola([&](std::string_view p) {
        if (std::find(a.begin(), a.begin() + n, p) == a.begin() + n) a[n++] = p;
    });
    return a;
}

}  // namespace lingua_dettaglio

inline constexpr parole_chiave<lingua_dettaglio::numero_parole()> parole_delle_chiavi{lingua_dettaglio::parole()};

inline constexpr std::array<std::uint32_t, std::size(tipi_lingua)> maschere_delle_chiavi = []() consteval {
    std::array<std::uint32_t, std::size(tipi_lingua)> m{};
    for (const tipo_lingua& t : tipi_lingua) {
        if (!lingua_dettaglio::senza_maiuscole(t)) continue;
        std::uint32_t bit = 0;
        for (std::string_view p : t.parole)
            if (!p.empty()) bit |= parole_delle_chiavi.bit({p});
        m[static_cast<std::size_t>(t.tipo)] = bit;
    }
    return m;
}();

const tipo_lingua& lingua_di(tipo_riga tipo);
// The kinds of one part, in the order of its key tests.
std::span<const tipo_lingua> tipi_della_parte(parte_sorgente parte);
// The kinds whose keys the file holds.
std::span<const tipo_lingua> tipi_del_file(file_sorgente file);

// What a curve's key carries after its word: an s anywhere turns it left
// (any other key turns right), and the first of the digits 1 to 6 it holds
// is its class. A signal code repetition's key names its code system.
inline constexpr std::string_view lato_sinistra_curva = "s";
inline constexpr std::string_view lato_destra_curva = "d";
inline constexpr std::array<std::int64_t, 2> sistemi_codici{4, 9};
// The keys decompile and new write: "curvas3" for passo -3, "curvad1" for 1;
// "ripetizione segnali 9 codici".
std::string chiave_curva(int passo);
std::string chiave_ripetizione_segnali(std::int64_t codici);

// Whether a key field holds a kind's words, in the kind's letter case.
bool corrisponde(const tipo_lingua& t, std::string_view chiave);
// The first kind of the part whose key the field holds; curves only when a
// plan is made (j not 0).
const tipo_lingua* tipo_della_chiave(std::string_view chiave, parte_sorgente parte, std::int32_t j = 1);

// Where a speed restriction from x over l metres lands: its start and end
// cells, and from x above 1500 m a warning cell 1200 m before the start with
// the base of the four numbered cells before it (base, base - 1, ...).
inline constexpr std::int64_t inizio_avvisi = 1500;
inline constexpr std::int64_t distanza_avviso = 1200;
struct celle_rallentamento {
    bool con_avviso = false;
    std::int64_t avviso = 0;
    std::int64_t inizio = 0;
    std::int64_t fine = 0;
    std::int64_t base_numerate = 0;
};
celle_rallentamento celle_del_rallentamento(std::int64_t x, std::int64_t l);

// A mountain stretch's cells: from the cell that begins at its start to the
// one that ends at its end (none when the last comes before the first).
struct celle_tratto {
    std::int64_t prima = 0;
    std::int64_t ultima = -1;
};
celle_tratto celle_della_montagna(std::int64_t inizio, std::int64_t fine);

// A station's stop cell, the one before its stretch's end (fine / 50 - 1,
// unrounded: at 1 or below there is none, error 24), and its approach mark
// i (1 nearest to 4 farthest), fine / 50 - i - 1 (only above 1).
double fermata_della_stazione(std::int64_t fine_tratto);
double marca_della_stazione(std::int64_t fine_tratto, int i);

// The chainage: each kilometric progressive holds from its start on (the
// one with the greatest start at or before a position is in force), and
// from there the chainage counts down as the route goes on, from the
// chainage written in the row (the stored one less the 100 m its flag adds).
// check, dump, the viewer and the language server all read it so.
inline constexpr int verso_chilometrica = -1;
struct progressiva_scritta {
    std::int64_t inizio = 0;
    std::int64_t chilometrica = 0;
    std::int64_t flag = 0;
};
// The progressives the record table holds (an empty record is none).
std::vector<progressiva_scritta> progressive_scritte(const std::array<voce, numero_voci>& voci);
// The chainage at a route position; none before the first start.
std::optional<std::int64_t> chilometrica_a(std::span<const progressiva_scritta> progressive, std::int64_t posizione);

// The offset that turns a kind's position into its cell (indice_cella):
// +1 for the point objects, 0 for the fills, the stretches and the
// abatement points; none for the rows that place nothing in a cell of their
// own (the curves, the stations).
std::optional<double> scostamento_cella(tipo_riga tipo);

#pragma once

#include <cstdint>

#include "model/arrotondamento.h"
#include "model/conversioni.h"

// Each packed field of the model with its encoding and its decoding, named
// once: the compile encodes with these, and every tool that shows or
// recovers a value decodes with the same pair. An encoder gives the number
// before it is fitted into its field (checked, or its low bits kept, by the
// caller as the row says); a decoder reads the field as stored.

// The quotient and the remainder rounded down, whatever the signs: -5 / 20
// is -1 remainder 15, so that quotient · d + remainder gives the number back.
constexpr std::int64_t quoziente_giu(std::int64_t n, std::int64_t d) {
    const std::int64_t q = n / d;
    return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}
constexpr std::int64_t resto_giu(std::int64_t n, std::int64_t d) { return n - d * quoziente_giu(n, d); }

// --- gradient: the cell's byte holds gradient + 100 (its low 8 bits) -------
constexpr std::int64_t codifica_pendenza(std::int64_t pendenza) { return pendenza + 100; }
constexpr std::int64_t decodifica_pendenza(std::uint8_t byte) { return std::int64_t{byte} - 100; }

// --- speed limit: the cell's byte holds km/h / 5, rounded ------------------
inline std::int64_t codifica_velocita(std::int64_t km_h) {
    return static_cast<std::int64_t>(arrotonda(static_cast<double>(km_h) / 5.0));
}
constexpr std::int64_t decodifica_velocita(std::uint8_t byte) { return 5 * std::int64_t{byte}; }

// --- mountain: a kind above 10 is the kind + 10 of a marked stretch --------
struct tipo_montagna {
    std::int64_t tipo = 0;
    bool marcata = false;
};
constexpr tipo_montagna codifica_montagna(std::int64_t tipo) {
    return tipo > 10 ? tipo_montagna{tipo - 10, true} : tipo_montagna{tipo, false};
}

// --- speed indicator board: a speed of each side in one value --------------
// R(vd / 5 + 20 · vs): side s in twenties, side d in fives below them.
inline std::int64_t codifica_velocita_cartello(std::int64_t sinistra, std::int64_t destra) {
    return static_cast<std::int64_t>(arrotonda(static_cast<double>(destra) / 5.0 + 20.0 * static_cast<double>(sinistra)));
}
struct velocita_cartello {
    std::int64_t sinistra = 0;  // side s
    std::int64_t destra = 0;    // side d
};
// Side s = floor(value / 20), side d = (value mod 20) · 5, the modulo rounded down.
constexpr velocita_cartello decodifica_velocita_cartello(std::int16_t dato) {
    return {quoziente_giu(dato, 20), 5 * resto_giu(dato, 20)};
}
// Its stripes are packed as tens (side s) and units (side d): codifica_decine.

// --- tens and units: a signal's coded values, a board's stripes ------------
constexpr std::int64_t codifica_decine(std::int64_t decine, std::int64_t unita) { return decine * 10 + unita; }
struct decine_unita {
    std::int64_t decine = 0;
    std::int64_t unita = 0;
};
constexpr decine_unita decodifica_decine(std::int16_t dato) { return {quoziente_giu(dato, 10), resto_giu(dato, 10)}; }

// --- signal: the aspect code, its values and its marks ---------------------
// The aspect code sx · 3 + dx; dato4 = rapp · 10 + the aspect code, dato1 to
// dato3 = s · 10 + d (codifica_decine).
constexpr std::int64_t codice_aspetto(std::int64_t sx, std::int64_t dx) { return sx * 3 + dx; }
// An aspect code as sx and dx, for codes of dx 0 to 2.
constexpr decine_unita aspetto_sx_dx(std::int64_t codice) { return {quoziente_giu(codice, 3), resto_giu(codice, 3)}; }
// The time value: 1 to 100 become 101; kept (its low 8 bits) only when sx is 2.
constexpr std::int64_t codifica_tempo_segnale(std::int64_t tempo) { return tempo >= 1 && tempo <= 100 ? 101 : tempo; }
// A value that gives the stored byte back: 1 to 100 only come from 257 to 356.
constexpr std::int64_t decodifica_tempo_segnale(std::uint8_t byte) { return byte >= 1 && byte <= 100 ? byte + 256 : byte; }
inline constexpr std::int64_t sx_con_tempo = 2;
// A signal's code-repetition mark b (1 nearest to 4 farthest): code · 10 + b.
constexpr std::int64_t codifica_marca_segnale(std::int64_t codice, int b) { return codice * 10 + b; }
// A station's approach mark i (1 nearest to 4 farthest): 80 + i.
constexpr std::int64_t codifica_marca_stazione(int i) { return 80 + i; }
inline constexpr std::uint8_t prima_marca_stazione = 81;
struct marca {
    bool stazione = false;
    std::int64_t codice = 0;  // a signal's aspect code
    int numero = 0;           // 1 nearest to 4 farthest
};
constexpr marca decodifica_marca(std::uint8_t byte) {
    if (byte >= prima_marca_stazione && byte < prima_marca_stazione + 4) return {true, 0, byte - 80};
    return {false, byte / 10, byte % 10};
}

// --- station time: seconds from midnight -----------------------------------
constexpr std::int64_t codifica_orario(std::int64_t ore, std::int64_t minuti, std::int64_t secondi) {
    return ore * 3600 + minuti * 60 + secondi;
}
struct ore_minuti_secondi {
    std::int64_t ore = 0, minuti = 0, secondi = 0;
};
constexpr ore_minuti_secondi decodifica_orario(std::int64_t orario) {
    return {quoziente_giu(orario, 3600), quoziente_giu(resto_giu(orario, 3600), 60), resto_giu(orario, 60)};
}

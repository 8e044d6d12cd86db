#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "reader/ascii.h"

// A fixed list of words in small letters, looked for in a key all at once:
// the same answers as a case-blind containment test for each word (A to Z
// folded), in one pass over the key and without a folded copy of it.
template <std::size_t n>
class parole_chiave {
    static_assert(n > 0 && n <= 32, "one bit a word");

public:
    consteval explicit parole_chiave(const std::array<std::string_view, n>& parole) : parole_(parole) {
        for (std::size_t k = 0; k < n; ++k) {
            for (char c : parole[k])
                if (c == '\0' || minuscola_ascii(c) != c) throw "a word must be in small letters";
            iniziali_[static_cast<unsigned char>(parole[k].at(0))] |= std::uint32_t{1} << k;
        }
    }

    // The bits of the given words, all of which must be in the list.
    consteval std::uint32_t bit(std::initializer_list<std::string_view> scelte) const {
        std::uint32_t bits = 0;
        for (std::string_view s : scelte) bits |= bit_di(s);
        return bits;
    }

    // Bit k set when the key holds word k.
    std::uint32_t in(std::string_view chiave) const {
        std::uint32_t trovate = 0;
        for (std::size_t i = 0; i < chiave.size(); ++i) {
            std::uint32_t candidate = iniziali_[static_cast<unsigned char>(minuscola_ascii(chiave[i]))];
            for (; candidate != 0; candidate &= candidate - 1) {
                const auto k = static_cast<std::size_t>(std::countr_zero(candidate));
                if (comincia_con(chiave.substr(i), parole_[k])) trovate |= std::uint32_t{1} << k;
            }
        }
        return trovate;
    }

private:
    consteval std::uint32_t bit_di(std::string_view parola) const {
        for (std::size_t k = 0; k < n; ++k)
            if (parole_[k] == parola) return std::uint32_t{1} << k;
        throw "a word not in the list";
    }

    // The first letter has matched already.
    static bool comincia_con(std::string_view resto, std::string_view parola) {
        if (resto.size() < parola.size()) return false;
        for (std::size_t j = 1; j < parola.size(); ++j)
            if (minuscola_ascii(resto[j]) != parola[j]) return false;
        return true;
    }

    std::array<std::string_view, n> parole_;
    std::array<std::uint32_t, 256> iniziali_{};
};

// The bytes of t from da as one word of T, in the machine's order.
template <typename T>
T parola_di(std::string_view t, std::size_t da) {
    T v{};
    std::memcpy(&v, t.data() + da, sizeof v);
    return v;
}

// Whether two keys are the same text. A key is a few bytes: compared as two
// words that may overlap, of 8 bytes or of 4, with no call; any other as usual.
inline bool stessa_chiave(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    if (n >= 8 && n <= 16)
        return parola_di<std::uint64_t>(a, 0) == parola_di<std::uint64_t>(b, 0) &&
               parola_di<std::uint64_t>(a, n - 8) == parola_di<std::uint64_t>(b, n - 8);
    if (n >= 4 && n < 8)
        return parola_di<std::uint32_t>(a, 0) == parola_di<std::uint32_t>(b, 0) &&
               parola_di<std::uint32_t>(a, n - 4) == parola_di<std::uint32_t>(b, n - 4);
    return a == b;
}

// Whether every word of parole was found.
constexpr bool tutte(std::uint32_t trovate, std::uint32_t parole) { return (trovate & parole) == parole; }

// The words of the keys looked for lately, kept by key: rows of one kind
// mostly follow one another (the last key is tried first), and a few kinds
// often take turns (curves of twelve names). A key's place comes from its
// length and its end and first bytes, and it takes the place of the key there.
template <std::size_t n>
class chiavi_recenti {
public:
    explicit chiavi_recenti(const parole_chiave<n>& parole) : parole_(parole) {}

    std::uint32_t in(std::string_view chiave) {
        if (stessa_chiave(chiave, viste_[ultima_].chiave)) return viste_[ultima_].trovate;
        ultima_ = posto(chiave);
        vista& v = viste_[ultima_];
        if (stessa_chiave(chiave, v.chiave)) return v.trovate;
        v.chiave = chiave;
        v.trovate = parole_.in(chiave);
        return v.trovate;
    }

private:
    struct vista {
        std::string chiave;
        std::uint32_t trovate = 0;  // the empty key holds no word
    };
    static constexpr std::size_t posti = 32;

    static std::size_t posto(std::string_view c) {
        if (c.empty()) return 0;
        const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(c[i])); };
        const std::size_t penultimo = c.size() > 1 ? byte(c.size() - 2) : 0;
        return (c.size() * 31 + byte(c.size() - 1) * 7 + penultimo * 3 + byte(0)) % posti;
    }

    const parole_chiave<n>& parole_;
    std::array<vista, posti> viste_{};
    std::size_t ultima_ = 0;
};

#pragma once

#include <string>

// The guide's reference of the source language, in Markdown, written from
// the table: every row kind as written, then every field with its label,
// unit, range as stored, what the compile does with it and what it means.
// docs/AUTHORING.md holds it between two marker lines, and a test checks
// that it is this text.
std::string testo_riferimento();

inline constexpr const char* inizio_riferimento = "<!-- the reference: written from src/language/lingua.h -->";
inline constexpr const char* fine_riferimento = "<!-- end of the reference -->";

#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

// JSON-RPC messages as LSP frames them: headers ending in a blank line, of
// which Content-Length counts the bytes of the body that follows.
struct messaggio_letto {
    std::string corpo;
    bool troppo_lungo = false;  // the body was passed over unread
};

// The next message, or nothing at the end of the stream. Headers that make
// no sense are passed over up to the next blank line; a body longer than
// massimo is read past and given back empty, marked.
std::optional<messaggio_letto> leggi_messaggio(std::istream& in, std::size_t massimo);

void scrivi_messaggio(std::ostream& out, const std::string& corpo);

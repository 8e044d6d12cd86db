#include "lsp/testo_lsp.h"

#include <algorithm>
#include <optional>

#include "files/windows1252.h"

std::string windows1252_del_client(std::string_view utf8) {
    std::string byte;
    byte.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            byte += utf8[i++];
            continue;
        }
        const std::size_t n = std::max<std::size_t>(1, lunghezza_utf8(utf8.substr(i)));
        if (const std::optional<std::string> b = utf8_a_windows1252(utf8.substr(i, n)))
            byte += *b;
        else
            byte.append(n == 4 ? 2 : 1, '?');  // four bytes: outside the BMP, two UTF-16 units
        i += n;
    }
    return byte;
}

testo_documento::testo_documento(std::string_view testo) : testo_(testo) {
    std::size_t inizio = 0;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] != '\r' && testo[i] != '\n') continue;
        inizi_.push_back(inizio);
        fini_.push_back(i);
        if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
        inizio = i + 1;
    }
    inizi_.push_back(inizio);
    fini_.push_back(testo.size());
}

std::string_view testo_documento::riga(std::size_t i) const {
    if (i >= inizi_.size()) return {};
    return testo_.substr(inizi_[i], fini_[i] - inizi_[i]);
}

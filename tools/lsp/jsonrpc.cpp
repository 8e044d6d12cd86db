#include "lsp/jsonrpc.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// One header line without its line end; nothing at the end of the stream.
std::optional<std::string> riga_intestazione(std::istream& in) {
    std::string riga;
    if (!std::getline(in, riga)) return std::nullopt;
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    return riga;
}

std::optional<std::size_t> lunghezza(std::string_view riga) {
    constexpr std::string_view nome = "content-length:";
    if (riga.size() < nome.size()) return std::nullopt;
    for (std::size_t i = 0; i < nome.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(riga[i])) != nome[i]) return std::nullopt;
    riga.remove_prefix(nome.size());
    while (!riga.empty() && riga.front() == ' ') riga.remove_prefix(1);
    std::size_t n = 0;
    const auto [fine, errore] = std::from_chars(riga.data(), riga.data() + riga.size(), n);
    if (errore != std::errc() || fine == riga.data()) return std::nullopt;
    return n;
}

}  // namespace

std::optional<messaggio_letto> leggi_messaggio(std::istream& in, std::size_t massimo) {
    for (;;) {
        std::optional<std::size_t> n;
        for (;;) {
            const auto riga = riga_intestazione(in);
            if (!riga) return std::nullopt;
            if (riga->empty()) break;
            if (auto l = lunghezza(*riga)) n = l;
        }
        if (!n) continue;  // a frame without its length: nothing to read
        messaggio_letto m;
        if (*n > massimo) {
            // In pieces: a length past what a stream size holds is no count to trust.
            for (std::size_t resto = *n; resto > 0 && in;) {
                const std::size_t pezzo = std::min<std::size_t>(resto, std::size_t{1} << 20);
                in.ignore(static_cast<std::streamsize>(pezzo));
                resto -= pezzo;
            }
            if (!in) return std::nullopt;
            m.troppo_lungo = true;
        } else {
            m.corpo.resize(*n);
            in.read(m.corpo.data(), static_cast<std::streamsize>(*n));
            if (static_cast<std::size_t>(in.gcount()) != *n) return std::nullopt;
        }
        return m;
    }
}

void scrivi_messaggio(std::ostream& out, const std::string& corpo) {
    out << "Content-Length: " << corpo.size() << "\r\n\r\n" << corpo;
    out.flush();
}

#include "lsp/uri.h"

namespace {

int cifra_esadecimale(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool non_riservato(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

}  // namespace

std::optional<std::string> percorso_da_uri(std::string_view uri) {
    constexpr std::string_view schema = "file://";
    if (!uri.starts_with(schema)) return std::nullopt;
    uri.remove_prefix(schema.size());
    // An authority other than the local host names another machine.
    const std::size_t barra = uri.find('/');
    if (barra == std::string_view::npos) return std::nullopt;
    const std::string_view autorita = uri.substr(0, barra);
    if (!autorita.empty() && autorita != "localhost") return std::nullopt;
    uri.remove_prefix(barra);
    std::string percorso;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] != '%') {
            percorso += uri[i];
            continue;
        }
        if (i + 2 >= uri.size()) return std::nullopt;
        const int alta = cifra_esadecimale(uri[i + 1]), bassa = cifra_esadecimale(uri[i + 2]);
        if (alta < 0 || bassa < 0) return std::nullopt;
        percorso += static_cast<char>(alta * 16 + bassa);
        i += 2;
    }
#ifdef _WIN32
    // file:///C:/x is C:/x on Windows.
    if (percorso.size() >= 3 && percorso[0] == '/' && percorso[2] == ':') percorso.erase(0, 1);
#endif
    return percorso;
}

std::string uri_da_percorso(std::string_view percorso) {
    std::string uri = "file://";
#ifdef _WIN32
    // C:/x is file:///C:/x; a path that begins with a slash has its own.
    if (!percorso.starts_with('/') && !percorso.starts_with('\\')) uri += '/';
#endif
    return uri + percorso_codificato(percorso);
}

std::string percorso_codificato(std::string_view percorso) {
    std::string uri;
    for (std::size_t i = 0; i < percorso.size(); ++i) {
        const auto u = static_cast<unsigned char>(percorso[i] == '\\' ? '/' : percorso[i]);
        // A drive's colon (C:) stands as it is.
        if (non_riservato(u) || (u == ':' && i == 1)) {
            uri += static_cast<char>(u);
        } else {
            uri += '%';
            uri += "0123456789ABCDEF"[u >> 4];
            uri += "0123456789ABCDEF"[u & 15];
        }
    }
    return uri;
}

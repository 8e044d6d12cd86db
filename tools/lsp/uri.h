#pragma once

#include <optional>
#include <string>
#include <string_view>

// A file: URI as a path of the system (UTF-8), and back. Nothing for a URI
// of another scheme or with a broken escape.
std::optional<std::string> percorso_da_uri(std::string_view uri);
std::string uri_da_percorso(std::string_view percorso);
// A path with every byte but the unreserved ones, '/' and a drive's colon
// percent-encoded, as a URI's path or fragment holds it.
std::string percorso_codificato(std::string_view percorso);

#pragma once

#include <optional>
#include <string>
#include <string_view>

// A file: URI as a path of the system (UTF-8), and back. Nothing for a URI
// of another scheme or with a broken escape.
std::optional<std::string> percorso_da_uri(std::string_view uri);
std::string uri_da_percorso(std::string_view percorso);

// Writes the language reference into the guide, between its two marker
// lines, from the table:
//   scrivi_guida docs/AUTHORING.md
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "language/riferimento.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: scrivi_guida AUTHORING.md\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string guida((std::istreambuf_iterator<char>(in)), {});
    const auto inizio = guida.find(inizio_riferimento);
    const auto fine = guida.find(fine_riferimento);
    if (!in || inizio == std::string::npos || fine == std::string::npos || fine < inizio) {
        std::cerr << "error: " << argv[1] << " has no reference markers\n";
        return 1;
    }
    const std::size_t dopo = inizio + std::string(inizio_riferimento).size();
    guida.replace(dopo, fine - dopo, "\n\n" + testo_riferimento());
    std::ofstream(argv[1], std::ios::binary | std::ios::trunc) << guida;
    return 0;
}

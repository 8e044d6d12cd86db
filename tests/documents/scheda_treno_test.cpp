#include "documents/scheda_treno.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string riga_vuota = " |     |     |          |     |                            |                |     |";
const std::string regola = " |_____|_____|__________|_____|____________________________|________________|_____|";

TEST(SchedaTreno, GrigliaACelleRegolari) {
    const auto& righe = righe_scheda();
    const std::size_t larghezze[] = {5, 5, 10, 5, 28, 16, 5};
    std::vector<std::size_t> barre = {1};
    for (const auto l : larghezze) {
        barre.push_back(barre.back() + l + 1);
    }
    for (std::size_t i = 13; i <= 47; ++i) {
        SCOPED_TRACE(i);
        const auto& riga = righe[i];
        ASSERT_EQ(riga.size(), barre.back() + 1);
        EXPECT_EQ(riga[0], ' ');
        const bool regola_riga = i == 15 || i == 26 || i == 47;
        for (std::size_t c = 1; c < riga.size(); ++c) {
            const bool su_barra = std::find(barre.begin(), barre.end(), c) != barre.end();
            EXPECT_EQ(riga[c] == '|', su_barra) << "colonna " << c;
            if (regola_riga && !su_barra) {
                EXPECT_EQ(riga[c], '_') << "colonna " << c;
            }
        }
    }
}

TEST(SchedaTreno, LunghezzeESpaziFinali) {
    const auto& righe = righe_scheda();
    const std::pair<std::size_t, std::size_t> lunghezze[] = {
        {2, 82}, {3, 83}, {4, 83}, {5, 83}, {6, 83}, {7, 56}, {8, 64}, {9, 57}, {10, 57}, {12, 82},
    };
    for (const auto& [indice, lunghezza] : lunghezze) {
        EXPECT_EQ(righe[indice].size(), lunghezza) << "riga " << indice;
    }
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const auto fine = righe[i].find_last_not_of(' ');
        const std::size_t spazi = righe[i].size() - (fine == std::string::npos ? 0 : fine + 1);
        EXPECT_EQ(spazi, i == 8 ? 7u : 0u) << "riga " << i;
    }
}

}  // namespace

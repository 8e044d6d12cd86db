#include "output/byte_le.h"

#include <gtest/gtest.h>

#include <bit>
#include <utility>
#include <vector>

#include "output/file_binari.h"
#include "output/lettura_binari.h"

namespace {

// The same little-endian bytes whatever the largest block, handed on in
// whole blocks but the last: scalars and runs of tagged reals mixed, with
// pairs that straddle a block's end.
TEST(ByteLe, StessiByteInBlocchiInteriQualunqueIlMassimo) {
    std::vector<double> valori(300000);
    for (std::size_t i = 0; i < valori.size(); ++i) valori[i] = static_cast<double>(i) * 0.5 - 7.25;
    std::string atteso;
    auto metti = [&](std::uint64_t v, int byte) {
        for (int b = 0; b < byte; ++b) atteso += static_cast<char>((v >> (8 * b)) & 0xFFu);
    };
    metti(0x12, 1);
    metti(0xBEEF, 2);
    for (double v : valori) {
        metti(5, 2);
        metti(std::bit_cast<std::uint64_t>(v), 8);
    }
    metti(static_cast<std::uint32_t>(-3), 4);

    for (std::size_t massimo :
         {std::size_t{256}, byte_le::blocco_usuale, std::size_t{100003}, byte_le::blocco_grande}) {
        SCOPED_TRACE(massimo);
        std::vector<std::string> blocchi;
        {
            const scrittore_blocchi scrivi = [&](std::string_view b) { blocchi.emplace_back(b); };
            byte_le out(scrivi, massimo);
            out.scrivi(std::uint8_t{0x12});
            out.scrivi(std::uint16_t{0xBEEF});
            out.scrivi(std::uint16_t{5}, valori);
            out.scrivi(std::int32_t{-3});
            out.svuota();
        }
        std::string scritti;
        for (std::size_t b = 0; b < blocchi.size(); ++b) {
            if (b + 1 < blocchi.size()) {
                EXPECT_EQ(blocchi[b].size(), massimo) << b;
            }
            scritti += blocchi[b];
        }
        EXPECT_TRUE(scritti == atteso);
    }
}

// A long route's plan goes in large blocks, a short one's in the usual ones;
// either reads back as the plan it was.
TEST(ByteLe, PlanimetriaLungaInBlocchiGrandi) {
    for (auto [metri, blocco] : {std::pair{std::int64_t{20000}, byte_le::blocco_usuale},
                                 std::pair{std::int64_t{200000}, byte_le::blocco_usuale},
                                 std::pair{std::int64_t{300000}, byte_le::blocco_grande}}) {
        SCOPED_TRACE(metri);
        planimetria_percorso pianta;
        pianta.crea(metri);
        pianta(0, 1) = valore_planimetria::da_intero(1);
        pianta.prenota_passi(2, metri - 2);
        std::vector<std::size_t> misure;
        std::string scritti;
        codifica_planimetria_a_blocchi(pianta.vista(), [&](std::string_view b) {
            misure.push_back(b.size());
            scritti += b;
        });
        ASSERT_GE(misure.size(), 2u);
        EXPECT_EQ(misure.front(), blocco);
        EXPECT_EQ(scritti.size(), byte_planimetria(pianta.vista()));
        EXPECT_EQ(decodifica_planimetria(scritti).elementi, pianta.elementi);
    }
}

}  // namespace

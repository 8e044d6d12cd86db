#include "platform/memoria_azzerata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// A block comes zeroed, whether it is mapped (large) or from the heap
// (small), and even where a block just written and given back stood: its
// owners size fresh vectors and never write the zeros.
TEST(MemoriaAzzerata, OgniBloccoArrivaAzzerato) {
    for (const std::size_t byte : {std::size_t{4096}, std::size_t{5} << 20}) {
        SCOPED_TRACE(byte);
        for (int volta = 0; volta < 2; ++volta) {
            std::vector<unsigned char, allocatore_azzerato<unsigned char>> blocco(byte);
            ASSERT_TRUE(std::all_of(blocco.begin(), blocco.end(), [](unsigned char b) { return b == 0; })) << volta;
            std::fill(blocco.begin(), blocco.end(), static_cast<unsigned char>(0xA5));
        }
    }
}

}  // namespace

#include "platform/memoria_azzerata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// A block comes zeroed, whether it is mapped (large) or from the heap
// (small), and even where a block just written and given back stood: the
// zeros are never written.
TEST(MemoriaAzzerata, OgniBloccoArrivaAzzerato) {
    for (const std::size_t byte : {std::size_t{4096}, std::size_t{5} << 20}) {
        SCOPED_TRACE(byte);
        for (int volta = 0; volta < 2; ++volta) {
            vettore_azzerato<unsigned char> blocco(byte);
            const std::span<unsigned char> byte_blocco = blocco;
            ASSERT_TRUE(std::all_of(byte_blocco.begin(), byte_blocco.end(), [](unsigned char b) { return b == 0; }))
                << volta;
            std::fill(byte_blocco.begin(), byte_blocco.end(), static_cast<unsigned char>(0xA5));
        }
    }
}

}  // namespace

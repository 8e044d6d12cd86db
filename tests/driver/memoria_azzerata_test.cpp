#include "driver/memoria_azzerata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// A block comes zeroed, and taking its pages ahead changes no byte, neither
// those written before nor the zeros, whether the block is mapped (large) or
// from the heap (small).
TEST(MemoriaAzzerata, PrepararneLePagineNonCambiaUnByte) {
    for (const std::size_t byte : {std::size_t{4096}, std::size_t{5} << 20}) {
        SCOPED_TRACE(byte);
        std::vector<unsigned char, allocatore_azzerato<unsigned char>> blocco(byte);
        std::vector<std::size_t> scritti{0, 1, byte / 2, byte - 1};
        if (byte > 4096) scritti.insert(scritti.end(), {4095, 4096});  // the first page's end and the next's start
        for (std::size_t i : scritti) blocco[i] = static_cast<unsigned char>(1 + i % 251);
        prepara_pagine(blocco.data(), blocco.size());
        for (std::size_t i = 0; i < byte; i += 1 + i % 4093) {
            const bool scritto = std::find(scritti.begin(), scritti.end(), i) != scritti.end();
            ASSERT_EQ(blocco[i], scritto ? 1 + i % 251 : 0) << i;
        }
        for (std::size_t i : scritti) EXPECT_EQ(blocco[i], 1 + i % 251) << i;
    }
}

}  // namespace

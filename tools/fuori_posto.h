#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Which rows of a file stand out of their plain place: those outside one
// longest run of rows, in file order, whose plain ranks never go down; of
// such runs, the one that keeps the earlier rows, so that a row stepping
// back is the one out of place. A row of rank -1 is left out of the run (and
// so counted out of place). The run is found by patience sorting, from the
// last row back, so that thousands of signals cost little.
inline std::vector<bool> fuori_posto(const std::vector<std::int64_t>& ranghi) {
    const std::size_t n = ranghi.size();
    std::vector<std::size_t> code;      // the row that starts the best run of each length
    std::vector<std::size_t> dopo(n, n);  // the row after each in its run
    for (std::size_t i = n; i-- > 0;) {
        if (ranghi[i] < 0) continue;
        // From the back, a run's ranks never go up.
        const auto dove = std::upper_bound(code.begin(), code.end(), -ranghi[i],
                                           [&](std::int64_t r, std::size_t k) { return r < -ranghi[k]; });
        if (dove != code.begin()) dopo[i] = *(dove - 1);
        if (dove == code.end())
            code.push_back(i);
        else
            *dove = i;
    }
    std::vector<bool> fuori(n, true);
    for (std::size_t i = code.empty() ? n : code.back(); i < n; i = dopo[i]) fuori[i] = false;
    return fuori;
}

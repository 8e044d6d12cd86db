#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "model/modello.h"

// The code abatement points that rows placed, by cell, with the value each
// row writes (0 for a point without a value): every point the cell post-pass
// does not place by itself. A point of its value 180 outside the reach of
// every restriction and warning board is a row's; within, the points of 180
// that must be rows for the pass to place the others where they are stored
// are searched for, around each first difference, by running the pass alone
// over that stretch, a bounded number of times.
std::map<std::int64_t, std::int64_t> abbattimenti_scritti(const std::vector<cella>& celle);

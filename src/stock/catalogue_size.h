// The size of the product catalogue MPRO, which the progress displays of a duplication run
// measure the products read against.
#pragma once

#include <cstdint>

namespace vx::stock {

// The number of products in MPRO (its own statement, committed at once). Database failures
// stop the program through the statement layer (VxError 1060).
std::int64_t catalogueSize();

}  // namespace vx::stock

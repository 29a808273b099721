// The row loop that every driver's bulk load shares: rows asked of the caller one by one and
// checked for width, each handed to the driver's own step that sends it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/dblib/driver.h"

namespace vx::platform::dblib {

// Asks `nextRow` for rows until it answers false, each time with `columnCount` NULL values to
// fill (by index, or built anew), and passes each row to `send`. Throws DbFailure, with
// `detail` as its detail, for a row that comes back with another number of values.
void forEachBulkRow(std::size_t columnCount,
                    const std::function<bool(std::vector<ParamValue>&)>& nextRow,
                    const std::string& detail,
                    const std::function<void(const std::vector<ParamValue>&)>& send);

}  // namespace vx::platform::dblib

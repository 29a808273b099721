// The bulk-load row loop.
#include "platform/dblib/bulk_rows.h"

namespace vx::platform::dblib {

void forEachBulkRow(std::size_t columnCount,
                    const std::function<bool(std::vector<ParamValue>&)>& nextRow,
                    const std::string& detail,
                    const std::function<void(const std::vector<ParamValue>&)>& send) {
    std::vector<ParamValue> row;
    std::size_t rowNumber = 0;
    for (;;) {
        // The row is reset to columnCount NULL values before each call, so nothing carries over
        // from the previous row and indices the callback leaves unset are sent as NULL.
        row.assign(columnCount, std::monostate{});
        if (!nextRow(row))
            return;
        // Counts from 1, so a third row of 4 values for 5 columns is reported as "Row 3 has 4
        // values for 5 columns."
        ++rowNumber;
        if (row.size() != columnCount) {
            throw DbFailure(native::kGeneric,
                            "Row " + std::to_string(rowNumber) + " has " +
                                std::to_string(row.size()) + " values for " +
                                std::to_string(columnCount) + " columns.",
                            detail);
        }
        send(row);
    }
}

}  // namespace vx::platform::dblib

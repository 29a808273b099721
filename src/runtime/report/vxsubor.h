// VXSUBOR: sorting of a grid bound to a table of the local database by one of its columns. The
// table keeps its rows' order in the field "VX SF LINE", which its index "VX KEY" follows;
// sorting renumbers that field in the order of the column and shows the table by "VX KEY"
// again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/localdb/local_database.h"

#include "runtime/report/local_table_model.h"

class QTableView;

namespace vx::runtime {

class VXSUBOR {
public:
    // The local database of the table.
    void SubBase(platform::localdb::LocalDatabase* base) { m_base = base; }
    platform::localdb::LocalDatabase* SubBase() const { return m_base; }

    // The table's name.
    void SubTName(const std::string& name) { m_table = name; }
    const std::string& SubTName() const { return m_table; }

    // The grid; its column count sizes the per-column flags (direction and index made), all
    // cleared.
    void SubControl(QTableView* grid);
    QTableView* SubControl() const { return m_grid; }

    // Sorts the grid by column `ColIndex` of `SubTable` (the grid's rows over SubTName).
    // `Sord`, when given, sets the column's direction (0 ascending, 1 descending). A memo column
    // (type 12) or an empty table is left alone. The first time a column is sorted an index
    // named after it is added to the table. The rows' "VX SF LINE" is then numbered from 0 in
    // that index's order, descending or ascending, all at once (a failure leaves every row's
    // number as it was); the column's direction turns for the next call; and the grid shows
    // the table by "VX KEY" again.
    void Reorder(LocalTableModel& SubTable, std::int16_t ColIndex,
                 std::optional<std::int16_t> Sord = std::nullopt);

    // The direction the next sort of `column` takes (0 ascending, 1 descending).
    std::int16_t direction(int column) const;

private:
    platform::localdb::LocalDatabase* m_base = nullptr;
    std::string m_table;
    QTableView* m_grid = nullptr;
    std::vector<std::int16_t> m_descending;
    std::vector<bool> m_indexed;
};

}  // namespace vx::runtime

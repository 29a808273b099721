/*
 * Sorts a grid's table by one column. SubControl sizes two per-column flags, the next direction
 * and whether an index was made, from the grid model's column count. Reorder adds an index named
 * after the column the first time it is sorted. It then renumbers the sort-line field in that
 * index's order inside a savepoint, turns the column's direction and sets the model back to the
 * key index. Both SubBase and SubControl must be set first, or Reorder returns at once.
 */
#include "runtime/report/vxsubor.h"

#include <QAbstractItemModel>
#include <QTableView>

#include "runtime/system/temp_database.h"

namespace vx::runtime {
namespace {

namespace localdb = platform::localdb;

}  // namespace

// A null grid or model gives zero columns, so every later Reorder fails its column check and does
// nothing. Calling it again clears all directions and index flags.
void VXSUBOR::SubControl(QTableView* grid) {
    m_grid = grid;
    const int columns =
        grid != nullptr && grid->model() != nullptr ? grid->model()->columnCount() : 0;
    m_descending.assign(static_cast<std::size_t>(columns), 0);
    m_indexed.assign(static_cast<std::size_t>(columns), false);
}

// A column outside the flags answers 0 (ascending).
std::int16_t VXSUBOR::direction(int column) const {
    return column >= 0 && column < static_cast<int>(m_descending.size())
               ? m_descending[static_cast<std::size_t>(column)]
               : 0;
}

void VXSUBOR::Reorder(LocalTableModel& SubTable, std::int16_t ColIndex,
                      std::optional<std::int16_t> Sord) {
    // On this early return nothing changes, not even the model's index.
    if (m_base == nullptr || ColIndex < 0 ||
        ColIndex >= static_cast<std::int16_t>(m_descending.size())) {
        return;
    }
    const auto column = static_cast<std::size_t>(ColIndex);
    // Sord is stored even when the sort is then skipped, so it still decides the next call's
    // direction.
    if (Sord) {
        m_descending[column] = *Sord != 0 ? 1 : 0;
    }
    const std::string field = SubTable.fieldName(ColIndex);
    const localdb::FieldType type = SubTable.fieldType(ColIndex);
    try {
        // This return leaves Reorder entirely, so a memo column or empty table also skips
        // setTableIndex and keeps its direction unturned.
        if (field.empty() || type == localdb::FieldType::Memo || SubTable.recordCount() == 0) {
            return;
        }
        // The flag is set only after LocalAddIndex succeeds, so a failed index is tried again next
        // time.
        if (!m_indexed[column]) {
            LocalAddIndex(*m_base, m_table, field, {field}, false, false);
            m_indexed[column] = true;
        }
        const std::string table = localdb::quotedIdentifier(m_table);
        const std::string line = localdb::quotedIdentifier(kSortLineField);
        const char* direction = m_descending[column] != 0 ? " DESC" : " ASC";
        std::string order;
        // Each key of the column's index sorts in the chosen direction, text keys
        // case-insensitively, and rowid breaks ties. For a descending text column Name the order
        // reads Name COLLATE NOCASE DESC, rowid DESC.
        for (const std::string& key : m_base->indexFields(m_table, field)) {
            order += localdb::quotedIdentifier(key) +
                     (type == localdb::FieldType::Text ? " COLLATE NOCASE" : "") + direction + ", ";
        }
        order += std::string("rowid") + direction;
        // Numbered below 0 first and turned over after, so that no two rows ever share a number
        // on the way (the key index may be unique).
        m_base->execute("SAVEPOINT vx_reorder");
        try {
            m_base->execute("UPDATE " + table + " SET " + line +
                            " = -1 - o.n FROM (SELECT rowid "
                            "AS r, row_number() OVER (ORDER BY " +
                            order + ") - 1 AS n FROM " + table + ") AS o WHERE " + table +
                            ".rowid = o.r");
            // With three rows numbered -1, -2, -3, the statement yields -1-(-1)=0, -1-(-2)=1 and
            // -1-(-3)=2.
            m_base->execute("UPDATE " + table + " SET " + line + " = -1 - " + line);
            m_base->execute("RELEASE vx_reorder");
        } catch (const localdb::LocalDatabaseError&) {
            // The savepoint is rolled back and then released before the error goes on to the outer
            // catch. This leaves every row's number as it was and the direction unturned.
            m_base->execute("ROLLBACK TO vx_reorder");
            m_base->execute("RELEASE vx_reorder");
            throw;
        }
        // Turning only after success means that a first call at 0 sorts ascending and the next
        // call without Sord sorts descending.
        m_descending[column] = m_descending[column] != 0 ? 0 : 1;
    } catch (const localdb::LocalDatabaseError&) {
        // A table that cannot be sorted keeps its order.
    }
    // Reached after a successful sort or after a caught database error.
    SubTable.setTableIndex(kKeyIndex);
}

}  // namespace vx::runtime

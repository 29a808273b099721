// A grid's view of a table of the local database: one column per field, the rows in the order
// of the table's current index (a table-type recordset), read a block at a time as the grid
// scrolls, and cells written back to the table as they are edited.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QVariant>

#include "platform/localdb/local_database.h"

namespace vx::runtime {

// The field of a grid's table that holds each row's place, and the table's index that follows
// it.
inline constexpr char kSortLineField[] = "VX SF LINE";
inline constexpr char kKeyIndex[] = "VX KEY";

class LocalTableModel : public QAbstractTableModel {
public:
    // The table `table` of `database`, which must outlive the model, in the order of its index
    // "VX KEY" when it has one.
    LocalTableModel(platform::localdb::LocalDatabase& database, std::string table,
                    QObject* parent = nullptr);

    const std::string& table() const { return m_table; }
    std::string fieldName(int column) const;
    platform::localdb::FieldType fieldType(int column) const;

    // The index the rows are ordered by (its fields, then the order rows were added); a name
    // the table has no index of orders them as they were added. Reads the rows again.
    void setTableIndex(const std::string& name);
    const std::string& tableIndex() const { return m_index; }

    // The table's rows now, counted in the table.
    std::int64_t recordCount() const;

    // Reads the table's fields again, and its rows from the first block.
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Row {
        std::int64_t rowid = 0;
        std::vector<QVariant> values;
    };

    void readFields();

    platform::localdb::LocalDatabase& m_database;
    std::string m_table;
    std::string m_index;
    std::string m_orderBy;
    std::vector<platform::localdb::FieldDef> m_fields;
    std::vector<Row> m_rows;
    bool m_more = true;
};

}  // namespace vx::runtime

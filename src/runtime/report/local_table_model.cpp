/*
 * Shows a table of the local database in a Qt grid, reading rows lazily in blocks of kBlockRows
 * through LIMIT/OFFSET, ordered by the chosen index's fields and then rowid. Each cached Row keeps
 * its rowid, so an edit is written back with an UPDATE on that rowid and the cell is then read
 * again from the table. setTableIndex and refresh reset the model and load the first block, and
 * Qt's canFetchMore/fetchMore load the rest as the grid scrolls. variantOf and valueOf carry
 * values between the database's LocalValue variant and QVariant.
 */
#include "runtime/report/local_table_model.h"

#include <variant>

namespace vx::runtime {
namespace {

namespace localdb = platform::localdb;

// Rows per SELECT; a block shorter than this marks the end of the table.
constexpr int kBlockRows = 256;

// Any other alternative gives an invalid QVariant.
QVariant variantOf(const localdb::LocalValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return QVariant::fromValue<qlonglong>(*number);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return QString::fromStdString(*text);
    }
    return {};
}

// The field's type, not the QVariant's, chooses the stored form: the text "12" edited into a
// Double field is stored as 12.0, and a Date as a double. Every unlisted type is stored as a
// 64-bit integer, so a text that is no number becomes 0 there.
localdb::LocalValue valueOf(const QVariant& value, localdb::FieldType type) {
    if (value.isNull() || !value.isValid()) {
        return std::monostate{};
    }
    switch (type) {
        case localdb::FieldType::Text:
        case localdb::FieldType::Memo:
            return value.toString().toStdString();
        case localdb::FieldType::Single:
        case localdb::FieldType::Double:
        case localdb::FieldType::Currency:
        case localdb::FieldType::Date:
            return value.toDouble();
        default:
            return static_cast<std::int64_t>(value.toLongLong());
    }
}

}  // namespace

LocalTableModel::LocalTableModel(localdb::LocalDatabase& database, std::string table,
                                 QObject* parent)
    : QAbstractTableModel(parent), m_database(database), m_table(std::move(table)) {
    readFields();
    // setTableIndex also reads the rows, so the model holds its first block once constructed.
    setTableIndex(kKeyIndex);
}

void LocalTableModel::readFields() {
    m_fields = m_database.fields(m_table);
}

std::string LocalTableModel::fieldName(int column) const {
    // A column out of range gives an empty name instead of indexing past m_fields.
    return column >= 0 && column < columnCount() ? m_fields[static_cast<std::size_t>(column)].name
                                                 : std::string();
}

localdb::FieldType LocalTableModel::fieldType(int column) const {
    return column >= 0 && column < columnCount() ? m_fields[static_cast<std::size_t>(column)].type
                                                 : localdb::FieldType::Text;
}

// An index on fields A and B gives the order A, B, rowid (each quoted by quotedIdentifier); an
// index without fields orders by rowid alone. The trailing rowid makes the order total, so
// successive OFFSET blocks neither repeat nor skip rows whose keys are equal.
void LocalTableModel::setTableIndex(const std::string& name) {
    m_index = name;
    m_orderBy.clear();
    for (const std::string& field : m_database.indexFields(m_table, name)) {
        m_orderBy += localdb::quotedIdentifier(field) + ", ";
    }
    m_orderBy += "rowid";
    refresh();
}

std::int64_t LocalTableModel::recordCount() const {
    localdb::LocalStatement count(m_database,
                                  "SELECT count(*) FROM " + localdb::quotedIdentifier(m_table));
    count.step();
    const localdb::LocalValue value = count.value(0);
    // A count that does not come back as an integer gives 0.
    return std::holds_alternative<std::int64_t>(value) ? std::get<std::int64_t>(value) : 0;
}

void LocalTableModel::refresh() {
    // Fields are read again inside the reset, so views see the new columns together with the
    // emptied rows.
    beginResetModel();
    readFields();
    m_rows.clear();
    // Set before the fetch below, which returns at once while it is false.
    m_more = true;
    endResetModel();
    fetchMore(QModelIndex());  // the first block, as a grid shows at once
}

int LocalTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int LocalTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QVariant LocalTableModel::data(const QModelIndex& index, int role) const {
    // Only the display and edit roles carry the value, and rows not fetched yet are out of range.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) ||
        index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    return m_rows[static_cast<std::size_t>(index.row())]
        .values[static_cast<std::size_t>(index.column())];
}

QVariant LocalTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columnCount()) {
        return QString::fromStdString(m_fields[static_cast<std::size_t>(section)].name);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool LocalTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount()) {
        return false;
    }
    Row& row = m_rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    // The update and the read share one try: if either throws, the cached value stays and no
    // dataChanged is emitted.
    try {
        localdb::LocalStatement update(m_database,
                                       "UPDATE " + localdb::quotedIdentifier(m_table) + " SET " +
                                           localdb::quotedIdentifier(m_fields[column].name) +
                                           " = ? WHERE rowid = ?");
        update.bind(1, valueOf(value, m_fields[column].type));
        update.bind(2, row.rowid);
        update.step();
        // The cell is read back rather than set from `value`, so the grid shows what the table
        // actually stored after conversion, such as 0 for text put into an integer field.
        localdb::LocalStatement read(
            m_database, "SELECT " + localdb::quotedIdentifier(m_fields[column].name) + " FROM " +
                            localdb::quotedIdentifier(m_table) + " WHERE rowid = ?");
        read.bind(1, row.rowid);
        if (read.step()) {
            row.values[column] = variantOf(read.value(0));
        }
    } catch (const localdb::LocalDatabaseError&) {
        return false;  // the table refused the value; the cell keeps its own
    }
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags LocalTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool LocalTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_more;
}

void LocalTableModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !m_more) {
        return;
    }
    // rowid comes first, so result column 0 is the row's id and result columns 1 onwards map to
    // fields 0 onwards.
    std::string columns = "rowid";
    for (const localdb::FieldDef& field : m_fields) {
        columns += ", " + localdb::quotedIdentifier(field.name);
    }
    std::vector<Row> block;
    try {
        localdb::LocalStatement select(
            m_database, "SELECT " + columns + " FROM " + localdb::quotedIdentifier(m_table) +
                            " ORDER BY " + m_orderBy + " LIMIT ? OFFSET ?");
        select.bind(1, std::int64_t{kBlockRows});
        // The offset is the number of rows already held: after two blocks the third SELECT starts
        // at 512.
        select.bind(2, static_cast<std::int64_t>(m_rows.size()));
        while (select.step()) {
            Row row;
            const localdb::LocalValue id = select.value(0);
            // A rowid that is not an integer is kept as 0.
            row.rowid = std::holds_alternative<std::int64_t>(id) ? std::get<std::int64_t>(id) : 0;
            for (int column = 1; column < select.columnCount(); ++column) {
                row.values.push_back(variantOf(select.value(column)));
            }
            block.push_back(std::move(row));
        }
    } catch (const localdb::LocalDatabaseError&) {
        block.clear();  // a table that cannot be read shows no more rows
    }
    // A full block means more may follow; a short or empty one, failed reads included, ends
    // fetching. A table of exactly 512 rows therefore needs one extra, empty read to learn it is
    // done.
    m_more = block.size() == static_cast<std::size_t>(kBlockRows);
    if (block.empty()) {
        return;
    }
    // The inserted range runs from the first to the last new row: with 256 held and 100 read, rows
    // 256 to 355.
    beginInsertRows(QModelIndex(), rowCount(), rowCount() + static_cast<int>(block.size()) - 1);
    for (Row& row : block) {
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

}  // namespace vx::runtime

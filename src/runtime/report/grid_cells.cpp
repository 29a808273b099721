/*
 * Adds grid behaviours on top of QTableView. It can give one column its own font through an item
 * delegate keyed by columnStyleName. It can switch the grid's fonts to a writing system chosen by
 * a character-set number. It can export the visible columns as an HTML table placed inside a
 * template page. It can also select the text of an open cell editor, and scroll or step the
 * current cell. Several of these call fetchRowsTo first, so that rows the model has not loaded yet
 * can still be reached.
 */
#include "runtime/report/grid_cells.h"

#include <map>
#include <optional>

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QFile>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QSaveFile>
#include <QStyledItemDelegate>
#include <QTableView>

#include "platform/os/system_info.h"
#include "platform/os/windows_path.h"
#include "platform/report/html_page.h"

namespace vx::runtime {
namespace {

constexpr char kGridMarker[] = "<!--VXGRID-->";
constexpr char kDefaultTemplate[] = "vxtpl.htm";
constexpr char kEnd[] = "\r\n";

// The fonts of the columns that have a style of their own, applied as the cells are painted.
class ColumnStyles : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    const QFont* font(int column) const {
        // Fonts are stored under the column's style name, so the key always goes through
        // columnStyleName.
        const auto found = m_fonts.find(columnStyleName(column));
        return found == m_fonts.end() ? nullptr : &found->second;
    }
    void setFont(int column, const QFont& font) { m_fonts[columnStyleName(column)] = font; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const QFont* own = font(index.column())) {
            option->font = *own;
            // The metrics are replaced too, so sizing and eliding use the column's own font.
            option->fontMetrics = QFontMetrics(*own);
        }
    }

private:
    std::map<std::string, QFont> m_fonts;
};

ColumnStyles* stylesOf(QTableView& grid, bool make) {
    auto* styles = dynamic_cast<ColumnStyles*>(grid.itemDelegate());
    // With make set, this replaces whatever delegate the grid had. The grid is the new delegate's
    // parent. With make unset, a grid that never had a column font set gets nullptr.
    if (styles == nullptr && make) {
        styles = new ColumnStyles(&grid);
        grid.setItemDelegate(styles);
    }
    return styles;
}

std::optional<QFontDatabase::WritingSystem> writingSystemOf(std::int32_t charset) {
    switch (charset) {
        // Several character-set numbers map to Latin. Numbers not listed here give nothing, so
        // setGridCharset refuses them.
        case 0:
        case 162:
        case 186:
        case 238:
            return QFontDatabase::Latin;
        case 2:
            return QFontDatabase::Symbol;
        case 128:
            return QFontDatabase::Japanese;
        case 129:
            return QFontDatabase::Korean;
        case 134:
            return QFontDatabase::SimplifiedChinese;
        case 136:
            return QFontDatabase::TraditionalChinese;
        case 161:
            return QFontDatabase::Greek;
        case 163:
            return QFontDatabase::Vietnamese;
        case 177:
            return QFontDatabase::Hebrew;
        case 178:
            return QFontDatabase::Arabic;
        case 204:
            return QFontDatabase::Cyrillic;
        case 222:
            return QFontDatabase::Thai;
        default:
            return std::nullopt;
    }
}

// `font` with a family that writes `system`; nothing when no family does.
std::optional<QFont> writingIn(QFont font, QFontDatabase::WritingSystem system) {
    // Checks the family the font actually resolves to, not the one requested.
    if (QFontDatabase::writingSystems(QFontInfo(font).family()).contains(system)) {
        return font;
    }
    const QStringList families = QFontDatabase::families(system);
    if (families.isEmpty()) {
        return std::nullopt;
    }
    // Keeps the size and styles of `font` and changes only the family, to the first one the
    // database lists for the system.
    font.setFamily(families.first());
    return font;
}

// Loads every row of the grid's model, so that the rows past those read so far exist.
void fetchRowsTo(QAbstractItemModel& model, int row) {
    // Stops as soon as `row` exists, or when the model can fetch no more. A row past the end
    // therefore leaves all rows loaded.
    while (row >= model.rowCount() && model.canFetchMore(QModelIndex())) {
        model.fetchMore(QModelIndex());
    }
}

std::filesystem::path templatePath(std::string_view name) {
    std::string file(name);
    // An empty name, or one made only of blanks, falls back to the default template.
    if (file.find_first_not_of(' ') == std::string::npos) {
        file = kDefaultTemplate;
    }
    if (file.find_first_of("\\/") == std::string::npos) {
        // A bare file name is looked up next to the executable; for example, "report.htm" becomes
        // the executable folder / "report.htm". A name containing a slash or backslash is used as
        // a path.
        return platform::os::executableFolder() / file;
    }
    return platform::os::toNativePath(file);
}

std::string cellText(const QVariant& value) {
    return platform::report::htmlEscaped(value.toString().toStdString());
}

}  // namespace

bool selectCellText(QTableView& grid) {
    // The editor of a cell is a child of the grid's viewport, shown while the cell is edited.
    for (QWidget* child : grid.viewport()->findChildren<QWidget*>()) {
        // Hidden children, such as editors of cells no longer being edited, are skipped.
        if (!child->isVisibleTo(grid.viewport())) {
            continue;
        }
        if (auto* line = qobject_cast<QLineEdit*>(child)) {
            line->selectAll();
            return true;
        }
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(child)) {
            spin->selectAll();
            return true;
        }
    }
    return false;
}

bool setGridCharset(QTableView& grid, std::int32_t charset) {
    const std::optional<QFontDatabase::WritingSystem> system = writingSystemOf(charset);
    if (!system) {
        return false;
    }
    // The grid's own font must find a family for the system. If it cannot, nothing changes and the
    // result is false.
    const std::optional<QFont> font = writingIn(grid.font(), *system);
    if (!font) {
        return false;
    }
    grid.setFont(*font);
    for (QHeaderView* header : {grid.horizontalHeader(), grid.verticalHeader()}) {
        // The headers are changed only where a family is found; a header with none keeps its font.
        if (const std::optional<QFont> headerFont = writingIn(header->font(), *system)) {
            header->setFont(*headerFont);
        }
    }
    return true;
}

bool exportGrid(QTableView& grid, std::string_view file, std::string_view templateFile) {
    QAbstractItemModel* model = grid.model();
    if (model == nullptr) {
        return false;
    }
    // This bare page is used when the template cannot be opened. The table then replaces its
    // marker.
    std::string page = std::string("<HTML>") + kEnd + "<BODY>" + kEnd + kGridMarker + kEnd +
                       "</BODY>" + kEnd + "</HTML>" + kEnd;
    QFile pageTemplate(QString::fromStdString(templatePath(templateFile).string()));
    if (pageTemplate.open(QIODevice::ReadOnly)) {
        page = pageTemplate.readAll().toStdString();
    }
    std::size_t marker = page.find(kGridMarker);
    // A template without the marker gets the table appended after its whole text.
    if (marker == std::string::npos) {
        marker = page.size();
        page += kGridMarker;
    }
    // QSaveFile writes to a temporary file and replaces `file` only on commit, so a failed export
    // leaves an existing file as it was.
    QSaveFile out(QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size())));
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    bool written = true;
    const auto put = [&](const std::string& text) {
        // After the first short write, `written` stays false and every later write is skipped.
        written = written && out.write(text.data(), static_cast<qint64>(text.size())) ==
                                 static_cast<qint64>(text.size());
    };
    put(page.substr(0, marker));
    put(std::string("<TABLE BORDER=1>") + kEnd);
    std::string header = "<TR>";
    for (int column = 0; column < model->columnCount(); ++column) {
        // Hidden columns are left out of both the header row and the data rows, so the cells stay
        // aligned.
        if (!grid.isColumnHidden(column)) {
            header += "<TH>" + cellText(model->headerData(column, Qt::Horizontal)) + "</TH>";
        }
    }
    put(header + "</TR>" + kEnd);
    for (int row = 0; written; ++row) {
        // Rows are loaded one at a time as they are reached, so the export covers every row the
        // model can provide.
        fetchRowsTo(*model, row);
        if (row >= model->rowCount()) {
            break;
        }
        std::string line = "<TR>";
        for (int column = 0; column < model->columnCount(); ++column) {
            if (!grid.isColumnHidden(column)) {
                line += "<TD>" + cellText(model->index(row, column).data()) + "</TD>";
            }
        }
        put(line + "</TR>" + kEnd);
    }
    put(std::string("</TABLE>") + kEnd);
    // The text after the marker follows the table; the marker itself is not written.
    put(page.substr(marker + std::string(kGridMarker).size()));
    if (!written) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool sameCellValue(const QVariant& a, const QVariant& b) {
    // An invalid value and a null value both count as empty.
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull) {
        return aNull && bNull;
    }
    // Non-empty values are compared as text, so the number 1 and the string "1" are equal.
    return a.toString() == b.toString();
}

void scrollGridTo(QTableView& grid, int row, int column) {
    if (QAbstractItemModel* model = grid.model()) {
        fetchRowsTo(*model, row);
        const QModelIndex index = model->index(row, column);
        // A row or column beyond the model gives an invalid index, and nothing scrolls.
        if (index.isValid()) {
            grid.doItemsLayout();  // rows just added must be laid out to be scrolled to
            grid.scrollTo(index);
        }
    }
}

std::string columnStyleName(int column) {
    // For example, column 3 gives "SC 3" and column -1 gives "SC-1".
    return "SC" + std::string(column >= 0 ? " " : "") + std::to_string(column);
}

QVariant columnFontAttribute(QTableView& grid, int column, int attribute) {
    const ColumnStyles* styles = stylesOf(grid, false);
    const QFont* own = styles != nullptr ? styles->font(column) : nullptr;
    // A column without a font of its own reports the grid's font.
    const QFont font = own != nullptr ? *own : grid.font();
    // Attributes: 1 family, 2 point size, 3 italic, 4 bold, 5 underline, 6 strike-out. Any other
    // number gives an invalid QVariant.
    switch (attribute) {
        case 1:
            return font.family();
        case 2:
            return font.pointSizeF();
        case 3:
            return font.italic();
        case 4:
            return font.bold();
        case 5:
            return font.underline();
        case 6:
            return font.strikeOut();
        default:
            return {};
    }
}

bool setColumnFontAttribute(QTableView& grid, int column, int attribute, const QVariant& value) {
    if (attribute < 1 || attribute > 6) {
        return false;
    }
    ColumnStyles* styles = stylesOf(grid, true);
    // The change starts from the column's current font, so earlier attribute changes are kept.
    QFont font = styles->font(column) != nullptr ? *styles->font(column) : grid.font();
    switch (attribute) {
        case 1:
            font.setFamily(value.toString());
            break;
        case 2:
            font.setPointSizeF(value.toDouble());
            break;
        case 3:
            font.setItalic(value.toBool());
            break;
        case 4:
            font.setBold(value.toBool());
            break;
        case 5:
            font.setUnderline(value.toBool());
            break;
        default:
            // The range check above guarantees that attribute 6 is the only case that reaches
            // here.
            font.setStrikeOut(value.toBool());
            break;
    }
    styles->setFont(column, font);
    // The viewport is repainted so the delegate applies the new font right away.
    grid.viewport()->update();
    return true;
}

bool moveToNextColumn(QTableView& grid, bool forward) {
    QAbstractItemModel* model = grid.model();
    if (model == nullptr) {
        return false;
    }
    const int columns = model->columnCount();
    if (columns == 0) {
        return false;
    }
    const QModelIndex current = grid.currentIndex();
    int row = current.isValid() ? current.row() : 0;
    // With no current cell, the walk starts just before the first column (forward) or just after
    // the last (backward) of row 0.
    int column = current.isValid() ? current.column() : (forward ? -1 : columns);
    const int step = forward ? 1 : -1;
    for (;;) {
        column += step;
        // Leaving either edge wraps to the first column of the next row or the last column of the
        // previous row. Stepping back from row 0 gives false.
        if (column >= columns || column < 0) {
            row += step;
            if (row < 0) {
                return false;
            }
            fetchRowsTo(*model, row);
            if (row >= model->rowCount()) {
                return false;
            }
            column = forward ? 0 : columns - 1;
        }
        // Hidden columns are skipped. If every column is hidden, the walk runs through the rows
        // until it passes the end and returns false.
        if (!grid.isColumnHidden(column)) {
            break;
        }
    }
    fetchRowsTo(*model, row);
    // This covers a current row that no longer exists, and an empty model where the walk started
    // at row 0.
    if (row >= model->rowCount()) {
        return false;
    }
    grid.setCurrentIndex(model->index(row, column));
    return true;
}

}  // namespace vx::runtime

// The cell functions that reports and lists share for their grids (a QTableView): the cell
// editor's text, the fonts' character set, the export through a page template, null-aware
// comparison of cell values, scrolling to a cell, the column styles ("SC" and the column's
// number) with their font attributes, and moving to the next or previous visible column.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QVariant>

class QTableView;

namespace vx::runtime {

// Selects the whole text of the cell editor open in `grid`; false when none is open.
bool selectCellText(QTableView& grid);

// Gives the grid's fonts (cells and headers) a family that writes `charset` (0 Western,
// 2 symbol, 128 Japanese, 129 Korean, 134 simplified Chinese, 136 traditional Chinese,
// 161 Greek, 162 Turkish, 163 Vietnamese, 177 Hebrew, 178 Arabic, 186 Baltic, 204 Cyrillic,
// 222 Thai, 238 Central European) when their family does not; false for an unknown charset or
// when no family writes it.
bool setGridCharset(QTableView& grid, std::int32_t charset);

// Exports the grid's visible columns and its rows as an HTML table into `file` (a native path),
// through the page template `templateFile` (beside the program when the name has no folder;
// "vxtpl.htm" when blank): the template's marker "<!--VXGRID-->" is replaced by the table, and a
// template that cannot be read gives a plain page. Texts are escaped. False when the file
// cannot be written (it is then left as it was).
bool exportGrid(QTableView& grid, std::string_view file, std::string_view templateFile = {});

// Whether two cell values are the same: two nulls are, a null and a value are not, two values
// compare by their text.
bool sameCellValue(const QVariant& a, const QVariant& b);

// Scrolls the grid so that the cell at `row`, `column` is in sight.
void scrollGridTo(QTableView& grid, int row, int column);

// The name of a column's style: "SC" and the column's number as the runtime writes a number,
// with a leading blank for a number that is not negative ("SC 3").
std::string columnStyleName(int column);

// Font attributes of a column's style: 1 "Name", 2 "Size", 3 "Italic", 4 "Bold", 5 "Underline",
// 6 "Strikethrough". A column without a style of its own has the grid's font.
QVariant columnFontAttribute(QTableView& grid, int column, int attribute);
// Sets one; the column then has a style of its own. False for an unknown attribute.
bool setColumnFontAttribute(QTableView& grid, int column, int attribute, const QVariant& value);

// Moves the grid's current cell to the next (or previous) visible column, going on to the
// following (or preceding) row past the last (or first) column. False when there is none.
bool moveToNextColumn(QTableView& grid, bool forward = true);

}  // namespace vx::runtime

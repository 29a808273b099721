/*
 * Tests the grid helpers on a shown QTableView over a model of text cells named "row,column". The
 * helpers move the current cell across visible columns, keep font attributes per column, and
 * compare cell values with nulls kept apart. They also select the open editor's text, scroll to a
 * cell, pick a font for a character set, and export the grid as an HTML table through a page
 * template. The view is shown so that editors and visual rectangles exist.
 */
#include "runtime/report/grid_cells.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include "support/test_support.h"

namespace vx::runtime {
namespace {

// A grid of `rows` rows and four columns ("A" to "D"), cell texts "r,c".
class GridTest : public ::testing::Test {
protected:
    explicit GridTest(int rows = 3) : m_model(rows, 4) {
        // The markup in the second header lets the export test check escaping.
        m_model.setHorizontalHeaderLabels({"A", "B <b>", "C", "D"});
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < 4; ++column) {
                m_model.setItem(row, column,
                                new QStandardItem(QString("%1,%2").arg(row).arg(column)));
            }
        }
        m_grid.setModel(&m_model);
        m_grid.resize(400, 300);
        m_grid.show();
    }

    // Holds the current (row, column) in the point's x and y, not pixels.
    QPoint current() const { return {m_grid.currentIndex().row(), m_grid.currentIndex().column()}; }

    QStandardItemModel m_model;
    QTableView m_grid;
};

// With column 1 hidden, moving forward from (0,0) skips it. After the last visible column of a row
// the move wraps to the first column of the next row, and moving back wraps the other way.
TEST_F(GridTest, MovesToTheNextVisibleColumnAcrossRows) {
    m_grid.setColumnHidden(1, true);
    m_grid.setCurrentIndex(m_model.index(0, 0));
    const std::vector<QPoint> forward = {{0, 2}, {0, 3}, {1, 0}, {1, 2}};
    for (const QPoint& expected : forward) {
        ASSERT_TRUE(moveToNextColumn(m_grid, true));
        EXPECT_EQ(current(), expected);
    }
    const std::vector<QPoint> back = {{1, 0}, {0, 3}, {0, 2}, {0, 0}};
    for (const QPoint& expected : back) {
        ASSERT_TRUE(moveToNextColumn(m_grid, false));
        EXPECT_EQ(current(), expected);
    }
    EXPECT_FALSE(moveToNextColumn(m_grid, false));  // nothing before the first cell
    m_grid.setCurrentIndex(m_model.index(2, 3));
    // At either end the move fails and the current cell stays where it was.
    EXPECT_FALSE(moveToNextColumn(m_grid, true));  // nor after the last
    EXPECT_EQ(current(), QPoint(2, 3));
}

TEST_F(GridTest, ColumnStylesCarryTheirOwnFontAttributes) {
    // A space stands between "SC" and a non-negative number; a negative number's minus sign takes
    // that place.
    EXPECT_EQ(columnStyleName(3), "SC 3");
    EXPECT_EQ(columnStyleName(12), "SC 12");
    EXPECT_EQ(columnStyleName(-1), "SC-1");

    // Attribute 1 is the face, 2 the size and 4 is bold. Until a column has its own style, it
    // reads the grid's font.
    EXPECT_EQ(columnFontAttribute(m_grid, 2, 1).toString(), m_grid.font().family());
    ASSERT_TRUE(setColumnFontAttribute(m_grid, 2, 4, true));
    ASSERT_TRUE(setColumnFontAttribute(m_grid, 2, 2, 14.0));
    ASSERT_TRUE(setColumnFontAttribute(m_grid, 2, 1, "Courier New"));
    // Attribute 7 is out of range and is refused.
    EXPECT_FALSE(setColumnFontAttribute(m_grid, 2, 7, true));
    EXPECT_EQ(columnFontAttribute(m_grid, 2, 4).toBool(), true);
    EXPECT_EQ(columnFontAttribute(m_grid, 2, 2).toDouble(), 14.0);
    EXPECT_EQ(columnFontAttribute(m_grid, 2, 1).toString(), "Courier New");
    EXPECT_EQ(columnFontAttribute(m_grid, 2, 3).toBool(), false);
    EXPECT_EQ(columnFontAttribute(m_grid, 1, 4).toBool(), m_grid.font().bold());  // no own style
    // Attribute 0 gives an invalid QVariant.
    EXPECT_FALSE(columnFontAttribute(m_grid, 1, 0).isValid());
}

TEST(CellValues, CompareWithNullsApart) {
    // Null equals only null, so neither 0 nor an empty string equals it. Non-null values compare
    // as text with case kept: 12 equals "12", but "a" differs from "A".
    EXPECT_TRUE(sameCellValue(QVariant(), QVariant()));
    EXPECT_FALSE(sameCellValue(QVariant(), QVariant(0)));
    EXPECT_FALSE(sameCellValue(QVariant(QString("")), QVariant()));
    EXPECT_TRUE(sameCellValue(QVariant(12), QVariant(QString("12"))));
    EXPECT_FALSE(sameCellValue(QVariant(QString("a")), QVariant(QString("A"))));
}

TEST_F(GridTest, TheCellEditorTextIsSelectedWhole) {
    // With no editor open there is nothing to select.
    EXPECT_FALSE(selectCellText(m_grid));  // no editor open
    m_grid.setCurrentIndex(m_model.index(1, 1));
    m_grid.edit(m_model.index(1, 1));
    // Letting events run gives the editor time to appear before its text is selected.
    QApplication::processEvents();
    ASSERT_TRUE(selectCellText(m_grid));
    auto* editor = m_grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), "1,1");
}

TEST_F(GridTest, ScrollsToACell) {
    // With 500 rows, row 400 starts out well below the visible area.
    m_model.setRowCount(500);
    scrollGridTo(m_grid, 400, 2);
    QApplication::processEvents();
    const QRect cell = m_grid.visualRect(m_model.index(400, 2));
    EXPECT_TRUE(m_grid.viewport()->rect().intersects(cell));
}

TEST_F(GridTest, FontsTakeAFamilyOfTheCharacterSet) {
    // 99 is not a recognised character set.
    EXPECT_FALSE(setGridCharset(m_grid, 99));
    if (QFontDatabase::families(QFontDatabase::Cyrillic).isEmpty()) {
        GTEST_SKIP() << "no font of this machine writes Cyrillic";
    }
    // 204 selects a family that writes Cyrillic.
    ASSERT_TRUE(setGridCharset(m_grid, 204));
    EXPECT_TRUE(QFontDatabase::writingSystems(QFontInfo(m_grid.font()).family())
                    .contains(QFontDatabase::Cyrillic));
}

TEST_F(GridTest, ExportsThroughItsPageTemplate) {
    test::TempDir dir;
    m_model.item(0, 0)->setText("a & <b>");
    m_grid.setColumnHidden(3, true);
    const auto page =
        dir.write("vxtpl.htm", "<HTML><BODY><H1>Lista</H1>\r\n<!--VXGRID--></BODY></HTML>");
    const auto out = dir.path() / "grade.htm";
    ASSERT_TRUE(exportGrid(m_grid, out.string(), page.string()));
    // Hidden column 3 is left out, and both header and cell texts are escaped.
    EXPECT_EQ(test::readFile(out),
              "<HTML><BODY><H1>Lista</H1>\r\n"
              "<TABLE BORDER=1>\r\n"
              "<TR><TH>A</TH><TH>B &lt;b&gt;</TH><TH>C</TH></TR>\r\n"
              "<TR><TD>a &amp; &lt;b&gt;</TD><TD>0,1</TD><TD>0,2</TD></TR>\r\n"
              "<TR><TD>1,0</TD><TD>1,1</TD><TD>1,2</TD></TR>\r\n"
              "<TR><TD>2,0</TD><TD>2,1</TD><TD>2,2</TD></TR>\r\n"
              "</TABLE>\r\n"
              "</BODY></HTML>");
    // Without its template the table stands in a plain page; a file that cannot be written is
    // reported.
    ASSERT_TRUE(exportGrid(m_grid, out.string(), (dir.path() / "none.htm").string()));
    // Without a template the table starts a plain page of its own.
    EXPECT_EQ(test::readFile(out).rfind("<HTML>\r\n<BODY>\r\n<TABLE BORDER=1>\r\n", 0), 0u);
    // The folder "no" does not exist, so the write fails and is reported.
    EXPECT_FALSE(exportGrid(m_grid, (dir.path() / "no/x.htm").string(), page.string()));
}

}  // namespace
}  // namespace vx::runtime

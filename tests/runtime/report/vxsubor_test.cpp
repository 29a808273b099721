/*
 * Tests the reorder of a local database table shown in a grid through LocalTableModel. The table
 * has a long line-number key field, kSortLineField, that the model follows. Reorder renumbers that
 * field in the order of the chosen column and keeps an index named after the column. It also flips
 * a per-column direction, so repeated calls alternate between ascending and descending. The
 * reorder is given its database, table name and grid before any Reorder call.
 */
#include "runtime/report/vxsubor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QTableView>

#include "runtime/report/local_table_model.h"
#include "support/test_support.h"

namespace vx::runtime {
namespace {

namespace localdb = platform::localdb;

class ReorderTest : public ::testing::Test {
protected:
    // m_dir is declared before m_db, so the folder exists before the database file is created in
    // it.
    ReorderTest()
        : m_db(localdb::LocalDatabase::create(m_dir.path() / "grade.mdb",
                                              ";LANGID=0x0409;CP=1252;COUNTRY=0")) {
        defineTable("Itens");
        // The rows are inserted out of alphabetical order and with mixed case, and one Obs is
        // NULL.
        for (const char* row : {"(0, 'banana', 3, 'x')", "(1, 'Abacate', 1, 'y')",
                                "(2, 'caju', 2, NULL)", "(3, 'abacaxi', 2, 'z')"}) {
            m_db.execute(std::string("INSERT INTO Itens VALUES ") + row);
        }
        m_model = std::make_unique<LocalTableModel>(m_db, "Itens");
        m_grid.setModel(m_model.get());
        m_sort.SubBase(&m_db);
        m_sort.SubTName("Itens");
        m_sort.SubControl(&m_grid);
    }

    void defineTable(const std::string& name) {
        // The line field carries the unique key index that the model reads through.
        m_db.applyTable({name,
                         {{kSortLineField, localdb::FieldType::Long, 0, 0, false},
                          {"Codigo", localdb::FieldType::Text, 20, 0, true},
                          {"Qtd", localdb::FieldType::Double, 0, 0, false},
                          {"Obs", localdb::FieldType::Memo, 0, 0, true}},
                         {{kKeyIndex, {kSortLineField}, true, false}}});
    }

    // The codes as the grid shows them, and as "VX SF LINE" numbers them.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            out.push_back(m_model->index(row, 1).data().toString().toStdString());
        }
        return out;
    }
    std::vector<std::string> numbered() {
        std::vector<std::string> out;
        // Reads the codes in line-number order, independent of the grid.
        localdb::LocalStatement select(m_db, "SELECT Codigo FROM Itens ORDER BY \"VX SF LINE\"");
        while (select.step()) {
            out.push_back(std::get<std::string>(select.value(0)));
        }
        return out;
    }

    test::TempDir m_dir;
    localdb::LocalDatabase m_db;
    std::unique_ptr<LocalTableModel> m_model;
    QTableView m_grid;
    VXSUBOR m_sort;
};

TEST_F(ReorderTest, SortsByAColumnAndTurnsItsDirection) {
    EXPECT_EQ(shown(), (std::vector<std::string>{"banana", "Abacate", "caju", "abacaxi"}));
    EXPECT_EQ(m_sort.SubControl(), &m_grid);
    EXPECT_EQ(m_sort.direction(1), 0);

    // "Abacate" sorts before "abacaxi", so letters are compared without regard to case.
    m_sort.Reorder(*m_model, 1);  // ascending, letters without regard to case
    const std::vector<std::string> ascending = {"Abacate", "abacaxi", "banana", "caju"};
    EXPECT_EQ(numbered(), ascending);
    EXPECT_EQ(shown(), ascending);
    // The model stays on the key index, so the grid shows the new line order.
    EXPECT_EQ(m_model->tableIndex(), kKeyIndex);
    EXPECT_EQ(m_db.indexFields("Itens", "Codigo"), std::vector<std::string>{"Codigo"});
    // The stored direction is what the next call without a direction will use, and 1 means
    // descending. Passing 1 explicitly also descends.
    EXPECT_EQ(m_sort.direction(1), 1);

    m_sort.Reorder(*m_model, 1);  // the next call descends
    const std::vector<std::string> descending = {"caju", "banana", "abacaxi", "Abacate"};
    EXPECT_EQ(shown(), descending);
    EXPECT_EQ(m_sort.direction(1), 0);

    m_sort.Reorder(*m_model, 1, 1);  // a direction given
    EXPECT_EQ(shown(), descending);
    m_sort.Reorder(*m_model, 2, 0);  // by quantity; ties keep the order rows were added in
    EXPECT_EQ(shown(), (std::vector<std::string>{"Abacate", "caju", "abacaxi", "banana"}));
    localdb::LocalStatement lines(m_db, "SELECT \"VX SF LINE\" FROM Itens ORDER BY 1");
    // After every reorder the line numbers run 0, 1, 2, ... with no gaps.
    for (std::int64_t expected = 0; lines.step(); ++expected) {
        EXPECT_EQ(std::get<std::int64_t>(lines.value(0)), expected);
    }
}

TEST_F(ReorderTest, MemoColumnsAndEmptyTablesAreLeftAlone) {
    const std::vector<std::string> before = numbered();
    // Memo columns are not sorted: no renumbering, no index, and the direction stays 0.
    m_sort.Reorder(*m_model, 3);  // "Obs" is a memo
    EXPECT_EQ(numbered(), before);
    EXPECT_TRUE(m_db.indexFields("Itens", "Obs").empty());
    EXPECT_EQ(m_sort.direction(3), 0);
    // A column beyond the table's fields is ignored.
    m_sort.Reorder(*m_model, 9);  // no such column
    EXPECT_EQ(numbered(), before);

    defineTable("Vazia");
    LocalTableModel empty(m_db, "Vazia");
    QTableView grid;
    grid.setModel(&empty);
    VXSUBOR sort;
    sort.SubBase(&m_db);
    sort.SubTName("Vazia");
    sort.SubControl(&grid);
    // On an empty table nothing is indexed and the direction does not flip.
    sort.Reorder(empty, 1);
    EXPECT_TRUE(m_db.indexFields("Vazia", "Codigo").empty());
    EXPECT_EQ(sort.direction(1), 0);

    // Another table's column of the same name gets an index of its own.
    m_db.execute("INSERT INTO Vazia VALUES (0, 'b', 1, NULL), (1, 'a', 2, NULL)");
    sort.Reorder(empty, 1);
    EXPECT_EQ(empty.index(0, 1).data().toString(), "a");
    // Each table keeps its own index on "Codigo"; reordering one table leaves the other's index in
    // place.
    m_sort.Reorder(*m_model, 1);
    EXPECT_EQ(m_db.indexFields("Vazia", "Codigo"), std::vector<std::string>{"Codigo"});
    EXPECT_EQ(m_db.indexFields("Itens", "Codigo"), std::vector<std::string>{"Codigo"});
}

TEST_F(ReorderTest, TheGridEditsTheTable) {
    ASSERT_TRUE(m_model->setData(m_model->index(0, 1), "Banana prata"));
    // Thirty characters exceed the field's size of 20, so the edit is refused and the old text
    // stays.
    ASSERT_FALSE(m_model->setData(m_model->index(0, 1), QString(30, 'x')));  // too long
    EXPECT_EQ(m_model->index(0, 1).data().toString(), "Banana prata");
    m_model->refresh();
    // After a refresh the edit is still there, so it was written to the table.
    EXPECT_EQ(m_model->index(0, 1).data().toString(), "Banana prata");
    EXPECT_EQ(m_model->headerData(2, Qt::Horizontal).toString(), "Qtd");
    // A NULL memo reads as a null value.
    EXPECT_TRUE(m_model->index(2, 3).data().isNull());
}

}  // namespace
}  // namespace vx::runtime

// Tests of the schema scripts: every statement text of the program, translated and run by the
// drivers as the library runs them, finds its tables and columns, and the keys answer a
// repeated row with a duplicate and an unknown product with a foreign-key failure.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dblib/admin.h"
#include "platform/dblib/dialect.h"
#include "platform/dblib/driver.h"
#include "support/test_databases.h"

namespace vx::sql {
namespace {

namespace dblib = platform::dblib;
using dblib::ParamSpec;
using dblib::ParamType;
using dblib::ParamValue;
using dblib::Row;
using dblib::StatementKind;
using test::Backend;
using test::TestDatabase;

ParamSpec int16(int digits = 4) {
    return {ParamType::Int16, digits, 0, 0};
}
ParamSpec int32(int digits = 6) {
    return {ParamType::Int32, digits, 0, 0};
}
ParamSpec decimal(int precision, int scale) {
    return {ParamType::Decimal, precision, scale, 0};
}
ParamSpec fixedChar(int length) {
    return {ParamType::FixedChar, 0, 0, length};
}
ParamSpec varChar(int length) {
    return {ParamType::VarChar, 0, 0, length};
}
ParamSpec date() {
    return {ParamType::Date, 0, 0, 0};
}

std::string trimmed(const dblib::Cell& cell) {
    std::string text = std::get<std::string>(cell);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

double number(const dblib::Cell& cell) {
    if (const auto* whole = std::get_if<std::int64_t>(&cell))
        return static_cast<double>(*whole);
    return std::get<double>(cell);
}

const std::string kMovementInsert =
    "INSERT INTO [MKAR] ([mprocod], [mkarest], [mkarsis], [mkardoc], [mkarser], [mkarclifor], "
    "[mkarDep], [mkarqtde], [mkarDepdes], [mkarestdes], [dcccod], [dccdepto], [mkardtlan], "
    "[mkardtval], [mkarLote], [mkarES], [mkartipolan], [mkarcmc], [mkarcms], [mkarprvcc], "
    "[mkarprcus], [mkarlan05], [mkarhis1], [mkarhis2], [mkarQtBx], [mkarQtpcn], [mkarprvccD], "
    "[mkarmatfun], [mkarprcusD], [mkarICM], [mkarIPI], [mkarTan], [mkarpar01], [mkarpar02], "
    "[mkarpar03], [mkarpar04], [mkarpar05], [mkarNrNF], [mkarversao], [mkarTransf01], "
    "[mkarTransfUsr], [mkarRPL], [mkarusr], [mkardtalt], [mkarRPL2], [mkarPar90], [mkarPar91], "
    "[mkarPar92], [mkarPar93], [mkarPar94], [mkarPar95], [mkarPar96], [mkarPar97], [mkarPar98], "
    "[mkarPar99]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), "
    "convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), "
    "convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), '', convert(int, 0), "
    "convert(int, 0), convert(int, 0), convert(int, 0), convert( DATETIME, '17530101', 112 ), "
    "convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), "
    "convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), convert( DATETIME, "
    "'17530101', 112 ), '')";

const std::vector<ParamSpec> kMovementParams = {
    fixedChar(15),  int16(2),       fixedChar(5),   decimal(12, 0), fixedChar(3), int32(6),
    int32(6),       decimal(16, 3), int32(6),       int16(2),       int16(4),     int16(4),
    date(),         date(),         int32(8),       fixedChar(1),   fixedChar(1), decimal(16, 4),
    decimal(16, 4), decimal(16, 4), decimal(16, 4), int16(1),       varChar(120), varChar(60)};

std::vector<ParamValue> movement(const std::string& product, double total) {
    return {product,
            std::int64_t{2},
            std::string("MAT"),
            1000000.0,
            std::string("AT"),
            std::int64_t{1},
            std::int64_t{1},
            total,
            std::int64_t{0},
            std::int64_t{0},
            std::int64_t{1},
            std::int64_t{1},
            std::string("2024-05-06"),
            std::string("2024-05-06"),
            std::int64_t{0},
            std::string("E"),
            std::string("E"),
            0.0,
            0.0,
            0.0,
            0.0,
            std::int64_t{0},
            std::string(),
            std::string()};
}

const std::string kStockInsert =
    "INSERT INTO [MEST] ([destcod], [mdepcod], [mprocod], [mestqtdis], [mestqtmin], "
    "[mestqtmax], [mestqtEtq], [mestData], [mestqtres], [mestlocal], [mestQtpcn], [mestXqtinv], "
    "[mestdtalt], [mestusr], [mestRPL], [mestXinv], [mestpar1], [mestpar2], [mestQtEmb], "
    "[mestpar01], [mestpar02], [mestpar03], [mestMD5], [mestPar80], [mestPar81], [mestPar82], "
    "[mestPar83], [mestPar84]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, convert(int, 0), '', convert(int, "
    "0), convert(int, 0), convert( DATETIME, '17530101', 112 ), convert(int, 0), convert(int, 0), "
    "convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), "
    "convert(int, 0), convert(int, 0), '', convert(int, 0), convert(int, 0), convert(int, 0), "
    "convert( DATETIME, '17530101', 112 ), '')";

const std::vector<ParamSpec> kStockParams = {int16(2),       int32(6),       fixedChar(15),
                                             decimal(16, 3), decimal(16, 3), decimal(16, 3),
                                             decimal(10, 0), date()};

std::vector<ParamValue> stock(std::int64_t establishment, std::int64_t depot,
                              const std::string& product, double total) {
    return {establishment, depot, product, total, 0.0, 0.0, 0.0, std::string("2024-05-06")};
}

class Schema : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        m_db = std::make_unique<TestDatabase>(GetParam(), true);
        m_connection = dblib::openDriverConnection(m_db->source());
    }

    // Runs `text` as the library does (translated, prepared, executed) and answers its rows.
    std::vector<Row> run(const std::string& text, const std::vector<ParamSpec>& params,
                         const std::vector<ParamValue>& values,
                         StatementKind kind = StatementKind::Write) {
        const dblib::TranslatedStatement translated = dblib::translateStatement(
            text, m_connection->dialect(),
            m_db->source().driver == dblib::DriverKind::PostgreSql ? dblib::Placeholders::Numbered
                                                                   : dblib::Placeholders::Question);
        auto statement = m_connection->prepare(translated, kind, params, 100);
        statement->execute(values);
        std::vector<Row> rows;
        Row row;
        while (translated.returnsRows && statement->next(row))
            rows.push_back(row);
        statement->close();
        return rows;
    }

    // The native code of the failure `text` meets, 0 when it succeeds.
    std::int32_t failureOf(const std::string& text, const std::vector<ParamSpec>& params,
                           const std::vector<ParamValue>& values) {
        try {
            run(text, params, values);
        } catch (const dblib::DbFailure& failure) {
            return failure.nativeCode();
        }
        return 0;
    }

    std::int64_t count(const std::string& sql) const { return std::stoll(m_db->scalar(sql)); }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<dblib::DriverConnection> m_connection;
};

TEST_P(Schema, TheDuplicationStatementsRun) {
    m_db->exec(
        "INSERT INTO mpro (mprocod, mpronome) VALUES ('A1', 'PRODUTO A'), ('B2', 'PRODUTO B');"
        "INSERT INTO mdep (destcod, mdepcod, mdepativo) VALUES (1, 1, 0), (1, 2, 0), (1, 3, 1);"
        "INSERT INTO mest (destcod, mdepcod, mprocod, mestqtdis, mestqtres, mestqtemb) VALUES "
        "(1, 1, 'A1', 10.5, 1, 0.25), (1, 2, 'A1', 3, 0, 0), (1, 3, 'A1', 100, 0, 0)");

    const auto catalogue =
        run("SELECT [mpronome], [mprocod] FROM [MPRO] WITH (NOLOCK) ORDER BY [mprocod] ", {}, {},
            StatementKind::HeldRead);
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(trimmed(catalogue[0][0]), "PRODUTO A");
    EXPECT_EQ(trimmed(catalogue[1][1]), "B2");

    const auto origin = run(
        "SELECT T1.[mdepcod], T2.[mdepAtivo], T1.[mprocod], T1.[destcod], T1.[mestqtdis], "
        "T1.[mestqtres], T1.[mestQtEmb] FROM ([MEST] T1 WITH (NOLOCK) INNER JOIN [MDEP] T2 WITH "
        "(NOLOCK) ON T2.[destcod] = T1.[destcod] AND T2.[mdepcod] = T1.[mdepcod]) WHERE "
        "(T1.[destcod] = ?) AND (T1.[mprocod] = ?) AND (T2.[mdepAtivo] = 0) ORDER BY T1.[destcod] ",
        {int16(2), fixedChar(15)}, {std::int64_t{1}, std::string("A1")}, StatementKind::MultiRead);
    ASSERT_EQ(origin.size(), 2u);  // the inactive depot 3 is left out
    double total = 0;
    for (const Row& row : origin)
        total += number(row[4]) + number(row[5]) + number(row[6]);
    EXPECT_DOUBLE_EQ(total, 14.75);

    EXPECT_EQ(failureOf(kMovementInsert, kMovementParams, movement("A1", total)), 0);
    EXPECT_EQ(failureOf(kMovementInsert, kMovementParams, movement("A1", total)),
              dblib::native::kDuplicateKey);
    EXPECT_EQ(failureOf(kStockInsert, kStockParams, stock(2, 1, "A1", total)), 0);
    EXPECT_EQ(failureOf(kStockInsert, kStockParams, stock(2, 1, "A1", total)),
              dblib::native::kDuplicateKey);
    run("UPDATE [MEST] SET [mestqtdis]=[mestqtdis] + ?  WHERE [destcod] = ? and [mdepcod] = ? and "
        "[mprocod] = ?",
        {decimal(16, 3), int16(2), int32(6), fixedChar(15)},
        {total, std::int64_t{2}, std::int64_t{1}, std::string("A1")});
    // A destination depot without an MDEP row takes stock too.
    EXPECT_EQ(failureOf(kStockInsert, kStockParams, stock(2, 7, "A1", total)), 0);
    // A product that is not in the catalogue does not.
    EXPECT_EQ(failureOf(kStockInsert, kStockParams, stock(2, 1, "ZZ", total)),
              dblib::native::kForeignKey);
    EXPECT_EQ(failureOf(kMovementInsert, kMovementParams, movement("ZZ", total)),
              dblib::native::kForeignKey);
    m_connection->commit();

    EXPECT_EQ(
        m_db->scalar("SELECT mestqtdis FROM mest WHERE destcod = 2 AND mdepcod = 1").substr(0, 4),
        "29.5");
    // The constants of the texts land in their columns.
    EXPECT_EQ(m_db->query("SELECT mkardtalt, mkarpar98, mkarversao, mkarpar99 FROM mkar WHERE "
                          "mkarqtbx = 0 AND mkarrpl2 = 0"),
              (std::vector<std::vector<std::string>>{{"1753-01-01", "1753-01-01", "", ""}}));
    EXPECT_EQ(m_db->query("SELECT mestdtalt, mestpar83, mestlocal, mestmd5 FROM mest WHERE "
                          "destcod = 2 AND mdepcod = 7 AND mestqtres = 0 AND mestqtemb = 0"),
              (std::vector<std::vector<std::string>>{{"1753-01-01", "1753-01-01", "", ""}}));
}

TEST_P(Schema, TheSerialStatementsRun) {
    m_db->exec("INSERT INTO dest (destcod, destfan, destpar51) VALUES (1, 'MATRIZ', 0)");
    const std::vector<ParamSpec> rowKey = {int16(4), fixedChar(15)};
    const std::vector<ParamValue> kardex = {std::int64_t{1}, std::string("KARDEX")};
    const std::string insert =
        "INSERT INTO [DSER] ([dserEst], [dserpar], [dsernome], [dserserial], [dserpar1], "
        "[dserpar4], [dserdtalt], [dserusr], [dserpar2], [dserpar3], [dserHis]) VALUES (?, ?, ?, "
        "?, ?, ?, convert( DATETIME, '17530101', 112 ), convert(int, 0), convert(int, 0), "
        "convert(int, 0), '')";
    const std::vector<ParamSpec> insertParams = {int16(4),       fixedChar(15),  fixedChar(60),
                                                 decimal(14, 0), decimal(10, 0), fixedChar(20)};
    const std::vector<ParamValue> newRow = {std::int64_t{1},
                                            std::string("KARDEX"),
                                            std::string("DOC-MOV.INTERNA-KARDEX"),
                                            1000000.0,
                                            0.0,
                                            std::string()};
    const std::string read =
        "SELECT [dserpar], [dserEst], [dserserial], [dserpar1], [dserpar4] FROM [DSER] WITH "
        "(UPDLOCK) WHERE [dserEst] = ? AND [dserpar] = ? ";

    EXPECT_TRUE(run(read, rowKey, kardex).empty());
    EXPECT_EQ(failureOf(insert, insertParams, newRow), 0);
    EXPECT_EQ(failureOf(insert, insertParams, newRow), dblib::native::kDuplicateKey);
    auto rows = run(read, rowKey, kardex);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(number(rows[0][2]), 1000000.0);
    run("UPDATE [DSER] SET [dserserial]=?, [dserpar1]=?, [dserpar4]=?  WHERE [dserEst] = ? AND "
        "[dserpar] = ?",
        {decimal(14, 0), decimal(10, 0), fixedChar(20), int16(4), fixedChar(15)},
        {1000001.0, 0.0, std::string(), std::int64_t{1}, std::string("KARDEX")});
    rows = run(read, rowKey, kardex);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(number(rows[0][2]), 1000001.0);
    m_connection->commit();

    rows =
        run("SELECT [destcod], [destpar51] FROM [DEST] WITH (NOLOCK) WHERE [destcod] = ? ORDER "
            "BY [destcod] ",
            {int16(4)}, {std::int64_t{1}}, StatementKind::SingleRead);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(number(rows[0][1]), 0.0);
    EXPECT_EQ(m_db->scalar("SELECT dsernome FROM dser").substr(0, 22), "DOC-MOV.INTERNA-KARDEX");
}

TEST_P(Schema, TheParameterAndLookUpStatementsRun) {
    m_db->exec(
        "INSERT INTO dusr (dusrcod, dusrnome, dusrestb, dusrxestb) VALUES (0, 'X', 0, 3);"
        "INSERT INTO dest (destcod, destfan) VALUES (3, 'FILIAL')");
    const std::vector<ParamValue> key = {std::string("P-VRPL01")};
    const std::string insert =
        "INSERT INTO [GOBJ] ([gobjCod], [gobjmodo], [gobjobs2], [gobjHis2], [gobjVr1], "
        "[gobjdtalt], [gobjusr], [gobjobs], [gobjRPL], [gobjpar1], [gobjpar2], [gobjpar3], "
        "[gobjpar4], [gobjpar5], [gobjHis1], [gobjVr2], [gobjModulo], [gobjKeyVtxa], [gobjPar60], "
        "[gobjPar61], [gobjPar62], [gobjPar63]) VALUES (?, ?, ?, ?, ?, convert( DATETIME, "
        "'17530101', 112 ), convert(int, 0), '', convert(int, 0), convert(int, 0), convert(int, "
        "0), convert(int, 0), '', '', '', convert(int, 0), '', '', convert(int, 0), convert(int, "
        "0), convert(int, 0), convert(int, 0))";
    const std::vector<ParamSpec> insertParams = {fixedChar(15), int16(1), varChar(80), varChar(40),
                                                 int32(8)};
    const std::vector<ParamValue> values = {key[0], std::int64_t{8}, std::string("TEXTO 1"),
                                            std::string("TEXTO 2"), std::int64_t{3}};
    EXPECT_EQ(failureOf(insert, insertParams, values), 0);
    EXPECT_EQ(failureOf(insert, insertParams, values), dblib::native::kDuplicateKey);

    auto rows =
        run("SELECT [gobjCod], [gobjobs2], [gobjHis2], [gobjVr1], [gobjmodo] FROM [GOBJ] WITH "
            "(UPDLOCK) WHERE [gobjCod] = ? ",
            {fixedChar(15)}, key);
    ASSERT_EQ(rows.size(), 1u);
    run("UPDATE [GOBJ] SET [gobjobs2]=?, [gobjHis2]=?, [gobjVr1]=?, [gobjmodo]=?  WHERE "
        "[gobjCod] = ?",
        {varChar(80), varChar(40), int32(8), int16(1), fixedChar(15)},
        {std::string("NOVO"), std::string(""), std::int64_t{4}, std::int64_t{7}, key[0]});
    m_connection->commit();
    rows = run(
        "SELECT [gobjCod], [gobjmodo], [gobjobs2], [gobjHis2], [gobjVr1], [gobjVr2] FROM [GOBJ] "
        "WITH (NOLOCK) WHERE [gobjCod] = ? ORDER BY [gobjCod] ",
        {fixedChar(15)}, key, StatementKind::SingleRead);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(number(rows[0][1]), 7.0);
    EXPECT_EQ(trimmed(rows[0][2]), "NOVO");
    EXPECT_EQ(number(rows[0][4]), 4.0);
    EXPECT_EQ(number(rows[0][5]), 0.0);

    const std::vector<ParamValue> userZero = {std::int64_t{0}};
    rows =
        run("SELECT [dusrcod], [dusrnome], [dusrEstB], [dusrXestB] FROM [DUSR] WITH (NOLOCK) WHERE "
            "[dusrcod] = ? ORDER BY [dusrcod] ",
            {int16(4)}, userZero, StatementKind::SingleRead);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(number(rows[0][3]), 3.0);
    run("DELETE FROM [DUSR]  WHERE [dusrcod] = ?", {int16(4)}, userZero);
    m_connection->commit();
    EXPECT_EQ(count("SELECT count(*) FROM dusr"), 0);

    rows =
        run("SELECT [destcod], [destfan] FROM [DEST] WITH (NOLOCK) WHERE [destcod] = ? ORDER BY "
            "[destcod] ",
            {int16(2)}, {std::int64_t{3}}, StatementKind::SingleRead);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(trimmed(rows[0][1]), "FILIAL");
}

// A uniqueness check of the serial numbers: its statement, the values before the candidate,
// and a row that holds candidate 5.
struct UniquenessCheck {
    const char* id;
    const char* text;
    std::vector<ParamSpec> before;
    std::vector<ParamValue> beforeValues;
    const char* row;
};

TEST_P(Schema, EveryUniquenessCheckFindsItsRow) {
    const ParamSpec est = int16(4);
    const ParamValue three = std::int64_t{3};
    const std::vector<UniquenessCheck> checks = {
        {"P11108",
         "SELECT [dclicod] FROM [DCLI] WITH (NOLOCK) WHERE [dclicod] = ? ORDER BY [dclicod] ",
         {},
         {},
         "INSERT INTO dcli (dclicod) VALUES (5)"},
        {"P111010",
         "SELECT [dforcod] FROM [DFOR] WITH (NOLOCK) WHERE [dforcod] = ? ORDER BY [dforcod] ",
         {},
         {},
         "INSERT INTO dfor (dforcod) VALUES (5)"},
        {"P11109",
         "SELECT [capcod], [destcod], [capdtemi] FROM [CAPED] WITH (NOLOCK) WHERE [destcod] = ? "
         "and [capcod] = ? ORDER BY [destcod], [capcod] ",
         {est},
         {three},
         "INSERT INTO caped (destcod, capcod) VALUES (3, 5)"},
        {"P111021",
         "SELECT [drepcod], [drepbai] FROM [DREP] WITH (NOLOCK) WHERE [drepcod] = ? ORDER BY "
         "[drepcod] ",
         {},
         {},
         "INSERT INTO drep (drepcod) VALUES (5)"},
        {"P111011",
         "SELECT [agdcod] FROM [AGENDA] WITH (NOLOCK) WHERE [agdcod] = ? ORDER BY [agdcod] ",
         {},
         {},
         "INSERT INTO agenda (agdcod) VALUES (5)"},
        {"P111013",
         "SELECT [mdcod], [destcod] FROM [MALADIR] WITH (NOLOCK) WHERE [destcod] = ? and [mdcod] "
         "= ? ORDER BY [destcod], [mdcod] ",
         {est},
         {three},
         "INSERT INTO maladir (destcod, mdcod) VALUES (3, 5)"},
        {"P111012",
         "SELECT [coccod], [coccontato] FROM [COC] WITH (NOLOCK) WHERE [coccod] = ? ORDER BY "
         "[coccod] ",
         {},
         {},
         "INSERT INTO coc (coccod) VALUES (5)"},
        {"P111014",
         "SELECT [dtracod] FROM [DTRA] WITH (NOLOCK) WHERE [dtracod] = ? ORDER BY [dtracod] ",
         {},
         {},
         "INSERT INTO dtra (dtracod) VALUES (5)"},
        {"P111015",
         "SELECT [ptitcod], [ptitser], [dforcod] FROM [PTIT] WITH (NOLOCK) WHERE [ptitcod] = ? "
         "ORDER BY [ptitcod] ",
         {},
         {},
         "INSERT INTO ptit (ptitcod, ptitser, dforcod) VALUES (5, 'A', 1), (5, 'B', 1)"},
        {"P111016",
         "SELECT [cbxdoc], [cbxser], [cbxfor] FROM [CBXLAN] WITH (NOLOCK) WHERE [cbxdoc] = ? ORDER "
         "BY [cbxdoc] ",
         {},
         {},
         "INSERT INTO cbxlan (cbxdoc, cbxser, cbxfor) VALUES (5, 'A', 1), (5, 'A', 2)"},
        {"P111017",
         "SELECT [eBLreg], [eBLtitulo] FROM [EBLIVRO] WITH (NOLOCK) WHERE [eBLreg] = ? ORDER BY "
         "[eBLreg] ",
         {},
         {},
         "INSERT INTO eblivro (eblreg) VALUES (5)"},
        {"P111018",
         "SELECT [eBMprot], [eBMdtRes], [eBExemplar] FROM [EBIBMOVIMENTO] WITH (NOLOCK) WHERE "
         "[eBMprot] = ? ORDER BY [eBMprot] ",
         {},
         {},
         "INSERT INTO ebibmovimento (ebmprot, ebexemplar) VALUES (5, 1), (5, 2)"},
        {"P111022",
         "SELECT [ePcod], [ePemail] FROM [EPRO] WITH (NOLOCK) WHERE [ePcod] = ? ORDER BY [ePcod] ",
         {},
         {},
         "INSERT INTO epro (epcod) VALUES (5)"},
        {"P111019",
         "SELECT [comMesa] FROM [COMMESA] WITH (NOLOCK) WHERE [comMesa] = ? ORDER BY [comMesa] ",
         {},
         {},
         "INSERT INTO commesa (commesa) VALUES (5)"},
        {"P111020",
         "SELECT [ppcod], [ppdata] FROM [PPLANO] WITH (NOLOCK) WHERE [ppcod] = ? ORDER BY [ppcod] ",
         {},
         {},
         "INSERT INTO pplano (ppcod) VALUES (5)"},
        {"P111023",
         "SELECT [admch], [destcod], [admobs] FROM [ADMCHA] WITH (NOLOCK) WHERE [destcod] = ? and "
         "[admch] = ? ORDER BY [destcod], [admch] ",
         {est},
         {three},
         "INSERT INTO admcha (destcod, admch) VALUES (3, 5)"},
        {"P111024",
         "SELECT [MDFcod], [dempcod], [MDFcodStatus], [MDFserie] FROM [MDFE] WITH (NOLOCK) WHERE "
         "[dempcod] = ? and [MDFcod] = ? ORDER BY [dempcod], [MDFcod] ",
         {est},
         {three},
         "INSERT INTO mdfe (dempcod, mdfcod, mdfserie) VALUES (3, 5, '1')"},
        {"P111025",
         "SELECT [rtitser], [rtitcod], [destcod], [rtitdtemi] FROM [RTIT] WITH (NOLOCK) WHERE "
         "[destcod] = ? and [rtitcod] = ? and [rtitser] = ? ORDER BY [destcod], [rtitcod], "
         "[rtitser] ",
         {est},
         {three},
         "INSERT INTO rtit (destcod, rtitcod, rtitser) VALUES (3, 5, 'A1')"},
        {"P111026",
         "SELECT [rpagser], [rpagtit], [destcod], [rpagdtemi], [rpagtipo], [rparcod] FROM [RPAG] "
         "WITH (NOLOCK) WHERE [destcod] = ? and [rpagtit] = ? and [rpagser] = ? ORDER BY "
         "[destcod], [rpagtit], [rpagser] ",
         {est},
         {three},
         "INSERT INTO rpag (destcod, rpagtit, rpagser, rparcod) VALUES (3, 5, 'A1', 1), "
         "(3, 5, 'A1', 2)"},
        {"P111027",
         "SELECT [rtitser], [rtitcod], [destcod], [rtitdtemi] FROM [RTIT] WITH (NOLOCK) WHERE "
         "[destcod] = ? and [rtitcod] = ? and [rtitser] = 'X' ORDER BY [destcod], [rtitcod], "
         "[rtitser] ",
         {est},
         {three},
         "INSERT INTO rtit (destcod, rtitcod, rtitser) VALUES (3, 5, 'X')"},
        {"P111028",
         "SELECT [rpagser], [rpagtit], [destcod], [rpagdtemi], [rpagtipo], [rparcod] FROM [RPAG] "
         "WITH (NOLOCK) WHERE [destcod] = ? and [rpagtit] = ? and [rpagser] = 'X' ORDER BY "
         "[destcod], [rpagtit], [rpagser] ",
         {est},
         {three},
         "INSERT INTO rpag (destcod, rpagtit, rpagser) VALUES (3, 5, 'X')"},
    };
    for (const UniquenessCheck& check : checks) {
        SCOPED_TRACE(check.id);
        std::vector<ParamSpec> params = check.before;
        params.push_back(decimal(12, 0));
        std::vector<ParamValue> values = check.beforeValues;
        values.push_back(5.0);
        const bool withSeries = std::string(check.text).find("ser] = ?") != std::string::npos;
        if (withSeries) {
            params.push_back(fixedChar(2));
            values.push_back(std::string("A1"));
        }
        EXPECT_TRUE(run(check.text, params, values, StatementKind::MultiRead).empty());
        m_connection->commit();
        m_db->exec(check.row);
        EXPECT_FALSE(run(check.text, params, values, StatementKind::MultiRead).empty());
        m_connection->commit();
    }
}

TEST_P(Schema, TheSessionProcedureRecordsTheCall) {
    const std::string token = "0123456789ABCDEF0123456789ABCDEF";
    run("EXECUTE GRAVASESSAO '" + token + "'", {}, {}, StatementKind::HeldRead);
    m_connection->commit();
    const auto rows = m_db->query("SELECT token, called_at FROM gravasessao_calls");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], token);
    EXPECT_EQ(rows[0][1].size(), 19u);  // yyyy-mm-dd hh:nn:ss
}

INSTANTIATE_TEST_SUITE_P(Backends, Schema, ::testing::ValuesIn(test::allBackends()),
                         test::BackendParamName());

}  // namespace
}  // namespace vx::sql

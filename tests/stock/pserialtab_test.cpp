// Document numbers on each backend: first and next numbers, central numbering, ranges and caps,
// the checks that skip numbers already used, starting values, and two callers creating the same
// row at once.
#include "stock/pserialtab.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <QTimer>

#include "runtime/text/text_util.h"
#include "support/default_connection_test_base.h"
#include "support/test_databases.h"
#include "support/test_support.h"

namespace vx::stock {
namespace {

using test::Backend;

class SerialOn : public data::DefaultConnectionTest {
protected:
    SerialOn() : DefaultConnectionTest(true) {}

    // The number PSERIALTAB hands out for `establishment` and `key` (which it may change).
    static std::int64_t next(std::int16_t establishment, std::string& key) {
        runtime::Quantity number = runtime::Quantity::fromInteger(-1);
        PSERIALTAB(establishment, key, number);
        return number.units() / runtime::Quantity::kScale;
    }
    static std::int64_t next(std::int16_t establishment, const char* key) {
        std::string variable = key;
        return next(establishment, variable);
    }

    // A column of the serial row, right-trimmed.
    std::string row(const char* column, int establishment, const char* key) const {
        return runtime::trimRight(
            m_db.scalar(std::string("SELECT ") + column + " FROM DSER WHERE dserEst = " +
                        std::to_string(establishment) + " AND dserpar = '" + key + "'"));
    }

    void storeRow(int establishment, const char* key, std::int64_t serial, int suffixNumber = 0,
                  const char* suffixLetter = "") const {
        m_db.exec("INSERT INTO DSER (dserEst, dserpar, dserserial, dserpar1, dserpar4) VALUES (" +
                  std::to_string(establishment) + ", '" + key + "', " + std::to_string(serial) +
                  ", " + std::to_string(suffixNumber) + ", '" + suffixLetter + "')");
    }

    // Establishment `establishment` numbers centrally from `central` ("P-VRPL01").
    void centralNumbering(int establishment, int central) const {
        m_db.exec("INSERT INTO DEST (destcod, destpar51) VALUES (" + std::to_string(establishment) +
                  ", 1)");
        m_db.exec("INSERT INTO GOBJ (gobjCod, gobjVr1) VALUES ('P-VRPL01', " +
                  std::to_string(central) + ")");
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, SerialOn, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         test::BackendParamName());

TEST_P(SerialOn, KardexStartsPerEstablishmentAndCounts) {
    struct Case {
        std::int16_t establishment;
        std::int64_t first;
    };
    for (const Case& c :
         {Case{1, 1000000}, Case{7, 7000000}, Case{20, 20000000}, Case{25, 1000000}}) {
        SCOPED_TRACE(c.establishment);
        std::string key = "KARDEX";
        EXPECT_EQ(next(c.establishment, key), c.first);
        EXPECT_EQ(key, "KARDEX");
        EXPECT_EQ(row("dsernome", c.establishment, "KARDEX"), "DOC-MOV.INTERNA-KARDEX");
        EXPECT_EQ(next(c.establishment, key), c.first + 1);
        EXPECT_EQ(row("dserserial", c.establishment, "KARDEX"), std::to_string(c.first + 1));
    }
}

// Establishment 3 numbers from establishment 5: invoices and orders move to their "2" keys of
// establishment 99, the stock card and transfers stay per establishment.
TEST_P(SerialOn, CentralNumberingSwitchesKeys) {
    centralNumbering(3, 5);
    m_db.exec("INSERT INTO DEST (destcod, destpar51) VALUES (4, 0)");
    struct Case {
        std::int16_t establishment;
        const char* key;
        const char* becomes;
        std::int64_t number;
        int rowEstablishment;
        const char* description;
    };
    const Case cases[] = {
        {3, "FATURA", "FATURA2", 90500000, 99, "NR.ULT.FAT/CCLAN-EMP:5"},
        {3, "CAPED", "CAPED2", 80500000, 99, "NR.ULT.PED-EMP:5"},
        {3, "CALAN", "CALAN2", 90500000, 99, "NR.ULT.CALAN-EMP:5"},
        {3, "KARDEX", "KARDEX", 3000000, 3, "DOC-MOV.INTERNA-KARDEX"},
        {3, "CAPEDTRX", "CAPEDTRX", 73000000, 3, "TRANSF.ESTAB-ORIGEM"},
        {4, "FATURA", "FATURA", 8000000, 4, "NR.DA ULTIMA FATURA"},  // destpar51 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string key = c.key;
        EXPECT_EQ(next(c.establishment, key), c.number);
        EXPECT_EQ(key, c.becomes);
        EXPECT_EQ(row("dsernome", c.rowEstablishment, c.becomes), c.description);
    }
    EXPECT_EQ(row("dserpar1", 99, "CAPED2"), "1");
    EXPECT_EQ(row("dserpar4", 99, "CAPED2"), "A");
}

// "FATURA2" skips the bills receivable and their instalments of the caller's establishment
// (series ""), and past its limit warns and starts again at its base.
TEST_P(SerialOn, CentralInvoicesSkipBillsAndWrapAtTheLimit) {
    centralNumbering(3, 5);
    m_db.exec("INSERT INTO RTIT (destcod, rtitcod, rtitser) VALUES (3, 90500001, '')");
    m_db.exec("INSERT INTO RTIT (destcod, rtitcod, rtitser) VALUES (7, 90500004, '')");
    m_db.exec("INSERT INTO RPAG (destcod, rpagtit, rpagser, rparcod) VALUES (3, 90500002, '', 1)");
    m_db.exec("INSERT INTO RPAG (destcod, rpagtit, rpagser, rparcod) VALUES (3, 90500002, '', 2)");
    test::RecordingMessageBoxes boxes;
    EXPECT_EQ(next(3, "FATURA"), 90500000);
    EXPECT_EQ(next(3, "FATURA"), 90500004);  // one past the bill, one per instalment
    EXPECT_TRUE(boxes.shown().empty());

    m_db.exec("UPDATE DSER SET dserserial = 90599998 WHERE dserEst = 99");
    EXPECT_EQ(next(3, "FATURA"), 90599999);  // the last of the range, with a warning
    EXPECT_EQ(next(3, "FATURA"), 90500000);  // past it: back to the base
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text,
              "A Serial do parâmetro Estab=99 FATURA2 atingiu o limite previsto !!! Avise a "
              "Ventrixa : 90599999");
    EXPECT_EQ(boxes.shown()[0].icon, platform::events::MessageIcon::Information);
    EXPECT_EQ(row("dserserial", 99, "FATURA2"), "90500000");
}

// "CAPED2": the sequence runs inside its range; leaving it goes back to the base and advances
// the suffix (1 to 9, then the next letter up to "I"); orders of the caller's establishment and
// bills of the current series are skipped.
TEST_P(SerialOn, OrderRangeAndSuffix) {
    centralNumbering(3, 5);
    m_db.exec("INSERT INTO CAPED (destcod, capcod) VALUES (3, 80500021)");
    m_db.exec("INSERT INTO RTIT (destcod, rtitcod, rtitser) VALUES (3, 80500022, 'A2')");
    m_db.exec("INSERT INTO RTIT (destcod, rtitcod, rtitser) VALUES (3, 80500023, 'A1')");
    struct Case {
        std::int64_t serial;
        int suffixNumber;
        const char* suffixLetter;
        std::int64_t number;
        const char* storedNumber;
        const char* storedLetter;
    };
    const Case cases[] = {
        {80500010, 2, "A", 80500011, "2", "A"},  // inside the range
        {80599999, 3, "A", 80500000, "4", "A"},  // at the limit
        {80599999, 9, "B", 80500000, "1", "C"},  // suffix number overflows
        {80599999, 9, "I", 80500000, "1", "I"},  // "I" is the last letter
        {70000000, 5, "A", 80500000, "6", "A"},  // another establishment's digits
        {80500010, 0, "", 80500000, "1", "A"},   // no suffix yet
        {80500020, 2, "A", 80500023, "2", "A"},  // order 80500021, bill 80500022 of "A2"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        m_db.exec("DELETE FROM DSER");
        storeRow(99, "CAPED2", c.serial, c.suffixNumber, c.suffixLetter);
        EXPECT_EQ(next(3, "CAPED"), c.number);
        EXPECT_EQ(row("dserserial", 99, "CAPED2"), std::to_string(c.number));
        EXPECT_EQ(row("dserpar1", 99, "CAPED2"), c.storedNumber);
        EXPECT_EQ(row("dserpar4", 99, "CAPED2"), c.storedLetter);
    }
}

// Client codes skip the clients on file and, in a cooperative, the suppliers too.
TEST_P(SerialOn, ClientCodesSkipCodesInUse) {
    m_db.exec("INSERT INTO DCLI (dclicod) VALUES (11)");
    m_db.exec("INSERT INTO DCLI (dclicod) VALUES (12)");
    m_db.exec("INSERT INTO DFOR (dforcod) VALUES (13)");
    m_db.exec("INSERT INTO DFOR (dforcod) VALUES (14)");
    struct Case {
        const char* key;
        int cooperativeMode;  // stored gobjmodo of "P-COOPERATIVA"; -1 for no row
        std::int64_t number;
    };
    const Case cases[] = {
        {"DCLI", -1, 13}, {"DCLI", 7, 13},                 // stored off
        {"DCLI", 8, 15},  {"DFOR", -1, 11}, {"", -1, 11},  // a blank key runs no check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.cooperativeMode));
        m_db.exec("DELETE FROM DSER");
        m_db.exec("DELETE FROM GOBJ");
        if (c.cooperativeMode >= 0) {
            m_db.exec("INSERT INTO GOBJ (gobjCod, gobjmodo) VALUES ('P-COOPERATIVA', " +
                      std::to_string(c.cooperativeMode) + ")");
        }
        storeRow(1, c.key, 10);
        EXPECT_EQ(next(1, c.key), c.number);
    }
}

TEST_P(SerialOn, SalesInTransitWrapAndStopAt999) {
    m_db.exec(
        "WITH RECURSIVE n(v) AS (SELECT 21 UNION ALL SELECT v + 1 FROM n WHERE v < 999) "
        "INSERT INTO COMMESA (comMesa) SELECT v FROM n");
    m_db.exec("INSERT INTO COMMESA (comMesa) VALUES (2)");
    struct Case {
        std::int64_t serial;
        std::int64_t number;
        std::size_t messages;
    };
    const Case cases[] = {
        {5, 6, 0},     // free
        {1, 3, 0},     // 2 is taken
        {498, 1, 0},   // past 498 the numbering starts again
        {20, 999, 1},  // 21 to 999 taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        test::RecordingMessageBoxes boxes;
        m_db.exec("DELETE FROM DSER");
        storeRow(1, "VENDA-TE", c.serial);
        EXPECT_EQ(next(1, "VENDA-TE"), c.number);
        ASSERT_EQ(boxes.shown().size(), c.messages);
        if (c.messages > 0) {
            EXPECT_EQ(boxes.shown()[0].text,
                      "Limite de Vendas em Transito Estourado !!! (maior que 999)");
        }
    }
}

TEST_P(SerialOn, CapsOnTheStoredNumber) {
    struct Case {
        const char* key;
        std::int64_t serial;
        std::int64_t number;
    };
    const Case cases[] = {
        {"CAPEDSEQ", 0, 0},          {"CAPEDSEQ", 99999, 100000},
        {"CAPEDSEQ", 100000, 1},     {"CAPEDTMP", 99999999, 99999000},
        {"MSPED0450", 1000000, 1},   {"MEDIDOR", 999999, 1000000},
        {"TABTMP", 999999999990, 1}, {"TABTMP", 999999999989, 999999999990},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.serial));
        m_db.exec("DELETE FROM DSER");
        storeRow(1, c.key, c.serial);
        EXPECT_EQ(next(1, c.key), c.number);
        EXPECT_EQ(row("dserserial", 1, c.key), std::to_string(c.number));
    }
}

// Starting values of new rows (no central numbering set up: C is the establishment).
TEST_P(SerialOn, StartingValues) {
    struct Case {
        std::int16_t establishment;
        const char* key;
        std::int64_t number;
        int rowEstablishment;
        const char* description;
    };
    const Case cases[] = {
        {1, "FATURA", 8000000, 1, "NR.DA ULTIMA FATURA"},
        {2, "CAPED", 6, 2, "PEDIDOS"},
        {4, "DCLI", 140000, 4, "TAB.CLIENTES"},
        {21, "DCLI", 1, 21, "TAB.CLIENTES"},
        {2, "PTIT", 2000000, 2, "DOC - CAD.TIT.PAGAR"},
        {1, "PTIT", 100000, 1, "DOC - CAD.TIT.PAGAR"},
        {10, "COBLASER", 10000001, 10, "COBRANÇA LASER"},
        {15, "COBLASER", 15000000, 15, "COBRANÇA LASER"},
        {20, "COBLASER", 2, 20, "COBRANÇA LASER"},
        {5, "EBLIVRO", 1, 1, "BIB - Livros"},  // library keys live in establishment 1
        {5, "EBCAB", 50000, 5, "BIB - Assuntos"},
        {4, "CCLAN", 4000000, 99, "NR.ULT.FAT/CCLAN-EMP:4"},
        {2, "CAPEDTRX2", 90000000, 2, "NR.ULT.TRANSF.ESTAB:0"},
        {6, "OUTRA", 1, 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.establishment));
        EXPECT_EQ(next(c.establishment, c.key), c.number);
        EXPECT_EQ(row("dsernome", c.rowEstablishment, c.key), c.description);
    }
}

// Another caller creates the row in a transaction still open while we ask: we must not hand
// out its number again. PostgreSQL lets us read past the uncommitted row and our insert waits
// on its key; SQLite makes us wait at the locked read.
TEST_P(SerialOn, SecondCallerOfANewRowTakesTheNextNumber) {
    data::DbEnsureConnection();  // the program's connection is open long before
    test::LockHolder other(m_db,
                           "INSERT INTO DSER (dserEst, dserpar, dsernome, dserserial) VALUES "
                           "(1, 'KARDEX', 'DOC-MOV.INTERNA-KARDEX', 1000000)");
    QTimer::singleShot(300, [&other] { other.release(); });
    EXPECT_EQ(next(1, "KARDEX"), 1000001);
    EXPECT_EQ(row("dserserial", 1, "KARDEX"), "1000001");
    EXPECT_EQ(m_db.scalar("SELECT count(*) FROM DSER"), "1");
}

}  // namespace
}  // namespace vx::stock

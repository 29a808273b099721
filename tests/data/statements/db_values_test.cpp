// Values at the library boundary on each backend: dates (the empty date included) written and
// read back, decimal columns converted to the fixed-point type, and the server's clock.
#include "data/statements/db_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/host.h"
#include "data/statements/db_layer.h"
#include "data/statements/default_connection.h"
#include "platform/dblib/admin.h"
#include "platform/dblib/data_source.h"
#include "platform/dblib/vx_db.h"
#include "runtime/dates/date_functions.h"
#include "runtime/vx_error.h"
#include "support/default_connection_test_base.h"
#include "support/test_databases.h"
#include "support/test_support.h"

namespace vx::data {
namespace {

namespace db = platform::dblib;
using runtime::DateTime;
using runtime::Quantity;
using test::Backend;

constexpr const char* kProgram = "PDBVALUESTEST";

// A host that counts the mouse-pointer restorations that end each procedure.
class PointerHost final : public core::Host {
public:
    PointerHost() { core::setHost(this); }
    ~PointerHost() override { core::setHost(nullptr); }
    PointerHost(const PointerHost&) = delete;
    PointerHost& operator=(const PointerHost&) = delete;

    void setStatusText(int, std::string_view) override {}
    void processPendingEvents() override {}
    void restoreMousePointer() override { ++m_restored; }

    int restored() const { return m_restored; }

private:
    int m_restored = 0;
};

class DbValuesOn : public DefaultConnectionTest {
protected:
    DbValuesOn() {
        m_db.exec(
            "CREATE TABLE item (code char(15) PRIMARY KEY, moved date, qty decimal(18,4), "
            "ratio double precision)");
    }

    static std::int16_t declare(const std::string& id, const std::string& text, std::int16_t kind) {
        return DefaultConnectionTest::declare(kProgram, id, text, kind);
    }

    static std::int16_t run(std::int16_t handle, bool read) {
        return DefaultConnectionTest::run(kProgram, handle, read);
    }

    // The row `code` fetched by a read of `columns`, each bound with `bind`.
    static std::int16_t fetch(const std::string& id, const std::string& columns,
                              const std::string& code, void (*bind)(std::int16_t)) {
        const std::int16_t handle =
            declare(id, "SELECT " + columns + " FROM [item] WITH (NOLOCK) WHERE [code] = ?", 2);
        bind(handle);
        db::VX_DB_BindParmCharEx(handle, 1, 3, 1, 1, 0, 15, 0);
        db::VX_DB_SetStr(handle, 1, code, static_cast<std::int32_t>(code.size()), 0);
        EXPECT_EQ(run(handle, true), kDbStatusOk);
        return handle;
    }
};

struct DateCase {
    const char* code;
    DateTime date;
    const char* stored;
    DateTime readBack;
};

// Each case writes a value through SetDateParameter, checks the text the database holds by plain
// SQL, then reads it back through the library. In case T, 0.4375 of a day before the empty date is
// 10:30 on the day before it, yet it is stored as 0001-01-01. In case L the 13:45 is dropped on
// the way in, so a date column keeps only the day.
TEST_P(DbValuesOn, DatesRoundTripWithTheEmptyDate) {
    const DateCase cases[] = {
        {"E", DateTime(), "0001-01-01", DateTime()},
        // A time alone lies on the empty date.
        {"T", DateTime(runtime::kEmptyDateSerial - 0.4375), "0001-01-01", DateTime()},
        {"L", runtime::MakeDateTime(2024, 2, 29, 13, 45, 0), "2024-02-29",
         runtime::MakeDate(2024, 2, 29)},
        {"O", runtime::MakeDate(1753, 1, 1), "1753-01-01", runtime::MakeDate(1753, 1, 1)},
        {"N", runtime::MakeDate(1899, 12, 29), "1899-12-29", runtime::MakeDate(1899, 12, 29)},
    };
    // Kind 1 is the write. Both parameters are bound once, before the loop, and each case only
    // sets new values on the same handle.
    const std::int16_t insert =
        declare("P90101", "INSERT INTO [item] ([code], [moved]) VALUES (?, ?)", 1);
    db::VX_DB_BindParmCharEx(insert, 1, 3, 1, 1, 0, 15, 0);
    db::VX_DB_BindParmDate(insert, 2, 8, 11, 1, 0, 0);
    for (const DateCase& c : cases) {
        db::VX_DB_SetStr(insert, 1, c.code, 1, 0);
        // SetDateParameter is the code under test. It must turn both the empty DateTime and a
        // time-only value into the stored 0001-01-01.
        EXPECT_EQ(SetDateParameter(insert, 2, c.date), db::kDbOk);
        EXPECT_EQ(run(insert, false), kDbStatusOk);
    }
    // The rows are committed on the library's connection before m_db reads them directly below.
    EXPECT_EQ(db::VX_DB_ConnCommit(DbConnection), db::kDbOk);

    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.code);
        // This reads the stored text through m_db, bypassing the library, so a wrong conversion
        // cannot hide behind a matching wrong read-back.
        EXPECT_EQ(m_db.scalar(std::string("SELECT moved FROM item WHERE code = '") + c.code + "'"),
                  c.stored);
        const std::int16_t read = fetch("P90102", "[moved]", c.code, [](std::int16_t handle) {
            db::VX_DB_BindColDate(handle, 1, 0);
        });
        // Thirty-two blanks give the column text room to be written into. For cases E and T the
        // text read back must parse to the empty DateTime.
        std::string text(32, ' ');
        std::int32_t indicator = 0;
        EXPECT_EQ(db::VX_DB_GetColStr(read, 1, text, indicator), db::kDbOk);
        EXPECT_EQ(runtime::IsoTextToDate(text), c.readBack);
        // The handle is marked closable before the next case declares the same id P90102 again.
        db::VX_DB_SetClosable(read);
    }
}

// Each case has two SQL literals, and the units expected after GetDecimalColumn at four decimals:
// 1234.5678 gives 12345678 units. qtyIndicator marks the row whose qty is NULL.
struct DecimalCase {
    const char* code;
    const char* qty;    // SQL literal
    const char* ratio;  // SQL literal
    std::int64_t qtyUnits;
    std::int32_t qtyIndicator;
    std::int64_t ratioUnits;
};

// Ties round to the even last digit. 2.00005 gives 20000, 2.00015 gives 20002 and 0.00025 gives 2.
// -7.123456 is no tie, so it goes to the nearer value, -71235. Case E, 12345678901.2345, checks
// that the largest qty still arrives exact.
TEST_P(DbValuesOn, DecimalColumnsRoundToFourDecimalsHalvesToEven) {
    const DecimalCase cases[] = {
        {"A", "1234.5678", "2.00005", 12345678, 0, 20000},
        {"B", "-0.0001", "2.00015", -1, 0, 20002},
        {"C", "NULL", "-2.00005", 0, db::kDbNullData, -20000},
        {"D", "0", "0.00025", 0, 0, 2},
        {"E", "12345678901.2345", "-7.123456", 123456789012345, 0, -71235},
    };
    for (const DecimalCase& c : cases) {
        m_db.exec(std::string("INSERT INTO item (code, qty, ratio) VALUES ('") + c.code + "', " +
                  c.qty + ", " + c.ratio + ")");
    }
    for (const DecimalCase& c : cases) {
        SCOPED_TRACE(c.code);
        const std::int16_t read =
            fetch("P90103", "[qty], [ratio]", c.code, [](std::int16_t handle) {
                // Both columns are bound as doubles, yet they are read out through
                // GetDecimalColumn into Quantity.
                db::VX_DB_BindColDouble(handle, 1, 0);
                db::VX_DB_BindColDouble(handle, 2, 0);
            });
        // qty starts at 7 so that case C shows a NULL column sets it to 0 rather than leaving the
        // old value in place.
        Quantity qty = Quantity::fromInteger(7);
        Quantity ratio;
        std::int32_t indicator = 0;
        EXPECT_EQ(GetDecimalColumn(read, 1, qty, indicator), db::kDbOk);
        EXPECT_EQ(qty.units(), c.qtyUnits);
        if (c.qtyIndicator == db::kDbNullData) {
            EXPECT_EQ(indicator, db::kDbNullData);
        } else {
            EXPECT_NE(indicator, db::kDbNullData);
        }
        // The indicator is reused for the ratio column, and its value is not checked there.
        EXPECT_EQ(GetDecimalColumn(read, 2, ratio, indicator), db::kDbOk);
        EXPECT_EQ(ratio.units(), c.ratioUnits);
        db::VX_DB_SetClosable(read);
    }
}

// DbConnection must be -1 here, so the PDTSRV call below has to open the connection itself. PDTSRV
// gives a date with no time part. Each of PDTSRV and PDTSRVH restores the pointer once, which
// brings the count to 1 and then to 2.
TEST_P(DbValuesOn, ServerClockOnFirstUse) {
    PointerHost host;
    ASSERT_EQ(DbConnection, -1);
    DateTime date;
    PDTSRV(date);  // opens the default connection itself
    EXPECT_FALSE(date.isEmpty());
    EXPECT_EQ(date, runtime::DateOnly(date));
    EXPECT_EQ(host.restored(), 1);

    // The server clock comes back as 19 characters in the yyyy-mm-dd hh:nn:ss form.
    // IsValidDateText returns -1 for such text.
    const std::string text = ServerDateTimeText(DbConnection);
    ASSERT_EQ(text.size(), 19u) << text;
    EXPECT_EQ(runtime::IsValidDateText(text, "yyyy-mm-dd hh:nn:ss"), -1) << text;
    DateTime dateTime;
    PDTSRVH(dateTime);
    // The two clock readings are separate server calls, so they only need to agree within a day.
    EXPECT_LE(std::fabs(dateTime.serial() - runtime::IsoTextToDateTime(text).serial()), 1.0);
    EXPECT_LE(std::fabs(runtime::DateOnly(dateTime).serial() - date.serial()), 1.0);
    EXPECT_EQ(host.restored(), 2);
}

// A handle that names no connection makes ServerDateTimeText give an empty string. PDTSRV and
// PDTSRVH then give the empty DateTime in place of the 2020-05-05 they were handed, and each still
// restores the pointer.
TEST_P(DbValuesOn, ServerClockFailureGivesEmptyText) {
    PointerHost host;
    DbEnsureConnection();
    const std::int16_t unknown = 31000;
    EXPECT_EQ(ServerDateTimeText(unknown), "");

    // The layer believes it is connected, but the handle names no connection.
    DbConnection = unknown;
    DateTime date = runtime::MakeDate(2020, 5, 5);
    PDTSRV(date);
    EXPECT_TRUE(date.isEmpty());
    DateTime dateTime = runtime::MakeDate(2020, 5, 5);
    PDTSRVH(dateTime);
    EXPECT_TRUE(dateTime.isEmpty());
    EXPECT_EQ(host.restored(), 2);
}

// Every TEST_P above runs once per backend from test::allBackends, named by BackendParamName.
INSTANTIATE_TEST_SUITE_P(Backends, DbValuesOn, ::testing::ValuesIn(test::allBackends()),
                         test::BackendParamName());

// The path registered is C:\dados\, while the folder made on the mapped drive is Dados. The
// resolved source must be the SQLite file estoque.db inside that folder.
TEST(DefaultConnection, BuiltInSourceIsTheDataFolderFile) {
    test::ScopedDrives drives;
    drives.mkdir("Dados");
    registerDefaultDataSource("C:\\dados\\");
    const db::DataSource source = db::resolveDataSource(kDefaultDataSourceName);
    EXPECT_EQ(source.driver, db::DriverKind::Sqlite);
    EXPECT_EQ(source.database, drives.native("Dados/estoque.db").string());

    // The file is opened, never made up: a missing one stops the opening, naming it.
    try {
        // Opening a missing file must throw a VxError whose text names the file. If the call
        // returns instead, the test fails.
        DbEnsureConnection();
        ADD_FAILURE() << "opened";
    } catch (const runtime::VxError& error) {
        EXPECT_NE(std::string(error.what()).find(source.database), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(source.database));

    // A new user needs no server: the built-in connection opens the file once it exists.
    db::DataSource create = source;
    // createMissing lets openDriverConnection make the file. The returned connection is released
    // at once, so the DbEnsureConnection call below opens the file on its own.
    create.createMissing = true;
    db::openDriverConnection(create).reset();
    DbEnsureConnection();
    EXPECT_NE(ServerDateTimeText(DbConnection), "");
    // The connection is ended and the registrations cleared, so later tests start without them.
    DbEnd();
    db::clearRegisteredDataSources();
}

TEST(DefaultConnection, PasswordComesFromTheEnvironment) {
    {
        // The password is taken as set in VX_DEFAULT_DB_PASSWORD. Once the variable is unset, the
        // password is the empty string.
        test::ScopedEnv password("VX_DEFAULT_DB_PASSWORD", "s3cr3t!");
        EXPECT_EQ(builtInDefaultPassword(), "s3cr3t!");
    }
    test::ScopedEnv none("VX_DEFAULT_DB_PASSWORD", nullptr);
    EXPECT_EQ(builtInDefaultPassword(), "");
}

}  // namespace
}  // namespace vx::data

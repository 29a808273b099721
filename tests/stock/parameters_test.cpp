// Parameters and look-ups on each backend: GOBJ parameters read and written, the summer-time
// window, the local parameter file, the user's establishment, fantasy names and the global
// values.
#include "stock/pveparam.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/value_store.h"
#include "runtime/text/text_util.h"
#include "stock/pglobal.h"
#include "stock/pgparam.h"
#include "stock/pveest.h"
#include "stock/pvefan.h"
#include "support/default_connection_test_base.h"
#include "support/test_databases.h"
#include "support/test_support.h"

namespace vx::stock {
namespace {

using test::Backend;

// A parameter as PVEPARAM hands it back.
struct Parameter {
    // The fields follow the order of PVEPARAM's four in-out arguments.
    std::int16_t mode = 0;
    std::string text1;
    std::string text2;
    std::int32_t number = 0;
};

// The parameter comes in by value so a caller can seed every field. Anything the lookup does not
// set keeps its seed, which lets tests tell untouched fields from returned ones.
Parameter read(const char* key, Parameter parameter = {}) {
    std::string variable = key;
    PVEPARAM(variable, parameter.mode, parameter.text1, parameter.text2, parameter.number);
    return parameter;
}

void write(const char* key, std::int16_t mode, const std::string& text1, const std::string& text2,
           std::int32_t number) {
    // The key and texts are copied into modifiable strings before being handed to PGPARAM.
    std::string variables[] = {key, text1, text2};
    PGPARAM(variables[0], mode, variables[1], variables[2], number);
}

// Sets the global user through PGLOBAL's write mode.
void setGlobalUser(std::int16_t user) {
    // Mode 1 stores the user together with the module; later PGLOBAL reads in mode 0 return them.
    std::int16_t mode = 1;
    std::string module = "ESTOQUE";
    std::string machine;
    std::string unused4;
    std::string unused5;
    PGLOBAL(mode, user, module, machine, unused4, unused5);
}

// The process's current folder moved for the scope.
class ScopedCurrentFolder {
public:
    // PVEPARAM looks for imagens/ventrixa.ini from the current folder, so tests point it at a
    // temporary folder. The destructor restores the saved folder even when an assertion ends the
    // test early. Copying is deleted so that restore happens exactly once.
    explicit ScopedCurrentFolder(const std::filesystem::path& folder)
        : m_saved(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() { std::filesystem::current_path(m_saved); }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path m_saved;
};

class ParametersOn : public data::DefaultConnectionTest {
protected:
    // Releasing the value store on both ends keeps a global user or module written by one test
    // from reaching the next.
    ParametersOn() : DefaultConnectionTest(true) { core::ValueStoreRelease(); }
    ~ParametersOn() override { core::ValueStoreRelease(); }

    void storeParameter(const char* key, int mode, const char* text1, const char* text2, int number,
                        int localFile = 0) const {
        // The statement is built by concatenation, so texts given here must not contain single
        // quotes; localFile lands in gobjVr2, the flag that sends the read to the local file.
        m_db.exec(std::string("INSERT INTO GOBJ (gobjCod, gobjmodo, gobjobs2, gobjHis2, gobjVr1, "
                              "gobjVr2) VALUES ('") +
                  key + "', " + std::to_string(mode) + ", '" + text1 + "', '" + text2 + "', " +
                  std::to_string(number) + ", " + std::to_string(localFile) + ")");
    }

    std::string column(const char* name, const char* key) const {
        // The value is right-trimmed so expectations need no trailing blanks.
        return runtime::trimRight(m_db.scalar(std::string("SELECT ") + name +
                                              " FROM GOBJ WHERE gobjCod = '" + key + "'"));
    }
};

// Every TEST_P below runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Backends, ParametersOn,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         test::BackendParamName());

TEST_P(ParametersOn, MissingKeyGivesModeZeroAndKeepsTheRest) {
    // All fields are seeded with non-default values, showing that a missing key resets only the
    // mode.
    const Parameter got = read("P-NOTHING", {5, "a", "b", 42});
    EXPECT_EQ(got.mode, 0);
    EXPECT_EQ(got.text1, "a");
    EXPECT_EQ(got.text2, "b");
    EXPECT_EQ(got.number, 42);
}

TEST_P(ParametersOn, WrittenParameterReadsBack) {
    const std::string longText(100, 'x');
    struct Case {
        std::int16_t mode;
        std::string text1;
        std::string text2;
        std::int32_t number;
        const char* stored;
        std::int16_t read;
        std::string readText1;
    };
    // Modes are stored as 8 for on and 7 for off and read back as 1 and 0. The texts come back cut
    // to 80 characters, as the 100-character case shows.
    const Case cases[] = {
        {1, "primeiro", "segundo", 12345678, "8", 1, "primeiro"},  // inserted as on
        {0, "outro", "", 7, "7", 0, "outro"},                      // updated as off
        {5, longText, "", -3, "7", 0, longText.substr(0, 80)},     // any other mode is off
        {1, "", "fim", 0, "8", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text1);
        write("P-TESTE", c.mode, c.text1, c.text2, c.number);
        EXPECT_EQ(column("gobjmodo", "P-TESTE"), c.stored);
        const Parameter got = read("P-TESTE", {9, "?", "?", -1});
        EXPECT_EQ(got.mode, c.read);
        EXPECT_EQ(got.text1, c.readText1);
        EXPECT_EQ(got.text2, c.text2);
        EXPECT_EQ(got.number, c.number);
    }
    // All four writes use one key, so the first inserts and the rest update, leaving a single row.
    EXPECT_EQ(m_db.scalar("SELECT count(*) FROM GOBJ"), "1");
}

// "HVERAO" on: mode 1 only inside its window, number 1 always; a window that has passed is
// stored as off.
TEST_P(ParametersOn, SummerTimeWindow) {
    struct Case {
        const char* start;
        const char* end;
        std::int16_t mode;
        const char* stored;
    };
    // The texts are the window's start and end as day/month/year times. A window still running or
    // not yet started stays stored as 8.
    const Case cases[] = {
        {"01/01/2000 00:00:00", "31/12/2099 23:59:59", 1, "8"},  // inside
        {"01/01/2098 00:00:00", "31/12/2099 23:59:59", 0, "8"},  // not started
        {"01/01/2000 00:00:00", "31/12/2001 23:59:59", 0, "7"},  // passed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + std::string(" - ") + c.end);
        m_db.exec("DELETE FROM GOBJ");
        storeParameter("HVERAO", 8, c.start, c.end, 0);
        const Parameter got = read("HVERAO");
        EXPECT_EQ(got.mode, c.mode);
        EXPECT_EQ(got.number, 1);
        EXPECT_EQ(column("gobjmodo", "HVERAO"), c.stored);
    }
    // After the last case, the passed window has had its start text cleared. gobjVr1 still holds
    // the stored 0, although the read returned 1.
    EXPECT_EQ(column("gobjobs2", "HVERAO"), "");
    EXPECT_EQ(column("gobjVr1", "HVERAO"), "0");
}

TEST_P(ParametersOn, LocalFileSections) {
    test::TempDir folder;
    // Section names match regardless of case and of blanks before the bracket, and text after ; is
    // ignored. Blanks around = are accepted, and lines end in CR LF.
    folder.write("imagens/ventrixa.ini",
                 "[GERAL]\r\n"
                 "NUMR=00000001\r\n"
                 "[P-OUTRO]\r\n"
                 "NUMR=00000077\r\n"
                 "TXT1=do arquivo\r\n"
                 "TXT2=segundo\r\n"
                 "MODO = 1\r\n"
                 "  [p-ecflocal] ; impressora fiscal  \r\n"
                 "NUMR=00000123\r\n"
                 "TXT1=COM1\r\n"
                 "TXT2=9600\r\n"
                 "MODO = 2\r\n"
                 "[P-ECFLOCAL]\r\n"
                 "NUMR=00000999\r\n"
                 "[P-VENTROAP.EDI]\r\n"
                 "NUMR=00000042\r\n");
    // Must come before the reads: the file is found relative to the current folder.
    const ScopedCurrentFolder current(folder.path());
    // The trailing 1 flags the row for the local file. P-VENTROAP.EDI is stored without the flag,
    // yet its section still supplies the number.
    storeParameter("P-OUTRO", 8, "do banco", "", 5, 1);
    storeParameter("P-SEMSECAO", 8, "do banco", "", 5, 1);
    storeParameter("P-VENTROAP.EDI", 8, "do banco", "banco 2", 5);

    struct Case {
        const char* key;
        Parameter expected;
    };
    const Case cases[] = {
        {"P-OUTRO", {1, "do arquivo", "segundo", 77}},       // flagged in GOBJ
        {"P-ECFLOCAL", {2, "COM1", "9600", 123}},            // always local; first section wins
        {"P-SEMSECAO", {1, "do banco", "", 5}},              // no section: the database stands
        {"P-VENTROAP.EDI", {1, "do banco", "banco 2", 42}},  // a section cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Parameter got = read(c.key);
        EXPECT_EQ(got.mode, c.expected.mode);
        EXPECT_EQ(got.text1, c.expected.text1);
        EXPECT_EQ(got.text2, c.expected.text2);
        EXPECT_EQ(got.number, c.expected.number);
    }
}

TEST_P(ParametersOn, MissingLocalFileLeavesTheDatabaseValues) {
    test::TempDir folder;
    const ScopedCurrentFolder current(folder.path());
    // Mode 7 is off, so the read gives 0; with no file in the folder, the stored texts and number
    // are returned.
    storeParameter("P-IMPNFCELOCAL", 7, "do banco", "x", 5);
    const Parameter got = read("P-IMPNFCELOCAL");
    EXPECT_EQ(got.mode, 0);
    EXPECT_EQ(got.text1, "do banco");
    EXPECT_EQ(got.number, 5);
}

TEST_P(ParametersOn, UserEstablishment) {
    struct Case {
        const char* name;
        std::int16_t user;           // 0: no global user is set
        const char* row;             // DUSR row, "" for none
        std::int16_t establishment;  // passed in
        std::int16_t expected;
        const char* rowsLeft;
    };
    // Rows are (dusrcod, dusrEstB, dusrXestB). A non-zero dusrEstB wins ("own" gives 6); a zero
    // falls back to dusrXestB ("fallback" gives 3). With no row, the passed value is kept unless
    // it is 0, which becomes 1. With no global user set, the row for user 0 is deleted and 1 is
    // returned.
    const Case cases[] = {
        {"stray user 0", 0, "(0, 5, 6)", 9, 1, "0"}, {"fallback", 4, "(4, 0, 3)", 9, 3, "1"},
        {"own", 4, "(4, 6, 3)", 9, 6, "1"},          {"no row keeps", 4, "", 9, 9, "0"},
        {"no row, zero", 4, "", 0, 1, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the global user left by the previous case, so "stray user 0" runs without one.
        core::ValueStoreRelease();
        if (c.user != 0)
            setGlobalUser(c.user);
        m_db.exec("DELETE FROM DUSR");
        if (*c.row != '\0')
            m_db.exec(std::string("INSERT INTO DUSR (dusrcod, dusrEstB, dusrXestB) VALUES ") +
                      c.row);
        std::int16_t establishment = c.establishment;
        PVEEST(establishment);
        EXPECT_EQ(establishment, c.expected);
        EXPECT_EQ(m_db.scalar("SELECT count(*) FROM DUSR"), c.rowsLeft);
    }
}

TEST_P(ParametersOn, FantasyName) {
    m_db.exec("INSERT INTO DEST (destcod, destfan) VALUES (3, 'Loja Centro')");
    struct Case {
        std::int16_t establishment;
        const char* expected;
    };
    // An establishment with no DEST row leaves the name as passed in.
    for (const Case& c : {Case{3, "Loja Centro"}, Case{4, "anterior"}}) {
        std::string name = "anterior";
        std::int16_t establishment = c.establishment;
        PVEFAN(establishment, name);
        EXPECT_EQ(name, c.expected);
    }
}

// The global values: nothing before the first write, then what was written; mode 9 forgets
// the user.
TEST(Parameters, GlobalValues) {
    // The machine returned by PGLOBAL is expected to be this computer's name, fetched once here.
    std::string computer;
    core::ComputerName(computer);
    core::ValueStoreRelease();

    struct Step {
        const char* name;
        std::int16_t mode;
        std::int16_t user;
        std::string module;
        std::string machine;
        std::int16_t expectedUser;
        std::string expectedModule;
        std::string expectedMachine;
    };
    // A read with nothing stored returns the given user and module, with this computer's name as
    // the machine. A write with an empty module keeps the stored one. Mode 9 empties module and
    // machine in its outputs; a later read still returns the stored module but the passed user,
    // showing the user was forgotten.
    const Step steps[] = {
        {"read without a store", 0, 7, "X", "", 7, "X", computer},
        {"write", 1, 4, "ESTOQUE", "qualquer", 4, "ESTOQUE", computer},
        {"read", 0, 0, "", "", 4, "ESTOQUE", computer},
        {"write keeps stored module", 1, 0, "", "", 0, "ESTOQUE", computer},
        {"user 0 is not stored", 0, 2, "", "", 2, "ESTOQUE", computer},
        {"write user again", 1, 5, "", "", 5, "ESTOQUE", computer},
        {"forget the user", 9, 5, "", "", 5, "", ""},
        {"read after forgetting", 0, 3, "", "", 3, "ESTOQUE", computer},
    };
    // Each step is copied because PGLOBAL writes its results into the arguments.
    for (Step step : steps) {
        SCOPED_TRACE(step.name);
        std::string unused4;
        std::string unused5;
        PGLOBAL(step.mode, step.user, step.module, step.machine, unused4, unused5);
        EXPECT_EQ(step.user, step.expectedUser);
        EXPECT_EQ(step.module, step.expectedModule);
        EXPECT_EQ(step.machine, step.expectedMachine);
    }
    // Leaves no stored values behind for tests that run later.
    core::ValueStoreRelease();
}

}  // namespace
}  // namespace vx::stock

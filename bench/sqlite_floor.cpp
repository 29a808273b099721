// The floor of the duplication on SQLite: the same statements and per-product commits as the
// program's run, in a minimal loop straight on libsqlite3 with the same connection settings
// (WAL, synchronous FULL, foreign keys), so the benchmark can tell what our layers cost.
//
// Usage: sqlite_floor DATABASE ORIGIN DESTINATION DEPOT DOCUMENT
// Prints the products read and written and the seconds taken.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace {

// Read in pages of 100 products, each page's statement finished before the products are
// written: a statement left open across the commits would pin its snapshot and keep the WAL
// from being reused, which makes every commit dearer.
constexpr const char* kCatalogue =
    "SELECT mpronome, mprocod FROM mpro WHERE mprocod > ? ORDER BY mprocod LIMIT 100";
// Only stock rows whose depot (joined on establishment and depot code) has mdepAtivo = 0 are
// returned; main sums columns 4, 5 and 6 of each row (mestqtdis, mestqtres, mestQtEmb) into the
// product's total at the origin.
constexpr const char* kStock =
    "SELECT T1.mdepcod, T2.mdepAtivo, T1.mprocod, T1.destcod, T1.mestqtdis, T1.mestqtres, "
    "T1.mestQtEmb FROM (mest T1 INNER JOIN mdep T2 ON T2.destcod = T1.destcod AND "
    "T2.mdepcod = T1.mdepcod) WHERE (T1.destcod = ?) AND (T1.mprocod = ?) AND "
    "(T2.mdepAtivo = 0) ORDER BY T1.destcod";
// Has 24 placeholders, bound in order by main through the counter n; every other column gets a
// literal zero, empty text or '1753-01-01'.
constexpr const char* kMovement =
    "INSERT INTO mkar (mprocod, mkarest, mkarsis, mkardoc, mkarser, mkarclifor, mkarDep, "
    "mkarqtde, mkarDepdes, mkarestdes, dcccod, dccdepto, mkardtlan, mkardtval, mkarLote, "
    "mkarES, mkartipolan, mkarcmc, mkarcms, mkarprvcc, mkarprcus, mkarlan05, mkarhis1, "
    "mkarhis2, mkarQtBx, mkarQtpcn, mkarprvccD, mkarmatfun, mkarprcusD, mkarICM, mkarIPI, "
    "mkarTan, mkarpar01, mkarpar02, mkarpar03, mkarpar04, mkarpar05, mkarNrNF, mkarversao, "
    "mkarTransf01, mkarTransfUsr, mkarRPL, mkarusr, mkardtalt, mkarRPL2, mkarPar90, "
    "mkarPar91, mkarPar92, mkarPar93, mkarPar94, mkarPar95, mkarPar96, mkarPar97, mkarPar98, "
    "mkarPar99) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, '1753-01-01', 0, 0, 0, 0, "
    "0, 0, 0, 0, 0, '1753-01-01', '')";
// Has 8 placeholders; a row that already exists for the destination, depot and product fails it
// with a constraint error, and main then runs kStockUpdate instead.
constexpr const char* kStockInsert =
    "INSERT INTO mest (destcod, mdepcod, mprocod, mestqtdis, mestqtmin, mestqtmax, mestqtEtq, "
    "mestData, mestqtres, mestlocal, mestQtpcn, mestXqtinv, mestdtalt, mestusr, mestRPL, "
    "mestXinv, mestpar1, mestpar2, mestQtEmb, mestpar01, mestpar02, mestpar03, mestMD5, "
    "mestPar80, mestPar81, mestPar82, mestPar83, mestPar84) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
    "0, '', 0, 0, '1753-01-01', 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, '1753-01-01', '')";
// Adds the bound quantity to the destination's existing row, so repeated runs accumulate.
constexpr const char* kStockUpdate =
    "UPDATE mest SET mestqtdis = mestqtdis + ? WHERE destcod = ? and mdepcod = ? and mprocod = ?";

// Reports the connection's last error message, or nothing when db is null, and ends the process
// with status 1; callers need no error path after it.
[[noreturn]] void fail(sqlite3* db, const char* what) {
    std::fprintf(stderr, "sqlite_floor: %s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

// SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be stepped many times; a failure
// ends the process, with the SQL text as the label.
sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK)
        fail(db, sql);
    return statement;
}

void run(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db, sql);
}

// Runs a write; answers false on a constraint failure (a duplicate key), which SQLite undoes
// at statement level.
bool write(sqlite3* db, sqlite3_stmt* statement) {
    // Any result other than done, or a constraint error, ends the process.
    const int rc = sqlite3_step(statement);
    // Reset right after the step, so the statement is ready for the next product; bindings stay
    // until they are rebound.
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE)
        return true;
    // Masking keeps the primary code, so extended codes such as a primary-key constraint error
    // also count as a duplicate.
    if ((rc & 0xff) == SQLITE_CONSTRAINT)
        return false;
    fail(db, "write");
}

}  // namespace

int main(int argc, char* argv[]) {
    // The program name plus the five arguments.
    if (argc != 6) {
        std::fprintf(stderr, "usage: sqlite_floor DATABASE ORIGIN DESTINATION DEPOT DOCUMENT\n");
        return 2;
    }
    const int origin = std::atoi(argv[2]);
    const int destination = std::atoi(argv[3]);
    const int depot = std::atoi(argv[4]);
    // Parsed as a double because it is bound as a double in the movement row.
    const double document = std::atof(argv[5]);

    // The timing covers everything from opening the database to closing it.
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing file fails here instead of giving an empty database.
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail(db, "open");
    // With synchronous FULL in WAL mode each COMMIT waits for the sync, so the per-product commits
    // are the cost being measured.
    run(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");

    sqlite3_stmt* catalogue = prepare(db, kCatalogue);
    sqlite3_stmt* stock = prepare(db, kStock);
    sqlite3_stmt* movement = prepare(db, kMovement);
    sqlite3_stmt* stockInsert = prepare(db, kStockInsert);
    sqlite3_stmt* stockUpdate = prepare(db, kStockUpdate);

    // 10 characters of "YYYY-MM-DD" plus the terminator.
    char today[11];
    {
        const std::time_t now = std::time(nullptr);
        std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));
    }

    long long read = 0;
    long long written = 0;
    std::vector<std::string> page;
    // The highest product code of the previous page; each page asks for codes after it (keyset
    // paging).
    std::string last;
    for (;;) {
        page.clear();
        // SQLITE_TRANSIENT makes SQLite copy the text, since last changes before the next page.
        sqlite3_bind_text(catalogue, 1, last.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(catalogue) == SQLITE_ROW)
            page.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(catalogue, 1)));
        // Reset before any write, which finishes the read of this page.
        sqlite3_reset(catalogue);
        if (page.empty())
            break;
        // The page is ordered by mprocod, so its last code is the highest one; an empty page ends
        // the loop.
        last = page.back();
        for (const std::string& product : page) {
            ++read;
            double total = 0;
            sqlite3_bind_int(stock, 1, origin);
            sqlite3_bind_text(stock, 2, product.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(stock) == SQLITE_ROW)
                total += sqlite3_column_double(stock, 4) + sqlite3_column_double(stock, 6) +
                         sqlite3_column_double(stock, 5);
            sqlite3_reset(stock);
            // Products with no positive stock at the origin count as read but are neither moved
            // nor committed.
            if (total <= 0)
                continue;

            // IMMEDIATE takes the write lock at once, so each product's movement and stock row
            // form one transaction.
            run(db, "BEGIN IMMEDIATE");
            int n = 1;
            sqlite3_bind_text(movement, n++, product.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(movement, n++, destination);
            sqlite3_bind_text(movement, n++, "MAT", -1, SQLITE_STATIC);
            sqlite3_bind_double(movement, n++, document);
            sqlite3_bind_text(movement, n++, "AT", -1, SQLITE_STATIC);
            sqlite3_bind_int(movement, n++, 1);
            sqlite3_bind_int(movement, n++, depot);
            sqlite3_bind_double(movement, n++, total);
            sqlite3_bind_int(movement, n++, 0);
            sqlite3_bind_int(movement, n++, 0);
            sqlite3_bind_int(movement, n++, 1);
            sqlite3_bind_int(movement, n++, 1);
            sqlite3_bind_text(movement, n++, today, -1, SQLITE_STATIC);
            sqlite3_bind_text(movement, n++, today, -1, SQLITE_STATIC);
            sqlite3_bind_int(movement, n++, 0);
            sqlite3_bind_text(movement, n++, "E", -1, SQLITE_STATIC);
            sqlite3_bind_text(movement, n++, "E", -1, SQLITE_STATIC);
            for (int i = 0; i < 4; ++i)
                sqlite3_bind_double(movement, n++, 0);
            sqlite3_bind_int(movement, n++, 0);
            sqlite3_bind_text(movement, n++, "", -1, SQLITE_STATIC);
            sqlite3_bind_text(movement, n++, "", -1, SQLITE_STATIC);
            // The result is not checked: a constraint failure is undone by SQLite at statement
            // level, and the transaction goes on to the stock row.
            write(db, movement);

            n = 1;
            sqlite3_bind_int(stockInsert, n++, destination);
            sqlite3_bind_int(stockInsert, n++, depot);
            sqlite3_bind_text(stockInsert, n++, product.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(stockInsert, n++, total);
            sqlite3_bind_double(stockInsert, n++, 0);
            sqlite3_bind_double(stockInsert, n++, 0);
            sqlite3_bind_double(stockInsert, n++, 0);
            sqlite3_bind_text(stockInsert, n++, today, -1, SQLITE_STATIC);
            // On a duplicate key the row exists, so the quantity is added to it instead: a
            // destination row holding 5 with a total of 3 becomes 8.
            if (!write(db, stockInsert)) {
                sqlite3_bind_double(stockUpdate, 1, total);
                sqlite3_bind_int(stockUpdate, 2, destination);
                sqlite3_bind_int(stockUpdate, 3, depot);
                sqlite3_bind_text(stockUpdate, 4, product.c_str(), -1, SQLITE_TRANSIENT);
                // A constraint error on the update as well ends the process.
                if (!write(db, stockUpdate))
                    fail(db, "update");
            }
            // One commit per product; written counts only the products that reach it.
            run(db, "COMMIT");
            ++written;
        }
    }
    // Every statement is finalized before closing, because sqlite3_close refuses with SQLITE_BUSY
    // while prepared statements remain.
    for (sqlite3_stmt* statement : {catalogue, stock, movement, stockInsert, stockUpdate})
        sqlite3_finalize(statement);
    sqlite3_close(db);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("read %lld written %lld seconds %.3f\n", read, written, seconds.count());
    return 0;
}

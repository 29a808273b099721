// The demo database generator: drops and recreates the suite's tables through the
// administration connection and loads made-up rows in bulk, drawn from a seeded generator of
// its own so that a seed always gives the same database.
#include "app/demo_database.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/dblib/admin.h"
#include "sql/schema_scripts.h"

namespace vx::app {
namespace dblib = platform::dblib;

namespace {

constexpr std::int16_t kEstablishments = 5;
constexpr std::int16_t kOrigin = 1;
constexpr std::int16_t kDestination = 2;
constexpr std::int32_t kActiveDepots = 3;  // depots 1 to 3
constexpr std::int32_t kInactiveDepot = 4;
constexpr std::int64_t kProgressInterval = 100'000;
constexpr const char* kNoDate = "1753-01-01";
// Dropping tables waits for their locks: on PostgreSQL the autovacuum of a freshly loaded
// table holds one for a while.
constexpr int kAdminLockTimeoutMs = 120'000;

// Children before the tables their foreign keys point at.
constexpr std::array<const char*, 28> kSuiteTables = {
    "MKAR",    "MEST",   "MPRO",   "DEST",   "MDEP",    "DSER",          "GOBJ",
    "DUSR",    "CAPED",  "DCLI",   "DFOR",   "DREP",    "AGENDA",        "MALADIR",
    "COC",     "DTRA",   "PTIT",   "CBXLAN", "EBLIVRO", "EBIBMOVIMENTO", "EPRO",
    "COMMESA", "PPLANO", "ADMCHA", "MDFE",   "RTIT",    "RPAG",          "gravasessao_calls"};

constexpr std::array<const char*, kEstablishments> kFantasyNames = {
    "MATRIZ CENTRO", "FILIAL SHOPPING NORTE", "FILIAL BAIRRO ALTO", "CENTRO DE DISTRIBUICAO",
    "LOJA VIRTUAL"};

constexpr std::array<const char*, 16> kProductKinds = {
    "PARAFUSO", "PORCA", "ARRUELA", "CABO", "TOMADA", "INTERRUPTOR", "LAMPADA", "TORNEIRA",
    "REGISTRO", "TUBO",  "CONEXAO", "FITA", "TINTA",  "PINCEL",      "LIXA",    "BROCA"};

constexpr std::array<const char*, 12> kProductFinishes = {
    "ZINCADO", "INOX", "GALVANIZADO", "BRANCO", "PRETO", "CROMADO",
    "LATAO",   "PVC",  "ALUMINIO",    "COBRE",  "FOSCO", "REFORCADO"};

constexpr std::array<const char*, 10> kProductSizes = {"3MM",    "5MM",  "8MM",  "10MM", "1/2POL",
                                                       "3/4POL", "1POL", "2,5M", "10M",  "18L"};

// splitmix64: small, fast and the same everywhere, unlike std::rand.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A value in [0, bound).
    std::uint64_t below(std::uint64_t bound) { return next() % bound; }

    // True about once in `n` draws.
    bool oneIn(std::uint64_t n) { return below(n) == 0; }

private:
    std::uint64_t m_state;
};

// Fills a row's values and folds each into the run's digest (FNV-1a over typed texts).
class RowWriter {
public:
    RowWriter(std::vector<dblib::ParamValue>& row, std::uint64_t& digest)
        : m_row(row), m_digest(digest) {
        m_row.clear();
    }

    RowWriter& integer(std::int64_t value) {
        fold('i', std::to_string(value));
        m_row.emplace_back(value);
        return *this;
    }

    // Texts, dates ("yyyy-mm-dd") and decimals given as exact texts ("12.345").
    RowWriter& text(std::string value) {
        fold('t', value);
        m_row.emplace_back(std::move(value));
        return *this;
    }

private:
    void fold(char tag, std::string_view value) {
        mix(static_cast<unsigned char>(tag));
        for (const char c : value)
            mix(static_cast<unsigned char>(c));
        mix(0);
    }

    void mix(unsigned char byte) {
        m_digest ^= byte;
        m_digest *= 0x100000001B3ULL;
    }

    std::vector<dblib::ParamValue>& m_row;
    std::uint64_t& m_digest;
};

// A quantity of thousandths as the exact decimal text the database is given.
std::string quantityText(std::int64_t thousandths) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%lld.%03lld", thousandths < 0 ? "-" : "",
                  static_cast<long long>((thousandths < 0 ? -thousandths : thousandths) / 1000),
                  static_cast<long long>((thousandths < 0 ? -thousandths : thousandths) % 1000));
    return buffer;
}

// Product codes are zero-padded so that their text order is their number order.
std::string productCode(std::int64_t number, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(number));
    return buffer;
}

int productCodeWidth(std::int64_t productCount) {
    int digits = 1;
    for (std::int64_t n = productCount; n >= 10; n /= 10)
        ++digits;
    return digits < 6 ? 6 : digits;
}

std::string dropScript(dblib::Dialect dialect) {
    std::string script;
    if (dialect == dblib::Dialect::PostgreSql) {
        script += "DROP PROCEDURE IF EXISTS gravasessao(text);\n";
    }
    for (const char* table : kSuiteTables) {
        script += std::string("DROP TABLE IF EXISTS ") + table + ";\n";
    }
    return script;
}

// One stock row of a product.
struct StockRow {
    std::int16_t establishment;
    std::int32_t depot;
};

// Where a product is stocked: about one product in three at the origin, in one to three of
// its active depots and, now and then, in the inactive one; one in ten of those also in the
// destination's depot 1.
std::vector<StockRow> stockPlacesOf(SplitMix64& random) {
    std::vector<StockRow> places;
    if (!random.oneIn(3))
        return places;
    for (std::int32_t depot = 1; depot <= kActiveDepots; ++depot) {
        if (!random.oneIn(3))
            places.push_back({kOrigin, depot});
    }
    if (places.empty()) {
        places.push_back({kOrigin, 1 + static_cast<std::int32_t>(random.below(kActiveDepots))});
    }
    if (random.oneIn(4))
        places.push_back({kOrigin, kInactiveDepot});
    if (random.oneIn(10))
        places.push_back({kDestination, 1});
    return places;
}

void writeStockRow(RowWriter& out, const std::string& code, const StockRow& place,
                   SplitMix64& random) {
    // Most quantities are whole units; some carry decimals.
    std::int64_t available = (1 + static_cast<std::int64_t>(random.below(500))) * 1000;
    if (random.oneIn(4))
        available += static_cast<std::int64_t>(random.below(1000));
    const std::int64_t reserved =
        random.oneIn(5) ? static_cast<std::int64_t>(random.below(20)) * 1000 : 0;
    const std::int64_t packed =
        random.oneIn(10) ? static_cast<std::int64_t>(random.below(12)) * 1000 : 0;
    const std::int64_t minimum = static_cast<std::int64_t>(random.below(10)) * 1000;
    char date[16];
    std::snprintf(date, sizeof date, "2024-%02d-%02d", 1 + static_cast<int>(random.below(12)),
                  1 + static_cast<int>(random.below(28)));
    char location[16];
    std::snprintf(location, sizeof location, "%c-%02d-%02d",
                  static_cast<char>('A' + random.below(8)), 1 + static_cast<int>(random.below(40)),
                  1 + static_cast<int>(random.below(6)));
    out.integer(place.establishment)
        .integer(place.depot)
        .text(code)
        .text(quantityText(available))
        .text(quantityText(minimum))
        .text(quantityText(minimum + 200'000))
        .integer(0)
        .text(date)
        .text(quantityText(reserved))
        .text(quantityText(packed))
        .text(location)
        .text(kNoDate)
        .text(kNoDate);
}

// The loading of the demo tables over one administration connection; every row it writes is
// counted and folded into the digest of its counts.
class DemoLoader {
public:
    DemoLoader(dblib::AdminConnection& admin, const DemoProgress& progress)
        : m_admin(admin), m_progress(progress) {
        m_counts.digest = 0xCBF29CE484222325ULL;
    }

    const DemoDatabaseCounts& counts() const { return m_counts; }

    // Establishments 1 to kEstablishments.
    void establishments() {
        std::int16_t establishment = 0;
        load("dest", {"destcod", "destfan", "destpar51"}, [&](auto& row) {
            if (establishment == kEstablishments)
                return false;
            ++establishment;
            RowWriter(row, m_counts.digest)
                .integer(establishment)
                .text(kFantasyNames[establishment - 1])
                .integer(0);
            ++m_counts.establishments;
            return true;
        });
    }

    // The active depots 1 to kActiveDepots and the inactive one of every establishment.
    void depots() {
        std::int32_t depotIndex = 0;
        load("mdep", {"destcod", "mdepcod", "mdepativo"}, [&](auto& row) {
            if (depotIndex == kEstablishments * kInactiveDepot)
                return false;
            const std::int16_t owner = static_cast<std::int16_t>(1 + depotIndex / kInactiveDepot);
            const std::int32_t depot = 1 + depotIndex % kInactiveDepot;
            const bool inactive = depot == kInactiveDepot;
            RowWriter(row, m_counts.digest).integer(owner).integer(depot).integer(inactive ? 1 : 0);
            ++depotIndex;
            ++m_counts.depots;
            if (inactive)
                ++m_counts.inactiveDepots;
            return true;
        });
    }

    // The numbering parameter "P-VRPL01" and the one user.
    void parameterAndUser() {
        loadOne("gobj", {"gobjcod", "gobjmodo", "gobjobs2", "gobjhis2", "gobjvr1", "gobjvr2"},
                [&](auto& row) {
                    // Numbering centralised at establishment 1, stored off (mode 7).
                    RowWriter(row, m_counts.digest)
                        .text("P-VRPL01")
                        .integer(7)
                        .text("ESTABELECIMENTO CENTRAL DE NUMERACAO")
                        .text("")
                        .integer(kOrigin)
                        .integer(0);
                });
        loadOne("dusr", {"dusrcod", "dusrnome", "dusrestb", "dusrxestb"}, [&](auto& row) {
            RowWriter(row, m_counts.digest)
                .integer(1)
                .text("OPERADOR")
                .integer(kOrigin)
                .integer(kOrigin);
        });
    }

    // Products 1 to `productCount` with names drawn from `seed`.
    void products(std::int64_t productCount, std::uint64_t seed) {
        const int codeWidth = productCodeWidth(productCount);
        SplitMix64 names(seed);
        std::int64_t product = 0;
        load("mpro", {"mprocod", "mpronome"}, [&](auto& row) {
            if (product == productCount)
                return false;
            ++product;
            const std::string name = std::string(kProductKinds[names.below(kProductKinds.size())]) +
                                     " " + kProductFinishes[names.below(kProductFinishes.size())] +
                                     " " + kProductSizes[names.below(kProductSizes.size())];
            RowWriter(row, m_counts.digest).text(productCode(product, codeWidth)).text(name);
            ++m_counts.products;
            return true;
        });
    }

    // The stock of products 1 to `productCount`, placed as stockPlacesOf draws from `seed`.
    void stock(std::int64_t productCount, std::uint64_t seed) {
        // PostgreSQL checks the product key of each loaded stock row one by one, which takes
        // far longer than checking them all at once afterwards.
        const bool checkProductsAfterLoad = m_admin.dialect() == dblib::Dialect::PostgreSql;
        if (checkProductsAfterLoad) {
            m_admin.executeScript("ALTER TABLE mest DROP CONSTRAINT mest_mpro_fk;\n");
        }
        stockRows(productCount, seed);
        if (checkProductsAfterLoad) {
            m_admin.executeScript(
                "ALTER TABLE mest ADD CONSTRAINT mest_mpro_fk FOREIGN KEY (mprocod) REFERENCES "
                "mpro (mprocod);\n");
        }
    }

private:
    void stockRows(std::int64_t productCount, std::uint64_t seed) {
        const int codeWidth = productCodeWidth(productCount);
        // A stream of its own, so that the stock does not depend on how the names were drawn.
        SplitMix64 random(seed ^ 0x5DEECE66DULL);
        std::int64_t product = 0;
        std::string code;
        std::vector<StockRow> pending;
        std::size_t nextPlace = 0;
        load("mest",
             {"destcod", "mdepcod", "mprocod", "mestqtdis", "mestqtmin", "mestqtmax", "mestqtetq",
              "mestdata", "mestqtres", "mestqtemb", "mestlocal", "mestdtalt", "mestpar83"},
             [&](auto& row) {
                 while (nextPlace == pending.size()) {
                     if (product == productCount)
                         return false;
                     ++product;
                     code = productCode(product, codeWidth);
                     pending = stockPlacesOf(random);
                     nextPlace = 0;
                     if (!pending.empty())
                         ++m_counts.originProducts;
                     if (!pending.empty() && pending.back().establishment == kDestination) {
                         ++m_counts.destinationProducts;
                     }
                 }
                 RowWriter out(row, m_counts.digest);
                 writeStockRow(out, code, pending[nextPlace++], random);
                 ++m_counts.stockRows;
                 return true;
             });
    }

    // One table's bulk load, with progress every kProgressInterval rows.
    void load(const std::string& table, const std::vector<std::string>& columns,
              const std::function<bool(std::vector<dblib::ParamValue>&)>& nextRow) {
        std::int64_t rows = 0;
        if (m_progress)
            m_progress(table, 0);
        m_admin.bulkInsert(table, columns, [&](std::vector<dblib::ParamValue>& row) {
            if (!nextRow(row))
                return false;
            ++rows;
            if (m_progress && rows % kProgressInterval == 0)
                m_progress(table, rows);
            return true;
        });
        if (m_progress && (rows == 0 || rows % kProgressInterval != 0))
            m_progress(table, rows);
    }

    // A table of one row, which `fill` writes.
    void loadOne(const std::string& table, const std::vector<std::string>& columns,
                 const std::function<void(std::vector<dblib::ParamValue>&)>& fill) {
        bool written = false;
        load(table, columns, [&](std::vector<dblib::ParamValue>& row) {
            if (written)
                return false;
            written = true;
            fill(row);
            return true;
        });
    }

    dblib::AdminConnection& m_admin;
    const DemoProgress& m_progress;
    DemoDatabaseCounts m_counts;
};

}  // namespace

DemoDatabaseCounts createDemoDatabase(const dblib::DataSource& source, std::int64_t productCount,
                                      std::uint64_t seed, const DemoProgress& progress,
                                      const std::function<void()>& connected) {
    if (productCount < 0 || productCount > kMaxDemoProducts) {
        throw std::invalid_argument("the number of products must be between 0 and " +
                                    std::to_string(kMaxDemoProducts));
    }
    dblib::DataSource patient = source;
    patient.lockTimeoutMs = std::max(patient.lockTimeoutMs, kAdminLockTimeoutMs);
    // The one place a database file is made when missing.
    patient.createMissing = true;
    dblib::AdminConnection admin(patient);
    const std::string_view schema = sql::schemaScript(admin.dialect());
    if (schema.empty()) {
        throw std::runtime_error(
            "demo databases are created on SQLite and PostgreSQL only; this data source is a "
            "SQL Server database");
    }
    if (connected) {
        connected();
    }
    admin.executeScript(dropScript(admin.dialect()));
    admin.executeScript(std::string(schema));

    DemoLoader loader(admin, progress);
    loader.establishments();
    loader.depots();
    loader.parameterAndUser();
    loader.products(productCount, seed);
    loader.stock(productCount, seed);

    // Fresh statistics, so that the first run is planned on the loaded tables.
    admin.executeScript("ANALYZE;\n");
    return loader.counts();
}

}  // namespace vx::app

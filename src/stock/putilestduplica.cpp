// The stock duplication procedure and its five statements.
#include "stock/putilestduplica.h"

#include <array>
#include <string>

#include "core/host.h"
#include "data/statements/db_layer.h"
#include "data/statements/db_values.h"
#include "data/statements/statement_steps.h"
#include "platform/dblib/vx_db.h"
#include "platform/events/message_box.h"
#include "runtime/dates/date_time.h"
#include "runtime/numbers/quantity.h"
#include "runtime/text/text_util.h"
#include "stock/duplication_progress.h"
#include "stock/pserialtab.h"

namespace vx::stock {
namespace {

namespace db = platform::dblib;
using runtime::Quantity;

// Passed as the program name to every statement step of this file and stored in each of its five
// definitions.
constexpr const char* kProgram = "PUTILESTDUPLICA";

// Every run takes its document number from this establishment's serial row, whatever the origin
// and destination establishments are.
constexpr std::int16_t kSerialEstablishment = 1;
constexpr const char* kSerialKey = "KARDEX";

// Columns come back as name then code, the order bound in walkCatalogue; rows come in ascending
// product code.
constexpr data::StatementDefinition kCatalogue{
    kProgram, "P21072", data::kStatementHeldRead, data::kLoopFetchSize,
    "SELECT [mpronome], [mprocod] FROM [MPRO] WITH (NOLOCK) ORDER BY [mprocod] "};

// Parameter 1 is the origin establishment and parameter 2 the product code; only depots whose
// mdepAtivo is 0 are joined in, so stock held in other depots is not counted.
constexpr data::StatementDefinition kOriginStock{
    kProgram, "P21073", data::kStatementLoopRead, data::kLoopFetchSize,
    "SELECT T1.[mdepcod], T2.[mdepAtivo], T1.[mprocod], T1.[destcod], T1.[mestqtdis], "
    "T1.[mestqtres], T1.[mestQtEmb] FROM ([MEST] T1 WITH (NOLOCK) INNER JOIN [MDEP] T2 WITH "
    "(NOLOCK) ON T2.[destcod] = T1.[destcod] AND T2.[mdepcod] = T1.[mdepcod]) WHERE "
    "(T1.[destcod] = ?) AND (T1.[mprocod] = ?) AND (T2.[mdepAtivo] = 0) ORDER BY T1.[destcod] "};

// Only the first 24 columns take bound values; all later columns get fixed zeros, empty texts or
// the date 17530101 from the statement text itself.
constexpr data::StatementDefinition kMovement{
    kProgram, "P21074", data::kStatementWrite, 0,
    "INSERT INTO [MKAR] ([mprocod], [mkarest], [mkarsis], [mkardoc], [mkarser], [mkarclifor], "
    "[mkarDep], [mkarqtde], [mkarDepdes], [mkarestdes], [dcccod], [dccdepto], [mkardtlan], "
    "[mkardtval], [mkarLote], [mkarES], [mkartipolan], [mkarcmc], [mkarcms], [mkarprvcc], "
    "[mkarprcus], [mkarlan05], [mkarhis1], [mkarhis2], [mkarQtBx], [mkarQtpcn], [mkarprvccD], "
    "[mkarmatfun], [mkarprcusD], [mkarICM], [mkarIPI], [mkarTan], [mkarpar01], [mkarpar02], "
    "[mkarpar03], [mkarpar04], [mkarpar05], [mkarNrNF], [mkarversao], [mkarTransf01], "
    "[mkarTransfUsr], [mkarRPL], [mkarusr], [mkardtalt], [mkarRPL2], [mkarPar90], [mkarPar91], "
    "[mkarPar92], [mkarPar93], [mkarPar94], [mkarPar95], [mkarPar96], [mkarPar97], [mkarPar98], "
    "[mkarPar99]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), "
    "convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), "
    "convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), '', convert(int, 0), "
    "convert(int, 0), convert(int, 0), convert(int, 0), convert( DATETIME, '17530101', 112 ), "
    "convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), "
    "convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), "
    "convert( DATETIME, '17530101', 112 ), '')"};

// Eight bound values (establishment, depot, product, available, minimum, maximum, label quantity,
// date); the remaining columns are fixed in the statement.
constexpr data::StatementDefinition kStockInsert{
    kProgram, "P21075", data::kStatementWrite, 0,
    "INSERT INTO [MEST] ([destcod], [mdepcod], [mprocod], [mestqtdis], [mestqtmin], "
    "[mestqtmax], [mestqtEtq], [mestData], [mestqtres], [mestlocal], [mestQtpcn], [mestXqtinv], "
    "[mestdtalt], [mestusr], [mestRPL], [mestXinv], [mestpar1], [mestpar2], [mestQtEmb], "
    "[mestpar01], [mestpar02], [mestpar03], [mestMD5], [mestPar80], [mestPar81], [mestPar82], "
    "[mestPar83], [mestPar84]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, convert(int, 0), '', "
    "convert(int, 0), convert(int, 0), convert( DATETIME, '17530101', 112 ), convert(int, 0), "
    "convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), convert(int, 0), "
    "convert(int, 0), convert(int, 0), convert(int, 0), '', convert(int, 0), convert(int, 0), "
    "convert(int, 0), convert( DATETIME, '17530101', 112 ), '')"};

// The quantity is parameter 1 and the three key columns follow, so the binding order differs from
// the insert's.
constexpr data::StatementDefinition kStockUpdate{
    kProgram, "P21076", data::kStatementWrite, 0,
    "UPDATE [MEST] SET [mestqtdis]=[mestqtdis] + ?  WHERE [destcod] = ? and [mdepcod] = ? and "
    "[mprocod] = ?"};

// In the order a run first declares them.
constexpr std::array kStatements = {kCatalogue, kOriginStock, kMovement, kStockInsert,
                                    kStockUpdate};

// Width of the product-code column, reused for every product-code parameter so the trimmed code
// fits each statement.
constexpr std::int16_t kProductCodeLength = 15;
constexpr std::int16_t kProductNameLength = 40;

// One run of the procedure: its working values, reset by constructing it.
class DuplicationRun {
public:
    // Takes the document number and the run date, then walks the catalogue, duplicating the
    // stock of `origin` into `depot` of `destination` product by product.
    void walkCatalogue(std::int16_t origin, std::int16_t destination, std::int32_t depot) {
        // Kept in members because processProduct and the writes read them for each catalogue row.
        m_origin = origin;
        m_destination = destination;
        m_depot = depot;
        // Local copies, because PSERIALTAB takes references and may rewrite the key to its "2"
        // variant; the constants stay unchanged.
        std::int16_t establishment = kSerialEstablishment;
        std::string key = kSerialKey;
        PSERIALTAB(establishment, key, m_documentNumber);
        m_progress.documentTaken(m_documentNumber);
        // Fills m_runDate once; that date becomes both movement dates and the new stock row's date
        // for every product of the run.
        data::PDTSRV(m_runDate);

        m_catalogue = data::declareStatement(kCatalogue, [](auto h) {
            data::bindCharColumn(h, 1, kProductNameLength);
            data::bindCharColumn(h, 2, kProductCodeLength);
        });
        // An empty catalogue skips the loop; the statement is still released and the run still
        // reports that it finished.
        std::int16_t status = data::fetchFirst(kProgram, m_catalogue);
        while (status != data::kDbStatusNoRow) {
            readCatalogueRow();
            processProduct();
            status = data::fetchNext(kProgram, m_catalogue);
        }
        data::release(kProgram, m_catalogue);
        m_progress.finished();
        // Status panel 3 receives the end-of-run text.
        core::host().setStatusText(3, "Fim de Processamento !!!");
    }

private:
    void readCatalogueRow() {
        std::int32_t indicator = 0;
        // The null indicator is read into one throwaway variable and never checked.
        db::VX_DB_GetColStr(m_catalogue, 1, m_productName, indicator);
        db::VX_DB_GetColStr(m_catalogue, 2, m_productCode, indicator);
        // Trailing blanks of the fixed-width column are removed before the code is bound to the
        // origin read and to every write.
        m_productCode = runtime::trimRight(m_productCode);
    }

    void processProduct() {
        // Reset per product; otherwise the previous product's quantity would be added into this
        // one.
        m_total = Quantity();
        m_progress.productRead(m_productCode);

        // Declared, bound and released once per product, so no handle stays open between catalogue
        // rows.
        m_originStock = data::declareStatement(kOriginStock, [](auto h) {
            data::bindLongColumn(h, 1);
            data::bindShortColumn(h, 2);
            data::bindCharColumn(h, 3, kProductCodeLength);
            data::bindShortColumn(h, 4);
            data::bindDoubleColumn(h, 5);
            data::bindDoubleColumn(h, 6);
            data::bindDoubleColumn(h, 7);
            data::bindShortParameter(h, 1, 2);
            data::bindCharParameter(h, 2, kProductCodeLength);
        });
        db::VX_DB_SetInt(m_originStock, 1, m_origin, 0);
        data::setText(m_originStock, 2, m_productCode);
        std::int16_t status = data::fetchFirst(kProgram, m_originStock);
        while (status != data::kDbStatusNoRow) {
            addOriginRow();
            status = data::fetchNext(kProgram, m_originStock);
        }
        data::release(kProgram, m_originStock);

        // Only a positive total writes and commits anything. A product with no rows, or with
        // available 10, packed -2 and reserved -8 (total 0), gets no movement and no stock change.
        if (m_total > Quantity())
            writeProduct();
    }

    // Sums all three quantities of every matching row: depots holding (5, 1, 2) and (3, 0, 0) as
    // available, reserved and packed give a total of 11.
    void addOriginRow() {
        std::int32_t indicator = 0;
        db::VX_DB_GetColLong(m_originStock, 1, m_rowDepot, indicator);
        db::VX_DB_GetColInt(m_originStock, 2, m_rowActive, indicator);
        db::VX_DB_GetColStr(m_originStock, 3, m_rowProduct, indicator);
        db::VX_DB_GetColInt(m_originStock, 4, m_rowEstablishment, indicator);
        data::GetDecimalColumn(m_originStock, 5, m_available, indicator);
        data::GetDecimalColumn(m_originStock, 6, m_reserved, indicator);
        data::GetDecimalColumn(m_originStock, 7, m_packed, indicator);
        m_total += m_available;
        m_total += m_packed;
        m_total += m_reserved;
    }

    // Writes the product's movement and adds its total to the destination's stock.
    void writeProduct() {
        // The movement is written first and the stock change second; a single commit follows, so
        // both are committed together.
        writeMovement();
        addToDestinationStock();
        // The movement and the stock change of a product are committed together.
        data::commitDefaultConnection(kProgram);
        // Reported only after the commit, so progress counts only committed products.
        m_progress.productWritten(m_total);
    }

    // The stock-card movement of the product's total into the destination depot.
    void writeMovement() {
        m_movement = data::declareStatement(kMovement, [](auto h) {
            data::bindCharParameter(h, 1, kProductCodeLength);
            data::bindShortParameter(h, 2, 2);
            data::bindCharParameter(h, 3, 5);
            data::bindDecimalParameter(h, 4, 12, 0);
            data::bindCharParameter(h, 5, 3);
            data::bindLongParameter(h, 6, 6);
            data::bindLongParameter(h, 7, 6);
            data::bindDecimalParameter(h, 8, 16, 3);
            data::bindLongParameter(h, 9, 6);
            data::bindShortParameter(h, 10, 2);
            data::bindShortParameter(h, 11, 4);
            data::bindShortParameter(h, 12, 4);
            data::bindDateParameter(h, 13);
            data::bindDateParameter(h, 14);
            data::bindLongParameter(h, 15, 8);
            data::bindCharParameter(h, 16, 1);
            data::bindCharParameter(h, 17, 1);
            for (std::int16_t number = 18; number <= 21; ++number)
                data::bindDecimalParameter(h, number, 16, 4);
            data::bindShortParameter(h, 22, 1);
            data::bindVarCharParameter(h, 23, 120);
            data::bindVarCharParameter(h, 24, 60);
        });
        // Values follow the insert's column list: product, destination establishment, system
        // "MAT", the run's document number, series "AT", then client or supplier 1 and the target
        // depot.
        data::setText(m_movement, 1, m_productCode);
        db::VX_DB_SetInt(m_movement, 2, m_destination, 0);
        data::setText(m_movement, 3, "MAT");
        data::setDecimal(m_movement, 4, m_documentNumber);
        data::setText(m_movement, 5, "AT");
        db::VX_DB_SetLong(m_movement, 6, 1, 0);
        db::VX_DB_SetLong(m_movement, 7, m_depot, 0);
        // The whole summed quantity becomes the movement's quantity; the destination-depot and
        // destination-establishment columns get 0.
        data::setDecimal(m_movement, 8, m_total);
        db::VX_DB_SetLong(m_movement, 9, 0, 0);
        db::VX_DB_SetInt(m_movement, 10, 0, 0);
        db::VX_DB_SetInt(m_movement, 11, 1, 0);
        db::VX_DB_SetInt(m_movement, 12, 1, 0);
        data::SetDateParameter(m_movement, 13, m_runDate);
        data::SetDateParameter(m_movement, 14, m_runDate);
        db::VX_DB_SetLong(m_movement, 15, 0, 0);
        // Both the entry/exit column and the posting type are "E".
        data::setText(m_movement, 16, "E");
        data::setText(m_movement, 17, "E");
        // The four cost and price columns, parameters 18 to 21, are all zero.
        for (std::int16_t number = 18; number <= 21; ++number)
            data::setDecimal(m_movement, number, Quantity());
        db::VX_DB_SetInt(m_movement, 22, 0, 0);
        data::setText(m_movement, 23, "");
        data::setText(m_movement, 24, "");
        // The status is kept before the release, because the handle is gone afterwards.
        const std::int16_t status = data::execute(kProgram, m_movement);
        data::release(kProgram, m_movement);
        // A duplicate only shows a message. writeProduct still goes on to change the destination
        // stock and commit, so that product's stock grows without a new movement row.
        if (status == data::kDbStatusDuplicate) {
            platform::events::messageBox("Duplicidade no Mkar ... produto:" + m_productCode,
                                         platform::events::MessageIcon::Information,
                                         platform::events::MessageButtons::Ok);
        }
    }

    // Inserts the destination's stock row, or adds to it when it exists.
    void addToDestinationStock() {
        // The insert is tried first; its outcome decides whether the update is needed.
        m_stockInsert = data::declareStatement(kStockInsert, [](auto h) {
            data::bindShortParameter(h, 1, 2);
            data::bindLongParameter(h, 2, 6);
            data::bindCharParameter(h, 3, kProductCodeLength);
            data::bindDecimalParameter(h, 4, 16, 3);
            data::bindDecimalParameter(h, 5, 16, 3);
            data::bindDecimalParameter(h, 6, 16, 3);
            data::bindDecimalParameter(h, 7, 10, 0);
            data::bindDateParameter(h, 8);
        });
        db::VX_DB_SetInt(m_stockInsert, 1, m_destination, 0);
        db::VX_DB_SetLong(m_stockInsert, 2, m_depot, 0);
        data::setText(m_stockInsert, 3, m_productCode);
        // The new row's available quantity is the total; minimum, maximum and label quantity start
        // at zero.
        data::setDecimal(m_stockInsert, 4, m_total);
        data::setDecimal(m_stockInsert, 5, Quantity());
        data::setDecimal(m_stockInsert, 6, Quantity());
        data::setDecimal(m_stockInsert, 7, Quantity());
        data::SetDateParameter(m_stockInsert, 8, m_runDate);
        const std::int16_t status = data::execute(kProgram, m_stockInsert);
        data::release(kProgram, m_stockInsert);

        // A duplicate means the destination row already exists, so only its available quantity
        // grows. Existing 7 plus a total of 11 gives 18, and the other columns keep their values.
        if (status == data::kDbStatusDuplicate) {
            m_stockUpdate = data::declareStatement(kStockUpdate, [](auto h) {
                data::bindDecimalParameter(h, 1, 16, 3);
                data::bindShortParameter(h, 2, 2);
                data::bindLongParameter(h, 3, 6);
                data::bindCharParameter(h, 4, kProductCodeLength);
            });
            data::setDecimal(m_stockUpdate, 1, m_total);
            db::VX_DB_SetInt(m_stockUpdate, 2, m_destination, 0);
            db::VX_DB_SetLong(m_stockUpdate, 3, m_depot, 0);
            data::setText(m_stockUpdate, 4, m_productCode);
            // The update's status is not checked.
            data::execute(kProgram, m_stockUpdate);
            data::release(kProgram, m_stockUpdate);
        }
    }

    // Set at the start of walkCatalogue and read by every per-product step.
    std::int16_t m_origin = 0;
    std::int16_t m_destination = 0;
    std::int32_t m_depot = 0;

    DuplicationProgress m_progress;
    // Taken once per run, so every movement the run writes carries the same document number.
    Quantity m_documentNumber;
    runtime::DateTime m_runDate;
    std::string m_productName;
    std::string m_productCode;
    Quantity m_total;

    // The current row of the origin's stock; only the quantities are used.
    std::int32_t m_rowDepot = 0;
    std::int16_t m_rowActive = 0;
    std::string m_rowProduct;
    std::int16_t m_rowEstablishment = 0;
    Quantity m_available;
    Quantity m_reserved;
    Quantity m_packed;

    // Statement handles, -1 until declared; each is overwritten on every declaration.
    std::int16_t m_catalogue = -1;
    std::int16_t m_originStock = -1;
    std::int16_t m_movement = -1;
    std::int16_t m_stockInsert = -1;
    std::int16_t m_stockUpdate = -1;
};

}  // namespace

std::span<const data::StatementDefinition> putilestduplicaStatements() {
    return kStatements;
}

void PUTILESTDUPLICA(std::int16_t& origin, std::int16_t& destination, std::int32_t& depot) {
    // Constructed on both paths, but it only does work when walkCatalogue runs.
    DuplicationRun run;
    // Either code being 0 only shows the message; nothing is read or written, though the commit
    // and the end of the procedure below still run.
    if (origin == 0 || destination == 0) {
        platform::events::messageBox("Informe Estabelecimento Origem/Destino !!!",
                                     platform::events::MessageIcon::Information,
                                     platform::events::MessageButtons::Ok);
    } else {
        // Writes 1 back through the reference, so the caller's variable also holds 1.
        if (depot == 0)
            depot = 1;
        run.walkCatalogue(origin, destination, depot);
    }
    // Runs on both paths; after a walk every written product has already committed its own work.
    data::commitDefaultConnection(kProgram);
    data::endProcedure();
}

}  // namespace vx::stock

// PSERIALTAB: the next document number of an establishment and key, under the update lock of
// its DSER row: central numbering, number ranges and caps, the checks that skip numbers already
// used in the tables a key numbers, and the starting value of a new row.
#include "stock/pserialtab.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>

#include "data/statements/db_layer.h"
#include "data/statements/db_values.h"
#include "data/statements/statement_steps.h"
#include "platform/dblib/vx_db.h"
#include "platform/events/message_box.h"
#include "runtime/numbers/number_text.h"
#include "runtime/text/string_functions.h"
#include "runtime/text/text_util.h"
#include "stock/pveparam.h"

namespace vx::stock {
namespace {

namespace db = platform::dblib;

// Program name passed with every statement definition and data call here, so each statement is
// registered and released under it.
constexpr const char* kProgram = "PSERIALTAB";

// The establishment's destpar51, read under one id per place that asks for it.
constexpr const char* kEstablishmentText =
    "SELECT [destcod], [destpar51] FROM [DEST] WITH (NOLOCK) WHERE [destcod] = ? ORDER BY "
    "[destcod] ";
// The three establishment reads share one text but carry their own ids, so central numbering, the
// order range set-up and the invoice range set-up each declare a separate statement.
constexpr data::StatementDefinition kSwitchEstablishment{
    kProgram, "P11102", data::kStatementSingleRead, 0, kEstablishmentText};
constexpr data::StatementDefinition kOrdersEstablishment{
    kProgram, "P11103", data::kStatementSingleRead, 0, kEstablishmentText};
constexpr data::StatementDefinition kInvoicesEstablishment{
    kProgram, "P11104", data::kStatementSingleRead, 0, kEstablishmentText};

// Reads the single DSER row of an establishment and key with an update lock; its five columns fill
// the row fields of SerialCall.
constexpr data::StatementDefinition kLock{
    kProgram, "P11105", data::kStatementWrite, 0,
    "SELECT [dserpar], [dserEst], [dserserial], [dserpar1], [dserpar4] FROM [DSER] WITH "
    "(UPDLOCK) WHERE [dserEst] = ? AND [dserpar] = ? "};
// Writes the new serial and both suffix columns back, matching the row by the establishment and
// key read from it.
constexpr data::StatementDefinition kUpdate{
    kProgram, "P11106", data::kStatementWrite, 0,
    "UPDATE [DSER] SET [dserserial]=?, [dserpar1]=?, [dserpar4]=?  WHERE [dserEst] = ? AND "
    "[dserpar] = ?"};
// Only the first six values are bound; the change date, user, two parameter columns and history
// get fixed constants.
constexpr data::StatementDefinition kInsert{
    kProgram, "P11107", data::kStatementWrite, 0,
    "INSERT INTO [DSER] ([dserEst], [dserpar], [dsernome], [dserserial], [dserpar1], [dserpar4], "
    "[dserdtalt], [dserusr], [dserpar2], [dserpar3], [dserHis]) VALUES (?, ?, ?, ?, ?, ?, convert( "
    "DATETIME, '17530101', 112 ), convert(int, 0), convert(int, 0), convert(int, 0), '')"};

// Widths handed to the char bindings: the key, description, suffix letter and series are bound at
// these lengths.
constexpr std::int32_t kKeyLength = 15;
constexpr std::int32_t kDescriptionLength = 60;
constexpr std::int32_t kSuffixLength = 20;
constexpr std::int32_t kSeriesLength = 2;
// Size passed to every short parameter binding of an establishment.
constexpr std::int16_t kEstablishmentDigits = 4;
// Establishment that holds the rows of the central "2" keys and of CCLAN.
constexpr std::int16_t kCentralEstablishment = 99;
// Establishment that holds the rows of the library keys, whatever establishment calls.
constexpr std::int16_t kLibraryEstablishment = 1;

// Shown in an information box with the candidate appended when a FATURA2 candidate reaches its
// limit.
constexpr const char* kInvoiceLimitMessage =
    "A Serial do parâmetro Estab=99 FATURA2 atingiu o limite previsto !!! Avise a Ventrixa : ";
// Shown when the VENDA-TE candidate passes 999; the candidate is then held at 999.
constexpr const char* kTransitLimitMessage =
    "Limite de Vendas em Transito Estourado !!! (maior que 999)";

std::int64_t wholeNumber(runtime::Quantity value) {
    return value.units() / runtime::Quantity::kScale;
}

// ---- Numbers made of texts ----------------------------------------------------------------------

// dd(C): the central establishment as exactly two digits ("01" for 1).
std::string twoDigits(std::int16_t central) {
    // Pads on the left and keeps the last two characters: 1 gives "00001" then "01", and 123 gives
    // "0000123" then "23".
    return runtime::rightChars("0000" + std::to_string(central), 2);
}

// A number written as text, read as a decimal number (its leading number; 0 when none).
std::int64_t numberOf(const std::string& text) {
    // Rounds to the nearest integer; a built text such as "90100000" gives 90100000 and "01000000"
    // gives 1000000, since the leading zero carries no value.
    return std::llround(runtime::TextToNumber(text, "."));
}

// ---- Central numbering --------------------------------------------------------------------------

// The mode and number of parameter `key` as PVEPARAM reads them (both 0 when it is not set).
struct ParameterValue {
    // Defaults stay 0 when PVEPARAM leaves them unchanged.
    std::int16_t mode = 0;
    std::int32_t number = 0;
};

// Takes the key by value because PVEPARAM takes references; both text outputs are read and thrown
// away.
ParameterValue readParameter(std::string key) {
    ParameterValue value;
    std::string text1;
    std::string text2;
    PVEPARAM(key, value.mode, text1, text2, value.number);
    return value;
}

// The establishment that numbers for `establishment`: the one named by parameter "P-VRPL01",
// unless that is not set or the establishment's destpar51 is 0 (then the establishment itself).
std::int16_t centralEstablishment(std::int16_t establishment,
                                  const data::StatementDefinition& establishmentRead) {
    // Only the parameter's number is used; its mode and texts play no part in choosing the central
    // establishment.
    const std::int32_t number = readParameter("P-VRPL01").number;
    // A number beyond the 16-bit range names no establishment.
    std::int16_t central = number >= std::numeric_limits<std::int16_t>::min() &&
                                   number <= std::numeric_limits<std::int16_t>::max()
                               ? static_cast<std::int16_t>(number)
                               : 0;
    // Zero means the parameter names no establishment, so the caller numbers for itself.
    if (central == 0)
        central = establishment;

    // The lambda binds the two short result columns and the establishment parameter when the
    // statement is declared.
    const std::int16_t read = data::declareStatement(establishmentRead, [](std::int16_t handle) {
        data::bindShortColumn(handle, 1);
        data::bindShortColumn(handle, 2);
        data::bindShortParameter(handle, 1, kEstablishmentDigits);
    });
    // Binds the caller's establishment, not the central one, so destpar51 is that of the
    // establishment that asks.
    db::VX_DB_SetInt(read, 1, establishment, 0);
    // When the establishment has no DEST row the parameter's choice stands; only a found row with
    // destpar51 equal to 0 overrides it.
    if (data::fetchFirst(kProgram, read) != data::kDbStatusNoRow) {
        std::int16_t destpar51 = 0;
        std::int32_t indicator = 0;
        db::VX_DB_GetColInt(read, 2, destpar51, indicator);
        if (destpar51 == 0)
            central = establishment;
    }
    // Released on both paths, found or not.
    data::release(kProgram, read);
    return central;
}

// ---- Starting values of a new row ---------------------------------------------------------------

// Establishments first..last start at offset + n * factor.
struct EstablishmentRange {
    // The default range, first 0 and last -1, holds no establishment, so an unused second range of
    // a StartingValue never matches.
    std::int16_t first = 0;
    std::int16_t last = -1;
    std::int64_t offset = 0;
    std::int64_t factor = 0;
};

// serial is the start for establishments outside every range; description is written to the new
// row.
struct StartingValue {
    std::string_view key;
    std::int64_t serial;
    std::string_view description;
    std::array<EstablishmentRange, 2> ranges{};
};

constexpr std::int64_t kMillion = 1000000;

// Worked values: KARDEX for establishment 5 starts at 0 + 5 * 1000000 = 5000000 and for
// establishment 1 at 1000000; DCLI for 4 starts at 100000 + 4 * 10000 = 140000; COBLASER for 3
// starts at 3000001, for 15 at 15000000 and for 20 at 2.
constexpr std::array kStartingValues = {
    StartingValue{"KARDEX", kMillion, "DOC-MOV.INTERNA-KARDEX", {{{2, 20, 0, kMillion}}}},
    StartingValue{"FATURA", 8000000, "NR.DA ULTIMA FATURA"},
    StartingValue{"CAPEDTRX", 70000000, "TRANSF.ESTAB-ORIGEM", {{{2, 20, 70000000, kMillion}}}},
    StartingValue{"CAPED", 6, "PEDIDOS"},
    StartingValue{"CAPEDTMP", 99999000, "PEDIDOS TMP"},
    StartingValue{"CAPEDSEQ", 1, "SEQ.DO ITEM CADASTRADO"},
    StartingValue{"PLOTE", 3, "LOTE INTERMEDIARIO-MPF"},
    StartingValue{"PTIT", 100000, "DOC - CAD.TIT.PAGAR", {{{2, 20, 0, kMillion}}}},
    StartingValue{"PFAT", kMillion, "TAB.FAT.A PAGAR", {{{2, 20, 0, kMillion}}}},
    StartingValue{"DCLI", 1, "TAB.CLIENTES", {{{2, 20, 100000, 10000}}}},
    StartingValue{"MPRO", 1, "TAB.PRODUTOS", {{{2, 20, 0, 10000}}}},
    StartingValue{"DREP", 1, "TAB.REP/VENDEDORES", {{{2, 20, 0, 100}}}},
    StartingValue{"DFOR", 1, "TAB.FORNECEDORES", {{{2, 20, 0, 10000}}}},
    StartingValue{"OCOMPRA", 1, "TAB.ORDEM DE COMPRA", {{{2, 20, 0, 100000}}}},
    StartingValue{"CBX", 1, "TAB.NOTAS BAIXADA", {{{2, 20, 0, 100000}}}},
    StartingValue{"AGD", 1, "TAB.AGENDA", {{{2, 20, 0, 100000}}}},
    StartingValue{"EBLIVRO", 1, "BIB - Livros", {{{2, 20, 0, 100000}}}},
    StartingValue{"EBEDITORA", 1, "BIB - Editora", {{{2, 20, 0, 100000}}}},
    StartingValue{"BIBPROT", 1, "BIB - Protocolos", {{{2, 20, 0, 1000000000}}}},
    StartingValue{"EBCOLAB", 1, "BIB - Colaboradores", {{{2, 20, 0, 10000}}}},
    StartingValue{"EBGEN", 1, "BIB - Categoria Genero", {{{2, 20, 0, 10000}}}},
    StartingValue{"EBCAB", 1, "BIB - Assuntos", {{{2, 20, 0, 10000}}}},
    StartingValue{"EBAUTOR", 1, "BIB - Autores", {{{2, 20, 0, 10000}}}},
    StartingValue{"EBAREAC", 1, "BIB - Área de Conhecimento", {{{2, 20, 0, 10000}}}},
    StartingValue{"COBLASER", 2, "COBRANÇA LASER", {{{2, 10, 1, kMillion}, {11, 19, 0, kMillion}}}},
};

// Keys numbered from the central establishment C: they start at prefix & dd(C) & zeros, and
// their description ends with C.
struct CentralStart {
    // prefix, dd(C) and zeros are concatenated and read as a number; description gets C appended.
    std::string_view key;
    std::string_view prefix;
    std::string_view zeros;
    std::string_view description;
};

// With C = 1, FATURA2 starts at "9" "01" "00000" = 90100000 and CCLAN at "01000000" = 1000000.
constexpr std::array kCentralStarts = {
    CentralStart{"FATURA2", "9", "00000", "NR.ULT.FAT/CCLAN-EMP:"},
    CentralStart{"CCLAN", "", "000000", "NR.ULT.FAT/CCLAN-EMP:"},
    CentralStart{"CAPED2", "8", "00000", "NR.ULT.PED-EMP:"},
    CentralStart{"CAPEDTRX2", "9", "00000", "NR.ULT.TRANSF.ESTAB:"},
    CentralStart{"CALAN2", "9", "00000", "NR.ULT.CALAN-EMP:"},
};

// Keys whose rows always belong to establishment 1.
constexpr std::array<std::string_view, 7> kLibraryKeys = {
    "EBLIVRO", "BIBPROT", "EBEDITORA", "EBCOLAB", "EBGEN", "EBAUTOR", "EBAREAC"};

// Linear scan of a short fixed list with exact comparison, so the key must already be trimmed.
template <std::size_t N>
bool isOneOf(const std::string& key, const std::array<std::string_view, N>& keys) {
    for (const std::string_view candidate : keys) {
        if (key == candidate)
            return true;
    }
    return false;
}

// ---- Uniqueness checks --------------------------------------------------------------------------

// What a look passes before the candidate.
enum class Leading { Nothing, CallerEstablishment, EffectiveEstablishment };

// One SELECT of a check: a row found moves the candidate on by 1, or by 1 per row when it is
// read in a loop.
constexpr data::StatementDefinition singleRowLook(const char* id, const char* text) {
    // Single reads count at most one row, so a hit moves the candidate by 1.
    return {kProgram, id, data::kStatementSingleRead, 0, text};
}
constexpr data::StatementDefinition eachRowLook(const char* id, const char* text) {
    // Loop reads fetch every matching row, so the candidate jumps past as many numbers as rows
    // were found.
    return {kProgram, id, data::kStatementLoopRead, data::kLoopFetchSize, text};
}

// The statement kind alone decides between counting one row and counting all rows.
bool readsEachRow(const data::StatementDefinition& look) {
    return look.kind == data::kStatementLoopRead;
}

// TransitSales wraps and caps VENDA-TE candidates; Manifests wraps MDFE candidates.
enum class Special { None, TransitSales, Manifests };

// A key can match several checks, as CAPED2 does with both the CAPED check and the RTIT/RPAG
// check, and each of them runs in table order.
struct UniquenessCheck {
    std::array<std::string_view, 2> keys;            // an empty one stands for no key
    std::array<data::StatementDefinition, 2> looks;  // the second is used when its id is set
    // Chooses what is bound ahead of the candidate: nothing, the caller's establishment or the
    // row's establishment.
    Leading leading;
    bool series;              // the series is passed after the candidate
    bool cooperativeClients;  // also run for "DCLI" when "P-COOPERATIVA" is on
    // Extra wrap and cap rules applied by runCheck for this check only.
    Special special;
};

// A null id marks a missing second look; runCheck, kLookCount and kStatements all skip it.
constexpr data::StatementDefinition kNoLook{nullptr, nullptr, 0, 0, nullptr};

// In the order in which they run for one key.
constexpr std::array kUniquenessChecks = {
    UniquenessCheck{
        {"DCLI", ""},
        {{singleRowLook("P11108",
                        "SELECT [dclicod] FROM [DCLI] WITH (NOLOCK) WHERE [dclicod] = ? ORDER BY "
                        "[dclicod] "),
          kNoLook}},
        Leading::Nothing,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"DFOR", ""},
        {{singleRowLook("P111010",
                        "SELECT [dforcod] FROM [DFOR] WITH (NOLOCK) WHERE [dforcod] = ? ORDER BY "
                        "[dforcod] "),
          kNoLook}},
        Leading::Nothing,
        false,
        true,
        Special::None},
    UniquenessCheck{
        {"CAPED", "CAPED2"},
        {{singleRowLook("P11109",
                        "SELECT [capcod], [destcod], [capdtemi] FROM [CAPED] WITH (NOLOCK) WHERE "
                        "[destcod] = ? and [capcod] = ? ORDER BY [destcod], [capcod] "),
          kNoLook}},
        Leading::CallerEstablishment,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"DREP", ""},
        {{singleRowLook("P111021",
                        "SELECT [drepcod], [drepbai] FROM [DREP] WITH (NOLOCK) WHERE [drepcod] = ? "
                        "ORDER BY [drepcod] "),
          kNoLook}},
        Leading::Nothing,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"AGD", ""},
        {{singleRowLook("P111011",
                        "SELECT [agdcod] FROM [AGENDA] WITH (NOLOCK) WHERE [agdcod] = ? ORDER BY "
                        "[agdcod] "),
          kNoLook}},
        Leading::Nothing,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"MALADIR", ""},
        {{singleRowLook(
              "P111013",
              "SELECT [mdcod], [destcod] FROM [MALADIR] WITH (NOLOCK) WHERE [destcod] = ? "
              "and [mdcod] = ? ORDER BY [destcod], [mdcod] "),
          kNoLook}},
        Leading::EffectiveEstablishment,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"OCOMPRA", ""},
        {{singleRowLook("P111012",
                        "SELECT [coccod], [coccontato] FROM [COC] WITH (NOLOCK) WHERE [coccod] = ? "
                        "ORDER BY [coccod] "),
          kNoLook}},
        Leading::Nothing,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"DTRA", ""},
        {{singleRowLook("P111014",
                        "SELECT [dtracod] FROM [DTRA] WITH (NOLOCK) WHERE [dtracod] = ? ORDER BY "
                        "[dtracod] "),
          kNoLook}},
        Leading::Nothing,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"PTIT", "PFAT"},
        {{eachRowLook("P111015",
                      "SELECT [ptitcod], [ptitser], [dforcod] FROM [PTIT] WITH (NOLOCK) WHERE "
                      "[ptitcod] = ? ORDER BY [ptitcod] "),
          kNoLook}},
        Leading::Nothing,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"CBX", ""},
        {{eachRowLook("P111016",
                      "SELECT [cbxdoc], [cbxser], [cbxfor] FROM [CBXLAN] WITH (NOLOCK) WHERE "
                      "[cbxdoc] = ? ORDER BY [cbxdoc] "),
          kNoLook}},
        Leading::Nothing,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"EBLIVRO", ""},
        {{singleRowLook(
              "P111017",
              "SELECT [eBLreg], [eBLtitulo] FROM [EBLIVRO] WITH (NOLOCK) WHERE [eBLreg] = "
              "? ORDER BY [eBLreg] "),
          kNoLook}},
        Leading::Nothing,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"BIBPROT", ""},
        {{eachRowLook("P111018",
                      "SELECT [eBMprot], [eBMdtRes], [eBExemplar] FROM [EBIBMOVIMENTO] WITH "
                      "(NOLOCK) WHERE [eBMprot] = ? ORDER BY [eBMprot] "),
          kNoLook}},
        Leading::Nothing,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"EPRO", ""},
        {{singleRowLook(
              "P111022",
              "SELECT [ePcod], [ePemail] FROM [EPRO] WITH (NOLOCK) WHERE [ePcod] = ? ORDER "
              "BY [ePcod] "),
          kNoLook}},
        Leading::Nothing,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"VENDA-TE", ""},
        {{singleRowLook(
              "P111019",
              "SELECT [comMesa] FROM [COMMESA] WITH (NOLOCK) WHERE [comMesa] = ? ORDER BY "
              "[comMesa] "),
          kNoLook}},
        Leading::Nothing,
        false,
        false,
        Special::TransitSales},
    UniquenessCheck{
        {"PLOTE", ""},
        {{singleRowLook("P111020",
                        "SELECT [ppcod], [ppdata] FROM [PPLANO] WITH (NOLOCK) WHERE [ppcod] = ? "
                        "ORDER BY [ppcod] "),
          kNoLook}},
        Leading::Nothing,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"ADMTXA", ""},
        {{singleRowLook("P111023",
                        "SELECT [admch], [destcod], [admobs] FROM [ADMCHA] WITH (NOLOCK) WHERE "
                        "[destcod] = ? and [admch] = ? ORDER BY [destcod], [admch] "),
          kNoLook}},
        Leading::EffectiveEstablishment,
        false,
        false,
        Special::None},
    UniquenessCheck{
        {"MDFE", ""},
        {{eachRowLook(
              "P111024",
              "SELECT [MDFcod], [dempcod], [MDFcodStatus], [MDFserie] FROM [MDFE] WITH "
              "(NOLOCK) WHERE [dempcod] = ? and [MDFcod] = ? ORDER BY [dempcod], [MDFcod] "),
          kNoLook}},
        Leading::EffectiveEstablishment,
        false,
        false,
        Special::Manifests},
    UniquenessCheck{
        {"CAPED2", "FATURA2"},
        {{singleRowLook("P111025",
                        "SELECT [rtitser], [rtitcod], [destcod], [rtitdtemi] FROM [RTIT] WITH "
                        "(NOLOCK) WHERE [destcod] = ? and [rtitcod] = ? and [rtitser] = ? ORDER BY "
                        "[destcod], [rtitcod], [rtitser] "),
          eachRowLook("P111026",
                      "SELECT [rpagser], [rpagtit], [destcod], [rpagdtemi], [rpagtipo], [rparcod] "
                      "FROM [RPAG] WITH (NOLOCK) WHERE [destcod] = ? and [rpagtit] = ? and "
                      "[rpagser] = ? ORDER BY [destcod], [rpagtit], [rpagser] ")}},
        Leading::CallerEstablishment,
        true,
        false,
        Special::None},
    UniquenessCheck{
        {"RTIT", ""},
        {{singleRowLook("P111027",
                        "SELECT [rtitser], [rtitcod], [destcod], [rtitdtemi] FROM [RTIT] WITH "
                        "(NOLOCK) WHERE [destcod] = ? and [rtitcod] = ? and [rtitser] = 'X' ORDER "
                        "BY [destcod], [rtitcod], [rtitser] "),
          eachRowLook("P111028",
                      "SELECT [rpagser], [rpagtit], [destcod], [rpagdtemi], [rpagtipo], [rparcod] "
                      "FROM [RPAG] WITH (NOLOCK) WHERE [destcod] = ? and [rpagtit] = ? and "
                      "[rpagser] = 'X' ORDER BY [destcod], [rpagtit], [rpagser] ")}},
        Leading::CallerEstablishment,
        false,
        false,
        Special::None},
};

// Every statement of the procedure: the fixed ones, then the looks in the order of the checks.
constexpr std::array kFixedStatements = {
    kSwitchEstablishment, kOrdersEstablishment, kInvoicesEstablishment, kLock, kUpdate, kInsert};

// Counts the looks with an id at compile time, so kStatements gets its exact size.
constexpr std::size_t kLookCount = [] {
    std::size_t count = 0;
    for (const UniquenessCheck& check : kUniquenessChecks) {
        for (const data::StatementDefinition& look : check.looks)
            count += look.id != nullptr ? 1 : 0;
    }
    return count;
}();

// Fixed statements first, then each present look in check order, giving the list that
// pserialtabStatements exposes.
constexpr auto kStatements = [] {
    std::array<data::StatementDefinition, kFixedStatements.size() + kLookCount> all{};
    std::size_t next = 0;
    for (const data::StatementDefinition& statement : kFixedStatements)
        all[next++] = statement;
    for (const UniquenessCheck& check : kUniquenessChecks) {
        for (const data::StatementDefinition& look : check.looks) {
            if (look.id != nullptr)
                all[next++] = look;
        }
    }
    return all;
}();

// ---- One call -----------------------------------------------------------------------------------

// The working values of one call.
class SerialCall {
public:
    // m_key refers to the caller's string, so a key rewritten by centralNumbering is seen by the
    // caller too; m_effective starts as the caller's establishment.
    SerialCall(std::int16_t establishment, std::string& key)
        : m_establishment(establishment), m_effective(establishment), m_key(key) {}

    // Runs the whole call and answers the number.
    std::int64_t run();

private:
    // May rewrite the key and set m_central and m_effective; must run before rangeSetUp.
    void centralNumbering();
    // Sets the limit and row establishment of ranged and library keys, reading m_central only when
    // it is still 0.
    void rangeSetUp();
    // Fills the row fields from the locked DSER row.
    bool lockRow();
    // Derives, stores and commits the next number of a found row.
    std::int64_t nextNumber();
    // Inserts the starting row; does not commit.
    std::int64_t newRow(bool& duplicate);
    // Applies the CAPED2, FATURA2 and CCLAN range rules to the candidate.
    void applyRangeRules();
    // Applies the wrap rules tested on the stored serial.
    void applyCaps();
    // Moves the candidate past numbers already used in the tables the key numbers.
    void runUniquenessChecks();
    void runCheck(const UniquenessCheck& check);
    std::int64_t rowsFound(const UniquenessCheck& check, const data::StatementDefinition& look);
    // Keys may arrive padded, so every comparison uses the right-trimmed key while statements bind
    // m_key as it stands.
    std::string trimmedKey() const { return runtime::trimRight(m_key); }
    // With prefix "8", C = 3 and digits "99999" this reads "80399999" as 80399999.
    std::int64_t centralNumber(std::string_view prefix, std::string_view digits) const {
        return numberOf(std::string(prefix) + twoDigits(m_central) + std::string(digits));
    }

    const std::int16_t m_establishment;  // the caller's
    std::int16_t m_effective;            // the row's establishment
    // Stays 0 unless central numbering or the range set-up looked it up; dd(C) of 0 is "00".
    std::int16_t m_central = 0;
    // Set only for CAPED2, FATURA2 and CCLAN; the candidate must stay below it.
    std::int64_t m_limit = 0;
    // The number being derived; it is stored as the new serial and answered.
    std::int64_t m_candidate = 0;
    std::string& m_key;

    // The locked row.
    std::string m_rowKey;
    std::int16_t m_rowEstablishment = 0;
    std::int64_t m_serial = 0;
    std::int64_t m_suffixNumber = 0;  // dserpar1
    std::string m_suffixLetter;       // dserpar4
};

// centralNumbering runs first because rangeSetUp tests the possibly rewritten key and reuses
// m_central.
std::int64_t SerialCall::run() {
    centralNumbering();
    rangeSetUp();
    // When the row does not exist yet another caller may create it at the same time; its
    // insert wins and we take the next number from its row instead of repeating its number.
    for (bool retried = false;; retried = true) {
        // nextNumber commits on its own, so this path returns straight away.
        if (lockRow())
            return nextNumber();
        // A duplicate on the first pass loops back to lockRow, which now reads the other caller's
        // row; a second duplicate answers the starting value anyway.
        bool duplicate = false;
        const std::int64_t number = newRow(duplicate);
        if (!duplicate || retried) {
            // The inserted row already holds the answered number as its serial, so the next call
            // answers one more.
            data::commitDefaultConnection(kProgram);
            return number;
        }
    }
}

// Central numbering: some keys of an establishment that does not number for itself move to
// their "2" variant of establishment 99.
void SerialCall::centralNumbering() {
    // Only these five keys take part in central numbering; any other key keeps its establishment.
    const std::string key = trimmedKey();
    if (key != "FATURA" && key != "KARDEX" && key != "CALAN" && key != "CAPEDTRX" &&
        key != "CAPED") {
        return;
    }
    // Looked up under the switch statement id; for an establishment that numbers for itself
    // nothing changes.
    m_central = centralEstablishment(m_establishment, kSwitchEstablishment);
    if (m_central == m_establishment)
        return;
    // Stock-card and transfer numbers stay with the establishment ("CAPEDTRX2" is only used
    // when a caller asks for it).
    if (key == "FATURA" || key == "CAPED" || key == "CALAN") {
        // Writes the "2" key into the caller's string and moves the row to establishment 99, so
        // FATURA becomes FATURA2 at 99.
        m_key = key + "2";
        m_effective = kCentralEstablishment;
    }
}

// Also handles keys passed in their "2" or CCLAN form directly, looking up the central
// establishment there if centralNumbering did not.
void SerialCall::rangeSetUp() {
    const std::string key = trimmedKey();
    if (key == "CAPED2") {
        if (m_central == 0)
            m_central = centralEstablishment(m_establishment, kOrdersEstablishment);
        m_effective = kCentralEstablishment;
        // Orders of C = 3 must stay below 80399999.
        m_limit = centralNumber("8", "99999");
    } else if (key == "FATURA2" || key == "CCLAN") {
        if (m_central == 0)
            m_central = centralEstablishment(m_establishment, kInvoicesEstablishment);
        m_effective = kCentralEstablishment;
        // With C = 3, FATURA2 must stay below 90399999 and CCLAN below 3999999.
        m_limit = key == "FATURA2" ? centralNumber("9", "99999") : centralNumber("", "999999");
    } else if (isOneOf(key, kLibraryKeys)) {
        m_effective = kLibraryEstablishment;
    }
}

// Locks and reads the row; false when there is none. The lock is held to the commit.
bool SerialCall::lockRow() {
    // Columns: key, establishment, serial, suffix number, suffix letter; parameters: establishment
    // and key.
    const std::int16_t lock = data::declareStatement(kLock, [](std::int16_t handle) {
        data::bindCharColumn(handle, 1, kKeyLength);
        data::bindShortColumn(handle, 2);
        data::bindDoubleColumn(handle, 3);
        data::bindDoubleColumn(handle, 4);
        data::bindCharColumn(handle, 5, kSuffixLength);
        data::bindShortParameter(handle, 1, kEstablishmentDigits);
        data::bindCharParameter(handle, 2, kKeyLength);
    });
    // Binds the effective establishment, so central and library keys lock the row of 99 or 1.
    db::VX_DB_SetInt(lock, 1, m_effective, 0);
    db::VX_DB_SetStr(lock, 2, m_key, kKeyLength, 0);
    const bool found = data::fetchFirst(kProgram, lock) != data::kDbStatusNoRow;
    if (found) {
        std::int32_t indicator = 0;
        runtime::Quantity value;
        // The null indicators are read but not tested.
        db::VX_DB_GetColStr(lock, 1, m_rowKey, indicator);
        db::VX_DB_GetColInt(lock, 2, m_rowEstablishment, indicator);
        data::GetDecimalColumn(lock, 3, value, indicator);
        m_serial = wholeNumber(value);
        data::GetDecimalColumn(lock, 4, value, indicator);
        m_suffixNumber = wholeNumber(value);
        db::VX_DB_GetColStr(lock, 5, m_suffixLetter, indicator);
        // Trimmed so the letter is a single character again before the range rules step it.
        m_suffixLetter = runtime::trimRight(m_suffixLetter);
    }
    data::release(kProgram, lock);
    return found;
}

// The next number of an existing row, stored and committed.
std::int64_t SerialCall::nextNumber() {
    // CAPEDSEQ with a stored serial of 0 or less hands out 0; every other case starts from the
    // stored serial plus 1.
    const std::string key = trimmedKey();
    m_candidate = key == "CAPEDSEQ" && m_serial <= 0 ? 0 : m_serial + 1;
    // Range rules and caps run before the uniqueness checks, so whatever they choose is still
    // moved past used numbers.
    applyRangeRules();
    applyCaps();
    runUniquenessChecks();
    // The stored serial becomes the final candidate, so the next call starts right after it.
    m_serial = m_candidate;
    // TABTMP wraps to 1 when the new number passes 999999999990; both the stored and answered
    // values become 1.
    if (key == "TABTMP" && m_serial > 999999999990) {
        m_serial = 1;
        m_candidate = 1;
    }

    // Parameters follow the SET and WHERE order: serial as decimal(14,0), suffix number as
    // decimal(10,0), suffix letter, establishment, key.
    const std::int16_t update = data::declareStatement(kUpdate, [](std::int16_t handle) {
        data::bindDecimalParameter(handle, 1, 14, 0);
        data::bindDecimalParameter(handle, 2, 10, 0);
        data::bindCharParameter(handle, 3, kSuffixLength);
        data::bindShortParameter(handle, 4, kEstablishmentDigits);
        data::bindCharParameter(handle, 5, kKeyLength);
    });
    db::VX_DB_SetDouble(update, 1, static_cast<double>(m_serial), 0);
    db::VX_DB_SetDouble(update, 2, static_cast<double>(m_suffixNumber), 0);
    db::VX_DB_SetStr(update, 3, m_suffixLetter, kSuffixLength, 0);
    db::VX_DB_SetInt(update, 4, m_rowEstablishment, 0);
    db::VX_DB_SetStr(update, 5, m_rowKey, kKeyLength, 0);
    data::execute(kProgram, update);
    data::release(kProgram, update);
    // The commit ends the update lock taken by lockRow.
    data::commitDefaultConnection(kProgram);
    return m_candidate;
}

// Inserts the key's first row with its starting value and answers that value; `duplicate`
// tells that another caller created the row first.
std::int64_t SerialCall::newRow(bool& duplicate) {
    // Keys in neither table start at 1 with an empty description and no suffix.
    const std::string key = trimmedKey();
    const std::int16_t n = m_effective;
    std::string description;
    std::int64_t serial = 1;
    m_suffixNumber = 0;
    m_suffixLetter.clear();
    // A range that holds the row's establishment replaces the key's default start; the ranges of
    // one key do not overlap.
    for (const StartingValue& start : kStartingValues) {
        if (key != start.key)
            continue;
        serial = start.serial;
        description = start.description;
        for (const EstablishmentRange& range : start.ranges) {
            if (n >= range.first && n <= range.last)
                serial = range.offset + n * range.factor;
        }
    }
    // Central keys build their start from dd(C); CAPED2 also starts its series at A1.
    for (const CentralStart& start : kCentralStarts) {
        if (key != start.key)
            continue;
        serial = centralNumber(start.prefix, start.zeros);
        // For example "NR.ULT.PED-EMP:" followed by C as trimmed text.
        description =
            std::string(start.description) + runtime::trim(runtime::NumToStr(m_central, 10, 0));
        if (key == "CAPED2") {
            m_suffixLetter = "A";
            m_suffixNumber = 1;
        }
    }

    // The first six parameters of kInsert; the rest of its columns are constants.
    const std::int16_t insert = data::declareStatement(kInsert, [](std::int16_t handle) {
        data::bindShortParameter(handle, 1, kEstablishmentDigits);
        data::bindCharParameter(handle, 2, kKeyLength);
        data::bindCharParameter(handle, 3, kDescriptionLength);
        data::bindDecimalParameter(handle, 4, 14, 0);
        data::bindDecimalParameter(handle, 5, 10, 0);
        data::bindCharParameter(handle, 6, kSuffixLength);
    });
    db::VX_DB_SetInt(insert, 1, m_effective, 0);
    // Inserts under m_key as given, padded to the key width by the binding.
    db::VX_DB_SetStr(insert, 2, m_key, kKeyLength, 0);
    db::VX_DB_SetStr(insert, 3, description, kDescriptionLength, 0);
    db::VX_DB_SetDouble(insert, 4, static_cast<double>(serial), 0);
    db::VX_DB_SetDouble(insert, 5, static_cast<double>(m_suffixNumber), 0);
    db::VX_DB_SetStr(insert, 6, m_suffixLetter, kSuffixLength, 0);
    // Only the duplicate status counts as a duplicate.
    duplicate = data::execute(kProgram, insert) == data::kDbStatusDuplicate;
    data::release(kProgram, insert);
    // The starting value is answered as is: range rules, caps and uniqueness checks do not run for
    // a new row.
    return serial;
}

void SerialCall::applyRangeRules() {
    const std::string key = trimmedKey();
    const std::string dd = twoDigits(m_central);
    // A CAPED2 candidate must stay below the limit and keep dd(C) as its second and third digits;
    // otherwise it restarts at the base and the series moves on, e.g. C = 3, 80399999 restarts at
    // 80300000 with suffix number 1 raised to 2.
    if (key == "CAPED2") {
        const std::int64_t base = centralNumber("8", "00000");
        if (m_candidate >= m_limit || runtime::midChars(std::to_string(m_candidate), 2, 2) != dd) {
            m_candidate = base;
            // After 9 the number goes back to 1 and the letter steps, so A9 is followed by B1.
            if (++m_suffixNumber > 9) {
                m_suffixNumber = 1;
                // "A" to "I", one step at a time; "I" and anything else stay.
                if (m_suffixLetter.size() == 1 && m_suffixLetter[0] >= 'A' &&
                    m_suffixLetter[0] < 'I') {
                    ++m_suffixLetter[0];
                }
            }
        }
        // A row with no suffix yet starts its series at A1 from the base.
        if (m_suffixNumber == 0) {
            m_candidate = base;
            m_suffixNumber = 1;
            m_suffixLetter = "A";
        }
    } else if (key == "FATURA2" || key == "CCLAN") {
        // For FATURA2 reaching the limit only shows a message and leaves the candidate; for CCLAN
        // the candidate restarts at the base.
        const bool invoices = key == "FATURA2";
        const std::int64_t base =
            invoices ? centralNumber("9", "00000") : centralNumber("", "000000");
        if (m_candidate >= m_limit) {
            if (invoices) {
                platform::events::messageBox(kInvoiceLimitMessage + std::to_string(m_candidate),
                                             platform::events::MessageIcon::Information,
                                             platform::events::MessageButtons::Ok);
            } else {
                m_candidate = base;
            }
        }
        const std::string text = std::to_string(m_candidate);
        // FATURA2 reads digits 2 and 3 of the candidate; CCLAN pads to eight digits and reads the
        // first two, so 3000001 gives "03000001" and "03".
        const std::string digits = invoices ? runtime::midChars(text, 2, 2)
                                            : runtime::leftChars(runtime::PadLeft(text, 8, "0"), 2);
        // A candidate carrying another establishment's digits, such as 90400000 for C = 3,
        // restarts at the base.
        if (digits != dd)
            m_candidate = base;
    }
}

// Caps, tested on the stored number.
void SerialCall::applyCaps() {
    const std::string key = trimmedKey();
    // A stored CAPEDSEQ serial of 100000 gives a candidate of 1.
    if (key == "CAPEDSEQ" && m_serial > 99999)
        m_candidate = 1;
    else if (key == "CAPEDTMP" && m_serial > 99999998)
        m_candidate = 99999000;
    else if ((key == "MSPED0450" || key == "MEDIDOR") && m_serial > 999999)
        m_candidate = 1;
}

void SerialCall::runUniquenessChecks() {
    const std::string key = trimmedKey();
    // P-COOPERATIVA is read only for DCLI; its mode above 0 also runs the DFOR check on the client
    // candidate.
    bool cooperative = false;
    if (key == "DCLI") {
        cooperative = readParameter("P-COOPERATIVA").mode > 0;
    }
    for (const UniquenessCheck& check : kUniquenessChecks) {
        // The empty second key of a check would match an empty key, so an empty key matches no
        // check.
        const bool ownKey = !key.empty() && (key == check.keys[0] || key == check.keys[1]);
        if (ownKey || (check.cooperativeClients && cooperative)) {
            runCheck(check);
        }
    }
}

// Moves the candidate forward until none of the check's tables holds it.
void SerialCall::runCheck(const UniquenessCheck& check) {
    // VENDA-TE candidates above 498 start again at 1 before any look.
    if (check.special == Special::TransitSales && m_candidate > 498)
        m_candidate = 1;
    // MDFE candidates of 999999 and more start again at 1.
    if (check.special == Special::Manifests && m_candidate >= 999999)
        m_candidate = 1;
    bool found = true;
    // Repeats whole passes until one pass over every look finds nothing, since a move made for one
    // look can hit a row of another.
    while (found) {
        found = false;
        for (const data::StatementDefinition& look : check.looks) {
            if (look.id == nullptr)
                continue;
            const std::int64_t rows = rowsFound(check, look);
            if (rows > 0) {
                // E.g. three PTIT rows with code 500 move a candidate of 500 to 503 in one step.
                m_candidate += readsEachRow(look) ? rows : 1;
                found = true;
            }
            // Past 999 the box is shown and the candidate is held at 999 with no further look.
            if (check.special == Special::TransitSales && m_candidate > 999) {
                platform::events::messageBox(kTransitLimitMessage,
                                             platform::events::MessageIcon::Information,
                                             platform::events::MessageButtons::Ok);
                m_candidate = 999;
                return;
            }
        }
    }
}

// How many rows the look finds for the candidate (at most 1 unless it reads each row).
std::int64_t SerialCall::rowsFound(const UniquenessCheck& check,
                                   const data::StatementDefinition& look) {
    // Parameter positions: with a leading establishment it is 1, the candidate 2 and the series 3;
    // without it the candidate is 1 and the series 2.
    const bool leading = check.leading != Leading::Nothing;
    const std::int16_t candidateNumber = leading ? 2 : 1;
    const auto seriesNumber = static_cast<std::int16_t>(candidateNumber + 1);
    const std::int16_t handle = data::declareStatement(look, [&](std::int16_t declared) {
        if (leading)
            data::bindShortParameter(declared, 1, kEstablishmentDigits);
        // The candidate is bound as decimal(12,0) in every look.
        data::bindDecimalParameter(declared, candidateNumber, 12, 0);
        if (check.series)
            data::bindCharParameter(declared, seriesNumber, kSeriesLength);
    });
    if (leading) {
        // CallerEstablishment binds the caller's establishment even when the row lives at 99, so
        // CAPED2 looks up the caller's own orders and titles.
        db::VX_DB_SetInt(
            handle, 1,
            check.leading == Leading::CallerEstablishment ? m_establishment : m_effective, 0);
    }
    db::VX_DB_SetDouble(handle, candidateNumber, static_cast<double>(m_candidate), 0);
    if (check.series) {
        // Only CAPED2 passes its series, e.g. "B1"; FATURA2 passes an empty series.
        const std::string series =
            trimmedKey() == "CAPED2" ? m_suffixLetter + std::to_string(m_suffixNumber) : "";
        db::VX_DB_SetStr(handle, seriesNumber, series, kSeriesLength, 0);
    }
    std::int64_t rows = 0;
    if (data::fetchFirst(kProgram, handle) != data::kDbStatusNoRow) {
        rows = 1;
        // Single reads stop at the first row; loop reads count every row.
        while (readsEachRow(look) && data::fetchNext(kProgram, handle) != data::kDbStatusNoRow)
            ++rows;
    }
    data::release(kProgram, handle);
    return rows;
}

}  // namespace

// Every statement the procedure declares, fixed ones first and then the looks.
std::span<const data::StatementDefinition> pserialtabStatements() {
    return kStatements;
}

// The establishment is only read; the key may come back rewritten to its "2" form and number
// receives the answered value.
void PSERIALTAB(std::int16_t& establishment, std::string& key, runtime::Quantity& number) {
    SerialCall call(establishment, key);
    number = runtime::Quantity::fromInteger(call.run());
    // Runs after run has committed on every path that returns.
    data::endProcedure();
}

}  // namespace vx::stock

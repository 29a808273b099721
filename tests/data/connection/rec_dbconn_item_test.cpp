// The connection-configuration record: reading its XML form (fields, numbers, unknown and
// foreign elements, bad texts), writing it, and its copies.
#include "data/connection/rec_dbconn_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::data {
namespace {

using Rec = RecDBconn_DBconnItem;

// The twelve fields as texts, in the order of their elements, for comparisons.
std::vector<std::string> fieldsOf(const Rec& r) {
    // Numbers go through std::to_string so that a single vector comparison covers all twelve
    // fields, and a failure points at the one element that differs.
    return {r.getvxTv_RecDBconn_DBconnItem_Alias(),
            std::to_string(r.getvxTv_RecDBconn_DBconnItem_Numconfig()),
            std::to_string(r.getvxTv_RecDBconn_DBconnItem_Dbtipo()),
            r.getvxTv_RecDBconn_DBconnItem_Getdatastore(),
            r.getvxTv_RecDBconn_DBconnItem_Odbcdatasourcename(),
            r.getvxTv_RecDBconn_DBconnItem_Username(),
            r.getvxTv_RecDBconn_DBconnItem_Userpassword(),
            r.getvxTv_RecDBconn_DBconnItem_Connectiondata(),
            r.getvxTv_RecDBconn_DBconnItem_Odbcdriver(),
            std::to_string(r.getvxTv_RecDBconn_DBconnItem_Showprompt()),
            r.getvxTv_RecDBconn_DBconnItem_Dbkey(),
            r.getvxTv_RecDBconn_DBconnItem_Parm90()};
}

// State of a new or initialized record: every text field is empty and the three number fields
// (Numconfig, Dbtipo, Showprompt) are 0.
const std::vector<std::string> kEmpty = {"", "0", "0", "", "", "", "", "", "", "0", "", ""};

// Values chosen to reach edges: Numconfig at -32768, the lowest value the number cases accept; a
// UserName with non-ASCII bytes; ConnectionData holding '&' and '<', which XML must escape; an
// Odbcdriver with a comma.
Rec sample() {
    Rec r;
    r.setvxTv_RecDBconn_DBconnItem_Alias("Loja");
    r.setvxTv_RecDBconn_DBconnItem_Numconfig(-32768);
    r.setvxTv_RecDBconn_DBconnItem_Dbtipo(3);
    r.setvxTv_RecDBconn_DBconnItem_Getdatastore("Default");
    r.setvxTv_RecDBconn_DBconnItem_Odbcdatasourcename("Estoque");
    r.setvxTv_RecDBconn_DBconnItem_Username("Jo\xc3\xa3o");
    r.setvxTv_RecDBconn_DBconnItem_Userpassword("AbC+/09");
    r.setvxTv_RecDBconn_DBconnItem_Connectiondata("DATABASE=a&b;SERVER=<h>");
    r.setvxTv_RecDBconn_DBconnItem_Odbcdriver("db1,1433");
    r.setvxTv_RecDBconn_DBconnItem_Showprompt(100);
    r.setvxTv_RecDBconn_DBconnItem_Dbkey("VX0123456789ABCDEF0123456789ABCDEF");
    r.setvxTv_RecDBconn_DBconnItem_Parm90("p");
    return r;
}

// What fieldsOf(sample()) gives, in element order; reading kFullRecord must give the same.
const std::vector<std::string> kSample = {"Loja",
                                          "-32768",
                                          "3",
                                          "Default",
                                          "Estoque",
                                          "Jo\xc3\xa3o",
                                          "AbC+/09",
                                          "DATABASE=a&b;SERVER=<h>",
                                          "db1,1433",
                                          "100",
                                          "VX0123456789ABCDEF0123456789ABCDEF",
                                          "p"};

// The sample in its XML form, with CRLF line ends and indentation. '&' and '<' are escaped, '>' is
// left bare, and the reader must undo the escapes for the fields to equal kSample.
const char* const kFullRecord =
    "<DBconn.DBconnItem xmlns=\"txawk603_P6X\">\r\n"
    "  <Alias>Loja</Alias>\r\n  <NumConfig>-32768</NumConfig>\r\n  <DBtipo>3</DBtipo>\r\n"
    "  <GetDatastore>Default</GetDatastore>\r\n"
    "  <ODBCDatasourceName>Estoque</ODBCDatasourceName>\r\n"
    "  <UserName>Jo\xc3\xa3o</UserName>\r\n  <UserPassword>AbC+/09</UserPassword>\r\n"
    "  <ConnectionData>DATABASE=a&amp;b;SERVER=&lt;h></ConnectionData>\r\n"
    "  <ODBCDriver>db1,1433</ODBCDriver>\r\n  <ShowPrompt>100</ShowPrompt>\r\n"
    "  <DBkey>VX0123456789ABCDEF0123456789ABCDEF</DBkey>\r\n  <parm90>p</parm90>\r\n"
    "</DBconn.DBconnItem>\r\n";

// initialize() on a filled record must give the same state as a new one, so it resets all twelve
// fields.
TEST(RecDBconn_DBconnItem, NewRecordIsEmpty) {
    EXPECT_EQ(fieldsOf(Rec()), kEmpty);
    Rec r = sample();
    r.initialize();
    EXPECT_EQ(fieldsOf(r), kEmpty);
}

TEST(RecDBconn_DBconnItem, ReadsTheTwelveFields) {
    Rec r;
    // Only the sign of the result is checked: a positive value means the record was read.
    const std::int16_t result = r.fromxml(kFullRecord);
    EXPECT_GT(result, 0);
    EXPECT_EQ(fieldsOf(r), kSample);
}

// Fields are matched by local name and namespace, not by prefix or position. UserName comes before
// Alias, and DBtipo has no prefix and therefore no namespace, yet it is still read.
TEST(RecDBconn_DBconnItem, ReadsFieldsInAnyOrderWithAnyPrefixOfItsNamespace) {
    Rec r;
    EXPECT_GT(r.fromxml("<p:DBconn.DBconnItem xmlns:p=\"txawk603_P6X\">"
                        "<p:UserName>u</p:UserName><DBtipo>2</DBtipo>"
                        "<p:Alias/></p:DBconn.DBconnItem>"),
              0);
    EXPECT_EQ(r.getvxTv_RecDBconn_DBconnItem_Username(), "u");
    EXPECT_EQ(r.getvxTv_RecDBconn_DBconnItem_Dbtipo(), 2);
}

TEST(RecDBconn_DBconnItem, NumbersRoundHalvesToEvenAndNonNumbersGiveZero) {
    // Worked rounding: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Blanks around the number are
    // ignored, "1e1" gives 10 and "3abc" keeps its leading 3. Out-of-range text ("99999"),
    // non-numbers and empty text give 0, while 32767 and -32768 survive, so the range is signed
    // 16-bit.
    const std::vector<std::pair<std::string, std::int16_t>> cases = {
        {"3", 3}, {" 3 ", 3},   {"2.5", 2},  {"3.5", 4},       {"-2.5", -2}, {"abc", 0},
        {"", 0},  {"99999", 0}, {"1e1", 10}, {"32767", 32767}, {"3abc", 3},  {"-32768", -32768},
    };
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE(text);
        Rec r;
        // Alias starts as "kept", so the check below proves that the Alias element replaced it,
        // blanks and all, even with empty text.
        r.setvxTv_RecDBconn_DBconnItem_Alias("kept");
        // The same text goes into two number fields and one text field. Every case still returns a
        // positive result, so a text that is not a number is no read error.
        EXPECT_GT(r.fromxml("<DBconn.DBconnItem xmlns=\"txawk603_P6X\"><DBtipo>" + text +
                            "</DBtipo><ShowPrompt>" + text + "</ShowPrompt><Alias>" + text +
                            "</Alias></DBconn.DBconnItem>"),
                  0);
        EXPECT_EQ(r.getvxTv_RecDBconn_DBconnItem_Dbtipo(), number);
        EXPECT_EQ(r.getvxTv_RecDBconn_DBconnItem_Showprompt(), number);
        EXPECT_EQ(r.getvxTv_RecDBconn_DBconnItem_Alias(), text);
    }
}

// Reading stops at the first element it does not recognise and returns a negative code. Fields
// read before that element keep their new values; fields after it keep their old ones.
TEST(RecDBconn_DBconnItem, UnrecognisedElementsEndTheReading) {
    struct Case {
        const char* name;
        std::string body;
        std::int16_t result;
        std::string alias;     // after the reading; "before" was there
        std::string userName;  // likewise
    };
    // Codes as the cases show them. -2: an element whose name, namespace or letter case differs
    // from a known field. -3: a field holding a child element, and that field is already emptied.
    // -1: the unknown element comes first, so nothing changes.
    const std::vector<Case> cases = {
        {"unknown element", "<Alias>a</Alias><Foo>x</Foo><UserName>u</UserName>", -2, "a",
         "before"},
        {"foreign namespace", "<Alias>a</Alias><UserName xmlns=\"other\">x</UserName>", -2, "a",
         "before"},
        {"case differs", "<Alias>a</Alias><username>x</username>", -2, "a", "before"},
        {"element inside a field", "<Alias>a</Alias><UserName><b>x</b></UserName>", -3, "a", ""},
        {"first node", "<Foo/><Alias>a</Alias>", -1, "before", "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // readErrorText is static and shared by all records, so it is cleared first; the exact
        // comparison below then shows text from this reading only.
        Rec::clearReadErrorText();
        Rec r;
        r.setvxTv_RecDBconn_DBconnItem_Username("before");
        r.setvxTv_RecDBconn_DBconnItem_Alias("before");
        EXPECT_EQ(r.fromxml("<DBconn.DBconnItem xmlns=\"txawk603_P6X\">" + c.body +
                            "</DBconn.DBconnItem>"),
                  c.result);
        EXPECT_EQ(r.getvxTv_RecDBconn_DBconnItem_Alias(), c.alias);
        EXPECT_EQ(r.getvxTv_RecDBconn_DBconnItem_Username(), c.userName);
        // Every one of these failures leaves the same CRLF-ended message naming the record.
        EXPECT_EQ(Rec::readErrorText(), "Error reading DBconn.DBconnItem\r\n");
    }
}

TEST(RecDBconn_DBconnItem, TextsThatAreNoRecordReadNothing) {
    // Texts that are no complete record: empty, plain text, cut short, raw bytes, junk after the
    // root, an empty root. The cut-short case holds a whole Alias element, yet Alias stays "Loja",
    // so the whole text is checked before any field is set.
    const std::vector<std::string> texts = {
        "",
        "DATABASE=x;SERVER=y",
        "<DBconn.DBconnItem xmlns=\"txawk603_P6X\"><Alias>a</Alias><UserName>u",
        std::string("\x00\x01\xff\xfe\x80\x7f", 6),
        "<DBconn.DBconnItem xmlns=\"txawk603_P6X\"><Alias>a</Alias></DBconn.DBconnItem>junk",
        "<DBconn.DBconnItem xmlns=\"txawk603_P6X\"/>",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Rec r = sample();
        EXPECT_LE(r.fromxml(text), 0);
        EXPECT_EQ(fieldsOf(r), kSample);
    }
}

// The writer uses LF line ends, two-space indentation and the fixed field order. Trailing blanks
// of a text are dropped and leading ones kept ("  Loja  " becomes "  Loja"), and '>' is escaped as
// &gt; even though the reader accepted it bare.
TEST(RecDBconn_DBconnItem, WritesItsXmlForm) {
    Rec r = sample();
    r.setvxTv_RecDBconn_DBconnItem_Alias("  Loja  ");
    EXPECT_EQ(r.toxml(),
              "<DBconn.DBconnItem xmlns=\"txawk603_P6X\">\n"
              "  <Alias>  Loja</Alias>\n"
              "  <NumConfig>-32768</NumConfig>\n"
              "  <DBtipo>3</DBtipo>\n"
              "  <GetDatastore>Default</GetDatastore>\n"
              "  <ODBCDatasourceName>Estoque</ODBCDatasourceName>\n"
              "  <UserName>Jo\xc3\xa3o</UserName>\n"
              "  <UserPassword>AbC+/09</UserPassword>\n"
              "  <ConnectionData>DATABASE=a&amp;b;SERVER=&lt;h&gt;</ConnectionData>\n"
              "  <ODBCDriver>db1,1433</ODBCDriver>\n"
              "  <ShowPrompt>100</ShowPrompt>\n"
              "  <DBkey>VX0123456789ABCDEF0123456789ABCDEF</DBkey>\n"
              "  <parm90>p</parm90>\n"
              "</DBconn.DBconnItem>\n");
    // Reading the written text back gives the sample again, except for the Alias that lost its
    // trailing blanks.
    Rec back;
    EXPECT_GT(back.fromxml(r.toxml()), 0);
    std::vector<std::string> expected = kSample;
    expected[0] = "  Loja";
    EXPECT_EQ(fieldsOf(back), expected);
}

TEST(RecDBconn_DBconnItem, WritesUnderTheGivenNameOrTheRecordsOwn) {
    const Rec r;
    // An empty or blank name falls back to the record's own element name; any other name replaces
    // it, and the namespace stays.
    for (const auto& [name, start] : std::vector<std::pair<std::string, std::string>>{
             {"", "<DBconn.DBconnItem xmlns=\"txawk603_P6X\">"},
             {"  ", "<DBconn.DBconnItem xmlns=\"txawk603_P6X\">"},
             {"Item", "<Item xmlns=\"txawk603_P6X\">"}}) {
        platform::xml::VXXMLWriter writer;
        r.writexml(writer, name, "");
        // rfind(start, 0) == 0 checks that the written text begins with the expected start tag.
        EXPECT_EQ(writer.text().rfind(start, 0), 0u) << name;
    }
}

// A control character that XML cannot hold makes toxml return an empty string, not a partial
// document.
TEST(RecDBconn_DBconnItem, ValueXmlCannotCarryGivesNoText) {
    Rec r;
    r.setvxTv_RecDBconn_DBconnItem_Username("a\x01");
    EXPECT_EQ(r.toxml(), "");
}

TEST(RecDBconn_DBconnItem, CloneAndEmptyingSetters) {
    const Rec original = sample();
    // Clone gives an independent copy: emptying every field of the copy through the _SetNull
    // setters leaves the original at kSample.
    Rec copy = original.Clone();
    EXPECT_EQ(fieldsOf(copy), kSample);
    copy.setvxTv_RecDBconn_DBconnItem_Alias_SetNull();
    copy.setvxTv_RecDBconn_DBconnItem_Numconfig_SetNull();
    copy.setvxTv_RecDBconn_DBconnItem_Dbtipo_SetNull();
    copy.setvxTv_RecDBconn_DBconnItem_Getdatastore_SetNull();
    copy.setvxTv_RecDBconn_DBconnItem_Odbcdatasourcename_SetNull();
    copy.setvxTv_RecDBconn_DBconnItem_Username_SetNull();
    copy.setvxTv_RecDBconn_DBconnItem_Userpassword_SetNull();
    copy.setvxTv_RecDBconn_DBconnItem_Connectiondata_SetNull();
    copy.setvxTv_RecDBconn_DBconnItem_Odbcdriver_SetNull();
    copy.setvxTv_RecDBconn_DBconnItem_Showprompt_SetNull();
    copy.setvxTv_RecDBconn_DBconnItem_Dbkey_SetNull();
    copy.setvxTv_RecDBconn_DBconnItem_Parm90_SetNull();
    EXPECT_EQ(fieldsOf(copy), kEmpty);
    EXPECT_EQ(fieldsOf(original), kSample);
}

}  // namespace
}  // namespace vx::data

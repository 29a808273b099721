// The XML reader and writer: nodes as the records read them, markup of an element, bad
// documents, no entity or DTD reaching outside the document, and the writer's text and
// refusals.
#include "platform/xml/vx_xml_reader.h"
#include "platform/xml/vx_xml_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace vx::platform::xml {
namespace {

// One node as the reader reports it; the defaulted equality compares all five fields, and the
// operator<< below lets gtest print a mismatching node.
struct Node {
    int type;
    std::string name;
    std::string localName;
    std::string nameSpace;
    std::string value;

    bool operator==(const Node&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Node& node) {
    return out << node.type << " " << node.name << " {" << node.nameSpace << "} [" << node.value
               << "]";
}

// Every node up to the end of the document, and the last read's result.
std::vector<Node> readAll(VXXMLReader& reader, int& last) {
    std::vector<Node> nodes;
    // read answers a positive value for each node, 0 at the end and -1 on error; the loop stops on
    // either and leaves that answer in last.
    while ((last = reader.read()) > 0) {
        nodes.push_back({reader.nodeType(), reader.name(), reader.localName(),
                         reader.namespaceUri(), reader.value()});
    }
    return nodes;
}

constexpr int kStart = VXXMLReader::kElementStart;
constexpr int kEnd = VXXMLReader::kElementEnd;

TEST(VXXMLReader, ReadsElementsWithTheirTextAsOneNode) {
    VXXMLReader reader;
    // Comments, processing instructions, the declaration and blank text between elements give no
    // node. An element's value joins its text pieces with comments dropped, CDATA taken literally
    // and entities resolved, so a gives "12<3>". An end node appears only for elements with child
    // elements, e and r here, and text beside a child, "ignored" in e, is dropped. The default
    // namespace passes to every descendant.
    ASSERT_EQ(reader.openText("<?xml version=\"1.0\"?>\n<!-- before -->\n"
                              "<r xmlns=\"n\">\n  <a>1<!-- c -->2<![CDATA[<3>]]></a>\n"
                              "  <p:b xmlns:p=\"q\"> x &amp; y </p:b>\n  <c/>\n  <d></d>\n"
                              "  <e>ignored<f>z</f></e>\n</r>\n<?pi after?>\n"),
              0);
    int last = 1;
    const std::vector<Node> expected = {
        {kStart, "r", "r", "n", ""},
        {kStart, "a", "a", "n", "12<3>"},
        {kStart, "p:b", "b", "q", " x & y "},
        {kStart, "c", "c", "n", ""},
        {kStart, "d", "d", "n", ""},
        {kStart, "e", "e", "n", ""},
        {kStart, "f", "f", "n", "z"},
        {kEnd, "e", "e", "n", ""},
        {kEnd, "r", "r", "n", ""},
    };
    EXPECT_EQ(readAll(reader, last), expected);
    // After the end, read keeps answering 0 and the current node is cleared.
    EXPECT_EQ(last, 0);
    EXPECT_EQ(reader.read(), 0);
    EXPECT_EQ(reader.nodeType(), VXXMLReader::kNone);
    EXPECT_EQ(reader.name(), "");
}

TEST(VXXMLReader, GivesTheMarkupOfTheCurrentElementWithItsNamespace) {
    VXXMLReader reader;
    reader.openText("<r xmlns=\"n\"><a>1</a><b><c>2</c></b></r>");
    ASSERT_EQ(reader.read(), 1);
    // outerXml gives the current element's whole subtree; for a descendant it adds the inherited
    // xmlns so the markup stands alone, but it does not repeat the declaration on inner children
    // such as c.
    EXPECT_EQ(reader.outerXml(), "<r xmlns=\"n\"><a>1</a><b><c>2</c></b></r>");
    ASSERT_EQ(reader.read(), 1);
    EXPECT_EQ(reader.outerXml(), "<a xmlns=\"n\">1</a>");
    ASSERT_EQ(reader.read(), 1);
    EXPECT_EQ(reader.outerXml(), "<b xmlns=\"n\"><c>2</c></b>");
    // Skips c; the next read is b's end node, which has no markup.
    reader.read();  // c
    ASSERT_EQ(reader.read(), 1);
    EXPECT_EQ(reader.nodeType(), kEnd);
    EXPECT_EQ(reader.outerXml(), "");
}

TEST(VXXMLReader, BadDocumentsGiveAnErrorAndNoNode) {
    struct Case {
        const char* name;
        std::string text;
        int nodesFirst;  // nodes read before the error
    };
    // Every case expects the error at the very first read, even where well-formed elements precede
    // the fault, and the error then sticks for later reads.
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"blanks", "  \n ", 0},
        {"not XML", "DATABASE=x;SERVER=y", 0},
        {"truncated", "<r xmlns=\"n\"><a>1</a><b>2", 0},
        {"truncated tag", "<r><a>1</a", 0},
        {"mismatched", "<r><a>1</b></r>", 0},
        {"two roots", "<r/><s/>", 0},
        {"text after", "<r><a>1</a></r>junk", 0},
        {"binary", std::string("\x00\x01\xff\xfe\x80<r>\x00", 9), 0},
        {"bad UTF-8", "<r><a>\xc3\x28</a></r>", 0},
        {"undeclared prefix", "<p:r/>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VXXMLReader reader;
        reader.openText(c.text);
        int last = 1;
        EXPECT_EQ(readAll(reader, last).size(), static_cast<std::size_t>(c.nodesFirst));
        EXPECT_EQ(last, -1);
        EXPECT_EQ(reader.read(), -1);
        EXPECT_EQ(reader.nodeType(), VXXMLReader::kNone);
        EXPECT_EQ(reader.outerXml(), "");
    }
}

TEST(VXXMLReader, ReadsNothingOutsideTheDocument) {
    test::TempDir dir;
    const auto secret = dir.write("secret.txt", "outside");
    // The DOCTYPE names an external DTD that does not exist and two external entities, one of them
    // pointing at the file just written.
    const std::string text = "<!DOCTYPE r SYSTEM \"" + dir.path().string() +
                             "/missing.dtd\" [<!ENTITY e SYSTEM \"file://" + secret.string() +
                             "\"><!ENTITY n SYSTEM \"http://127.0.0.1:9/x\">]>"
                             "<r><a>[&e;&n;]</a></r>";
    VXXMLReader reader;
    reader.openText(text);
    int last = 1;
    const std::vector<Node> nodes = readAll(reader, last);
    // The document still reads as well-formed with three nodes, r, a and r's end; the entity
    // references expand to nothing, so a reads "[]", and the file's text appears nowhere in the
    // markup.
    EXPECT_EQ(last, 0);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1].value, "[]");
    EXPECT_EQ(reader.outerXml().find("outside"), std::string::npos);
}

TEST(VXXMLReader, OpensFiles) {
    test::TempDir dir;
    // The bytes before the root and the CR LF after it are accepted, and the value comes back as
    // the same bytes that were written.
    const auto file = dir.write("r.xml", "\xef\xbb\xbf<r><a>S\xc3\xa3o</a></r>\r\n");
    VXXMLReader reader;
    ASSERT_EQ(reader.open(file), 0);
    ASSERT_EQ(reader.read(), 1);
    ASSERT_EQ(reader.read(), 1);
    EXPECT_EQ(reader.value(), "S\xc3\xa3o");
    // After close the reader has nothing to read and answers -1.
    reader.close();
    EXPECT_EQ(reader.read(), -1);

    // A missing path, a directory and an empty file each fail to open and leave read answering -1.
    EXPECT_EQ(reader.open(dir.path() / "missing.xml"), -1);
    EXPECT_EQ(reader.read(), -1);
    EXPECT_EQ(reader.open(dir.path()), -1);
    EXPECT_EQ(reader.read(), -1);
    EXPECT_EQ(reader.open(dir.write("empty.xml", "")), -1);
    EXPECT_EQ(reader.read(), -1);

    // A cap on the size: a file of exactly that many bytes opens, one byte more does not.
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(file));
    // The second argument caps the file size in bytes: a cap equal to the size opens, one byte
    // less fails.
    EXPECT_EQ(reader.open(file, size), 0);
    EXPECT_EQ(reader.read(), 1);
    EXPECT_EQ(reader.open(file, size - 1), -1);
    EXPECT_EQ(reader.read(), -1);
}

TEST(VXXMLWriter, WritesOneElementPerLineWithoutDeclaration) {
    VXXMLWriter writer;
    // The writer adds no XML declaration, puts each element on its own line indented two blanks
    // per level, and writes an empty value as a start and an end tag rather than a self-closing
    // one.
    EXPECT_EQ(writer.startElement("DBconn.DBconnItem"), 0);
    EXPECT_EQ(writer.writeAttribute("xmlns", "txawk603_P6X"), 0);
    EXPECT_EQ(writer.writeElement("Alias", ""), 0);
    EXPECT_EQ(writer.writeElement("DBtipo", "3"), 0);
    EXPECT_EQ(writer.endElement(), 0);
    EXPECT_EQ(writer.text(),
              "<DBconn.DBconnItem xmlns=\"txawk603_P6X\">\n"
              "  <Alias></Alias>\n"
              "  <DBtipo>3</DBtipo>\n"
              "</DBconn.DBconnItem>\n");
}

TEST(VXXMLWriter, TextsReadBackAsWritten) {
    const std::vector<std::string> texts = {"",
                                            " lead",
                                            "<&>\"'",
                                            "a\r\nb\tc",
                                            "S\xc3\xa3o Jo\xc3\xa3o \xe2\x82\xac",
                                            "]]>",
                                            "DATABASE=x;SERVER=h,1433"};
    VXXMLWriter writer;
    writer.startElement("r");
    for (const std::string& text : texts) {
        writer.writeElement("v", text);
    }
    const std::string document = writer.text();  // closes r
    VXXMLReader reader;
    // Each written value reads back unchanged, including the markup characters, the CR LF pair,
    // the leading blank and "]]>".
    reader.openText(document);
    reader.read();
    for (const std::string& text : texts) {
        ASSERT_EQ(reader.read(), 1);
        EXPECT_EQ(reader.value(), text);
    }
    EXPECT_EQ(reader.read(), 1);
    EXPECT_EQ(reader.nodeType(), kEnd);
}

TEST(VXXMLWriter, RefusesWhatXmlCannotCarry) {
    struct Case {
        const char* name;
        int (*operation)(VXXMLWriter&);
    };
    const std::vector<Case> cases = {
        {"blank name", [](VXXMLWriter& w) { return w.writeElement("", "x"); }},
        {"name with blank", [](VXXMLWriter& w) { return w.writeElement("a b", "x"); }},
        {"name starting with digit", [](VXXMLWriter& w) { return w.startElement("1a"); }},
        {"control character", [](VXXMLWriter& w) { return w.writeElement("a", "x\x01y"); }},
        {"NUL", [](VXXMLWriter& w) { return w.writeElement("a", std::string("x\0y", 3)); }},
        {"bad UTF-8", [](VXXMLWriter& w) { return w.writeElement("a", "\xc3\x28"); }},
        {"attribute after content",
         [](VXXMLWriter& w) {
             w.writeElement("a", "x");
             return w.writeAttribute("b", "y");
         }},
        {"end without start",
         [](VXXMLWriter& w) {
             w.endElement();
             return w.endElement();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VXXMLWriter writer;
        writer.startElement("r");
        // Each refused call answers -1 and leaves the writer not ok; from then on every call
        // fails, and text gives empty rather than a partial document.
        EXPECT_EQ(c.operation(writer), -1);
        EXPECT_FALSE(writer.ok());
        EXPECT_EQ(writer.writeElement("later", "x"), -1);
        EXPECT_EQ(writer.text(), "");
    }
}

TEST(VXXMLWriter, TakesNothingAfterItsText) {
    VXXMLWriter writer;
    writer.startElement("r");
    // text closes the still-open root as "<r/>" and ends the writer: the next write fails and a
    // second text answers empty.
    EXPECT_EQ(writer.text(), "<r/>\n");
    EXPECT_EQ(writer.writeElement("a", "x"), -1);
    EXPECT_EQ(writer.text(), "");
}

}  // namespace
}  // namespace vx::platform::xml

// The connection-configuration record and its XML form.
#include "data/connection/rec_dbconn_item.h"

#include <algorithm>
#include <array>
#include <limits>
#include <variant>

#include "runtime/numbers/number_text.h"
#include "runtime/text/string_functions.h"
#include "runtime/text/text_util.h"

namespace vx::data {

namespace xml = platform::xml;

namespace {

std::string& readErrors() {
    static std::string text;
    return text;
}

// Wide enough for every 16-bit number, so that no value is ever cut to fit.
constexpr std::int16_t kNumberWidth = 6;

// NumToStr gives the value with no decimals in a field of kNumberWidth characters, and trim drops
// the padding, so 42 is written as "42" and -32768 as "-32768".
std::string numberText(std::int16_t value) {
    return runtime::trim(runtime::NumToStr(runtime::Value(value), kNumberWidth, 0));
}

}  // namespace

// Pairs an element name with a pointer to the member it fills; which alternative the variant holds
// decides whether the element is handled as text or as a 16-bit number.
struct RecDBconn_DBconnItem::Field {
    const char* element;
    std::variant<std::string RecDBconn_DBconnItem::*, std::int16_t RecDBconn_DBconnItem::*> member;
};

// The one table that initialize, readxml and writexml all walk, so a field added here is reset,
// read and written at once; its order is the order in which writexml emits the elements. It is
// built once, on first use.
std::span<const RecDBconn_DBconnItem::Field> RecDBconn_DBconnItem::fields() {
    using R = RecDBconn_DBconnItem;
    static const std::array<Field, 12> table = {{
        {"Alias", &R::vxTv_RecDBconn_DBconnItem_Alias},
        {"NumConfig", &R::vxTv_RecDBconn_DBconnItem_Numconfig},
        {"DBtipo", &R::vxTv_RecDBconn_DBconnItem_Dbtipo},
        {"GetDatastore", &R::vxTv_RecDBconn_DBconnItem_Getdatastore},
        {"ODBCDatasourceName", &R::vxTv_RecDBconn_DBconnItem_Odbcdatasourcename},
        {"UserName", &R::vxTv_RecDBconn_DBconnItem_Username},
        {"UserPassword", &R::vxTv_RecDBconn_DBconnItem_Userpassword},
        {"ConnectionData", &R::vxTv_RecDBconn_DBconnItem_Connectiondata},
        {"ODBCDriver", &R::vxTv_RecDBconn_DBconnItem_Odbcdriver},
        {"ShowPrompt", &R::vxTv_RecDBconn_DBconnItem_Showprompt},
        {"DBkey", &R::vxTv_RecDBconn_DBconnItem_Dbkey},
        {"parm90", &R::vxTv_RecDBconn_DBconnItem_Parm90},
    }};
    return table;
}

// Resets through the same field table that reading and writing use.
RecDBconn_DBconnItem::RecDBconn_DBconnItem() {
    initialize();
}

void RecDBconn_DBconnItem::initialize() {
    for (const Field& field : fields()) {
        // Assigning {} through the member pointer gives "" to a text member and 0 to a number
        // member.
        std::visit([this](auto member) { this->*member = {}; }, field.member);
    }
}

// A member-wise copy: every field is a value, so the copy shares nothing with the original.
RecDBconn_DBconnItem RecDBconn_DBconnItem::Clone() const {
    return *this;
}

std::int16_t RecDBconn_DBconnItem::readxml(xml::VXXMLReader& reader) {
    // The element's own name is taken before the first read, because the loop stops at the first
    // later node with this name that is not an element start, which is the record's closing tag.
    const std::string tag = reader.name();
    int result = reader.read();
    int count = 0;
    while (result > 0 &&
           !(reader.name() == tag && reader.nodeType() != xml::VXXMLReader::kElementStart)) {
        bool recognised = false;
        const std::string& nameSpace = reader.namespaceUri();
        // A node in any other namespace never counts as recognised, so it ends the reading with an
        // error.
        if (nameSpace == kDBconnItemNamespace || nameSpace.empty()) {
            const std::string local = runtime::NamespaceLocalName(reader.name());
            // Matching is by local name only, whatever the node's type, and the first field with
            // that name is assigned from reader.value().
            for (const Field& field : fields()) {
                if (local != field.element) {
                    continue;
                }
                if (const auto* text =
                        std::get_if<std::string RecDBconn_DBconnItem::*>(&field.member)) {
                    this->** text = reader.value();
                } else {
                    // The value's text is converted with TextToInt16; a text value is stored
                    // untrimmed.
                    this->*std::get<std::int16_t RecDBconn_DBconnItem::*>(field.member) =
                        runtime::TextToInt16(reader.value());
                }
                recognised = true;
                break;
            }
        }
        // The next read happens before the error check, so the count includes the node that was
        // not recognised.
        result = reader.read();
        // The count stops at 32767, so minus the count always fits the 16-bit result; an unknown
        // node met as the third node gives -3.
        count = std::min(count + 1, static_cast<int>(std::numeric_limits<std::int16_t>::max()));
        if (!recognised) {
            readErrors() += "Error reading " + tag + runtime::NewLine();
            // A negative result ends the loop at its next test, so nothing after the unknown node
            // is read.
            result = -count;
        }
    }
    return static_cast<std::int16_t>(result);
}

// The first read moves the reader onto the root element, where readxml expects to stand; the
// root's name is not compared with kDBconnItemElement.
std::int16_t RecDBconn_DBconnItem::fromxml(std::string_view text) {
    xml::VXXMLReader reader;
    reader.openText(text);
    reader.read();
    return readxml(reader);
}

std::string RecDBconn_DBconnItem::toxml() const {
    // A fresh writer each time, so the answer holds this record alone.
    xml::VXXMLWriter writer;
    writexml(writer, kDBconnItemElement, kDBconnItemNamespace);
    return writer.text();
}

void RecDBconn_DBconnItem::writexml(xml::VXXMLWriter& writer, std::string_view name,
                                    std::string_view nameSpace) const {
    // A name or namespace made only of blanks counts as blank and falls back to the record's own.
    writer.startElement(runtime::trim(name).empty() ? kDBconnItemElement : name);
    writer.writeAttribute("xmlns",
                          runtime::trim(nameSpace).empty() ? kDBconnItemNamespace : nameSpace);
    for (const Field& field : fields()) {
        if (const auto* text = std::get_if<std::string RecDBconn_DBconnItem::*>(&field.member)) {
            // Text values lose their trailing blanks here, so reading the output back gives the
            // values without them.
            writer.writeElement(field.element, runtime::trimRight(this->**text));
        } else {
            writer.writeElement(
                field.element,
                numberText(this->*std::get<std::int16_t RecDBconn_DBconnItem::*>(field.member)));
        }
    }
    writer.endElement();
}

// The text grows with every failed read of any record until clearReadErrorText empties it.
const std::string& RecDBconn_DBconnItem::readErrorText() {
    return readErrors();
}

void RecDBconn_DBconnItem::clearReadErrorText() {
    readErrors().clear();
}

// ---- Fields

#define VX_TEXT_FIELD(Suffix)                                                                  \
    const std::string& RecDBconn_DBconnItem::getvxTv_RecDBconn_DBconnItem_##Suffix() const {   \
        return vxTv_RecDBconn_DBconnItem_##Suffix;                                             \
    }                                                                                          \
    void RecDBconn_DBconnItem::setvxTv_RecDBconn_DBconnItem_##Suffix(std::string_view value) { \
        vxTv_RecDBconn_DBconnItem_##Suffix = value;                                            \
    }                                                                                          \
    void RecDBconn_DBconnItem::setvxTv_RecDBconn_DBconnItem_##Suffix##_SetNull() {             \
        vxTv_RecDBconn_DBconnItem_##Suffix.clear();                                            \
    }

// The emptying setter of a number gives 0, the value initialize gives, so an emptied number cannot
// be told from a read 0.
#define VX_NUMBER_FIELD(Suffix)                                                            \
    std::int16_t RecDBconn_DBconnItem::getvxTv_RecDBconn_DBconnItem_##Suffix() const {     \
        return vxTv_RecDBconn_DBconnItem_##Suffix;                                         \
    }                                                                                      \
    void RecDBconn_DBconnItem::setvxTv_RecDBconn_DBconnItem_##Suffix(std::int16_t value) { \
        vxTv_RecDBconn_DBconnItem_##Suffix = value;                                        \
    }                                                                                      \
    void RecDBconn_DBconnItem::setvxTv_RecDBconn_DBconnItem_##Suffix##_SetNull() {         \
        vxTv_RecDBconn_DBconnItem_##Suffix = 0;                                            \
    }

// Each line expands to one field's getter, setter and emptying setter; the emptying setter of a
// text clears it to "".
VX_TEXT_FIELD(Alias)
VX_NUMBER_FIELD(Numconfig)
VX_NUMBER_FIELD(Dbtipo)
VX_TEXT_FIELD(Getdatastore)
VX_TEXT_FIELD(Odbcdatasourcename)
VX_TEXT_FIELD(Username)
VX_TEXT_FIELD(Userpassword)
VX_TEXT_FIELD(Connectiondata)
VX_TEXT_FIELD(Odbcdriver)
VX_NUMBER_FIELD(Showprompt)
VX_TEXT_FIELD(Dbkey)
VX_TEXT_FIELD(Parm90)

#undef VX_TEXT_FIELD
#undef VX_NUMBER_FIELD

}  // namespace vx::data

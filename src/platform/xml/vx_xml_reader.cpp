// VXXMLReader over libxml2's xmlTextReader.
#include "platform/xml/vx_xml_reader.h"

#include <limits>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include "platform/os/regular_file.h"

namespace vx::platform::xml {

namespace {

namespace os = platform::os;

// No network and no DTD loading; entities stay references, so nothing outside the document
// is ever read.
constexpr int kParseOptions = XML_PARSE_NONET;

std::string textOf(const xmlChar* text) {
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

// Parse errors are answered by read(), never printed. Errors that libxml2 recovers from (an
// undeclared namespace prefix, say) still make the document unusable; warnings do not.
void noteError(void* context, xmlErrorPtr error) {
    if (error != nullptr && error->level >= XML_ERR_ERROR) {
        *static_cast<bool*>(context) = true;
    }
}

bool holdsElements(const xmlNode* node) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            return true;
        }
    }
    return false;
}

std::string directText(const xmlNode* node) {
    std::string text;
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
            child->content != nullptr) {
            text += reinterpret_cast<const char*>(child->content);
        }
    }
    return text;
}

}  // namespace

struct VXXMLReader::State {
    std::string document;  // the bytes xmlTextReader reads; kept alive while it is open
    xmlTextReaderPtr reader = nullptr;
    bool skipSubtree = false;  // the current element was read whole: the next read passes it
    bool broken = false;       // the parser met an error
    int finished = 1;          // 0 or -1 once the document ended; 1 while nodes remain

    ~State() {
        if (reader != nullptr) {
            xmlFreeTextReader(reader);
        }
    }
};

VXXMLReader::VXXMLReader() = default;

VXXMLReader::~VXXMLReader() = default;

int VXXMLReader::open(const std::filesystem::path& file, std::size_t maxBytes) {
    close();
    os::FileBytes read = os::readRegularFile(file, maxBytes);
    if (read.outcome != os::FileReadOutcome::Read) {
        return -1;
    }
    m_state = std::make_unique<State>();
    m_state->document = std::move(read.bytes);
    return start();
}

int VXXMLReader::openText(std::string_view text) {
    close();
    m_state = std::make_unique<State>();
    m_state->document = text;
    return start();
}

int VXXMLReader::start() {
    State& state = *m_state;
    if (state.document.empty() ||
        state.document.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        state.finished = -1;
        return -1;
    }
    xmlInitParser();
    state.reader =
        xmlReaderForMemory(state.document.data(), static_cast<int>(state.document.size()), nullptr,
                           nullptr, kParseOptions);
    if (state.reader == nullptr) {
        state.finished = -1;
        return -1;
    }
    xmlTextReaderSetStructuredErrorHandler(state.reader, noteError, &state.broken);
    return 0;
}

void VXXMLReader::close() {
    m_state.reset();
    clearNode();
}

void VXXMLReader::clearNode() {
    m_name.clear();
    m_localName.clear();
    m_namespaceUri.clear();
    m_value.clear();
    m_nodeType = kNone;
}

int VXXMLReader::read() {
    clearNode();
    if (m_state == nullptr) {
        return -1;
    }
    State& state = *m_state;
    if (state.finished <= 0) {
        return state.finished;
    }
    int result =
        state.skipSubtree ? xmlTextReaderNext(state.reader) : xmlTextReaderRead(state.reader);
    state.skipSubtree = false;
    while (result == 1 && !state.broken) {
        const int type = xmlTextReaderNodeType(state.reader);
        if (type == XML_READER_TYPE_ELEMENT) {
            if (takeElementStart() && !state.broken) {
                return 1;
            }
            result = -1;
            break;
        }
        if (type == XML_READER_TYPE_END_ELEMENT) {
            m_name = textOf(xmlTextReaderConstName(state.reader));
            m_localName = textOf(xmlTextReaderConstLocalName(state.reader));
            m_namespaceUri = textOf(xmlTextReaderConstNamespaceUri(state.reader));
            m_nodeType = kElementEnd;
            return 1;
        }
        result = xmlTextReaderRead(state.reader);
    }
    clearNode();
    state.finished = result < 0 || state.broken ? -1 : 0;
    return state.finished;
}

// Takes the element the reader stands on. An element without child elements is read whole
// (its subtree must be complete and well-formed) and becomes one node with its text as value.
bool VXXMLReader::takeElementStart() {
    State& state = *m_state;
    m_name = textOf(xmlTextReaderConstName(state.reader));
    m_localName = textOf(xmlTextReaderConstLocalName(state.reader));
    m_namespaceUri = textOf(xmlTextReaderConstNamespaceUri(state.reader));
    m_nodeType = kElementStart;
    if (xmlTextReaderIsEmptyElement(state.reader) == 1) {
        return true;
    }
    const xmlNode* node = xmlTextReaderExpand(state.reader);
    if (node == nullptr) {
        return false;
    }
    if (!holdsElements(node)) {
        m_value = directText(node);
        state.skipSubtree = true;
    }
    return true;
}

std::string VXXMLReader::outerXml() const {
    if (m_state == nullptr || m_nodeType != kElementStart) {
        return {};
    }
    xmlChar* markup = xmlTextReaderReadOuterXml(m_state->reader);
    const std::string text = textOf(markup);
    xmlFree(markup);
    return text;
}

}  // namespace vx::platform::xml

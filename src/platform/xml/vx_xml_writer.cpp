// VXXMLWriter over libxml2's xmlTextWriter writing into a memory buffer.
#include "platform/xml/vx_xml_writer.h"

#include <algorithm>

#include <libxml/tree.h>
#include <libxml/xmlstring.h>
#include <libxml/xmlwriter.h>

namespace vx::platform::xml {

namespace {

const xmlChar* xmlText(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// XML 1.0 characters: surrogates and U+FFFE/U+FFFF are excluded, so 0x01 fails while 0x09 passes.
bool isXmlCharacter(int c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// UTF-8 made only of characters that XML 1.0 can carry.
bool isXmlText(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        // Capping the length at the bytes left makes a multibyte sequence cut off at the end fail
        // instead of reading past the text.
        int length = static_cast<int>(std::min<std::size_t>(text.size() - at, 4));
        // Gives -1 for malformed UTF-8 and sets length to the bytes the character used.
        const int c = xmlGetUTF8Char(bytes + at, &length);
        if (c < 0 || length <= 0 || !isXmlCharacter(c)) {
            return false;
        }
        at += static_cast<std::size_t>(length);
    }
    return true;
}

bool isXmlName(std::string_view name) {
    // The copy supplies the terminating NUL that libxml reads. An embedded NUL is caught by
    // isXmlText first, since U+0000 is no XML character.
    const std::string text(name);
    return !text.empty() && isXmlText(text) && xmlValidateQName(xmlText(text), 0) == 0;
}

}  // namespace

struct VXXMLWriter::State {
    xmlBufferPtr buffer = nullptr;
    xmlTextWriterPtr writer = nullptr;
    // Elements opened by startElement and not yet closed; text() closes this many.
    int depth = 0;
    // True from startElement until a child element or the end closes the start tag; writeAttribute
    // needs it.
    bool inStartTag = false;

    ~State() {
        if (writer != nullptr) {
            xmlFreeTextWriter(writer);
        }
        if (buffer != nullptr) {
            xmlBufferFree(buffer);
        }
    }
};

VXXMLWriter::VXXMLWriter() : m_state(std::make_unique<State>()) {
    m_state->buffer = xmlBufferCreate();
    if (m_state->buffer != nullptr) {
        m_state->writer = xmlNewTextWriterMemory(m_state->buffer, 0);
    }
    // A failed allocation leaves the writer refusing every operation, and text() answers "".
    if (m_state->writer == nullptr) {
        m_ok = false;
        return;
    }
    // Indenting by two blanks per level puts each element on its own line.
    xmlTextWriterSetIndent(m_state->writer, 1);
    xmlTextWriterSetIndentString(m_state->writer, reinterpret_cast<const xmlChar*>("  "));
}

VXXMLWriter::~VXXMLWriter() = default;

int VXXMLWriter::refuse() {
    // A refusal is permanent: every later operation and text() see m_ok false.
    m_ok = false;
    return -1;
}

int VXXMLWriter::startElement(std::string_view name) {
    if (!m_ok || m_finished || !isXmlName(name)) {
        return refuse();
    }
    // The temporary string lives until the call returns, so the pointer stays valid.
    if (xmlTextWriterStartElement(m_state->writer, xmlText(std::string(name))) < 0) {
        return refuse();
    }
    ++m_state->depth;
    m_state->inStartTag = true;
    return 0;
}

int VXXMLWriter::writeAttribute(std::string_view name, std::string_view value) {
    if (!m_ok || m_finished || !m_state->inStartTag || !isXmlName(name) || !isXmlText(value)) {
        return refuse();
    }
    if (xmlTextWriterWriteAttribute(m_state->writer, xmlText(std::string(name)),
                                    xmlText(std::string(value))) < 0) {
        return refuse();
    }
    return 0;
}

int VXXMLWriter::writeElement(std::string_view name, std::string_view text) {
    if (!m_ok || m_finished || !isXmlName(name) || !isXmlText(text)) {
        return refuse();
    }
    if (xmlTextWriterWriteElement(m_state->writer, xmlText(std::string(name)),
                                  xmlText(std::string(text))) < 0) {
        return refuse();
    }
    // The child element closes the parent's start tag, so later attributes are refused.
    m_state->inStartTag = false;
    return 0;
}

int VXXMLWriter::endElement() {
    if (!m_ok || m_finished || m_state->depth == 0) {
        return refuse();
    }
    if (xmlTextWriterEndElement(m_state->writer) < 0) {
        return refuse();
    }
    --m_state->depth;
    m_state->inStartTag = false;
    return 0;
}

std::string VXXMLWriter::text() {
    if (m_ok && !m_finished) {
        // Set before closing, so later calls skip this block and return the same buffer.
        m_finished = true;
        // Closes from the innermost outward; after startElement("a") and writeElement("b", "x"),
        // depth 1 becomes 0.
        for (; m_ok && m_state->depth > 0; --m_state->depth) {
            m_ok = xmlTextWriterEndElement(m_state->writer) >= 0;
        }
        m_ok = m_ok && xmlTextWriterFlush(m_state->writer) >= 0;
    }
    if (!m_ok) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(m_state->buffer)),
                       static_cast<std::size_t>(xmlBufferLength(m_state->buffer)));
}

}  // namespace vx::platform::xml

// VXXMLWriter: writes an XML document into a text, for the records that the program keeps in
// XML form: elements with attributes and elements with text, one element per line. No XML
// declaration is written, so the first line is the document element's start tag.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vx::platform::xml {

class VXXMLWriter {
public:
    VXXMLWriter();
    ~VXXMLWriter();
    VXXMLWriter(const VXXMLWriter&) = delete;
    VXXMLWriter& operator=(const VXXMLWriter&) = delete;

    // Each operation answers 0 when done and -1 when refused: a name that is not an XML name,
    // a text that is not UTF-8 or holds characters XML cannot carry (control characters other
    // than tab, line feed and carriage return), an attribute outside a start tag, an end
    // without a start, or any operation after a refusal or after text().

    // Opens an element; its attributes follow.
    int startElement(std::string_view name);
    // Adds an attribute to the element just opened.
    int writeAttribute(std::string_view name, std::string_view value);
    // Writes a whole element holding `text` (escaped as XML needs).
    int writeElement(std::string_view name, std::string_view text);
    // Closes the innermost open element.
    int endElement();

    // True while nothing was refused.
    bool ok() const { return m_ok; }

    // Closes the elements still open and answers the document; "" when an operation was
    // refused. The writer takes no more operations afterwards.
    std::string text();

private:
    struct State;

    int refuse();

    std::unique_ptr<State> m_state;
    bool m_ok = true;
    bool m_finished = false;
};

}  // namespace vx::platform::xml

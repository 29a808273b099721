// VXXMLReader: reads an XML document forward, one element at a time, for the records that the
// program keeps in XML form. The document is seen as a sequence of element starts and element
// ends; an element that holds no other element is one node whose value is its text, so that a
// record's fields read as one node each. Text between elements, comments and processing
// instructions are passed over. Documents never reach the network and load no DTD; a document
// that is not well-formed gives an error, never a crash.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace vx::platform::xml {

class VXXMLReader {
public:
    // Node types.
    static constexpr int kNone = 0;
    static constexpr int kElementStart = 1;
    static constexpr int kElementEnd = 15;

    VXXMLReader();
    ~VXXMLReader();
    VXXMLReader(const VXXMLReader&) = delete;
    VXXMLReader& operator=(const VXXMLReader&) = delete;

    // Opens the document in `file` (a native path), closing any open one. 0 when done, -1 when
    // the file cannot be read, is no regular file or holds more than `maxBytes` bytes (then at
    // most `maxBytes` + 1 of them are read).
    int open(const std::filesystem::path& file,
             std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

    // Opens the document held in `text`, closing any open one. 0 when done, -1 when there is no
    // text at all.
    int openText(std::string_view text);

    // Moves to the next element start or end: 1 when a node was read, 0 at the end of the
    // document, -1 when the document is not well-formed, cannot be read or none is open. After
    // 0 or -1 there is no current node, and later calls answer the same.
    int read();

    // The current node's qualified name ("p:Name"), local name, namespace URI ("" for none),
    // type (kElementStart, kElementEnd, kNone without a node) and value: the text of an element
    // that holds no other element (entity references are not expanded), "" otherwise.
    const std::string& name() const { return m_name; }
    const std::string& localName() const { return m_localName; }
    const std::string& namespaceUri() const { return m_namespaceUri; }
    int nodeType() const { return m_nodeType; }
    const std::string& value() const { return m_value; }

    // The markup of the current element, its start and end tags included; "" when the current
    // node is not an element start.
    std::string outerXml() const;

    // Closes the document; the reader can be opened again.
    void close();

private:
    struct State;

    int start();
    void clearNode();
    bool takeElementStart();

    std::unique_ptr<State> m_state;
    std::string m_name;
    std::string m_localName;
    std::string m_namespaceUri;
    std::string m_value;
    int m_nodeType = kNone;
};

}  // namespace vx::platform::xml

/*
 * Reads and writes text files line by line in one of two byte encodings, ANSI or UTF-16
 * little-endian, and hands lines in and out as UTF-8. The reader pulls one character unit at a
 * time with nextUnit, looks ahead with peekUnit by reading a unit and seeking back, and readLine
 * gathers a line's raw bytes before converting them in one call. The writer converts each piece of
 * UTF-8 text to the file's encoding as it writes it, and starts a new UTF-16 file with its
 * byte-order mark.
 */
#include "platform/os/text_stream.h"

#include <system_error>

#include "platform/os/text_encoding.h"

namespace vx::platform::os {

bool TextFileReader::open(const std::filesystem::path& file, TextEncoding encoding) {
    // Closing first lets a reader be reopened: the old file is released and every stream flag is
    // cleared before the new open.
    close();
    m_failed = false;
    m_encoding = encoding;
    m_in.open(file, std::ios::binary);
    if (!m_in.is_open()) {
        return false;
    }
    // The mark is skipped only when it is there, so a UTF-16 file without one loses no character.
    if (m_encoding == TextEncoding::Utf16Le && peekUnit() == 0xFEFF) {
        nextUnit();
    }
    return true;
}

int TextFileReader::nextUnit() {
    const int first = m_in.get();
    if (first == std::char_traits<char>::eof()) {
        return -1;
    }
    if (m_encoding == TextEncoding::Ansi) {
        return first;
    }
    const int second = m_in.get();
    if (second == std::char_traits<char>::eof()) {
        return -1;  // an odd last byte is no character
    }
    // Little-endian: the bytes 0x41 0x00 give the unit 0x0041.
    return first | (second << 8);
}

int TextFileReader::peekUnit() {
    const std::streampos at = m_in.tellg();
    const int unit = nextUnit();
    // Reading past the end sets failbit, and seekg does nothing while failbit is set, so the flags
    // are cleared before seeking back.
    m_in.clear();
    m_in.seekg(at);
    return unit;
}

bool TextFileReader::atEnd() {
    return !m_in.is_open() || peekUnit() < 0;
}

std::optional<std::string> TextFileReader::readLine() {
    // Asking atEnd first means a file that ends with a line break, such as "a\r\n", yields one
    // line and not a second, empty one.
    if (!m_in.is_open() || atEnd()) {
        return std::nullopt;
    }
    std::string raw;
    for (;;) {
        const int unit = nextUnit();
        if (unit < 0) {
            break;
        }
        if (unit == '\n') {
            break;
        }
        if (unit == '\r') {
            if (peekUnit() == '\n') {
                nextUnit();
            }
            break;
        }
        if (m_encoding == TextEncoding::Ansi) {
            raw.push_back(static_cast<char>(unit));
        } else {
            // Each unit goes back into two bytes, low byte first, so that raw holds UTF-16LE for
            // the conversion below.
            raw.push_back(static_cast<char>(unit & 0xFF));
            raw.push_back(static_cast<char>((unit >> 8) & 0xFF));
        }
    }
    if (m_in.bad()) {
        m_failed = true;
        return std::nullopt;
    }
    // Hitting the end in mid-line sets eofbit and failbit; clearing just those keeps badbit and
    // lets later peeks and reads work.
    m_in.clear(m_in.rdstate() & ~std::ios::failbit & ~std::ios::eofbit);
    return m_encoding == TextEncoding::Ansi ? cp1252ToUtf8(raw) : utf16leToUtf8(raw);
}

void TextFileReader::close() {
    if (m_in.is_open()) {
        m_in.close();
    }
    m_in.clear();
}

bool TextFileWriter::open(const std::filesystem::path& file, TextEncoding encoding, bool append) {
    close();
    m_encoding = encoding;
    std::error_code ec;
    // An existing non-empty file that is appended to gets no second byte-order mark; if the
    // existence check fails, the file counts as new.
    const bool isNew =
        !append || !std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0;
    m_out.open(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!m_out.is_open()) {
        return false;
    }
    if (m_encoding == TextEncoding::Utf16Le && isNew) {
        m_out.write("\xFF\xFE", 2);
    }
    return m_out.good();
}

bool TextFileWriter::write(std::string_view text) {
    if (!m_out.is_open()) {
        return false;
    }
    const std::string bytes =
        m_encoding == TextEncoding::Ansi ? utf8ToCp1252(text) : utf8ToUtf16le(text);
    m_out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return m_out.good();
}

bool TextFileWriter::writeLine(std::string_view text) {
    // The CR LF goes through write as well, so it is encoded like the text.
    return write(text) && write("\r\n");
}

bool TextFileWriter::close() {
    if (!m_out.is_open()) {
        return true;
    }
    m_out.flush();
    const bool ok = m_out.good();
    m_out.close();
    // Closing can itself fail, so failbit is checked after close as well.
    return ok && !m_out.fail();
}

}  // namespace vx::platform::os

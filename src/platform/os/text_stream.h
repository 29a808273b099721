// Line-by-line text files in the encodings of the Windows scripting runtime's text streams: the
// machine's ANSI code page (Windows-1252) or UTF-16 little-endian. Lines come and go as UTF-8;
// the conversion happens here and nowhere else. A line ends at CR LF, LF or a lone CR.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace vx::platform::os {

enum class TextEncoding {
    Ansi,    // one byte a character, Windows-1252
    Utf16Le  // two bytes a character; a leading byte-order mark is skipped on reading
};

class TextFileReader {
public:
    TextFileReader() = default;
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // Opens `file` for reading; false when it cannot be opened.
    bool open(const std::filesystem::path& file, TextEncoding encoding);
    bool isOpen() const { return m_in.is_open(); }

    // True when no character is left.
    bool atEnd();

    // The next line without its line break; nullopt at the end of the file or when the read
    // fails (isFailed tells which).
    std::optional<std::string> readLine();
    bool isFailed() const { return m_failed; }

    void close();

private:
    // The next character unit: a byte for ANSI, a 16-bit unit for UTF-16; -1 at the end.
    int nextUnit();
    int peekUnit();

    std::ifstream m_in;
    TextEncoding m_encoding = TextEncoding::Ansi;
    bool m_failed = false;
};

class TextFileWriter {
public:
    TextFileWriter() = default;
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Creates or truncates `file`, or appends to it; a new UTF-16 file starts with its
    // byte-order mark. False when it cannot be opened.
    bool open(const std::filesystem::path& file, TextEncoding encoding, bool append);
    bool isOpen() const { return m_out.is_open(); }

    // Writes `text`, or `text` and CR LF; false when the write fails.
    bool write(std::string_view text);
    bool writeLine(std::string_view text);

    // Flushes and closes; false when the data could not be written.
    bool close();

private:
    std::ofstream m_out;
    TextEncoding m_encoding = TextEncoding::Ansi;
};

}  // namespace vx::platform::os

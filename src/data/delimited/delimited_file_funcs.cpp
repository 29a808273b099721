/*
 * Forwards every read call to one function-local static VXDF and every write call to another, each
 * built on first use and kept until the program ends. One read file and one write file can
 * therefore be open at once, and calls must follow the VXDF order: open, then next and field
 * calls, then close.
 */
#include "data/delimited/delimited_file_funcs.h"

#include "data/delimited/delimited_file.h"

namespace vx::data {
namespace {

VXDF& sharedReader() {
    static VXDF reader;
    return reader;
}

// A separate object from the reader, so opening, writing or closing here never changes the read
// file's state.
VXDF& sharedWriter() {
    static VXDF writer;
    return writer;
}

}  // namespace

// `lineLength` is passed through unchanged, though CVXDFROpen ignores it.
std::int16_t DfReadOpen(std::string_view fileName, std::int32_t lineLength,
                        std::string_view fieldDelimiter, std::string_view textDelimiter) {
    return sharedReader().CVXDFROpen(fileName, lineLength, fieldDelimiter, textDelimiter);
}

std::int16_t DfReadNext() {
    return sharedReader().CVXDFRNext();
}

std::int16_t DfReadText(std::string& text, std::int32_t maxLength) {
    return sharedReader().CVXDFRGetText(text, maxLength);
}

std::int16_t DfReadNumber(double& number) {
    return sharedReader().CVXDFRGetNumber(number);
}

std::int16_t DfReadDate(runtime::DateTime& date, std::string_view order,
                        std::string_view separator) {
    return sharedReader().CVXDFRGetDate(date, order, separator);
}

std::int16_t DfReadClose() {
    return sharedReader().CVXDFRClose();
}

std::int16_t DfWriteOpen(std::string_view fileName, std::string_view fieldDelimiter,
                         std::string_view textDelimiter, std::int16_t append,
                         std::int16_t encoding) {
    return sharedWriter().CVXDFWOpen(fileName, fieldDelimiter, textDelimiter, append, encoding);
}

// With `length` left as nullopt the text is neither cut nor padded.
std::int16_t DfWriteText(std::string_view text, std::optional<std::int32_t> length) {
    return sharedWriter().CVXDFWPutText(text, length);
}

std::int16_t DfWriteNumber(double number, std::int16_t decimals) {
    return sharedWriter().CVXDFWPutNumber(number, decimals);
}

std::int16_t DfWriteDate(runtime::DateTime date, std::string_view order,
                         std::string_view separator) {
    return sharedWriter().CVXDFWPutDate(date, order, separator);
}

std::int16_t DfWriteNext() {
    return sharedWriter().CVXDFWNext();
}

std::int16_t DfWriteClose() {
    return sharedWriter().CVXDFWClose();
}

}  // namespace vx::data

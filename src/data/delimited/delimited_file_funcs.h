// The delimited-file operations as plain functions over one shared reader and one shared
// writer, each created on first use. Every function forwards to the VXDF member of the same
// meaning and answers its code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/dates/date_time.h"

namespace vx::data {

// VXDF::CVXDFROpen on the shared reader.
std::int16_t DfReadOpen(std::string_view fileName, std::int32_t lineLength,
                        std::string_view fieldDelimiter, std::string_view textDelimiter);
// VXDF::CVXDFRNext on the shared reader.
std::int16_t DfReadNext();
// VXDF::CVXDFRGetText on the shared reader.
std::int16_t DfReadText(std::string& text, std::int32_t maxLength);
// VXDF::CVXDFRGetNumber on the shared reader.
std::int16_t DfReadNumber(double& number);
// VXDF::CVXDFRGetDate on the shared reader.
std::int16_t DfReadDate(runtime::DateTime& date, std::string_view order,
                        std::string_view separator);
// VXDF::CVXDFRClose on the shared reader.
std::int16_t DfReadClose();

// VXDF::CVXDFWOpen on the shared writer.
std::int16_t DfWriteOpen(std::string_view fileName, std::string_view fieldDelimiter,
                         std::string_view textDelimiter, std::int16_t append,
                         std::int16_t encoding);
// VXDF::CVXDFWPutText on the shared writer.
std::int16_t DfWriteText(std::string_view text, std::optional<std::int32_t> length = std::nullopt);
// VXDF::CVXDFWPutNumber on the shared writer.
std::int16_t DfWriteNumber(double number, std::int16_t decimals);
// VXDF::CVXDFWPutDate on the shared writer.
std::int16_t DfWriteDate(runtime::DateTime date, std::string_view order,
                         std::string_view separator);
// VXDF::CVXDFWNext on the shared writer.
std::int16_t DfWriteNext();
// VXDF::CVXDFWClose on the shared writer.
std::int16_t DfWriteClose();

}  // namespace vx::data

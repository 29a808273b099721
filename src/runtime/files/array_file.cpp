/*
 * Saves a nested array as one line of comma-separated fields, and reads such a line, or a text
 * laid out like a command line, back into that array. Saving walks the array depth first through
 * collectFields and formats each leaf with fieldOf. Loading splits the text with splitFields, and
 * assignFields then walks the array in the same depth-first order, converting field i into leaf i
 * with valueOf. Because leaves and fields are matched by position, the array must have the same
 * shape when loading as when saving. Surplus fields are ignored and surplus leaves keep their
 * values.
 */
#include "runtime/files/array_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/os/text_stream.h"
#include "platform/os/windows_path.h"
#include "runtime/files/file_functions.h"
#include "runtime/files/temp_file_name.h"
#include "runtime/numbers/number_text.h"
#include "runtime/text/text_codec.h"
#include "runtime/text/text_util.h"

namespace vx::runtime {
namespace {

std::string fieldOf(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return "\"" + EscapeQuotes(*text) + "\"";
    }
    if (const auto* date = std::get_if<DateTime>(&value)) {
        const CivilDateTime p = splitDateTime(*date);
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "#%04d-%02d-%02d %02d:%02d:%02d#", p.year, p.month,
                      p.day, p.hour, p.minute, p.second);
        return buffer;
    }
    return ConvertDecimalSeparator("W", ".", plainNumberText(value));
}

void collectFields(const VariantArray& array, std::string& line) {
    for (const ArrayElement& element : array) {
        if (const auto* nested = std::get_if<VariantArray>(&element.content)) {
            collectFields(*nested, line);
        } else {
            // Leaves are joined in depth-first order; an empty text still writes "" so the fields
            // after it keep their positions.
            line += (line.empty() ? "" : ",") + fieldOf(std::get<Value>(element.content));
        }
    }
}

// Splits comma-delimited fields; commas inside double quotes belong to the field.
std::vector<std::string> splitFields(std::string_view data) {
    std::vector<std::string> fields;
    std::string current;
    bool quoted = false;
    bool any = false;
    for (char c : data) {
        if (c == '"') {
            // Each quote toggles the state, so a doubled quote inside a text toggles twice and
            // leaves it unchanged.
            quoted = !quoted;
        }
        if (!quoted && (c == ',' || c == '\r' || c == '\n')) {
            // A line break ends a field only when that field has text: "1,2\r\n" gives two fields,
            // while ",," gives two empty ones.
            if (c == ',' || !trim(current).empty()) {
                fields.push_back(trim(current));
            }
            current.clear();
            continue;
        }
        current.push_back(c);
        any = true;
    }
    if (any && !trim(current).empty()) {
        fields.push_back(trim(current));
    }
    return fields;
}

Value valueOf(const std::string& field, const Value& current) {
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        // The surrounding quotes are stripped and escaped quotes inside are restored.
        return UnescapeQuotes(field.substr(1, field.size() - 2));
    }
    if (field.size() >= 2 && field.front() == '#' && field.back() == '#') {
        CivilDateTime p;
        // At least year, month and day must parse. A bad or out-of-range date loads as a default
        // DateTime instead of failing.
        if (std::sscanf(field.c_str(), "#%d-%d-%d %d:%d:%d#", &p.year, &p.month, &p.day, &p.hour,
                        &p.minute, &p.second) >= 3 &&
            isValidCivilDate(p.year, p.month, p.day) && p.hour < 24 && p.minute < 60 &&
            p.second < 60) {
            return makeDateTimeFromFields(p.year, p.month, p.day, p.hour, p.minute, p.second);
        }
        return DateTime();
    }
    double number = 0;
    // A field that is no number leaves 0, and a numeric prefix such as "12abc" reads as 12.
    std::from_chars(field.data(), field.data() + field.size(), number);
    // The leaf's current alternative picks the result type. An int16 leaf given "12.4" gets 12,
    // while "40000" does not fit and falls through to a double.
    if (std::holds_alternative<std::int16_t>(current) && std::fabs(number) <= INT16_MAX) {
        return static_cast<std::int16_t>(std::nearbyint(number));
    }
    if (std::holds_alternative<std::int32_t>(current) && std::fabs(number) <= INT32_MAX) {
        return static_cast<std::int32_t>(std::nearbyint(number));
    }
    if (std::holds_alternative<Quantity>(current)) {
        try {
            return Quantity::fromDouble(number);
        } catch (const std::overflow_error&) {
            // A value too large for a Quantity is loaded as a double instead.
            return number;
        }
    }
    return number;
}

void assignFields(VariantArray& array, const std::vector<std::string>& fields, std::size_t& next) {
    for (ArrayElement& element : array) {
        if (auto* nested = std::get_if<VariantArray>(&element.content)) {
            assignFields(*nested, fields, next);
        } else if (next < fields.size()) {
            Value& value = std::get<Value>(element.content);
            // `next` advances only when a field is used, so leaves past the last field are left
            // untouched.
            value = valueOf(fields[next++], value);
        }
    }
}

}  // namespace

std::string ArrayFile(std::string_view path, bool load, bool deleteAfterLoad,
                      bool writeOnlyIfPresent, VariantArray& array) {
    std::string target = trim(path);
    if (!load) {
        if (target.empty()) {
            target = TempFileName();
            if (target.empty()) {
                return {};
            }
        } else if (writeOnlyIfPresent && FileExists(target) != 1) {
            // FileExists answers 1 only for a normal file, so a folder or hidden file at the path
            // counts as absent here.
            return {};
        }
        std::string line;
        collectFields(array, line);
        // Written beside the target and moved over it, so a failed save leaves the old file
        // (or no file) rather than half of the new one.
        const std::filesystem::path file = platform::os::toNativePath(target);
        std::filesystem::path partial = file;
        partial += ".partial";
        platform::os::TextFileWriter writer;
        const bool written =
            writer.open(partial, platform::os::TextEncoding::Ansi, false) && writer.writeLine(line);
        std::error_code ec;
        // close() is called even when writing failed, so the writer is closed before the partial
        // file is removed.
        if (!writer.close() || !written) {
            std::filesystem::remove(partial, ec);
            return {};
        }
        // std::filesystem::rename replaces an existing file at the target.
        std::filesystem::rename(partial, file, ec);
        if (ec) {
            std::filesystem::remove(partial, ec);
            return {};
        }
        return target;
    }

    std::vector<std::string> fields;
    if (!target.empty() && FileExists(target) == 1) {
        fields = splitFields(ReadFileText(target));
        if (deleteAfterLoad) {
            std::error_code ec;
            // A failed delete is ignored; the fields have already been read.
            std::filesystem::remove(platform::os::toNativePath(target), ec);
        }
    } else {
        std::string data = target + " ";
        // The loop relies on NextArgument removing each token from `data`, and it stops once only
        // blanks remain.
        while (!trim(data).empty()) {
            const bool quoted = !data.empty() && data.front() == '"';
            std::string token = NextArgument(data);
            // Quoted tokens get their quotes back so valueOf loads them as text, not as numbers.
            fields.push_back(quoted ? "\"" + token + "\"" : token);
        }
    }
    std::size_t next = 0;
    assignFields(array, fields, next);
    return target;
}

}  // namespace vx::runtime

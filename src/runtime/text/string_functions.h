// The runtime's text functions: replacement, search from either end, filling to a width, the
// line break, the local part of a qualified XML name, line wrapping, message filling and the
// building of LIKE patterns. Positions are 1-based character positions; comparisons are exact
// (case-sensitive). A fill is a text of which only the first character counts; a missing or
// empty fill is one blank.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::runtime {

// `text` with every occurrence of `find`, searched from the start, replaced; an empty `find`
// changes nothing.
std::string StrReplace(std::string_view text, std::string_view find, std::string_view replacement);

// Carriage return and line feed.
std::string NewLine();

// The part of a qualified name after its last ":", or the whole name without one.
std::string NamespaceLocalName(std::string_view qualifiedName);

// `text` right-justified in `width` characters with the first character of `fill`; a longer
// text keeps its last `width` characters.
std::string PadLeft(std::string_view text, std::int16_t width, std::string_view fill = " ");

// `text` left-justified in `width` characters; a longer text keeps its first `width`.
std::string PadRight(std::string_view text, std::int32_t width, std::string_view fill = " ");

// Position of the first occurrence of `find` at or after `start` (missing or 0: from 1); 0 when
// there is none or `text` is empty. An empty `find` answers `start`. Positions are 16-bit: an
// occurrence that begins past 32767 counts as none.
std::int16_t StrSearch(std::string_view text, std::string_view find, std::int16_t start = 0);

// Position of the last occurrence of `find` that begins at or before `start` (missing or 0: the
// whole text, as far as position 32767, the last a 16-bit answer can give); 0 when there is none.
std::int16_t StrSearchRev(std::string_view text, std::string_view find, std::int16_t start = 0);

// `text` in which, as long as `find` occurs, the first character of its first occurrence is
// overwritten with the first character of `replacement`. A replacement that cannot change the
// text (empty, or starting with the character that `find` starts with) leaves it unchanged, so
// the function always ends.
std::string ReplaceEachChar(std::string_view text, std::string_view find,
                            std::string_view replacement);

// The `lineNumber`-th line of `text` wrapped to `width` (past the end: the last line).
std::string GetLine(std::string_view text, std::int32_t lineNumber, std::int32_t width);

// The number of lines of `text` wrapped to `width`.
std::int32_t LineCount(std::string_view text, std::int32_t width);

// `message` with each token "%n" replaced by the n-th element (1-based). A token takes the
// longest run of digits that names an element, so "%10" is the tenth element when there are
// ten or more, and the first followed by "0" otherwise. Elements are not searched for tokens.
std::string MessageFill(std::string_view message, const std::vector<std::string>& elements);

// The part of a LIKE pattern before its first "%", or the trimmed pattern without one.
std::string LikePrefix(std::string_view pattern);

// A LIKE pattern for a column of `length` characters from `text`; a length below the text's
// gives the text without its last character and "%".
std::string LikePattern(std::string_view text, std::int32_t length);

}  // namespace vx::runtime

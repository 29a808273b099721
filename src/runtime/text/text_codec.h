// Small text encodings of the runtime: quotes escaped for delimited files, Base64 of a text's
// ANSI bytes, the tokens of a command line, LIKE patterns as wildcard patterns, and runs of
// blanks collapsed.
#pragma once

#include <string>
#include <string_view>

namespace vx::runtime {

// Every double quote turned into "@\qt", and back.
std::string EscapeQuotes(std::string_view text);
std::string UnescapeQuotes(std::string_view text);

// Base64 (RFC 4648 alphabet, "=" padding) of the text's Windows-1252 bytes, and back. A text
// that is not Base64 decodes to "".
std::string Base64Encode(std::string_view text);
std::string Base64Decode(std::string_view encoded);

// Takes the next token off the front of a command line held in `text`: a token that starts
// with a double quote runs to its closing quote (two quotes inside stand for one); any other
// runs to the next blank. `text` keeps the rest, trimmed, with one blank appended. An unquoted
// token with no blank after it gives "" and `text` stays as it is.
std::string NextArgument(std::string& text);

// "*" + the trimmed LIKE pattern + "*", with "%" turned into "*" and "_" into "?".
std::string LikeToPattern(std::string_view likePattern);

// Every run of blanks collapsed into one blank.
std::string SqueezeSpaces(std::string_view text);

}  // namespace vx::runtime

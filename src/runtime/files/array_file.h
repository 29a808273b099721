// Arrays of values saved to and loaded from comma-delimited text files, for handing data
// between programs and runs. Texts are written in double quotes with their own quotes escaped
// (EscapeQuotes), numbers as plain text with "." as decimal point, dates as
// #yyyy-mm-dd hh:nn:ss#. Nested arrays are written element by element in turn.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/value.h"

namespace vx::runtime {

struct ArrayElement;
using VariantArray = std::vector<ArrayElement>;

// One element: a value, or a nested array (a row of a two-dimensional array, say).
struct ArrayElement {
    std::variant<Value, VariantArray> content;
};

// Saving (`load` false): writes every element of `array` to `path`; a blank path makes a new
// temporary file; with `writeOnlyIfPresent` nothing is written unless the file exists already.
// Loading (`load` true): reads the fields back into the elements of `array` in the same order
// (a number keeps the element's numeric kind), then deletes the file when `deleteAfterLoad`; a
// path that names no file is taken as the data itself, token by token as a command line.
// Answers the path written or read, "" when nothing was done.
std::string ArrayFile(std::string_view path, bool load, bool deleteAfterLoad,
                      bool writeOnlyIfPresent, VariantArray& array);

}  // namespace vx::runtime

// The drawing module's HTML page: a report written line by line, as it is drawn, into a new
// temporary file, in three stages (opening with the fonts' style rules, one paragraph per text,
// closing); the text of each stage is platform/report/html_page.h's. The file is created
// exclusively: a name that another process took between drawing it and creating the file is
// never written over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/html_page.h"

namespace vx::runtime {

// Opens a new page titled `title` with `fonts` in a new temporary file of `folder` (blank: the
// temporary folder) and writes its opening; answers the file's name, "" when no file could be
// created (an open page is closed first).
std::string htmlPageOpen(std::string_view title,
                         const std::vector<platform::report::HtmlFont>& fonts,
                         std::string_view folder = {});

// As htmlPageOpen, into the file `file` (a native path), which must not exist yet.
std::string htmlPageOpenFile(std::string_view file, std::string_view title,
                             const std::vector<platform::report::HtmlFont>& fonts);

// Writes one text of the open page (platform::report::htmlParagraph); false without an open
// page or when the write fails.
bool htmlPageText(std::string_view text, std::int32_t left, std::int32_t top, std::int32_t yOffset,
                  std::string_view fontId, std::int32_t border);

// Writes the closing and closes the page's file; false without an open page or when the write
// fails.
bool htmlPageClose();

// The name of the page's file ("" before the first page).
const std::string& htmlPageFileName();

}  // namespace vx::runtime

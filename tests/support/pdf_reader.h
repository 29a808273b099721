// Reading PDF files back in the tests with poppler's own tools (pdftotext, pdfinfo), so that
// what a report wrote is checked by a reader that is not ours.
#pragma once

#include <filesystem>
#include <string>

namespace vx::test {

// The text of page `page` (from 1) of `pdf` as pdftotext gives it with its layout kept; "" when
// the file cannot be read.
std::string pdfPageText(const std::filesystem::path& pdf, int page);

// The value of `key` ("Title", "Creator", ...) in what pdfinfo says of `pdf`; "" when none.
std::string pdfInfo(const std::filesystem::path& pdf, const std::string& key);

// The number of pages of `pdf` (0 when it cannot be read).
int pdfPageCount(const std::filesystem::path& pdf);

// The size of page `page` (from 1) of `pdf` in points, as pdfinfo gives it ("595.276 x 841.89").
struct PdfPageSize {
    double width = 0;
    double height = 0;
};
PdfPageSize pdfPageSize(const std::filesystem::path& pdf, int page);

}  // namespace vx::test

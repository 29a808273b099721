// The text of the HTML page that reports can be written as: an opening with one style rule per
// font and the title, then one absolutely placed paragraph per text, then a closing. Every text
// and the title are escaped (& < > " as entities) and every character beyond ASCII is written as
// a numeric character reference, so the page reads the same whatever encoding a browser assumes.
// Lines end in CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::platform::report {

// A font of the page; `id` names its style rule and the texts that use it.
struct HtmlFont {
    std::string id;
    std::string name;
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::uint32_t fore = 0x000000;  // 0xRRGGBB
    std::uint32_t back = 0xFFFFFF;
};

// `text` (UTF-8) with & < > " as entities and every other character beyond ASCII as "&#N;".
std::string htmlEscaped(std::string_view text);

// The opening of the page, up to and with "<BODY>": the head with a style rule per font and the
// title.
std::string htmlOpening(std::string_view title, const std::vector<HtmlFont>& fonts);

// One text as a paragraph placed at `left`, `top` + `yOffset` (pixels), in the font `fontId`,
// with a solid border of `border` pixels when that is above 0.
std::string htmlParagraph(std::string_view text, std::int32_t left, std::int32_t top,
                          std::int32_t yOffset, std::string_view fontId, std::int32_t border);

// The closing of the page.
std::string htmlClosing();

}  // namespace vx::platform::report

/*
 * Produces the text of an HTML report page: an opening with a style rule per font and the title,
 * one absolutely placed paragraph per text, and a closing. Every piece is built from std::string
 * and ends its lines with CR LF. Text is escaped through htmlEscaped, which walks the UTF-8 input
 * as Unicode code points with QString. Font ids and names go through cssName, so that no input can
 * end a style rule or the style element.
 */
#include "platform/report/html_page.h"

#include <cstdio>

#include <QString>

namespace vx::platform::report {
namespace {

// Every line of the page ends in CR LF.
constexpr char kEnd[] = "\r\n";

// A name for a style rule or a font family: only letters, digits, blanks, "-" and "_" can
// stand there without ending the rule or the style element.
std::string cssName(std::string_view name) {
    std::string out;
    for (char c : name) {
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_';
        if (safe) {
            out.push_back(c);
        }
    }
    return out;
}

std::string hexColour(std::uint32_t rgb) {
    char text[8];
    // Only the low 24 bits are written, as six upper-case hex digits: 0x12FF8000 gives "FF8000";
    // the six digits and the terminator fit the 8-byte buffer.
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

}  // namespace

std::string htmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Going through QString yields whole code points; a surrogate pair is joined into one, so
    // U+1F600 becomes the single reference "&#128512;".
    const QString wide = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (auto it = wide.cbegin(); it != wide.cend(); ++it) {
        char32_t code = it->unicode();
        // A surrogate without its partner is written as its own number.
        if (it->isHighSurrogate() && it + 1 != wide.cend() && (it + 1)->isLowSurrogate()) {
            code = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        switch (code) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (code < 0x80) {
                    out.push_back(static_cast<char>(code));
                } else {
                    out += "&#" + std::to_string(static_cast<std::uint32_t>(code)) + ";";
                }
                break;
        }
    }
    return out;
}

std::string htmlOpening(std::string_view title, const std::vector<HtmlFont>& fonts) {
    std::string out;
    out += std::string("<HTML>") + kEnd;
    out += std::string("<BODY BGCOLOR=\"#FFFFFF\">") + kEnd;
    out += std::string("<HEAD>") + kEnd;
    out += std::string("<STYLE TYPE=\"text/css\"><!--") + kEnd;
    // Each font's id becomes an "#id" selector, which a paragraph's SPAN ID refers to.
    for (const HtmlFont& font : fonts) {
        std::string rule = "#" + cssName(font.id) + " { font: ";
        rule += font.bold ? "bold " : "";
        rule += font.italic ? "italic " : "";
        rule += font.underline ? "underline " : "";
        rule += font.strike ? "strike " : "";
        // The size keeps up to six significant digits, so 10.5 gives "10.5pt".
        rule += QString::number(font.size, 'g', 6).toStdString() + "pt " + cssName(font.name);
        rule += "; color: #" + hexColour(font.fore) + "; background-color:#" +
                hexColour(font.back) + "; }";
        out += rule + kEnd;
    }
    out += std::string("--></STYLE>") + kEnd;
    out += "<TITLE>" + htmlEscaped(title) + "</TITLE>" + kEnd;
    out += std::string("</HEAD>") + kEnd;
    out += std::string("<P CLAss=hide>") + kEnd;
    out += std::string("<BODY>") + kEnd;
    return out;
}

std::string htmlParagraph(std::string_view text, std::int32_t left, std::int32_t top,
                          std::int32_t yOffset, std::string_view fontId, std::int32_t border) {
    // The sum is taken in 64 bits, so a large offset on a late page does not overflow 32 bits.
    std::string out = "<P><SPAN STYLE=\"position:absolute; top:" +
                      std::to_string(static_cast<std::int64_t>(top) + yOffset) +
                      "px; left:" + std::to_string(left) + "px;";
    // A border of 0 or less adds no border style at all.
    if (border > 0) {
        out += " border:" + std::to_string(border) + "px solid;";
    }
    out += "\"><SPAN ID=\"" + cssName(fontId) + "\">" + htmlEscaped(text) + "</SPAN></SPAN>" + kEnd;
    return out;
}

std::string htmlClosing() {
    return std::string("</BODY>") + kEnd + "</HTML>" + kEnd;
}

}  // namespace vx::platform::report

// The drawing module: writes straight onto a target, the current printer ("PRN") or a window
// surface (a DrawSurface found by its name), in twips from the target's top-left corner. Each
// target keeps its current font, fore colour, fill colour, fill style and draw width, and an
// attribute is set on the target only when it changes. Drawing errors are swallowed: a target
// that does not exist or cannot be drawn on draws nothing.
//
// Colours are the runtime's colour numbers: red + 256 * green + 65536 * blue.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

namespace vx::runtime {

// The target name of the current printer (compared without regard to case).
inline constexpr char kPrinterTarget[] = "PRN";

// The colour number of red, green and blue components.
std::int32_t RGBColour(std::int32_t red, std::int32_t green, std::int32_t blue);

// Line flags of drawLineBox: a line, an empty box, a filled box.
inline constexpr std::int16_t kLineFlag = 14;
inline constexpr std::int16_t kBoxFlag = 30;
inline constexpr std::int16_t kFilledBoxFlag = 46;

// Fill styles: 0 solid, 1 transparent (the start), 2 horizontal lines, 3 vertical lines,
// 4 upward diagonals, 5 downward diagonals, 6 cross, 7 diagonal cross.
inline constexpr std::int16_t kFillSolid = 0;
inline constexpr std::int16_t kFillTransparent = 1;

// A target's attributes, as the module last set them.
struct DrawState {
    std::string fontName = "Arial";
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::int32_t foreColour = 0;
    std::int32_t fillColour = 0;
    std::int16_t fillStyle = kFillTransparent;
    std::int16_t drawWidth = 1;  // pixels of the target

    bool operator==(const DrawState&) const = default;
};

// The attributes of `target` now (the start values for a target never drawn on).
DrawState drawState(std::string_view target);

// Builds the font from its name, size in points and styles (bold is weight 700) and makes it
// the target's font; answers the face actually chosen (at most 31 characters), "" when the
// target does not exist.
std::string setDrawFont(std::string_view target, std::string_view name, double size, bool bold,
                        bool italic, bool underline, bool strike);

// Sets the colour that texts are printed in.
void setDrawForeColour(std::string_view target, std::int32_t colour);

// The width and height of `text` in the target's font, measured on the target, in twips.
double drawTextWidth(std::string_view target, std::string_view text);
double drawTextHeight(std::string_view target, std::string_view text);

// A text in a rectangle `width` wide: left + xOffset for Align 0, right-aligned (left + xOffset
// + width - text width) for 1, centred (left + xOffset + width / 2 - text width / 2) for 2, at
// top + yOffset.
void printText(std::string_view target, std::string_view text, std::int32_t left, std::int32_t top,
               std::int32_t width, std::int16_t Align, std::int32_t xOffset, std::int32_t yOffset);

// The lines of a wrapped text for a rectangle `width` wide: a line ends at the first CR (CR LF,
// or a lone LF, dropped) or, when wider than `width` - 15, at the last blank at which the left
// part fits (the blank dropped); a word that fits nowhere is cut at the last character that
// fits, and at least one character goes on every line, so that every line moves the text on.
// `measure` gives a text's width.
std::vector<std::string> wrapLines(std::string_view text, double width,
                                   const std::function<double(std::string_view)>& measure);

// Prints the wrapped lines of `text` (wrapLines) one under the other from (left, top), each
// moving down by its height, while the next line still fits in `height`. Answers the lines
// printed.
std::int32_t printWrapped(std::string_view target, std::string_view text, std::int32_t left,
                          std::int32_t top, std::int32_t width, std::int32_t height);

// The target's line operation from (left, top) to (right, bottom) with `flag` (kLineFlag,
// kBoxFlag, kFilledBoxFlag) in `colour`, with `drawWidth`, `fillStyle` and `fillColour` for an
// empty box's inside (a filled box is filled with `colour`). The target's fill colour, fill
// style and draw width are saved before and restored after.
void drawLineBox(std::string_view target, std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom, std::int16_t flag, std::int16_t drawWidth,
                 std::int16_t fillStyle, std::int32_t fillColour, std::int32_t colour);

// The picture holder VX_BMPSRC: the picture last loaded by drawPicture.
const QImage& VX_BMPSRC();

// Loads the picture in `file` into VX_BMPSRC and paints it scaled into the rectangle; a file
// that holds no picture clears the holder and paints nothing.
void drawPicture(std::string_view target, std::string_view file, std::int32_t left,
                 std::int32_t top, std::int32_t width, std::int32_t height);

// As drawPicture, the picture fitted into the rectangle keeping its aspect ratio, centred.
void drawPictureFitted(std::string_view target, std::string_view file, std::int32_t left,
                       std::int32_t top, std::int32_t width, std::int32_t height);

// Fills the rectangle with `colour`.
void fillRectangle(std::string_view target, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom, std::int32_t colour);

// A three-dimensional frame along the rectangle's edges in one-pixel strips. Sunken: grey (128,
// 128, 128) along the top and left, white along the bottom and right, and inside those a light
// grey (192, 192, 192) strip along the bottom and right. Raised: white along the top and left,
// grey along the bottom and right, and a light grey strip inside along the top and left.
void drawFrame3D(std::string_view target, std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom, bool sunken);

// The current printer's painting: the next page, and the end of the document (which sends it).
bool printerNewPage();
bool printerEndDoc();

}  // namespace vx::runtime

// The numeric printer settings that reports and the printer set-up pass around, with the values
// Windows gives them (paper size, orientation, colour, duplex, paper source and print quality
// codes), turned into Qt's page sizes and printer options; and the twips in which every report
// measures its pages.
#pragma once

#include <cstdint>
#include <optional>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSizeF>
#include <QString>

namespace vx::platform::report {

// A twip is 1/20 of a point, 1/1440 of an inch.
inline constexpr double kTwipsPerPoint = 20.0;
inline constexpr double kTwipsPerInch = 1440.0;

// Paper size code of a size given in tenths of a millimetre instead of a standard paper.
inline constexpr std::int32_t kUserPaperSize = 256;

// The paper of a paper size code (1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5, ...); for
// kUserPaperSize a paper `width` by `length` tenths of a millimetre. Nothing for an unknown
// code or a user size that is not above 0 both ways.
std::optional<QPageSize> paperOfCode(std::int32_t code, std::int32_t length, std::int32_t width);

// The standard paper named `name` ("A4", "letter", "Legal", ...; case ignored), nothing for a
// name Qt does not know.
std::optional<QPageSize> paperOfName(const QString& name);

// Orientation code 1 portrait, 2 landscape; nothing for any other.
std::optional<QPageLayout::Orientation> orientationOfCode(std::int32_t code);

// Colour code 1 monochrome, 2 colour; nothing for any other.
std::optional<QPrinter::ColorMode> colourModeOfCode(std::int32_t code);

// Duplex code 1 simplex, 2 long side (vertical), 3 short side (horizontal); nothing for any other.
std::optional<QPrinter::DuplexMode> duplexOfCode(std::int32_t code);

// Paper source code 1 upper (only one), 2 lower, 3 middle, 4 manual, 5 envelope, 6 envelope
// manual, 7 automatic, 8 tractor, 9 small format, 10 large format, 11 large capacity,
// 14 cassette, 15 form source; nothing for any other.
std::optional<QPrinter::PaperSource> paperSourceOfCode(std::int32_t code);

// Print quality: a positive value is a resolution in dots per inch; -1 draft (150), -2 low
// (300), -3 medium (600), -4 high (1200). Nothing for 0 and any other.
std::optional<int> resolutionOfQuality(std::int32_t quality);

// The size of a page of `layout` in twips (orientation applied).
QSizeF pageSizeTwips(const QPageLayout& layout);

// A page layout of `paper` in `orientation` without margins: reports measure from the paper's
// corner.
QPageLayout fullPageLayout(const QPageSize& paper, QPageLayout::Orientation orientation);

}  // namespace vx::platform::report

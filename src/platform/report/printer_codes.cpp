/*
 * Turns the numeric codes of a job's print settings into Qt's paper sizes, orientations, colour
 * modes, duplex modes, paper sources and resolutions. Each function answers std::nullopt for an
 * unknown code, so the caller can keep its own default. The file also measures a page layout in
 * twips and builds layouts with no margins.
 */
#include "platform/report/printer_codes.h"

#include <QMarginsF>

namespace vx::platform::report {

std::optional<QPageSize> paperOfCode(std::int32_t code, std::int32_t length, std::int32_t width) {
    if (code == kUserPaperSize) {
        if (length <= 0 || width <= 0) {
            return std::nullopt;
        }
        // A user size comes in tenths of a millimetre, length then width: length 2970 and width
        // 2100 give a 210 by 297 mm paper.
        return QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter);
    }
    // Other codes go through Qt's table of Windows paper codes. Zero, negative or unmatched codes,
    // which map to Custom, give none.
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (code <= 0 || id == QPageSize::Custom) {
        return std::nullopt;
    }
    return QPageSize(id);
}

std::optional<QPageSize> paperOfName(const QString& name) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    // Every named size is tried in Qt's order, matching its key or its name without regard to
    // case; the first match wins.
    for (int id = 0; id < QPageSize::LastPageSize; ++id) {
        const auto sizeId = static_cast<QPageSize::PageSizeId>(id);
        if (sizeId == QPageSize::Custom) {
            continue;
        }
        if (QPageSize::key(sizeId).compare(wanted, Qt::CaseInsensitive) == 0 ||
            QPageSize::name(sizeId).compare(wanted, Qt::CaseInsensitive) == 0) {
            return QPageSize(sizeId);
        }
    }
    return std::nullopt;
}

std::optional<QPageLayout::Orientation> orientationOfCode(std::int32_t code) {
    switch (code) {
        case 1:
            return QPageLayout::Portrait;
        case 2:
            return QPageLayout::Landscape;
        default:
            return std::nullopt;
    }
}

std::optional<QPrinter::ColorMode> colourModeOfCode(std::int32_t code) {
    switch (code) {
        case 1:
            return QPrinter::GrayScale;
        case 2:
            return QPrinter::Color;
        default:
            return std::nullopt;
    }
}

std::optional<QPrinter::DuplexMode> duplexOfCode(std::int32_t code) {
    switch (code) {
        case 1:
            return QPrinter::DuplexNone;
        case 2:
            return QPrinter::DuplexLongSide;
        case 3:
            return QPrinter::DuplexShortSide;
        default:
            return std::nullopt;
    }
}

std::optional<QPrinter::PaperSource> paperSourceOfCode(std::int32_t code) {
    if (code >= 1 && code <= 11) {
        // Codes 1 to 11 follow Qt's order of sources.
        return static_cast<QPrinter::PaperSource>(code - 1);
    }
    // Codes 12 and 13, and any other code outside those listed, give none.
    switch (code) {
        case 14:
            return QPrinter::Cassette;
        case 15:
            return QPrinter::FormSource;
        default:
            return std::nullopt;
    }
}

std::optional<int> resolutionOfQuality(std::int32_t quality) {
    // A positive quality is already in dots per inch and is passed through. The four negative
    // codes map to fixed resolutions, and zero or anything below -4 gives none.
    if (quality > 0) {
        return quality;
    }
    switch (quality) {
        case -1:
            return 150;
        case -2:
            return 300;
        case -3:
            return 600;
        case -4:
            return 1200;
        default:
            return std::nullopt;
    }
}

QSizeF pageSizeTwips(const QPageLayout& layout) {
    // Uses the full paper rectangle and ignores margins, so width and height already follow the
    // orientation.
    return layout.fullRect(QPageLayout::Point).size() * kTwipsPerPoint;
}

QPageLayout fullPageLayout(const QPageSize& paper, QPageLayout::Orientation orientation) {
    // Zero margins keep the drawable area equal to the whole paper.
    return QPageLayout(paper, orientation, QMarginsF(0, 0, 0, 0));
}

}  // namespace vx::platform::report

/*
 * Paints and stores the drawing operations of a report page. paintOperation sends each operation
 * to a painter for its kind; those painters take coordinates in twips and leave fonts to fontOf,
 * which uses the size in twips as the font's pixel size. The stream operators write a common
 * header of kind, rectangle, pen and foreground colour, followed by fields for that kind only, and
 * read them back in the same order; the two must be changed together. Pictures are placed either
 * at their own size, worked out from their resolution, or fitted into their rectangle with
 * fitKeepingAspect.
 */
#include "platform/report/page_operation.h"

#include <QDataStream>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTextOption>

#include "platform/report/printer_codes.h"

namespace vx::platform::report {
namespace {

// Built without normalizing, so a reversed rectangle gives a negative width or height here.
QRectF boxOf(const PageOperation& operation) {
    return QRectF(operation.left, operation.top, operation.right - operation.left,
                  operation.bottom - operation.top);
}

// A side counts as bounded only when its far edge lies strictly beyond its near one; equal edges
// count as unbounded.
bool bounded(std::int32_t from, std::int32_t to) {
    return to > from;
}

void paintText(QPainter& painter, const PageOperation& operation) {
    const QFont font = fontOf(operation.font);
    const QFontMetricsF metrics(font);
    const bool wide = bounded(operation.left, operation.right);
    const bool high = bounded(operation.top, operation.bottom);
    const QRectF box = boxOf(operation);
    // The background is filled only when the rectangle is bounded both ways, since an unbounded
    // text has no area to fill.
    if (operation.opaque && wide && high) {
        painter.fillRect(box, operation.back);
    }
    painter.setFont(font);
    painter.setPen(operation.fore);
    const bool wrap = (operation.align & kAlignWrap) != 0;
    // Wrapping needs a width, so a wrapped text with no right edge is drawn as a single line.
    if (!wrap || !wide) {
        // One line; the common case of a report, so it is measured once and drawn at a point.
        const double width = metrics.horizontalAdvance(operation.text);
        double x = operation.left;
        if (wide) {
            // Only the low two bits choose alignment; the value 3 falls to left. With left 1000,
            // right 3000 and a text 800 wide, right alignment puts x at 2200 and centring at 1000
            // + (2000 - 800) / 2 = 1600.
            switch (operation.align & 3) {
                case kAlignRight:
                    x = operation.right - width;
                    break;
                case kAlignCentre:
                    x = operation.left + (box.width() - width) / 2;
                    break;
                default:
                    break;
            }
        }
        // Clipping costs a save and restore, so it is applied only when the text is wider or
        // taller than its bounded box.
        const bool clip =
            (wide && width > box.width()) || (high && metrics.height() > box.height());
        if (clip) {
            painter.save();
            painter.setClipRect(box, Qt::IntersectClip);
        }
        // drawText at a point places the baseline there, so the ascent is added to put the top of
        // the text at top.
        painter.drawText(QPointF(x, operation.top + metrics.ascent()), operation.text);
        if (clip) {
            painter.restore();
        }
    } else {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const int align = operation.align & 3;
        option.setAlignment((align == kAlignRight    ? Qt::AlignRight
                             : align == kAlignCentre ? Qt::AlignHCenter
                                                     : Qt::AlignLeft) |
                            Qt::AlignTop);
        QRectF area = box;
        if (!high) {
            // With no bottom the area is made tall enough that wrapped lines are never cut off.
            area.setHeight(1e9);
        }
        painter.save();
        if (high) {
            painter.setClipRect(box, Qt::IntersectClip);
        }
        painter.drawText(area, operation.text, option);
        painter.restore();
    }
    // The border is drawn after the text and only around a box bounded both ways, in the text
    // colour.
    if (operation.pen > 0 && wide && high) {
        painter.setPen(QPen(operation.fore, operation.pen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
}

void paintLine(QPainter& painter, const PageOperation& operation) {
    QPen pen(operation.fore, operation.pen);
    // A width of 0 or less gives a cosmetic pen, whose width does not grow with the painter's twip
    // scaling, so it draws the device's thinnest line.
    pen.setCosmetic(operation.pen <= 0);
    painter.setPen(pen);
    painter.drawLine(QPointF(operation.left, operation.top),
                     QPointF(operation.right, operation.bottom));
}

void paintRect(QPainter& painter, const PageOperation& operation) {
    // Normalized so that a rectangle given with right before left, or bottom above top, still
    // fills and outlines the same area.
    const QRectF box = boxOf(operation).normalized();
    if (operation.opaque) {
        painter.fillRect(box, operation.back);
    }
    if (operation.pen > 0) {
        painter.setPen(QPen(operation.fore, operation.pen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
}

void paintBitmap(QPainter& painter, const PageOperation& operation, const QImage& image) {
    if (image.isNull()) {
        return;
    }
    QRectF box = boxOf(operation);
    // Unless the box is bounded both ways, the picture takes its own size. At the default 3780
    // dots per meter, a 96-pixel-wide image gives 96 / 3780 * 39.3701, about one inch in twips.
    if (!bounded(operation.left, operation.right) || !bounded(operation.top, operation.bottom)) {
        // Its own size, from its resolution (96 dots per inch when it has none).
        const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 3780;
        const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 3780;
        box = QRectF(operation.left, operation.top, image.width() / dpmX * 39.3701 * kTwipsPerInch,
                     image.height() / dpmY * 39.3701 * kTwipsPerInch);
    } else {
        // A bounded box keeps the picture's proportions, centred, instead of stretching it.
        box = fitKeepingAspect(QSizeF(image.size()), box);
    }
    painter.drawImage(box, image);
}

}  // namespace

QFont fontOf(const FontSpec& spec) {
    // An empty family falls back to Arial, and a size of 0 or less falls back to 200 twips.
    QFont font(spec.family.isEmpty() ? QStringLiteral("Arial") : spec.family);
    font.setPixelSize(spec.sizeTwips > 0 ? spec.sizeTwips : 200);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strike);
    return font;
}

// The header order here must match operator>> exactly, because fields carry no tags.
QDataStream& operator<<(QDataStream& stream, const PageOperation& operation) {
    stream << static_cast<quint8>(operation.kind) << operation.left << operation.top
           << operation.right << operation.bottom << operation.pen << operation.fore.rgba();
    switch (operation.kind) {
        case OperationKind::Text: {
            // Styles pack into one byte: bold 1, italic 2, underline 4, strike 8, opaque 16, so a
            // bold opaque text stores 17.
            const quint8 styles = (operation.font.bold ? 1 : 0) | (operation.font.italic ? 2 : 0) |
                                  (operation.font.underline ? 4 : 0) |
                                  (operation.font.strike ? 8 : 0) | (operation.opaque ? 16 : 0);
            stream << operation.text << operation.font.family << qint32(operation.font.sizeTwips)
                   << styles << operation.align << operation.back.rgba();
            break;
        }
        case OperationKind::Rect:
            stream << quint8(operation.opaque ? 1 : 0) << operation.back.rgba();
            break;
        case OperationKind::Bitmap:
            stream << operation.text << operation.image;
            break;
        case OperationKind::Line:
            break;
    }
    return stream;
}

// Fields that the stored kind does not carry keep whatever values `operation` already held.
QDataStream& operator>>(QDataStream& stream, PageOperation& operation) {
    quint8 kind = 0;
    QRgb fore = 0;
    stream >> kind >> operation.left >> operation.top >> operation.right >> operation.bottom >>
        operation.pen >> fore;
    // Any byte is cast to the kind; a value outside the four kinds is caught by the default case
    // below.
    operation.kind = static_cast<OperationKind>(kind);
    operation.fore = QColor::fromRgba(fore);
    QRgb back = 0;
    switch (operation.kind) {
        case OperationKind::Text: {
            quint8 styles = 0;
            qint32 size = 0;
            stream >> operation.text >> operation.font.family >> size >> styles >>
                operation.align >> back;
            operation.font.sizeTwips = size;
            operation.font.bold = (styles & 1) != 0;
            operation.font.italic = (styles & 2) != 0;
            operation.font.underline = (styles & 4) != 0;
            operation.font.strike = (styles & 8) != 0;
            operation.opaque = (styles & 16) != 0;
            operation.back = QColor::fromRgba(back);
            break;
        }
        case OperationKind::Rect: {
            quint8 opaque = 0;
            stream >> opaque >> back;
            operation.opaque = opaque != 0;
            operation.back = QColor::fromRgba(back);
            break;
        }
        case OperationKind::Bitmap:
            stream >> operation.text >> operation.image;
            break;
        case OperationKind::Line:
            break;
        default:
            // An unknown kind marks the stream as corrupt, so the caller can stop reading instead
            // of taking later bytes for fields.
            stream.setStatus(QDataStream::ReadCorruptData);
            break;
    }
    return stream;
}

QRectF fitKeepingAspect(const QSizeF& picture, const QRectF& box) {
    if (picture.isEmpty() || box.isEmpty()) {
        // An empty picture or box gives a zero-size rectangle at the box's corner, which draws
        // nothing.
        return QRectF(box.topLeft(), QSizeF(0, 0));
    }
    // A 400 by 200 picture in a 1000 by 1000 box becomes 1000 by 500, placed 250 below the box's
    // top.
    const QSizeF fitted = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.left() + (box.width() - fitted.width()) / 2,
                  box.top() + (box.height() - fitted.height()) / 2, fitted.width(),
                  fitted.height());
}

// An unrecognized kind paints nothing.
void paintOperation(QPainter& painter, const PageOperation& operation, const QImage& image) {
    switch (operation.kind) {
        case OperationKind::Text:
            paintText(painter, operation);
            break;
        case OperationKind::Line:
            paintLine(painter, operation);
            break;
        case OperationKind::Rect:
            paintRect(painter, operation);
            break;
        case OperationKind::Bitmap:
            paintBitmap(painter, operation, image);
            break;
    }
}

}  // namespace vx::platform::report

// One drawing operation of a report page (a text, a line, a rectangle or a picture) measured in
// twips from the paper's top-left corner, its storage in a data stream, and its painting on any
// painter whose coordinates are twips. A report's pages are kept as lists of these wherever they
// must outlive the drawing calls (the preview), and painted again whenever they are shown,
// printed or saved.
#pragma once

#include <cstdint>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QDataStream;
class QPainter;

namespace vx::platform::report {

// Horizontal alignment of a text in its rectangle (the low two bits), and the flag that wraps a
// text at word boundaries (and at CR or LF) inside its rectangle.
inline constexpr std::int32_t kAlignLeft = 0;
inline constexpr std::int32_t kAlignRight = 1;
inline constexpr std::int32_t kAlignCentre = 2;
inline constexpr std::int32_t kAlignWrap = 0x10;

// A font: family, size in twips (a 10-point font is 200), and its styles.
struct FontSpec {
    QString family;
    int sizeTwips = 200;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const FontSpec&) const = default;
};

// The Qt font of `spec`, sized in twips (pixel size), so that a painter scaled from twips to
// the device draws it at its point size on any device.
QFont fontOf(const FontSpec& spec);

enum class OperationKind : std::uint8_t { Text = 1, Line = 2, Rect = 3, Bitmap = 4 };

struct PageOperation {
    OperationKind kind = OperationKind::Text;
    // Text, rectangle and picture: the rectangle; line: from (left, top) to (right, bottom). A
    // text or picture whose right is not past its left (or bottom past its top) is placed at
    // (left, top) and not bounded that way.
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    QString text;  // text: the text; picture: its file
    FontSpec font;
    std::int32_t align = kAlignLeft;
    // Line width in twips. A line of 0 is the thinnest the device draws; a text or rectangle
    // gets a border of this width only when it is above 0.
    std::int32_t pen = 0;
    QColor fore = Qt::black;
    QColor back = Qt::white;
    bool opaque = false;      // a text or rectangle is filled with `back` first
    std::int32_t image = -1;  // picture: its number in the document that keeps it, if any
};

QDataStream& operator<<(QDataStream& stream, const PageOperation& operation);
QDataStream& operator>>(QDataStream& stream, PageOperation& operation);

// The rectangle of a picture of `picture` size fitted into `box` keeping its aspect ratio,
// centred.
QRectF fitKeepingAspect(const QSizeF& picture, const QRectF& box);

// Paints `operation` with `painter`, whose coordinates are twips; `image` is the picture of a
// picture operation (a null image paints nothing).
void paintOperation(QPainter& painter, const PageOperation& operation, const QImage& image = {});

}  // namespace vx::platform::report

/*
 * Carries out drawing commands on a named target: the printer or a DrawSurface. Coordinates are in
 * twips. Each target keeps a DrawState: the printer's sits beside its long-lived painter, and each
 * surface's sits in a map keyed by its lower-cased name. onTarget is the common path for painting.
 * It checks that the target exists, gets a painter scaled from twips to device pixels, and passes
 * that painter and the state to the command. The picture commands first load their file into one
 * shared image holder, which VX_BMPSRC exposes. The printer painter stays active from the first
 * drawing call until printerEndDoc ends it.
 */
#include "runtime/report/drawing.h"

#include <algorithm>
#include <map>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include "platform/os/windows_path.h"
#include "platform/report/page_operation.h"
#include "runtime/report/draw_surface.h"
#include "runtime/report/printer_setup.h"

namespace vx::runtime {
namespace {

namespace rpt = platform::report;

constexpr double kTwipsPerInch = 1440.0;
// Wrapped lines keep this margin to the rectangle's right edge.
constexpr double kWrapMargin = 15.0;
// GetTextFaceA's buffer of 32 characters holds 31 and the terminating NUL.
constexpr int kFaceLength = 31;

QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor colourOf(std::int32_t colour) {
    // Reads the colour number with red in the low byte. For example, RGBColour(255, 128, 0) gives
    // 33023, which maps back here to (255, 128, 0).
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

bool isPrinter(std::string_view target) {
    return qtext(target).compare(QLatin1String(kPrinterTarget), Qt::CaseInsensitive) == 0;
}

QFont fontOf(const DrawState& state) {
    rpt::FontSpec spec;
    spec.family = QString::fromStdString(state.fontName);
    // Points to twips at 20 per point, rounded half up. So 10 pt becomes 200 and 10.53 pt becomes
    // 211.
    spec.sizeTwips = static_cast<int>(state.fontSize * 20 + 0.5);
    spec.bold = state.bold;
    spec.italic = state.italic;
    spec.underline = state.underline;
    spec.strike = state.strike;
    return rpt::fontOf(spec);
}

Qt::BrushStyle brushOf(std::int16_t fillStyle) {
    // Fill style 1 and any number without a case here give no brush, so a box with that style
    // shows only its outline.
    switch (fillStyle) {
        case 0:
            return Qt::SolidPattern;
        case 2:
            return Qt::HorPattern;
        case 3:
            return Qt::VerPattern;
        case 4:
            return Qt::BDiagPattern;
        case 5:
            return Qt::FDiagPattern;
        case 6:
            return Qt::CrossPattern;
        case 7:
            return Qt::DiagCrossPattern;
        default:
            return Qt::NoBrush;
    }
}

// The printer's painter is kept between calls, so one document can collect many drawing commands.
struct PrinterTarget {
    QPainter painter;
    DrawState state;
};

PrinterTarget& printerTarget() {
    currentPrinter();  // made first, so that it outlives the painter on it
    static PrinterTarget target;
    return target;
}

std::map<QString, DrawState>& surfaceStates() {
    static std::map<QString, DrawState> states;
    return states;
}

DrawState& stateOf(std::string_view target) {
    if (isPrinter(target)) {
        return printerTarget().state;
    }
    // Surface names are lower-cased, so "Chart" and "CHART" share one state. operator[] creates a
    // default state the first time a name is used, even for a surface that does not exist.
    return surfaceStates()[qtext(target).toLower()];
}

// The device of `target`, nullptr when there is none.
QPaintDevice* deviceOf(std::string_view target) {
    if (isPrinter(target)) {
        return &currentPrinter();
    }
    DrawSurface* surface = findDrawSurface(qtext(target));
    // Returning the canvas also grows it to the widget's size, so measurements use the image that
    // will be painted on.
    return surface != nullptr ? &surface->canvas() : nullptr;
}

// Runs `draw` with a painter on `target` whose coordinates are twips, and the target's state;
// nothing happens when the target does not exist or cannot be painted on.
template <typename Draw>
void onTarget(std::string_view target, Draw draw) {
    if (isPrinter(target)) {
        PrinterTarget& printer = printerTarget();
        // Begins a printer document on the first drawing after startup or after printerEndDoc. If
        // begin fails, the command draws nothing.
        if (!printer.painter.isActive() && !printer.painter.begin(&currentPrinter())) {
            return;
        }
        QPaintDevice& device = currentPrinter();
        // The transform is reset before scaling, so the scales of successive calls do not
        // multiply. At 96 dpi, 1440 twips map to 96 pixels.
        printer.painter.resetTransform();
        printer.painter.scale(device.logicalDpiX() / kTwipsPerInch,
                              device.logicalDpiY() / kTwipsPerInch);
        draw(printer.painter, printer.state);
        return;
    }
    DrawSurface* surface = findDrawSurface(qtext(target));
    if (surface == nullptr) {
        return;
    }
    QImage& canvas = surface->canvas();
    {
        // A fresh painter is used for each command. It is ended when this scope closes, before
        // update() asks the widget to repaint.
        QPainter painter(&canvas);
        painter.scale(canvas.logicalDpiX() / kTwipsPerInch, canvas.logicalDpiY() / kTwipsPerInch);
        draw(painter, stateOf(target));
    }
    surface->update();
}

// Prints `text` with its top at `top`.
void printAt(QPainter& painter, const DrawState& state, const QString& text, double left,
             double top) {
    const QFont font = fontOf(state);
    painter.setFont(font);
    painter.setPen(colourOf(state.foreColour));
    // drawText places text on its baseline, so the ascent is added to put the text's top at `top`.
    painter.drawText(QPointF(left, top + QFontMetricsF(font, painter.device()).ascent()), text);
}

double measureWidth(std::string_view target, const QString& text) {
    QPaintDevice* device = deviceOf(target);
    return device == nullptr
               ? 0
               : QFontMetricsF(fontOf(stateOf(target)), device).horizontalAdvance(text);
}

QImage& pictureHolder() {
    static QImage holder;
    return holder;
}

// Loads `file` into the picture holder; false (holder cleared) when it holds no picture.
bool loadPicture(std::string_view file) {
    // Assigning the result replaces any earlier picture, so a file that fails to load leaves the
    // holder null.
    pictureHolder() = QImage(QString::fromStdString(platform::os::toNativePath(file).string()));
    return !pictureHolder().isNull();
}

}  // namespace

std::int32_t RGBColour(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

DrawState drawState(std::string_view target) {
    return stateOf(target);
}

std::string setDrawFont(std::string_view target, std::string_view name, double size, bool bold,
                        bool italic, bool underline, bool strike) {
    // Does nothing for a target with no device. This includes a surface name with no widget.
    if (deviceOf(target) == nullptr) {
        return {};
    }
    DrawState& state = stateOf(target);
    DrawState wanted = state;
    wanted.fontName = std::string(name);
    wanted.fontSize = size;
    wanted.bold = bold;
    wanted.italic = italic;
    wanted.underline = underline;
    wanted.strike = strike;
    // The state is replaced only when some attribute actually changes.
    if (!(wanted == state)) {
        state = wanted;
    }
    // QFontInfo reports the family actually matched for the font. That family can differ from the
    // requested name, and it is cut to kFaceLength characters.
    return QFontInfo(fontOf(state)).family().left(kFaceLength).toStdString();
}

void setDrawForeColour(std::string_view target, std::int32_t colour) {
    stateOf(target).foreColour = colour;
}

double drawTextWidth(std::string_view target, std::string_view text) {
    return measureWidth(target, qtext(text));
}

// The text is not used: the height is the font's line height, the same for every text.
double drawTextHeight(std::string_view target, std::string_view /*text*/) {
    QPaintDevice* device = deviceOf(target);
    return device == nullptr ? 0 : QFontMetricsF(fontOf(stateOf(target)), device).height();
}

void printText(std::string_view target, std::string_view text, std::int32_t left, std::int32_t top,
               std::int32_t width, std::int16_t Align, std::int32_t xOffset, std::int32_t yOffset) {
    const QString line = qtext(text);
    onTarget(target, [&](QPainter& painter, DrawState& state) {
        const double measured =
            QFontMetricsF(fontOf(state), painter.device()).horizontalAdvance(line);
        double x = left + xOffset;
        // For example, with left 100, xOffset 0, width 1000 and a measured width of 400, Align 1
        // gives x = 700 and Align 2 gives x = 400. Any other Align value leaves x at 100.
        if (Align == 1) {
            x = left + xOffset + width - measured;
        } else if (Align == 2) {
            x = left + xOffset + width / 2.0 - measured / 2.0;
        }
        printAt(painter, state, line, x, top + yOffset);
    });
}

std::vector<std::string> wrapLines(std::string_view text, double width,
                                   const std::function<double(std::string_view)>& measure) {
    const QString all = qtext(text);
    // For example, a width of 1015 allows lines up to 1000 wide.
    const double limit = width - kWrapMargin;
    const auto fits = [&](QStringView part) {
        // `measure` takes UTF-8, so each part is converted back to a std::string before it is
        // measured.
        return measure(part.toString().toStdString()) <= limit;
    };
    std::vector<std::string> lines;
    qsizetype pos = 0;
    while (pos < all.size()) {
        const QStringView rest = QStringView(all).mid(pos);
        qsizetype end = 0;
        // The candidate runs up to the next CR or LF, or to the end of the text.
        while (end < rest.size() && rest[end] != u'\r' && rest[end] != u'\n') {
            ++end;
        }
        const QStringView candidate = rest.left(end);
        // An empty candidate between two line breaks becomes an empty line. A break at the very
        // end adds no trailing empty line, because pos then reaches the end.
        if (fits(candidate)) {
            lines.push_back(candidate.toString().toStdString());
            pos += end;
            if (end < rest.size()) {
                // CR LF is skipped as one break. A lone CR or a lone LF is skipped as one
                // character, so LF CR counts as two breaks.
                pos +=
                    rest[end] == u'\r' && end + 1 < rest.size() && rest[end + 1] == u'\n' ? 2 : 1;
            }
            continue;
        }
        // The last blank at which the left part still fits.
        qsizetype blank = candidate.lastIndexOf(u' ');
        // Tries each earlier blank in turn. A blank at index 0 whose empty left part does not fit
        // ends the search with -1.
        while (blank >= 0 && !fits(candidate.left(blank))) {
            blank = blank == 0 ? -1 : candidate.left(blank).lastIndexOf(u' ');
        }
        if (blank >= 0) {
            lines.push_back(candidate.left(blank).toString().toStdString());
            // Only the single blank at the break is dropped; any further blanks start the next
            // line.
            pos += blank + 1;
            continue;
        }
        // A word that fits nowhere: cut at the last character that fits, but never before the
        // first, or the text would never move on.
        qsizetype low = 0;
        qsizetype high = candidate.size();
        while (low < high) {
            // Rounding the midpoint up lets the search move low forward and end with the longest
            // prefix that fits. For example, with 8 characters 100 wide each and a limit of 350,
            // the midpoints are 4 (too wide), 2, then 3, and the cut is 3.
            const qsizetype middle = (low + high + 1) / 2;
            if (fits(candidate.left(middle))) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        // Moving on by at least one character keeps the outer loop advancing even when no
        // character fits.
        qsizetype cut = std::max<qsizetype>(low, 1);
        if (candidate[cut - 1].isHighSurrogate() && cut < candidate.size()) {
            ++cut;  // a character beyond the basic plane stays whole
        }
        lines.push_back(candidate.left(cut).toString().toStdString());
        pos += cut;
    }
    return lines;
}

std::int32_t printWrapped(std::string_view target, std::string_view text, std::int32_t left,
                          std::int32_t top, std::int32_t width, std::int32_t height) {
    std::int32_t printed = 0;
    onTarget(target, [&](QPainter& painter, DrawState& state) {
        const QFontMetricsF metrics(fontOf(state), painter.device());
        const std::vector<std::string> lines = wrapLines(text, width, [&](std::string_view part) {
            return metrics.horizontalAdvance(qtext(part));
        });
        double y = top;
        for (const std::string& line : lines) {
            const double lineHeight = metrics.height();
            if (y + lineHeight > top + height) {
                break;
            }
            printAt(painter, state, qtext(line), left, y);
            y += lineHeight;
            ++printed;
        }
    });
    return printed;
}

void drawLineBox(std::string_view target, std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom, std::int16_t flag, std::int16_t drawWidth,
                 std::int16_t fillStyle, std::int32_t fillColour, std::int32_t colour) {
    onTarget(target, [&](QPainter& painter, DrawState& state) {
        // Only the three fields set below are restored afterwards; everything else in the state is
        // untouched.
        const DrawState saved = state;
        state.drawWidth = drawWidth;
        state.fillStyle = fillStyle;
        state.fillColour = fillColour;
        // A width of 0 or less is drawn as 1 pixel.
        QPen pen(colourOf(colour), std::max<std::int16_t>(1, state.drawWidth));
        pen.setCosmetic(true);  // the width is in pixels of the target
        painter.setPen(pen);
        // Bit 32 marks a filled box and bit 16 an empty one. kLineFlag (14) has neither bit set,
        // kBoxFlag (30) has 16 and kFilledBoxFlag (46) has 32.
        const bool filled = (flag & 32) != 0;
        const bool box = filled || (flag & 16) != 0;
        if (!box) {
            painter.drawLine(QPointF(left, top), QPointF(right, bottom));
        } else {
            painter.setBrush(filled ? QBrush(colourOf(colour))
                                    : QBrush(colourOf(state.fillColour), brushOf(state.fillStyle)));
            // normalized() lets the two corners be given in either order.
            painter.drawRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
        }
        state.drawWidth = saved.drawWidth;
        state.fillStyle = saved.fillStyle;
        state.fillColour = saved.fillColour;
    });
}

const QImage& VX_BMPSRC() {
    return pictureHolder();
}

void drawPicture(std::string_view target, std::string_view file, std::int32_t left,
                 std::int32_t top, std::int32_t width, std::int32_t height) {
    // The picture is loaded before the target is checked, so VX_BMPSRC changes even when the
    // target draws nothing.
    if (!loadPicture(file)) {
        return;
    }
    onTarget(target, [&](QPainter& painter, DrawState&) {
        // The picture is stretched to the whole rectangle, whatever its aspect ratio.
        painter.drawImage(QRectF(left, top, width, height), pictureHolder());
    });
}

void drawPictureFitted(std::string_view target, std::string_view file, std::int32_t left,
                       std::int32_t top, std::int32_t width, std::int32_t height) {
    if (!loadPicture(file)) {
        return;
    }
    onTarget(target, [&](QPainter& painter, DrawState&) {
        const QImage& picture = pictureHolder();
        painter.drawImage(
            rpt::fitKeepingAspect(QSizeF(picture.size()), QRectF(left, top, width, height)),
            picture);
    });
}

void fillRectangle(std::string_view target, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom, std::int32_t colour) {
    onTarget(target, [&](QPainter& painter, DrawState&) {
        // fillRect uses only the colour; the painter's pen and brush are not involved.
        painter.fillRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized(),
                         colourOf(colour));
    });
}

void drawFrame3D(std::string_view target, std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom, bool sunken) {
    onTarget(target, [&](QPainter& painter, DrawState&) {
        // The strips are pixels of the target, whatever its resolution.
        const QRect area =
            painter.transform()
                .mapRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized())
                .toRect();
        // Frames smaller than 2 pixels in either direction draw nothing, because the inner strips
        // would have no room.
        if (area.width() < 2 || area.height() < 2) {
            return;
        }
        const QColor grey(128, 128, 128);
        const QColor white(255, 255, 255);
        const QColor light(192, 192, 192);
        const QColor& topLeft = sunken ? grey : white;
        const QColor& bottomRight = sunken ? white : grey;
        // save and restore bring back the twip scaling after the strips are drawn in raw pixels.
        painter.save();
        painter.resetTransform();
        const int l = area.left();
        const int t = area.top();
        const int r = area.right();
        // QRect's right() and bottom() are the last pixel inside, left + width - 1. So for l = 10
        // and w = 20, r is 29 and the right strip lies on the area's last column.
        const int b = area.bottom();
        const int w = area.width();
        const int h = area.height();
        painter.fillRect(QRect(l, t, w, 1), topLeft);
        painter.fillRect(QRect(l, t, 1, h), topLeft);
        painter.fillRect(QRect(l, b, w, 1), bottomRight);
        painter.fillRect(QRect(r, t, 1, h), bottomRight);
        if (sunken) {
            painter.fillRect(QRect(l + 1, b - 1, w - 2, 1), light);
            painter.fillRect(QRect(r - 1, t + 1, 1, h - 2), light);
        } else {
            painter.fillRect(QRect(l + 1, t + 1, w - 2, 1), light);
            painter.fillRect(QRect(l + 1, t + 1, 1, h - 2), light);
        }
        painter.restore();
    });
}

bool printerNewPage() {
    PrinterTarget& printer = printerTarget();
    // Returns false without starting a page when nothing has been drawn since the last document
    // ended.
    return printer.painter.isActive() && currentPrinter().newPage();
}

bool printerEndDoc() {
    PrinterTarget& printer = printerTarget();
    // After this call, the next drawing on the printer begins a new document through onTarget.
    return printer.painter.isActive() && printer.painter.end();
}

}  // namespace vx::runtime

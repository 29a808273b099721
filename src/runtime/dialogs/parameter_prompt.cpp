// The parameter prompt of procedures started by hand.
#include "runtime/dialogs/parameter_prompt.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace vx::runtime {

namespace {

// All layout sizes are given in twips (1440 per inch) and turned into pixels through pixels().
constexpr int kWindowWidthTwips = 8400;
constexpr int kLabelLeftTwips = 800;
constexpr int kBoxLeftTwips = 4000;
// The two tables are paired by index: drop-down entry i makes rowValue answer code i, whatever
// text the prompt gave that entry.
const char* const kOutputCodes[] = {"SCR", "PRN", "FIL"};
const char* const kOutputEntries[] = {"Screen", "Printer", "File"};

double twipsPerPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen 96 dpi is assumed, which gives 15 twips per pixel.
    const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    return 1440.0 / dpi;
}

int pixels(double twips) {
    // Rounds to the nearest pixel: the 8400-twip window is 8400 / 15 = 560 pixels wide at 96 dpi.
    return static_cast<int>(twips / twipsPerPixel() + 0.5);
}

// Character rows are upper-cased under "@!" or a picture of "!" as long as the field.
bool upperCasePicture(const ParameterRow& row) {
    // A length of 0 or less matches only "@!"; with length 3, "!!!" upper-cases while "!!" or
    // "!!!!" does not.
    return row.picture == "@!" ||
           (row.length > 0 &&
            row.picture == std::string(static_cast<std::size_t>(row.length), '!'));
}

template <typename T>
T elementOr(const std::vector<T>& values, std::size_t index) {
    // A short vector yields the default value: 0 for the integer fields and "" for the texts.
    return index < values.size() ? values[index] : T{};
}

}  // namespace

// For example, "Output|Screen|Printer" answers "Output" and leaves "Screen|Printer"; a leading "|"
// answers "".
std::string NextListItem(std::string& list) {
    const std::size_t bar = list.find('|');
    if (bar == std::string::npos) {
        return std::exchange(list, std::string());
    }
    std::string item = list.substr(0, bar);
    list.erase(0, bar + 1);
    return item;
}

AskDia2::AskDia2(const std::string& title, const std::vector<ParameterRow>& rows, QWidget* parent)
    : QDialog(parent), m_rows(rows) {
    setWindowTitle(QString::fromStdString(title));
    // The row height is taken from a default text box, so labels, boxes and drop-downs share one
    // height.
    const int rowHeight = QLineEdit().sizeHint().height();
    const int width = pixels(kWindowWidthTwips);
    const int boxLeft = pixels(kBoxLeftTwips);
    const int letterWidth = fontMetrics().horizontalAdvance('N');
    int lastTop = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const ParameterRow& row = m_rows[i];
        // Rows start one row height down and sit 1.5 heights apart: row 0 is at 1 height and row 2
        // at 4 heights.
        const int top = static_cast<int>((1 + 1.5 * static_cast<double>(i)) * rowHeight);
        lastTop = top;
        auto* label = new QLabel(this);
        label->move(pixels(kLabelLeftTwips), top);
        if (row.kind == kParameterOutputChoice) {
            // Works on a copy so m_rows keeps the full prompt. The first part becomes the label
            // and up to three further parts become the entries.
            std::string parts = row.prompt;
            label->setText(QString::fromStdString(NextListItem(parts)));
            auto* list = new QComboBox(this);
            for (int entry = 0; entry < 3; ++entry) {
                // A prompt with fewer parts keeps the designed entry.
                const bool given = !parts.empty();
                // For example, "Out|A|B" gives the label "Out" and the entries "A", "B", "File".
                const std::string text = given ? NextListItem(parts) : kOutputEntries[entry];
                list->addItem(QString::fromStdString(text));
            }
            list->setCurrentIndex(0);
            list->move(boxLeft, top);
            m_lists.push_back(list);
            // m_boxes and m_lists grow together, with one null per row, so both stay indexed by
            // row number; rowValue and eventFilter depend on this.
            m_boxes.push_back(nullptr);
        } else {
            label->setText(QString::fromStdString(row.prompt));
            auto* box = new QLineEdit(QString::fromStdString(row.value), this);
            // The box is one letter wider than the field: with length 10 and an 'N' 8 pixels wide
            // it is 88 pixels, capped at the room left before 50 twips from the right edge, and
            // never below 1 pixel.
            const int wanted = (std::max<int>(row.length, 0) + 1) * letterWidth;
            const int room = width - boxLeft - pixels(50);
            box->resize(std::max(1, std::min(wanted, room)), rowHeight);
            box->move(boxLeft, top);
            if (row.length > 0) {
                box->setMaxLength(row.length);
            }
            // Only text boxes are filtered; drop-downs get their key presses unchanged.
            box->installEventFilter(this);
            m_boxes.push_back(box);
            m_lists.push_back(nullptr);
        }
        label->adjustSize();
    }

    m_ok = new QPushButton("OK", this);
    m_cancel = new QPushButton("Cancel", this);
    m_ok->setDefault(true);
    const int buttonHeight = m_ok->sizeHint().height();
    const int buttonsTop = lastTop + 2 * rowHeight;
    // OK ends 100 twips left of the window's centre and Cancel starts 100 twips right of it, two
    // row heights below the last row.
    m_ok->move(width / 2 - m_ok->sizeHint().width() - pixels(100), buttonsTop);
    m_cancel->move(width / 2 + pixels(100), buttonsTop);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // With no rows lastTop stays 0, so the buttons sit at twice the row height.
    setFixedSize(width, lastTop + 2 * rowHeight + pixels(400) + 2 * buttonHeight);
}

std::string AskDia2::rowValue(int index) const {
    if (const QComboBox* list = m_lists.at(index)) {
        // A drop-down with nothing selected (-1) is clamped to entry 0 and answers "SCR".
        const int selected = std::clamp(list->currentIndex(), 0, 2);
        return kOutputCodes[selected];
    }
    // at() throws std::out_of_range for an index past the last row.
    return m_boxes.at(index)->text().toStdString();
}

bool AskDia2::eventFilter(QObject* watched, QEvent* event) {
    // The box's position in m_boxes is also its row's index in m_rows, which gives its type,
    // length and picture.
    const auto found = std::find(m_boxes.begin(), m_boxes.end(), watched);
    if (found == m_boxes.end() || *found == nullptr) {
        return QDialog::eventFilter(watched, event);
    }
    QLineEdit* box = *found;
    const ParameterRow& row = m_rows[static_cast<std::size_t>(found - m_boxes.begin())];
    if (event->type() == QEvent::FocusIn) {
        // The select-all is queued until the box has handled its own focus event; returning false
        // lets that handling run as usual.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Keys without a printable character (Backspace, arrows, Tab) pass.
    if (text.size() != 1 || text[0].unicode() < 32) {
        return false;
    }
    const QChar typed = text[0];
    switch (row.type) {
        case kParameterNumeric:
            // Returning true swallows the key, so a numeric row takes only digits, "." and "-"; a
            // date row also takes "/".
            return !(typed.isDigit() || typed == '.' || typed == '-');
        case kParameterDate:
            return !(typed.isDigit() || typed == '.' || typed == '/' || typed == '-');
        default:
            if (upperCasePicture(row) && typed.toUpper() != typed) {
                // A lower-case letter is inserted as its capital, and the original key is
                // swallowed so it is not inserted as well.
                box->insert(typed.toUpper());
                return true;
            }
            return false;
    }
}

void AskParameters(std::int16_t count, const std::string& title,
                   const std::vector<std::int16_t>& types, const std::vector<std::int16_t>& lengths,
                   const std::vector<std::string>& prompts, std::vector<std::string>& values,
                   const std::vector<std::string>& pictures, const std::vector<std::int16_t>& kinds,
                   std::int16_t& resultFlag) {
    // A count of zero or less gives an empty prompt with only the buttons.
    const std::size_t rowCount = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::vector<ParameterRow> rows(rowCount);
    for (std::size_t i = 0; i < rowCount; ++i) {
        rows[i].type = elementOr(types, i);
        rows[i].length = elementOr(lengths, i);
        rows[i].prompt = elementOr(prompts, i);
        rows[i].value = elementOr(values, i);
        rows[i].picture = elementOr(pictures, i);
        rows[i].kind = elementOr(kinds, i);
    }
    AskDia2 window(title, rows, QApplication::activeWindow());
    // exec() blocks until OK, Cancel, Escape or closing the window; only OK gives Accepted.
    if (window.exec() != QDialog::Accepted) {
        resultFlag = -1;
        return;
    }
    resultFlag = 0;
    if (values.size() < rowCount) {
        // The vector grows so every row has a slot; entries past `count` are left as they are.
        values.resize(rowCount);
    }
    for (std::size_t i = 0; i < rowCount; ++i) {
        values[i] = window.rowValue(static_cast<int>(i));
    }
}

}  // namespace vx::runtime

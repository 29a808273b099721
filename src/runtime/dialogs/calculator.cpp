// The pop-up calculator of numeric fields.
#include "runtime/dialogs/calculator.h"

#include <algorithm>

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/events/message_box.h"
#include "runtime/numbers/number_text.h"

namespace vx::runtime {

namespace {

using platform::events::MessageIcon;

// ASCII control codes that handleKeyEvent passes to typeKey for Backspace, Enter and Esc.
constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEscape = 27;

// Indices into m_macros, in the order of the captions in buildMacroFrame.
constexpr int kMacroClear = 0;
constexpr int kMacroClearEntry = 1;
constexpr int kMacroOpen = 2;
constexpr int kMacroClose = 3;
constexpr int kMacroMemory = 4;
constexpr int kMacroMemoryRecall = 5;
constexpr int kMacroNegate = 6;
constexpr int kMacroEquals = 7;

// Twips to pixels on the primary screen.
int pixels(int twips) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    // An inch is 1440 twips, so at 96 dpi the window's 3315 twips become 3315 * 96 / 1440 = 221
    // pixels; adding 0.5 rounds to the nearest pixel.
    return static_cast<int>(twips * dpi / 1440.0 + 0.5);
}

}  // namespace

std::string CalcDisplayText(double value) {
    // Also catches negative zero, which compares equal to 0.
    if (value == 0) {
        return "0";
    }
    std::string text = plainNumberText(value);
    // The text is normalised to '.' so that CalcDisplayNumber can read it back whatever the system
    // separator is.
    const char separator = SystemDecimalSeparator();
    if (separator != '.') {
        std::replace(text.begin(), text.end(), separator, '.');
    }
    // One half is ".5", minus one half "-.5".
    const std::size_t start = text.front() == '-' ? 1 : 0;
    // For "-0.5" start is 1, "0." matches there, and erasing one character leaves "-.5".
    if (text.compare(start, 2, "0.") == 0) {
        text.erase(start, 1);
    }
    return text;
}

double CalcDisplayNumber(std::string_view text) {
    return TextToNumber(text, ".");
}

Calc::Calc(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    // The widgets must exist before resetState, which writes to the result label.
    buildWindow();
    resetState(0);
}

Calc::~Calc() = default;

void Calc::buildWindow() {
    setWindowTitle("Calculator");
    setFixedSize(pixels(3315), pixels(3975));

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(buildResultFrame());
    outer->addWidget(buildOperatorFrame());
    auto* lower = new QHBoxLayout;
    lower->addWidget(buildDigitFrame(), 3);
    lower->addWidget(buildMacroFrame(), 2);
    outer->addLayout(lower);
    outer->addLayout(buildBottomRow());
}

QPushButton* Calc::makeButton(QWidget* owner, const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, owner);
    button->setObjectName(name);
    button->setAutoDefault(false);
    // Every button reports to eventFilter, so a mouse press arms the calculator before the click
    // signal and typed keys are taken over.
    button->installEventFilter(this);
    return button;
}

QWidget* Calc::buildResultFrame() {
    auto* frame = new QGroupBox(this);
    auto* layout = new QHBoxLayout(frame);
    m_result = new QLabel(frame);
    m_result->setObjectName("Result");
    m_result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_result->setAutoFillBackground(true);
    QPalette palette = m_result->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    m_result->setPalette(palette);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(12);
    m_result->setFont(font);
    m_result->setFrameShape(QFrame::Panel);
    m_result->setFrameShadow(QFrame::Sunken);
    layout->addWidget(m_result);
    return frame;
}

QWidget* Calc::buildOperatorFrame() {
    auto* frame = new QGroupBox(this);
    auto* layout = new QHBoxLayout(frame);
    const char* captions[] = {"+", "-", "*", "/", "%"};
    for (int i = 0; i < 5; ++i) {
        // Indices 0 to 3 equal the operator codes kAdd to kDivide; index 4 is the percent key, see
        // operatorAction.
        m_operators[i] = makeButton(frame, captions[i], "Operator");
        layout->addWidget(m_operators[i]);
        connect(m_operators[i], &QPushButton::clicked, this,
                [this, i] { buttonClicked(false, &Calc::operatorAction, i); });
    }
    return frame;
}

QWidget* Calc::buildDigitFrame() {
    auto* frame = new QGroupBox(this);
    auto* layout = new QGridLayout(frame);
    for (int i = 0; i <= 10; ++i) {
        m_digits[i] = makeButton(frame, i == 10 ? QString("00") : QString::number(i), "Digit");
        connect(m_digits[i], &QPushButton::clicked, this,
                [this, i] { buttonClicked(true, &Calc::digitAction, i); });
    }
    for (int digit = 1; digit <= 9; ++digit) {
        // Keypad layout: digits 1-3 fill row 2, 4-6 row 1 and 7-9 row 0. Digit 5 goes to row 2 - 4
        // / 3 = 1, column 4 % 3 = 1.
        layout->addWidget(m_digits[digit], 2 - (digit - 1) / 3, (digit - 1) % 3);
    }
    m_point = makeButton(frame, ".", "Point");
    connect(m_point, &QPushButton::clicked, this,
            [this] { buttonClicked(false, &Calc::pointAction, 0); });
    layout->addWidget(m_digits[0], 3, 0);
    layout->addWidget(m_digits[10], 3, 1);
    layout->addWidget(m_point, 3, 2);
    return frame;
}

QWidget* Calc::buildMacroFrame() {
    auto* frame = new QGroupBox(this);
    auto* layout = new QGridLayout(frame);
    const char* captions[] = {"C", "CE", "(", ")", "M", "MR", "+/-", "="};
    for (int i = 0; i < 8; ++i) {
        m_macros[i] = makeButton(frame, captions[i], "Macros");
        // Two columns of four rows in caption order, so "=" (index 7) sits at row 3, column 1.
        layout->addWidget(m_macros[i], i / 2, i % 2);
        connect(m_macros[i], &QPushButton::clicked, this,
                [this, i] { buttonClicked(true, &Calc::macroAction, i); });
    }
    m_macros[kMacroMemory]->setToolTip("Memory");
    m_macros[kMacroMemoryRecall]->setToolTip("Memory Reset");
    return frame;
}

QLayout* Calc::buildBottomRow() {
    auto* bottom = new QHBoxLayout;
    m_cancel = makeButton(this, "OFF", "Cancel");
    m_select = makeButton(this, "&Select", "Select");
    m_select->setDefault(true);
    m_select->setToolTip("Select this Value");
    connect(m_cancel, &QPushButton::clicked, this,
            [this] { buttonClicked(false, &Calc::cancelAction, 0); });
    connect(m_select, &QPushButton::clicked, this,
            [this] { buttonClicked(false, &Calc::selectAction, 0); });
    bottom->addWidget(m_cancel);
    bottom->addWidget(m_select);
    return bottom;
}

void Calc::resetState(double memory) {
    m_entryState = kOperatorEntered;
    m_level = 0;
    m_accumulators.fill(0);
    m_pending.fill(kNoOperator);
    // The memory passes through the display text, so it holds the value as the calculator would
    // show it rather than the caller's full double.
    m_memory = CalcDisplayNumber(CalcDisplayText(memory));
    setDisplay("0");
    // While not armed, a button click that no mouse press preceded performs "=".
    m_armed = false;
    // Any way out but "&Select" leaves the caller's value alone.
    m_cancelled = true;
}

void Calc::Prompt(double& Valor) {
    resetState(Valor);
    // exec blocks until finish runs or the window's own close; closing the window leaves
    // m_cancelled as resetState set it.
    exec();
    if (!m_cancelled) {
        Valor = displayNumber();
    }
}

double Calc::CalcRes(double AccRes, double LetVal, std::int16_t CodOpe) {
    switch (CodOpe) {
        case kAdd:
            return AccRes + LetVal;
        case kSubtract:
            return AccRes - LetVal;
        case kMultiply:
            return AccRes * LetVal;
        case kDivide:
            if (LetVal == 0) {
                platform::events::messageBox("Divide by zero", MessageIcon::Question,
                                             platform::events::MessageButtons::Ok,
                                             "[Calculator] ERROR");
                return 0;
            }
            return AccRes / LetVal;
        default:
            // kNoOperator lands here, so the first evaluation on a level copies the displayed
            // number into its accumulator.
            return LetVal;
    }
}

std::string Calc::display() const {
    return m_result->text().toStdString();
}

void Calc::setDisplay(const std::string& text) {
    m_result->setText(QString::fromStdString(text));
}

double Calc::displayNumber() const {
    return CalcDisplayNumber(display());
}

void Calc::evaluate() {
    double& accumulator = m_accumulators[m_level];
    // Only the current level's accumulator and pending operator are used; the other levels are
    // untouched.
    accumulator = CalcRes(accumulator, displayNumber(), m_pending[m_level]);
    setDisplay(CalcDisplayText(accumulator));
}

void Calc::operatorPressed(std::int16_t code) {
    // A second operator in a row only replaces the first.
    if (m_entryState > kOperatorEntered) {
        // Operations chain left to right: after 2 + 3, pressing * evaluates 2 + 3 into the
        // accumulator and shows 5 before storing the multiplication.
        evaluate();
    }
    m_pending[m_level] = code;
    m_entryState = kOperatorEntered;
}

void Calc::percent() {
    // A percentage of the accumulator that leaves the pending operator in place: with 200
    // accumulated under +, typing 5 then % shows 10, and = gives 210.
    setDisplay(CalcDisplayText(m_accumulators[m_level] * displayNumber() / 100));
}

void Calc::typeKey(char key) {
    switch (key) {
        case kBackspace:
            eraseLastCharacter();
            return;
        case kEnter:
            // Enter and Esc also arm the calculator, so the next button click runs its own action
            // instead of "=".
            m_armed = true;
            macroPressed(kMacroEquals);
            return;
        case kEscape:
            m_armed = true;
            macroPressed(kMacroClear);
            return;
        case '+':
            operatorPressed(kAdd);
            return;
        case '-':
            operatorPressed(kSubtract);
            return;
        case '*':
            operatorPressed(kMultiply);
            return;
        case '/':
            operatorPressed(kDivide);
            return;
        case '%':
            percent();
            return;
        case '.':
            typePoint();
            return;
        default:
            // typeDigits ignores any character other than 0-9 and ':'.
            typeDigits(key);
            return;
    }
}

bool Calc::startsNewNumber() const {
    return m_entryState == kOperatorEntered || m_entryState == kDisplayReset ||
           m_entryState == kShowingResult;
}

void Calc::eraseLastCharacter() {
    // Only a number being typed can be shortened; results and operators stay.
    if (m_entryState < kTypingInteger) {
        return;
    }
    const std::string text = display();
    // Removing the point returns to integer entry: "12." becomes "12", and "5" shrinks to a reset
    // "0".
    if (!text.empty() && text.back() == '.') {
        m_entryState = kTypingInteger;
    }
    const std::string shorter = text.substr(0, text.empty() ? 0 : text.size() - 1);
    if (shorter.empty() || shorter == "0") {
        setDisplay("0");
        m_entryState = kDisplayReset;
    } else {
        setDisplay(shorter);
    }
}

void Calc::typePoint() {
    // After a result a point starts a new number, as a digit would.
    if (startsNewNumber()) {
        setDisplay("0.");
    } else if (m_entryState == kTypingInteger) {
        setDisplay(display() + ".");
    }
    m_entryState = kTypingDecimals;
}

void Calc::typeDigits(char key) {
    const std::string text = display();
    if (key == '0') {
        // Zeros at the start of a number keep the display at "0", because kDisplayReset still
        // starts a new number; the next 1-9 then replaces it.
        if (startsNewNumber()) {
            setDisplay("0");
            m_entryState = kDisplayReset;
        } else {
            setDisplay(text + "0");
        }
    } else if (key == ':') {
        // The "00" key only extends a number already being typed and never starts one.
        if (m_entryState == kTypingInteger || m_entryState == kTypingDecimals) {
            setDisplay(text + "00");
        }
    } else if (key >= '1' && key <= '9') {
        if (startsNewNumber()) {
            setDisplay(std::string(1, key));
            m_entryState = kTypingInteger;
        } else {
            setDisplay(text + key);
        }
    }
}

void Calc::macroPressed(int index) {
    switch (index) {
        case kMacroClear:
            setDisplay("0");
            // "C" clears only the display; the accumulators, level and pending operators stay, so
            // the next operator or "=" applies the pending one to 0.
            m_entryState = kDisplayReset;
            break;
        case kMacroClearEntry:
            m_level = 0;
            m_accumulators[0] = 0;
            // With kAdd pending, the next evaluation adds the display to 0.
            m_pending[0] = kAdd;
            setDisplay("0");
            m_entryState = kOperatorEntered;
            break;
        case kMacroOpen:
            // Levels 0 to kMaxLevel (10) fit the kMaxLevel + 1 slots of the arrays.
            if (m_level >= kMaxLevel) {
                platform::events::messageBox("Only 10 levels suportted");
                break;
            }
            ++m_level;
            m_accumulators[m_level] = 0;
            m_pending[m_level] = kNoOperator;
            // "(" reads as 0, and kNoOperator makes the first operator inside copy the typed
            // number in.
            setDisplay("(");
            m_entryState = kOperatorEntered;
            break;
        case kMacroClose:
            if (m_level > 0) {
                // Trace of 2 * ( 3 + 4 ) =: the inner level holds 3 with + pending, this evaluate
                // gives 7 and drops to level 0, and kShowingResult lets = multiply 2 by 7 to give
                // 14.
                evaluate();
                --m_level;
                m_entryState = kShowingResult;
            }
            break;
        case kMacroMemory:
            m_memory = displayNumber();
            break;
        case kMacroMemoryRecall:
            setDisplay(CalcDisplayText(m_memory));
            m_entryState = kShowingResult;
            break;
        case kMacroNegate:
            setDisplay(CalcDisplayText(-displayNumber()));
            m_entryState = kShowingResult;
            break;
        case kMacroEquals:
            evaluate();
            // Clearing the operator makes a following operator copy the result in rather than
            // apply the old operation again.
            m_pending[m_level] = kNoOperator;
            m_entryState = kShowingResult;
            break;
        default:
            break;
    }
}

void Calc::finish(bool cancelled) {
    // Stored before accept or reject so that Prompt can read it once exec returns.
    m_cancelled = cancelled;
    if (cancelled) {
        reject();
    } else {
        accept();
    }
}

void Calc::buttonClicked(bool disarmAfter, void (Calc::*action)(int), int argument) {
    // A click that did not come from the mouse (keyboard, default button) evaluates instead.
    if (!m_armed) {
        macroPressed(kMacroEquals);
        return;
    }
    (this->*action)(argument);
    // Digit and macro buttons disarm; operator, point, OFF and Select clicks leave m_armed as it
    // was.
    if (disarmAfter) {
        m_armed = false;
    }
}

void Calc::digitAction(int index) {
    // ':' is the character typeDigits treats as "00".
    typeKey(index == 10 ? ':' : static_cast<char>('0' + index));
}

void Calc::pointAction(int) {
    typeKey('.');
}

void Calc::operatorAction(int index) {
    if (index == 4) {
        typeKey('%');
    } else {
        operatorPressed(static_cast<std::int16_t>(index));
    }
}

void Calc::macroAction(int index) {
    macroPressed(index);
}

void Calc::selectAction(int) {
    finish(false);
}

void Calc::cancelAction(int) {
    finish(true);
}

bool Calc::handleKeyEvent(QKeyEvent* event) {
    char key = 0;
    switch (event->key()) {
        case Qt::Key_Backspace:
            key = kBackspace;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = kEnter;
            break;
        case Qt::Key_Escape:
            key = kEscape;
            break;
        default: {
            const QString text = event->text();
            // Only a single ASCII character can be one of the handled keys; anything else goes
            // back to Qt's normal handling.
            if (text.size() != 1 || text[0].unicode() >= 0x80) {
                return false;
            }
            key = static_cast<char>(text[0].unicode());
            const std::string_view handled = "0123456789:+-*/%.";
            if (handled.find(key) == std::string_view::npos) {
                return false;
            }
        }
    }
    // Keys that get here are consumed, so they never reach a focused button or the dialog's
    // default handling.
    typeKey(key);
    return true;
}

bool Calc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // The press arrives before the button's clicked signal, so the click that follows runs its
        // action.
        m_armed = true;
    } else if (event->type() == QEvent::KeyPress) {
        // The window sees keys before its buttons.
        if (handleKeyEvent(static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Calc::keyPressEvent(QKeyEvent* event) {
    // Keys that reach the dialog itself, not through a button's filter, take the same path.
    if (!handleKeyEvent(event)) {
        QDialog::keyPressEvent(event);
    }
}

void ShowCalculator(double& value) {
    // The dialog lives on the stack and is destroyed when Prompt returns.
    Calc calculator(QApplication::activeWindow());
    calculator.Prompt(value);
}

double CalcValue(double value) {
    // value is a copy, so only the returned number carries the calculator's result.
    ShowCalculator(value);
    return value;
}

}  // namespace vx::runtime

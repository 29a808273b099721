// The pop-up calculator that numeric fields open with the right mouse button: a small
// four-function calculator with ten levels of parentheses, a percentage key and one memory
// that starts with the field's value. "&Select" hands the displayed number back, "OFF" leaves
// the value as it was.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <QDialog>

class QAbstractButton;
class QLabel;
class QLayout;
class QPushButton;

namespace vx::runtime {

// `value` as the calculator writes it: "." as decimal point, up to 15 significant digits, a
// leading "-" for negatives, no leading zero before the point (".5"), mantissa and exponent
// from 1E+15 up and below 1E-04.
std::string CalcDisplayText(double value);

// The number at the start of a display text ("." as decimal point), 0 when none can be read.
double CalcDisplayNumber(std::string_view text);

class Calc : public QDialog {
public:
    // Pending-operator codes of a level.
    static constexpr std::int16_t kNoOperator = -1;
    static constexpr std::int16_t kAdd = 0;
    static constexpr std::int16_t kSubtract = 1;
    static constexpr std::int16_t kMultiply = 2;
    static constexpr std::int16_t kDivide = 3;
    static constexpr std::int16_t kMaxLevel = 10;

    // Entry states.
    static constexpr std::int16_t kOperatorEntered = 0;
    static constexpr std::int16_t kDisplayReset = 1;
    static constexpr std::int16_t kTypingInteger = 2;
    static constexpr std::int16_t kTypingDecimals = 3;
    static constexpr std::int16_t kShowingResult = 4;

    explicit Calc(QWidget* parent = nullptr);
    ~Calc() override;
    Calc(const Calc&) = delete;
    Calc& operator=(const Calc&) = delete;

    // Starts from a fresh state with `Valor` in the memory, shows the window modally and, unless
    // the operator left with "OFF" (or closed the window), sets `Valor` to the displayed number.
    void Prompt(double& Valor);

    // AccRes + LetVal, - , * or / by `CodOpe` (0 to 3); division by zero shows "Divide by zero"
    // and gives 0; any other code gives LetVal.
    double CalcRes(double AccRes, double LetVal, std::int16_t CodOpe);

    // The window's key handler: Backspace, Enter ("="), Esc ("C"), "0"-"9", ":" ("00"), the
    // operators "+-*/", "%" and "."; any other key is ignored. `key` is the character typed,
    // or 8, 13, 27 for Backspace, Enter and Esc.
    void typeKey(char key);

    // State, for the window's owner and for tests.
    std::string display() const;
    std::int16_t level() const { return m_level; }
    std::int16_t entryState() const { return m_entryState; }
    double memory() const { return m_memory; }
    bool armed() const { return m_armed; }
    bool cancelled() const { return m_cancelled; }

    // The buttons: `Digit` 0-9 and 10 ("00"), `Point`, `Operator` 0-4 ("+", "-", "*", "/",
    // "%"), `Macros` 0-7 ("C", "CE", "(", ")", "M", "MR", "+/-", "="), `Cancel` ("OFF"),
    // `Select` ("&Select").
    QPushButton* digitButton(int index) const { return m_digits.at(index); }
    QPushButton* pointButton() const { return m_point; }
    QPushButton* operatorButton(int index) const { return m_operators.at(index); }
    QPushButton* macroButton(int index) const { return m_macros.at(index); }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* selectButton() const { return m_select; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    QPushButton* makeButton(QWidget* owner, const QString& caption, const char* name);
    QWidget* buildResultFrame();
    QWidget* buildOperatorFrame();
    QWidget* buildDigitFrame();
    QWidget* buildMacroFrame();
    QLayout* buildBottomRow();
    void resetState(double memory);
    void setDisplay(const std::string& text);
    double displayNumber() const;
    void evaluate();
    void operatorPressed(std::int16_t code);
    void percent();
    // True when the next digit or point starts a new number instead of extending the display.
    bool startsNewNumber() const;
    // The keys of typeKey: Backspace, ".", and "0" to "9" with ":" for "00".
    void eraseLastCharacter();
    void typePoint();
    void typeDigits(char key);
    void macroPressed(int index);
    void finish(bool cancelled);
    // Runs `action` when the click came with the mouse; else performs "=". Digit and function
    // buttons disarm after acting.
    void buttonClicked(bool disarmAfter, void (Calc::*action)(int), int argument);
    void digitAction(int index);
    void pointAction(int);
    void operatorAction(int index);
    void macroAction(int index);
    void selectAction(int);
    void cancelAction(int);
    bool handleKeyEvent(QKeyEvent* event);

    QLabel* m_result = nullptr;  // Result
    std::array<QPushButton*, 11> m_digits{};
    QPushButton* m_point = nullptr;
    std::array<QPushButton*, 5> m_operators{};
    std::array<QPushButton*, 8> m_macros{};
    QPushButton* m_cancel = nullptr;
    QPushButton* m_select = nullptr;

    std::int16_t m_level = 0;
    std::array<double, kMaxLevel + 1> m_accumulators{};
    std::array<std::int16_t, kMaxLevel + 1> m_pending{};
    double m_memory = 0;
    std::int16_t m_entryState = kOperatorEntered;
    bool m_armed = false;
    bool m_cancelled = true;
};

// Opens the one calculator window with `value` (through Calc::Prompt).
void ShowCalculator(double& value);

// Opens the calculator with `value` in its memory and answers the value it was left with
// (`value` unchanged after "OFF").
double CalcValue(double value);

}  // namespace vx::runtime

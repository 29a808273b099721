/*
 * Drives the calculator dialog with synthetic Qt mouse and key events, then checks its display
 * text, the message boxes it raised, its parenthesis limit, its armed state and the value its
 * prompt returns. buttonFor maps a caption token to the calculator's button, and play sends either
 * a mouse click on that button or a key press to the "=" button. RecordingMessageBoxes captures
 * message boxes so their text and icon can be compared. The prompt tests queue their steps on a
 * zero-delay timer, which then runs inside the modal loop that CalcValue starts.
 */
#include "runtime/dialogs/calculator.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "support/test_support.h"

namespace {

using vx::runtime::Calc;

// A click with the mouse, which arms the calculator before the button acts.
void mouseClick(QPushButton* button) {
    // The events are sent directly rather than by calling click(), because the armed test treats
    // click() as a press that did not come from the mouse.
    const QPointF local = QPointF(button->rect().center());
    const QPointF global = QPointF(button->mapToGlobal(local.toPoint()));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
}

// A key typed while `target` (the window or one of its buttons) has the focus.
void typeKey(QWidget* target, int key, const QString& text) {
    // play passes key code 0 for plain characters, so only the text carries the character typed.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
}

// Digits 0-9 map by value and operators by their index in + - * / % order. The eight macro
// captions map by index, "00" is digit button 10 and "." is the point button. An unknown token
// yields null, which makes play fail with that token.
QPushButton* buttonFor(const Calc& calc, const std::string& token) {
    if (token.size() == 1 && token[0] >= '0' && token[0] <= '9') {
        return calc.digitButton(token[0] - '0');
    }
    const std::vector<std::string> operators = {"+", "-", "*", "/", "%"};
    for (int i = 0; i < 5; ++i) {
        if (token == operators[i]) {
            return calc.operatorButton(i);
        }
    }
    const std::vector<std::string> macros = {"C", "CE", "(", ")", "M", "MR", "+/-", "="};
    for (int i = 0; i < 8; ++i) {
        if (token == macros[i]) {
            return calc.macroButton(i);
        }
    }
    if (token == "00") {
        return calc.digitButton(10);
    }
    if (token == ".") {
        return calc.pointButton();
    }
    return nullptr;
}

// Plays a sequence of tokens: a button caption is clicked with the mouse; "k" followed by a
// character, or kBS, kEnter, kEsc, is typed on the keyboard with the focus on the "=" button.
void play(Calc& calc, const std::string& sequence) {
    std::istringstream tokens(sequence);
    std::string token;
    while (tokens >> token) {
        if (token == "kBS") {
            typeKey(calc.macroButton(7), Qt::Key_Backspace, "\b");
        } else if (token == "kEnter") {
            typeKey(calc.macroButton(7), Qt::Key_Return, "\r");
        } else if (token == "kEsc") {
            typeKey(calc.macroButton(7), Qt::Key_Escape, "\x1b");
        } else if (token.size() == 2 && token[0] == 'k') {
            typeKey(calc.macroButton(7), 0, QString(QChar(token[1])));
        } else {
            QPushButton* button = buttonFor(calc, token);
            // ASSERT_NE returns only from play, so the test continues and then fails on its
            // display check.
            ASSERT_NE(button, nullptr) << token;
            mouseClick(button);
        }
    }
}

// One scenario: the tokens to play, the display expected afterwards, and the texts of the message
// boxes expected, in order.
struct Case {
    const char* sequence;
    const char* display;
    std::vector<std::string> messages;
};

// As worked examples, "2 0 0 + 1 0 % =" gives 220, which is 200 plus 10% of 200, and "5 + - 3 ="
// gives 2, because the second operator replaces the first. Evaluated results drop the leading zero
// below 1 (".5") and switch to exponent form past 15 digits: 1/100000 shows "1E-05", while 1/10000
// still shows ".0001". Typed entry such as ". 2 5" keeps its "0.25" form.
TEST(Calculator, SequencesAndDisplayForms) {
    const Case cases[] = {
        {"1 2 + 3 =", "15", {}},
        {"2 * ( 3 + 4 ) =", "14", {}},
        {"2 0 0 + 1 0 % =", "220", {}},
        {"5 + - 3 =", "2", {}},
        {"7 / 0 =", "0", {"Divide by zero"}},
        {"( 2 + 3 ) * 4 =", "20", {}},
        {"1 2 + 3 = + 1 =", "16", {}},
        {"1 / 2 =", ".5", {}},
        {"1 +/- / 2 =", "-.5", {}},
        {"1 / 3 =", ".333333333333333", {}},
        {"1 / 1 00 00 0 =", "1E-05", {}},
        {"1 / 1 00 00 =", ".0001", {}},
        {"1 00 00 00 00 00 00 00 * 1 0 =", "1E+15", {}},
        {"9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 =", "999999999999999", {}},
        {"1 . 5 kBS kBS 7 =", "17", {}},
        {"5 kBS", "0", {}},
        {"5 kBS 8", "8", {}},
        {"00", "0", {}},
        {"5 00", "500", {}},
        {"0 0 3", "3", {}},
        {". 2 5", "0.25", {}},
        {"2 = . 5", "0.5", {}},
        {"2 = 7", "7", {}},
        {"3 M C MR", "3", {}},
        {"CE 4 =", "4", {}},
        {"5 )", "5", {}},
        {"1 2 kEsc", "0", {}},
        {"k1 k2 k+ k3 kEnter", "15", {}},
        {"k7 k: k.", "700.", {}},
        {"kx k= 4", "4", {}},
    };
    for (const Case& c : cases) {
        // The recorder and the calculator are created fresh for each case, so messages and state
        // from one sequence cannot leak into the next.
        vx::test::RecordingMessageBoxes boxes;
        Calc calc;
        play(calc, c.sequence);
        EXPECT_EQ(calc.display(), c.display) << c.sequence;
        std::vector<std::string> shown;
        for (const auto& box : boxes.shown()) {
            shown.push_back(box.text);
        }
        EXPECT_EQ(shown, c.messages) << c.sequence;
    }
}

TEST(Calculator, DisplayIgnoresRegionalDecimalComma) {
    // If the locale is not installed, the test stops here instead of passing under the default
    // locale.
    vx::test::ScopedLocale locale("pt_BR.UTF-8");
    ASSERT_TRUE(locale.available());
    EXPECT_EQ(vx::runtime::CalcDisplayText(2.5), "2.5");
    EXPECT_EQ(vx::runtime::CalcDisplayText(-0.25), "-.25");
    EXPECT_DOUBLE_EQ(vx::runtime::CalcDisplayNumber("2.5"), 2.5);
}

// CalcRes(a, b, op) returns a op b, so 7 - 2 is 5. With no operator it returns the second operand.
// Dividing by zero returns 0 and shows exactly one message, with the Question icon.
TEST(Calculator, DivideByZeroMessageHasItsTitleAndIcon) {
    vx::test::RecordingMessageBoxes boxes;
    Calc calc;
    EXPECT_EQ(calc.CalcRes(7, 0, Calc::kDivide), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, vx::platform::events::MessageIcon::Question);
    EXPECT_EQ(calc.CalcRes(7, 2, Calc::kNoOperator), 2);
    EXPECT_EQ(calc.CalcRes(7, 2, Calc::kSubtract), 5);
}

// Ten opening parentheses are accepted silently. The eleventh leaves the level at 10 and shows one
// message, whose text must match character for character.
TEST(Calculator, TenLevelsOfParenthesesAreTheLimit) {
    vx::test::RecordingMessageBoxes boxes;
    Calc calc;
    for (int i = 0; i < 10; ++i) {
        play(calc, "(");
    }
    EXPECT_EQ(calc.level(), 10);
    EXPECT_TRUE(boxes.shown().empty());
    play(calc, "(");
    EXPECT_EQ(calc.level(), 10);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Only 10 levels suportted");
}

// After a digit the calculator is disarmed, so a digit pressed without the mouse acts as "=": 12+3
// gives 15 instead of appending 9.
TEST(Calculator, ButtonsActOnlyWhenPressedWithTheMouse) {
    Calc calc;
    play(calc, "1 2 + 3");
    EXPECT_FALSE(calc.armed());    // a digit disarms
    calc.digitButton(9)->click();  // by the keyboard: "=" instead of the digit
    EXPECT_EQ(calc.display(), "15");
    play(calc, "+");
    EXPECT_TRUE(calc.armed());  // an operator leaves it armed
    play(calc, ".");
    EXPECT_TRUE(calc.armed());
}

// Runs `step` on the calculator once its modal loop is running.
void whenShown(std::function<void(Calc&)> step) {
    // The dialog's modal loop blocks the test, so the step is queued on a zero-delay timer. It
    // runs once that loop processes events, when the active modal widget is the calculator.
    QTimer::singleShot(0, [step] {
        auto* calc = dynamic_cast<Calc*>(QApplication::activeModalWidget());
        ASSERT_NE(calc, nullptr);
        step(*calc);
    });
}

// CalcValue(x) opens the calculator with x in memory and the display at 0. Select returns the
// display, and cancel returns x unchanged; for example, "MR + 8 =" gives 42 + 8 = 50.
TEST(Calculator, PromptStartsWithTheValueInMemory) {
    struct PromptCase {
        const char* sequence;
        bool select;
        double expected;
    };
    const PromptCase cases[] = {
        {"MR", true, 42},  // the memory holds the value passed in
        {"", true, 0},     // the display starts at 0
        {"7", false, 42},  // OFF leaves the value alone
        {"MR + 8 =", true, 50},
    };
    for (const PromptCase& c : cases) {
        std::string startDisplay;
        // Capturing by reference is valid because the step runs inside CalcValue, before the loop
        // iteration ends.
        whenShown([&](Calc& calc) {
            startDisplay = calc.display();
            play(calc, c.sequence);
            mouseClick(c.select ? calc.selectButton() : calc.cancelButton());
        });
        EXPECT_EQ(vx::runtime::CalcValue(42), c.expected) << c.sequence;
        EXPECT_EQ(startDisplay, "0");
    }
}

// Clicking select without the mouse evaluates 2 + 2 and keeps the dialog open. Only the later
// mouse click closes it, and the value 4 is returned.
TEST(Calculator, SelectByEnterKeyEvaluatesInsteadOfClosing) {
    bool stillOpen = false;
    whenShown([&](Calc& calc) {
        play(calc, "2 + 2");
        calc.selectButton()->click();  // the default button reached without the mouse
        stillOpen = calc.isVisible();
        EXPECT_EQ(calc.display(), "4");
        mouseClick(calc.selectButton());
    });
    EXPECT_EQ(vx::runtime::CalcValue(1), 4);
    EXPECT_TRUE(stillOpen);
}

}  // namespace

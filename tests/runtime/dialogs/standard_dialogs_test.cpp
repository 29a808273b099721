/*
 * Tests the popup calendar, the splitting of '|'-separated lists, the parameter prompt window
 * filled by AskParameters, and the VX_MsgBox message window. Each modal window is driven by a step
 * queued on a zero-delay timer, which finds the window through the active modal widget and casts
 * it to the expected type. The checks cover the strings the windows return, the values and flag
 * they copy back, and where the calendar is placed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "runtime/dates/date_functions.h"
#include "runtime/dialogs/calendar_popup.h"
#include "runtime/dialogs/message_window.h"
#include "runtime/dialogs/parameter_prompt.h"

namespace {

using namespace vx::runtime;

// If the window on top is of another type, the cast yields null and the assertion fails the step.
template <typename Window>
void whenShown(std::function<void(Window&)> step) {
    QTimer::singleShot(0, [step] {
        auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        step(*window);
    });
}

// Each character is sent as its own key press with key code 0, so the field's input handling
// applies as if the text were typed, unlike setText.
void typeText(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &event);
    }
}

// The field text "15/03/2024" with picture dd/mm/yyyy opens the month view on 15 March. Clicking a
// day returns that day formatted with the same picture, and calendarDate() then equals MakeDate
// for that day.
TEST(PopupCalendar, OpensOnTheFieldDateAndAnswersTheDayClicked) {
    QDate shown;
    whenShown<FVXCalendar>([&](FVXCalendar& calendar) {
        shown = calendar.monthView()->selectedDate();
        emit calendar.monthView()->clicked(QDate(2024, 3, 20));
    });
    EXPECT_EQ(PopupCalendar("15/03/2024", "dd/mm/yyyy", nullptr), "20/03/2024");
    EXPECT_EQ(shown, QDate(2024, 3, 15));
    EXPECT_EQ(calendarDate(), MakeDate(2024, 3, 20));
}

// 31/02/2024 is not a real date, so the view starts at today, and Escape returns that starting
// date. Qt's format uses MM for the month, because mm means minutes there.
TEST(PopupCalendar, EscapeKeepsTheDateAndBadTextStartsToday) {
    QDate shown;
    whenShown<FVXCalendar>([&](FVXCalendar& calendar) {
        shown = calendar.monthView()->selectedDate();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(calendar.monthView(), &escape);
    });
    const std::string today = QDate::currentDate().toString("dd/MM/yyyy").toStdString();
    EXPECT_EQ(PopupCalendar("31/02/2024", "dd/mm/yyyy", nullptr), today);
    EXPECT_EQ(shown, QDate::currentDate());
}

// placeBeside puts the calendar's top-left at the field's right edge and top, in global
// coordinates. The host is shown so that mapToGlobal reflects its real position.
TEST(PopupCalendar, OpensBesideItsControl) {
    QWidget host;
    host.setGeometry(100, 100, 300, 200);
    QLineEdit field(&host);
    field.setGeometry(10, 20, 80, 24);
    host.show();
    FVXCalendar calendar;
    calendar.placeBeside(&field);
    const QPoint fieldTopLeft = field.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(calendar.pos(), QPoint(fieldTopLeft.x() + field.width(), fieldTopLeft.y()));
}

// Each call removes the first '|'-separated part and returns it. Taking the last part leaves the
// list empty, and an empty list yields an empty string; non-ASCII text survives intact.
TEST(NextListItem, TakesThePartsInTurn) {
    std::string list = "Saída|Tela|Impressora";
    EXPECT_EQ(NextListItem(list), "Saída");
    EXPECT_EQ(list, "Tela|Impressora");
    EXPECT_EQ(NextListItem(list), "Tela");
    EXPECT_EQ(NextListItem(list), "Impressora");
    EXPECT_EQ(list, "");
    EXPECT_EQ(NextListItem(list), "");
}

// Four parameters, each described by one entry at the same index in every vector. The last is an
// output choice, and the first part of its prompt is not offered as a choice, since item 0 is
// "Tela".
struct PromptSetup {
    std::vector<std::int16_t> types = {kParameterNumeric, kParameterCharacter, kParameterDate,
                                       kParameterCharacter};
    std::vector<std::int16_t> lengths = {6, 3, 10, 0};
    std::vector<std::string> prompts = {"Quantidade", "Sigla", "Data",
                                        "Saída|Tela|Impressora|Arquivo"};
    std::vector<std::string> values = {"12", "ab", "01/01/2024", "X"};
    std::vector<std::string> pictures = {"", "!!!", "dd/mm/yyyy", ""};
    std::vector<std::int16_t> kinds = {0, 0, 0, kParameterOutputChoice};
};

// OK sets the flag to 0 and copies filtered text back. "a-1+2.5" becomes "-12.5", the "!!!"
// picture uppercases "xy", "3x/4" becomes "3/4", and choice index 1 ("Impressora") is stored as
// "PRN".
TEST(AskParameters, OkCopiesEveryValueBackFiltered) {
    PromptSetup setup;
    std::int16_t flag = 5;
    whenShown<AskDia2>([](AskDia2& window) {
        EXPECT_EQ(window.choiceList(3)->itemText(0), "Tela");
        EXPECT_EQ(window.choiceList(3)->currentIndex(), 0);
        window.textBox(0)->clear();
        typeText(window.textBox(0), "a-1+2.5");
        window.textBox(1)->clear();
        typeText(window.textBox(1), "xy");
        window.textBox(2)->clear();
        typeText(window.textBox(2), "3x/4");
        window.choiceList(3)->setCurrentIndex(1);
        window.okButton()->click();
    });
    AskParameters(4, "Relatório", setup.types, setup.lengths, setup.prompts, setup.values,
                  setup.pictures, setup.kinds, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(setup.values, (std::vector<std::string>{"-12.5", "XY", "3/4", "PRN"}));
}

// Cancel sets the flag to -1 and leaves the values as passed in, even though a box was edited.
TEST(AskParameters, CancelKeepsTheValues) {
    PromptSetup setup;
    std::int16_t flag = 5;
    whenShown<AskDia2>([](AskDia2& window) {
        EXPECT_EQ(window.windowTitle(), "Relatório");
        window.textBox(0)->setText("99");
        window.cancelButton()->click();
    });
    AskParameters(4, "Relatório", setup.types, setup.lengths, setup.prompts, setup.values,
                  setup.pictures, setup.kinds, flag);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(setup.values[0], "12");
}

// With a count of 2 and short or empty vectors, the prompt still opens, and OK fills values with
// two empty strings.
TEST(AskParameters, ShortArraysDoNotBreakThePrompt) {
    std::vector<std::string> values;
    std::int16_t flag = 5;
    whenShown<AskDia2>([](AskDia2& window) { window.okButton()->click(); });
    AskParameters(2, "T", {}, {}, {"Um"}, values, {}, {}, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(values, (std::vector<std::string>{"", ""}));
}

// Buttons 0 and 1 set the tag to their index, and Esc sets "0"; the box is hidden afterwards in
// every case. The timer is queued before exec so that it fires inside exec's loop, while the
// captured box still exists.
TEST(VX_MsgBox, ButtonsSetTheTag) {
    struct TagCase {
        int button;  // -1: the Esc key
        const char* tag;
    };
    const TagCase cases[] = {{0, "0"}, {1, "1"}, {-1, "0"}};
    for (const TagCase& c : cases) {
        VX_MsgBox box;
        box.messageLabel()->setText("Continuar?");
        QTimer::singleShot(0, [&box, c] {
            if (c.button >= 0) {
                box.button(c.button)->click();
            } else {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&box, &escape);
            }
        });
        box.exec();
        EXPECT_EQ(box.tag(), c.tag);
        EXPECT_FALSE(box.isVisible());
    }
}

}  // namespace

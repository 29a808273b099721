// The access password window: what it hands back to its caller, how its field masks and
// upper-cases what is typed, and how Enter and Esc leave it.
#include "windows/wsenha2.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStyle>

#include "frame/ui/work_window.h"
#include "window_test_support.h"

namespace vx::windows {
namespace {

using test::press;
using test::typeInto;
using test::whenWaiting;

QLineEdit* passwordField(WSENHA2& window) {
    return window.findChild<QLineEdit*>("edtVXVSenha");
}

QWidget* enterButton(WSENHA2& window) {
    return window.findChild<QWidget*>("Btn_enter");
}

TEST(WSENHA2, ConfirmedPasswordComesBackUpperCaseWithUserZero) {
    test::WindowFixture f;
    WSENHA2 window;
    std::int16_t user = 7;
    std::string password = "old";
    QString shown;
    int mask = 0;
    whenWaiting([&] {
        QLineEdit* field = passwordField(window);
        ASSERT_TRUE(field->hasFocus());
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        EXPECT_EQ(window.findChild<QLineEdit*>("edtVXVUsr")->text(), "0");
        EXPECT_FALSE(window.findChild<QLineEdit*>("edtVXVUsr")->isEnabled());
        typeInto(field, "abc12345678");  // the eleventh character does not fit
        shown = field->text();
        mask = field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field);
        EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::white));
        // Enter moves to the button, Enter on the button confirms.
        press(field, Qt::Key_Return);
        ASSERT_TRUE(enterButton(window)->hasFocus());
        press(enterButton(window), Qt::Key_Return);
    });
    EXPECT_EQ(window.VXObjDsp(user, password), 0);
    EXPECT_EQ(shown, "ABC1234567");
    EXPECT_EQ(mask, '*');
    EXPECT_EQ(user, 0);
    EXPECT_EQ(password, "ABC1234567");
    EXPECT_FALSE(window.isLoaded());
}

TEST(WSENHA2, EscAndASecondDisplayLeaveTheCallersValues) {
    test::WindowFixture f;
    WSENHA2 window;
    std::int16_t user = 7;
    std::string password = "old";
    std::int16_t secondUser = 3;
    std::string secondPassword = "other";
    whenWaiting([&] {
        typeInto(passwordField(window), "999");
        EXPECT_EQ(window.VXObjDsp(secondUser, secondPassword), 0);
        press(passwordField(window), Qt::Key_Escape);
    });
    EXPECT_EQ(window.VXObjDsp(user, password), 0);
    EXPECT_EQ(user, 7);
    EXPECT_EQ(password, "old");
    EXPECT_EQ(secondUser, 3);
    EXPECT_EQ(secondPassword, "other");
    EXPECT_FALSE(window.isLoaded());
}

}  // namespace
}  // namespace vx::windows

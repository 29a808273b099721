// The about window: when "Menu Fiscal" shows, what Enter, Esc and "Menu Fiscal" do, and the
// mouse pointer when "&Sobre" is chosen while the window is open.
#include "windows/wvxabout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "core/value_store.h"
#include "platform/ui/mouse_pointer.h"
#include "stock/pglobal.h"
#include "window_test_support.h"

namespace vx::windows {
namespace {

using test::WindowFixture;

// Presses `key` where the operator's keys go: the focused control of the window.
void press(WVXABOUT& window, int key) {
    // ASSERT_TRUE here only returns from this helper; the calling test step goes on.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused != nullptr && window.isAncestorOf(focused));
    test::press(focused, key);
}

// The module name the suite's other programs keep in the value store.
void setModule(const std::string& module) {
    // Only moduleName carries a chosen value; the other arguments are locals filled with fixed or
    // empty values.
    std::int16_t mode = 1;
    std::int16_t user = 0;
    std::string moduleName = module;
    std::string machine;
    std::string unused4;
    std::string unused5;
    stock::PGLOBAL(mode, user, moduleName, machine, unused4, unused5);
}

TEST(WVXABOUT, MenuFiscalShowsOnlyForTheFiscalModules) {
    struct Case {
        const char* module;
        bool visible;
    };
    // "VENTROPDV  " with trailing blanks still shows the button, while lower case and the empty
    // name do not.
    const Case cases[] = {
        {"VENTROAP", true},  {"VENTROPDV  ", true}, {"VENTROX", false},
        {"ventroap", false}, {"", false},
    };
    for (const Case& c : cases) {
        // A new fixture per case gives each display a fresh database and settings.
        WindowFixture f;
        setModule(c.module);
        WVXABOUT window;
        // Starts opposite to the expectation, so a step that never runs fails the check.
        bool visible = !c.visible;
        test::whenWaiting([&] {
            visible = window.findChild<QPushButton*>("Btn_menufiscal")->isVisible();
            press(window, Qt::Key_Escape);
        });
        window.VXObjDsp();
        EXPECT_EQ(visible, c.visible) << '"' << c.module << '"';
        EXPECT_FALSE(window.isLoaded());
        // Clears the stored module so it does not carry into the next case.
        core::ValueStoreRelease();
    }
}

TEST(WVXABOUT, EnterAndMenuFiscalKeepItOpenEscClosesIt) {
    WindowFixture f;
    setModule("VENTROAP");
    WVXABOUT window;
    // Registration lets routeCommand reach this window.
    f.form().registerWindow("WVXABOUT", &window);
    bool openAfterEnter = false;
    bool openAfterMenuFiscal = false;
    bool openAfterCommand = false;
    test::whenWaiting([&] {
        press(window, Qt::Key_Return);
        openAfterEnter = window.displayed();
        window.findChild<QPushButton*>("Btn_menufiscal")->click();
        openAfterMenuFiscal = window.displayed();
        f.form().routeCommand("btn_MenuFiscal");
        openAfterCommand = window.displayed();
        press(window, Qt::Key_Escape);
    });
    // Opens the window through the main form's command; the queued step runs inside its wait.
    f.form().routeCommand("Vx_about");
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(openAfterMenuFiscal);
    EXPECT_TRUE(openAfterCommand);
    EXPECT_FALSE(window.isLoaded());
    EXPECT_TRUE(f.boxes().shown().empty());
    core::ValueStoreRelease();
}

TEST(WVXABOUT, SobreWhileOpenLeavesNoHourglass) {
    WindowFixture f;
    f.form().setSavedPointer(platform::ui::kDefaultPointer);
    WVXABOUT window;
    f.form().registerWindow("WVXABOUT", &window);
    // Stays -1 if the queued step never runs.
    int pointerAfterSecondSobre = -1;
    test::whenWaiting([&] {
        f.form().routeCommand("Vx_about");  // the window is open already
        pointerAfterSecondSobre = platform::ui::screenMousePointer();
        press(window, Qt::Key_Escape);
    });
    f.form().routeCommand("Vx_about");
    EXPECT_EQ(pointerAfterSecondSobre, platform::ui::kDefaultPointer);
    EXPECT_FALSE(window.isLoaded());
}

}  // namespace
}  // namespace vx::windows

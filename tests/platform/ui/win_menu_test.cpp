/*
 * Tests a Win32-style menu API that keeps menus as integer handles and mirrors them into a
 * QMainWindow's QMenuBar and its QMenus. The fixture builds one bar of nested popups with
 * CreateWindowMenu, CreatePopupMenu, AppendMenuA and InsertMenuA, registers a command handler for
 * the window and calls DrawMenuBar. Each test then changes the menus through handles and checks
 * both what the handle calls read back and what Qt shows. Triggering a shown QAction plays the
 * user's choice, and the chosen identifiers reach the handler's vector in order. Failures answer
 * as the Windows calls do: a count of -1, kNoMenuItem, a 0 handle or false.
 */
#include "platform/ui/win_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace vx::platform::ui {
namespace {

// A main window with the bar "&Arquivo" (Novo 101, separator, Sair 102), "&Editar" (Copiar 201,
// submenu "&Mais" with Colar 301) and the carrier " " (element 901).
class WinMenuTest : public testing::Test {
protected:
    void SetUp() override {
        // The bar comes first because every popup below is attached to it or to a popup under it;
        // a fatal failure here skips the test body.
        bar = CreateWindowMenu(&window);
        ASSERT_NE(bar, 0u);
        file = CreatePopupMenu();
        edit = CreatePopupMenu();
        more = CreatePopupMenu();
        carrier = CreatePopupMenu();
        ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, file, "&Arquivo"));
        // The carrier is appended before Editar exists, so the insert by position 1 below must
        // slide Editar between Arquivo and the carrier, giving the order the tests read back.
        ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, carrier, " "));
        ASSERT_TRUE(InsertMenuA(bar, 1, MF_BYPOSITION | MF_POPUP, edit, "&Editar"));
        ASSERT_TRUE(AppendMenuA(file, MF_STRING, 101, "&Novo"));
        // A separator takes identifier 0 and empty text; GetMenuState later answers MF_SEPARATOR
        // for it and GetMenuStringA answers 0 characters.
        ASSERT_TRUE(AppendMenuA(file, MF_SEPARATOR, 0, ""));
        ASSERT_TRUE(AppendMenuA(file, MF_STRING, 102, "&Sair"));
        // The tab and accelerator stay in the stored text; GetMenuStringA and the QAction text
        // both give it back unchanged.
        ASSERT_TRUE(AppendMenuA(edit, MF_STRING, 201, "&Copiar\tCtrl+C"));
        ASSERT_TRUE(AppendMenuA(edit, MF_POPUP, more, "&Mais"));
        ASSERT_TRUE(AppendMenuA(more, MF_STRING, 301, "Co&lar"));
        ASSERT_TRUE(AppendMenuA(carrier, MF_STRING, 901, ""));
        // Records each chosen identifier in order; the tracked-popup test shows that the handler
        // belongs to one window.
        SetMenuCommandHandler(&window, [this](unsigned id) { chosen.push_back(id); });
        // With a bar in place this answers true, while a QMainWindow without one answers false.
        ASSERT_TRUE(DrawMenuBar(&window));
    }

    // The result is preset to "unset" so a call that leaves it untouched shows up; 256 is the
    // character cap, far above every text here.
    std::string text(MenuHandle menu, unsigned item, unsigned flags = MF_BYPOSITION) {
        std::string result = "unset";
        GetMenuStringA(menu, item, result, 256, flags);
        return result;
    }

    // The texts Qt shows in a menu (separators as "-").
    static std::vector<std::string> shown(const QWidget* view) {
        std::vector<std::string> texts;
        // Qt's actions of a menu or the bar in shown order; separators become "-" so they compare
        // with the expected lists.
        for (const QAction* action : view->actions()) {
            texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        }
        return texts;
    }

    // Positions here count Qt's bar, which lacks the maximised-child icon item, so they can differ
    // from handle positions on the bar.
    QMenu* shownMenu(int position) { return window.menuBar()->actions().at(position)->menu(); }

    QMainWindow window;
    // 0 is also the handle the API answers on failure, as CreateWindowMenu(nullptr) shows.
    MenuHandle bar = 0, file = 0, edit = 0, more = 0, carrier = 0;
    std::vector<unsigned> chosen;
};

TEST_F(WinMenuTest, ItemsAreReadBackByPositionAndShownByQt) {
    EXPECT_EQ(GetMenu(&window), bar);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(text(bar, 0), "&Arquivo");
    EXPECT_EQ(text(bar, 1), "&Editar");
    EXPECT_EQ(text(bar, 2), " ");
    EXPECT_EQ(GetSubMenu(bar, 1), edit);
    // A popup item has no command identifier, so GetMenuItemID answers kNoMenuItem, while
    // GetMenuState answers MF_POPUP for it.
    EXPECT_EQ(GetMenuItemID(bar, 1), kNoMenuItem);
    EXPECT_EQ(GetMenuItemID(file, 0), 101u);
    EXPECT_EQ(GetMenuItemID(file, 2), 102u);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), MF_POPUP);
    EXPECT_EQ(text(edit, 0), "&Copiar\tCtrl+C");

    // Qt shows the texts as stored, ampersands included, with the separator between Novo and Sair.
    EXPECT_EQ(shown(window.menuBar()), (std::vector<std::string>{"&Arquivo", "&Editar", " "}));
    EXPECT_EQ(shown(shownMenu(0)), (std::vector<std::string>{"&Novo", "-", "&Sair"}));
    EXPECT_EQ(shown(shownMenu(1)), (std::vector<std::string>{"&Copiar\tCtrl+C", "&Mais"}));
    EXPECT_EQ(shown(shownMenu(1)->actions().at(1)->menu()), std::vector<std::string>{"Co&lar"});
}

TEST_F(WinMenuTest, InsertByCommandGoesBeforeThatItemInItsSubmenu) {
    // By command the search starts at the bar and descends into submenus: 301 sits two levels down
    // in more, and the new item 302 lands before it, at position 0 there.
    ASSERT_TRUE(InsertMenuA(bar, 301, MF_BYCOMMAND, 302, "Apagar"));
    EXPECT_EQ(GetMenuItemCount(more), 2);
    EXPECT_EQ(GetMenuItemID(more, 0), 302u);
    // Past the end appends.
    ASSERT_TRUE(InsertMenuA(file, 99, MF_BYPOSITION, 103, "Fim"));
    EXPECT_EQ(GetMenuItemID(file, 3), 103u);
    // An identifier found nowhere under the bar makes the insert fail.
    EXPECT_FALSE(InsertMenuA(bar, 555, MF_BYCOMMAND, 1, "x"));
    EXPECT_EQ(shown(shownMenu(0)).back(), "Fim");
}

TEST_F(WinMenuTest, DeleteByPositionAndByCommandInSubmenus) {
    // Removes the separator, leaving Novo and Sair.
    ASSERT_TRUE(DeleteMenu(file, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(file), 2);
    // Deleting by command from the bar reaches the item in more, two levels down, and leaves more
    // empty but alive, counting 0 rather than -1.
    ASSERT_TRUE(DeleteMenu(bar, 301, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(more), 0);
    ASSERT_TRUE(DeleteMenu(bar, 102, MF_BYCOMMAND));
    EXPECT_EQ(shown(shownMenu(0)), std::vector<std::string>{"&Novo"});
    // The second delete of 102 fails because the item is gone; position 5 fails because file now
    // holds two items.
    EXPECT_FALSE(DeleteMenu(bar, 102, MF_BYCOMMAND));
    EXPECT_FALSE(DeleteMenu(file, 5, MF_BYPOSITION));
}

TEST_F(WinMenuTest, ASeparatorAnswersToTheIdentifierItWasMadeWith) {
    // The separator keeps identifier 302 but not its "-" text: it reads back empty, and deleting
    // by command still finds it.
    ASSERT_TRUE(AppendMenuA(more, MF_SEPARATOR, 302, "-"));
    EXPECT_EQ(GetMenuState(bar, 302, MF_BYCOMMAND), MF_SEPARATOR);
    EXPECT_EQ(text(more, 1), "");
    ASSERT_TRUE(DeleteMenu(bar, 302, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(more), 1);
}

TEST_F(WinMenuTest, DeletingAPopupDestroysItsSubmenus) {
    // Deleting the Editar item destroys edit and, below it, more: both handles then count -1.
    ASSERT_TRUE(DeleteMenu(bar, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(edit), -1);
    EXPECT_EQ(GetMenuItemCount(more), -1);
    EXPECT_EQ(shown(window.menuBar()), (std::vector<std::string>{"&Arquivo", " "}));
}

TEST_F(WinMenuTest, DestroyedSubmenuLeavesItsItemUntilDeletedByHandle) {
    // The menu-bar class destroys a submenu first, then deletes its item by the old handle.
    ASSERT_TRUE(DestroyMenu(more));
    // After DestroyMenu the item in edit keeps its text while GetSubMenu answers 0; the old handle
    // value, cast to an identifier, is what DeleteMenu by command matches. A second DestroyMenu
    // then fails because the handle is already gone.
    EXPECT_EQ(GetMenuItemCount(edit), 2);
    EXPECT_EQ(GetSubMenu(edit, 1), 0u);
    EXPECT_EQ(text(edit, 1), "&Mais");
    ASSERT_TRUE(DeleteMenu(edit, static_cast<unsigned>(more), MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(edit), 1);
    EXPECT_FALSE(DestroyMenu(more));
}

TEST_F(WinMenuTest, EnableAndCheckAnswerTheFormerState) {
    // Each call answers the state before it: this one sets grayed and disabled over enabled, the
    // next clears both, and the third sets MF_GRAYED alone, which is what GetMenuState reports
    // below.
    EXPECT_EQ(EnableMenuItem(bar, 102, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(bar, 102, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED | MF_DISABLED);
    EXPECT_EQ(EnableMenuItem(bar, 102, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    // Checking twice answers MF_UNCHECKED, then MF_CHECKED.
    EXPECT_EQ(CheckMenuItem(file, 0, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(file, 0, MF_BYPOSITION | MF_CHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(bar, 101, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuState(bar, 102, MF_BYCOMMAND), MF_GRAYED);
    // A top-level popup by position.
    EXPECT_EQ(EnableMenuItem(bar, 1, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);

    // In Qt the checked Novo stays enabled, the grayed Sair is disabled, and graying the Editar
    // popup by position disables its action on the bar.
    const QList<QAction*> actions = shownMenu(0)->actions();
    EXPECT_TRUE(actions.at(0)->isChecked());
    EXPECT_TRUE(actions.at(0)->isEnabled());
    EXPECT_FALSE(actions.at(2)->isChecked());
    EXPECT_FALSE(actions.at(2)->isEnabled());
    EXPECT_FALSE(window.menuBar()->actions().at(1)->isEnabled());
}

TEST_F(WinMenuTest, ModifyChangesTextAndStateInPlace) {
    // By command, Sair is rewritten in place at position 2 of file with the new text and the
    // checked state.
    ASSERT_TRUE(ModifyMenuA(bar, 102, MF_BYCOMMAND | MF_CHECKED, 102, "Sai&r já"));
    EXPECT_EQ(text(file, 2), "Sai&r já");
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), MF_CHECKED);
    // A popup renamed by position keeps its submenu.
    ASSERT_TRUE(ModifyMenuA(bar, 1, MF_BYPOSITION | MF_POPUP, edit, "E&dição"));
    // Passing the same handle with MF_POPUP keeps edit attached with both its items.
    EXPECT_EQ(GetSubMenu(bar, 1), edit);
    EXPECT_EQ(GetMenuItemCount(edit), 2);
    EXPECT_EQ(shown(window.menuBar()).at(1), "E&dição");
    EXPECT_EQ(shown(shownMenu(0)).back(), "Sai&r já");
    // Turned into a command, the item's submenu is destroyed, as Windows does.
    ASSERT_TRUE(ModifyMenuA(edit, 1, MF_BYPOSITION, 202, "Mais nada"));
    EXPECT_EQ(GetMenuItemCount(more), -1);
    // The item keeps position 1 and now answers identifier 202.
    EXPECT_EQ(GetMenuItemID(edit, 1), 202u);
}

TEST_F(WinMenuTest, MenuStringIsCutByCharacters) {
    std::string cut;
    // The cap counts characters with room for a terminator: cap 4 gives 3 characters, and the
    // answer is that count.
    EXPECT_EQ(GetMenuStringA(bar, 0, cut, 4, MF_BYPOSITION), 3);
    EXPECT_EQ(cut, "&Ar");
    ASSERT_TRUE(ModifyMenuA(bar, 0, MF_BYPOSITION | MF_POPUP, file, "&Ações"));
    // With non-ASCII letters the cut still falls on characters: "&Aç" is three characters, not
    // three bytes.
    EXPECT_EQ(GetMenuStringA(bar, 0, cut, 4, MF_BYPOSITION), 3);
    EXPECT_EQ(cut, "&Aç");
    // Cap 0 answers the full length in characters, 6 for "&Ações".
    EXPECT_EQ(GetMenuStringA(bar, 0, cut, 0, MF_BYPOSITION), 6);
    // A separator has no text: the answer is 0 and the output is cleared.
    EXPECT_EQ(GetMenuStringA(file, 1, cut, 256, MF_BYPOSITION), 0);
    EXPECT_EQ(cut, "");
}

TEST_F(WinMenuTest, MaximisedChildIconItemShiftsPositionsByOne) {
    // Puts an icon item at position 0 of the bar's handle view, so every top-level handle position
    // moves up by one.
    setMaximisedChildItem(&window, true);
    EXPECT_EQ(GetMenuItemCount(bar), 4);
    std::string first = "unset";
    // The icon item has no text, no submenu and no identifier, and it can be neither deleted nor
    // enabled.
    EXPECT_EQ(GetMenuStringA(bar, 0, first, 256, MF_BYPOSITION), 0);
    EXPECT_EQ(first, "");
    EXPECT_EQ(text(bar, 1), "&Arquivo");
    EXPECT_EQ(text(bar, 3), " ");
    EXPECT_EQ(GetSubMenu(bar, 2), edit);
    EXPECT_EQ(GetSubMenu(bar, 0), 0u);
    EXPECT_EQ(GetMenuItemID(bar, 0), kNoMenuItem);
    EXPECT_FALSE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_EQ(EnableMenuItem(bar, 0, MF_BYPOSITION | MF_GRAYED), kNoMenuItem);
    // A top-level menu is inserted before the carrier at its shifted position.
    const MenuHandle view = CreatePopupMenu();
    // Position 3 is counted with the icon item, so the new menu goes after Editar and before the
    // carrier.
    ASSERT_TRUE(InsertMenuA(bar, 3, MF_BYPOSITION | MF_POPUP, view, "&Visualizar"));
    EXPECT_EQ(text(bar, 3), "&Visualizar");
    EXPECT_EQ(text(bar, 4), " ");
    // Position 2 is now Editar; deleting it destroys edit as usual.
    ASSERT_TRUE(DeleteMenu(bar, 2, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(edit), -1);
    // The icon item is not a menu of the bar's own: Qt shows only the real ones.
    EXPECT_EQ(shown(window.menuBar()), (std::vector<std::string>{"&Arquivo", "&Visualizar", " "}));

    // Removing the icon item brings positions back, with Arquivo at 0 again.
    setMaximisedChildItem(&window, false);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(text(bar, 0), "&Arquivo");
}

TEST_F(WinMenuTest, ChoosingACommandReachesTheWindowsHandler) {
    // Triggering Sair in file and Colar two levels down sends 102, then 301, to the window's
    // handler.
    shownMenu(0)->actions().at(2)->trigger();
    shownMenu(1)->actions().at(1)->menu()->actions().at(0)->trigger();
    EXPECT_EQ(chosen, (std::vector<unsigned>{102, 301}));
}

TEST_F(WinMenuTest, ACheckMarkFollowsTheProgramNotTheClick) {
    ASSERT_EQ(CheckMenuItem(bar, 101, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    shownMenu(0)->actions().at(0)->trigger();
    EXPECT_EQ(chosen, std::vector<unsigned>{101});
    // Qt's action and GetMenuState both still report checked after the trigger, so the click did
    // not toggle the mark.
    EXPECT_TRUE(shownMenu(0)->actions().at(0)->isChecked());
    EXPECT_EQ(GetMenuState(file, 0, MF_BYPOSITION), MF_CHECKED);
}

TEST_F(WinMenuTest, TrackedPopupSendsTheChosenCommandToItsWindow) {
    QMainWindow other;
    std::vector<unsigned> otherChosen;
    SetMenuCommandHandler(&other, [&](unsigned id) { otherChosen.push_back(id); });
    QPoint at;
    // The runner replaces showing the menu: it records the point it gets and triggers the first
    // action, Novo.
    setPopupMenuRunner([&](QMenu& menu, int x, int y) {
        at = QPoint(x, y);
        menu.actions().at(0)->trigger();
    });
    // A submenu of the bar tracked for another window reports to that window.
    EXPECT_NE(TrackPopupMenu(file, TPM_RIGHTBUTTON, 30, 40, &other), 0);
    // Clears the runner so later tests do not call this one, whose references to locals die with
    // this test.
    setPopupMenuRunner({});
    // The coordinates reach the runner unchanged, and 101 goes to other's handler, none to
    // window's.
    EXPECT_EQ(at, QPoint(30, 40));
    EXPECT_EQ(otherChosen, std::vector<unsigned>{101});
    EXPECT_TRUE(chosen.empty());
}

TEST_F(WinMenuTest, OnlyOnePopupIsTrackedAtATime) {
    int nested = -1;
    setPopupMenuRunner(
        [&](QMenu&, int, int) { nested = TrackPopupMenu(edit, TPM_RIGHTBUTTON, 0, 0, &window); });
    // The runner tries a second TrackPopupMenu while the first is still running; that nested call
    // answers 0 and the outer one answers nonzero.
    EXPECT_NE(TrackPopupMenu(file, TPM_RIGHTBUTTON, 0, 0, &window), 0);
    setPopupMenuRunner({});
    EXPECT_EQ(nested, 0);
}

TEST_F(WinMenuTest, AMenuCannotBeAttachedTwiceOrInsideItself) {
    // edit already holds more, so edit inside more would make a cycle; more inside itself is
    // refused alike, more already has a parent in edit, the bar cannot be a popup and 12345 is no
    // menu. Each fails and file keeps its three items.
    EXPECT_FALSE(AppendMenuA(more, MF_POPUP, edit, "ciclo"));
    EXPECT_FALSE(AppendMenuA(more, MF_POPUP, more, "si mesmo"));
    EXPECT_FALSE(AppendMenuA(file, MF_POPUP, more, "de novo"));
    EXPECT_FALSE(AppendMenuA(file, MF_POPUP, bar, "barra"));
    EXPECT_FALSE(AppendMenuA(file, MF_POPUP, 12345, "nenhum"));
    EXPECT_EQ(GetMenuItemCount(file), 3);
}

TEST_F(WinMenuTest, ANewMenuBarReplacesTheOldOne) {
    // A second bar for the same window destroys the first with its popups and empties Qt's bar.
    const MenuHandle second = CreateWindowMenu(&window);
    EXPECT_NE(second, bar);
    EXPECT_EQ(GetMenu(&window), second);
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_EQ(GetMenuItemCount(file), -1);
    EXPECT_TRUE(window.menuBar()->actions().isEmpty());
}

TEST(WinMenu, InvalidHandlesAndPositionsAnswerAsWindowsDoes) {
    // 0x7777 is a handle never created; popup is created but left empty and unattached.
    const MenuHandle bogus = 0x7777;
    const MenuHandle popup = CreatePopupMenu();
    std::string text = "unset";
    EXPECT_EQ(GetMenuItemCount(bogus), -1);
    EXPECT_EQ(GetMenuItemID(bogus, 0), kNoMenuItem);
    // A negative position, or one past the end, answers kNoMenuItem just as a bad handle does.
    EXPECT_EQ(GetMenuItemID(popup, -1), kNoMenuItem);
    EXPECT_EQ(GetMenuItemID(popup, 0), kNoMenuItem);
    EXPECT_EQ(GetSubMenu(bogus, 0), 0u);
    // A failed GetMenuStringA still clears the output to empty.
    EXPECT_EQ(GetMenuStringA(bogus, 0, text, 256, MF_BYPOSITION), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(GetMenuState(popup, 0, MF_BYPOSITION), kNoMenuItem);
    EXPECT_EQ(CheckMenuItem(bogus, 0, MF_BYPOSITION), kNoMenuItem);
    EXPECT_EQ(EnableMenuItem(popup, 7, MF_BYCOMMAND), kNoMenuItem);
    EXPECT_FALSE(InsertMenuA(bogus, 0, MF_BYPOSITION, 1, "x"));
    EXPECT_FALSE(AppendMenuA(bogus, 0, 1, "x"));
    EXPECT_FALSE(ModifyMenuA(popup, 0, MF_BYPOSITION, 1, "x"));
    EXPECT_FALSE(DeleteMenu(popup, 0, MF_BYPOSITION));
    EXPECT_FALSE(DestroyMenu(bogus));
    EXPECT_FALSE(DestroyMenu(0));

    QMainWindow window;
    QWidget plain;
    // A window without a bar answers 0, and DrawMenuBar answers false for it.
    EXPECT_EQ(GetMenu(&window), 0u);
    EXPECT_FALSE(DrawMenuBar(&window));
    // A plain QWidget and nullptr both answer 0.
    EXPECT_EQ(CreateWindowMenu(&plain), 0u);
    EXPECT_EQ(CreateWindowMenu(nullptr), 0u);
    // TrackPopupMenu answers 0 for a bad handle, for a null window and for a bar handle.
    EXPECT_EQ(TrackPopupMenu(bogus, TPM_RIGHTBUTTON, 0, 0, &window), 0);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 0, 0, nullptr), 0);
    const MenuHandle bar = CreateWindowMenu(&window);
    EXPECT_EQ(TrackPopupMenu(bar, TPM_RIGHTBUTTON, 0, 0, &window), 0);
    // The unattached popup is still alive and can be destroyed.
    EXPECT_TRUE(DestroyMenu(popup));
}

TEST(WinMenu, AWindowsMenuGoesWithTheWindow) {
    MenuHandle bar = 0;
    MenuHandle popup = CreatePopupMenu();
    {
        auto window = std::make_unique<QMainWindow>();
        // The bar belongs to the window: when the unique_ptr deletes the window at the end of the
        // block, the bar and the popup attached to it are destroyed too, and both handles count
        // -1.
        bar = CreateWindowMenu(window.get());
        ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, popup, "&Arquivo"));
    }
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_EQ(GetMenuItemCount(popup), -1);
}

}  // namespace
}  // namespace vx::platform::ui

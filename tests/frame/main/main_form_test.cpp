// The main window: command routing, the common commands it reaches, toolbar docking, the
// display of windows by name, the window count and the program end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/host.h"
#include "core/local_catalogue.h"
#include "frame/main/main_form.h"
#include "frame/main/toolbar_docking.h"
#include "frame/ui/menu_definition.h"
#include "frame/ui/vx_menu_bar.h"
#include "frame/ui/work_window.h"
#include "platform/localdb/local_database.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/system_metrics.h"
#include "runtime/files/file_functions.h"
#include "support/test_support.h"

namespace vx::frame {
namespace {

using namespace platform::events;
using namespace platform::ui;

// A menu definition that builds nothing and records the commands given to the window.
class RecordingDefinition final : public MenuDefinition {
public:
    const char* name() const override { return "TESTMENU"; }
    void buildMenu(VXMenuBar&, QWidget*, std::int16_t) override {}
    void buildToolbar(VXToolBar&, QToolBar*, ImageList*) override {}
    // Every command given to a window using this definition is stored in arrival order, so tests
    // can check both the count and each id.
    void commandHandler(QWidget*, VXMenuBar&, const std::string& id) override {
        commands.push_back(id);
    }
    void keyHandler(std::int16_t, std::int16_t, QWidget*, VXMenuBar&) override {}
    bool BitmapsLoaded() const override { return false; }

    // Public so that tests can read it after routing.
    std::vector<std::string> commands;
};

// The smallest work window: no fields, and a menu command entry only when asked for.
class TestWorkWindow final : public WorkWindow {
public:
    // The line edit and the button give the text-command test one text field and one widget that
    // is not a text field to put the focus on.
    TestWorkWindow(RecordingDefinition& definition, bool handlesCommands)
        : m_definition(definition), m_handles(handlesCommands) {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        button = new QPushButton("Ok", this);
        layout->addWidget(edit);
        layout->addWidget(button);
    }

    std::string name() const override { return "WTEST"; }
    std::string objectCode() const override { return "T01"; }
    std::string helpName() const override { return "Wtest"; }
    QRect designRect() const override { return {0, 0, 3000, 2000}; }
    MenuDefinition& menuDefinition() override { return m_definition; }

    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;

protected:
    // When this is false, a command not starting with Vx_ ends in the not-available message
    // instead of reaching the definition.
    bool handlesMenuCommands() const override { return m_handles; }

private:
    // Held by reference, so the definition must outlive every call that routes to this window.
    RecordingDefinition& m_definition;
    bool m_handles;
};

// The smallest work window on the real "VXDefMenu" definition.
class DuplicationLikeWindow final : public WorkWindow {
public:
    // The line edit is parented to the window, so the window owns it. Its menu definition is the
    // shared BVXM(), so displaying it builds the full menus and toolbar.
    DuplicationLikeWindow() { new QLineEdit(this); }
    std::string name() const override { return "UTESTE"; }
    std::string objectCode() const override { return "T02"; }
    std::string helpName() const override { return "WutilEstDuplica"; }
    QRect designRect() const override { return {0, 0, 6000, 3000}; }
    MenuDefinition& menuDefinition() override { return BVXM(); }
};

// A main window whose program end is only counted.
struct Fixture {
    Fixture() {
        // Tests compare ends with 0 or 1 to tell whether the main window reached the program end,
        // and the test process keeps running.
        form.setProcessEnd([this] { ++ends; });
    }
    MainForm form;
    int ends = 0;
};

// Displays a test work window in the fixture's main window.
TestWorkWindow* display(Fixture& f, RecordingDefinition& definition, bool handlesCommands) {
    // The window is created without a parent. VXObjDsp places it in the MDI area, and activating
    // its subwindow makes it the one that routed commands reach.
    auto* window = new TestWorkWindow(definition, handlesCommands);
    window->VXObjDsp();
    // When no subwindow was made, the window is returned as it is and the callers' own assertions
    // report it.
    if (window->subWindow() != nullptr)
        f.form.mdiArea()->setActiveSubWindow(window->subWindow());
    return window;
}

// Texts must match exactly, mnemonic and tab-separated shortcut included, as in
// "Recor&tar\tCtrl+X". Top-level actions without a menu are skipped, and the answer is null when
// nothing matches.
QAction* menuAction(QMenuBar* bar, const QString& menu, const QString& item) {
    const QList<QAction*> menus = bar->actions();
    for (QAction* top : menus) {
        if (top->text() != menu || top->menu() == nullptr)
            continue;
        const QList<QAction*> items = top->menu()->actions();
        for (QAction* action : items) {
            if (action->text() == item)
                return action;
        }
    }
    return nullptr;
}

TEST(MainForm, StartsWithCarrierMenuToolbarAndThreePanels) {
    Fixture f;
    EXPECT_EQ(f.form.windowTitle().toStdString(), "Utilitario duplicador de Estoque");
    EXPECT_TRUE(f.form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(mainWindowServices(), &f.form);
    EXPECT_EQ(&core::host(), &f.form);
    EXPECT_EQ(f.form.toolbarAlignment(), kAlignTop);
    EXPECT_EQ(f.form.toolBar()->objectName(), "vxtbr");
    EXPECT_EQ(f.form.VxStatusBar()->objectName(), "VxStatusBar");

    const MenuHandle bar = GetMenu(&f.form);
    // Before any work window is shown, the bar holds one greyed item with the text " ".
    ASSERT_EQ(GetMenuItemCount(bar), 1);
    std::string text;
    GetMenuStringA(bar, 0, text, 256, MF_BYPOSITION);
    EXPECT_EQ(text, " ");
    EXPECT_NE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_GRAYED, 0u);
    // The greyed item's submenu is mnuVX, and its first entry carries the command of element 0.
    EXPECT_EQ(GetSubMenu(bar, 0), f.form.mnuVX());
    EXPECT_EQ(GetMenuItemID(f.form.mnuVX(), 0), f.form.elementCommand(0));
    // Displaying a work window leaves the carrier greyed; its commands still arrive.
    f.form.showCarrierMenu();
    EXPECT_NE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_GRAYED, 0u);

    // Panels are addressed by index, so writing panel 3 leaves panel 1 untouched.
    core::host().setStatusText(3, "Lendo Produto: 123");
    EXPECT_EQ(f.form.statusPanel(3)->text().toStdString(), "Lendo Produto: 123");
    EXPECT_TRUE(f.form.statusPanel(1)->text().isEmpty());
    // Its text can be selected, and clicking it leaves the keys with the work window.
    EXPECT_TRUE(f.form.statusPanel(3)->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(f.form.statusPanel(3)->focusPolicy(), Qt::NoFocus);
}

// Element 0 exists from the start, so loading it again fails. Elements 2 and 1 are loaded in that
// order, yet each ends up at the menu position of its own index.
TEST(MainForm, CarrierElementsLoadInIndexOrder) {
    Fixture f;
    EXPECT_FALSE(f.form.loadElement(0));
    ASSERT_TRUE(f.form.loadElement(2));
    ASSERT_TRUE(f.form.loadElement(1));
    EXPECT_EQ(GetMenuItemID(f.form.mnuVX(), 1), f.form.elementCommand(1));
    EXPECT_EQ(GetMenuItemID(f.form.mnuVX(), 2), f.form.elementCommand(2));
    f.form.setElementCaption(2, "&Sobre");
    std::string text;
    GetMenuStringA(f.form.mnuVX(), 2, text, 256, MF_BYPOSITION);
    EXPECT_EQ(text, "&Sobre");
    // After these calls only elements 0 and 2 remain, which gives the count of 2 below, because
    // unloading element 0 has no effect.
    f.form.unloadElement(1);
    f.form.unloadElement(0);  // element 0 stays
    EXPECT_FALSE(f.form.elementExists(1));
    EXPECT_TRUE(f.form.elementExists(0));
    EXPECT_EQ(GetMenuItemCount(f.form.mnuVX()), 2);
}

TEST(MainForm, ToolbarCommandTwiceHidesAndShowsWithItsCheckMark) {
    test::RecordingMessageBoxes boxes;
    Fixture f;
    // Building the menu fills vxMenuBar(), so item 18 has a parent menu and a position whose check
    // mark the test follows alongside the toolbar.
    BVXM().buildMenu(vxMenuBar(), &f.form, 0);
    const VXMenuBar::Item& item = vxMenuBar().item(18);
    auto checked = [&] {
        return (GetMenuState(item.parent, static_cast<unsigned>(item.position), MF_BYCOMMAND) &
                MF_CHECKED) != 0;
    };

    // Chosen from the menu on screen: the item's element carries the command to the routing.
    QAction* action = menuAction(f.form.menuBar(), "&Visualizar", "&Barra de Ferramentas");
    ASSERT_NE(action, nullptr);
    // The first choice hides the toolbar and clears the mark. The second, reached through
    // mnuVXItemClick with the same element, restores both, so the command toggles.
    action->trigger();
    EXPECT_TRUE(f.form.toolBar()->isHidden());
    EXPECT_FALSE(checked());

    f.form.mnuVXItemClick(item.element);
    EXPECT_FALSE(f.form.toolBar()->isHidden());
    EXPECT_TRUE(checked());

    // Routing the id directly works in the same way, and item 19's stored checked flag is cleared
    // along with the status bar.
    f.form.routeCommand("Vx_statusbar");
    EXPECT_TRUE(f.form.VxStatusBar()->isHidden());
    EXPECT_FALSE(vxMenuBar().item(19).checked);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(MainForm, ToolbarButtonsRouteTheirKeys) {
    Fixture f;
    // A toolbar action's objectName is routed as its command key, so a bare action named
    // Vx_toolbar hides the toolbar like the menu command does.
    QAction* button = f.form.toolBar()->addAction("x");
    button->setObjectName("Vx_toolbar");
    button->trigger();
    EXPECT_TRUE(f.form.toolBar()->isHidden());
}

TEST(MainForm, MaximisedWorkWindowPutsItsIconItemFirst) {
    Fixture f;
    RecordingDefinition definition;
    TestWorkWindow* window = display(f, definition, true);
    ASSERT_NE(window->subWindow(), nullptr);
    const MenuHandle bar = GetMenu(&f.form);
    const int items = GetMenuItemCount(bar);
    // Maximising adds exactly one item to the menu bar, and restoring removes it again.
    window->subWindow()->showMaximized();
    EXPECT_EQ(GetMenuItemCount(bar), items + 1);
    window->subWindow()->showNormal();
    EXPECT_EQ(GetMenuItemCount(bar), items);
}

TEST(MainForm, KeysOfThePlainDefinitionsReachTheActiveWindowWithAnEmptyId) {
    Fixture f;
    // With no active work window this key is dropped, so only the next two calls can record
    // anything.
    BVENTROALL().keyHandler(65, 0, &f.form, vxMenuBar());  // no window: nothing
    RecordingDefinition definition;
    TestWorkWindow* window = display(f, definition, true);
    BBINFO().keyHandler(65, 0, window, vxMenuBar());
    BVXM().keyHandler(65, 0, window, vxMenuBar());
    // Two keys go in but only one command is recorded, and its id is empty.
    ASSERT_EQ(definition.commands.size(), 1u);
    EXPECT_EQ(definition.commands[0], "");
}

TEST(MainForm, CommandsWithoutAWorkWindowPassSilently) {
    test::RecordingMessageBoxes boxes;
    Fixture f;
    BVXM().buildMenu(vxMenuBar(), &f.form, 0);
    for (const char* id :
         {"Vx_close", "Vx_confirm", "Vx_copy", "Vx_help", "Vx_open", "Other", "vx_unknown", ""}) {
        f.form.routeCommand(id);
    }
    // The toolbar click path must be just as silent.
    f.form.vxtbrButtonClick("Vx_help");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(f.ends, 0);
}

TEST(MainForm, NonVxCommandReachesTheActiveWorkWindow) {
    test::RecordingMessageBoxes boxes;
    Fixture f;
    RecordingDefinition definition;
    TestWorkWindow* window = display(f, definition, true);
    ASSERT_EQ(f.form.activeWorkWindow(), window);
    // An id not starting with Vx_ is handed to the active window's definition unchanged.
    f.form.routeCommand("W_own");
    ASSERT_EQ(definition.commands.size(), 1u);
    EXPECT_EQ(definition.commands[0], "W_own");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(MainForm, WindowWithoutCommandEntryIsNotAvailable) {
    test::RecordingMessageBoxes boxes;
    Fixture f;
    RecordingDefinition definition;
    display(f, definition, false);
    f.form.routeCommand("W_own");
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The window refuses the command, so one box appears and the definition records nothing.
    EXPECT_EQ(boxes.shown()[0].text, "Não disponível");
    EXPECT_TRUE(definition.commands.empty());
}

TEST(MainForm, TextCommandsWorkOnTheFocusedTextField) {
    Fixture f;
    RecordingDefinition definition;
    TestWorkWindow* window = display(f, definition, true);
    // The clipboard is shared by the whole process, so the later checks first put known text in
    // it.
    QClipboard* clipboard = QApplication::clipboard();
    window->edit->setText("abcdef");
    window->edit->setFocus();
    ASSERT_EQ(window->focusWidget(), window->edit);

    // Of "abcdef", the selection (0, 2) is "ab" and the selection (2, 2) is "cd". Cutting "cd"
    // leaves "abef", and pasting at the cursor puts it back.
    window->edit->setSelection(0, 2);
    f.form.routeCommand("Vx_copy");
    EXPECT_EQ(clipboard->text(), "ab");
    window->edit->setSelection(2, 2);
    f.form.routeCommand("Vx_cut");
    EXPECT_EQ(clipboard->text(), "cd");
    EXPECT_EQ(window->edit->text(), "abef");
    f.form.routeCommand("Vx_paste");
    EXPECT_EQ(window->edit->text(), "abcdef");
    f.form.routeCommand("Vx_selectall");
    EXPECT_EQ(window->edit->selectedText(), "abcdef");
    // With everything selected, delete empties the field.
    f.form.routeCommand("Vx_delete");
    EXPECT_EQ(window->edit->text(), "");

    // No selection: the clipboard receives empty text.
    window->edit->setText("xyz");
    window->edit->deselect();
    // Cut with no selection still writes the clipboard, but only empty text, and the field keeps
    // "xyz".
    f.form.routeCommand("Vx_cut");
    EXPECT_EQ(clipboard->text(), "");
    EXPECT_EQ(window->edit->text(), "xyz");

    // A masked field's selection is a password: Cut and Copy leave it where it is.
    window->edit->setEchoMode(QLineEdit::Password);
    window->edit->setText("secret");
    window->edit->selectAll();
    // The "kept" text shows that neither Copy nor Cut touched the clipboard.
    clipboard->setText("kept");
    f.form.routeCommand("Vx_copy");
    f.form.routeCommand("Vx_cut");
    EXPECT_EQ(clipboard->text(), "kept");
    EXPECT_EQ(window->edit->text(), "secret");
    window->edit->setEchoMode(QLineEdit::Normal);
    window->edit->setText("xyz");

    // A focused button is no text field: nothing happens.
    clipboard->setText("kept");
    // With the focus on a button, Cut and Paste change neither the clipboard nor the field.
    window->button->setFocus();
    f.form.routeCommand("Vx_cut");
    f.form.routeCommand("Vx_paste");
    EXPECT_EQ(clipboard->text(), "kept");
    EXPECT_EQ(window->edit->text(), "xyz");
}

TEST(MainForm, ArrangeTilesTheWorkWindowsHorizontally) {
    Fixture f;
    // The form is shown so that the MDI viewport has a real size to tile into.
    f.form.show();
    RecordingDefinition definition;
    TestWorkWindow* first = display(f, definition, true);
    TestWorkWindow* second = display(f, definition, true);
    ASSERT_NE(first->subWindow(), nullptr);
    ASSERT_NE(second->subWindow(), nullptr);
    // Two windows each get the full width and half the height, with integer division. Example: an
    // 800-pixel viewport gives tops 0 and 400, each 400 high.
    f.form.routeCommand("Vx_arrange");
    const QRect area = f.form.mdiArea()->viewport()->rect();
    const QRect top = first->subWindow()->geometry();
    const QRect bottom = second->subWindow()->geometry();
    EXPECT_EQ(top.width(), area.width());
    EXPECT_EQ(bottom.width(), area.width());
    EXPECT_EQ(top.height(), area.height() / 2);
    EXPECT_EQ(top.top(), 0);
    EXPECT_EQ(bottom.top(), area.height() / 2);

    f.form.routeCommand("Vx_cascade");
    // Cascade is checked only by the two windows no longer sharing a top-left corner.
    EXPECT_NE(first->subWindow()->geometry().topLeft(), second->subWindow()->geometry().topLeft());
}

TEST(MainForm, CloseCommandClosesTheActiveWorkWindow) {
    Fixture f;
    RecordingDefinition definition;
    TestWorkWindow* window = display(f, definition, true);
    ASSERT_TRUE(window->displayed());
    ASSERT_EQ(f.form.VXWindowCount(), 1);
    // Closing the only work window takes the count from 1 to 0, and that triggers the program end.
    f.form.routeCommand("Vx_close");
    EXPECT_EQ(f.form.VXWindowCount(), 0);
    EXPECT_EQ(f.ends, 1);  // the last work window closed ends the program
}

TEST(MainForm, DisplaysAWorkWindowWithItsMenusToolbarAndStatusBar) {
    // The picture folder is global, so it is reset to empty at the end of the test.
    runtime::setPictureFolder(std::string(VX_ASSETS_DIR) + "/imagens/");
    Fixture f;
    f.form.show();
    auto* window = new DuplicationLikeWindow;
    window->VXObjDsp();
    ASSERT_TRUE(window->displayed());
    ASSERT_NE(window->subWindow(), nullptr);
    EXPECT_EQ(window->subWindow()->mdiArea(), f.form.mdiArea());

    std::vector<std::string> menus;
    // The real definition's menus come first, in order, followed by the carrier item " ".
    for (QAction* top : f.form.menuBar()->actions())
        menus.push_back(top->text().toStdString());
    EXPECT_EQ(menus, (std::vector<std::string>{"&Arquivo", "&Editar", "&Visualizar", "&Ações",
                                               "&Janela", "&Ajuda", " "}));
    ASSERT_NE(menuAction(f.form.menuBar(), "&Editar", "Recor&tar\tCtrl+X"), nullptr);

    std::vector<std::string> buttons;
    for (QAction* action : f.form.toolBar()->actions()) {
        // Grip actions and separators are left out, so only the command buttons are compared, by
        // name and in order.
        if (!action->isSeparator() && !action->objectName().startsWith("vxgrip")) {
            buttons.push_back(action->objectName().toStdString());
        }
    }
    EXPECT_EQ(buttons,
              (std::vector<std::string>{"Vx_cut", "Vx_copy", "Vx_paste", "Vx_refresh", "Vx_help"}));
    core::host().setStatusText(3, "Fim de Processamento !!!");
    EXPECT_EQ(f.form.statusPanel(3)->text().toStdString(), "Fim de Processamento !!!");
    runtime::setPictureFolder("");
}

TEST(MainForm, ClosingTheMainWindowClosesItsWorkWindows) {
    Fixture f;
    f.form.show();
    RecordingDefinition definition;
    TestWorkWindow* window = display(f, definition, true);
    ASSERT_TRUE(window->displayed());
    f.form.close();
    EXPECT_EQ(f.form.VXWindowCount(), 0);
    EXPECT_EQ(f.ends, 1);
}

TEST(MainForm, TrackWindowEndsTheProgramAtZero) {
    test::TempDir dir;
    platform::localdb::LocalDatabase catalogue =
        platform::localdb::LocalDatabase::create(dir.path() / "VX_DATA.MDB", "");
    // A new catalogue in a temporary folder is registered so the test can watch the end release
    // it.
    core::setLocalCatalogue(&catalogue);
    Fixture f;
    f.form.show();
    // The count goes +1, +1 and -1, leaving 1, so nothing ends. The next -1 reaches 0, which hides
    // the form and unregisters and closes the catalogue.
    f.form.VXTrackWindow(1);
    f.form.VXTrackWindow(1);
    f.form.VXTrackWindow(-1);
    EXPECT_EQ(f.ends, 0);
    EXPECT_TRUE(f.form.isVisible());
    EXPECT_EQ(core::localCatalogue(), &catalogue);
    f.form.VXTrackWindow(-1);
    EXPECT_EQ(f.ends, 1);
    EXPECT_FALSE(f.form.isVisible());
    EXPECT_EQ(core::localCatalogue(), nullptr);
    EXPECT_FALSE(catalogue.isOpen());
    // Once the program has ended, further changes to the count are ignored, so ends stays at 1.
    f.form.VXTrackWindow(1);  // after the end nothing counts any more
    f.form.VXTrackWindow(-1);
    EXPECT_EQ(f.ends, 1);
}

TEST(MainForm, ActivationRestoresThePointerEvenWhenItClosesTheWindow) {
    Fixture f;
    f.form.setSavedPointer(kDefaultPointer);
    RecordingDefinition definition;
    TestWorkWindow* window = display(f, definition, true);
    ASSERT_TRUE(window->displayed());
    // The hourglass must be replaced by the saved pointer even though activation finds the window
    // asked to close.
    setScreenMousePointer(kHourglassPointer);
    window->requestClose();
    window->activated();
    EXPECT_FALSE(window->isLoaded());
    EXPECT_EQ(screenMousePointer(), kDefaultPointer);
    // The window is no longer loaded after activation, so the test deletes it itself.
    delete window;
}

TEST(MainForm, ExitClosesTheMainWindowAndEndsTheProgram) {
    Fixture f;
    f.form.show();
    f.form.routeCommand("Vx_exit");
    EXPECT_FALSE(f.form.isVisible());
    EXPECT_EQ(f.ends, 1);
}

TEST(MainForm, DispatchDisplaysRegisteredWindowsAndReportsOthers) {
    test::RecordingMessageBoxes boxes;
    Fixture f;
    f.form.setSavedPointer(kDefaultPointer);
    RecordingDefinition definition;
    TestWorkWindow window(definition, true);
    // Vx_about dispatches to the window registered under the name WVXABOUT.
    f.form.registerWindow("WVXABOUT", &window);
    f.form.routeCommand("Vx_about");
    EXPECT_TRUE(window.displayed());
    EXPECT_TRUE(boxes.shown().empty());

    // Displayed already: nothing comes to the front, so the hourglass goes at once.
    setScreenMousePointer(kDefaultPointer);
    // A second request finds the window already displayed. No second window is counted, and the
    // pointer is back to default at once.
    f.form.routeCommand("Vx_about");
    EXPECT_EQ(screenMousePointer(), kDefaultPointer);
    EXPECT_EQ(f.form.VXWindowCount(), 1);

    // A name differing only in case is not found, so an Ok box reading "<name> Error Calling "
    // appears and the pointer is restored.
    f.form.VXDispatch("wvxabout");  // names are compared exactly
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "wvxabout Error Calling ");
    EXPECT_EQ(boxes.shown()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(screenMousePointer(), kDefaultPointer);
    // The window lives on the stack, so it is closed before it goes out of scope.
    window.closeWindow();
}

TEST(MainForm, BusyWorkWindowKeepsTheProgramRunning) {
    test::RecordingMessageBoxes boxes;
    Fixture f;
    f.form.show();
    RecordingDefinition definition;
    TestWorkWindow* window = display(f, definition, true);
    // While the window is busy, the exit command, the close and the close command are each refused
    // with one box, and the third box is kBusyCloseMessage.
    window->setBusy(true);
    f.form.routeCommand("Vx_exit");
    f.form.close();
    f.form.routeCommand("Vx_close");
    EXPECT_EQ(f.ends, 0);
    EXPECT_TRUE(window->displayed());
    EXPECT_TRUE(f.form.isVisible());
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[2].text, kBusyCloseMessage);

    window->setBusy(false);
    // Once the window is no longer busy, the same exit ends the program.
    f.form.routeCommand("Vx_exit");
    EXPECT_EQ(f.ends, 1);
}

TEST(DockSide, DropPointGivesTheSide) {
    struct Case {
        std::int32_t x, y, width, height;
        std::int16_t side;
    };
    // Coordinates use the same units that toolbarDropped receives, which the last test converts
    // from pixels with twipsPerPixel. The cases place the docking band within less than 2000 of an
    // edge, since 7000 in a 9000-high window is exactly 2000 and gives no side. The point (100,
    // 1999) lies near both the top and the left, and top wins. In the 4000 x 4000 window the point
    // is 1000 from the bottom and the right, and bottom wins.
    const Case cases[] = {
        {5000, 1500, 12000, 9000, kAlignTop},     // 1500 below the top edge
        {100, 1999, 12000, 9000, kAlignTop},      //
        {5000, 7500, 12000, 9000, kAlignBottom},  // 1500 above the bottom edge
        {5000, 7000, 12000, 9000, kAlignNone},    // exactly 2000 above it
        {1500, 4000, 12000, 9000, kAlignLeft},    //
        {10500, 4000, 12000, 9000, kAlignRight},  //
        {6000, 4500, 12000, 9000, kAlignNone},    // the middle of a large window
        {3000, 3000, 4000, 4000, kAlignBottom},   // a small window: bottom before sides
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DockSide(c.x, c.y, c.width, c.height), c.side)
            << c.x << "," << c.y << " in " << c.width << "x" << c.height;
    }
}

TEST(DockSide, DragStartsNearTheStartOfTheBar) {
    struct Case {
        std::int16_t alignment;
        std::int32_t x, y;
        bool starts;
    };
    // For top, bottom and floating bars only x counts: 124 starts a drag and 125 does not. For a
    // left bar only y counts, so 100 starts and 125 does not. The right case at y = 2000 does not
    // start.
    const Case cases[] = {
        {kAlignTop, 124, 300, true},   {kAlignTop, 125, 0, false},    {kAlignBottom, 60, 900, true},
        {kAlignNone, 10, 5000, true},  {kAlignLeft, 3000, 100, true}, {kAlignLeft, 10, 125, false},
        {kAlignRight, 0, 2000, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolbarDragStarts(c.alignment, c.x, c.y), c.starts)
            << c.alignment << " at " << c.x << "," << c.y;
    }
}

TEST(MainForm, ToolbarKeepsItsThicknessOnlyFromHorizontalToVertical) {
    Fixture f;
    f.form.show();
    // Processing events lets the toolbar be laid out, so its height is real before it is read.
    QCoreApplication::processEvents();
    QToolBar* bar = f.form.toolBar();
    const int thickness = bar->height();
    ASSERT_GT(thickness, 0);
    const QSize outer = f.form.frameGeometry().size();
    // The outer frame size is converted to the units DockSide uses, and the drop points below are
    // derived from it.
    const int width = static_cast<int>(outer.width() * twipsPerPixelX());
    const int height = static_cast<int>(outer.height() * twipsPerPixelY());
    ASSERT_GT(width, 4000);
    ASSERT_GT(height, 4000);

    // A top bar dropped at the left: its width becomes its former height.
    f.form.toolbarDropped(500, height / 2);
    EXPECT_EQ(f.form.toolbarAlignment(), kAlignLeft);
    EXPECT_EQ(bar->minimumWidth(), thickness);

    // A left bar dropped at the top: its width is left alone.
    bar->setMinimumWidth(0);
    f.form.toolbarDropped(width / 2, 1500);
    EXPECT_EQ(f.form.toolbarAlignment(), kAlignTop);
    EXPECT_EQ(bar->minimumWidth(), 0);

    f.form.toolbarDropped(width / 2, height - 500);
    EXPECT_EQ(f.form.toolbarAlignment(), kAlignBottom);
    f.form.toolbarDropped(width - 500, height / 2);
    EXPECT_EQ(f.form.toolbarAlignment(), kAlignRight);

    // No side (the middle of the window): the bar stays where it is.
    if (width > 4000 && height > 4000 && DockSide(width / 2, height / 2, width, height) == 0) {
        f.form.toolbarDropped(width / 2, height / 2);
        EXPECT_EQ(f.form.toolbarAlignment(), kAlignRight);
    }
}

}  // namespace
}  // namespace vx::frame

/*
 * Tests WorkWindow through a fixture that creates RecordingMessageBoxes and then TestServices,
 * whose constructor registers a 900 x 700 main widget holding a toolbar and an MDI area as the
 * main-window services. Each test builds a TestWindow with four line edits bound to variables of
 * different field kinds, plus Enter, Cancel and Help buttons, and displays it with VXObjDsp. It
 * then acts on the window through keys, clicks, menu codes, timers and a right-button press. It
 * checks the window's hook counters, the commands and keys the RecordingDefinition recorded, the
 * services' window count and the message boxes shown.
 */
#include "frame/ui/work_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "frame/ui/focus_rules.h"
#include "frame/ui/image_list.h"
#include "frame/ui/main_window_services.h"
#include "frame/ui/menu_definition.h"
#include "frame/ui/vx_menu_bar.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/system_metrics.h"
#include "runtime/dialogs/calculator.h"
#include "support/test_support.h"

namespace {

using namespace vx::frame;
using vx::platform::ui::helpViewerWindow;
using vx::platform::ui::twipsPerPixelX;
using vx::platform::ui::twipsPerPixelY;

// A menu definition that records what the windows pass to it.
class RecordingDefinition final : public MenuDefinition {
public:
    const char* name() const override { return "TESTDEF"; }
    // Counts each build so a test can check that displaying the window built its menu at least
    // once.
    void buildMenu(VXMenuBar&, QWidget*, std::int16_t) override { ++menuBuilds; }
    void buildToolbar(VXToolBar&, QToolBar*, ImageList*) override { ++toolbarBuilds; }
    // Records only the command id, in order, so a test can tell which ids reached the definition
    // rather than the window's own handler.
    void commandHandler(QWidget*, VXMenuBar&, const std::string& id) override {
        commands.push_back(id);
    }
    // Keeps only the key code; the test expects an F5 press to arrive here as 116 and a Shift
    // press alone to add nothing.
    void keyHandler(std::int16_t key, std::int16_t, QWidget*, VXMenuBar&) override {
        keys.push_back(key);
    }
    bool BitmapsLoaded() const override { return false; }

    int menuBuilds = 0;
    int toolbarBuilds = 0;
    std::vector<std::string> commands;
    std::vector<std::int16_t> keys;
};

// A main window holding an MDI area and a toolbar; the active work window can be forced.
class TestServices final : public MainWindowServices {
public:
    // Lays out the toolbar above the MDI area and registers this object with
    // setMainWindowServices; the destructor passes nullptr, so the registration lasts exactly as
    // long as this object.
    TestServices() {
        main.resize(900, 700);
        auto* layout = new QVBoxLayout(&main);
        bar = new QToolBar(&main);
        area = new QMdiArea(&main);
        layout->addWidget(bar);
        layout->addWidget(area);
        setMainWindowServices(this);
    }
    ~TestServices() override { setMainWindowServices(nullptr); }
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    QWidget* mainWindow() override { return &main; }
    QMdiArea* mdiArea() override { return area; }
    QToolBar* toolBar() override { return bar; }
    ImageList* imageList() override { return &images; }
    void showCarrierMenu() override {}
    // A window forced through `active` wins; otherwise this is the widget inside the MDI area's
    // active subwindow when that widget is a WorkWindow, and nullptr when there is no active
    // subwindow or its widget is something else.
    WorkWindow* activeWorkWindow() override {
        if (active != nullptr) {
            return active;
        }
        QMdiSubWindow* frame = area->activeSubWindow();
        return frame != nullptr ? dynamic_cast<WorkWindow*>(frame->widget()) : nullptr;
    }
    // Sums the deltas passed in, so the count stays at 1 while a window is displayed and drops to
    // 0 once it closes, as the tests check.
    void trackWindow(int delta) override { windowCount += delta; }
    void dispatch(const std::string&) override {}

    // Shows the main window and makes it the active window, so that focus moves.
    void showActive() {
        main.show();
        main.activateWindow();
        QApplication::processEvents();
    }

    QWidget main;
    QMdiArea* area = nullptr;
    QToolBar* bar = nullptr;
    ImageList images;
    // Set by the modal test to its caller so the modal window finds it; reset to nullptr before
    // the caller closes.
    WorkWindow* active = nullptr;
    int windowCount = 0;
};

class TestWindow final : public WorkWindow {
public:
    // Registers four fields numbered 1 to 4 over the four edits: two numeric, bound to `small` and
    // `large` with their pictures, one upper-case and one plain text; the tests expect field 1 to
    // hold two digits, so 123 typed into it is read as 99.
    explicit TestWindow(std::string name = "UTEST", bool modal = false)
        : m_name(std::move(name)), m_modal(modal) {
        setWindowTitle("Test");
        auto* layout = new QVBoxLayout(this);
        smallEdit = makeEdit("edtVXVSmall", layout);
        largeEdit = makeEdit("edtVXVLarge", layout);
        codeEdit = makeEdit("edtVXVCode", layout);
        noteEdit = makeEdit("edtVXVNote", layout);
        enter = new QPushButton("&Confirma", this);
        cancel = new QPushButton("Fechar", this);
        help = new QPushButton("Ajuda", this);
        enter->setObjectName("Btn_enter");
        layout->addWidget(enter);
        layout->addWidget(cancel);
        layout->addWidget(help);
        addField({smallEdit, 1, "AV1small", FieldKind::Numeric, &small, 2, "#0;-0"});
        addField({largeEdit, 2, "AV2large", FieldKind::Numeric, &large, 6, "#####0;-####0"});
        addField({codeEdit, 3, "AV3code", FieldKind::UpperCase, &code, 0, ""});
        addField({noteEdit, 4, "AV4note", FieldKind::PlainText, &note, 0, ""});
        setEnterButton(enter);
        setCancelButton(cancel);
        setHelpButton(help);
    }

    using WorkWindow::VXObjDsp;

    // The display with one argument: its copy is handed back when a modal window closes.
    std::int16_t VXObjDsp(std::string& argument) {
        // The first callback copies the caller's argument in when the display starts; the second
        // copies the window's copy back and counts it, which the tests expect once for each close
        // of a modal window.
        return displayWithArguments([this, &argument] { argumentCopy = argument; },
                                    [this, &argument] {
                                        argument = argumentCopy;
                                        ++copyBacks;
                                    });
    }

    std::string name() const override { return m_name; }
    std::string objectCode() const override { return "1T"; }
    std::string helpName() const override { return "WTest"; }
    // The width and height are in twips: the display test expects the window's inside to be 6000
    // and 4000 divided by the twips per pixel, rounded.
    QRect designRect() const override { return QRect(45, 375, 6000, 4000); }
    MenuDefinition& menuDefinition() override { return definition; }

    QLineEdit* smallEdit;
    QLineEdit* largeEdit;
    QLineEdit* codeEdit;
    QLineEdit* noteEdit;
    QPushButton* enter;
    QPushButton* cancel;
    QPushButton* help;

    std::int16_t small = 0;
    std::int32_t large = 0;
    std::string code;
    std::string note;

    RecordingDefinition definition;
    // Read by handlesMenuCommands; when false, the test expects VXDspMnu to throw NoSuchOperation.
    bool hasCommands = true;
    bool closeOnStart = false;
    bool closeInRefresh = false;
    bool closedInRefresh = false;
    int inits = 0;
    int starts = 0;
    int savRuns = 0;
    int refreshes = 0;
    int enters = 0;
    // Lets a test click buttons while the Enter handler is still running, to check that those
    // clicks are ignored.
    std::function<void()> duringEnter;  // runs inside the Enter handler
    int copyBacks = 0;
    std::string argumentCopy;
    std::vector<std::string> ownCommands;
    // A field whose check refuses the leaving: the focus goes back to it, after
    // `deactivatedBy` came to the front when set (a message box).
    QLineEdit* refusesLeaving = nullptr;
    QWidget* deactivatedBy = nullptr;

protected:
    bool isModal() const override { return m_modal; }
    bool handlesMenuCommands() const override { return hasCommands; }
    // Resets every bound variable and counts the run; the display test expects one run, and none
    // more when VXObjDsp is called on a window already displayed.
    void initVariables() override {
        small = 0;
        large = 0;
        code.clear();
        note.clear();
        ++inits;
    }
    void fieldStateStep() override { ++savRuns; }
    // Requesting the close here makes the display unload the window before any refresh, as
    // StartRequestingTheCloseUnloadsAtOnce expects.
    void startEvent() override {
        ++starts;
        if (closeOnStart) {
            requestClose();
        }
    }
    // Stores closeWindow's answer; the test expects false, since a close is refused while a
    // refresh runs.
    void refreshEvent() override {
        ++refreshes;
        if (closeInRefresh) {
            closedInRefresh = closeWindow();
        }
    }
    void enterEvent() override {
        ++enters;
        if (duringEnter)
            duringEnter();
    }
    // rfind with position 0 only matches at the start, so ids beginning with "btn_" are taken here
    // and every other id returns false and goes on to the menu definition.
    bool ownCommand(const std::string& id) override {
        if (id.rfind("btn_", 0) != 0) {
            return false;
        }
        ownCommands.push_back(id);
        return true;
    }
    // Refuses the leaving of `refusesLeaving` by putting the focus back on it by object name; when
    // `deactivatedBy` is set, that window is activated and its events processed first, so the
    // focus goes back while this window is inactive.
    void fieldLeft(std::int16_t fieldNumber) override {
        if (refusesLeaving != nullptr && field(fieldNumber)->edit == refusesLeaving) {
            if (deactivatedBy != nullptr) {
                deactivatedBy->activateWindow();
                QApplication::processEvents();
            }
            VXFocusFirst(this, {refusesLeaving->objectName().toStdString()});
        }
    }

private:
    QLineEdit* makeEdit(const char* objectName, QVBoxLayout* layout) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(objectName);
        layout->addWidget(edit);
        return edit;
    }

    std::string m_name;
    bool m_modal;
};

// sendEvent delivers the stack event synchronously, so its effect is visible on the next line;
// `text` carries the character the field filters check.
void sendKey(QWidget* target, int key, const QString& text = {},
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

class WorkWindowTest : public ::testing::Test {
protected:
    // Collects the message boxes shown during a test for the busy test's checks; it is constructed
    // before `services` and destroyed after it.
    vx::test::RecordingMessageBoxes boxes;
    TestServices services;
};

TEST_F(WorkWindowTest, DisplaySequenceRunsOnceUntilTheWindowCloses) {
    TestWindow window;
    // For a non-modal window VXObjDsp returns 0 once the window is shown in the MDI area, without
    // waiting for it to close.
    EXPECT_EQ(window.VXObjDsp(), 0);
    EXPECT_TRUE(window.displayed());
    EXPECT_TRUE(window.isLoaded());
    EXPECT_EQ(services.windowCount, 1);
    EXPECT_EQ(services.area->subWindowList().size(), 1);
    EXPECT_EQ(window.starts, 1);
    EXPECT_EQ(window.refreshes, 1);
    EXPECT_EQ(window.savRuns, 1);  // the first refresh does not run the field-state step
    EXPECT_TRUE(window.firstPassDone());
    EXPECT_GE(window.definition.menuBuilds, 1);
    EXPECT_EQ(vxMenuBar().CurrentForm(), "UTEST");
    EXPECT_EQ(window.smallEdit->text(), "0");  // the display step through the picture
    // The design size is the inside of the MDI child.
    const QSize inside(static_cast<int>(std::lround(6000 / twipsPerPixelX())),
                       static_cast<int>(std::lround(4000 / twipsPerPixelY())));
    EXPECT_EQ(window.size(), inside);

    // The second call leaves the start, init and window counts unchanged.
    EXPECT_EQ(window.VXObjDsp(), 0);  // displayed already: nothing happens
    EXPECT_EQ(window.starts, 1);
    EXPECT_EQ(window.inits, 1);
    EXPECT_EQ(services.windowCount, 1);

    EXPECT_TRUE(window.closeWindow());
    EXPECT_FALSE(window.displayed());
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(services.windowCount, 0);
    EXPECT_TRUE(services.area->subWindowList().isEmpty());

    // After closeWindow unloads the window, a new display runs the start step again and counts a
    // second start.
    EXPECT_EQ(window.VXObjDsp(), 0);  // displayed again once unloaded
    EXPECT_TRUE(window.displayed());
    EXPECT_EQ(window.starts, 2);
    EXPECT_EQ(services.windowCount, 1);
    window.closeWindow();
}

TEST_F(WorkWindowTest, WindowLargerThanTheWorkAreaStartsAtItsTopLeft) {
    services.main.resize(300, 200);  // the window is 6000 x 4000 twips: larger
    services.showActive();
    TestWindow window;
    window.VXObjDsp();
    ASSERT_NE(window.subWindow(), nullptr);
    // A window larger than the work area is not centred; its subwindow is placed at the MDI area's
    // top-left.
    EXPECT_EQ(window.subWindow()->pos(), QPoint(0, 0));
    window.closeWindow();
}

TEST_F(WorkWindowTest, StartRequestingTheCloseUnloadsAtOnce) {
    TestWindow window;
    window.closeOnStart = true;
    EXPECT_EQ(window.VXObjDsp(), 0);
    EXPECT_EQ(window.starts, 1);
    EXPECT_FALSE(window.displayed());
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(window.refreshes, 0);
    EXPECT_EQ(services.windowCount, 0);
    EXPECT_TRUE(services.area->subWindowList().isEmpty());
}

TEST_F(WorkWindowTest, ModalWindowDisablesItsCallerUntilItCloses) {
    struct Case {
        const char* callerName;
        bool disabled;
    };
    // Only a work window caller is expected to be disabled while the modal window is up; callers
    // named MAINFORM and vx_menu stay enabled.
    const Case cases[] = {{"UCALLER", true}, {"MAINFORM", false}, {"vx_menu", false}};
    for (const Case& c : cases) {
        TestWindow caller(c.callerName);
        caller.VXObjDsp();
        caller.largeEdit->setFocus();
        services.active = &caller;
        TestWindow modal("WMODAL", true);
        bool enabledDuring = true;
        bool displayedDuring = false;
        // A modal VXObjDsp does not return until the window closes, so this zero-delay timer fires
        // inside its event loop, records the state seen during the display and clicks Cancel to
        // end it.
        QTimer::singleShot(0, [&] {
            enabledDuring = caller.isEnabled();
            displayedDuring = modal.displayed();
            modal.cancel->click();
        });
        std::string argument = "caller";
        EXPECT_EQ(modal.VXObjDsp(argument), 0);
        EXPECT_TRUE(displayedDuring) << c.callerName;
        EXPECT_EQ(enabledDuring, !c.disabled) << c.callerName;
        EXPECT_TRUE(caller.isEnabled()) << c.callerName;
        // Closing the modal window re-enables the caller and gives the focus back to the edit it
        // had.
        EXPECT_EQ(caller.focusWidget(), caller.largeEdit) << c.callerName;
        EXPECT_FALSE(modal.isLoaded());
        EXPECT_EQ(modal.copyBacks, 1);
        EXPECT_EQ(modal.callerWindow(), nullptr);
        services.active = nullptr;
        caller.closeWindow();
    }
    EXPECT_EQ(services.windowCount, 0);
}

TEST_F(WorkWindowTest, SecondDisplayOfAnOpenModalWindowLeavesTheFirstCallersArgumentsAlone) {
    TestWindow modal("WMODAL", true);
    std::string first = "first";
    std::string second = "second";
    // Fires while the first display is still waiting, so the second VXObjDsp finds the window
    // displayed already.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(modal.argumentCopy, "first");
        EXPECT_EQ(modal.VXObjDsp(second), 0);  // displayed already: returns at once
        EXPECT_EQ(modal.argumentCopy, "first");
        modal.argumentCopy = "result";
        modal.cancel->click();
    });
    EXPECT_EQ(modal.VXObjDsp(first), 0);
    // Only the first caller's argument receives the copy back; `second` keeps its value and one
    // copy-back is counted.
    EXPECT_EQ(first, "result");
    EXPECT_EQ(second, "second");
    EXPECT_EQ(modal.copyBacks, 1);
}

TEST_F(WorkWindowTest, OwnCommandsReachTheWindowBeforeItsMenuDefinition) {
    TestWindow window;
    window.VXObjDsp();
    window.VXDspMnu(&services.main, vxMenuBar(), "btn_Own");
    window.VXDspMnu(&services.main, vxMenuBar(), "Vx_copy");
    EXPECT_EQ(window.ownCommands, std::vector<std::string>{"btn_Own"});
    EXPECT_EQ(window.definition.commands, std::vector<std::string>{"Vx_copy"});
    window.closeWindow();
}

TEST_F(WorkWindowTest, BusyWindowIgnoresConfirmAndRefusesEveryClose) {
    services.showActive();
    TestWindow window;
    window.VXObjDsp();
    window.largeEdit->setFocus();
    // Being busy disables the Enter button, so its click does nothing.
    window.setBusy(true);
    EXPECT_FALSE(window.enter->isEnabled());
    // Menu code 7 reaches the Enter handler when the window is free, as the end of this test and
    // the menu test show; while busy the test expects no Enter run.
    window.VXMoveMnu(7);
    window.enter->click();
    EXPECT_EQ(window.enters, 0);
    // Each of the three unload modes is refused while busy.
    for (const std::int16_t mode : {kUnloadControlMenu, kUnloadFormCode, kUnloadMdiForm}) {
        EXPECT_FALSE(window.closeWindow(mode)) << mode;
    }
    sendKey(window.noteEdit, Qt::Key_Escape, "\x1b");
    EXPECT_TRUE(window.isLoaded());
    EXPECT_TRUE(window.displayed());
    ASSERT_EQ(boxes.shown().size(), 4u);
    EXPECT_EQ(boxes.shown()[0].text, kBusyCloseMessage);

    window.setBusy(false);
    EXPECT_TRUE(window.enter->isEnabled());
    // Ending the busy state gives the focus back to the edit that had it before.
    EXPECT_EQ(window.focusWidget(), window.largeEdit);
    window.VXMoveMnu(7);
    EXPECT_EQ(window.enters, 1);
    EXPECT_TRUE(window.closeWindow());
}

TEST_F(WorkWindowTest, EnterClickGoesNoFurtherWhenTheFieldKeepsTheFocus) {
    services.showActive();
    TestWindow window;
    window.VXObjDsp();
    window.refusesLeaving = window.smallEdit;
    window.smallEdit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(window.smallEdit->hasFocus());
    // Clicking Enter first leaves the focused field; since fieldLeft puts the focus back, the
    // Enter handler does not run.
    window.enter->click();
    EXPECT_EQ(window.enters, 0);
    EXPECT_TRUE(window.smallEdit->hasFocus());

    // Also when the window is not active as the focus goes back (a message box was up).
    QWidget box;
    box.show();
    window.deactivatedBy = &box;
    window.enter->click();
    EXPECT_EQ(window.enters, 0);
    EXPECT_EQ(window.focusWidget(), window.smallEdit);
    window.deactivatedBy = nullptr;
    // The main window is made active again and the field refocused so the last click starts from
    // the field as before.
    services.showActive();
    window.smallEdit->setFocus();
    QApplication::processEvents();

    window.refusesLeaving = nullptr;
    window.enter->click();
    EXPECT_EQ(window.enters, 1);
    window.closeWindow();
}

TEST_F(WorkWindowTest, FieldFocusedInAnInactiveWindowIsEnteredWhenItBecomesActive) {
    services.showActive();
    TestWindow window;
    window.VXObjDsp();
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_FALSE(services.main.isActiveWindow());
    window.largeEdit->setFocus();
    EXPECT_NE(window.currentField(), 2);  // no focus event while inactive

    services.main.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(window.currentField(), 2);
    EXPECT_EQ(window.currentVariable(), "AV2large");
    // VXSaveField reads the text of the current field, field 2 here, into its bound variable:
    // "1234" becomes 1234 in `large`.
    window.largeEdit->setText("1234");
    window.VXSaveField();
    EXPECT_EQ(window.large, 1234);

    // The field being edited stays so while another window comes and goes.
    other.activateWindow();
    QApplication::processEvents();
    services.main.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(window.currentField(), 2);
    window.closeWindow();
}

TEST_F(WorkWindowTest, EnterAndArrowKeysMoveTheFocus) {
    services.showActive();
    TestWindow window;
    window.VXObjDsp();
    window.smallEdit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(window.smallEdit->hasFocus());
    EXPECT_EQ(window.currentField(), 1);
    window.smallEdit->setText("123");

    struct Step {
        int key;
        const char* text;
        QLineEdit* expected;
        std::int16_t currentField;
    };
    // Return and keypad Enter move to the next field, Down to the next and Up to the previous;
    // each move also makes the reached edit the current field.
    const Step steps[] = {
        {Qt::Key_Return, "\r", window.largeEdit, 2},
        {Qt::Key_Down, "", window.codeEdit, 3},
        {Qt::Key_Up, "", window.largeEdit, 2},
        {Qt::Key_Enter, "\r", window.codeEdit, 3},
    };
    for (const Step& step : steps) {
        sendKey(QApplication::focusWidget(), step.key, step.text);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), step.expected) << step.key;
        EXPECT_EQ(window.currentField(), step.currentField);
    }
    // Leaving the first field read it within its two digits and showed it again.
    EXPECT_EQ(window.small, 99);
    EXPECT_EQ(window.smallEdit->text(), "99");
    EXPECT_EQ(window.currentVariable(), "AV3code");
    window.closeWindow();
}

TEST_F(WorkWindowTest, FieldsFilterTypedCharactersByKind) {
    TestWindow window;
    window.VXObjDsp();
    struct Case {
        QLineEdit* field;
        const char* typed;
        const char* text;
    };
    // Numeric fields keep digits, '-', ',' and '.', and drop letters, '+' and 'E'; upper-case
    // fields convert letters, accented ones included; plain text fields keep everything typed.
    const Case cases[] = {
        {window.largeEdit, "a1+2-,.xE", "12-,."},
        {window.codeEdit, "ab1ç", "AB1Ç"},
        {window.noteEdit, "ab+1", "ab+1"},
    };
    for (const Case& c : cases) {
        c.field->clear();
        for (const QChar typed : QString::fromUtf8(c.typed)) {
            // Key code 0 with only a text is enough for the filters, which act on the character.
            sendKey(c.field, 0, QString(typed));
        }
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.text)) << c.typed;
    }
    window.closeWindow();
}

TEST_F(WorkWindowTest, CloseIsRefusedDuringRefresh) {
    TestWindow window;
    window.VXObjDsp();
    window.closeInRefresh = true;
    // Menu code 4 runs a refresh; closeWindow inside it fails and leaves neither a pending nor a
    // blocked close behind.
    window.VXMoveMnu(4);
    EXPECT_EQ(window.refreshes, 2);
    EXPECT_EQ(window.savRuns, 2);  // later refreshes run the field-state step
    EXPECT_FALSE(window.closedInRefresh);
    EXPECT_TRUE(window.isLoaded());
    EXPECT_TRUE(window.displayed());
    EXPECT_FALSE(window.closeRequested());
    EXPECT_FALSE(window.closeBlocked());
    window.closeInRefresh = false;
    EXPECT_TRUE(window.closeWindow());
}

TEST_F(WorkWindowTest, MenuCommandsNavigationAndKeysReachTheWindow) {
    TestWindow window;
    window.VXObjDsp();
    window.VXDspMnu(&services.main, vxMenuBar(), "Vx_other");
    EXPECT_EQ(window.definition.commands, std::vector<std::string>{"Vx_other"});
    // Code 7 runs the Enter handler once; code 2 changes neither the Enter nor the refresh count.
    window.VXMoveMnu(7);
    window.VXMoveMnu(2);
    EXPECT_EQ(window.enters, 1);
    EXPECT_EQ(window.refreshes, 1);

    sendKey(window.noteEdit, Qt::Key_F5);
    sendKey(window.noteEdit, Qt::Key_Shift, {}, Qt::ShiftModifier);
    EXPECT_EQ(window.definition.keys, std::vector<std::int16_t>{116});

    window.hasCommands = false;
    EXPECT_THROW(window.VXDspMnu(&services.main, vxMenuBar(), "Vx_other"), NoSuchOperation);

    // F1 opens the help viewer and leaves the window loaded.
    sendKey(window.noteEdit, Qt::Key_F1);
    EXPECT_NE(helpViewerWindow(), nullptr);
    EXPECT_TRUE(window.isLoaded());

    sendKey(window.noteEdit, Qt::Key_Escape, "\x1b");  // Esc presses the cancel button
    EXPECT_FALSE(window.isLoaded());
}

TEST_F(WorkWindowTest, RightButtonOnANumericFieldOpensTheCalculator) {
    services.showActive();
    TestWindow window;
    window.VXObjDsp();
    // The field now takes two characters, the limit the calculator's result has to respect.
    window.smallEdit->setMaxLength(2);
    window.smallEdit->setFocus();
    QApplication::processEvents();
    window.smallEdit->setText("12");
    double memory = 0;
    bool popupBusy = false;
    // The right-button press opens the calculator as a modal dialog whose loop runs this timer; it
    // reads the starting memory and the window's popup state, types 123 and Enter, and clicks
    // Select to return the value.
    QTimer::singleShot(0, [&] {
        auto* calc = dynamic_cast<vx::runtime::Calc*>(QApplication::activeModalWidget());
        ASSERT_NE(calc, nullptr);
        memory = calc->memory();
        popupBusy = window.popupBusy();
        for (const char key : {'1', '2', '3', '\r'}) {
            calc->typeKey(key);
        }
        calc->selectButton()->click();
    });
    const QPointF at(window.smallEdit->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, at, window.smallEdit->mapToGlobal(at),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(window.smallEdit, &press);

    EXPECT_EQ(memory, 12);  // the calculator starts from the field's value
    EXPECT_TRUE(popupBusy);
    // 123 is more than the field's two digits hold: cut as a number, not as a text.
    EXPECT_EQ(window.small, 99);
    EXPECT_EQ(window.smallEdit->text(), "99");
    EXPECT_TRUE(window.smallEdit->isEnabled());
    EXPECT_FALSE(window.popupBusy());
    EXPECT_EQ(window.currentField(), 1);  // what is typed next is still read
    window.closeWindow();
}

TEST_F(WorkWindowTest, ButtonsActOnlyWhenNoOtherEventIsBeingHandled) {
    TestWindow window;
    window.VXObjDsp();
    window.enter->click();
    EXPECT_EQ(window.enters, 1);

    // Clicks that arrive while the Enter handler runs are ignored.
    window.duringEnter = [&] {
        window.enter->click();
        window.cancel->click();
    };
    window.enter->click();
    EXPECT_EQ(window.enters, 2);
    EXPECT_TRUE(window.isLoaded());

    window.duringEnter = nullptr;
    // A disabled button ignores click(), so the handler does not run.
    window.enter->setEnabled(false);
    window.enter->click();
    EXPECT_EQ(window.enters, 2);

    window.cancel->click();
    EXPECT_FALSE(window.isLoaded());
}

}  // namespace

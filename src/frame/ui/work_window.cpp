// The work-window frame shared by every work window.
#include "frame/ui/work_window.h"

#include <functional>
#include <optional>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

#include "core/host.h"
#include "core/local_catalogue.h"
#include "frame/ui/clamp.h"
#include "frame/ui/focus_rules.h"
#include "frame/ui/main_window_services.h"
#include "frame/ui/menu_definition.h"
#include "frame/ui/virtual_keys.h"
#include "frame/ui/vx_menu_bar.h"
#include "frame/ui/window_placement.h"
#include "platform/events/message_box.h"
#include "platform/events/waitable_event.h"
#include "platform/os/windows_path.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/window_lock.h"
#include "runtime/dialogs/calculator.h"
#include "runtime/files/file_functions.h"
#include "runtime/numbers/number_text.h"
#include "runtime/system/waits.h"
#include "runtime/text/text_util.h"

namespace vx::frame {

namespace {

// Left edge in twips passed to VXPlaceWindow at load. VXCenterWindow moves the window right after,
// so only the design size lasts.
constexpr std::int16_t kDesignLeft = 45;

// Joins the given lambdas into one visitor, so std::visit runs the lambda matching the pointer
// type a field's variable holds.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

// The MDI child frame of a work window. It tells the window when it goes first (the work area
// deleted with the window still inside), so that the window, deleted next as its child, leaves
// the half-deleted frame alone.
class WorkFrame final : public QMdiSubWindow {
public:
    // `gone` is called from the destructor, so it must not be empty.
    explicit WorkFrame(std::function<void(QMdiSubWindow*)> gone)
        // No minimise, maximise or control-box buttons: a title only.
        : QMdiSubWindow(nullptr, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
          m_gone(std::move(gone)) {}
    // The callback runs while the frame is being destroyed. The one given in loadWindow only
    // clears the window's pointer to this frame, so the window's destructor no longer uses it.
    ~WorkFrame() override { m_gone(this); }
    WorkFrame(const WorkFrame&) = delete;
    WorkFrame& operator=(const WorkFrame&) = delete;

private:
    std::function<void(QMdiSubWindow*)> m_gone;
};

}  // namespace

// Thrown by VXDspMnu for a window that does not handle menu commands.
const char* NoSuchOperation::what() const noexcept {
    return "the active window has no such operation";
}

// Watches the MDI child frame: a close of the frame (Ctrl+F4, the area closing its windows)
// becomes the window's close request, and the frame's active state its activate and deactivate
// handlers.
class WorkWindow::SubWindowFilter : public QObject {
public:
    explicit SubWindowFilter(WorkWindow& window) : m_window(window) {}

protected:
    // While the window is unloading, the close passes through unchanged. Otherwise it is refused
    // here and left to closeWindow, and true is returned so the frame does not act on it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && !m_window.m_unloading) {
            // The frame is removed by the unload once the close is accepted.
            event->ignore();
            m_window.closeWindow(kUnloadControlMenu);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    WorkWindow& m_window;
};

// The filter is a plain object owned by the window; loadWindow installs it on the MDI frame.
WorkWindow::WorkWindow(QWidget* parent)
    : QWidget(parent), m_subWindowFilter(std::make_unique<SubWindowFilter>(*this)) {
}

WorkWindow::~WorkWindow() {
    // A frame is still held only when the window is destroyed without having been unloaded.
    if (QMdiSubWindow* frame = m_subWindow.data()) {
        frame->removeEventFilter(m_subWindowFilter.get());
        // Taking the window out of the frame keeps the frame's later deletion from deleting this
        // window a second time. The filter comes off first because it is destroyed with this
        // window.
        frame->setWidget(nullptr);
        frame->deleteLater();
    }
}

// ---- Public operations -------------------------------------------------------------------------

std::int16_t WorkWindow::VXObjDsp() {
    // Displays with no values copied in or out.
    return displayWithArguments({}, {});
}

std::int16_t WorkWindow::displayWithArguments(const std::function<void()>& copyIn,
                                              const std::function<void()>& copyOut) {
    // A second display of a window already shown does nothing, and its copy functions are not run.
    if (m_displayed) {
        return 0;
    }
    MainWindowServices* services = mainWindowServices();
    if (isModal()) {
        // The caller is the work window that was active before this one appears; only a modal
        // window keeps it.
        m_callerWindow = services != nullptr ? services->activeWorkWindow() : nullptr;
        if (WorkWindow* caller = m_callerWindow.data()) {
            const std::string callerName = runtime::toUpper(caller->name());
            if (callerName != "MAINFORM" && callerName != "VX_MENU" && caller != this) {
                // Its active control gets the focus back, which disabling takes away.
                m_callerControl = caller->focusWidget();
                caller->setEnabled(false);
            }
        }
    }
    // Each display starts with no field being edited and no popup open.
    m_currentField = 0;
    m_popupBusy = false;
    vx_Init_all();
    // Loading happens on the first display and again after each unload, since unloadWindow clears
    // m_loaded.
    if (!m_loaded) {
        loadWindow();
    }
    // Values are copied in after loading, so the controls exist, and before UPV, so the start
    // event sees them.
    if (copyIn) {
        copyIn();
    }
    applyButtonPictures();
    menuSwitch(false);

    // This local share keeps the event alive through the wait even if the window is deleted
    // meanwhile.
    std::shared_ptr<platform::events::WaitableEvent> waitEvent;
    if (isModal()) {
        waitEvent = std::make_shared<platform::events::WaitableEvent>();
        m_waitEvent = waitEvent;
    }
    UPV();
    // If the start event asked for a close, UPV has already unloaded the window, so it is never
    // marked displayed.
    if (!m_closeRequested && m_loaded) {
        m_displayed = true;
        VXFixFocus(this, focusWidget());
    }
    if (waitEvent) {
        const QPointer<WorkWindow> self(this);
        // A window that is gone already has set its event, or never will.
        if (m_loaded) {
            runtime::WaitForEvent(*waitEvent);
        }
        // If the window was deleted while waiting, no member may be touched and copyOut is
        // skipped.
        if (self.isNull()) {
            return 0;
        }
        // A newer display may have stored its own event, so only this display's event is dropped.
        if (m_waitEvent == waitEvent) {
            m_waitEvent.reset();
        }
        // copyOut runs only for a modal window, and only after it has closed.
        if (copyOut) {
            copyOut();
        }
    }
    return 0;
}

void WorkWindow::VXDspMnu(QWidget* vxForm, VXMenuBar& vxMbr, const std::string& id) {
    if (!handlesMenuCommands()) {
        throw NoSuchOperation();
    }
    // The window's own commands come first; any it does not handle go to the menu definition's
    // handler.
    if (!ownCommand(id)) {
        menuDefinition().commandHandler(vxForm, vxMbr, id);
    }
    // A close asked for by the command takes effect here.
    closeCheck();
}

void WorkWindow::VXMoveMnu(std::int16_t index) {
    // Index 4 asks for the move refresh and index 7 runs the enter action; any other index does
    // nothing.
    if (index == 4) {
        m_refreshRequests[kMoveRefresh] = true;
        VXRefresh();
    } else if (index == 7) {
        Vx_Enter_exec(true);
    }
}

void WorkWindow::Vx_Enter_exec(bool /*valCurrCell*/) {
    // While the window is busy, the enter action is ignored.
    if (m_busy) {
        return;
    }
    enterEvent();
    closeCheck();
}

void WorkWindow::vx_Init_all() {
    initVariables();
}

void WorkWindow::VXRefresh() {
    // A refresh started from inside a refresh does nothing.
    if (m_refreshing) {
        return;
    }
    m_refreshing = true;
    const bool wasBlocked = m_closeBlocked;
    // While refreshing, queryUnload refuses a close unless the main window is closing. The earlier
    // block state is put back afterwards.
    m_closeBlocked = true;
    // Saving first lets the refresh see what is being typed.
    VXSaveField();
    // Nothing runs unless one of the three requests is set, and all are cleared before the events
    // run.
    if (m_refreshRequests[0] || m_refreshRequests[1] || m_refreshRequests[2]) {
        m_refreshRequests.fill(false);
        // The first refresh after UPV skips the field-state step, because UPV has just run it.
        if (m_firstPassDone) {
            fieldStateStep();
        } else {
            m_firstPassDone = true;
        }
        // Each later step is skipped once a close has been requested, for example by the refresh
        // event.
        if (!m_closeRequested) {
            refreshEvent();
        }
        if (!m_closeRequested) {
            displayStep();
        }
    }
    m_closeBlocked = wasBlocked;
    m_refreshing = false;
    // The pointer is reset even when no request was pending.
    platform::ui::setScreenMousePointer(platform::ui::kDefaultPointer);
}

void WorkWindow::VXSaveField() {
    // Zero means no field is being edited.
    if (m_currentField == 0) {
        return;
    }
    // A number with no declared field is ignored.
    if (const FieldDefinition* edited = field(m_currentField)) {
        readField(*edited);
        fieldSaved(edited->number);
    }
}

bool WorkWindow::closeWindow(std::int16_t unloadMode) {
    // Returns true only when the window ended up unloaded.
    if (!m_loaded || m_unloading) {
        return false;
    }
    if (!queryUnload(unloadMode)) {
        return false;
    }
    // The pending events run by the close request may have unloaded the window already.
    if (m_loaded && !m_unloading) {
        unloadWindow();
    }
    return !m_loaded;
}

// ---- Load, close and unload --------------------------------------------------------------------

void WorkWindow::loadWindow() {
    // With an MDI area, the window lives in a WorkFrame inside it. Without one, it becomes a
    // top-level window with a title only.
    MainWindowServices* services = mainWindowServices();
    QMdiArea* area = services != nullptr ? services->mdiArea() : nullptr;
    if (area != nullptr) {
        // The callback holds a guarded pointer because the window may be gone before its frame.
        auto* frame = new WorkFrame([self = QPointer<WorkWindow>(this)](QMdiSubWindow* gone) {
            if (self != nullptr && self->m_subWindow == gone)
                self->m_subWindow = nullptr;
        });
        // A close must not delete the frame: the filter turns it into a close request, and
        // detachFromMdiArea deletes the frame.
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        frame->setWidget(this);
        area->addSubWindow(frame);
        frame->installEventFilter(m_subWindowFilter.get());
        connect(frame, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                    subWindowStateChanged(oldState, newState);
                });
        m_subWindow = frame;
    } else {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
    // Set before watchControls, so key and focus events are handled as soon as they are watched.
    m_loaded = true;
    watchControls();
    const QRect design = designRect();
    VXPlaceWindow(this, kDesignLeft, static_cast<std::int16_t>(design.top()),
                  static_cast<std::int16_t>(design.width()),
                  static_cast<std::int16_t>(design.height()));
    VXCenterWindow(this, services != nullptr ? services->mainWindow() : nullptr);
    if (services != nullptr) {
        // Counted here and counted off again in unloadWindow.
        services->trackWindow(+1);
    }
}

void WorkWindow::setBusy(bool busy) {
    // A repeated call with the same state changes nothing, so the saved focus and enter-button
    // state are not overwritten.
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    if (busy) {
        m_focusBeforeBusy = focusWidget();
    }
    if (m_enterButton != nullptr) {
        if (busy) {
            m_enterEnabledBeforeBusy = m_enterButton->isEnabled();
            m_enterButton->setEnabled(false);
        } else {
            m_enterButton->setEnabled(m_enterEnabledBeforeBusy);
        }
    }
    if (!busy) {
        // The focus goes back only to a control that still exists and is enabled.
        if (QWidget* control = m_focusBeforeBusy.data();
            control != nullptr && control->isEnabled()) {
            control->setFocus(Qt::OtherFocusReason);
        }
        m_focusBeforeBusy = nullptr;
    }
}

bool WorkWindow::queryUnload(std::int16_t unloadMode) {
    if (m_busy) {
        // Whatever asks (the operator, the menu, the main window closing): the work running
        // inside this window must end first.
        m_closeRequested = false;
        platform::events::messageBox(kBusyCloseMessage, platform::events::MessageIcon::Information,
                                     platform::events::MessageButtons::Ok);
        return false;
    }
    // When the main window closes, a close block set by a running refresh no longer holds.
    if (unloadMode == kUnloadMdiForm) {
        m_closeBlocked = false;
    }
    if (m_displayed && !m_closeBlocked) {
        if (unloadMode == kUnloadMdiForm) {
            // The caller is closing as well, so the unload neither re-enables nor activates it.
            m_callerWindow = nullptr;
        }
        m_closeRequested = true;
        // The pending events may run closeCheck and unload the window before this returns;
        // closeWindow checks for that.
        core::host().processPendingEvents();
        return true;
    }
    // A window not yet displayed, or whose close is blocked, refuses and forgets the request.
    m_closeRequested = false;
    return false;
}

void WorkWindow::unloadWindow() {
    // m_unloading lets the frame's and the window's close events through while the window is taken
    // down.
    m_unloading = true;
    m_displayed = false;
    clearStatusPanels();
    core::releaseLocalCatalogueLocks();
    detachFromMdiArea();
    m_loaded = false;
    if (isModal()) {
        if (WorkWindow* caller = m_callerWindow.data()) {
            // Re-enabled before its frame is activated and its control focused, since a disabled
            // window takes no focus.
            caller->setEnabled(true);
            if (QMdiSubWindow* frame = caller->subWindow(); frame != nullptr && frame->mdiArea()) {
                frame->mdiArea()->setActiveSubWindow(frame);
            }
            QWidget* control = m_callerControl.data();
            // The control saved at display is used if it still exists and is enabled; otherwise
            // the caller's own focus widget is used.
            if (control == nullptr || !control->isEnabled()) {
                control = caller->focusWidget();
            }
            if (control != nullptr) {
                control->setFocus(Qt::OtherFocusReason);
            }
        }
        m_callerWindow = nullptr;
        m_callerControl = nullptr;
        if (m_waitEvent) {
            // Set last, so the waiting display resumes with the caller already restored.
            m_waitEvent->set();
        }
    }
    m_unloading = false;
    if (MainWindowServices* services = mainWindowServices()) {
        services->trackWindow(-1);
    }
}

void WorkWindow::detachFromMdiArea() {
    QMdiSubWindow* frame = m_subWindow.data();
    // A top-level window is only hidden.
    if (frame == nullptr) {
        hide();
        return;
    }
    // The filter and the state signal are dropped first, so taking the frame down is seen neither
    // as a close nor as a deactivation.
    frame->removeEventFilter(m_subWindowFilter.get());
    disconnect(frame, nullptr, this, nullptr);
    QMdiArea* area = frame->mdiArea();
    frame->setWidget(nullptr);  // the window leaves the frame, hidden
    if (area != nullptr) {
        area->removeSubWindow(frame);
    }
    // When the frame is deleted later, its destructor's callback finds that m_subWindow no longer
    // points at it.
    frame->deleteLater();
    m_subWindow = nullptr;
}

void WorkWindow::closeEvent(QCloseEvent* event) {
    // A close during an unload, or of a window not loaded, is accepted as it is.
    if (m_unloading || !m_loaded) {
        event->accept();
        return;
    }
    // Any other close, such as one from the title bar, goes through the same checks as a close of
    // the frame.
    event->ignore();
    closeWindow(kUnloadControlMenu);
}

void WorkWindow::closeCheck() {
    // Carries out a close requested during an event once that event is done.
    if (m_closeRequested && m_loaded) {
        closeWindow(kUnloadFormCode);
    }
}

// ---- Display steps -----------------------------------------------------------------------------

void WorkWindow::applyButtonPictures() {
    for (const auto& [button, fileName] : m_buttonPictures) {
        const std::string path = runtime::PicturePath(fileName);
        // A picture that is not found clears the button's icon.
        button->setIcon(path.empty() ? QIcon()
                                     : QIcon(QString::fromStdString(
                                           platform::os::toNativePath(path).string())));
    }
}

void WorkWindow::menuSwitch(bool fromActivate) {
    VXMenuBar& menuBar = vxMenuBar();
    // The menu state of the window being left is saved before the menu is rebuilt for this one.
    menuBar.SaveStatus(menuBar.CurrentForm());
    // Only a display shows the frame and the window; an activation finds them shown already.
    if (!fromActivate) {
        if (m_subWindow != nullptr) {
            m_subWindow->show();
        }
        show();
        update();
    }
    MainWindowServices* services = mainWindowServices();
    if (services == nullptr) {
        return;
    }
    if (QToolBar* toolBar = services->toolBar()) {
        toolBar->setVisible(true);
    }
    services->showCarrierMenu();
    MenuDefinition& definition = menuDefinition();
    definition.buildMenu(menuBar, services->mainWindow(), extraMenuSlots());
    menuBar.ClearOptions();
    addOwnOptions(menuBar);
    menuBar.CurrentForm(name());
    menuBar.EventsForm(this);
    menuBar.UserForm(this);
    if (fromActivate) {
        // An activation brings back the menu state saved when this window was last left.
        menuBar.LoadStatus(name());
    }
    // Updates of the main window are held while the toolbar is rebuilt, then released with
    // nullptr.
    platform::ui::LockWindowUpdate(services->mainWindow());
    definition.buildToolbar(vxToolBar(), services->toolBar(), services->imageList());
    platform::ui::LockWindowUpdate(nullptr);
}

void WorkWindow::addOwnOptions(VXMenuBar& /*menuBar*/) {
}

void WorkWindow::UPV() {
    // Every field starts enabled on each display.
    for (const FieldDefinition& declared : m_fields) {
        declared.edit->setEnabled(true);
    }
    // Cleared so that the refresh below skips the field-state step just run here.
    m_firstPassDone = false;
    m_closeRequested = false;
    clearStartFlags();
    fieldStateStep();
    startEvent();
    if (m_closeRequested) {
        // Displayed, so that the close is accepted.
        m_displayed = true;
        closeWindow(kUnloadFormCode);
        return;
    }
    // The start request makes VXRefresh run the refresh event and show every field.
    m_refreshRequests[kStartRefresh] = true;
    VXRefresh();
}

void WorkWindow::displayStep() {
    // Fields are shown in the order they were declared.
    for (const FieldDefinition& declared : m_fields) {
        showField(declared);
    }
}

void WorkWindow::showField(const FieldDefinition& declared) {
    const std::string text = std::visit(
        Overloaded{
            [&](std::int16_t* value) {
                // Numbers are formatted with the field's picture and text loses its trailing
                // spaces. A field without a variable shows empty.
                return value != nullptr ? runtime::FormatPicture(*value, declared.picture)
                                        : std::string();
            },
            [&](std::int32_t* value) {
                return value != nullptr ? runtime::FormatPicture(*value, declared.picture)
                                        : std::string();
            },
            [](std::string* value) {
                return value != nullptr ? runtime::trimRight(*value) : std::string();
            },
        },
        declared.variable);
    declared.edit->setText(QString::fromStdString(text));
}

void WorkWindow::readField(const FieldDefinition& declared) {
    // Numbers go through VXClampInt or VXClampLong with the field's digits, and text is stored
    // without trailing spaces. A field without a variable is skipped.
    const std::string text = declared.edit->text().toStdString();
    std::visit(Overloaded{
                   [&](std::int16_t* value) {
                       if (value != nullptr) {
                           *value = VXClampInt(text, declared.digits);
                       }
                   },
                   [&](std::int32_t* value) {
                       if (value != nullptr) {
                           *value = VXClampLong(text, declared.digits);
                       }
                   },
                   [&](std::string* value) {
                       if (value != nullptr) {
                           *value = runtime::trimRight(text);
                       }
                   },
               },
               declared.variable);
}

// ---- Declarations ------------------------------------------------------------------------------

void WorkWindow::addField(FieldDefinition declared) {
    // field() returns the first field with a given number, so a repeated number reaches only the
    // earlier field.
    m_fields.push_back(std::move(declared));
}

void WorkWindow::setEnterButton(QAbstractButton* button) {
    m_enterButton = button;
    // The click goes through runButtonHandler, which blocks nesting and then checks for a close.
    connect(button, &QAbstractButton::clicked, this, [this] { enterButtonClicked(); });
}

void WorkWindow::setCancelButton(QAbstractButton* button) {
    m_cancelButton = button;
    connect(button, &QAbstractButton::clicked, this, [this] { cancelButtonClicked(); });
}

void WorkWindow::setHelpButton(QAbstractButton* button) {
    m_helpButton = button;
    connect(button, &QAbstractButton::clicked, this, [this] { helpButtonClicked(); });
}

// Pictures are applied on each display by applyButtonPictures, not here.
void WorkWindow::setButtonPicture(QAbstractButton* button, std::string fileName) {
    m_buttonPictures.emplace_back(button, std::move(fileName));
}

const FieldDefinition* WorkWindow::field(std::int16_t number) const {
    // Linear search that gives nullptr for zero or any number not declared.
    for (const FieldDefinition& declared : m_fields) {
        if (declared.number == number) {
            return &declared;
        }
    }
    return nullptr;
}

const FieldDefinition* WorkWindow::fieldOf(const QObject* object) const {
    for (const FieldDefinition& declared : m_fields) {
        // Matches the edit control itself, which is how eventFilter finds the field an event is
        // for.
        if (declared.edit == object) {
            return &declared;
        }
    }
    return nullptr;
}

// ---- Activation --------------------------------------------------------------------------------

void WorkWindow::subWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState) {
    const bool wasActive = oldState.testFlag(Qt::WindowActive);
    const bool isActive = newState.testFlag(Qt::WindowActive);
    // Only changes of the active flag count, so maximising or minimising alone calls neither
    // handler.
    if (!wasActive && isActive) {
        activated();
    } else if (wasActive && !isActive) {
        deactivated();
    }
}

void WorkWindow::activated() {
    // Activations during loading or unloading are ignored.
    if (!m_loaded || m_unloading) {
        return;
    }
    menuSwitch(true);
    clearStatusPanels();
    closeCheck();
    // Also after a close here: the hourglass of the display must not outlive the window.
    core::host().restoreMousePointer();
}

void WorkWindow::deactivated() {
    clearStatusPanels();
}

void WorkWindow::clearStatusPanels() {
    // Panels 1 to 3 are emptied.
    for (int panel = 1; panel <= 3; ++panel) {
        core::host().setStatusText(panel, "");
    }
}

// ---- Buttons -----------------------------------------------------------------------------------

void WorkWindow::runButtonHandler(const std::function<void()>& handler) {
    // A handler started while another event runs is skipped, but the close check still runs.
    if (!m_inEvent) {
        m_inEvent = true;
        handler();
        m_inEvent = false;
    }
    closeCheck();
}

void WorkWindow::enterButtonClicked() {
    runButtonHandler([this] {
        if (m_enterButton == nullptr || !m_enterButton->isEnabled()) {
            return;
        }
        // The field being edited gets its lost-focus event first. When its check sends the
        // focus back to a field, the click goes no further, as on Windows.
        m_enterButton->setFocus(Qt::OtherFocusReason);
        if (focusWidget() != m_enterButton) {
            return;
        }
        VXSaveField();
        VXRefresh();
        Vx_Enter_exec(true);
    });
}

void WorkWindow::cancelButtonClicked() {
    runButtonHandler([this] { closeWindow(kUnloadFormCode); });
}

void WorkWindow::helpButtonClicked() {
    // The F1 key sent here is handled like a typed one, which opens the help topic.
    runButtonHandler([] { platform::ui::sendF1(); });
}

void WorkWindow::openHelpTopic() {
    // For a helpName of X, the topic is HLP_X.htm in APPHLP.CHM.
    platform::ui::HtmlHelpA(this, "APPHLP.CHM", platform::ui::HH_DISPLAY_TOPIC,
                            "HLP_" + helpName() + ".htm");
}

// ---- Keys and field events ---------------------------------------------------------------------

void WorkWindow::watchControls() {
    // The window and every child present at this point are watched; controls added later are not.
    installEventFilter(this);
    const QList<QWidget*> controls = findChildren<QWidget*>();
    for (QWidget* control : controls) {
        control->installEventFilter(this);
    }
}

bool WorkWindow::windowKeyDown(QKeyEvent* event) {
    // Keys that arrive during an event pass on untouched.
    if (m_inEvent) {
        return false;
    }
    const std::int16_t typed = virtualKeyCode(*event);
    std::int16_t code = typed;
    const std::int16_t shift = shiftState(event->modifiers());
    // Shift, Ctrl and Alt alone, and keys without a code here, are not passed on.
    if (code == 0 || (code >= kVkShift && code <= kVkMenu)) {
        return false;
    }
    m_inEvent = true;
    // The menu definition sees the key first, then the window's own key handler.
    menuDefinition().keyHandler(code, shift, this, vxMenuBar());
    ownKeys(code, shift);
    m_inEvent = false;
    closeCheck();
    // The key counts as consumed only when the handlers have left `code` at zero.
    return code == 0;
}

bool WorkWindow::fieldKeyEvent(const FieldDefinition& declared, QKeyEvent* event) {
    // Returns true when the key is consumed.
    switch (event->key()) {
        case Qt::Key_Up:
            platform::ui::VXSendBackTab();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter moves to the next control, as Tab does.
            platform::ui::VXSendTab();
            return true;
        case Qt::Key_F1:
            openHelpTopic();
            return true;
        default:
            break;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        return false;
    }
    switch (declared.kind) {
        case FieldKind::Numeric:
            // A single character that the numeric filter rejects, or any non-ASCII character,
            // drops the whole key.
            for (const QChar c : text) {
                const bool ascii = c.unicode() < 0x80;
                if (!ascii ||
                    runtime::NumericKeyFilter(static_cast<std::int16_t>(c.unicode())) == 0) {
                    return true;
                }
            }
            return false;
        case FieldKind::UpperCase: {
            // Lower-case letters are inserted in upper case in place of the typed ones. Text that
            // upper-casing leaves unchanged is typed normally.
            const QString upper = text.toUpper();
            if (upper != text) {
                declared.edit->insert(upper);
                return true;
            }
            return false;
        }
        case FieldKind::PlainText:
            return false;
    }
    return false;
}

void WorkWindow::fieldGotFocus(const FieldDefinition& declared, bool byMouse) {
    // While the calculator runs, the focus it moves is not an entering of the field;
    // openCalculator enters the field itself afterwards.
    if (m_popupBusy) {
        return;
    }
    m_currentField = declared.number;
    declared.edit->selectAll();
    if (byMouse) {
        // The press that gave the focus places the cursor afterwards.
        QTimer::singleShot(0, declared.edit, &QLineEdit::selectAll);
    }
    m_currentVariable = declared.variableName;
    closeCheck();
}

void WorkWindow::fieldLostFocus(const FieldDefinition& declared) {
    // VXSaveField saves the field recorded as current, before that record is reset.
    VXSaveField();
    m_currentField = 0;
    // The field is shown again in its formatted form, from what its variable took.
    showField(declared);
    fieldLeft(declared.number);
    closeCheck();
}

void WorkWindow::openCalculator(std::int16_t fieldNumber) {
    const FieldDefinition* declared = field(fieldNumber);
    // Only numeric fields open the calculator.
    if (declared == nullptr || declared->kind != FieldKind::Numeric) {
        return;
    }
    QLineEdit* edit = declared->edit;
    m_popupBusy = true;
    // The field is disabled while the calculator is open.
    edit->setEnabled(false);
    // Text that is not a number starts the calculator at 0.
    const double start = fieldTextNumber(edit->text().toStdString()).value_or(0);
    const double chosen = runtime::CalcValue(start);
    // The value is written whole, beyond the field's length for typing, so that one too long
    // is cut to the field's digits as a number (99 for 123), not as a text (12); the field
    // then shows what its variable took.
    const int maxLength = edit->maxLength();
    edit->setMaxLength(32767);
    edit->setText(QString::fromStdString(runtime::CalcDisplayText(chosen)));
    edit->setEnabled(true);
    readField(*declared);
    // The typing length is restored only after the value has been read.
    edit->setMaxLength(maxLength);
    showField(*declared);
    // m_popupBusy is still set, so this focus does not enter the field. The call below does,
    // without the deferred selection of a mouse entry.
    edit->setFocus(Qt::OtherFocusReason);
    m_popupBusy = false;
    // The field is being edited again: what is typed next is read when it is left.
    fieldGotFocus(*declared, false);
}

bool WorkWindow::eventFilter(QObject* watched, QEvent* event) {
    const FieldDefinition* declared = fieldOf(watched);
    switch (event->type()) {
        case QEvent::KeyPress: {
            // A key not taken by a control travels on to its parents: handle it only where it
            // was first delivered.
            const bool first = declared != nullptr || watched == QApplication::focusWidget();
            if (!first) {
                break;
            }
            auto* key = static_cast<QKeyEvent*>(event);
            // The key handlers may have closed the window, in which case this key is swallowed.
            if (windowKeyDown(key) || !m_loaded) {
                return true;
            }
            if (declared != nullptr && fieldKeyEvent(*declared, key)) {
                return true;
            }
            // F1 outside a field opens the window's help topic too.
            if (key->key() == Qt::Key_F1) {
                openHelpTopic();
                return true;
            }
            // Escape clicks the cancel button only when that button is enabled.
            if (key->key() == Qt::Key_Escape && m_cancelButton != nullptr &&
                m_cancelButton->isEnabled()) {
                m_cancelButton->click();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (declared != nullptr) {
                // Another window coming to the front (a message box) and going again is no
                // entering or leaving of the field being edited. A field that was given the
                // focus while its window was not active is entered when the window becomes
                // active.
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                if ((reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) &&
                    (event->type() == QEvent::FocusOut || m_currentField == declared->number)) {
                    break;
                }
                if (event->type() == QEvent::FocusIn) {
                    fieldGotFocus(*declared, reason == Qt::MouseFocusReason);
                } else {
                    fieldLostFocus(*declared);
                }
            }
            break;
        case QEvent::MouseButtonPress:
            // A right-button press on a numeric field opens the calculator instead of placing the
            // cursor.
            if (declared != nullptr && declared->kind == FieldKind::Numeric &&
                static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                openCalculator(declared->number);
                return true;
            }
            break;
        case QEvent::ContextMenu:
            // The line edit's own context menu is suppressed for numeric fields, whose right click
            // opens the calculator.
            if (declared != nullptr && declared->kind == FieldKind::Numeric) {
                return true;
            }
            break;
        default:
            break;
    }
    // Every event not handled above goes on to the watched object.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx::frame

// The work-window frame: what every work window of the program shares. A work window is a
// QWidget shown as an MDI child of the main window; it is displayed only through VXObjDsp, runs
// the same start, refresh and close sequences, keeps the same per-window flags, previews keys
// before its controls, and treats its input fields by kind (numeric, upper-case, plain text).
// A concrete window derives from WorkWindow, builds its controls in its constructor, declares
// its fields and buttons, and fills in the virtual hooks below. Its owner keeps the window
// object across displays (it can be displayed again once unloaded) and destroys it unloaded.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QAbstractButton;
class QCloseEvent;
class QKeyEvent;
class QLineEdit;

namespace vx::platform::events {
class WaitableEvent;
}

namespace vx::frame {

class MenuDefinition;
class VXMenuBar;

// Thrown by VXDspMnu of a window that has no menu command entry (handlesMenuCommands() is
// false). The main window's command routing catches it and reports the command as not
// available (error 438, "Não disponível").
class NoSuchOperation : public std::exception {
public:
    const char* what() const noexcept override;
};

// What a busy window answers to a close.
inline constexpr const char* kBusyCloseMessage =
    "Aguarde o fim do processamento: a janela não pode ser fechada agora.";

// Unload modes passed to the close request.
inline constexpr std::int16_t kUnloadControlMenu = 0;  // the operator closed the window
inline constexpr std::int16_t kUnloadFormCode = 1;     // the program closes it
inline constexpr std::int16_t kUnloadMdiForm = 4;      // the main window is closing

// Refresh requests: one is set by the start sequence, one by VXMoveMnu 4, one is the window's.
inline constexpr int kStartRefresh = 0;
inline constexpr int kMoveRefresh = 1;
inline constexpr int kWindowRefresh = 2;

// How a field treats typed characters.
enum class FieldKind {
    Numeric,    // keeps "0"-"9", ".", ",", "-" and control characters; read with VXClampInt/Long
    UpperCase,  // turns every typed character to upper case
    PlainText,  // keeps everything
};

// One input field of a window and the variable behind it.
struct FieldDefinition {
    QLineEdit* edit = nullptr;
    std::int16_t number = 0;   // CurrentField while the field is edited (from 1)
    std::string variableName;  // CurrentVariable while focused, such as "AV16destco"
    FieldKind kind = FieldKind::PlainText;
    // The window variable: a 16-bit field is read with VXClampInt, a 32-bit one with
    // VXClampLong, a text right-trimmed.
    std::variant<std::int16_t*, std::int32_t*, std::string*> variable;
    std::int16_t digits = 0;  // numeric fields: digit positions, one of them for the sign
    std::string picture;      // numeric fields: display picture ("#0;-0")
};

class WorkWindow : public QWidget {
public:
    explicit WorkWindow(QWidget* parent = nullptr);
    ~WorkWindow() override;
    WorkWindow(const WorkWindow&) = delete;
    WorkWindow& operator=(const WorkWindow&) = delete;

    // ---- What makes the window itself (filled in by the derived window) ----

    // The window's name in capitals ("UUTILESTDUPLICA"); the menu bar saves its state under it.
    virtual std::string name() const = 0;
    // The object code in the names of its generated routines ("1CY2").
    virtual std::string objectCode() const = 0;
    // The help name: the topic is "HLP_" + helpName() + ".htm" of "APPHLP.CHM".
    virtual std::string helpName() const = 0;
    // Design position and size in twips (the left is always placed at 45).
    virtual QRect designRect() const = 0;
    // The menu and toolbar definition in force while the window is in front.
    virtual MenuDefinition& menuDefinition() = 0;

    // ---- Public operations ----

    // Displays the window (the only way windows are opened); returns 0. Returns at once while
    // the window is displayed. A modal window returns only once it has closed.
    std::int16_t VXObjDsp();

    // Menu command entry: passes the window, menu bar and id to the window command handler of
    // the menu definition, then closes the window when a close was requested. Throws
    // NoSuchOperation when the window has no menu command entry.
    void VXDspMnu(QWidget* vxForm, VXMenuBar& vxMbr, const std::string& id);

    // Navigation command entry: 4 requests a refresh and runs it, 7 runs the Enter action,
    // any other value does nothing.
    void VXMoveMnu(std::int16_t index);

    // The Enter action: runs the window's Enter event, then closes when a close was requested.
    // Ignored while the window is busy.
    void Vx_Enter_exec(bool valCurrCell);

    // Sets every window variable to its initial value and clears the window's own flags.
    void vx_Init_all();

    // The refresh cycle: does its work only when a refresh request is set.
    void VXRefresh();

    // Reads the field being edited into its variable.
    void VXSaveField();

    // Requests the close with `unloadMode`; when accepted the window unloads. Refused silently
    // while CloseBlocked or before the window is displayed; kUnloadMdiForm (the main window is
    // closing) lifts CloseBlocked and drops CallerWindow first. Refused in every mode while the
    // window is busy, with kBusyCloseMessage. True when the window unloaded.
    bool closeWindow(std::int16_t unloadMode = kUnloadFormCode);

    // ---- Per-window state ----

    bool isLoaded() const { return m_loaded; }
    bool displayed() const { return m_displayed; }
    bool closeBlocked() const { return m_closeBlocked; }
    // Windows block their close around a modal window they open.
    void setCloseBlocked(bool blocked) { m_closeBlocked = blocked; }
    bool closeRequested() const { return m_closeRequested; }
    // Marks the window to be closed by the close check that ends the running handler.
    void requestClose() { m_closeRequested = true; }
    bool inEvent() const { return m_inEvent; }
    bool refreshing() const { return m_refreshing; }
    bool firstPassDone() const { return m_firstPassDone; }
    bool refreshRequested(int which) const { return m_refreshRequests.at(which); }
    void requestRefresh(int which) { m_refreshRequests.at(which) = true; }
    std::int16_t currentField() const { return m_currentField; }
    const std::string& currentVariable() const { return m_currentVariable; }
    bool popupBusy() const { return m_popupBusy; }
    // Busy: the window's own long work runs and lets pending events run (a duplication run).
    // While busy the Enter action is ignored, the Enter button is disabled and every close is
    // refused, so that nothing re-enters the work or ends the program under it. Leaving the
    // state enables the Enter button again (when it was enabled) and gives the focus back.
    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    // The work window that was active when this modal window was displayed, or nullptr.
    WorkWindow* callerWindow() const { return m_callerWindow.data(); }

    // The MDI child frame holding the window while it is loaded (nullptr without a main window:
    // the window is then a top-level window of its own).
    QMdiSubWindow* subWindow() const { return m_subWindow; }

    // ---- Handlers the main window and tests may drive ----

    // The activate handler (the window came to the front) and the deactivate handler. The
    // frame runs them itself when the window's MDI child gains or loses the active state; the
    // main window need not call them.
    void activated();
    void deactivated();

    // The button handlers: Enter, cancel and help.
    void enterButtonClicked();
    void cancelButtonClicked();
    void helpButtonClicked();

    // Right button on a numeric field: the calculator starts from the field's value and its
    // result, clamped to the field's digits, goes into the field and its variable.
    void openCalculator(std::int16_t fieldNumber);

    // The fields as declared.
    const std::vector<FieldDefinition>& fields() const { return m_fields; }

protected:
    // ---- Declarations made by the derived window (in its constructor) ----

    void addField(FieldDefinition field);
    void setEnterButton(QAbstractButton* button);
    void setCancelButton(QAbstractButton* button);  // Esc presses it
    void setHelpButton(QAbstractButton* button);
    // A graphical button gets the picture `fileName` (looked up with PicturePath) at display.
    void setButtonPicture(QAbstractButton* button, std::string fileName);

    // The display sequence of a window that takes arguments: `copyIn` copies the caller's
    // arguments into the window's variables at load, `copyOut` copies the window's results back
    // into them once a modal window has closed. Each call keeps its own pair, and a call while
    // the window is displayed returns 0 at once without running either, so a second caller
    // never takes over the first caller's arguments.
    std::int16_t displayWithArguments(const std::function<void()>& copyIn,
                                      const std::function<void()>& copyOut);

    // Runs `handler` as a button handler: nothing while another button or key handler runs
    // (InEvent), then the close check.
    void runButtonHandler(const std::function<void()>& handler);

    // ---- Hooks ----

    // Modal windows make their caller wait until they close.
    virtual bool isModal() const { return false; }
    // False for a window without a menu command entry (VXDspMnu throws NoSuchOperation).
    virtual bool handlesMenuCommands() const { return true; }
    // Extra slots of the menu table for the window's own options, and the options themselves.
    virtual std::int16_t extraMenuSlots() const { return 0; }
    virtual void addOwnOptions(VXMenuBar& menuBar);
    // vx_Init_all: set the window's variables to their initial values and clear its own flags.
    virtual void initVariables() {}
    // A menu command of the window's own (such as "btn_MenuFiscal"): true when the window
    // handled `id`, which then does not reach the menu definition's command handler.
    virtual bool ownCommand(const std::string& /*id*/) { return false; }
    // Clears the window's own start flags (start sequence).
    virtual void clearStartFlags() {}
    // SAV step: sets which fields are enabled.
    virtual void fieldStateStep() {}
    // DSV step: shows every variable in its field; the default shows every declared field.
    virtual void displayStep();
    // The window's start, Enter and refresh event routines.
    virtual void startEvent() {}
    virtual void enterEvent() {}
    virtual void refreshEvent() {}
    // The window's own checks when a field's text is read into its variable.
    virtual void fieldSaved(std::int16_t /*fieldNumber*/) {}
    // Runs after the frame's lost-focus handling of a field (look-ups and their messages).
    virtual void fieldLeft(std::int16_t /*fieldNumber*/) {}
    // The window's own keys, after the menu definition's key handler; `keyCode` is a Windows
    // virtual-key code, `shift` the Shift (1), Ctrl (2), Alt (4) state. Setting `keyCode` to 0
    // swallows the key.
    virtual void ownKeys(std::int16_t& /*keyCode*/, std::int16_t /*shift*/) {}

    // The close check that ends every event handler: closes the window when requested.
    void closeCheck();

    // Shows a field's variable through its picture (text fields right-trimmed).
    void showField(const FieldDefinition& field);

    // The field with `number`, or nullptr.
    const FieldDefinition* field(std::int16_t number) const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // A top-level work window (no main window) closes through the close request.
    void closeEvent(QCloseEvent* event) override;

private:
    class SubWindowFilter;

    void loadWindow();
    bool queryUnload(std::int16_t unloadMode);
    void unloadWindow();
    void detachFromMdiArea();
    void menuSwitch(bool fromActivate);
    void UPV();
    void applyButtonPictures();
    void watchControls();
    bool windowKeyDown(QKeyEvent* event);
    bool fieldKeyEvent(const FieldDefinition& field, QKeyEvent* event);
    void fieldGotFocus(const FieldDefinition& field, bool byMouse);
    void fieldLostFocus(const FieldDefinition& field);
    void readField(const FieldDefinition& field);
    const FieldDefinition* fieldOf(const QObject* object) const;
    void subWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    void openHelpTopic();
    void clearStatusPanels();

    std::vector<FieldDefinition> m_fields;
    std::vector<std::pair<QAbstractButton*, std::string>> m_buttonPictures;
    QAbstractButton* m_enterButton = nullptr;
    QAbstractButton* m_cancelButton = nullptr;
    QAbstractButton* m_helpButton = nullptr;

    bool m_loaded = false;
    QPointer<QMdiSubWindow> m_subWindow;
    std::unique_ptr<SubWindowFilter> m_subWindowFilter;
    std::shared_ptr<platform::events::WaitableEvent> m_waitEvent;  // WaitEvent
    QPointer<WorkWindow> m_callerWindow;                           // CallerWindow
    QPointer<QWidget> m_callerControl;  // the caller's active control when it was disabled

    bool m_displayed = false;       // Displayed
    bool m_closeBlocked = false;    // CloseBlocked
    bool m_closeRequested = false;  // CloseRequested
    bool m_inEvent = false;         // InEvent
    bool m_refreshing = false;      // Refreshing
    bool m_firstPassDone = false;   // FirstPassDone
    std::array<bool, 3> m_refreshRequests{};
    std::int16_t m_currentField = 0;  // CurrentField
    std::string m_currentVariable;    // CurrentVariable
    bool m_popupBusy = false;         // PopupBusy
    bool m_unloading = false;
    bool m_busy = false;
    bool m_enterEnabledBeforeBusy = false;
    QPointer<QWidget> m_focusBeforeBusy;
};

}  // namespace vx::frame

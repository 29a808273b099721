// The MDI main window `MainForm`: the work area holding every work window, the toolbar
// `vxtbr`, the status bar `VxStatusBar` with three panels, the image list `vxImL`, and the
// menu bar whose last menu is the carrier menu `mnuVX`. It routes menu and toolbar commands to
// the common command handler or to the active work window, docks the toolbar where it is
// dropped, displays work windows by name, counts them, and ends the program when the count
// drops to zero or the window is closed. It installs itself as the main window's services and
// as the frame's host while it exists.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <QMainWindow>
#include <QPointer>

#include "core/host.h"
#include "frame/ui/carrier_menu.h"
#include "frame/ui/image_list.h"
#include "frame/ui/main_window_services.h"
#include "platform/ui/win_menu.h"

class QLabel;
class QMdiSubWindow;
class QStatusBar;

namespace vx::frame {

class MainForm final : public QMainWindow,
                       public MainWindowServices,
                       public CarrierMenu,
                       public core::Host {
public:
    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    // ---- Program end ----

    // What ends the process (the entry installs it); by default the application's event loop
    // is told to quit as soon as it runs.
    void setProcessEnd(std::function<void()> end);

    // VXTrackWindow: counts a work window in (+1) or out (-1). At 0: closes the local
    // catalogue and the temporary work database, ends the data-access library, hides every
    // window, waits once for the report viewer, and ends the process.
    void VXTrackWindow(std::int16_t Delta);
    std::int16_t VXWindowCount() const { return m_windowCount; }

    // VXSavedPointer: the screen's mouse pointer saved at start, which restoreMousePointer
    // brings back.
    void setSavedPointer(int pointer) { m_savedPointer = pointer; }
    int savedPointer() const { return m_savedPointer; }

    // ---- Work windows by name ----

    // Makes `window` the work window that VXDispatch displays under `name`. The window stays
    // its owner's; a window that is gone counts as unknown.
    void registerWindow(const std::string& name, WorkWindow* window);

    // Shows the hourglass and displays the window `Name` (exact name); the window restores the
    // pointer when it becomes active. A window that is displayed already does not become
    // active again, so the pointer is restored at once. An unknown name restores the mouse
    // pointer and shows Name + " Error Calling ".
    void VXDispatch(const std::string& Name);

    // ---- Command routing ----

    // A click of carrier element `index`: routes the command id behind it.
    void mnuVXItemClick(std::int16_t index);

    // A toolbar button click: routes the button's key.
    void vxtbrButtonClick(const std::string& key);

    // Routes command `id`: ids starting with "VX" (any case) go to the common command handler,
    // any other to the active work window's menu command entry. A window without that entry
    // shows "Não disponível"; every other failure passes silently except the numbered errors
    // and program ends, which the top level handles.
    void routeCommand(const std::string& id);

    // ---- Toolbar docking ----

    // The toolbar's alignment (0 none, 1 top, 2 bottom, 3 left, 4 right).
    std::int16_t toolbarAlignment() const;

    // Docks the toolbar at `alignment`; a bar going from a horizontal side to a vertical one
    // keeps its thickness (its width becomes its former height). Alignment 0 leaves it where
    // it is.
    void dockToolbar(std::int16_t alignment);

    // The toolbar dropped at (X, Y) twips of the window: docks it at DockSide of that point.
    void toolbarDropped(std::int32_t X, std::int32_t Y);

    // ---- Parts ----

    // Status-bar panel `panel` (1 to 3).
    QLabel* statusPanel(int panel) const;
    QStatusBar* VxStatusBar() const { return m_statusBar; }

    // The carrier menu `mnuVX` and the command identifier of element `index` (0 when none).
    platform::ui::MenuHandle mnuVX() const { return m_carrierMenu; }
    unsigned elementCommand(std::int16_t index) const;

    // ---- MainWindowServices ----
    QWidget* mainWindow() override { return this; }
    QMdiArea* mdiArea() override { return m_mdiArea; }
    QToolBar* toolBar() override { return m_toolBar; }
    ImageList* imageList() override { return &m_imageList; }
    void showCarrierMenu() override;
    WorkWindow* activeWorkWindow() override;
    void trackWindow(int delta) override { VXTrackWindow(static_cast<std::int16_t>(delta)); }
    void dispatch(const std::string& name) override { VXDispatch(name); }

    // ---- CarrierMenu ----
    bool loadElement(std::int16_t index) override;
    void unloadElement(std::int16_t index) override;
    void setElementCaption(std::int16_t index, const std::string& caption) override;
    bool elementExists(std::int16_t index) const override;

    // ---- Host ----
    void setStatusText(int panel, std::string_view text) override;
    void processPendingEvents() override;
    void restoreMousePointer() override;

protected:
    // Unload: closes the local catalogue and the temporary work database, ends the data-access
    // library and the process. Refused while a work window is busy (it says why).
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Closes the local catalogue and the temporary work database and ends the data library.
    void releaseDatabases();
    void buildMenuBar();
    void menuCommand(unsigned commandId);
    void watchSubWindow(QMdiSubWindow* window);
    void updateMaximisedItem();
    void endProcess();

    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_toolBar = nullptr;
    QStatusBar* m_statusBar = nullptr;
    std::array<QLabel*, 3> m_panels{};
    ImageList m_imageList;

    platform::ui::MenuHandle m_carrierMenu = 0;
    std::map<std::int16_t, unsigned> m_elements;  // loaded element -> command identifier
    unsigned m_nextCommandId = 1000;

    std::map<std::string, QPointer<WorkWindow>> m_windows;
    std::int16_t m_windowCount = 0;  // VXWindowCount
    int m_savedPointer = 0;          // VXSavedPointer
    std::function<void()> m_processEnd;
    bool m_ended = false;
};

}  // namespace vx::frame

// What the work-window frame and the menu definitions need of the main window, which lives in
// a higher layer: the main window installs itself here when it is created. Tests install a
// main window of their own the same way.
#pragma once

#include <string>

class QMdiArea;
class QToolBar;
class QWidget;

namespace vx::frame {

class ImageList;
class WorkWindow;

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // The main window `MainForm` (its menu bar is the one the menu-bar object builds).
    virtual QWidget* mainWindow() = 0;

    // The MDI area that holds the work windows.
    virtual QMdiArea* mdiArea() = 0;

    // The toolbar `vxtbr` and its image list `vxImL`.
    virtual QToolBar* toolBar() = 0;
    virtual ImageList* imageList() = 0;

    // Makes the carrier menu `mnuVX` visible (a work window is displayed).
    virtual void showCarrierMenu() = 0;

    // The work window in front, or nullptr.
    virtual WorkWindow* activeWorkWindow() = 0;

    // Counts a work window in (+1) or out (-1); the count reaching 0 ends the program.
    virtual void trackWindow(int delta) = 0;

    // Displays a work window by name ("WVXABOUT", "UUTILESTDUPLICA").
    virtual void dispatch(const std::string& name) = 0;
};

// Installs the main window's services (nullptr: none). They must outlive the installation.
void setMainWindowServices(MainWindowServices* services);

// The installed services, or nullptr when no main window exists.
MainWindowServices* mainWindowServices();

}  // namespace vx::frame

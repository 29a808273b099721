// The services that lower layers ask of whatever front end runs them: the main window in the
// GUI, the terminal in the batch command, a recorder in tests. The front end installs its host
// at start; until then a quiet default serves (status texts dropped, pending Qt events run,
// no mouse pointer to restore).
#pragma once

#include <string_view>

namespace vx::core {

class Host {
public:
    virtual ~Host() = default;

    // Shows `text` in panel `panel` (1 to 3) of the main window's status bar.
    virtual void setStatusText(int panel, std::string_view text) = 0;

    // Lets the pending window events run once (repaints, clicks), so long work and lock waits
    // keep the windows responsive.
    virtual void processPendingEvents() = 0;

    // Sets the screen's mouse pointer back to the one saved at start.
    virtual void restoreMousePointer() = 0;
};

// Installs `host` (nullptr: back to the default). The host must outlive its installation.
void setHost(Host* host);

// The installed host.
Host& host();

}  // namespace vx::core

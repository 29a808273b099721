// The entry of the windowed program.
#include "app/gui_entry.h"

#include <cstdlib>
#include <iostream>

#include <QCoreApplication>

#include "frame/main/program_application.h"
#include "frame/main/start_up.h"
#include "platform/events/message_box.h"
#include "platform/ui/qt_message_box.h"

namespace vx::app {
namespace {

// False where the windows cannot be shown: an X11 or Wayland desktop without its display, and
// no other Qt platform asked for.
bool displayAvailable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

}  // namespace

int runWindowedProgram(int& argc, char** argv) {
    if (!displayAvailable()) {
        std::cerr << "utilestduplica: no display (neither DISPLAY nor WAYLAND_DISPLAY is set) to "
                     "show the windows on; run the duplication with 'utilestduplica duplicate "
                     "--origin N --dest N --depot N' instead\n";
        return 1;
    }
    frame::ProgramApplication application(argc, argv);
    QCoreApplication::setApplicationName("utilestduplica");
    platform::ui::QtMessageBoxPresenter messageBoxes;
    platform::events::setMessageBoxPresenter(&messageBoxes);
    const int exitCode = frame::Main();
    platform::events::setMessageBoxPresenter(nullptr);
    return exitCode;
}

}  // namespace vx::app

// The installation of the main window's services.
#include "frame/ui/main_window_services.h"

namespace vx::frame {
namespace {
MainWindowServices* g_services = nullptr;
}

void setMainWindowServices(MainWindowServices* services) {
    g_services = services;
}

MainWindowServices* mainWindowServices() {
    return g_services;
}

}  // namespace vx::frame

// The host installation and the quiet default host.
#include "core/host.h"

#include <QCoreApplication>

namespace vx::core {
namespace {

// Serves until a front end installs its own host. Status texts and pointer restores do nothing,
// and pending events run only when a Qt application object exists.
class DefaultHost final : public Host {
public:
    void setStatusText(int, std::string_view) override {}
    void processPendingEvents() override {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents();
    }
    void restoreMousePointer() override {}
};

DefaultHost g_defaultHost;
Host* g_host = nullptr;

}  // namespace

void setHost(Host* host) {
    g_host = host;
}

Host& host() {
    // Falls back to the static default while nothing is installed or after setHost(nullptr), so
    // callers never get a null reference.
    return g_host != nullptr ? *g_host : g_defaultHost;
}

}  // namespace vx::core

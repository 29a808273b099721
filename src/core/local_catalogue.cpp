// The record of the open local catalogue.
#include "core/local_catalogue.h"

namespace vx::core {
namespace {
platform::localdb::LocalDatabase* g_catalogue = nullptr;
}

void setLocalCatalogue(platform::localdb::LocalDatabase* database) {
    g_catalogue = database;
}

platform::localdb::LocalDatabase* localCatalogue() {
    return g_catalogue;
}

void releaseLocalCatalogueLocks() {
    if (g_catalogue != nullptr)
        g_catalogue->releaseLocks();
}

}  // namespace vx::core

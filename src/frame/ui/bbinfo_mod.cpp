// Menu definition "BBINFO": the menus and toolbar of the about window.
#include "frame/ui/table_menu_definition.h"

namespace vx::frame {

namespace {

// Slot 1 stays free.
constexpr MenuRow kMenu[] = {
    {2, 0, "Info", "Vx_help", MenuRowKind::Popup, false, ""},
    {3, 2, "&Sobre", "Vx_about", MenuRowKind::Command, false, ""},
};

constexpr ToolRow kTools[] = {
    {"", "", "", true},
    {"", "", "", true},
};

}  // namespace

MenuDefinition& BBINFO() {
    static PlainMenuDefinition definition({"BBINFO", 3, kMenu, true, 3, kTools});
    return definition;
}

}  // namespace vx::frame

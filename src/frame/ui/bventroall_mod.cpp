// Menu definition "BVENTROALL": the menus and toolbar of the access password window.
#include "frame/ui/table_menu_definition.h"

namespace vx::frame {

namespace {

using K = MenuRowKind;

// Slot 1 stays free.
constexpr MenuRow kMenu[] = {
    {2, 0, "&Visualizar", "Vx_view", K::Popup, false, ""},
    {3, 2, "&Anterior", "Vx_prev", K::Command, false, ""},
    {4, 2, "A&vançar", "Vx_next", K::Command, false, ""},
    {5, 2, "&Primeiro", "Vx_first", K::Command, false, ""},
    {6, 2, "&Último", "Vx_last", K::Command, false, ""},
    {7, 2, "", "", K::Separator, false, ""},
    {8, 2, "&Barra de Ferramentas", "Vx_toolbar", K::Command, false, ""},
    {9, 2, "&Barra de Status", "Vx_statusbar", K::Command, false, ""},
    {10, 0, "Ajuda", "Vx_help", K::Popup, false, ""},
    {11, 10, "&Conteúdo", "Vx_index", K::Command, false, ""},
    {12, 10, "&Procurar ...", "Vx_search", K::Command, false, ""},
    {13, 10, "", "", K::Separator, false, ""},
    {14, 10, "&Sobre", "Vx_about", K::Command, false, ""},
};

// Rows with empty strings and true in the last field sit between button groups, here at positions
// 4 and 6. Of the button ids, only Vx_help also appears in kMenu, as the Ajuda popup.
constexpr ToolRow kTools[] = {
    {"Vx_cut", "Recortar", "Cut.bmp", false},      {"Vx_copy", "Copiar", "Copy.bmp", false},
    {"Vx_paste", "Colar", "Paste.bmp", false},     {"", "", "", true},
    {"Vx_refresh", "Renovar", "Paint.bmp", false}, {"", "", "", true},
    {"Vx_help", "Ajuda", "Help.bmp", false},
};

}  // namespace

MenuDefinition& BVENTROALL() {
    // The definition is built on the first call and kept as a function-local static, so every
    // caller gets the same object. The 14 equals the highest id in kMenu.
    static PlainMenuDefinition definition({"BVENTROALL", 14, kMenu, true, 8, kTools});
    return definition;
}

}  // namespace vx::frame

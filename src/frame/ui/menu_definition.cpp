// The definitions in force, the process-wide menu-bar and toolbar objects, and the way every
// table-given definition builds its menus and toolbar.
#include "frame/ui/menu_definition.h"

#include <memory>

#include <QMdiSubWindow>

#include "frame/ui/main_window_services.h"
#include "frame/ui/table_menu_definition.h"
#include "frame/ui/vx_menu_bar.h"
#include "frame/ui/vx_tool_bar.h"
#include "frame/ui/work_window.h"
#include "runtime/text/text_util.h"

namespace vx::frame {

namespace {
// The names of the definitions whose menus and toolbar were built last. buildMenu and buildToolbar
// compare against them to skip a rebuild, and a blank name means nothing is built yet, so nothing
// is cleared first.
std::string g_menuDef;
std::string g_toolDef;
std::unique_ptr<VXMenuBar> g_menuBar;
std::unique_ptr<VXToolBar> g_toolBar;
}  // namespace

const std::string& VXMenuDef() {
    return g_menuDef;
}
const std::string& VXToolDef() {
    return g_toolDef;
}

// Created on first use. After resetMenuDefinitions drops it, the next call makes a fresh object
// with an empty table and no saved states.
VXMenuBar& vxMenuBar() {
    if (!g_menuBar)
        g_menuBar = std::make_unique<VXMenuBar>();
    return *g_menuBar;
}

VXToolBar& vxToolBar() {
    if (!g_toolBar)
        g_toolBar = std::make_unique<VXToolBar>();
    return *g_toolBar;
}

void resetMenuDefinitions() {
    g_menuDef.clear();
    g_toolDef.clear();
    g_menuBar.reset();
    g_toolBar.reset();
    // The cast assumes each of the three definitions is a TableMenuDefinition. Clearing the flag
    // makes the next buildToolbar pass false as AddBtn's last argument.
    for (MenuDefinition* definition : {&BVXM(), &BVENTROALL(), &BBINFO()}) {
        static_cast<TableMenuDefinition*>(definition)->forgetBitmaps();
    }
}

void TableMenuDefinition::buildMenu(VXMenuBar& menuBar, QWidget* target, std::int16_t extraSlots) {
    // Example: extraSlots 3 and menuSize 20 give a 23-slot table, and slots 21 to 23 are left for
    // the window's own options.
    const auto count = static_cast<std::int16_t>(extraSlots + m_tables.menuSize);
    if (g_menuDef == m_tables.name) {
        // Same definition: the menus stay, only the window options go.
        menuBar.ClearOptions();
        menuBar.SetCount(count);
        return;
    }
    // A name of blanks counts as no definition. ClearMenu also zeroes the table, so the clear
    // inside ItemCount below finds no slots and does nothing.
    if (!runtime::trim(g_menuDef).empty())
        menuBar.ClearMenu(false);
    // The name is recorded before the rows are added, so a row that fails to build does not cause
    // a rebuild on the next call.
    g_menuDef = m_tables.name;
    // Must come before TargetForm, which attaches only to a table with slots. AddMnu adds nothing
    // while the table is detached.
    menuBar.ItemCount(count);
    menuBar.ItemTotal(m_tables.menuSize);
    menuBar.TargetForm(target);
    // Rows are added in table order: AddMnu reads the parent popup's submenu at the moment of the
    // call, so a parent's row must come before its children's rows.
    for (const MenuRow& row : m_tables.menu) {
        menuBar.AddMnu(row.parent, row.slot, row.caption, row.id, row.kind == MenuRowKind::Popup,
                       true, true, row.checked, row.kind == MenuRowKind::Separator, row.shortcut);
    }
    if (m_tables.refreshMenu)
        menuBar.Refresh();
}

void TableMenuDefinition::buildToolbar(VXToolBar& toolBar, QToolBar* control, ImageList* images) {
    if (g_toolDef == m_tables.name)
        return;
    if (!runtime::trim(g_toolDef).empty())
        toolBar.ClearToolBar();
    g_toolDef = m_tables.name;
    toolBar.TBar(control);
    toolBar.IList(images);
    toolBar.ItemCount(m_tables.toolCount);
    for (const ToolRow& row : m_tables.tools) {
        // m_bitmapsLoaded is false on this definition's first build after a reset and true on
        // later ones.
        toolBar.AddBtn(row.key, row.key, row.tip, row.bitmap, row.separator, false, true, true,
                       false, m_bitmapsLoaded);
    }
    toolBar.ChangeToolbar();
    toolBar.Refresh();
    m_bitmapsLoaded = true;
}

void PlainMenuDefinition::keyHandler(std::int16_t, std::int16_t, QWidget* window,
                                     VXMenuBar& menuBar) {
    // With no main window or no work window in front, the key is dropped.
    MainWindowServices* services = mainWindowServices();
    WorkWindow* active = services != nullptr ? services->activeWorkWindow() : nullptr;
    if (active == nullptr)
        return;
    try {
        active->VXDspMnu(window, menuBar, "");
    } catch (const NoSuchOperation&) {
        // A window without a menu command entry has nothing to do with the key either.
    }
}

}  // namespace vx::frame

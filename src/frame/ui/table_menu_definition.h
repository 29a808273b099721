// A menu definition given by tables: the rows of its menus and of its toolbar, built the same
// way for every definition. The three definition modules derive from it and add their command
// and key handlers.
#pragma once

#include <cstdint>
#include <span>

#include "frame/ui/menu_definition.h"

namespace vx::frame {

enum class MenuRowKind { Popup, Command, Separator };

// One row of a menu table: the item's slot, the slot of the popup it goes under (0: the menu
// bar), caption, id, kind, check mark and shortcut text.
struct MenuRow {
    std::int16_t slot;
    std::int16_t parent;
    const char* caption;
    const char* id;
    MenuRowKind kind;
    bool checked;
    const char* shortcut;
};

// One toolbar button (key, tooltip, bitmap file) or a separator.
struct ToolRow {
    const char* key;
    const char* tip;
    const char* bitmap;
    bool separator;
};

class TableMenuDefinition : public MenuDefinition {
public:
    struct Tables {
        const char* name;
        std::int16_t menuSize;
        std::span<const MenuRow> menu;
        bool refreshMenu;  // redraw the menu bar once built
        std::int16_t toolCount;
        std::span<const ToolRow> tools;
    };

    explicit TableMenuDefinition(const Tables& tables) : m_tables(tables) {}

    const char* name() const override { return m_tables.name; }
    void buildMenu(VXMenuBar& menuBar, QWidget* target, std::int16_t extraSlots) override;
    void buildToolbar(VXToolBar& toolBar, QToolBar* control, ImageList* images) override;
    bool BitmapsLoaded() const override { return m_bitmapsLoaded; }

    // The pictures are to be loaded again (a new image list).
    void forgetBitmaps() { m_bitmapsLoaded = false; }

private:
    Tables m_tables;
    bool m_bitmapsLoaded = false;
};

// A definition whose window command handler does nothing and whose key handler binds no key:
// a key reaches the active work window's menu command entry with an empty id.
class PlainMenuDefinition : public TableMenuDefinition {
public:
    using TableMenuDefinition::TableMenuDefinition;

    void commandHandler(QWidget*, VXMenuBar&, const std::string&) override {}
    void keyHandler(std::int16_t key, std::int16_t shift, QWidget* window,
                    VXMenuBar& menuBar) override;
};

}  // namespace vx::frame

// Windows-style menus addressed by handle, position and command identifier, over Qt: the
// program builds and edits its menus with the calls it would make on Windows, and a window's
// menu bar is shown by the window's QMenuBar. A menu is a list of items; an item has a text,
// state flags, and either a command identifier or a submenu.
//
// As on Windows, when a work window is maximised inside an MDI main window the main window's
// menu bar starts with that window's icon item, which has no text and shifts every by-position
// address by one (see setMaximisedChildItem).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QMenu;
class QWidget;

namespace vx::platform::ui {

// A menu; 0 is none.
using MenuHandle = std::uintptr_t;

// Flags of the calls, with their Windows values.
constexpr unsigned MF_BYCOMMAND = 0x0000;
constexpr unsigned MF_STRING = 0x0000;
constexpr unsigned MF_ENABLED = 0x0000;
constexpr unsigned MF_UNCHECKED = 0x0000;
constexpr unsigned MF_GRAYED = 0x0001;
constexpr unsigned MF_DISABLED = 0x0002;
constexpr unsigned MF_CHECKED = 0x0008;
constexpr unsigned MF_POPUP = 0x0010;
constexpr unsigned MF_BYPOSITION = 0x0400;
constexpr unsigned MF_SEPARATOR = 0x0800;
constexpr unsigned TPM_RIGHTBUTTON = 0x0002;

// Answer of GetMenuState/CheckMenuItem/EnableMenuItem for an item that does not exist, and of
// GetMenuItemID for a popup item.
constexpr unsigned kNoMenuItem = 0xFFFFFFFFu;

// A new empty menu bar attached to `window` (a QMainWindow), replacing any earlier one; its
// items are shown in the window's QMenuBar.
MenuHandle CreateWindowMenu(QWidget* window);

// The menu bar of `window`, or 0.
MenuHandle GetMenu(QWidget* window);

// Called with the command identifier when the user chooses a command item of `window`'s menus
// (or of a popup tracked for it).
void SetMenuCommandHandler(QWidget* window, std::function<void(unsigned commandId)> handler);

// Shows or removes the icon item of a maximised MDI child at the start of `window`'s menu bar.
void setMaximisedChildItem(QWidget* window, bool present);

// A new empty popup menu.
MenuHandle CreatePopupMenu();

// Destroys a menu and its submenus; false when `menu` is not a menu.
bool DestroyMenu(MenuHandle menu);

// Inserts an item before `position` (MF_BYPOSITION; a position past the end appends) or before
// the item with command `position`. With MF_POPUP `idOrSubmenu` is the submenu, else the
// command identifier. MF_SEPARATOR makes a separator. False when the call fails.
bool InsertMenuA(MenuHandle menu, unsigned position, unsigned flags, std::uintptr_t idOrSubmenu,
                 const std::string& text);

// Appends an item (see InsertMenuA).
bool AppendMenuA(MenuHandle menu, unsigned flags, std::uintptr_t idOrSubmenu,
                 const std::string& text);

// Changes an item in place: its text, flags and command or submenu.
bool ModifyMenuA(MenuHandle menu, unsigned position, unsigned flags, std::uintptr_t idOrSubmenu,
                 const std::string& text);

// Deletes an item (a popup item's submenu is destroyed with it). By command, the item is looked
// for in `menu` and its submenus.
bool DeleteMenu(MenuHandle menu, unsigned position, unsigned flags);

// Number of items, or -1 when `menu` is not a menu.
int GetMenuItemCount(MenuHandle menu);

// The command identifier of the item at `position`; kNoMenuItem for a popup or no item.
unsigned GetMenuItemID(MenuHandle menu, int position);

// The submenu of the item at `position`, or 0.
MenuHandle GetSubMenu(MenuHandle menu, int position);

// The item's text, cut to `maxLength` - 1 characters, into `text`; answers its length (0 when
// there is no such item or it has no text).
int GetMenuStringA(MenuHandle menu, unsigned item, std::string& text, int maxLength,
                   unsigned flags);

// The item's flags (MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR), or kNoMenuItem.
unsigned GetMenuState(MenuHandle menu, unsigned item, unsigned flags);

// Sets or clears the check mark (MF_CHECKED in `flags`); answers the former check state, or
// kNoMenuItem when there is no such item.
unsigned CheckMenuItem(MenuHandle menu, unsigned item, unsigned flags);

// Enables (MF_ENABLED) or greys (MF_GRAYED | MF_DISABLED) an item; answers the former state,
// or kNoMenuItem when there is no such item.
unsigned EnableMenuItem(MenuHandle menu, unsigned item, unsigned flags);

// Shows `window`'s menu bar as its items now are.
bool DrawMenuBar(QWidget* window);

// Shows `menu` as a context menu at the screen point (x, y) in pixels for `window`; a chosen
// command reaches `window`'s command handler. Answers non-zero on success.
int TrackPopupMenu(MenuHandle menu, unsigned flags, int x, int y, QWidget* window);

// What TrackPopupMenu runs to show a menu at the screen point (x, y): it returns once the user
// has chosen an item, whose action it triggers, or has dismissed the menu, as QMenu::exec does.
using PopupMenuRunner = std::function<void(QMenu& menu, int x, int y)>;

// Replaces QMenu::exec in TrackPopupMenu (an empty runner: back to QMenu::exec), so that tests
// can choose an item without a modal loop.
void setPopupMenuRunner(PopupMenuRunner runner);

}  // namespace vx::platform::ui

// The menu-bar object `VXMenuBar`: builds real Windows-style menus on the main window's menu
// bar, keeps a table of the items it made (slots 1..ItemCount), and saves and restores the
// items' states per work window. Command items reuse the command identifiers of the carrier
// menu's elements (see carrier_menu.h), so `VXMnuId` turns a clicked element back into the
// command id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "platform/ui/win_menu.h"

namespace vx::frame {

class CarrierMenu;

class VXMenuBar {
public:
    // One slot of the item table.
    struct Item {
        std::uint8_t state = 0;  // 2: the item exists in a menu; 0: free slot
        std::string caption;     // with a tab and the shortcut text when it has one
        std::string id;          // command id, such as "Vx_cut"
        bool enabled = false;
        bool checked = false;
        bool visible = false;
        bool separator = false;
        bool popup = false;
        // A popup: its position in its parent (top level: counted from the first text item of
        // the bar); a command item: its command identifier.
        std::int32_t position = 0;
        platform::ui::MenuHandle submenu = 0;
        platform::ui::MenuHandle parent = 0;
        std::int16_t element = -1;  // carrier element behind a command item; -1 for popups
    };

    VXMenuBar() = default;
    VXMenuBar(const VXMenuBar&) = delete;
    VXMenuBar& operator=(const VXMenuBar&) = delete;

    // Name of the work window whose menu is in force.
    const std::string& CurrentForm() const { return m_currentForm; }
    void CurrentForm(const std::string& name) { m_currentForm = name; }

    // Resizes the item table to `count` slots keeping its items.
    void SetCount(std::int16_t count);

    // Clears the built menus (with redraw) when the table has slots, then starts a fresh,
    // detached table of `count` free slots.
    void ItemCount(std::int16_t count);
    std::int16_t ItemCount() const { return m_itemCount; }

    // Slots of the definition itself; slots above it hold the window's own options.
    std::int16_t ItemTotal() const { return m_itemTotal; }
    // Takes ItemCount when ItemCount is below the current ItemTotal, else `count`.
    void ItemTotal(std::int16_t count);

    QWidget* EventsForm() const { return m_eventsForm; }
    void EventsForm(QWidget* window) { m_eventsForm = window; }

    // The work window the menu serves; when it is maximised in the MDI area the menu bar
    // starts with its icon item.
    QWidget* UserForm() const { return m_userForm; }
    void UserForm(QWidget* window) { m_userForm = window; }

    // Attaches the table to `window`'s menu bar (only when the table has slots).
    void TargetForm(QWidget* window);
    bool attached() const { return m_attached; }

    // From the target's menu bar: `LIndex`, the last position with a text (the carrier menu),
    // and `FIndex`, the first position after the last text-less item before it (0 when none).
    void LastMenu(std::int32_t& FIndex, std::int32_t& LIndex);

    // Redraws the target's menu bar when the table has slots and is attached.
    void Refresh();

    // Creates item `VXIndex` under the popup of slot `Level` (0: a top-level menu before the
    // carrier menu). A failing menu call shows "Error While Creating Menubar Entry " and
    // leaves the slot free; an element that exists already shows "Error loading menu entry ".
    void AddMnu(std::int16_t Level, std::int16_t VXIndex, const std::string& Caption,
                const std::string& VXId, bool IsPopUp, bool IsVisible, bool IsEnabled,
                bool IsChecked, bool IsSep, const std::string& SKey);

    // Deletes every item (commands first, then popups, highest slot first), then empties and
    // detaches the table.
    void ClearMenu(bool redraw);

    // Deletes the window's own command items (slots above ItemTotal).
    void ClearOptions();

    // Deletes the item of slot `Level`; `First` is added to a top-level popup's position.
    // A failure shows "Error Deleting Menu Entry".
    void DelMnu(std::int16_t Level, std::int32_t First);

    // Shows the submenu of popup `IdMenu` as a context menu at (X, Y) screen twips; a failure
    // shows "Error in Popup " with the returned value.
    void showPopup(const std::string& IdMenu, std::int32_t X, std::int32_t Y);

    // Submenu of the popup with id `VXId`, else 0.
    platform::ui::MenuHandle GetHandle(const std::string& VXId) const;

    // First slot whose id is `VXId` (exact comparison), else 0.
    std::int16_t GetLevel(const std::string& VXId) const;

    // First slot in use whose carrier element is `element`, else 0.
    std::int16_t Level(std::int16_t element) const;

    // The command id behind carrier element `element` ("" when none).
    std::string VXMnuId(std::int16_t element) const;

    // Write properties forwarding to SetCaption, Check and Enable.
    void Caption(const std::string& IdMenu, const std::string& text) { SetCaption(IdMenu, text); }
    void Checked(const std::string& IdMenu, bool value) { Check(IdMenu, value); }
    void Enabled(const std::string& IdMenu, bool value) { Enable(IdMenu, value); }

    // Change the text, check mark or enabled state of the item with id `IdMenu` (its first
    // slot); an id not in use changes nothing.
    void SetCaption(const std::string& IdMenu, const std::string& text);
    void Check(const std::string& IdMenu, bool Status);
    void Enable(const std::string& IdMenu, bool Status);

    // Saves the table's item states under window `Name` (nothing for an empty name).
    void SaveStatus(const std::string& Name);

    // Restores the states saved under `Name`; nothing when the user form is maximised, the
    // name is empty or unknown. A slot whose saved id differs shows "Menu Bar exception: No
    // matching data".
    void LoadStatus(const std::string& Name);

    // Slot `slot` (1..ItemCount) of the item table.
    const Item& item(std::int16_t slot) const { return m_items.at(static_cast<size_t>(slot)); }

    // The next free carrier element.
    std::int16_t nextElement() const { return m_nextElement; }

private:
    struct SavedItem {
        std::string id;
        std::string caption;
        bool enabled = false;
        bool checked = false;
        bool visible = false;
        bool separator = false;
    };
    struct SavedEntry {
        std::string name;
        std::vector<SavedItem> items;  // index 0 unused, like the slots
    };

    bool userFormMaximised() const;
    CarrierMenu* carrier() const;
    // The item of command id `VXId` when it exists in a menu; nullptr otherwise.
    Item* liveItem(const std::string& VXId);
    // A popup answers to no command identifier of its own: the menu calls address it by its
    // position, one further right on the menu bar behind a maximised window's icon item.
    unsigned popupPosition(const Item& entry) const;
    // The three kinds of entry AddMnu makes, into `made` (whose parent is set for the last
    // two); each answers whether the menu took it. A top-level menu goes after the bar's last
    // text item, `first` and `last` as LastMenu gives them.
    bool insertTopMenu(Item& made, std::int32_t first, std::int32_t last, unsigned flags,
                       const std::string& caption);
    bool appendSubmenu(Item& made, unsigned flags, const std::string& caption);
    bool appendCommand(Item& made, unsigned flags, const std::string& caption, bool separator);
    bool validSlot(std::int16_t slot) const { return slot >= 1 && slot <= m_itemCount; }
    Item& slot(std::int16_t index) { return m_items[static_cast<size_t>(index)]; }

    std::string m_currentForm;
    std::vector<Item> m_items = std::vector<Item>(1);  // slot 0 is never used
    std::int16_t m_itemTotal = 0;
    std::int16_t m_itemCount = 0;
    std::int16_t m_nextElement = 0;
    platform::ui::MenuHandle m_menuBar = 0;
    platform::ui::MenuHandle m_carrierMenu = 0;
    QPointer<QWidget> m_target;
    bool m_attached = false;
    QPointer<QWidget> m_userForm;
    QPointer<QWidget> m_eventsForm;

    std::vector<SavedEntry> m_saved;
    std::int16_t m_largestCount = 0;
};

}  // namespace vx::frame

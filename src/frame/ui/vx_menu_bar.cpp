// The menu-bar object: the item table, the Windows-style menu calls that build and edit the
// menus, and the per-window saved states.
#include "frame/ui/vx_menu_bar.h"

#include <algorithm>
#include <cmath>

#include <QMdiSubWindow>

#include "frame/ui/carrier_menu.h"
#include "platform/events/message_box.h"
#include "platform/ui/system_metrics.h"

namespace vx::frame {

using namespace platform::events;
using namespace platform::ui;

namespace {

// The text buffer length passed to GetMenuStringA for each bar item.
constexpr int kMenuTextLength = 256;

// A number the way the classic Str() writes it: a leading blank for zero or positive values.
std::string numberWithSign(int value) {
    // Example: 0 becomes " 0" and -3 stays "-3".
    return (value >= 0 ? " " : "") + std::to_string(value);
}

}  // namespace

// Negative counts are clamped to 0. Index 0 is never used, so the vector holds count + 1 entries,
// and slots above count are dropped from the table.
void VXMenuBar::SetCount(std::int16_t count) {
    count = std::max<std::int16_t>(count, 0);
    m_items.resize(static_cast<size_t>(count) + 1);
    m_itemCount = count;
}

// Leaves the table detached: TargetForm must follow before AddMnu builds anything.
void VXMenuBar::ItemCount(std::int16_t count) {
    if (m_itemCount > 0)
        ClearMenu(true);
    count = std::max<std::int16_t>(count, 0);
    m_items.assign(static_cast<size_t>(count) + 1, Item{});
    m_itemCount = count;
    m_attached = false;
}

void VXMenuBar::ItemTotal(std::int16_t count) {
    // Example: ItemCount 5 and ItemTotal 8 give 5; ItemCount 20 and ItemTotal 0 give `count`.
    m_itemTotal = m_itemCount < m_itemTotal ? m_itemCount : count;
}

// Attaching also restarts the carrier elements from 0 for the command items to come.
void VXMenuBar::TargetForm(QWidget* window) {
    m_attached = false;
    if (m_itemCount > 0 && window != nullptr) {
        m_target = window;
        m_menuBar = GetMenu(window);
        m_nextElement = 0;
        m_attached = true;
    }
}

// Example: a bar of "" (a maximised window's icon item), "File", "Window" is scanned from the
// right. "Window" sets LIndex 2, and the empty item at 0 sets FIndex 1. A bar with no text at all
// gives LIndex 0.
void VXMenuBar::LastMenu(std::int32_t& FIndex, std::int32_t& LIndex) {
    m_menuBar = GetMenu(m_target);
    FIndex = 0;
    LIndex = -1;
    for (int position = GetMenuItemCount(m_menuBar) - 1; position >= 0; --position) {
        std::string text;
        GetMenuStringA(m_menuBar, static_cast<unsigned>(position), text, kMenuTextLength,
                       MF_BYPOSITION);
        if (LIndex < 0) {
            if (!text.empty())
                LIndex = position;
        } else if (text.empty()) {
            FIndex = position + 1;
            break;
        }
    }
    if (LIndex < 0)
        LIndex = 0;
    // The carrier menu's item identifiers are the ones appendCommand reuses.
    m_carrierMenu = GetSubMenu(m_menuBar, LIndex);
}

void VXMenuBar::Refresh() {
    if (m_itemCount > 0 && m_attached)
        DrawMenuBar(m_target);
}

void VXMenuBar::AddMnu(std::int16_t Level, std::int16_t VXIndex, const std::string& Caption,
                       const std::string& VXId, bool IsPopUp, bool IsVisible, bool IsEnabled,
                       bool IsChecked, bool IsSep, const std::string& SKey) {
    // A slot already in use is left as it is, and the call does nothing without any message.
    if (!validSlot(VXIndex) || !m_attached || slot(VXIndex).state == 2)
        return;

    unsigned flags = 0;
    if (IsChecked)
        flags |= MF_CHECKED;
    if (IsSep)
        flags |= MF_SEPARATOR;
    if (!IsEnabled)
        flags |= MF_GRAYED;
    // Example: "Copy" with "Ctrl+C" becomes "Copy\tCtrl+C".
    const std::string caption = SKey.empty() ? Caption : Caption + "\t" + SKey;

    // Also finds the bar and the carrier menu again.
    std::int32_t first = 0;
    std::int32_t last = 0;
    // Read again on each call, since the bar may have changed between calls, for example when an
    // icon item appears.
    LastMenu(first, last);

    Item made;
    made.element = -1;
    bool ok = false;
    if (Level == 0) {
        IsPopUp = true;
        ok = insertTopMenu(made, first, last, flags, caption);
    } else {
        // A parent slot outside the table gives parent 0.
        made.parent = validSlot(Level) ? slot(Level).submenu : 0;
        ok = IsPopUp ? appendSubmenu(made, flags, caption)
                     : appendCommand(made, flags, caption, IsSep);
    }
    // The submenu just created is destroyed, and the slot keeps its old content, since it is
    // written only below.
    if (!ok) {
        if (made.submenu != 0)
            DestroyMenu(made.submenu);
        messageBox("Error While Creating Menubar Entry ", MessageIcon::Exclamation,
                   MessageButtons::Ok, "Windows API Error");
        return;
    }

    made.state = 2;
    made.caption = caption;
    made.id = VXId;
    made.popup = IsPopUp;
    made.enabled = IsEnabled;
    made.checked = IsChecked;
    made.visible = IsVisible;
    made.separator = IsSep;
    slot(VXIndex) = made;
}

// Inserting at `last` puts the new menu just before the carrier menu. The position is stored
// relative to `first` (first 1, last 3 gives 2), and DelMnu adds First back.
bool VXMenuBar::insertTopMenu(Item& made, std::int32_t first, std::int32_t last, unsigned flags,
                              const std::string& caption) {
    made.submenu = CreatePopupMenu();
    made.parent = m_menuBar;
    made.position = last - first;
    return InsertMenuA(m_menuBar, static_cast<unsigned>(last), MF_BYPOSITION | MF_POPUP | flags,
                       made.submenu, caption);
}

bool VXMenuBar::appendSubmenu(Item& made, unsigned flags, const std::string& caption) {
    made.submenu = CreatePopupMenu();
    // The index the appended item will take. A negative count is clamped to 0.
    made.position = std::max(GetMenuItemCount(made.parent), 0);
    return AppendMenuA(made.parent, MF_POPUP | flags, made.submenu, caption);
}

bool VXMenuBar::appendCommand(Item& made, unsigned flags, const std::string& caption,
                              bool separator) {
    // Only elements above 0 are loaded here; element 0 is expected to exist in the carrier
    // already.
    made.element = m_nextElement;
    CarrierMenu* elements = carrier();
    bool loadedHere = false;
    if (made.element > 0 && elements != nullptr) {
        loadedHere = elements->loadElement(made.element);
        if (!loadedHere)
            messageBox("Error loading menu entry \"" + caption + "\"");
    }
    // The new item takes the identifier of the carrier item at position `element`. A click on it
    // therefore arrives as that element's click, and VXMnuId maps the element back to the command
    // id.
    const unsigned commandId = GetMenuItemID(m_carrierMenu, made.element);
    if (elements != nullptr)
        elements->setElementCaption(made.element, separator ? "-" : caption);
    const bool ok =
        commandId != kNoMenuItem && AppendMenuA(made.parent, MF_STRING | flags, commandId, caption);
    if (ok) {
        // The counter advances only when the item exists, so element numbers stay consecutive.
        ++m_nextElement;
    } else if (loadedHere) {
        // The element serves no item: unloaded, so the next command can take it again.
        elements->unloadElement(made.element);
    }
    // For a command item, `position` holds its command identifier, which DelMnu, SetCaption, Check
    // and Enable pass with MF_BYCOMMAND.
    made.position = static_cast<std::int32_t>(commandId);
    return ok;
}

void VXMenuBar::ClearMenu(bool redraw) {
    if (m_itemCount <= 0 || !m_attached)
        return;
    std::int32_t first = 0;
    std::int32_t last = 0;
    LastMenu(first, last);
    // Commands go first, so each one's parent menu still exists when it is deleted and its carrier
    // element unloaded.
    for (std::int16_t index = m_itemCount; index >= 1; --index) {
        if (!slot(index).popup)
            DelMnu(index, 0);
    }
    // Highest slot first, so the positions of the remaining top-level menus stay valid.
    for (std::int16_t index = m_itemCount; index >= 1; --index) {
        if (slot(index).popup)
            DelMnu(index, first);
    }
    if (redraw)
        DrawMenuBar(m_target);
    // The table is emptied even if some deletions failed.
    m_itemCount = 0;
    m_itemTotal = 0;
    m_nextElement = 0;
    m_items.assign(1, Item{});
    m_attached = false;
    m_target = nullptr;
}

void VXMenuBar::ClearOptions() {
    if (m_itemCount <= 0 || !m_attached)
        return;
    // Only command items above ItemTotal go, highest slot first. Popups stay, and the table keeps
    // its size.
    for (std::int16_t index = m_itemCount; index > m_itemTotal; --index) {
        if (!slot(index).popup)
            DelMnu(index, 0);
    }
}

void VXMenuBar::DelMnu(std::int16_t Level, std::int32_t First) {
    // Only a slot in use is deleted.
    if (!validSlot(Level) || !m_attached || slot(Level).state != 2)
        return;
    Item& entry = slot(Level);
    bool ok = false;
    if (entry.popup) {
        DestroyMenu(entry.submenu);
        if (entry.parent == m_menuBar) {
            // Example: stored position 2 with First 1 removes bar position 3.
            ok = DeleteMenu(entry.parent, static_cast<unsigned>(entry.position + First),
                            MF_BYPOSITION);
        } else {
            // A nested popup is found by its submenu handle, which serves as the popup item's
            // identifier.
            ok = DeleteMenu(entry.parent, static_cast<unsigned>(entry.submenu), MF_BYCOMMAND);
        }
    } else {
        ok = DeleteMenu(entry.parent, static_cast<unsigned>(entry.position), MF_BYCOMMAND);
        if (!ok && entry.separator) {
            // A separator may not answer to its command identifier: found by position instead.
            const int count = GetMenuItemCount(entry.parent);
            for (int position = 0; position < count && !ok; ++position) {
                if (GetMenuItemID(entry.parent, position) ==
                    static_cast<unsigned>(entry.position)) {
                    ok = DeleteMenu(entry.parent, static_cast<unsigned>(position), MF_BYPOSITION);
                }
            }
        }
        // appendCommand loaded this element, so it is unloaded here and the next-element counter
        // steps back by one.
        if (ok && entry.element > 0) {
            if (CarrierMenu* elements = carrier())
                elements->unloadElement(entry.element);
            --m_nextElement;
        }
    }
    if (!ok) {
        messageBox("Error Deleting Menu Entry");
        return;
    }
    // The id and caption stay, so GetLevel still finds this slot. liveItem and GetHandle check the
    // state.
    entry.state = 0;
    entry.popup = false;
    entry.position = 0;
    entry.element = -1;
}

void VXMenuBar::showPopup(const std::string& IdMenu, std::int32_t X, std::int32_t Y) {
    const MenuHandle menu = GetHandle(IdMenu);
    if (menu == 0)
        return;
    // Twips are converted to pixels and rounded to the nearest pixel.
    const int x = static_cast<int>(std::lround(X / twipsPerPixelX()));
    const int y = static_cast<int>(std::lround(Y / twipsPerPixelY()));
    const int result = TrackPopupMenu(menu, TPM_RIGHTBUTTON, x, y, m_target);
    // `result` is 0 here, so the message always reads "Error in Popup  0".
    if (result == 0)
        messageBox("Error in Popup " + numberWithSign(result));
}

MenuHandle VXMenuBar::GetHandle(const std::string& VXId) const {
    const std::int16_t index = GetLevel(VXId);
    if (index == 0)
        return 0;
    const Item& entry = item(index);
    return entry.state == 2 && entry.popup ? entry.submenu : 0;
}

std::int16_t VXMenuBar::GetLevel(const std::string& VXId) const {
    // A linear search returning the first match, which includes freed slots that still carry an
    // id.
    for (std::int16_t index = 1; index <= m_itemCount; ++index) {
        if (item(index).id == VXId)
            return index;
    }
    return 0;
}

std::int16_t VXMenuBar::Level(std::int16_t element) const {
    // Popups carry element -1, so a negative element never matches.
    if (element < 0)
        return 0;
    for (std::int16_t index = 1; index <= m_itemCount; ++index) {
        if (item(index).state == 2 && item(index).element == element)
            return index;
    }
    return 0;
}

std::string VXMenuBar::VXMnuId(std::int16_t element) const {
    const std::int16_t index = Level(element);
    return index == 0 ? std::string() : item(index).id;
}

void VXMenuBar::SetCaption(const std::string& IdMenu, const std::string& text) {
    Item* found = liveItem(IdMenu);
    if (found == nullptr)
        return;
    Item& entry = *found;
    entry.caption = text;
    // Popups are addressed by position, shifted past a maximised window's icon item.
    if (entry.popup) {
        ModifyMenuA(entry.parent, popupPosition(entry), MF_BYPOSITION | MF_POPUP, entry.submenu,
                    text);
    } else {
        const auto command = static_cast<unsigned>(entry.position);
        // Only the grayed, disabled, checked and separator flags are kept, so changing the text
        // does not reset them. An item that is not found counts as having no flags.
        unsigned state = GetMenuState(entry.parent, command, MF_BYCOMMAND);
        if (state == kNoMenuItem)
            state = 0;
        state &= MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR;
        ModifyMenuA(entry.parent, command, MF_BYCOMMAND | state, command, text);
    }
}

void VXMenuBar::Check(const std::string& IdMenu, bool Status) {
    Item* found = liveItem(IdMenu);
    if (found == nullptr)
        return;
    Item& entry = *found;
    const unsigned mark = Status ? MF_CHECKED : MF_UNCHECKED;
    if (entry.popup) {
        CheckMenuItem(entry.parent, popupPosition(entry), MF_BYPOSITION | mark);
    } else {
        CheckMenuItem(entry.parent, static_cast<unsigned>(entry.position), MF_BYCOMMAND | mark);
    }
    entry.checked = Status;
}

void VXMenuBar::Enable(const std::string& IdMenu, bool Status) {
    Item* found = liveItem(IdMenu);
    if (found == nullptr)
        return;
    Item& entry = *found;
    // Disabling sets both the grayed and the disabled flag.
    const unsigned state = Status ? MF_ENABLED : (MF_GRAYED | MF_DISABLED);
    if (entry.popup) {
        EnableMenuItem(entry.parent, popupPosition(entry), MF_BYPOSITION | state);
    } else {
        EnableMenuItem(entry.parent, static_cast<unsigned>(entry.position), MF_BYCOMMAND | state);
    }
    entry.enabled = Status;
}

void VXMenuBar::SaveStatus(const std::string& Name) {
    if (Name.empty())
        return;
    auto found = std::find_if(m_saved.begin(), m_saved.end(),
                              [&](const SavedEntry& entry) { return entry.name == Name; });
    if (found == m_saved.end()) {
        // The capacity grows in steps of 10 entries.
        if (m_saved.size() + 1 >= m_saved.capacity())
            m_saved.reserve(m_saved.capacity() + 10);
        m_saved.emplace_back();
        found = m_saved.end() - 1;
    }
    // Each entry is sized to the largest table seen, so slots beyond the current count keep
    // whatever they held before.
    m_largestCount = std::max(m_largestCount, m_itemCount);
    found->items.resize(static_cast<size_t>(m_largestCount) + 1);
    for (std::int16_t index = 1; index <= m_itemCount; ++index) {
        const Item& source = item(index);
        // Only ids, captions and flags are saved, not menu handles or positions.
        found->items[static_cast<size_t>(index)] = {source.id,      source.caption,
                                                    source.enabled, source.checked,
                                                    source.visible, source.separator};
    }
    found->name = Name;
}

void VXMenuBar::LoadStatus(const std::string& Name) {
    if (userFormMaximised() || Name.empty())
        return;
    const auto found = std::find_if(m_saved.begin(), m_saved.end(),
                                    [&](const SavedEntry& entry) { return entry.name == Name; });
    if (found == m_saved.end())
        return;
    const SavedEntry& entry = *found;
    // Slots the entry never held (the table grew since) keep their state.
    const auto restorable =
        std::min<std::int16_t>(m_itemCount, static_cast<std::int16_t>(entry.items.size() - 1));
    for (std::int16_t index = 1; index <= restorable; ++index) {
        const SavedItem& saved = entry.items[static_cast<size_t>(index)];
        // A mismatched slot is skipped, and the rest are still restored.
        if (saved.id != slot(index).id) {
            messageBox("Menu Bar exception: No matching data");
            continue;
        }
        // Goes through the public setters, so both the menus and the table change. The visible and
        // separator flags live only in the table.
        SetCaption(saved.id, saved.caption);
        Check(saved.id, saved.checked);
        Enable(saved.id, saved.enabled);
        slot(index).visible = saved.visible;
        slot(index).separator = saved.separator;
    }
}

VXMenuBar::Item* VXMenuBar::liveItem(const std::string& VXId) {
    const std::int16_t index = GetLevel(VXId);
    return index != 0 && slot(index).state == 2 ? &slot(index) : nullptr;
}

unsigned VXMenuBar::popupPosition(const Item& entry) const {
    unsigned position = static_cast<unsigned>(entry.position);
    // A maximised work window's icon item sits at the start of the bar and moves each top-level
    // menu one position to the right.
    if (entry.parent == m_menuBar && userFormMaximised())
        ++position;
    return position;
}

bool VXMenuBar::userFormMaximised() const {
    // Walks up the parents to the enclosing MDI subwindow. A form outside one, or no form at all,
    // counts as not maximised.
    for (const QWidget* widget = m_userForm; widget != nullptr; widget = widget->parentWidget()) {
        if (const auto* child = qobject_cast<const QMdiSubWindow*>(widget)) {
            return child->isMaximized();
        }
    }
    return false;
}

CarrierMenu* VXMenuBar::carrier() const {
    // The target window itself when it is a CarrierMenu, else nullptr; then no element is loaded,
    // captioned or unloaded.
    return dynamic_cast<CarrierMenu*>(m_target.data());
}

}  // namespace vx::frame

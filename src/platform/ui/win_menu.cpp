// Windows-style menus over Qt. The menus themselves live in a registry keyed by handle; each
// menu that is on screen has a Qt view (the window's QMenuBar, or a QMenu) which is rebuilt
// from the registry whenever that menu changes, so what the user sees is always the registry.
#include "platform/ui/win_menu.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QPointer>
#include <QString>

namespace vx::platform::ui {
namespace {

constexpr unsigned kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED;
constexpr unsigned kGreyFlags = MF_GRAYED | MF_DISABLED;

// Handles start above every 16-bit command identifier, so that a by-command look-up never
// mistakes a submenu handle for a command; they are never reused, so a stale handle kept in a
// parent item (as Windows keeps it after DestroyMenu) never names another menu.
constexpr MenuHandle kFirstHandle = 0x00100000;

struct MenuItem {
    std::string text;
    unsigned flags = 0;      // state and kind flags only
    unsigned commandId = 0;  // command items and separators
    MenuHandle submenu = 0;  // popup items; may name a destroyed menu
};

struct Menu {
    std::vector<MenuItem> items;
    bool isBar = false;
    QPointer<QWidget> window;  // for a menu bar: its window
    // The Qt view (QMenuBar or QMenu), the actions put into it, and those of them made here.
    QPointer<QWidget> view;
    std::vector<QPointer<QAction>> shown;
    std::vector<QPointer<QAction>> created;
};

struct WindowState {
    MenuHandle bar = 0;
    std::function<void(unsigned)> handler;
    bool maximisedChild = false;
};

struct Registry {
    std::unordered_map<MenuHandle, Menu> menus;
    std::unordered_map<QWidget*, WindowState> windows;
    MenuHandle nextHandle = kFirstHandle;
    bool tracking = false;
    QPointer<QWidget> trackingWindow;
    PopupMenuRunner runner;
};

// Never destroyed: Qt objects may still report to it while the process winds down.
Registry& registry() {
    static Registry* instance = new Registry;
    return *instance;
}

Menu* findMenu(MenuHandle handle) {
    auto& menus = registry().menus;
    const auto it = menus.find(handle);
    return it == menus.end() ? nullptr : &it->second;
}

WindowState* findWindow(QWidget* window) {
    auto& windows = registry().windows;
    const auto it = windows.find(window);
    return it == windows.end() ? nullptr : &it->second;
}

void destroyTree(MenuHandle handle);

WindowState& windowState(QWidget* window) {
    auto& windows = registry().windows;
    const auto [it, added] = windows.try_emplace(window);
    if (added) {
        QObject::connect(window, &QObject::destroyed, [window] {
            auto& all = registry().windows;
            const auto found = all.find(window);
            if (found == all.end()) {
                return;
            }
            const MenuHandle bar = found->second.bar;
            all.erase(found);
            // A window's menu goes with the window, as on Windows.
            destroyTree(bar);
        });
    }
    return it->second;
}

// Whether `menu` is a menu bar whose window shows a maximised child's icon item first.
bool hasIconItem(const Menu& menu) {
    if (!menu.isBar || menu.window == nullptr) {
        return false;
    }
    const WindowState* state = findWindow(menu.window);
    return state != nullptr && state->maximisedChild;
}

struct ItemRef {
    MenuHandle menu = 0;
    std::size_t index = 0;
};

// Looks for the item with command `id` in `handle` and its submenus, depth first; a popup item
// answers to its submenu's handle and a separator to the identifier it was made with, as on
// Windows.
std::optional<ItemRef> findCommand(MenuHandle handle, unsigned id) {
    const Menu* menu = findMenu(handle);
    if (menu == nullptr) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if ((item.flags & MF_POPUP) != 0) {
            if (auto inner = findCommand(item.submenu, id)) {
                return inner;
            }
            if (item.submenu == MenuHandle{id}) {
                return ItemRef{handle, i};
            }
        } else if (item.commandId == id) {
            return ItemRef{handle, i};
        }
    }
    return std::nullopt;
}

enum class Found { None, IconItem, Item };

struct Location {
    Found found = Found::None;
    ItemRef ref;
};

// The item addressed by `item` with MF_BYPOSITION or MF_BYCOMMAND in `flags`.
Location locate(MenuHandle handle, unsigned item, unsigned flags) {
    const Menu* menu = findMenu(handle);
    if (menu == nullptr) {
        return {};
    }
    if ((flags & MF_BYPOSITION) != 0) {
        std::size_t position = item;
        if (hasIconItem(*menu)) {
            if (position == 0) {
                return {Found::IconItem, {handle, 0}};
            }
            --position;
        }
        if (position >= menu->items.size()) {
            return {};
        }
        return {Found::Item, {handle, position}};
    }
    if (auto ref = findCommand(handle, item)) {
        return {Found::Item, *ref};
    }
    return {};
}

MenuItem& itemAt(const ItemRef& ref) {
    return findMenu(ref.menu)->items[ref.index];
}

// The live popup item whose submenu is `submenu`.
std::optional<ItemRef> ownerOf(MenuHandle submenu) {
    for (const auto& [handle, menu] : registry().menus) {
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            if ((menu.items[i].flags & MF_POPUP) != 0 && menu.items[i].submenu == submenu) {
                return ItemRef{handle, i};
            }
        }
    }
    return std::nullopt;
}

// The menu bar at the root of `handle`'s tree, or 0.
QWidget* windowOfMenu(MenuHandle handle) {
    MenuHandle current = handle;
    while (const Menu* menu = findMenu(current)) {
        if (menu->isBar) {
            return menu->window;
        }
        const auto owner = ownerOf(current);
        if (!owner) {
            return nullptr;
        }
        current = owner->menu;
    }
    return nullptr;
}

// Whether `submenu` may become the submenu of an item of `parent` (replacing item `replacing`
// when given): a live popup menu, not `parent` or one of its ancestors, and in no other item.
bool canAttach(MenuHandle parent, MenuHandle submenu, std::optional<ItemRef> replacing) {
    const Menu* menu = findMenu(submenu);
    if (menu == nullptr || menu->isBar) {
        return false;
    }
    for (MenuHandle current = parent; current != 0;) {
        if (current == submenu) {
            return false;
        }
        const auto owner = ownerOf(current);
        current = owner ? owner->menu : 0;
    }
    const auto owner = ownerOf(submenu);
    return !owner ||
           (replacing && owner->menu == replacing->menu && owner->index == replacing->index);
}

// The item the call describes, or nothing when it cannot be made in `parent`.
std::optional<MenuItem> makeItem(MenuHandle parent, unsigned flags, std::uintptr_t idOrSubmenu,
                                 const std::string& text, std::optional<ItemRef> replacing) {
    MenuItem item;
    item.flags = flags & (kStateFlags | MF_POPUP | MF_SEPARATOR);
    if ((flags & MF_SEPARATOR) != 0) {
        // A separator has neither text nor submenu.
        item.flags &= ~MF_POPUP;
        item.commandId = static_cast<unsigned>(idOrSubmenu);
        return item;
    }
    item.text = text;
    if ((flags & MF_POPUP) != 0) {
        if (!canAttach(parent, idOrSubmenu, replacing)) {
            return std::nullopt;
        }
        item.submenu = idOrSubmenu;
    } else {
        item.commandId = static_cast<unsigned>(idOrSubmenu);
    }
    return item;
}

void runCommand(MenuHandle menu, unsigned commandId) {
    Registry& reg = registry();
    QWidget* window = reg.tracking ? reg.trackingWindow.data() : windowOfMenu(menu);
    const WindowState* state = window != nullptr ? findWindow(window) : nullptr;
    if (state == nullptr || !state->handler) {
        return;
    }
    // A copy: the handler may replace itself or close the window.
    const auto handler = state->handler;
    handler(commandId);
}

void clearView(Menu& menu) {
    for (const auto& action : menu.shown) {
        if (action != nullptr && menu.view != nullptr) {
            menu.view->removeAction(action);
        }
    }
    // Later, not now: the action being triggered may be among them.
    for (const auto& action : menu.created) {
        if (action != nullptr) {
            action->deleteLater();
        }
    }
    menu.shown.clear();
    menu.created.clear();
}

void sync(MenuHandle handle);

QMenu* ensureView(MenuHandle handle, QWidget* parent) {
    Menu* menu = findMenu(handle);
    if (menu->view == nullptr) {
        menu->view = new QMenu(parent);
        sync(handle);
    }
    return qobject_cast<QMenu*>(menu->view.data());
}

// Rebuilds the Qt view of `handle` from its items; submenus get views of their own.
void sync(MenuHandle handle) {
    Menu* menu = findMenu(handle);
    if (menu == nullptr || menu->view == nullptr) {
        return;
    }
    clearView(*menu);
    QWidget* view = menu->view;
    for (const MenuItem& item : menu->items) {
        QAction* action = nullptr;
        if ((item.flags & MF_SEPARATOR) != 0) {
            action = new QAction(view);
            action->setSeparator(true);
            menu->created.emplace_back(action);
        } else if ((item.flags & MF_POPUP) != 0 && findMenu(item.submenu) != nullptr) {
            QMenu* submenu = ensureView(item.submenu, view);
            submenu->setTitle(QString::fromStdString(item.text));
            action = submenu->menuAction();
        } else {
            action = new QAction(QString::fromStdString(item.text), view);
            menu->created.emplace_back(action);
            if ((item.flags & MF_POPUP) == 0) {
                const bool checked = (item.flags & MF_CHECKED) != 0;
                action->setCheckable(checked);
                action->setChecked(checked);
                const unsigned id = item.commandId;
                QObject::connect(action, &QAction::triggered, action, [handle, id, checked] {
                    runCommand(handle, id);
                    // Qt toggles a checkable action by itself; Windows leaves the mark to the
                    // program, so show the registry's state again.
                    if (checked) {
                        sync(handle);
                    }
                });
            }
        }
        action->setEnabled((item.flags & kGreyFlags) == 0);
        view->addAction(action);
        menu->shown.emplace_back(action);
    }
}

// Removes `handle` and its submenus from the registry and their views from the screen.
void destroyTree(MenuHandle handle) {
    auto& menus = registry().menus;
    const auto it = menus.find(handle);
    if (it == menus.end()) {
        return;
    }
    Menu menu = std::move(it->second);
    menus.erase(it);
    for (const MenuItem& item : menu.items) {
        if ((item.flags & MF_POPUP) != 0) {
            destroyTree(item.submenu);
        }
    }
    if (menu.isBar) {
        clearView(menu);
        if (WindowState* state = findWindow(menu.window);
            state != nullptr && state->bar == handle) {
            state->bar = 0;
        }
    } else if (menu.view != nullptr) {
        menu.view->deleteLater();
    }
}

MenuHandle newMenu(bool isBar, QWidget* window) {
    Registry& reg = registry();
    const MenuHandle handle = reg.nextHandle++;
    Menu& menu = reg.menus[handle];
    menu.isBar = isBar;
    menu.window = window;
    return handle;
}

bool insertAt(MenuHandle parent, std::size_t index, unsigned flags, std::uintptr_t idOrSubmenu,
              const std::string& text) {
    auto item = makeItem(parent, flags, idOrSubmenu, text, std::nullopt);
    if (!item) {
        return false;
    }
    auto& items = findMenu(parent)->items;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(index, items.size())),
                 std::move(*item));
    sync(parent);
    return true;
}

// The first `maxChars` characters of the UTF-8 text `text`.
std::string leadingChars(const std::string& text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == maxChars) {
                return text.substr(0, i);
            }
            ++chars;
        }
    }
    return text;
}

int charCount(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Sets the `mask` bits of an item's flags to those of `flags` and answers the former ones, or
// kNoMenuItem when `item` addresses no item.
unsigned replaceItemFlags(MenuHandle menu, unsigned item, unsigned flags, unsigned mask) {
    const Location at = locate(menu, item, flags);
    if (at.found != Found::Item) {
        return kNoMenuItem;
    }
    MenuItem& target = itemAt(at.ref);
    const unsigned former = target.flags & mask;
    target.flags = (target.flags & ~mask) | (flags & mask);
    sync(at.ref.menu);
    return former;
}

}  // namespace

MenuHandle CreateWindowMenu(QWidget* window) {
    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    if (mainWindow == nullptr) {
        return 0;
    }
    WindowState& state = windowState(window);
    destroyTree(state.bar);
    const MenuHandle bar = newMenu(true, window);
    findMenu(bar)->view = mainWindow->menuBar();
    windowState(window).bar = bar;
    return bar;
}

MenuHandle GetMenu(QWidget* window) {
    const WindowState* state = findWindow(window);
    return state != nullptr && findMenu(state->bar) != nullptr ? state->bar : 0;
}

void SetMenuCommandHandler(QWidget* window, std::function<void(unsigned commandId)> handler) {
    if (window != nullptr) {
        windowState(window).handler = std::move(handler);
    }
}

void setMaximisedChildItem(QWidget* window, bool present) {
    if (window != nullptr) {
        windowState(window).maximisedChild = present;
    }
}

MenuHandle CreatePopupMenu() {
    return newMenu(false, nullptr);
}

bool DestroyMenu(MenuHandle menu) {
    if (findMenu(menu) == nullptr) {
        return false;
    }
    // The parent keeps its item, which now names no menu, as on Windows.
    const auto owner = ownerOf(menu);
    destroyTree(menu);
    if (owner) {
        sync(owner->menu);
    }
    return true;
}

bool InsertMenuA(MenuHandle menu, unsigned position, unsigned flags, std::uintptr_t idOrSubmenu,
                 const std::string& text) {
    const Menu* target = findMenu(menu);
    if (target == nullptr) {
        return false;
    }
    if ((flags & MF_BYPOSITION) != 0) {
        std::size_t index = position;
        // Position 0 of a bar with the icon item still goes after the icon item.
        if (hasIconItem(*target) && index > 0) {
            --index;
        }
        return insertAt(menu, index, flags, idOrSubmenu, text);
    }
    const auto ref = findCommand(menu, position);
    return ref && insertAt(ref->menu, ref->index, flags, idOrSubmenu, text);
}

bool AppendMenuA(MenuHandle menu, unsigned flags, std::uintptr_t idOrSubmenu,
                 const std::string& text) {
    const Menu* target = findMenu(menu);
    return target != nullptr && insertAt(menu, target->items.size(), flags, idOrSubmenu, text);
}

bool ModifyMenuA(MenuHandle menu, unsigned position, unsigned flags, std::uintptr_t idOrSubmenu,
                 const std::string& text) {
    const Location at = locate(menu, position, flags);
    if (at.found != Found::Item) {
        return false;
    }
    auto item = makeItem(at.ref.menu, flags, idOrSubmenu, text, at.ref);
    if (!item) {
        return false;
    }
    MenuItem& old = itemAt(at.ref);
    const MenuHandle oldSubmenu = (old.flags & MF_POPUP) != 0 ? old.submenu : 0;
    old = std::move(*item);
    // A submenu that the item no longer opens is destroyed, as Windows does.
    if (oldSubmenu != 0 && ((old.flags & MF_POPUP) == 0 || old.submenu != oldSubmenu)) {
        destroyTree(oldSubmenu);
    }
    sync(at.ref.menu);
    return true;
}

bool DeleteMenu(MenuHandle menu, unsigned position, unsigned flags) {
    const Location at = locate(menu, position, flags);
    if (at.found != Found::Item) {
        return false;
    }
    auto& items = findMenu(at.ref.menu)->items;
    const MenuItem removed = items[at.ref.index];
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(at.ref.index));
    if ((removed.flags & MF_POPUP) != 0) {
        destroyTree(removed.submenu);
    }
    sync(at.ref.menu);
    return true;
}

int GetMenuItemCount(MenuHandle menu) {
    const Menu* found = findMenu(menu);
    if (found == nullptr) {
        return -1;
    }
    return static_cast<int>(found->items.size()) + (hasIconItem(*found) ? 1 : 0);
}

unsigned GetMenuItemID(MenuHandle menu, int position) {
    if (position < 0) {
        return kNoMenuItem;
    }
    const Location at = locate(menu, static_cast<unsigned>(position), MF_BYPOSITION);
    if (at.found != Found::Item) {
        return kNoMenuItem;
    }
    const MenuItem& item = itemAt(at.ref);
    return (item.flags & MF_POPUP) != 0 ? kNoMenuItem : item.commandId;
}

MenuHandle GetSubMenu(MenuHandle menu, int position) {
    if (position < 0) {
        return 0;
    }
    const Location at = locate(menu, static_cast<unsigned>(position), MF_BYPOSITION);
    if (at.found != Found::Item) {
        return 0;
    }
    const MenuItem& item = itemAt(at.ref);
    return (item.flags & MF_POPUP) != 0 && findMenu(item.submenu) != nullptr ? item.submenu : 0;
}

int GetMenuStringA(MenuHandle menu, unsigned item, std::string& text, int maxLength,
                   unsigned flags) {
    const Location at = locate(menu, item, flags);
    if (at.found != Found::Item) {
        text.clear();
        return 0;
    }
    const std::string& full = itemAt(at.ref).text;
    if (maxLength <= 0) {
        // As on Windows: no room for the text, so only its length.
        return charCount(full);
    }
    text = leadingChars(full, static_cast<std::size_t>(maxLength - 1));
    return charCount(text);
}

unsigned GetMenuState(MenuHandle menu, unsigned item, unsigned flags) {
    const Location at = locate(menu, item, flags);
    switch (at.found) {
        case Found::None:
            return kNoMenuItem;
        case Found::IconItem:
            return MF_POPUP;
        case Found::Item:
            break;
    }
    return itemAt(at.ref).flags;
}

unsigned CheckMenuItem(MenuHandle menu, unsigned item, unsigned flags) {
    return replaceItemFlags(menu, item, flags, MF_CHECKED);
}

unsigned EnableMenuItem(MenuHandle menu, unsigned item, unsigned flags) {
    return replaceItemFlags(menu, item, flags, kGreyFlags);
}

bool DrawMenuBar(QWidget* window) {
    const MenuHandle bar = GetMenu(window);
    if (bar == 0) {
        return false;
    }
    sync(bar);
    return true;
}

int TrackPopupMenu(MenuHandle menu, unsigned flags, int x, int y, QWidget* window) {
    (void)flags;  // Qt menus take either mouse button, as right-button tracking asks.
    Registry& reg = registry();
    const Menu* found = findMenu(menu);
    // One popup at a time, as on Windows.
    if (found == nullptr || found->isBar || window == nullptr || reg.tracking) {
        return 0;
    }
    QMenu* view = ensureView(menu, window);
    struct Tracking {
        explicit Tracking(QWidget* window) {
            registry().tracking = true;
            registry().trackingWindow = window;
        }
        ~Tracking() {
            registry().tracking = false;
            registry().trackingWindow = nullptr;
        }
        Tracking(const Tracking&) = delete;
        Tracking& operator=(const Tracking&) = delete;
    } tracking(window);
    const auto runner = reg.runner;
    if (runner) {
        runner(*view, x, y);
    } else {
        view->exec(QPoint(x, y));
    }
    return 1;
}

void setPopupMenuRunner(PopupMenuRunner runner) {
    registry().runner = std::move(runner);
}

}  // namespace vx::platform::ui

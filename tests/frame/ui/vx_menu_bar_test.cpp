// The menu-bar and toolbar objects with the three menu definitions, on a real main window:
// what the menus hold afterwards is read back through the menu calls and from the QMenuBar.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "frame/ui/image_list.h"
#include "frame/ui/menu_definition.h"
#include "frame/ui/vx_menu_bar.h"
#include "frame/ui/vx_tool_bar.h"
#include "platform/ui/system_metrics.h"
#include "runtime/files/file_functions.h"
#include "support/test_support.h"
#include "test_main_window.h"

namespace vx::frame {
namespace {

using namespace platform::events;
using namespace platform::ui;
using test::TestMainWindow;

// One menu item as it should read both through the menu calls and on the QAction.
struct ExpectedItem {
    std::string text;
    bool separator = false;
    bool checked = false;
};

struct ExpectedMenu {
    std::string title;
    std::vector<ExpectedItem> items;
};

// Separators have an empty text, and their text is never compared.
const ExpectedItem kSep{"", true, false};

// The six menus of the VXDefMenu definition in bar order; only the two bar-visibility items start
// checked.
const std::vector<ExpectedMenu> kVXDefMenu = {
    {"&Arquivo", {{"&Fechar"}, {"&Sair"}}},
    {"&Editar",
     {{"Recor&tar\tCtrl+X"},
      {"&Copiar\tCtrl+C"},
      {"&Incolla\tCtrl+V"},
      {"&Apagar"},
      kSep,
      {"Selecionar &Tudo"}}},
    {"&Visualizar",
     {{"&Anterior"},
      {"A&vançar"},
      {"&Primeiro"},
      {"&Último"},
      kSep,
      {"&Barra de Ferramentas", false, true},
      {"&Barra de Status", false, true}}},
    {"&Ações", {{"Confer&ma"}, {"&Selecionar"}, {"&Renovar"}, {"&Eliminar Registro"}}},
    {"&Janela", {{"&Cascata"}, {"Organizar &Ícones"}}},
    {"&Ajuda", {{"&Conteúdo"}, {"&Procurar..."}, kSep, {"&Sobre"}}},
};

// Unlike VXDefMenu, the two visibility items here start unchecked and the help title has no
// accelerator.
const std::vector<ExpectedMenu> kBVENTROALL = {
    {"&Visualizar",
     {{"&Anterior"},
      {"A&vançar"},
      {"&Primeiro"},
      {"&Último"},
      kSep,
      {"&Barra de Ferramentas"},
      {"&Barra de Status"}}},
    {"Ajuda", {{"&Conteúdo"}, {"&Procurar ..."}, kSep, {"&Sobre"}}},
};

// A single menu holding a single command item.
const std::vector<ExpectedMenu> kBBINFO = {{"Info", {{"&Sobre"}}}};

// Reads an item's text by its position, up to 256 characters.
std::string menuText(MenuHandle menu, unsigned position) {
    std::string text;
    GetMenuStringA(menu, position, text, 256, MF_BYPOSITION);
    return text;
}

// The menu bar holds exactly `menus` followed by the carrier menu, both in the menu calls and
// on screen.
void expectMenuBar(TestMainWindow& window, const std::vector<ExpectedMenu>& menus) {
    // The carrier counts as one extra menu, and its blank title is last, at index menus.size().
    const MenuHandle bar = window.bar();
    ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(menus.size()) + 1);
    EXPECT_EQ(menuText(bar, static_cast<unsigned>(menus.size())), " ");
    // The same checks are made on the QMenuBar actions, so the menu calls and the screen must
    // agree.
    const QList<QAction*> shown = window.menuBar()->actions();
    ASSERT_EQ(shown.size(), static_cast<qsizetype>(menus.size()) + 1);
    EXPECT_EQ(shown.back()->text(), " ");

    for (std::size_t m = 0; m < menus.size(); ++m) {
        const ExpectedMenu& expected = menus[m];
        SCOPED_TRACE(expected.title);
        EXPECT_EQ(menuText(bar, static_cast<unsigned>(m)), expected.title);
        // A zero handle would mean the position holds no popup.
        const MenuHandle submenu = GetSubMenu(bar, static_cast<int>(m));
        ASSERT_NE(submenu, 0u);
        ASSERT_EQ(GetMenuItemCount(submenu), static_cast<int>(expected.items.size()));

        QAction* title = shown[static_cast<qsizetype>(m)];
        EXPECT_EQ(title->text().toStdString(), expected.title);
        ASSERT_NE(title->menu(), nullptr);
        const QList<QAction*> items = title->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected.items.size()));

        for (std::size_t i = 0; i < expected.items.size(); ++i) {
            const ExpectedItem& item = expected.items[i];
            SCOPED_TRACE(item.text);
            // Right after a build no item is expected to be greyed.
            const unsigned state = GetMenuState(submenu, static_cast<unsigned>(i), MF_BYPOSITION);
            EXPECT_EQ((state & MF_SEPARATOR) != 0, item.separator);
            EXPECT_EQ((state & MF_CHECKED) != 0, item.checked);
            EXPECT_EQ(state & MF_GRAYED, 0u);
            EXPECT_EQ(items[static_cast<qsizetype>(i)]->isSeparator(), item.separator);
            // Separators have no text, so only their flag is compared.
            if (!item.separator) {
                EXPECT_EQ(menuText(submenu, static_cast<unsigned>(i)), item.text);
                EXPECT_EQ(items[static_cast<qsizetype>(i)]->text().toStdString(), item.text);
                EXPECT_EQ(items[static_cast<qsizetype>(i)]->isChecked(), item.checked);
            }
        }
    }
}

// The carrier menu and its only element left after the menus are cleared.
void expectOnlyCarrier(TestMainWindow& window) {
    // Element 0 stays in the carrier because the test window never unloads it, while the menu bar
    // object is left empty and detached.
    ASSERT_EQ(GetMenuItemCount(window.bar()), 1);
    EXPECT_EQ(menuText(window.bar(), 0), " ");
    EXPECT_EQ(window.menuBar()->actions().size(), 1);
    EXPECT_EQ(GetMenuItemCount(window.carrierMenu()), 1);
    EXPECT_EQ(vxMenuBar().ItemCount(), 0);
    EXPECT_FALSE(vxMenuBar().attached());
}

// size is the number of slots in the definition's item table; elements counts the carrier items
// once built, e.g. VXDefMenu uses 31 of its 32 slots, of which 6 are popups, leaving 25.
struct DefinitionCase {
    MenuDefinition& (*definition)();
    const char* name;
    const std::vector<ExpectedMenu>* menus;
    std::int16_t size;
    int elements;  // command items and separators, one carrier element each
};

// The counts come from the slot tables below: BVENTROALL uses 13 slots with 2 popups, leaving 11,
// and BBINFO uses 2 slots with 1 popup, leaving 1.
const DefinitionCase kDefinitions[] = {
    {&BVXM, "VXDefMenu", &kVXDefMenu, 32, 25},
    {&BVENTROALL, "BVENTROALL", &kBVENTROALL, 14, 11},
    {&BBINFO, "BBINFO", &kBBINFO, 3, 1},
};

// Each definition is built on a fresh window, so nothing from the one before carries over.
TEST(VXMenuBar, EachDefinitionBuildsItsTablesAndClearsBackToTheCarrier) {
    for (const DefinitionCase& c : kDefinitions) {
        SCOPED_TRACE(c.name);
        // Records every message box instead of showing it; each build is expected to raise none.
        test::RecordingMessageBoxes boxes;
        TestMainWindow window;
        c.definition().buildMenu(vxMenuBar(), &window, 0);
        EXPECT_EQ(VXMenuDef(), c.name);
        EXPECT_EQ(vxMenuBar().ItemCount(), c.size);
        EXPECT_EQ(vxMenuBar().ItemTotal(), c.size);
        EXPECT_EQ(GetMenuItemCount(window.carrierMenu()), c.elements);
        // Elements are numbered from 0, starting with the element the window already made, so the
        // next free one equals the count.
        EXPECT_EQ(vxMenuBar().nextElement(), c.elements);
        expectMenuBar(window, *c.menus);

        // Clearing goes back to the carrier alone, which expectOnlyCarrier checks.
        vxMenuBar().ClearMenu(true);
        expectOnlyCarrier(window);
        EXPECT_TRUE(boxes.shown().empty());
    }
}

TEST(VXMenuBar, ItemTableRecordsSlotsAndElements) {
    TestMainWindow window;
    BVXM().buildMenu(vxMenuBar(), &window, 0);
    VXMenuBar& bar = vxMenuBar();
    EXPECT_EQ(bar.item(32).state, 0);  // the definition's last slot stays free
    // A popup takes no carrier element, so its element is -1.
    EXPECT_EQ(bar.item(1).element, -1);
    EXPECT_TRUE(bar.item(1).popup);
    EXPECT_EQ(bar.item(12).position, 3);  // "&Ações", the fourth menu of the bar
    // The first command item, slot 2, reuses element 0, and the last one, slot 31, takes element
    // 24.
    EXPECT_EQ(bar.item(2).element, 0);
    EXPECT_EQ(bar.item(31).element, 24);
    EXPECT_EQ(bar.item(5).caption, "Recor&tar\tCtrl+X");
    // VXMnuId maps an element back to its id, and the first element past the last one gives an
    // empty string.
    EXPECT_EQ(bar.VXMnuId(0), "Vx_close");
    EXPECT_EQ(bar.VXMnuId(24), "Vx_about");
    EXPECT_EQ(bar.VXMnuId(25), "");
    // Choosing a command item raises its element, the way the main window learns the id.
    EXPECT_EQ(static_cast<unsigned>(bar.item(31).position),
              GetMenuItemID(window.carrierMenu(), 24));
    EXPECT_EQ(bar.GetLevel("Vx_sep"), 9);  // three slots share the id: the lowest answers
    // GetLevel returns the slot of an id, so an unknown id gives 0.
    EXPECT_EQ(bar.GetLevel("Vx_none"), 0);
    // Vx_help is the sixth menu of the bar, at position 5; a command item such as Vx_about has no
    // submenu, so its handle is 0.
    EXPECT_EQ(bar.GetHandle("Vx_help"), GetSubMenu(window.bar(), 5));
    EXPECT_EQ(bar.GetHandle("Vx_about"), 0u);
}

// Every slot of each definition: its id and the slot of the popup it goes under (0: the bar;
// -1: a free slot).
struct SlotRow {
    // Slots are numbered from 1.
    std::int16_t slot;
    std::int16_t parent;
    const char* id;
};

// Vx_actions takes slot 12, ahead of the view items in 13 to 19, so the parent comes from the
// slot, not from the order the slots are listed in.
const SlotRow kVXDefMenuSlots[] = {
    {1, 0, "Vx_file"},        {2, 1, "Vx_close"},     {3, 1, "Vx_exit"},
    {4, 0, "Vx_edit"},        {5, 4, "Vx_cut"},       {6, 4, "Vx_copy"},
    {7, 4, "Vx_paste"},       {8, 4, "Vx_delete"},    {9, 4, "Vx_sep"},
    {10, 4, "Vx_selectall"},  {11, 0, "Vx_view"},     {12, 0, "Vx_actions"},
    {13, 11, "Vx_prev"},      {14, 11, "Vx_next"},    {15, 11, "Vx_first"},
    {16, 11, "Vx_last"},      {17, 11, "Vx_sep"},     {18, 11, "Vx_toolbar"},
    {19, 11, "Vx_statusbar"}, {20, 12, "Vx_confirm"}, {21, 12, "Vx_select"},
    {22, 12, "Vx_refresh"},   {23, 12, "Vx_delrec"},  {24, 0, "Vx_window"},
    {25, 24, "Vx_cascade"},   {26, 24, "Vx_arrange"}, {27, 0, "Vx_help"},
    {28, 27, "Vx_index"},     {29, 27, "Vx_search"},  {30, 27, "Vx_sep"},
    {31, 27, "Vx_about"},     {32, -1, ""},
};

// Here the separators have empty ids, while VXDefMenu's separators carry "Vx_sep".
const SlotRow kBVENTROALLSlots[] = {
    {1, -1, ""},        {2, 0, "Vx_view"},    {3, 2, "Vx_prev"},
    {4, 2, "Vx_next"},  {5, 2, "Vx_first"},   {6, 2, "Vx_last"},
    {7, 2, ""},         {8, 2, "Vx_toolbar"}, {9, 2, "Vx_statusbar"},
    {10, 0, "Vx_help"}, {11, 10, "Vx_index"}, {12, 10, "Vx_search"},
    {13, 10, ""},       {14, 10, "Vx_about"},
};

const SlotRow kBBINFOSlots[] = {{1, -1, ""}, {2, 0, "Vx_help"}, {3, 2, "Vx_about"}};

// Used slots have state 2 and free ones state 0; a top-level popup hangs from the bar handle, and
// any other item hangs from the submenu of its parent slot.
TEST(VXMenuBar, EverySlotHoldsItsIdUnderItsParent) {
    struct Case {
        MenuDefinition& (*definition)();
        std::span<const SlotRow> rows;
    };
    const Case cases[] = {
        {&BVXM, kVXDefMenuSlots}, {&BVENTROALL, kBVENTROALLSlots}, {&BBINFO, kBBINFOSlots}};
    for (const Case& c : cases) {
        TestMainWindow window;
        c.definition().buildMenu(vxMenuBar(), &window, 0);
        const VXMenuBar& bar = vxMenuBar();
        // The row count must match the table, so every slot gets checked.
        ASSERT_EQ(bar.ItemCount(), static_cast<std::int16_t>(c.rows.size()));
        for (const SlotRow& row : c.rows) {
            SCOPED_TRACE(std::to_string(row.slot) + " " + row.id);
            const VXMenuBar::Item& item = bar.item(row.slot);
            if (row.parent < 0) {
                EXPECT_EQ(item.state, 0);
                continue;
            }
            EXPECT_EQ(item.state, 2);
            EXPECT_EQ(item.id, row.id);
            // A parent slot has to be a popup that is already built, or its submenu handle would
            // not match.
            const MenuHandle parent = row.parent == 0 ? window.bar() : bar.item(row.parent).submenu;
            EXPECT_EQ(item.parent, parent);
            EXPECT_EQ(item.popup, row.parent == 0);
        }
        // Cleared so the next case starts from the carrier alone.
        vxMenuBar().ClearMenu(true);
    }
}

// Each build replaces the menus of the one before, in any order, and the carrier drops from 25 to
// 11 elements, so the elements of the former definition are unloaded.
TEST(VXMenuBar, SwitchingDefinitionsReplacesTheMenus) {
    test::RecordingMessageBoxes boxes;
    TestMainWindow window;
    BVXM().buildMenu(vxMenuBar(), &window, 0);
    BVENTROALL().buildMenu(vxMenuBar(), &window, 0);
    expectMenuBar(window, kBVENTROALL);
    EXPECT_EQ(GetMenuItemCount(window.carrierMenu()), 11);
    // BVENTROALL leaves its slot 1 free even after the 32-slot table of VXDefMenu.
    EXPECT_EQ(vxMenuBar().item(1).state, 0);  // slot 1 stays free

    BBINFO().buildMenu(vxMenuBar(), &window, 0);
    expectMenuBar(window, kBBINFO);
    BVXM().buildMenu(vxMenuBar(), &window, 0);
    expectMenuBar(window, kVXDefMenu);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(VXMenuBar, SameDefinitionTwiceKeepsTheMenusAndDropsWindowOptions) {
    TestMainWindow window;
    // The last argument adds slots past the definition: the count is 34 while the total stays at
    // the definition's 32.
    BVXM().buildMenu(vxMenuBar(), &window, 2);
    VXMenuBar& bar = vxMenuBar();
    ASSERT_EQ(bar.ItemCount(), 34);
    EXPECT_EQ(bar.ItemTotal(), 32);
    // Slots 33 and 34 go under slot 1, Vx_file, so the file menu grows to 4 items and the elements
    // run up to 27.
    bar.AddMnu(1, 33, "Opção &1", "W_opt1", false, true, true, false, false, "");
    bar.AddMnu(1, 34, "Opção &2", "W_opt2", false, true, true, false, false, "");
    const MenuHandle file = bar.item(1).submenu;
    ASSERT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(menuText(file, 3), "Opção &2");
    EXPECT_EQ(bar.nextElement(), 27);

    // Building the same definition with one extra slot keeps the built menus, drops the added
    // options and gives back their elements.
    BVXM().buildMenu(vxMenuBar(), &window, 1);
    EXPECT_EQ(bar.ItemCount(), 33);
    EXPECT_EQ(bar.item(1).submenu, file);  // the same menus, not rebuilt
    EXPECT_EQ(GetMenuItemCount(file), 2);
    EXPECT_EQ(bar.nextElement(), 25);
    EXPECT_EQ(GetMenuItemCount(window.carrierMenu()), 25);
    expectMenuBar(window, kVXDefMenu);
}

TEST(VXMenuBar, CheckEnableAndCaptionChangeTheItems) {
    TestMainWindow window;
    BVXM().buildMenu(vxMenuBar(), &window, 0);
    VXMenuBar& bar = vxMenuBar();
    // For a command item, the table's position holds its command id, which is why the calls below
    // query it MF_BYCOMMAND.
    const VXMenuBar::Item& toolbar = bar.item(18);
    bar.Check("Vx_toolbar", false);
    EXPECT_EQ(GetMenuState(toolbar.parent, static_cast<unsigned>(toolbar.position), MF_BYCOMMAND) &
                  MF_CHECKED,
              0u);
    // Check updates the table as well as the menu item.
    EXPECT_FALSE(toolbar.checked);
    // Enabled acts on a command item and Enable on a top-level menu; both grey the item.
    bar.Enabled("Vx_cut", false);
    EXPECT_NE(GetMenuState(bar.item(5).parent, static_cast<unsigned>(bar.item(5).position),
                           MF_BYCOMMAND) &
                  MF_GRAYED,
              0u);
    bar.Caption("Vx_cut", "Cor&tar");
    // Cut is the first item of the edit menu, so its text is read at position 0.
    EXPECT_EQ(menuText(bar.item(5).parent, 0), "Cor&tar");
    // The changed text keeps the greyed state.
    EXPECT_NE(GetMenuState(bar.item(5).parent, 0, MF_BYPOSITION) & MF_GRAYED, 0u);
    bar.Enable("Vx_edit", false);
    // Vx_edit is the second top-level menu, at bar position 1.
    EXPECT_NE(GetMenuState(window.bar(), 1, MF_BYPOSITION) & MF_GRAYED, 0u);
    bar.SetCaption("Vx_edit", "E&dição");
    EXPECT_EQ(menuText(window.bar(), 1), "E&dição");
    bar.Check("Vx_unknown", true);  // nothing happens
}

// The icon item of a maximised MDI child takes bar position 0, so the bar calls have to add that
// offset to the positions kept in the table.
TEST(VXMenuBar, MaximisedWorkWindowShiftsTopLevelMenusAndBlocksLoadStatus) {
    test::RecordingMessageBoxes boxes;
    TestMainWindow window;
    auto* form = new QWidget;
    QMdiSubWindow* child = window.mdiArea()->addSubWindow(form);
    child->showMaximized();
    // Set before the build, so the build already sees the icon item.
    setMaximisedChildItem(&window, true);

    BVXM().buildMenu(vxMenuBar(), &window, 0);
    VXMenuBar& bar = vxMenuBar();
    bar.UserForm(form);
    // The icon item comes first: every top-level menu sits one position further right.
    EXPECT_EQ(menuText(window.bar(), 1), "&Arquivo");
    // The table keeps the position without the offset.
    EXPECT_EQ(bar.item(1).position, 0);
    bar.Enable("Vx_file", false);
    // Disabling Vx_file greys bar position 1, so Enable adds the offset.
    EXPECT_NE(GetMenuState(window.bar(), 1, MF_BYPOSITION) & MF_GRAYED, 0u);
    bar.SetCaption("Vx_edit", "E&dição");
    EXPECT_EQ(menuText(window.bar(), 2), "E&dição");

    // The states are saved under a key and loaded back by the same key.
    bar.SaveStatus("UTEST");
    bar.Enable("Vx_file", true);
    bar.LoadStatus("UTEST");  // maximised: nothing is restored
    // Vx_file stays enabled because nothing is loaded while the child is maximised.
    EXPECT_TRUE(bar.item(1).enabled);

    vxMenuBar().ClearMenu(true);
    ASSERT_EQ(GetMenuItemCount(window.bar()), 2);  // the icon item and the carrier
    EXPECT_EQ(menuText(window.bar(), 1), " ");
    EXPECT_TRUE(boxes.shown().empty());
}

// Save, change, then load must restore the checked, enabled and caption states in the table and in
// the menus alike.
TEST(VXMenuBar, SaveAndLoadStatusRestoreTheItemStates) {
    test::RecordingMessageBoxes boxes;
    TestMainWindow window;
    QWidget form;
    BVXM().buildMenu(vxMenuBar(), &window, 0);
    VXMenuBar& bar = vxMenuBar();
    bar.UserForm(&form);
    bar.Check("Vx_statusbar", false);
    bar.Enable("Vx_delrec", false);
    bar.SetCaption("Vx_close", "&Fechar janela");
    bar.SaveStatus("UUTILESTDUPLICA");

    bar.Check("Vx_statusbar", true);
    bar.Enable("Vx_delrec", true);
    bar.SetCaption("Vx_close", "&Fechar");
    bar.LoadStatus("UUTILESTDUPLICA");
    EXPECT_FALSE(bar.item(19).checked);
    EXPECT_FALSE(bar.item(23).enabled);
    EXPECT_EQ(bar.item(2).caption, "&Fechar janela");
    EXPECT_EQ(menuText(bar.item(2).parent, 0), "&Fechar janela");
    // Delete record is the fourth item of the actions menu, at position 3.
    EXPECT_NE(GetMenuState(bar.item(23).parent, 3, MF_BYPOSITION) & MF_GRAYED, 0u);

    // A key that was never saved and an empty key must not raise any message box.
    bar.LoadStatus("NEVERSAVED");
    bar.LoadStatus("");
    bar.SaveStatus("");
    EXPECT_TRUE(boxes.shown().empty());
}

// States saved from VXDefMenu and loaded into the BBINFO table give one box for each slot whose id
// differs.
TEST(VXMenuBar, LoadStatusReportsEverySlotThatDoesNotMatch) {
    test::RecordingMessageBoxes boxes;
    TestMainWindow window;
    QWidget form;
    BVXM().buildMenu(vxMenuBar(), &window, 0);
    vxMenuBar().SaveStatus("UUTILESTDUPLICA");
    BBINFO().buildMenu(vxMenuBar(), &window, 0);
    vxMenuBar().UserForm(&form);
    vxMenuBar().LoadStatus("UUTILESTDUPLICA");
    // Slots 1 to 3 of "BBINFO" hold other ids than the saved ones.
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].text, "Menu Bar exception: No matching data");
}

// WVXABOUT is saved first with 3 slots and saved again with 32 after a larger table; loading it
// must still reach slot 31.
TEST(VXMenuBar, SaveStatusAfterALargerTableKeepsEverySlot) {
    test::RecordingMessageBoxes boxes;
    TestMainWindow window;
    QWidget form;
    BBINFO().buildMenu(vxMenuBar(), &window, 0);
    VXMenuBar& bar = vxMenuBar();
    bar.UserForm(&form);
    bar.SaveStatus("WVXABOUT");
    BVXM().buildMenu(vxMenuBar(), &window, 4);
    bar.SaveStatus("UUTILESTDUPLICA");

    BVXM().buildMenu(vxMenuBar(), &window, 0);
    bar.Enable("Vx_about", false);  // slot 31
    bar.SaveStatus("WVXABOUT");     // saved before, with 3 slots
    bar.Enable("Vx_about", true);
    bar.LoadStatus("WVXABOUT");
    EXPECT_FALSE(bar.item(31).enabled);
    EXPECT_TRUE(boxes.shown().empty());
}

// Element 1 is loaded before the build, so the next command item finds it taken and the test
// window refuses it.
TEST(VXMenuBar, ElementAlreadyLoadedIsReportedAndStillServes) {
    test::RecordingMessageBoxes boxes;
    TestMainWindow window;
    ASSERT_TRUE(window.loadElement(1));
    BBINFO().buildMenu(vxMenuBar(), &window, 1);
    vxMenuBar().AddMnu(2, 4, "&Outro", "W_other", false, true, true, false, false, "");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Error loading menu entry \"&Outro\"");
    // Even after the error box, element 1 still maps to the new item's id.
    EXPECT_EQ(vxMenuBar().VXMnuId(1), "W_other");
}

// Slot 1 of BBINFO is free, so it has no submenu to add under.
TEST(VXMenuBar, AddMnuUnderAMissingMenuShowsTheApiError) {
    test::RecordingMessageBoxes boxes;
    TestMainWindow window;
    BBINFO().buildMenu(vxMenuBar(), &window, 1);
    // Slot 1 holds no menu, so nothing can go under it.
    vxMenuBar().AddMnu(1, 4, "&Outro", "W_other", false, true, true, false, false, "");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Error While Creating Menubar Entry ");
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Exclamation);
    // The slot stays free after the failure.
    EXPECT_EQ(vxMenuBar().item(4).state, 0);
    // The element was not used up: the next command item takes it.
    EXPECT_EQ(vxMenuBar().nextElement(), 1);
    EXPECT_EQ(GetMenuItemCount(window.carrierMenu()), 1);
}

TEST(VXMenuBar, ShowPopupTracksTheSubmenuAtThePointInPixels) {
    test::RecordingMessageBoxes boxes;
    TestMainWindow window;
    BVXM().buildMenu(vxMenuBar(), &window, 0);
    QStringList titles;
    QPoint at;
    // The runner takes the place of showing the menu and receives the menu along with the point in
    // pixels.
    setPopupMenuRunner([&](QMenu& menu, int x, int y) {
        for (const QAction* action : menu.actions())
            titles << action->text();
        at = QPoint(x, y);
    });
    // The point is given in twips and converted by dividing by twips per pixel, then rounding.
    vxMenuBar().showPopup("Vx_help", 1500, 3000);
    vxMenuBar().showPopup("Vx_about", 1500, 3000);  // not a popup: nothing
    // Reset so that later tests show menus the normal way.
    setPopupMenuRunner(nullptr);
    // The help menu's four actions include its separator.
    ASSERT_EQ(titles.size(), 4);
    EXPECT_EQ(titles[0], "&Conteúdo");
    EXPECT_EQ(at.x(), std::lround(1500 / twipsPerPixelX()));
    EXPECT_EQ(at.y(), std::lround(3000 / twipsPerPixelY()));
    EXPECT_TRUE(boxes.shown().empty());
}

// The total is capped at the table's size, and SetCount shrinks the table.
TEST(VXMenuBar, ItemTotalTakesTheCountUnlessTheTableIsSmaller) {
    VXMenuBar bar;
    bar.ItemCount(10);
    bar.ItemTotal(8);
    EXPECT_EQ(bar.ItemTotal(), 8);
    bar.SetCount(5);
    bar.ItemTotal(7);  // the table is now smaller than the former total
    EXPECT_EQ(bar.ItemTotal(), 5);
}

// ---- Toolbar -------------------------------------------------------------------------------

// Pictures for the toolbar in a folder of their own, made the pictures folder for the scope.
class PictureFolder {
public:
    // Saves a 16 by 16 blue BMP under each name in a temporary folder, then points the picture
    // folder there, with a trailing slash, until the object is destroyed.
    explicit PictureFolder(const std::vector<std::string>& names) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (const std::string& name : names) {
            image.save(QString::fromStdString((m_dir.path() / name).string()), "BMP");
        }
        m_saved = runtime::pictureFolder();
        runtime::setPictureFolder(m_dir.path().string() + "/");
    }
    ~PictureFolder() { runtime::setPictureFolder(m_saved); }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    std::string path(const std::string& name) const { return m_dir.path().string() + "/" + name; }

private:
    test::TempDir m_dir;
    std::string m_saved;
};

// Lists each action by its object name, with "|" standing for a separator.
std::vector<std::string> actionKeys(const QToolBar* bar) {
    std::vector<std::string> keys;
    const QList<QAction*> actions = bar->actions();
    for (const QAction* action : actions) {
        keys.push_back(action->isSeparator() ? "|" : action->objectName().toStdString());
    }
    return keys;
}

// Only three pictures exist, so the other buttons are left out while the separators and the three
// leading grips stay.
TEST(VXToolBar, MissingBitmapLeavesItsButtonOut) {
    PictureFolder pictures({"Cut.bmp", "Copy.bmp", "Help.bmp"});
    TestMainWindow window;
    BVXM().buildToolbar(vxToolBar(), window.toolBar(), window.imageList());
    EXPECT_EQ(VXToolDef(), "VXDefMenu");
    EXPECT_TRUE(BVXM().BitmapsLoaded());
    const std::vector<std::string> expected = {"vxgrip0", "vxgrip1", "vxgrip2", "Vx_cut",
                                               "Vx_copy", "|",       "|",       "Vx_help"};
    EXPECT_EQ(actionKeys(window.toolBar()), expected);
    // The tooltip is the menu caption without the shortcut that follows its tab.
    EXPECT_EQ(vxToolBar().button("Vx_cut")->toolTip().toStdString(), "Recor&tar");
    EXPECT_EQ(window.imageList()->count(), 3);
    // Pictures are added to the image list by their path.
    EXPECT_TRUE(window.imageList()->contains(pictures.path("Cut.bmp")));
    // The grips are 45 twips wide in an MDI main window.
    auto* grip = window.toolBar()->widgetForAction(vxToolBar().button("vxgrip0"));
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->width(), 3);
}

// With all five pictures present, VXDefMenu gives ten actions on the toolbar.
TEST(VXToolBar, DefinitionsReplaceEachOthersButtons) {
    PictureFolder pictures({"Cut.bmp", "Copy.bmp", "Paste.bmp", "Paint.bmp", "Help.bmp"});
    TestMainWindow window;
    BVXM().buildToolbar(vxToolBar(), window.toolBar(), window.imageList());
    EXPECT_EQ(window.toolBar()->actions().size(), 10);

    BBINFO().buildToolbar(vxToolBar(), window.toolBar(), window.imageList());
    const std::vector<std::string> info = {"vxgrip0", "vxgrip1", "vxgrip2", "|", "|"};
    // BBINFO keeps only the grips and two separators.
    EXPECT_EQ(actionKeys(window.toolBar()), info);

    // Pictures already in the image list serve the second definition.
    BVENTROALL().buildToolbar(vxToolBar(), window.toolBar(), window.imageList());
    EXPECT_EQ(window.toolBar()->actions().size(), 10);
    // The object name here is "vx_paste" in lower case, with a tooltip of its own.
    EXPECT_EQ(vxToolBar().button("vx_paste")->toolTip().toStdString(), "Colar");
    EXPECT_EQ(window.imageList()->count(), 5);

    // The same definition again changes nothing.
    vxToolBar().Enabled("Vx_cut", false);
    BVENTROALL().buildToolbar(vxToolBar(), window.toolBar(), window.imageList());
    // The disabled state survives the repeated build, so the buttons are kept rather than made
    // again.
    EXPECT_FALSE(vxToolBar().button("Vx_cut")->isEnabled());
    vxToolBar().SetToolTip("Vx_cut", "Cortar");
    EXPECT_EQ(vxToolBar().button("Vx_cut")->toolTip().toStdString(), "Cortar");
}

// With no MDI main window, ItemCount on a bare toolbar adds that many grips, each 3 pixels wide.
TEST(VXToolBar, GripsOutsideAnMdiWindowAreThreePixels) {
    QToolBar bar;
    VXToolBar toolBar;
    toolBar.TBar(&bar);
    toolBar.ItemCount(3);
    EXPECT_EQ(bar.widgetForAction(toolBar.button("vxgrip2"))->width(), 3);
    // ClearToolBar takes off every action, the grips included.
    toolBar.ClearToolBar();
    EXPECT_TRUE(bar.actions().isEmpty());
}

}  // namespace
}  // namespace vx::frame

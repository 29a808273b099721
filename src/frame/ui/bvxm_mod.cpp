// Menu definition "VXDefMenu" (used by the duplication window) and the common command handler
// that executes every "Vx" command id on the active work window or on the main window.
#include "frame/ui/table_menu_definition.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

#include "frame/ui/main_window_services.h"
#include "frame/ui/vx_menu_bar.h"
#include "frame/ui/work_window.h"
#include "platform/ui/keyboard.h"

namespace vx::frame {

namespace {

using K = MenuRowKind;

// Slot 32 stays free.
constexpr MenuRow kMenu[] = {
    {1, 0, "&Arquivo", "Vx_file", K::Popup, false, ""},
    {2, 1, "&Fechar", "Vx_close", K::Command, false, ""},
    {3, 1, "&Sair", "Vx_exit", K::Command, false, ""},
    {4, 0, "&Editar", "Vx_edit", K::Popup, false, ""},
    {5, 4, "Recor&tar", "Vx_cut", K::Command, false, "Ctrl+X"},
    {6, 4, "&Copiar", "Vx_copy", K::Command, false, "Ctrl+C"},
    {7, 4, "&Incolla", "Vx_paste", K::Command, false, "Ctrl+V"},
    {8, 4, "&Apagar", "Vx_delete", K::Command, false, ""},
    {9, 4, "-", "Vx_sep", K::Separator, false, ""},
    {10, 4, "Selecionar &Tudo", "Vx_selectall", K::Command, false, ""},
    {11, 0, "&Visualizar", "Vx_view", K::Popup, false, ""},
    {12, 0, "&Ações", "Vx_actions", K::Popup, false, ""},
    {13, 11, "&Anterior", "Vx_prev", K::Command, false, ""},
    {14, 11, "A&vançar", "Vx_next", K::Command, false, ""},
    {15, 11, "&Primeiro", "Vx_first", K::Command, false, ""},
    {16, 11, "&Último", "Vx_last", K::Command, false, ""},
    {17, 11, "-", "Vx_sep", K::Separator, false, ""},
    {18, 11, "&Barra de Ferramentas", "Vx_toolbar", K::Command, true, ""},
    {19, 11, "&Barra de Status", "Vx_statusbar", K::Command, true, ""},
    {20, 12, "Confer&ma", "Vx_confirm", K::Command, false, ""},
    {21, 12, "&Selecionar", "Vx_select", K::Command, false, ""},
    {22, 12, "&Renovar", "Vx_refresh", K::Command, false, ""},
    {23, 12, "&Eliminar Registro", "Vx_delrec", K::Command, false, ""},
    {24, 0, "&Janela", "Vx_window", K::Popup, false, ""},
    {25, 24, "&Cascata", "Vx_cascade", K::Command, false, ""},
    {26, 24, "Organizar &Ícones", "Vx_arrange", K::Command, false, ""},
    {27, 0, "&Ajuda", "Vx_help", K::Popup, false, ""},
    {28, 27, "&Conteúdo", "Vx_index", K::Command, false, ""},
    {29, 27, "&Procurar...", "Vx_search", K::Command, false, ""},
    {30, 27, "-", "Vx_sep", K::Separator, false, ""},
    {31, 27, "&Sobre", "Vx_about", K::Command, false, ""},
};

// Vx_cut, Vx_copy, Vx_paste and Vx_refresh are also command rows of kMenu. Vx_help there is the
// Ajuda popup id, on which commandHandler does nothing.
constexpr ToolRow kTools[] = {
    {"Vx_cut", "Recor&tar", "Cut.bmp", false},      {"Vx_copy", "&Copiar", "Copy.bmp", false},
    {"Vx_paste", "&Incolla", "Paste.bmp", false},   {"", "", "", true},
    {"Vx_refresh", "&Renovar", "Paint.bmp", false}, {"", "", "", true},
    {"Vx_help", "&Ajuda", "Help.bmp", false},
};

// The navigation codes of VXMoveMnu by command id.
struct MoveCommand {
    const char* id;
    std::int16_t index;
};
// commandHandler searches this table linearly and passes the index unchanged to the active
// window's VXMoveMnu; for example, Vx_first gives 2.
constexpr MoveCommand kMoves[] = {
    {"Vx_prev", 0},    {"Vx_next", 1},   {"Vx_first", 2},  {"Vx_last", 3},
    {"Vx_refresh", 4}, {"Vx_select", 5}, {"Vx_delrec", 6}, {"Vx_confirm", 7},
};

// The focused control of the active work window when it is a plain text field (not the editor
// inside a combo or spin box), else nullptr.
QLineEdit* activeTextField(WorkWindow* window) {
    if (window == nullptr)
        return nullptr;
    // focusWidget gives the window's focused descendant, which may be the inner editor of a combo
    // or spin box.
    auto* field = qobject_cast<QLineEdit*>(window->focusWidget());
    if (field == nullptr)
        return nullptr;
    QWidget* owner = field->parentWidget();
    // Text commands on such an inner editor do nothing. textCommand still reports them as handled.
    if (qobject_cast<QComboBox*>(owner) != nullptr ||
        qobject_cast<QAbstractSpinBox*>(owner) != nullptr) {
        return nullptr;
    }
    return field;
}

// The five text commands on the active work window's text field.
bool textCommand(const std::string& id, WorkWindow* window) {
    const bool known = id == "Vx_cut" || id == "Vx_copy" || id == "Vx_paste" || id == "Vx_delete" ||
                       id == "Vx_selectall";
    // Any other id answers false, so commandHandler goes on to the navigation and window commands.
    if (!known)
        return false;
    QLineEdit* field = activeTextField(window);
    // This answers true even when nothing is done, so a text command never falls through to the
    // other handlers.
    if (field == nullptr)
        return true;
    // The selected text of a masked field is (part of) a password: it never leaves the field.
    if ((id == "Vx_cut" || id == "Vx_copy") && field->echoMode() != QLineEdit::Normal)
        return true;
    // Paste, delete and select-all still work on a masked field; only cut and copy were stopped
    // above.
    QClipboard* clipboard = QApplication::clipboard();
    if (id == "Vx_cut") {
        clipboard->setText(field->selectedText());
        // Inserting an empty string replaces the selection, so cut is a copy followed by a delete.
        // With nothing selected, the clipboard gets an empty text and the field stays as it was.
        field->insert(QString());
    } else if (id == "Vx_copy") {
        clipboard->setText(field->selectedText());
    } else if (id == "Vx_paste") {
        field->insert(clipboard->text());
    } else if (id == "Vx_delete") {
        field->insert(QString());
    } else {
        // Vx_selectall is the only id left, since the known check limited the ids to five.
        field->selectAll();
    }
    return true;
}

// Tiles the work windows one above the other, each as wide as the MDI area.
void tileHorizontally(QMdiArea* area) {
    QList<QMdiSubWindow*> windows;
    const QList<QMdiSubWindow*> all = area->subWindowList();
    for (QMdiSubWindow* window : all) {
        // Hidden and minimised windows keep their places and do not count in the division below.
        if (window->isVisible() && !window->isMinimized())
            windows.append(window);
    }
    if (windows.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    // This is integer division: three windows in a 500-pixel viewport get 166 pixels each, leaving
    // 2 pixels unused at the bottom.
    const int height = space.height() / static_cast<int>(windows.size());
    int top = 0;
    for (QMdiSubWindow* window : windows) {
        if (window->isMaximized())
            window->showNormal();
        window->setGeometry(0, top, space.width(), height);
        top += height;
    }
}

// Adds command handling to the table-driven definition. Its key handler is empty, so key presses
// do nothing here.
class CommonMenuDefinition final : public TableMenuDefinition {
public:
    using TableMenuDefinition::TableMenuDefinition;

    void commandHandler(QWidget* window, VXMenuBar& menuBar, const std::string& id) override;
    void keyHandler(std::int16_t, std::int16_t, QWidget*, VXMenuBar&) override {}
};

void CommonMenuDefinition::commandHandler(QWidget*, VXMenuBar& menuBar, const std::string& id) {
    // When mainWindowServices gives null, every command is dropped.
    MainWindowServices* services = mainWindowServices();
    if (services == nullptr)
        return;
    // This can be null. Every branch below that uses it checks for that or passes it to a helper
    // that does.
    WorkWindow* active = services->activeWorkWindow();

    // Text commands are tried first, then navigation, then the window-level ids. A text id
    // therefore never reaches the later branches.
    if (textCommand(id, active))
        return;
    for (const MoveCommand& move : kMoves) {
        // A navigation id is consumed even with no active window, so it never reaches the branches
        // below.
        if (id == move.id) {
            if (active != nullptr)
                active->VXMoveMnu(move.index);
            return;
        }
    }
    if (id == "Vx_exit") {
        if (QWidget* main = services->mainWindow())
            main->close();
    } else if (id == "Vx_close") {
        if (active != nullptr)
            active->closeWindow();
    } else if (id == "Vx_toolbar") {
        if (QToolBar* bar = services->toolBar()) {
            // The bar is toggled, and the check mark is set from the state that results. The mark
            // therefore follows the bar even if the bar was hidden some other way.
            bar->setHidden(!bar->isHidden());
            menuBar.Check("Vx_toolbar", !bar->isHidden());
        }
    } else if (id == "Vx_statusbar") {
        QWidget* main = services->mainWindow();
        // The status bar is found by the object name "VxStatusBar". Without such a child, the
        // command has no effect and the check mark stays as it was.
        if (auto* status =
                main != nullptr ? main->findChild<QStatusBar*>("VxStatusBar") : nullptr) {
            status->setHidden(!status->isHidden());
            menuBar.Check("Vx_statusbar", !status->isHidden());
        }
    } else if (id == "Vx_cascade") {
        if (QMdiArea* area = services->mdiArea())
            area->cascadeSubWindows();
    } else if (id == "Vx_arrange") {
        // Vx_arrange uses tileHorizontally above rather than a QMdiArea arrangement method.
        if (QMdiArea* area = services->mdiArea())
            tileHorizontally(area);
    } else if (id == "Vx_index" || id == "Vx_search") {
        // The focused control opens its help topic.
        platform::ui::sendF1();
    } else if (id == "Vx_about") {
        // Dispatches by the name "WVXABOUT", the name Main registers the about window under.
        services->dispatch("WVXABOUT");
    }
    // "Vx_open", "Vx_help", the popup ids and any other id: nothing.
}

}  // namespace

MenuDefinition& BVXM() {
    // Built once and shared. The 32 is the free slot that kMenu leaves, one above its highest id,
    // 31.
    static CommonMenuDefinition definition({"VXDefMenu", 32, kMenu, false, 9, kTools});
    return definition;
}

}  // namespace vx::frame

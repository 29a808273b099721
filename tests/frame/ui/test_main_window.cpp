// The main window of the frame's user-interface tests.
#include "test_main_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

#include "frame/ui/menu_definition.h"
#include "frame/ui/work_window.h"

namespace vx::test {

using namespace platform::ui;

// Builds the MDI area, the toolbar and the status bar with the object names the header gives them,
// then the menu bar with the carrier menu.
TestMainWindow::TestMainWindow() {
    m_area = new QMdiArea(this);
    setCentralWidget(m_area);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("vxtbr");
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_status = new QStatusBar(this);
    m_status->setObjectName("VxStatusBar");
    setStatusBar(m_status);

    // The carrier is a greyed popup with a blank title appended to the menu bar; its element 0 is
    // appended at once with the first command id, 500.
    const MenuHandle menuBar = CreateWindowMenu(this);
    m_carrier = CreatePopupMenu();
    AppendMenuA(menuBar, MF_POPUP | MF_GRAYED, m_carrier, " ");
    m_elements[0] = m_nextId++;
    AppendMenuA(m_carrier, MF_STRING, m_elements[0], "");

    // Menu definitions are reset before this window is installed as the services, and the
    // destructor undoes both steps in reverse order.
    frame::resetMenuDefinitions();
    frame::setMainWindowServices(this);
}

TestMainWindow::~TestMainWindow() {
    frame::setMainWindowServices(nullptr);
    frame::resetMenuDefinitions();
}

// Returns null when no subwindow is current or when its widget is not a WorkWindow.
frame::WorkWindow* TestMainWindow::activeWorkWindow() {
    QMdiSubWindow* current = m_area->currentSubWindow();
    return current != nullptr ? dynamic_cast<frame::WorkWindow*>(current->widget()) : nullptr;
}

// Refuses an index that is already loaded, so each index keeps a single command id; ids count up
// from m_nextId and are never reused, even after an unload.
bool TestMainWindow::loadElement(std::int16_t index) {
    if (m_elements.count(index) != 0)
        return false;
    m_elements[index] = m_nextId++;
    return AppendMenuA(m_carrier, MF_STRING, m_elements[index], "");
}

void TestMainWindow::unloadElement(std::int16_t index) {
    const auto found = m_elements.find(index);
    // Element 0 is never removed, so the carrier always keeps at least one item; unknown indices
    // are ignored.
    if (index == 0 || found == m_elements.end())
        return;
    DeleteMenu(m_carrier, found->second, MF_BYCOMMAND);
    m_elements.erase(found);
}

void TestMainWindow::setElementCaption(std::int16_t index, const std::string& caption) {
    const auto found = m_elements.find(index);
    if (found != m_elements.end()) {
        // The caption is set on the item found by its command id, and the item keeps that same id.
        ModifyMenuA(m_carrier, found->second, MF_BYCOMMAND, found->second, caption);
    }
}

bool TestMainWindow::elementExists(std::int16_t index) const {
    return m_elements.count(index) != 0;
}

}  // namespace vx::test

// The MDI main window.
#include "frame/main/main_form.h"

#include <cmath>

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "core/local_catalogue.h"
#include "data/statements/db_layer.h"
#include "frame/main/toolbar_docking.h"
#include "frame/ui/menu_definition.h"
#include "frame/ui/vx_menu_bar.h"
#include "frame/ui/work_window.h"
#include "platform/events/message_box.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/system_metrics.h"
#include "runtime/program_end.h"
#include "runtime/system/temp_database.h"
#include "runtime/system/waits.h"
#include "runtime/text/text_util.h"
#include "runtime/vx_error.h"

namespace vx::frame {

using namespace platform::events;
using namespace platform::ui;

namespace {

constexpr const char* kCaption = "Utilitario duplicador de Estoque";
constexpr const char* kToolbarMime = "application/x-vx-toolbar";
// The design size is converted to pixels at start: at 15 twips per pixel, 9465 becomes 631 and
// 5100 becomes 340.
constexpr int kDesignWidth = 9465;   // twips
constexpr int kDesignHeight = 5100;  // twips
constexpr int kToolbarHeight = 600;  // twips
constexpr int kStatusHeight = 270;   // twips
// The single wait in VXTrackWindow before the process ends, passed to runtime::WaitMilliseconds.
constexpr int kReportViewerWait = 800;

// The two axes use separate metrics, since a screen's twips per pixel can differ horizontally and
// vertically.
double twipsPerPixel(bool horizontal) {
    return horizontal ? twipsPerPixelX() : twipsPerPixelY();
}

int toPixels(int twips, bool horizontal) {
    // Rounds to the nearest pixel: 7 twips at 15 per pixel gives lround(0.467), which is 0.
    return static_cast<int>(std::lround(twips / twipsPerPixel(horizontal)));
}

int toTwips(int pixels, bool horizontal) {
    // The inverse of toPixels, rounding again, so a round trip can move a value by a fraction of a
    // pixel's twips.
    return static_cast<int>(std::lround(pixels * twipsPerPixel(horizontal)));
}

// Top, none and any other value map to the top area. dockToolbar rejects out-of-range alignments
// before calling this.
Qt::ToolBarArea areaOf(std::int16_t alignment) {
    switch (alignment) {
        case kAlignBottom:
            return Qt::BottomToolBarArea;
        case kAlignLeft:
            return Qt::LeftToolBarArea;
        case kAlignRight:
            return Qt::RightToolBarArea;
        default:
            return Qt::TopToolBarArea;
    }
}

}  // namespace

MainForm::MainForm(QWidget* parent)
    : QMainWindow(parent), m_processEnd([] {
          // A zero-delay single shot queues the quit, so it runs when the event loop next runs
          // rather than inside the caller's stack.
          QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
      }) {
    setObjectName("MainForm");
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(toPixels(kDesignWidth, true), toPixels(kDesignHeight, false));
    // Maximised after the resize, so the design size becomes the window's restored geometry.
    setWindowState(windowState() | Qt::WindowMaximized);
    setAcceptDrops(true);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setBackground(QApplication::palette().brush(QPalette::Dark));
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // subWindowActivated passes nullptr when no work window is active. The maximised item is
        // still brought up to date.
        if (window != nullptr)
            watchSubWindow(window);
        updateMaximisedItem();
    });

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("vxtbr");
    // Docking follows the program's own drag and drop rules.
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setMinimumHeight(toPixels(kToolbarHeight, false));
    // The filter lets a left press on the bar start the program's own toolbar drag.
    m_toolBar->installEventFilter(this);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    connect(m_toolBar, &QToolBar::actionTriggered, this,
            [this](QAction* action) { vxtbrButtonClick(action->objectName().toStdString()); });

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName("VxStatusBar");
    m_statusBar->setMinimumHeight(toPixels(kStatusHeight, false));
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i] = new QLabel(m_statusBar);
        // The panels are named Panel1 to Panel3, from i + 1.
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        // A panel's text can be selected (and so copied), to pass a message on; the keys stay
        // with the work window.
        m_panels[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_panels[i]->setFocusPolicy(Qt::NoFocus);
        // A stretch of 1 each gives the panels equal shares of the bar.
        m_statusBar->addWidget(m_panels[i], 1);
    }
    setStatusBar(m_statusBar);

    buildMenuBar();

    // A new main window brings a new menu bar, toolbar and image list.
    resetMenuDefinitions();
    // Registered only after the work area, toolbar, status bar and menus exist, since other code
    // reaches them through these services.
    setMainWindowServices(this);
    core::setHost(this);
}

MainForm::~MainForm() {
    // The work area and its windows are deleted after this part of the window is gone; the
    // signals they send on the way must not reach it.
    m_mdiArea->disconnect(this);
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        window->disconnect(this);
    // Only clears registrations that still point at this window, so one made by a newer MainForm
    // is left alone.
    if (mainWindowServices() == this) {
        setMainWindowServices(nullptr);
        resetMenuDefinitions();
    }
    if (&core::host() == this)
        core::setHost(nullptr);
}

void MainForm::buildMenuBar() {
    // The carrier popup is added greyed with caption " ". Its element 0 takes the first command
    // identifier, 1000, and later elements take increasing identifiers that are not reused. Menu
    // clicks reach menuCommand through the handler installed here.
    const MenuHandle bar = CreateWindowMenu(this);
    m_carrierMenu = CreatePopupMenu();
    AppendMenuA(bar, MF_POPUP | MF_GRAYED, m_carrierMenu, " ");
    const unsigned first = m_nextCommandId++;
    AppendMenuA(m_carrierMenu, MF_STRING, first, "");
    m_elements[0] = first;
    SetMenuCommandHandler(this, [this](unsigned commandId) { menuCommand(commandId); });
}

void MainForm::setProcessEnd(std::function<void()> end) {
    m_processEnd = std::move(end);
}

void MainForm::VXTrackWindow(std::int16_t Delta) {
    // After the process has ended, further counting is ignored.
    if (m_ended)
        return;
    m_windowCount = static_cast<std::int16_t>(m_windowCount + Delta);
    // Only an exact count of 0 ends the program: two windows counted in (+1, +1) end it on the
    // second -1; a negative count does not.
    if (m_windowCount != 0)
        return;
    // The databases are released before the windows hide and the process ends.
    releaseDatabases();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        window->hide();
    // The report viewer: one wait, then it is asked whether it is alive. No report viewer runs
    // in this program, so it never is.
    runtime::WaitMilliseconds(kReportViewerWait);
    // Lets the hides and other queued events be handled before the end is requested.
    processPendingEvents();
    endProcess();
}

void MainForm::releaseDatabases() {
    // The catalogue is closed and cleared, so a second call finds none and skips it. The temporary
    // database and DbEnd are called every time.
    if (platform::localdb::LocalDatabase* catalogue = core::localCatalogue()) {
        catalogue->close();
        core::setLocalCatalogue(nullptr);
    }
    runtime::TempDatabase(0);
    data::DbEnd();
}

void MainForm::registerWindow(const std::string& name, WorkWindow* window) {
    // Stored as a QPointer: a deleted window reads as null, and VXDispatch treats it as unknown.
    // Registering the same name again replaces the earlier window.
    m_windows[name] = window;
}

void MainForm::VXDispatch(const std::string& Name) {
    // Every path below either restores the pointer itself or leaves the restore to the window when
    // it becomes active.
    setScreenMousePointer(kHourglassPointer);
    const auto found = m_windows.find(Name);
    if (found != m_windows.end() && found->second != nullptr) {
        WorkWindow* window = found->second.data();
        if (window->displayed()) {
            // Nothing comes to the front to restore it.
            restoreMousePointer();
            return;
        }
        // The displayed window restores the pointer when it becomes active.
        window->VXObjDsp();
        return;
    }
    restoreMousePointer();
    // For Name "Orders" the message reads "Orders Error Calling ".
    messageBox(Name + " Error Calling ", MessageIcon::None, MessageButtons::Ok);
}

void MainForm::mnuVXItemClick(std::int16_t index) {
    routeCommand(vxMenuBar().VXMnuId(index));
}

void MainForm::vxtbrButtonClick(const std::string& key) {
    routeCommand(key);
}

void MainForm::routeCommand(const std::string& id) {
    try {
        // The first two characters are upper-cased before comparing, so "vxSair" and "VXSair" both
        // go to the common handler. An id shorter than two characters cannot match. With no active
        // work window, a non-VX command does nothing.
        if (runtime::toUpper(runtime::leftChars(id, 2)) == "VX") {
            BVXM().commandHandler(this, vxMenuBar(), id);
        } else if (WorkWindow* active = activeWorkWindow()) {
            active->VXDspMnu(this, vxMenuBar(), id);
        }
    } catch (const NoSuchOperation&) {
        messageBox("Não disponível", MessageIcon::None, MessageButtons::Ok);
    } catch (const runtime::ProgramEnd&) {
        throw;
    } catch (const runtime::VxError&) {
        // A numbered error ends the program; the top level shows it.
        throw;
    } catch (const std::exception&) {
        // Any other failure of a command passes silently.
    }
}

std::int16_t MainForm::toolbarAlignment() const {
    // A floating bar counts as none, whatever area it last had.
    if (m_toolBar->isFloating())
        return kAlignNone;
    switch (toolBarArea(m_toolBar)) {
        case Qt::TopToolBarArea:
            return kAlignTop;
        case Qt::BottomToolBarArea:
            return kAlignBottom;
        case Qt::LeftToolBarArea:
            return kAlignLeft;
        case Qt::RightToolBarArea:
            return kAlignRight;
        default:
            return kAlignNone;
    }
}

void MainForm::dockToolbar(std::int16_t alignment) {
    // None (0) and any value above right (4) are ignored.
    if (alignment < kAlignTop || alignment > kAlignRight)
        return;
    const std::int16_t old = toolbarAlignment();
    // Old top (1) to new left (3): the minimum width becomes the bar's current height.
    if (old <= kAlignBottom && alignment > kAlignBottom) {
        // From a horizontal side to a vertical one: the bar keeps its thickness.
        m_toolBar->setMinimumWidth(m_toolBar->height());
    }
    addToolBar(areaOf(alignment), m_toolBar);
    // Shown again so the bar is visible at its new side.
    m_toolBar->show();
}

void MainForm::toolbarDropped(std::int32_t X, std::int32_t Y) {
    // The frame geometry includes the title bar and borders, so DockSide gets the outer size in
    // twips together with the drop point.
    const QSize outer = frameGeometry().size();
    dockToolbar(DockSide(X, Y, toTwips(outer.width(), true), toTwips(outer.height(), false)));
}

QLabel* MainForm::statusPanel(int panel) const {
    // Panels count from 1; anything out of range gives nullptr, which setStatusText ignores.
    if (panel < 1 || panel > static_cast<int>(m_panels.size()))
        return nullptr;
    return m_panels[static_cast<std::size_t>(panel - 1)];
}

unsigned MainForm::elementCommand(std::int16_t index) const {
    const auto found = m_elements.find(index);
    // 0 cannot clash with a real identifier, since identifiers start at 1000.
    return found == m_elements.end() ? 0 : found->second;
}

void MainForm::showCarrierMenu() {
    // A work window is being displayed: its frame's maximised state now matters to the menus.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    for (QMdiSubWindow* window : windows)
        watchSubWindow(window);
    updateMaximisedItem();
    // The carrier stays greyed: its elements are reached through the items that reuse their
    // command identifiers, never by opening it.
}

WorkWindow* MainForm::activeWorkWindow() {
    QMdiSubWindow* current = m_mdiArea->currentSubWindow();
    // A sub-window whose widget is not a WorkWindow gives nullptr.
    return current != nullptr ? dynamic_cast<WorkWindow*>(current->widget()) : nullptr;
}

bool MainForm::loadElement(std::int16_t index) {
    // Negative and already loaded indexes are refused.
    if (index < 0 || m_elements.count(index) != 0)
        return false;
    // The carrier menu lists its elements in index order.
    unsigned position = 0;
    // Counts loaded elements with a smaller index: with {0, 2, 5} loaded, index 3 goes in at
    // position 2, after 2 and before 5.
    for (const auto& element : m_elements) {
        if (element.first < index)
            ++position;
    }
    // The identifier is used up even when the insert below fails.
    const unsigned commandId = m_nextCommandId++;
    if (!InsertMenuA(m_carrierMenu, position, MF_BYPOSITION | MF_STRING, commandId, "")) {
        return false;
    }
    m_elements[index] = commandId;
    return true;
}

void MainForm::unloadElement(std::int16_t index) {
    const auto found = m_elements.find(index);
    // Element 0, made in buildMenuBar, is never unloaded.
    if (index == 0 || found == m_elements.end())
        return;
    DeleteMenu(m_carrierMenu, found->second, MF_BYCOMMAND);
    m_elements.erase(found);
}

void MainForm::setElementCaption(std::int16_t index, const std::string& caption) {
    const unsigned commandId = elementCommand(index);
    if (commandId == 0)
        return;
    // Addressed by command identifier, so positions moved by loads and unloads do not matter.
    ModifyMenuA(m_carrierMenu, commandId, MF_BYCOMMAND | MF_STRING, commandId, caption);
}

bool MainForm::elementExists(std::int16_t index) const {
    return m_elements.count(index) != 0;
}

void MainForm::setStatusText(int panel, std::string_view text) {
    if (QLabel* label = statusPanel(panel)) {
        // A string_view need not end in a null character, so both its data and its size are
        // passed.
        label->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

void MainForm::processPendingEvents() {
    QCoreApplication::processEvents();
}

void MainForm::restoreMousePointer() {
    setScreenMousePointer(m_savedPointer);
}

void MainForm::closeEvent(QCloseEvent* event) {
    if (m_ended) {
        event->accept();
        return;
    }
    // Only the first busy window is asked to close, and it gives its own refusal; the close is
    // then ignored.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        auto* window = dynamic_cast<WorkWindow*>(sub->widget());
        if (window != nullptr && window->busy()) {
            // Its refusal tells the operator; the program goes on.
            window->closeWindow(kUnloadMdiForm);
            event->ignore();
            return;
        }
    }
    event->accept();
    // As on Windows, the work windows are asked to close first, with the main window's mode,
    // which no work window refuses (a modal window and its caller close together).
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (auto* window = dynamic_cast<WorkWindow*>(sub->widget())) {
            window->closeWindow(kUnloadMdiForm);
        }
        // Closing a window can bring the count to 0 through VXTrackWindow, which releases and ends
        // by itself. Returning here keeps that from happening twice.
        if (m_ended)
            return;
    }
    releaseDatabases();
    endProcess();
}

void MainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Only the toolbar's own format is accepted, so other drags never drop here.
    if (event->mimeData()->hasFormat(kToolbarMime))
        event->acceptProposedAction();
}

void MainForm::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(kToolbarMime))
        event->acceptProposedAction();
}

void MainForm::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(kToolbarMime))
        return;
    event->acceptProposedAction();
    // The drop point, in pixels of the window, is turned into twips for DockSide.
    const QPoint at = event->position().toPoint();
    toolbarDropped(toTwips(at.x(), true), toTwips(at.y(), false));
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_toolBar && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint at = press->position().toPoint();
        if (press->button() == Qt::LeftButton &&
            ToolbarDragStarts(toolbarAlignment(), toTwips(at.x(), true), toTwips(at.y(), false))) {
            auto* drag = new QDrag(m_toolBar);
            auto* mime = new QMimeData;
            // The payload is empty; only its format is checked on drop.
            mime->setData(kToolbarMime, QByteArray());
            drag->setMimeData(mime);
            drag->exec(Qt::MoveAction);
            // The press is consumed, so the toolbar does not also handle it.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::menuCommand(unsigned commandId) {
    // A linear search by command identifier; an identifier that is not loaded does nothing.
    for (const auto& [index, id] : m_elements) {
        if (id == commandId) {
            mnuVXItemClick(index);
            return;
        }
    }
}

void MainForm::watchSubWindow(QMdiSubWindow* window) {
    // The property keeps the connection from being made twice for one sub-window, which would run
    // updateMaximisedItem repeatedly on each state change.
    if (window->property("vxWatched").toBool())
        return;
    window->setProperty("vxWatched", true);
    connect(window, &QMdiSubWindow::windowStateChanged, this, [this] { updateMaximisedItem(); });
}

void MainForm::updateMaximisedItem() {
    bool maximised = false;
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    for (const QMdiSubWindow* window : windows) {
        // A single maximised sub-window is enough to set the item.
        if (window->isMaximized())
            maximised = true;
    }
    setMaximisedChildItem(this, maximised);
}

void MainForm::endProcess() {
    // Both VXTrackWindow and closeEvent can get here; the flag ends the process once. An empty end
    // function does nothing.
    if (m_ended)
        return;
    m_ended = true;
    if (m_processEnd)
        m_processEnd();
}

}  // namespace vx::frame

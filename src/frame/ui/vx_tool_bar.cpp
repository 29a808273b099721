// The toolbar object: buttons, separators and grip placeholders of the main window's toolbar.
#include "frame/ui/vx_tool_bar.h"

#include <cmath>

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QToolButton>

#include "frame/ui/image_list.h"
#include "platform/os/system_info.h"
#include "platform/os/windows_path.h"
#include "platform/ui/system_metrics.h"
#include "runtime/files/file_functions.h"

namespace vx::frame {

namespace {

// True when `bitmap` names a file by a full path rather than by a name in the program folder.
bool isFullPath(const std::string& bitmap) {
    // A drive colon followed by a backslash anywhere, or a doubled backslash as at the start of a
    // network share, counts as a full path. So "C:\pics\a.bmp" and "\\srv\a.bmp" are full, and
    // "a.bmp" is not.
    if (bitmap.find(":\\") != std::string::npos || bitmap.find("\\\\") != std::string::npos) {
        return true;
    }
#ifndef _WIN32
    // Outside Windows a leading slash also marks a full path.
    if (!bitmap.empty() && bitmap.front() == '/')
        return true;
#endif
    return false;
}

// A width given in twips, in pixels of the screen.
int twipsToPixels(int twips) {
    // Rounded to the nearest pixel: at 15 twips per pixel, 45 twips give 3 pixels.
    return static_cast<int>(std::lround(twips / platform::ui::twipsPerPixelX()));
}

}  // namespace

void VXToolBar::TBar(QToolBar* control) {
    m_bar = control;
    // The parent is read only here, so ItemCount judges the grip width by the parent the toolbar
    // had when this was called.
    m_parent = control != nullptr ? control->parentWidget() : nullptr;
    ClearToolBar();
}

void VXToolBar::ItemCount(std::int16_t count) {
    m_itemCount = count;
    if (m_bar == nullptr)
        return;
    // An MDI main window measures in twips, any other window in pixels.
    const auto* main = qobject_cast<QMainWindow*>(m_parent.data());
    const bool mdiParent = main != nullptr && qobject_cast<QMdiArea*>(main->centralWidget());
    const int width = mdiParent ? twipsToPixels(45) : 3;
    // Each call appends three more grips, and ClearToolBar removes them with the buttons. Their
    // keys let button() find them.
    for (const char* key : {"vxgrip0", "vxgrip1", "vxgrip2"}) {
        auto* grip = new QWidget(m_bar);
        grip->setFixedWidth(width);
        QAction* action = m_bar->addWidget(grip);
        action->setObjectName(QString::fromLatin1(key));
    }
}

void VXToolBar::AddBtn(const std::string&, const std::string& SId, const std::string& BTip,
                       const std::string& BBmp, bool IsSep, bool, bool, bool, bool,
                       bool isbmpload) {
    if (m_bar == nullptr)
        return;
    // Keys are unique: a second button with a used key is refused.
    if (button(SId) != nullptr)
        return;
    // The used-key check above covers separators too. An empty key never matches in button(), so
    // empty keys may repeat.
    if (IsSep) {
        m_bar->addSeparator()->setObjectName(QString::fromStdString(SId));
        return;
    }
    std::string bitmap = BBmp;
    // A picture found in the pictures folder replaces the given name, and that resolved name is
    // also the picture's key in the image list.
    const std::string found = runtime::PicturePath(BBmp);
    if (!found.empty())
        bitmap = found;
    if (!isbmpload && m_images != nullptr) {
        const std::string file =
            isFullPath(bitmap) ? bitmap : platform::os::executableFolder().string() + "\\" + bitmap;
        m_images->addFromFile(bitmap, platform::os::toNativePath(file).string());
    }
    // A picture the list lacks leaves the button out, whether it was to be loaded here or earlier.
    if (m_images == nullptr || !m_images->contains(bitmap))
        return;
    auto* action = new QAction(QIcon(m_images->picture(bitmap)), QString(), m_bar);
    action->setObjectName(QString::fromStdString(SId));
    action->setToolTip(QString::fromStdString(BTip));
    m_bar->addAction(action);
}

void VXToolBar::Enabled(const std::string& key, bool state) {
    if (QAction* action = button(key))
        action->setEnabled(state);
}

void VXToolBar::SetToolTip(const std::string& key, const std::string& text) {
    if (QAction* action = button(key))
        action->setToolTip(QString::fromStdString(text));
}

void VXToolBar::ClearToolBar() {
    if (m_bar == nullptr)
        return;
    // Iterates over a copy, since removing actions changes the toolbar's own list.
    const QList<QAction*> actions = m_bar->actions();
    for (QAction* action : actions) {
        m_bar->removeAction(action);
        // Only actions the toolbar owns are deleted; others are just taken off it.
        if (action->parent() == m_bar)
            delete action;
    }
}

void VXToolBar::ChangeToolbar() {
    if (m_bar == nullptr)
        return;
    // These are the tool buttons the toolbar made for its actions, so only buttons that exist at
    // this call are changed.
    const QList<QToolButton*> buttons = m_bar->findChildren<QToolButton*>();
    for (QToolButton* toolButton : buttons) {
        if (!toolButton->autoRaise())
            toolButton->setAutoRaise(true);
    }
}

QAction* VXToolBar::button(const std::string& key) const {
    if (m_bar == nullptr || key.empty())
        return nullptr;
    const QString wanted = QString::fromStdString(key);
    const QList<QAction*> actions = m_bar->actions();
    for (QAction* action : actions) {
        // Keys match without regard to case and the first match wins, so separators and grips are
        // found as well as buttons.
        if (action->objectName().compare(wanted, Qt::CaseInsensitive) == 0)
            return action;
    }
    return nullptr;
}

}  // namespace vx::frame

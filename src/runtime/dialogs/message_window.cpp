// The two-button message window.
#include "runtime/dialogs/message_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vx::runtime {

// Each button stores its own index as the tag before closing. Index 1 ends the dialog as Accepted
// and index 0 as Rejected, so the result of exec() and the tag always agree.
VX_MsgBox::VX_MsgBox(QWidget* parent) : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName("M");
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
    auto* row = new QHBoxLayout;
    for (int index = 0; index < 2; ++index) {
        m_buttons[index] = new QPushButton(this);
        m_buttons[index]->setObjectName("CM1");
        row->addWidget(m_buttons[index]);
        connect(m_buttons[index], &QPushButton::clicked, this, [this, index] {
            m_tag = std::to_string(index);
            done(index == 1 ? Accepted : Rejected);
        });
    }
    m_buttons[1]->setDefault(true);
    layout->addLayout(row);

    // Centred horizontally, its bottom 500 twips above the bottom of the screen.
    adjustSize();
    // With no primary screen the window keeps whatever position Qt gives it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // 500 twips are converted at the screen's logical DPI and rounded: at 96 dpi, 500 * 96 /
        // 1440 = 33.3, which gives 33 pixels.
        const int margin = static_cast<int>(500 * screen->logicalDotsPerInch() / 1440.0 + 0.5);
        // bottom() + 1 is the first row below the screen area, so the frame's bottom edge lands
        // `margin` pixels above the screen's edge.
        move(area.left() + (area.width() - frameGeometry().width()) / 2,
             area.bottom() + 1 - margin - frameGeometry().height());
    }
}

void VX_MsgBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape goes through the cancel button's click(), so the tag becomes "0" exactly as with
        // a mouse press. Enter and every other key are left to QDialog.
        m_buttons[0]->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace vx::runtime

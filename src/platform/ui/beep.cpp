/*
 * Beeps only when the running application is a QApplication.
 */
#include "platform/ui/beep.h"

#include <QApplication>

namespace vx::platform::ui {

void beep() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QApplication::beep();
    }
}

}  // namespace vx::platform::ui

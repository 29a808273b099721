/*
 * Maps the program's pointer numbers to Qt cursor shapes through kShapes and keeps the chosen one
 * as the application's override cursor. Setting clears the whole override stack and pushes at most
 * one cursor; reading looks up the shape of the top override. Both do nothing without a GUI
 * application.
 */
#include "platform/ui/mouse_pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace vx::platform::ui {
namespace {

// One row of the table: a pointer number and the Qt shape it stands for.
struct PointerShape {
    int pointer;
    Qt::CursorShape shape;
};

// In reading order: the first number of a shape is the one a reading answers.
constexpr PointerShape kShapes[] = {
    {1, Qt::ArrowCursor},      {2, Qt::CrossCursor},      {3, Qt::IBeamCursor},
    {5, Qt::SizeAllCursor},    {6, Qt::SizeBDiagCursor},  {7, Qt::SizeVerCursor},
    {8, Qt::SizeFDiagCursor},  {9, Qt::SizeHorCursor},    {10, Qt::UpArrowCursor},
    {11, Qt::WaitCursor},      {12, Qt::ForbiddenCursor}, {13, Qt::BusyCursor},
    {14, Qt::WhatsThisCursor}, {15, Qt::SizeAllCursor},
};

}  // namespace

int screenMousePointer() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return kDefaultPointer;
    }
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (cursor == nullptr) {
        return kDefaultPointer;
    }
    for (const PointerShape& entry : kShapes) {
        // SizeAllCursor is listed for both 5 and 15; reading it answers 5, the first row with that
        // shape.
        if (entry.shape == cursor->shape()) {
            return entry.pointer;
        }
    }
    return kDefaultPointer;
}

void setScreenMousePointer(int pointer) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    // One pointer for the screen: whatever was stacked before gives way.
    while (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
    }
    // A number with no row, such as 0 or 4, ends here with no override, leaving the widgets' own
    // cursors.
    for (const PointerShape& entry : kShapes) {
        if (entry.pointer == pointer) {
            QGuiApplication::setOverrideCursor(QCursor(entry.shape));
            return;
        }
    }
}

}  // namespace vx::platform::ui

// What the window tests share: the real main window on a fresh SQLite database of the suite
// registered as the default connection, a settings file of the test's own (with or without an
// access code), drive paths in a temporary folder, message boxes recorded, and typing into a
// field as the operator does.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "frame/main/main_form.h"
#include "support/test_databases.h"
#include "support/test_support.h"

class QLineEdit;
class QObject;
class QWidget;

namespace vx::test {

// The access code the fixtures store.
inline constexpr const char* kAccessCode = "314159265";

class WindowFixture {
public:
    // With `accessCode` the settings file holds kAccessCode.
    explicit WindowFixture(bool accessCode = true);
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    frame::MainForm& form() { return *m_form; }
    const TestDatabase& db() const { return m_db; }
    const RecordingMessageBoxes& boxes() const { return m_boxes; }
    // How many times the main window ended the program.
    int ends() const { return m_ends; }

private:
    TempDir m_dir;
    ScopedDrives m_drives;
    TestDatabase m_db;
    RecordingMessageBoxes m_boxes;
    std::unique_ptr<frame::MainForm> m_form;
    int m_ends = 0;
};

// Types `text` into `field` key by key (the key events a keyboard sends).
void typeInto(QWidget* field, const QString& text);

// Presses `key` (Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab) on `target`.
void press(QWidget* target, int key);

// Gives `field` the focus and types `text` into it, replacing what it held.
void fill(QLineEdit* field, const QString& text);

// Runs `step` once the current call lets pending events run (inside a modal wait).
void whenWaiting(std::function<void()> step);

// Runs `step` at the first moment pending events run while `ready` answers true (a window is
// displayed, a run is going on); fails the test when that moment does not come. Nothing runs
// once `context` is gone.
void whenReady(QObject* context, std::function<bool()> ready, std::function<void()> step);

}  // namespace vx::test

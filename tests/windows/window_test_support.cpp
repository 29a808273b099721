/*
 * Sets up the window tests' environment and sends them keys as a keyboard would. WindowFixture's
 * constructor points the settings file into its temporary folder and optionally stores the access
 * code. It then registers the SQLite test database as the default data source, seeds stock rows
 * and shows the real main window. Its destructor undoes these steps. The key helpers deliver
 * events synchronously, while whenWaiting and whenReady queue steps on the event loop so they run
 * inside a modal wait the test starts afterwards.
 */
#include "window_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include "data/secrets/access_code.h"
#include "data/statements/db_layer.h"
#include "data/statements/default_connection.h"
#include "platform/dblib/data_source.h"
#include "platform/os/profile.h"
#include "runtime/files/file_functions.h"

namespace vx::test {

WindowFixture::WindowFixture(bool accessCode) : m_db(Backend::Sqlite) {
    platform::os::setProgramSettingsFile(m_dir.path() / "utilestduplica.ini");
    if (accessCode)
        data::setAccessCode(kAccessCode);
    m_db.registerAs(data::kDefaultDataSourceName);
    // Branch 1 gets three deposits, of which only deposit 3 is flagged mdepAtivo = 1. Product A1
    // lies in two deposits of branch 1, and A3 in branches 1 and 2.
    m_db.exec(
        "INSERT INTO DEST (destcod, destfan) VALUES (1, 'Matriz'), (2, 'Filial Norte'),"
        " (3, 'Filial Sul');"
        "INSERT INTO MDEP (destcod, mdepcod, mdepAtivo) VALUES (1, 1, 0), (1, 2, 0), (1, 3, 1),"
        " (2, 1, 0), (3, 1, 0);"
        "INSERT INTO MPRO (mprocod, mpronome) VALUES ('A1', 'Um'), ('A2', 'Dois'),"
        " ('A3', 'Tres');"
        "INSERT INTO MEST (destcod, mdepcod, mprocod, mestqtdis, mestqtres, mestQtEmb) VALUES"
        " (1, 1, 'A1', 10, 1, 0.5), (1, 2, 'A1', 4, 0, 0), (1, 3, 'A2', 7, 0, 0),"
        " (1, 1, 'A3', 2.25, 0, 0), (2, 1, 'A3', 100, 0, 0);");
    runtime::setPictureFolder(m_dir.path().string() + "/");
    m_form = std::make_unique<frame::MainForm>();
    // Ending the program only bumps a counter, so a test can check ends() instead of losing the
    // process.
    m_form->setProcessEnd([this] { ++m_ends; });
    m_form->show();
    m_form->activateWindow();
    // Lets the show and activation events run before any test step touches the window.
    QApplication::processEvents();
}

WindowFixture::~WindowFixture() {
    // The form goes first, while the database and settings it may use still exist.
    m_form.reset();
    data::DbEnd();
    platform::dblib::clearRegisteredDataSources();
    platform::os::setProgramSettingsFile({});
    runtime::setPictureFolder("");
}

void typeInto(QWidget* field, const QString& text) {
    for (const QChar c : text) {
        // Letters map to Qt key codes through their upper case, e.g. 'b' gives Qt::Key_A + 1 =
        // Qt::Key_B, while the event text keeps the original 'b'. Other characters use their
        // Unicode value as the key code.
        const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                                     : static_cast<int>(c.unicode());
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &up);
    }
}

void press(QWidget* target, int key) {
    const QString text = key == Qt::Key_Return   ? QString("\r")
                         : key == Qt::Key_Escape ? QString(QChar(27))
                         : key == Qt::Key_Tab    ? QString("\t")
                                                 : QString();
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
    // Enter moves to the next control by a queued Tab.
    QApplication::processEvents();
}

void fill(QLineEdit* field, const QString& text) {
    // The focus-in handling must run before selectAll, so that the typed text replaces the whole
    // content.
    field->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    field->selectAll();
    typeInto(field, text);
}

void whenWaiting(std::function<void()> step) {
    // A zero-delay timer fires on the next event-loop pass, which is inside the modal loop the
    // caller's next call starts.
    QTimer::singleShot(0, std::move(step));
}

namespace {
void pollReady(QObject* context, std::function<bool()> ready, std::function<void()> step,
               int triesLeft) {
    // With `context` as the timer's receiver, the queued try is dropped once that object is
    // destroyed.
    QTimer::singleShot(
        0, context,
        [context, ready = std::move(ready), step = std::move(step), triesLeft]() mutable {
            if (ready()) {
                step();
            } else if (triesLeft > 0) {
                // Each retry waits one more event-loop pass, so triesLeft counts passes, not time.
                pollReady(context, std::move(ready), std::move(step), triesLeft - 1);
            } else {
                ADD_FAILURE() << "the awaited moment did not come";
            }
        });
}
}  // namespace

void whenReady(QObject* context, std::function<bool()> ready, std::function<void()> step) {
    pollReady(context, std::move(ready), std::move(step), 100000);
}

}  // namespace vx::test

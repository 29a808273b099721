/*
 * Tests the Qt message box presenter by answering its modal box from a zero-delay timer. The timer
 * fires once present() enters the box's event loop. The presenter maps icons and button sets onto
 * QMessageBox and labels the buttons in Portuguese. It uses a fixed program title when given an
 * empty one, and answers with the button that was clicked.
 */
#include "platform/ui/qt_message_box.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

namespace vx::platform::ui {
namespace {

using events::MessageAnswer;
using events::MessageButtons;
using events::MessageIcon;

// What answerNextBox saw in the box it answered.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Once the box is up, notes what it shows and clicks the button labelled `click`.
void answerNextBox(SeenBox& seen, const QString& click) {
    // A zero-delay timer runs only when an event loop turns, and the first one to turn is the
    // modal box's, so the lambda finds the box as the active modal widget. `seen` is captured by
    // reference and must outlive the box.
    QTimer::singleShot(0, [&seen, click] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        // All labels are recorded before anything is clicked, because a click closes the box.
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == click) {
                button->click();
                return;
            }
        }
        // If no button has that label, rejecting closes the box so that present() returns and the
        // test does not hang.
        box->reject();
    });
}

TEST(QtMessageBox, ShowsTheButtonsAndAnswersTheOneClicked) {
    QtMessageBoxPresenter presenter;
    SeenBox seen;
    // The "&" marks the mnemonic letter and is part of the button's text.
    answerNextBox(seen, "&Não");
    // An empty title makes the box show the program's fixed title.
    EXPECT_EQ(presenter.present("Continuar?", "", MessageIcon::Exclamation, MessageButtons::YesNo),
              MessageAnswer::No);
    EXPECT_EQ(seen.title, "Utilitario duplicador de Estoque");
    EXPECT_EQ(seen.text, "Continuar?");
    // The Exclamation icon is shown as QMessageBox::Warning.
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_TRUE(seen.buttons.contains("&Sim"));
}

TEST(QtMessageBox, CtrlCCopiesTheBoxAsWindowsDoes) {
    QtMessageBoxPresenter presenter;
    QString copied;
    // The key is sent synchronously to the box, so the clipboard can be read before the box is
    // closed.
    QTimer::singleShot(0, [&copied] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QApplication::clipboard()->clear();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
        QApplication::sendEvent(box, &key);
        copied = QApplication::clipboard()->text();
        box->reject();
    });
    presenter.present("Estabelecimento não cadastrado", "", MessageIcon::Information,
                      MessageButtons::Ok);
    // Dashed rules separate the title, the text and the button labels, and the label is followed
    // by three spaces.
    EXPECT_EQ(copied,
              "---------------------------\nUtilitario duplicador de Estoque\n"
              "---------------------------\nEstabelecimento não cadastrado\n"
              "---------------------------\nOK   \n---------------------------\n");
}

TEST(QtMessageBox, EachButtonSetAnswersWithItsOwnButtons) {
    struct Case {
        MessageButtons buttons;
        MessageIcon icon;
        const char* click;
        MessageAnswer answer;
        QMessageBox::Icon qtIcon;
    };
    // Each case gives the label to click, the answer expected, and the Qt icon the given icon maps
    // to; MessageIcon::None shows no icon.
    const Case cases[] = {
        {MessageButtons::Ok, MessageIcon::Information, "OK", MessageAnswer::Ok,
         QMessageBox::Information},
        {MessageButtons::OkCancel, MessageIcon::Question, "Cancelar", MessageAnswer::Cancel,
         QMessageBox::Question},
        {MessageButtons::AbortRetryIgnore, MessageIcon::Critical, "&Ignorar", MessageAnswer::Ignore,
         QMessageBox::Critical},
        {MessageButtons::YesNoCancel, MessageIcon::None, "&Sim", MessageAnswer::Yes,
         QMessageBox::NoIcon},
        {MessageButtons::RetryCancel, MessageIcon::None, "&Repetir", MessageAnswer::Retry,
         QMessageBox::NoIcon},
    };
    // A single presenter is reused for every box.
    QtMessageBoxPresenter presenter;
    for (const Case& c : cases) {
        SeenBox seen;
        answerNextBox(seen, c.click);
        // A given title is shown exactly as passed, in place of the program's title.
        EXPECT_EQ(presenter.present("<b>texto</b>", "Título", c.icon, c.buttons), c.answer)
            << c.click;
        EXPECT_EQ(seen.title, "Título");
        EXPECT_EQ(seen.icon, c.qtIcon);
    }
}

}  // namespace
}  // namespace vx::platform::ui

/*
 * Shows a Windows-style message box with QMessageBox and answers which button was chosen. present
 * builds the box from the icon, the caption (the default caption when empty) and plain text. It
 * adds the buttons answersOf lists, in Windows order, labelled by lookOf, and makes the first one
 * the default. A CopyKey filter copies the caption, text and button labels to the clipboard on
 * Ctrl+C. After exec the clicked button is matched back to its answer.
 */
#include "platform/ui/qt_message_box.h"

#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

namespace vx::platform::ui {

using events::MessageAnswer;
using events::MessageButtons;
using events::MessageIcon;

namespace {

// Exclamation becomes Qt's Warning icon; a value outside the enum falls back to no icon.
QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return QMessageBox::NoIcon;
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The answers of the buttons, in Windows order.
std::vector<MessageAnswer> answersOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return {MessageAnswer::Ok};
        case MessageButtons::OkCancel:
            return {MessageAnswer::Ok, MessageAnswer::Cancel};
        case MessageButtons::AbortRetryIgnore:
            return {MessageAnswer::Abort, MessageAnswer::Retry, MessageAnswer::Ignore};
        case MessageButtons::YesNoCancel:
            return {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
        case MessageButtons::YesNo:
            return {MessageAnswer::Yes, MessageAnswer::No};
        case MessageButtons::RetryCancel:
            return {MessageAnswer::Retry, MessageAnswer::Cancel};
    }
    // A value outside the enum gets a single OK button, so the list present walks is never empty
    // and choices.front() always exists.
    return {MessageAnswer::Ok};
}

// A button's Qt standard role and the label shown on it, where "&" marks the underlined shortcut
// letter.
struct ButtonLook {
    QMessageBox::StandardButton standard;
    const char* label;
};

ButtonLook lookOf(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::Ok:
            return {QMessageBox::Ok, "OK"};
        case MessageAnswer::Cancel:
            return {QMessageBox::Cancel, "Cancelar"};
        case MessageAnswer::Abort:
            return {QMessageBox::Abort, "&Anular"};
        case MessageAnswer::Retry:
            return {QMessageBox::Retry, "&Repetir"};
        case MessageAnswer::Ignore:
            return {QMessageBox::Ignore, "&Ignorar"};
        case MessageAnswer::Yes:
            return {QMessageBox::Yes, "&Sim"};
        case MessageAnswer::No:
            return {QMessageBox::No, "&Não"};
    }
    return {QMessageBox::Ok, "OK"};
}

// The box as Windows copies it: caption, text and the buttons' labels between rules.
QString copiedText(const QMessageBox& box) {
    const QString rule = QStringLiteral("---------------------------\n");
    QString buttons;
    const QList<QAbstractButton*> all = box.buttons();
    // Every '&' is dropped and labels are followed by three spaces: Yes/No gives "Sim   Não   ".
    for (const QAbstractButton* button : all)
        buttons += QString(button->text()).remove('&') + QStringLiteral("   ");
    // Caption, text and buttons each sit between rule lines, ending with a rule, as Windows copies
    // a box.
    return rule + box.windowTitle() + '\n' + rule + box.text() + '\n' + rule + buttons + '\n' +
           rule;
}

// Ctrl+C on a box (a key its buttons leave to it) copies the box, as on Windows.
class CopyKey final : public QObject {
public:
    // Held by reference: present declares the filter after the box, so it is destroyed before the
    // box.
    explicit CopyKey(const QMessageBox& box) : m_box(box) {}

protected:
    // Only a key press matching the platform's copy sequence is consumed; every other event goes
    // on to the box.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            QApplication::clipboard()->setText(copiedText(m_box));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QMessageBox& m_box;
};

}  // namespace

MessageAnswer QtMessageBoxPresenter::present(std::string_view text, std::string_view caption,
                                             MessageIcon icon, MessageButtons buttons) {
    const std::string_view title = caption.empty() ? kDefaultMessageCaption : caption;
    QMessageBox box(qtIcon(icon), QString::fromUtf8(title.data(), qsizetype(title.size())),
                    QString::fromUtf8(text.data(), qsizetype(text.size())), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Plain text, as Windows shows it: a "<" in a message is not markup.
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton*, MessageAnswer>> choices;
    for (const MessageAnswer answer : answersOf(buttons)) {
        const ButtonLook look = lookOf(answer);
        // addButton gives each button its standard role, so Qt knows accept and reject buttons,
        // and setText then replaces Qt's own label.
        QPushButton* button = box.addButton(look.standard);
        button->setText(QString::fromUtf8(look.label));
        choices.emplace_back(button, answer);
    }
    // The first button in Windows order is the default, e.g. Yes for YesNoCancel and Abort for
    // AbortRetryIgnore.
    box.setDefaultButton(static_cast<QPushButton*>(choices.front().first));
    CopyKey copyKey(box);
    box.installEventFilter(&copyKey);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    for (const auto& [button, answer] : choices) {
        if (button == clicked) {
            return answer;
        }
    }
    // When no listed button matches what was clicked, the last button's answer is returned, e.g.
    // Cancel for YesNoCancel or OkCancel.
    return choices.back().second;
}

}  // namespace vx::platform::ui

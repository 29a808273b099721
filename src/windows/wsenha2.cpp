// The access password window.
#include "windows/wsenha2.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>

#include "frame/ui/focus_rules.h"
#include "frame/ui/menu_definition.h"
#include "runtime/numbers/number_text.h"
#include "windows/graphical_button.h"
#include "windows/twips_layout.h"
#include "windows/window_style.h"

namespace vx::windows {
namespace {

// Field numbers given to addField; fieldSaved compares against kPasswordField.
constexpr std::int16_t kPasswordField = 1;
constexpr std::int16_t kUserField = 2;
// ASCII code of the Escape key, as ownKeys receives it.
constexpr std::int16_t kEscape = 27;
constexpr const char* kUserPicture = "###0;-##0";

// A masked field draws every character as "*".
class AsteriskStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Qt asks the style for the character that masks a password field; answering '*' replaces
        // the platform's own mask character.
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A framed panel of the design: button-face fill and a white border.
QFrame* panel(QWidget* window, int left, int top, int width, int height) {
    auto* frame = new QFrame(window);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The fill copies the button colour of the frame's current palette; a Plain box line is drawn
    // in the text colour, which is why the text colour set next makes the border white.
    setBackColour(frame, frame->palette().color(QPalette::Button));
    setTextColour(frame, kWhite);  // the border
    placeTwips(frame, left, top, width, height);
    return frame;
}

QLabel* boldLabel(QWidget* window, const char* objectName, const char* text, int left, int top,
                  int width, int height) {
    auto* label = new QLabel(QString::fromUtf8(text), window);
    label->setObjectName(objectName);
    label->setFont(sansSerifFont(12, true));
    placeTwips(label, left, top, width, height);
    return label;
}

}  // namespace

WSENHA2::WSENHA2() {
    setWindowTitle("Senha de Acesso");
    setFont(sansSerifFont(8.25));
    useWindowsGreyText(this);
    panel(this, 300, 375, 4995, 2040)->setObjectName("Rect6");
    panel(this, 5460, 375, 1620, 2040)->setObjectName("Rect7");
    boldLabel(this, "lbl3", "INFORME USUÁRIO:", 420, 825, 2610, 300);
    boldLabel(this, "lbl4", "S E N H A:", 1725, 1590, 1305, 300);

    m_user = new QLineEdit(this);
    m_user->setObjectName("edtVXVUsr");
    m_user->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // At most four digits, matching the user number's length of 4 given to addField.
    m_user->setMaxLength(4);
    m_user->setFont(arialFont(14.25));
    placeTwips(m_user, 3090, 735, 810, 435);

    m_password = new QLineEdit(this);
    m_password->setObjectName("edtVXVSenha");
    m_password->setEchoMode(QLineEdit::Password);
    auto* asterisks = new AsteriskStyle;
    // QWidget::setStyle does not take ownership, so parenting the style to the field makes it go
    // when the field is deleted.
    asterisks->setParent(m_password);
    m_password->setStyle(asterisks);
    m_password->setMaxLength(10);
    m_password->setFont(arialFont(8.25));
    // White "*"s need a dark field to show on.
    setBackColour(m_password, kDarkBlue);
    placeTwips(m_password, 3090, 1590, 900, 300);

    m_enter = new GraphicalButton("Btn_enter", this);
    placeTwips(m_enter, 5595, 1020, 1335, 750);

    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_enter);

    // The password is kept as an upper-case text field; the user number is numeric with length 4
    // and no variable name.
    addField(
        {m_password, kPasswordField, "AV5senha", frame::FieldKind::UpperCase, &m_AV5senha, 0, ""});
    addField({m_user, kUserField, "", frame::FieldKind::Numeric, &m_userNumber, 4, kUserPicture});
    setEnterButton(m_enter);
    setButtonPicture(m_enter, "C:\\vare\\imagens\\Ok.bmp");
}

WSENHA2::~WSENHA2() = default;

frame::MenuDefinition& WSENHA2::menuDefinition() {
    return frame::BVENTROALL();
}

std::int16_t WSENHA2::VXObjDsp(std::int16_t& frAV8usr2, std::string& frAV7senha2) {
    // The first lambda copies the caller's user and password into the window, the second copies
    // them back; only enterEvent replaces the copies, so after Escape the caller gets back exactly
    // what it passed in.
    return displayWithArguments(
        [&] {
            m_frAV8usr2 = frAV8usr2;
            m_frAV7senha2 = frAV7senha2;
        },
        [&] {
            frAV8usr2 = m_frAV8usr2;
            frAV7senha2 = m_frAV7senha2;
        });
}

void WSENHA2::initVariables() {
    m_AV5senha.clear();
    m_userNumber = 0;
}

void WSENHA2::fieldStateStep() {
    // The user number is shown only and cannot be typed, so Tab from it passes straight to the
    // password.
    m_user->setEnabled(false);
}

void WSENHA2::displayStep() {
    showPassword();
    // The user number is shown through the same picture that addField was given.
    m_user->setText(QString::fromStdString(runtime::FormatPicture(m_userNumber, kUserPicture)));
}

void WSENHA2::startEvent() {
    // The cursor starts in the password field, since the user field is disabled.
    frame::VXFocusFirst(this, {"edtVXVSenha"});
    m_enter->setText("&Confirma");
    displayStep();
}

void WSENHA2::enterEvent() {
    VXSaveField();
    // Confirming stores the typed user number and password as the values handed back, then closes
    // the window.
    m_frAV8usr2 = m_userNumber;
    m_frAV7senha2 = m_AV5senha;
    requestClose();
}

void WSENHA2::refreshEvent() {
    displayStep();
}

void WSENHA2::fieldSaved(std::int16_t fieldNumber) {
    // Once the password field is saved, its text is redrawn upper-cased in white.
    if (fieldNumber == kPasswordField)
        showPassword();
}

void WSENHA2::ownKeys(std::int16_t& keyCode, std::int16_t /*shift*/) {
    if (keyCode == kEscape) {
        // Left without the Enter event: the caller keeps its own values.
        keyCode = 0;
        closeWindow();
    }
}

void WSENHA2::showPassword() {
    // The colour is set again on each show so the asterisks stay white on the dark blue field;
    // only the shown text is upper-cased, m_AV5senha is left as it is.
    setTextColour(m_password, kWhite);
    m_password->setText(QString::fromStdString(m_AV5senha).toUpper());
}

}  // namespace vx::windows

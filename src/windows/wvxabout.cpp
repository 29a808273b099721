// The about window.
#include "windows/wvxabout.h"

#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "frame/ui/main_window_services.h"
#include "frame/ui/menu_definition.h"
#include "frame/ui/vx_menu_bar.h"
#include "runtime/text/text_util.h"
#include "stock/pglobal.h"
#include "windows/graphical_button.h"
#include "windows/twips_layout.h"
#include "windows/window_style.h"

namespace vx::windows {
namespace {

// The key code ownKeys treats as Enter; kShiftMask is the bit of `shift` that must be clear for
// ownKeys to take the key, so with that bit set the key passes through unchanged.
constexpr std::int16_t kEnter = 13;
constexpr std::int16_t kShiftMask = 1;
// The command id used both by the option addOwnOptions adds and by the test in ownCommand; the two
// must use this same string for the menu option to reach menuFiscalEvent.
constexpr const char* kMenuFiscalId = "btn_MenuFiscal";

// The texts of the maker: neutral ones of the program's own.
constexpr const char* kLegalName = "EXEMPLO SISTEMAS CORPORATIVOS LTDA.";
constexpr const char* kWebAddress = "www.example.com";
constexpr const char* kHeadOffice = "(Sede: São Paulo - SP)";
// One contact row: `role` is drawn at the left margin and `address` in a second column at 2580
// twips, both bold when `bold` is set.
struct ContactLine {
    const char* role;
    const char* address;
    bool bold;
};
// Drawn top to bottom in this order, 240 twips apart from 1350: 1350, 1590, 1830, 2070. A fifth
// entry would start at 2310, just above the white line at 2460.
constexpr ContactLine kContacts[] = {
    {"Suporte:", "suporte@example.com", true},
    {"Gerência de Atendimento:", "atendimento@example.com", false},
    {"Financeiro:", "financeiro@example.com", false},
    {"Administração:", "administracao@example.com", false},
};
constexpr const char* kSupportTelephone = "Suporte Técnico:  (11) 5555-0100";
// Drawn 255 twips apart from 3090 (3090, 3345, 3600), so the last one sits above the footer band
// that starts at 3870.
constexpr const char* kMobileLines[] = {
    "Plantão:  (11) 95555-0101",
    "[Região Sul]  Plantão:  (51) 95555-0102",
    "[Região Nordeste]  Plantão:  (81) 95555-0103",
};
constexpr const char* kShortName = "EXEMPLO®";
constexpr const char* kTrademarkNotice = "Marca registrada de Exemplo Sistemas Corporativos Ltda.";
constexpr const char* kVersion = "VERSÃO: 6.03     PATH: 11_4";
constexpr const char* kVersionDate = "19/06/2019";
constexpr const char* kLogo = "exemplo";

// Adds a filled rectangle to `window`, placed in twips. An invalid `border` colour, such as a
// default QColor, gives no frame; a valid one gives a plain box whose line takes that colour
// through the text colour.
QFrame* area(QWidget* window, int left, int top, int width, int height, const QColor& fill,
             const QColor& border) {
    auto* frame = new QFrame(window);
    frame->setFrameStyle(border.isValid() ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    setBackColour(frame, fill);
    if (border.isValid())
        setTextColour(frame, border);
    placeTwips(frame, left, top, width, height);
    return frame;
}

// A white divider: a height of 15 twips makes it a horizontal rule, a width of 15 a vertical one.
void whiteLine(QWidget* window, int left, int top, int width, int height) {
    auto* line = new QFrame(window);
    setBackColour(line, kWhite);
    placeTwips(line, left, top, width, height);
}

// Adds a label with only its top-left corner given. The colour is set only when it is valid;
// otherwise the label keeps the window's own text colour.
QLabel* text(QWidget* window, const QString& content, int left, int top, const QFont& font,
             const QColor& colour = QColor()) {
    auto* label = new QLabel(content, window);
    label->setFont(font);
    if (colour.isValid())
        setTextColour(label, colour);
    placeTwips(label, left, top);
    return label;
}

}  // namespace

WVXABOUT::WVXABOUT() {
    setWindowTitle("SISTEMAS CORPORATIVOS");
    setFont(sansSerifFont(8.25));
    useWindowsGreyText(this);
    // The palette's button colour fills both bordered panels, so they match the buttons.
    const QColor buttonFace = palette().color(QPalette::Button);

    // The left panel and its blocks, divided by white lines.
    area(this, 315, 390, 5805, 4005, buttonFace, kWhite);
    area(this, 300, 390, 5805, 540, kBandGrey, QColor());
    text(this, kLegalName, 450, 540, arialFont(10, true));
    // White rules across the left panel at these heights separate the name band, the web block,
    // the contacts, the telephone line and the mobile lines.
    for (const int height : {930, 2460, 3045, 3900})
        whiteLine(this, 315, height, 5805, 15);
    QFont decorative("Liberation Serif");
    decorative.setPointSizeF(15);
    decorative.setBold(true);
    decorative.setItalic(true);
    text(this, kWebAddress, 450, 960, decorative, kDarkRed);
    text(this, QString::fromUtf8(kHeadOffice), 3720, 1080, sansSerifFont(8.25));

    // `row` steps down one contact line per entry and is reset to 3090 below for the mobile lines.
    int row = 1350;
    for (const ContactLine& contact : kContacts) {
        text(this, QString::fromUtf8(contact.role), 450, row, sansSerifFont(8.25, contact.bold));
        text(this, contact.address, 2580, row, sansSerifFont(8.25, contact.bold));
        row += 240;
    }
    text(this, QString::fromUtf8(kSupportTelephone), 450, 2610, arialFont(10, true));
    row = 3090;
    for (const char* line : kMobileLines) {
        text(this, QString::fromUtf8(line), 450, row, sansSerifFont(8.25));
        row += 255;
    }

    // The footer band: version and date, and the logo at its right end.
    area(this, 315, 3870, 5805, 525, kBandGrey, QColor());
    // One bold, underlined font shared by the version and the date labels.
    QFont versionFont = sansSerifFont(8.25, true);
    versionFont.setUnderline(true);
    text(this, QString::fromUtf8(kVersion), 450, 4020, versionFont, kDarkBlue);
    text(this, kVersionDate, 3300, 4020, versionFont, kDarkBlue);
    // A vertical white rule between the date and the logo.
    whiteLine(this, 4740, 3930, 15, 405);
    text(this, kLogo, 4860, 3990, arialFont(12, true), kDarkRed);

    // The right column: the short name and its notice, and the buttons.
    area(this, 6360, 390, 1995, 4005, buttonFace, kDarkBlue);
    text(this, QString::fromUtf8(kShortName), 6525, 540, arialFont(14, true), kDarkBlue);
    // text() places the notice without a size; it is then given word wrap and a 1665 by 900 twip
    // box, so the long notice wraps inside the right column.
    QLabel* notice = text(this, QString::fromUtf8(kTrademarkNotice), 6525, 1050, sansSerifFont(7));
    notice->setWordWrap(true);
    placeTwips(notice, 6525, 1050, 1665, 900);

    // Kept as a member because startEvent shows or hides it by module.
    m_menuFiscal = new QPushButton("Menu Fiscal", this);
    m_menuFiscal->setObjectName("Btn_menufiscal");
    placeTwips(m_menuFiscal, 6525, 2895, 1665, 390);
    auto* cancel = new GraphicalButton("Btn_cancel", this);
    cancel->setToolTip("Fechar");
    placeTwips(cancel, 6525, 3465, 1665, 750);

    // The click runs menuFiscalEvent through runButtonHandler; the menu command in ownCommand
    // calls menuFiscalEvent directly.
    connect(m_menuFiscal, &QPushButton::clicked, this,
            [this] { runButtonHandler([this] { menuFiscalEvent(); }); });
    // Registers the close button as the window's cancel button; setButtonPicture then gives it its
    // image.
    setCancelButton(cancel);
    setButtonPicture(cancel, "C:\\vare\\imagens\\Fechar.bmp");
}

WVXABOUT::~WVXABOUT() = default;

frame::MenuDefinition& WVXABOUT::menuDefinition() {
    return frame::BBINFO();
}

void WVXABOUT::addOwnOptions(frame::VXMenuBar& menuBar) {
    // Only a definition with an actions menu takes the option; "BBINFO" has none.
    const std::int16_t actions = menuBar.GetLevel("Vx_actions");
    // GetLevel answers 0 when the definition has no "Vx_actions" menu, and then no option is
    // added. Otherwise the option is appended after the last item, at index ItemTotal() + 1.
    if (actions == 0)
        return;
    menuBar.AddMnu(actions, static_cast<std::int16_t>(menuBar.ItemTotal() + 1), "Menu Fiscal",
                   kMenuFiscalId, false, true, true, false, false, "");
}

void WVXABOUT::initVariables() {
    // Emptied here and filled again by PGLOBAL in startEvent.
    m_module.clear();
}

bool WVXABOUT::ownCommand(const std::string& id) {
    // Any other id returns false, which leaves the command to the caller.
    if (id != kMenuFiscalId)
        return false;
    menuFiscalEvent();
    return true;
}

void WVXABOUT::startEvent() {
    // Painting of the window is suspended while PGLOBAL runs and switched back on afterwards.
    setUpdatesEnabled(false);
    std::int16_t mode = 0;
    std::int16_t user = 0;
    std::string machineName;
    std::string unused4;
    std::string unused5;
    // Only the module name is kept, in m_module; the other outputs are locals and are discarded.
    stock::PGLOBAL(mode, user, m_module, machineName, unused4, unused5);
    setUpdatesEnabled(true);

    frame::MainWindowServices* services = frame::mainWindowServices();
    QMdiSubWindow* frame = subWindow();
    // Brings this window's MDI sub-window to the front only when the window is enabled,
    // main-window services exist, this window is not already the active work window, and it sits
    // in a sub-window that belongs to an MDI area.
    if (isEnabled() && services != nullptr && services->activeWorkWindow() != this &&
        frame != nullptr && frame->mdiArea() != nullptr) {
        frame->mdiArea()->setActiveSubWindow(frame);
    }

    // Trailing spaces are trimmed before the exact comparison, so "VENTROPDV  " shows the button,
    // but leading spaces or lower case do not.
    const std::string module = runtime::trimRight(m_module);
    m_menuFiscal->setVisible(module == "VENTROAP" || module == "VENTROPDV");
}

void WVXABOUT::enterEvent() {
    // The window has no enter action of its own, so entering it only refreshes.
    VXRefresh();
}

void WVXABOUT::ownKeys(std::int16_t& keyCode, std::int16_t shift) {
    // Enter with the shift bit clear is consumed (keyCode becomes 0) and Vx_Enter_exec(true) runs
    // in its place.
    if (keyCode == kEnter && (shift & kShiftMask) == 0) {
        keyCode = 0;
        Vx_Enter_exec(true);
    }
}

}  // namespace vx::windows

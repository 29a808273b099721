// The stock duplication window.
#include "windows/uutilestduplica.h"

#include <algorithm>
#include <memory>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include "data/connection/pdbopen.h"
#include "data/secrets/access_code.h"
#include "frame/ui/focus_rules.h"
#include "frame/ui/main_window_services.h"
#include "frame/ui/menu_definition.h"
#include "platform/events/message_box.h"
#include "stock/catalogue_size.h"
#include "stock/establishment_lookup.h"
#include "stock/putilestduplica.h"
#include "stock/pveest.h"
#include "stock/pvefan.h"
#include "windows/graphical_button.h"
#include "windows/run_progress_bar.h"
#include "windows/twips_layout.h"
#include "windows/window_style.h"
#include "windows/wsenha2.h"

namespace vx::windows {
namespace {

using platform::events::MessageButtons;
using platform::events::MessageIcon;

// Field numbers given to addField with each control; fieldLeft compares against them to pick which
// establishment to check.
constexpr std::int16_t kFantasyNameField = 1;
constexpr std::int16_t kEstablishmentField = 2;
constexpr std::int16_t kDestinationField = 3;
constexpr std::int16_t kOriginField = 4;
constexpr std::int16_t kDepotField = 5;

// Format pictures handed to addField with the numeric fields: the establishment codes use the
// first, the depot the second.
constexpr const char* kEstablishmentPicture = "#0;-0";
constexpr const char* kDepotPicture = "#####0;-####0";

constexpr const char* kTitle =
    "VENTRIXA - Util.Atualiza Kardex(MKAR) com base no Estoque(MEST) - Versão: 6.03 P11    "
    "19/12/20/17";
constexpr const char* kStartMessage =
    "VENTRIXA - Util.Atualiza Kardex(MKAR) com base no Estoque(MEST) - Versão: 6.03 P11   "
    "25/06/2019    Senha:";
constexpr const char* kNoAccessCode =
    "Nenhum código de acesso foi definido para este programa.\n\n"
    "Um administrador define o código com o comando:\n"
    "utilestduplica set-access-code";
constexpr const char* kOriginNotOnFile = "Estabelecimento de Origem Não cadastrado !!!";

// Every message of this window is an information box with a single OK button.
void information(const std::string& text) {
    platform::events::messageBox(text, MessageIcon::Information, MessageButtons::Ok);
}

// A box of the design: a thin black line around a group of controls, behind them.
void box(QWidget* parent, const char* objectName, int left, int top, int width, int height) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    placeTwips(frame, left, top, width, height);
    // lower() stacks the frame under its siblings, so its line never covers the controls it
    // surrounds.
    frame->lower();
}

QLabel* label(QWidget* parent, const char* objectName, const char* text, int left, int top,
              bool bold, const QColor& colour = QColor()) {
    auto* control = new QLabel(QString::fromUtf8(text), parent);
    control->setObjectName(objectName);
    control->setFont(sansSerifFont(8.25, bold));
    if (colour.isValid())
        setTextColour(control, colour);
    // A label takes the size its text needs; only its position comes from the design.
    placeTwips(control, left, top);
    return control;
}

QLineEdit* inputField(QWidget* parent, const char* objectName, int maxLength, const QFont& font,
                      bool rightAligned, int left, int top, int width, int height) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMaxLength(maxLength);
    edit->setFont(font);
    if (rightAligned)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(edit, left, top, width, height);
    return edit;
}

// Keeps a window busy for a scope, also when the scope ends by an error.
class BusyScope {
public:
    // The busy mark set here is cleared by the destructor, so it is removed even when the guarded
    // code ends by an exception.
    explicit BusyScope(frame::WorkWindow& window) : m_window(window) { m_window.setBusy(true); }
    ~BusyScope() { m_window.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    frame::WorkWindow& m_window;
};

}  // namespace

UUTILESTDUPLICA::UUTILESTDUPLICA() {
    setWindowTitle("Utilitario duplicador de Estoque");
    setFont(sansSerifFont(8.25));
    useWindowsGreyText(this);

    // Rect6 holds everything but the buttons; what it holds is placed inside it.
    auto* holder = new QFrame(this);
    holder->setObjectName("Rect6");
    holder->setFrameStyle(QFrame::Box | QFrame::Sunken);
    placeTwips(holder, 405, 270, 9015, 6630);

    // The title keeps the design's place; its letters, a little wider than the design's
    // bitmap font, take the room they need.
    QLabel* title = label(holder, "lbl8", kTitle, 735, 345, false, kDarkBlue);
    // The height and position stay the design's; only the width may grow to fit the text.
    const QRect designed = twipsRect(735, 345, 7455, 195);
    title->setGeometry(designed.x(), designed.y(), std::max(designed.width(), title->width()),
                       designed.height());
    box(holder, "Rect9", 225, 810, 8640, 1905);
    label(holder, "lbl14", "Estab.Origem:", 795, 1035, true);
    // Origin and destination take at most 2 characters and the depot 6, all right-aligned in large
    // type as numbers are.
    m_originField =
        inputField(holder, "edtVXVDestcodo", 2, arialFont(14.25), true, 2295, 930, 450, 405);
    label(holder, "lbl16", "Estab.Destino:", 735, 1950, true);
    m_destinationField =
        inputField(holder, "edtVXVDestcodd", 2, arialFont(14.25, true), true, 2295, 1830, 450, 405);
    label(holder, "lbl7", "Depósito de Destino:", 3120, 1935, true);
    m_depotField =
        inputField(holder, "edtVXVMdepcodd", 6, arialFont(14.25), true, 4995, 1830, 1110, 405);

    // The operator's establishment code and fantasy name sit in this box on yellow; fieldStateStep
    // disables both, so they are shown and never typed.
    box(holder, "Rect12", 3960, 3405, 4905, 750);
    m_establishmentField =
        inputField(holder, "edtVXVDestcod", 2, arialFont(8.25, true), true, 4140, 3675, 300, 270);
    setBackColour(m_establishmentField, kLightYellow);
    m_fantasyNameField =
        inputField(holder, "edtVXVDestfan", 30, arialFont(12, true), false, 4590, 3600, 4170, 360);
    setBackColour(m_fantasyNameField, kLightYellow);

    label(holder, "lbl13", "PS1: Consolida todos os Depositos apenas no  Depósito de Destino", 420,
          5025, false, kDarkRed);
    label(holder, "lbl19", "PS2: LE apenas os depositos ATIVOS", 420, 5325, false, kDarkRed);
    label(holder, "lbl20",
          "PS3: Se já existir o Produto no depósito de Destino a quantidade será acumulada", 420,
          5595, false, kDarkRed);

    // The button column and its box belong to the window itself, not to Rect6, so they sit to the
    // right of it.
    box(this, "Rect5", 9915, 330, 1665, 6555);
    m_enter = new GraphicalButton("Btn_enter", this);
    placeTwips(m_enter, 10080, 1740, 1335, 750);
    auto* help = new GraphicalButton("Btn_help1", this);
    help->setToolTip("Ajuda");
    placeTwips(help, 10080, 2880, 1335, 750);
    auto* cancel = new GraphicalButton("Btn_cance1", this);
    cancel->setToolTip("Fechar");
    placeTwips(cancel, 10080, 4005, 1335, 750);

    // Tab goes origin, destination, depot, confirm, help, close; the two display fields are left
    // out of the chain.
    setTabOrder(m_originField, m_destinationField);
    setTabOrder(m_destinationField, m_depotField);
    setTabOrder(m_depotField, m_enter);
    setTabOrder(m_enter, help);
    setTabOrder(help, cancel);
    m_originField->setFocus();

    // fieldLeft is called with these field numbers, and m_origin, m_destination and m_depot filled
    // through these entries are the values a run passes on.
    addField({m_fantasyNameField, kFantasyNameField, "AV15destFA", frame::FieldKind::PlainText,
              &m_fantasyName, 0, ""});
    addField({m_establishmentField, kEstablishmentField, "AV16destco", frame::FieldKind::Numeric,
              &m_establishment, 2, kEstablishmentPicture});
    addField({m_destinationField, kDestinationField, "AV17destco", frame::FieldKind::Numeric,
              &m_destination, 2, kEstablishmentPicture});
    addField({m_originField, kOriginField, "AV18destco", frame::FieldKind::Numeric, &m_origin, 2,
              kEstablishmentPicture});
    addField({m_depotField, kDepotField, "AV19mdepco", frame::FieldKind::Numeric, &m_depot, 6,
              kDepotPicture});
    setEnterButton(m_enter);
    setHelpButton(help);
    setCancelButton(cancel);
    setButtonPicture(m_enter, "C:\\vare\\imagens\\Ok.bmp");
    setButtonPicture(help, "C:\\vare\\imagens\\Ajuda.bmp");
    setButtonPicture(cancel, "C:\\vare\\imagens\\Fechar.bmp");
}

UUTILESTDUPLICA::~UUTILESTDUPLICA() {
    // The password window is created without a parent argument, so it is deleted here; if it is
    // already gone, the QPointer is null and the delete does nothing.
    delete m_passwordWindow.data();
}

frame::MenuDefinition& UUTILESTDUPLICA::menuDefinition() {
    return frame::BVXM();
}

WSENHA2& UUTILESTDUPLICA::passwordWindow() {
    // Created on first use and reused by later starts.
    if (m_passwordWindow == nullptr)
        m_passwordWindow = new WSENHA2;
    return *m_passwordWindow;
}

void UUTILESTDUPLICA::initVariables() {
    m_fantasyName.clear();
    m_establishment = 0;
    m_destination = 0;
    m_origin = 0;
    m_depot = 0;
    // The entered user and password are reset along with the screen's variables.
    m_accessUser = 0;
    m_accessPassword.clear();
}

void UUTILESTDUPLICA::clearStartFlags() {
    m_startFailed = false;
}

void UUTILESTDUPLICA::fieldStateStep() {
    // The fantasy name and establishment code are displays, so they are kept disabled.
    m_fantasyNameField->setEnabled(false);
    m_establishmentField->setEnabled(false);
}

void UUTILESTDUPLICA::startEvent() {
    std::int16_t databaseKind = 0;
    const std::int16_t mode = 1;
    data::PDBOPEN(databaseKind, mode);
    // Opening the database may bring another window to the front, so this window brings itself
    // back when it is enabled.
    refocus();
    m_enter->setText("&Confirma");
    displayStep();

    // With no access code set, the start is marked failed and the window asks to close without
    // showing the password window.
    if (!data::accessCodeIsSet()) {
        // No code to compare with: no password could open the window.
        information(kNoAccessCode);
        m_startFailed = true;
        requestClose();
        return;
    }
    // The start message ends with "Senha:" and the code's hint is appended after it.
    information(kStartMessage + data::accessCodeHint());
    // Closing is refused while the password window is shown and allowed again once it returns.
    setCloseBlocked(true);
    // The password window writes back only what its Enter event stored; left by Escape, it hands
    // back the values it was given here.
    passwordWindow().VXObjDsp(m_accessUser, m_accessPassword);
    setCloseBlocked(false);

    // A wrong password closes the window with its start marked failed; checkEstablishment then
    // stops before showing any message.
    if (!data::checkAccessCode(m_accessPassword)) {
        m_startFailed = true;
        requestClose();
        return;
    }
    // Establishment 1 is the value handed to PVEEST; the fantasy name is then looked up for
    // whatever m_establishment holds, and the display is refreshed after each step.
    m_establishment = 1;
    displayStep();
    stock::PVEEST(m_establishment);
    refocus();
    stock::PVEFAN(m_establishment, m_fantasyName);
    refocus();
    displayStep();
}

void UUTILESTDUPLICA::enterEvent() {
    VXSaveField();
    // The destination is checked again only when origin and destination are both set; with either
    // one 0 the run still starts, but without a progress bar.
    if (m_origin != 0 && m_destination != 0 && !lookUp(m_destination)) {
        // A run would write stock and movements for an establishment that does not exist.
        information(stock::kDestinationNotOnFile);
        // The run is skipped and the cursor goes back to the destination so the operator can
        // correct it.
        frame::VXFocusFirst(this, {"edtVXVDestcodd"});
        return;
    }
    runDuplication();
    refocus();
    displayStep();
}

void UUTILESTDUPLICA::refreshEvent() {
    displayStep();
}

void UUTILESTDUPLICA::fieldLeft(std::int16_t fieldNumber) {
    // Only the origin and destination fields are checked when left; the depot and the display
    // fields pass without a check.
    if (fieldNumber == kOriginField) {
        checkEstablishment(m_origin, kOriginNotOnFile, "edtVXVDestcodo");
    } else if (fieldNumber == kDestinationField) {
        checkEstablishment(m_destination, stock::kDestinationNotOnFile, "edtVXVDestcodd");
    }
}

void UUTILESTDUPLICA::checkEstablishment(std::int16_t establishment, const char* message,
                                         const char* fieldName) {
    VXSaveField();
    // Codes of 0 or less are not looked up and raise no message; only the refresh below runs for
    // them.
    if (establishment > 0) {
        const bool found = lookUp(establishment);
        // A failed start means the window is closing, so no message, refocus or refresh follows
        // the lookup.
        if (m_startFailed)
            return;
        if (!found) {
            displayStep();
            information(message);
            frame::VXFocusFirst(this, {fieldName});
        }
    }
    // A pending start refresh redoes the whole refresh; otherwise only the display is redrawn.
    if (refreshRequested(frame::kStartRefresh)) {
        VXRefresh();
    } else {
        displayStep();
    }
}

bool UUTILESTDUPLICA::lookUp(std::int16_t establishment) {
    // The display is redrawn whether or not the establishment was found; the caller decides on the
    // message.
    const bool found = stock::establishmentOnFile(establishment);
    displayStep();
    return found;
}

void UUTILESTDUPLICA::runDuplication() {
    // Declared before the progress bar, so the bar is removed first and the busy mark is cleared
    // last, also when the run throws.
    const BusyScope busy(*this);
    std::unique_ptr<RunProgressBar> progress;
    // The progress bar exists only for a run with both establishments set; with no main window or
    // no status bar it still follows the counters but shows nothing.
    if (m_origin != 0 && m_destination != 0) {
        frame::MainWindowServices* services = frame::mainWindowServices();
        QWidget* main = services != nullptr ? services->mainWindow() : nullptr;
        // The main window's status bar is found by its object name.
        auto* statusBar = main != nullptr ? main->findChild<QStatusBar*>("VxStatusBar") : nullptr;
        progress = std::make_unique<RunProgressBar>(statusBar, stock::catalogueSize());
    }
    // The progress bar follows the counters for as long as this call runs and is removed as soon
    // as it returns.
    stock::PUTILESTDUPLICA(m_origin, m_destination, m_depot);
}

void UUTILESTDUPLICA::refocus() {
    frame::MainWindowServices* services = frame::mainWindowServices();
    QMdiSubWindow* frame = subWindow();
    // Without the main window's services or an MDI sub-window to raise, nothing is done.
    if (services == nullptr || frame == nullptr || frame->mdiArea() == nullptr)
        return;
    // The window comes to the front only when another work window is active and this one is
    // enabled.
    if (services->activeWorkWindow() != this && isEnabled())
        frame->mdiArea()->setActiveSubWindow(frame);
}

}  // namespace vx::windows

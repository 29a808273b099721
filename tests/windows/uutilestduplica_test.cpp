// The stock duplication window on the real main window and a real SQLite database: its start
// (database, messages, password, the operator's establishment), the checks of the
// establishment fields, the confirm with its run, and what it refuses while a run goes on.
#include "windows/uutilestduplica.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include "frame/ui/work_window.h"
#include "runtime/dialogs/calculator.h"
#include "window_test_support.h"
#include "windows/wsenha2.h"

namespace vx::windows {
namespace {

using test::fill;
using test::press;
using test::typeInto;
using test::WindowFixture;

// Message texts are compared verbatim against what RecordingMessageBoxes recorded.
constexpr const char* kNotFound =
    "Arquivo c:\\vare\\imagens\\ruvudoda.xml ou c:\\ventrixa\\ruvudoda.cfg Não encontrado!!!";
constexpr const char* kStartMessage =
    "VENTRIXA - Util.Atualiza Kardex(MKAR) com base no Estoque(MEST) - Versão: 6.03 P11   "
    "25/06/2019    Senha:3....5";
constexpr const char* kOriginNotOnFile = "Estabelecimento de Origem Não cadastrado !!!";
constexpr const char* kDestinationNotOnFile = "Estabelecimento de Destino Não cadastrado !!!";
constexpr const char* kFinished = "Fim de Processamento !!!";

QLineEdit* edit(QWidget& window, const char* name) {
    return window.findChild<QLineEdit*>(name);
}

// Texts are listed in the order the boxes were shown.
std::vector<std::string> texts(const WindowFixture& f) {
    std::vector<std::string> shown;
    for (const auto& box : f.boxes().shown())
        shown.push_back(box.text);
    return shown;
}

// Starts `window` as the program does, answering its password prompt with `password`.
void start(WindowFixture& f, UUTILESTDUPLICA& window, const QString& password) {
    WSENHA2& prompt = window.passwordWindow();
    // The answer is registered before VXObjDsp runs, and it fires once the password prompt reports
    // itself displayed. Typing and Return then act on the prompt's own widgets.
    test::whenReady(
        &prompt, [&prompt] { return prompt.displayed(); },
        [&prompt, password] {
            typeInto(prompt.findChild<QLineEdit*>("edtVXVSenha"), password);
            press(prompt.findChild<QWidget*>("Btn_enter"), Qt::Key_Return);
            press(prompt.findChild<QWidget*>("Btn_enter"), Qt::Key_Return);
        });
    // Window display is wrapped in a +1/−1 VXTrackWindow pair around VXObjDsp. processEvents then
    // lets anything posted during the start run before the test's checks.
    f.form().VXTrackWindow(+1);
    window.VXObjDsp();
    f.form().VXTrackWindow(-1);
    QApplication::processEvents();
}

// A DUSR row for user 0 with establishment 3 is set up first. The test expects two start messages,
// a deleted row and the locked destination fields.
TEST(UUTILESTDUPLICA, RightPasswordShowsTheOperatorsEstablishment) {
    WindowFixture f;
    f.db().exec("INSERT INTO DUSR (dusrcod, dusrnome, dusrEstB, dusrXestB) VALUES (0, 'X', 3, 0)");
    UUTILESTDUPLICA window;
    start(f, window, test::kAccessCode);
    ASSERT_TRUE(window.displayed());
    EXPECT_EQ(texts(f), (std::vector<std::string>{kNotFound, kStartMessage}));
    // The stray row of user 0 goes; the establishment is 1.
    EXPECT_EQ(window.establishment(), 1);
    EXPECT_EQ(f.db().scalar("SELECT COUNT(*) FROM DUSR"), "0");
    EXPECT_EQ(window.fantasyName(), "Matriz");
    EXPECT_EQ(edit(window, "edtVXVDestfan")->text(), "Matriz");
    EXPECT_EQ(edit(window, "edtVXVDestcod")->text(), "1");
    EXPECT_FALSE(edit(window, "edtVXVDestfan")->isEnabled());
    EXPECT_FALSE(edit(window, "edtVXVDestcod")->isEnabled());
    EXPECT_EQ(window.findChild<QAbstractButton*>("Btn_enter")->text(), "&Confirma");
    EXPECT_EQ(f.form().VXWindowCount(), 1);
    EXPECT_EQ(f.ends(), 0);
}

// Each case uses a fresh fixture. `codeSet` false starts it without an access code, which adds the
// administrator message. In every case the program ends once and MKAR stays empty.
TEST(UUTILESTDUPLICA, StartWithoutTheRightCodeEndsTheProgram) {
    struct Case {
        const char* name;
        bool codeSet;
        const char* typed;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"wrong password", true, "314159266", {kNotFound, kStartMessage}},
        {"nothing typed", true, "", {kNotFound, kStartMessage}},
        {"no code set",
         false,
         "314159265",
         {kNotFound,
          "Nenhum código de acesso foi definido para este programa.\n\nUm administrador define "
          "o código com o comando:\nutilestduplica set-access-code"}},
    };
    for (const Case& c : cases) {
        WindowFixture f(c.codeSet);
        UUTILESTDUPLICA window;
        start(f, window, c.typed);
        EXPECT_FALSE(window.isLoaded()) << c.name;
        EXPECT_EQ(f.ends(), 1) << c.name;
        EXPECT_EQ(texts(f), c.messages) << c.name;
        EXPECT_EQ(window.passwordWindow().isLoaded(), false) << c.name;
        EXPECT_EQ(f.db().scalar("SELECT COUNT(*) FROM MKAR"), "0") << c.name;
    }
}

// Leaving a field by Tab triggers its lookup. A two-character field keeps "12" of "123". Values of
// 0 and below are not looked up, so no message appears and focus moves on. An unknown value shows
// its message and keeps focus in the field.
TEST(UUTILESTDUPLICA, LeavingAnEstablishmentFieldLooksItUp) {
    struct Case {
        const char* field;
        const char* typed;
        std::int16_t value;
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {"edtVXVDestcodd", "123", 12, kDestinationNotOnFile},  // two characters fit
        {"edtVXVDestcodd", "3", 3, nullptr},
        {"edtVXVDestcodo", "7", 7, kOriginNotOnFile},
        {"edtVXVDestcodo", "0", 0, nullptr},  // 0 and below are not looked up
        {"edtVXVDestcodo", "-5", -5, nullptr},
    };
    for (const Case& c : cases) {
        WindowFixture f;
        UUTILESTDUPLICA window;
        start(f, window, test::kAccessCode);
        ASSERT_TRUE(window.displayed());
        const std::size_t before = f.boxes().shown().size();
        QLineEdit* field = edit(window, c.field);
        fill(field, c.typed);
        press(field, Qt::Key_Tab);
        // The field name picks which of the window's values is compared.
        const std::int16_t value =
            std::string(c.field) == "edtVXVDestcodd" ? window.destination() : window.origin();
        EXPECT_EQ(value, c.value) << c.field << " " << c.typed;
        EXPECT_EQ(field->text().toStdString(), std::to_string(c.value)) << c.typed;
        if (c.message != nullptr) {
            ASSERT_EQ(f.boxes().shown().size(), before + 1) << c.typed;
            EXPECT_EQ(f.boxes().shown().back().text, c.message);
            EXPECT_TRUE(field->hasFocus()) << c.typed;  // back to the field
        } else {
            EXPECT_EQ(f.boxes().shown().size(), before) << c.typed;
            EXPECT_FALSE(field->hasFocus()) << c.typed;
        }
    }
}

// A right-button press in the field opens the calculator. whenWaiting acts on the modal
// calculator: it types 1, 2, 3 and Enter, then clicks select. The expected 99 is the largest value
// two digits hold, and leaving the field then looks 99 up and finds it not on file.
TEST(UUTILESTDUPLICA, CalculatorValueBeyondTheDigitsIsCutToThem) {
    WindowFixture f;
    UUTILESTDUPLICA window;
    start(f, window, test::kAccessCode);
    QLineEdit* field = edit(window, "edtVXVDestcodd");
    field->setFocus();
    QApplication::processEvents();
    test::whenWaiting([] {
        auto* calc = dynamic_cast<runtime::Calc*>(QApplication::activeModalWidget());
        ASSERT_NE(calc, nullptr);
        for (const char key : {'1', '2', '3', '\r'})
            calc->typeKey(key);
        calc->selectButton()->click();
    });
    const QPointF at(field->rect().center());
    QMouseEvent rightPress(QEvent::MouseButtonPress, at, field->mapToGlobal(at), Qt::RightButton,
                           Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(field, &rightPress);
    f.form().activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(window.destination(), 99);
    EXPECT_EQ(field->text(), "99");

    const std::size_t before = f.boxes().shown().size();
    press(field, Qt::Key_Tab);
    ASSERT_EQ(f.boxes().shown().size(), before + 1);
    EXPECT_EQ(f.boxes().shown().back().text, kDestinationNotOnFile);
}

// Depot 0 is expected to become 1, both in the run and in its field. barDuringRun starts false, so
// the check also fails if the busy callback never fires.
TEST(UUTILESTDUPLICA, ConfirmWithDepotZeroRunsWithDepotOneAndShowsIt) {
    WindowFixture f;
    UUTILESTDUPLICA window;
    start(f, window, test::kAccessCode);
    fill(edit(window, "edtVXVDestcodo"), "1");
    fill(edit(window, "edtVXVDestcodd"), "2");
    fill(edit(window, "edtVXVMdepcodd"), "0");
    bool barDuringRun = false;
    test::whenReady(
        &window, [&] { return window.busy(); },
        [&] { barDuringRun = f.form().findChild<QProgressBar*>("vxRunProgress") != nullptr; });
    window.findChild<QAbstractButton*>("Btn_enter")->click();

    EXPECT_EQ(window.depot(), 1);
    EXPECT_EQ(edit(window, "edtVXVMdepcodd")->text(), "1");
    EXPECT_TRUE(barDuringRun);
    EXPECT_EQ(f.form().findChild<QProgressBar*>("vxRunProgress"), nullptr);
    EXPECT_EQ(f.form().statusPanel(3)->text().toStdString(), kFinished);
    // A1: 10 + 1 + 0.5 + 4 over the active depots; A2 only in the inactive one; A3: 2.25.
    EXPECT_EQ(f.db().query("SELECT mprocod, mkarest, mkarDep, mkarqtde FROM MKAR ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"A1", "2", "1", "15.5"},
                                                     {"A3", "2", "1", "2.25"}}));
    EXPECT_EQ(f.db().scalar("SELECT mestqtdis FROM MEST WHERE destcod = 2 AND mprocod = 'A3'"),
              "102.25");
    EXPECT_TRUE(window.findChild<QAbstractButton*>("Btn_enter")->isEnabled());
}

TEST(UUTILESTDUPLICA, ConfirmForADestinationNotOnFileWritesNothing) {
    WindowFixture f;
    UUTILESTDUPLICA window;
    start(f, window, test::kAccessCode);
    fill(edit(window, "edtVXVDestcodo"), "1");
    fill(edit(window, "edtVXVDestcodd"), "8");
    // The DSER count is taken before the refused confirm, so the comparison at the end shows the
    // confirm consumed no serial.
    const std::string serials = f.db().scalar("SELECT COUNT(*) FROM DSER");
    const std::size_t before = f.boxes().shown().size();
    // From the menu: the field is not left, so only the confirm's own check speaks.
    f.form().routeCommand("Vx_confirm");
    ASSERT_EQ(f.boxes().shown().size(), before + 1);
    EXPECT_EQ(f.boxes().shown().back().text, kDestinationNotOnFile);
    EXPECT_TRUE(edit(window, "edtVXVDestcodd")->hasFocus());
    EXPECT_EQ(f.db().scalar("SELECT COUNT(*) FROM MKAR"), "0");
    EXPECT_EQ(f.db().scalar("SELECT COUNT(*) FROM MEST WHERE destcod = 8"), "0");
    EXPECT_EQ(f.db().scalar("SELECT COUNT(*) FROM DSER"), serials);

    // With the button the field is left first: its check speaks, and the click goes no
    // further.
    window.findChild<QAbstractButton*>("Btn_enter")->click();
    ASSERT_EQ(f.boxes().shown().size(), before + 2);
    EXPECT_EQ(f.boxes().shown().back().text, kDestinationNotOnFile);
    EXPECT_EQ(f.db().scalar("SELECT COUNT(*) FROM MKAR"), "0");
}

// The busy callback tries a second confirm, VXMoveMnu(7), close, exit, Escape and closing the form
// while the run goes on. Four of these are expected to show kBusyCloseMessage, and none may end
// the program.
TEST(UUTILESTDUPLICA, RunRefusesASecondConfirmAndEveryClose) {
    WindowFixture f;
    UUTILESTDUPLICA window;
    start(f, window, test::kAccessCode);
    fill(edit(window, "edtVXVDestcodo"), "1");
    fill(edit(window, "edtVXVDestcodd"), "3");
    fill(edit(window, "edtVXVMdepcodd"), "1");
    // Starting at true makes the later EXPECT_FALSE fail if the busy callback never ran.
    bool enterEnabledDuringRun = true;
    test::whenReady(
        &window, [&] { return window.busy(); },
        [&] {
            enterEnabledDuringRun = window.findChild<QAbstractButton*>("Btn_enter")->isEnabled();
            f.form().routeCommand("Vx_confirm");
            window.VXMoveMnu(7);
            f.form().routeCommand("Vx_close");
            f.form().routeCommand("Vx_exit");
            press(edit(window, "edtVXVDestcodo"), Qt::Key_Escape);
            f.form().close();
        });
    // Confirming through the menu starts the single run; the callback above fires while it is
    // busy.
    f.form().routeCommand("Vx_confirm");

    EXPECT_FALSE(enterEnabledDuringRun);
    EXPECT_TRUE(window.displayed());
    EXPECT_EQ(f.ends(), 0);
    std::size_t refusals = 0;
    for (const auto& box : f.boxes().shown())
        refusals += box.text == frame::kBusyCloseMessage ? 1 : 0;
    EXPECT_EQ(refusals, 4u);
    // One run: one document number, one movement per product with stock.
    EXPECT_EQ(f.db().scalar("SELECT COUNT(DISTINCT mkardoc) FROM MKAR"), "1");
    EXPECT_EQ(f.db().scalar("SELECT COUNT(*) FROM MKAR"), "2");
    EXPECT_EQ(f.form().statusPanel(3)->text().toStdString(), kFinished);

    // Once the run is over the window closes, and the program ends with it.
    press(edit(window, "edtVXVDestcodo"), Qt::Key_Escape);
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(f.ends(), 1);
}

}  // namespace
}  // namespace vx::windows

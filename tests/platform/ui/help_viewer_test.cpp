/*
 * Tests HtmlHelpA against a temporary help folder set up for each test. A topic opens in one
 * shared viewer window titled from the page, and topic names match without regard to case, with a
 * "#" fragment or backslashed subfolder accepted. A missing topic, or one outside the folder,
 * answers nullptr. SetUp writes two topics inside the folder and one file beside it, and TearDown
 * resets the folder to the default.
 */
#include "platform/ui/help_viewer.h"

#include <gtest/gtest.h>

#include <QTextBrowser>
#include <QWidget>

#include "support/test_support.h"

namespace vx::platform::ui {
namespace {

// Plain text shown by the browser inside the shared viewer window.
QString shownText() {
    return helpViewerWindow()->findChild<QTextBrowser*>()->toPlainText();
}

class HelpViewerTest : public testing::Test {
protected:
    void SetUp() override {
        folder.write("help/HLP_Wsenha2.htm",
                     "<html><head><meta charset=\"utf-8\"><title>Senha de Acesso</title></head>"
                     "<body><p>Informe a senha.</p></body></html>");
        folder.write("help/outro/HLP_Sub.htm", "<html><head><title>Sub</title></head></html>");
        // This file lies beside the help folder, not inside it, so no topic that climbs out of the
        // folder may reach it.
        folder.write("segredo.htm", "<html><head><title>Fora</title></head></html>");
        setHelpFolder(folder.path() / "help");
    }
    void TearDown() override { setHelpFolder({}); }

    test::TempDir folder;
};

TEST_F(HelpViewerTest, ATopicOpensInTheViewerTitledWithItsTitle) {
    QWidget* viewer = HtmlHelpA(nullptr, "APPHLP.CHM", HH_DISPLAY_TOPIC, "HLP_Wsenha2.htm");
    ASSERT_NE(viewer, nullptr);
    // The returned widget is the shared viewer window.
    EXPECT_EQ(viewer, helpViewerWindow());
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), "Senha de Acesso");
    EXPECT_TRUE(shownText().contains("Informe a senha."));
}

TEST_F(HelpViewerTest, TopicNamesMatchWithoutRegardToCase) {
    // A fragment after "#" does not stop the lookup.
    QWidget* viewer = HtmlHelpA(nullptr, "APPHLP.CHM", HH_DISPLAY_TOPIC, "hlp_wsenha2.HTM#campos");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), "Senha de Acesso");
    // A backslashed subfolder path also matches without regard to case. The earlier `viewer`
    // pointer now shows "Sub", because the same window is reused.
    EXPECT_NE(HtmlHelpA(nullptr, "APPHLP.CHM", HH_DISPLAY_TOPIC, "OUTRO\\hlp_sub.htm"), nullptr);
    EXPECT_EQ(viewer->windowTitle(), "Sub");
}

TEST_F(HelpViewerTest, AMissingTopicShowsAPageSayingSoAndAnswersZero) {
    const QWidget* first = HtmlHelpA(nullptr, "APPHLP.CHM", HH_DISPLAY_TOPIC, "HLP_Wsenha2.htm");
    // A missing topic answers nullptr, but the viewer stays up and shows the not-found message.
    EXPECT_EQ(HtmlHelpA(nullptr, "APPHLP.CHM", HH_DISPLAY_TOPIC, "HLP_Nada.htm"), nullptr);
    ASSERT_EQ(helpViewerWindow(), first);
    EXPECT_TRUE(helpViewerWindow()->isVisible());
    EXPECT_TRUE(shownText().contains("Tópico de ajuda não encontrado: HLP_Nada.htm"));

    // Nothing outside the help folder is shown.
    for (const char* topic : {"../segredo.htm", "..\\segredo.htm", "", "outro", "/etc/hostname"}) {
        EXPECT_EQ(HtmlHelpA(nullptr, "APPHLP.CHM", HH_DISPLAY_TOPIC, topic), nullptr) << topic;
    }
}

TEST_F(HelpViewerTest, OtherCommandsShowNothing) {
    // Only HH_DISPLAY_TOPIC shows a topic; the command 1 gets nullptr.
    EXPECT_EQ(HtmlHelpA(nullptr, "APPHLP.CHM", 1, "HLP_Wsenha2.htm"), nullptr);
}

TEST(HelpViewer, TheDefaultFolderIsHelpBesideTheExecutable) {
    // An empty path brings back the default folder.
    setHelpFolder({});
    EXPECT_EQ(helpFolder().filename(), "help");
}

}  // namespace
}  // namespace vx::platform::ui

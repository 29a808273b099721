// The help topics and pictures shipped with the program, checked where they lie in the tree.
#include <gtest/gtest.h>

#include <filesystem>

#include <QImage>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWidget>

#include "platform/ui/help_viewer.h"

namespace vx::platform::ui {
namespace {

// VX_ASSETS_DIR must be defined when the test is compiled.
const std::filesystem::path kAssets = VX_ASSETS_DIR;

TEST(HelpAssets, EveryWindowsTopicOpensWithATitleAndItsLinksResolve) {
    // Points the help viewer at the shipped help folder; it is reset to the default at the end.
    setHelpFolder(kAssets / "help");
    for (const char* topic :
         {"index.htm", "HLP_WutilEstDuplica.htm", "HLP_Wsenha2.htm", "HLP_Wvxabout.htm"}) {
        QWidget* viewer = HtmlHelpA(nullptr, "APPHLP.CHM", HH_DISPLAY_TOPIC, topic);
        ASSERT_NE(viewer, nullptr) << topic;
        EXPECT_FALSE(viewer->windowTitle().isEmpty()) << topic;
        // A title of "Ajuda" is rejected as well as an empty one, so each topic must carry its own
        // title.
        EXPECT_NE(viewer->windowTitle(), "Ajuda") << topic;
        const QTextBrowser* browser = viewer->findChild<QTextBrowser*>();
        // Every link of the page names a topic of the folder.
        for (QTextBlock block = browser->document()->begin(); block.isValid();
             block = block.next()) {
            // Walks every text fragment of every block. Each anchor target is taken relative to
            // the help folder and must exist on disk.
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QString href = it.fragment().charFormat().anchorHref();
                if (!href.isEmpty()) {
                    EXPECT_TRUE(std::filesystem::exists(kAssets / "help" / href.toStdString()))
                        << topic << " -> " << href.toStdString();
                }
            }
        }
    }
    setHelpFolder({});
}

TEST(HelpAssets, PicturesLoadWithTheirSizesAndTransparency) {
    struct Case {
        const char* name;
        int size;
    };
    // Each picture must load as a square of the given size.
    const Case cases[] = {
        {"Cut.bmp", 16},  {"Copy.bmp", 16}, {"Paste.bmp", 16}, {"Paint.bmp", 16},
        {"Help.bmp", 16}, {"Ok.bmp", 24},   {"Ajuda.bmp", 24}, {"Fechar.bmp", 24},
    };
    for (const Case& c : cases) {
        const QImage image(QString::fromStdString((kAssets / "imagens" / c.name).string()));
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.size(), QSize(c.size, c.size)) << c.name;
        EXPECT_TRUE(image.hasAlphaChannel()) << c.name;
        // The top-left pixel must be fully transparent.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << c.name;
    }
}

}  // namespace
}  // namespace vx::platform::ui

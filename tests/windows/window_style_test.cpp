// The typefaces of the windows' designs are drawn with a face of Arial's letter widths.
#include "windows/window_style.h"

#include <gtest/gtest.h>

#include <QFontInfo>

namespace vx::windows {
namespace {

TEST(WindowStyle, DesignTypefacesUseLiberationSans) {
    for (const QFont& font : {arialFont(14.25, true), sansSerifFont(8.25)}) {
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), "Liberation Sans") << font.family().toStdString();
        EXPECT_DOUBLE_EQ(font.pointSizeF(), font.family() == "Arial" ? 14.25 : 8.25);
    }
    EXPECT_TRUE(arialFont(14.25, true).bold());
}

}  // namespace
}  // namespace vx::windows

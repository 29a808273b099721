// What the start-up reads and what the top-level error handler tells the operator.
#include "frame/main/start_up.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>

#include "frame/main/program_application.h"
#include "platform/ui/system_metrics.h"
#include "runtime/program_end.h"
#include "runtime/vx_error.h"

namespace vx::frame {
namespace {

// userNameFrom trims the blanks around the name and falls back to "GUEST" when nothing is left, so
// an all-blank value counts the same as an empty one.
TEST(StartUp, UserNameFromLogname) {
    EXPECT_EQ(userNameFrom("  ana "), "ana");
    EXPECT_EQ(userNameFrom(""), "GUEST");
    EXPECT_EQ(userNameFrom("   "), "GUEST");
}

TEST(StartUp, MetricsInTheirOrder) {
    using namespace platform::ui;
    // readMetrics returns ten 16-bit values in a fixed order, and only slots 0, 1, 4, 7 and 8 are
    // checked against their sources here.
    const std::array<std::int16_t, 10> metrics = readMetrics();
    EXPECT_EQ(metrics[0], GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(metrics[1], GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(metrics[4], GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(metrics[7], GetSystemMetrics(SM_CYDLGFRAME));
    // Slot 8 is not a system metric: it holds the horizontal twips per pixel, rounded to the
    // nearest whole number.
    EXPECT_EQ(metrics[8], static_cast<std::int16_t>(std::lround(twipsPerPixelX())));
}

// describeError turns a caught exception into the text to show and the exit code, choosing the
// wording by the exception's type.
TEST(ProgramApplication, WhatTheOperatorIsToldOfAnError) {
    const ErrorEnd numbered = describeError(
        std::make_exception_ptr(runtime::VxError(1055, "Unable to initialize C/S DLL")));
    EXPECT_EQ(numbered.message,
              "Erro em tempo de execução '1055':\n\nUnable to initialize C/S DLL");
    EXPECT_EQ(numbered.exitCode, 1);

    // A ProgramEnd carries its own exit code, 3 here, and yields an empty message.
    const ErrorEnd ended = describeError(std::make_exception_ptr(runtime::ProgramEnd(3)));
    EXPECT_EQ(ended.message, "");  // told already
    EXPECT_EQ(ended.exitCode, 3);

    // Any other standard exception gets the generic heading and exit code 1.
    const ErrorEnd other = describeError(std::make_exception_ptr(std::runtime_error("disk full")));
    EXPECT_EQ(other.message, "Erro inesperado:\n\ndisk full");
    EXPECT_EQ(other.exitCode, 1);
}

}  // namespace
}  // namespace vx::frame

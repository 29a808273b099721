/*
 * Checks the two ways messageBox answers: while a test::RecordingMessageBoxes is alive, each call
 * is recorded with its text, icon and buttons, and the recorder supplies the answer; with no
 * presenter, each call returns the answer of its first button and writes its text to standard
 * error.
 */
#include "platform/events/message_box.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vx::platform::events {
namespace {

TEST(MessageBox, InstalledPresenterSeesEveryBox) {
    test::RecordingMessageBoxes boxes;
    EXPECT_EQ(messageBox("Não disponível", MessageIcon::Information), MessageAnswer::Ok);
    EXPECT_EQ(messageBox("Continuar?", MessageIcon::Question, MessageButtons::YesNo),
              MessageAnswer::Yes);
    // Two calls were made, so shown() must hold exactly two entries, in call order.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "Não disponível");
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Information);
    EXPECT_EQ(boxes.shown()[1].buttons, MessageButtons::YesNo);
}

TEST(MessageBox, WithoutPresenterTheFirstButtonAnswers) {
    struct Case {
        MessageButtons buttons;
        MessageAnswer answer;
    };
    const Case cases[] = {
        {MessageButtons::Ok, MessageAnswer::Ok},
        {MessageButtons::OkCancel, MessageAnswer::Ok},
        {MessageButtons::YesNoCancel, MessageAnswer::Yes},
        {MessageButtons::RetryCancel, MessageAnswer::Retry},
        {MessageButtons::AbortRetryIgnore, MessageAnswer::Abort},
    };
    // Standard error is captured once around all five cases, so the check below only proves the
    // text reached it at least once.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        EXPECT_EQ(messageBox("text", MessageIcon::None, c.buttons), c.answer);
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("text"), std::string::npos);
}

}  // namespace
}  // namespace vx::platform::events

/*
 * Sends every message box to the installed presenter; with none installed it writes "caption:
 * text" (or the text alone) to standard error and answers as if the leftmost button was chosen.
 */
#include "platform/events/message_box.h"

#include <iostream>

namespace vx::platform::events {
namespace {

MessageBoxPresenter* g_presenter = nullptr;

// The answer of each set's leftmost button, e.g. AbortRetryIgnore answers Abort and YesNoCancel
// answers Yes.
MessageAnswer firstButton(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
        case MessageButtons::OkCancel:
            return MessageAnswer::Ok;
        case MessageButtons::AbortRetryIgnore:
            return MessageAnswer::Abort;
        case MessageButtons::YesNoCancel:
        case MessageButtons::YesNo:
            return MessageAnswer::Yes;
        case MessageButtons::RetryCancel:
            return MessageAnswer::Retry;
    }
    // Reached only for a value outside the enumerators.
    return MessageAnswer::Ok;
}

}  // namespace

void setMessageBoxPresenter(MessageBoxPresenter* presenter) {
    g_presenter = presenter;
}

MessageAnswer messageBox(std::string_view text, MessageIcon icon, MessageButtons buttons,
                         std::string_view caption) {
    if (g_presenter != nullptr) {
        return g_presenter->present(text, caption, icon, buttons);
    }
    std::cerr << (caption.empty() ? std::string_view() : caption) << (caption.empty() ? "" : ": ")
              << text << '\n';
    return firstButton(buttons);
}

}  // namespace vx::platform::events

// Message boxes, the way the program's code asks for them on Windows (text, icon, buttons),
// shown by whichever front end the process installed: the GUI shows a dialog, the batch
// commands print to the terminal, tests record. Without an installed front end the text goes to
// standard error and the first button answers.
#pragma once

#include <string>
#include <string_view>

namespace vx::platform::events {

enum class MessageIcon { None, Critical, Question, Exclamation, Information };

enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

enum class MessageAnswer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual MessageAnswer present(std::string_view text, std::string_view caption, MessageIcon icon,
                                  MessageButtons buttons) = 0;
};

// Installs the front end that shows message boxes (nullptr: back to standard error). The
// presenter must outlive its installation.
void setMessageBoxPresenter(MessageBoxPresenter* presenter);

// Shows a message box and answers the operator's choice.
MessageAnswer messageBox(std::string_view text, MessageIcon icon = MessageIcon::None,
                         MessageButtons buttons = MessageButtons::Ok,
                         std::string_view caption = {});

}  // namespace vx::platform::events

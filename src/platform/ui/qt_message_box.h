// The message boxes of the window program: the presenter that shows them as Qt dialogs.
#pragma once

#include <string_view>

#include "platform/events/message_box.h"

namespace vx::platform::ui {

// The caption of a message box shown without one.
constexpr std::string_view kDefaultMessageCaption = "Utilitario duplicador de Estoque";

// Shows each message box as a modal QMessageBox over the active window, with the icon and the
// buttons asked for (labelled in Portuguese, the first one the default) and the program's
// caption when none is given; answers the button the operator chose. Esc and closing the box
// choose the button Qt gives them: Cancel, No, Abort, or a lone OK. Ctrl+C copies the box's
// caption, text and buttons to the clipboard, as on Windows.
class QtMessageBoxPresenter : public events::MessageBoxPresenter {
public:
    events::MessageAnswer present(std::string_view text, std::string_view caption,
                                  events::MessageIcon icon,
                                  events::MessageButtons buttons) override;
};

}  // namespace vx::platform::ui

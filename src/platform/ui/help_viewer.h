// The program's help, as HtmlHelpA shows the help file "APPHLP.CHM" on Windows: here the help
// file is a folder of HTML topics shipped beside the executable ("help"), and the topics are
// shown in one help viewer window that every call reuses.
#pragma once

#include <filesystem>
#include <string>

class QWidget;

namespace vx::platform::ui {

// HtmlHelpA command: show a topic.
constexpr unsigned HH_DISPLAY_TOPIC = 0;

// With HH_DISPLAY_TOPIC, shows the topic file `topic` ("HLP_Wsenha2.htm", optionally with
// "#anchor") of the help folder in the help viewer, titled with the topic's <title>, and answers
// the viewer window. A topic that is not there shows a page saying so and answers nullptr. The
// name of the help file (`helpFile`) is not looked at: the program has one help folder. Any other
// command answers nullptr and shows nothing. `owner` places the viewer the first time it opens.
QWidget* HtmlHelpA(QWidget* owner, const std::string& helpFile, unsigned command,
                   const std::string& topic);

// The folder of the help topics: "help" beside the executable unless set.
std::filesystem::path helpFolder();

// Sets the folder of the help topics (an empty path: back to "help" beside the executable).
void setHelpFolder(const std::filesystem::path& folder);

// The help viewer window, nullptr until the first call opens it.
QWidget* helpViewerWindow();

}  // namespace vx::platform::ui

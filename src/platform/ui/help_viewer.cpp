/*
 * Shows help topics from a folder of HTML files in one shared viewer window. HtmlHelpA builds the
 * window on first use, centres it on the owner's window, then asks it to show a topic. showTopic
 * splits off any anchor, turns backslashes into slashes and resolves the path case-insensitively
 * with findTopicFile before loading it, or shows a not-found page. The folder comes from
 * helpFolder, which falls back to "help" beside the executable unless setHelpFolder stored
 * another. The window is held in a QPointer, so if it is deleted the next call builds a new one.
 */
#include "platform/ui/help_viewer.h"

#include <optional>
#include <system_error>

#include <QHBoxLayout>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/os/system_info.h"

namespace vx::platform::ui {
namespace {

constexpr char kIndexTopic[] = "index.htm";

// Function-local static, empty until setHelpFolder stores a path.
std::filesystem::path& configuredFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Compares byte by byte, folding only ASCII A to Z; other bytes must match exactly, so accented
// letters in different case count as different names.
bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The file of `topicPath` ("a/b.htm") inside `folder`, each name matched without regard to case
// as on Windows; nothing for a path that leaves the folder or names no regular file.
std::optional<std::filesystem::path> findTopicFile(const std::filesystem::path& folder,
                                                   const std::string& topicPath) {
    std::filesystem::path current = folder;
    std::string rest = topicPath;
    // Walks one component at a time: for "a/b.htm", "a" is resolved inside folder, then "b.htm"
    // inside that.
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string name = rest.substr(0, slash);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        // Empty, "." and ".." components are refused, so "a//b", "./x" and "../x" never resolve
        // and the walk cannot climb out of folder.
        if (name.empty() || name == "." || name == "..") {
            return std::nullopt;
        }
        std::error_code error;
        // An exact name is taken as it is; the directory is scanned only when that name does not
        // exist.
        if (std::filesystem::exists(current / name, error)) {
            current /= name;
            continue;
        }
        // Takes the first case-insensitive match in the iterator's order; a listing error ends the
        // scan with no match.
        std::optional<std::filesystem::path> match;
        for (std::filesystem::directory_iterator it(current, error), end; !error && it != end;
             it.increment(error)) {
            if (sameNameIgnoringCase(it->path().filename().string(), name)) {
                match = it->path();
                break;
            }
        }
        if (!match) {
            return std::nullopt;
        }
        current = *match;
    }
    std::error_code error;
    // An empty topic leaves current equal to folder, which is refused, as is a directory.
    if (current == folder || !std::filesystem::is_regular_file(current, error)) {
        return std::nullopt;
    }
    return current;
}

// The viewer: navigation buttons over a text browser; the window title follows the page's title.
class HelpViewer : public QWidget {
public:
    // Created with no parent and Qt::Window, so it is a top-level window of its own.
    HelpViewer() : QWidget(nullptr, Qt::Window), m_browser(new QTextBrowser(this)) {
        auto* back = new QToolButton(this);
        back->setText(QStringLiteral("Voltar"));
        back->setEnabled(false);
        auto* forward = new QToolButton(this);
        forward->setText(QStringLiteral("Avançar"));
        forward->setEnabled(false);
        auto* home = new QToolButton(this);
        home->setText(QStringLiteral("Índice"));

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(back);
        buttons->addWidget(forward);
        buttons->addWidget(home);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(m_browser);

        // External links open outside the viewer; local links stay in the browser's history.
        m_browser->setOpenExternalLinks(true);
        connect(back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
        connect(forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
        connect(home, &QToolButton::clicked, this, [this] { showTopic(kIndexTopic); });
        // The back and forward buttons start disabled and follow the browser's history from then
        // on.
        connect(m_browser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
        connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
        // Any navigation, links clicked inside the page included, retitles the window.
        connect(m_browser, &QTextBrowser::sourceChanged, this, [this] { updateTitle(); });
        resize(640, 480);
    }

    // Shows the topic; false (with a page saying so) when it is not in the help folder.
    bool showTopic(const std::string& topic) {
        std::string path = topic;
        std::string anchor;
        // Everything after the first '#' is the anchor: "t.htm#x" looks up "t.htm" and then goes
        // to "x".
        if (const std::size_t hash = path.find('#'); hash != std::string::npos) {
            anchor = path.substr(hash + 1);
            path.erase(hash);
        }
        // A Windows-style "a\b.htm" becomes "a/b.htm", the form findTopicFile splits on.
        for (char& c : path) {
            if (c == '\\') {
                c = '/';
            }
        }
        const auto file = findTopicFile(helpFolder(), path);
        if (!file) {
            showMissing(topic);
            return false;
        }
        QUrl url = QUrl::fromLocalFile(QString::fromStdString(file->string()));
        if (!anchor.empty()) {
            url.setFragment(QString::fromStdString(anchor));
        }
        // Asking again for the URL already shown reloads it from disk.
        if (m_browser->source() == url) {
            m_browser->reload();
        } else {
            m_browser->setSource(url, QTextDocument::HtmlResource);
        }
        updateTitle();
        return true;
    }

private:
    void showMissing(const std::string& topic) {
        // Both values are HTML-escaped before going into the page, so a topic with "<" shows as
        // text.
        const QString name = QString::fromStdString(topic).toHtmlEscaped();
        const QString folder = QString::fromStdString(helpFolder().string()).toHtmlEscaped();
        m_browser->setHtml(QStringLiteral("<html><head><title>Ajuda</title></head><body>"
                                          "<h3>Tópico de ajuda não encontrado: %1</h3>"
                                          "<p>Pasta de ajuda: %2</p></body></html>")
                               .arg(name, folder));
        updateTitle();
    }

    void updateTitle() {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Ajuda") : title);
    }

    QTextBrowser* m_browser;
};

QPointer<HelpViewer>& viewer() {
    static QPointer<HelpViewer> instance;
    return instance;
}

}  // namespace

QWidget* HtmlHelpA(QWidget* owner, const std::string& /*helpFile*/, unsigned command,
                   const std::string& topic) {
    // Only HH_DISPLAY_TOPIC is handled; any other command neither opens nor shows the viewer.
    if (command != HH_DISPLAY_TOPIC) {
        return nullptr;
    }
    QPointer<HelpViewer>& window = viewer();
    // Null before the first call and after the window has been deleted.
    if (window == nullptr) {
        window = new HelpViewer;
        if (owner != nullptr) {
            const QRect area = owner->window()->frameGeometry();
            // Centred on the owner's top-level frame only when the window is created; later calls
            // leave it where it is.
            window->move(area.center() - window->rect().center());
        }
    }
    // A missing topic still shows the window with its not-found page, but the caller gets nullptr.
    const bool found = window->showTopic(topic);
    window->show();
    window->raise();
    window->activateWindow();
    return found ? window.data() : nullptr;
}

std::filesystem::path helpFolder() {
    const std::filesystem::path& folder = configuredFolder();
    // An empty configured path means the default folder.
    return folder.empty() ? os::executableFolder() / "help" : folder;
}

void setHelpFolder(const std::filesystem::path& folder) {
    configuredFolder() = folder;
}

QWidget* helpViewerWindow() {
    return viewer().data();
}

}  // namespace vx::platform::ui

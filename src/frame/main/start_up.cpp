// The start-up module.
#include "frame/main/start_up.h"

#include <cmath>
#include <optional>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>

#include "core/local_catalogue.h"
#include "data/statements/db_layer.h"
#include "frame/main/main_form.h"
#include "frame/main/program_application.h"
#include "platform/localdb/local_database.h"
#include "platform/os/system_info.h"
#include "platform/os/windows_path.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/system_metrics.h"
#include "runtime/files/file_functions.h"
#include "runtime/text/text_util.h"
#include "windows/uutilestduplica.h"
#include "windows/wvxabout.h"

namespace vx::frame {
namespace {

constexpr const char* kProgramName = "UUTILESTDUPLICA";
constexpr const char* kLocalCatalogue = "VX_DATA.MDB";

// Main fills this step by step. startUpSettings hands out a reference to it, so anything that
// reads it before Main sees the default-constructed values.
StartUpSettings g_settings;

// The local catalogue in `dataPath`, shared and writable; none when it cannot be opened.
std::optional<platform::localdb::LocalDatabase> openLocalCatalogue(const std::string& dataPath) {
    try {
        // Only std::exception is caught here. Any other thrown type passes up to Main's catch-all
        // and ends the program through endOnError.
        return platform::localdb::LocalDatabase::open(
            platform::os::toNativePath(dataPath + kLocalCatalogue), false, false);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Shows the main window maximised before the first work window is centred in it. The window
// system maximises it as it comes on screen; where nothing does (no window manager), it takes
// the screen's available area itself.
void showMaximised(MainForm& form) {
    constexpr int kExposeWaitMs = 2000;
    form.show();
    QElapsedTimer waited;
    waited.start();
    // Pumps events in slices of up to 20 ms until the native window exists and is exposed. It
    // gives up after 2000 ms, so a window that never comes on screen does not hold the start
    // forever.
    while ((form.windowHandle() == nullptr || !form.windowHandle()->isExposed()) &&
           waited.elapsed() < kExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const QScreen* screen = form.screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QRect outer = form.frameGeometry();
    // The geometry is forced only when the frame is smaller than the available area both across
    // and down. A window the window system already maximised fills at least one of them and is
    // left alone.
    if (outer.width() < available.width() && outer.height() < available.height())
        form.setGeometry(available);
}

}  // namespace

const StartUpSettings& startUpSettings() {
    return g_settings;
}

std::string userNameFrom(std::string_view logname) {
    const std::string name = runtime::trim(logname);
    // For example, "  ann " gives "ann", and a value of only blanks gives "GUEST".
    return name.empty() ? "GUEST" : name;
}

std::array<std::int16_t, 10> readMetrics() {
    using namespace platform::ui;
    // Each value is narrowed to 16 bits as it is read. The last two are ratios rounded to the
    // nearest whole number, so 15.0 twips per pixel gives 15.
    const auto metric = [](int index) {
        return static_cast<std::int16_t>(GetSystemMetrics(index));
    };
    return {metric(SM_CXBORDER),
            metric(SM_CXFRAME),
            metric(SM_CYBORDER),
            metric(SM_CYFRAME),
            metric(SM_CYCAPTION),
            metric(SM_CYSIZE),
            metric(SM_CXDLGFRAME),
            metric(SM_CYDLGFRAME),
            static_cast<std::int16_t>(std::lround(twipsPerPixelX())),
            static_cast<std::int16_t>(std::lround(twipsPerPixelY()))};
}

int Main() {
    try {
        g_settings.folders = core::readProgramFolders();
        runtime::setPictureFolder(g_settings.folders.graphPath);
        g_settings.VXMetrics = readMetrics();
        g_settings.VXUserName = userNameFrom(platform::os::environmentVariable("LOGNAME"));
        // The pointer in use is saved before the hourglass replaces it and is handed to the main
        // form below through setSavedPointer.
        const int savedPointer = platform::ui::screenMousePointer();
        platform::ui::setScreenMousePointer(platform::ui::kHourglassPointer);

        // From here on, any exception reaches the catch-all below and ends the program through
        // endOnError, with no return value.
        data::DbStart();
        std::optional<platform::localdb::LocalDatabase> catalogue =
            openLocalCatalogue(g_settings.folders.dataPath);
        if (catalogue)
            core::setLocalCatalogue(&*catalogue);
        g_settings.VXProgramName = kProgramName;

        MainForm form;
        // The end callback can run before exec starts, for example during the display steps below.
        // QCoreApplication::exit does nothing while no event loop runs, so this flag makes Main
        // skip exec and answer 0.
        bool ended = false;
        form.setProcessEnd([&ended] {
            ended = true;
            QCoreApplication::exit(0);
        });
        form.setSavedPointer(savedPointer);
        showMaximised(form);

        // Declared after the main window, so they go first.
        windows::UUTILESTDUPLICA duplication;
        windows::WVXABOUT about;
        form.registerWindow("UUTILESTDUPLICA", &duplication);
        form.registerWindow("WVXABOUT", &about);

        form.VXTrackWindow(+1);
        duplication.VXObjDsp();
        form.VXTrackWindow(-1);
        const int exitCode = ended ? 0 : QApplication::exec();
        // The catalogue's address is unregistered before the local object goes out of scope, so no
        // registered pointer outlives it.
        core::setLocalCatalogue(nullptr);
        return exitCode;
    } catch (...) {
        // endOnError never returns, so this branch needs no return statement.
        endOnError(std::current_exception());
    }
}

}  // namespace vx::frame

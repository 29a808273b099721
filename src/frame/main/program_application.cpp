// The application object and the top-level error handler.
#include "frame/main/program_application.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "core/local_catalogue.h"
#include "data/statements/db_layer.h"
#include "platform/events/message_box.h"
#include "platform/ui/mouse_pointer.h"
#include "runtime/program_end.h"
#include "runtime/system/temp_database.h"
#include "runtime/vx_error.h"

namespace vx::frame {

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        endOnError(std::current_exception());
    }
}

ErrorEnd describeError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const runtime::ProgramEnd& end) {
        return {"", end.exitCode()};
    } catch (const runtime::VxError& numbered) {
        return {"Erro em tempo de execução '" + std::to_string(numbered.number()) + "':\n\n" +
                    numbered.what(),
                1};
    } catch (const std::exception& other) {
        return {std::string("Erro inesperado:\n\n") + other.what(), 1};
    } catch (...) {
        return {"Erro inesperado.", 1};
    }
}

void endOnError(const std::exception_ptr& error) {
    const ErrorEnd end = describeError(error);
    platform::ui::setScreenMousePointer(platform::ui::kDefaultPointer);
    if (!end.message.empty()) {
        platform::events::messageBox(end.message, platform::events::MessageIcon::Critical,
                                     platform::events::MessageButtons::Ok);
    }
    // Whatever was not committed is rolled back as the connections close; what was committed
    // stays.
    try {
        if (platform::localdb::LocalDatabase* catalogue = core::localCatalogue()) {
            catalogue->close();
            core::setLocalCatalogue(nullptr);
        }
        runtime::TempDatabase(0);
        data::DbEnd();
    } catch (...) {
        // Ending regardless.
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // At once: the code that called into the failed handler must not go on.
    std::_Exit(end.exitCode);
}

}  // namespace vx::frame

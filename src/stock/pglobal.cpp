// PGLOBAL: the global user, module and machine name kept in the value store.
#include "stock/pglobal.h"

#include "core/value_store.h"
#include "data/statements/db_layer.h"
#include "runtime/text/text_util.h"

namespace vx::stock {
namespace {

// The value-store keys of the user, module and machine name.
constexpr const char* kUser = "USR";
constexpr const char* kModule = "MODULO";
constexpr const char* kMachineName = "NOMEMAQUINA";

// Blank means empty or made only of U+0020 blanks.
bool isBlank(const std::string& text) {
    return runtime::trim(text).empty();
}

}  // namespace

void PGLOBAL(std::int16_t& mode, std::int16_t& user, std::string& module, std::string& machineName,
             std::string& /*text4*/, std::string& /*text5*/) {
    // Any mode other than 0, 1 and 9 does nothing but end the procedure.
    switch (mode) {
        case 0:
            core::ValueGet(kUser, user);
            core::ValueGet(kModule, module);
            core::ValueGet(kMachineName, machineName);
            if (isBlank(machineName)) {
                // The computer's name is written back, so later mode-0 reads find it stored.
                core::ComputerName(machineName);
                core::ValuePut(kMachineName, machineName);
            }
            break;
        // Blank arguments are filled from the current store before ValueStoreCreate starts a new
        // one, so the existing module and machine name carry over.
        case 1:
            if (isBlank(module))
                core::ValueGet(kModule, module);
            if (isBlank(machineName))
                core::ValueGet(kMachineName, machineName);
            core::ValueStoreCreate();
            if (user > 0)
                core::ValuePut(kUser, user);
            if (!isBlank(module))
                core::ValuePut(kModule, module);
            if (!isBlank(machineName)) {
                // A non-blank machine name is replaced by the computer's name before it is stored;
                // the argument only decides whether a name is written.
                core::ComputerName(machineName);
                core::ValuePut(kMachineName, machineName);
            }
            break;
        case 9:
            core::ValueRemove(kUser);
            break;
        default:
            break;
    }
    // Every mode, unknown ones included, ends here.
    data::endProcedure();
}

}  // namespace vx::stock

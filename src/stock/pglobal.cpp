// PGLOBAL: the global user, module and machine name kept in the value store.
#include "stock/pglobal.h"

#include "data/db_layer.h"
#include "frame/core/value_store.h"
#include "runtime/text_util.h"

namespace vx::stock {
namespace {

constexpr const char* kUser = "USR";
constexpr const char* kModule = "MODULO";
constexpr const char* kMachineName = "NOMEMAQUINA";

bool isBlank(const std::string& text) {
    return runtime::trim(text).empty();
}

}  // namespace

void PGLOBAL(std::int16_t& mode, std::int16_t& user, std::string& module, std::string& machineName,
             std::string& /*text4*/, std::string& /*text5*/) {
    switch (mode) {
        case 0:
            frame::ValueGet(kUser, user);
            frame::ValueGet(kModule, module);
            frame::ValueGet(kMachineName, machineName);
            if (isBlank(machineName)) {
                frame::ComputerName(machineName);
                frame::ValuePut(kMachineName, machineName);
            }
            break;
        case 1:
            if (isBlank(module))
                frame::ValueGet(kModule, module);
            if (isBlank(machineName))
                frame::ValueGet(kMachineName, machineName);
            frame::ValueStoreCreate();
            if (user > 0)
                frame::ValuePut(kUser, user);
            if (!isBlank(module))
                frame::ValuePut(kModule, module);
            if (!isBlank(machineName)) {
                frame::ComputerName(machineName);
                frame::ValuePut(kMachineName, machineName);
            }
            break;
        case 9:
            frame::ValueRemove(kUser);
            break;
        default:
            break;
    }
    data::endProcedure();
}

}  // namespace vx::stock

// The empty cookie store of a desktop program.
#include "data/secrets/vx_crp_dum.h"

namespace vx::data {

std::string readCookie(std::string_view) {
    return "";
}

std::int16_t writeCookie(std::string_view, std::string_view, std::string_view, std::string_view) {
    return 0;
}

}  // namespace vx::data

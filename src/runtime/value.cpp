#include "runtime/value.h"

namespace vx::runtime {

double numericValue(const Value& value) {
    struct Visitor {
        double operator()(std::int16_t v) const { return v; }
        double operator()(std::int32_t v) const { return v; }
        double operator()(Quantity v) const { return v.toDouble(); }
        double operator()(double v) const { return v; }
        double operator()(DateTime v) const { return v.serial(); }
        double operator()(const std::string&) const { return 0.0; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace vx::runtime

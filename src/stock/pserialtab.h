// PSERIALTAB: hands out document numbers from the serial table DSER, one row per establishment
// and key with the last number issued, under the row's update lock, by the rules of each key.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/numbers/quantity.h"

namespace vx::stock {

// Takes the next number for `establishment` and `key` into `number` and commits. The
// central-numbering switch may replace `key` by its "2" variant ("FATURA" -> "FATURA2"), and
// the caller's variable then holds it. Database failures stop the program through the
// statement layer.
void PSERIALTAB(std::int16_t& establishment, std::string& key, runtime::Quantity& number);

}  // namespace vx::stock

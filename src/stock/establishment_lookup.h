// The look-up of an establishment in the establishments table DEST, as the duplication window
// makes it when an establishment field is left and before a run: whether DEST holds the code.
#pragma once

#include <cstdint>

namespace vx::stock {

// What the duplication's front ends tell the operator of a destination that DEST does not hold
// (a run for it would write stock and movements for no establishment).
inline constexpr const char* kDestinationNotOnFile =
    "Estabelecimento de Destino Não cadastrado !!!";

// True when DEST holds establishment `establishment`. Database failures stop the program
// through the statement layer (VxError 1060).
bool establishmentOnFile(std::int16_t establishment);

}  // namespace vx::stock

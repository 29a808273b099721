// PGLOBAL: the process's global values "USR", "MODULO" and "NOMEMAQUINA" in the value store.
#pragma once

#include <cstdint>
#include <string>

namespace vx::stock {

// Mode 0 reads the values into `user`, `module` and `machineName` (a missing one leaves its
// variable; a blank machine name becomes the computer's name, which is stored). Mode 1 starts a
// new store and writes the user (when above 0), the module and the machine name (taking the
// stored ones for blank arguments; a machine name is always the computer's). Mode 9 forgets the
// user. `text4` and `text5` are not used. Before the first write the store does not exist: reads
// find nothing and writes are ignored.
void PGLOBAL(std::int16_t& mode, std::int16_t& user, std::string& module, std::string& machineName,
             std::string& text4, std::string& text5);

}  // namespace vx::stock

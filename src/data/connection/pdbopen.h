// PDBOPEN: connects the program to the configured database. It brings older configuration
// files into the configuration folder, reads the connection-configuration record, reopens the
// default connection with the configured data source and account, and calls the database
// procedure GRAVASESSAO; without a configuration file it keeps the built-in default connection
// and tells the operator which files it looked for.
#pragma once

#include <cstdint>

namespace vx::data {

// The configuration file PDBOPEN reads first (a Windows path, mapped where the program runs).
inline constexpr const char* kConfigurationFile = "c:\\ventrixa\\ruvudoda.cfg";

// `databaseKind` receives the record's DBtipo when a record is read and is left as it was
// otherwise; `mode` 1 asks for the opening (callers pass 0 and then 1). Database failures stop
// the program through the statement layer (VxError 1060).
void PDBOPEN(std::int16_t& databaseKind, const std::int16_t& mode);

}  // namespace vx::data

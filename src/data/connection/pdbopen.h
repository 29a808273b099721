// PDBOPEN: connects the program to the configured database. It brings older configuration
// files into the configuration folder, reads the connection-configuration record, reopens the
// default connection with the configured data source and account, and calls the database
// procedure GRAVASESSAO; without a configuration file it keeps the built-in default connection
// and tells the operator which files it looked for.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/statements/statement_definition.h"

namespace vx::data {

// The configuration file PDBOPEN reads first (a Windows path, mapped where the program runs).
inline constexpr const char* kConfigurationFile = "c:\\ventrixa\\ruvudoda.cfg";

// `databaseKind` receives the record's DBtipo when a record is read and is left as it was
// otherwise; `mode` 1 asks for the opening (callers pass 0 and then 1). Database failures stop
// the program through the statement layer (VxError 1060).
void PDBOPEN(std::int16_t& databaseKind, const std::int16_t& mode);

// The statements PDBOPEN declares: the calls of GRAVASESSAO after no configuration file
// "P08602", a record it cannot use "P08604", a record without user "P08605", and the opening of
// a SQL Server connection "P08606". Each is run as sessionCallText gives it.
std::span<const StatementDefinition> pdbopenStatements();

// The text of `call` with the call token `token` as its argument.
std::string sessionCallText(const StatementDefinition& call, const std::string& token);

}  // namespace vx::data

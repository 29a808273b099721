// The program's secrets, kept as settings rather than in the code: the built-in passwords of
// the SQL Server and PostgreSQL accounts and of the default connection, the cipher's key
// material and the GRAVASESSAO call token. Passwords come from an environment variable or are
// stored enciphered in the settings file; none is ever shown or logged. Every write of a secret
// leaves the settings file readable by its owner only, since its mode is their whole protection.
#pragma once

#include <string>
#include <string_view>

namespace vx::data {

enum class BuiltInAccount { SqlServer, PostgreSql, DefaultConnection };

// The settings name of an account as the administration command takes it: "sqlserver",
// "postgresql", "default".
std::string_view accountName(BuiltInAccount account);

// The account named `name` (as accountName gives it, in any case, blanks around ignored);
// false when no account has that name.
bool accountFromName(std::string_view name, BuiltInAccount& account);

// The account's password: its environment variable (VX_SQLSERVER_PASSWORD,
// VX_POSTGRES_PASSWORD, VX_DEFAULT_DB_PASSWORD) when set and not empty, else the enciphered
// setting deciphered; "" when none is stored or the stored one is damaged. Never writes.
std::string builtInPassword(BuiltInAccount account);

// Stores `password` enciphered under a new key made up for it, with the checksum, so that a
// damaged setting gives "" rather than a wrong password. Throws std::invalid_argument for a
// password with blanks around it (the cipher would drop them) and std::runtime_error when the
// settings file cannot be written.
void storeBuiltInPassword(BuiltInAccount account, std::string_view password);

// The cipher's key material: 32 hexadecimal digits, made up and stored on first use (and in
// place of a stored value that is not 32 hexadecimal digits), under the settings file's lock so
// that processes that start at once agree on one. Throws
// std::runtime_error when it has to be stored and the settings file cannot be written.
std::string cipherKeyMaterial();

// The GRAVASESSAO call token: 32 hexadecimal digits in capitals, made up and stored on first
// use. Throws std::runtime_error as cipherKeyMaterial.
std::string callToken();

}  // namespace vx::data

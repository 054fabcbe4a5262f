#pragma once
// What the ODBC provider needs to know of an ODBC connection string.
#include <string>

#include "odbc_handle.h"

namespace tevrin::data {

// The values of the password pairs of an ODBC connection string (ODBC's own syntax: a
// value in braces may hold ';', a '}' inside doubled), so that messages can leave them out.
SecretValues OdbcSecrets(const std::string& odbc_text);

} // namespace tevrin::data

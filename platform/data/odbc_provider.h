#pragma once
// The ODBC provider (unixODBC): reaches any data source that has an ODBC driver.
#include <memory>
#include <string>

#include "provider.h"

namespace tevrin::data {

// `odbc_text` is the ODBC connection string (the connection text's pairs without
// Provider); `redacted` is the same text with passwords masked, for messages.
std::unique_ptr<Session> OpenOdbcSession(const std::string& odbc_text, const std::string& redacted,
                                         const ConnectOptions& options);

} // namespace tevrin::data

#include "odbc_provider.h"

#include "errors.h"

namespace tevrin::data {

// Stands in until the ODBC provider is written, so that everything links meanwhile.
std::unique_ptr<Session> OpenOdbcSession(const std::string&, const std::string&, const ConnectOptions&)
{
    throw EDatabaseError("ODBC is not available yet");
}

} // namespace tevrin::data

#pragma once
// Owning wrappers for ODBC handles and the driver's diagnostics as error messages.
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace tevrin::data {

// Values that must never appear in a message (the passwords of the connection text).
class SecretValues {
public:
    void Add(const std::string& value);
    // The text with every secret value replaced by "***".
    std::string Remove(std::string text) const;

private:
    std::vector<std::string> values_;
};

class OdbcHandle {
public:
    OdbcHandle() = default;
    // Allocates a handle of `type` under `parent` (SQL_NULL_HANDLE for an environment).
    OdbcHandle(SQLSMALLINT type, SQLHANDLE parent);
    ~OdbcHandle();
    OdbcHandle(OdbcHandle&& other) noexcept;
    OdbcHandle& operator=(OdbcHandle&& other) noexcept;
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;

    SQLHANDLE get() const { return handle_; }
    SQLSMALLINT type() const { return type_; }

private:
    void Free();
    SQLSMALLINT type_ = 0;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// Every diagnostic record of a handle as "[state] message; [state] message", with the
// secrets taken out. Empty when the driver gave none.
std::string OdbcDiagnostics(SQLSMALLINT type, SQLHANDLE handle, const SecretValues& secrets);

// Throws EDatabaseError "<what> (<diagnostics>)" when `rc` is not a success.
void CheckOdbc(SQLRETURN rc, const OdbcHandle& handle, const SecretValues& secrets, const std::string& what);
[[noreturn]] void ThrowOdbcError(const OdbcHandle& handle, const SecretValues& secrets, const std::string& what);

} // namespace tevrin::data

#include "odbc_handle.h"

#include <algorithm>
#include <utility>

#include "errors.h"

namespace tevrin::data {

void SecretValues::Add(const std::string& value)
{
    if (value.empty()) return;
    values_.push_back(value);
    // A value written in ODBC's own braces may come back from the driver without them.
    if (value.size() > 2 && value.front() == '{' && value.back() == '}') values_.push_back(value.substr(1, value.size() - 2));
    // Longest first, so that no part of a longer secret is left behind a shorter one's mask.
    std::sort(values_.begin(), values_.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string SecretValues::Remove(std::string text) const
{
    for (const auto& value : values_) {
        for (std::size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + 3))
            text.replace(at, value.size(), "***");
    }
    return text;
}

OdbcHandle::OdbcHandle(SQLSMALLINT type, SQLHANDLE parent) : type_(type)
{
    if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle_))) {
        handle_ = SQL_NULL_HANDLE;
        throw EDatabaseError(type == SQL_HANDLE_ENV ? "cannot start the ODBC driver manager (out of memory?)"
                                                    : "the ODBC driver could not allocate a handle");
    }
}

OdbcHandle::~OdbcHandle()
{
    Free();
}

OdbcHandle::OdbcHandle(OdbcHandle&& other) noexcept
    : type_(other.type_), handle_(std::exchange(other.handle_, nullptr))
{
}

OdbcHandle& OdbcHandle::operator=(OdbcHandle&& other) noexcept
{
    if (this != &other) {
        Free();
        type_ = other.type_;
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void OdbcHandle::Free()
{
    if (handle_ == SQL_NULL_HANDLE) return;
    // Closing first matters: psqlODBC leaks what it learnt describing a statement that
    // was prepared but never ran, unless the statement is closed before it is freed.
    if (type_ == SQL_HANDLE_STMT) SQLFreeStmt(handle_, SQL_CLOSE);
    SQLFreeHandle(type_, handle_);
    handle_ = SQL_NULL_HANDLE;
}

std::string OdbcDiagnostics(SQLSMALLINT type, SQLHANDLE handle, const SecretValues& secrets)
{
    std::string text;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        std::string message(512, '\0');
        SQLRETURN rc = SQLGetDiagRec(type, handle, record, state, &native, reinterpret_cast<SQLCHAR*>(message.data()),
                                     static_cast<SQLSMALLINT>(message.size()), &length);
        if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
            message.assign(static_cast<std::size_t>(length) + 1, '\0');
            rc = SQLGetDiagRec(type, handle, record, state, &native, reinterpret_cast<SQLCHAR*>(message.data()),
                               static_cast<SQLSMALLINT>(message.size()), &length);
        }
        if (!SQL_SUCCEEDED(rc)) break;
        message.resize(std::min<std::size_t>(static_cast<std::size_t>(length), message.size()));
        // Drivers end their messages with line breaks and separators of their own.
        while (!message.empty() && (message.back() == '\n' || message.back() == ';' || message.back() == ' '))
            message.pop_back();
        for (auto& c : message)
            if (c == '\n' || c == '\t') c = ' ';
        if (!text.empty()) text += "; ";
        text += "[" + std::string(reinterpret_cast<const char*>(state)) + "] " + message;
    }
    return secrets.Remove(text);
}

void ThrowOdbcError(const OdbcHandle& handle, const SecretValues& secrets, const std::string& what)
{
    std::string diagnostics = OdbcDiagnostics(handle.type(), handle.get(), secrets);
    throw EDatabaseError(diagnostics.empty() ? what : what + " (" + diagnostics + ")");
}

void CheckOdbc(SQLRETURN rc, const OdbcHandle& handle, const SecretValues& secrets, const std::string& what)
{
    if (!SQL_SUCCEEDED(rc)) ThrowOdbcError(handle, secrets, what);
}

} // namespace tevrin::data

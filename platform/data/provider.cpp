/*
 * Parses a connection text once and routes it to the SQLite or the ODBC session. A named provider
 * decides; without one, a DSN or Driver entry is enough to mean ODBC. Texts that fit neither end
 * in an EDatabaseError before any session is opened.
 */
#include "provider.h"

#include "connection_text.h"
#include "errors.h"
#include "odbc_provider.h"
#include "sqlite_provider.h"
#include "text_util.h"

namespace tevrin::data {

namespace {

bool is_sqlite(const std::string& provider)
{
    return EqualsNoCase(provider, "SQLite") || EqualsNoCase(provider, "SQLite3");
}

// The ODBC provider's name, with or without the version suffix that connection texts
// written for other systems often carry.
bool is_odbc(const std::string& provider)
{
    return EqualsNoCase(provider, "MSDASQL") || EqualsNoCase(provider, "MSDASQL.1");
}

// An absent Mode means read and write. An unknown one is refused instead of being taken as the
// default, so a misspelt Read cannot silently give a writable session.
SqliteAccess sqlite_access(const ConnectionText& text)
{
    const std::string mode = text.Get("Mode");
    if (mode.empty() || EqualsNoCase(mode, "ReadWrite") || EqualsNoCase(mode, "Share Deny None"))
        return SqliteAccess::ReadWrite;
    if (EqualsNoCase(mode, "Read"))
        return SqliteAccess::ReadOnly;
    throw EDatabaseError("The connection text gives Mode=" + mode +
                         ", which the SQLite provider does not know (use Read or ReadWrite)");
}

std::unique_ptr<Session> open_odbc(const ConnectionText& text, const ConnectOptions& options)
{
    // Provider only serves the choice made here. The same list goes to Join and Redacted, so that
    // the text in messages matches the one used to connect.
    const std::vector<std::string> drop = {"Provider"};
    const std::string odbc_text = text.Join(drop);
    if (odbc_text.empty())
        throw EDatabaseError("The connection text names the ODBC provider but no data source (DSN= or Driver=)");
    return OpenOdbcSession(odbc_text, text.Redacted(drop), options);
}

} // namespace

std::unique_ptr<Session> OpenSession(const std::string& connection_text, const ConnectOptions& options)
{
    const ConnectionText text = ConnectionText::Parse(connection_text);
    const std::string provider = text.Get("Provider");
    if (provider.empty()) {
        // Checked only when Provider is empty: a text with both Provider=SQLite and DSN= goes to
        // SQLite.
        if (text.Has("DSN") || text.Has("Driver"))
            return open_odbc(text, options);
        throw EDatabaseError("The connection text names no provider: give Provider=SQLite with Data Source=PATH, "
                             "or an ODBC data source with DSN= or Driver=");
    }
    if (is_sqlite(provider))
        return OpenSqliteSession(text.Get("Data Source"), sqlite_access(text), options);
    if (is_odbc(provider))
        return open_odbc(text, options);
    throw EDatabaseError("The connection text names the provider '" + provider +
                         "', which is not known here (known: SQLite, MSDASQL for ODBC data sources)");
}

} // namespace tevrin::data

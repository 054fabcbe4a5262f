#pragma once
// The embedded provider: a database file opened through the sqlite3 C API.
#include <memory>
#include <string>

#include "provider.h"

namespace tevrin::data {

enum class SqliteAccess { ReadWrite, ReadOnly };

// Opens an existing database file; never creates one. A missing file, a file that is not a
// database, or one that cannot be read is an EDatabaseError naming the path.
std::unique_ptr<Session> OpenSqliteSession(const std::string& path, SqliteAccess access,
                                           const ConnectOptions& options);

} // namespace tevrin::data

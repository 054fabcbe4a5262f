#pragma once
// The host's own default dictionary: $XDG_DATA_HOME/tevrin/dictionary.db
// (~/.local/share when XDG_DATA_HOME is unset).
#include <string>

namespace tevrin::host {

std::string DefaultDatabasePath();
// Creates the file with the table S_SysDict and a few sample categories when it does
// not exist yet. Throws std::runtime_error saying why it could not.
void EnsureDefaultDatabase(const std::string& path);

} // namespace tevrin::host

#pragma once
// tevrin-host [--connection TEXT] [--index N] [--library PATH]
#include <optional>
#include <string>

namespace tevrin::host {

struct HostOptions {
    std::optional<std::string> connection; // unset: the default database
    int index = 0;
    std::optional<std::string> library;    // unset: libTevrin.so beside the executable
};

// Throws std::invalid_argument with a message for the user on a bad command line.
HostOptions ParseCommandLine(int argc, char** argv);

inline constexpr const char* kUsage = "usage: tevrin-host [--connection TEXT] [--index N] [--library PATH]";

} // namespace tevrin::host

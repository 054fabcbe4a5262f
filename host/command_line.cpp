/*
 * Turns the host's arguments into HostOptions in one left-to-right pass, throwing
 * std::invalid_argument at the first bad one. Options not given keep their defaults, and a
 * repeated option takes its last value.
 */
#include "command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace tevrin::host {

namespace {
int parse_index(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test, because strtol then stops at the terminator just as after a
    // full number. "-2" passes; "5x" is refused.
    if (text.empty() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        throw std::invalid_argument("--index needs a whole number between " + std::to_string(INT_MIN) + " and " +
                                    std::to_string(INT_MAX) + ", not \"" + text + "\"");
    return static_cast<int>(value);
}
} // namespace

HostOptions ParseCommandLine(int argc, char** argv)
{
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            // Advancing the loop's own i keeps the value from being read as the next option.
            return argv[++i];
        };
        if (arg == "--connection")
            options.connection = value();
        else if (arg == "--index")
            options.index = parse_index(value());
        else if (arg == "--library")
            options.library = value();
        else
            throw std::invalid_argument("unknown argument \"" + arg + "\"");
    }
    return options;
}

} // namespace tevrin::host

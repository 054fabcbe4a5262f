#pragma once
// The class library's error type. It derives from std::runtime_error so that a host
// built on another copy of the library can always catch `const std::exception&`.
#include <stdexcept>
#include <string>

namespace tevrin::core {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Raised when an operation is called on an object in a state that does not allow it.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

} // namespace tevrin::core

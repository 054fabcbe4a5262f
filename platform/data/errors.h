#pragma once
#include "platform/core/exception.h"

namespace tevrin::data {

// Every failure of the data layer. Messages say what is wrong in words a user can act
// on and never contain a password.
class EDatabaseError : public core::Exception {
public:
    using core::Exception::Exception;
};

} // namespace tevrin::data

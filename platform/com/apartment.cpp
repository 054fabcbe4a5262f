/*
 * Keeps a count of apartment entries per thread, so entering on one thread does not satisfy
 * RequireApartment on another.
 */
#include "apartment.h"

#include "platform/core/exception.h"

namespace tevrin::com {

namespace {
thread_local int apartment_count = 0;
} // namespace

long CoInitialize()
{
    return apartment_count++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // A surplus call leaves the count at zero, so the next CoInitialize still returns S_OK.
    if (apartment_count > 0)
        --apartment_count;
}

bool IsInitialized()
{
    return apartment_count > 0;
}

void RequireApartment(const std::string& what)
{
    if (!IsInitialized())
        throw core::EInvalidOperation(
            what + " cannot be made on this thread: the thread has not entered the apartment "
                   "(call CoInitialize on it first)");
}

} // namespace tevrin::com

#pragma once
// The per-thread apartment that data connections need, as the platform's COM gave it:
// initialise/release with a count per thread. Nothing else of COM is needed here.
#include <string>

namespace tevrin::com {

enum : long { S_OK = 0, S_FALSE = 1 };

// Enters the apartment on the calling thread: S_OK the first time, S_FALSE when already in.
long CoInitialize();
// Leaves it once; the last call on a thread ends it.
void CoUninitialize();
bool IsInitialized();
// Throws core::EInvalidOperation naming `what` when the calling thread has no apartment.
void RequireApartment(const std::string& what);

} // namespace tevrin::com

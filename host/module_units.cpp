// Start-up and shut-down of the host program's own copy of the class library.
#include "platform/forms/unit.h"

namespace {

__attribute__((constructor)) void StartModule()
{
    tevrin::forms::StartUp(/*is_library=*/false);
}

__attribute__((destructor)) void ShutDownModule()
{
    tevrin::forms::ShutDown();
}

} // namespace

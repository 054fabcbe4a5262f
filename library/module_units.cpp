// Start-up and shut-down of the library module, in a fixed order: the class library's
// units first, the dictionary unit last; shut-down in reverse. The library project itself
// has no step of its own.
#include "dictionary/sys_dict_frm.h"
#include "platform/forms/unit.h"

namespace {

__attribute__((constructor)) void StartModule()
{
    tevrin::forms::StartUp(/*is_library=*/true);
    tevrin::dictionary::InitializeUnit();
}

__attribute__((destructor)) void ShutDownModule()
{
    tevrin::dictionary::FinalizeUnit();
    // Frees whichever application object is current now: the library's own once the host
    // has called FreeTevrinDLL.
    tevrin::forms::ShutDown();
}

} // namespace

// The library's exports. The application-object hand-over lives here; the dictionary
// window behind SysDictFrm is the dictionary unit's.
#include "library/tevrin.h"

#include "dictionary/sys_dict_frm.h"

#define TEVRIN_EXPORT __attribute__((visibility("default")))

namespace {
// The library's own application object while the host's is current. Written only by
// InitTevrinDLL, read only by FreeTevrinDLL.
tevrin::forms::TApplication* OldApplication = nullptr;
} // namespace

extern "C" {

TEVRIN_EXPORT const char* SysDictFrm(const char* connection_text, int index, tevrin::core::TComponent* owner)
{
    return tevrin::dictionary::OpenDictionary(connection_text, index, owner);
}

TEVRIN_EXPORT void FreeTevrinDLL()
{
    tevrin::forms::Application = OldApplication;
}

TEVRIN_EXPORT void InitTevrinDLL(tevrin::forms::TApplication* application)
{
    OldApplication = tevrin::forms::Application;
    tevrin::forms::Application = application;
}

} // extern "C"

// The dictionary unit's start-up and shut-down: the loading thread enters the apartment
// that data connections need, once per load, and leaves it at unload.
#include "platform/com/apartment.h"
#include "sys_dict_frm.h"

namespace tevrin::dictionary {

namespace {
// Pairs the two steps: start-up lowers it and enters only from 0, shut-down raises it and
// leaves only on coming back to 0.
int apartment_counter = 0;
} // namespace

void InitializeUnit()
{
    if (apartment_counter-- == 0)
        com::CoInitialize();
}

void FinalizeUnit()
{
    if (++apartment_counter == 0)
        com::CoUninitialize();
}

} // namespace tevrin::dictionary

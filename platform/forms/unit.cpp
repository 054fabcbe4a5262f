#include "unit.h"

#include "application.h"
#include "layout.h"
#include "widget_registry.h"

namespace tevrin::forms {

void StartUp(bool is_library)
{
    Application = new TApplication(nullptr, !is_library);
    RegisterStandardClasses();
}

void ShutDown()
{
    // Nothing of this module may run from Qt's events once its code can be unloaded.
    RemoveUiHooks();
    TApplication* current = Application;
    core::TObject::Free(current);
    Application = nullptr;
}

} // namespace tevrin::forms

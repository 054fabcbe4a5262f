#pragma once
// The class library's unit steps. A module's own start-up runs StartUp() before its own
// units and ShutDown() after them (see each module's module_units.cpp): one ELF
// constructor/destructor pair per module fixes the order, which C++ static initialisation
// across files would not.
namespace tevrin::forms {

// Makes the module's own application object (without an application window when
// `is_library`) and registers the component classes that layouts may name.
void StartUp(bool is_library);
// Frees the current application object, with every component it owns.
void ShutDown();

} // namespace tevrin::forms

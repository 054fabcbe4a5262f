#pragma once
// The built libTevrin.so, loaded with dlopen as a host loads it, plus helpers to reach the
// window it made through the class library's own interfaces.
#include <string>

#include "library/tevrin.h"
#include "platform/forms/controls.h"

namespace tevrin::testing_support {

class LoadedLibrary {
public:
    LoadedLibrary();
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    InitTevrinDLLFunction InitTevrinDLL = nullptr;
    SysDictFrmFunction SysDictFrm = nullptr;
    FreeTevrinDLLFunction FreeTevrinDLL = nullptr;

private:
    void* handle_ = nullptr;
};

// The component of that name in the window, of the class the caller expects.
template <class T>
T* Find(core::TComponent* window, const std::string& name)
{
    return window ? dynamic_cast<T*>(window->FindComponent(name)) : nullptr;
}

// The last window an owner got.
core::TComponent* LastWindow(core::TComponent* owner);

} // namespace tevrin::testing_support

/*
 * Opens the library and resolves its three exports on construction, closing it on destruction.
 * Windows made through the pointers must be freed before that, while their code is still mapped.
 */
#include "library_fixture.h"

#include <dlfcn.h>

#include <stdexcept>

namespace tevrin::testing_support {

LoadedLibrary::LoadedLibrary()
{
    // RTLD_NOW binds undefined symbols here, so a missing one fails the load, not a later call.
    handle_ = dlopen(TEVRIN_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error(std::string("cannot load ") + TEVRIN_LIBRARY_PATH + ": " + dlerror());
    InitTevrinDLL = reinterpret_cast<InitTevrinDLLFunction>(dlsym(handle_, "InitTevrinDLL"));
    SysDictFrm = reinterpret_cast<SysDictFrmFunction>(dlsym(handle_, "SysDictFrm"));
    FreeTevrinDLL = reinterpret_cast<FreeTevrinDLLFunction>(dlsym(handle_, "FreeTevrinDLL"));
    if (!InitTevrinDLL || !SysDictFrm || !FreeTevrinDLL)
        throw std::runtime_error("the library lacks one of its three exports");
}

LoadedLibrary::~LoadedLibrary()
{
    if (handle_)
        dlclose(handle_);
}

core::TComponent* LastWindow(core::TComponent* owner)
{
    return owner->ComponentCount() ? owner->Components(owner->ComponentCount() - 1) : nullptr;
}

} // namespace tevrin::testing_support

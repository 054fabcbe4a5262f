#pragma once
// The dictionary window made as SysDictFrm makes it, up to its modal run, for the
// benchmarks: they time the steps, so they run them without the modal loop.
#include <string>

#include "dictionary/sys_dict_form.h"

namespace tevrin::dictionary {

// The category load is private (SysDictFrm runs it); the benchmarks reach it the way the
// window's tests do.
class TfmSysDictTestAccess {
public:
    static void LoadCatalog(TfmSysDict& form) { form.LoadCatalog(); }
};

} // namespace tevrin::dictionary

namespace tevrin::bench {

// Makes the window with `owner`, sets the connection text, loads the categories and
// preselects `index` when it is in range (its values load then), as SysDictFrm does.
dictionary::TfmSysDict* MakeWindow(core::TComponent* owner, const std::string& connection_text, int index);
// Shows the window and runs events until it has been painted (false if it never was).
bool ShowAndPaint(forms::TForm& form);
// Runs what a freed window left for later (deferred deletions, queued events).
void Settle();

} // namespace tevrin::bench

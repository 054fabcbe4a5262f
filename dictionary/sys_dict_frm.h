#pragma once
// Opening the dictionary window: the work behind the SysDictFrm export.
#include "platform/core/component.h"

namespace tevrin::dictionary {

// Makes a new window owned by `owner`, loads the categories, preselects the one at
// `index`, runs the window modally and gives the chosen text (system code page; empty
// when nothing was chosen). The text lives as long as the window, which stays, hidden,
// with its owner. Index -2 opens the window for maintenance only (no choice).
const char* OpenDictionary(const char* connection_text, int index, core::TComponent* owner);

// The dictionary unit's start-up and shut-down steps: the loading thread's apartment.
void InitializeUnit();
void FinalizeUnit();

} // namespace tevrin::dictionary

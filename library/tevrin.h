#pragma once
// The three functions libTevrin.so exports, for hosts built on the same class library.
// Calling order: InitTevrinDLL once, SysDictFrm as often as needed, FreeTevrinDLL once;
// free the owner of every window SysDictFrm made before unloading the library.
#include "platform/core/component.h"
#include "platform/forms/application.h"

extern "C" {

// Makes the host's application object the library's current one (the window, its
// message boxes and its error reports go through it).
void InitTevrinDLL(tevrin::forms::TApplication* application);

// Opens the dictionary window modally. `connection_text` (system code page; null reads
// as empty) names the database; `index` preselects that category (-2: maintenance only,
// no choice); `owner` frees the window later. Gives the chosen text (system code page),
// never null; it stays valid while the window lives. Failures are thrown as
// std::exception-derived errors.
const char* SysDictFrm(const char* connection_text, int index, tevrin::core::TComponent* owner);

// Makes the library's own application object current again.
void FreeTevrinDLL();

using InitTevrinDLLFunction = void (*)(tevrin::forms::TApplication*);
using SysDictFrmFunction = const char* (*)(const char*, int, tevrin::core::TComponent*);
using FreeTevrinDLLFunction = void (*)();

} // extern "C"

// Until the list view, image list and grid register themselves, their registration
// functions are empty weak stand-ins, so that binaries link. Their own strong
// definitions replace these.
#include "registration.h"

namespace tevrin::forms {

__attribute__((weak)) void RegisterListView(ClassRegistry&) {}
__attribute__((weak)) void RegisterImageList(ClassRegistry&) {}
__attribute__((weak)) void RegisterDBGrid(ClassRegistry&) {}

} // namespace tevrin::forms

#pragma once
// Event types. An event is a closure; the layout loader binds a form's published
// handlers to them by name.
#include <functional>

namespace tevrin::core {

class TObject;

using TNotifyEvent = std::function<void(TObject* sender)>;

} // namespace tevrin::core

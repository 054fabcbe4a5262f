#pragma once
// Qt key events as the grid's handlers see them: virtual-key codes and a shift state.
#include <cstdint>

#include "db_grid.h"

class QKeyEvent;

namespace tevrin::forms::grid_keys {

// The virtual-key code of the event's key; 0 for a key that has none.
std::uint16_t VirtualKeyOf(const QKeyEvent& event);
TShiftState ShiftStateOf(const QKeyEvent& event);

} // namespace tevrin::forms::grid_keys

/*
 * Counts, per key, the controls holding it across devices, and reports only the first hold and the
 * last release.
 */
#include "platform/toolkit/controls.h"

#include <utility>

ControlKeys::ControlKeys(KeyChange change) : fChange(std::move(change)) {}

bool ControlKeys::set(Held& device, Control control, bool down) {
  bool& held = device[static_cast<size_t>(control)];
  if (held == down) return false;
  held = down;
  const int key = CONTROL_KEYS[static_cast<size_t>(control)];
  int& holds = fHolds[static_cast<size_t>(key)];
  holds += down ? 1 : -1;
  // With A and X both held on SPACE, holds runs 1, 2, 1, 0, and only the ends call fChange.
  if (down ? holds == 1 : holds == 0) fChange(key, down);
  return down;
}

void ControlKeys::releaseAll(Held& device) {
  for (size_t control = 0; control < device.size(); ++control) set(device, static_cast<Control>(control), false);
}

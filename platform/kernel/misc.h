// Internal hooks of the miscellaneous KERNEL services.
#pragma once

#include <w16/types.h>

namespace w16 {

// GetTickCount reads this clock; a backend with a virtual clock installs its
// own so that timing stays deterministic. nullptr restores the system's
// monotonic clock.
using TickSource = DWORD (*)();
void setTickSource(TickSource source);

}  // namespace w16

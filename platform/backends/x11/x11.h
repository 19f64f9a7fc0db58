// Hooks into the X11 backend for tests and diagnostics. All of them do
// nothing (0, false) when the backend in use is not X11.
#pragma once

#include <w16/types.h>

namespace w16 {

// The X window showing a top-level window.
unsigned long x11WindowOf(HWND hwnd);
// Waits until the server has handled everything sent so far; the events
// it produced meanwhile are then queued and delivered by the next poll.
bool x11RoundTrip();
// Chooses presentation through shared memory (when the server offers it)
// or through the connection; returns whether shared memory is now used.
bool x11SetSharedMemory(bool on);
bool x11SharedMemory();
// X errors reported since the start (each is logged, none is fatal).
unsigned long x11ErrorCount();

}  // namespace w16

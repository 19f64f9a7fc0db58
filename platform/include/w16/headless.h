// Driving the platform without a display: a virtual clock, injected input,
// pumping messages, pictures of windows. These calls also work over a real
// backend, except for the clock, which then cannot be moved.
#pragma once

#include "types.h"

// Clears the queue, input state (pointer, keys, capture, focus,
// activation), the idle hook and default window placement, and sets the
// virtual clock to 0. Windows are left alone.
W16_API void W16HeadlessReset();
// Name of the backend in use: "headless" or "x11".
W16_API const char* W16BackendName();

// The virtual clock in milliseconds.
W16_API DWORD W16Now();
// Moves the clock forward, stopping at every timer due on the way to
// deliver what became due (dispatching everything pending, as
// W16PumpMessages does). Returns the number of messages dispatched.
W16_API int W16AdvanceClock(DWORD ms);
// Dispatches everything pending — posted messages, input, paints, due
// timers — until the queue is idle; WM_QUIT is left in place. Returns the
// number of messages dispatched.
W16_API int W16PumpMessages();

// Input in screen coordinates; button 1 left, 2 right, 3 middle. Input is
// routed when the program retrieves it.
W16_API void W16InjectMouseMove(int screenX, int screenY);
W16_API void W16InjectMouseButton(int screenX, int screenY, int button, BOOL down);
// A key press or release (VK_*); TranslateMessage makes the characters.
W16_API void W16InjectKey(int vk, BOOL down);
// A character typed without a key event (WM_CHAR to the focus window).
W16_API void W16InjectChar(int ch);

// Writes the pixels of a window as PNG: a top-level window with its
// non-client area, a child window's rectangle as it shows on its top-level
// window. FALSE when the window is not there or the file cannot be written.
W16_API BOOL W16SaveWindowPNG(HWND hwnd, LPCSTR path);

// Called when GetMessage would wait for ever (headless, nothing pending,
// no timer). Return TRUE after making work (posting, injecting input);
// FALSE lets GetMessage post WM_QUIT. The default prints a note and
// returns FALSE. Returns the previous hook.
typedef BOOL (*W16IDLEHOOK)();
W16_API W16IDLEHOOK W16SetIdleHook(W16IDLEHOOK hook);

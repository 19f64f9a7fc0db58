// The backend in use and USER's start-up: choosing the backend, the clock,
// hooks into GDI and KERNEL, resetting the loop state for tests.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "kernel/misc.h"
#include "user/internal.h"

namespace w16 {

// Keeps the one backend in use and builds it on first need: backend() picks X11 or headless from
// the environment, gives GDI its screen size and installs the clock. userInit does its work once,
// bringing up the backend ahead of the desktop and the hooks. userResetState makes sure of that
// start-up, then clears queue, input, focus, cursor, placement and the idle hook.
void paletteChangedHook(HPALETTE pal);
void resetQueue();
void resetInput();
void resetFocus();
void resetCursor();
void userResetPlacement();

namespace {

Backend* g_backend = nullptr;
MenuHooks g_menuHooks;
bool g_initDone = false;

// W16_BACKEND wins over DISPLAY: with "headless" forced, a set DISPLAY changes nothing, and an
// unknown name also ends in headless. An X11 display that fails to open falls through to headless.
Backend* chooseBackend() {
    const char* forced = std::getenv("W16_BACKEND");
    bool wantX11 = forced ? std::strcmp(forced, "x11") == 0 : (std::getenv("DISPLAY") != nullptr);
    if (forced && std::strcmp(forced, "x11") != 0 && std::strcmp(forced, "headless") != 0)
        std::fprintf(stderr, "w16: unknown W16_BACKEND \"%s\"; using headless\n", forced);
    if (wantX11) {
        if (createX11Backend) {
            if (Backend* b = createX11Backend()) return b;
            std::fprintf(stderr, "w16: the X11 display cannot be opened; using headless\n");
        } else {
            std::fprintf(stderr, "w16: no X11 backend in this build; using headless\n");
        }
    }
    return createHeadlessBackend();
}

DWORD backendTicks() { return backend().now(); }

}  // namespace

Backend& backend() {
    if (!g_backend) {
        g_backend = chooseBackend();
        gdiSetScreenSize(g_backend->screenWidth(), g_backend->screenHeight());
        setTickSource(backendTicks);
    }
    return *g_backend;
}

// The old backend is handed back, not deleted. The desktop rectangle has to follow the new screen
// size.
Backend* setBackend(Backend* b) {
    Backend* old = g_backend;
    g_backend = b;
    if (b) gdiSetScreenSize(b->screenWidth(), b->screenHeight());
    if (Window* d = desktop()) d->rect = d->client = IRect{0, 0, backend().screenWidth(), backend().screenHeight()};
    return old;
}

uint32_t userNow() { return backend().now(); }

void userInit() {
    if (g_initDone) return;
    // Set before the calls below, so a nested userInit returns at once.
    g_initDone = true;
    backend();
    desktop();
    setPaletteChangedHook(paletteChangedHook);
    resetCursor();
}

void setMenuHooks(const MenuHooks& hooks) { g_menuHooks = hooks; }
const MenuHooks& menuHooks() { return g_menuHooks; }

void userResetState() {
    userInit();
    resetQueue();
    resetInput();
    resetFocus();
    resetCursor();
    userResetPlacement();
    setIdleHook(nullptr);
}

}  // namespace w16

// The headless backend: host windows are records, pixels stay in USER's
// surfaces, the clock is virtual and moves only when told, and waiting
// jumps the clock to the deadline (so timers keep a program's own message
// loop running deterministically).
#include <cstdlib>

#include "backends/backend.h"

namespace w16 {

// Not named HostWindow: each backend has its own host-window record behind
// the interface's opaque pointer, and two definitions of one name in the
// library would break the one-definition rule.
struct HeadlessWindow {
    HWND hwnd = 0;
    IRect rect;
    HostShow show = HostShow::Hidden;
};

namespace {

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend() {
        // W16_SCREEN=WIDTHxHEIGHT changes the screen size.
        if (const char* s = std::getenv("W16_SCREEN")) {
            char* end = nullptr;
            long w = std::strtol(s, &end, 10);
            if (end && (*end == 'x' || *end == 'X')) {
                long h = std::strtol(end + 1, nullptr, 10);
                if (w >= 64 && h >= 64 && w <= 16384 && h <= 16384) {
                    width_ = static_cast<int32_t>(w);
                    height_ = static_cast<int32_t>(h);
                }
            }
        }
    }

    const char* name() const override { return "headless"; }
    int32_t screenWidth() const override { return width_; }
    int32_t screenHeight() const override { return height_; }
    bool decoratesTopLevels() const override { return false; }

    static HeadlessWindow* own(HostWindow* w) { return reinterpret_cast<HeadlessWindow*>(w); }

    HostWindow* createWindow(const HostWindowInfo& info) override {
        auto* w = new HeadlessWindow;
        w->hwnd = info.hwnd;
        w->rect = info.rect;
        return reinterpret_cast<HostWindow*>(w);
    }
    void destroyWindow(HostWindow* w) override { delete own(w); }
    void setWindowRect(HostWindow* w, const IRect& rect) override { own(w)->rect = rect; }
    void showWindow(HostWindow* w, HostShow show) override { own(w)->show = show; }
    void raiseWindow(HostWindow*) override {}
    void setTitle(HostWindow*, const char*) override {}
    // The surface is the picture; nothing to copy.
    bool showsSurfaces() const override { return false; }
    void present(HostWindow*, const Surface&, const IRect&) override {}

    void setCursor(const CursorShape&) override {}
    void warpPointer(int32_t, int32_t) override {}
    void grabPointer(HostWindow*, bool) override {}
    void beep() override {}

    uint32_t now() override { return now_; }
    bool advanceClock(uint32_t ms) override {
        now_ += ms;
        return true;
    }
    void pollEvents() override {}
    bool waitEvents(bool hasDeadline, uint32_t deadline) override {
        if (!hasDeadline) return false;
        if (static_cast<int32_t>(deadline - now_) > 0) now_ = deadline;
        return true;
    }

    void resetClock() { now_ = 0; }

private:
    int32_t width_ = 1280, height_ = 1024;  // what GDI reports before USER starts
    uint32_t now_ = 0;
};

}  // namespace

Backend* createHeadlessBackend() { return new HeadlessBackend; }

// The headless clock goes back to 0 (tests); other backends keep theirs.
bool headlessResetClock(Backend& b) {
    auto* h = dynamic_cast<HeadlessBackend*>(&b);
    if (!h) return false;
    h->resetClock();
    return true;
}

}  // namespace w16

// Test support for the window manager: a recording window procedure, a
// fixture that registers its classes on the headless backend, and pixel
// access to window surfaces.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <w16.h>
#include <w16/headless.h>

namespace usertest {

// What a recording window does besides logging: return a value to answer
// the message, or nothing to pass it to DefWindowProc.
using Behaviour = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class Recorder {
public:
    static Recorder& get();

    // Messages left out of the log (noise such as WM_NCHITTEST).
    std::set<UINT> ignored;
    std::vector<std::string> log;
    // Behaviours by window name (the creation text) and for all windows ("*").
    std::map<std::string, Behaviour> behave;
    bool enabled = true;

    void reset();
    std::string nameOf(HWND h) const;
    void name(HWND h, const std::string& n) { names_[h] = n; }
    // The log since the last take, emptied.
    std::vector<std::string> take();

private:
    std::map<HWND, std::string> names_;
    friend LRESULT recordProc(HWND, UINT, WPARAM, LPARAM);
};

LRESULT recordProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
std::string messageName(UINT msg);
std::string describe(HWND h, UINT msg, WPARAM wp, LPARAM lp);

// Registers "Rec" (recording, no background), "RecBrush" (recording, white
// background), "RecDbl" (CS_DBLCLKS) and resets the headless state; tears
// down every window left and unregisters them.
class UserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible top-level popup without frame at (x, y) on the screen.
    HWND popup(const char* name, int x, int y, int w, int h, DWORD style = 0,
               const char* cls = "Rec");
    HWND child(HWND parent, const char* name, int x, int y, int w, int h, DWORD style = 0,
               int id = 0, const char* cls = "Rec", DWORD exStyle = 0);

    Recorder& rec = Recorder::get();
};

// The surface pixel of a top-level window (window coordinates).
COLORREF pixelAt(HWND top, int x, int y);
// Fills a window's client rectangle through GetDC.
void fillClient(HWND h, COLORREF c);
// Rows of a surface rectangle as characters: legend maps colours to
// characters, '?' for others.
std::string picture(HWND top, int x, int y, int w, int h, const std::map<COLORREF, char>& legend);

}  // namespace usertest

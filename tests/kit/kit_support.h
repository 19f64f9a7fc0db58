// Test support for the kit controls: a host window that records the
// notifications and steps it receives, mouse input in client coordinates,
// and reading pictures back from windows.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <w16.h>
#include <w16/headless.h>

#include "gkkit.h"

namespace kittest {

struct Notice {
    WORD id;
    HWND from;
    WORD code;
};

// A visible top-level host at (100, 100), 400 x 240, that records every
// WM_COMMAND and GKM_STEP it gets. Everything is torn down after the test.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A child control of the host (client coordinates of the host).
    HWND control(const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
                 int id = 7, HINSTANCE inst = 0);
    HWND scaler(DWORD style, int w = 287, int h = 40, const char* text = "", int id = 7);

    // Mouse input at a point in a window's client coordinates; each call
    // pumps the queue. A button goes up without a move when the pointer is
    // there already.
    void mouseDown(HWND hwnd, int x, int y);
    void mouseMove(HWND hwnd, int x, int y);
    void mouseUp(HWND hwnd, int x, int y);

    HWND host = 0;

public:
    static std::vector<Notice> notices;
    static std::vector<WPARAM> steps;
    // Font the host answers WM_GETFONT with (0: none).
    static HFONT hostFont;
};

// A pixel of a window's client area as it shows now.
COLORREF pixel(HWND hwnd, int x, int y);
// A rectangle of a window's client area, row by row.
std::vector<COLORREF> pixels(HWND hwnd, int x, int y, int w, int h);
// The same of a bitmap.
std::vector<COLORREF> bitmapPixels(HBITMAP bitmap);
// Writes a window's picture, magnified, under the test output folder.
void savePicture(HWND hwnd, const std::string& name);

// Values of a control through the value messages.
LONG getLong(HWND hwnd, UINT msg);
double getDouble(HWND hwnd, UINT msg);
void sendDouble(HWND hwnd, UINT msg, double value, WPARAM wParam = 0);

// The first child of a window with the given class (0: none).
HWND childOfClass(HWND parent, const char* cls);
// A child's top-left corner in its parent's client coordinates.
POINT childOrigin(HWND child);

// The module of a kit library, for its private classes and resources.
HINSTANCE kitModule(const char* name);

}  // namespace kittest

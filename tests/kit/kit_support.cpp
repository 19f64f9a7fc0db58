// Test support for the kit controls (see kit_support.h).
#include "kit_support.h"

#include "pixels.h"

namespace kittest {

// These are static because hostProc, a plain window procedure, has no fixture object to reach them
// through. SetUp empties them, so nothing carries over between tests.
std::vector<Notice> KitTest::notices;
std::vector<WPARAM> KitTest::steps;
HFONT KitTest::hostFont = 0;

namespace {

// Records what the controls report to their parent. WM_COMMAND has the 16-bit layout: the
// control's handle in the low word of lParam and the notification code in the high word.
LRESULT hostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            KitTest::notices.push_back({wParam, (HWND)LOWORD(lParam), HIWORD(lParam)});
            return 0;
        case GKM_STEP: KitTest::steps.push_back(wParam); return 0;
        case WM_GETFONT: return KitTest::hostFont;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Converts client coordinates to screen coordinates in place, since the injected mouse input is
// given in screen positions.
void toScreen(HWND hwnd, int& x, int& y) {
    POINT pt{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(hwnd, &pt);
    x = pt.x;
    y = pt.y;
}

}  // namespace

// A fixture that overrides this must call it first, because the controls are created as children
// of host. The popup has no caption or border, so its client area starts at its top left corner.
void KitTest::SetUp() {
    W16HeadlessReset();
    notices.clear();
    steps.clear();
    hostFont = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = hostProc;
    wc.style = CS_GLOBALCLASS;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "KitHost";
    ASSERT_NE(RegisterClass(&wc), 0);
    host = CreateWindow("KitHost", "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 400,
                        240, 0, 0, 0, nullptr);
    ASSERT_NE(host, 0);
    // Handles the messages left by the creation, so that a test starts with an idle host.
    W16PumpMessages();
}

void KitTest::TearDown() {
    // A test may have destroyed the host itself. The window must be gone before UnregisterClass,
    // which fails while a window of the class exists.
    if (IsWindow(host)) DestroyWindow(host);
    W16PumpMessages();
    EXPECT_TRUE(UnregisterClass("KitHost", 0));
    W16HeadlessReset();
}

// Returns 0 when the control refuses its creation, which tests may expect. For a child window the
// menu parameter carries the control id.
HWND KitTest::control(const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
                      int id, HINSTANCE inst) {
    HWND hwnd = CreateWindow(cls, text, style, x, y, w, h, host, (HMENU)id, inst, nullptr);
    W16PumpMessages();
    return hwnd;
}

HWND KitTest::scaler(DWORD style, int w, int h, const char* text, int id) {
    return control("GKScaler", text, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | style, 10, 10, w, h,
                   id);
}

// Takes client coordinates. The pump delivers the input before returning, so callers can check its
// effects at once.
void KitTest::mouseDown(HWND hwnd, int x, int y) {
    toScreen(hwnd, x, y);
    W16InjectMouseMove(x, y);
    W16InjectMouseButton(x, y, 1, TRUE);
    W16PumpMessages();
}

void KitTest::mouseMove(HWND hwnd, int x, int y) {
    toScreen(hwnd, x, y);
    W16InjectMouseMove(x, y);
    W16PumpMessages();
}

void KitTest::mouseUp(HWND hwnd, int x, int y) {
    toScreen(hwnd, x, y);
    POINT now;
    GetCursorPos(&now);
    // Moves only when the cursor is elsewhere, so a release on the spot brings no extra mouse move
    // with it.
    if (now.x != x || now.y != y) W16InjectMouseMove(x, y);
    W16InjectMouseButton(x, y, 1, FALSE);
    W16PumpMessages();
}

COLORREF pixel(HWND hwnd, int x, int y) {
    HDC hdc = GetDC(hwnd);
    COLORREF c = GetPixel(hdc, x, y);
    ReleaseDC(hwnd, hdc);
    return c;
}

// Reads row by row from the top, the same order as bitmapPixels, so the two results can be
// compared directly.
std::vector<COLORREF> pixels(HWND hwnd, int x, int y, int w, int h) {
    std::vector<COLORREF> out;
    HDC hdc = GetDC(hwnd);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.push_back(GetPixel(hdc, x + i, y + j));
    ReleaseDC(hwnd, hdc);
    return out;
}

// Needs a valid bitmap that is not selected into another DC. It is deselected again before the DC
// is deleted, and the caller still owns it.
std::vector<COLORREF> bitmapPixels(HBITMAP bitmap) {
    BITMAP bm;
    GetObject(bitmap, sizeof(bm), &bm);
    HDC mem = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    std::vector<COLORREF> out;
    for (int j = 0; j < bm.bmHeight; ++j)
        for (int i = 0; i < bm.bmWidth; ++i) out.push_back(GetPixel(mem, i, j));
    SelectObject(mem, old);
    DeleteDC(mem);
    return out;
}

// Enlarges the client area four times. A client rectangle starts at 0,0, so right and bottom are
// its width and height.
void savePicture(HWND hwnd, const std::string& name) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    const int scale = 4;
    w16test::TinyDC big(rc.right * scale, rc.bottom * scale);
    HDC hdc = GetDC(hwnd);
    StretchBlt(big.dc(), 0, 0, rc.right * scale, rc.bottom * scale, hdc, 0, 0, rc.right, rc.bottom,
               SRCCOPY);
    ReleaseDC(hwnd, hdc);
    big.save(name);
}

// The control writes its answer through the pointer in lParam; a message it does not handle leaves
// the 0.
LONG getLong(HWND hwnd, UINT msg) {
    LONG v = 0;
    SendMessage(hwnd, msg, 0, reinterpret_cast<LPARAM>(&v));
    return v;
}

double getDouble(HWND hwnd, UINT msg) {
    double v = 0;
    SendMessage(hwnd, msg, 0, reinterpret_cast<LPARAM>(&v));
    return v;
}

// The pointer refers to this call's own parameter, so it is valid only until SendMessage returns.
void sendDouble(HWND hwnd, UINT msg, double value, WPARAM wParam) {
    SendMessage(hwnd, msg, wParam, reinterpret_cast<LPARAM>(&value));
}

// Looks at direct children only and returns the first match in Z order, or 0. Names are compared
// with case and cut to 31 characters.
HWND childOfClass(HWND parent, const char* cls) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[32];
        GetClassName(c, name, sizeof(name));
        if (std::string(name) == cls) return c;
    }
    return 0;
}

// Gives the child's outer top left corner in the client coordinates of its parent.
POINT childOrigin(HWND child) {
    RECT rc;
    GetWindowRect(child, &rc);
    POINT at{rc.left, rc.top};
    ScreenToClient(GetParent(child), &at);
    return at;
}

// Finds a module that is already loaded; it does not load one.
HINSTANCE kitModule(const char* name) {
    return GetModuleHandle(name);
}

}  // namespace kittest

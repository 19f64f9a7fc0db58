// Placing windows: SetWindowPos messages, minimizing and maximizing,
// ShowWindow results, enabling, window DCs of the whole window, ScrollDC.
#include "user_support.h"

namespace usertest {
namespace {

using Log = std::vector<std::string>;

// Drives window placement through the public calls and checks it by the recorded messages, by
// state queries and by pixels of the top-level surface. The tests build their own windows on the
// shared fixture. Where a log is compared, rec.take() first throws away what creation produced, so
// that the next take holds just the messages of the calls under test.
class Placement : public UserTest {};

TEST_F(Placement, MovingAndSizingReportSizeThenMove) {
    HWND top = popup("top", 0, 0, 100, 100, WS_CLIPCHILDREN, "RecBrush");
    HWND c = child(top, "c", 10, 10, 20, 20);
    // Delivers the paints still pending from creation, so the following take discards them as
    // well.
    W16PumpMessages();
    rec.take();
    SetWindowPos(c, 0, 15, 12, 30, 25, SWP_NOZORDER);
    // The child goes from 20x20 at 10,10 to 30x25 at 15,12, uncovering columns 10 to 14 and rows
    // 10 and 11 of the parent, hence the parent's erase. No WM_PAINT is listed, because nothing
    // pumps messages before the take.
    EXPECT_EQ(rec.take(), (Log{"c: WM_WINDOWPOSCHANGING", "top: WM_ERASEBKGND", "c: WM_ERASEBKGND",
                               "c: WM_WINDOWPOSCHANGED", "c: WM_SIZE 30x25", "c: WM_MOVE 15,12"}));
    SetWindowPos(c, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);  // nothing changes
    EXPECT_EQ(rec.take(), (Log{"c: WM_WINDOWPOSCHANGING", "c: WM_WINDOWPOSCHANGED"}));
    // The procedure may change the placement on its way.
    rec.behave["c"] = [](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        // The WINDOWPOS is passed by pointer and used after the message returns, so the width of
        // 50 asked for below becomes 7. The child has no border, which makes its client width 7
        // too.
        if (msg == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lp)->cx = 7;
        return std::nullopt;
    };
    MoveWindow(c, 15, 12, 50, 25, FALSE);
    RECT rc;
    GetClientRect(c, &rc);
    EXPECT_EQ(rc.right, 7);
}

TEST_F(Placement, MinimizeMaximizeAndRestore) {
    HWND w = CreateWindow("Rec", "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200, 0, 0, 0, nullptr);
    W16PumpMessages();
    rec.take();
    RECT normal;
    GetWindowRect(w, &normal);
    EXPECT_TRUE(ShowWindow(w, SW_MINIMIZE));
    EXPECT_TRUE(IsIconic(w));
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_MINIMIZE);
    bool sawMinSize = false;
    // Looks for one line instead of comparing the log, so the other messages of minimizing do not
    // matter.
    for (const std::string& l : rec.take()) sawMinSize = sawMinSize || l == "w: WM_SIZE 0x0 type=1";
    EXPECT_TRUE(sawMinSize);
    EXPECT_NE(GetActiveWindow(), w);
    // Maximizing straight from the minimized state must not disturb the stored normal rectangle,
    // which the restore further down brings back.
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_FALSE(IsIconic(w));
    RECT rc;
    GetClientRect(w, &rc);
    // The client area alone spans the screen width, so the sizing frame lies outside the screen.
    EXPECT_EQ(rc.right, GetSystemMetrics(SM_CXSCREEN));
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(w));
    RECT back;
    GetWindowRect(w, &back);
    EXPECT_TRUE(EqualRect(&back, &normal));
    EXPECT_EQ(GetActiveWindow(), w);
}

TEST_F(Placement, ShowWindowAnswersThePreviousVisibility) {
    HWND w = CreateWindow("Rec", "w", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    // The result tells whether the window was visible before the call, not whether the call
    // worked: FALSE here, although the window is now shown.
    EXPECT_FALSE(ShowWindow(w, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_NE(GetActiveWindow(), w);  // shown without activation
    EXPECT_TRUE(ShowWindow(w, SW_SHOW));
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    EXPECT_FALSE(ShowWindow(w, SW_HIDE));
    HWND c = CreateWindow("Rec", "c", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, w, 0, 0, nullptr);
    EXPECT_FALSE(IsWindowVisible(c));  // its parent is hidden
    // Hiding a parent leaves the child's own WS_VISIBLE bit set; IsWindowVisible also looks at the
    // ancestors.
    EXPECT_TRUE(GetWindowLong(c, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(Placement, EnableWindowAnswersWhetherItWasDisabled) {
    HWND w = popup("w", 0, 0, 10, 10);
    rec.take();
    EXPECT_FALSE(EnableWindow(w, TRUE));
    EXPECT_EQ(rec.take(), Log{});  // no change, no message
    EXPECT_FALSE(EnableWindow(w, FALSE));
    EXPECT_TRUE(EnableWindow(w, FALSE));
    EXPECT_TRUE(EnableWindow(w, TRUE));
    // Three calls yield two changes, since disabling twice sends nothing the second time. The
    // focus is lost before WM_ENABLE 0 arrives.
    EXPECT_EQ(rec.take(), (Log{"w: WM_KILLFOCUS", "w: WM_ENABLE 0", "w: WM_ENABLE 1"}));
}

TEST_F(Placement, WindowDCCoversTheFrameAndClientDCDoesNot) {
    HWND top = popup("top", 0, 0, 20, 10, 0, "RecBrush");
    HWND framed = child(top, "framed", 2, 2, 8, 6, WS_BORDER, 0, "RecBrush");
    W16PumpMessages();
    HDC wdc = GetWindowDC(framed);
    HDC cdc = GetDC(framed);
    RECT rc;
    GetClipBox(wdc, &rc);
    // The window is 8 wide with a one-pixel border on both sides, which leaves 6 for the client.
    EXPECT_EQ(rc.right, 8);
    GetClipBox(cdc, &rc);
    EXPECT_EQ(rc.right, 6);
    SetPixel(wdc, 0, 0, RGB(255, 0, 0));
    SetPixel(cdc, 0, 0, RGB(0, 0, 255));
    ReleaseDC(framed, wdc);
    ReleaseDC(framed, cdc);
    // Origin 0,0 of the window DC is the child's corner at 2,2; that of the client DC lies one
    // border pixel further in, at 3,3.
    EXPECT_EQ(pixelAt(top, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(pixelAt(top, 3, 3), RGB(0, 0, 255));
}

TEST_F(Placement, ScrollDCMovesPixelsAndReportsTheUncovered) {
    HWND w = popup("w", 0, 0, 10, 4, 0, "RecBrush");
    W16PumpMessages();
    HDC dc = GetDC(w);
    // The red level is the column number, so a pixel tells where it came from after the scroll.
    for (int x = 0; x < 10; ++x) SetPixel(dc, x, 1, RGB(x, 0, 0));
    RECT scroll{0, 0, 10, 4};
    // ScrollDC fills an existing region, so an empty one has to be created first.
    HRGN upd = CreateRectRgn(0, 0, 0, 0);
    RECT ur;
    EXPECT_TRUE(ScrollDC(dc, 2, 0, &scroll, &scroll, upd, &ur));
    ReleaseDC(w, dc);
    // Two columns to the right: column 5 now shows what was in column 3. Columns 0 and 1 are
    // uncovered, and the right edge 2 is exclusive.
    EXPECT_EQ(pixelAt(w, 5, 1), RGB(3, 0, 0));
    EXPECT_EQ(ur.left, 0);
    EXPECT_EQ(ur.right, 2);
    EXPECT_TRUE(PtInRegion(upd, 1, 3));
    EXPECT_FALSE(PtInRegion(upd, 2, 3));
    DeleteObject(upd);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));  // the DC's business, not the window's
}

TEST_F(Placement, DefaultControlColoursAndActivationAnswers) {
    HWND w = popup("w", 0, 0, 10, 10);
    HDC dc = GetDC(w);
    // The default answer sets colours in the DC as well as returning a brush, so the DC must stay
    // held until they have been read.
    LRESULT brush = SendMessage(w, WM_CTLCOLOR, dc, MAKELPARAM(w, CTLCOLOR_STATIC));
    EXPECT_EQ(brush, GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
    ReleaseDC(w, dc);
    EXPECT_EQ(SendMessage(w, WM_MOUSEACTIVATE, w, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)), MA_ACTIVATE);
    EXPECT_EQ(SendMessage(w, WM_COMMAND, 5, 0), 0);  // refused
    EXPECT_EQ(SendMessage(w, WM_QUERYENDSESSION, 0, 0), TRUE);
    MINMAXINFO mmi{};
    EXPECT_EQ(SendMessage(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi)), 0);
}

TEST_F(Placement, MinMaxInfoLimitsTheCreationSize) {
    // WM_GETMINMAXINFO comes before WM_NCCREATE names the window.
    rec.behave["*"] = [](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (msg == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(lp)->ptMaxTrackSize = POINT{40, 30};
        return std::nullopt;
    };
    HWND w = CreateWindow("Rec", "w", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
    RECT rc;
    GetWindowRect(w, &rc);
    // The 100x100 asked for is cut to 40x30. The window sits at the origin, so right and bottom
    // equal its width and height.
    EXPECT_EQ(rc.right, 40);
    EXPECT_EQ(rc.bottom, 30);
}

}  // namespace
}  // namespace usertest

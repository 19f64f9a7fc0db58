// DefWindowProc: the default processing programs rely on.
#include <cstring>

#include "user/internal.h"

namespace w16 {

// Supplies the default answer to window messages. Many cases only start the next step by sending
// or posting another message, so a program can step in between: a press on the close box posts
// WM_SYSCOMMAND, its SC_CLOSE sends WM_CLOSE, and that destroys the window. A press on a window
// scroll bar fills g_bar and installs barTrack, which receives the mouse until the button is
// released. g_altTap carries the state of an Alt tap from one key message to the next. Sent
// messages can destroy the window, hence the WndRef checks after them.
int scrollBarPart(Window* w, bool vertical, int32_t x, int32_t y);
int scrollBarPosAt(Window* w, bool vertical, int32_t x, int32_t y, int32_t grab);
int32_t scrollThumbGrab(Window* w, bool vertical, int32_t x, int32_t y);

namespace {

void setText(Window* w, LPCSTR text) {
    w->text = text ? text : "";
    // Other windows just store the text; the host title and the frame are redone for top-level
    // windows alone.
    if (!w->isTopLevel()) return;
    if (w->host) backend().setTitle(w->host, w->text.c_str());
    if (isDrawable(w)) ncPaint(w);
}

LRESULT ctlColor(HDC dc, int type) {
    // The colours are left in the DC as a side effect, and the returned brush is for the
    // background.
    if (type == CTLCOLOR_SCROLLBAR) {
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        return GetSysColorBrush(COLOR_SCROLLBAR);
    }
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
}

// over: the window the pointer is in (wParam). A parent asked on behalf of
// a child only passes the question up; the pointer's own window picks.
LRESULT setCursorDefault(Window* w, HWND over, int ht, UINT mouseMsg) {
    // Parents are asked before the window decides. A parent that is a child itself and uses this
    // default asks its own parent in turn, so the outermost window gets the first say, and a
    // nonzero answer ends the search.
    if (w->isChild() && w->parent && !w->parent->isDesktop) {
        WndRef ref(w);
        if (sendTo(w->parent, WM_SETCURSOR, over, MAKELPARAM(ht, mouseMsg))) return TRUE;
        // The parent's handler destroyed the window; TRUE ends the matter without touching w
        // again.
        if (!ref.alive()) return TRUE;
    }
    // Here w was asked for one of its descendants. FALSE lets that window go on and choose for
    // itself.
    if (over != w->hwnd) return FALSE;
    switch (ht) {
        case HTCLIENT:
            // Without a class cursor nothing is set, which leaves the choice to the program.
            if (w->cls && w->cls->cursor) {
                SetCursor(w->cls->cursor);
                return TRUE;
            }
            return FALSE;
        case HTERROR:
            // Only a button press beeps; merely moving over the window stays silent.
            if (mouseMsg == WM_LBUTTONDOWN || mouseMsg == WM_RBUTTONDOWN || mouseMsg == WM_MBUTTONDOWN)
                MessageBeep(0);
            return FALSE;
        case HTLEFT: case HTRIGHT: SetCursor(LoadCursor(0, IDC_SIZEWE)); return TRUE;
        case HTTOP: case HTBOTTOM: SetCursor(LoadCursor(0, IDC_SIZENS)); return TRUE;
        case HTTOPLEFT: case HTBOTTOMRIGHT: SetCursor(LoadCursor(0, IDC_SIZENWSE)); return TRUE;
        case HTTOPRIGHT: case HTBOTTOMLEFT: SetCursor(LoadCursor(0, IDC_SIZENESW)); return TRUE;
        default: SetCursor(LoadCursor(0, IDC_ARROW)); return TRUE;
    }
}

// Window scroll bars: a press sends the line/page code at once, the
// thumb is tracked under capture, the release ends with SB_ENDSCROLL.
struct BarTrack {
    HWND hwnd = 0;
    bool vertical = false;
    // Set when the press landed on the thumb. Only then do moves send messages and does the
    // release report a position.
    bool thumb = false;
    // What scrollThumbGrab returned at the press, handed back to scrollBarPosAt on every move.
    int32_t grab = 0;
    // Last position reported; it filters out repeated moves and is the one sent at the release.
    int pos = 0;
} g_bar;

void barTrack(HWND h, UINT msg, int32_t sx, int32_t sy);

void barPress(Window* w, int ht, LPARAM lp) {
    bool vertical = ht == HTVSCROLL;
    IRect wr = windowRectOnScreen(w);
    // The mouse position is in screen coordinates and the bar functions take it relative to the
    // window: with the window's left edge at 100, a press at x 250 becomes 150.
    int32_t x = GET_X_LPARAM(lp) - wr.left, y = GET_Y_LPARAM(lp) - wr.top;
    int part = scrollBarPart(w, vertical, x, y);
    // A negative part means nothing on the bar was hit, so no tracking starts.
    if (part < 0) return;
    UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    g_bar = BarTrack{w->hwnd, vertical, part == SB_THUMBTRACK, 0, 0};
    if (g_bar.thumb) {
        g_bar.grab = scrollThumbGrab(w, vertical, x, y);
        g_bar.pos = vertical ? w->vscroll.pos : w->hscroll.pos;
    } else {
        // The part number doubles as the SB_ code of the message.
        sendTo(w, msg, static_cast<WPARAM>(part), 0);
    }
    SetCapture(w->hwnd);
    setMouseTracker(w->hwnd, barTrack);
}

void barMove(Window* w, int32_t sx, int32_t sy) {
    if (!g_bar.thumb) return;
    IRect wr = windowRectOnScreen(w);
    int pos = scrollBarPosAt(w, g_bar.vertical, sx - wr.left, sy - wr.top, g_bar.grab);
    // Moves that do not change the position send nothing.
    if (pos == g_bar.pos) return;
    g_bar.pos = pos;
    sendTo(w, g_bar.vertical ? WM_VSCROLL : WM_HSCROLL, SB_THUMBTRACK, MAKELPARAM(pos, 0));
}

void barRelease(Window* w) {
    // The state is copied and cleared first, so code run by ReleaseCapture or by the messages
    // below finds no tracking in progress.
    BarTrack t = g_bar;
    g_bar = BarTrack{};
    WndRef ref(w);
    ReleaseCapture();
    UINT msg = t.vertical ? WM_VSCROLL : WM_HSCROLL;
    // A thumb pressed and released without moving reports the position it had at the press.
    if (t.thumb) sendTo(w, msg, SB_THUMBPOSITION, MAKELPARAM(t.pos, 0));
    // The SB_THUMBPOSITION handler may have destroyed the window.
    if (ref.alive()) sendTo(w, msg, SB_ENDSCROLL, 0);
}

// Mouse input while a scroll bar is tracked goes here, not to the program.
void barTrack(HWND h, UINT msg, int32_t sx, int32_t sy) {
    Window* w = wnd(h);
    // Input is dropped once the window is gone or when it is not the one being tracked.
    if (!w || g_bar.hwnd != h) return;
    if (msg == WM_MOUSEMOVE) barMove(w, sx, sy);
    else if (msg == WM_LBUTTONUP) barRelease(w);
}

// Alt (or F10) pressed and released with no key between enters the menu.
bool g_altTap = false;

// Keyboard entry into the menu of the window's top-level window.
void keyMenu(Window* w, int ch) {
    // The tap is used up here, so an Alt release that follows does not open the menu a second
    // time.
    g_altTap = false;
    Window* top = topLevelOf(w);
    // With neither a menu nor a system menu there is nothing to enter.
    if (!top || (!top->menu && !(top->style & WS_SYSMENU))) return;
    SendMessage(top->hwnd, WM_SYSCOMMAND, SC_KEYMENU, ch);
}

}  // namespace

void ncPaintNow(Window* w);

}  // namespace w16

using namespace w16;

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop) return 0;
    switch (msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (cs && cs->lpszName) setText(w, cs->lpszName);
            return TRUE;
        }
        case WM_NCCALCSIZE: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r) return 0;
            // The same RECT is input and output: it arrives as the window rectangle and leaves as
            // the client rectangle.
            IRect c = defaultClientRect(w, IRect{r->left, r->top, r->right, r->bottom});
            *r = RECT{static_cast<int16_t>(c.left), static_cast<int16_t>(c.top),
                      static_cast<int16_t>(c.right), static_cast<int16_t>(c.bottom)};
            return 0;
        }
        case WM_NCHITTEST:
            return ncHitTest(w, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        case WM_NCPAINT:
            ncPaint(w);
            return 0;
        case WM_NCACTIVATE:
            // Stored before the repaint, so the frame is drawn with the new state in place.
            w->ncActive = wParam != 0;
            if (isDrawable(w)) ncPaint(w);
            return TRUE;
        case WM_NCDESTROY:
            w->text.clear();
            // clear alone keeps the capacity; this asks for the buffer to be given back too.
            w->text.shrink_to_fit();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Nothing is drawn, but the pair validates the update region; otherwise WM_PAINT would
            // keep coming.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return eraseWithClassBrush(w, static_cast<HDC>(wParam)) ? 1 : 0;
        case WM_ICONERASEBKGND:
            return eraseWithClassBrush(w, static_cast<HDC>(wParam)) ? 1 : 0;
        case WM_SETTEXT:
            setText(w, reinterpret_cast<LPCSTR>(lParam));
            return TRUE;
        case WM_GETTEXT: {
            auto* buf = reinterpret_cast<char*>(lParam);
            if (!buf || wParam == 0) return 0;
            // wParam counts the terminator: with 5 and the text "Notepad", four characters are
            // copied and 4 is returned. The test for 0 above keeps the subtraction from wrapping
            // around.
            size_t n = std::min<size_t>(w->text.size(), wParam - 1u);
            std::memcpy(buf, w->text.data(), n);
            buf[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_SETFONT:
            w->font = wParam;
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return w->font;
        case WM_SETREDRAW:
            w->redrawOff = wParam == 0;
            layoutChanged();
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are not part of the command, so 0xF063 is handled as 0xF060,
            // SC_CLOSE.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
                case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
                case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
                case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
                case SC_KEYMENU:
                    if (menuHooks().trackKey) menuHooks().trackKey(hwnd, LOWORD(lParam));
                    return 0;
                default: return 0;
            }
        case WM_SETCURSOR:
            // Hit codes are signed: HTERROR is -2 and arrives as 0xFFFE, which would match no case
            // without the cast.
            return setCursorDefault(w, wParam, static_cast<int16_t>(LOWORD(lParam)), HIWORD(lParam));
        case WM_MOUSEACTIVATE:
            if (w->isChild() && w->parent && !w->parent->isDesktop) {
                LRESULT r = sendTo(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                // A nonzero answer from the parent wins over the default below.
                if (r) return r;
            }
            return MA_ACTIVATE;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !w->minimized) {
                HWND f = GetFocus();
                // Focus already on this window or inside it stays put, so activation does not take
                // it away from a child control.
                if (!f || (f != hwnd && !IsChild(hwnd, f))) SetFocus(hwnd);
            }
            return 0;
        case WM_WINDOWPOSCHANGED: {
            auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (!wp) return 0;
            WndRef ref(w);
            // A frame change counts as both a size and a move, because the client area can change
            // while the window rectangle stays the same.
            if (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_FRAMECHANGED)) {
                // Minimized is tested first, so a window with both flags set reports
                // SIZE_MINIMIZED.
                WPARAM type = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
                sendTo(w, WM_SIZE, type, MAKELPARAM(w->client.width(), w->client.height()));
            }
            // The WM_SIZE handler may have destroyed the window.
            if (ref.alive() && (!(wp->flags & SWP_NOMOVE) || (wp->flags & SWP_FRAMECHANGED)))
                sendTo(w, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
            return 0;
        }
        case WM_CTLCOLOR:
            return ctlColor(static_cast<HDC>(wParam), HIWORD(lParam));
        case WM_QUERYENDSESSION:
        case WM_QUERYOPEN:
            return TRUE;
        case WM_CANCELMODE:
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        case WM_NCLBUTTONDOWN:
            switch (static_cast<int16_t>(wParam)) {
                // Posted, not sent, so the command runs after the handling of this press has
                // returned.
                case HTCLOSE: PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam); return 0;
                case HTMINBUTTON: PostMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam); return 0;
                case HTMAXBUTTON:
                    PostMessage(hwnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE, lParam);
                    return 0;
                case HTSYSMENU:
                    if (!w->isChild()) SetActiveWindow(hwnd);
                    if (menuHooks().trackBar && !w->isChild())
                        menuHooks().trackBar(hwnd, w->menu, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
                    return 0;
                case HTMENU:
                    if (menuHooks().trackBar && w->menu)
                        menuHooks().trackBar(hwnd, w->menu, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
                    return 0;
                case HTHSCROLL:
                case HTVSCROLL:
                    barPress(w, static_cast<int16_t>(wParam), lParam);
                    return 0;
                default:
                    if (!w->isChild()) SetActiveWindow(hwnd);
                    return 0;
            }
        case WM_NCLBUTTONDBLCLK:
            // The second of two quick presses arrives as a double-click. On a scroll bar it is
            // treated as a plain press, so fast clicking does not lose every other step.
            if (static_cast<int16_t>(wParam) == HTSYSMENU) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            else if (static_cast<int16_t>(wParam) == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
                PostMessage(hwnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE, lParam);
            else if (static_cast<int16_t>(wParam) == HTHSCROLL || static_cast<int16_t>(wParam) == HTVSCROLL)
                barPress(w, static_cast<int16_t>(wParam), lParam);
            return 0;
        case WM_SYSKEYDOWN:
            // Bit 29 tells that Alt is held. There is no return after posting: F4 goes on to clear
            // g_altTap below, so letting go of Alt does not enter the menu.
            if (wParam == VK_F4 && (lParam & (1L << 29)) && !w->isChild())
                PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            // Any key other than Alt ends the tap. Bit 30 is set on auto-repeat, so only the first
            // Alt press arms it, and holding Alt down cannot arm it again after another key.
            if (wParam == VK_F10) keyMenu(w, 0);
            else if (wParam != VK_MENU) g_altTap = false;
            else if (!(lParam & (1L << 30))) g_altTap = true;
            return 0;
        case WM_SYSKEYUP:
            if (wParam == VK_MENU && g_altTap) keyMenu(w, 0);
            return 0;
        case WM_SYSCHAR:
            // Alt with a character passes that character on to the menu; control characters below
            // the space are ignored.
            if ((lParam & (1L << 29)) && wParam >= ' ') keyMenu(w, static_cast<int>(wParam));
            return 0;
        case WM_KEYDOWN:
            g_altTap = false;
            return 0;
        case WM_SHOWWINDOW:
        case WM_WINDOWPOSCHANGING:
        case WM_GETMINMAXINFO:
        case WM_COMMAND:
        case WM_DESTROY:
        case WM_CREATE:
        default:
            return 0;
    }
}

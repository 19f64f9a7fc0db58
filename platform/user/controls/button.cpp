// The BUTTON class: push buttons, check boxes, radio buttons, group boxes
// and owner-drawn buttons.
//
// State lives in the window's extra bytes: word 0 the BM_GETSTATE bits,
// word 2 what is tracking a press (the mouse under capture, the space bar).
// Press and focus changes are drawn at once through a window DC; owner-
// drawn buttons get a WM_DRAWITEM for each (ODA_SELECT, ODA_FOCUS) and for
// every paint (ODA_DRAWENTIRE).
#include <algorithm>

#include "user/controls/controls.h"

namespace w16 {
namespace {

// Turns mouse, keyboard and BM_ messages into press, focus and check state and shows the result.
// buttonCommon handles the messages; the look passed to it supplies the painter and, optionally,
// the kind, so another class can share the behaviour. setPushed and setCheck store the new state
// first and then repaint through look.paint, because painters read the state from the window. A
// press sets a track bit and ends either in click, which updates the automatic kinds before
// telling the parent, or in endTracking, which drops it without a notification.
constexpr int kState = 0;
constexpr int kTrack = 2;
constexpr WORD kTrackMouse = 1, kTrackSpace = 2;

UINT kindOf(HWND h) { return static_cast<UINT>(GetWindowLong(h, GWL_STYLE) & 0x0F); }
// Behaviour asks here, while the painters in this file use kindOf. With a null callback both give
// the same answer.
UINT kindFor(HWND h, const ButtonLook& look) { return look.kind ? look.kind(h) : kindOf(h); }
WORD state(HWND h) { return GetWindowWord(h, kState); }
void setState(HWND h, WORD s) { SetWindowWord(h, kState, s); }
WORD track(HWND h) { return GetWindowWord(h, kTrack); }
void setTrack(HWND h, WORD t) { SetWindowWord(h, kTrack, t); }

bool isPushLike(UINT kind) {
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW ||
           kind == BS_USERBUTTON;
}
bool isCheck(UINT kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool isRadio(UINT kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

std::string textOf(HWND h) {
    int n = GetWindowTextLength(h);
    // One character more than the text, for the terminating zero; the resize below drops it so
    // that empty() judges the text alone.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetWindowText(h, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

// Hands the drawing to the parent, translating the stored bits to ODS_ flags. The structure can
// live on the stack because SendMessage returns after the parent has handled it. Without a parent
// nothing is drawn.
void ownerDraw(HWND h, HDC dc, UINT action) {
    WORD s = state(h);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    dis.itemID = 0;
    dis.itemAction = action;
    dis.itemState = ((s & BST_PUSHED) ? ODS_SELECTED : 0) | ((s & BST_FOCUS) ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
    dis.hwndItem = h;
    dis.hDC = dc;
    GetClientRect(h, &dis.rcItem);
    if (HWND parent = GetParent(h)) SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID),
                                                reinterpret_cast<LPARAM>(&dis));
}

void drawPush(HWND h, HDC dc, const RECT& rc, WORD s, bool enabled) {
    // Comes first because the parent may set DC colours while answering; the caption colour set
    // further down then wins. This fill is also what shows at the corner pixels the face leaves
    // out.
    HBRUSH bg = controlColors(h, dc, CTLCOLOR_BTN);
    FillRect(dc, &rc, bg);
    const bool pressed = (s & BST_PUSHED) != 0;
    const bool isDefault = kindOf(h) == BS_DEFPUSHBUTTON;
    drawPushFace(dc, rc, pressed, isDefault);
    // Frame plus two pixels of bevel: the caption area starts 3 pixels in, or 4 on a default
    // button.
    const int inset = (isDefault ? 2 : 1) + 2;
    RECT text{int16_t(rc.left + inset), int16_t(rc.top + inset), int16_t(rc.right - inset),
              int16_t(rc.bottom - inset)};
    if (pressed) OffsetRect(&text, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    std::string t = textOf(h);
    RECT box = drawCaption(dc, t.c_str(), text, !enabled, DT_CENTER);
    if ((s & BST_FOCUS) && !t.empty()) {
        InflateRect(&box, 2, 1);
        RECT in;
        // Clipped to the caption area, so a long caption cannot push the focus outline onto the
        // frame.
        if (IntersectRect(&in, &box, &text)) DrawFocusRect(dc, &in);
    }
}

void drawMark(HDC dc, const RECT& b, UINT kind, WORD s) {
    const COLORREF ink = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF paper = (s & BST_PUSHED) ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
    // The low two bits hold the check value: 0 clear, 1 checked, 2 indeterminate.
    const int check = s & 3;
    if (isRadio(kind)) {
        HPEN pen = CreatePen(PS_SOLID, 1, ink);
        HBRUSH br = CreateSolidBrush(paper);
        HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, br);
        Ellipse(dc, b.left, b.top, b.right, b.bottom);
        if (check) {
            HBRUSH dot = CreateSolidBrush(ink);
            SelectObject(dc, dot);
            Ellipse(dc, b.left + 3, b.top + 3, b.right - 3, b.bottom - 3);
            // A GDI object must not be deleted while selected, so br goes back into the DC before
            // dot is freed. The pen and brush below follow the same order.
            SelectObject(dc, br);
            DeleteObject(dot);
        }
        SelectObject(dc, op);
        SelectObject(dc, ob);
        DeleteObject(pen);
        DeleteObject(br);
        return;
    }
    fillSolid(dc, b, check == BST_INDETERMINATE ? GetSysColor(COLOR_BTNFACE) : paper);
    frameSolid(dc, b, ink);
    if (check == BST_CHECKED) {
        // A cross from corner to corner, two pixels wide.
        int n = b.right - b.left;
        // In the 13-pixel box i runs from 1 to 11, inside the frame. Row i gets x = i and 12 - i,
        // then i + 1 and 11 - i; the inner test drops that second pair in row 11, where it would
        // hit the frame at 12 and 0.
        for (int i = 1; i < n - 1; ++i) {
            SetPixel(dc, b.left + i, b.top + i, ink);
            SetPixel(dc, b.right - 1 - i, b.top + i, ink);
            if (i + 1 < n - 1) {
                SetPixel(dc, b.left + i + 1, b.top + i, ink);
                SetPixel(dc, b.right - 2 - i, b.top + i, ink);
            }
        }
    }
}

void drawCheckOrRadio(HWND h, HDC dc, const RECT& rc, WORD s, bool enabled) {
    HBRUSH bg = controlColors(h, dc, CTLCOLOR_BTN);
    FillRect(dc, &rc, bg);
    const UINT kind = kindOf(h);
    const bool leftText = (GetWindowLong(h, GWL_STYLE) & BS_LEFTTEXT) != 0;
    const int n = 13;
    // Centred by height: in a control 21 pixels high the mark starts (21 - 13) / 2 = 4 pixels
    // down.
    int y = rc.top + ((rc.bottom - rc.top) - n) / 2;
    int x = leftText ? rc.right - n : rc.left;
    RECT mark{int16_t(x), int16_t(y), int16_t(x + n), int16_t(y + n)};
    drawMark(dc, mark, kind, s);
    RECT text = rc;
    if (leftText) text.right = static_cast<int16_t>(mark.left - 4);
    else text.left = static_cast<int16_t>(mark.right + 4);
    COLORREF oldText = 0;
    // Disabled text is greyed by colour here, not embossed, hence the false given to drawCaption.
    // It must follow controlColors, which may change the text colour.
    if (!enabled) oldText = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    std::string t = textOf(h);
    RECT box = drawCaption(dc, t.c_str(), text, false, leftText ? DT_RIGHT : DT_LEFT);
    if (!enabled) SetTextColor(dc, oldText);
    if ((s & BST_FOCUS) && !t.empty()) {
        InflateRect(&box, 1, 1);
        RECT in;
        if (IntersectRect(&in, &box, &rc)) DrawFocusRect(dc, &in);
    }
}

// Paints the frame and the caption strip but leaves the interior alone, so controls lying inside
// the box are not filled over.
void drawGroup(HWND h, HDC dc, const RECT& rc, bool enabled) {
    HBRUSH bg = controlColors(h, dc, CTLCOLOR_BTN);
    std::string t = textOf(h);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The top line runs through the middle of the caption: 8 pixels down for a font 16 pixels
    // high.
    int mid = rc.top + tm.tmHeight / 2;
    RECT frame{rc.left, int16_t(mid), rc.right, rc.bottom};
    frameSolid(dc, frame, GetSysColor(COLOR_WINDOWFRAME));
    if (t.empty()) return;
    RECT text{int16_t(rc.left + 8), rc.top, int16_t(rc.right - 8), int16_t(rc.top + tm.tmHeight)};
    RECT calc = text;
    DrawText(dc, t.c_str(), -1, &calc, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    calc.left = static_cast<int16_t>(calc.left - 2);
    // Measuring can widen calc beyond the text area. The limit ends the gap 6 pixels before the
    // right edge, so the frame keeps its corner.
    calc.right = static_cast<int16_t>(std::min<int>(calc.right + 2, rc.right - 6));
    // Cuts the gap into the top line, so it has to come after the frame and before the caption.
    FillRect(dc, &calc, bg);
    COLORREF oldText = 0;
    if (!enabled) oldText = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    drawCaption(dc, t.c_str(), text, false, DT_LEFT);
    if (!enabled) SetTextColor(dc, oldText);
}

void paintButton(HWND h, HDC dc, UINT action) {
    const UINT kind = kindOf(h);
    if (kind == BS_OWNERDRAW) {
        ownerDraw(h, dc, action);
        return;
    }
    RECT rc;
    GetClientRect(h, &rc);
    // Selected before any drawing because the caption and group box code measure with the DC's
    // font.
    HGDIOBJ oldFont = SelectObject(dc, controlFont(h));
    const WORD s = state(h);
    const bool enabled = IsWindowEnabled(h) != 0;
    if (kind == BS_GROUPBOX) drawGroup(h, dc, rc, enabled);
    else if (isCheck(kind) || isRadio(kind)) drawCheckOrRadio(h, dc, rc, s, enabled);
    else drawPush(h, dc, rc, s, enabled);
    SelectObject(dc, oldFont);
}

void redraw(HWND h, const ButtonLook& look, UINT action) {
    // The state is already stored, so a hidden button shows it at its next WM_PAINT.
    if (!IsWindowVisible(h)) return;
    HDC dc = GetDC(h);
    if (!dc) return;
    look.paint(h, dc, action);
    ReleaseDC(h, dc);
}

void setPushed(HWND h, const ButtonLook& look, bool pushed) {
    WORD s = state(h);
    // Without a change nothing is drawn. This keeps mouse moves during a press from repainting,
    // and gives an owner-drawn button one ODA_SELECT per real change.
    if (((s & BST_PUSHED) != 0) == pushed) return;
    setState(h, static_cast<WORD>(pushed ? (s | BST_PUSHED) : (s & ~BST_PUSHED)));
    redraw(h, look, ODA_SELECT);
}

void setCheck(HWND h, const ButtonLook& look, int check) {
    WORD s = state(h);
    // Swaps the two check bits and keeps the press and focus bits.
    WORD n = static_cast<WORD>((s & ~3) | (check & 3));
    if (n == s) return;
    setState(h, n);
    redraw(h, look, ODA_SELECT);
}

// Auto radio buttons of the same group (between WS_GROUP siblings) are
// cleared when one is clicked.
void clearGroup(HWND h, const ButtonLook& look) {
    HWND first = h;
    // Walks back to the nearest control with WS_GROUP, h itself included, or to the first sibling
    // when none has it.
    while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev) break;
        first = prev;
    }
    for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The next WS_GROUP control opens another group; first is exempt because it usually
        // carries the style itself.
        if (c != first && (GetWindowLong(c, GWL_STYLE) & WS_GROUP)) break;
        // The class must match because kindFor reads c through h's look, which need not fit other
        // classes.
        if (c != h && GetClassWord(c, GCW_ATOM) == GetClassWord(h, GCW_ATOM) &&
            kindFor(c, look) == BS_AUTORADIOBUTTON)
            SendMessage(c, BM_SETCHECK, 0, 0);
    }
}

// Settles the check state first and notifies last, so a parent that reads it while handling
// BN_CLICKED sees the new value. Nothing uses h after that message, as the parent may destroy the
// window.
void click(HWND h, const ButtonLook& look) {
    const UINT kind = kindFor(h, look);
    const int check = state(h) & 3;
    // Two states flip; the three-state kind goes 0, 1, 2 and back, as (2 + 1) % 3 is 0. Plain
    // check boxes and radio buttons are left for the parent to change.
    if (kind == BS_AUTOCHECKBOX) setCheck(h, look, check ? 0 : 1);
    else if (kind == BS_AUTO3STATE) setCheck(h, look, (check + 1) % 3);
    else if (kind == BS_AUTORADIOBUTTON) {
        setCheck(h, look, 1);
        clearGroup(h, look);
    }
    if (HWND parent = GetParent(h))
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(h)), MAKELPARAM(h, BN_CLICKED));
}

void endTracking(HWND h, const ButtonLook& look) {
    WORD t = track(h);
    if (!t) return;
    // Cleared before the release and the repaint, so messages they cause find no press in
    // progress.
    setTrack(h, 0);
    // Capture may have passed to another window meanwhile, and that one must keep it.
    if ((t & kTrackMouse) && GetCapture() == h) ReleaseCapture();
    setPushed(h, look, false);
}

}  // namespace

LRESULT buttonCommon(HWND h, UINT msg, WPARAM wp, LPARAM lp, const ButtonLook& look) {
    const UINT kind = kindFor(h, look);
    switch (msg) {
        case WM_NCCREATE:
            // The class is registered without a cursor; the first window created sets the arrow
            // for the whole class.
            if (!GetClassWord(h, GCW_HCURSOR)) SetClassWord(h, GCW_HCURSOR, LoadCursor(0, IDC_ARROW));
            return DefWindowProc(h, msg, wp, lp);
        case WM_NCHITTEST:
            // Lets the mouse reach what lies beneath the group box, such as the controls it
            // surrounds.
            if (kind == BS_GROUPBOX) return HTTRANSPARENT;
            return DefWindowProc(h, msg, wp, lp);
        case WM_GETDLGCODE:
            if (kind == BS_GROUPBOX) return DLGC_STATIC;
            if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (kind == BS_PUSHBUTTON || kind == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (isRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            return DLGC_BUTTON;
        case WM_ERASEBKGND:
            // Claims the erase as done; the painters fill the background they need, which avoids a
            // flash before the paint.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            look.paint(h, dc, ODA_DRAWENTIRE);
            EndPaint(h, &ps);
            return 0;
        }
        case WM_SETTEXT: {
            LRESULT r = DefWindowProc(h, msg, wp, lp);
            InvalidateRect(h, nullptr, FALSE);
            return r;
        }
        case WM_ENABLE:
            if (!wp) endTracking(h, look);
            InvalidateRect(h, nullptr, FALSE);
            return 0;
        case WM_SETFOCUS:
            setState(h, static_cast<WORD>(state(h) | BST_FOCUS));
            redraw(h, look, ODA_FOCUS);
            return 0;
        case WM_KILLFOCUS:
            setState(h, static_cast<WORD>(state(h) & ~BST_FOCUS));
            // The key-up of a held space bar would go to the new focus window, so the press is
            // dropped here.
            endTracking(h, look);
            redraw(h, look, ODA_FOCUS);
            return 0;
        case WM_CANCELMODE:
            endTracking(h, look);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (kind == BS_GROUPBOX) return 0;
            if (GetFocus() != h) SetFocus(h);
            // Focus handlers run inside SetFocus and may have destroyed this window.
            if (!IsWindow(h)) return 0;
            SetCapture(h);
            setTrack(h, static_cast<WORD>(track(h) | kTrackMouse));
            setPushed(h, look, true);
            return 0;
        case WM_MOUSEMOVE:
            if (track(h) & kTrackMouse) {
                RECT rc;
                GetClientRect(h, &rc);
                // Sliding off raises the button without ending the press, and sliding back lowers
                // it again.
                setPushed(h, look, PtInRect(&rc, POINT{int16_t(GET_X_LPARAM(lp)), int16_t(GET_Y_LPARAM(lp))}) != 0);
            }
            return 0;
        case WM_LBUTTONUP:
            if (track(h) & kTrackMouse) {
                setTrack(h, static_cast<WORD>(track(h) & ~kTrackMouse));
                if (GetCapture() == h) ReleaseCapture();
                RECT rc;
                GetClientRect(h, &rc);
                bool inside = PtInRect(&rc, POINT{int16_t(GET_X_LPARAM(lp)), int16_t(GET_Y_LPARAM(lp))}) != 0;
                // Read before setPushed clears the bit; click needs the button to have been down.
                bool was = (state(h) & BST_PUSHED) != 0;
                // A space bar still held keeps the button down after the mouse lets go.
                if (!(track(h) & kTrackSpace)) setPushed(h, look, false);
                if (was && inside) click(h, look);
            }
            return 0;
        case WM_KEYDOWN:
            if (kind == BS_GROUPBOX) return 0;
            if (wp == VK_SPACE) {
                // A held key repeats WM_KEYDOWN; the track bit lets the first one alone start the
                // press.
                if (!(track(h) & kTrackSpace)) {
                    setTrack(h, static_cast<WORD>(track(h) | kTrackSpace));
                    setPushed(h, look, true);
                }
                return 0;
            }
            if (wp == VK_RETURN && isPushLike(kind)) {
                click(h, look);
                return 0;
            }
            return DefWindowProc(h, msg, wp, lp);
        case WM_KEYUP:
            if (wp == VK_SPACE && (track(h) & kTrackSpace)) {
                setTrack(h, static_cast<WORD>(track(h) & ~kTrackSpace));
                bool was = (state(h) & BST_PUSHED) != 0;
                if (!(track(h) & kTrackMouse)) setPushed(h, look, false);
                if (was) click(h, look);
                return 0;
            }
            return DefWindowProc(h, msg, wp, lp);
        case WM_CHAR:
            return 0;
        case BM_GETCHECK:
            return state(h) & 3;
        case BM_SETCHECK:
            if (isCheck(kind) || isRadio(kind)) {
                int c = static_cast<int>(wp);
                // Two-state kinds take larger values as checked: 2 becomes 1.
                if (kind != BS_3STATE && kind != BS_AUTO3STATE && c > 1) c = 1;
                setCheck(h, look, c);
            }
            return 0;
        case BM_GETSTATE:
            return state(h);
        case BM_SETSTATE:
            setPushed(h, look, wp != 0);
            return 0;
        case BM_SETSTYLE: {
            DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
            // The kind sits in the low style word, which is replaced; the WS_ bits in the high
            // word stay.
            SetWindowLong(h, GWL_STYLE, static_cast<LONG>((style & 0xFFFF0000u) | wp));
            if (LOWORD(lp)) InvalidateRect(h, nullptr, FALSE);
            return 0;
        }
        default:
            return DefWindowProc(h, msg, wp, lp);
    }
}

LRESULT buttonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    static const ButtonLook look{paintButton, nullptr};
    return buttonCommon(h, msg, wp, lp, look);
}

}  // namespace w16

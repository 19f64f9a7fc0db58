// Message boxes: a modal popup with an icon, the text (a STATIC child with
// id 0xFFFF) and a row of buttons with the IDOK… ids, run by its own
// message loop while the owner is disabled.
//
// Keys in the box: Enter clicks the focused button, Escape means Cancel
// (or the only button), Tab and the arrows move between the buttons, and
// a button's mnemonic letter clicks it. The focused button is drawn as the
// default one.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "user/controls/controls.h"
#include "user/internal.h"

namespace w16 {
namespace {

constexpr const char* kBoxClass = "W16MessageBox";
constexpr int kTextId = 0xFFFF;

struct Button {
    int id;
    const char* text;
};

// State of one running box. It lives on the stack of runMessageBox, which puts its address into
// boxes() and takes it out before returning; boxProc finds it there by window handle. Several can
// be listed at once when a message dispatched by one box opens another.
struct Box {
    HWND hwnd = 0;
    BoxLook look = BoxLook::Plain;
    HICON icon = 0;
    int iconX = 0, iconY = 0;
    std::vector<HWND> buttons;
    // The button that wears the default frame. Enter clicks this one, and the box hands the focus
    // back to it when it is activated again.
    HWND focus = 0;
    int escapeId = 0;  // 0: Escape does nothing
    int result = 0;
    bool done = false;
};

std::vector<Box*>& boxes() {
    static auto* v = new std::vector<Box*>;
    return *v;
}

// The hwnd field stays 0 until CreateWindowEx has returned, so messages sent while the box is
// being created find no Box and boxProc passes them to DefWindowProc.
Box* boxOf(HWND h) {
    for (Box* b : boxes())
        if (b->hwnd == h) return b;
    return nullptr;
}

W16MSGBOXHOOK g_hook = nullptr;

// The list is never empty: an unknown type falls back to a single OK. runMessageBox relies on this
// when it computes buttons.size() - 1.
std::vector<Button> buttonsFor(UINT type) {
    switch (type) {
        case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        default: return {{IDOK, "OK"}};
    }
}

// A null result means no icon, and layOut then reserves no space for one.
LPCSTR iconFor(UINT flags) {
    switch (flags & MB_ICONMASK) {
        case MB_ICONHAND: return IDI_HAND;
        case MB_ICONQUESTION: return IDI_QUESTION;
        case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
        case MB_ICONASTERISK: return IDI_ASTERISK;
        default: return nullptr;
    }
}

// Must pick the same system colour as backBrush. This one goes behind the glyphs of the text, the
// brush fills the area around them, and a difference would show as patches.
COLORREF backColor(const Box& b) {
    return GetSysColor(b.look == BoxLook::Custom ? COLOR_BTNFACE : COLOR_WINDOW);
}
HBRUSH backBrush(const Box& b) {
    return GetSysColorBrush(b.look == BoxLook::Custom ? COLOR_BTNFACE : COLOR_WINDOW);
}

// Only records the answer. The window stays until the loop in runMessageBox sees done and destroys
// it, so this may be called from inside boxProc.
void end(Box& b, int id) {
    b.result = id;
    b.done = true;
}

int buttonIndex(const Box& b, HWND h) {
    for (size_t i = 0; i < b.buttons.size(); ++i)
        if (b.buttons[i] == h) return static_cast<int>(i);
    return -1;
}

// The focused button wears the default frame.
void followFocus(Box& b) {
    HWND f = GetFocus();
    // Focus on something that is not one of the buttons changes nothing: the last button keeps the
    // frame, and Enter still has a target.
    if (buttonIndex(b, f) < 0 || f == b.focus) return;
    if (IsWindow(b.focus)) SendMessage(b.focus, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessage(f, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    b.focus = f;
}

// Goes through WM_COMMAND like a mouse click, with the handle in the low word and the code in the
// high word of lParam, as boxProc unpacks them. SendMessage is synchronous, so the result is set
// on return.
void clickButton(Box& b, HWND btn) {
    SendMessage(b.hwnd, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(btn)), MAKELPARAM(btn, BN_CLICKED));
}

// Keys for the box; true when the message was used up here.
bool boxKey(Box& b, const MSG& m) {
    if (m.message == WM_KEYDOWN) {
        int at = buttonIndex(b, b.focus);
        int n = static_cast<int>(b.buttons.size());
        switch (m.wParam) {
            case VK_RETURN:
                if (at >= 0) clickButton(b, b.buttons[static_cast<size_t>(at)]);
                return true;
            case VK_ESCAPE:
                // With Yes/No or Abort/Retry/Ignore escapeId is 0; the key is still used up but
                // the box stays open.
                if (b.escapeId) end(b, b.escapeId);
                return true;
            case VK_TAB:
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN: {
                bool back = m.wParam == VK_LEFT || m.wParam == VK_UP ||
                            (m.wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
                if (n == 0) return true;
                // Adding n - 1 modulo n is a step back without a negative value. With three
                // buttons, back from 0 gives (0 + 2) % 3 = 2, and forward from 2 gives 3 % 3 = 0.
                int next = ((at < 0 ? 0 : at) + (back ? n - 1 : 1)) % n;
                SetFocus(b.buttons[static_cast<size_t>(next)]);
                // The message loop skips its own followFocus for keys used up here, so the frame
                // has to be moved now.
                followFocus(b);
                return true;
            }
            default:
                return false;
        }
    }
    if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
        int ch = std::tolower(static_cast<int>(m.wParam & 0xFF));
        for (HWND btn : b.buttons) {
            char text[32];
            GetWindowText(btn, text, sizeof text);
            if (ch && mnemonicOf(text) == ch) {
                clickButton(b, btn);
                return true;
            }
        }
        // An unmatched WM_SYSCHAR is reported as unused and gets dispatched as usual.
        return m.message == WM_CHAR;  // no beeps from the buttons for other letters
    }
    return false;
}

LRESULT boxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Box* b = boxOf(h);
    if (!b) return DefWindowProc(h, msg, wp, lp);
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT rc;
            GetClientRect(h, &rc);
            FillRect(static_cast<HDC>(wp), &rc, backBrush(*b));
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            // The icon is no child window, so it has to be drawn again on each WM_PAINT.
            if (b->icon) DrawIcon(dc, b->iconX, b->iconY, b->icon);
            EndPaint(h, &ps);
            return 0;
        }
        case WM_CTLCOLOR:
            SetBkColor(static_cast<HDC>(wp), backColor(*b));
            SetTextColor(static_cast<HDC>(wp), GetSysColor(COLOR_WINDOWTEXT));
            // The returned brush is what the child control paints its background with, so the text
            // blends into the box.
            return backBrush(*b);
        case WM_COMMAND:
            // The wParam is the control id, which is also the IDOK-style value the box returns.
            // The sender must be one of the box's own buttons; notifications from the text control
            // are ignored.
            if (HIWORD(lp) == BN_CLICKED && buttonIndex(*b, static_cast<HWND>(LOWORD(lp))) >= 0) end(*b, wp);
            return 0;
        case WM_CLOSE:
            // Without an escapeId the request is dropped. It never reaches DefWindowProc, which
            // would destroy the window without an answer.
            if (b->escapeId) end(*b, b->escapeId);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wp) != WA_INACTIVE && IsWindow(b->focus)) {
                SetFocus(b->focus);
                return 0;
            }
            return DefWindowProc(h, msg, wp, lp);
        default:
            return DefWindowProc(h, msg, wp, lp);
    }
}

// Positions and sizes in client coordinates of the box, worked out before the window exists
// because its size depends on them.
struct Layout {
    int clientW = 0, clientH = 0;
    RECT text{};
    int iconX = 0, iconY = 0;
    int buttonW = 0, buttonH = 0, buttonsX = 0, buttonsY = 0, gap = 0;
};

// Measures the text and the button captions in the system font on a memory DC, puts icon and text
// side by side and centres the button row below them.
Layout layOut(LPCSTR text, bool icon, const std::vector<Button>& buttons, BoxLook look) {
    Layout l;
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const int margin = look == BoxLook::Custom ? 16 : 12;
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    // Half the screen width, held between 200 and 440: a 640 pixel screen gives 320, a 1024 pixel
    // one gives 440 instead of 512.
    const int limit = std::clamp(screenW / 2, 200, 440);
    // Lines that fit keep their own width; longer text wraps at the limit.
    RECT calc{0, 0, int16_t(limit), 0};
    DrawText(dc, text, -1, &calc, DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
    if (calc.right - calc.left > limit) {
        calc = RECT{0, 0, int16_t(limit), 0};
        DrawText(dc, text, -1, &calc, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    }
    // The height is at least one text line, so an empty text still leaves a sensible box.
    const int tw = calc.right - calc.left, th = std::max<int>(calc.bottom - calc.top, tm.tmHeight);
    const int iconSize = icon ? GetSystemMetrics(SM_CXICON) : 0;
    const int textX = margin + (icon ? iconSize + 16 : 0);
    const int contentH = std::max(th, iconSize);
    // The lower of icon and text is centred against the higher. With margin 12, a 32 pixel icon
    // and 16 pixel text, textY is 12 + (32 - 16) / 2 = 20 and iconY is 12.
    int textY = margin + (contentH - th) / 2;
    l.iconX = margin;
    l.iconY = margin + (contentH - iconSize) / 2;

    int widest = 0;
    for (const Button& b : buttons) {
        RECT r{0, 0, 0, 0};
        DrawText(dc, b.text, -1, &r, DT_SINGLELINE | DT_CALCRECT);
        widest = std::max<int>(widest, r.right - r.left);
    }
    if (look == BoxLook::Custom) {
        l.buttonW = std::max(widest + 16 + 6 + 24, 88);
        l.buttonH = std::max<int>(tm.tmHeight + 14, 32);
        l.gap = 12;
    } else {
        // The buttons share one width, taken from the widest caption: 20 pixels would give 44,
        // which is raised to 76.
        l.buttonW = std::max(widest + 24, 76);
        l.buttonH = std::max<int>(tm.tmHeight + 10, 26);
        l.gap = 10;
    }
    const int n = static_cast<int>(buttons.size());
    const int rowW = n * l.buttonW + (n - 1) * l.gap;
    // The widest of three demands wins: icon with text, the button row, or 180. Three plain
    // buttons of 76 need 3 * 76 + 2 * 10 + 24 = 272.
    l.clientW = std::max({textX + tw + margin, rowW + 2 * margin, 180});
    l.buttonsX = (l.clientW - rowW) / 2;
    l.buttonsY = margin + contentH + (look == BoxLook::Custom ? 18 : 14);
    l.clientH = l.buttonsY + l.buttonH + margin;
    l.text = RECT{int16_t(textX), int16_t(textY), int16_t(textX + tw + 1), int16_t(textY + th)};
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    return l;
}

// Climbs from a child window to the first window without WS_CHILD, since disabling only a child
// would leave the rest of its window usable. Returns 0 for no owner or a dead one.
HWND topLevelOwner(HWND owner) {
    HWND t = owner;
    while (t && (GetWindowLong(t, GWL_STYLE) & WS_CHILD)) t = GetParent(t);
    return IsWindow(t) ? t : 0;
}

BOOL CALLBACK collectEnabled(HWND h, LPARAM data) {
    auto* v = reinterpret_cast<std::vector<HWND>*>(data);
    // Windows that are already disabled are left out, so they are not enabled by mistake when the
    // box closes.
    if (IsWindowEnabled(h) && IsWindowVisible(h)) v->push_back(h);
    return TRUE;
}

}  // namespace

void registerMessageBoxClass() {
    WNDCLASS wc{};
    wc.lpfnWndProc = boxProc;
    wc.lpszClassName = kBoxClass;
    // CS_SAVEBITS asks for the pixels under the box to be kept, so that closing it need not
    // repaint the windows below.
    wc.style = CS_SAVEBITS;
    registerSystemClass(wc);
}

W16MSGBOXHOOK messageBoxHook() { return g_hook; }

int runMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags, BoxLook look) {
    // A hook replaces the box entirely. It gets the arguments as they came, including null text or
    // caption, and look is not passed on.
    if (g_hook) return g_hook(owner, text, caption, flags);
    if (!text) text = "";
    if (!caption) caption = "Error";
    registerControlClasses();

    const std::vector<Button> buttons = buttonsFor(flags & MB_TYPEMASK);
    LPCSTR iconName = iconFor(flags);
    const Layout l = layOut(text, iconName != nullptr, buttons, look);

    HWND top = topLevelOwner(owner);
    const HWND prevFocus = GetFocus();
    // Who is disabled while the box is up: the owner, or with a task-modal
    // box and no owner every window of the program.
    std::vector<HWND> disabled;
    if (top) {
        // An owner that was disabled beforehand is not recorded and therefore stays disabled
        // afterwards.
        if (IsWindowEnabled(top)) disabled.push_back(top);
    } else if (flags & MB_TASKMODAL) {
        EnumWindows(collectEnabled, reinterpret_cast<LPARAM>(&disabled));
    }

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | ((flags & MB_SYSTEMMODAL) ? WS_EX_TOPMOST : 0);
    RECT frame{0, 0, int16_t(l.clientW), int16_t(l.clientH)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    RECT around{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN)), int16_t(GetSystemMetrics(SM_CYSCREEN))};
    if (top && IsWindowVisible(top)) GetWindowRect(top, &around);
    int x = (around.left + around.right - w) / 2, y = (around.top + around.bottom - h) / 2;
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    // A box larger than the screen thus starts at 0 and shows its top left corner.
    x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - w));
    y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - h));

    Box box;
    box.look = look;
    box.icon = iconName ? LoadIcon(0, iconName) : 0;
    box.iconX = l.iconX;
    box.iconY = l.iconY;
    for (const Button& b : buttons)
        if (b.id == IDCANCEL) box.escapeId = IDCANCEL;
    if (!box.escapeId && buttons.size() == 1) box.escapeId = buttons[0].id;
    boxes().push_back(&box);
    // Has to run exactly once on each way out, because the list holds the address of a local
    // variable and erase needs an element that is really there.
    auto forget = [&box] { boxes().erase(std::find(boxes().begin(), boxes().end(), &box)); };

    HWND hb = CreateWindowEx(exStyle, kBoxClass, caption, style, x, y, w, h, top, 0, 0, nullptr);
    if (!hb) {
        forget();
        // No window has been disabled up to this point, so there is nothing to undo.
        return 0;
    }
    // From here on boxProc recognises the box. This comes before the children are created so that
    // their messages to the parent are handled.
    box.hwnd = hb;
    CreateWindow("STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, l.text.left, l.text.top,
                 l.text.right - l.text.left, l.text.bottom - l.text.top, hb,
                 static_cast<HMENU>(kTextId), 0, nullptr);
    // The default button bits form an index: MB_DEFBUTTON3 gives 2, which is cut to 1 when there
    // are only OK and Cancel.
    size_t def = std::min<size_t>((flags & MB_DEFMASK) >> 8, buttons.size() - 1);
    const char* btnClass = look == BoxLook::Custom ? BUTTON_CLASS : "BUTTON";
    for (size_t i = 0; i < buttons.size(); ++i) {
        DWORD bs = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (i == 0) bs |= WS_GROUP;
        HWND btn = CreateWindow(btnClass, buttons[i].text, bs,
                                l.buttonsX + static_cast<int>(i) * (l.buttonW + l.gap), l.buttonsY,
                                l.buttonW, l.buttonH, hb, static_cast<HMENU>(buttons[i].id), 0, nullptr);
        box.buttons.push_back(btn);
    }
    box.focus = box.buttons[def];

    for (HWND d : disabled) EnableWindow(d, FALSE);
    MessageBeep(flags & MB_ICONMASK);
    ShowWindow(hb, SW_SHOW);
    SetActiveWindow(hb);
    if (IsWindow(box.focus)) SetFocus(box.focus);

    bool quit = false;
    int quitCode = 0;
    // Messages for the whole program are fetched here, so other windows keep painting. The loop
    // also ends when something else destroys the box.
    while (!box.done && IsWindow(hb)) {
        MSG m;
        if (!GetMessage(&m, 0, 0, 0)) {
            // The program is ending: the box goes, the quit stays for the
            // program's own loop.
            quit = true;
            // The exit code is 16 bits wide; the cast through int16_t keeps its sign, so 0xFFFF
            // becomes -1.
            quitCode = static_cast<int>(static_cast<int16_t>(m.wParam));
            box.result = box.escapeId ? box.escapeId : buttons[def].id;
            break;
        }
        // Keys are offered to the box before translation. One that is used up is neither
        // translated nor dispatched, so no WM_CHAR follows it.
        if ((m.hwnd == hb || IsChild(hb, m.hwnd)) && boxKey(box, m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
        // A mouse click or the program may have moved the focus while the message was handled.
        if (IsWindow(hb)) followFocus(box);
    }
    // The box was destroyed without an answer: it counts as Escape, or 0 if Escape has no meaning
    // here.
    if (!box.done && !quit && !box.result) box.result = box.escapeId;

    // The owner is enabled before the box is destroyed so that it is able to take the activation
    // back.
    for (HWND d : disabled)
        if (IsWindow(d)) EnableWindow(d, TRUE);
    if (IsWindow(hb)) DestroyWindow(hb);
    forget();
    if (top && IsWindow(top)) {
        if (GetActiveWindow() != top) SetActiveWindow(top);
        // The old focus is restored only if it lay inside the owner; a focus in some other window
        // is left alone.
        if (IsWindow(prevFocus) && (prevFocus == top || IsChild(top, prevFocus))) SetFocus(prevFocus);
    }
    // GetMessage took the WM_QUIT out of the queue, so it is posted again with the same code once
    // the box is gone.
    if (quit) PostQuitMessage(quitCode);
    return box.result;
}

}  // namespace w16

using namespace w16;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    return runMessageBox(owner, text, caption, flags, BoxLook::Plain);
}

// Returns the previous hook so that a caller can put it back; a null hook brings the real box
// back.
W16MSGBOXHOOK W16SetMessageBoxHook(W16MSGBOXHOOK hook) {
    W16MSGBOXHOOK old = g_hook;
    g_hook = hook;
    return old;
}

// USER: window classes, windows, messages, input, timers, painting,
// rectangles, system metrics and colours.
//
// Sections: messages · styles · records · classes · windows · geometry ·
// z-order and relations · text, words and properties · messages and the
// queue · input · cursors · timers · painting · scrolling · rectangles ·
// metrics and colours
//
// Conventions: handles are 16 bits; WPARAM is 16 bits; LPARAM and LRESULT
// are wide enough for a native pointer, so pointers travel in lParam as
// native pointers. Mouse coordinates in lParam are signed 16-bit values
// (read them with GET_X_LPARAM / GET_Y_LPARAM).
#pragma once

#include "gdi.h"
#include "types.h"

// ==== Messages =====================================================================
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_WININICHANGE 0x001A
#define WM_DEVMODECHANGE 0x001B
#define WM_ACTIVATEAPP 0x001C
#define WM_FONTCHANGE 0x001D
#define WM_TIMECHANGE 0x001E
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_QUEUESYNC 0x0023
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_SPOOLERSTATUS 0x002A
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_COMPACTING 0x0041
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_POWER 0x0048
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_DROPFILES 0x0233
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTEISCHANGING 0x0310
#define WM_PALETTECHANGED 0x0311
#define WM_USER 0x0400

// WM_SIZE wParam
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZE_MAXSHOW 3
#define SIZE_MAXHIDE 4
#define SIZENORMAL SIZE_RESTORED
#define SIZEICONIC SIZE_MINIMIZED
#define SIZEFULLSCREEN SIZE_MAXIMIZED

// WM_SHOWWINDOW lParam
#define SW_PARENTCLOSING 1
#define SW_OTHERZOOM 2
#define SW_PARENTOPENING 3
#define SW_OTHERUNZOOM 4

// WM_ACTIVATE wParam; WM_MOUSEACTIVATE results
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// WM_NCHITTEST results
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTREDUCE HTMINBUTTON
#define HTMAXBUTTON 9
#define HTZOOM HTMAXBUTTON
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20

// WM_SYSCOMMAND wParam
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_ARRANGE 0xF110
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_ICON SC_MINIMIZE
#define SC_ZOOM SC_MAXIMIZE

// WM_CTLCOLOR HIWORD(lParam)
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// WM_HSCROLL / WM_VSCROLL codes
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
// Scroll bar selectors
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

// Mouse key flags in wParam
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// Signed coordinates packed in lParam.
#define GET_X_LPARAM(lp) ((int)(int16_t)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(int16_t)HIWORD(lp))
#define MAKEPOINT(l) (*(POINT*)&(l))

// ==== Styles =======================================================================
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_CHILDWINDOW WS_CHILD
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

// CreateWindow: default position and size of top-level windows.
#define CW_USEDEFAULT ((int)(int16_t)0x8000)

// ==== Records ======================================================================
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT, DWORD);
typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);
typedef BOOL (*PROPENUMPROC)(HWND, LPCSTR, HANDLE);

// Records that hold pointers use the native layout.
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;  // screen coordinates when the message was made
} MSG, *LPMSG;

typedef struct tagWNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;  // a brush, a system colour index + 1, or 0
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASS, *LPWNDCLASS;

typedef struct tagCREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;  // child windows: the id
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCT, *LPCREATESTRUCT;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // TRUE when the background still needs erasing
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
} PAINTSTRUCT, *LPPAINTSTRUCT;

// Records of 16-bit fields keep the platform's packed layout.
#pragma pack(push, 1)
typedef struct tagMINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO, *LPMINMAXINFO;

typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int16_t x;
    int16_t y;
    int16_t cx;
    int16_t cy;
    uint16_t flags;
} WINDOWPOS, *LPWINDOWPOS;
#pragma pack(pop)

static_assert(sizeof(MINMAXINFO) == 20);
static_assert(sizeof(WINDOWPOS) == 14);
static_assert(offsetof(WINDOWPOS, flags) == 12);

// ==== Classes ======================================================================
#define GWL_WNDPROC (-4)
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

#define GCL_MENUNAME (-8)
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCW_STYLE (-26)
#define GCW_ATOM (-32)

#define MAKEINTATOM(a) ((LPCSTR)(uintptr_t)((WORD)(a)))

// Class names compare without regard to case. A class with CS_GLOBALCLASS
// is found from any instance; others only with the registering instance.
W16_API ATOM RegisterClass(const WNDCLASS* wc);
W16_API BOOL UnregisterClass(LPCSTR className, HINSTANCE hInstance);  // FALSE while windows use it
W16_API BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR className, WNDCLASS* wc);
W16_API int GetClassName(HWND hwnd, LPSTR buffer, int maxCount);
W16_API WORD GetClassWord(HWND hwnd, int index);
W16_API WORD SetClassWord(HWND hwnd, int index, WORD value);
// GCL_WNDPROC and GCL_MENUNAME travel as 32-bit far pointers (see
// FarPtrFromNative); the Ptr forms carry native values.
W16_API LONG GetClassLong(HWND hwnd, int index);
W16_API LONG SetClassLong(HWND hwnd, int index, LONG value);
W16_API LPARAM GetClassLongPtr(HWND hwnd, int index);
W16_API LPARAM SetClassLongPtr(HWND hwnd, int index, LPARAM value);

// ==== Windows ======================================================================
W16_API HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance,
                          void* param);
W16_API HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE hInstance, void* param);
W16_API BOOL DestroyWindow(HWND hwnd);
W16_API BOOL IsWindow(HWND hwnd);
W16_API BOOL IsWindowVisible(HWND hwnd);  // the window and all its ancestors
W16_API BOOL IsWindowEnabled(HWND hwnd);
W16_API BOOL IsChild(HWND parent, HWND hwnd);  // any descendant
W16_API BOOL IsIconic(HWND hwnd);
W16_API BOOL IsZoomed(HWND hwnd);

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

W16_API BOOL ShowWindow(HWND hwnd, int cmd);  // previous visibility
W16_API BOOL EnableWindow(HWND hwnd, BOOL enable);  // TRUE when it was disabled before

// ==== Geometry =====================================================================
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER

#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)0xFFFF)
#define HWND_NOTOPMOST ((HWND)0xFFFE)

// bRepaint FALSE: neither the window nor what it uncovers is invalidated.
W16_API BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
W16_API BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
W16_API BOOL BringWindowToTop(HWND hwnd);
W16_API void GetWindowRect(HWND hwnd, RECT* rc);  // screen coordinates
W16_API void GetClientRect(HWND hwnd, RECT* rc);
W16_API void ClientToScreen(HWND hwnd, POINT* pt);
W16_API void ScreenToClient(HWND hwnd, POINT* pt);
W16_API void MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count);  // 0 = screen
W16_API HWND WindowFromPoint(POINT pt);  // visible, enabled windows only
W16_API HWND ChildWindowFromPoint(HWND parent, POINT pt);  // pt in parent's client coordinates
W16_API void AdjustWindowRect(RECT* rc, DWORD style, BOOL menu);
W16_API void AdjustWindowRectEx(RECT* rc, DWORD style, BOOL menu, DWORD exStyle);

// ==== Z-order and relations ========================================================
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

W16_API HWND GetParent(HWND hwnd);  // a top-level window answers its owner
W16_API HWND SetParent(HWND hwnd, HWND newParent);
W16_API HWND GetWindow(HWND hwnd, UINT cmd);
W16_API HWND GetTopWindow(HWND hwnd);  // 0: the top top-level window
W16_API HWND GetNextWindow(HWND hwnd, UINT cmd);  // GW_HWNDNEXT or GW_HWNDPREV
W16_API HWND GetDesktopWindow();
W16_API BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data);  // all descendants
W16_API BOOL EnumWindows(WNDENUMPROC proc, LPARAM data);  // top-level windows
W16_API HWND FindWindow(LPCSTR className, LPCSTR windowName);  // top-level windows; NULL matches any
W16_API HWND GetActiveWindow();
W16_API HWND SetActiveWindow(HWND hwnd);
W16_API int GetDlgCtrlID(HWND hwnd);

// ==== Text, words and properties ====================================================
W16_API void SetWindowText(HWND hwnd, LPCSTR text);
W16_API int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount);  // characters copied
W16_API int GetWindowTextLength(HWND hwnd);
// Non-negative indexes are byte offsets into the window's extra bytes.
W16_API WORD GetWindowWord(HWND hwnd, int index);
W16_API WORD SetWindowWord(HWND hwnd, int index, WORD value);
// GWL_WNDPROC travels as a 32-bit far pointer; GetWindowLongPtr and
// SetWindowLongPtr carry the native procedure.
W16_API LONG GetWindowLong(HWND hwnd, int index);
W16_API LONG SetWindowLong(HWND hwnd, int index, LONG value);
W16_API LPARAM GetWindowLongPtr(HWND hwnd, int index);
W16_API LPARAM SetWindowLongPtr(HWND hwnd, int index, LPARAM value);
// Property names compare without regard to case; MAKEINTATOM names work too.
W16_API BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE value);
W16_API HANDLE GetProp(HWND hwnd, LPCSTR name);
W16_API HANDLE RemoveProp(HWND hwnd, LPCSTR name);
W16_API int EnumProps(HWND hwnd, PROPENUMPROC proc);  // last value the procedure returned, or -1

// ==== Messages and the queue ========================================================
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

W16_API LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W16_API BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W16_API void PostQuitMessage(int exitCode);
W16_API BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);  // FALSE for WM_QUIT
W16_API BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags);
W16_API BOOL TranslateMessage(const MSG* msg);
W16_API LRESULT DispatchMessage(const MSG* msg);
W16_API void WaitMessage();
W16_API BOOL InSendMessage();  // one program: always FALSE
W16_API DWORD GetMessagePos();  // screen position packed, of the last message retrieved
W16_API LONG GetMessageTime();
W16_API LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W16_API LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W16_API BOOL GetInputState();  // input waiting in the queue

// ==== Input =========================================================================
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_OEM_1 0xBA       // ;:
#define VK_OEM_PLUS 0xBB    // =+
#define VK_OEM_COMMA 0xBC   // ,<
#define VK_OEM_MINUS 0xBD   // -_
#define VK_OEM_PERIOD 0xBE  // .>
#define VK_OEM_2 0xBF       // /?
#define VK_OEM_3 0xC0       // `~
#define VK_OEM_4 0xDB       // [{
#define VK_OEM_5 0xDC       // \|
#define VK_OEM_6 0xDD       // ]}
#define VK_OEM_7 0xDE       // '"

W16_API HWND SetCapture(HWND hwnd);  // previous capture window
W16_API void ReleaseCapture();
W16_API HWND GetCapture();
W16_API HWND SetFocus(HWND hwnd);  // previous focus window
W16_API HWND GetFocus();
// High bit: down; low bit: toggled. GetKeyState answers the state as of the
// last message retrieved, GetAsyncKeyState the state now.
W16_API int GetKeyState(int vk);
W16_API int GetAsyncKeyState(int vk);
W16_API void GetCursorPos(POINT* pt);
W16_API void SetCursorPos(int x, int y);
W16_API void ClipCursor(const RECT* rc);  // NULL frees the pointer
W16_API void MessageBeep(UINT type);

// ==== Cursors =======================================================================
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)

// hInstance 0 with an IDC_ value: a shared system cursor (never destroyed).
W16_API HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR name);
W16_API HCURSOR SetCursor(HCURSOR cursor);  // previous cursor
W16_API HCURSOR GetCursor();
W16_API BOOL DestroyCursor(HCURSOR cursor);
W16_API int ShowCursor(BOOL show);  // display count after the change

// ==== Timers ========================================================================
// Timer ids are per window; with hwnd 0 the returned value is the id.
// WM_TIMER is made when the timer is due and the queue holds nothing else
// of higher priority; at most one is pending per timer.
W16_API UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc);
W16_API BOOL KillTimer(HWND hwnd, UINT id);

// ==== Painting ======================================================================
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// Update regions are in client coordinates. Invalidating a window without
// WS_CLIPCHILDREN invalidates the children under the area too; validating
// touches only the window itself.
W16_API void InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase);
W16_API void InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
W16_API void ValidateRect(HWND hwnd, const RECT* rc);
W16_API void ValidateRgn(HWND hwnd, HRGN rgn);
// TRUE when the update region is not empty; with erase TRUE a pending
// erase is done now.
W16_API BOOL GetUpdateRect(HWND hwnd, RECT* rc, BOOL erase);
W16_API int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase);
// Paints the window now if its update region is not empty, then its
// children that need it.
W16_API void UpdateWindow(HWND hwnd);
W16_API BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN rgn, UINT flags);
W16_API HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
W16_API void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// Window DCs come fresh (default state) from every call, clipped to the
// window's visible region, not to the update region. GetDC(0) is a screen
// DC that draws nothing.
W16_API HDC GetDC(HWND hwnd);
W16_API HDC GetWindowDC(HWND hwnd);
W16_API int ReleaseDC(HWND hwnd, HDC dc);
W16_API HWND WindowFromDC(HDC dc);

// ==== Scrolling =====================================================================
// Moves the pixels already in the window by whole pixels and invalidates
// (with erase) what was uncovered or came from invisible parts. Without a
// scroll rectangle the children move too.
W16_API void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
W16_API BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                      RECT* updateRect);
// Window scroll bars (WS_HSCROLL / WS_VSCROLL).
W16_API int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);  // previous position
W16_API int GetScrollPos(HWND hwnd, int bar);
W16_API void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
W16_API void GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
W16_API void ShowScrollBar(HWND hwnd, int bar, BOOL show);

// ==== Rectangles ====================================================================
// Rectangles exclude their right and bottom edges.
W16_API void SetRect(RECT* rc, int left, int top, int right, int bottom);
W16_API void SetRectEmpty(RECT* rc);
W16_API void CopyRect(RECT* dst, const RECT* src);
W16_API void InflateRect(RECT* rc, int dx, int dy);
W16_API void OffsetRect(RECT* rc, int dx, int dy);
W16_API BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
W16_API BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
// a − b when that is a rectangle, else a itself.
W16_API BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b);
W16_API BOOL EqualRect(const RECT* a, const RECT* b);
W16_API BOOL IsRectEmpty(const RECT* rc);
W16_API BOOL PtInRect(const RECT* rc, POINT pt);

// ==== Metrics and colours ===========================================================
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_PENWINDOWS 41
#define SM_DBCSENABLED 42
#define SM_CMOUSEBUTTONS 43
#define SM_CMETRICS 44

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_ENDCOLORS COLOR_BTNHIGHLIGHT

W16_API int GetSystemMetrics(int index);
W16_API COLORREF GetSysColor(int index);
W16_API void SetSysColors(int count, const int* indexes, const COLORREF* colors);
// A shared brush of a system colour (never deleted; follows SetSysColors).
W16_API HBRUSH GetSysColorBrush(int index);
W16_API UINT GetDoubleClickTime();

// ==== Controls, message boxes, icons, WinHelp ========================================
// Sections: dialog items · buttons · statics · owner draw · icons ·
// message boxes · WinHelp

// ---- Dialog items (any parent window, not only dialogs) -----------------------------
W16_API HWND GetDlgItem(HWND parent, int id);  // a direct child with that id
W16_API void SetDlgItemText(HWND parent, int id, LPCSTR text);
W16_API int GetDlgItemText(HWND parent, int id, LPSTR buffer, int maxCount);
W16_API LRESULT SendDlgItemMessage(HWND parent, int id, UINT msg, WPARAM wParam, LPARAM lParam);
// Check state is set without notification.
W16_API void CheckDlgButton(HWND parent, int id, UINT check);
W16_API UINT IsDlgButtonChecked(HWND parent, int id);
// Checks `check` and unchecks the other ids from first to last (missing ids skipped).
W16_API void CheckRadioButton(HWND parent, int first, int last, int check);
// Inverts a dotted rectangle; drawing it twice restores the pixels.
W16_API void DrawFocusRect(HDC dc, const RECT* rc);

// ---- Buttons --------------------------------------------------------------------------
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_USERBUTTON 0x00000008L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_OWNERDRAW 0x0000000BL
#define BS_LEFTTEXT 0x00000020L

#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)  // check bits 0-1, BST_PUSHED, BST_FOCUS
#define BM_SETSTATE (WM_USER + 3)  // wParam TRUE: shown pressed
#define BM_SETSTYLE (WM_USER + 4)  // wParam style, LOWORD(lParam) TRUE: redraw

#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

// WM_COMMAND HIWORD(lParam) from buttons
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

// WM_GETDLGCODE results
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// ---- Statics ---------------------------------------------------------------------------
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L  // window text names an icon of the creating instance
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_USERITEM 0x0000000AL
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_NOPREFIX 0x00000080L

#define STM_SETICON (WM_USER + 0)  // wParam icon; returns the previous one
#define STM_GETICON (WM_USER + 1)

// ---- Owner draw ------------------------------------------------------------------------
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4

#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004

#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

// WM_DRAWITEM lParam: a native pointer, valid during the message only.
typedef struct tagDRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;  // (UINT)-1 for an empty list
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    DWORD itemData;
} DRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

// ---- Icons -------------------------------------------------------------------------------
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// hInstance 0 with an IDI_ value: a shared system icon (never destroyed).
// Otherwise every call makes a new icon from the resource, 32×32 image
// preferred; free it with DestroyIcon. LoadCursor works the same way with
// cursor resources.
W16_API HICON LoadIcon(HINSTANCE hInstance, LPCSTR name);
W16_API BOOL DrawIcon(HDC dc, int x, int y, HICON icon);  // transparent parts left alone
W16_API BOOL DestroyIcon(HICON icon);

// ---- Message boxes ----------------------------------------------------------------------
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_NOFOCUS 0x8000
#define MB_TYPEMASK 0x000F
#define MB_ICONMASK 0x00F0
#define MB_DEFMASK 0x0F00
#define MB_MODEMASK 0x3000
#define MB_MISCMASK 0xC000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// A modal box: owner (may be 0) disabled while it is up; posted messages
// keep flowing in its loop. The box's window text is the caption, its text
// a child with id 0xFFFF, its buttons children with the IDOK… ids. Enter
// clicks the focused button, Escape means Cancel (or the only button).
// Returns the button's id, 0 when the box could not be made.
W16_API int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

// ---- WinHelp ------------------------------------------------------------------------------
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_CONTENTS 0x0003
#define HELP_INDEX 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_KEY 0x0101
#define HELP_PARTIALKEY 0x0105

// Help is HTML: "x.hlp" shows "x.html" (or "x/index.html") beside it, looked
// up from the current directory, then beside the program. HELP_KEY data is
// a native pointer to the keyword, used as the page anchor when it is a
// plain word. FALSE (after telling the user) when no document is found.
W16_API BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, LPARAM data);

// Tests: receives the document path and anchor ("" when none) instead of
// the desktop viewer being started; return FALSE to report failure.
// nullptr restores the viewer. Returns the previous hook.
typedef BOOL (*W16HELPVIEWERHOOK)(LPCSTR path, LPCSTR anchor);
W16_API W16HELPVIEWERHOOK W16SetHelpViewerHook(W16HELPVIEWERHOOK hook);

// ==== Menus =========================================================================
// Menu bars of top-level windows, popup menus, the system menu. Items are
// found by command (submenus searched too) or by position (MF_BYPOSITION).

// Item flags; state queries answer the same bits.
#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080  // templates: the last item of a level

// TrackPopupMenu flags
#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008

// WM_ENTERIDLE wParam while a menu is up
#define MSGF_MENU 2

// Messages of a running menu, sent to its window: WM_INITMENU (wParam the
// menu) on entering, WM_INITMENUPOPUP (wParam the popup, lParam
// MAKELONG(position, TRUE for the system menu)) before a popup shows,
// WM_MENUSELECT (wParam the item's id or its popup, lParam MAKELONG(flags,
// menu); flags 0xFFFF and menu 0 when the menu closes), WM_MENUCHAR for a
// letter no item has (HIWORD of the result: 0 beep, 1 close, 2 choose the
// item at LOWORD). A chosen item is posted after the menu closed:
// WM_COMMAND (id, lParam 0), or WM_SYSCOMMAND from the system menu.
// Grayed and disabled items are never chosen.

// Template (LoadMenuIndirect, menu resources): WORD version 0, WORD offset
// of the items after the header; each item WORD flags, then for MF_POPUP
// the text and the popup's own items, else WORD id and the text. MF_END
// marks the last item of a level; flags 0, id 0 and "" is a separator.
W16_API HMENU CreateMenu();
W16_API HMENU CreatePopupMenu();
W16_API BOOL DestroyMenu(HMENU menu);  // its popups too
W16_API BOOL IsMenu(HMENU menu);
W16_API HMENU LoadMenu(HINSTANCE hInstance, LPCSTR name);
W16_API HMENU LoadMenuIndirect(const void* menuTemplate);
// MF_POPUP items pass the popup as id; the menu then owns it. Bitmap and
// owner-drawn items are refused.
W16_API BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text);
// position MF_BYPOSITION (UINT)-1 appends.
W16_API BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
// Replacing a popup item destroys the old popup unless it stays.
W16_API BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
W16_API BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);  // destroys a popup item's popup
W16_API BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // leaves it alive
// Previous state (MF_GRAYED | MF_DISABLED, or MF_CHECKED), -1 when no item.
W16_API BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
W16_API BOOL CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Flags of an item; popups: item count in the high byte. (UINT)-1 when none.
W16_API UINT GetMenuState(HMENU menu, UINT item, UINT flags);
W16_API int GetMenuItemCount(HMENU menu);  // -1 for no menu
W16_API UINT GetMenuItemID(HMENU menu, int position);  // (UINT)-1 for popups and misses
W16_API HMENU GetSubMenu(HMENU menu, int position);
W16_API int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags);
W16_API BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);
// The menu bar of a top-level window. SetMenu does not destroy the old
// menu; the menu a window has when it is destroyed goes with it.
W16_API HMENU GetMenu(HWND hwnd);
W16_API BOOL SetMenu(HWND hwnd, HMENU menu);
// After changing a window's menu: recomputes the frame and redraws the bar.
W16_API void DrawMenuBar(HWND hwnd);
// The window's own copy of the system menu (made on first use, destroyed
// with the window); revert TRUE drops the copy and returns 0.
W16_API HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// Shows a popup at (x, y) (screen) and runs it; the choice is posted to
// hwnd. A click inside rc (screen; may be NULL) does not close it. FALSE
// when it could not be shown.
W16_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND hwnd,
                            const RECT* rc);

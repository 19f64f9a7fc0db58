// The control kit's common runtime: compiled unchanged into every kit
// library, so each library carries a private copy of what is declared here
// (symbols stay hidden unless marked GK_API).
//
// Sections: messages and styles · class names and colours · digit glyphs ·
// arrow button · library start-up · value controls · captions · drawing
#pragma once

#include <w16.h>

// Marks a function a kit library exports to the linker (its control's own
// entry points). The common routines below are never marked: every library
// keeps its own copy.
#define GK_API __attribute__((visibility("default")))

// ==== Messages and styles ===========================================================
// Value argument: the long itself in lParam, or with GKS_FLOAT a pointer to a
// double. Receiving pointer: a LONG* or, with GKS_FLOAT, a double*.
#define GKM_SETVALUE (WM_USER + 100)  // wParam nonzero: no redraw now
#define GKM_GETVALUE (WM_USER + 101)
#define GKM_SETSTEP (WM_USER + 102)
#define GKM_GETSTEP (WM_USER + 103)
#define GKM_STEP (WM_USER + 104)  // wParam nonzero: increase
#define GKM_SETMIN (WM_USER + 105)
#define GKM_SETMAX (WM_USER + 106)
#define GKM_GETMIN (WM_USER + 107)
#define GKM_GETMAX (WM_USER + 108)

// WM_COMMAND from a control: wParam id, lParam MAKELONG(hwnd, GKN_CHANGED).
#define GKN_CHANGED 1

#define GKS_FLOAT 0x8000    // range, value and step are doubles, else longs
#define GKS_READOUT 0x4000  // caption from the window text and a digit readout

#define BTNS_RIGHT 0x0001  // increases; "Right" pictures
#define BTNS_DOWN 0x0002   // "Down" pictures whatever the direction

// ==== Class names and colours ========================================================
enum {
    GKC_LINK,
    GKC_SCALER,
    GKC_SLIDER,
    GKC_BTN,
    GKC_DIAL,
    GKC_DIALSLIDER,
    GKC_TUNER,
    GKC_HOLE,
    GKC_COMBO,
    GKC_LIST,
    GKC_TEXT,
    GKC_PALETTE,
    GKC_COUNT
};
// "GKLink", "GKScaler", "GKSliderWC", "BtnWC", "GKDial", "DialSliderWC",
// "GKTuner", "HoleWC", "GKCombo", "GKList", "GKText", "GKPalette".
extern const char* const KitClassNames[GKC_COUNT];

// Sixteen colours picked by 4-bit style fields: black, navy, green, maroon,
// olive, purple, teal, light grey, dark grey, blue, lime, red, yellow,
// fuchsia, aqua, white.
extern const COLORREF KitColors[16];

#define GK_FACE_COLOR RGB(192, 192, 192)
#define GK_EDGE_COLOR RGB(128, 128, 128)
#define GK_CAPTION_COLOR RGB(0, 0, 128)

// ==== Digit glyphs ==================================================================
// Bitmaps 800 + code, 11 x 17: codes 0-9 the digits, then blank, "e", minus,
// plus, decimal point. A control keeps the fifteen handles in consecutive
// words from a base offset; code c is at base + 2c.
#define GK_GLYPH_FIRST 800
#define GK_GLYPH_COUNT 15
#define GK_GLYPH_BLANK 10
#define GK_GLYPH_E 11
#define GK_GLYPH_MINUS 12
#define GK_GLYPH_PLUS 13
#define GK_GLYPH_POINT 14
#define GK_GLYPH_WIDTH 11
#define GK_GLYPH_HEIGHT 17
#define GK_READOUT_CELLS 10

// ==== Arrow button ==================================================================
// Window words of BtnWC.
#define BTNW_RELEASED 0  // bitmap shown while released
#define BTNW_PRESSED 2   // bitmap shown while held
#define BTNW_COUNTER 4   // 0 released, 1..11 while held
#define BTN_EXTRA 6
#define BTN_SIZE 18
#define BTN_TIMER 1
#define BTN_TICK 50     // milliseconds between timer ticks
#define BTN_REPEAT 11   // counter value from which every tick steps

LRESULT BTNWINDOWPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// ==== Library start-up ==============================================================
// The library's own instance: every bitmap, icon and child window of the
// kit is loaded from or created with it.
extern HINSTANCE hKitInstance;

struct KitClass {
    int name;  // GKC_ index
    WNDPROC proc;
    UINT style;
    int cbWndExtra;
    int background;  // stock object index, or -1 for none
    BOOL noCursor;   // TRUE: no class cursor instead of the arrow
};
#define GK_MAIN_STYLE (CS_GLOBALCLASS | CS_BYTEALIGNWINDOW | CS_HREDRAW | CS_VREDRAW)

// Keeps the instance and registers the classes; always 1 (failures show
// later as CreateWindow returning 0).
int KitLibMain(HINSTANCE hInstance, const KitClass* classes, int count);
// Library exit: nothing to undo, the classes stay with the system.
int WEP(int nExitType);

// ==== Value controls ================================================================
// Byte offsets of the four 8-byte slots of a dial or scaler: a double, or a
// LONG in the first four bytes in integer mode.
struct KitValueSlots {
    int minimum;
    int value;
    int maximum;
    int step;
};
// Redraws the moving parts after a stored value change.
typedef void (*KITPLACEPROC)(HWND hwnd);

BOOL KitIsFloat(HWND hwnd);
BOOL KitIsValueMessage(UINT msg);  // GKM_SETVALUE ... GKM_GETMAX
// Handles one of the nine value messages by the kit's value model.
LRESULT KitValueMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                        const KitValueSlots* slots, KITPLACEPROC place);
// Stores a value clamped to the range without redraw or notification, as a
// drag does; integer mode truncates toward zero first.
void KitStoreValue(HWND hwnd, const KitValueSlots* slots, double value);
// Sends WM_COMMAND GKN_CHANGED to the parent.
void KitNotifyChanged(HWND hwnd);
// The value at a slot formatted for the readout: floatFormat ("%10G",
// "%8G") with GKS_FLOAT, else signed decimal.
void KitFormatValue(HWND hwnd, int offset, LPCSTR floatFormat, char* buffer, int size);

// ==== Captions ======================================================================
#define GK_CAPTION_FORMAT (DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX)
// A normal-weight copy of the parent's font, or 0 when the parent has none.
HFONT KitMakeCaptionFont(HWND hwnd);
// Draws the window text into rc in navy on light grey with the given font
// (0: the system font). Skipped when the buffer cannot be allocated.
void KitDrawCaption(HWND hwnd, HDC hdc, const RECT* rc, HFONT font);

// ==== Drawing =======================================================================
void DrawBitmapAt(HDC hdc, HBITMAP bitmap, int x, int y);
BOOL LoadBitmapWord(HWND hwnd, int offset, LPCSTR name);
void FreeBitmapWord(HWND hwnd, int offset);
int LoadDigitGlyphs(HWND hwnd, int base);  // failures
void FreeDigitGlyphs(HWND hwnd, int base);
double GetWindowDouble(HWND hwnd, int offset);
void SetWindowDouble(HWND hwnd, int offset, double value);
void DrawSunkenPanel(HDC hdc, const RECT* rc);
void ClipToRect(HDC hdc, const RECT* rc);
void MoveChildWindow(HWND child, const RECT* rc);
// Ten cells right-aligned from (x, y), each with its own GetDC.
void DrawDigitReadout(HWND hwnd, LPCSTR text, int x, int y, int base);
// The glyph code a readout shows for a character.
int DigitGlyphCode(char c);
int16_t RoundToInt(double x);

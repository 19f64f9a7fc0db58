// Internals shared by the standard controls, message boxes, icons and the
// custom-control set.
//
// Sections: icons · system classes · drawing helpers · message boxes
#pragma once

#include <string>

#include <w16/bwcc.h>
#include <w16/user.h>

#include "gdi/icon.h"
#include "gdi/raster/surface.h"

namespace w16 {

// ==== Icons ========================================================================
struct IconObj {
    int systemId = 0;  // IDI_* number for the shared system icons
    IconImage image;
};
IconObj* iconObj(HICON h);
// An icon owned by the program (counted; DestroyIcon frees it).
HICON iconCreate(IconImage&& image);
// Parses an icon or cursor file (all its images) and decodes the image
// nearest to want×want, preferring more colours. False on malformed data.
bool decodeIconFile(const uint8_t* data, size_t size, bool cursor, int want, IconImage& out);
// The picture of a system icon (IDI_* number), drawn at run time.
bool drawSystemIcon(int id, IconImage& out);

// ==== System classes ===============================================================
// Registers the platform's control classes (once; safe at load time).
void registerControlClasses();
LRESULT staticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT buttonProc(HWND, UINT, WPARAM, LPARAM);
// Button behaviour (press tracking, keys, check state, notification) with
// another look: the custom bitmap buttons use it with their own painter.
using ButtonPaint = void (*)(HWND h, HDC dc, UINT action);
struct ButtonLook {
    ButtonPaint paint;
    // The BS_ kind the behaviour follows; nullptr: the style's low bits.
    UINT (*kind)(HWND h);
};
LRESULT buttonCommon(HWND h, UINT msg, WPARAM wp, LPARAM lp, const ButtonLook& look);
// Check state and press bits (BM_GETSTATE) of a button-like control.
inline WORD buttonState(HWND h) { return static_cast<WORD>(SendMessage(h, BM_GETSTATE, 0, 0)); }
constexpr int kButtonExtra = 4;  // window bytes the behaviour uses (from 0)
constexpr int kBorBtnExtra = kButtonExtra + 8;
LRESULT borBtnProc(HWND, UINT, WPARAM, LPARAM);
LRESULT borCheckProc(HWND, UINT, WPARAM, LPARAM);
LRESULT borRadioProc(HWND, UINT, WPARAM, LPARAM);
LRESULT borShadeProc(HWND, UINT, WPARAM, LPARAM);

// ==== Drawing helpers ==============================================================
// The font a control draws with: its WM_SETFONT font, else the system font.
HFONT controlFont(HWND hwnd);
// Asks the parent for colours and the background brush (WM_CTLCOLOR); a
// missing answer gives the defaults for the type.
HBRUSH controlColors(HWND hwnd, HDC dc, int type);
void fillSolid(HDC dc, const RECT& rc, COLORREF c);
void frameSolid(HDC dc, const RECT& rc, COLORREF c);
// Raised (or sunken when pressed) classic push-button face inside rc:
// black frame (two pixels for default buttons) with cut corners, white and
// dark grey bevels, light grey face. Returns the area inside the bevels.
RECT drawPushFace(HDC dc, const RECT& rc, bool pressed, bool isDefault);
// Caption in rc ('&' marks the mnemonic), transparent, in the DC's text
// colour; embossed grey when disabled. format: DT_LEFT/CENTER/RIGHT, plus
// DT_WORDBREAK for several lines (else one line centred vertically) and
// DT_NOPREFIX. Returns the text's bounding box.
RECT drawCaption(HDC dc, const char* text, const RECT& rc, bool disabled, UINT format = DT_CENTER);
// The mnemonic character of a caption (lower case), 0 when none.
int mnemonicOf(const char* text);

// Standard faces of the custom buttons (ids IDOK…IDNO and IDHELP): a
// picture beside a caption; false for other ids.
bool hasStandardFace(int id);
// text: the button's caption, or empty for the face's own word.
void drawStandardFace(HDC dc, int id, const char* text, const RECT& inner, bool disabled);

// ==== Message boxes ================================================================
enum class BoxLook { Plain, Custom };
int runMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags, BoxLook look);
// The hook set by W16SetMessageBoxHook (nullptr when none).
W16MSGBOXHOOK messageBoxHook();

}  // namespace w16

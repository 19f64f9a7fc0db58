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
// Moves the pixels of src into dst (surfaces do not copy).
void moveSurface(Surface& dst, Surface& src);

// ==== System classes ===============================================================
// Registers the platform's control classes (once; safe at load time).
void registerControlClasses();
LRESULT staticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT buttonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT borBtnProc(HWND, UINT, WPARAM, LPARAM);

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
// Caption drawn centred in rc ('&' marks the mnemonic); grey when disabled
// (embossed in the face colour). Returns the text's bounding box.
RECT drawCaption(HDC dc, const char* text, const RECT& rc, bool disabled, UINT extraFormat = 0);
// The mnemonic character of a caption (lower case), 0 when none.
int mnemonicOf(const char* text);

// Standard faces of the custom buttons (ids IDOK…IDNO and IDHELP): a
// picture beside a caption; false for other ids.
bool hasStandardFace(int id);
void drawStandardFace(HDC dc, int id, const RECT& inner, bool disabled);

// ==== Message boxes ================================================================
enum class BoxLook { Plain, Custom };
int runMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags, BoxLook look);
// The hook set by W16SetMessageBoxHook (nullptr when none).
W16MSGBOXHOOK messageBoxHook();

}  // namespace w16

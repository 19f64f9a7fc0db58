// The custom-control set: bitmap push buttons, check boxes, radio buttons,
// shades, the grey dialog class and the custom message box.
#pragma once

#include "types.h"
#include "user.h"

#define BUTTON_CLASS "BorBtn"
#define CHECK_CLASS "BorCheck"
#define RADIO_CLASS "BorRadio"
#define SHADE_CLASS "BorShade"
#define BORDLGCLASS "BorDlg"
#define BORGRAYCLASS "BorDlg_Gray"

// BorShade kinds (low bits of the style) and flags.
#define BSS_GROUP 1   // recessed frame
#define BSS_HDIP 2    // engraved horizontal separator
#define BSS_VDIP 3    // engraved vertical separator
#define BSS_HBUMP 4   // raised horizontal separator
#define BSS_VBUMP 5   // raised vertical separator
#define BSS_RGROUP 6  // raised frame
#define BSS_NOPREFIX 0x2000
#define BSS_CAPTION 0x8000  // the window text on the top edge

// BorCheck, BorRadio: a click changes the state and notifies (BN_CLICKED);
// BM_SETCHECK / CheckDlgButton / CheckRadioButton set it silently.

// BorBtn: lParam = native pointer to three HBITMAP handles [normal,
// pressed, focused]; wParam 0. The bitmaps stay the caller's.
#define BBM_SETBITS (WM_USER + 14)

// Ids with standard faces when a dialog's module has no bitmaps for them.
#define IDHELP 998

// MessageBox with the custom-control look.
W16_API int BWCCMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

// Tests: MessageBox and BWCCMessageBox call the hook instead of showing a
// box and return its result; nullptr restores real boxes. Returns the
// previous hook.
typedef int (*W16MSGBOXHOOK)(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
W16_API W16MSGBOXHOOK W16SetMessageBoxHook(W16MSGBOXHOOK hook);

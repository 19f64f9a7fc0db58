// GKSCALER: the GKScaler control, a horizontal instrument slider with eleven
// ticks, a thumb, two arrow buttons and an optional caption and readout.
//
// Create it with class "GKScaler" once the library is loaded. Its value
// messages (GKM_SETVALUE ... GKM_GETMAX) and the GKN_CHANGED notification
// are those of gkkit.h; the low word of the style takes GKS_FLOAT,
// GKS_READOUT and the bits below. Give it WS_CLIPCHILDREN.
#pragma once

#include "gkkit.h"

#define SCS_ETCHLEFT 0x0100   // white line left of each tick
#define SCS_ETCHRIGHT 0x0200  // white line right of each tick (both: none)
#define SCS_THUMBMASK 0x000F  // thumb picture: icon 100 + (field mod 10)

#define GKSCALER_THUMB_ICON 100

// Window procedures of "GKScaler" and of its thumb "GKSliderWC"; the module
// also exports them, BTNWINDOWPROC and WEP by name.
GK_API LRESULT EDSCALERWINDOWPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
GK_API LRESULT SLIDERWINDOWPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

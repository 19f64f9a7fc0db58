// Private layout of the scaler's window words and the drawing routines its
// thumb shares with it.
#pragma once

#include "gkscaler.h"

// GKScaler extra bytes.
#define SCW_INCREASE 0    // BtnWC with BTNS_RIGHT
#define SCW_DECREASE 2    // BtnWC
#define SCW_FONT 4        // caption font or 0
#define SCW_TRACK 6       // client width - 66
#define SCW_GROOVELEFT 8  // "GrooveLeft"
#define SCW_GROOVERIGHT 10
#define SCW_READOUTLEFT 12  // client width - 120
#define SCW_GROOVETOP 14    // client height - 22
#define SCW_MIN 16
#define SCW_VALUE 24
#define SCW_GLYPHS 32  // fifteen handles
#define SCW_MAX 62
#define SCW_STEP 70
#define SCW_THUMB 78
#define SC_EXTRA 82

// GKSliderWC extra bytes.
#define SLW_ICON 0
#define SLW_DRAG 2
#define SLW_GRAB 4    // mouse x inside the thumb at button down
#define SLW_BITMAP 6  // 21 x 26 off-screen surface
#define SL_EXTRA 8

#define SC_THUMB_W 21
#define SC_THUMB_H 26
#define SC_TRACK_LEFT 33
#define SC_MIN_TRACK 22

namespace gkscaler {

// Track length, at least 22.
int trackLength(HWND scaler);
int grooveTop(HWND scaler);
// Thumb offset p (0 ... L - 21) of the stored value.
int thumbOffset(HWND scaler);
void drawGroove(HWND scaler, HDC hdc);
void drawTicks(HWND scaler, HDC hdc);
void fullPaint(HWND scaler);
void partialPaint(HWND scaler);

}  // namespace gkscaler

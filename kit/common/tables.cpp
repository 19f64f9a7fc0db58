// The kit's class names and colours, and the rounding every control uses.
#include <cmath>

#include "gkkit.h"

const char* const KitClassNames[GKC_COUNT] = {
    "GKLink", "GKScaler", "GKSliderWC", "BtnWC",  "GKDial", "DialSliderWC",
    "GKTuner", "HoleWC",  "GKCombo",    "GKList", "GKText", "GKPalette"};

const COLORREF KitColors[16] = {
    RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(128, 0, 0),
    RGB(128, 128, 0),   RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(255, 0, 0),
    RGB(255, 255, 0),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

// Half up; values beyond 16 bits saturate (and a NaN gives 0) rather than
// wrap, so a stray position still lands on an edge.
int16_t RoundToInt(double x) {
    double r = std::floor(x + 0.5);
    if (!(r == r)) return 0;
    if (r < -32768.0) return -32768;
    if (r > 32767.0) return 32767;
    return static_cast<int16_t>(r);
}

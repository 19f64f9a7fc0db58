// Device contexts: a state stack over a target surface.
//
// Coordinates: logical (what the caller passes) → device (the DC's own
// pixel space, (0,0) at the top-left of the window client area, bitmap or
// page) → surface (device + origin; a window DC draws into its top-level
// window's surface).
#pragma once

#include <optional>
#include <vector>

#include <w16/gdi.h>

#include "gdi/objects.h"
#include "gdi/raster/blitter.h"

namespace w16 {

enum class DCKind { Memory, Window, Screen, Info, Printer, Meta };

struct DCState {
    int mapMode = MM_TEXT;
    int32_t winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    int32_t vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    HBITMAP bitmap = 0;  // memory DCs
    std::optional<Region> clip;  // device coordinates; none = no clip region
    int rop2 = R2_COPYPEN;
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    UINT textAlign = TA_LEFT | TA_TOP;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int charExtra = 0;
    int32_t curX = 0, curY = 0;  // logical
    int32_t brushOrgX = 0, brushOrgY = 0;  // device
};

struct MetaRecorder;  // gdi/metafile: a DC that records instead of drawing
struct PrintJob;      // gdi/print: a printer page

struct DC {
    DCKind kind = DCKind::Memory;
    HDC handle = 0;
    DCState st;
    std::vector<DCState> saved;

    Surface* surface = nullptr;  // nullptr: nothing to draw on (info DCs)
    int32_t originX = 0, originY = 0;  // device (0,0) on the surface
    // Visible area in device coordinates, set by the window manager for
    // window DCs; none = the whole device.
    std::optional<Region> visRgn;
    int32_t devWidth = 0, devHeight = 0;
    int logPixelsX = 96, logPixelsY = 96;
    HWND hwnd = 0;
    MetaRecorder* meta = nullptr;
    PrintJob* print = nullptr;

    // Effective clip in surface coordinates: visible area ∩ clip region ∩
    // surface. Rebuilt lazily after any of them changes.
    Region effClip;
    bool effClipValid = false;

    // Style phase where the last LineTo stopped; MoveTo clears it, so the
    // pattern restarts at each MoveTo and runs on from LineTo to LineTo.
    int32_t penPhase = 0;
    bool penPhaseValid = false;

    const Region& effectiveClip();
    void invalidateClip() { effClipValid = false; }

    // Logical → device, with the platform's rounding; results clamped to
    // ±kCoordLimit.
    IPoint toDevice(int32_t x, int32_t y) const;
    IPoint toLogical(int32_t x, int32_t y) const;
    // Scales a logical length along x or y to device units (magnitude).
    int32_t lengthToDeviceX(int32_t len) const;
    int32_t lengthToDeviceY(int32_t len) const;
    bool isIdentityMapping() const;

    // COLORREF (RGB, palette index or palette-relative) → surface pixel.
    uint32_t resolveColor(COLORREF c) const;
    // A blitter over the effective clip with the given pixel and the DC's
    // ROP2. The DC must have a surface.
    Blitter blitter(uint32_t pixel);
};

DC* dcFromHandle(HDC h);

// Fills spans with a brush, honouring its kind: solid, hatched (gaps take
// the DC's background colour in OPAQUE mode) or pattern. Coordinates are
// surface coordinates; clipping is the blitter's.
class BrushFill {
public:
    BrushFill(DC& dc, HBRUSH brush);
    bool isNull() const { return null_; }
    void hspan(int32_t y, int32_t x0, int32_t x1);
    void rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    Blitter& blitter() { return blit_; }

private:
    Blitter blit_;
    PatternSource pattern_;
    bool null_ = false;
    bool maskedHatch_ = false;  // transparent hatch: only the lines are painted
    uint8_t hatchBits_[8]{};
    int32_t orgX_ = 0, orgY_ = 0;
};

// The pixel of one palette entry (entry 0 when the index is out of range).
uint32_t paletteEntryPixel(HPALETTE pal, UINT index);
HBITMAP makeBitmap(int w, int h, bool mono);

// Window manager and backends use these to make DCs over their surfaces.
HDC dcCreate(DCKind kind, Surface* surface, int32_t width, int32_t height);
// Rebinds a window DC to its window's current place: surface, client origin
// on the surface and visible region (device coordinates).
void dcSetTarget(HDC h, Surface* surface, int32_t originX, int32_t originY, int32_t width,
                 int32_t height, std::optional<Region> visRgn);
// Resets a window DC's state to the defaults (GetDC hands out fresh DCs).
void dcResetState(HDC h);
void dcDestroy(HDC h);

// Screen geometry reported by GetDeviceCaps; the backend sets it.
void gdiSetScreenSize(int32_t width, int32_t height);
int32_t gdiScreenWidth();
int32_t gdiScreenHeight();

}  // namespace w16

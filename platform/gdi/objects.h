// GDI objects behind their 16-bit handles.
#pragma once

#include <memory>
#include <vector>

#include <w16/gdi.h>

#include "gdi/raster/surface.h"
#include "gdi/region.h"
#include "kernel/handles.h"

namespace w16 {

struct FontFace;  // realised font, owned by the text code (gdi/font.h)

struct GdiObject {
    int kind = W16_OBJ_FREE;
    HGDIOBJ handle = 0;
    // Selections into DCs (current state and saved states); a deleted object
    // lives on until the last one goes.
    int selectCount = 0;
    bool deletePending = false;
    virtual ~GdiObject() = default;
};

struct PenObj : GdiObject {
    LOGPEN lp{};
};

struct BrushObj : GdiObject {
    LOGBRUSH lb{};
    // Hatched and pattern brushes: an 8×8 pattern. For hatches the set bits
    // are the hatch lines (drawn in lb.lbColor), clear bits the background.
    bool hasPattern = false;
    bool hatch = false;
    uint8_t hatchBits[8]{};  // hatch: bit (7 - x) of row y set = line pixel
    uint32_t patternPixels[64]{};  // pattern brushes: resolved pixels
    bool patternMono = false;  // monochrome pattern: 0 = text colour, 1 = bk colour
};

struct FontObj : GdiObject {
    LOGFONT lf{};
    std::shared_ptr<FontFace> face;  // realised on first use
};

struct BitmapObj : GdiObject {
    Surface surface;
    int bitsPixel = 32;  // 1 for monochrome bitmaps
    HDC selectedInto = 0;  // a bitmap is selected into one DC at most
};

struct PaletteObj : GdiObject {
    std::vector<PALETTEENTRY> entries;
    uint32_t generation = 0;  // bumped when entries change
    // Colours GetNearestPaletteIndex matched, by a hash of the colour, while
    // `generation` is the one they were found in: drawing resolves the same
    // few dozen palette-relative colours over and over.
    struct Nearest {
        COLORREF color = 0;
        UINT index = 0;
        uint32_t generation = UINT32_MAX;
    };
    Nearest nearest[64];
};

struct RegionObj : GdiObject {
    Region rgn;
};

template <typename T>
T* gdiObject(HGDIOBJ h, int kind) {
    return handleAs<T>(h, kind);
}
inline PenObj* penObj(HPEN h) { return gdiObject<PenObj>(h, W16_OBJ_PEN); }
inline BrushObj* brushObj(HBRUSH h) { return gdiObject<BrushObj>(h, W16_OBJ_BRUSH); }
inline FontObj* fontObj(HFONT h) { return gdiObject<FontObj>(h, W16_OBJ_FONT); }
inline BitmapObj* bitmapObj(HBITMAP h) { return gdiObject<BitmapObj>(h, W16_OBJ_BITMAP); }
inline PaletteObj* paletteObj(HPALETTE h) { return gdiObject<PaletteObj>(h, W16_OBJ_PALETTE); }
inline RegionObj* regionObj(HRGN h) { return gdiObject<RegionObj>(h, W16_OBJ_REGION); }

// Registers a new object; returns its handle or 0 (object deleted) when the
// table is full.
HGDIOBJ gdiRegister(GdiObject* obj, int kind, bool stock = false);
// Selection bookkeeping used by DCs.
void gdiRetain(HGDIOBJ h);
void gdiRelease(HGDIOBJ h);

// The stock 1×1 monochrome bitmap that a new memory DC holds.
HBITMAP stockBitmap();
HPALETTE defaultPalette();

// Called after AnimatePalette or SetPaletteEntries so that windows drawn
// with the palette can be repainted (true-colour surfaces keep no indexes).
using PaletteChangedHook = void (*)(HPALETTE pal);
void setPaletteChangedHook(PaletteChangedHook hook);

}  // namespace w16

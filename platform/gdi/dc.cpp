// Device contexts: creation, the state stack, mapping, attributes and the
// effective clip.
#include "gdi/dc.h"

#include <cmath>
#include <cstring>
#include <new>

namespace w16 {
namespace {

// Keeps each device context as a DC object reached through a handle, pairing a drawing target
// (surface, origin, size, visible region) with a DCState of selected objects, mapping and
// attributes. API calls look up the DC and edit the state; drawing code then asks it for converted
// coordinates, resolved colours, the effective clip and a blitter. DCState holds counted
// references to its GDI objects, so copies on the saved stack must be retained and released in
// step. The effective clip is cached, so code that changes the target or the clip region must
// invalidate it before the next drawing.
int32_t g_screenW = 1280, g_screenH = 1024;

// Computes a * b / c in 64 bits, rounding halves away from zero: 5 * 1 / 2 gives 3 and -5 * 1 / 2
// gives -3. Working on magnitudes keeps the rounding symmetric around the origin. A zero divisor
// yields 0 instead of trapping.
int64_t mulDivRound(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    int64_t n = a * b;
    bool neg = (n < 0) != (c < 0);
    int64_t an = n < 0 ? -n : n, ac = c < 0 ? -c : c;
    int64_t q = (an + ac / 2) / ac;
    return neg ? -q : q;
}

// Takes one reference per object for one copy of the state. Each call must be balanced by
// releaseState on that copy; bitmap may be 0, since only memory DCs start with one.
void retainState(const DCState& s) {
    gdiRetain(s.pen);
    gdiRetain(s.brush);
    gdiRetain(s.font);
    gdiRetain(s.palette);
    if (s.bitmap) gdiRetain(s.bitmap);
}

void releaseState(const DCState& s) {
    gdiRelease(s.pen);
    gdiRelease(s.brush);
    gdiRelease(s.font);
    gdiRelease(s.palette);
    if (s.bitmap) gdiRelease(s.bitmap);
}

// The handles are returned uncounted; the caller must run retainState before the state is
// installed in a DC.
DCState defaultState(bool memory) {
    DCState s;
    s.pen = GetStockObject(BLACK_PEN);
    s.brush = GetStockObject(WHITE_BRUSH);
    s.font = GetStockObject(SYSTEM_FONT);
    s.palette = GetStockObject(DEFAULT_PALETTE);
    s.bitmap = memory ? stockBitmap() : 0;
    return s;
}

// Fixed extents of the metric and English mapping modes, per device inch.
void fixedExtents(int mode, int logX, int logY, DCState& s) {
    int units = 0;
    switch (mode) {
        case MM_LOMETRIC: units = 254; break;
        case MM_HIMETRIC: units = 2540; break;
        case MM_LOENGLISH: units = 100; break;
        case MM_HIENGLISH: units = 1000; break;
        case MM_TWIPS: units = 1440; break;
        default: return;
    }
    // The window extent is the number of logical units in an inch and the viewport extent the
    // pixels in an inch. At 96 pixels per inch, 254 units in MM_LOMETRIC map to 96 pixels.
    s.winExtX = units;
    s.winExtY = units;
    s.vpExtX = logX;
    // The negative extent makes logical y grow upwards, while device y grows downwards.
    s.vpExtY = -logY;
}

// Isotropic mode keeps one unit the same size along both axes by shrinking
// the viewport extent along the longer axis.
void fixIsotropic(DCState& s) {
    // Zero window extents would divide by zero in the ratios below.
    if (s.mapMode != MM_ISOTROPIC || s.winExtX == 0 || s.winExtY == 0) return;
    double sx = std::fabs(double(s.vpExtX) / s.winExtX);
    double sy = std::fabs(double(s.vpExtY) / s.winExtY);
    // sx and sy are pixels per logical unit. With a window of 1000 x 1000 and a viewport of 640 x
    // 480 they are 0.64 and 0.48, so the viewport width drops to 0.48 * 1000 = 480.
    if (sx > sy) {
        int32_t v = static_cast<int32_t>(std::lround(sy * s.winExtX));
        s.vpExtX = s.vpExtX < 0 ? -v : v;
    } else if (sy > sx) {
        int32_t v = static_cast<int32_t>(std::lround(sx * s.winExtY));
        s.vpExtY = s.vpExtY < 0 ? -v : v;
    }
}

// Packs x into the low word and y into the high word. Only the low 16 bits of each survive,
// although the state holds wider values.
DWORD packPoint(int32_t x, int32_t y) { return static_cast<DWORD>(MAKELONG(x, y)); }

}  // namespace

DC* dcFromHandle(HDC h) { return handleAs<DC>(h, W16_OBJ_DC); }

// Returns 0 if either the object or its handle cannot be allocated. A memory DC ignores the
// surface and size passed in and starts on the stock bitmap with a 1 x 1 device area.
HDC dcCreate(DCKind kind, Surface* surface, int32_t width, int32_t height) {
    auto* d = new (std::nothrow) DC;
    if (!d) return 0;
    d->kind = kind;
    d->surface = surface;
    d->devWidth = width;
    d->devHeight = height;
    d->st = defaultState(kind == DCKind::Memory);
    HDC h = handleAlloc(W16_OBJ_DC, d);
    if (!h) {
        delete d;
        return 0;
    }
    d->handle = h;
    // References are taken only once the handle exists, so the failure path above can delete the
    // DC without releasing anything.
    retainState(d->st);
    if (kind == DCKind::Memory) {
        BitmapObj* b = bitmapObj(d->st.bitmap);
        d->surface = &b->surface;
        d->devWidth = d->devHeight = 1;
    }
    return h;
}

// Points the DC at another surface while leaving its selected objects, mapping and clip region
// alone. The DC does not own the surface. visRgn is in device units, before the origin is added;
// without a value the whole width x height area counts as visible.
void dcSetTarget(HDC h, Surface* surface, int32_t originX, int32_t originY, int32_t width,
                 int32_t height, std::optional<Region> visRgn) {
    DC* d = dcFromHandle(h);
    if (!d) return;
    d->surface = surface;
    d->originX = originX;
    d->originY = originY;
    d->devWidth = width;
    d->devHeight = height;
    d->visRgn = std::move(visRgn);
    d->invalidateClip();
}

// Drops all saved levels and returns to the default state. The target, meaning surface, origin,
// size and visible region, is not touched.
void dcResetState(HDC h) {
    DC* d = dcFromHandle(h);
    if (!d) return;
    for (const DCState& s : d->saved) releaseState(s);
    d->saved.clear();
    DCState fresh = defaultState(d->kind == DCKind::Memory);
    // The new references are taken before the old ones are dropped, so an object present in both
    // states never loses its last reference in between.
    retainState(fresh);
    releaseState(d->st);
    d->st = std::move(fresh);
    d->invalidateClip();
}

void dcDestroy(HDC h) {
    DC* d = dcFromHandle(h);
    if (!d) return;
    for (const DCState& s : d->saved) releaseState(s);
    if (BitmapObj* b = bitmapObj(d->st.bitmap)) {
        // The back link is cleared only if it names this DC, and before releaseState, which may
        // give up the bitmap's last reference.
        if (b->selectedInto == h) b->selectedInto = 0;
    }
    releaseState(d->st);
    handleFree(h);
    delete d;
}

// Display DCs copy the size into their device area when created, so existing ones keep the old
// area, but GetDeviceCaps reports the new size for them at once.
void gdiSetScreenSize(int32_t width, int32_t height) {
    g_screenW = width;
    g_screenH = height;
}
int32_t gdiScreenWidth() { return g_screenW; }
int32_t gdiScreenHeight() { return g_screenH; }

// Rebuilds the cached clip on demand and returns a reference into the DC. The visible region and
// clip region are combined in device units first, then moved to surface units. With origin (100,
// 50), a 200 x 100 device area becomes x 100 to 300, y 50 to 150. Without a surface the result is
// empty.
const Region& DC::effectiveClip() {
    if (effClipValid) return effClip;
    IRect dev{0, 0, devWidth, devHeight};
    Region r = visRgn ? visRgn->intersect(dev) : Region(dev);
    if (st.clip) r = r.intersect(*st.clip);
    r.offset(originX, originY);
    if (surface) r = r.intersect(surface->bounds());
    else r = Region();
    effClip = std::move(r);
    effClipValid = true;
    return effClip;
}

// True only if all four offsets are zero. Equal window and viewport origins also cancel out in
// toDevice, but are reported here as not being an identity.
bool DC::isIdentityMapping() const {
    return st.mapMode == MM_TEXT && st.winOrgX == 0 && st.winOrgY == 0 && st.vpOrgX == 0 &&
           st.vpOrgY == 0;
}

// Subtracts the window origin, scales by viewport over window extent, then adds the viewport
// origin. MM_TEXT skips the scaling. The sums are done in 64 bits and clamped, so extreme
// coordinates saturate rather than wrap.
IPoint DC::toDevice(int32_t x, int32_t y) const {
    if (st.mapMode == MM_TEXT)
        return IPoint{clampCoord(int64_t(x) - st.winOrgX + st.vpOrgX),
                      clampCoord(int64_t(y) - st.winOrgY + st.vpOrgY)};
    return IPoint{clampCoord(st.vpOrgX + mulDivRound(int64_t(x) - st.winOrgX, st.vpExtX, st.winExtX)),
                  clampCoord(st.vpOrgY + mulDivRound(int64_t(y) - st.winOrgY, st.vpExtY, st.winExtY))};
}

// Inverse of toDevice with the extents swapped. Rounding makes the round trip inexact: at 96
// pixels to 254 units, logical 1 maps to device 0, which maps back to 0.
IPoint DC::toLogical(int32_t x, int32_t y) const {
    if (st.mapMode == MM_TEXT)
        return IPoint{clampCoord(int64_t(x) - st.vpOrgX + st.winOrgX),
                      clampCoord(int64_t(y) - st.vpOrgY + st.winOrgY)};
    return IPoint{clampCoord(st.winOrgX + mulDivRound(int64_t(x) - st.vpOrgX, st.winExtX, st.vpExtX)),
                  clampCoord(st.winOrgY + mulDivRound(int64_t(y) - st.vpOrgY, st.winExtY, st.vpExtY))};
}

// Scales a length, not a position, so the origins play no part and the sign is dropped. Callers
// that need a direction must work it out from the input and the extent signs.
int32_t DC::lengthToDeviceX(int32_t len) const {
    if (st.mapMode == MM_TEXT) return len < 0 ? -len : len;
    int64_t v = mulDivRound(len, st.vpExtX, st.winExtX);
    return clampCoord(v < 0 ? -v : v);
}

int32_t DC::lengthToDeviceY(int32_t len) const {
    if (st.mapMode == MM_TEXT) return len < 0 ? -len : len;
    int64_t v = mulDivRound(len, st.vpExtY, st.winExtY);
    return clampCoord(v < 0 ? -v : v);
}

// The top byte selects how the colour is read: 1 takes the low 16 bits as a palette index, so
// 0x01000005 is entry 5, and 2 asks for the nearest palette entry. Other values are treated as
// plain RGB with the top byte dropped.
uint32_t DC::resolveColor(COLORREF c) const {
    switch (c >> 24) {
        case 0x01:
            return paletteEntryPixel(st.palette, c & 0xFFFF);
        case 0x02:
            // With a stock palette selected the colour is used directly, without a nearest-entry
            // search.
            if (handleIsStock(st.palette)) return colorrefToPixel(c & 0xFFFFFF);
            return paletteEntryPixel(st.palette, GetNearestPaletteIndex(st.palette, c & 0xFFFFFF));
        default:
            return colorrefToPixel(c & 0xFFFFFF);
    }
}

Blitter DC::blitter(uint32_t pixel) {
    // Stands in when the DC has no surface. The effective clip is empty in that case, so no pixel
    // lies inside it.
    static Surface empty;
    const Region& clip = effectiveClip();
    return Blitter(surface ? *surface : empty, &clip, st.rop2, pixel);
}

// Settles once how the brush paints: nothing, one solid colour, an 8 x 8 pixel pattern, or a hatch
// drawn through a mask. Colours are resolved here, so later changes to the DC's text or background
// colour do not reach an existing fill.
BrushFill::BrushFill(DC& dc, HBRUSH brush) : blit_(dc.blitter(0)) {
    BrushObj* b = brushObj(brush);
    if (!b || b->lb.lbStyle == BS_NULL || !dc.surface) {
        null_ = true;
        return;
    }
    // The pattern is anchored to the DC's origin on the surface, so it moves along with the DC's
    // area.
    orgX_ = dc.st.brushOrgX + dc.originX;
    orgY_ = dc.st.brushOrgY + dc.originY;
    if (!b->hasPattern) {
        blit_.setPixelValue(dc.resolveColor(b->lb.lbColor));
        return;
    }
    pattern_.originX = orgX_;
    pattern_.originY = orgY_;
    if (b->hatch) {
        uint32_t fg = dc.resolveColor(b->lb.lbColor);
        // A transparent hatch must leave the gaps between its lines untouched, which a full
        // pattern cannot do. It keeps the 8 row bytes and paints only the set bits in the
        // foreground colour.
        if (dc.st.bkMode == TRANSPARENT) {
            maskedHatch_ = true;
            std::memcpy(hatchBits_, b->hatchBits, 8);
            blit_.setPixelValue(fg);
            return;
        }
        uint32_t bg = dc.resolveColor(dc.st.bkColor);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern_.pixels[y * 8 + x] = (b->hatchBits[y] & (0x80 >> x)) ? fg : bg;
    } else if (b->patternMono) {
        // Monochrome patterns take their colours from the DC: nonzero pixels get the background
        // colour and zero pixels the text colour.
        uint32_t fg = dc.resolveColor(dc.st.textColor), bg = dc.resolveColor(dc.st.bkColor);
        for (int i = 0; i < 64; ++i) pattern_.pixels[i] = b->patternPixels[i] ? bg : fg;
    } else {
        std::memcpy(pattern_.pixels, b->patternPixels, sizeof pattern_.pixels);
    }
    // The blitter is given the address of a member, so the pattern must stay in place while this
    // fill is in use.
    blit_.setPattern(&pattern_);
}

void BrushFill::hspan(int32_t y, int32_t x0, int32_t x1) {
    if (null_ || x0 >= x1) return;
    if (!maskedHatch_) {
        blit_.hspan(y, x0, x1);
        return;
    }
    // Masking with 7 picks the hatch row and also works above the origin: a difference of -1 gives
    // row 7.
    uint8_t bits = hatchBits_[(y - orgY_) & 7];
    if (!bits) return;
    uint8_t mask[256];
    // Long spans are cut into pieces of at most 256 pixels to fit the stack buffer. The column
    // comes from the absolute x, so the hatch continues across pieces. With orgX_ 3, x = 10 gives
    // column 7 and tests bit 0x01.
    for (int32_t x = x0; x < x1;) {
        int32_t n = std::min<int32_t>(256, x1 - x);
        for (int32_t i = 0; i < n; ++i) mask[i] = bits & (0x80 >> ((x + i - orgX_) & 7));
        blit_.hspanMask(y, x, x + n, mask);
        x += n;
    }
}

void BrushFill::rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (null_) return;
    if (!maskedHatch_) {
        blit_.rect(x0, y0, x1, y1);
        return;
    }
    // The mask depends on the row, so a transparent hatch is painted one span at a time.
    for (int32_t y = y0; y < y1; ++y) hspan(y, x0, x1);
}

}  // namespace w16

using namespace w16;

// ---- Creation ---------------------------------------------------------------------

HDC CreateCompatibleDC(HDC dc) {
    // The new DC starts on the stock bitmap, whatever the source is. Only the resolution is taken
    // over, and an invalid source handle just leaves the default resolution.
    HDC h = dcCreate(DCKind::Memory, nullptr, 1, 1);
    DC* src = dcFromHandle(dc);
    if (DC* d = dcFromHandle(h); d && src) {
        d->logPixelsX = src->logPixelsX;
        d->logPixelsY = src->logPixelsY;
    }
    return h;
}

namespace {
bool namesDisplay(LPCSTR driver) {
    return driver && (lstrcmpi(driver, "DISPLAY") == 0 || lstrcmpi(driver, "DISPLAY.DRV") == 0);
}
}  // namespace

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
    // The DC starts without a surface, so its effective clip stays empty until dcSetTarget
    // supplies one.
    if (namesDisplay(driver)) return dcCreate(DCKind::Screen, nullptr, g_screenW, g_screenH);
    return 0;
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init) {
    if (namesDisplay(driver)) return dcCreate(DCKind::Info, nullptr, g_screenW, g_screenH);
    return CreateDC(driver, device, output, init);
}

BOOL DeleteDC(HDC dc) {
    DC* d = dcFromHandle(dc);
    // Window DCs are refused here; dcDestroy itself has no such check.
    if (!d || d->kind == DCKind::Window) return FALSE;
    dcDestroy(dc);
    return TRUE;
}

// Pushes a copy of the state, with its own references, and returns the new depth, counted from 1.
// The surface, origin and visible region are outside the state and are not saved.
int SaveDC(HDC dc) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    d->saved.push_back(d->st);
    retainState(d->st);
    return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int level) {
    DC* d = dcFromHandle(dc);
    if (!d || d->saved.empty()) return FALSE;
    int depth = static_cast<int>(d->saved.size());
    // Negative levels count back from the newest: with three saved states, -1 becomes 3 and -3
    // becomes 1.
    if (level < 0) level = depth + 1 + level;
    if (level < 1 || level > depth) return FALSE;
    // Discards the levels above the wanted one, leaving it at the back. Restoring level 2 of 3
    // drops the third, takes the second and leaves one saved.
    while (static_cast<int>(d->saved.size()) > level) {
        releaseState(d->saved.back());
        d->saved.pop_back();
    }
    DCState restored = std::move(d->saved.back());
    d->saved.pop_back();
    // The restored state's references move into the current state.
    if (d->kind == DCKind::Memory && restored.bitmap != d->st.bitmap) {
        // A memory DC draws on its selected bitmap, so a change of bitmap must also switch the
        // surface and size. The old bitmap is unlinked before releaseState, which may drop its
        // last reference.
        if (BitmapObj* cur = bitmapObj(d->st.bitmap)) cur->selectedInto = 0;
        if (BitmapObj* nb = bitmapObj(restored.bitmap)) {
            nb->selectedInto = dc;
            d->surface = &nb->surface;
            d->devWidth = nb->surface.width;
            d->devHeight = nb->surface.height;
        }
    }
    releaseState(d->st);
    d->st = std::move(restored);
    d->invalidateClip();
    return TRUE;
}

// Display figures come from the global screen size, not from the DC's own area, so a memory DC
// with a 1 x 1 bitmap still reports the full screen. Printers report their own device area.
// Unknown indexes give 0.
int GetDeviceCaps(HDC dc, int index) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    bool printer = d->kind == DCKind::Printer;
    int32_t w = printer ? d->devWidth : g_screenW, h = printer ? d->devHeight : g_screenH;
    switch (index) {
        case DRIVERVERSION: return 0x030A;
        case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
        // Millimetres from pixels in whole numbers, rounded down: 1280 pixels at 96 per inch give
        // 1280 * 254 / 960 = 338.
        case HORZSIZE: return static_cast<int>(w * 254 / (10 * d->logPixelsX));
        case VERTSIZE: return static_cast<int>(h * 254 / (10 * d->logPixelsY));
        case HORZRES: return w;
        case VERTRES: return h;
        case BITSPIXEL: return printer ? 24 : 32;
        case PLANES: return 1;
        case NUMBRUSHES: return -1;
        case NUMPENS: return -1;
        case NUMMARKERS: return 0;
        case NUMFONTS: return 0;
        case NUMCOLORS: return -1;
        case PDEVICESIZE: return 0;
        case CURVECAPS: return 0xFF;
        case LINECAPS: return 0xFE;
        case POLYGONALCAPS: return 0xFF;
        case TEXTCAPS: return 0x7FFF;
        case CLIPCAPS: return 1;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
                   RC_STRETCHBLT | RC_STRETCHDIB | RC_FLOODFILL | (printer ? RC_BANDING * 0 : 0);
        case ASPECTX: return 36;
        case ASPECTY: return 36;
        // Diagonal of the 36 x 36 aspect values: the square root of 2592 is about 50.9.
        case ASPECTXY: return 51;
        case LOGPIXELSX: return d->logPixelsX;
        case LOGPIXELSY: return d->logPixelsY;
        case SIZEPALETTE: return 0;
        case NUMRESERVED: return 0;
        case COLORRES: return 24;
        default: return 0;
    }
}

// ---- Mapping -----------------------------------------------------------------------

int SetMapMode(HDC dc, int mode) {
    DC* d = dcFromHandle(dc);
    if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int old = d->st.mapMode;
    d->st.mapMode = mode;
    if (mode == MM_TEXT) {
        d->st.winExtX = d->st.winExtY = d->st.vpExtX = d->st.vpExtY = 1;
    } else if (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
        // Extents are reset only when coming from MM_TEXT. Coming from a metric or English mode
        // keeps its extents as the starting scale.
        if (old == MM_TEXT) {
            d->st.winExtX = d->st.winExtY = d->st.vpExtX = d->st.vpExtY = 1;
        }
        fixIsotropic(d->st);
    } else {
        fixedExtents(mode, d->logPixelsX, d->logPixelsY, d->st);
    }
    return old;
}

int GetMapMode(HDC dc) {
    DC* d = dcFromHandle(dc);
    return d ? d->st.mapMode : 0;
}

// No clip invalidation is needed here or in the other mapping setters, because the clip region is
// stored in device units.
DWORD SetWindowOrg(HDC dc, int x, int y) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    DWORD old = packPoint(d->st.winOrgX, d->st.winOrgY);
    d->st.winOrgX = x;
    d->st.winOrgY = y;
    return old;
}

DWORD SetViewportOrg(HDC dc, int x, int y) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    DWORD old = packPoint(d->st.vpOrgX, d->st.vpOrgY);
    d->st.vpOrgX = x;
    d->st.vpOrgY = y;
    return old;
}

DWORD SetWindowExt(HDC dc, int x, int y) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    DWORD old = packPoint(d->st.winExtX, d->st.winExtY);
    // In modes with fixed extents the call changes nothing but still returns the current extent. A
    // zero extent is refused with 0, since it would later be a divisor.
    if (d->st.mapMode != MM_ISOTROPIC && d->st.mapMode != MM_ANISOTROPIC) return old;
    if (x == 0 || y == 0) return 0;
    d->st.winExtX = x;
    d->st.winExtY = y;
    // The adjustment overwrites the stored viewport extent, so call order matters in isotropic
    // mode. After a viewport of 480 x 480, a window of 2000 x 1000 reduces the viewport to 480 x
    // 240, and a later window extent starts from that.
    fixIsotropic(d->st);
    return old;
}

DWORD SetViewportExt(HDC dc, int x, int y) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    DWORD old = packPoint(d->st.vpExtX, d->st.vpExtY);
    if (d->st.mapMode != MM_ISOTROPIC && d->st.mapMode != MM_ANISOTROPIC) return old;
    if (x == 0 || y == 0) return 0;
    d->st.vpExtX = x;
    d->st.vpExtY = y;
    fixIsotropic(d->st);
    return old;
}

DWORD OffsetWindowOrg(HDC dc, int dx, int dy) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    return SetWindowOrg(dc, d->st.winOrgX + dx, d->st.winOrgY + dy);
}

DWORD OffsetViewportOrg(HDC dc, int dx, int dy) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    return SetViewportOrg(dc, d->st.vpOrgX + dx, d->st.vpOrgY + dy);
}

DWORD GetWindowOrg(HDC dc) {
    DC* d = dcFromHandle(dc);
    return d ? packPoint(d->st.winOrgX, d->st.winOrgY) : 0;
}
DWORD GetWindowExt(HDC dc) {
    DC* d = dcFromHandle(dc);
    return d ? packPoint(d->st.winExtX, d->st.winExtY) : 0;
}
DWORD GetViewportOrg(HDC dc) {
    DC* d = dcFromHandle(dc);
    return d ? packPoint(d->st.vpOrgX, d->st.vpOrgY) : 0;
}
DWORD GetViewportExt(HDC dc) {
    DC* d = dcFromHandle(dc);
    return d ? packPoint(d->st.vpExtX, d->st.vpExtY) : 0;
}

// Converts the points in place. A null array is accepted only when count is zero or negative.
BOOL LPtoDP(HDC dc, POINT* pts, int count) {
    DC* d = dcFromHandle(dc);
    if (!d || (!pts && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        IPoint p = d->toDevice(pts[i].x, pts[i].y);
        // Results saturate at the 16-bit limits, so 40000 becomes 32767 instead of wrapping to a
        // negative number.
        pts[i].x = static_cast<int16_t>(std::clamp<int32_t>(p.x, -32768, 32767));
        pts[i].y = static_cast<int16_t>(std::clamp<int32_t>(p.y, -32768, 32767));
    }
    return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* pts, int count) {
    DC* d = dcFromHandle(dc);
    if (!d || (!pts && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        IPoint p = d->toLogical(pts[i].x, pts[i].y);
        pts[i].x = static_cast<int16_t>(std::clamp<int32_t>(p.x, -32768, 32767));
        pts[i].y = static_cast<int16_t>(std::clamp<int32_t>(p.y, -32768, 32767));
    }
    return TRUE;
}

DWORD GetDCOrg(HDC dc) {
    DC* d = dcFromHandle(dc);
    return d ? packPoint(d->originX, d->originY) : 0;
}

// ---- Attributes ------------------------------------------------------------------------

#define DC_ATTR(Setter, Getter, Type, field, valid)  \
    Type Setter(HDC dc, Type v) {                     \
        DC* d = dcFromHandle(dc);                     \
        if (!d || !(valid)) return 0;                 \
        Type old = static_cast<Type>(d->st.field);    \
        d->st.field = v;                              \
        return old;                                   \
    }                                                 \
    Type Getter(HDC dc) {                             \
        DC* d = dcFromHandle(dc);                     \
        return d ? static_cast<Type>(d->st.field) : 0; \
    }

// Each line generates a setter and a getter. The setter returns the previous value, or 0 with the
// state unchanged for a bad handle or a value outside the condition. For text alignment and
// character spacing 0 is also a valid old value, so it does not prove failure.
DC_ATTR(SetROP2, GetROP2, int, rop2, v >= R2_BLACK && v <= R2_WHITE)
DC_ATTR(SetBkMode, GetBkMode, int, bkMode, v == TRANSPARENT || v == OPAQUE)
DC_ATTR(SetTextAlign, GetTextAlign, UINT, textAlign, true)
DC_ATTR(SetPolyFillMode, GetPolyFillMode, int, polyFillMode, v == ALTERNATE || v == WINDING)
DC_ATTR(SetStretchBltMode, GetStretchBltMode, int, stretchMode, v >= 1 && v <= 4)
DC_ATTR(SetTextCharacterExtra, GetTextCharacterExtra, int, charExtra, true)
#undef DC_ATTR

COLORREF SetBkColor(HDC dc, COLORREF color) {
    // The colour is stored as given and resolved against the palette only when used. Failure
    // returns CLR_INVALID because 0 is a real colour, black.
    DC* d = dcFromHandle(dc);
    if (!d) return CLR_INVALID;
    COLORREF old = d->st.bkColor;
    d->st.bkColor = color;
    return old;
}
COLORREF GetBkColor(HDC dc) {
    DC* d = dcFromHandle(dc);
    return d ? d->st.bkColor : CLR_INVALID;
}
COLORREF SetTextColor(HDC dc, COLORREF color) {
    DC* d = dcFromHandle(dc);
    if (!d) return CLR_INVALID;
    COLORREF old = d->st.textColor;
    d->st.textColor = color;
    return old;
}
COLORREF GetTextColor(HDC dc) {
    DC* d = dcFromHandle(dc);
    return d ? d->st.textColor : CLR_INVALID;
}

DWORD SetBrushOrg(HDC dc, int x, int y) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    DWORD old = packPoint(d->st.brushOrgX, d->st.brushOrgY);
    // Patterns repeat every 8 pixels, so only the remainder is kept: 10 becomes 2 and -3 becomes
    // 5. The value returned by the next call is the reduced one.
    d->st.brushOrgX = x & 7;
    d->st.brushOrgY = y & 7;
    return old;
}
DWORD GetBrushOrg(HDC dc) {
    DC* d = dcFromHandle(dc);
    return d ? packPoint(d->st.brushOrgX, d->st.brushOrgY) : 0;
}

COLORREF GetNearestColor(HDC dc, COLORREF color) {
    DC* d = dcFromHandle(dc);
    if (!d) return CLR_INVALID;
    uint32_t p = d->resolveColor(color);
    // On a monochrome surface the resolved colour is reduced further, so the answer reflects what
    // that surface can hold.
    if (d->surface && d->surface->monochrome) p = monoPixel(p);
    return pixelToColorref(p);
}

// The returned handle is borrowed: no reference is added for the caller. An unknown kind gives 0,
// as does the bitmap of a DC whose state has none.
HGDIOBJ GetCurrentObject(HDC dc, int kind) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    switch (kind) {
        case OBJ_PEN: return d->st.pen;
        case OBJ_BRUSH: return d->st.brush;
        case OBJ_FONT: return d->st.font;
        case OBJ_PAL: return d->st.palette;
        case OBJ_BITMAP: return d->st.bitmap;
        default: return 0;
    }
}

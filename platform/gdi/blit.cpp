// PatBlt, BitBlt and StretchBlt: logical rectangles mapped through each
// DC's own mapping, then one pass of the block-transfer engine.
#include "gdi/dc.h"
#include "gdi/raster/rop3.h"

namespace w16 {
namespace {

// How the source's pixels meet the destination's format: monochrome
// sources take the destination's text (black) and background (white)
// colours; colour sources become white where they match the source's
// background colour and black elsewhere.
BlitSource sourceOf(DC& dst, DC& src) {
    BlitSource s;
    s.surface = src.surface;
    bool dstMono = dst.surface && dst.surface->monochrome;
    bool srcMono = src.surface && src.surface->monochrome;
    if (srcMono && !dstMono) {
        s.convert = SourceConvert::MonoToColor;
        s.fg = dst.resolveColor(dst.st.textColor) & 0xFFFFFFu;
        s.bg = dst.resolveColor(dst.st.bkColor) & 0xFFFFFFu;
    } else if (!srcMono && dstMono) {
        s.convert = SourceConvert::ColorToMono;
        s.srcBk = src.resolveColor(src.st.bkColor) & 0xFFFFFFu;
    }
    return s;
}

BOOL transfer(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
              DWORD rop) {
    DC* d = dcFromHandle(dst);
    if (!d) return FALSE;
    uint8_t code = rop3Code(rop);
    BlitRect dr = logicalToSurface(*d, x, y, w, h);
    if (!rop3UsesSource(code)) {
        if (d->surface) rop3Transfer(*d, dr, BlitSource{}, BlitRect{}, code, d->st.stretchMode);
        return TRUE;
    }
    DC* s = dcFromHandle(src);
    if (!s || !s->surface) return FALSE;
    if (!d->surface) return TRUE;
    s->surface->sync();
    rop3Transfer(*d, dr, sourceOf(*d, *s), logicalToSurface(*s, xs, ys, ws, hs), code,
                 d->st.stretchMode);
    return TRUE;
}

}  // namespace
}  // namespace w16

using namespace w16;

BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
    DC* d = dcFromHandle(dc);
    if (!d || rop3UsesSource(rop3Code(rop))) return FALSE;
    return transfer(dc, x, y, w, h, 0, 0, 0, 0, 0, rop);
}

// Mapped extents that differ between the two DCs stretch, as StretchBlt.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
    return transfer(dst, x, y, w, h, src, xs, ys, w, h, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                DWORD rop) {
    return transfer(dst, x, y, w, h, src, xs, ys, ws, hs, rop);
}

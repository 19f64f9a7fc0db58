// Single-line text output and measuring: TextOut, ExtTextOut, TabbedTextOut
// and the extent calls.
#include <algorithm>
#include <cstring>

#include "gdi/dc.h"
#include "gdi/font.h"

using namespace w16;

namespace {

// One run reused by every call: text output allocates nothing once warm.
TextRun& scratchRun() {
    // The reference stays good only until the next call on the same thread, which clears the same
    // run. A caller must finish with its run before anything else asks for one.
    static thread_local TextRun run;
    run.clear();
    return run;
}

// Logical lengths along the baseline of the face to device pixels, sign kept.
int32_t alongToDevice(const DC& d, const FontFace& face, int32_t len) {
    // On an odd quarter turn the baseline runs along the device y axis, so the vertical scale
    // applies to lengths along it.
    int32_t m = (face.size.rotation & 1) ? d.lengthToDeviceY(len) : d.lengthToDeviceX(len);
    return len < 0 ? -m : m;
}
int32_t alongToLogical(const DC& d, const FontFace& face, int32_t len) {
    int32_t m = (face.size.rotation & 1) ? lengthToLogicalY(d, len) : lengthToLogicalX(d, len);
    return len < 0 ? -m : m;
}

int16_t clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

// Width goes in the low word and height in the high word, each saturated to 16 bits. A negative
// width, which a negative character extra can produce, counts as 0.
DWORD packExtent(const DC& d, const FontFace& face, int32_t width) {
    int32_t w = alongToLogical(d, face, std::max(0, width));
    int32_t h = lengthToLogicalY(d, face.height());
    return static_cast<DWORD>(MAKELONG(clamp16(w), clamp16(h)));
}

// Tab stops of TabbedTextOut: none → every eight average characters; one →
// equal spacing by it; more → the stops themselves.
TabStops makeTabs(const DC& d, const FontFace& face, int tabCount, const int16_t* tabStops,
                  int32_t startOffset) {
    TabStops t;
    t.startOffset = startOffset;
    // This default also stands when the single stop given is zero or negative, or when none of
    // several stops is usable.
    t.interval = 8 * face.aveCharWidth;
    if (tabStops && tabCount == 1 && tabStops[0] > 0) {
        t.interval = alongToDevice(d, face, tabStops[0]);
    } else if (tabStops && tabCount > 1) {
        for (int i = 0; i < tabCount; ++i) {
            int32_t s = alongToDevice(d, face, tabStops[i]);
            // TabStops::next takes the first stop beyond the pen, so the list must rise strictly.
            // At a scale of one, 50, 30, 80 keeps 50 and 80.
            if (s > 0 && (t.stops.empty() || s > t.stops.back())) t.stops.push_back(s);
        }
    }
    return t;
}

IPoint referencePoint(const DC& d, int x, int y) {
    // With TA_UPDATECP the caller's x and y are ignored and text continues from the current
    // position.
    if (d.st.textAlign & TA_UPDATECP) return d.toDevice(d.st.curX, d.st.curY);
    return d.toDevice(x, y);
}

// Takes the device end point returned by drawRun and stores it in logical units, so the next
// TA_UPDATECP call starts where this text ended.
void moveCurrentPosition(DC& d, IPoint devEnd) {
    if (!(d.st.textAlign & TA_UPDATECP)) return;
    IPoint l = d.toLogical(devEnd.x, devEnd.y);
    d.st.curX = l.x;
    d.st.curY = l.y;
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rc, LPCSTR text, UINT count,
                const int16_t* dx) {
    DC* d = dcFromHandle(dc);
    // Null text is accepted when count is 0, which lets a caller use the call just to fill the
    // rectangle.
    if (!d || (count && !text) || count > 0x7FFF) return FALSE;
    FontFace& face = dcFontFace(*d);
    const LOGFONT& lf = dcFontObj(*d).lf;

    IRect box;
    if (rc && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        IPoint a = d->toDevice(rc->left, rc->top), b = d->toDevice(rc->right, rc->bottom);
        box = normalizedRect(a.x, a.y, b.x, b.y);
        // The fill comes before the text so the glyphs end up on top of it. The origin is added
        // only for this direct drawing; box itself stays without it, because drawRun adds the
        // origin to its clip rectangle.
        if ((options & ETO_OPAQUE) && d->surface) {
            Blitter bl = d->blitter(d->resolveColor(d->st.bkColor));
            bl.setRop2(R2_COPYPEN);
            bl.rect(box.left + d->originX, box.top + d->originY, box.right + d->originX,
                    box.bottom + d->originY);
        }
    }

    TextRun& run = scratchRun();
    int32_t extra = alongToDevice(*d, face, d->st.charExtra);
    if (dx) {
        static thread_local std::vector<int32_t> adv;
        adv.resize(count);
        for (UINT i = 0; i < count; ++i) adv[i] = alongToDevice(*d, face, dx[i]);
        // The caller's distances replace the whole advance, so the character extra is passed as 0.
        // dx must hold count entries.
        appendToRun(face, run, reinterpret_cast<const uint8_t*>(text), count, 0, nullptr, adv.data());
    } else {
        appendToRun(face, run, reinterpret_cast<const uint8_t*>(text), count, extra, nullptr);
    }
    RunPaint paint;
    paint.opaque = d->st.bkMode == OPAQUE;
    paint.clip = rc && (options & ETO_CLIPPED) ? &box : nullptr;
    IPoint end = drawRun(*d, face, lf, run, referencePoint(*d, x, y), d->st.textAlign, paint);
    moveCurrentPosition(*d, end);
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    // Tested while still signed, before the conversion to UINT. ExtTextOut's upper limit on count
    // applies here as well.
    if (count < 0) return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int tabCount,
                   const int16_t* tabStops, int tabOrigin) {
    DC* d = dcFromHandle(dc);
    if (!d || count < 0 || (count && !text)) return 0;
    FontFace& face = dcFontFace(*d);
    const LOGFONT& lf = dcFontObj(*d).lf;
    IPoint ref = referencePoint(*d, x, y);
    // Tabs count from the tab origin on upright text; a turned line has its
    // stops measured from its own start.
    int32_t startOffset = 0;
    if (face.size.rotation == 0) {
        IPoint org = d->toDevice(tabOrigin, 0);
        IPoint at = d->toDevice((d->st.textAlign & TA_UPDATECP) ? d->st.curX : x, 0);
        // With a scale of one, origin 0, text at 30 and stops every 64 pixels, the offset is 30. A
        // tab at the start of the text then moves the pen by 34, landing on 64.
        startOffset = at.x - org.x;
    }
    TabStops tabs = makeTabs(*d, face, tabCount, tabStops, startOffset);
    TextRun& run = scratchRun();
    appendToRun(face, run, reinterpret_cast<const uint8_t*>(text), static_cast<size_t>(count),
                alongToDevice(*d, face, d->st.charExtra), &tabs);
    RunPaint paint;
    paint.opaque = d->st.bkMode == OPAQUE;
    // ref was worked out before drawing; the current position moves only afterwards, from the end
    // point returned here.
    IPoint end = drawRun(*d, face, lf, run, ref, d->st.textAlign, paint);
    moveCurrentPosition(*d, end);
    return static_cast<LONG>(packExtent(*d, face, run.width));
}

DWORD GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int tabCount, const int16_t* tabStops) {
    DC* d = dcFromHandle(dc);
    if (!d || count < 0 || (count && !text)) return 0;
    FontFace& face = dcFontFace(*d);
    // No text position is known here, so stops count from the start of the text. The width can
    // therefore differ from what TabbedTextOut returns for text away from its tab origin.
    TabStops tabs = makeTabs(*d, face, tabCount, tabStops, 0);
    TextRun& run = scratchRun();
    appendToRun(face, run, reinterpret_cast<const uint8_t*>(text), static_cast<size_t>(count),
                alongToDevice(*d, face, d->st.charExtra), &tabs);
    return packExtent(*d, face, run.width);
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
    DC* d = dcFromHandle(dc);
    if (!d || count < 0 || (count && !text)) return 0;
    FontFace& face = dcFontFace(*d);
    int32_t extra = alongToDevice(*d, face, d->st.charExtra);
    int32_t width = 0;
    // Adds up the same advances as appendToRun does without tabs or dx, so no run is needed. A tab
    // character counts with its own advance and is not expanded.
    for (int i = 0; i < count; ++i) width += face.advance(static_cast<uint8_t>(text[i])) + extra;
    return packExtent(*d, face, width);
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size) {
    // The handle is checked here because GetTextExtent returns 0 for a bad one, which could not be
    // told apart from an extent afterwards.
    if (!size || !dcFromHandle(dc)) return FALSE;
    DWORD e = GetTextExtent(dc, text, count);
    // The words were packed from signed 16-bit values, so they are read back as signed.
    size->cx = static_cast<int16_t>(LOWORD(e));
    size->cy = static_cast<int16_t>(HIWORD(e));
    return TRUE;
}

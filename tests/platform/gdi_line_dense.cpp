// Dense time series with a solid 1-pixel pen against the reference
// stroker: many samples a pixel column, flat steps and repeated points
// (segments of no length, also at the very end of the stroke), strokes
// that leave and re-enter the clip, rectangular and two-band clips, the
// raster operations painted straight to the pixels. Any differing pixel
// fails with the round that shows it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gdi/dc.h"
#include "gdi/raster/line.h"
#include "gdi/raster/pen.h"
#include "gdi/raster/reference.h"
#include "pixels.h"

namespace {

struct Dense {
    std::mt19937 rng;
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // x advances by one column every `perColumn` samples on average; y
    // wanders with steps of 0 often.
    std::vector<w16::IPoint> series(int w, int h) {
        std::vector<w16::IPoint> pts;
        const int n = pick(2, 300);
        const int perColumn = pick(1, 50);
        int x = pick(-8, w), y = pick(-h / 2, h + h / 2);
        for (int i = 0; i < n; ++i) {
            pts.push_back({x, y});
            if (pick(1, perColumn) == 1) x += pick(0, 3) == 0 ? -1 : 1;
            switch (pick(0, 5)) {
                case 0: case 1: break;  // a flat step: a segment of no length
                case 2: y += pick(-40, 40); break;
                default: y += pick(-3, 3); break;
            }
        }
        // Often the stroke ends on repeated points.
        for (int k = pick(0, 1) ? pick(1, 4) : 0; k > 0; --k) pts.push_back(pts.back());
        return pts;
    }
};

TEST(LineDense, SolidSeriesMatchTheReferenceExactly) {
    const int W = 80, H = 60;
    Dense make{std::mt19937(4242)};
    const int rops[] = {R2_COPYPEN, R2_COPYPEN, R2_MERGEPEN, R2_MASKPEN, R2_NOTCOPYPEN, R2_BLACK};
    for (int round = 0; round < 800; ++round) {
        w16test::TinyDC t(W, H);
        w16::Surface& s = *w16::dcFromHandle(t.dc())->surface;
        std::mt19937 noise(round);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) s.row(y)[x] = noise() & 0xFFFFFFu;
        std::vector<uint32_t> ref(s.pixels, s.pixels + static_cast<size_t>(s.stride) * H);

        const COLORREF color = RGB(make.pick(0, 255), 90, 30);
        HPEN pen = CreatePen(PS_SOLID, 1, color);
        HGDIOBJ old = SelectObject(t.dc(), pen);
        const int rop = rops[make.pick(0, 5)];
        SetROP2(t.dc(), rop);
        // A rectangle, or two bands (the clip is then no single rectangle).
        const int l = make.pick(-4, W / 2), tp = make.pick(-4, H / 2);
        const w16::IRect clip{l, tp, make.pick(l, W + 4), make.pick(tp, H + 4)};
        const bool bands = make.pick(0, 3) == 0;
        HRGN rgn = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
        if (bands) {
            HRGN hole = CreateRectRgn(-10, (clip.top + clip.bottom) / 2, W + 10,
                                      (clip.top + clip.bottom) / 2 + 3);
            CombineRgn(rgn, rgn, hole, RGN_DIFF);
            DeleteObject(hole);
        }
        SelectClipRgn(t.dc(), rgn);

        std::vector<w16::IPoint> pts = make.series(W, H);
        const bool closed = make.pick(0, 6) == 0;
        w16::strokePolyline(*w16::dcFromHandle(t.dc()), pts.data(), int(pts.size()), closed);

        w16::ref::ThinPen rp;
        rp.color = w16::colorrefToPixel(color);
        rp.rop2 = rop;
        w16::ref::Canvas canvas{ref.data(), W, H, s.stride};
        const int mid = (clip.top + clip.bottom) / 2;
        if (bands) {
            // The region is the rectangle without rows mid … mid + 2.
            w16::ref::strokeThin(canvas, w16::IRect{clip.left, clip.top, clip.right, mid}, rp,
                                 pts.data(), int(pts.size()), closed, 0);
            w16::ref::strokeThin(canvas, w16::IRect{clip.left, mid + 3, clip.right, clip.bottom},
                                 rp, pts.data(), int(pts.size()), closed, 0);
        } else {
            w16::ref::strokeThin(canvas, clip, rp, pts.data(), int(pts.size()), closed, 0);
        }

        int bad = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) bad += s.row(y)[x] != ref[static_cast<size_t>(y) * s.stride + x];
        SelectObject(t.dc(), old);
        DeleteObject(pen);
        DeleteObject(rgn);
        ASSERT_EQ(bad, 0) << "round " << round << ", rop " << rop << ", " << pts.size()
                          << " points" << (closed ? ", closed" : "") << (bands ? ", bands" : "");
    }
}

}  // namespace

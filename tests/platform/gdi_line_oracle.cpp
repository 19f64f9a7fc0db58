// The stroker against the reference stroker on seeded random strokes:
// dense same-column series, long segments, far-away coordinates, random
// clips, styles, background modes and all sixteen raster operations. Any
// differing pixel fails and writes result, reference and diff pictures.
//
// Sections: scene · 1-pixel strokes · wide strokes · clipping · self-inverse
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/raster/line.h"
#include "gdi/raster/pen.h"
#include "gdi/raster/reference.h"
#include "pixels.h"

using w16test::TinyDC;

namespace {

// ==== Scene =============================================================================

// A bitmap filled with noise (so every raster operation shows), the same
// pixels in a reference canvas, and a pen for both.
class Scene {
public:
    // Binds dc_ to the DC inside t_, which works because t_ is declared, and so constructed,
    // first. The seed fixes the noise: two scenes of equal size and seed start with identical
    // pixels, which the clipping tests depend on.
    Scene(int w, int h, uint32_t seed) : t_(w, h), dc_(*w16::dcFromHandle(t_.dc())) {
        std::mt19937 rng(seed);
        w16::Surface& s = *dc_.surface;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s.row(y)[x] = rng() & 0xFFFFFFu;
        // Copies whole rows including any stride padding, so a pixel has the same index, y *
        // stride + x, in both buffers.
        ref_.assign(s.pixels, s.pixels + static_cast<size_t>(s.stride) * h);
        before_ = ref_;
    }
    // Runs before the members are destroyed, so the pen is deselected and deleted while the DC
    // still exists.
    ~Scene() { setPen(nullptr); }

    w16::DC& dc() { return dc_; }
    HDC hdc() const { return t_.dc(); }
    w16::Surface& surface() { return *dc_.surface; }
    // Writable because some tests do not stroke a reference but put the expected picture here
    // themselves before calling matches().
    std::vector<uint32_t>& reference() { return ref_; }
    const std::vector<uint32_t>& before() const { return before_; }
    // Points straight into ref_, so strokes on the canvas change what matches() expects. Replacing
    // the contents of ref_ may move its storage; take a new canvas after that.
    w16::ref::Canvas canvas() {
        return w16::ref::Canvas{ref_.data(), surface().width, surface().height, surface().stride};
    }

    // Selects a pen; nullptr restores the stock pen.
    void setPen(const LOGPEN* lp) {
        // The stock pen goes in first because a selected pen must not be deleted. Clearing the
        // handle keeps the call from the destructor from deleting the same pen again.
        if (pen_) {
            SelectObject(t_.dc(), GetStockObject(BLACK_PEN));
            DeleteObject(pen_);
            pen_ = 0;
        }
        if (lp) {
            pen_ = CreatePenIndirect(lp);
            SelectObject(t_.dc(), pen_);
        }
    }

    // Compares the bitmap with the reference; on a difference writes the
    // three pictures and returns a description.
    testing::AssertionResult matches(const std::string& name) {
        // Compares only the visible width of each row; stride padding is ignored.
        const w16::Surface& s = surface();
        int bad = 0, fx = -1, fy = -1;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (s.row(y)[x] != ref_[static_cast<size_t>(y) * s.stride + x]) {
                    // The counter is still 0 only at the first difference, so fx and fy keep the
                    // topmost, then leftmost, differing pixel.
                    if (bad++ == 0) fx = x, fy = y;
                }
        // A match returns before anything is written, so passing rounds leave no pictures behind.
        if (bad == 0) return testing::AssertionSuccess();
        save(name);
        return testing::AssertionFailure()
               << bad << " pixels differ, first at (" << fx << "," << fy << "): got 0x" << std::hex
               << s.row(fy)[fx] << ", expected 0x" << ref_[static_cast<size_t>(fy) * s.stride + fx]
               << std::dec << "; pictures " << w16test::outputPath(name + "-*.png");
    }

private:
    void save(const std::string& name) {
        const w16::Surface& s = surface();
        t_.save(name + "-result.png");
        TinyDC ref(s.width, s.height), diff(s.width, s.height);
        w16::Surface& rs = *w16::dcFromHandle(ref.dc())->surface;
        w16::Surface& ds = *w16::dcFromHandle(diff.dc())->surface;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                uint32_t want = ref_[static_cast<size_t>(y) * s.stride + x];
                rs.row(y)[x] = want;
                // The diff picture is white where both agree and red where they differ.
                ds.row(y)[x] = want == s.row(y)[x] ? 0xFFFFFFu : 0xFF0000u;
            }
        ref.save(name + "-reference.png");
        diff.save(name + "-diff.png");
    }

    TinyDC t_;
    w16::DC& dc_;
    HPEN pen_ = 0;
    // ref_ is the expected picture and changes as the test goes on; before_ keeps the starting
    // noise.
    std::vector<uint32_t> ref_, before_;
};

// Random strokes of the kinds a graph paints.
class StrokeMaker {
public:
    StrokeMaker(uint32_t seed, int w, int h) : rng_(seed), w_(w), h_(h) {}

    // Both bounds are inclusive and lo must not exceed hi. Each call advances the one generator,
    // so adding, removing or reordering a call changes all the strokes drawn after it. The
    // distribution's algorithm is left to the standard library, so a round number may mean another
    // stroke with a different library.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::vector<w16::IPoint> make() {
        // The kinds are equally likely, but three of the five are around() with a different reach:
        // the bitmap size, half of it, or 40000, which lies beyond the signed 16-bit range.
        switch (pick(0, 4)) {
            case 0: return dense();
            case 1: return around(w_, h_);
            case 2: return around(40000, 40000);
            case 3: return huge();
            default: return around(w_ / 2, h_ / 2);
        }
    }

    // Dozens of samples per pixel column, wandering up and down.
    std::vector<w16::IPoint> dense() {
        std::vector<w16::IPoint> pts;
        int n = pick(2, 400);
        double x = pick(-10, w_), y = pick(-h_ / 2, h_ + h_ / 2);
        // x grows by 1 / perColumn a sample: with 40 a column, 400 samples cover only about 10
        // columns, while with 1 each sample gets its own.
        double perColumn = pick(1, 40);
        for (int i = 0; i < n; ++i) {
            // The cast truncates toward zero, so x values between -1 and 1 all land in column 0,
            // which gets about twice the usual number of samples when the series starts left of
            // the bitmap.
            pts.push_back(w16::IPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)});
            x += 1.0 / perColumn;
            y += pick(-6, 6);
        }
        return pts;
    }

    // Long segments with points up to `spread` beyond the bitmap.
    std::vector<w16::IPoint> around(int spreadX, int spreadY) {
        std::vector<w16::IPoint> pts(static_cast<size_t>(pick(2, 12)));
        for (auto& p : pts)
            p = w16::IPoint{pick(-spreadX, w_ + spreadX), pick(-spreadY, h_ + spreadY)};
        return pts;
    }

    // Points near the coordinate limit, aimed through the bitmap.
    std::vector<w16::IPoint> huge() {
        const int L = w16::kCoordLimit;
        std::vector<w16::IPoint> pts;
        for (int k = pick(2, 5); k > 0; --k) {
            // A point lies on the top or bottom limit, on the left or right limit, or in the
            // bitmap. Mixing them gives segments that run from the limit into the picture, or from
            // limit to limit.
            switch (pick(0, 2)) {
                case 0: pts.push_back({pick(-L, L), pick(0, 1) ? -L : L}); break;
                case 1: pts.push_back({pick(0, 1) ? -L : L, pick(-L, L)}); break;
                default: pts.push_back({pick(0, w_), pick(0, h_)}); break;
            }
        }
        return pts;
    }

    // A clip rectangle (device = surface coordinates in a memory DC), or the
    // whole bitmap.
    w16::IRect clip() {
        // One clip in four is the whole bitmap.
        if (pick(0, 3) == 0) return w16::IRect{0, 0, w_, h_};
        int l = pick(-5, w_), t = pick(-5, h_);
        // The far edges are drawn from l and t upwards, so the rectangle is never inverted. It can
        // be empty, when two edges are equal, and it can hang over the bitmap by up to 5 pixels.
        return w16::IRect{l, t, pick(l, w_ + 5), pick(t, h_ + 5)};
    }

private:
    std::mt19937 rng_;
    int w_, h_;
};

// ==== 1-pixel strokes ===================================================================

TEST(LineOracle, ThinStrokesMatchTheReferenceExactly) {
    const int W = 96, H = 64;
    StrokeMaker make(1234, W, H);
    for (int round = 0; round < 600; ++round) {
        Scene scene(W, H, 1000 + round);
        // Values 0 to 4 are PS_SOLID to PS_DASHDOTDOT; PS_NULL, the next one, is left out.
        LOGPEN lp{static_cast<uint16_t>(make.pick(0, 4)), {1, 0}, RGB(make.pick(0, 255), 40, 200)};
        if (make.pick(0, 9) == 0) lp.lopnStyle = PS_INSIDEFRAME;
        scene.setPen(&lp);
        int rop = make.pick(R2_BLACK, R2_WHITE);
        // Overrides the random operation in a third of the rounds, so that plain copying gets more
        // than its one share in sixteen.
        if (make.pick(0, 2) == 0) rop = R2_COPYPEN;
        bool opaque = make.pick(0, 1);
        SetROP2(scene.hdc(), rop);
        SetBkMode(scene.hdc(), opaque ? OPAQUE : TRANSPARENT);
        SetBkColor(scene.hdc(), RGB(250, 128, 7));
        w16::IRect clip = make.clip();
        // The same rectangle goes to the reference below; the two must stay equal for the
        // comparison to mean anything.
        IntersectClipRect(scene.hdc(), clip.left, clip.top, clip.right, clip.bottom);

        std::vector<w16::IPoint> pts = make.make();
        bool closed = make.pick(0, 4) == 0;
        int32_t phase = make.pick(0, 119);
        // Passed in as the starting phase and overwritten with the phase at the end of the stroke,
        // while the reference takes its start by value and returns the end.
        int32_t after = phase;
        w16::strokePolylinePhased(scene.dc(), pts.data(), int(pts.size()), closed, &after);

        w16::ref::ThinPen pen;
        // The reference is given no inside-frame style: at a width of one pixel such a pen has to
        // paint like a solid one.
        pen.style = lp.lopnStyle == PS_INSIDEFRAME ? PS_SOLID : lp.lopnStyle;
        pen.color = w16::colorrefToPixel(lp.lopnColor);
        pen.bkColor = w16::colorrefToPixel(RGB(250, 128, 7));
        pen.opaque = opaque;
        pen.rop2 = rop;
        w16::ref::Canvas canvas = scene.canvas();
        int32_t refAfter = w16::ref::strokeThin(canvas, clip, pen, pts.data(), int(pts.size()),
                                                closed, phase);
        ASSERT_TRUE(scene.matches("line-oracle-thin-" + std::to_string(round)))
            << "round " << round << ", style " << lp.lopnStyle << ", rop " << rop << ", "
            << pts.size() << " points";
        // Equal pixels are not enough: a wrong final phase would show only in a following stroke
        // that carries the pattern on.
        ASSERT_EQ(after, refAfter) << "round " << round;
    }
}

TEST(LineOracle, FarAwayEndsThroughTheMappingMatchTheReference) {
    // 16-bit logical points blown up by the mapping beyond the 16-bit range.
    Scene scene(64, 48, 7);
    LOGPEN lp{PS_SOLID, {0, 0}, RGB(0, 0, 0)};  // width 0: one pixel at any scale
    scene.setPen(&lp);
    SetMapMode(scene.hdc(), MM_ANISOTROPIC);
    SetWindowExt(scene.hdc(), 1, 1);
    // Logical (30000, 29999) becomes device (30000 * 5000 + 30, 29999 * 3000 + 20) = (150000030,
    // 89997020).
    SetViewportExt(scene.hdc(), 5000, 3000);
    SetViewportOrg(scene.hdc(), 30, 20);
    POINT pts[] = {{-30000, -29999}, {30000, 29999}, {-2, 30000}, {3, -30000}, {0, 0}, {1, 0}};
    Polyline(scene.hdc(), pts, 6);
    std::vector<w16::IPoint> dev;
    // Maps the points with the DC's own transform, so this test compares the strokes, not the
    // mapping. It must happen while the mapping is still set.
    for (const POINT& p : pts) dev.push_back(scene.dc().toDevice(p.x, p.y));
    w16::ref::Canvas canvas = scene.canvas();
    // The default ThinPen has to describe what the DC paints with here: solid black, copied.
    w16::ref::strokeThin(canvas, w16::IRect{0, 0, 64, 48}, w16::ref::ThinPen{}, dev.data(), 6,
                         false, 0);
    EXPECT_TRUE(scene.matches("line-oracle-mapped"));
    // Keeps the test from passing with nothing painted. The last segment alone runs from device
    // (30,20) to (5030,20) and so covers x = 30 to 63 of row 20.
    EXPECT_NE(scene.reference(), scene.before());
}

// ==== Wide strokes ======================================================================

TEST(LineOracle, WideStrokesMatchTheReferenceExactly) {
    const int W = 72, H = 56;
    StrokeMaker make(99, W, H);
    for (int round = 0; round < 250; ++round) {
        Scene scene(W, H, 5000 + round);
        int width = make.pick(2, 13);
        // Half the pens are solid, the rest dashed or dotted. The reference call below takes no
        // style, so a styled wide pen matches only if it paints solid.
        LOGPEN lp{static_cast<uint16_t>(make.pick(0, 1) ? PS_SOLID : make.pick(1, 4)),
                  {static_cast<int16_t>(width), 0}, RGB(10, make.pick(0, 255), 99)};
        scene.setPen(&lp);
        int rop = make.pick(0, 1) ? R2_COPYPEN : make.pick(R2_BLACK, R2_WHITE);
        SetROP2(scene.hdc(), rop);
        w16::IRect clip = make.clip();
        IntersectClipRect(scene.hdc(), clip.left, clip.top, clip.right, clip.bottom);

        std::vector<w16::IPoint> pts = make.pick(0, 1) ? make.dense() : make.around(W / 2, H / 2);
        if (pts.size() > 60) pts.resize(60);  // keeps the reference quick
        // Now and then the stroke is a single point, which has no segment at all; both strokers
        // must still agree on it.
        if (make.pick(0, 20) == 0) pts.resize(1);
        bool closed = make.pick(0, 4) == 0;
        w16::strokePolyline(scene.dc(), pts.data(), int(pts.size()), closed);

        w16::ref::Canvas canvas = scene.canvas();
        w16::ref::strokeWide(canvas, clip, width, w16::colorrefToPixel(lp.lopnColor), rop,
                             pts.data(), int(pts.size()), closed);
        ASSERT_TRUE(scene.matches("line-oracle-wide-" + std::to_string(round)))
            << "round " << round << ", width " << width << ", rop " << rop << ", " << pts.size()
            << " points";
    }
}

TEST(LineOracle, WideStrokesWithFarAwayEnds) {
    const int L = w16::kCoordLimit;
    struct Case {
        int width;
        w16::IPoint a, b;
    } cases[] = {
        {3, {-L, -L}, {L, L}},
        {8, {-L, 20}, {L, 31}},
        {5, {30, -L}, {37, L}},
        {12, {L, -L + 5}, {-L + 77, L - 3}},
        {4, {-40000, 17}, {40000, 18}},
        {30001, {-L, 100}, {L, -90}},  // wider than the bitmap
    };
    for (const Case& c : cases) {
        Scene scene(64, 48, 3);
        // Even the widest case, 30001, fits the signed 16-bit width of a LOGPEN.
        LOGPEN lp{PS_SOLID, {static_cast<int16_t>(c.width), 0}, RGB(0, 0, 255)};
        scene.setPen(&lp);
        // With XOR a pixel painted twice in one stroke returns to its old value, so overlaps
        // between the parts of a wide line show up as differences.
        SetROP2(scene.hdc(), R2_XORPEN);
        w16::IPoint pts[] = {c.a, c.b};
        w16::strokePolyline(scene.dc(), pts, 2, false);
        w16::ref::Canvas canvas = scene.canvas();
        // The colour is given as a pixel value with blue in the low byte, the counterpart of
        // RGB(0, 0, 255), where blue is in the high byte of the three.
        w16::ref::strokeWide(canvas, w16::IRect{0, 0, 64, 48}, c.width, 0x0000FFu, R2_XORPEN, pts,
                             2, false);
        EXPECT_TRUE(scene.matches("line-oracle-wide-far-" + std::to_string(c.width)));
    }
}

// ==== Clipping ==========================================================================

// Painting through a complex clip region changes exactly the pixels inside
// it, and those exactly as an unclipped stroke does.
TEST(LineOracle, ClipRegionsOnlyMaskTheUnclippedStroke) {
    const int W = 80, H = 60;
    StrokeMaker make(4321, W, H);
    for (int round = 0; round < 120; ++round) {
        int width = make.pick(0, 2) ? 1 : make.pick(2, 7);
        LOGPEN lp{static_cast<uint16_t>(make.pick(0, 4)), {static_cast<int16_t>(width), 0},
                  RGB(200, 10, 10)};
        int rop = make.pick(R2_BLACK, R2_WHITE);
        std::vector<w16::IPoint> pts = make.pick(0, 1) ? make.dense() : make.around(W, H);

        // The same seed gives both scenes the same noise, so a pixel may be copied from one to the
        // other as the expected value.
        Scene open(W, H, round), clipped(W, H, round);
        for (Scene* s : {&open, &clipped}) {
            s->setPen(&lp);
            SetROP2(s->hdc(), rop);
        }
        // A ring with a notch: several bands, several spans per band.
        HRGN rgn =
            CreateRectRgn(make.pick(0, 20), make.pick(0, 15), make.pick(50, 80), make.pick(40, 60));
        HRGN hole = CreateRectRgn(25, 20, 45, 35);
        HRGN notch = CreateRectRgn(make.pick(0, 70), 0, make.pick(0, 80), H);
        CombineRgn(rgn, rgn, hole, RGN_DIFF);
        // XOR makes the notch remove what it shares with the ring and add what lies outside it,
        // the hole included.
        CombineRgn(rgn, rgn, notch, RGN_XOR);
        SelectClipRgn(clipped.hdc(), rgn);

        w16::strokePolyline(open.dc(), pts.data(), int(pts.size()), false);
        w16::strokePolyline(clipped.dc(), pts.data(), int(pts.size()), false);
        // The expectation starts as the untouched noise and takes the unclipped result only inside
        // the region. This catches both a missing pixel inside and a stray one outside.
        std::vector<uint32_t>& want = clipped.reference();
        const w16::Surface& o = open.surface();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (PtInRegion(rgn, x, y)) want[static_cast<size_t>(y) * W + x] = o.row(y)[x];
        // Deleted only after PtInRegion has used it. The DC clips with its own copy, so the
        // selected clip is unaffected.
        DeleteObject(rgn);
        DeleteObject(hole);
        DeleteObject(notch);
        ASSERT_TRUE(clipped.matches("line-oracle-region-" + std::to_string(round)))
            << "round " << round << ", width " << width << ", rop " << rop;
    }
}

// A dotted line painted in two strips (two clips) equals one painted whole:
// clipping never moves a pixel or the pattern.
TEST(LineOracle, StripsPaintedSeparatelyJoinSeamlessly) {
    Scene whole(90, 30, 1), strips(90, 30, 1);
    LOGPEN lp{PS_DOT, {1, 0}, RGB(0, 0, 0)};
    // The pattern starts 1000 steps left of the bitmap. Dots repeat every 6 steps and 1000 = 166 *
    // 6 + 4, so x = 0 falls in a gap and the next dot begins at x = 2. Counting from the clip edge
    // instead would break this in both strips.
    w16::IPoint pts[] = {{-1000, 3}, {2000, 27}};
    whole.setPen(&lp);
    w16::strokePolyline(whole.dc(), pts, 2, false);
    strips.setPen(&lp);
    for (int left : {0, 37}) {
        // IntersectClipRect can only shrink the clip. Without the restore, the second strip would
        // be cut with the first, columns 37 to 89 with 0 to 36, and nothing would be painted.
        SaveDC(strips.hdc());
        // Right edges are exclusive, so column 37 belongs to the second strip alone and no column
        // is missed or painted twice.
        IntersectClipRect(strips.hdc(), left, 0, left == 0 ? 37 : 90, 30);
        w16::strokePolyline(strips.dc(), pts, 2, false);
        RestoreDC(strips.hdc(), -1);
    }
    const w16::Surface& w = whole.surface();
    strips.reference().assign(w.pixels, w.pixels + 90 * 30);
    EXPECT_TRUE(strips.matches("line-oracle-strips"));
}

// ==== Self-inverse =====================================================================

TEST(LineOracle, NotTwiceRestoresEveryStroke) {
    const int W = 64, H = 48;
    StrokeMaker make(777, W, H);
    for (int round = 0; round < 80; ++round) {
        Scene scene(W, H, round);
        int width = make.pick(0, 1) ? 1 : make.pick(2, 9);
        LOGPEN lp{static_cast<uint16_t>(make.pick(0, 4)), {static_cast<int16_t>(width), 0},
                  RGB(0x12, 0x34, 0x56)};
        scene.setPen(&lp);
        // Both operations undo themselves: inverting twice, or XOR with the same colour twice,
        // gives the old pixel. In opaque mode this has to hold for the gaps too, which are painted
        // with the background colour.
        SetROP2(scene.hdc(), make.pick(0, 1) ? R2_NOT : R2_XORPEN);
        SetBkColor(scene.hdc(), RGB(0x80, 0x01, 0xF0));
        SetBkMode(scene.hdc(), make.pick(0, 1) ? OPAQUE : TRANSPARENT);
        std::vector<w16::IPoint> pts = make.make();
        bool closed = make.pick(0, 1);
        // Both calls need the same points and the same pattern start; a phase carried over from
        // the first would pair dots with gaps.
        w16::strokePolyline(scene.dc(), pts.data(), int(pts.size()), closed);
        w16::strokePolyline(scene.dc(), pts.data(), int(pts.size()), closed);
        // The noise from before the strokes is the expected picture; no reference stroke is
        // painted in this test.
        scene.reference() = scene.before();
        ASSERT_TRUE(scene.matches("line-oracle-not-" + std::to_string(round))) << "round " << round;
    }
}

}  // namespace

// 1-pixel strokes: solid and styled pens, every raster operation.
//
// Every pixel of a call is painted once, dash before gap (see line_spans.h).
// Two ways get there:
// - direct: when painting a pixel twice gives what painting it once gives
//   (the raster operation is idempotent, and a styled pen's two colours
//   either do not both occur or do not depend on the destination), runs are
//   written as they come, after merging the runs that continue one another
//   (a dense time series puts dozens of segments into one pixel column);
// - collected: otherwise the runs go into a span buffer first.
//
// Sections: dash patterns · direct writer · collecting sink · strokeThin
#include <algorithm>

#include "gdi/raster/line.h"
#include "gdi/raster/line_spans.h"

namespace w16 {

// ==== Dash patterns ===================================================================

namespace {

DashPattern makePattern(std::initializer_list<uint8_t> lengths) {
    DashPattern p;
    uint8_t cls = kDash;
    for (uint8_t len : lengths) {
        for (uint8_t k = 0; k < len; ++k) {
            p.cls[p.period] = cls;
            p.remain[p.period] = static_cast<uint8_t>(len - k);
            ++p.period;
        }
        cls = cls == kDash ? kGap : kDash;
    }
    return p;
}

}  // namespace

const DashPattern* dashPattern(int style) {
    static const DashPattern dash = makePattern({18, 6});
    static const DashPattern dot = makePattern({3, 3});
    static const DashPattern dashDot = makePattern({9, 6, 3, 6});
    static const DashPattern dashDotDot = makePattern({9, 3, 3, 3, 3, 3});
    switch (style) {
        case PS_DASH: return &dash;
        case PS_DOT: return &dot;
        case PS_DASHDOT: return &dashDot;
        case PS_DASHDOTDOT: return &dashDotDot;
        default: return nullptr;
    }
}

namespace {

// ==== Direct writer ===================================================================

// Raster operations after which a second pass changes nothing.
bool idempotent(int rop2) {
    switch (rop2) {
        case R2_BLACK: case R2_MASKNOTPEN: case R2_NOTCOPYPEN: case R2_MASKPEN:
        case R2_NOP: case R2_MERGENOTPEN: case R2_COPYPEN: case R2_MERGEPEN:
        case R2_WHITE:
            return true;
        default:
            return false;
    }
}

// Raster operations whose result ignores the destination: the last colour
// painted wins, so dash pixels painted after gap pixels win over them.
bool ignoresDestination(int rop2) {
    return rop2 == R2_BLACK || rop2 == R2_NOTCOPYPEN || rop2 == R2_NOP || rop2 == R2_COPYPEN ||
           rop2 == R2_WHITE;
}

// Writes runs already inside the clip bounds. With a one-rectangle clip the
// rows are written here; otherwise the blitter walks the clip's bands.
class DirectWriter {
public:
    DirectWriter(Blitter& blit, Surface& s, bool rectClip, int rop2)
        : blit_(blit), s_(s), rectClip_(rectClip), rop2_(rop2) {}

    void hrun(int32_t y, int32_t x0, int32_t x1) {
        if (!rectClip_) {
            blit_.hspan(y, x0, x1);
            return;
        }
        uint32_t* p = s_.row(y);
        const uint32_t pixel = blit_.pixelValue();
        if (rop2_ == R2_COPYPEN) {
            std::fill(p + x0, p + x1, pixel);
        } else {
            for (int32_t x = x0; x < x1; ++x) p[x] = applyRop2(rop2_, pixel, p[x]) & 0xFFFFFFu;
        }
        touch(x0, y, x1, y + 1);
    }

    void vrun(int32_t x, int32_t y0, int32_t y1) {
        if (!rectClip_) {
            // Through the clip's rectangles, not row by row (a plot with
            // the legend over it has such a clip).
            blit_.rect(x, y0, x + 1, y1);
            return;
        }
        const intptr_t stride = s_.stride;
        uint32_t* p = s_.row(y0) + x;
        uint32_t* const end = p + stride * (y1 - y0);
        const uint32_t pixel = blit_.pixelValue();
        if (rop2_ == R2_COPYPEN) {
            for (; p != end; p += stride) *p = pixel;
        } else {
            for (; p != end; p += stride) *p = applyRop2(rop2_, pixel, *p) & 0xFFFFFFu;
        }
        touch(x, y0, x + 1, y1);
    }

    // Pixels of one class along a styled run, the pattern stepping with them.
    void styledRun(bool horiz, int32_t minor, int32_t first, int32_t dir, int64_t len, int32_t ph,
                   const DashPattern& dash, uint8_t want) {
        const int32_t last = static_cast<int32_t>(first + dir * (len - 1));
        const int32_t lo = std::min(first, last), hi = std::max(first, last) + 1;
        if (!rectClip_) {
            // Through the blitter: one span per dash or gap.
            int32_t m = first;
            for (int64_t left = len; left > 0;) {
                int32_t n = static_cast<int32_t>(std::min<int64_t>(left, dash.remain[ph]));
                if (dash.cls[ph] == want) {
                    int32_t a = dir > 0 ? m : m - n + 1;
                    if (horiz) blit_.hspan(minor, a, a + n);
                    else for (int32_t y = a; y < a + n; ++y) blit_.hspan(y, minor, minor + 1);
                }
                m += dir * n;
                left -= n;
                ph = advance(ph, n, dash.period);
            }
            return;
        }
        uint32_t* p = horiz ? s_.row(minor) + first : s_.row(first) + minor;
        const intptr_t step = horiz ? dir : dir * intptr_t(s_.stride);
        const uint32_t pixel = blit_.pixelValue();
        const int32_t period = dash.period;
        if (rop2_ == R2_COPYPEN) {
            // Branch-free: where dashes and gaps fall shifts from line to line.
            for (int64_t k = 0; k < len; ++k, p += step) {
                const uint32_t m = 0u - uint32_t(dash.cls[ph] == want);
                *p = (*p & ~m) | (pixel & m);
                if (++ph == period) ph = 0;
            }
        } else {
            for (int64_t k = 0; k < len; ++k, p += step) {
                if (dash.cls[ph] == want) *p = applyRop2(rop2_, pixel, *p) & 0xFFFFFFu;
                if (++ph == period) ph = 0;
            }
        }
        if (horiz) touch(lo, minor, hi, minor + 1);
        else touch(minor, lo, minor + 1, hi);
    }

    // Pixels y0 ≤ y < y1 of column x whose mask byte is set.
    void maskedColumn(int32_t x, int32_t y0, int32_t y1, const uint8_t* mask) {
        const intptr_t stride = s_.stride;
        uint32_t* p = s_.row(y0) + x;
        const uint32_t pixel = blit_.pixelValue();
        for (int32_t y = y0; y < y1; ++y, ++mask, p += stride)
            if (*mask) *p = rop2_ == R2_COPYPEN ? pixel : applyRop2(rop2_, pixel, *p) & 0xFFFFFFu;
        touch(x, y0, x + 1, y1);
    }

    bool rectClip() const { return rectClip_; }

    void finish() {
        if (dirty_.left < dirty_.right) s_.markDirty(dirty_);
        dirty_ = IRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    }

private:
    void touch(int32_t l, int32_t t, int32_t r, int32_t b) {
        dirty_.left = std::min(dirty_.left, l);
        dirty_.top = std::min(dirty_.top, t);
        dirty_.right = std::max(dirty_.right, r);
        dirty_.bottom = std::max(dirty_.bottom, b);
    }

    Blitter& blit_;
    Surface& s_;
    bool rectClip_;
    int rop2_;
    IRect dirty_{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
};

// Keeps one pending run and grows it while the next run continues it in
// the same row or column, so a column crossed by many segments is written
// as one run. Runs of other classes than `want` are dropped.
template <typename Writer>
class MergingSink {
public:
    MergingSink(Writer& w, uint8_t want) : w_(w), want_(want) {}

    [[gnu::always_inline]] void hrun(int32_t y, int32_t x0, int32_t x1, uint8_t cls) {
        if (cls == want_) add(true, y, x0, x1);
    }
    [[gnu::always_inline]] void vrun(int32_t x, int32_t y0, int32_t y1, uint8_t cls) {
        if (cls == want_) add(false, x, y0, y1);
    }
    void flush() {
        if (!pending_) return;
        if (horiz_) w_.hrun(fixed_, lo_, hi_);
        else w_.vrun(fixed_, lo_, hi_);
        pending_ = false;
    }

private:
    // fixed: the row (horizontal) or column; [lo, hi) along it. The common
    // case, a run continuing the pending one, stays inline: a dense series
    // adds dozens of runs to each column.
    [[gnu::always_inline]] void add(bool horiz, int32_t fixed, int32_t lo, int32_t hi) {
        if (pending_ && horiz == horiz_ && fixed == fixed_ && lo <= hi_ && hi >= lo_) {
            lo_ = std::min(lo_, lo);
            hi_ = std::max(hi_, hi);
            return;
        }
        addSlow(horiz, fixed, lo, hi);
    }

    [[gnu::noinline]] void addSlow(bool horiz, int32_t fixed, int32_t lo, int32_t hi) {
        if (pending_) {
            if (horiz != horiz_) {
                // A single pixel runs either way.
                if (hi_ - lo_ == 1) {
                    int32_t f = lo_;
                    lo_ = fixed_;
                    hi_ = fixed_ + 1;
                    fixed_ = f;
                    horiz_ = horiz;
                } else if (hi - lo == 1) {
                    int32_t f = lo;
                    lo = fixed;
                    hi = fixed + 1;
                    fixed = f;
                    horiz = horiz_;
                }
            }
            if (horiz == horiz_ && fixed == fixed_ && lo <= hi_ && hi >= lo_) {
                lo_ = std::min(lo_, lo);
                hi_ = std::max(hi_, hi);
                return;
            }
            flush();
        }
        pending_ = true;
        horiz_ = horiz;
        fixed_ = fixed;
        lo_ = lo;
        hi_ = hi;
    }

    Writer& w_;
    uint8_t want_;
    bool pending_ = false, horiz_ = true;
    int32_t fixed_ = 0, lo_ = 0, hi_ = 0;
};

// Styled pens on the direct path: pixels of one class. Vertical runs in one
// column gather in a row mask and are written when the stroke leaves the
// column, so a column crossed by dozens of segments is written once; other
// runs are written as they come.
class StyledSink {
public:
    static constexpr bool kStyledRuns = true;
    StyledSink(DirectWriter& w, const DashPattern& dash, uint8_t want, const IRect& clip)
        : w_(w), dash_(dash), want_(want), top_(clip.top), gather_(w.rectClip()) {
        if (gather_) mask_.resize(static_cast<size_t>(clip.height()));
        for (int32_t k = 0; k < 2 * dash.period; ++k)
            wanted_[k] = dash.cls[k % dash.period] == want;
    }

    void styledRun(bool horiz, int32_t minor, int32_t first, int32_t dir, int64_t len, int32_t ph) {
        if (horiz || !gather_) {
            flush();
            w_.styledRun(horiz, minor, first, dir, len, ph, dash_, want_);
            return;
        }
        if (minor != column_) {
            flush();
            column_ = minor;
        }
        const int32_t last = static_cast<int32_t>(first + dir * (len - 1));
        lo_ = std::min(lo_, std::min(first, last) - top_);
        hi_ = std::max(hi_, std::max(first, last) + 1 - top_);
        uint8_t* m = mask_.data() + (first - top_);
        const int32_t period = dash_.period;
        // Whole stretches of the pattern at a time from the unrolled copy.
        while (len > 0) {
            const int32_t n = static_cast<int32_t>(std::min<int64_t>(len, period));
            const uint8_t* pat = wanted_ + ph;
            if (dir > 0) {
                for (int32_t k = 0; k < n; ++k) m[k] |= pat[k];
            } else {
                for (int32_t k = 0; k < n; ++k) m[-k] |= pat[k];
            }
            m += dir * n;
            len -= n;
            ph = advance(ph, n, period);
        }
    }
    // Unused: styled runs always arrive whole.
    void hrun(int32_t, int32_t, int32_t, uint8_t) {}
    void vrun(int32_t, int32_t, int32_t, uint8_t) {}

    void flush() {
        if (lo_ >= hi_) return;
        w_.maskedColumn(column_, top_ + lo_, top_ + hi_, mask_.data() + lo_);
        std::fill(mask_.begin() + lo_, mask_.begin() + hi_, 0);
        lo_ = INT32_MAX;
        hi_ = INT32_MIN;
    }

private:
    DirectWriter& w_;
    const DashPattern& dash_;
    uint8_t want_;
    int32_t top_;
    bool gather_;
    int32_t column_ = INT32_MIN, lo_ = INT32_MAX, hi_ = INT32_MIN;  // rows from top_
    uint8_t wanted_[48];  // two periods: 1 where the pattern has class want_
    // One mask per thread, kept cleared between strokes.
    static thread_local std::vector<uint8_t> mask_;
};

thread_local std::vector<uint8_t> StyledSink::mask_;

// ==== Collecting sink =================================================================

// Solid runs into the span buffer.
class CollectWriter {
public:
    explicit CollectWriter(SpanBuffer& buf) : buf_(buf) {}
    void hrun(int32_t y, int32_t x0, int32_t x1) { buf_.add(y, x0, x1, kDash); }
    void vrun(int32_t x, int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) buf_.add(y, x, x + 1, kDash);
    }

private:
    SpanBuffer& buf_;
};

// Dash and gap runs of a styled pen into the span buffer.
class CollectingSink {
public:
    CollectingSink(SpanBuffer& buf, bool gaps) : buf_(buf), gaps_(gaps) {}

    void hrun(int32_t y, int32_t x0, int32_t x1, uint8_t cls) {
        if (cls == kDash || gaps_) buf_.add(y, x0, x1, cls);
    }
    void vrun(int32_t x, int32_t y0, int32_t y1, uint8_t cls) {
        if (cls != kDash && !gaps_) return;
        for (int32_t y = y0; y < y1; ++y) buf_.add(y, x, x + 1, cls);
    }

private:
    SpanBuffer& buf_;
    bool gaps_;
};

// Visits the segments of a stroke with one walker.
template <typename Sink>
void walkStroke(Sink& sink, const DashPattern* dash, const IPoint* pts, int count, bool closed,
                const IRect& clip, int32_t phase) {
    if (dash) phase %= dash->period;
    LineWalker<Sink> walker(sink, dash);
    for (int k = 0; k + 1 < count; ++k) {
        IPoint a = pts[k], b = pts[k + 1];
        if constexpr (requires { Sink::kStyledRuns; }) {
            // Vertical and inside: one styled run, no walk to set up.
            if (a.x == b.x && a.y != b.y && clip.contains(a.x, a.y) && clip.contains(b.x, b.y)) {
                int64_t n = a.y < b.y ? b.y - a.y : a.y - b.y;
                sink.styledRun(false, a.x, a.y, a.y < b.y ? 1 : -1, n, phase);
                phase = advance(phase, n, dash->period);
                continue;
            }
        }
        if (!dash && a.x == b.x) {
            // Vertical: most segments of a dense series, dozens in a row in
            // one pixel column. Down: [a, b); up: [b + 1, a + 1); nothing
            // when a = b. The segments of such a chain, points k … j,
            // share their ends, so together they cover one run:
            //     [min(lo, y_j + 1), max(hi + 1, y_j))
            // with lo, hi the least and greatest y of points k … j − 1.
            // (A segment with a = b would add its pixel a, but a later
            // segment starts there and paints it anyway.) Clipping is
            // plain clamping.
            const int first = k;
            int32_t lo = a.y, hi = a.y;
            int j = k + 1;
            while (j + 1 < count && pts[j + 1].x == a.x) {
                lo = std::min(lo, pts[j].y);
                hi = std::max(hi, pts[j].y);
                ++j;
            }
            // The next segment starts at point j.
            k = j - 1;
            if (j + 1 == count) {
                // The stroke ends here and nothing paints the chain's end:
                // its trailing segments with a = b are left out.
                const int end = j;
                while (j > first && pts[j - 1].y == pts[j].y) --j;
                if (j == first) continue;
                if (j != end) {
                    lo = hi = a.y;
                    for (int i = first + 1; i < j; ++i) {
                        lo = std::min(lo, pts[i].y);
                        hi = std::max(hi, pts[i].y);
                    }
                }
            }
            lo = std::min(lo, pts[j].y + 1);
            hi = std::max(hi + 1, pts[j].y);
            if (a.x >= clip.left && a.x < clip.right) {
                lo = std::max(lo, clip.top);
                hi = std::min(hi, clip.bottom);
                if (lo < hi) sink.vrun(a.x, lo, hi, kDash);
            }
            continue;
        }
        if (!dash && (b.x - a.x == 1 || a.x - b.x == 1) && (b.y - a.y > 1 || a.y - b.y > 1) &&
            clip.contains(a.x, a.y) && clip.contains(b.x, b.y)) {
            // A steep step to the next column, the other segment of a dense
            // series: n = |dy| pixels, the first s in a's column. By the
            // line rule the minor offset of pixel i is 1 from
            // i = ceil(n / 2) on when moving right, and from n / 2 + 1 on
            // when moving left.
            const int32_t n = b.y > a.y ? b.y - a.y : a.y - b.y;
            const int32_t s = b.x > a.x ? (n + 1) / 2 : n / 2 + 1;
            if (b.y > a.y) {
                sink.vrun(a.x, a.y, a.y + s, kDash);
                if (s < n) sink.vrun(b.x, a.y + s, a.y + n, kDash);
            } else {
                sink.vrun(a.x, a.y - s + 1, a.y + 1, kDash);
                if (s < n) sink.vrun(b.x, a.y - n + 1, a.y - s + 1, kDash);
            }
            continue;
        }
        // Segments wholly above, below or beside the clip are skipped
        // without setting up the walk.
        bool outside = (a.x < clip.left && b.x < clip.left) ||
                       (a.x >= clip.right && b.x >= clip.right) ||
                       (a.y < clip.top && b.y < clip.top) ||
                       (a.y >= clip.bottom && b.y >= clip.bottom);
        if (!outside) walker.walk(a, b, clip, phase);
        if (dash) phase = advance(phase, lineSteps(a, b), dash->period);
    }
    if (closed && count > 1) walker.walk(pts[count - 1], pts[0], clip, phase);
}

}  // namespace

// ==== strokeThin ======================================================================

void strokeThin(DC& dc, Blitter& blit, const IPoint* pts, int count, bool closed,
                const DashPattern* dash, int32_t* phase) {
    const int32_t ph = phase ? *phase : 0;
    if (phase) {
        int64_t total = 0;
        for (int k = 0; k + 1 < count; ++k) total += lineSteps(pts[k], pts[k + 1]);
        if (closed && count > 1) total += lineSteps(pts[count - 1], pts[0]);
        *phase = static_cast<int32_t>((ph + total) % kPhasePeriod);
    }

    const IRect clip = blit.clipBounds();
    if (clip.empty() || count < 2 || dc.st.rop2 == R2_NOP) return;

    const bool gaps = dash && dc.st.bkMode == OPAQUE;
    const uint32_t penPixel = blit.pixelValue();
    const int rop2 = dc.st.rop2;
    const Region& region = dc.effectiveClip();
    const bool rectClip = region.rects().size() == 1;

    if (idempotent(rop2) && (!gaps || ignoresDestination(rop2))) {
        DirectWriter writer(blit, blit.surface(), rectClip, rop2);
        if (!dash) {
            MergingSink<DirectWriter> sink(writer, kDash);
            walkStroke(sink, dash, pts, count, closed, clip, ph);
            sink.flush();
        } else {
            if (gaps) {
                blit.setPixelValue(dc.resolveColor(dc.st.bkColor));
                StyledSink sink(writer, *dash, kGap, clip);
                walkStroke(sink, dash, pts, count, closed, clip, ph);
                sink.flush();
                blit.setPixelValue(penPixel);
            }
            StyledSink sink(writer, *dash, kDash, clip);
            walkStroke(sink, dash, pts, count, closed, clip, ph);
            sink.flush();
        }
        writer.finish();
        return;
    }

    // Rows the stroke can reach, for the span buffer.
    int32_t top = pts[0].y, bottom = pts[0].y;
    for (int k = 1; k < count; ++k) {
        top = std::min(top, pts[k].y);
        bottom = std::max(bottom, pts[k].y);
    }
    top = std::max(top, clip.top);
    bottom = std::min(bottom + 1, clip.bottom);
    if (top >= bottom) return;

    SpanBuffer& buf = SpanBuffer::scratch();
    buf.reset(top, bottom);
    if (dash) {
        CollectingSink sink(buf, gaps);
        walkStroke(sink, dash, pts, count, closed, clip, ph);
    } else {
        CollectWriter writer(buf);
        MergingSink<CollectWriter> sink(writer, kDash);
        walkStroke(sink, dash, pts, count, closed, clip, ph);
        sink.flush();
    }
    const uint32_t bkPixel = gaps ? dc.resolveColor(dc.st.bkColor) : 0;
    buf.resolve([&](int32_t y, int32_t x0, int32_t x1, uint8_t cls) {
        if (cls == kGap) {
            blit.setPixelValue(bkPixel);
            blit.hspan(y, x0, x1);
            blit.setPixelValue(penPixel);
        } else {
            blit.hspan(y, x0, x1);
        }
    });
}

}  // namespace w16

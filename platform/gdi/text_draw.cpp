// DrawText: formatted text in a rectangle — line breaks, word wrapping, tab
// expansion, '&' prefixes, alignment, clipping and measuring.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "gdi/dc.h"
#include "gdi/font.h"

using namespace w16;

namespace {

// Lays text out in device pixels, then either measures it or draws it line by line. DrawText first
// strips prefixes into chars, with a parallel marks array for underlined characters, then splits
// chars into index ranges held in lines. Layout supplies the widths for wrapping and measuring,
// while drawing rebuilds each range as a TextRun with the same tabs and extra spacing. Layout only
// borrows the face, characters and tab stops, so it must not outlive the call. The work buffers
// are kept per thread and cleared before each use.
struct Layout {
    FontFace& face;
    const std::vector<uint8_t>& chars;
    const TabStops* tabs;
    int32_t extra;

    // A tab's width depends on where the pen stands, so widths cannot be added up from separate
    // pieces; the pen has to be carried from the start of the line.
    int32_t step(int32_t pen, size_t i) const {
        uint8_t c = chars[i];
        if (tabs && c == '\t') return tabs->next(pen, face.advance(' '));
        return pen + face.advance(c) + extra;
    }
    int32_t width(size_t a, size_t b) const {
        int32_t pen = 0;
        for (size_t i = a; i < b; ++i) pen = step(pen, i);
        return pen;
    }

    // Splits [a, b) at blanks into lines no wider than limit. A word wider
    // than the limit keeps a line of its own and overhangs; the blanks at a
    // break are dropped.
    void wrap(size_t a, size_t b, int32_t limit, std::vector<std::pair<size_t, size_t>>& out) const {
        // With 10-pixel characters, no extra spacing and a limit of 50, "aa bb cc" first takes
        // "aa" (20), then " bb" (50), and stops at " cc" (80). That gives the ranges 0-5 and 6-8.
        size_t start = a;
        // The body runs once even for an empty range, so a blank line in the text still takes up a
        // line.
        do {
            size_t i = start, fit = start;
            int32_t pen = 0;
            bool any = false;
            while (i < b) {
                size_t j = i;
                int32_t p = pen;
                while (j < b && chars[j] == ' ') p = step(p, j++);
                while (j < b && chars[j] != ' ') p = step(p, j++);
                // The first word is accepted whatever its width; otherwise fit would stay at start
                // and the outer loop would never advance.
                if (any && p > limit) break;
                fit = j;
                pen = p;
                any = true;
                i = j;
                if (p > limit) break;
            }
            out.emplace_back(start, fit);
            start = fit;
            while (start < b && chars[start] == ' ') ++start;
        } while (start < b);
    }
};

}  // namespace

int DrawText(HDC dc, LPCSTR text, int count, RECT* rc, UINT format) {
    DC* d = dcFromHandle(dc);
    if (!d || !text || !rc) return 0;
    size_t n = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    UINT tabChars = 8;
    if (format & DT_TABSTOP) {
        // The high byte is the tab size then, not flags.
        tabChars = (format >> 8) & 0xFF;
        // Without this the tab size would be read as flags: a size of 4 is 0x0400, the same bit as
        // DT_CALCRECT.
        format &= 0xFF;
    }
    const bool single = format & DT_SINGLELINE;
    const bool wrap = (format & DT_WORDBREAK) && !single;
    FontFace& face = dcFontFace(*d);
    const LOGFONT& lf = dcFontObj(*d).lf;
    const int32_t lineH =
        face.height() + ((format & DT_EXTERNALLEADING) ? face.externalLeading : 0);

    static thread_local std::vector<uint8_t> chars, marks;
    chars.clear();
    marks.clear();
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        uint8_t mark = 0;
        if (c == '&' && !(format & DT_NOPREFIX)) {
            // A lone '&' at the very end is dropped. Elsewhere "&F" stores F with a mark, and "&&"
            // stores one plain '&'.
            if (i + 1 >= n) break;
            c = static_cast<uint8_t>(text[++i]);
            mark = c != '&';
        }
        chars.push_back(c);
        marks.push_back(mark);
    }

    IPoint a = d->toDevice(rc->left, rc->top), b = d->toDevice(rc->right, rc->bottom);
    // The mapping may flip an axis, so the corners are put in order before widths and heights are
    // taken.
    IRect box = normalizedRect(a.x, a.y, b.x, b.y);
    TabStops tabs;
    tabs.interval = std::max<int32_t>(1, static_cast<int32_t>(tabChars) * face.aveCharWidth);
    int32_t extra = d->lengthToDeviceX(d->st.charExtra);
    if (d->st.charExtra < 0) extra = -extra;
    Layout lay{face, chars, (format & DT_EXPANDTABS) ? &tabs : nullptr, extra};

    static thread_local std::vector<std::pair<size_t, size_t>> lines;
    lines.clear();
    const size_t m = chars.size();
    if (single) {
        lines.emplace_back(0, m);
    } else {
        // CR, LF and CR LF each count as one break: "a\r\nb" gives the ranges 0-1 and 3-4. A break
        // at the very end adds no empty line.
        size_t s = 0;
        while (s < m) {
            size_t e = s;
            while (e < m && chars[e] != '\r' && chars[e] != '\n') ++e;
            if (wrap) lay.wrap(s, e, box.width(), lines);
            else lines.emplace_back(s, e);
            if (e < m && chars[e] == '\r' && e + 1 < m && chars[e + 1] == '\n') ++e;
            s = e + 1;
        }
    }
    const int32_t total = static_cast<int32_t>(lines.size()) * lineH;
    const int height = lengthToLogicalY(*d, total);

    if (format & DT_CALCRECT) {
        int32_t widest = 0;
        for (auto [s, e] : lines) widest = std::max(widest, lay.width(s, e));
        // Several wrapped lines keep the width they were wrapped to.
        bool keepWidth = wrap && lines.size() > 1;
        IPoint far = d->toLogical(a.x + widest, a.y + total);
        if (!keepWidth) rc->right = static_cast<int16_t>(std::clamp<int32_t>(far.x, -32768, 32767));
        rc->bottom = static_cast<int16_t>(std::clamp<int32_t>(far.y, -32768, 32767));
        return height;
    }

    int32_t y = box.top;
    if (single && (format & DT_VCENTER)) y = box.top + (box.height() - lineH) / 2;
    else if (single && (format & DT_BOTTOM)) y = box.bottom - lineH;
    const bool clip = !(format & DT_NOCLIP);
    RunPaint paint;
    paint.opaque = d->st.bkMode == OPAQUE;
    paint.clip = clip ? &box : nullptr;
    static thread_local TextRun run;
    for (auto [s, e] : lines) {
        // Lines only go downwards, so once one starts at or below the bottom edge the rest are
        // outside too.
        if (clip && y >= box.bottom) break;
        run.clear();
        appendToRun(face, run, chars.data() + s, e - s, extra, lay.tabs);
        // Marks are indexed by position in the whole text, run flags by position in the line,
        // hence i - s.
        for (size_t i = s; i < e; ++i)
            if (marks[i]) run.flags[i - s] |= TextRun::kPrefix;
        // A line wider than the box gets a negative offset here and overhangs on both sides.
        int32_t x = box.left;
        if (format & DT_CENTER) x = box.left + (box.width() - run.width) / 2;
        else if (format & DT_RIGHT) x = box.right - run.width;
        // A line wholly above the box is skipped, but y must still advance for the ones after it.
        if (!clip || y + lineH > box.top) drawRun(*d, face, lf, run, IPoint{x, y}, TA_LEFT | TA_TOP, paint);
        y += lineH;
    }
    // This is the height of all lines, including those the clipping left undrawn.
    return height;
}

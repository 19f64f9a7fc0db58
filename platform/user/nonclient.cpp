// The non-client area: frame thicknesses, hit testing and drawing of
// borders, caption (system-menu box, caption buttons, text), menu-bar
// space and window scroll bars.
//
// Top-level windows with a caption lose caption and frame when the
// backend's host draws them; the menu bar and scroll bars stay ours.
#include <algorithm>

#include "user/internal.h"

namespace w16 {
namespace {

// WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so the test compares against the
// full mask. A window with just one of them has no caption.
bool hostDecorated(const Window* w) {
    return w->isTopLevel() && (w->style & WS_CAPTION) == WS_CAPTION && backend().decoratesTopLevels();
}

// The order decides: a sizing border wins over a dialog frame, and that over a thin border. A
// captioned window with neither of the first two has the WS_BORDER bit set and ends up with the
// thin one.
int frameThickness(const Window* w) {
    if (hostDecorated(w)) return 0;
    if (w->style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((w->exStyle & WS_EX_DLGMODALFRAME) || (w->style & WS_CAPTION) == WS_DLGFRAME)
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (w->style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

bool hasCaption(const Window* w) {
    return !hostDecorated(w) && (w->style & WS_CAPTION) == WS_CAPTION;
}

// Boxes the style does not ask for are left unset. paintCaption checks for them with empty(), and
// ncHitTest simply finds no point in them.
struct CaptionParts {
    IRect band, sysBox, closeBox, maxBox, minBox, text;
};

// Rectangles in window coordinates.
CaptionParts captionParts(const Window* w, const NcMetrics& m) {
    CaptionParts p;
    int32_t width = w->rect.width();
    p.band = IRect{m.frame, m.frame, width - m.frame, m.frame + m.caption};
    int box = m.caption - 1;  // the last row is the separator line
    // x0 and x1 close in from both ends as boxes are placed, and the text gets what remains. With
    // width 200, frame 4 and caption 19 a box is 18: system menu 4 to 22, close 178 to 196,
    // maximize 160 to 178, minimize 142 to 160, text 22 to 142.
    int32_t x0 = p.band.left, x1 = p.band.right;
    if (w->style & WS_SYSMENU) {
        p.sysBox = IRect{x0, p.band.top, x0 + box, p.band.top + box};
        x0 += box;
        p.closeBox = IRect{x1 - box, p.band.top, x1, p.band.top + box};
        x1 -= box;
    }
    if (w->style & WS_MAXIMIZEBOX) {
        p.maxBox = IRect{x1 - box, p.band.top, x1, p.band.top + box};
        x1 -= box;
    }
    if (w->style & WS_MINIMIZEBOX) {
        p.minBox = IRect{x1 - box, p.band.top, x1, p.band.top + box};
        x1 -= box;
    }
    // The max keeps the text rectangle from getting a negative width when the boxes overlap in a
    // narrow window.
    p.text = IRect{x0, p.band.top, std::max(x0, x1), p.band.top + box};
    return p;
}

RECT toRECT(const IRect& r) {
    return RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
}

// Empty rectangles are skipped, so callers can pass computed strips without checking them first.
void fill(HDC dc, const IRect& r, int color) {
    if (r.empty()) return;
    RECT rc = toRECT(r);
    FillRect(dc, &rc, GetSysColorBrush(color));
}

void frame(HDC dc, const IRect& r, int color) {
    if (r.empty()) return;
    RECT rc = toRECT(r);
    FrameRect(dc, &rc, GetSysColorBrush(color));
}

// A filled triangle pointing in a direction (0 up, 1 down, 2 left, 3 right)
// centred in r.
void arrow(HDC dc, const IRect& r, int dir, int color) {
    int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // One row per step, and row i is 2 * i + 1 pixels long. A box of 18 by 18 gives n = 4 and rows
    // of 1, 3, 5 and 7 pixels, starting at the tip.
    int n = std::max(1, std::min(r.width(), r.height()) / 4);
    for (int i = 0; i < n; ++i) {
        IRect row;
        switch (dir) {
            case 0: row = IRect{cx - i, cy - n / 2 + i, cx + i + 1, cy - n / 2 + i + 1}; break;
            case 1: row = IRect{cx - i, cy + n / 2 - i, cx + i + 1, cy + n / 2 - i + 1}; break;
            case 2: row = IRect{cx - n / 2 + i, cy - i, cx - n / 2 + i + 1, cy + i + 1}; break;
            default: row = IRect{cx + n / 2 - i, cy - i, cx + n / 2 - i + 1, cy + i + 1}; break;
        }
        fill(dc, row, color);
    }
}

// Light comes from the top left. The highlight lines stop one pixel short, and the shadow is drawn
// last and owns the shared corners.
void raisedBox(HDC dc, const IRect& r) {
    fill(dc, r, COLOR_BTNFACE);
    fill(dc, IRect{r.left, r.top, r.right - 1, r.top + 1}, COLOR_BTNHIGHLIGHT);
    fill(dc, IRect{r.left, r.top, r.left + 1, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
    fill(dc, IRect{r.left, r.bottom - 1, r.right, r.bottom}, COLOR_BTNSHADOW);
    fill(dc, IRect{r.right - 1, r.top, r.right, r.bottom}, COLOR_BTNSHADOW);
}

void paintCaption(Window* w, HDC dc, const NcMetrics& m) {
    CaptionParts p = captionParts(w, m);
    bool active = w->ncActive;
    fill(dc, p.band, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    fill(dc, IRect{p.band.left, p.band.bottom - 1, p.band.right, p.band.bottom}, COLOR_WINDOWFRAME);
    // One test covers both boxes, since captionParts sets the system-menu box and the close box
    // together from WS_SYSMENU.
    if (!p.sysBox.empty()) {
        fill(dc, p.sysBox, COLOR_BTNFACE);
        int32_t cy = (p.sysBox.top + p.sysBox.bottom) / 2;
        IRect bar{p.sysBox.left + 3, cy - 1, p.sysBox.right - 3, cy + 2};
        fill(dc, bar, COLOR_WINDOW);
        frame(dc, bar, COLOR_WINDOWFRAME);
        fill(dc, IRect{p.sysBox.right - 1, p.sysBox.top, p.sysBox.right, p.sysBox.bottom},
             COLOR_WINDOWFRAME);
        raisedBox(dc, p.closeBox);
        int32_t x0 = p.closeBox.left + 4, y0 = p.closeBox.top + 4;
        // The cross is two diagonals drawn pixel by pixel inside a margin of 4; a box 18 pixels
        // wide gives n = 10.
        int n = p.closeBox.width() - 8;
        for (int i = 0; i < n; ++i) {
            fill(dc, IRect{x0 + i, y0 + i, x0 + i + 1, y0 + i + 1}, COLOR_BTNTEXT);
            fill(dc, IRect{x0 + n - 1 - i, y0 + i, x0 + n - i, y0 + i + 1}, COLOR_BTNTEXT);
        }
    }
    if (!p.maxBox.empty()) {
        raisedBox(dc, p.maxBox);
        // The box shows a down arrow while the window is maximized and an up arrow otherwise.
        arrow(dc, p.maxBox, w->maximized ? 1 : 0, COLOR_BTNTEXT);
    }
    if (!p.minBox.empty()) {
        raisedBox(dc, p.minBox);
        arrow(dc, p.minBox, 1, COLOR_BTNTEXT);
    }
    if (!w->text.empty() && !p.text.empty()) {
        int oldMode = SetBkMode(dc, TRANSPARENT);
        COLORREF oldColor = SetTextColor(
            dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        RECT rc = toRECT(p.text);
        DrawText(dc, w->text.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, oldFont);
        SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
    }
}

// Scroll bar parts along the bar's length: arrow, track, thumb, arrow.
struct BarParts {
    IRect bar, arrow1, arrow2, track, thumb;
};

// Painting, hit testing and thumb dragging take their geometry from here, so what is drawn and
// what reacts to the mouse agree. The bar lies directly outside the client rectangle, which is
// first moved into window coordinates.
BarParts barParts(const Window* w, bool vertical, const NcMetrics& m) {
    BarParts b;
    IRect c = w->client.offset(-w->rect.left, -w->rect.top);
    const ScrollBarInfo& s = vertical ? w->vscroll : w->hscroll;
    if (vertical) {
        b.bar = IRect{c.right, c.top, c.right + m.vscroll, c.bottom};
        // Arrow boxes are square until the bar gets too short, then they share it. A bar 16 wide
        // and 20 high gives min(16, 10) = 10 for each and leaves no track.
        int32_t a = std::min<int32_t>(b.bar.width(), b.bar.height() / 2);
        b.arrow1 = IRect{b.bar.left, b.bar.top, b.bar.right, b.bar.top + a};
        b.arrow2 = IRect{b.bar.left, b.bar.bottom - a, b.bar.right, b.bar.bottom};
        b.track = IRect{b.bar.left, b.arrow1.bottom, b.bar.right, b.arrow2.top};
    } else {
        b.bar = IRect{c.left, c.bottom, c.right, c.bottom + m.hscroll};
        int32_t a = std::min<int32_t>(b.bar.height(), b.bar.width() / 2);
        b.arrow1 = IRect{b.bar.left, b.bar.top, b.bar.left + a, b.bar.bottom};
        b.arrow2 = IRect{b.bar.right - a, b.bar.top, b.bar.right, b.bar.bottom};
        b.track = IRect{b.arrow1.right, b.bar.top, b.arrow2.left, b.bar.bottom};
    }
    int32_t len = vertical ? b.track.height() : b.track.width();
    int32_t thick = vertical ? b.track.width() : b.track.height();
    // There is a thumb only if there is something to scroll and the track is longer than the
    // square thumb.
    if (s.maxPos > s.minPos && len > thick) {
        int32_t range = s.maxPos - s.minPos;
        // Maps the position to the free part of the track. Length 100, thickness 16, range 0 to 50
        // and position 25 give 84 * 25 / 50 = 42. The clamp keeps the thumb inside the track, and
        // the 64-bit product cannot overflow.
        int32_t off = static_cast<int32_t>(int64_t(len - thick) * (std::clamp(s.pos, s.minPos, s.maxPos) - s.minPos) / range);
        b.thumb = vertical ? IRect{b.track.left, b.track.top + off, b.track.right, b.track.top + off + thick}
                           : IRect{b.track.left + off, b.track.top, b.track.left + off + thick, b.track.bottom};
    }
    return b;
}

void paintBar(Window* w, HDC dc, bool vertical, const NcMetrics& m) {
    BarParts b = barParts(w, vertical, m);
    if (b.bar.empty()) return;
    fill(dc, b.track, COLOR_SCROLLBAR);
    raisedBox(dc, b.arrow1);
    raisedBox(dc, b.arrow2);
    arrow(dc, b.arrow1, vertical ? 0 : 2, COLOR_BTNTEXT);
    arrow(dc, b.arrow2, vertical ? 1 : 3, COLOR_BTNTEXT);
    if (!b.thumb.empty()) raisedBox(dc, b.thumb);
}

}  // namespace

// Adds up what surrounds the client area on each side. The width is a parameter because
// defaultClientRect asks about a rectangle that need not be the window's current one, and the menu
// hook gets the width inside the frame to work out the bar's height.
NcMetrics ncMetrics(const Window* w, int windowWidth) {
    NcMetrics m;
    m.frame = frameThickness(w);
    m.caption = hasCaption(w) ? GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER) : 0;
    if (w->isTopLevel() && w->menu && w->hwnd && menuHooks().barHeight)
        m.menu = menuHooks().barHeight(w->hwnd, w->menu, windowWidth - 2 * m.frame);
    // The style alone is not enough: a scroll bar takes up space only while it is also marked as
    // shown.
    if ((w->style & WS_VSCROLL) && w->vscroll.shown) m.vscroll = GetSystemMetrics(SM_CXVSCROLL);
    if ((w->style & WS_HSCROLL) && w->hscroll.shown) m.hscroll = GetSystemMetrics(SM_CYHSCROLL);
    m.left = m.frame;
    m.right = m.frame + m.vscroll;
    m.top = m.frame + m.caption + m.menu;
    m.bottom = m.frame + m.hscroll;
    return m;
}

IRect defaultClientRect(const Window* w, const IRect& r) {
    if (w->minimized) return IRect{r.left, r.top, r.left, r.top};
    NcMetrics m = ncMetrics(w, r.width());
    // In a window too small for its frame the edges are kept from crossing. For r from 0 to 10,
    // left 4 and right 20, l is 4 and the right edge is max(4, -10) = 4, so the width is 0 and not
    // negative.
    int32_t l = std::min(r.left + m.left, r.right), t = std::min(r.top + m.top, r.bottom);
    return IRect{l, t, std::max(l, r.right - m.right), std::max(t, r.bottom - m.bottom)};
}

int ncHitTest(Window* w, int32_t sx, int32_t sy) {
    IRect wr = windowRectOnScreen(w);
    if (!wr.contains(sx, sy)) return HTNOWHERE;
    // A minimized window has no client area; the whole of it acts as caption.
    if (w->minimized) return HTCAPTION;
    int32_t x = sx - wr.left, y = sy - wr.top;
    IRect c = w->client.offset(-w->rect.left, -w->rect.top);
    // The client area comes first, and the checks below work inwards: frame, caption, menu, scroll
    // bars. The later ones rely on the frame being ruled out already.
    if (c.contains(x, y)) return HTCLIENT;
    NcMetrics m = ncMetrics(w, wr.width());
    int32_t width = wr.width(), height = wr.height();
    if (x < m.frame || y < m.frame || x >= width - m.frame || y >= height - m.frame) {
        // Only a sizing border reports edges and corners.
        if (!(w->style & WS_THICKFRAME)) return HTBORDER;
        // Corners reach further along an edge than the frame is thick. With frame 4 and corner 18,
        // the point (10, 2) is HTTOPLEFT while (100, 2) is HTTOP.
        int corner = GetSystemMetrics(SM_CXSIZE);
        bool left = x < corner, right = x >= width - corner;
        bool top = y < corner, bottom = y >= height - corner;
        if (y < m.frame) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (y >= height - m.frame) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (x < m.frame) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (m.caption && y < m.frame + m.caption) {
        CaptionParts p = captionParts(w, m);
        if (p.sysBox.contains(x, y)) return HTSYSMENU;
        if (p.closeBox.contains(x, y)) return HTCLOSE;
        if (p.maxBox.contains(x, y)) return HTMAXBUTTON;
        if (p.minBox.contains(x, y)) return HTMINBUTTON;
        return HTCAPTION;
    }
    if (m.menu && y < m.frame + m.caption + m.menu) return HTMENU;
    // The square where both bars meet satisfies neither test and ends as HTNOWHERE.
    if (m.vscroll && x >= c.right && y < c.bottom) return HTVSCROLL;
    if (m.hscroll && y >= c.bottom && x < c.right) return HTHSCROLL;
    return HTNOWHERE;
}

// Which part of a window scroll bar a window point falls on: SB_LINEUP,
// SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN or SB_THUMBTRACK; -1 outside.
int scrollBarPart(Window* w, bool vertical, int32_t x, int32_t y) {
    NcMetrics m = ncMetrics(w, w->rect.width());
    BarParts b = barParts(w, vertical, m);
    if (b.arrow1.contains(x, y)) return SB_LINEUP;
    if (b.arrow2.contains(x, y)) return SB_LINEDOWN;
    // The thumb lies inside the track, so it has to be tested first.
    if (b.thumb.contains(x, y)) return SB_THUMBTRACK;
    if (!b.track.contains(x, y)) return -1;
    // Without a thumb there is no before or after, and the whole track pages down.
    if (b.thumb.empty()) return SB_PAGEDOWN;
    bool before = vertical ? y < b.thumb.top : x < b.thumb.left;
    return before ? SB_PAGEUP : SB_PAGEDOWN;
}

// The scroll position a point along the track stands for.
int scrollBarPosAt(Window* w, bool vertical, int32_t x, int32_t y, int32_t grab) {
    NcMetrics m = ncMetrics(w, w->rect.width());
    BarParts b = barParts(w, vertical, m);
    const ScrollBarInfo& s = vertical ? w->vscroll : w->hscroll;
    int32_t len = vertical ? b.track.height() : b.track.width();
    int32_t thick = vertical ? b.track.width() : b.track.height();
    // With no free track or no range the position stays as it is; this also keeps the division
    // below from dividing by zero.
    if (len <= thick || s.maxPos <= s.minPos) return s.pos;
    int32_t off = (vertical ? y - b.track.top : x - b.track.left) - grab;
    off = std::clamp(off, 0, len - thick);
    // The inverse of the mapping in barParts: with track 100, thickness 16 and range 0 to 50, an
    // offset of 42 gives 42 * 50 / 84 = 25.
    return s.minPos + static_cast<int>(int64_t(off) * (s.maxPos - s.minPos) / (len - thick));
}

// Distance from the thumb's leading edge to the point, in the form scrollBarPosAt takes as grab.
// Subtracting it there keeps the thumb from jumping so that its edge meets the pointer.
int32_t scrollThumbGrab(Window* w, bool vertical, int32_t x, int32_t y) {
    NcMetrics m = ncMetrics(w, w->rect.width());
    BarParts b = barParts(w, vertical, m);
    return vertical ? y - b.thumb.top : x - b.thumb.left;
}

void ncPaint(Window* w) {
    if (!isDrawable(w)) return;
    NcMetrics m = ncMetrics(w, w->rect.width());
    // A window without any non-client part needs no DC.
    if (!m.frame && !m.caption && !m.menu && !m.vscroll && !m.hscroll) return;
    HDC dc = GetWindowDC(w->hwnd);
    if (!dc) return;
    IRect all{0, 0, w->rect.width(), w->rect.height()};
    // Never over the client area.
    IRect c = w->client.offset(-w->rect.left, -w->rect.top);
    HRGN clip = CreateRectRgn(all.left, all.top, all.right, all.bottom);
    HRGN inner = CreateRectRgn(c.left, c.top, c.right, c.bottom);
    CombineRgn(clip, clip, inner, RGN_DIFF);
    SelectClipRgn(dc, clip);
    // Selecting a clip region copies it, so both regions can be deleted at once.
    DeleteObject(clip);
    DeleteObject(inner);
    if (m.frame) {
        frame(dc, all, COLOR_WINDOWFRAME);
        if (m.frame > 1) {
            bool active = w->ncActive;
            IRect mid{all.left + 1, all.top + 1, all.right - 1, all.bottom - 1};
            int color = (w->style & WS_THICKFRAME) ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                                   : (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVEBORDER);
            // Coloured rings between two lines of COLOR_WINDOWFRAME. Frame 4 gives one line, two
            // rings and one line; frame 2 is just the two lines.
            for (int i = 1; i < m.frame - 1; ++i) {
                frame(dc, mid, color);
                mid = IRect{mid.left + 1, mid.top + 1, mid.right - 1, mid.bottom - 1};
            }
            frame(dc, mid, COLOR_WINDOWFRAME);
        }
    }
    if (m.caption) paintCaption(w, dc, m);
    if (m.menu) {
        IRect bar{m.frame, m.frame + m.caption, all.right - m.frame, m.frame + m.caption + m.menu};
        if (menuHooks().paintBar) {
            menuHooks().paintBar(w->hwnd, w->menu, dc, toRECT(bar));
        } else {
            // With no menu painter installed the space is still filled, so no stale pixels remain
            // there.
            fill(dc, bar, COLOR_MENU);
        }
    }
    if (m.vscroll) paintBar(w, dc, true, m);
    if (m.hscroll) paintBar(w, dc, false, m);
    // The square between the two bars belongs to neither of them and would otherwise stay
    // unpainted.
    if (m.vscroll && m.hscroll)
        fill(dc, IRect{c.right, c.bottom, c.right + m.vscroll, c.bottom + m.hscroll}, COLOR_BTNFACE);
    ReleaseDC(w->hwnd, dc);
}

}  // namespace w16

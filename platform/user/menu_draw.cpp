// Menu layout and drawing: bars (rows of titles that wrap), popups
// (columns of items with check marks, accelerator texts after a tab,
// submenu arrows, etched separators), hit testing.
//
// The look is the classic one: menu-coloured background, menu text,
// grayed items embossed, the selected item in the highlight colours.
#include <algorithm>

#include "user/menu.h"

namespace w16 {
namespace {

// Popup geometry: two border rings, then the item area.
constexpr int kPopupInset = 3;
// The mark is 7 pixels wide and starts 5 from the item's left edge, so it ends well before the
// text at 18.
constexpr int kCheckColumn = 18;  // left of the text: check marks
constexpr int kArrowColumn = 22;  // right of the text: submenu arrows
constexpr int kSeparatorHeight = 8;

// A memory DC with the system font, held only while a layout measures text. Without a DC the sizes
// stay 0 and width() gives 0, so a layout still runs to its end. Copying is off because the
// destructor deletes the DC.
struct Fonts {
    HDC dc = 0;
    int height = 0, aveWidth = 0;
    Fonts() {
        dc = CreateCompatibleDC(0);
        if (!dc) return;
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        height = tm.tmHeight;
        aveWidth = std::max<int>(1, tm.tmAveCharWidth);
    }
    ~Fonts() {
        if (dc) DeleteDC(dc);
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    int width(const std::string& s) const {
        if (!dc || s.empty()) return 0;
        RECT r{0, 0, 0, 0};
        // DT_CALCRECT measures without drawing, and goes through the same DrawText as itemText, so
        // '&' prefixes count the same in both.
        DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r, DT_CALCRECT | DT_SINGLELINE);
        return r.right - r.left;
    }
};

// "Open\tCtrl+O" gives "Open" here and "Ctrl+O" from accelOf. Without a tab find returns npos, and
// substr then takes the whole text.
std::string labelOf(const std::string& t) { return t.substr(0, t.find('\t')); }

std::string accelOf(const std::string& t) {
    size_t tab = t.find('\t');
    return tab == std::string::npos ? std::string() : t.substr(tab + 1);
}

// The larger of the two wins: a 16-pixel font with an SM_CYMENU of 20 gives max(20, 18) = 20.
int popupItemHeight(const Fonts& f) { return std::max(f.height + 4, GetSystemMetrics(SM_CYMENU) - 2); }

// RECT has 16-bit fields, so coordinates must fit -32768 to 32767.
RECT toRECT(const IRect& r) {
    return RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
}

void fill(HDC dc, const IRect& r, int color) {
    if (r.empty()) return;
    RECT rc = toRECT(r);
    FillRect(dc, &rc, GetSysColorBrush(color));
}

// One-pixel lines of a raised ring: light top and left, dark bottom and right.
void ring(HDC dc, const IRect& r, int light, int dark) {
    // The light lines stop one pixel short, which leaves the top right and bottom left corners to
    // the dark lines.
    fill(dc, IRect{r.left, r.top, r.right - 1, r.top + 1}, light);
    fill(dc, IRect{r.left, r.top, r.left + 1, r.bottom - 1}, light);
    fill(dc, IRect{r.left, r.bottom - 1, r.right, r.bottom}, dark);
    fill(dc, IRect{r.right - 1, r.top, r.right, r.bottom}, dark);
}

// Text in r; grayed text is embossed unless it sits on the highlight.
void itemText(HDC dc, const std::string& s, const IRect& r, UINT format, bool grayed, bool selected) {
    if (s.empty() || r.empty()) return;
    RECT rc = toRECT(r);
    format |= DT_SINGLELINE | DT_VCENTER;
    // The light copy goes down first, one pixel right and below, and the gray text then covers
    // most of it.
    if (grayed && !selected) {
        RECT shadow = toRECT(r.offset(1, 1));
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(dc, s.c_str(), static_cast<int>(s.size()), &shadow, format);
    }
    COLORREF c = grayed ? GetSysColor(COLOR_GRAYTEXT)
                        : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetTextColor(dc, c);
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &rc, format);
}

void checkMark(HDC dc, int32_t x, int32_t y, COLORREF c) {
    static const char* const kRows[] = {
        "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
    };
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 7; ++i)
            if (kRows[j][i] == '#') SetPixel(dc, x + i, y + j, c);
}

// Four columns of 7, 5, 3 and 1 pixels, all centred on cy, make a triangle pointing right.
void arrowRight(HDC dc, int32_t x, int32_t cy, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    for (int i = 0; i < 4; ++i) {
        RECT r{static_cast<int16_t>(x + i), static_cast<int16_t>(cy - 3 + i),
               static_cast<int16_t>(x + i + 1), static_cast<int16_t>(cy + 4 - i)};
        FillRect(dc, &r, b);
    }
    DeleteObject(b);
}

// Saves the DC before touching it, so the restore undoes the font and background mode set here and
// the text colours that itemText sets later.
struct DcState {
    HDC dc;
    int saved;
    explicit DcState(HDC d) : dc(d), saved(SaveDC(d)) {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
    }
    ~DcState() { RestoreDC(dc, saved); }
};

}  // namespace

// ---- Layout ------------------------------------------------------------------------

int menuBarLayout(Menu* m, int width) {
    int cy = GetSystemMetrics(SM_CYMENU);
    if (!m) return cy;
    // The rectangles still hold for this width. menuChanged sets barWidth to -1, which forces a
    // new layout.
    if (m->barWidth == width) return m->barHeight;
    Fonts f;
    int pad = f.aveWidth;
    int32_t x = 0, row = 0;
    size_t helpFrom = m->items.size();
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        int32_t w = it.separator() ? pad : f.width(labelOf(it.text)) + 2 * pad;
        bool breakHere = (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK)) != 0;
        // The x > 0 test lets a title wider than the bar have a row to itself instead of leaving
        // an empty row before it. With width 200 and titles of 90, 80 and 60, the third would end
        // at 230 and starts row 1.
        if (x > 0 && (breakHere || x + w > width)) {
            x = 0;
            ++row;
            if (helpFrom < i) helpFrom = m->items.size();  // a help item's row ended
        }
        // Only the first help item of a row counts; the item count stands for none.
        if ((it.flags & MF_HELP) && helpFrom == m->items.size()) helpFrom = i;
        // The last pixel line of each row stays free, and menuDrawBar puts the frame line there
        // under the bottom row. With cy 20, row 1 spans 20 to 39.
        it.rect = IRect{x, row * cy, x + w, (row + 1) * cy - 1};
        x += w;
    }
    // Help titles and those after them sit at the right end of their row.
    if (helpFrom < m->items.size()) {
        // A row break resets helpFrom, so the items from there to the end share the last row and
        // move by one shift. In a bar of 300 whose last title ends at 210, they move 90 to the
        // right.
        int32_t shift = width - m->items.back().rect.right;
        if (shift > 0)
            for (size_t i = helpFrom; i < m->items.size(); ++i) m->items[i].rect = m->items[i].rect.offset(shift, 0);
    }
    m->barWidth = width;
    m->barHeight = (row + 1) * cy;
    return m->barHeight;
}

void menuPopupLayout(Menu* m) {
    if (!m) return;
    // A menu has one set of item rectangles for both layouts. Without this, menuBarLayout could
    // return its cached height while the rectangles are those of the popup.
    menuChanged(m);  // the item rectangles are the popup's now
    Fonts f;
    int itemH = popupItemHeight(f);
    int gap = 2 * f.aveWidth;
    // Items in columns; a break starts the next one.
    struct Column {
        // Half-open range of item indexes: last is one past the column's final item.
        size_t first, last;
        int32_t label = 0, accel = 0, height = 0;
    };
    std::vector<Column> cols;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (cols.empty() || (i > 0 && (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK))))
            cols.push_back(Column{i, i});
        Column& c = cols.back();
        c.last = i + 1;
        if (it.separator()) {
            // A separator adds height but has no say in the column's width.
            c.height += kSeparatorHeight;
            continue;
        }
        c.label = std::max(c.label, f.width(labelOf(it.text)));
        c.accel = std::max(c.accel, f.width(accelOf(it.text)));
        c.height += itemH;
    }
    int32_t x = kPopupInset, height = 0;
    for (Column& c : cols) {
        // The gap appears only when some item of the column has an accelerator. Label 60,
        // accelerator 40 and gap 16 make 18 + 60 + 16 + 40 + 22 = 156; without accelerators it is
        // 100.
        int32_t w = kCheckColumn + c.label + (c.accel ? gap + c.accel : 0) + kArrowColumn;
        int32_t y = kPopupInset;
        for (size_t i = c.first; i < c.last; ++i) {
            MenuItem& it = m->items[i];
            int32_t h = it.separator() ? kSeparatorHeight : itemH;
            it.rect = IRect{x, y, x + w, y + h};
            y += h;
        }
        height = std::max(height, c.height);
        x += w;
    }
    m->width = x + kPopupInset;
    m->height = height + 2 * kPopupInset;
    // An empty menu still gets a small blank window instead of one with borders alone.
    if (cols.empty()) {
        m->width = 2 * kPopupInset + kCheckColumn + kArrowColumn;
        m->height = 2 * kPopupInset + itemH / 2;
    }
}

// Uses the rectangles of the last layout, so the point must be in the coordinates of that layout.
// A separator counts as no item.
int menuItemAt(const Menu* m, int32_t x, int32_t y) {
    if (!m) return -1;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (it.rect.contains(x, y)) return it.separator() ? -1 : static_cast<int>(i);
    }
    return -1;
}

// ---- Drawing -------------------------------------------------------------------------

void menuDrawBar(Menu* m, HDC dc, const IRect& rc, int sel) {
    if (rc.empty()) return;
    DcState st(dc);
    fill(dc, rc, COLOR_MENU);
    fill(dc, IRect{rc.left, rc.bottom - 1, rc.right, rc.bottom}, COLOR_WINDOWFRAME);
    if (!m) return;
    // Brings the rectangles up to date before they are read; it costs nothing when the width is
    // unchanged.
    menuBarLayout(m, rc.width());
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (it.separator()) continue;
        // Rows that do not fit in rc are clipped away; fill and itemText skip the empty rectangle.
        IRect r = it.rect.offset(rc.left, rc.top).intersect(rc);
        bool selected = static_cast<int>(i) == sel || (it.flags & MF_HILITE);
        if (selected) fill(dc, r, COLOR_HIGHLIGHT);
        itemText(dc, labelOf(it.text), r, DT_CENTER, (it.flags & MF_GRAYED) != 0, selected);
    }
}

// Draws from the stored size and rectangles without a layout of its own, so menuPopupLayout must
// have run since the items last changed.
void menuDrawPopup(Menu* m, HDC dc, int sel) {
    if (!m) return;
    DcState st(dc);
    IRect all{0, 0, m->width, m->height};
    fill(dc, all, COLOR_MENU);
    ring(dc, all, COLOR_MENU, COLOR_WINDOWFRAME);
    ring(dc, IRect{1, 1, all.right - 1, all.bottom - 1}, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        const IRect& r = it.rect;
        if (i > 0 && (it.flags & MF_MENUBARBREAK)) {
            // Columns touch each other, so the etched line takes the last two pixels of the column
            // to the left.
            fill(dc, IRect{r.left - 2, 2, r.left - 1, all.bottom - 2}, COLOR_BTNSHADOW);
            fill(dc, IRect{r.left - 1, 2, r.left, all.bottom - 2}, COLOR_BTNHIGHLIGHT);
        }
        if (it.separator()) {
            // Two lines around the middle: a separator of height 8 at top 50 is dark at 53 and
            // light at 54.
            int32_t y = r.top + r.height() / 2 - 1;
            fill(dc, IRect{r.left - 1, y, r.right + 1, y + 1}, COLOR_BTNSHADOW);
            fill(dc, IRect{r.left - 1, y + 1, r.right + 1, y + 2}, COLOR_BTNHIGHLIGHT);
            continue;
        }
        bool selected = static_cast<int>(i) == sel;
        bool grayed = (it.flags & MF_GRAYED) != 0;
        if (selected) fill(dc, r, COLOR_HIGHLIGHT);
        COLORREF mark = grayed ? GetSysColor(COLOR_GRAYTEXT)
                               : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        int32_t cy = r.top + r.height() / 2;
        if (it.flags & MF_CHECKED) {
            // The light copy sits one pixel right and down and must come first, as in itemText.
            if (grayed && !selected) checkMark(dc, r.left + 6, cy - 2, GetSysColor(COLOR_BTNHIGHLIGHT));
            checkMark(dc, r.left + 5, cy - 3, mark);
        }
        if (it.isPopup()) {
            if (grayed && !selected) arrowRight(dc, r.right - kArrowColumn / 2 + 1, cy + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            arrowRight(dc, r.right - kArrowColumn / 2, cy, mark);
        }
        // Label and accelerator share this rectangle, one aligned left and one right; the gap from
        // the layout keeps them apart.
        IRect text{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
        itemText(dc, labelOf(it.text), text, DT_LEFT, grayed, selected);
        itemText(dc, accelOf(it.text), text, DT_RIGHT, grayed, selected);
    }
}

}  // namespace w16

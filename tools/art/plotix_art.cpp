// plotix_art: draws the graph window's button pictures (settings, print,
// legend, unzoom; normal and pressed) and the crosshair cursor of the plot,
// and writes them into plotix/resources/art.
//
//   plotix_art [REPOSITORY]     (default: the checkout this file is in)
//
// A button is 63 × 39 in 16 colours: a light grey face inside a black frame,
// raised when normal, sunken when pressed with the content one pixel down
// and to the right.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "artio.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kLight = RGB(192, 192, 192);
const COLORREF kDark = RGB(128, 128, 128);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 128, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kNavy = RGB(0, 0, 128);
const COLORREF kTeal = RGB(0, 128, 128);
const COLORREF kAqua = RGB(0, 255, 255);
// Cursor background, masked out; the cursor does not use it.
const COLORREF kClear = RGB(255, 0, 255);

const int kW = 63, kH = 39;

std::string g_root;
int g_failures = 0;

void check(bool ok, const std::string& path) {
    if (ok) {
        std::printf("wrote %s\n", path.c_str());
    } else {
        std::fprintf(stderr, "plotix_art: cannot write %s\n", path.c_str());
        ++g_failures;
    }
}

void px(HDC dc, int x, int y, COLORREF c) { SetPixel(dc, x, y, c); }

void hline(HDC dc, int x0, int x1, int y, COLORREF c) {
    for (int x = x0; x <= x1; ++x) px(dc, x, y, c);
}

void vline(HDC dc, int x, int y0, int y1, COLORREF c) {
    for (int y = y0; y <= y1; ++y) px(dc, x, y, c);
}

void fill(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
    for (int y = y0; y <= y1; ++y) hline(dc, x0, x1, y, c);
}

// Pixel art: one string a row; '.' leaves the pixel alone.
void paint(HDC dc, int x0, int y0, const std::vector<std::string>& rows, COLORREF (*colour)(char)) {
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] != '.') px(dc, x0 + int(x), y0 + int(y), colour(rows[y][x]));
}

COLORREF inkOf(char ch) {
    switch (ch) {
        case '#': return kBlack;
        case 'w': return kWhite;
        case 'g': return kDark;
        case 'l': return kLight;
        case 'r': return kRed;
        case 'G': return kGreen;
        case 'b': return kBlue;
        case 'n': return kNavy;
        case 't': return kTeal;
        case 'a': return kAqua;
        default: return kLight;
    }
}

// ==== Button frame =================================================================
// Black frame with cut corners; raised: white light inside the top and left
// edges, two rows of shadow inside the bottom and right; sunken: one row of
// shadow along the top and left, the face flat.
void drawFrame(HDC dc, bool pressed) {
    fill(dc, 0, 0, kW - 1, kH - 1, kLight);
    hline(dc, 1, kW - 2, 0, kBlack);
    hline(dc, 1, kW - 2, kH - 1, kBlack);
    vline(dc, 0, 1, kH - 2, kBlack);
    vline(dc, kW - 1, 1, kH - 2, kBlack);
    if (!pressed) {
        hline(dc, 1, kW - 3, 1, kWhite);
        hline(dc, 1, kW - 4, 2, kWhite);
        vline(dc, 1, 1, kH - 3, kWhite);
        vline(dc, 2, 1, kH - 4, kWhite);
        hline(dc, 1, kW - 2, kH - 2, kDark);
        hline(dc, 2, kW - 2, kH - 3, kDark);
        vline(dc, kW - 2, 1, kH - 2, kDark);
        vline(dc, kW - 3, 2, kH - 2, kDark);
    } else {
        hline(dc, 1, kW - 2, 1, kDark);
        vline(dc, 1, 1, kH - 2, kDark);
    }
}

// ==== Captions =====================================================================
// The caption in a small sans serif face, centred on column cx with its top
// at row y.
void caption(HDC dc, const char* text, int cx, int y, int height = 11, int weight = FW_NORMAL) {
    HFONT f = CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    HGDIOBJ old = SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kBlack);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOut(dc, cx, y, text, lstrlen(text));
    SelectObject(dc, old);
    DeleteObject(f);
}

// ==== Pictures =====================================================================
// Each draws its content with the origin moved by (d, d).

// An 11 × 11 sunken check box at (x, y), ticked or empty.
void checkBox(HDC dc, int x, int y, bool ticked) {
    hline(dc, x, x + 10, y, kDark);
    vline(dc, x, y, y + 10, kDark);
    hline(dc, x + 1, x + 9, y + 1, kBlack);
    vline(dc, x + 1, y + 1, y + 9, kBlack);
    hline(dc, x, x + 10, y + 10, kWhite);
    vline(dc, x + 10, y, y + 10, kWhite);
    fill(dc, x + 2, y + 2, x + 9, y + 9, kWhite);
    if (ticked) {
        paint(dc, x + 3, y + 2,
              {".....#",
               "....##",
               "#..###",
               "##.##.",
               "#####.",
               ".###..",
               "..#..."},
              inkOf);
    }
}

void settings(HDC dc, int d) {
    // Two options of a dialog: check box and a label line each.
    checkBox(dc, 14 + d, 2 + d, true);
    hline(dc, 28 + d, 47 + d, 6 + d, kNavy);
    hline(dc, 28 + d, 43 + d, 7 + d, kNavy);
    checkBox(dc, 14 + d, 14 + d, false);
    hline(dc, 28 + d, 45 + d, 18 + d, kNavy);
    hline(dc, 28 + d, 40 + d, 19 + d, kNavy);
    caption(dc, "Settings", 31 + d, 25 + d);
}

void print(HDC dc, int d) {
    // A sheet going into the printer, the printer body with its slot and a
    // light, and the printed sheet coming out in front.
    const std::vector<std::string> printer = {
        ".......#########.........",
        ".......#wwwwwww#.........",
        ".......#w#####w#.........",
        ".......#wwwwwww#.........",
        ".......#w####ww#.........",
        "....###############......",
        "...#wwwwwwwwwwwwwww#.....",
        "..#wllllllllllllllg##....",
        ".#wllllllllllllllllg##...",
        "#wwwwwwwwwwwwwwwwwwwg#...",
        "#wllllllllllllllllllg#...",
        "#wlllllllllllllllGGlg#...",
        "#wllllllllllllllllllg#...",
        "#g########wwwwwww####g#..",
        "#ggggggggg#wwwwww#gggg#..",
        ".##########w###ww#####...",
        "..........#wwwwww#.......",
        "..........########.......",
    };
    paint(dc, 20 + d, 3 + d, printer, inkOf);
    caption(dc, "Print", 31 + d, 25 + d);
}

void legend(HDC dc, int d) {
    // A small framed legend: a line sample and a label for three curves.
    int x0 = 16 + d, y0 = 3 + d;
    fill(dc, x0, y0, x0 + 30, y0 + 19, kWhite);
    hline(dc, x0, x0 + 30, y0, kBlack);
    hline(dc, x0, x0 + 30, y0 + 19, kBlack);
    vline(dc, x0, y0, y0 + 19, kBlack);
    vline(dc, x0 + 30, y0, y0 + 19, kBlack);
    hline(dc, x0 + 1, x0 + 31, y0 + 20, kDark);  // drop shadow
    vline(dc, x0 + 31, y0 + 1, y0 + 20, kDark);
    const COLORREF colours[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        int y = y0 + 4 + 6 * i;
        hline(dc, x0 + 3, x0 + 12, y, colours[i]);
        hline(dc, x0 + 3, x0 + 12, y + 1, colours[i]);
        hline(dc, x0 + 15, x0 + 27 - 3 * (i % 2), y, kDark);
    }
    caption(dc, "Legend", 31 + d, 25 + d);
}

void unzoom(HDC dc, int d) {
    // A magnifying glass with a minus in its lens, the caption beside it.
    const double cx = 14.5 + d, cy = 14.5 + d, r = 8.6;
    for (int y = 2 + d; y <= 27 + d; ++y)
        for (int x = 2 + d; x <= 27 + d; ++x) {
            double dist = std::hypot(x + 0.5 - cx - 0.5, y + 0.5 - cy - 0.5);
            if (dist <= r - 1.7) {
                // Glass: a glint up and to the left, otherwise pale.
                double gx = x - (cx - 3.5), gy = y - (cy - 3.5);
                bool glint = gx * gx + gy * gy < 5.0;
                px(dc, x, y, glint ? kWhite : kAqua);
            } else if (dist <= r) {
                px(dc, x, y, kBlack);
            }
        }
    // The minus.
    fill(dc, int(cx) - 4, int(cy), int(cx) + 4, int(cy) + 1, kNavy);
    // Handle, leaving the rim to the lower right.
    for (int i = 0; i < 9; ++i) {
        int x = 21 + d + i, y = 21 + d + i;
        if (x > kW - 4 || y > kH - 5) break;
        px(dc, x, y, kBlack);
        px(dc, x + 1, y, kBlack);
        px(dc, x, y + 1, kBlack);
        px(dc, x + 1, y + 1, i < 2 ? kBlack : kDark);
        if (i >= 2) px(dc, x + 2, y + 1, kBlack);
        if (i >= 2) px(dc, x + 1, y + 2, kBlack);
    }
    caption(dc, "Zoom", 45 + d, 7 + d);
    caption(dc, "out", 45 + d, 19 + d);
}

void saveButton(int normalId, int pressedId, void (*draw)(HDC, int)) {
    for (int pressed = 0; pressed < 2; ++pressed) {
        art::Canvas c(kW, kH, kLight);
        drawFrame(c.dc(), pressed != 0);
        draw(c.dc(), pressed);
        std::string path =
            g_root + "/plotix/resources/art/button" + std::to_string(pressed ? pressedId : normalId) + ".bmp";
        check(art::writeBmp16(c, path), path);
    }
}

// ==== Crosshair ====================================================================
// White hairs edged in black, so that they show on a dark plot and on a
// light one, with a gap around the hot spot.
void cross() {
    art::Canvas c(32, 32, kClear);
    HDC dc = c.dc();
    const int hot = 15, reach = 11, gap = 2;
    auto arm = [&](bool horizontal) {
        for (int t = -reach; t <= reach; ++t) {
            if (t >= -gap && t <= gap) continue;
            int x = horizontal ? hot + t : hot, y = horizontal ? hot : hot + t;
            for (int s = -1; s <= 1; ++s) {
                int ex = horizontal ? x : x + s, ey = horizontal ? y + s : y;
                if (c.at(ex, ey) != kWhite) px(dc, ex, ey, s == 0 ? kWhite : kBlack);
            }
        }
        // Black caps at the ends.
        for (int s = -1; s <= 1; ++s)
            for (int end : {-reach - 1, reach + 1, -gap - 1, gap + 1}) {
                int ex = horizontal ? hot + end : hot + s, ey = horizontal ? hot + s : hot + end;
                if (c.at(ex, ey) != kWhite) px(dc, ex, ey, kBlack);
            }
    };
    arm(true);
    arm(false);
    // The hot spot: a white dot ringed in black.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) px(dc, hot + dx, hot + dy, dx || dy ? kBlack : kWhite);
    std::string path = g_root + "/plotix/resources/art/cross.cur";
    check(art::writeCursor(c, kClear, hot, hot, path), path);
}

}  // namespace

int main(int argc, char** argv) {
    g_root = argc > 1 ? argv[1] : std::string(__FILE__).substr(0, std::string(__FILE__).rfind("/tools/"));
    saveButton(1505, 3505, settings);
    saveButton(1513, 3513, print);
    saveButton(1520, 3520, legend);
    saveButton(1521, 3521, unzoom);
    cross();
    return g_failures ? 1 : 0;
}

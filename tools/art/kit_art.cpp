// kit_art: draws the control kit's pictures — counter-drum digits, arrow
// buttons, groove ends and the scaler's ten thumbs — and writes them into
// kit/common/art and kit/scaler/art.
//
//   kit_art [REPOSITORY]     (default: the checkout this file is in)
//
// Everything is drawn pixel by pixel or with our GDI into 16-colour
// canvases; shaded surfaces dither between neighbouring palette colours.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "artio.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kLight = RGB(192, 192, 192);
const COLORREF kDark = RGB(128, 128, 128);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kMaroon = RGB(128, 0, 0);
const COLORREF kGold = RGB(255, 255, 0);
const COLORREF kOlive = RGB(128, 128, 0);
const COLORREF kGreen = RGB(0, 128, 0);
const COLORREF kLime = RGB(0, 255, 0);
// Icon background, masked out; no picture uses it.
const COLORREF kClear = RGB(255, 0, 255);

std::string g_root;
int g_failures = 0;

void check(bool ok, const std::string& path) {
    if (ok) {
        std::printf("wrote %s\n", path.c_str());
    } else {
        std::fprintf(stderr, "kit_art: cannot write %s\n", path.c_str());
        ++g_failures;
    }
}

void saveBmp(const art::Canvas& c, const std::string& rel) {
    std::string path = g_root + "/" + rel;
    check(art::writeBmp16(c, path), path);
}

void saveIcon(const art::Canvas& c, const std::string& rel) {
    std::string path = g_root + "/" + rel;
    check(art::writeIcon(c, kClear, path), path);
}

// Pixel art: one string a row; each character names a colour.
void paint(art::Canvas& c, int x0, int y0, const std::vector<std::string>& rows,
           const std::function<COLORREF(char)>& colour) {
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] != ' ') SetPixel(c.dc(), x0 + int(x), y0 + int(y), colour(rows[y][x]));
}

// 4x4 ordered dither: true when level t (0..1) rounds up at (x, y).
bool ditherUp(int x, int y, double t) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return t * 16.0 > bayer[y & 3][x & 3] + 0.5;
}

// A colour from a ramp for a brightness in [0, 1]: the nearest step, and
// dithered only in a narrow band where two steps meet, so surfaces stay
// clean with a soft terminator.
COLORREF ramp(const std::vector<COLORREF>& steps, double b, int x, int y) {
    if (b <= 0) return steps.front();
    if (b >= 1) return steps.back();
    double pos = b * (steps.size() - 1);
    int i = int(pos);
    double f = pos - i;
    const double band = 0.2;
    if (f < 0.5 - band) return steps[i];
    if (f > 0.5 + band) return steps[i + 1];
    return ditherUp(x, y, (f - (0.5 - band)) / (2 * band)) ? steps[i + 1] : steps[i];
}

// ==== Digit drums =================================================================
// 5 x 9 characters, drawn on the drum's white band.
const std::vector<std::string> kDigits[10] = {
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
    {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"},
    {".###.", "#...#", "....#", "....#", "...#.", "..#..", ".#...", "#....", "#####"},
    {".###.", "#...#", "....#", "....#", "..##.", "....#", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#..#.", "#####", "...#.", "...#.", "...#."},
    {"#####", "#....", "#....", "####.", "....#", "....#", "....#", "#...#", ".###."},
    {"..##.", ".#...", "#....", "#....", "####.", "#...#", "#...#", "#...#", ".###."},
    {"#####", "....#", "...#.", "...#.", "..#..", "..#..", ".#...", ".#...", ".#..."},
    {".###.", "#...#", "#...#", "#...#", ".###.", "#...#", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", "#...#", ".####", "....#", "....#", "...#.", ".##.."},
};
const std::vector<std::string> kBlank = {};
const std::vector<std::string> kE = {".....", ".....", ".....", ".###.", "#...#",
                                     "#####", "#....", "#...#", ".###."};
const std::vector<std::string> kMinus = {".....", ".....", ".....", ".....", "#####"};
const std::vector<std::string> kPlus = {".....", ".....", "..#..", "..#..", "#####", "..#..", "..#.."};
const std::vector<std::string> kPoint = {".....", ".....", ".....", ".....", ".....",
                                         ".....", "..#..", ".###.", "..#.."};

void drawDrum(art::Canvas& c, const std::vector<std::string>& glyph) {
    // Black frame; inside, a drum lit from the front: grey where it turns
    // away at the top and bottom, white across the middle.
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 11; ++x) {
            COLORREF col;
            if (x == 0 || x == 10 || y == 0 || y == 16) col = kBlack;
            else if (y == 1 || y == 15) col = kDark;
            else if (y == 2 || y == 14) col = kLight;
            else if (y == 3 || y == 13) col = ((x + y) & 1) ? kWhite : kLight;
            else col = kWhite;
            SetPixel(c.dc(), x, y, col);
        }
    paint(c, 3, 4, glyph, [](char ch) { return ch == '#' ? kBlack : kWhite; });
}

void digits() {
    for (int code = 0; code < 15; ++code) {
        const std::vector<std::string>* glyph = &kBlank;
        if (code < 10) glyph = &kDigits[code];
        else if (code == 11) glyph = &kE;
        else if (code == 12) glyph = &kMinus;
        else if (code == 13) glyph = &kPlus;
        else if (code == 14) glyph = &kPoint;
        art::Canvas c(11, 17, kWhite);
        drawDrum(c, *glyph);
        saveBmp(c, "kit/common/art/digit" + std::to_string(800 + code) + ".bmp");
    }
}

// ==== Arrow buttons ===============================================================
enum Direction { kLeft, kRight, kDown };

void drawArrowButton(art::Canvas& c, Direction dir, bool pressed) {
    HDC dc = c.dc();
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x) {
            COLORREF col = kLight;
            if (x == 0 || y == 0 || x == 17 || y == 17) col = kBlack;
            else if (pressed) col = (x == 1 || y == 1) ? kDark : kLight;
            else if (x == 16 || y == 16 || ((x == 15 || y == 15) && x > 1 && y > 1)) col = kDark;
            else if (x == 1 || y == 1) col = kWhite;
            SetPixel(dc, x, y, col);
        }
    // A solid triangle, five pixels deep and nine across, base i = 0.
    int shift = pressed ? 1 : 0;
    for (int i = 0; i < 5; ++i)
        for (int j = -(4 - i); j <= 4 - i; ++j) {
            int x = dir == kRight ? 6 + i : dir == kLeft ? 10 - i : 8 + j;
            int y = dir == kDown ? 6 + i : 8 + j;
            SetPixel(dc, x + shift, y + shift, kBlack);
        }
}

void arrows() {
    const char* names[3] = {"Left", "Right", "Down"};
    for (int d = 0; d < 3; ++d)
        for (int pressed = 0; pressed < 2; ++pressed) {
            art::Canvas c(18, 18, kLight);
            drawArrowButton(c, Direction(d), pressed != 0);
            saveBmp(c, std::string("kit/common/art/Record") + names[d] + std::to_string(pressed) +
                           ".bmp");
        }
}

// ==== Groove ends =================================================================
// The groove is black for three rows (its shadowed upper wall), dark grey
// for four, black for the last; the ends round it off into the face.
const std::vector<std::string> kGrooveLeft = {
    "..###", ".####", "#####", "#gggg", "#gggg", "#gggg", ".#ggg", "..###"};

void grooves() {
    auto colour = [](char ch) { return ch == '#' ? kBlack : ch == 'g' ? kDark : kLight; };
    art::Canvas left(5, 8, kLight);
    paint(left, 0, 0, kGrooveLeft, colour);
    saveBmp(left, "kit/scaler/art/GrooveLeft.bmp");
    std::vector<std::string> mirrored;
    for (const std::string& row : kGrooveLeft) mirrored.emplace_back(row.rbegin(), row.rend());
    art::Canvas right(5, 8, kLight);
    paint(right, 0, 0, mirrored, colour);
    saveBmp(right, "kit/scaler/art/GrooveRight.bmp");
}

// ==== Thumbs ======================================================================
// The thumb is 21 x 26; its centre column is x = 10 and the groove runs
// through rows 9 to 16. A shape is a test for "inside" in pixel-centre
// coordinates plus a surface normal for the lighting.
const int kW = 21, kH = 26;
const double kCx = 10.5, kCy = 13.0;

struct Light {
    double x = -0.45, y = -0.55, z = 0.70;
};

// Brightness of a surface with normal (nx, ny, nz), 0 (away) to 1 (facing
// the light, up and to the left).
double lit(double nx, double ny, double nz) {
    Light l;
    double n = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
    double d = (nx * l.x + ny * l.y + nz * l.z) / n;
    return d < 0 ? 0 : d;
}

typedef std::function<bool(double, double)> Inside;

// Pixels of a shape, with its outline in black: a pixel inside whose
// neighbour (4-connected) is outside.
std::vector<std::vector<int>> rasterize(const Inside& inside) {
    std::vector<std::vector<int>> m(kH, std::vector<int>(kW, 0));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) m[y][x] = inside(x + 0.5, y + 0.5) ? 1 : 0;
    std::vector<std::vector<int>> out = m;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!m[y][x]) continue;
            auto at = [&](int xx, int yy) {
                return xx >= 0 && yy >= 0 && xx < kW && yy < kH && m[yy][xx];
            };
            if (!at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1)) out[y][x] = 2;
        }
    return out;  // 0 outside, 1 inside, 2 outline
}

const std::vector<COLORREF> kRedRamp = {kMaroon, kRed};

// An oval knob of half-width rx, crossed by a gold bar three pixels wide.
void drawOvalKnob(art::Canvas& c, double rx) {
    double ry = 12.6;
    auto inside = [&](double x, double y) {
        double dx = (x - kCx) / rx, dy = (y - kCy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    auto m = rasterize(inside);
    auto ringInside = [&](double x, double y) {
        double dx = (x - kCx) / (rx - 1.6), dy = (y - kCy) / (ry - 1.6);
        return dx * dx + dy * dy <= 1.0;
    };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!m[y][x]) continue;
            double px = x + 0.5, py = y + 0.5;
            double nx = (px - kCx) / rx, ny = (py - kCy) / ry;
            double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            double b = lit(nx, ny, nz);
            COLORREF col;
            if (m[y][x] == 2) col = kBlack;
            else if (x >= 9 && x <= 11) col = x == 11 ? kOlive : (b > 0.9 ? kWhite : kGold);
            else if (!ringInside(px, py)) col = b > 0.45 ? kGold : kOlive;
            else if (b > 0.95) col = kWhite;
            else col = ramp(kRedRamp, b * 1.4 - 0.2, x, y);
            SetPixel(c.dc(), x, y, col);
        }
    // The bar is a separate piece: black joints where it meets the ring.
    for (int y = 0; y < kH; ++y)
        for (int x : {8, 12}) {
            if (m[y][x] == 1 && ringInside(x + 0.5, y + 0.5)) SetPixel(c.dc(), x, y, kMaroon);
        }
}

// A red and gold bar with round bulges top, middle and bottom.
void drawBulgedBar(art::Canvas& c) {
    auto disc = [](double x, double y, double cy, double r) {
        double dx = x - kCx, dy = y - cy;
        return dx * dx + dy * dy <= r * r;
    };
    auto inside = [&](double x, double y) {
        if (std::fabs(x - kCx) <= 3.6 && y >= 1.5 && y <= 24.5) return true;
        return disc(x, y, 5.0, 5.6) || disc(x, y, 13.0, 6.6) || disc(x, y, 21.0, 5.6);
    };
    auto m = rasterize(inside);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!m[y][x]) continue;
            double px = x + 0.5, py = y + 0.5;
            // Nearest bulge for the normal.
            double cy = py < 9 ? 5.0 : py < 17 ? 13.0 : 21.0;
            double r = cy == 13.0 ? 6.6 : 5.6;
            double nx = (px - kCx) / r, ny = (py - cy) / r;
            double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            double b = lit(nx, ny, nz);
            COLORREF col;
            if (m[y][x] == 2) col = kBlack;
            else if (std::fabs(px - kCx) <= 2.0) col = px > kCx + 1 ? kOlive : (b > 0.92 ? kWhite : kGold);
            else col = ramp(kRedRamp, b * 1.4 - 0.2, x, y);
            SetPixel(c.dc(), x, y, col);
        }
}

// Half-plane test: is (x, y) left of the directed edge a -> b?
bool leftOf(double ax, double ay, double bx, double by, double x, double y) {
    return (bx - ax) * (y - ay) - (by - ay) * (x - ax) <= 0;
}

bool inTriangle(double x, double y, double top, double bottom, double half) {
    return leftOf(kCx, top, kCx - half, bottom, x, y) && leftOf(kCx - half, bottom, kCx + half, bottom, x, y) &&
           leftOf(kCx + half, bottom, kCx, top, x, y);
}

void drawRedTriangle(art::Canvas& c) {
    auto m = rasterize([](double x, double y) { return inTriangle(x, y, -1.0, 25.8, 10.9); });
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!m[y][x]) continue;
            double px = x + 0.5, py = y + 0.5;
            COLORREF col;
            if (m[y][x] == 2) col = kBlack;
            else if (inTriangle(px, py, 9.0, 22.5, 5.0)) col = px < kCx ? kGold : kOlive;
            else col = px < kCx ? kRed : kMaroon;
            SetPixel(c.dc(), x, y, col);
        }
}

void drawRedArrow(art::Canvas& c) {
    auto inside = [](double x, double y) {
        return inTriangle(x, y, 0.2, 11.5, 10.4) || (std::fabs(x - kCx) <= 3.6 && y >= 11.0 && y <= 25.8);
    };
    auto m = rasterize(inside);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!m[y][x]) continue;
            double px = x + 0.5, py = y + 0.5;
            COLORREF col;
            if (m[y][x] == 2) col = kBlack;
            else if (std::fabs(px - kCx) < 2.0 && py > 5.5) col = px > kCx ? kOlive : kGold;
            else col = px < kCx ? kRed : kMaroon;
            SetPixel(c.dc(), x, y, col);
        }
}

// A needle: an upward pointer over a ring with a green centre, on a foot.
void drawNeedle(art::Canvas& c) {
    const double ringY = 14.0;
    auto ring = [&](double x, double y, double r) {
        double dx = x - kCx, dy = y - ringY;
        return dx * dx + dy * dy <= r * r;
    };
    auto inside = [&](double x, double y) {
        bool pointer = inTriangle(x, y, 0.2, 9.5, 3.6) || (std::fabs(x - kCx) <= 1.6 && y < 10.0);
        bool foot = y >= 19.5 && y <= 25.8 && std::fabs(x - kCx) <= 2.6 + (y - 19.5) * 0.9;
        return pointer || ring(x, y, 6.2) || foot;
    };
    auto m = rasterize(inside);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!m[y][x]) continue;
            double px = x + 0.5, py = y + 0.5;
            COLORREF col;
            if (m[y][x] == 2) col = kBlack;
            else if (ring(px, py, 2.3)) col = (px < kCx && py < ringY) ? kLime : kGreen;
            else if (ring(px, py, 3.3)) col = kBlack;
            else if (ring(px, py, 6.2)) {
                double nx = (px - kCx) / 6.2, ny = (py - ringY) / 6.2;
                col = lit(nx, ny, 0.6) > 0.55 ? kRed : kMaroon;
            } else col = px < kCx ? kRed : kMaroon;
            SetPixel(c.dc(), x, y, col);
        }
}

// Light grey pieces: white edges towards the light, dark grey away.
void drawGreyShape(art::Canvas& c, const Inside& inside) {
    auto m = rasterize(inside);
    auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < kW && y < kH && m[y][x] != 0; };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!m[y][x]) continue;
            COLORREF col = kLight;
            if (m[y][x] == 2) col = kBlack;
            else if (!at(x - 2, y) || !at(x, y - 2) || !at(x - 2, y - 2)) col = kWhite;
            else if (!at(x + 2, y) || !at(x, y + 2) || !at(x + 2, y + 2)) col = kDark;
            SetPixel(c.dc(), x, y, col);
        }
}

void drawGreyTriangle(art::Canvas& c) {
    drawGreyShape(c, [](double x, double y) { return inTriangle(x, y, 0.2, 25.8, 10.4); });
}

void drawGreyDisc(art::Canvas& c) {
    const double cy = 13.0, r = 9.9;
    drawGreyShape(c, [&](double x, double y) {
        double dx = x - kCx, dy = y - cy;
        return dx * dx + dy * dy <= r * r;
    });
    // The split: a black groove with a white lip on its right.
    for (int y = 0; y < kH; ++y) {
        double dy = y + 0.5 - cy;
        if (dy * dy > (r - 1.0) * (r - 1.0)) continue;
        SetPixel(c.dc(), 10, y, kBlack);
        SetPixel(c.dc(), 11, y, kWhite);
    }
}

void drawGreyKeys(art::Canvas& c) {
    // Two square keys, 10 x 10, over the groove.
    drawGreyShape(c, [](double x, double y) {
        bool rows = y >= 8.0 && y <= 18.0;
        return rows && ((x >= 0.0 && x <= 10.0) || (x >= 11.0 && x <= 21.0));
    });
}

void drawGreyDiamond(art::Canvas& c) {
    drawGreyShape(c, [](double x, double y) {
        return std::fabs(x - kCx) / 10.4 + std::fabs(y - kCy) / 12.9 <= 1.0;
    });
}

void thumbs() {
    std::function<void(art::Canvas&)> drawers[10] = {
        [](art::Canvas& c) { drawOvalKnob(c, 9.9); },
        [](art::Canvas& c) { drawOvalKnob(c, 7.2); },
        drawBulgedBar,
        drawRedTriangle,
        drawRedArrow,
        drawNeedle,
        drawGreyTriangle,
        drawGreyDisc,
        drawGreyKeys,
        drawGreyDiamond,
    };
    for (int i = 0; i < 10; ++i) {
        art::Canvas c(32, 32, kClear);
        drawers[i](c);
        saveIcon(c, "kit/scaler/art/thumb" + std::to_string(100 + i) + ".ico");
    }
}

std::string defaultRoot() {
    std::string self = __FILE__;
    size_t at = self.rfind("/tools/art/");
    return at == std::string::npos ? "." : self.substr(0, at);
}

}  // namespace

int main(int argc, char** argv) {
    g_root = argc > 1 ? argv[1] : defaultRoot();
    digits();
    arrows();
    grooves();
    thumbs();
    return g_failures ? 1 : 0;
}

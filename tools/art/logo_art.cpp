// logo_art: writes the demo's logo, demo/genlogo.wmf, as a placeable
// metafile: a rounded navy badge holding a small chart tile (grid, filled
// rising curve, end dot) and the word "Plotix".
//
//   logo_art [REPOSITORY]          write REPOSITORY/demo/genlogo.wmf
//   logo_art --preview FILE DIR    play FILE with our own player into
//                                  bitmaps of several sizes, DIR/logo-WxH.png
//
// The records are written by hand: the platform plays metafiles but has no
// recording DC. Coordinates are in a 1200 × 400 logical space.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "artio.h"

namespace {

// Function numbers of the records written here (the metafile format's own).
enum : uint16_t {
    kEof = 0x0000,
    kSetBkMode = 0x0102,
    kSetPolyFillMode = 0x0106,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDeleteObject = 0x01F0,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kEllipse = 0x0418,
    kTextOut = 0x0521,
    kRoundRect = 0x061C,
};

const int kWidth = 1200, kHeight = 400;

struct Pt {
    int x, y;
};

// Builds the record stream and keeps the object table as the player will:
// a new object takes the lowest free slot.
class MetaWriter {
public:
    void record(uint16_t function, const std::vector<uint16_t>& params) {
        uint32_t size = 3 + static_cast<uint32_t>(params.size());
        words_.push_back(static_cast<uint16_t>(size));
        words_.push_back(static_cast<uint16_t>(size >> 16));
        words_.push_back(function);
        words_.insert(words_.end(), params.begin(), params.end());
        if (size > maxRecord_) maxRecord_ = size;
    }

    int pen(int style, int width, COLORREF c) {
        record(kCreatePen, {w(style), w(width), 0, lo(c), hi(c)});
        return take();
    }
    int brush(COLORREF c) {
        record(kCreateBrush, {0 /* BS_SOLID */, lo(c), hi(c), 0});
        return take();
    }
    int nullBrush() {
        record(kCreateBrush, {1 /* BS_NULL */, 0, 0, 0});
        return take();
    }
    // 16-bit LOGFONT: height, width, escapement, orientation, weight, then
    // italic/underline, strike-out/charset, precisions, quality/pitch as
    // byte pairs, then a 32-byte face name.
    int font(int height, int weight, const char* face) {
        std::vector<uint16_t> p = {w(height), 0, 0, 0, w(weight), 0, 0x0100 /* DEFAULT_CHARSET */,
                                   0x0000, 0x2200 /* default quality; variable pitch, swiss */};
        char name[32] = {};
        std::strncpy(name, face, sizeof name - 1);
        for (int i = 0; i < 32; i += 2)
            p.push_back(static_cast<uint16_t>(uint8_t(name[i]) | uint8_t(name[i + 1]) << 8));
        record(kCreateFont, p);
        return take();
    }
    void select(int obj) { record(kSelectObject, {w(obj)}); }
    void remove(int obj) {
        record(kDeleteObject, {w(obj)});
        used_[obj] = false;
    }

    void roundRect(int l, int t, int r, int b, int ew, int eh) {
        record(kRoundRect, {w(eh), w(ew), w(b), w(r), w(t), w(l)});
    }
    void ellipse(int l, int t, int r, int b) { record(kEllipse, {w(b), w(r), w(t), w(l)}); }
    void poly(uint16_t function, const std::vector<Pt>& pts) {
        std::vector<uint16_t> p = {w(static_cast<int>(pts.size()))};
        for (const Pt& q : pts) {
            p.push_back(w(q.x));
            p.push_back(w(q.y));
        }
        record(function, p);
    }
    void textOut(int x, int y, const std::string& s) {
        std::vector<uint16_t> p = {w(static_cast<int>(s.size()))};
        for (size_t i = 0; i < s.size(); i += 2)
            p.push_back(static_cast<uint16_t>(uint8_t(s[i]) | (i + 1 < s.size() ? uint8_t(s[i + 1]) << 8 : 0)));
        p.push_back(w(y));
        p.push_back(w(x));
        record(kTextOut, p);
    }

    // The placeable header, the standard header and the records.
    std::vector<uint8_t> file() {
        record(kEof, {});
        std::vector<uint16_t> apm = {0xCDD7, 0x9AC6, 0 /* hmf */, 0, 0, w(kWidth), w(kHeight),
                                     1200 /* units per inch */, 0, 0};
        uint16_t sum = 0;
        for (uint16_t v : apm) sum ^= v;
        apm.push_back(sum);
        uint32_t total = 9 + static_cast<uint32_t>(words_.size());
        std::vector<uint16_t> header = {1 /* memory */, 9, 0x0300, lo(total), hi(total),
                                        w(maxObjects_), lo(maxRecord_), hi(maxRecord_), 0};
        std::vector<uint8_t> out;
        for (const auto* part : {&apm, &header, &words_})
            for (uint16_t v : *part) {
                out.push_back(static_cast<uint8_t>(v));
                out.push_back(static_cast<uint8_t>(v >> 8));
            }
        return out;
    }

private:
    static uint16_t w(int v) { return static_cast<uint16_t>(static_cast<int16_t>(v)); }
    static uint16_t lo(uint32_t v) { return static_cast<uint16_t>(v); }
    static uint16_t hi(uint32_t v) { return static_cast<uint16_t>(v >> 16); }
    int take() {
        size_t i = 0;
        while (i < used_.size() && used_[i]) ++i;
        if (i == used_.size()) used_.push_back(false);
        used_[i] = true;
        if (static_cast<int>(used_.size()) > maxObjects_) maxObjects_ = static_cast<int>(used_.size());
        return static_cast<int>(i);
    }

    std::vector<uint16_t> words_;
    std::vector<bool> used_;
    int maxObjects_ = 0;
    uint32_t maxRecord_ = 0;
};

// The chart tile's curve: rising with one swing, ending high on the right.
std::vector<Pt> curve(int left, int right, int bottom, int top) {
    std::vector<Pt> pts;
    const int n = 28;
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n;
        double rise = 0.12 + 0.78 * t * t * (3 - 2 * t);
        double swing = 0.13 * std::sin(t * 2 * M_PI * 1.25) * (1 - 0.4 * t);
        double v = rise + swing;
        pts.push_back({left + int(std::lround(t * (right - left))),
                       bottom - int(std::lround(v * (bottom - top)))});
    }
    return pts;
}

std::vector<uint8_t> drawLogo() {
    MetaWriter m;
    m.record(kSetWindowOrg, {0, 0});
    m.record(kSetWindowExt, {uint16_t(kHeight), uint16_t(kWidth)});
    m.record(kSetBkMode, {1 /* TRANSPARENT */});
    m.record(kSetPolyFillMode, {1 /* ALTERNATE */});

    // Badge: a dark rim, a navy face and a lighter upper sheen.
    int rim = m.pen(0, 14, RGB(12, 24, 56));
    int navy = m.brush(RGB(26, 52, 112));
    m.select(rim);
    m.select(navy);
    m.roundRect(8, 8, kWidth - 8, kHeight - 8, 170, 170);
    int noPen = m.pen(5 /* PS_NULL */, 0, 0);
    int sheen = m.brush(RGB(44, 80, 150));
    m.select(noPen);
    m.select(sheen);
    m.roundRect(30, 26, kWidth - 30, 196, 130, 130);
    m.select(navy);
    m.remove(sheen);

    // Chart tile with its grid.
    const int tl = 50, tt = 50, tr = 350, tb = 350;
    int paper = m.brush(RGB(248, 250, 252));
    int tileRim = m.pen(0, 8, RGB(8, 18, 44));
    m.select(tileRim);
    m.select(paper);
    m.roundRect(tl, tt, tr, tb, 64, 64);
    m.select(rim);
    m.remove(tileRim);
    m.remove(paper);

    const int pl = 84, pr = 322, pt = 78, pb = 318;  // plot inside the tile
    int grid = m.pen(0, 5, RGB(196, 206, 224));
    m.select(grid);
    for (int i = 1; i <= 3; ++i) {
        int x = pl + (pr - pl) * i / 4, y = pb - (pb - pt) * i / 4;
        m.poly(kPolyline, {{x, pt}, {x, pb}});
        m.poly(kPolyline, {{pl, y}, {pr, y}});
    }

    // Area under the curve, then the axes, then the curve over both.
    std::vector<Pt> c = curve(pl, pr - 10, pb, pt + 14);
    std::vector<Pt> area = c;
    area.push_back({c.back().x, pb});
    area.push_back({pl, pb});
    int fill = m.brush(RGB(150, 214, 232));
    m.select(noPen);
    m.select(fill);
    m.poly(kPolygon, area);
    m.select(navy);
    m.remove(fill);

    int axis = m.pen(0, 10, RGB(40, 52, 80));
    m.select(axis);
    m.poly(kPolyline, {{pl, pt - 6}, {pl, pb}, {pr + 6, pb}});

    int line = m.pen(0, 22, RGB(232, 88, 28));
    m.select(line);
    m.poly(kPolyline, c);

    int dotRim = m.pen(0, 8, RGB(150, 50, 10));
    int dot = m.brush(RGB(255, 196, 48));
    m.select(dotRim);
    m.select(dot);
    m.ellipse(c.back().x - 28, c.back().y - 28, c.back().x + 28, c.back().y + 28);
    m.select(rim);
    m.select(navy);
    m.remove(dotRim);
    m.remove(dot);
    m.remove(line);
    m.remove(axis);
    m.remove(grid);

    // The name, with a drop shadow, sitting on a baseline centred in the badge.
    int face = m.font(-250, 700, "Arial");
    m.select(face);
    m.record(kSetTextAlign, {24 /* TA_BASELINE | TA_LEFT */});
    const int tx = 404, base = 290;
    m.record(kSetTextColor, {0x100C, 0x0008});  // RGB(12, 16, 8): near-black shadow
    m.textOut(tx + 12, base + 12, "Plotix");
    m.record(kSetTextColor, {0xFFFF, 0x00FF});  // white
    m.textOut(tx, base, "Plotix");

    // An orange underline echoing the curve.
    int accent = m.brush(RGB(232, 88, 28));
    m.select(noPen);
    m.select(accent);
    m.roundRect(tx + 6, base + 28, tx + 672, base + 52, 24, 24);
    m.select(rim);
    m.select(navy);
    m.remove(accent);
    m.remove(noPen);
    m.remove(face);
    m.remove(navy);
    m.remove(rim);
    return m.file();
}

int writeLogo(const std::string& root) {
    std::string path = root + "/demo/genlogo.wmf";
    std::vector<uint8_t> bytes = drawLogo();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "logo_art: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("wrote %s (%zu bytes)\n", path.c_str(), bytes.size());
    return 0;
}

// Plays the file as the graph does: a placeable header gives the box, the
// records follow at offset 22.
int preview(const std::string& file, const std::string& dir) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    APMFILEHEADER apm;
    if (bytes.size() < sizeof apm + sizeof(METAHEADER)) {
        std::fprintf(stderr, "logo_art: %s is too short\n", file.c_str());
        return 1;
    }
    std::memcpy(&apm, bytes.data(), sizeof apm);
    if (apm.key != APM_KEY) {
        std::fprintf(stderr, "logo_art: %s has no placeable header\n", file.c_str());
        return 1;
    }
    int failures = 0;
    const int heights[] = {21, 40, 100, 200};
    for (int h : heights) {
        int bw = apm.bbox.right - apm.bbox.left, bh = apm.bbox.bottom - apm.bbox.top;
        int wdt = MulDiv(bw, h, bh);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() - sizeof apm);
        std::memcpy(GlobalLock(block), bytes.data() + sizeof apm, bytes.size() - sizeof apm);
        GlobalUnlock(block);
        HMETAFILE mf = SetMetaFileBits(block);
        art::Canvas c(wdt + 8, h + 8, RGB(192, 192, 192));
        SetMapMode(c.dc(), MM_ANISOTROPIC);
        SetViewportOrg(c.dc(), 4, 4);
        SetViewportExt(c.dc(), wdt, h);
        SetWindowOrg(c.dc(), apm.bbox.left, apm.bbox.top);
        SetWindowExt(c.dc(), bw, bh);
        BOOL played = mf && PlayMetaFile(c.dc(), mf);
        if (mf) DeleteMetaFile(mf);
        std::string path = dir + "/logo-" + std::to_string(wdt) + "x" + std::to_string(h) + ".png";
        if (!played || !W16SaveDCAsPNG(c.dc(), path.c_str())) {
            std::fprintf(stderr, "logo_art: cannot play or save %s\n", path.c_str());
            ++failures;
        } else {
            std::printf("wrote %s\n", path.c_str());
        }
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--preview") return preview(argv[2], argv[3]);
    std::string here = __FILE__;
    return writeLogo(argc > 1 ? argv[1] : here.substr(0, here.rfind("/tools/")));
}

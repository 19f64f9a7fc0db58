// The demo as a user meets it on X: on a private X server it starts, shows
// the graph, streams from Data ▸ Generate Dynamic ▸ start, and quits
// through File ▸ Exit with exit code 0. Driven by real X input (xdotool);
// the screen is read back from the server's framebuffer file.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>

#include <w16.h>

#include "demo_support.h"
#include "gdi/png.h"

namespace {

using demotest::Picture;
using demotest::Rect;

// The platform's popup menus: items share the height inside a 3-pixel
// border; separators are 8 pixels high.
const int kPopupInset = 3;
const int kSeparatorHeight = 8;
const uint32_t kCurve = 0xFFFF00;  // the demo's settings file: a yellow curve

uint32_t Big32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
}

// The X server's screen, from the XWD file Xvfb keeps it in (-fbdir).
bool ReadScreen(const std::string& path, Picture* out, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 100) return *why = "no framebuffer file " + path, false;
    uint32_t headerSize = Big32(b, 0), width = Big32(b, 16), height = Big32(b, 20), byteOrder = Big32(b, 28);
    uint32_t bpp = Big32(b, 44), stride = Big32(b, 48), red = Big32(b, 56), green = Big32(b, 60), blue = Big32(b, 64);
    uint32_t colors = Big32(b, 76);
    if (bpp != 32 || red != 0xFF0000 || green != 0xFF00 || blue != 0xFF)
        return *why = "framebuffer is not 32-bit RGB", false;
    size_t at = headerSize + size_t(colors) * 12;
    if (b.size() < at + size_t(stride) * height) return *why = "framebuffer file too short", false;
    out->width = int(width);
    out->height = int(height);
    out->pixels.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(b.data() + at + size_t(y) * stride + x * 4);
            uint32_t v = byteOrder == 0 ? p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24
                                        : uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
            out->pixels[size_t(y) * width + x] = v & 0xFFFFFF;
        }
    return true;
}

void SaveScreen(const Picture& p, const std::string& path) {
    w16::Surface s(p.width, p.height);
    for (int y = 0; y < p.height; ++y) std::memcpy(s.row(y), &p.pixels[size_t(y) * p.width], 4 * size_t(p.width));
    w16::savePNG(s, s.bounds(), path.c_str());
}

bool Until(int ms, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

class X11Session {
public:
    std::string dir, xdotool, display;
    pid_t server = -1, demo = -1;
    std::vector<std::string> env() const { return {"DISPLAY=" + display}; }

    ~X11Session() {
        demotest::stop(demo);
        demotest::stop(server);
    }

    bool startServer(const std::string& xvfb) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        server = demotest::spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                                  "-fbdir", dir, "-nolisten", "tcp"},
                                 dir, {}, dir + "/xvfb.log", fds[1]);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        display = ":" + number;
        return !number.empty();
    }

    std::vector<std::string> visibleWindows() {
        std::istringstream ids(demotest::capture({xdotool, "search", "--onlyvisible", "--classname", "w16"}, env()));
        std::vector<std::string> v;
        for (std::string id; ids >> id;) v.push_back(id);
        return v;
    }

    Rect geometry(const std::string& id) {
        std::istringstream in(demotest::capture({xdotool, "getwindowgeometry", "--shell", id}, env()));
        Rect r;
        int w = 0, h = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("X=", 0) == 0) r.left = std::stoi(line.substr(2));
            if (line.rfind("Y=", 0) == 0) r.top = std::stoi(line.substr(2));
            if (line.rfind("WIDTH=", 0) == 0) w = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) h = std::stoi(line.substr(7));
        }
        r.right = r.left + w;
        r.bottom = r.top + h;
        return r;
    }

    void click(int x, int y) {
        demotest::capture({xdotool, "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"}, env());
    }

    // A visible window that is not in `before`: the popup a click opened.
    std::string newWindow(const std::vector<std::string>& before) {
        std::string found;
        Until(10000, [&] {
            for (const std::string& id : visibleWindows())
                if (std::find(before.begin(), before.end(), id) == before.end()) found = id;
            return !found.empty();
        });
        return found;
    }
};

// Where the bar title `index` of the demo's menu sits, from the window's
// top left: the host decorates the window, so the bar is its first row.
// Titles are their text in the system font plus an average character
// width on each side.
int BarTitleCenter(const std::vector<std::string>& titles, size_t index) {
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int pad = std::max<int>(1, tm.tmAveCharWidth), x = 0, center = 0;
    for (size_t i = 0; i <= index; ++i) {
        RECT r{0, 0, 0, 0};
        DrawText(dc, titles[i].c_str(), int(titles[i].size()), &r, DT_CALCRECT | DT_SINGLELINE);
        int w = r.right - r.left + 2 * pad;
        center = x + w / 2;
        x += w;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return center;
}

// Middle of item `index` of a popup whose items are `separators` (true for
// a separator), given the popup's rectangle.
int PopupItemMiddle(const Rect& popup, const std::vector<bool>& separators, size_t index) {
    int seps = int(std::count(separators.begin(), separators.end(), true));
    int items = int(separators.size()) - seps;
    int itemH = (popup.height() - 2 * kPopupInset - seps * kSeparatorHeight) / items;
    int y = popup.top + kPopupInset;
    for (size_t i = 0; i < index; ++i) y += separators[i] ? kSeparatorHeight : itemH;
    return y + itemH / 2;
}

TEST(DemoX11, StartsShowsTheGraphStreamsAndExitsThroughTheFileMenu) {
    std::string xvfb = demotest::findProgram("Xvfb");
    X11Session x;
    x.xdotool = demotest::findProgram("xdotool");
    if (xvfb.empty() || x.xdotool.empty()) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/deps.sh installs them)";
    x.dir = demotest::freshDir("demo-x11");
    demotest::stageDemoFiles(x.dir);
    ASSERT_TRUE(x.startServer(xvfb)) << demotest::readText(x.dir + "/xvfb.log");

    x.demo = demotest::spawn({DEMO_BINARY}, x.dir, {"DISPLAY=" + x.display, "W16_BACKEND=x11"}, x.dir + "/pxdemo.log");
    std::string main;
    ASSERT_TRUE(Until(20000, [&] {
        main = demotest::capture({x.xdotool, "search", "--onlyvisible", "--name", "^Plotix Demo$"}, x.env());
        main = main.substr(0, main.find('\n'));
        return !main.empty();
    })) << "no main window\n" << demotest::readText(x.dir + "/pxdemo.log");
    Rect win = x.geometry(main);
    ASSERT_GT(win.width(), 300);
    ASSERT_GT(win.height(), 200);
    const std::string fb = x.dir + "/Xvfb_screen0";

    // The graph: its light grey face and its black plot fill much of the window.
    Picture screen;
    std::string why;
    bool shown = Until(20000, [&] {
        if (!ReadScreen(fb, &screen, &why)) return false;
        int area = win.width() * win.height();
        return screen.count(win, 0xC0C0C0) > area / 20 && screen.count(win, 0x000000) > area / 5;
    });
    if (!screen.pixels.empty()) SaveScreen(screen, x.dir + "/started.png");
    ASSERT_TRUE(shown) << "the graph did not show " << why;
    // Yellow before any data: the history slider's thumb.
    int baseline = screen.count(win, kCurve);

    const std::vector<std::string> bar = {"&File", "&Interact", "&Data", "&Help"};
    int cy = GetSystemMetrics(SM_CYMENU);

    // Data ▸ Generate Dynamic ▸ start (random).
    std::vector<std::string> before = x.visibleWindows();
    x.click(win.left + BarTitleCenter(bar, 2), win.top + cy / 2);
    std::string data = x.newWindow(before);
    ASSERT_FALSE(data.empty()) << "the Data menu did not open";
    Rect dr = x.geometry(data);
    before.push_back(data);
    x.click((dr.left + dr.right) / 2, PopupItemMiddle(dr, {false, true, false, false}, 3));
    std::string dynamic = x.newWindow(before);
    ASSERT_FALSE(dynamic.empty()) << "Generate Dynamic did not open";
    Rect yr = x.geometry(dynamic);
    x.click((yr.left + yr.right) / 2, PopupItemMiddle(yr, {false, false}, 0));

    // Streaming: the curve appears and keeps moving.
    Picture first, later;
    ASSERT_TRUE(Until(20000, [&] { return ReadScreen(fb, &first, &why) && first.count(win, kCurve) > baseline + 100; }))
        << "no curve after start (random) " << why;
    EXPECT_TRUE(Until(20000, [&] { return ReadScreen(fb, &later, &why) && later.differing(first, win) > 200; }))
        << "the stream does not move";
    SaveScreen(later, x.dir + "/streaming.png");

    // File ▸ Exit.
    before = x.visibleWindows();
    x.click(win.left + BarTitleCenter(bar, 0), win.top + cy / 2);
    std::string file = x.newWindow(before);
    ASSERT_FALSE(file.empty()) << "the File menu did not open";
    Rect fr = x.geometry(file);
    x.click((fr.left + fr.right) / 2, PopupItemMiddle(fr, {false, false, false, true, false}, 4));
    int rc = demotest::waitFor(x.demo, 20000);
    EXPECT_EQ(rc, 0) << demotest::readText(x.dir + "/pxdemo.log");
    if (rc >= 0) x.demo = -1;
}

}  // namespace

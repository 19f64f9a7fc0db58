// Settings file tests: host window, temporary folder, message boxes and
// settings as text (see file_fixture.h).
#include "file_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace filetest {

// Gives each settings file test a host window, an empty temporary folder and a record of message
// boxes, and turns settings into text. SetUp clears the shared box list and installs the hook that
// fills it before it creates a window, so boxes shown during creation are caught too; TearDown
// undoes these steps. Tests write or copy a file into the folder, pass its path to graph() and
// compare the resulting record, often through describeSettings, which joins its own lines with
// those of describeCurve.
std::vector<std::string> FileTest::boxes;

namespace {

// Holds the hook found by SetUp until TearDown puts it back.
W16MSGBOXHOOK g_previousHook = nullptr;

int catchBox(HWND, LPCSTR text, LPCSTR, UINT) {
    // A null text is stored as an empty string, since std::string cannot be built from null.
    // Returning at once keeps the test from waiting for a user.
    FileTest::boxes.push_back(text ? text : "");
    return IDOK;
}

LRESULT hostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char kHostClass[] = "PlxFileHost";

}  // namespace

void FileTest::SetUp() {
    W16HeadlessReset();
    boxes.clear();
    g_previousHook = W16SetMessageBoxHook(catchBox);
    WNDCLASS wc{};
    wc.lpfnWndProc = hostProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = kHostClass;
    // Registering a name twice fails, so each test depends on the TearDown before it having
    // unregistered the class.
    ASSERT_NE(RegisterClass(&wc), 0);
    host = CreateWindow(kHostClass, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                        0, 640, 480, 0, 0, 0, nullptr);
    ASSERT_NE(host, 0);
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/plxfileXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    W16PumpMessages();
}

void FileTest::TearDown() {
    if (IsWindow(host)) DestroyWindow(host);
    W16PumpMessages();
    // This works only once no window of the class is left, hence after the host is destroyed.
    EXPECT_TRUE(UnregisterClass(kHostClass, 0));
    W16SetMessageBoxHook(g_previousHook);
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be removed does not fail the
    // test.
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    W16HeadlessReset();
}

HWND FileTest::graph(const char* file) {
    HWND hWnd = CreateWindow("Plotix", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 600,
                             420, host, (HMENU)1, 0, (void*)file);
    // Handles the messages that creation left in the queue, so callers see the window after its
    // first layout and painting.
    W16PumpMessages();
    return hWnd;
}

std::string FileTest::path(const std::string& name) const { return dir + "/" + name; }

std::string FileTest::writeFile(const std::string& name, const std::string& text) const {
    std::string p = path(name);
    // Binary mode keeps line ends as given. The stream closes on return, before the caller uses
    // the path.
    std::ofstream out(p, std::ios::binary);
    out << text;
    return p;
}

std::string FileTest::sample(const std::string& name) const {
    return writeFile(name, readFile(std::string(W16_TESTDATA) + "/plx/" + name));
}

std::string FileTest::readFile(const std::string& path) {
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

GRAPH FileTest::settings(HWND hWnd) {
    GRAPH g{};
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_EQ(PXGETSETTINGS(hWnd, &g), 1);
    return g;
}

namespace {

class Lines {
public:
    template <typename... Args>
    void add(const char* fmt, Args... args) {
        char buf[256];
        std::snprintf(buf, sizeof buf, fmt, args...);
        out_ += buf;
        out_ += '\n';
    }
    void pen(const char* name, const LOGPEN& p) {
        add("%s=style %u width %d,%d color %08X", name, p.lopnStyle, p.lopnWidth.x, p.lopnWidth.y,
            p.lopnColor);
    }
    void alarm(const char* name, const ALARM& a) {
        // 17 significant digits tell any two different doubles apart, so equal text means equal
        // limits.
        add("%s.limit=%.17g", name, a.limit);
        add("%s.nSymbol=%d", name, a.nSymbol);
        add("%s.bHorizontalLineAtLimit=%d", name, a.bHorizontalLineAtLimit);
        std::string p = std::string(name) + ".pen";
        pen(p.c_str(), a.pen);
    }
    std::string str() const { return out_; }

private:
    std::string out_;
};

}  // namespace

std::string describeSettings(const GRAPH& g) {
    Lines l;
    const TITLE& t = g.title;
    // The precision bounds the read even if the text has no terminator. Handles, serial numbers
    // and derived fields are left out of the result, so records of different windows can be equal.
    l.add("title.szTitle=%.81s", t.szTitle);
    l.add("title.szFontName=%.41s", t.szFontName);
    l.add("title.nFontSize=%d", t.nFontSize);
    l.add("title.bBold=%d bItalic=%d bUnderline=%d", t.bBold, t.bItalic, t.bUnderline);
    l.add("title.bGraved=%d bEmbossed=%d bBorder=%d", t.bGraved, t.bEmbossed, t.bBorder);
    l.add("title.color=%08X", t.color);
    l.add("szXLabel=%.41s", g.szXLabel);
    l.add("szYLabel=%.41s", g.szYLabel);
    l.add("bLogarithmic=%d logBase=%.17g", g.bLogarithmic, g.logBase);
    l.add("yMin=%.17g yMax=%.17g", g.yMin, g.yMax);
    l.add("xRange=%.17g", g.xRange);
    l.add("bShowAllObjects=%d", g.bShowAllObjects);
    l.add("wTimeFormat=%u", g.wTimeFormat);
    l.add("bAutoscale=%d bGrid=%d bTics=%d", g.bAutoscale, g.bGrid, g.bTics);
    l.add("szFontName=%.41s nFontSize=%d", g.szFontName, g.nFontSize);
    l.add("numCurves=%u", g.numCurves);
    l.add("bufferLen=%d", g.bufferLen);
    l.add("background=%08X", g.background);
    l.pen("penGrid", g.penGrid);
    l.pen("penTics", g.penTics);
    std::string out = l.str();
    for (int i = 0; i < g.numCurves && i < 16; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "curve%d ", i);
        std::string c = describeCurve(g.curves[i]);
        for (size_t at = 0; at < c.size();) {
            size_t nl = c.find('\n', at);
            // Puts the curve name in front of each line, as in "curve0 szLegend=...", counting
            // from 0. describeCurve ends each line with a newline, so find always succeeds.
            out += name + c.substr(at, nl + 1 - at);
            at = nl + 1;
        }
    }
    return out;
}

std::string describeCurve(const CURVE& c) {
    Lines l;
    l.add("szLegend=%.41s", c.szLegend);
    l.pen("pen", c.pen);
    l.add("nSymbol=%d bNoLine=%d bAlarms=%d", c.nSymbol, c.bNoLine, c.bAlarms);
    l.alarm("alarmLow", c.alarmLow);
    l.alarm("alarmHigh", c.alarmHigh);
    return l.str();
}

// A line that begins with '[' gives the text up to the bracket: in "[Curve1]" the ']' is at index
// 7, so six characters are taken.
std::vector<std::string> sectionsOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.size() > 2 && line.front() == '[') out.push_back(line.substr(1, line.find(']') - 1));
    return out;
}

}  // namespace filetest

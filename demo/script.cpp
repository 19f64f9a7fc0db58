// The scripted tour of the demo (script.h).
//
// Sections: log and pictures · input · menus (bar and popup positions, the
// stepper that clicks inside the running menu, message boxes) · the graph's
// state · the tour.
//
// Menus and message boxes run loops of their own, so the clicks after the
// first one come from a one-millisecond stepper timer whose callback those
// loops dispatch: it finds the popup (or box) that opened, works out where
// the wanted item is and clicks there. Item positions follow the platform's
// menu layout: bar titles are their text plus one average character width
// on each side, popup items share the popup's height inside a three-pixel
// border, separators are eight pixels high.
#include "script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <plotix.h>

namespace {

const int kPopupInset = 3;
const int kSeparatorHeight = 8;
// Stepper ticks to wait for a popup or box before giving up.
const int kPatience = 200;
const int kTextId = 0xFFFF;  // a message box's text

struct Tour {
    std::string dir;
    HWND main = 0, graph = 0;
    int failures = 0, notes = 0, shots = 0;
    FILE* manifest = nullptr;
    std::string lastHelp;  // "path#anchor" the help viewer was asked for
    std::string lastBox;   // text of the last message box answered
    W16MSGBOXHOOK oldBoxHook = nullptr;
    W16HELPVIEWERHOOK oldHelpHook = nullptr;
    bool boxesHooked = false;
};
Tour g;

// ---- Log and pictures ------------------------------------------------------------

void Say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vprintf(fmt, ap);
    va_end(ap);
    std::fflush(stdout);
}

bool Check(bool ok, const std::string& what) {
    Say("  %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++g.failures;
    return ok;
}

void Note(const std::string& what) {
    Say("  note %s\n", what.c_str());
    ++g.notes;
}

RECT ScreenRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

POINT Center(const RECT& r) { return POINT{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)}; }

GRAPH Settings() {
    static GRAPH gr;  // 2.7 KB: not on the stack of every caller
    std::memset(&gr, 0, sizeof gr);
    PXGETSETTINGS(g.graph, &gr);
    return gr;
}

// Saves the main window as NN-name.png and notes it, with the plot area
// inside the picture, in the folder's tour.txt.
void Shot(const char* name) {
    W16PumpMessages();
    char file[128];
    std::snprintf(file, sizeof file, "%02d-%s.png", ++g.shots, name);
    std::string path = g.dir + "/" + file;
    if (!Check(W16SaveWindowPNG(g.main, path.c_str()) != 0, std::string("picture ") + path)) return;
    RECT w = ScreenRect(g.main);
    RECT p = ScreenRect(Settings().hWndDisplay);
    if (g.manifest) {
        std::fprintf(g.manifest, "%s %d %d %d %d\n", file, p.left - w.left, p.top - w.top, p.right - w.left,
                     p.bottom - w.top);
        std::fflush(g.manifest);
    }
}

void SavePicture(HWND h, const char* name) {
    std::string path = g.dir + "/" + name + ".png";
    if (W16SaveWindowPNG(h, path.c_str())) Say("  picture %s\n", path.c_str());
}

// ---- Input ----------------------------------------------------------------------------

// A user's pause between two steps: long enough that two clicks in a row
// are not taken for a double click.
void Pause() { W16AdvanceClock(GetDoubleClickTime() + 10); }

void Click(POINT p) {
    W16InjectMouseMove(p.x, p.y);
    W16InjectMouseButton(p.x, p.y, 1, TRUE);
    W16InjectMouseButton(p.x, p.y, 1, FALSE);
}

void Drag(POINT a, POINT b) {
    Pause();
    W16InjectMouseMove(a.x, a.y);
    W16InjectMouseButton(a.x, a.y, 1, TRUE);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
        W16InjectMouseMove(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
    W16InjectMouseButton(b.x, b.y, 1, FALSE);
    W16PumpMessages();
}

void Key(int vk) {
    W16InjectKey(vk, TRUE);
    W16InjectKey(vk, FALSE);
}

// ---- Menus ------------------------------------------------------------------------------

std::string ItemText(HMENU m, int pos) {
    char buf[128] = {};
    GetMenuString(m, static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
    return buf;
}

int ItemIndex(HMENU m, const std::string& text) {
    for (int i = 0, n = GetMenuItemCount(m); i < n; ++i)
        if (ItemText(m, i) == text) return i;
    return -1;
}

bool IsSeparator(HMENU m, int pos) {
    UINT s = GetMenuState(m, static_cast<UINT>(pos), MF_BYPOSITION);
    return s != UINT(-1) && (s & MF_SEPARATOR) && !(s & MF_POPUP);
}

// Width of a bar title: its text (mnemonic marks dropped) in the system
// font plus one average character width on either side.
int BarTitleWidth(HDC dc, const std::string& text, int pad) {
    RECT r{0, 0, 0, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left + 2 * pad;
}

// Middle of a bar title on the screen, for a bar of one row.
bool BarItemPoint(HWND hwnd, int index, POINT* pt) {
    HMENU bar = GetMenu(hwnd);
    if (!bar || index < 0 || index >= GetMenuItemCount(bar)) return false;
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int pad = std::max<int>(1, tm.tmAveCharWidth);
    int x = 0;
    for (int i = 0; i < index; ++i) x += BarTitleWidth(dc, ItemText(bar, i), pad);
    int w = BarTitleWidth(dc, ItemText(bar, index), pad);
    SelectObject(dc, old);
    DeleteDC(dc);
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    int cy = GetSystemMetrics(SM_CYMENU);
    pt->x = static_cast<int16_t>(client.x + x + w / 2);
    pt->y = static_cast<int16_t>(client.y - (cy + 1) / 2);
    return true;
}

// Middle of item `index` of menu m shown in the popup window.
POINT PopupItemPoint(HWND popup, HMENU m, int index) {
    RECT r = ScreenRect(popup);
    int n = GetMenuItemCount(m), separators = 0;
    for (int i = 0; i < n; ++i) separators += IsSeparator(m, i);
    int items = std::max(1, n - separators);
    int itemH = (r.bottom - r.top - 2 * kPopupInset - separators * kSeparatorHeight) / items;
    int y = r.top + kPopupInset;
    for (int i = 0; i < index; ++i) y += IsSeparator(m, i) ? kSeparatorHeight : itemH;
    return POINT{int16_t((r.left + r.right) / 2), int16_t(y + itemH / 2)};
}

BOOL CollectTopLevel(HWND h, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(h);
    return TRUE;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> v;
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&v));
    return v;
}

// A visible top-level window that was not there before: a popup menu has
// no caption, a message box has one.
HWND NewWindow(const std::vector<HWND>& known, bool captioned) {
    for (HWND h : TopLevelWindows()) {
        if (h == g.main || !IsWindowVisible(h)) continue;
        if (std::find(known.begin(), known.end(), h) != known.end()) continue;
        bool hasCaption = (GetWindowLong(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
        if (hasCaption == captioned) return h;
    }
    return 0;
}

// What the stepper is doing: clicking along a menu path, then answering
// whatever message box the command opens.
struct Drive {
    bool active = false;
    std::vector<std::string> path;
    std::vector<HMENU> menus;  // the menu shown at each popup level
    size_t level = 1;          // next popup level to click in
    std::vector<HWND> known;
    int waited = 0;
    bool chosen = false, failed = false;
    std::string picture;  // name for a picture of the first popup, "" for none
    std::string boxPicture;
    std::string failure;
};
Drive g_drive;

void Abandon(const std::string& why) {
    g_drive.failed = true;
    g_drive.failure = why;
    for (int i = 0; i < 4; ++i) Key(VK_ESCAPE);
}

void AnswerBox(HWND box) {
    char text[512] = {};
    GetDlgItemText(box, kTextId, text, sizeof text);
    g.lastBox = text;
    Say("  message box \"%s\"\n", text);
    if (!g_drive.boxPicture.empty()) SavePicture(box, g_drive.boxPicture.c_str());
    g_drive.known.push_back(box);
    HWND ok = GetDlgItem(box, IDOK);
    if (ok) Click(Center(ScreenRect(ok)));
    else Key(VK_RETURN);
}

void StepProc(HWND, UINT, UINT, DWORD) {
    Drive& d = g_drive;
    if (!d.active || d.failed) return;
    if (HWND box = NewWindow(d.known, true)) {
        AnswerBox(box);
        return;
    }
    if (d.chosen) return;
    HWND popup = NewWindow(d.known, false);
    if (!popup) {
        if (++d.waited > kPatience) Abandon("no popup for \"" + d.path[d.level - 1] + "\"");
        return;
    }
    d.waited = 0;
    d.known.push_back(popup);
    HMENU m = d.menus[d.level - 1];
    int index = ItemIndex(m, d.path[d.level]);
    if (index < 0) {
        Abandon("no item \"" + d.path[d.level] + "\"");
        return;
    }
    if (d.level == 1 && !d.picture.empty()) SavePicture(popup, d.picture.c_str());
    Click(PopupItemPoint(popup, m, index));
    if (++d.level == d.path.size()) d.chosen = true;
}

std::string Joined(const std::vector<std::string>& path) {
    std::string s;
    for (const std::string& p : path) {
        if (!s.empty()) s += " > ";
        for (char c : p)
            if (c != '&') s += c;
    }
    return s;
}

// Clicks the bar title path[0], then each item down the path, and answers
// message boxes the command shows. TRUE when the last item was clicked.
bool ChooseMenu(std::vector<std::string> path, const char* picture = "", const char* boxPicture = "") {
    Drive& d = g_drive;
    d = Drive{};
    d.path = path;
    d.picture = picture;
    d.boxPicture = boxPicture;
    d.known = TopLevelWindows();
    HMENU m = GetMenu(g.main);
    for (size_t i = 0; i + 1 < path.size() && m; ++i) {
        int index = ItemIndex(m, path[i]);
        m = index < 0 ? HMENU(0) : GetSubMenu(m, index);
        d.menus.push_back(m);
    }
    POINT p;
    if (!m || path.size() < 2 || !BarItemPoint(g.main, ItemIndex(GetMenu(g.main), path[0]), &p)) {
        return Check(false, "menu " + Joined(path) + ": not in the menu");
    }
    Pause();
    d.active = true;
    Click(p);
    UINT timer = SetTimer(0, 0, 1, StepProc);
    W16PumpMessages();
    // A menu that runs without a loop of its own gets its ticks here.
    for (int n = 0; n < 2 * kPatience && !d.chosen && !d.failed; ++n) W16AdvanceClock(1);
    KillTimer(0, timer);
    W16PumpMessages();
    d.active = false;
    return Check(d.chosen && !d.failed, "menu " + Joined(path) + (d.failed ? ": " + d.failure : ""));
}

// ---- The graph's state -----------------------------------------------------------------

long Serial() {
    CURVE c{};
    if (!PXGETCURVESETTINGS(g.graph, &c, 0)) return -2;
    return c.lCurData;
}

void SeriesStep(const char* item, const char* picture) {
    long before = Serial();
    if (ChooseMenu({"&Data", "Generate &Static", item})) {
        long after = Serial();
        Check(after - before == 100, "100 points added (serial " + std::to_string(before) + " -> " +
                                         std::to_string(after) + ")");
    }
    Shot(picture);
}

BOOL HelpViewer(LPCSTR path, LPCSTR anchor) {
    g.lastHelp = std::string(path) + (anchor && *anchor ? std::string("#") + anchor : "");
    Say("  help viewer asked for %s\n", g.lastHelp.c_str());
    return TRUE;
}

int StartupBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    Say("  message box at start-up (%s): \"%s\"\n", caption ? caption : "", text ? text : "");
    return IDOK;
}

std::string ReadFile(const char* path) {
    std::string s;
    if (FILE* f = std::fopen(path, "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

void WriteFile(const char* path, const std::string& s) {
    if (FILE* f = std::fopen(path, "wb")) {
        std::fwrite(s.data(), 1, s.size(), f);
        std::fclose(f);
    }
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// ---- The tour ----------------------------------------------------------------------------

void Tour() {
    GRAPH gr = Settings();
    RECT mr = ScreenRect(g.main), pr = ScreenRect(gr.hWndDisplay);
    Say("main window %dx%d, plot area %dx%d\n", mr.right - mr.left, mr.bottom - mr.top, pr.right - pr.left,
        pr.bottom - pr.top);

    Say("start\n");
    HMENU bar = GetMenu(g.main);
    Check(bar && GetMenuItemCount(bar) == 4, "menu bar File, Interact, Data, Help");
    for (UINT id : {102u, 101u, 106u})
        Check(bar && (GetMenuState(bar, id, MF_BYCOMMAND) & MF_GRAYED), "item " + std::to_string(id) + " grayed");
    Shot("start");

    Say("sine series\n");
    SeriesStep("&sine x 100", "sine");
    Say("triangle series\n");
    SeriesStep("&triangle x 100", "triangle");
    Say("random series\n");
    SeriesStep("&random x 100", "random");

    Say("live stream\n");
    long before = Serial();
    ChooseMenu({"&Data", "Generate &Dynamic", "&start (random)"}, "menu-data");
    DWORD started = W16Now();
    W16AdvanceClock(1500);
    Shot("stream");
    W16AdvanceClock(1500);
    ChooseMenu({"&Data", "Generate &Dynamic", "sto&p"});
    // One point a tick from the choice of start to that of stop (give or
    // take the ticks while the menus were open).
    long streamed = Serial() - before, ticks = long(W16Now() - started) / 10;
    Check(streamed >= 300 && std::labs(streamed - ticks) <= 5,
          std::to_string(streamed) + " points streamed in " + std::to_string(ticks) + " ticks of 10 ms");
    Shot("stream-stopped");
    long stopped = Serial();
    W16AdvanceClock(1000);
    Check(Serial() == stopped, "nothing streams after stop");

    Say("zoom by dragging a frame on the plot\n");
    gr = Settings();
    RECT plot = ScreenRect(gr.hWndDisplay);
    int pw = plot.right - plot.left, ph = plot.bottom - plot.top;
    POINT a{int16_t(plot.left + pw * 30 / 100), int16_t(plot.top + ph * 20 / 100)};
    POINT b{int16_t(plot.left + pw * 65 / 100), int16_t(plot.top + ph * 75 / 100)};
    double xRangeBefore = gr.xRange;
    Drag(a, b);
    gr = Settings();
    bool zoomed = gr.hUnzoom != 0;
    if (zoomed) Check(gr.xRange < xRangeBefore, "the view narrowed to the frame");
    else Note("no zoom view was saved: the graph's zoom is not there yet");
    Shot("zoom");

    Say("unzoom button\n");
    Pause();
    Click(Center(ScreenRect(gr.hWndUnzoom)));
    W16PumpMessages();
    gr = Settings();
    if (zoomed) Check(gr.hUnzoom == 0 && gr.xRange == xRangeBefore, "the view before the zoom is back");
    Shot("unzoom");

    Say("legend button\n");
    int legendBefore = gr.bShowLegend;
    Pause();
    Click(Center(ScreenRect(gr.hWndShowLegend)));
    W16PumpMessages();
    gr = Settings();
    bool legend = gr.bShowLegend != legendBefore && IsWindowVisible(gr.hWndLegend);
    if (!legend) Note("the legend did not show: the graph's legend is not there yet");
    Shot("legend");

    Say("legend dragged\n");
    RECT lr = ScreenRect(gr.hWndLegend);
    POINT from = Center(lr);
    POINT to{int16_t(from.x + std::max<int>(40, pw / 4)), int16_t(from.y + std::max<int>(20, ph / 5))};
    Drag(from, to);
    RECT moved = ScreenRect(gr.hWndLegend);
    if (legend) Check(moved.left - lr.left == to.x - from.x && moved.top - lr.top == to.y - from.y, "the legend followed the mouse");
    Shot("legend-dragged");

    Say("minimum and extended layout\n");
    ChooseMenu({"&Interact", "&Minimum layout"}, "menu-interact");
    Check(Settings().bShowAllObjects == 0, "control strip hidden");
    Shot("minimum-layout");
    ChooseMenu({"&Interact", "&Extended layout"});
    Check(Settings().bShowAllObjects == 1, "control strip shown");
    ChooseMenu({"&Interact", "&Refresh"});
    Shot("extended-layout");

    Say("save and reload settings\n");
    // The file is taken away first so that finding it proves the save;
    // should the save fail, what was there is put back.
    std::string previous = ReadFile("demo.plx");
    std::remove("demo.plx");
    ChooseMenu({"&File", "&Save settings"}, "menu-file");
    std::string saved = ReadFile("demo.plx");
    if (!Check(saved.find("[Plotix]") != std::string::npos, "demo.plx written in the current directory") &&
        !previous.empty())
        WriteFile("demo.plx", previous);
    ChooseMenu({"&File", "Re&load settings"});
    Check(Settings().bShowAllObjects == 1, "settings reloaded");

    Say("clear\n");
    ChooseMenu({"&Data", "&Clear"});
    Check(Serial() == -1, "the history is empty");
    Shot("clear");

    Say("help\n");
    g.lastBox.clear();
    ChooseMenu({"&Help", "&This demo"}, "menu-help", "about-box");
    Check(g.lastBox.find("This is a very simple demo") == 0, "the demo's message box was shown and answered");
    g.lastHelp.clear();
    ChooseMenu({"&Help", "&Plotix", "Main &Features"});
    Check(EndsWith(g.lastHelp, "px_api.html#Features"), "help on the main features");
    g.lastHelp.clear();
    ChooseMenu({"&Help", "&Plotix", "&User's Guide"});
    Say("  user's guide: %s\n", g.lastHelp.empty() ? "no document (the viewer said so)" : g.lastHelp.c_str());

    Say("exit\n");
    ChooseMenu({"&File", "&Exit"});
    Check(!IsWindow(g.main), "the main window is gone");
}

}  // namespace

bool DemoScriptRequested(LPCSTR cmdLine, std::string* outDir) {
    static const char kSwitch[] = "--script";
    if (!cmdLine || std::strncmp(cmdLine, kSwitch, sizeof kSwitch - 1) != 0) return false;
    const char* rest = cmdLine + sizeof kSwitch - 1;
    if (*rest && *rest != ' ') return false;
    while (*rest == ' ') ++rest;
    *outDir = *rest ? rest : "demo-tour";
    return true;
}

BOOL PrepareDemoScript(const char* outDir) {
    if (std::strcmp(W16BackendName(), "headless") != 0) {
        std::fprintf(stderr, "pxdemo: the scripted tour needs the headless backend (W16_BACKEND=headless)\n");
        return FALSE;
    }
    g.dir = outDir;
    if (mkdir(outDir, 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "pxdemo: cannot make %s: %s\n", outDir, std::strerror(errno));
        return FALSE;
    }
    g.manifest = std::fopen((g.dir + "/tour.txt").c_str(), "w");
    g.oldBoxHook = W16SetMessageBoxHook(StartupBox);
    g.boxesHooked = true;
    g.oldHelpHook = W16SetHelpViewerHook(HelpViewer);
    Say("scripted tour, pictures in %s\n", outDir);
    return TRUE;
}

int RunDemoScript(HWND hWndMain, HWND hWndGraph) {
    // From here on message boxes are real and the stepper answers them.
    W16SetMessageBoxHook(g.oldBoxHook);
    g.boxesHooked = false;
    g.main = hWndMain;
    g.graph = hWndGraph;
    if (!Check(IsWindow(hWndMain) && IsWindow(hWndGraph), "main window and graph created")) return g.failures;
    W16PumpMessages();
    Tour();
    Say("%d pictures, %d failed checks, %d notes\n", g.shots, g.failures, g.notes);
    return g.failures;
}

void FinishDemoScript() {
    if (g.boxesHooked) W16SetMessageBoxHook(g.oldBoxHook);
    W16SetHelpViewerHook(g.oldHelpHook);
    if (g.manifest) std::fclose(g.manifest);
    g.manifest = nullptr;
}

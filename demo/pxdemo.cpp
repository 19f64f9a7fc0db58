// PXDEMO: one graph window filling the main window, driven from the menu:
// settings file, layout, clearing, three generated series of 100 points
// and a random stream from a 10 ms timer.
//
// `pxdemo --script OUTDIR` runs the scripted tour of script.cpp (headless
// backend) before the message loop.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include <plotix.h>
#include <w16.h>

#include "script.h"

W16_PROGRAM("PXDEMO")

namespace {

// Menu commands (pxdemo.w16rc).
enum {
    // These numbers must agree with the menu resource; script.cpp also looks up items 101, 102 and
    // 106 by number.
    CM_SETTINGS = 101,
    CM_PRINT = 102,
    CM_LOADINI = 103,
    CM_WRITEINI = 104,
    CM_EXIT = 105,
    CM_PRINTSELECT = 106,
    CM_EXTENDED = 107,
    CM_MINIMUM = 108,
    CM_START = 109,
    CM_TRIANGLE = 110,
    CM_CLEAR = 111,
    CM_RANDOM = 112,
    CM_SINE = 113,
    CM_STOP = 114,
    CM_ABOUT = 116,
    CM_GUIDE = 117,
    CM_FEATURES = 118,
    CM_REFRESH = 120,
};

const UINT kTimer = 1;
const UINT kTimerPeriod = 10;  // ms
// Arrives as wParam of WM_COMMAND like a menu id, so it must stay different from the CM_ values.
const int kGraphId = 1;

HWND HWNDGRAPH = 0;
// 1 while the random stream runs. The timer itself ticks all the time; this flag decides whether a
// tick adds a point.
int BDYNAMIC = 0;
// Shared by all generators and not reset by clearing, so each new series continues where the last
// one ended.
double X = 0;
// One array for all three series; each generator refills all 100 entries before SendSeries passes
// them on.
PXPOINT STAT[100];
PXPOINT DYNAMIC;
int I;

// The generators are written for a runtime whose rand() gives 0 … 32767;
// this one's gives 31 bits, of which the low 15 are just as uniform.
int Rand15() { return std::rand() & 0x7FFF; }

// X grows by 0, 0.2, … 1.8.
void RandomStep() {
    // Integer division gives 0 to 9: a draw of 16384 gives 5, a step of 1.0, and the largest,
    // 32767, gives 9. The products stay far within 32 bits.
    int32_t r = (10 * static_cast<int32_t>(Rand15())) / 32768;
    X = X + r / 5.0;
}

// An integer 0 … 100.
double RandomValue() { return static_cast<double>((101 * static_cast<int32_t>(Rand15())) / 32768); }

// One curve by 100 groups, which is exactly the size of STAT.
void SendSeries() { PXADDPOINTSSERIES(HWNDGRAPH, STAT, 1, 100); }

void RandomSeries() {
    for (I = 0; I < 100; ++I) {
        // The step can be 0, so neighbouring points may share the same x.
        RandomStep();
        STAT[I].x = X;
        STAT[I].y = RandomValue();
        STAT[I].curve = 0;
    }
    SendSeries();
}

void SineSeries() {
    for (I = 0; I < 100; ++I) {
        X = X + 1;
        STAT[I].x = X;
        STAT[I].y = std::sin(0.2 * I) * 50 + 50;
        STAT[I].curve = 0;
    }
    SendSeries();
}

void TriangleSeries() {
    for (I = 0; I < 100; ++I) {
        X = X + 1;
        STAT[I].x = X;
        // Period of 20 points: I = 0 gives 100, I = 10 gives 0, I = 19 gives 90, and I = 20 is
        // back at 100.
        STAT[I].y = std::abs((I % 20) - 10) * 10.0;
        STAT[I].curve = 0;
    }
    SendSeries();
}

void TimerTick() {
    RandomStep();
    DYNAMIC.x = X;
    DYNAMIC.y = RandomValue();
    DYNAMIC.curve = 0;
    PXADDPOINTS(HWNDGRAPH, &DYNAMIC, 1);
}

// FALSE when the command is not one of the menu's.
BOOL MenuCommand(HWND hWnd, WPARAM id) {
    switch (id) {
        case CM_LOADINI: PXLOADINI(HWNDGRAPH); break;
        case CM_WRITEINI: PXWRITEINI(HWNDGRAPH); break;
        case CM_EXIT: DestroyWindow(hWnd); break;
        case CM_EXTENDED: PXSHOWALLOBJECTS(HWNDGRAPH, 1); break;
        case CM_MINIMUM: PXSHOWALLOBJECTS(HWNDGRAPH, 0); break;
        case CM_REFRESH: PXREFRESH(HWNDGRAPH); break;
        case CM_CLEAR: PXCLEARBUFFERS(HWNDGRAPH); break;
        case CM_SINE: SineSeries(); break;
        case CM_RANDOM: RandomSeries(); break;
        case CM_TRIANGLE: TriangleSeries(); break;
        // Only sets the flag; the next WM_TIMER adds the first point.
        case CM_START: BDYNAMIC = 1; break;
        case CM_STOP: BDYNAMIC = 0; break;
        case CM_ABOUT:
            MessageBox(hWnd,
                       "This is a very simple demo (look at pxdemo) to demonstrate some of the "
                       "Plotix features.",
                       "Plotix Demo", MB_OK);
            break;
        case CM_GUIDE: WinHelp(hWnd, "plotix.hlp", HELP_CONTENTS, 0); break;
        case CM_FEATURES:
            WinHelp(hWnd, "px_api.hlp", HELP_KEY, reinterpret_cast<LPARAM>("Features"));
            break;
        // Makes DEMOPROC hand the command to DefWindowProc.
        default: return FALSE;
    }
    return TRUE;
}

LRESULT DEMOPROC(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam) {
    switch (iMessage) {
        case WM_CREATE: {
            auto* cs = reinterpret_cast<LPCREATESTRUCT>(lParam);
            std::srand(static_cast<unsigned>(std::time(nullptr)));
            // Created with no size; WM_SIZE stretches it over the client area. As WM_CREATE is
            // handled inside CreateWindow, HWNDGRAPH is set by the time WINMAIN passes it to the
            // script.
            HWNDGRAPH = CreateWindow("Plotix", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                     hWnd, static_cast<HMENU>(kGraphId), cs->hInstance, nullptr);
            // The file name has to be set before loading, since PXLOADINI takes no path.
            PXSETINI(HWNDGRAPH, ".\\demo.plx");
            PXLOADINI(HWNDGRAPH);
            return 0;
        }
        case WM_SIZE:
            MoveWindow(HWNDGRAPH, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_TIMER:
            if (BDYNAMIC == 1) TimerTick();
            return 0;
        case WM_COMMAND:
            // The graph's settings notifications: accepted.
            if (wParam == kGraphId) return 1;
            if (MenuCommand(hWnd, wParam)) return 0;
            break;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of wParam itself, so they are masked off before
            // comparing: 0xF063 still counts as SC_CLOSE, 0xF060.
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                DestroyWindow(hWnd);
                return 0;
            }
            break;
        case WM_DESTROY:
            KillTimer(hWnd, kTimer);
            // Ends the loop in WINMAIN; the 0 becomes the wParam returned there.
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hWnd, iMessage, wParam, lParam);
}

}  // namespace

int WINMAIN(HINSTANCE hInst, HINSTANCE hPrev, LPSTR lpszCmdLine, int nCmdShow) {
    (void)hPrev;
    std::string scriptDir;
    bool scripted = DemoScriptRequested(lpszCmdLine, &scriptDir);
    // Comes before anything that may open a message box, because it installs the hook that answers
    // boxes at start-up. Without that, the colour warning below could stop a scripted run.
    if (scripted && !PrepareDemoScript(scriptDir.c_str())) return 1;

    HDC screen = GetDC(0);
    int colorBits = GetDeviceCaps(screen, COLORRES);
    ReleaseDC(0, screen);
    // Only a warning; the program carries on with fewer colours.
    if (colorBits < 8)
        MessageBox(0, "You would need at least a 256 color display for this software to work correctly.",
                   "Plotix Demo", MB_OK | MB_ICONEXCLAMATION);

    PXSETWMFLOGO("genlogo.wmf");

    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DEMOPROC;
    wc.hInstance = hInst;
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszMenuName = "DemoMenu";
    wc.lpszClassName = "DemoClass";
    if (!RegisterClass(&wc)) return 0;

    HWND hWnd = CreateWindow("DemoClass", "Plotix Demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, hInst, nullptr);
    (void)nCmdShow;
    // Started once and left running until WM_DESTROY; ticks are ignored while BDYNAMIC is 0.
    SetTimer(hWnd, kTimer, kTimerPeriod, nullptr);

    // The tour runs to its end before the message loop below is entered.
    int failures = scripted ? RunDemoScript(hWnd, HWNDGRAPH) : 0;

    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Puts the help viewer hook back and closes the tour's list of pictures, so it waits until the
    // loop has ended.
    if (scripted) FinishDemoScript();
    // Failed checks take precedence over the quit code, so a scripted run with any failure exits
    // with 1.
    return failures ? 1 : static_cast<int>(msg.wParam);
}

// LIVE: one graph window fed from a timer with three curves, a sine, a
// sawtooth and random values. On the headless backend it streams a fixed
// number of samples, saves a picture of its window (to the path given on
// the command line, else live.png) and exits; on a display it streams for
// a while and stays until closed.
#include <cmath>
#include <cstdio>
#include <cstring>

#include <plotix.h>
#include <w16.h>
#include <w16/headless.h>

W16_PROGRAM("LIVE")

namespace {

const UINT kTimer = 1;
const UINT kPeriod = 20;      // ms
const int kSamples = 400;     // samples per curve
const int kGraphId = 1;
const double kStep = 0.25;    // x between samples

HWND HWNDGRAPH = 0;
int NSAMPLE = 0;
char SZPICTURE[260] = "live.png";
unsigned long SEED = 12345;
BOOL BSAVEFAILED = FALSE;

// Repeatable "random" values 0 … 1.
double NextRandom() {
    SEED = SEED * 1103515245ul + 12345ul;
    return static_cast<double>((SEED >> 16) & 0x7FFF) / 32767.0;
}

void SetUpGraph(HWND hWndGraph) {
    // The curves first: a settings record brings the settings of every
    // curve it counts.
    PXSETNUMCURVES(hWndGraph, 3);
    static GRAPH graph;
    PXGETSETTINGS(hWndGraph, &graph);
    std::strcpy(graph.szXLabel, "time (s)");
    std::strcpy(graph.szYLabel, "signal");
    graph.xRange = 50;
    PXSETSETTINGS(hWndGraph, &graph);

    TITLE title;
    PXGETTITLE(hWndGraph, &title);
    std::strcpy(title.szTitle, "Live signals");
    title.bGraved = 1;
    title.bBorder = 1;
    PXSETTITLE(hWndGraph, &title);

    const char* names[3] = {"sine", "sawtooth", "random"};
    for (int c = 0; c < 3; ++c) {
        CURVE curve;
        PXGETCURVESETTINGS(hWndGraph, &curve, c);
        std::strcpy(curve.szLegend, names[c]);
        if (c == 2) curve.nSymbol = 3;  // plus signs on the random values
        PXSETCURVESETTINGS(hWndGraph, &curve, c);
    }
}

// The sine and the sawtooth get a sample every tick, the random curve every
// fourth, so that its symbols stand apart.
void AddSamples() {
    const double x = NSAMPLE * kStep;
    PXPOINT points[3];
    points[0] = {x, 50 + 40 * std::sin(x / 4), 0};
    points[1] = {x, 10 + 8 * std::fmod(x, 10.0), 1};
    points[2] = {x, 30 + 40 * NextRandom(), 2};
    PXADDPOINTS(HWNDGRAPH, points, NSAMPLE % 4 == 0 ? 3 : 2);
    ++NSAMPLE;
}

LRESULT MAINWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            RECT rc;
            GetClientRect(hWnd, &rc);
            HWNDGRAPH = CreateWindow("Plotix", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                     rc.right, rc.bottom, hWnd, (HMENU)kGraphId,
                                     (HINSTANCE)GetWindowWord(hWnd, GWW_HINSTANCE), nullptr);
            if (!HWNDGRAPH) return -1;
            SetUpGraph(HWNDGRAPH);
            SetTimer(hWnd, kTimer, kPeriod, nullptr);
            return 0;
        }
        case WM_SIZE:
            if (HWNDGRAPH) MoveWindow(HWNDGRAPH, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_TIMER:
            if (wParam != kTimer) break;
            AddSamples();
            if (NSAMPLE >= kSamples) {
                KillTimer(hWnd, kTimer);
                if (std::strcmp(W16BackendName(), "headless") == 0) {
                    // Everything still to be painted first: the picture is
                    // what the screen would show.
                    W16PumpMessages();
                    if (!W16SaveWindowPNG(hWnd, SZPICTURE)) {
                        std::fprintf(stderr, "live: cannot write %s\n", SZPICTURE);
                        BSAVEFAILED = TRUE;
                    }
                    DestroyWindow(hWnd);
                }
            }
            return 0;
        case WM_DESTROY:
            KillTimer(hWnd, kTimer);
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

}  // namespace

int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
    if (lpszCmdLine && lpszCmdLine[0]) {
        std::strncpy(SZPICTURE, lpszCmdLine, sizeof SZPICTURE - 1);
        SZPICTURE[sizeof SZPICTURE - 1] = 0;
    }
    std::remove(SZPICTURE);
    if (!hPrevInstance) {
        WNDCLASS wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = MAINWNDPROC;
        wc.hInstance = hInstance;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
        wc.lpszClassName = "LiveMain";
        if (!RegisterClass(&wc)) return 1;
    }
    HWND hWnd = CreateWindow("LiveMain", "Live", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             CW_USEDEFAULT, CW_USEDEFAULT, 800, 480, 0, 0, hInstance, nullptr);
    if (!hWnd) return 1;
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return BSAVEFAILED ? 1 : (int)msg.wParam;
}

// Rectangle helpers (16-bit RECTs, right and bottom excluded), system
// metrics and colours, frame arithmetic.
#include "user_support.h"

namespace usertest {
namespace {

// Narrows explicitly to the 16-bit fields of RECT, which brace initialisation would otherwise
// reject for int arguments.
RECT R(int l, int t, int r, int b) { return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

::testing::AssertionResult same(const RECT& a, const RECT& b) {
    // Compares through EqualRect and puts both rectangles into the failure text, which a plain
    // EXPECT_TRUE on the call would not show.
    if (EqualRect(&a, &b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.left << "," << a.top << "," << a.right << ","
                                         << a.bottom << ") vs (" << b.left << "," << b.top << ","
                                         << b.right << "," << b.bottom << ")";
}

// For a minus b: the rectangle expected in the output and whether the call reports it as not
// empty.
struct SubtractCase {
    RECT a, b, want;
    BOOL nonEmpty;
};

TEST(Rects, SubtractGivesTheRemainderOnlyWhenItIsARectangle) {
    // Something is cut off only when b spans a completely in one direction and reaches one of its
    // edges. For example, -1 to 11 spans 0 to 10 across, so the band down to 3 goes. In the other
    // cases the result is all of a, or empty when b covers it.
    const SubtractCase cases[] = {
        {R(0, 0, 10, 10), R(0, 0, 4, 10), R(4, 0, 10, 10), TRUE},     // left part off
        {R(0, 0, 10, 10), R(6, -5, 20, 20), R(0, 0, 6, 10), TRUE},    // right part off
        {R(0, 0, 10, 10), R(-1, 0, 11, 3), R(0, 3, 10, 10), TRUE},    // top band off
        {R(0, 0, 10, 10), R(0, 8, 10, 10), R(0, 0, 10, 8), TRUE},     // bottom band off
        {R(0, 0, 10, 10), R(2, 2, 5, 5), R(0, 0, 10, 10), TRUE},      // a hole: the whole
        {R(0, 0, 10, 10), R(0, 0, 4, 5), R(0, 0, 10, 10), TRUE},      // a corner: the whole
        {R(0, 0, 10, 10), R(20, 20, 30, 30), R(0, 0, 10, 10), TRUE},  // apart
        {R(0, 0, 10, 10), R(-5, -5, 15, 15), R(0, 0, 0, 0), FALSE},   // covered
        // The thumb moving right by 3 leaves a 3-pixel strip.
        {R(33, 10, 54, 36), R(36, 10, 57, 36), R(33, 10, 36, 36), TRUE},
    };
    for (const SubtractCase& c : cases) {
        RECT out;
        EXPECT_EQ(SubtractRect(&out, &c.a, &c.b), c.nonEmpty);
        EXPECT_TRUE(same(out, c.want));
    }
}

TEST(Rects, IntersectUnionAndPoints) {
    RECT a = R(0, 0, 10, 10), b = R(5, 5, 15, 15), out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_TRUE(same(out, R(5, 5, 10, 10)));
    RECT touching = R(10, 0, 20, 10);
    // The two share the line x = 10, but the first ends before it, so they have no pixel in
    // common. The output is also set to an empty rectangle.
    EXPECT_FALSE(IntersectRect(&out, &a, &touching));  // edges excluded
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_TRUE(same(out, R(0, 0, 15, 15)));
    // Zero width with a height of 5: one empty direction is enough to make the rectangle empty.
    RECT empty = R(3, 3, 3, 8);
    EXPECT_TRUE(UnionRect(&out, &empty, &b));  // empty rectangles do not count
    EXPECT_TRUE(same(out, b));
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_TRUE(PtInRect(&a, POINT{9, 9}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
    EXPECT_FALSE(PtInRect(&a, POINT{5, 10}));
    RECT r;
    SetRect(&r, 1, 2, 3, 4);
    // Moves every edge outwards, by 2 across and 1 down, so 1,2,3,4 becomes -1,1,5,5 and the width
    // grows from 2 to 6.
    InflateRect(&r, 2, 1);
    EXPECT_TRUE(same(r, R(-1, 1, 5, 5)));
    OffsetRect(&r, 10, -1);
    EXPECT_TRUE(same(r, R(9, 0, 15, 4)));
    CopyRect(&out, &r);
    EXPECT_TRUE(EqualRect(&out, &r));
    SetRectEmpty(&r);
    EXPECT_TRUE(IsRectEmpty(&r));
}

TEST(Metrics, DefaultsCallersRelyOn) {
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYMENU), 0);
    EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
    HDC screen = GetDC(0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), GetDeviceCaps(screen, HORZRES));
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), GetDeviceCaps(screen, VERTRES));
    ReleaseDC(0, screen);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    LOGBRUSH lb{};
    GetObject(GetSysColorBrush(COLOR_BTNSHADOW), sizeof lb, &lb);
    COLORREF shadow = lb.lbColor;  // packed field: copied out first
    EXPECT_EQ(shadow, RGB(128, 128, 128));
    // Checked after the screen DC is released and after a system brush was fetched without being
    // deleted.
    EXPECT_EQ(W16LeakCount(), 0);  // shared brushes are not the program's
}

class SysColors : public UserTest {};

TEST_F(SysColors, ChangingThemRepaintsAndKeepsBrushesCurrent) {
    HWND h = popup("w", 0, 0, 10, 10);
    W16PumpMessages();
    rec.take();
    // SetSysColors takes arrays of indexes and colours, so a count of 1 with the addresses of two
    // single variables is enough.
    int index = COLOR_WINDOW;
    COLORREF old = GetSysColor(index), pink = RGB(255, 200, 200);
    SetSysColors(1, &index, &pink);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), pink);
    LOGBRUSH lb{};
    GetObject(GetSysColorBrush(COLOR_WINDOW), sizeof lb, &lb);
    COLORREF now = lb.lbColor;
    EXPECT_EQ(now, pink);
    // Nothing is pumped after the change, so the log holds the message that was sent directly,
    // while the repaint is still waiting as an update region.
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"w: WM_SYSCOLORCHANGE"}));
    EXPECT_TRUE(GetUpdateRect(h, nullptr, FALSE));
    // The colours are shared by the whole process, and DefaultsCallersRelyOn expects COLOR_WINDOW
    // to be white, so the old value must be put back.
    SetSysColors(1, &index, &old);
}

TEST_F(SysColors, BackgroundMayBeAColourIndexPlusOne) {
    WNDCLASS wc{};
    wc.lpfnWndProc = recordProc;
    // The extra one keeps colour index 0 apart from a null brush, which means no background.
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "Face";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The structure is filled again for each class, since RegisterClass keeps the values it was
    // given.
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "Paper";
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = "Grey";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND top = popup("top", 0, 0, 30, 10);
    CreateWindow("Face", "a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 0, 0, nullptr);
    CreateWindow("Paper", "b", WS_CHILD | WS_VISIBLE, 10, 0, 10, 10, top, 0, 0, nullptr);
    CreateWindow("Grey", "c", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top, 0, 0, nullptr);
    W16PumpMessages();
    // The three children stand side by side, 10 pixels wide each, so x = 5, 15 and 25 sample the
    // middle of one class after another.
    EXPECT_EQ(pixelAt(top, 5, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(pixelAt(top, 15, 5), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(pixelAt(top, 25, 5), RGB(192, 192, 192));
    // The windows must be gone before their classes can be unregistered.
    DestroyWindow(top);
    for (const char* n : {"Face", "Paper", "Grey"}) EXPECT_TRUE(UnregisterClass(n, 0));
}

TEST(Frames, AdjustWindowRectMatchesTheClientArea) {
    for (DWORD style : {DWORD(WS_OVERLAPPEDWINDOW), DWORD(WS_POPUP | WS_BORDER),
                        DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU), DWORD(WS_POPUP | WS_DLGFRAME)}) {
        // The client area wanted: 200 by 100 at 100,100. AdjustWindowRect grows it outwards by the
        // frame, and the window made from the result must have exactly this client area again.
        RECT rc = R(100, 100, 300, 200);
        AdjustWindowRect(&rc, style, FALSE);
        HWND h = CreateWindow("Frames", "f", style, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                              0, 0, 0, nullptr);
        // On the first style the class is not registered yet, so the creation fails; it is
        // registered here and the creation repeated. Later styles find the class and skip this
        // block.
        if (!h) {
            WNDCLASS wc{};
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "Frames";
            RegisterClass(&wc);
            h = CreateWindow("Frames", "f", style, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, 0,
                             0, 0, nullptr);
        }
        ASSERT_NE(h, 0);
        POINT o{0, 0};
        ClientToScreen(h, &o);
        RECT client;
        GetClientRect(h, &client);
        EXPECT_EQ(o.x, 100) << std::hex << style;
        EXPECT_EQ(o.y, 100) << std::hex << style;
        // GetClientRect starts at 0,0, so right and bottom are the width and height, 300 - 100 and
        // 200 - 100.
        EXPECT_EQ(client.right, 200);
        EXPECT_EQ(client.bottom, 100);
        DestroyWindow(h);
    }
    EXPECT_TRUE(UnregisterClass("Frames", 0));
}

TEST(Frames, PointMappingBetweenWindows) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Map";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND top = CreateWindow("Map", "", WS_POPUP | WS_BORDER, 10, 20, 100, 100, 0, 0, 0, nullptr);
    HWND a = CreateWindow("Map", "", WS_CHILD | WS_BORDER, 5, 5, 50, 50, top, 0, 0, nullptr);
    HWND b = CreateWindow("Map", "", WS_CHILD, 60, 60, 10, 10, top, 0, 0, nullptr);
    POINT p{0, 0};
    ClientToScreen(a, &p);
    // Parent position, parent border, child position and child border add up to 17 across; the
    // same sum down gives 27.
    EXPECT_EQ(p.x, 10 + 1 + 5 + 1);
    EXPECT_EQ(p.y, 20 + 1 + 5 + 1);
    ScreenToClient(b, &p);
    // The client area of b starts at 10 + 1 + 60 = 71, so the point at 17 lies at -54 in it.
    // Negative results are valid.
    EXPECT_EQ(p.x, 17 - (10 + 1 + 60));
    POINT pts[2] = {{0, 0}, {3, 4}};
    MapWindowPoints(a, b, pts, 2);
    // Both windows share a parent, so its position drops out. The client area of a starts at 5 + 1
    // = 6 and that of b, which has no border, at 60, which gives -51.
    EXPECT_EQ(pts[1].x, 3 + 6 - 60);
    EXPECT_EQ(pts[1].y, 4 + 6 - 60);
    RECT wr;
    GetWindowRect(a, &wr);  // screen coordinates
    // The window rectangle includes the child's own border, so it starts at 10 + 1 + 5 = 16, one
    // less than its client area.
    EXPECT_TRUE(same(wr, R(16, 26, 66, 76)));
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{65, 65}), b);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{35, 45}), a);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{80, 90}), top);
    // Points are in the parent's client coordinates. One that hits no child gives the parent
    // itself, and one outside the parent gives 0. The children count here although they were made
    // without WS_VISIBLE.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{200, 80}), 0);
    DestroyWindow(top);
    EXPECT_TRUE(UnregisterClass("Map", 0));
}

}  // namespace
}  // namespace usertest

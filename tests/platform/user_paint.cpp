// Painting: update regions, erasing, paints without BeginPaint, window DCs
// and their clipping, retained pixels, scrolling, moving windows.
#include <cstdio>

#include "user_support.h"

namespace usertest {
namespace {

using Log = std::vector<std::string>;

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
               kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// The casts are needed because RECT holds 16-bit fields and brace initialisation rejects an
// implicit narrowing from int. Coordinates must therefore stay within -32768 to 32767.
RECT rect(int l, int t, int r, int b) { return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

// Keeps the entries that contain at least one of the wanted words, in their logged order and with
// repeats. It matches substrings, so "PAINT" lets through both WM_PAINT and WM_NCPAINT, and
// "ERASE" lets through WM_ERASEBKGND.
Log only(const Log& log, std::initializer_list<const char*> wanted) {
    Log out;
    for (const std::string& l : log)
        for (const char* w : wanted)
            if (l.find(w) != std::string::npos) {
                out.push_back(l);
                // Stops at the first matching word, so an entry that contains two of them is still
                // copied once.
                break;
            }
    return out;
}

class Painting : public UserTest {
protected:
    // A shown, painted and validated window.
    HWND settled(const char* name, int w, int h, const char* cls = "RecBrush", DWORD style = 0) {
        // The window goes to 0,0, so tests can treat positions in it as screen positions too, as
        // long as it has no frame.
        HWND hwnd = popup(name, 0, 0, w, h, style, cls);
        // The pump must come before the take: it delivers the first paint, and the take then drops
        // those messages. The other way round, the first paint would turn up in the log a test
        // checks.
        W16PumpMessages();
        rec.take();
        return hwnd;
    }
    // Letters that picture() is given for the colours, so a test can compare whole rows of pixels
    // as text.
    const std::map<COLORREF, char> legend{{kRed, 'R'}, {kGreen, 'G'}, {kBlue, 'B'}, {kWhite, '.'}, {kBlack, '#'}};
};

TEST_F(Painting, BeginPaintErasesWithTheClassBrushAndValidates) {
    HWND h = settled("w", 8, 4);
    fillClient(h, kRed);
    RECT r = rect(2, 1, 5, 3);
    InvalidateRect(h, &r, TRUE);
    // One message is counted though two lines are logged: the erase happens inside the handling of
    // WM_PAINT and is not a queued message of its own.
    EXPECT_EQ(W16PumpMessages(), 1);
    EXPECT_EQ(rec.take(), (Log{"w: WM_PAINT", "w: WM_ERASEBKGND"}));
    // Right and bottom are excluded, so the rectangle 2,1 to 5,3 whitens columns 2 to 4 in rows 1
    // and 2. The red around it shows that the erase was clipped to the update region.
    EXPECT_EQ(picture(h, 0, 0, 8, 4, legend), "RRRRRRRR\nRR...RRR\nRR...RRR\nRRRRRRRR\n");
    // Without erase the pixels stay: the program draws over them.
    InvalidateRect(h, nullptr, FALSE);
    W16PumpMessages();
    EXPECT_EQ(rec.take(), (Log{"w: WM_PAINT"}));
    EXPECT_EQ(pixelAt(h, 0, 0), kRed);
    EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
}

TEST_F(Painting, PaintStructDescribesTheUpdateAndClipsToIt) {
    HWND h = settled("w", 10, 10, "Rec");
    fillClient(h, kWhite);
    // Declared outside the handler and captured by reference, so the test can read the fields
    // after the pump has returned.
    PAINTSTRUCT seen{};
    rec.behave["w"] = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_PAINT) return std::nullopt;
        HDC dc = BeginPaint(hwnd, &seen);
        RECT all = rect(0, 0, 10, 10);
        HBRUSH b = CreateSolidBrush(kBlue);
        FillRect(dc, &all, b);  // only the update region takes it
        DeleteObject(b);
        EndPaint(hwnd, &seen);
        return 0;
    };
    // Two rectangles that do not touch. Their bounding box is 1,1 to 8,9, which is what
    // GetUpdateRect and rcPaint report, while the region itself keeps the gap between them.
    RECT a = rect(1, 1, 3, 3), b = rect(6, 6, 8, 9);
    InvalidateRect(h, &a, TRUE);
    InvalidateRect(h, &b, FALSE);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(h, &u, FALSE));
    EXPECT_EQ(u.left, 1);
    EXPECT_EQ(u.bottom, 9);
    // GetUpdateRgn fills a region that already exists, so an empty one is made first just to have
    // a handle.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(h, rgn, FALSE), COMPLEXREGION);
    DeleteObject(rgn);
    EXPECT_EQ(W16PumpMessages(), 1);  // one WM_PAINT for both
    // The erase request of the first InvalidateRect survives the second one, which passed FALSE:
    // the flag belongs to the whole pending update, not to each rectangle.
    EXPECT_TRUE(seen.fErase);  // no class brush: nobody erased
    EXPECT_EQ(seen.rcPaint.left, 1);
    EXPECT_EQ(seen.rcPaint.right, 8);
    EXPECT_EQ(pixelAt(h, 2, 2), kBlue);
    EXPECT_EQ(pixelAt(h, 7, 8), kBlue);
    // Pixel 4,4 lies inside rcPaint but in neither rectangle. It stays white only because
    // BeginPaint clips to the region rather than to its bounding box.
    EXPECT_EQ(pixelAt(h, 4, 4), kWhite);
}

TEST_F(Painting, PaintKeepsComingUntilValidated) {
    HWND h = settled("w", 10, 10);
    int paints = 0;
    rec.behave["w"] = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_PAINT) ++paints;
        // Answers WM_PAINT without BeginPaint or ValidateRect, so the update region is left as it
        // was and the message stays due.
        return msg == WM_PAINT ? std::optional<LRESULT>(0) : std::nullopt;
    };
    InvalidateRect(h, nullptr, FALSE);
    MSG m;
    // A fixed number of rounds is needed. PM_REMOVE does not take WM_PAINT away while the update
    // region is not empty, so a loop that waited for an empty queue would not end here.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
        DispatchMessage(&m);
    }
    EXPECT_EQ(paints, 3);
    // Emptying the region is what stops the messages; the next PeekMessage finds nothing.
    ValidateRect(h, nullptr);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

// The kit's paint: GetUpdateRect with erase, GetDC, its own clip,
// ValidateRect(NULL) — and no BeginPaint.
TEST_F(Painting, PaintingWithoutBeginPaintEndsWithValidateRect) {
    HWND h = settled("w", 10, 6);
    fillClient(h, kRed);
    RECT got{};
    rec.behave["w"] = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_PAINT) return std::nullopt;
        // Passing TRUE sends the pending WM_ERASEBKGND from within this call, which is why the log
        // has an erase although BeginPaint is never used.
        GetUpdateRect(hwnd, &got, TRUE);
        HDC dc = GetDC(hwnd);
        // A DC from GetDC is not limited to the update region. Without this clip the fill below
        // would turn all ten columns green instead of the strip alone.
        IntersectClipRect(dc, got.left, got.top, got.right, got.bottom);
        RECT all = rect(0, 0, 10, 6);
        HBRUSH b = CreateSolidBrush(kGreen);
        FillRect(dc, &all, b);
        DeleteObject(b);
        ReleaseDC(hwnd, dc);
        // Takes the place of EndPaint's bookkeeping: without it the region would stay pending and
        // WM_PAINT would come again.
        ValidateRect(hwnd, nullptr);
        return 0;
    };
    RECT strip = rect(7, 0, 9, 6);
    InvalidateRect(h, &strip, TRUE);
    EXPECT_EQ(W16PumpMessages(), 1);
    EXPECT_EQ(rec.take(), (Log{"w: WM_PAINT", "w: WM_ERASEBKGND"}));
    EXPECT_TRUE(EqualRect(&got, &strip));
    // The strip spans columns 7 and 8, so seven red pixels come before it and one after it.
    EXPECT_EQ(picture(h, 0, 0, 10, 1, legend), "RRRRRRRGGR\n");
}

TEST_F(Painting, WindowDCsAreFreshAndNotClippedToTheUpdateRegion) {
    HWND h = settled("w", 10, 10, "Rec");
    RECT small = rect(0, 0, 1, 1);
    InvalidateRect(h, &small, FALSE);
    HDC dc = GetDC(h);
    EXPECT_EQ(WindowFromDC(dc), h);
    // Set on the first DC only to show that it is gone from the next one, which starts with black
    // text again.
    SetTextColor(dc, kRed);
    SetPixel(dc, 5, 5, kBlue);  // outside the update region: drawn all the same
    ReleaseDC(h, dc);
    EXPECT_EQ(pixelAt(h, 5, 5), kBlue);
    dc = GetDC(h);
    EXPECT_EQ(GetTextColor(dc), kBlack);
    EXPECT_EQ(GetPixel(dc, 5, 5), kBlue);  // reads what is on the window
    ReleaseDC(h, dc);
    // The DC was already released, so a second release reports 0. The object count below then
    // confirms that no DC is left over from either GetDC.
    EXPECT_EQ(ReleaseDC(h, dc), 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_DC), 0);
    // A screen DC draws nowhere but answers metrics.
    HDC screen = GetDC(0);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetPixel(screen, 1, 1), CLR_INVALID);
    ReleaseDC(0, screen);
}

// One run of the sibling test: the style given to the lower window and the row of pixels that must
// result.
struct ClipCase {
    const char* name;
    DWORD lowerStyle;
    const char* row;  // top row across both after the lower sibling fills green
};

class SiblingClip : public Painting, public ::testing::WithParamInterface<ClipCase> {};

// The upper window covers columns 0 to 5 and the lower one 4 to 9, so they share columns 4 and 5.
// The lower one is filled last: without clipping it takes the shared columns, with WS_CLIPSIBLINGS
// they stay blue.
TEST_P(SiblingClip, LowerSiblingDrawsOverTheUpperOneUnlessItClipsSiblings) {
    HWND top = settled("top", 10, 2, "Rec");
    // Children made later sit below: upper is above lower.
    HWND upper = child(top, "upper", 0, 0, 6, 2);
    HWND lower = child(top, "lower", 4, 0, 6, 2, GetParam().lowerStyle);
    W16PumpMessages();
    fillClient(upper, kBlue);
    fillClient(lower, kGreen);
    EXPECT_EQ(picture(top, 0, 0, 10, 1, legend), GetParam().row);
}

// The last argument turns the case name into the test's suffix. GoogleTest needs these suffixes to
// be unique and free of spaces or punctuation, so new cases must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Styles, SiblingClip,
                         ::testing::Values(ClipCase{"plain", 0, "BBBBGGGGGG\n"},
                                           ClipCase{"clipsiblings", WS_CLIPSIBLINGS, "BBBBBBGGGG\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painting, ClipChildrenKeepsTheParentOffItsChildren) {
    for (DWORD style : {DWORD(0), DWORD(WS_CLIPCHILDREN)}) {
        HWND top = settled("top", 6, 1, "Rec", style);
        HWND c = child(top, "c", 2, 0, 2, 1);
        W16PumpMessages();
        fillClient(c, kBlue);
        // The parent is filled after the child on purpose. Only then does the result show whether
        // the parent's drawing was kept out of columns 2 and 3.
        fillClient(top, kRed);
        EXPECT_EQ(picture(top, 0, 0, 6, 1, legend), style ? "RRBBRR\n" : "RRRRRR\n");
        // Destroying the parent takes the child with it, so the second style starts with no
        // windows left from the first.
        DestroyWindow(top);
    }
}

TEST_F(Painting, TopmostChildStaysAboveAfterItsSiblingIsRaised) {
    HWND top = settled("top", 12, 2, "Rec", WS_CLIPCHILDREN);
    HWND display = child(top, "display", 0, 0, 12, 2, WS_CLIPSIBLINGS);
    HWND legendW = child(top, "legend", 4, 0, 4, 2, 0, 0, "Rec", WS_EX_TOPMOST);
    W16PumpMessages();
    fillClient(legendW, kBlue);
    BringWindowToTop(display);
    BringWindowToTop(legendW);
    // The plain sibling is raised last, which would put it in front if WS_EX_TOPMOST did not count
    // among children.
    BringWindowToTop(display);
    // The display has WS_CLIPSIBLINGS, so its fill leaves out columns 4 to 7, where the legend
    // lies above it. Had the raise put it on top, the whole row would be green.
    fillClient(display, kGreen);
    EXPECT_EQ(picture(top, 0, 0, 12, 1, legend), "GGGGBBBBGGGG\n");
    EXPECT_EQ(GetTopWindow(top), legendW);
}

TEST_F(Painting, ChildOutsideItsParentIsClipped) {
    HWND top = settled("top", 20, 4, "RecBrush");
    HWND parent = child(top, "parent", 0, 0, 10, 4, 0, 0, "RecBrush");
    // Starts at column 7 of a parent 10 wide and is 6 wide itself, so it reaches column 12, but
    // only columns 7 to 9 can show.
    HWND dragged = child(parent, "dragged", 7, 1, 6, 2);
    W16PumpMessages();
    fillClient(dragged, kBlue);
    EXPECT_EQ(picture(top, 0, 1, 20, 1, legend), ".......BBB..........\n");
    RECT wr;
    GetWindowRect(dragged, &wr);
    EXPECT_EQ(wr.right, 13);  // geometry is not clipped, pixels are
}

TEST_F(Painting, ScrollWindowMovesPixelsAndInvalidatesTheStrip) {
    HWND h = settled("w", 10, 1, "Rec");
    HDC dc = GetDC(h);
    // Each column gets its own shade of red, from 0 to 180, so a pixel's colour tells which column
    // it came from.
    for (int x = 0; x < 10; ++x) SetPixel(dc, x, 0, RGB(x * 20, 0, 0));
    ReleaseDC(h, dc);
    // A shift by -3 fills column x from column x + 3. Columns 7 to 9 have no source inside the
    // window and become the update region.
    ScrollWindow(h, -3, 0, nullptr, nullptr);
    for (int x = 0; x < 7; ++x) EXPECT_EQ(pixelAt(h, x, 0), RGB((x + 3) * 20, 0, 0)) << x;
    RECT u;
    EXPECT_TRUE(GetUpdateRect(h, &u, FALSE));
    RECT strip = rect(7, 0, 10, 1);
    EXPECT_TRUE(EqualRect(&u, &strip));
    // Clears the first strip, so that the update rectangle read after the second scroll comes from
    // that scroll alone.
    ValidateRect(h, nullptr);
    // Right of x = 4 only, both ways.
    RECT part = rect(4, 0, 10, 1);
    // The same rectangle serves as scroll area and as clip. After the first scroll column 4 holds
    // 7 * 20 = 140, which moves to column 6, and columns 4 and 5 are uncovered. Column 3 keeps 6 *
    // 20 = 120.
    ScrollWindow(h, 2, 0, &part, &part);
    EXPECT_EQ(pixelAt(h, 3, 0), RGB(120, 0, 0));  // untouched
    EXPECT_EQ(pixelAt(h, 6, 0), RGB(140, 0, 0));  // was at 4
    EXPECT_TRUE(GetUpdateRect(h, &u, FALSE));
    RECT uncovered = rect(4, 0, 6, 1);
    EXPECT_TRUE(EqualRect(&u, &uncovered));
}

TEST_F(Painting, ScrollWindowInvalidatesWhatCameFromInvisibleParts) {
    HWND top = settled("top", 10, 2, "Rec");
    HWND wide = child(top, "wide", 0, 0, 16, 2);  // 6 pixels beyond its parent
    W16PumpMessages();
    ValidateRect(wide, nullptr);
    ScrollWindow(wide, -3, 0, nullptr, nullptr);
    // Columns 7 to 9 would be filled from 10 to 12, which lie beyond the parent and have no pixels
    // to copy. Together with everything to their right they form one invalid area from 7 to 16.
    RECT u, want = rect(7, 0, 16, 2);
    EXPECT_TRUE(GetUpdateRect(wide, &u, FALSE));
    EXPECT_TRUE(EqualRect(&u, &want));
}

TEST_F(Painting, ScrollWindowCarriesThePendingUpdateRegionAndTheChildren) {
    HWND top = settled("top", 20, 10, "Rec");
    HWND kid = child(top, "kid", 10, 2, 3, 3);
    W16PumpMessages();
    // Scrolled by -4,-1 this area becomes 8,4 to 10,6. The points tested below are the first pixel
    // of the new place and the first pixel of the old one.
    RECT pending = rect(12, 5, 14, 7);
    InvalidateRect(top, &pending, FALSE);
    ScrollWindow(top, -4, -1, nullptr, nullptr);
    RECT wr;
    // The kid goes from 10,2 to 6,1. These screen coordinates match the parent's client
    // coordinates because the parent stands at 0,0.
    GetWindowRect(kid, &wr);
    EXPECT_EQ(wr.left, 6);
    EXPECT_EQ(wr.top, 1);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(top, rgn, FALSE);
    EXPECT_TRUE(PtInRegion(rgn, 8, 4));    // the pending area, moved
    EXPECT_FALSE(PtInRegion(rgn, 12, 5));  // not left behind
    EXPECT_TRUE(PtInRegion(rgn, 17, 3));   // the uncovered strip at the right
    EXPECT_TRUE(PtInRegion(rgn, 3, 9));    // and at the bottom
    EXPECT_FALSE(PtInRegion(rgn, 3, 3));
    DeleteObject(rgn);
}

TEST_F(Painting, MoveWindowWithoutRepaintInvalidatesNothing) {
    HWND top = settled("top", 40, 10, "RecBrush");
    HWND thumb = child(top, "thumb", 5, 0, 5, 10);
    W16PumpMessages();
    rec.take();
    MoveWindow(thumb, 12, 0, 5, 10, FALSE);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(thumb, nullptr, FALSE));
    // The move itself may log position messages, so the log is filtered to leave just painting and
    // erasing.
    EXPECT_EQ(only(rec.take(), {"PAINT", "ERASE"}), Log{});
    // The flicker-free move: invalidate the child, move it quietly, update
    // it, then invalidate exactly the strip it left.
    RECT oldRc, parentRc;
    // Must be read before the move, since afterwards the old place, columns 12 to 16, can no
    // longer be asked for.
    GetWindowRect(thumb, &oldRc);
    GetWindowRect(top, &parentRc);
    InvalidateRect(thumb, nullptr, FALSE);
    MoveWindow(thumb, 15, 0, 5, 10, FALSE);
    // Sends WM_PAINT directly, so it is in the log without a pump, after the messages of the move.
    UpdateWindow(thumb);
    EXPECT_EQ(rec.take(), (Log{"thumb: WM_WINDOWPOSCHANGING", "thumb: WM_WINDOWPOSCHANGED",
                               "thumb: WM_MOVE 15,0", "thumb: WM_PAINT"}));
    // Turns screen coordinates into the parent's own by taking off its window origin. That is
    // enough only while the parent has no frame.
    OffsetRect(&oldRc, -parentRc.left, -parentRc.top);
    RECT now = rect(15, 0, 20, 10), left;
    // Old 12 to 17 minus new 15 to 20 leaves 12 to 15. The result is one rectangle because both
    // have the same height.
    SubtractRect(&left, &oldRc, &now);
    InvalidateRect(top, &left, FALSE);
    RECT u;
    GetUpdateRect(top, &u, FALSE);
    RECT want = rect(12, 0, 15, 10);
    EXPECT_TRUE(EqualRect(&u, &want));
}

TEST_F(Painting, MoveWindowWithRepaintErasesTheUncoveredStripAtOnce) {
    HWND tuner = settled("tuner", 30, 10, "RecBrush");
    HWND hole = child(tuner, "hole", 2, 2, 6, 6);
    W16PumpMessages();
    fillClient(hole, kBlue);
    rec.take();
    // The hole goes from columns 2 to 7 to columns 5 to 10, so it uncovers the strip 2,2 to 5,8 of
    // the tuner.
    MoveWindow(hole, 5, 2, 6, 6, TRUE);
    // Erased before MoveWindow returns, with the class brush; the hole has
    // none, so its own pixels wait for its paint.
    EXPECT_EQ(picture(tuner, 2, 4, 3, 1, legend), "...\n");
    Log log = only(rec.take(), {"ERASE", "PAINT"});
    EXPECT_EQ(log, (Log{"tuner: WM_ERASEBKGND", "hole: WM_ERASEBKGND"}));
    // The tuner cancels the rest of its paint; the hole still repaints.
    RECT u, want = rect(2, 2, 5, 8);
    // The strip is erased but still awaits its paint. Asking with TRUE sends no second
    // WM_ERASEBKGND, or it would show in the log taken after the pump.
    EXPECT_TRUE(GetUpdateRect(tuner, &u, TRUE));
    EXPECT_TRUE(EqualRect(&u, &want));
    ValidateRect(tuner, nullptr);
    W16PumpMessages();
    EXPECT_EQ(rec.take(), (Log{"hole: WM_PAINT"}));
}

TEST_F(Painting, UpdateWindowPaintsTheWindowThenItsChildren) {
    HWND top = settled("top", 30, 10, "Rec");
    HWND a = child(top, "a", 0, 0, 10, 10);
    child(top, "b", 10, 0, 10, 10);
    W16PumpMessages();
    rec.take();
    InvalidateRect(top, nullptr, FALSE);  // no WS_CLIPCHILDREN: the children too
    // Validates one child alone, so the log can show that UpdateWindow passes over a child with
    // nothing pending while it still paints the other.
    ValidateRect(a, nullptr);
    UpdateWindow(top);
    EXPECT_EQ(rec.take(), (Log{"top: WM_PAINT", "b: WM_PAINT"}));
    // Both update regions are empty now, so a second call sends nothing.
    UpdateWindow(top);
    EXPECT_EQ(rec.take(), Log{});
    // A parent with WS_CLIPCHILDREN invalidates only itself.
    SetWindowLong(top, GWL_STYLE, GetWindowLong(top, GWL_STYLE) | WS_CLIPCHILDREN);
    InvalidateRect(top, nullptr, FALSE);
    EXPECT_FALSE(GetUpdateRect(a, nullptr, FALSE));
}

TEST_F(Painting, SetRedrawFalseSuppressesInvalidation) {
    HWND h = settled("w", 10, 10);
    SendMessage(h, WM_SETREDRAW, FALSE, 0);
    // With redraw off this call leaves no update region at all, so the pump below has no WM_PAINT
    // to deliver. The same call takes effect again once redraw is on.
    InvalidateRect(h, nullptr, TRUE);
    EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
    EXPECT_EQ(W16PumpMessages(), 0);
    SendMessage(h, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(h, nullptr, TRUE);
    EXPECT_TRUE(GetUpdateRect(h, nullptr, FALSE));
}

TEST_F(Painting, ShowingAndHidingExposeWhatChanged) {
    HWND top = settled("top", 20, 4, "RecBrush");
    // Made without WS_VISIBLE, so that ShowWindow is what exposes it.
    HWND c = CreateWindow("Rec", "c", WS_CHILD, 2, 0, 4, 4, top, 0, 0, nullptr);
    EXPECT_FALSE(GetUpdateRect(c, nullptr, FALSE));  // hidden: nothing to paint
    rec.take();
    ShowWindow(c, SW_SHOW);
    EXPECT_EQ(rec.take(), (Log{"c: WM_SHOWWINDOW 1", "c: WM_WINDOWPOSCHANGING", "c: WM_ERASEBKGND",
                               "c: WM_WINDOWPOSCHANGED"}));
    EXPECT_TRUE(GetUpdateRect(c, nullptr, FALSE));
    W16PumpMessages();
    fillClient(c, kBlue);
    rec.take();
    ShowWindow(c, SW_HIDE);
    EXPECT_EQ(pixelAt(top, 3, 1), kWhite);  // the parent erased it at once
    RECT u, want = rect(2, 0, 6, 4);
    // The immediate erase does not validate: the child's old area, 2,0 to 6,4, is still pending
    // for the parent's own WM_PAINT.
    EXPECT_TRUE(GetUpdateRect(top, &u, FALSE));
    EXPECT_TRUE(EqualRect(&u, &want));
}

TEST_F(Painting, ResizingKeepsPixelsUnlessTheClassRedrawsOnResize) {
    WNDCLASS wc{};
    wc.lpfnWndProc = recordProc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpszClassName = "Redraw";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND top = settled("top", 40, 10, "Rec");
    HWND keep = child(top, "keep", 0, 0, 10, 10);
    HWND redraw = child(top, "redraw", 20, 0, 10, 10, 0, 0, "Redraw");
    W16PumpMessages();
    // SWP_NOMOVE and SWP_NOZORDER make the call ignore its zero position and zero neighbour, so
    // both windows just grow from 10 to 15 columns.
    for (HWND h : {keep, redraw}) SetWindowPos(h, 0, 0, 0, 15, 10, SWP_NOMOVE | SWP_NOZORDER);
    RECT u, grown = rect(10, 0, 15, 10), all = rect(0, 0, 15, 10);
    GetUpdateRect(keep, &u, FALSE);
    // Only the five new columns are invalid. For the other window CS_HREDRAW makes a change of
    // width invalidate the whole client area.
    EXPECT_TRUE(EqualRect(&u, &grown));
    GetUpdateRect(redraw, &u, FALSE);
    EXPECT_TRUE(EqualRect(&u, &all));
    // A class can be unregistered only when none of its windows exist, so this child goes first,
    // while its parent may stay.
    DestroyWindow(redraw);
    EXPECT_TRUE(UnregisterClass("Redraw", 0));
}

TEST_F(Painting, TopLevelResizeKeepsItsPixels) {
    HWND h = settled("w", 10, 10, "Rec");
    fillClient(h, kBlue);
    SetWindowPos(h, 0, 0, 0, 20, 12, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(pixelAt(h, 9, 9), kBlue);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // The new area is an L, columns 10 to 19 and rows 10 and 11, whose bounding box would be the
    // whole window. The region is needed to show that the old pixels are not part of it.
    GetUpdateRgn(h, rgn, FALSE);
    EXPECT_FALSE(PtInRegion(rgn, 5, 5));
    EXPECT_TRUE(PtInRegion(rgn, 15, 5));
    EXPECT_TRUE(PtInRegion(rgn, 5, 11));
    DeleteObject(rgn);
}

TEST_F(Painting, AnimatedPaletteRepaintsEveryWindow) {
    HWND top = settled("top", 10, 10, "Rec", WS_CLIPCHILDREN);
    HWND c = child(top, "c", 0, 0, 5, 5);
    W16PumpMessages();
    // LOGPALETTE ends in an array of one entry, so the second entry has to follow it directly in
    // memory. The count of 2 in the header covers both.
    struct {
        LOGPALETTE lp;
        PALETTEENTRY more[1];
    } pal{{0x300, 2, {{10, 20, 30, PC_RESERVED}}}, {{40, 50, 60, PC_RESERVED}}};
    HPALETTE hp = CreatePalette(&pal.lp);
    PALETTEENTRY e{1, 2, 3, PC_RESERVED};
    // Only entries flagged PC_RESERVED can be animated. The palette is not selected into a DC
    // here, and both windows become invalid all the same.
    AnimatePalette(hp, 0, 1, &e);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(top, &u, FALSE));
    EXPECT_EQ(u.right, 10);
    EXPECT_TRUE(GetUpdateRect(c, &u, FALSE));
    DeleteObject(hp);
    rec.take();
    W16PumpMessages();
    EXPECT_EQ(rec.take(), (Log{"top: WM_PAINT", "top: WM_ERASEBKGND", "c: WM_PAINT", "c: WM_ERASEBKGND"}));
}

// New entries show only where windows draw again: a parent without
// WS_CLIPCHILDREN repainting on its own would cover children that had
// already painted.
TEST_F(Painting, SettingPaletteEntriesInvalidatesNothing) {
    HWND top = settled("top", 10, 10, "Rec");
    HWND c = child(top, "c", 0, 0, 5, 5);
    W16PumpMessages();
    LOGPALETTE lp{0x300, 1, {{10, 20, 30, 0}}};
    HPALETTE hp = CreatePalette(&lp);
    PALETTEENTRY e{1, 2, 3, 0};
    // The return value is the number of entries set. Unlike AnimatePalette, the call leaves both
    // update regions empty.
    EXPECT_EQ(SetPaletteEntries(hp, 0, 1, &e), 1u);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(c, nullptr, FALSE));
    DeleteObject(hp);
}

TEST_F(Painting, FramesAndCaptionsAreDrawnIntoTheSurface) {
    HWND h = CreateWindow("RecBrush", "Plot", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 80, 0, 0, 0, nullptr);
    W16PumpMessages();
    EXPECT_EQ(pixelAt(h, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    int f = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(pixelAt(h, 30, f + 2), GetSysColor(COLOR_ACTIVECAPTION));
    POINT client{0, 0};
    // Gives the first client pixel inside frame and caption. With the window at 0,0 its screen
    // position also serves as the position pixelAt takes.
    ClientToScreen(h, &client);
    EXPECT_EQ(pixelAt(h, client.x, client.y), kWhite);
    // WM_NCHITTEST takes screen coordinates, which equal window coordinates here. The last pixel
    // of the 200 by 80 window is therefore 199,79, and x = 300 is outside it.
    auto hit = [&](int x, int y) { return SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
    EXPECT_EQ(hit(100, f + 5), HTCAPTION);
    EXPECT_EQ(hit(f + 3, f + 5), HTSYSMENU);
    EXPECT_EQ(hit(200 - f - 3, f + 5), HTCLOSE);
    EXPECT_EQ(hit(100, 50), HTCLIENT);
    EXPECT_EQ(hit(1, 50), HTLEFT);
    EXPECT_EQ(hit(199, 79), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(300, 50), HTNOWHERE);
    SetWindowText(h, "Other");  // repaints the caption at once
    EXPECT_EQ(pixelAt(h, 30, f + 2), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(Painting, SavesAWindowAsPNG) {
    HWND top = settled("top", 20, 10, "RecBrush");
    HWND c = child(top, "c", 5, 2, 4, 3);
    W16PumpMessages();
    fillClient(c, kRed);
    std::string path = std::string(W16_TEST_OUTPUT) + "/user_child.png";
    std::string dir = std::string(W16_TEST_OUTPUT);
    std::string cmd = "mkdir -p '" + dir + "'";
    // The directory must exist before the file is written; mkdir -p also succeeds when it is
    // already there.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(W16SaveWindowPNG(c, path.c_str()));
    EXPECT_TRUE(W16SaveWindowPNG(top, path.c_str()));
    // A null window handle must make the call report failure, not save something else.
    EXPECT_FALSE(W16SaveWindowPNG(0, path.c_str()));
    std::remove(path.c_str());
}


// A parent without WS_CLIPCHILDREN paints over its children; their erase
// and frame wait until after that paint, so the children come out whole.
TEST_F(Painting, ChildrenPaintAfterAParentThatPaintsOverThem) {
    // Installed before the window exists, so that its very first paint already goes through this
    // handler.
    rec.behave["top"] = [](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all = rect(0, 0, 20, 10);
        HBRUSH b = CreateSolidBrush(kBlue);
        FillRect(dc, &all, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    };
    // Made with popup, not settled, because the messages of the first paint are what the test
    // checks.
    HWND top = popup("top", 0, 0, 20, 10);
    HWND framed = child(top, "framed", 2, 2, 6, 5, WS_BORDER, 0, "RecBrush");
    W16PumpMessages();
    Log log = only(rec.take(), {"PAINT", "ERASE"});
    EXPECT_EQ(log, (Log{"top: WM_ERASEBKGND", "top: WM_PAINT", "framed: WM_NCPAINT", "framed: WM_PAINT",
                        "framed: WM_ERASEBKGND"}));
    // The child starts at 2,2 and is 6 by 5 with a one-pixel border, which leaves 4 by 3 white
    // pixels inside. The first row shown is row 1, just above it.
    EXPECT_EQ(picture(top, 0, 1, 10, 6, legend),
              "BBBBBBBBBB\n"
              "BB######BB\n"
              "BB#....#BB\n"
              "BB#....#BB\n"
              "BB#....#BB\n"
              "BB######BB\n");
    // Invalidating the parent over the child's frame brings the frame back too.
    RECT over = rect(0, 0, 4, 4);
    InvalidateRect(top, &over, FALSE);
    W16PumpMessages();
    EXPECT_EQ(only(rec.take(), {"PAINT", "ERASE"}),
              (Log{"top: WM_PAINT", "framed: WM_NCPAINT", "framed: WM_PAINT"}));
    EXPECT_EQ(pixelAt(top, 2, 2), kBlack);
    (void)framed;
}

}  // namespace
}  // namespace usertest

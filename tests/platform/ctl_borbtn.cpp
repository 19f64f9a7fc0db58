// "BorBtn": faces given with BBM_SETBITS switching with press, focus and
// enabling; the bitmaps staying the caller's; faces from the creating
// module; standard faces; notification.
#include "ctl_support.h"

namespace ctltest {
namespace {

// Drives BUTTON_CLASS windows with simulated input and judges them by single pixels, colour counts
// and the WM_COMMANDs their parent receives. Most tests use three plain bitmaps, red for normal,
// green for pressed and blue for focused, so one pixel tells which face is showing. The fixture
// creates them, graphButton() passes them to a new button, and the fixture deletes them after the
// base teardown. The last two tests let the button find or draw its own faces instead.
const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// Returns a bitmap filled with one colour, which the caller must delete. It is deselected before
// returning because a bitmap fits into only one memory DC at a time.
HBITMAP solid(int w, int h, COLORREF c) {
    HBITMAP b = CreateBitmap(w, h, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, b);
    RECT rc{0, 0, int16_t(w), int16_t(h)};
    HBRUSH br = CreateSolidBrush(c);
    FillRect(dc, &rc, br);
    // The brush was passed to FillRect() and not selected, so it can go at once.
    DeleteObject(br);
    SelectObject(dc, old);
    DeleteDC(dc);
    return b;
}

// Reads through a temporary DC, so the bitmap must not be selected anywhere else at the time.
COLORREF bitmapPixel(HBITMAP b, int x, int y) {
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, b);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

class BorBtn : public ControlTest {
protected:
    // The order is fixed by BBM_SETBITS: normal, pressed, focused.
    HBITMAP faces[3] = {};
    std::vector<std::string> commands;
    void SetUp() override {
        ControlTest::SetUp();
        faces[0] = solid(63, 39, kRed);
        faces[1] = solid(63, 39, kGreen);
        faces[2] = solid(63, 39, kBlue);
        rec.behave["parent"] = [this](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
            // Recorded as "id hwnd code": the id is in wParam, the window in the low word of
            // lParam and the code in the high word.
            if (msg == WM_COMMAND)
                commands.push_back(std::to_string(wp) + " " + std::to_string(LOWORD(lp)) + " " +
                                   std::to_string(HIWORD(lp)));
            return std::nullopt;
        };
    }
    void TearDown() override {
        ControlTest::TearDown();
        for (HBITMAP b : faces) DeleteObject(b);
    }
    HWND graphButton(int id) {
        HWND b = CreateWindow(BUTTON_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 20, 20, 64, 40, parent,
                              static_cast<HMENU>(id), 0, nullptr);
        // The message carries the address of the three handles. The button is one pixel larger
        // each way than the 63 by 39 faces.
        SendMessage(b, BBM_SETBITS, 0, reinterpret_cast<LPARAM>(faces));
        W16PumpMessages();
        return b;
    }
};

TEST_F(BorBtn, FacesFollowPressFocusAndEnabling) {
    HWND b = graphButton(521);
    EXPECT_EQ(at(b, 30, 20), kRed);
    SetFocus(b);
    EXPECT_EQ(at(b, 30, 20), kBlue);
    press(b, 30, 20);
    // Pressed takes precedence over focused, so green hides blue while the button is held with the
    // pointer inside.
    EXPECT_EQ(at(b, 30, 20), kGreen);
    moveTo(b, 100, 20);  // held outside: not pressed, still focused
    EXPECT_EQ(at(b, 30, 20), kBlue);
    moveTo(b, 30, 20);
    EXPECT_EQ(at(b, 30, 20), kGreen);
    release(b, 30, 20);
    EXPECT_EQ(at(b, 30, 20), kBlue);
    // The whole press, leave, return and release gives one command.
    EXPECT_EQ(commands, (std::vector<std::string>{"521 " + std::to_string(b) + " 0"}));
    SetFocus(parent);
    EXPECT_EQ(at(b, 30, 20), kRed);

    // Disabled: the normal face engraved in grey, clearly not the face.
    EnableWindow(b, FALSE);
    W16PumpMessages();
    // The rim is two pixels thick: the outer ring of the 63 by 39 face has 2 * 63 + 2 * 37 = 200
    // pixels and the next ring 2 * 61 + 2 * 35 = 192, together 392.
    EXPECT_EQ(count(b, kRed), 2 * 63 + 2 * 37 + 2 * 61 + 2 * 35);  // only the face's own rim
    EXPECT_EQ(at(b, 30, 20), GetSysColor(COLOR_BTNSHADOW));
    click(b, 30, 20);
    EXPECT_EQ(commands.size(), 1u);
    EnableWindow(b, TRUE);
    W16PumpMessages();
    EXPECT_EQ(at(b, 30, 20), kRed);
}

TEST_F(BorBtn, KeepsNoBitmapsOfTheCaller) {
    // Taken after SetUp() has made the three faces, so copies made by the button would show as a
    // difference.
    const int before = W16ObjectCount(W16_OBJ_BITMAP);
    HWND b = graphButton(505);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_BITMAP), before);
    // New faces replace the old without freeing them.
    HBITMAP other[3] = {faces[1], faces[1], faces[1]};
    // All three slots are green, so the button shows green although it is neither pressed nor
    // focused.
    SendMessage(b, BBM_SETBITS, 0, reinterpret_cast<LPARAM>(other));
    W16PumpMessages();
    EXPECT_EQ(at(b, 30, 20), kGreen);
    DestroyWindow(b);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_BITMAP), before);
    for (HBITMAP f : faces) {
        BITMAP bm{};
        // GetObject() succeeds only for a live bitmap, so this shows that the faces survived both
        // the replacement and the window's destruction.
        EXPECT_EQ(GetObject(f, sizeof bm, &bm), int(sizeof bm));
        EXPECT_EQ(bm.bmWidth, 63);
    }
    EXPECT_EQ(bitmapPixel(faces[0], 0, 0), kRed);
}

TEST_F(BorBtn, SpaceClicksAndDefaultStyleFrames) {
    HWND b = graphButton(513);
    SetFocus(b);
    key(VK_SPACE);
    EXPECT_EQ(commands.size(), 1u);
    SetFocus(parent);
    EXPECT_EQ(at(b, 0, 0), kRed);
    SetWindowLong(b, GWL_STYLE, GetWindowLong(b, GWL_STYLE) | BS_DEFPUSHBUTTON);
    // The style change is followed by an explicit invalidation so that the new frame gets painted.
    InvalidateRect(b, nullptr, FALSE);
    W16PumpMessages();
    EXPECT_EQ(at(b, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(at(b, 30, 20), kRed);
}

TEST_F(BorBtn, FacesFromTheCreatingModule) {
    HINSTANCE inst = GetModuleHandle("W16TESTS");
    // The button has id 50, and its faces are found at id + 1000 for normal and id + 3000 for
    // pressed.
    HBITMAP normal = LoadBitmap(inst, MAKEINTRESOURCE(1050));
    HBITMAP pressed = LoadBitmap(inst, MAKEINTRESOURCE(3050));
    ASSERT_NE(normal, 0);
    ASSERT_NE(pressed, 0);
    const COLORREF n = bitmapPixel(normal, 1, 0), p = bitmapPixel(pressed, 1, 0);
    DeleteObject(normal);
    DeleteObject(pressed);
    // If both pictures had the same colour here, the pixel checks below could not tell them apart.
    ASSERT_NE(n, p);
    const int before = W16ObjectCount(W16_OBJ_BITMAP);
    HWND b = CreateWindow(BUTTON_CLASS, "&Pick", WS_CHILD | WS_VISIBLE, 20, 20, 64, 40, parent,
                          static_cast<HMENU>(50), inst, nullptr);
    // Creating the window loads two bitmaps, which the button owns and frees when it is destroyed.
    EXPECT_EQ(W16ObjectCount(W16_OBJ_BITMAP), before + 2);
    W16PumpMessages();
    EXPECT_EQ(at(b, 1, 0), n);
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(at(b, 1, 0), p);
    DestroyWindow(b);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_BITMAP), before);  // its own faces go with it
}

TEST_F(BorBtn, StandardFacesAndCaptionFaces) {
    struct Case {
        int id;
        const char* text;
        COLORREF mark;  // a colour of the face's picture (0: none expected)
    } cases[] = {
        {IDOK, "OK", RGB(0, 128, 0)},
        {IDCANCEL, "Cancel", RGB(192, 0, 0)},
        {IDHELP, "&Help", RGB(0, 0, 255)},
        {104, "&High", 0},
    };
    for (const Case& c : cases) {
        HWND b = CreateWindow(BUTTON_CLASS, c.text, WS_CHILD | WS_VISIBLE, 20, 20, 90, 32, parent,
                              static_cast<HMENU>(c.id), 0, nullptr);
        W16PumpMessages();
        // Where no picture is expected, the green and red marks are counted together and the sum
        // must be 0.
        const int marks = count(b, c.mark ? c.mark : RGB(0, 128, 0)) + (c.mark ? 0 : count(b, RGB(192, 0, 0)));
        if (c.mark) {
            EXPECT_GT(marks, 5) << c.text;
        } else {
            EXPECT_EQ(marks, 0) << c.text;
        }
        EXPECT_EQ(at(b, 2, 2), GetSysColor(COLOR_BTNHIGHLIGHT)) << c.text;  // a raised face
        // A one-pixel frame around 90 by 32 has 2 * 90 + 2 * 30 = 240 pixels, so a higher count
        // means caption pixels are there too.
        EXPECT_GT(count(b, GetSysColor(COLOR_BTNTEXT)), 2 * 90 + 2 * 30) << c.text;  // frame and caption
        EnableWindow(b, FALSE);
        W16PumpMessages();
        // The picture must lose its own colour when disabled, not just the caption.
        if (c.mark) {
            EXPECT_EQ(count(b, c.mark), 0) << c.text;
        }
        EXPECT_GT(count(b, GetSysColor(COLOR_GRAYTEXT)), 5) << c.text;
        DestroyWindow(b);
    }
}

}  // namespace
}  // namespace ctltest

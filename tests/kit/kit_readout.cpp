// The digit readout of the kit, seen through a scaler with GKS_READOUT:
// which drum each of the ten cells shows for a formatted value.
#include <cstdint>
#include <string>

#include "gkscaler.h"
#include "kit_support.h"

using namespace kittest;

namespace {

class KitReadout : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        HINSTANCE lib = kitModule("GKSCALER");
        ASSERT_NE(lib, 0);
        for (int c = 0; c < GK_GLYPH_COUNT; ++c) {
            HBITMAP b = LoadBitmap(lib, MAKEINTRESOURCE(GK_GLYPH_FIRST + c));
            ASSERT_NE(b, 0) << c;
            glyphs[c] = bitmapPixels(b);
            DeleteObject(b);
        }
    }

    // The cells as characters: digits, '_' blank, 'e', '-', '+', '.', and
    // '?' for a cell that matches no drum.
    std::string cells(HWND s) {
        RECT rc;
        GetClientRect(s, &rc);
        std::string out;
        for (int i = 0; i < GK_READOUT_CELLS; ++i) {
            auto seen = pixels(s, rc.right - 120 + GK_GLYPH_WIDTH * i, 5, GK_GLYPH_WIDTH,
                               GK_GLYPH_HEIGHT);
            char ch = '?';
            for (int c = 0; c < GK_GLYPH_COUNT; ++c)
                if (seen == glyphs[c]) ch = "0123456789_e-+."[c];
            out += ch;
        }
        return out;
    }

    std::vector<COLORREF> glyphs[GK_GLYPH_COUNT];
};

TEST_F(KitReadout, CharactersPickTheirDrumsRightAligned) {
    HWND f = scaler(GKS_FLOAT | GKS_READOUT, 287, 60);
    sendDouble(f, GKM_SETMAX, 1e300, 1);
    sendDouble(f, GKM_SETMIN, -1e300, 1);
    struct Case {
        double value;
        const char* shown;
    } cases[] = {
        {100, "_______100"},          // "%10G": seven spaces, then the digits
        {1.5e7, "___1.5e+07"},        // point, e and plus have drums of their own
        {-0.25, "_____-0.25"},
        {-1.23456e-100, "23456e-100"},  // "-1.23456E-100" is 13 long: its last ten
    };
    for (const Case& c : cases) {
        sendDouble(f, GKM_SETVALUE, c.value);
        W16PumpMessages();
        EXPECT_EQ(cells(f), c.shown) << c.value;
    }
}

TEST_F(KitReadout, IntegerModeShowsTheLastTenCharacters) {
    HWND s = scaler(GKS_READOUT, 287, 60);
    SendMessage(s, GKM_SETMIN, 0, INT32_MIN);
    SendMessage(s, GKM_SETVALUE, 0, INT32_MIN);
    W16PumpMessages();
    EXPECT_EQ(cells(s), "2147483648");  // "-2147483648" loses its minus
    SendMessage(s, GKM_SETVALUE, 0, -42);
    EXPECT_EQ(cells(s), "_______-42");
}

TEST_F(KitReadout, FullPaintRedrawsTheReadout) {
    HWND s = scaler(GKS_READOUT, 287, 60);
    SendMessage(s, GKM_SETVALUE, 1, 77);  // stored without redraw
    EXPECT_EQ(cells(s), "_________0");
    InvalidateRect(s, nullptr, TRUE);
    UpdateWindow(s);
    EXPECT_EQ(cells(s), "________77");
}

TEST_F(KitReadout, ScalerWithoutReadoutStyleDrawsNoDrums) {
    HWND s = scaler(0, 287, 60);
    SendMessage(s, GKM_SETVALUE, 0, 55);
    EXPECT_EQ(cells(s), "??????????");
}

}  // namespace

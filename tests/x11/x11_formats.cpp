// The X11 backend's conversions, without a server: pixels to visual
// formats, keys to virtual keys and characters, titles (code page 1252) to UTF-8/Latin-1.
#include "x11_support.h"

#include <X11/keysym.h>

#include <cstdlib>

namespace x11test {
namespace {

using w16::PixelFormat;

// One source pixel and the bytes it must become, listed in memory order; the length of bytes is
// also the pixel size.
struct FormatCase {
    const char* name;
    PixelFormat format;
    uint32_t pixel;                 // 0x00RRGGBB in
    std::vector<uint8_t> bytes;     // stored bytes out
};

TEST(X11Formats, PixelsArePackedAsTheVisualWantsThem) {
    // The default format is the base, and the next three each change one thing: the channel masks,
    // the byte order or the fill bits.
    PixelFormat native;
    PixelFormat bgr;
    bgr.red = 0x0000FF;
    bgr.blue = 0xFF0000;
    PixelFormat msb = native;
    msb.msbFirst = true;
    PixelFormat alpha = native;
    alpha.fill = 0xFF000000;
    // For 0xFF8000 the fields combine to (31 << 11) | (32 << 5) = 0xFC00, stored as 00 FC with the
    // low byte first and FC 00 with the high byte first.
    PixelFormat rgb565{16, false, 0xF800, 0x07E0, 0x001F, 0};
    PixelFormat rgb565msb{16, true, 0xF800, 0x07E0, 0x001F, 0};
    PixelFormat packed24{24, true, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    const FormatCase cases[] = {
        {"native", native, 0x123456, {0x56, 0x34, 0x12, 0x00}},
        {"blue and red swapped", bgr, 0x123456, {0x12, 0x34, 0x56, 0x00}},
        {"big-endian server", msb, 0x123456, {0x00, 0x12, 0x34, 0x56}},
        {"opaque alpha", alpha, 0x123456, {0x56, 0x34, 0x12, 0xFF}},
        // 5-6-5: 0xFF8000 → r 31, g 32 (0x80*63/255 rounds to 32), b 0.
        {"16-bit", rgb565, 0xFF8000, {0x00, 0xFC}},
        {"16-bit big-endian", rgb565msb, 0xFF8000, {0xFC, 0x00}},
        {"24-bit packed", packed24, 0xABCDEF, {0xAB, 0xCD, 0xEF}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Two pixels are packed so that the step from one to the next is tested too, which matters
        // most for the 3-byte format.
        uint32_t src[2] = {c.pixel, 0xFFFFFF};
        // Prefilled with 0xEE, a value none of the cases expects, so a byte that packPixels skips
        // shows up as a mismatch.
        std::vector<uint8_t> out(c.bytes.size() * 2, 0xEE);
        w16::packPixels(src, 2, c.format, out.data());
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<long>(c.bytes.size())), c.bytes);
        // The second pixel starts right after the first and is white.
        uint32_t v = 0;
        size_t n = c.bytes.size();
        // Rebuilds the second pixel's value from its stored bytes. With three bytes the shifts are
        // 16, 8, 0 when the high byte comes first, and 0, 8, 16 otherwise.
        for (size_t k = 0; k < n; ++k)
            v |= static_cast<uint32_t>(out[n + k]) << (c.format.msbFirst ? 8 * (n - 1 - k) : 8 * k);
        // White must come back without the fill bits, and 16-bit 0xFFFF must widen to full 8-bit
        // channels.
        EXPECT_EQ(w16::unpackPixel(v, c.format), 0xFFFFFFu);
    }
    EXPECT_TRUE(w16::isNativeFormat(native));
    EXPECT_FALSE(w16::isNativeFormat(bgr));
}

// A key gives either a virtual key or a character, so at most one of vk and ch is non-zero in a
// case. Both are zero where the key yields nothing by itself.
struct KeyCase {
    const char* name;
    unsigned long ks0, ksMod;  // unshifted keysym, keysym with modifiers
    bool shift, ctrl;
    int vk;
    int ch;
};

TEST(X11Formats, KeysBecomeVirtualKeysOrCharacters) {
    // The pair of keysyms decides the outcome: 1 with '!' fits a US keyboard and stays the key
    // '1', while 7 with '/' does not and becomes the character. Characters are code page 1252
    // values, hence 0x80 for the euro sign.
    const KeyCase cases[] = {
        {"letter", XK_a, XK_a, false, false, 'A', 0},
        {"shifted letter", XK_a, XK_A, true, false, 'A', 0},
        {"letter under Caps Lock", XK_a, XK_A, false, false, 'A', 0},
        {"ctrl letter", XK_c, XK_c, false, true, 'C', 0},
        {"digit", XK_1, XK_1, false, false, '1', 0},
        {"US shifted digit", XK_1, XK_exclam, true, false, '1', 0},
        {"punctuation", XK_minus, XK_minus, false, false, VK_OEM_MINUS, 0},
        // Other layouts: the character the user typed, not the US one.
        {"shifted digit elsewhere", XK_7, XK_slash, true, false, 0, '/'},
        {"AltGr on a letter", XK_q, XK_at, false, false, 0, '@'},
        {"letter not on US keys", XK_adiaeresis, XK_adiaeresis, false, false, 0, 0xE4},
        {"euro sign", XK_e, XK_EuroSign, false, false, 0, 0x80},
        {"ctrl digit is a key", XK_1, XK_1, false, true, '1', 0},
        {"keypad with Num Lock", XK_KP_End, XK_KP_1, false, false, VK_NUMPAD1, 0},
        {"keypad without Num Lock", XK_KP_End, XK_KP_End, false, false, VK_END, 0},
        {"keypad comma", XK_KP_Delete, XK_KP_Separator, false, false, 0, ','},
        {"function key", XK_F5, XK_F5, false, false, VK_F5, 0},
        {"return", XK_Return, XK_Return, false, false, VK_RETURN, 0},
        {"arrow", XK_Left, XK_Left, false, false, VK_LEFT, 0},
        {"space", XK_space, XK_space, false, false, VK_SPACE, 0},
        {"shift", XK_Shift_L, XK_Shift_L, false, false, VK_SHIFT, 0},
        {"AltGr itself", XK_ISO_Level3_Shift, XK_ISO_Level3_Shift, false, false, 0, 0},
        {"dead key", XK_dead_acute, XK_dead_acute, false, false, 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        w16::KeyOutcome o = w16::keyOutcome(c.ks0, c.ksMod, c.shift, c.ctrl);
        EXPECT_EQ(o.vk, c.vk);
        EXPECT_EQ(o.ch, c.ch);
    }
}

TEST(X11Formats, TitlesAreConvertedFromCodePage1252) {
    // The literal is split after \xDF because a hex escape would otherwise take the following 'e'
    // as another digit.
    const char title[] = "Gr\xFC\xDF" "e \x80 \x93x\x94";
    EXPECT_EQ(w16::cp1252ToUtf8(title), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D");
    // Latin-1 has neither the euro sign nor curly quotes, so each of them becomes one '?'.
    EXPECT_EQ(w16::cp1252ToLatin1(title), "Gr\xFC\xDF" "e ? ?x?");
    // EF BF BD is U+FFFD, the replacement character.
    EXPECT_EQ(w16::cp1252ToUtf8("\x81"), "\xEF\xBF\xBD");  // unassigned
}

// Without a display there is no backend: USER then falls back to headless.
TEST(X11Open, NoDisplayMeansNoBackend) {
    // Copied into a string because setenv may invalidate the pointer getenv returned. An unset
    // DISPLAY is saved as empty, and is unset again below.
    std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", ":9999", 1);
    EXPECT_EQ(w16::createX11Backend(), nullptr);
    if (saved.empty()) unsetenv("DISPLAY");
    else setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace x11test

// Fonts: creation, the face mapper, metrics and extents, scaling with the
// mapping and the device resolution, enumeration and AddFontResource.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/font.h"
#include "pixels.h"

namespace {

using w16test::TinyDC;

// Selects a font made from a LOGFONT for the life of the object.
class Font {
public:
    // Creates the font and selects it at once. A negative height asks for a character (em) size, a
    // positive one for a cell height, and 0 for the default size. The DC must outlive the object,
    // because the destructor selects the old font back into it.
    Font(HDC dc, const char* face, int height, int weight = FW_NORMAL, bool italic = false,
         BYTE pitchFamily = 0, int width = 0, int escapement = 0)
        : dc_(dc) {
        font_ = CreateFont(height, width, escapement, 0, weight, italic, 0, 0, DEFAULT_CHARSET,
                           OUT_CHARACTER_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, pitchFamily,
                           face);
        old_ = SelectObject(dc, font_);
    }
    // Restores whatever was selected before this object, so several of these on one DC must end in
    // the reverse order of their creation. The tests do this with inner scopes.
    ~Font() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
    HFONT handle() const { return font_; }
    // Asks the DC and not font_, so the answer describes this font only while it is still the
    // selected one. The same holds for realFamily() and file().
    TEXTMETRIC metrics() const {
        TEXTMETRIC tm{};
        EXPECT_TRUE(GetTextMetrics(dc_, &tm));
        return tm;
    }
    // The family of the font file in use, which can differ from the face name asked for: "Arial"
    // gives "Liberation Sans". GetTextFace reports the asked name instead.
    std::string realFamily() const { return w16::dcFontFace(*w16::dcFromHandle(dc_)).file().family; }
    std::string file() const { return w16::dcFontFace(*w16::dcFromHandle(dc_)).file().path; }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

// GetTextExtent packs its result into one value, the width in the low word and the height in the
// high word.
int extentWidth(HDC dc, const char* s) { return LOWORD(GetTextExtent(dc, s, (int)std::strlen(s))); }

TEST(GdiFontObject, CreateFontKeepsTheDescriptionForGetObject) {
    HFONT f = CreateFont(-13, 0, 900, 900, FW_BOLD, 1, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                         0x11, PROOF_QUALITY, 0, "Times New Roman");
    ASSERT_NE(f, 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_FONT), 1);
    LOGFONT lf{};
    // On success GetObject returns the number of bytes it copied.
    ASSERT_EQ(GetObject(f, sizeof lf, &lf), (int)sizeof lf);
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfOrientation, 900);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfClipPrecision, 0x11);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    HFONT g = CreateFontIndirect(&lf);
    LOGFONT lf2{};
    GetObject(g, sizeof lf2, &lf2);
    // Compares the whole structure, including the bytes after the end of the face name, so a
    // description must survive the trip through a second font unchanged to the last byte.
    EXPECT_EQ(std::memcmp(&lf, &lf2, sizeof lf), 0);
    DeleteObject(g);
    DeleteObject(f);
    EXPECT_EQ(CreateFontIndirect(nullptr), 0);
}

TEST(GdiFontMetrics, CellAddsUpAndHeightsMeanCellOrCharacter) {
    TinyDC t(8, 8);
    // Both signs, from tiny to large. For -13 the cell height less the internal leading must be
    // 13, while for 13 the cell height itself must be 13.
    for (int h : {-6, -8, -11, -13, -16, -24, -37, -72, 8, 10, 13, 16, 20, 33, 80}) {
        SCOPED_TRACE(h);
        Font f(t.dc(), "Arial", h);
        TEXTMETRIC tm = f.metrics();
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        if (h < 0) EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -h);  // the em size
        else EXPECT_EQ(tm.tmHeight, h);
        EXPECT_GE(tm.tmInternalLeading, 0);
        EXPECT_GT(tm.tmAscent, tm.tmDescent);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        // The height of an extent is that of the cell, whatever letters the string holds.
        EXPECT_EQ(HIWORD(GetTextExtent(t.dc(), "Xg", 2)), tm.tmHeight);
    }
}

TEST(GdiFontMapper, PlatformFacesMapOntoMetricCompatibleFamilies) {
    // The pitch and family byte gives the mapper a hint when the face name is empty or unknown:
    // "Unknown Typewriter" with FF_MODERN becomes the monospaced family, while an unknown name
    // without a hint becomes the sans serif one.
    struct Case {
        const char* face;
        BYTE pitchFamily;
        const char* family;
    } cases[] = {
        {"Arial", 0, "Liberation Sans"},
        {"helvetica", 0, "Liberation Sans"},
        {"MS Sans Serif", 0, "Liberation Sans"},
        {"System", 0, "Liberation Sans"},
        {"Times New Roman", 0, "Liberation Serif"},
        {"Times", 0, "Liberation Serif"},
        {"MS Serif", 0, "Liberation Serif"},
        {"Courier New", 0, "Liberation Mono"},
        {"Courier", 0, "Liberation Mono"},
        {"Fixedsys", 0, "Liberation Mono"},
        {"Terminal", 0, "Liberation Mono"},
        {"No Such Face Anywhere", 0, "Liberation Sans"},
        {"", 0, "Liberation Sans"},
        {"", FF_ROMAN | VARIABLE_PITCH, "Liberation Serif"},
        {"", FIXED_PITCH, "Liberation Mono"},
        {"Unknown Typewriter", FF_MODERN, "Liberation Mono"},
        {"DejaVu Sans", 0, "DejaVu Sans"},  // installed families are taken as they are
    };
    TinyDC t(8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        Font f(t.dc(), c.face, -16, FW_NORMAL, false, c.pitchFamily);
        EXPECT_EQ(f.realFamily(), c.family);
        char name[LF_FACESIZE] = {};
        int n = GetTextFace(t.dc(), sizeof name, name);
        // The face asked for is what GetTextFace reports; without one, the real family.
        EXPECT_STREQ(name, *c.face ? c.face : c.family);
        // The returned length leaves out the terminating zero.
        EXPECT_EQ(n, (int)std::strlen(name));
    }
}

TEST(GdiFontMapper, WeightAndItalicPickTheStyledFiles) {
    TinyDC t(8, 8);
    // Set in the first block and compared in the second. Each block ends its Font, so the next one
    // starts again from the DC's earlier font.
    int normalWidth;
    {
        Font f(t.dc(), "Arial", -16);
        normalWidth = extentWidth(t.dc(), "Weight and slant");
        EXPECT_EQ(f.metrics().tmWeight, FW_NORMAL);
        EXPECT_EQ(f.metrics().tmItalic, 0);
    }
    {
        Font f(t.dc(), "Arial", -16, FW_BOLD);
        // Recognises the style by the file's name, so this relies on the installed fonts having
        // "Bold" in their file names.
        EXPECT_NE(f.file().find("Bold"), std::string::npos) << f.file();
        EXPECT_EQ(f.metrics().tmWeight, FW_BOLD);
        EXPECT_GT(extentWidth(t.dc(), "Weight and slant"), normalWidth);
    }
    {
        // FW_SEMIBOLD is 600, the lowest weight here that is expected to pick a bold file.
        Font f(t.dc(), "Times New Roman", -16, FW_SEMIBOLD, true);
        EXPECT_NE(f.file().find("BoldItalic"), std::string::npos) << f.file();
        EXPECT_EQ(f.metrics().tmItalic, 1);
    }
    {
        Font f(t.dc(), "Arial", -16, FW_MEDIUM);  // below 600 stays regular
        EXPECT_EQ(f.file().find("Bold"), std::string::npos) << f.file();
    }
}

TEST(GdiFontMetrics, PitchBitIsSetForVariablePitchFonts) {
    TinyDC t(8, 8);
    // GetCharWidth writes one int for each code from first to last, so a range of one character
    // needs an array of one.
    int wi[1], ww[1];
    {
        Font f(t.dc(), "Arial", -16);
        TEXTMETRIC tm = f.metrics();
        EXPECT_EQ(tm.tmPitchAndFamily & 1, 1);  // set = NOT fixed
        // The high four bits hold the family and the low bits the pitch, so the two are masked
        // apart.
        EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_SWISS);
        EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
        EXPECT_EQ(tm.tmFirstChar, 32);
        EXPECT_EQ(tm.tmLastChar, 255);
        EXPECT_EQ(tm.tmBreakChar, 32);
        GetCharWidth(t.dc(), 'i', 'i', wi);
        GetCharWidth(t.dc(), 'W', 'W', ww);
        EXPECT_LT(wi[0], ww[0]);
    }
    for (const char* face : {"Courier New", "Fixedsys"}) {
        SCOPED_TRACE(face);
        Font f(t.dc(), face, 16);
        TEXTMETRIC tm = f.metrics();
        EXPECT_EQ(tm.tmPitchAndFamily & 1, 0);
        EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_MODERN);
        GetCharWidth(t.dc(), 'i', 'i', wi);
        GetCharWidth(t.dc(), 'W', 'W', ww);
        // The narrowest and the widest letter agree in a fixed pitch font, and both equal the
        // average width.
        EXPECT_EQ(wi[0], ww[0]);
        EXPECT_EQ(wi[0], tm.tmAveCharWidth);
        EXPECT_EQ(extentWidth(t.dc(), "iiiii"), 5 * tm.tmAveCharWidth);
    }
    {
        Font f(t.dc(), "Times New Roman", -16);
        EXPECT_EQ(f.metrics().tmPitchAndFamily & 0xF0, FF_ROMAN);
    }
}

TEST(GdiFontMetrics, StockFontsHaveTheirSizes) {
    TinyDC t(8, 8);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(t.dc(), &tm));  // a new DC holds the system font
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    char name[LF_FACESIZE];
    GetTextFace(t.dc(), sizeof name, name);
    EXPECT_STREQ(name, "System");
    // The pitch bit is clear for this one, marking it as fixed pitch. The system font is selected
    // back before the DC goes.
    HGDIOBJ old = SelectObject(t.dc(), GetStockObject(SYSTEM_FIXED_FONT));
    GetTextMetrics(t.dc(), &tm);
    EXPECT_EQ(tm.tmPitchAndFamily & 1, 0);
    SelectObject(t.dc(), old);
}

TEST(GdiFontMetrics, ExtentsGrowWithTheTextAndMatchCharWidths) {
    TinyDC t(8, 8);
    Font f(t.dc(), "Arial", -14);
    const char* s = "Plot 12.5%";
    int prev = 0;
    for (int n = 1; n <= (int)std::strlen(s); ++n) {
        int w = LOWORD(GetTextExtent(t.dc(), s, n));
        // Not strictly greater, because the rule tested is only that a longer prefix is never
        // narrower.
        EXPECT_GE(w, prev);
        prev = w;
    }
    EXPECT_GT(prev, 0);
    int sum = 0;
    for (const char* p = s; *p; ++p) {
        int w = 0;
        ASSERT_TRUE(GetCharWidth(t.dc(), (BYTE)*p, (BYTE)*p, &w));
        sum += w;
    }
    // The extent is the plain sum of the character widths, so no kerning between neighbours is
    // applied.
    EXPECT_EQ(sum, prev);
    EXPECT_EQ(LOWORD(GetTextExtent(t.dc(), s, 0)), 0);
    SIZE sz{};
    ASSERT_TRUE(GetTextExtentPoint(t.dc(), s, (int)std::strlen(s), &sz));
    EXPECT_EQ(sz.cx, prev);
    EXPECT_EQ(sz.cy, f.metrics().tmHeight);

    SetTextCharacterExtra(t.dc(), 3);
    // The extra space is added after every character, the last one included: ten characters at 3
    // units make the text 30 wider.
    EXPECT_EQ(extentWidth(t.dc(), s), prev + 3 * (int)std::strlen(s));
    SetTextCharacterExtra(t.dc(), 0);

    // Large enough for the full range 0 to 255 asked for last. Of the two refused ranges, the
    // first runs backwards and the second ends at 256, one past the last code.
    int widths[256];
    EXPECT_FALSE(GetCharWidth(t.dc(), 'b', 'a', widths));
    EXPECT_FALSE(GetCharWidth(t.dc(), 250, 256, widths));
    EXPECT_TRUE(GetCharWidth(t.dc(), 0, 255, widths));
}

TEST(GdiFontMetrics, WidthScalesTheFaceHorizontally) {
    TinyDC t(8, 8);
    int natural, naturalAve, height;
    {
        Font f(t.dc(), "Arial", -20);
        naturalAve = f.metrics().tmAveCharWidth;
        height = f.metrics().tmHeight;
        natural = extentWidth(t.dc(), "Stretched text");
    }
    // Asks for twice the average width measured above at the same height, so only the horizontal
    // scale may change.
    Font f(t.dc(), "Arial", -20, FW_NORMAL, false, 0, 2 * naturalAve);
    TEXTMETRIC tm = f.metrics();
    EXPECT_EQ(tm.tmAveCharWidth, 2 * naturalAve);
    EXPECT_EQ(tm.tmHeight, height);
    int wide = extentWidth(t.dc(), "Stretched text");
    // The text need not be exactly twice as wide; a tenth of its natural width is allowed either
    // way.
    EXPECT_NEAR(wide, 2 * natural, natural / 10);
}

TEST(GdiFontMetrics, DefaultHeightIsTwelvePointsOnTheDevice) {
    TinyDC t(8, 8);
    {
        Font f(t.dc(), "Arial", 0);
        TEXTMETRIC tm = f.metrics();
        // 12 points of 1/72 inch at 96 pixels per inch are 12 × 96 / 72 = 16 pixels.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);
    }
    // A printer-like resolution: fonts asked for in points grow with it.
    w16::DC* d = w16::dcFromHandle(t.dc());
    // Changed only after the first Font has gone, so that the fonts below are selected under the
    // new resolution. The default size is then 12 × 300 / 72 = 50 pixels.
    d->logPixelsX = d->logPixelsY = 300;
    {
        Font f(t.dc(), "Arial", 0);
        TEXTMETRIC tm = f.metrics();
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 50);
        EXPECT_EQ(int(tm.tmDigitizedAspectY), 300);  // packed: copy, no reference
    }
    {
        // 10 points at this resolution are 41.67 pixels, which MulDiv rounds to 42.
        Font f(t.dc(), "Arial", -MulDiv(10, 300, 72));
        TEXTMETRIC tm = f.metrics();
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 42);
    }
}

TEST(GdiFontMetrics, HeightsAreLogicalUnits) {
    TinyDC t(8, 8);
    TEXTMETRIC plain;
    int plainWidth;
    {
        // The reference is an em of 30 units at one pixel per unit, the same device size that an
        // em of 10 reaches below under the threefold mapping.
        Font f(t.dc(), "Arial", -30);
        plain = f.metrics();
        plainWidth = extentWidth(t.dc(), "Scaled");
    }
    // Three device pixels per logical unit: the font is drawn three times
    // as large, and its metrics in logical units stay (nearly) the same.
    SetMapMode(t.dc(), MM_ANISOTROPIC);
    SetWindowExt(t.dc(), 1, 1);
    SetViewportExt(t.dc(), 3, 3);
    Font f(t.dc(), "Arial", -10);
    // An em of 10 logical units times 3 pixels per unit.
    EXPECT_EQ(w16::dcFontFace(*w16::dcFromHandle(t.dc())).emPixels, 30);
    TEXTMETRIC tm = f.metrics();
    // Both fonts are 30 pixels on the device, so dividing the plain figures by 3 gives logical
    // units. The height must match exactly, the text width to within one unit.
    EXPECT_EQ(tm.tmHeight, plain.tmHeight / 3);
    EXPECT_NEAR(extentWidth(t.dc(), "Scaled"), plainWidth / 3, 1);
    SetMapMode(t.dc(), MM_TEXT);
}

TEST(GdiFontMetrics, SizedFacesAreSharedNotReloaded) {
    TinyDC t(8, 8);
    HFONT a = CreateFont(-15, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HFONT b = CreateFont(-15, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helvetica");
    HGDIOBJ old = SelectObject(t.dc(), a);
    w16::FontFace* fa = &w16::dcFontFace(*w16::dcFromHandle(t.dc()));
    SelectObject(t.dc(), b);
    w16::FontFace* fb = &w16::dcFontFace(*w16::dcFromHandle(t.dc()));
    // Compares addresses, not contents. "Arial" and "Helvetica" map onto the same family, and with
    // equal size and weight the two font handles must end at one shared face object.
    EXPECT_EQ(fa, fb);
    // Neither new font may be selected any longer when both are deleted.
    SelectObject(t.dc(), old);
    DeleteObject(a);
    DeleteObject(b);
}

// What the callback below gathers. The three vectors grow together, so one index refers to the
// same enumerated font in each.
struct Enumerated {
    std::vector<std::string> faces;
    std::vector<LOGFONT> fonts;
    std::vector<int> types;
    // So large by default that the enumeration runs to its end.
    int stopAfter = 1 << 30;
};

// The LPARAM carries a pointer to the test's Enumerated. The name and the LOGFONT are copied, so
// the test can look at them after the enumeration is over. A return of 0 stops it: with stopAfter
// at 1, the first call already answers 0.
int CALLBACK collect(const LOGFONT* lf, const TEXTMETRIC* tm, int type, LPARAM data) {
    auto* e = reinterpret_cast<Enumerated*>(data);
    e->faces.push_back(lf->lfFaceName);
    e->fonts.push_back(*lf);
    e->types.push_back(type);
    EXPECT_EQ(tm->tmHeight, lf->lfHeight);
    EXPECT_GT(tm->tmHeight, 0);
    return (int)e->faces.size() < e->stopAfter;
}

TEST(GdiFontEnum, ListsScalableFamiliesAndTheExpectedNames) {
    TinyDC t(8, 8);
    Enumerated e;
    // EnumFontFamilies returns what the last callback returned, so a full run gives a nonzero
    // value and a stopped one gives 0.
    EXPECT_NE(EnumFontFamilies(t.dc(), nullptr, collect, reinterpret_cast<LPARAM>(&e)), 0);
    auto has = [&](const char* n) {
        return std::find(e.faces.begin(), e.faces.end(), std::string(n)) != e.faces.end();
    };
    for (const char* n : {"Arial", "Times New Roman", "Courier New", "Liberation Sans",
                          "Liberation Serif", "Liberation Mono", "DejaVu Sans"})
        EXPECT_TRUE(has(n)) << n;
    for (int type : e.types) EXPECT_EQ(type, TRUETYPE_FONTTYPE);
    auto it = std::find(e.faces.begin(), e.faces.end(), std::string("Courier New"));
    ASSERT_NE(it, e.faces.end());
    // The iterator's position in faces also finds the matching LOGFONT. The two low bits of its
    // pitch and family byte hold the pitch.
    EXPECT_EQ(e.fonts[it - e.faces.begin()].lfPitchAndFamily & 3, FIXED_PITCH);

    Enumerated first;
    first.stopAfter = 1;
    EXPECT_EQ(EnumFontFamilies(t.dc(), nullptr, collect, reinterpret_cast<LPARAM>(&first)), 0);
    EXPECT_EQ(first.faces.size(), 1u);
}

TEST(GdiFontEnum, ListsTheStylesOfOneFamily) {
    TinyDC t(8, 8);
    Enumerated e;
    EnumFontFamilies(t.dc(), "Arial", collect, reinterpret_cast<LPARAM>(&e));
    ASSERT_EQ(e.faces.size(), 4u);  // regular, italic, bold, bold italic
    int bold = 0, italic = 0;
    for (const LOGFONT& lf : e.fonts) {
        EXPECT_STREQ(lf.lfFaceName, "Arial");
        bold += lf.lfWeight == FW_BOLD;
        italic += lf.lfItalic != 0;
    }
    // Bold and bold italic count here, italic and bold italic below, so each of the four styles
    // came up once.
    EXPECT_EQ(bold, 2);
    EXPECT_EQ(italic, 2);
    Enumerated none;
    // With no such family the callback never runs, and the result is 0 as well.
    EXPECT_EQ(EnumFontFamilies(t.dc(), "No Such Family", collect, reinterpret_cast<LPARAM>(&none)), 0);
    EXPECT_TRUE(none.faces.empty());
}

TEST(GdiFontResource, AddsFontFilesAndRefusesOthers) {
    EXPECT_EQ(AddFontResource("/nonexistent/font.ttf"), 0);
    EXPECT_EQ(AddFontResource(nullptr), 0);
    // A real file with a font's extension but plain text inside, so it can only be refused for its
    // contents. The block below closes the stream, so the text is on disk before AddFontResource
    // opens it.
    std::string junk = w16test::outputPath("not-a-font.ttf");
    {
        std::ofstream out(junk);
        out << "this is not a font\n";
    }
    EXPECT_EQ(AddFontResource(junk.c_str()), 0);
    std::remove(junk.c_str());
    // An empty description still maps to some installed font, which supplies the path of a valid
    // font file without naming one in the test. The answer is the number of fonts added.
    EXPECT_EQ(AddFontResource(w16::chooseFace(LOGFONT{}).file->path.c_str()), 1);
}

}  // namespace

// Sized faces: metrics of a font file at one device size, and glyphs
// rendered in solid pixels (monochrome, hinted) and turned by quarter turns.
//
// Sections: sizes · glyphs · realisation · metrics
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

#include "gdi/dc.h"
#include "gdi/font.h"

namespace w16 {
namespace {

// Larger requests are drawn at this em size; glyph bitmaps stay bounded.
constexpr int32_t kMaxEm = 1600;

// Bit 0 of tmPitchAndFamily set means a variable pitch (the platform's
// TMPF_FIXED_PITCH name notwithstanding).
constexpr BYTE kPitchVariable = TMPF_FIXED_PITCH;
constexpr BYTE kPitchVector = TMPF_VECTOR;
constexpr BYTE kPitchTrueType = TMPF_TRUETYPE;

// Computes a * b / c rounded to nearest, halves away from zero: 7 * 3 / 2 gives 11 and -7 * 3 / 2
// gives -11. Working on magnitudes keeps both signs symmetric. A zero divisor gives 0.
int64_t mulDivRound(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    int64_t n = a * b;
    bool neg = (n < 0) != (c < 0);
    int64_t an = n < 0 ? -n : n, ac = c < 0 ? -c : c;
    int64_t q = (an + ac / 2) / ac;
    return neg ? -q : q;
}

int32_t scaled(double units, double pixelsPerUnit) {
    return static_cast<int32_t>(std::lround(units * pixelsPerUnit));
}

}  // namespace

// ==== Sizes ============================================================================

FontSize fontSizeFor(const DC* dc, const LOGFONT& lf) {
    FontSize s;
    // The sign of s.height carries meaning: positive is the cell height, negative the em size. The
    // default is an em size, -16 at 96 dpi.
    if (lf.lfHeight == 0) {
        // The mapper's default: 12 points on this device.
        s.height = -static_cast<int32_t>(mulDivRound(12, dc ? dc->logPixelsY : 96, 72));
    } else {
        // The sign is taken off before the conversion and put back after it. Widening first lets
        // -32768 have a magnitude.
        int32_t mag = std::abs(static_cast<int32_t>(lf.lfHeight));
        if (dc) mag = dc->lengthToDeviceY(mag);
        // The lower bound stops a small font under a shrinking mapping from becoming 0. The upper
        // bound is loose because realiseFace limits the em itself.
        mag = std::clamp<int32_t>(mag, 1, kMaxEm * 2);
        s.height = lf.lfHeight < 0 ? -mag : mag;
    }
    // A zero width leaves s.width alone; realiseFace stretches a face only when the width is above
    // zero.
    if (lf.lfWidth != 0) {
        int32_t w = std::abs(static_cast<int32_t>(lf.lfWidth));
        if (dc) w = dc->lengthToDeviceX(w);
        s.width = std::clamp<int32_t>(w, 1, kMaxEm * 2);
    }
    // Escapement is in tenths of a degree and may be negative; -900 becomes 2700, which is three
    // quarter turns.
    int e = ((lf.lfEscapement % 3600) + 3600) % 3600;
    // Rounds to the nearest quarter turn. 440 stays upright, 450 becomes one turn, and 3200 comes
    // to 4, which the remainder brings back to 0.
    s.rotation = ((e + 450) / 900) % 4;
    return s;
}

// Converts a device length to logical units as a magnitude, whichever way the axis runs. With a
// window extent of 2 to a viewport extent of 1, 10 pixels are 20 units. A zero viewport extent is
// treated as one to one to avoid the division.
int32_t lengthToLogicalX(const DC& dc, int32_t len) {
    if (dc.st.mapMode == MM_TEXT || dc.st.vpExtX == 0) return std::abs(len);
    return clampCoord(std::abs(mulDivRound(len, dc.st.winExtX, dc.st.vpExtX)));
}

int32_t lengthToLogicalY(const DC& dc, int32_t len) {
    if (dc.st.mapMode == MM_TEXT || dc.st.vpExtY == 0) return std::abs(len);
    return clampCoord(std::abs(mulDivRound(len, dc.st.winExtY, dc.st.vpExtY)));
}

// Maps a Windows ANSI byte to Unicode. Bytes outside 0x80 to 0x9F equal their code point, and a
// result of 0 from the table means the byte has no character.
uint32_t ansiToUnicode(uint8_t c) {
    static const uint16_t k80[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (c >= 0x80 && c < 0xA0) return k80[c - 0x80];
    return c;
}

// ==== Glyphs =============================================================================

namespace {

// Glyph 0 is the font's missing-character glyph. Control codes and bytes without a Unicode value
// end there without a lookup.
FT_UInt glyphIndex(const FontFile& f, uint8_t ch) {
    if (ch < 0x20) return 0;
    if (f.symbol) {
        // Symbol fonts usually place their characters from 0xF000 up, so 0x41 is tried as 0xF041
        // first and as plain 0x41 when that finds nothing.
        FT_UInt gi = FT_Get_Char_Index(f.face, 0xF000u + ch);
        return gi ? gi : FT_Get_Char_Index(f.face, ch);
    }
    uint32_t u = ansiToUnicode(ch);
    return u ? FT_Get_Char_Index(f.face, u) : 0;
}

// Turns an upright mask by quarter turns counter-clockwise, moving its
// placement with it (see Glyph).
void rotateGlyph(Glyph& g, int rotation, int32_t left, int32_t top) {
    // The upright size is saved here because g.w and g.h are swapped below while the placement and
    // the loops still need the old values.
    const int32_t w = g.w, h = g.h;
    // The offsets lead from the pen position to the mask's top left corner with y growing
    // downwards, whereas top counts upwards from the baseline. With left 1, top 10, w 6 and h 10,
    // the upright glyph sits at (1, -10) and one quarter turn puts it at (-10, -7).
    switch (rotation) {
        case 0:
            g.dx = left;
            g.dy = -top;
            return;
        case 1:
            g.dx = -top;
            g.dy = -left - w;
            break;
        case 2:
            g.dx = -left - w;
            g.dy = top - h;
            break;
        default:
            g.dx = top - h;
            g.dy = left;
            break;
    }
    // The turned mask is built in a second buffer because source and target pixels overlap.
    std::vector<uint8_t> out(g.mask.size());
    if (rotation == 2) {
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i)
                out[static_cast<size_t>(h - 1 - j) * w + (w - 1 - i)] = g.mask[size_t(j) * w + i];
    } else {
        // Quarter turns swap the sides: the turned mask is h wide, w high.
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) {
                // For one turn the top left pixel goes to the bottom left corner; for three turns
                // it goes to the top right.
                int32_t X = rotation == 1 ? j : h - 1 - j;
                int32_t Y = rotation == 1 ? w - 1 - i : i;
                out[static_cast<size_t>(Y) * h + X] = g.mask[size_t(j) * w + i];
            }
        g.w = h;
        g.h = w;
    }
    g.mask = std::move(out);
}

}  // namespace

// Glyphs are rendered on first use and kept per byte value. The slot is filled before anything can
// fail, so a glyph that cannot be loaded is remembered as empty and not tried again.
const Glyph& FontFace::glyph(uint8_t ch) {
    std::unique_ptr<Glyph>& slot = glyphs_[ch];
    if (slot) return *slot;
    slot = std::make_unique<Glyph>();
    Glyph& g = *slot;
    // Without a usable font file there is just an advance and no pixels: at an em of 16, a blank
    // moves 4 and other characters 8.
    if (!choice.file || !ftSize_) {
        g.advance = ch == ' ' ? std::max(1, emPixels / 4) : std::max(1, emPixels / 2);
        return g;
    }
    FT_Face face = choice.file->face;
    // Every FontFace of one file shares its FT_Face, which has a single active size. Skipping this
    // would load the glyph at whatever size was used last.
    FT_Activate_Size(ftSize_);
    // Embedded bitmaps are refused so that an outline is there for slanting and emboldening. The
    // mono target hints for solid pixels.
    if (FT_Load_Glyph(face, glyphIndex(*choice.file, ch), FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0)
        return g;
    FT_GlyphSlot s = face->glyph;
    if (choice.synthItalic) FT_GlyphSlot_Oblique(s);
    if (choice.synthBold) FT_GlyphSlot_Embolden(s);
    // The advance is in 64ths of a pixel and is rounded: 618 becomes 10. It is read after
    // emboldening, which can widen it, and before rendering, so it survives a render failure.
    g.advance = static_cast<int32_t>((s->advance.x + 32) >> 6);
    if (s->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(s, FT_RENDER_MODE_MONO) != 0)
        return g;
    const FT_Bitmap& bm = s->bitmap;
    g.w = static_cast<int32_t>(bm.width);
    g.h = static_cast<int32_t>(bm.rows);
    g.mask.assign(static_cast<size_t>(g.w) * g.h, 0);
    for (int32_t y = 0; y < g.h; ++y) {
        // Rows are stepped by the bitmap's pitch, since they may be padded beyond the glyph's
        // width.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        uint8_t* out = g.mask.data() + static_cast<size_t>(y) * g.w;
        for (int32_t x = 0; x < g.w; ++x) {
            // Mono bitmaps pack eight pixels to a byte, leftmost in the highest bit: x = 10 tests
            // 0x20 in byte 1. Other formats are read as one coverage byte per pixel and cut at
            // half.
            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] & (0x80 >> (x & 7))) != 0
                                                           : row[x] >= 128;
            out[x] = on ? 1 : 0;
        }
    }
    rotateGlyph(g, size.rotation, s->bitmap_left, s->bitmap_top);
    // Spans are taken from the mask after turning, so they are horizontal runs of the glyph as it
    // will be drawn. Ends are exclusive: a row 0110111 gives 1 to 3 and 4 to 7.
    for (int32_t y = 0; y < g.h; ++y) {
        const uint8_t* m = g.mask.data() + static_cast<size_t>(y) * g.w;
        for (int32_t x = 0; x < g.w;) {
            while (x < g.w && !m[x]) ++x;
            int32_t start = x;
            while (x < g.w && m[x]) ++x;
            // A row ending in blank pixels leaves start at the right edge with nothing after it;
            // the test drops that empty run.
            if (start < x) g.spans.push_back(Glyph::Span{y, start, x});
        }
    }
    return g;
}

// The body runs before the members are destroyed, so the size is released while choice.file still
// keeps its FT_Face open.
FontFace::~FontFace() {
    if (ftSize_) FT_Done_Size(ftSize_);
}

// ==== Realisation ==========================================================================

std::shared_ptr<FontFace> realiseFace(const FaceChoice& choice, const FontSize& size) {
    using Key = std::tuple<const FontFile*, bool, bool, int32_t, int32_t, int>;
    // The cache is never freed, so no FreeType object in it is torn down at exit. The raw file
    // pointer in the key stays unique because the cached face's choice holds the file open.
    static auto* cache = new std::map<Key, std::shared_ptr<FontFace>>;
    Key key{choice.file.get(), choice.synthBold, choice.synthItalic, size.height, size.width,
            size.rotation};
    if (auto it = cache->find(key); it != cache->end()) return it->second;
    // A use count of 1 means that the cache alone holds the face. Faces still in use stay, so the
    // map can grow past 128.
    if (cache->size() >= 128) {
        // Forget the sizes nobody holds any more.
        for (auto it = cache->begin(); it != cache->end();)
            it = it->second.use_count() == 1 ? cache->erase(it) : std::next(it);
    }

    auto face = std::make_shared<FontFace>();
    face->size = size;
    face->choice = choice;
    FontFace& f = *face;
    const FontFile* file = choice.file.get();
    // Without a file a design of 1000 units, 800 above and 200 below the baseline, stands in.
    const double upem = file ? file->unitsPerEm : 1000.0;
    const double asc = file ? file->ascent : 800.0, desc = file ? file->descent : 200.0;
    const double cell = std::max(1.0, asc + desc);
    // A positive height is the whole cell, so the em follows from the font's proportions. With
    // 2048 units per em, ascent 1854 and descent 434, a height of 20 gives an em of 18, ascent 16
    // and descent 4.
    if (size.height > 0) {
        int32_t h = std::min(size.height, static_cast<int32_t>(kMaxEm * cell / upem));
        f.emPixels = std::clamp<int32_t>(scaled(h, upem / cell), 1, kMaxEm);
        f.ascent = scaled(h, asc / cell);
        // Subtracting rather than scaling makes ascent and descent add up to the height asked for.
        f.descent = h - f.ascent;
    } else {
        // A negative height is the em itself, and the cell comes out of it: for the same font -16
        // gives ascent 14 and descent 3.
        f.emPixels = std::clamp<int32_t>(-size.height, 1, kMaxEm);
        f.ascent = scaled(asc, f.emPixels / upem);
        f.descent = scaled(desc, f.emPixels / upem);
    }
    const double em = f.emPixels;
    f.internalLeading = f.height() - f.emPixels;
    f.weight = choice.synthBold ? FW_BOLD : file ? file->weight : FW_NORMAL;

    double xEm = em;
    // Each FontFace gets its own FT_Size on the shared FT_Face, so sizes of one font do not
    // overwrite each other. If that fails, the estimates below are used.
    if (file && FT_New_Size(file->face, &f.ftSize_) == 0) {
        FT_Activate_Size(f.ftSize_);
        // At 72 dpi a point is a pixel, so the em in 64ths sets the pixel size directly.
        FT_Set_Char_Size(file->face, static_cast<FT_F26Dot6>(em * 64), static_cast<FT_F26Dot6>(em * 64), 72, 72);
        double natural = file->avgWidth ? file->avgWidth * em / upem : f.advance('x');
        // With an em of 20 and a natural average of 10, a requested width of 8 gives a horizontal
        // em of 16 while the height stays at 20.
        if (size.width > 0 && natural > 0) {
            // A width asks for a horizontally scaled face with that average.
            xEm = std::max(1.0, em * size.width / natural);
            FT_Set_Char_Size(file->face, static_cast<FT_F26Dot6>(std::lround(xEm * 64)),
                             static_cast<FT_F26Dot6>(em * 64), 72, 72);
            // Glyphs rendered while measuring the natural width would have the wrong horizontal
            // scale from here on.
            f.glyphs_ = {};
        }
        // Widths scale with xEm; the vertical measures below use em and are not affected by a
        // requested width.
        f.aveCharWidth = file->avgWidth ? scaled(file->avgWidth, xEm / upem) : f.advance('x');
        f.maxCharWidth = scaled(file->maxWidth, xEm / upem);
        // Emboldening widens glyphs past the design maximum; the allowance is a 24th of the em, 2
        // pixels at an em of 48.
        if (choice.synthBold) f.maxCharWidth += std::max(1, scaled(em, 1.0 / 24));
        f.externalLeading = scaled(file->lineGap, em / upem);
        f.underlinePos = std::max(1, scaled(file->underlinePos, em / upem));
        f.underlineThickness = std::max(1, scaled(file->underlineThickness, em / upem));
        f.strikePos = std::max(1, scaled(file->strikePos, em / upem));
        f.strikeThickness = std::max(1, scaled(file->strikeThickness, em / upem));
    } else {
        // A null size sends glyph() down its path without pixels and tells the destructor there is
        // nothing to release.
        f.ftSize_ = nullptr;
        f.aveCharWidth = std::max(1, f.emPixels / 2);
        f.maxCharWidth = f.aveCharWidth;
        f.underlinePos = std::max(1, f.descent / 2);
        f.strikePos = std::max(1, f.ascent / 3);
    }
    // Callers can rely on an average of at least 1 and a maximum no smaller than the average.
    f.aveCharWidth = std::max(1, f.aveCharWidth);
    f.maxCharWidth = std::max(f.aveCharWidth, f.maxCharWidth);
    (*cache)[key] = face;
    return face;
}

std::shared_ptr<FontFace> realiseFont(const LOGFONT& lf, const FontSize& size) {
    return realiseFace(chooseFace(lf), size);
}

// A handle that no longer leads to a font falls back to the stock system font, so callers get a
// font object in either case.
FontObj& dcFontObj(DC& dc) {
    FontObj* f = fontObj(dc.st.font);
    if (!f) f = fontObj(GetStockObject(SYSTEM_FONT));
    return *f;
}

FontFace& dcFontFace(DC& dc) {
    FontObj& f = dcFontObj(dc);
    FontSize size = fontSizeFor(&dc, f.lf);
    // The face is kept in the font object and replaced when the size differs, as after a change of
    // mapping mode. A reference returned earlier should not be held across such a change.
    if (!f.face || !(f.face->size == size)) f.face = realiseFont(f.lf, size);
    return *f.face;
}

// ==== Metrics ================================================================================

void fillTextMetrics(const DC* dc, FontFace& face, const LOGFONT& lf, TEXTMETRIC& tm) {
    // The length conversions return magnitudes, so the sign is put back here; internal leading,
    // for one, can be negative. The clamp comes before the narrowing so that large values do not
    // wrap.
    auto ly = [&](int32_t v) {
        int32_t l = dc ? lengthToLogicalY(*dc, v) : std::abs(v);
        return static_cast<int16_t>(std::clamp<int32_t>(v < 0 ? -l : l, -32768, 32767));
    };
    auto lx = [&](int32_t v) {
        int32_t l = dc ? lengthToLogicalX(*dc, v) : std::abs(v);
        return static_cast<int16_t>(std::clamp<int32_t>(v < 0 ? -l : l, -32768, 32767));
    };
    tm = TEXTMETRIC{};
    tm.tmHeight = ly(face.height());
    tm.tmAscent = ly(face.ascent);
    // Taken as a difference because ascent and descent rounded separately might not add up to
    // tmHeight.
    tm.tmDescent = static_cast<int16_t>(tm.tmHeight - tm.tmAscent);
    tm.tmInternalLeading = ly(face.internalLeading);
    tm.tmExternalLeading = ly(face.externalLeading);
    tm.tmAveCharWidth = lx(face.aveCharWidth);
    tm.tmMaxCharWidth = lx(face.maxCharWidth);
    tm.tmWeight = static_cast<int16_t>(face.weight);
    // A face counts as italic whether the file is italic by design or the slant is added when
    // rendering.
    bool italic = face.choice.synthItalic || (face.choice.file && face.choice.file->italic);
    tm.tmItalic = italic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 32;
    tm.tmLastChar = 255;
    tm.tmDefaultChar = 128;
    tm.tmBreakChar = 32;
    const FontFile* file = face.choice.file.get();
    bool fixed = file && file->fixedPitch;
    // A fixed pitch font is reported by leaving the pitch bit out.
    tm.tmPitchAndFamily = static_cast<BYTE>((file ? file->pitchFamily : FF_SWISS) | kPitchVector |
                                            kPitchTrueType | (fixed ? 0 : kPitchVariable));
    tm.tmCharSet = file && file->symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = static_cast<int16_t>(dc ? dc->logPixelsX : 96);
    tm.tmDigitizedAspectY = static_cast<int16_t>(dc ? dc->logPixelsY : 96);
}

// Answers with the name the program asked for, not the family that stands in: "Helv" stays "Helv"
// though another family draws it. A blank name gives the file's family, or "System" without a
// file.
std::string textFaceName(const FontFace& face, const LOGFONT& lf) {
    size_t n = strnlen(lf.lfFaceName, LF_FACESIZE - 1);
    std::string given(lf.lfFaceName, n);
    if (given.find_first_not_of(' ') != std::string::npos) return given;
    return face.choice.file ? face.choice.file->family : std::string("System");
}

}  // namespace w16

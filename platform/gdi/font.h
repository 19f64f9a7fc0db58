// Fonts and text internals: font files picked by fontconfig, faces sized for
// one device scale and rendered by FreeType in solid pixels, and the line
// layout and drawing shared by TextOut, TabbedTextOut and DrawText.
//
// Sections: font files · sized faces · realisation · text runs
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <w16/gdi.h>

#include "gdi/geometry.h"
#include "gdi/objects.h"

// FreeType stays out of this header so that tests can include it.
struct FT_FaceRec_;
struct FT_SizeRec_;
struct FT_LibraryRec_;
struct _FcConfig;

namespace w16 {

struct DC;

// ==== Font files =====================================================================

// One opened font file; its design metrics are in font units.
struct FontFile {
    FT_FaceRec_* face = nullptr;
    std::string path;
    int index = 0;
    std::string family;
    int unitsPerEm = 2048;
    int ascent = 0, descent = 0;  // the cell: ascent above, descent below the baseline
    int lineGap = 0;              // extra space the font asks for between lines
    int avgWidth = 0;             // 0: unknown, the width of 'x' stands in
    int maxWidth = 0;             // widest character of the ANSI set
    int underlinePos = 0, underlineThickness = 0;  // position below the baseline
    int strikePos = 0, strikeThickness = 0;        // position above the baseline
    int weight = 400;
    bool italic = false;
    bool fixedPitch = false;
    BYTE pitchFamily = FF_SWISS;  // FF_ family bits
    bool symbol = false;          // symbol cmap: characters live at 0xF000 + code

    FontFile() = default;
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile();
};

// The file a LOGFONT maps to, and what must be synthesised on top of it.
struct FaceChoice {
    std::shared_ptr<FontFile> file;
    bool synthBold = false;
    bool synthItalic = false;
};

// Picks the file for a LOGFONT's face name, weight, italic flag and pitch
// and family; results are cached. Never fails while any scalable font is
// installed.
FaceChoice chooseFace(const LOGFONT& lf);
// Opens (once) a font file; nullptr when FreeType cannot read it.
std::shared_ptr<FontFile> openFontFile(const std::string& path, int index);
// The installed family a platform face name stands for ("Arial" → the
// metric-compatible sans face); empty for other names.
std::string mappedFamily(const std::string& face);
// Adds a font file to the application's font set; false when it is no
// scalable font.
bool addFontFile(const char* path);

FT_LibraryRec_* ftLibrary();
_FcConfig* fontConfig();  // nullptr when fontconfig failed to start

// ==== Sized faces ====================================================================

// A character's glyph, already turned by the face's rotation. The mask is
// w×h bytes (nonzero = ink) whose top-left pixel sits at pen + (dx, dy),
// pen being the device position of the glyph origin on the baseline.
struct Glyph {
    struct Span {
        int32_t y, x0, x1;  // [x0, x1) of mask row y: ink
    };
    int32_t advance = 0;  // along the baseline
    int32_t dx = 0, dy = 0, w = 0, h = 0;
    std::vector<uint8_t> mask;
    std::vector<Span> spans;  // the mask's ink as runs, row by row
};

// A LOGFONT's size after mapping, in device pixels.
struct FontSize {
    int32_t height = 0;  // < 0: em size; > 0: cell height (ascent + descent)
    int32_t width = 0;   // average character width; 0: the face's own
    int rotation = 0;    // quarter turns counter-clockwise
    bool operator==(const FontSize&) const = default;
};

// A font file at one size and rotation, with its glyph cache. Metrics are
// device pixels, unrotated.
struct FontFace {
    FontSize size;
    FaceChoice choice;
    int32_t emPixels = 0;
    int32_t ascent = 0, descent = 0;
    int32_t internalLeading = 0, externalLeading = 0;
    int32_t aveCharWidth = 0, maxCharWidth = 0;
    int32_t underlinePos = 0, underlineThickness = 1;  // below the baseline
    int32_t strikePos = 0, strikeThickness = 1;        // above the baseline
    int weight = FW_NORMAL;

    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    int32_t height() const { return ascent + descent; }
    const FontFile& file() const { return *choice.file; }
    const Glyph& glyph(uint8_t ch);
    int32_t advance(uint8_t ch) { return glyph(ch).advance; }

private:
    friend std::shared_ptr<FontFace> realiseFace(const FaceChoice&, const FontSize&);
    FT_SizeRec_* ftSize_ = nullptr;
    std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

// ==== Realisation ====================================================================

// The size a LOGFONT asks for on a DC (nullptr: the screen, unmapped).
FontSize fontSizeFor(const DC* dc, const LOGFONT& lf);
// Sized faces are shared by every font object that asks for the same file
// at the same size.
std::shared_ptr<FontFace> realiseFace(const FaceChoice& choice, const FontSize& size);
std::shared_ptr<FontFace> realiseFont(const LOGFONT& lf, const FontSize& size);
// The DC's selected font (the system font when the selection is stale),
// realised for the DC's current scale and kept on the font object.
FontObj& dcFontObj(DC& dc);
FontFace& dcFontFace(DC& dc);

// Device lengths back to logical ones (magnitudes), for metrics and extents.
int32_t lengthToLogicalX(const DC& dc, int32_t len);
int32_t lengthToLogicalY(const DC& dc, int32_t len);

// Metrics in the DC's logical units (dc nullptr: device pixels).
void fillTextMetrics(const DC* dc, FontFace& face, const LOGFONT& lf, TEXTMETRIC& tm);
// The family name of the realised face, or the LOGFONT's face when given.
std::string textFaceName(const FontFace& face, const LOGFONT& lf);

// ==== Text runs ======================================================================

// Where tabs stop, in device pixels along the baseline, measured from the
// tab origin; the run starts `startOffset` past the origin.
struct TabStops {
    std::vector<int32_t> stops;  // two or more explicit stops, ascending
    int32_t interval = 0;        // otherwise: every `interval` pixels
    int32_t startOffset = 0;
    // The pen position (from the run start) after a tab at pen position pen.
    int32_t next(int32_t pen, int32_t blankWidth) const;
};

// One line laid out along the baseline.
struct TextRun {
    enum : uint8_t { kSkip = 1, kPrefix = 2 };  // tab (not drawn); underlined by a '&'
    std::vector<uint8_t> chars;
    std::vector<int32_t> pos;  // pen offset of each character from the run start
    std::vector<uint8_t> flags;
    int32_t width = 0;
    void clear() {
        chars.clear();
        pos.clear();
        flags.clear();
        width = 0;
    }
};

// Appends characters to a run: `extra` pixels after each character, tabs to
// the given stops (nullptr: a tab is an ordinary character), and `dx`
// overriding the advances (device pixels) when given.
void appendToRun(FontFace& face, TextRun& run, const uint8_t* text, size_t count, int32_t extra,
                 const TabStops* tabs, const int32_t* dx = nullptr, uint8_t flags = 0);

struct RunPaint {
    bool opaque = false;                // fill the character cells with the bk colour
    const IRect* clip = nullptr;        // device coordinates, on top of the DC's clip
};

// Draws a run with its reference point at a device position, aligned by the
// TA_ horizontal and vertical flags (TA_UPDATECP ignored) and turned with the
// face. Returns the device position of the run's far end on the reference
// line, for the current position.
IPoint drawRun(DC& dc, FontFace& face, const LOGFONT& lf, const TextRun& run, IPoint ref,
               UINT align, const RunPaint& paint);

// ANSI code page (cp1252) byte → Unicode code point (0 for the unassigned bytes).
uint32_t ansiToUnicode(uint8_t c);

}  // namespace w16

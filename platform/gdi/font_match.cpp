// The font mapper: face names of the platform onto installed families,
// fontconfig for everything else, and the cache of opened font files.
//
// Sections: FreeType and font files · face names · matching · AddFontResource
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <map>
#include <sys/stat.h>

#include "gdi/font.h"

namespace w16 {

// ==== FreeType and font files ==========================================================

FT_Library ftLibrary() {
    // Lives for the whole process: sized faces held by stock fonts outlive
    // any static destructor.
    static FT_Library lib = [] {
        // The lambda runs once, on the first call. A failed start leaves a null library for good,
        // which is why callers test for it.
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// Closing the face also frees the sizes made on it, so each FontFace holds its file through choice
// and releases its own size first.
FontFile::~FontFile() {
    if (face) FT_Done_Face(face);
}

namespace {

// The order of tests decides names with several hints: "DejaVu Sans Mono" is modern because mono
// comes first, and "MS Sans Serif" is swiss because sans is tested before serif.
BYTE familyFromName(const std::string& family) {
    std::string l = family;
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
    if (l.find("mono") != std::string::npos || l.find("courier") != std::string::npos)
        return FF_MODERN;
    if (l.find("sans") != std::string::npos) return FF_SWISS;
    if (l.find("serif") != std::string::npos || l.find("roman") != std::string::npos ||
        l.find("times") != std::string::npos)
        return FF_ROMAN;
    return FF_SWISS;
}

// IBM font class of the OS/2 table (high byte of sFamilyClass) → FF_ family.
BYTE familyFromClass(int cls, BYTE fallback) {
    // Classes without a case, such as 0, keep the guess made from the name.
    switch (cls) {
        case 1: case 2: case 3: case 4: case 5: case 7: return FF_ROMAN;
        case 8: return FF_SWISS;
        case 9: return FF_DECORATIVE;
        case 10: return FF_SCRIPT;
        case 12: return FF_DECORATIVE;
        default: return fallback;
    }
}

// The average character width as the platform's fonts defined it: the
// lowercase letters and the blank weighted by their frequency in English
// text. Newer fonts average over all their glyphs, which makes texts look
// wider than they are; this keeps metric-compatible faces compatible.
int weightedAverageWidth(FT_Face face) {
    // In order a to z, then the blank. The weights add up to 1000, so dividing by 1000 gives the
    // average; a font whose advances are all 1229 yields 1229.
    static const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                     56, 17, 4,  49, 56, 71, 31, 10, 18, 3,  18, 2, 166};
    long sum = 0;
    for (int i = 0; i < 27; ++i) {
        FT_UInt gi = FT_Get_Char_Index(face, i < 26 ? 'a' + i : ' ');
        FT_Fixed adv = 0;
        // One missing letter makes the weighting meaningless, so 0 is returned and the caller
        // keeps the average it already has.
        if (!gi || FT_Get_Advance(face, gi, FT_LOAD_NO_SCALE, &adv) != 0) return 0;
        sum += kWeights[i] * static_cast<long>(adv);
    }
    // Adding half the divisor rounds to the nearest design unit.
    return static_cast<int>((sum + 500) / 1000);
}

// Values are filled in layers: FreeType's general fields first, then the OS/2 table where it is
// usable, then defaults for whatever is still not positive. All lengths are in design units.
void readDesignMetrics(FontFile& f) {
    FT_Face face = f.face;
    f.family = face->family_name ? face->family_name : "";
    f.unitsPerEm = face->units_per_EM ? face->units_per_EM : 1000;
    f.ascent = face->ascender;
    // FreeType counts the descender as negative below the baseline; here descent is a positive
    // length.
    f.descent = -face->descender;
    f.lineGap = std::max(0, face->height - (face->ascender - face->descender));
    // FreeType gives the centre of the stroke; keep its top.
    f.underlinePos = -face->underline_position - face->underline_thickness / 2;
    f.underlineThickness = face->underline_thickness;
    // A guess for fonts without strikeout data: 26 percent of the em above the baseline, 532 units
    // for an em of 2048.
    f.strikePos = f.unitsPerEm * 26 / 100;
    f.strikeThickness = face->underline_thickness;
    f.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
    f.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    f.fixedPitch = FT_IS_FIXED_WIDTH(face);
    f.pitchFamily = familyFromName(f.family);

    // Both tables stay the property of the FT_Face and are null when the font lacks them, so each
    // is tested before use.
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (os2 && os2->version != 0xFFFF) {
        // The cell the platform's font engine used: the OS/2 table's
        // usWinAscent and usWinDescent, which cover every glyph of the font.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            f.ascent = os2->usWinAscent;
            f.descent = os2->usWinDescent;
        }
        if (hhea) {
            int hheaCell = hhea->Ascender - hhea->Descender;
            // The Windows cell may already contain part of the line gap, which must not be counted
            // twice. With an hhea cell of 2000, a gap of 200 and a Windows cell of 2100, 100 units
            // remain; a larger cell leaves 0.
            f.lineGap = std::max(0, hhea->Line_Gap - ((f.ascent + f.descent) - hheaCell));
        }
        f.avgWidth = os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : 0;
        if (os2->yStrikeoutSize > 0) {
            f.strikePos = os2->yStrikeoutPosition;
            f.strikeThickness = os2->yStrikeoutSize;
        }
        // A weight outside 100 to 1000 is ignored and the one derived from the style flags stays.
        if (os2->usWeightClass >= 100 && os2->usWeightClass <= 1000) f.weight = os2->usWeightClass;
        f.pitchFamily = familyFromClass(os2->sFamilyClass >> 8, f.pitchFamily);
    }
    // Placed after the name and class guesses so that a fixed pitch font is modern whatever they
    // said.
    if (f.fixedPitch) f.pitchFamily = FF_MODERN;
    // The underline thickness is settled first because the strikeout thickness falls back to it.
    // For an em of 2048 the defaults are 102 for the thickness and 204 for the position.
    if (f.underlineThickness <= 0) f.underlineThickness = std::max(1, f.unitsPerEm / 20);
    if (f.strikeThickness <= 0) f.strikeThickness = f.underlineThickness;
    if (f.underlinePos <= 0) f.underlinePos = f.unitsPerEm / 10;

    // The character map must be chosen before the width measurements below, which look glyphs up
    // through it. Unicode is preferred, then the symbol map, then whatever comes first.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) f.symbol = true;
        else if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    }
    // The weighted average replaces the OS/2 value when all 27 characters were found. Symbol fonts
    // are passed over because their codes do not stand for letters.
    if (!f.symbol)
        if (int avg = weightedAverageWidth(face)) f.avgWidth = avg;
    f.maxWidth = face->max_advance_width;
    // The font's own maximum covers glyphs that no byte value can reach. Measuring the characters
    // 0x20 to 0xFF gives the widest one a program can draw; if none is found, the font's maximum
    // stays.
    if (!f.symbol) {
        int widest = 0;
        for (int c = 0x20; c <= 0xFF; ++c) {
            uint32_t u = ansiToUnicode(static_cast<uint8_t>(c));
            FT_UInt gi = u ? FT_Get_Char_Index(face, u) : 0;
            FT_Fixed adv = 0;
            if (gi && FT_Get_Advance(face, gi, FT_LOAD_NO_SCALE, &adv) == 0)
                widest = std::max(widest, static_cast<int>(adv));
        }
        if (widest > 0) f.maxWidth = widest;
    }
}

}  // namespace

// One FT_Face is opened per path and index and shared by every size. The cache is never freed, so
// opened fonts stay open. A failure returns null and is not stored, so a later call tries again.
std::shared_ptr<FontFile> openFontFile(const std::string& path, int index) {
    static auto* cache = new std::map<std::pair<std::string, int>, std::shared_ptr<FontFile>>;
    auto key = std::make_pair(path, index);
    if (auto it = cache->find(key); it != cache->end()) return it->second;
    FT_Library lib = ftLibrary();
    FT_Face face = nullptr;
    if (!lib || FT_New_Face(lib, path.c_str(), index, &face) != 0) return nullptr;
    // Bitmap-only fonts are refused because the rest of the mapper works with outlines and design
    // units. The face is closed by hand here, as no FontFile owns it yet.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto file = std::make_shared<FontFile>();
    // From here the FontFile owns the face and closes it in its destructor.
    file->face = face;
    file->path = path;
    file->index = index;
    readDesignMetrics(*file);
    (*cache)[key] = file;
    return file;
}

// ==== Face names ======================================================================

namespace {

// Names are in lower case because mappedFamily compares them with a lowered name.
struct NamedFace {
    const char* name;
    const char* family;
};

// Faces the platform's programs name, onto metric-compatible families.
const NamedFace kNamedFaces[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"helv", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"system", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"tms rmn", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"fixedsys", "Liberation Mono"},
    {"terminal", "Liberation Mono"},
};

std::string lowered(const std::string& s) {
    std::string l = s;
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
    return l;
}

// Blanks at both ends are dropped, so " Arial " is looked up as "Arial" and a name of blanks
// counts as none.
std::string faceNameOf(const LOGFONT& lf) {
    // The bounded length copes with a name that fills the array and has no terminator.
    size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
    std::string s(lf.lfFaceName, n);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

// The low two bits hold the pitch and the high nibble the family; either is enough to ask for a
// fixed pitch.
bool wantsFixed(const LOGFONT& lf) {
    return (lf.lfPitchAndFamily & 3) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
}

const char* fallbackFamily(const LOGFONT& lf) {
    if (wantsFixed(lf)) return "Liberation Mono";
    if ((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN) return "Liberation Serif";
    return "Liberation Sans";
}

// These are fontconfig's generic names, for when the concrete family of fallbackFamily is not
// installed. The conditions are the same in both functions and should change together.
const char* genericFamily(const LOGFONT& lf) {
    if (wantsFixed(lf)) return "monospace";
    if ((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN) return "serif";
    return "sans-serif";
}

}  // namespace

// The whole name must match, without regard to case: "ARIAL" is mapped, "Arial Black" is not. An
// empty result means the table has no entry.
std::string mappedFamily(const std::string& face) {
    std::string l = lowered(face);
    for (const NamedFace& n : kNamedFaces)
        if (l == n.name) return n.family;
    return {};
}

// ==== Matching =========================================================================

namespace {

// Counts successful additions to the font catalogue. chooseFace compares it with the value it last
// saw and drops its cached choices when they differ.
uint32_t g_catalogGeneration = 0;

// A configuration of our own: the font folders and the caches, none of the
// system's rules. The mapper does its own family matching, the rules differ
// from machine to machine, and parsing the system's files leaks memory.
//
// It is destroyed at exit: fontconfig keeps parts of its font sets as
// offsets, which leak checkers take for lost memory.
FcConfig* fcConfig() {
    struct Holder {
        FcConfig* config;
        ~Holder() {
            if (config) FcConfigDestroy(config);
            config = nullptr;
        }
    };
    // The configuration is built once, on first use, and a failure leaves null for the rest of the
    // process. Callers share the pointer and must not destroy it.
    static Holder holder{[] {
        static const char kConfig[] =
            "<?xml version=\"1.0\"?><fontconfig>"
            "<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
            "<dir prefix=\"xdg\">fonts</dir>"
            "<cachedir>/var/cache/fontconfig</cachedir>"
            "<cachedir prefix=\"xdg\">fontconfig</cachedir>"
            "</fontconfig>";
        FcConfig* c = FcConfigCreate();
        if (!c) return c;
        if (!FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(kConfig), FcFalse) ||
            !FcConfigBuildFonts(c)) {
            FcConfigDestroy(c);
            return static_cast<FcConfig*>(nullptr);
        }
        return c;
    }()};
    return holder.config;
}

// A font can list several family names, for example in other languages, so one match among them is
// enough.
bool hasFamily(FcPattern* p, const std::string& family) {
    std::string want = lowered(family);
    FcChar8* v = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &v) == FcResultMatch; ++i)
        if (lowered(reinterpret_cast<const char*>(v)) == want) return true;
    return false;
}

// The weight and slant are those of the font found, not of the request; choose compares the two to
// decide what must be synthesised.
struct Match {
    std::string path;
    int index = 0;
    int fcWeight = FC_WEIGHT_REGULAR;
    int fcSlant = FC_SLANT_ROMAN;
    bool exact = false;  // the family asked for was found
};

// fontconfig returns its nearest font even when the family is absent, so true means only that some
// file was found. Callers that need the family itself must also look at out.exact.
bool fcMatch(const std::string& family, bool bold, bool italic, Match& out) {
    FcConfig* cfg = fcConfig();
    if (!cfg) return false;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // and then the defaults.
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* m = FcFontMatch(cfg, pat, &res);
    FcPatternDestroy(pat);
    if (!m) return false;
    FcChar8* file = nullptr;
    bool ok = FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        // The string belongs to the matched pattern and is copied before that is destroyed;
        // hasFamily below needs the pattern alive too.
        out.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(m, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
        if (FcPatternGetInteger(m, FC_WEIGHT, 0, &out.fcWeight) != FcResultMatch)
            out.fcWeight = FC_WEIGHT_REGULAR;
        if (FcPatternGetInteger(m, FC_SLANT, 0, &out.fcSlant) != FcResultMatch)
            out.fcSlant = FC_SLANT_ROMAN;
        out.exact = hasFamily(m, family);
    }
    FcPatternDestroy(m);
    return ok;
}

// Works down from the closest answer to the broadest: the mapped family, the name as given, the
// fallback family, the generic one, and finally fixed paths.
FaceChoice choose(const LOGFONT& lf) {
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    bool italic = lf.lfItalic != 0;
    std::string name = faceNameOf(lf);
    std::string family = mappedFamily(name);
    Match m;
    bool found = false;
    // A mapped name whose family is not installed goes straight to the fallback; the name as given
    // is tried only when the table has no entry for it.
    if (!family.empty()) found = fcMatch(family, bold, italic, m) && m.exact;
    if (!found && family.empty() && !name.empty()) found = fcMatch(name, bold, italic, m) && m.exact;
    if (!found) found = fcMatch(fallbackFamily(lf), bold, italic, m) && m.exact;
    // The one step that accepts an inexact match, since a generic name need not be the family name
    // of any font.
    if (!found) found = fcMatch(genericFamily(lf), bold, italic, m);
    FaceChoice c;
    if (found) c.file = openFontFile(m.path, m.index);
    // Reached when nothing matched, and also when the matched file could not be opened or is not
    // scalable.
    if (!c.file) {
        // Whatever the configuration says, some scalable face must serve.
        static const char* const kLastResort[] = {
            "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
            "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
        for (const char* p : kLastResort)
            if ((c.file = openFontFile(p, 0))) break;
        // With no font at all the choice keeps a null file, and realiseFace then builds a face
        // from estimates.
        if (!c.file) return c;
        // m may still describe a match that failed to open, so its weight and slant are reset from
        // the file in use before synthesis is decided.
        m.fcWeight = c.file->weight >= FW_SEMIBOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
        m.fcSlant = c.file->italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
    }
    // Styles are synthesised only where the font lacks them. A request for bold that found a
    // regular file is emboldened, while a bold file is left as it is; an oblique font already
    // serves as italic.
    c.synthBold = bold && m.fcWeight < FC_WEIGHT_DEMIBOLD;
    c.synthItalic = italic && m.fcSlant == FC_SLANT_ROMAN;
    return c;
}

}  // namespace

FaceChoice chooseFace(const LOGFONT& lf) {
    // The key holds everything choose reads from the LOGFONT. Size is not part of it because one
    // file serves all sizes. If choose starts to use another field, it must be added here.
    struct Key {
        std::string name;
        bool bold, italic;
        BYTE pitchFamily;
        auto operator<=>(const Key&) const = default;
    };
    static auto* cache = new std::map<Key, FaceChoice>;
    static uint32_t generation = 0;
    // A newly added font could be a better match for a name already resolved, so the whole cache
    // goes when the catalogue has changed.
    if (generation != g_catalogGeneration) {
        cache->clear();
        generation = g_catalogGeneration;
    }
    // The mask 0xF3 keeps the pitch bits and the family nibble, which are the bits the fallback
    // functions test; other bits would only split equal requests.
    Key k{lowered(faceNameOf(lf)), lf.lfWeight >= FW_SEMIBOLD, lf.lfItalic != 0,
          static_cast<BYTE>(lf.lfPitchAndFamily & 0xF3)};
    if (auto it = cache->find(k); it != cache->end()) return it->second;
    FaceChoice c = choose(lf);
    // A choice without a file is not stored, so the search is repeated next time.
    if (c.file) (*cache)[k] = c;
    return c;
}

FcConfig* fontConfig() { return fcConfig(); }

// ==== AddFontResource =====================================================================

bool addFontFile(const char* path) {
    struct stat st{};
    // Directories and other special files are refused before FreeType sees the path.
    if (!path || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Only files FreeType can render join the catalogue.
    FT_Library lib = ftLibrary();
    FT_Face face = nullptr;
    if (!lib || FT_New_Face(lib, path, 0, &face) != 0) return false;
    // Read before the face is closed. The face is opened just for this test; openFontFile opens
    // the file again when a match selects it.
    bool scalable = FT_IS_SCALABLE(face);
    FT_Done_Face(face);
    FcConfig* cfg = fcConfig();
    if (!scalable || !cfg) return false;
    // The file joins fontconfig's application set in this process's configuration; nothing is
    // installed on the system.
    if (FcConfigAppFontAddFile(cfg, reinterpret_cast<const FcChar8*>(path)) != FcTrue)
        return false;
    // Raised only after the file has joined, so a failed call does not throw away cached choices.
    ++g_catalogGeneration;
    return true;
}

}  // namespace w16

// Answers 1 or 0 for the file as a whole, not the number of fonts inside it.
int AddFontResource(LPCSTR file) { return w16::addFontFile(file) ? 1 : 0; }

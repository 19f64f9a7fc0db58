// EnumFontFamilies: the scalable families fontconfig knows, plus the face
// names the platform's programs expect to find.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "gdi/dc.h"
#include "gdi/font.h"

using namespace w16;

namespace {

// These are listed even when no such family is installed; mappedFamily supplies the font behind
// each.
const char* const kExpectedFaces[] = {"Arial", "Times New Roman", "Courier New"};

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Every scalable font: callback(pattern) per font.
template <typename Fn>
void forEachScalableFont(Fn&& fn) {
    FcConfig* cfg = fontConfig();
    // Without a configuration the callback never runs, and the callers see an empty list.
    if (!cfg) return;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Patterns in the result carry just these three properties, so a callback can ask for nothing
    // else.
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* fs = FcFontList(cfg, pat, os);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    if (!fs) return;
    // The patterns and their strings belong to the font set; a callback must copy what it wants to
    // keep.
    for (int i = 0; i < fs->nfont; ++i) fn(fs->fonts[i]);
    FcFontSetDestroy(fs);
}

// Calls the procedure with a face at the DC's default size; its answer.
int enumerateOne(const DC* d, const std::string& face, int weight, bool italic, FONTENUMPROC proc,
                 LPARAM data) {
    // The structure serves twice: first as the request for a face, then, overwritten from the
    // metrics, as the description handed to the procedure. Its zero height makes fontSizeFor pick
    // the default size.
    LOGFONT lf{};
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    lf.lfWeight = static_cast<int16_t>(weight);
    lf.lfItalic = italic ? 1 : 0;
    std::shared_ptr<FontFace> ff = realiseFont(lf, fontSizeFor(d, lf));
    TEXTMETRIC tm;
    fillTextMetrics(d, *ff, lf, tm);
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfWeight = tm.tmWeight;
    lf.lfItalic = tm.tmItalic;
    lf.lfCharSet = tm.tmCharSet;
    lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    // LOGFONT and TEXTMETRIC encode pitch differently in their low bits, so the pitch is set anew
    // and only the family nibble is taken over from the metrics.
    bool fixed = ff->choice.file && ff->choice.file->fixedPitch;
    lf.lfPitchAndFamily = static_cast<BYTE>((fixed ? FIXED_PITCH : VARIABLE_PITCH) |
                                            (tm.tmPitchAndFamily & 0xF0));
    return proc(&lf, &tm, TRUETYPE_FONTTYPE, data);
}

}  // namespace

// Returns the procedure's last answer, where 0 stops the enumeration. It is also 0 when there is
// no procedure or nothing matches. An unknown DC is accepted and stands for 96 dpi.
int EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
    if (!proc) return 0;
    const DC* d = dcFromHandle(dc);
    int result = 0;
    if (!family || !*family) {
        // One call per family, in name order.
        std::map<std::string, std::string> names;
        // Names are collected first and the procedure is called later, so it runs with no font set
        // open.
        forEachScalableFont([&](FcPattern* p) {
            FcChar8* v = nullptr;
            if (FcPatternGetString(p, FC_FAMILY, 0, &v) != FcResultMatch) return;
            std::string name(reinterpret_cast<const char*>(v));
            // A name that would be cut in lfFaceName is left out, as it could not be asked for
            // again. The lowercase key merges spellings that differ in case, and the first one
            // found is kept.
            if (!name.empty() && name.size() < LF_FACESIZE) names.emplace(lowered(name), name);
        });
        for (const char* n : kExpectedFaces) names.emplace(lowered(n), n);
        for (const auto& [key, name] : names) {
            result = enumerateOne(d, name, FW_NORMAL, false, proc, data);
            if (!result) break;
        }
        return result;
    }

    // One call per style of the family.
    std::string mapped = mappedFamily(family);
    // Asking for "Helv" searches for "liberation sans", the family the mapper would use.
    std::string want = lowered(mapped.empty() ? std::string(family) : mapped);
    // The set drops styles that several files share and puts regular before bold, upright before
    // italic.
    std::set<std::pair<int, bool>> styles;
    forEachScalableFont([&](FcPattern* p) {
        FcChar8* v = nullptr;
        bool match = false;
        // A font may carry several family names, so each is tried until one matches.
        for (int i = 0; !match && FcPatternGetString(p, FC_FAMILY, i, &v) == FcResultMatch; ++i)
            match = lowered(reinterpret_cast<const char*>(v)) == want;
        if (!match) return;
        int w = FC_WEIGHT_REGULAR, s = FC_SLANT_ROMAN;
        FcPatternGetInteger(p, FC_WEIGHT, 0, &w);
        FcPatternGetInteger(p, FC_SLANT, 0, &s);
        // The mapper knows regular and bold only.
        int weight = FcWeightToOpenType(w) >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL;
        styles.emplace(weight, s != FC_SLANT_ROMAN);
    });
    for (const auto& [weight, italic] : styles) {
        // The name reported is the one the caller gave, not the mapped family.
        result = enumerateOne(d, family, weight, italic, proc, data);
        if (!result) break;
    }
    return result;
}

// Font objects and the questions asked about the selected font: creation,
// metrics, face name and character widths.
#include <cstring>
#include <new>

#include "gdi/dc.h"
#include "gdi/font.h"

using namespace w16;

// The LOGFONT is copied into the new object, so the caller may change or free its own afterwards.
// Null input and a failed allocation both give 0.
HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return 0;
    auto* f = new (std::nothrow) FontObj;
    if (!f) return 0;
    f->lf = *lf;
    // The caller's array may hold a name with no terminator; forcing the last byte keeps later
    // string reads inside it.
    f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return gdiRegister(f, W16_OBJ_FONT);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
    // Zeroing first gives an empty name for a null face and leaves a terminator after a name that
    // strncpy cuts short.
    LOGFONT lf{};
    lf.lfHeight = static_cast<int16_t>(height);
    lf.lfWidth = static_cast<int16_t>(width);
    lf.lfEscapement = static_cast<int16_t>(escapement);
    lf.lfOrientation = static_cast<int16_t>(orientation);
    lf.lfWeight = static_cast<int16_t>(weight);
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
    DC* d = dcFromHandle(dc);
    if (!d || !tm) return FALSE;
    FontFace& face = dcFontFace(*d);
    fillTextMetrics(d, face, dcFontObj(*d).lf, *tm);
    return TRUE;
}

// A null buffer asks for the room needed, terminator included: 6 for "Arial". With a buffer the
// count leaves the terminator out.
int GetTextFace(HDC dc, int size, LPSTR face) {
    DC* d = dcFromHandle(dc);
    if (!d) return 0;
    std::string name = textFaceName(dcFontFace(*d), dcFontObj(*d).lf);
    if (!face) return static_cast<int>(name.size()) + 1;
    if (size <= 0) return 0;
    // One byte is kept for the terminator, so size 4 turns "Arial" into "Ari" and returns 3.
    size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(face, name.data(), n);
    face[n] = '\0';
    return static_cast<int>(n);
}

// Both ends are included, so widths must hold last - first + 1 entries. The limit of 255 keeps the
// cast to uint8_t lossless.
BOOL GetCharWidth(HDC dc, UINT first, UINT last, int* widths) {
    DC* d = dcFromHandle(dc);
    if (!d || !widths || first > last || last > 255) return FALSE;
    FontFace& face = dcFontFace(*d);
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = lengthToLogicalX(*d, face.advance(static_cast<uint8_t>(c)));
    return TRUE;
}

// GDI: device contexts, drawing objects, drawing, text, regions, mapping,
// palettes, bitmaps and metafiles.
//
// Sections: colours · records · stock objects · objects · device contexts ·
// mapping · attributes · drawing · blits · text · regions and clipping ·
// palettes · bitmaps · metafiles · platform extras
#pragma once

#include "kernel.h"
#include "types.h"

// ==== Colours ====================================================================
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
// The high byte marks how a COLORREF is to be read: 0 for a plain RGB value, 2 here.
// PALETTERGB(255, 128, 0) is 0x020080FF, and GetRValue, GetGValue and GetBValue still work on it
// because their BYTE casts drop the mark.
#define PALETTERGB(r, g, b) ((COLORREF)(0x02000000u | RGB(r, g, b)))
// The WORD cast cuts the index to 16 bits so that it cannot spill into the mark byte:
// PALETTEINDEX(5) is 0x01000005. The red, green and blue extractors return bytes of the index
// here, not colour parts.
#define PALETTEINDEX(i) ((COLORREF)(0x01000000u | (DWORD)(WORD)(i)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))
// The high byte 0xFF keeps this apart from what RGB, PALETTEINDEX and PALETTERGB build, whose high
// bytes are 0, 1 and 2.
#define CLR_INVALID 0xFFFFFFFFu

// ==== Records ======================================================================
#pragma pack(push, 1)
typedef struct tagLOGPEN {
    uint16_t lopnStyle;
    POINT lopnWidth;  // x is the width; y unused
    COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

// The fields take 2 + 4 + 2 = 8 bytes only under the one-byte packing; with natural alignment
// lbColor would move from offset 2 to 4.
typedef struct tagLOGBRUSH {
    uint16_t lbStyle;
    COLORREF lbColor;
    // The field is signed, so a handle above 0x7FFF reads as a negative number. Convert it through
    // uint16_t before widening, or the sign extension changes the handle.
    int16_t lbHatch;  // hatch style, or a packed-DIB global handle for BS_DIBPATTERN
} LOGBRUSH, *LPLOGBRUSH;

// The size counts the terminating NUL, so a face name has at most 31 characters. The value also
// fixes the size of LOGFONT: 18 bytes of fields plus 32 give 50.
#define LF_FACESIZE 32
typedef struct tagLOGFONT {
    // By GDI convention a negative height asks for a character height, a positive one for a cell
    // height with internal leading. A 10 point font at 96 pixels per inch is -MulDiv(10, 96, 72):
    // 960 / 72 is 13.33, so -13.
    int16_t lfHeight;
    int16_t lfWidth;
    // Angles are in tenths of a degree: 900 is a quarter turn.
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    // Pitch sits in the low two bits and family in the high four, so the two are ORed:
    // VARIABLE_PITCH | FF_SWISS is 0x22.
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONT, *LPLOGFONT;

// Eight words, nine bytes and three words make 31 bytes. The nine bytes put tmOverhang at the odd
// offset 25, so the last three fields are unaligned; read them through the struct, not through an
// int16_t pointer.
typedef struct tagTEXTMETRIC {
    int16_t tmHeight;
    int16_t tmAscent;
    int16_t tmDescent;
    int16_t tmInternalLeading;
    int16_t tmExternalLeading;
    int16_t tmAveCharWidth;
    int16_t tmMaxCharWidth;
    int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int16_t tmOverhang;
    int16_t tmDigitizedAspectX;
    int16_t tmDigitizedAspectY;
} TEXTMETRIC, *LPTEXTMETRIC;

typedef struct tagBITMAP {
    int16_t bmType;
    int16_t bmWidth;
    int16_t bmHeight;
    int16_t bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    // This is a selector:offset value, not a native address. FarPtrFromNative makes one and
    // FarPtrToNative turns it back; casting a pointer would lose its upper half on a 64-bit host.
    FARPTR32 bmBits;
} BITMAP, *LPBITMAP;

// The bytes run red, green, blue, whereas RGBQUAD runs blue, green, red. Copying between a palette
// and a DIB colour table must therefore go field by field, not by memcpy.
typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;

// The array is open-ended: a palette of n entries needs 4 + 4 * n bytes, so 1028 for 256 entries.
// sizeof(LOGPALETTE) is 8 and already includes one entry.
typedef struct tagLOGPALETTE {
    uint16_t palVersion;
    uint16_t palNumEntries;
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE;

typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

// Packing puts bfSize at offset 2, as in BMP files. Natural alignment would make the header 16
// bytes, and everything read after it would be displaced by two.
typedef struct tagBITMAPFILEHEADER {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
} BITMAPFILEHEADER;

// Uncompressed DIB rows are padded to 4 bytes, so the stride is (width * bits + 31) / 32 * 4: a
// row of 10 pixels at 24 bits takes 271 / 32 = 8 units, or 32 bytes, not 30. A biClrUsed of 0
// stands for the full table of the bit depth, 256 colours at 8 bits.
typedef struct tagBITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER;

// The older DIB header. Its first field tells it from BITMAPINFOHEADER: 12 here, 40 there. Check
// that size before reading further, since the dimensions are 16 bits wide here and the colour
// table that follows has three-byte entries.
typedef struct tagBITMAPCOREHEADER {
    uint32_t bcSize;
    uint16_t bcWidth;
    uint16_t bcHeight;
    uint16_t bcPlanes;
    uint16_t bcBitCount;
} BITMAPCOREHEADER;

// Allocate 40 + 4 * n bytes for n colours, 1064 for 256. With DIB_PAL_COLORS the table holds
// 16-bit palette indices instead of RGBQUADs, so the offset of any bits placed behind it changes
// too.
typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

// Metafile header as stored in a file (18 bytes).
typedef struct tagMETAHEADER {
    uint16_t mtType;
    uint16_t mtHeaderSize;  // in words
    uint16_t mtVersion;
    uint32_t mtSize;  // in words, header included
    uint16_t mtNoObjects;
    uint32_t mtMaxRecord;  // in words
    uint16_t mtNoParameters;
} METAHEADER;

// Records follow one another without gaps, so the next one starts rdSize * 2 bytes on. Size and
// function take three words, so a record with two parameters has rdSize 5 and spans 10 bytes. A
// walker must reject sizes below 3, since a size of 0 would never advance.
typedef struct tagMETARECORD {
    uint32_t rdSize;  // in words, this header included
    uint16_t rdFunction;
    uint16_t rdParm[1];
} METARECORD, *LPMETARECORD;

// The table does not carry its length; callbacks and PlayMetaFileRecord get it as a separate
// objects argument. For a whole metafile the length is mtNoObjects from the header.
typedef struct tagHANDLETABLE {
    HGDIOBJ objectHandle[1];
} HANDLETABLE, *LPHANDLETABLE;

// Placeable-metafile header (22 bytes) in front of a standard metafile.
typedef struct tagAPMFILEHEADER {
    uint32_t key;  // 0x9AC6CDD7
    uint16_t hmf;
    RECT bbox;
    // Metafile units per inch, which gives bbox a physical size: a box 2880 units wide with inch
    // 1440 is 2 inches wide. Guard against 0 before dividing.
    uint16_t inch;
    uint32_t reserved;
    // XOR of the ten 16-bit words before it, which are the first 20 bytes of the header. Any
    // change to an earlier field means computing it again.
    uint16_t checksum;
} APMFILEHEADER;

typedef struct tagDOCINFO {
    int16_t cbSize;  // 10
    FARPTR32 lpszDocName;
    FARPTR32 lpszOutput;
} DOCINFO;
#pragma pack(pop)

// These checks stop the build if the packing or the width of a base type changes. Several of the
// records are file formats or are passed with their size, so a changed layout would otherwise show
// up only as misread data.
static_assert(sizeof(LOGPEN) == 10);
static_assert(sizeof(LOGBRUSH) == 8);
static_assert(sizeof(LOGFONT) == 50);
static_assert(sizeof(TEXTMETRIC) == 31);
static_assert(sizeof(BITMAP) == 14);
static_assert(sizeof(PALETTEENTRY) == 4);
static_assert(sizeof(BITMAPFILEHEADER) == 14);
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(METAHEADER) == 18);
static_assert(sizeof(APMFILEHEADER) == 22);
static_assert(sizeof(DOCINFO) == 10);
static_assert(offsetof(APMFILEHEADER, bbox) == 6);
static_assert(offsetof(APMFILEHEADER, checksum) == 20);
static_assert(offsetof(METAHEADER, mtSize) == 6);
static_assert(offsetof(METAHEADER, mtNoObjects) == 10);
static_assert(offsetof(LOGFONT, lfFaceName) == 18);

// Stored in little-endian order, the key appears in a file as the bytes D7 CD C6 9A. A file
// without it starts directly with METAHEADER.
#define APM_KEY 0x9AC6CDD7u

// ==== Stock objects ===================================================================
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
// Index 9 has no name here, so the stock indices are not one unbroken range.
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

W16_API HGDIOBJ GetStockObject(int index);

// ==== Objects ========================================================================
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// The kinds accepted by GetCurrentObject. The numbers jump from 2 to 5, so they do not suit a
// dense array index.
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7

W16_API HPEN CreatePen(int style, int width, COLORREF color);
W16_API HPEN CreatePenIndirect(const LOGPEN* lp);
W16_API HBRUSH CreateSolidBrush(COLORREF color);
W16_API HBRUSH CreateHatchBrush(int style, COLORREF color);
W16_API HBRUSH CreatePatternBrush(HBITMAP bitmap);
// A packed DIB is one block with header, colour table and bits back to back, so the bits are found
// from the header and usage, which says what the colour table holds.
W16_API HBRUSH CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage);
W16_API HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
// Returns the object selected before. Keep that handle and select it back when done; a deleted
// object lives on until it is deselected.
W16_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
// A selected object is deleted when it is deselected; stock objects are
// never deleted. Both answer TRUE, as the platform does.
W16_API BOOL DeleteObject(HGDIOBJ obj);
// The output is untyped: the kind of object decides which record is written, and size must match
// it, such as sizeof(BITMAP), 14, or sizeof(LOGFONT), 50.
W16_API int GetObject(HGDIOBJ obj, int size, void* out);
W16_API BOOL UnrealizeObject(HGDIOBJ obj);
W16_API BOOL IsGDIObject(HGDIOBJ obj);

// ==== Device contexts ===================================================================
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108

// These share the DT_ prefix with the DrawText flags but are values of the TECHNOLOGY capability.
// The numbers overlap, DT_RASDISPLAY and DT_CENTER both being 1, so the compiler will not notice a
// mix-up.
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_METAFILE 5

// Bits of the RASTERCAPS value, tested with &, unlike the DT_ technologies above, which are
// compared for equality.
#define RC_BITBLT 0x0001
#define RC_BANDING 0x0002
#define RC_SCALING 0x0004
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000

W16_API HDC CreateCompatibleDC(HDC dc);  // dc 0: compatible with the screen
W16_API HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
W16_API HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
W16_API BOOL DeleteDC(HDC dc);
W16_API int SaveDC(HDC dc);               // level, or 0
// Level -1 is the latest save. After three saves, -1 and 3 restore the same state, while 1 goes
// back to the first and discards the later ones.
W16_API BOOL RestoreDC(HDC dc, int level);  // level < 0: relative
W16_API int GetDeviceCaps(HDC dc, int index);

// ==== Mapping ===========================================================================
#define MM_TEXT 1
// In the metric, English and twips modes y grows upwards, the reverse of MM_TEXT, so heights and
// vertical offsets change sign when the mode does.
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Every Set…Org/Ext returns the previous value packed (x low word, y high
// word), as the platform did.
W16_API int SetMapMode(HDC dc, int mode);
W16_API int GetMapMode(HDC dc);
// Window values are logical and viewport values are device units: device = (logical - window
// origin) * viewport extent / window extent + viewport origin. With window origin 100 and extent
// 1000, viewport origin 20 and extent 500, x = 300 becomes 200 * 500 / 1000 + 20 = 120.
W16_API DWORD SetWindowOrg(HDC dc, int x, int y);
W16_API DWORD SetWindowExt(HDC dc, int x, int y);
W16_API DWORD SetViewportOrg(HDC dc, int x, int y);
W16_API DWORD SetViewportExt(HDC dc, int x, int y);
W16_API DWORD OffsetWindowOrg(HDC dc, int dx, int dy);
W16_API DWORD OffsetViewportOrg(HDC dc, int dx, int dy);
// Packing loses the sign: origin (-5, 3) comes back as 0x0003FFFB. Cast each word to int16_t
// before using it as a coordinate.
W16_API DWORD GetWindowOrg(HDC dc);
W16_API DWORD GetWindowExt(HDC dc);
W16_API DWORD GetViewportOrg(HDC dc);
W16_API DWORD GetViewportExt(HDC dc);
// Converts count points in place; a RECT can be passed as two points.
W16_API BOOL LPtoDP(HDC dc, POINT* pts, int count);
W16_API BOOL DPtoLP(HDC dc, POINT* pts, int count);
W16_API DWORD GetDCOrg(HDC dc);

// ==== Attributes ==========================================================================
#define R2_BLACK 1
// Each code is 1 plus a four-bit truth table over pen and destination, with bit 3 for both set,
// bit 2 for pen alone, bit 1 for destination alone and bit 0 for neither. R2_XORPEN is 7, so its
// table is 0110: set where exactly one of the two is.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define TRANSPARENT 1
#define OPAQUE 2

#define ALTERNATE 1
#define WINDING 2

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// The alignments are not independent bits: TA_CENTER contains TA_RIGHT, and TA_BASELINE contains
// TA_BOTTOM. Mask with TA_CENTER or TA_BASELINE and compare the result; a plain test for TA_RIGHT
// also matches centred text.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

W16_API int SetROP2(HDC dc, int rop2);
W16_API int GetROP2(HDC dc);
W16_API int SetBkMode(HDC dc, int mode);
W16_API int GetBkMode(HDC dc);
W16_API COLORREF SetBkColor(HDC dc, COLORREF color);
W16_API COLORREF GetBkColor(HDC dc);
W16_API COLORREF SetTextColor(HDC dc, COLORREF color);
W16_API COLORREF GetTextColor(HDC dc);
W16_API UINT SetTextAlign(HDC dc, UINT align);
W16_API UINT GetTextAlign(HDC dc);
W16_API int SetPolyFillMode(HDC dc, int mode);
W16_API int GetPolyFillMode(HDC dc);
W16_API int SetStretchBltMode(HDC dc, int mode);
W16_API int GetStretchBltMode(HDC dc);
W16_API int SetTextCharacterExtra(HDC dc, int extra);
W16_API int GetTextCharacterExtra(HDC dc);
W16_API DWORD SetBrushOrg(HDC dc, int x, int y);
W16_API DWORD GetBrushOrg(HDC dc);
W16_API COLORREF GetNearestColor(HDC dc, COLORREF color);
W16_API HGDIOBJ GetCurrentObject(HDC dc, int kind);  // OBJ_PEN, OBJ_BRUSH, ...

// ==== Drawing =============================================================================
W16_API DWORD MoveTo(HDC dc, int x, int y);  // previous position packed
W16_API DWORD GetCurrentPosition(HDC dc);
W16_API BOOL LineTo(HDC dc, int x, int y);
W16_API BOOL Polyline(HDC dc, const POINT* pts, int count);
W16_API BOOL Polygon(HDC dc, const POINT* pts, int count);
// The points of the polygons lie back to back in pts: counts {3, 4} with polygons 2 reads seven
// points.
W16_API BOOL PolyPolygon(HDC dc, const POINT* pts, const int* counts, int polygons);
W16_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
W16_API BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseW, int ellipseH);
W16_API BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
W16_API BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
W16_API BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
W16_API BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
W16_API int FillRect(HDC dc, const RECT* rc, HBRUSH brush);
W16_API int FrameRect(HDC dc, const RECT* rc, HBRUSH brush);
W16_API void InvertRect(HDC dc, const RECT* rc);
W16_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
W16_API COLORREF GetPixel(HDC dc, int x, int y);
W16_API BOOL FloodFill(HDC dc, int x, int y, COLORREF border);
W16_API BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
W16_API BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h);
W16_API BOOL PaintRgn(HDC dc, HRGN rgn);
W16_API BOOL InvertRgn(HDC dc, HRGN rgn);

// ==== Blits ===============================================================================
#define SRCCOPY 0x00CC0020u
// The selecting byte is a truth table built from pattern 0xF0, source 0xCC and destination 0xAA.
// SRCPAINT is 0xCC | 0xAA = 0xEE, and SRCINVERT is 0xCC ^ 0xAA = 0x66.
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
// Despite its name this one reads the source: 0xFB is pattern OR destination OR inverted source.
// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and WHITENESS do not depend on it.
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Any of the 256 ternary raster operations is honoured (the high word's
// low byte selects it).
W16_API BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);
W16_API BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop);
W16_API BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws,
                        int hs, DWORD rop);

// ==== Text ================================================================================
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_LH_ANGLES 0x10
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define DEFAULT_PITCH 0
// A request for a font and its metrics disagree on bit 0: 1 asks for fixed pitch here, while the
// same bit in tmPitchAndFamily reports variable pitch. Do not copy one field into the other.
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// tmPitchAndFamily bits (bit 0 set means a variable-pitch font).
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

#define ETO_GRAYED 0x0001
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// DT_TOP and DT_LEFT are 0 and cannot be tested with &; they hold when the centre, right and
// bottom flags are absent.
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
// With this flag the tab width goes in bits 8 to 15 of the format, which are also the bits of
// DT_NOCLIP to DT_INTERNAL. A width of 4 is 0x0400, the same bit as DT_CALCRECT, so the two uses
// cannot be combined.
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_INTERNAL 0x1000

W16_API HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                         BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                         BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                         BYTE pitchAndFamily, LPCSTR face);
W16_API HFONT CreateFontIndirect(const LOGFONT* lf);
W16_API BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
W16_API BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rc, LPCSTR text,
                        UINT count, const int16_t* dx);
// Returns the height of the text drawn (with DT_CALCRECT: measured, rc updated).
W16_API int DrawText(HDC dc, LPCSTR text, int count, RECT* rc, UINT format);
// Returns the extent packed (width low word, height high word).
W16_API LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int tabCount,
                           const int16_t* tabStops, int tabOrigin);
W16_API DWORD GetTextExtent(HDC dc, LPCSTR text, int count);
W16_API BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size);
W16_API DWORD GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int tabCount,
                                  const int16_t* tabStops);
W16_API BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm);
W16_API int GetTextFace(HDC dc, int size, LPSTR face);
// Both ends are included, so widths needs last - first + 1 elements: 26 for 'A' to 'Z'.
W16_API BOOL GetCharWidth(HDC dc, UINT first, UINT last, int* widths);
W16_API int AddFontResource(LPCSTR file);

// Font enumeration for the font dialog: scalable faces of the system.
typedef int (*FONTENUMPROC)(const LOGFONT* lf, const TEXTMETRIC* tm, int fontType, LPARAM data);
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
W16_API int EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROC proc, LPARAM data);

// ==== Regions and clipping ==================================================================
// The platform's name for 0 here clashes with application routines; only
// RGN_ERROR is defined.
#define RGN_ERROR 0
// An empty region is a valid result, distinct from RGN_ERROR, so a test for nonzero detects
// success, not that there is any area.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

W16_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
W16_API HRGN CreateRectRgnIndirect(const RECT* rc);
W16_API HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
W16_API HRGN CreateEllipticRgnIndirect(const RECT* rc);
W16_API HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
W16_API HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode);
W16_API HRGN CreatePolyPolygonRgn(const POINT* pts, const int* counts, int polygons, int fillMode);
W16_API void SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
// dst must be an existing region, whose contents are replaced; the result is its complexity, not a
// new handle. RGN_COPY takes a and ignores b.
W16_API int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
W16_API BOOL EqualRgn(HRGN a, HRGN b);
W16_API int OffsetRgn(HRGN rgn, int dx, int dy);
W16_API int GetRgnBox(HRGN rgn, RECT* rc);
W16_API BOOL PtInRegion(HRGN rgn, int x, int y);
W16_API BOOL RectInRegion(HRGN rgn, const RECT* rc);

// Clip regions are in device units; the region is copied.
W16_API int SelectClipRgn(HDC dc, HRGN rgn);
// Takes logical coordinates, unlike SelectClipRgn, so the mapping mode in force at the call
// matters.
W16_API int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
W16_API int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
W16_API int OffsetClipRgn(HDC dc, int dx, int dy);
W16_API int GetClipBox(HDC dc, RECT* rc);  // logical units
W16_API BOOL RectVisible(HDC dc, const RECT* rc);
W16_API BOOL PtVisible(HDC dc, int x, int y);

// ==== Palettes ================================================================================
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

W16_API HPALETTE CreatePalette(const LOGPALETTE* lp);
W16_API BOOL ResizePalette(HPALETTE pal, UINT entries);
W16_API UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries);
W16_API UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries);
// Changes entries that were created with PC_RESERVED; others keep their colours.
W16_API void AnimatePalette(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries);
W16_API UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color);
// Selecting does not yet map the colours: call RealizePalette afterwards and before drawing, and
// select the returned palette back when done.
W16_API HPALETTE SelectPalette(HDC dc, HPALETTE pal, BOOL forceBackground);
W16_API UINT RealizePalette(HDC dc);
W16_API UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);

// ==== Bitmaps ==================================================================================
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04

W16_API HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bitsPerPixel, const void* bits);
W16_API HBITMAP CreateBitmapIndirect(const BITMAP* bm);
W16_API HBITMAP CreateCompatibleBitmap(HDC dc, int w, int h);
W16_API HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init,
                               const void* bits, const BITMAPINFO* info, UINT usage);
// The image can be sent in bands: bits then holds scans rows beginning at row startScan, while
// info goes on describing the whole image.
W16_API int SetDIBitsToDevice(HDC dc, int x, int y, int w, int h, int xs, int ys, UINT startScan,
                              UINT scans, const void* bits, const BITMAPINFO* info, UINT usage);
W16_API int StretchDIBits(HDC dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs,
                          const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
W16_API LONG GetBitmapBits(HBITMAP bmp, LONG bytes, void* bits);
W16_API LONG SetBitmapBits(HBITMAP bmp, DWORD bytes, const void* bits);
W16_API DWORD GetBitmapDimension(HBITMAP bmp);

// ==== Metafiles ===================================================================================
typedef int (*MFENUMPROC)(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data);

W16_API HMETAFILE GetMetaFile(LPCSTR path);
W16_API HMETAFILE SetMetaFileBits(HGLOBAL bits);  // the block belongs to the metafile
W16_API HGLOBAL GetMetaFileBits(HMETAFILE mf);    // the metafile is gone; the block is the caller's
W16_API BOOL PlayMetaFile(HDC dc, HMETAFILE mf);
// Calls proc for each record until it returns 0. The callback can pass its table, record and
// objects on to PlayMetaFileRecord to draw that record, or leave it out by not doing so.
W16_API BOOL EnumMetaFile(HDC dc, HMETAFILE mf, MFENUMPROC proc, LPARAM data);
W16_API void PlayMetaFileRecord(HDC dc, HANDLETABLE* table, METARECORD* record, UINT objects);
W16_API BOOL DeleteMetaFile(HMETAFILE mf);

// ==== Platform extras (not of the original platform) ==================================================
// Saves the pixels of a DC's target (bitmap, window or page) as PNG; FALSE on failure.
W16_API BOOL W16SaveDCAsPNG(HDC dc, LPCSTR path);
W16_API BOOL W16SaveBitmapAsPNG(HBITMAP bmp, LPCSTR path);
// Loads a Windows BMP file (or an in-memory BMP, with or without its file
// header) as a bitmap compatible with the screen.
W16_API HBITMAP W16LoadBMPFile(LPCSTR path);
W16_API HBITMAP W16LoadBMPMemory(const void* data, DWORD size);

// The graph library as a module and the Plotix window as an object: load
// and unload, the window classes, creation and destruction of a graph
// window, its message routing, the window check, the message box and the
// logo metafile.
//
// Library data · load and unload · window procedure · creation and
// destruction · window check and messages · logo metafile
#include <cstring>

#include <gkscaler.h>
#include <w16/bwcc.h>

#include "engine/common.h"
#include "engine/date.h"
#include "engine/engine.h"
#include "render/legend.h"
#include "render/render.h"
#include "render/zoom.h"

// ==== Library data ======================================================================
HINSTANCE HINST = 0;
// Registered in mixed case, while CHECKPLOTIXWINDOW compares an upper-cased copy with the literal
// "PLOTIX"; a new class name has to be changed in both places.
const char* SZGRAPHCLASS = "Plotix";
HBITMAP HSETTINGSBMPS[3] = {0, 0, 0};
HBITMAP HPRINTBMPS[3] = {0, 0, 0};
HBITMAP HLEGENDBMPS[3] = {0, 0, 0};
HBITMAP HUNZOOMBMPS[3] = {0, 0, 0};
HMETAFILE HMETAFILELOGO = 0;
// Changes only together with a successfully loaded logo: _GETPLACEABLEMETAFILE fills it from the
// file header, PXSETWMFLOGO sets the fixed box for plain metafiles.
RECT RECTMETA = {0, 0, 0, 0};
char SZHELPFILE[81] = "plotix.hlp";

namespace {

const char kLegendClass[] = "Legend";
const char kDisplayClass[] = "Display";

// Normal picture into [0] and [2] (focused looks normal), pressed into [1].
void loadButtonBitmaps(HBITMAP bmps[3], int normal, int pressed) {
    bmps[0] = LoadBitmap(HINST, MAKEINTRESOURCE(normal));
    bmps[1] = LoadBitmap(HINST, MAKEINTRESOURCE(pressed));
    // Slots 0 and 2 share one handle, so the bitmap must be deleted once only; freeButtonBitmaps
    // never deletes slot 2.
    bmps[2] = bmps[0];
}

void freeButtonBitmaps(HBITMAP bmps[3]) {
    if (bmps[0]) DeleteObject(bmps[0]);
    if (bmps[1] && bmps[1] != bmps[0]) DeleteObject(bmps[1]);
    bmps[0] = bmps[1] = bmps[2] = 0;
}

}  // namespace

// ==== Load and unload ====================================================================
int LIBMAIN(HINSTANCE hInstance, WORD, WORD, LPSTR) {
    // Must come first: the bitmap loading below and every child window made in HANDLECREATE read
    // HINST.
    HINST = hInstance;

    // One structure serves all three registrations. A field that is not reassigned carries over,
    // so the legend class keeps the arrow cursor and light grey brush, and all three keep
    // CS_GLOBALCLASS, which lets other modules create windows of these classes.
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
    wc.lpfnWndProc = PLOTIXWNDPROC;
    // Two bytes are window word 0, which holds the record handle that GraphOfWindow reads.
    wc.cbWndExtra = 2;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = SZGRAPHCLASS;
    // Returning 0 makes the loading of the library fail.
    if (!RegisterClass(&wc)) return 0;

    wc.lpfnWndProc = LEGENDWNDPROC;
    wc.cbWndExtra = 6;
    wc.lpszClassName = kLegendClass;
    if (!RegisterClass(&wc)) return 0;

    loadButtonBitmaps(HSETTINGSBMPS, 1505, 3505);
    loadButtonBitmaps(HPRINTBMPS, 1513, 3513);
    loadButtonBitmaps(HLEGENDBMPS, 1520, 3520);
    loadButtonBitmaps(HUNZOOMBMPS, 1521, 3521);

    wc.lpfnWndProc = DISPLAYWNDPROC;
    wc.cbWndExtra = 0;
    wc.hCursor = LoadCursor(hInstance, "Cross");
    // Without a class brush the default erase paints nothing, which leaves the background to
    // DISPLAYWNDPROC.
    wc.hbrBackground = 0;
    wc.lpszClassName = kDisplayClass;
    if (!RegisterClass(&wc)) return 0;

    // Reads the user's system settings once at load; the third argument is the fallback when an
    // entry is missing. The sizeof arguments are right only while the targets remain arrays.
    GetProfileString("intl", "sTime", ":", SZTIMESEP, sizeof SZTIMESEP);
    GetProfileString("intl", "sDate", "/", SZDATESEP, sizeof SZDATESEP);
    GetProfileString("Plotix", "HelpFile", "plotix.hlp", SZHELPFILE, sizeof SZHELPFILE);
    return 1;
}

int WEP(int) {
    freeButtonBitmaps(HSETTINGSBMPS);
    freeButtonBitmaps(HPRINTBMPS);
    freeButtonBitmaps(HLEGENDBMPS);
    freeButtonBitmaps(HUNZOOMBMPS);
    if (HMETAFILELOGO) DeleteMetaFile(HMETAFILELOGO);
    HMETAFILELOGO = 0;
    WinHelp(0, "plotix.hlp", HELP_QUIT, 0);
    return 1;
}

// ==== Window procedure ===================================================================
LRESULT PLOTIXWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Zero until HANDLECREATE has stored the record and again once HANDLEDESTROY has begun, so
    // each case that needs the record has to cope with 0.
    HGLOBAL hGraph = GraphOfWindow(hWnd);
    switch (message) {
        case WM_CREATE:
            return HANDLECREATE(hWnd, reinterpret_cast<LPCREATESTRUCT>(lParam));
        case WM_DESTROY:
            HANDLEDESTROY(hWnd, hGraph);
            return 0;
        case WM_SIZE:
            if (hGraph) _HANDLESIZE(hWnd, hGraph);
            return 0;
        case WM_PAINT:
            if (!hGraph) break;  // the default handling validates
            _HANDLEPAINT(hWnd, hGraph);
            return 0;
        case WM_CTLCOLOR:
            // RGB(192, 192, 192) matches the light grey class brush returned below, so text
            // backgrounds blend into the window.
            SetBkColor(static_cast<HDC>(wParam), RGB(192, 192, 192));
            return GetClassWord(hWnd, GCW_HBRBACKGROUND);
        case WM_DRAWITEM: {
            auto* lpDIS = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
            if (hGraph && lpDIS && lpDIS->CtlID == PXID_SHOWLEGEND) HANDLESHOWLENGEND(hGraph, lpDIS);
            return 0;
        }
        case WM_COMMAND:
            if (!hGraph) return 0;
            switch (wParam) {
                case PXID_SCROLL:
                    // The child id arrives in wParam and the notification code in the high word of
                    // lParam; other slider notifications are ignored.
                    if (HIWORD(lParam) == GKN_CHANGED) _HANDLESCROLL(hWnd, hGraph);
                    break;
                case PXID_SHOWLEGEND:
                    HANDLESHOWLEGENDCLICKED(hGraph);
                    break;
                case PXID_UNZOOM:
                    HANDLEUNZOOM(hGraph);
                    break;
                default:
                    // The settings (505) and print (513) buttons have no
                    // action yet.
                    break;
            }
            return 0;
        case WM_QUERYNEWPALETTE:
            InvalidateRect(hWnd, nullptr, TRUE);
            return 1;
        case WM_PALETTEISCHANGING:
        case WM_PALETTECHANGED:
            InvalidateRect(hWnd, nullptr, TRUE);
            return 0;
        default:
            break;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// ==== Creation and destruction ===========================================================
LRESULT HANDLECREATE(HWND hWnd, LPCREATESTRUCT lpCreate) {
    // Without this style, painting the graph window would draw over its children. Nothing has been
    // allocated yet, so the early return has nothing to release; -1 makes the window creation
    // fail.
    if (!(lpCreate->style & WS_CLIPCHILDREN)) {
        ERROR("You must create Plotix windows with the WS_CLIPCHILDREN style.");
        return -1;
    }

    // For a child window the menu argument carries the control id, which later comes back in
    // WM_COMMAND and WM_DRAWITEM. Each child starts at the origin, and several start with zero
    // size.
    auto child = [&](DWORD exStyle, LPCSTR cls, DWORD style, int cx, int cy, int id) {
        return CreateWindowEx(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, cx, cy, hWnd,
                              static_cast<HMENU>(id), HINST, nullptr);
    };
    auto bitmapButton = [&](int id, HBITMAP bmps[3]) {
        HWND h = child(0, "BorBtn", WS_CLIPSIBLINGS, 64, 40, id);
        if (h) SendMessage(h, BBM_SETBITS, 0, reinterpret_cast<LPARAM>(bmps));
        return h;
    };

    // Declared up front because C++ forbids a goto that jumps past an initialisation into its
    // scope; the palette structure further down has its own block for the same reason.
    HWND hDisplay = 0, hTrack = 0, hScroll = 0, hLegend = 0, hShowLegend = 0, hUnzoom = 0,
         hSettings = 0, hPrint = 0;
    HPALETTE hPal = 0;
    HGLOBAL hGraph = 0;
    LPGRAPH g = nullptr;
    const char* name = nullptr;

    // Children in this order; the first failure ends the creation. Those
    // made so far go with the window.
    if (!(hDisplay = child(0, kDisplayClass, WS_CLIPSIBLINGS, 0, 0, PXID_DISPLAY))) goto failed;
    if (!(hTrack = child(0, "STATIC", 0, 0, 0, PXID_MOUSETRACK))) goto failed;
    if (!(hScroll = child(0, "GKScaler",
                          WS_CLIPSIBLINGS | WS_CLIPCHILDREN | GKS_FLOAT | SCS_ETCHRIGHT, 0, 0,
                          PXID_SCROLL)))
        goto failed;
    if (!(hLegend = child(WS_EX_TOPMOST, kLegendClass, 0, 0, 0, 0))) goto failed;
    if (!(hShowLegend = child(0, "Button", WS_CLIPSIBLINGS | BS_OWNERDRAW, 64, 40,
                              PXID_SHOWLEGEND)))
        goto failed;
    if (!(hUnzoom = bitmapButton(PXID_UNZOOM, HUNZOOMBMPS))) goto failed;
    if (!(hSettings = bitmapButton(PXID_SETTINGS, HSETTINGSBMPS))) goto failed;
    if (!(hPrint = bitmapButton(PXID_PRINT, HPRINTBMPS))) goto failed;

    {
        // One black entry reserved for animation, then room for the layout.
        LOGPALETTE lp{};
        lp.palVersion = 0x300;
        lp.palNumEntries = 1;
        lp.palPalEntry[0].peFlags = PC_RESERVED;
        hPal = CreatePalette(&lp);
        // PX_PALSIZE leaves room for 16 curves of three slots each: 47 + 3 * 16 = 95. Entries
        // added by the resize start out black.
        if (!hPal || !ResizePalette(hPal, PX_PALSIZE)) goto failed;
    }

    // GHND zeroes the block, so handles not assigned below start as 0, which the cleanup code
    // takes to mean "nothing to delete".
    hGraph = GlobalAlloc(GHND, sizeof(GRAPH));
    if (!hGraph) goto failed;
    g = LockGraph(hGraph);
    if (!g) goto failed;
    SetWindowWord(hWnd, 0, hGraph);

    // The last argument of the application's CreateWindow call is taken as the settings file name.
    // Null becomes an empty name, and a name that is too long is cut to fit with its terminator.
    name = static_cast<const char*>(lpCreate->lpCreateParams);
    lstrcpyn(g->szIniFile, name ? name : "", sizeof g->szIniFile);

    g->hWnd = hWnd;
    g->hWndDisplay = hDisplay;
    g->hWndMouseTrack = hTrack;
    g->hWndScroll = hScroll;
    g->hWndLegend = hLegend;
    g->hWndShowLegend = hShowLegend;
    g->hWndUnzoom = hUnzoom;
    g->hWndSettings = hSettings;
    g->hWndPrint = hPrint;
    g->hPal = hPal;
    g->nNumGridLines = 0;
    g->yAxisLabelWidth = 0;
    g->bUpdatable = 1;
    g->hUnzoom = 0;
    g->nSeparation = 10;
    g->nTicSize = 6;
    g->nLegendWidth = 30;
    g->nSymbolWidth = 6;
    g->szLastXTicLabel1[0] = 0;
    g->szLastXTicLabel2[0] = 0;
    // Marks that no tic has been drawn; 0 would not do, since it can be a real x position.
    g->xLastTic = PX_NOTIC;
    // Paired with DetachWindowState in HANDLEDESTROY.
    AttachWindowState(g);
    UnlockGraph(hGraph);

    // Gets only the window handle, so it has to follow the storing of the record in word 0 and the
    // filling in of the fields above.
    PXLOADINI(hWnd);
    return 0;

failed:
    // Word 0 is cleared before the block is freed, so the WM_DESTROY that follows a failed
    // creation finds no record and HANDLEDESTROY returns at once. The last jump to this label
    // comes before the record is given hPal, so the palette is deleted here exactly once.
    if (hGraph) {
        SetWindowWord(hWnd, 0, 0);
        GlobalFree(hGraph);
    }
    if (hPal) DeleteObject(hPal);
    ERROR("Initialization error. Probably out of memory.");
    return -1;
}

void HANDLEDESTROY(HWND hWnd, HGLOBAL hGraph) {
    if (!hGraph) return;
    // Detached first, so that a message arriving during the teardown sees no record instead of one
    // half dismantled.
    SetWindowWord(hWnd, 0, 0);
    LPGRAPH g = LockGraph(hGraph);
    if (!g) {
        GlobalFree(hGraph);
        return;
    }
    const HGDIOBJ objects[] = {g->hbrush,   g->hfonth,   g->hfontv, g->hfontTitle,
                               g->hpenTics, g->hpenGrid, g->hPal};
    for (HGDIOBJ h : objects)
        if (h) DeleteObject(h);
    g->hbrush = g->hfonth = g->hfontv = g->hfontTitle = g->hpenTics = g->hpenGrid = g->hPal = 0;
    // Covers all 16 curve slots, whatever the number of curves in use.
    for (int i = 0; i < 16; ++i) DELETECURVE(g, i);
    // Saved zoom states form a linked list of global blocks; the link to the next one is read
    // before its block is freed.
    for (HGLOBAL h = g->hUnzoom; h;) {
        HGLOBAL next = 0;
        if (auto* z = static_cast<LPZOOM>(GlobalLock(h))) {
            next = z->hUnzoom;
            GlobalUnlock(h);
        }
        GlobalFree(h);
        h = next;
    }
    g->hUnzoom = 0;
    // Has to run while the record is still locked, since it is handed the pointer.
    DetachWindowState(g);
    UnlockGraph(hGraph);
    GlobalFree(hGraph);
}

// ==== Window check and messages ==========================================================
HGLOBAL CHECKPLOTIXWINDOW(HWND hWnd) {
    // Starts empty so that a failed GetClassName compares as a mismatch. Upper-casing makes the
    // check independent of case; names are cut at 20 characters, far more than the six compared.
    char szClass[21] = "";
    GetClassName(hWnd, szClass, sizeof szClass);
    AnsiUpper(szClass);
    if (std::strcmp(szClass, "PLOTIX") != 0) {
        ERROR("This is not a Plotix window");
        return 0;
    }
    HGLOBAL hGraph = GraphOfWindow(hWnd);
    if (!hGraph) ERROR("Initialization error...");
    return hGraph;
}

// Owner 0 means it needs no graph window, so it also works for foreign windows and failed
// creations.
void ERROR(LPCSTR str) { BWCCMessageBox(0, str, "Plotix", MB_ICONHAND | MB_OK); }

// ==== Logo metafile ======================================================================
namespace {

// Little-endian fields of the file headers.
DWORD readLong(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (DWORD(p[3]) << 24); }
// The cast restores the sign of box coordinates: bytes FE FF give 0xFFFE, which is -2.
int16_t readShort(const BYTE* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// Compared after little-endian assembly, so the file itself begins with the bytes D7 CD C6 9A.
constexpr DWORD kPlaceableKey = 0x9AC6CDD7u;
constexpr UINT kPlaceableHeaderSize = 22;
constexpr UINT kMetaHeaderSize = 18;

}  // namespace

// A file that is missing or shorter than 22 bytes also gives 0; PXSETWMFLOGO then tries
// GetMetaFile, whose failure leads to the message.
int _FILEISPLACEABLE(LPCSTR szFileName) {
    HFILE f = _lopen(szFileName, OF_READ);
    if (f == HFILE_ERROR) return 0;
    BYTE header[kPlaceableHeaderSize];
    UINT n = _lread(f, header, sizeof header);
    _lclose(f);
    return n == sizeof header && readLong(header) == kPlaceableKey;
}

// Reads the placeable header for the box and the standard header for the size, then loads the
// metafile proper into a global block. Every failure goes through the common exit, which closes
// the file and returns 0.
HMETAFILE _GETPLACEABLEMETAFILE(LPCSTR szFileName) {
    HFILE f = _lopen(szFileName, OF_READ);
    if (f == HFILE_ERROR) return 0;
    BYTE apm[kPlaceableHeaderSize];
    BYTE meta[kMetaHeaderSize];
    HGLOBAL hMem = 0;
    HMETAFILE hmf = 0;
    DWORD bytes = 0;
    void* p = nullptr;
    if (_llseek(f, 0, SEEK_SET) != 0 || _lread(f, apm, sizeof apm) != sizeof apm) goto done;
    if (_llseek(f, kPlaceableHeaderSize, SEEK_SET) != (LONG)kPlaceableHeaderSize ||
        _lread(f, meta, sizeof meta) != sizeof meta)
        goto done;
    // The body is read in one read of a 16-bit length: larger logos are refused.
    bytes = 2 * readLong(meta + 6);
    // The size field counts 16-bit words: 5000 words are 10000 bytes and pass, 40000 words are
    // 80000 bytes and are refused. The lower bound rejects a size smaller than the standard header
    // itself.
    if (bytes < kMetaHeaderSize || bytes > 0xFFFF) goto done;
    hMem = GlobalAlloc(GHND, bytes);
    if (!hMem) goto done;
    p = GlobalLock(hMem);
    // Seeks back to offset 22 because the block must contain the standard header again, but not
    // the placeable one in front of it.
    if (!p || _llseek(f, kPlaceableHeaderSize, SEEK_SET) != (LONG)kPlaceableHeaderSize ||
        _lread(f, p, bytes) != bytes) {
        if (p) GlobalUnlock(hMem);
        goto done;
    }
    GlobalUnlock(hMem);
    hmf = SetMetaFileBits(hMem);
    if (!hmf) goto done;
    hMem = 0;  // the metafile owns it now
    // The box follows the 4-byte key and a 2-byte field, hence offset 6. It is written only after
    // the metafile exists, so a failed load leaves the box of the current logo intact.
    RECTMETA.left = readShort(apm + 6);
    RECTMETA.top = readShort(apm + 8);
    RECTMETA.right = readShort(apm + 10);
    RECTMETA.bottom = readShort(apm + 12);
done:
    // Still nonzero only on failure; after success the handle has been cleared and the block stays
    // with the metafile.
    if (hMem) GlobalFree(hMem);
    _lclose(f);
    return hmf;
}

int PXSETWMFLOGO(LPCSTR szFileName) {
    BOOL bPlaceable = szFileName && _FILEISPLACEABLE(szFileName);
    HMETAFILE hmf = 0;
    if (szFileName) hmf = bPlaceable ? _GETPLACEABLEMETAFILE(szFileName) : GetMetaFile(szFileName);
    if (!hmf) {
        char msg[1024];
        wsprintf(msg, "Could not find or open %s.\nOr it is not a valid metafile.",
                 szFileName ? szFileName : "");
        ERROR(msg);
        return 0;
    }
    // The old logo is deleted only once the new one has loaded, so a bad file name leaves the
    // current logo in use.
    if (HMETAFILELOGO) DeleteMetaFile(HMETAFILELOGO);
    HMETAFILELOGO = hmf;
    if (!bPlaceable) RECTMETA = RECT{0, 0, 200, 100};
    return 1;
}

// Fuzz target: a metafile body (header and records) turned into a
// metafile, played into a small colour bitmap, then enumerated with every
// record played from the callback. Nothing may crash, read outside the
// data, or leave an object behind.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <w16.h>

namespace {

int CALLBACK playEach(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM) {
    PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size ? size : 1));
    if (!block) return 0;
    if (void* p = GlobalLock(block)) {
        if (size) std::memcpy(p, data, size);
        GlobalUnlock(block);
    }
    HMETAFILE mf = SetMetaFileBits(block);
    if (!mf) {
        GlobalFree(block);
        return 0;
    }
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 64, 64);
    DeleteDC(screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    // The way pictures are drawn: a logical box squeezed into the target.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, 0, 0);
    SetWindowExt(dc, 1000, 1000);
    SetViewportOrg(dc, 0, 0);
    SetViewportExt(dc, 64, 64);
    PlayMetaFile(dc, mf);
    EnumMetaFile(dc, mf, playEach, 0);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    DeleteMetaFile(mf);
    if (W16LeakCount() != 0) std::abort();  // an object made by a record outlived playback
    return 0;
}

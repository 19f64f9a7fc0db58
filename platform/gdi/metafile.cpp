// Metafile objects and playback.
//
// Sections: header check · objects (GetMetaFile, SetMetaFileBits,
// GetMetaFileBits, DeleteMetaFile) · playback sessions · PlayMetaFile,
// EnumMetaFile, PlayMetaFileRecord.
//
// A playback owns an object table of mtNoObjects slots. When it ends, the
// DC gets back the pen, brush, font and palette it had before, saved states
// the metafile left behind are closed, and every object still in the table
// is deleted. Mapping, colours, modes and clipping stay as the records left
// them: callers that need them back save and restore them around the call.
#include "gdi/metafile.h"

#include <algorithm>
#include <new>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "kernel/handles.h"

namespace w16 {

// ---- Header check ------------------------------------------------------------

size_t metaValidHeader(const uint8_t* data, size_t size) {
    if (!data || size < kMetaHeaderBytes) return 0;
    METAHEADER mh;
    std::memcpy(&mh, data, sizeof mh);
    // 1 = memory metafile, 2 = disk metafile; both play the same.
    if (mh.mtType != 1 && mh.mtType != 2) return 0;
    if (mh.mtHeaderSize != kMetaHeaderBytes / 2) return 0;
    if (mh.mtVersion != 0x0100 && mh.mtVersion != 0x0300) return 0;
    uint64_t declared = uint64_t(mh.mtSize) * 2;
    if (declared < kMetaHeaderBytes) return 0;
    return static_cast<size_t>(std::min<uint64_t>(declared, size));
}

MetaFileObj* metaFileObj(HMETAFILE h) { return handleAs<MetaFileObj>(h, W16_OBJ_METAFILE); }

bool MetaTable::add(HGDIOBJ obj) {
    if (!obj) return false;
    for (UINT i = 0; i < count; ++i) {
        if (slots[i] == 0) {
            slots[i] = obj;
            return true;
        }
    }
    DeleteObject(obj);
    return false;
}

HGDIOBJ MetaTable::at(uint16_t index, int kind) const {
    HGDIOBJ h = at(index);
    return handleKind(h) == kind ? h : HGDIOBJ(0);
}

namespace {

HMETAFILE registerMetaFile(HGLOBAL bits, size_t bytes) {
    auto* mf = new (std::nothrow) MetaFileObj;
    if (!mf) return 0;
    mf->bits = bits;
    mf->bytes = bytes;
    HMETAFILE h = handleAlloc(W16_OBJ_METAFILE, mf);
    if (!h) delete mf;
    return h;
}

// Length of the metafile in a block, or 0 when the block holds none.
size_t blockMetaLength(HGLOBAL bits) {
    DWORD size = GlobalSize(bits);
    auto* p = static_cast<const uint8_t*>(GlobalLock(bits));
    if (!p) return 0;
    size_t len = metaValidHeader(p, size);
    GlobalUnlock(bits);
    return len;
}

void destroyMetaFile(MetaFileObj* mf) {
    if (mf->bits) GlobalFree(mf->bits);
    delete mf;
}

// ---- Playback sessions -----------------------------------------------------------

// One PlayMetaFile or EnumMetaFile under way. Sessions nest (a callback may
// play another metafile); PlayMetaFileRecord finds its session by the
// table or the record it is given.
struct Session {
    HDC dc = 0;
    DC* dcObj = nullptr;
    MetaFileObj* mf = nullptr;
    uint8_t* begin = nullptr;  // the metafile's bytes
    uint8_t* end = nullptr;
    std::vector<HGDIOBJ> slots;
    UINT objects = 0;  // mtNoObjects
    MetaPlayLimits limits;
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
};

std::vector<Session*>& sessions() {
    static auto* list = new std::vector<Session*>;
    return *list;
}

int savedDepth(DC* d) { return static_cast<int>(d->saved.size()); }

// Starts a session; false when the DC or the metafile is unusable.
bool beginSession(HDC dc, HMETAFILE h, Session& s) {
    DC* d = dcFromHandle(dc);
    MetaFileObj* mf = metaFileObj(h);
    if (!d || !mf || mf->deleted) return false;
    auto* p = static_cast<uint8_t*>(GlobalLock(mf->bits));
    if (!p) return false;
    size_t len = std::min<size_t>(mf->bytes, GlobalSize(mf->bits));
    if (len < kMetaHeaderBytes) {
        GlobalUnlock(mf->bits);
        return false;
    }
    METAHEADER mh;
    std::memcpy(&mh, p, sizeof mh);
    // One slot at least, so that the table pointer is never null.
    s.slots.assign(std::max<size_t>(mh.mtNoObjects, 1), 0);
    s.objects = mh.mtNoObjects;
    s.dc = dc;
    s.dcObj = d;
    s.mf = mf;
    s.begin = p;
    s.end = p + len;
    s.limits.baseDepth = savedDepth(d);
    // The DC's own objects stay alive and come back at the end, whatever
    // the records select or delete meanwhile.
    s.pen = d->st.pen;
    s.brush = d->st.brush;
    s.font = d->st.font;
    s.palette = d->st.palette;
    for (HGDIOBJ o : {s.pen, s.brush, s.font, s.palette}) gdiRetain(o);
    ++mf->playing;
    sessions().push_back(&s);
    return true;
}

void endSession(Session& s) {
    auto& list = sessions();
    list.erase(std::remove(list.begin(), list.end(), &s), list.end());
    // A callback may have deleted the DC; a new DC may even hold its handle.
    if (dcFromHandle(s.dc) == s.dcObj) {
        // Saved states the metafile did not restore would keep its objects
        // selected; close them as if the metafile had restored them.
        if (savedDepth(s.dcObj) > s.limits.baseDepth) RestoreDC(s.dc, s.limits.baseDepth + 1);
        SelectObject(s.dc, s.pen);
        SelectObject(s.dc, s.brush);
        SelectObject(s.dc, s.font);
        SelectPalette(s.dc, s.palette, FALSE);
    }
    for (HGDIOBJ o : {s.pen, s.brush, s.font, s.palette}) gdiRelease(o);
    for (HGDIOBJ& o : s.slots) {
        if (o) DeleteObject(o);
        o = 0;
    }
    MetaFileObj* mf = s.mf;
    GlobalUnlock(mf->bits);
    if (--mf->playing == 0 && mf->deleted) destroyMetaFile(mf);
}

Session* sessionFor(const HANDLETABLE* table, const void* record) {
    auto& list = sessions();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Session* s = *it;
        auto* r = static_cast<const uint8_t*>(record);
        if (reinterpret_cast<const HANDLETABLE*>(s->slots.data()) == table ||
            (r >= s->begin && r < s->end))
            return s;
    }
    return nullptr;
}

// Walks the records of a session. For each sound record calls fn(record
// pointer, length) until fn returns false; answers whether the walk ended
// at EOF or at the end of the data (rather than at a broken record).
template <typename Fn>
bool walkRecords(const Session& s, Fn&& fn) {
    uint8_t* p = s.begin + kMetaHeaderBytes;
    while (p < s.end) {
        size_t left = static_cast<size_t>(s.end - p);
        if (left < kMetaRecordHeaderBytes) return false;
        uint32_t rdSize;
        std::memcpy(&rdSize, p, 4);
        if (rdSize < 3 || uint64_t(rdSize) * 2 > left) return false;
        size_t bytes = size_t(rdSize) * 2;
        uint16_t fn16;
        std::memcpy(&fn16, p + 4, 2);
        if (fn16 == META_EOF) return true;
        if (!fn(p, bytes)) return false;
        p += bytes;
    }
    return true;
}

}  // namespace

void metaPlayRecord(HDC dc, MetaTable& table, const MetaRecordView& rec,
                    const MetaPlayLimits& limits) {
    if (rec.function() == META_EOF) return;
    if (metaPlayState(dc, rec, limits)) return;
    if (metaPlayObject(dc, table, rec)) return;
    if (metaPlayDrawing(dc, table, rec)) return;
    metaPlayBitmap(dc, table, rec);
    // Anything else (escapes, records of later systems) is skipped.
}

}  // namespace w16

using namespace w16;

// ---- Objects ---------------------------------------------------------------------------

HMETAFILE GetMetaFile(LPCSTR path) {
    if (!path) return 0;
    HFILE f = _lopen(path, OF_READ);
    if (f == HFILE_ERROR) return 0;
    HMETAFILE result = 0;
    HGLOBAL bits = 0;
    uint8_t head[kMetaHeaderBytes];
    LONG fileSize = _llseek(f, 0, SEEK_END);
    if (fileSize >= LONG(kMetaHeaderBytes) && _llseek(f, 0, SEEK_SET) == 0 &&
        _lread(f, head, sizeof head) == sizeof head) {
        uint32_t key;
        std::memcpy(&key, head, 4);
        // A placeable file is not a standard metafile: its caller reads the
        // body itself and hands it to SetMetaFileBits.
        size_t len = key == APM_KEY ? 0 : metaValidHeader(head, static_cast<size_t>(fileSize));
        if (len) bits = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(len));
        if (auto* p = bits ? static_cast<uint8_t*>(GlobalLock(bits)) : nullptr) {
            std::memcpy(p, head, sizeof head);
            size_t got = sizeof head;
            // _lread moves at most 64 KB less one byte at a time.
            while (got < len) {
                UINT chunk = static_cast<UINT>(std::min<size_t>(len - got, 0xFFF0));
                UINT n = _lread(f, p + got, chunk);
                if (n == UINT(-1) || n == 0) break;
                got += n;
            }
            GlobalUnlock(bits);
            if (got == len) result = registerMetaFile(bits, len);
        }
    }
    _lclose(f);
    if (!result && bits) GlobalFree(bits);
    return result;
}

HMETAFILE SetMetaFileBits(HGLOBAL bits) {
    size_t len = blockMetaLength(bits);
    if (!len) return 0;
    return registerMetaFile(bits, len);
}

HGLOBAL GetMetaFileBits(HMETAFILE h) {
    MetaFileObj* mf = metaFileObj(h);
    // The block cannot leave while a playback reads it.
    if (!mf || mf->playing) return 0;
    HGLOBAL bits = mf->bits;
    handleFree(h);
    delete mf;
    return bits;
}

BOOL DeleteMetaFile(HMETAFILE h) {
    MetaFileObj* mf = metaFileObj(h);
    if (!mf) return FALSE;
    handleFree(h);
    if (mf->playing) {
        mf->deleted = true;  // freed when the last playback ends
        return TRUE;
    }
    destroyMetaFile(mf);
    return TRUE;
}

// ---- Playback ----------------------------------------------------------------------------

BOOL PlayMetaFile(HDC dc, HMETAFILE h) {
    Session s;
    if (!beginSession(dc, h, s)) return FALSE;
    MetaTable table{s.slots.data(), s.objects};
    bool sound = walkRecords(s, [&](uint8_t* rec, size_t bytes) {
        metaPlayRecord(dc, table, MetaRecordView(rec, bytes), s.limits);
        return true;
    });
    endSession(s);
    return sound ? TRUE : FALSE;
}

BOOL EnumMetaFile(HDC dc, HMETAFILE h, MFENUMPROC proc, LPARAM data) {
    if (!proc) return FALSE;
    Session s;
    if (!beginSession(dc, h, s)) return FALSE;
    auto* table = reinterpret_cast<HANDLETABLE*>(s.slots.data());
    int objects = static_cast<int>(s.objects);
    bool stopped = false;
    bool sound = walkRecords(s, [&](uint8_t* rec, size_t) {
        // The walk advances by the size read before the call, whatever the
        // callback does to the record.
        if (proc(dc, table, reinterpret_cast<METARECORD*>(rec), objects, data) == 0) {
            stopped = true;
            return false;
        }
        return true;
    });
    endSession(s);
    return sound && !stopped ? TRUE : FALSE;
}

void PlayMetaFileRecord(HDC dc, HANDLETABLE* table, METARECORD* record, UINT objects) {
    if (!table || !record) return;
    uint32_t rdSize;
    std::memcpy(&rdSize, record, 4);
    if (rdSize < 3) return;
    uint64_t bytes = uint64_t(rdSize) * 2;
    MetaPlayLimits limits;
    // Inside one of our playbacks the record's length is checked against
    // the metafile's data, and a RESTOREDC cannot reach the caller's states.
    if (Session* s = sessionFor(table, record)) {
        auto* r = reinterpret_cast<const uint8_t*>(record);
        if (r >= s->begin && r < s->end) {
            uint64_t left = static_cast<uint64_t>(s->end - r);
            if (left < kMetaRecordHeaderBytes) return;
            if (bytes > left) return;
        }
        if (reinterpret_cast<HANDLETABLE*>(s->slots.data()) == table) {
            objects = std::min(objects, s->objects);
            if (s->dc == dc) limits = s->limits;
        }
    }
    MetaTable t{reinterpret_cast<HGDIOBJ*>(table), objects};
    metaPlayRecord(dc, t, MetaRecordView(reinterpret_cast<const uint8_t*>(record), size_t(bytes)),
                   limits);
}

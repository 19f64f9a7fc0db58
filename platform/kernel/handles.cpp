#include "handles.h"

#include <array>
#include <cstdio>
#include <string>

namespace w16 {
namespace {

constexpr uint32_t kFirstHandle = 0x40;
constexpr uint32_t kLastHandle = 0xFFFE;

struct Table {
    std::array<HandleEntry, kHandleSlots> entries{};
    // Ring of free slot numbers: allocation takes from the head, freeing
    // appends at the tail.
    std::array<uint16_t, kHandleSlots> ring{};
    uint32_t head = 0, tail = 0, freeCount = 0;
    std::array<int, W16_OBJ_KINDS> counts{};

    Table() {
        // Slot 0 is "none". Values below kFirstHandle stay free so that a
        // handle is never confused with a small integer such as TRUE or a
        // system colour index + 1 (class backgrounds); 0xFFFE and 0xFFFF
        // are the window-placement codes HWND_NOTOPMOST and HWND_TOPMOST.
        // Even values go first: most handles look like the platform's.
        for (uint32_t i = kFirstHandle; i < kLastHandle; i += 2) ring[tail++] = static_cast<uint16_t>(i);
        for (uint32_t i = kFirstHandle + 1; i < kLastHandle; i += 2) ring[tail++] = static_cast<uint16_t>(i);
        freeCount = tail;
        tail %= kHandleSlots;
    }
};

// Never destroyed: libraries release their objects from their own exit
// code, which may run after this file's static destructors would have.
Table& table() {
    static Table* t = new Table;
    return *t;
}

bool g_libraryScope = false;

}  // namespace

void handleSetLibraryScope(bool on) { g_libraryScope = on; }

HANDLE handleAlloc(int kind, void* object, bool stock) {
    Table& t = table();
    if (t.freeCount == 0 || kind <= W16_OBJ_FREE || kind >= W16_OBJ_KINDS) return 0;
    uint16_t h = t.ring[t.head];
    t.head = (t.head + 1) % kHandleSlots;
    --t.freeCount;
    HandleEntry& e = t.entries[h];
    e.object = object;
    e.kind = static_cast<uint8_t>(kind);
    e.stock = stock;
    e.library = !stock && g_libraryScope;
    if (!stock && !e.library) ++t.counts[kind];
    return h;
}

void handleFree(HANDLE h) {
    Table& t = table();
    if (h == 0) return;
    HandleEntry& e = t.entries[h];
    if (e.kind == W16_OBJ_FREE) return;
    if (!e.stock && !e.library) --t.counts[e.kind];
    e = HandleEntry{};
    t.ring[t.tail] = h;
    t.tail = (t.tail + 1) % kHandleSlots;
    ++t.freeCount;
}

void* handleObject(HANDLE h, int kind) {
    if (h == 0) return nullptr;
    const HandleEntry& e = table().entries[h];
    return e.kind == kind ? e.object : nullptr;
}

int handleKind(HANDLE h) { return h ? static_cast<int>(table().entries[h].kind) : static_cast<int>(W16_OBJ_FREE); }

bool handleIsStock(HANDLE h) { return h && table().entries[h].stock; }

const HandleEntry* handleEntries() { return table().entries.data(); }

}  // namespace w16

int W16ObjectCount(int kind) {
    if (kind <= W16_OBJ_FREE || kind >= W16_OBJ_KINDS) return 0;
    return w16::table().counts[kind];
}

namespace {
bool countsAsLeak(int kind) {
    return kind != W16_OBJ_FREE && kind != W16_OBJ_SELECTOR && kind != W16_OBJ_MODULE &&
           kind != W16_OBJ_RESOURCE;
}
}  // namespace

int W16LeakCount() {
    int n = 0;
    for (int k = 0; k < W16_OBJ_KINDS; ++k)
        if (countsAsLeak(k)) n += w16::table().counts[k];
    return n;
}

const char* W16ObjKindName(int kind) {
    static const char* const names[W16_OBJ_KINDS] = {
        "free",    "global", "local",  "selector", "file",     "dc",     "pen",
        "brush",   "font",   "bitmap", "palette",  "region",   "metafile", "metadc",
        "icon",    "cursor", "window", "timer",    "menu",     "module", "prop",
        "resource"};
    return kind >= 0 && kind < W16_OBJ_KINDS ? names[kind] : "?";
}

const char* W16LeakReport() {
    static std::string report;
    report.clear();
    for (int k = 0; k < W16_OBJ_KINDS; ++k) {
        if (!countsAsLeak(k) || w16::table().counts[k] == 0) continue;
        char line[64];
        std::snprintf(line, sizeof line, "%s: %d\n", W16ObjKindName(k), w16::table().counts[k]);
        report += line;
    }
    return report.c_str();
}

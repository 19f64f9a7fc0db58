// Far pointers: 32-bit selector:offset values that packed records carry in
// place of native pointers. A global block's handle is its own selector, so
// a far pointer into a block follows the block when it moves; any other
// memory is reached through an alias selector for its 64 KB page.
#include <cstdint>
#include <deque>
#include <unordered_map>

#include <w16/kernel.h>

#include "kernel/handles.h"
#include "kernel/memory.h"

namespace w16 {
namespace {

struct AliasPage {
    uintptr_t page;  // native address >> 16
};

struct AliasTable {
    std::unordered_map<uintptr_t, HANDLE> byPage;
    std::deque<AliasPage> pages;  // stable addresses for the handle table
};

AliasTable& aliases() {
    static auto* t = new AliasTable;
    return *t;
}

// Alias selectors live as long as the program: they own nothing.
HANDLE aliasSelector(uintptr_t page) {
    AliasTable& t = aliases();
    auto it = t.byPage.find(page);
    if (it != t.byPage.end()) return it->second;
    t.pages.push_back(AliasPage{page});
    HANDLE sel = handleAlloc(W16_OBJ_SELECTOR, &t.pages.back());
    if (!sel) {
        t.pages.pop_back();
        return 0;
    }
    t.byPage.emplace(page, sel);
    return sel;
}

}  // namespace
}  // namespace w16

using namespace w16;

FARPTR32 FarPtrFromNative(const void* p) {
    if (!p) return 0;
    size_t offset = 0;
    if (HGLOBAL h = globalBlockHolding(p, &offset); h && offset < 0x10000)
        return MAKELP(h, offset);
    auto addr = reinterpret_cast<uintptr_t>(p);
    HANDLE sel = aliasSelector(addr >> 16);
    return sel ? MAKELP(sel, addr & 0xFFFF) : 0;
}

void* FarPtrToNative(FARPTR32 fp) {
    if (fp == 0) return nullptr;
    HANDLE sel = SELECTOROF(fp);
    WORD off = OFFSETOF(fp);
    switch (handleKind(sel)) {
        case W16_OBJ_GLOBAL: {
            size_t size = 0;
            auto* base = static_cast<uint8_t*>(globalBlockBase(sel, &size));
            // One past the end is still a valid pointer to form.
            return base && off <= size ? base + off : nullptr;
        }
        case W16_OBJ_SELECTOR: {
            auto* a = handleAs<AliasPage>(sel, W16_OBJ_SELECTOR);
            return reinterpret_cast<void*>((a->page << 16) | off);
        }
        default:
            return nullptr;
    }
}

// Global and local memory: movable, zero-initialised blocks behind 16-bit
// handles, and the allocation-failure switch used to test out-of-memory
// paths.
//
// Sections: block store, failure switch, global API, local API.
#include "kernel/memory.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include <w16/kernel.h>

#include "kernel/handles.h"

namespace w16 {
namespace {

// ---- Block store ---------------------------------------------------------

// Bytes in [size, capacity) are kept zero, so growing within the capacity
// is zero-filled for free.
struct Block {
    // Null while the block is empty or discarded; such a block keeps its handle but has no address
    // to lock or look up.
    uint8_t* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    UINT flags = 0;
    // Outstanding locks. While this is nonzero, blockReAlloc refuses to discard the block or move
    // it.
    unsigned locks = 0;
};

// Global blocks by start address, for GlobalHandle and far pointers. Never
// destroyed: libraries free their blocks from WEP, after static destructors.
std::map<uintptr_t, HGLOBAL>& addressIndex() {
    static auto* index = new std::map<uintptr_t, HGLOBAL>;
    return *index;
}

// Must run while b.data still holds the old address, because that address is the key.
void indexRemove(int kind, const Block& b) {
    if (kind == W16_OBJ_GLOBAL && b.data) addressIndex().erase(reinterpret_cast<uintptr_t>(b.data));
}

void indexAdd(int kind, HANDLE h, const Block& b) {
    if (kind == W16_OBJ_GLOBAL && b.data) addressIndex()[reinterpret_cast<uintptr_t>(b.data)] = h;
}

// ---- Failure switch --------------------------------------------------------

struct FailureSwitch {
    int failAfter = -1;  // successes still allowed; < 0 = no countdown
    DWORD failAbove = 0;
};

FailureSwitch& failure() {
    static auto* f = new FailureSwitch;
    return *f;
}

// Whether an allocation (or growth) of this many bytes may go ahead; a
// permitted one uses up one success of the countdown.
bool allocationPermitted(size_t bytes) {
    FailureSwitch& f = failure();
    // The size test comes first, so a request refused for being too large leaves the countdown as
    // it was. With failAfter at 2, two requests pass and the third fails, as do later ones, since
    // the counter stays at 0.
    if (f.failAbove != 0 && bytes > f.failAbove) return false;
    if (f.failAfter == 0) return false;
    if (f.failAfter > 0) --f.failAfter;
    return true;
}

// ---- Shared block operations -------------------------------------------------

HANDLE blockAlloc(int kind, UINT flags, size_t bytes, size_t limit) {
    // The limit is tested first, so an oversized request never uses up a success; a request for 0
    // bytes does, and yields a handle with no memory.
    if (bytes > limit || !allocationPermitted(bytes)) return 0;
    Block* b = new Block;
    b->flags = flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_SHARE);
    if (bytes > 0) {
        b->data = static_cast<uint8_t*>(std::calloc(bytes, 1));
        if (!b->data) {
            delete b;
            return 0;
        }
        b->size = b->capacity = bytes;
    }
    HANDLE h = handleAlloc(kind, b);
    if (!h) {
        std::free(b->data);
        delete b;
        return 0;
    }
    indexAdd(kind, h, *b);
    return h;
}

// Tries the cases from least to most disruptive: flags only, discard, shrink, growth in place,
// then a move. On success the handle is unchanged; each refusal returns 0 and leaves the block as
// it was.
HANDLE blockReAlloc(int kind, HANDLE h, size_t bytes, UINT flags, size_t limit) {
    Block* b = handleAs<Block>(h, kind);
    if (!b) return 0;
    // A flags-only change ignores the requested size and replaces nothing but the discardable bit.
    if (flags & GMEM_MODIFY) {
        b->flags = (b->flags & ~UINT(GMEM_DISCARDABLE)) | (flags & GMEM_DISCARDABLE);
        return h;
    }
    if (bytes > limit) return 0;
    if (bytes == 0) {
        // Size 0 discards the contents; the handle stays valid.
        if (b->locks) return 0;
        indexRemove(kind, *b);
        std::free(b->data);
        b->data = nullptr;
        b->size = b->capacity = 0;
        return h;
    }
    if (bytes <= b->size) {
        // Shrinking keeps the address and capacity, so it works on a locked block. Going from 100
        // bytes to 40 clears the 60 dropped ones, so a later growth to 80 exposes zeros instead of
        // old data.
        std::memset(b->data + bytes, 0, b->size - bytes);
        b->size = bytes;
        return h;
    }
    // Growth within the capacity is also subject to the failure switch, though it needs no new
    // memory; shrinking and discarding are not.
    if (!allocationPermitted(bytes)) return 0;
    if (bytes <= b->capacity) {
        b->size = bytes;
        return h;
    }
    // Moving a locked block would leave its lockers' pointers dangling.
    if (b->locks) return 0;
    // If realloc fails, the old memory and its index entry are still good. For a discarded block
    // the pointer is null and this acts as a first allocation.
    auto* grown = static_cast<uint8_t*>(std::realloc(b->data, bytes));
    if (!grown) return 0;
    std::memset(grown + b->size, 0, bytes - b->size);
    // The old key has to go before b->data is overwritten, or a stale address would keep leading
    // to this handle.
    indexRemove(kind, *b);
    b->data = grown;
    b->size = b->capacity = bytes;
    indexAdd(kind, h, *b);
    return h;
}

// Returns 0 on success and the handle itself when it names no block of this kind.
HANDLE blockFree(int kind, HANDLE h) {
    Block* b = handleAs<Block>(h, kind);
    if (!b) return h;
    indexRemove(kind, *b);
    std::free(b->data);
    delete b;
    handleFree(h);
    return 0;
}

void* blockLock(int kind, HANDLE h) {
    Block* b = handleAs<Block>(h, kind);
    // A block without memory gives null and gains no lock, so there is nothing to unlock
    // afterwards.
    if (!b || !b->data) return nullptr;
    ++b->locks;
    return b->data;
}

// TRUE means locks remain. FALSE covers both the final unlock and a handle that is invalid or was
// not locked.
BOOL blockUnlock(int kind, HANDLE h) {
    Block* b = handleAs<Block>(h, kind);
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    return b->locks > 0;
}

UINT blockFlags(int kind, HANDLE h) {
    Block* b = handleAs<Block>(h, kind);
    if (!b) return GMEM_INVALID_HANDLE;
    // The lock count fills the low byte and is capped there, so 300 locks read as 255 and do not
    // spill into the flag bits.
    UINT f = b->locks > 0xFF ? 0xFF : b->locks;
    if (b->flags & GMEM_DISCARDABLE) f |= GMEM_DISCARDABLE;
    if (!b->data) f |= GMEM_DISCARDED;
    return f;
}

}  // namespace

HGLOBAL globalBlockHolding(const void* p, size_t* offset) {
    auto& index = addressIndex();
    auto addr = reinterpret_cast<uintptr_t>(p);
    // upper_bound gives the first block starting after addr, so the one before it is the only
    // candidate. With a 0x20-byte block at 0x1000, address 0x1010 gives offset 0x10, while 0x1020
    // is outside it.
    auto it = index.upper_bound(addr);
    if (it == index.begin()) return 0;
    --it;
    auto* b = handleAs<Block>(it->second, W16_OBJ_GLOBAL);
    if (!b || addr - it->first >= b->size) return 0;
    if (offset) *offset = addr - it->first;
    return it->second;
}

// Takes no lock, so the pointer holds only until the block is moved, discarded or freed. *size is
// written only on success.
void* globalBlockBase(HGLOBAL h, size_t* size) {
    auto* b = handleAs<Block>(h, W16_OBJ_GLOBAL);
    if (!b || !b->data) return nullptr;
    if (size) *size = b->size;
    return b->data;
}

}  // namespace w16

using namespace w16;

// ---- Global API ------------------------------------------------------------------

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    return blockAlloc(W16_OBJ_GLOBAL, flags, bytes, kGlobalMaxBlock);
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags) {
    return blockReAlloc(W16_OBJ_GLOBAL, h, bytes, flags, kGlobalMaxBlock);
}

HGLOBAL GlobalFree(HGLOBAL h) { return blockFree(W16_OBJ_GLOBAL, h); }
void* GlobalLock(HGLOBAL h) { return blockLock(W16_OBJ_GLOBAL, h); }
BOOL GlobalUnlock(HGLOBAL h) { return blockUnlock(W16_OBJ_GLOBAL, h); }

DWORD GlobalSize(HGLOBAL h) {
    auto* b = handleAs<Block>(h, W16_OBJ_GLOBAL);
    return b ? static_cast<DWORD>(b->size) : 0;
}

UINT GlobalFlags(HGLOBAL h) { return blockFlags(W16_OBJ_GLOBAL, h); }
// Any address inside a block will do, not just its start.
HGLOBAL GlobalHandle(const void* p) { return p ? globalBlockHolding(p, nullptr) : 0; }

// ---- Local API ---------------------------------------------------------------------

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    // Local blocks share the block store but are left out of the address index, so GlobalHandle
    // and far pointers do not find them.
    return blockAlloc(W16_OBJ_LOCAL, flags, bytes, kLocalMaxBlock);
}

HLOCAL LocalReAlloc(HLOCAL h, UINT bytes, UINT flags) {
    return blockReAlloc(W16_OBJ_LOCAL, h, bytes, flags, kLocalMaxBlock);
}

HLOCAL LocalFree(HLOCAL h) { return blockFree(W16_OBJ_LOCAL, h); }
void* LocalLock(HLOCAL h) { return blockLock(W16_OBJ_LOCAL, h); }
BOOL LocalUnlock(HLOCAL h) { return blockUnlock(W16_OBJ_LOCAL, h); }

UINT LocalSize(HLOCAL h) {
    auto* b = handleAs<Block>(h, W16_OBJ_LOCAL);
    return b ? static_cast<UINT>(b->size) : 0;
}

UINT LocalFlags(HLOCAL h) { return blockFlags(W16_OBJ_LOCAL, h); }

void W16SetAllocFailure(int failAfterSuccesses, DWORD failAbove) {
    // Each call replaces both settings. A count of 0 refuses the very next request, a negative one
    // turns the countdown off, and a failAbove of 0 removes the size test.
    failure().failAfter = failAfterSuccesses < 0 ? -1 : failAfterSuccesses;
    failure().failAbove = failAbove;
}

void W16ClearAllocFailure() { failure() = FailureSwitch{}; }

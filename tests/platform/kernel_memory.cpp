// Global and local memory, the allocation-failure switch and far pointers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <w16.h>

#include "kernel/handles.h"

namespace {

// Clears the failure switch even when a test fails half-way.
class KernelMemory : public testing::Test {
protected:
    void TearDown() override { W16ClearAllocFailure(); }
};

// An empty range counts as zeroed, since the loop then has nothing to reject.
bool allZero(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

TEST_F(KernelMemory, GlobalBlockIsZeroedCountedAndLockedByCount) {
    int before = W16ObjectCount(W16_OBJ_GLOBAL);
    HGLOBAL h = GlobalAlloc(GHND, 2722);
    ASSERT_NE(h, 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_GLOBAL), before + 1);
    EXPECT_EQ(GlobalSize(h), 2722u);

    auto* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(allZero(p, 2722));
    EXPECT_EQ(GlobalLock(h), p);  // nested lock, same address
    // The low byte of the flags is the lock count: 2 after the two locks above, 0 after the
    // unlocks below.
    EXPECT_EQ(GlobalFlags(h) & 0xFF, 2u);
    EXPECT_EQ(GlobalHandle(p), h);
    // A pointer anywhere inside the block finds its handle. The 2722 bytes have offsets 0 to 2721,
    // so the next address already belongs to no block.
    EXPECT_EQ(GlobalHandle(p + 2721), h);
    EXPECT_EQ(GlobalHandle(p + 2722), 0);  // just past the end
    int local = 0;
    EXPECT_EQ(GlobalHandle(&local), 0);

    // The result tells whether the block is still locked: the count goes from 2 to 1 (true), then
    // to 0 (false). A further unlock must leave the count at 0 instead of wrapping to 255.
    EXPECT_TRUE(GlobalUnlock(h));  // still locked once
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));  // unlocking an unlocked block
    EXPECT_EQ(GlobalFlags(h) & 0xFF, 0u);

    // GlobalFree gives 0 on success and hands the handle back on failure.
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_GLOBAL), before);
}

TEST_F(KernelMemory, ReAllocKeepsContentsAndGrowsZeroFilled) {
    HGLOBAL h = GlobalAlloc(GHND, 256);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    std::memset(p, 0xAB, 256);
    GlobalUnlock(h);

    // Grow as the width list does, 256 bytes at a time.
    for (DWORD size = 512; size <= 4096; size += 256) {
        // The handle stays the same but the memory may move, so p is fetched again with a new lock
        // after each resize. The block must be unlocked first, or growth can be refused.
        ASSERT_EQ(GlobalReAlloc(h, size, GMEM_MOVEABLE), h);
        p = static_cast<unsigned char*>(GlobalLock(h));
        EXPECT_EQ(p[0], 0xAB);
        EXPECT_EQ(p[255], 0xAB);
        // Only the first 256 bytes were ever written, so everything behind them must still be zero
        // at each size up to 4096.
        EXPECT_TRUE(allZero(p + 256, size - 256)) << size;
        GlobalUnlock(h);
    }
    // A shrink followed by growth within the old size must not bring the
    // cut bytes back.
    ASSERT_EQ(GlobalReAlloc(h, 100, 0), h);
    // Bytes 100 to 255 held 0xAB before the cut, and the allocation may still have had room for
    // them. Growing back to 300 must therefore clear offsets 100 to 299, although no zero-fill
    // flag is passed.
    ASSERT_EQ(GlobalReAlloc(h, 300, 0), h);
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[99], 0xAB);
    EXPECT_TRUE(allZero(p + 100, 200));
    GlobalUnlock(h);

    // GMEM_MODIFY changes the flags only.
    EXPECT_EQ(GlobalReAlloc(h, 5, GMEM_MODIFY | GMEM_DISCARDABLE), h);
    // The size argument of 5 is ignored together with GMEM_MODIFY, so the block keeps its 300
    // bytes.
    EXPECT_EQ(GlobalSize(h), 300u);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDABLE);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST_F(KernelMemory, LockedBlockIsNotMovedByGrowth) {
    HGLOBAL h = GlobalAlloc(GHND, 64);
    auto* p = static_cast<char*>(GlobalLock(h));
    std::strcpy(p, "record");
    // A caller holding p relies on the address, so growth to 1 MB is refused with 0 while the lock
    // lasts. The old size and contents stay valid, and the same request succeeds after the unlock.
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(h), 64u);
    EXPECT_STREQ(p, "record");
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE), h);
    p = static_cast<char*>(GlobalLock(h));
    EXPECT_STREQ(p, "record");
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST_F(KernelMemory, LargeBlocksAreAddressedByOneLock) {
    // All three sizes exceed 65536, so p[65536] below is inside each block. They show that one
    // lock gives a flat address for the whole block, with no step at a 64K boundary.
    for (DWORD size : {DWORD{70000}, DWORD{960000}, DWORD{16u << 20}}) {
        HGLOBAL h = GlobalAlloc(GHND, size);
        ASSERT_NE(h, 0) << size;
        EXPECT_EQ(GlobalSize(h), size);
        auto* p = static_cast<unsigned char*>(GlobalLock(h));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p[size - 1], 0);
        p[0] = 1;
        p[65536] = 2;
        p[size - 1] = 3;
        EXPECT_EQ(GlobalHandle(p + size - 1), h);
        GlobalUnlock(h);
        p = static_cast<unsigned char*>(GlobalLock(h));
        // The marks 1, 2 and 3 add up to 6 only if the start, the byte after 64K and the last byte
        // all survived the unlock.
        EXPECT_EQ(p[0] + p[65536] + p[size - 1], 6);
        GlobalUnlock(h);
        EXPECT_EQ(GlobalFree(h), 0);
    }
    // One byte above the largest permitted size is refused with a null handle.
    EXPECT_EQ(GlobalAlloc(GHND, kGlobalMaxBlock + 1), 0);
}

TEST_F(KernelMemory, EmptyBlockIsDiscardedUntilReallocated) {
    // A size of zero yields a live handle without memory. A null from GlobalLock therefore does
    // not prove that the handle is bad; the GMEM_DISCARDED flag tells the two cases apart.
    HGLOBAL h = GlobalAlloc(GHND, 0);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
    ASSERT_EQ(GlobalReAlloc(h, 16, GMEM_MOVEABLE), h);
    void* p = GlobalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(allZero(p, 16));
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST_F(KernelMemory, StaleAndWrongHandlesFailCleanly) {
    HGLOBAL g = GlobalAlloc(GHND, 10);
    EXPECT_EQ(GlobalFree(g), 0);
    // g is stale now; every call fails without touching anything.
    EXPECT_EQ(GlobalFree(g), g);
    EXPECT_EQ(GlobalLock(g), nullptr);
    EXPECT_FALSE(GlobalUnlock(g));
    EXPECT_EQ(GlobalSize(g), 0u);
    EXPECT_EQ(GlobalReAlloc(g, 20, 0), 0);
    EXPECT_EQ(GlobalFlags(g), UINT(GMEM_INVALID_HANDLE));
    // Freeing the null handle gives 0, the same value as success.
    EXPECT_EQ(GlobalFree(0), 0);
    EXPECT_EQ(GlobalLock(0xFFFF), nullptr);

    // Local and global handles are not interchangeable.
    HLOCAL l = LocalAlloc(LHND, 10);
    HGLOBAL g2 = GlobalAlloc(GHND, 10);
    // Each free function must reject the other kind by returning the handle. The two matching
    // frees at the end succeed, which shows that the rejected calls left both blocks alive.
    EXPECT_EQ(GlobalFree(l), l);
    EXPECT_EQ(GlobalLock(l), nullptr);
    EXPECT_EQ(LocalFree(g2), g2);
    EXPECT_EQ(LocalFree(l), 0);
    EXPECT_EQ(GlobalFree(g2), 0);
}

TEST_F(KernelMemory, LocalBlocksAreLimitedTo16BitSizes) {
    int before = W16ObjectCount(W16_OBJ_LOCAL);
    HLOCAL h = LocalAlloc(LHND, 12);
    ASSERT_NE(h, 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_LOCAL), before + 1);
    auto* p = static_cast<char*>(LocalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(allZero(p, 12));
    std::strcpy(p, "caption");
    // A single lock was taken, so this unlock brings the count to zero and the result is false.
    EXPECT_FALSE(LocalUnlock(h));
    ASSERT_EQ(LocalReAlloc(h, 4000, LMEM_MOVEABLE), h);
    EXPECT_EQ(LocalSize(h), 4000u);
    p = static_cast<char*>(LocalLock(h));
    EXPECT_STREQ(p, "caption");
    EXPECT_TRUE(allZero(p + 12, 4000 - 12));
    LocalUnlock(h);
    // 0x10000 is 65536, one more than a 16-bit size can hold. Cut to 16 bits it would become 0, so
    // the call has to fail and keep the 4000 bytes; 0xFFFF is the largest size accepted below.
    EXPECT_EQ(LocalReAlloc(h, 0x10000, LMEM_MOVEABLE), 0);
    EXPECT_EQ(LocalSize(h), 4000u);
    EXPECT_EQ(LocalFree(h), 0);

    HLOCAL big = LocalAlloc(LHND, 0xFFFF);
    EXPECT_NE(big, 0);
    LocalFree(big);
    EXPECT_EQ(LocalAlloc(LHND, 0x10000), 0);
    EXPECT_EQ(W16ObjectCount(W16_OBJ_LOCAL), before);
}

TEST_F(KernelMemory, FailureSwitchCountsDownSuccesses) {
    // Allocated before the switch is set, so that it does not use up one of the two permitted
    // successes.
    HGLOBAL keep = GlobalAlloc(GHND, 100);
    // Two more allocations may succeed, and global and local memory draw on the same count. The 0
    // sets no size limit, as the 10-byte requests show.
    W16SetAllocFailure(2, 0);
    HGLOBAL a = GlobalAlloc(GHND, 10);
    HLOCAL b = LocalAlloc(LHND, 10);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_EQ(GlobalAlloc(GHND, 10), 0);
    EXPECT_EQ(LocalAlloc(LHND, 10), 0);
    // Growth fails and leaves the block as it was; shrinking still works.
    auto* p = static_cast<char*>(GlobalLock(keep));
    std::strcpy(p, "kept");
    GlobalUnlock(keep);
    // The countdown is used up, so growing from 100 to 200 fails, while the later shrink to 50
    // asks for no more memory and goes through.
    EXPECT_EQ(GlobalReAlloc(keep, 200, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(keep), 100u);
    EXPECT_STREQ(static_cast<char*>(GlobalLock(keep)), "kept");
    GlobalUnlock(keep);
    EXPECT_EQ(GlobalReAlloc(keep, 50, GMEM_MOVEABLE), keep);

    W16ClearAllocFailure();
    HGLOBAL c = GlobalAlloc(GHND, 10);
    EXPECT_NE(c, 0);
    for (HGLOBAL h : {keep, a, c}) GlobalFree(h);
    LocalFree(b);
}

TEST_F(KernelMemory, FailureSwitchRefusesSizesAboveTheLimit) {
    // The -1 leaves the countdown out of play, so size alone decides. The limit is inclusive: 1000
    // passes and 1001 fails, for both kinds of memory.
    W16SetAllocFailure(-1, 1000);
    HGLOBAL ok = GlobalAlloc(GHND, 1000);
    EXPECT_NE(ok, 0);
    EXPECT_EQ(GlobalAlloc(GHND, 1001), 0);
    EXPECT_EQ(LocalAlloc(LHND, 1001), 0);
    // The limit is measured against the whole new size, not against the single byte added.
    EXPECT_EQ(GlobalReAlloc(ok, 1001, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(ok), 1000u);
    W16ClearAllocFailure();
    EXPECT_EQ(GlobalReAlloc(ok, 1001, GMEM_MOVEABLE), ok);
    GlobalFree(ok);
}

// ---- Far pointers -------------------------------------------------------------

TEST(FarPointers, PointIntoGlobalBlocksByHandleAndFollowMoves) {
    HGLOBAL h = GlobalAlloc(GHND, 100);
    auto* p = static_cast<char*>(GlobalLock(h));
    std::strcpy(p + 10, "legend");
    FARPTR32 fp = FarPtrFromNative(p + 10);
    // The high word is the block's handle and the low word the distance from its start, here 10.
    EXPECT_EQ(SELECTOROF(fp), h);
    EXPECT_EQ(OFFSETOF(fp), 10);
    EXPECT_EQ(FarPtrToNative(fp), p + 10);
    GlobalUnlock(h);

    // The far pointer names the block, not the address: it survives a move.
    ASSERT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE), h);
    // The block is not locked at this point; the handle is resolved to the current address at the
    // time of the call.
    EXPECT_STREQ(static_cast<char*>(FarPtrToNative(fp)), "legend");
    GlobalFree(h);
    EXPECT_EQ(FarPtrToNative(fp), nullptr);  // block gone
}

TEST(FarPointers, OtherMemoryGetsAliasSelectorsPerPage) {
    char stackText[8] = "stack";
    static char staticText[8] = "static";
    int leaksBefore = W16LeakCount();
    for (char* p : {stackText, staticText}) {
        FARPTR32 fp = FarPtrFromNative(p);
        ASSERT_NE(fp, 0u);
        EXPECT_EQ(FarPtrToNative(fp), p);
        // Stack and static data have no global handle, so a selector of a separate kind stands for
        // the address range.
        EXPECT_EQ(w16::handleKind(SELECTOROF(fp)), W16_OBJ_SELECTOR);
        // The same page reuses the selector.
        FARPTR32 next = FarPtrFromNative(p + 1);
        // Shifting an address right by 16 gives its 64K page. If p is the last byte of a page, p +
        // 1 lies in the next one and may get another selector, so equality is checked only within
        // a page.
        if ((reinterpret_cast<uintptr_t>(p) >> 16) == (reinterpret_cast<uintptr_t>(p + 1) >> 16)) {
            EXPECT_EQ(SELECTOROF(next), SELECTOROF(fp));
        }
        EXPECT_EQ(FarPtrToNative(next), p + 1);
    }
    // The alias selectors still exist here, yet they must not be counted as leaks, because nobody
    // is expected to free them.
    EXPECT_EQ(W16LeakCount(), leaksBefore);  // aliases own nothing
}

TEST(FarPointers, BeyondTheFirst64KOfABlockUseAliases) {
    HGLOBAL h = GlobalAlloc(GHND, 200000);
    auto* p = static_cast<char*>(GlobalLock(h));
    // An offset has 16 bits, so 65535 is the last byte reachable through the block's own handle.
    // 150000 does not fit, and that address gets an alias selector instead of a truncated offset.
    FARPTR32 low = FarPtrFromNative(p + 65535);
    FARPTR32 high = FarPtrFromNative(p + 150000);
    EXPECT_EQ(SELECTOROF(low), h);
    EXPECT_NE(SELECTOROF(high), h);
    EXPECT_EQ(FarPtrToNative(low), p + 65535);
    EXPECT_EQ(FarPtrToNative(high), p + 150000);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(FarPointers, NullAndUnknownSelectorsResolveToNull) {
    EXPECT_EQ(FarPtrFromNative(nullptr), 0u);
    EXPECT_EQ(FarPtrToNative(0), nullptr);
    // Selector 0 resolves to null whatever the offset; adding 4 to a null base would give a bogus
    // address.
    EXPECT_EQ(FarPtrToNative(MAKELP(0, 4)), nullptr);
    HLOCAL l = LocalAlloc(LHND, 4);  // a live handle of another kind
    EXPECT_EQ(FarPtrToNative(MAKELP(l, 0)), nullptr);
    LocalFree(l);
    EXPECT_EQ(FarPtrToNative(MAKELP(0xFFF1, 0)), nullptr);
}

TEST(FarPointers, PackedRecordsKeepTheir32BitLayout) {
#pragma pack(push, 1)
    // Packed, the fields take 2 + 4 + 4 = 10 bytes. With usual alignment text would move to offset
    // 4 and the record would grow to 12, and a native 64-bit pointer in its place would change the
    // layout as well.
    struct Notify {
        WORD id;
        FARPTR32 text;
        DWORD value;
    };
#pragma pack(pop)
    static_assert(sizeof(Notify) == 10);
    char text[] = "alarm";
    Notify n{7, FarPtrFromNative(text), 42};
    EXPECT_STREQ(static_cast<char*>(FarPtrToNative(n.text)), "alarm");
}

}  // namespace

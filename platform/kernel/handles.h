// The one handle table of the platform. Handles are 16-bit indexes into it;
// each entry carries the kind of the object and a pointer to it. Freed slots
// are reused last-in-last-out (a FIFO of free slots) so that a stale handle
// is unlikely to name a new object soon after it was freed.
#pragma once

#include <w16/accounting.h>
#include <w16/types.h>

namespace w16 {

struct HandleEntry {
    void* object = nullptr;
    uint8_t kind = W16_OBJ_FREE;
    bool stock = false;  // stock objects are never counted or freed
    bool library = false;  // made by a library's initialisation: freeable, not counted
};

// Returns 0 when the table is full.
HANDLE handleAlloc(int kind, void* object, bool stock = false);
// While set, new objects belong to the library being initialised: they live
// as long as it does and are not counted as an application's objects.
void handleSetLibraryScope(bool on);
void handleFree(HANDLE h);
// The object behind h when it is of the given kind, else nullptr.
void* handleObject(HANDLE h, int kind);
int handleKind(HANDLE h);
bool handleIsStock(HANDLE h);

template <typename T>
T* handleAs(HANDLE h, int kind) {
    return static_cast<T*>(handleObject(h, kind));
}

// Calls fn(handle, object) for every live entry of a kind.
template <typename Fn>
void handleForEach(int kind, Fn&& fn);

const HandleEntry* handleEntries();  // 65536 entries
inline constexpr int kHandleSlots = 65536;

template <typename Fn>
void handleForEach(int kind, Fn&& fn) {
    const HandleEntry* e = handleEntries();
    for (int i = 1; i < kHandleSlots; ++i)
        if (e[i].kind == kind) fn(static_cast<HANDLE>(i), e[i].object);
}

}  // namespace w16

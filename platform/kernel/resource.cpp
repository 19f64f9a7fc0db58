// Resource lookup per instance: by number or case-insensitive name.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <w16/gdi.h>
#include <w16/module.h>

#include "kernel/handles.h"
#include "kernel/module_internal.h"

using namespace w16;

namespace {

// An integer name and the text form "#12" both select by number and match only entries that have
// no name; other text matches only named entries. The integer test must come first, because such a
// name is not an address that name[0] could read.
bool matches(const W16Resource& r, LPCSTR name, WORD type) {
    if (r.type != type) return false;
    if (IS_INTRESOURCE(name)) return !r.name && r.id == static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    if (name[0] == '#') return !r.name && r.id == static_cast<WORD>(std::atoi(name + 1));
    return r.name && strcasecmp(r.name, name) == 0;
}

// Types are accepted only as integers, so a type given as text finds nothing. The first match in
// list order wins.
ModuleResource* findEntry(HINSTANCE inst, LPCSTR name, LPCSTR type) {
    Module* m = moduleFromInstance(inst);
    if (!m || !name || !type || !IS_INTRESOURCE(type)) return nullptr;
    WORD t = static_cast<WORD>(reinterpret_cast<uintptr_t>(type));
    for (ModuleResource& e : m->resources)
        if (matches(*e.res, name, t)) return &e;
    return nullptr;
}

}  // namespace

const W16Resource* W16FindResource(HINSTANCE inst, LPCSTR name, LPCSTR type) {
    ModuleResource* e = findEntry(inst, name, type);
    return e ? e->res : nullptr;
}

HRSRC FindResource(HINSTANCE inst, LPCSTR name, LPCSTR type) {
    ModuleResource* e = findEntry(inst, name, type);
    if (!e) return 0;
    // The handle is made on the first find and kept in the entry, so later finds return the same
    // one. It refers to the entry's address, so the entry must not move while the handle is in
    // use.
    if (!e->handle) e->handle = handleAlloc(W16_OBJ_RESOURCE, e);
    return e->handle;
}

// Resources are read-only data of the module: loading hands out the same
// handle, and freeing has nothing to release.
HGLOBAL LoadResource(HINSTANCE, HRSRC res) {
    return handleObject(res, W16_OBJ_RESOURCE) ? static_cast<HGLOBAL>(res) : 0;
}

void* LockResource(HGLOBAL res) {
    auto* e = handleAs<ModuleResource>(res, W16_OBJ_RESOURCE);
    return e ? const_cast<uint8_t*>(e->res->data) : nullptr;
}

// FALSE means success here: a live resource handle gives FALSE and stays valid, anything else
// gives TRUE.
BOOL FreeResource(HGLOBAL res) { return handleObject(res, W16_OBJ_RESOURCE) ? FALSE : TRUE; }

DWORD SizeofResource(HINSTANCE, HRSRC res) {
    auto* e = handleAs<ModuleResource>(res, W16_OBJ_RESOURCE);
    return e ? e->res->size : 0;
}

HBITMAP LoadBitmap(HINSTANCE inst, LPCSTR name) {
    const W16Resource* r = W16FindResource(inst, name, RT_BITMAP);
    return r ? W16LoadBMPMemory(r->data, r->size) : 0;
}

// Strings are stored one resource each, numbered by their id.
int LoadString(HINSTANCE inst, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const W16Resource* r = W16FindResource(inst, MAKEINTRESOURCE(id), RT_STRING);
    if (!r) {
        buffer[0] = 0;
        return 0;
    }
    // One byte is kept for the terminator: with size 5, a 10-byte string gives 4 characters and
    // returns 4. With size 1 the result is an empty string and 0.
    int n = static_cast<int>(std::min<DWORD>(r->size, static_cast<DWORD>(size - 1)));
    std::memcpy(buffer, r->data, static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

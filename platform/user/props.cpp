// Window properties: named 16-bit values, names without regard to case.
// Each live property is counted, so leftovers show as leaks; DestroyWindow
// removes what the program left.
#include <strings.h>

#include "kernel/handles.h"
#include "user/internal.h"

namespace w16 {
namespace {

// Stores properties in the window's props vector, each keyed either by a string or by an integer
// atom; the two kinds never match each other. Setting, getting and removing first pass through
// propWindow, which turns handle and name into a usable window or null, then search the vector in
// order with sameName. SetProp overwrites the value of a key it finds rather than adding a second
// entry, so a search can stop at its first match.
bool sameName(const Prop& p, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return p.name.empty() && p.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return !p.name.empty() && strcasecmp(p.name.c_str(), name) == 0;
}

// The result points into w->props, so it holds only until an entry is added or erased.
Prop* findProp(Window* w, LPCSTR name) {
    for (Prop& p : w->props)
        if (sameName(p, name)) return &p;
    return nullptr;
}

Window* propWindow(HWND hwnd, LPCSTR name) {
    Window* w = wnd(hwnd);
    // A null name would otherwise pass IS_INTRESOURCE and count as atom 0.
    if (!w || w->isDesktop || !name) return nullptr;
    if (!IS_INTRESOURCE(name) && !*name) return nullptr;
    return w;
}

}  // namespace
}  // namespace w16

using namespace w16;

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE value) {
    Window* w = propWindow(hwnd, name);
    if (!w) return FALSE;
    if (Prop* p = findProp(w, name)) {
        p->value = value;
        return TRUE;
    }
    Prop p;
    if (IS_INTRESOURCE(name)) p.atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    else p.name = name;
    p.value = value;
    // This handle only counts the property; value stays the caller's. Allocating before push_back
    // leaves the list unchanged on failure.
    p.handle = handleAlloc(W16_OBJ_PROP, w);
    if (!p.handle) return FALSE;
    w->props.push_back(std::move(p));
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
    Window* w = propWindow(hwnd, name);
    Prop* p = w ? findProp(w, name) : nullptr;
    return p ? p->value : 0;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    Window* w = propWindow(hwnd, name);
    if (!w) return 0;
    for (size_t i = 0; i < w->props.size(); ++i) {
        if (!sameName(w->props[i], name)) continue;
        // Read before erase destroys the entry. The value goes back to the caller unfreed; only
        // the counting handle is released.
        HANDLE v = w->props[i].value;
        handleFree(w->props[i].handle);
        w->props.erase(w->props.begin() + static_cast<ptrdiff_t>(i));
        return v;
    }
    return 0;
}

int EnumProps(HWND hwnd, PROPENUMPROC proc) {
    Window* w = wnd(hwnd);
    if (!w || w->isDesktop || !proc) return -1;
    // A copy: the procedure may remove what it is shown.
    std::vector<Prop> props = w->props;
    // Stays -1 when there are no properties; otherwise the procedure's last answer is returned,
    // and zero ends the walk early.
    int last = -1;
    for (const Prop& p : props) {
        LPCSTR name = p.name.empty() ? MAKEINTATOM(p.atom) : p.name.c_str();
        last = proc(hwnd, name, p.value);
        if (!last) break;
    }
    return last;
}

// Window classes: registration, lookup by name (case-insensitive, per
// instance or global), class words and longs.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <w16/kernel.h>

#include "user/internal.h"

namespace w16 {
namespace {

// Windows point straight at their WndClass, so each class is held through a unique_ptr: the vector
// can grow or close a gap without moving the objects. Atoms count up from 0xC000, and
// unregistering a class does not give its atom back.
struct Registry {
    std::vector<std::unique_ptr<WndClass>> classes;
    ATOM nextAtom = 0xC000;
};

// Allocated on the first call and never deleted, so the classes stay usable even while static
// objects are being destroyed at exit.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

// Turns an integer name into text, 5 becoming "#5", which menuNameValue turns back into 5. Null is
// tested first because it would also pass as an integer and become "#0" instead of the empty
// string.
std::string nameOf(LPCSTR name) {
    if (!name) return std::string();
    if (IS_INTRESOURCE(name)) {
        std::string atom(1, '#');
        atom += std::to_string(reinterpret_cast<uintptr_t>(name));
        return atom;
    }
    return name;
}

// An integer is compared with the atom that addClass handed out, not with the stored name, so a
// class registered by text can also be found through its atom.
bool nameMatches(const WndClass& c, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return strcasecmp(c.name.c_str(), name) == 0;
}

// Returns the new atom, or 0 when the name or procedure is missing, an extra size lies outside 0
// to 4096, or the name is already taken in the same scope.
ATOM addClass(const WNDCLASS& wc, bool system) {
    if (!wc.lpszClassName || !wc.lpfnWndProc) return 0;
    if (!IS_INTRESOURCE(wc.lpszClassName) && !*wc.lpszClassName) return 0;
    if (wc.cbClsExtra < 0 || wc.cbWndExtra < 0 || wc.cbClsExtra > 4096 || wc.cbWndExtra > 4096)
        return 0;
    Registry& r = registry();
    bool global = system || (wc.style & CS_GLOBALCLASS);
    // The same name may be registered once per instance, and once globally.
    for (auto& c : r.classes) {
        if (!nameMatches(*c, wc.lpszClassName)) continue;
        bool cGlobal = c->system || (c->style & CS_GLOBALCLASS);
        // System classes collide only with each other, so a program may register its own class
        // under a system class's name. Among program classes, global collides with global, and a
        // local one only with a local one of the same instance.
        if (system && c->system) return 0;
        if (!system && !c->system && (global ? cGlobal : (!cGlobal && c->instance == wc.hInstance)))
            return 0;
    }
    auto c = std::make_unique<WndClass>();
    c->name = nameOf(wc.lpszClassName);
    c->atom = r.nextAtom++;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->clsExtra = wc.cbClsExtra;
    c->wndExtra = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    if (wc.lpszMenuName) c->menuName = nameOf(wc.lpszMenuName);
    c->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
    c->system = system;
    // Read before the move below, which leaves c empty.
    ATOM atom = c->atom;
    r.classes.push_back(std::move(c));
    return atom;
}

// A local class of the instance wins at once. Global and system matches are only remembered, since
// a local one may still follow in the list; after the scan, global goes before system.
WndClass* findFor(LPCSTR name, HINSTANCE instance, bool includeSystem) {
    if (!name) return nullptr;
    Registry& r = registry();
    WndClass* global = nullptr;
    WndClass* sys = nullptr;
    for (auto& c : r.classes) {
        if (!nameMatches(*c, name)) continue;
        if (c->system) {
            if (!sys) sys = c.get();
        } else if (c->style & CS_GLOBALCLASS) {
            if (!global) global = c.get();
        } else if (c->instance == instance) {
            return c.get();
        }
    }
    if (global) return global;
    return includeSystem ? sys : nullptr;
}

// The desktop gives null just as an invalid window does, so the class functions below return 0 for
// both.
WndClass* classOfWindow(HWND h) {
    Window* w = wnd(h);
    return w && !w->isDesktop ? w->cls : nullptr;
}

// The index counts bytes, not items: with 4 extra bytes, a 2-byte value fits at 0 to 2 and a
// 4-byte value only at 0.
bool extraRange(const WndClass& c, int index, int size) {
    return index >= 0 && index + size <= static_cast<int>(c.extra.size());
}

// Gives back what nameOf stored: 0 for no menu, the number for "#5", else a pointer into the
// class's own string. That pointer lasts only until the menu name changes or the class is
// unregistered.
LPARAM menuNameValue(const WndClass& c) {
    if (c.menuName.empty()) return 0;
    if (c.menuName[0] == '#')
        return static_cast<LPARAM>(std::strtoul(c.menuName.c_str() + 1, nullptr, 10));
    return reinterpret_cast<LPARAM>(c.menuName.c_str());
}

}  // namespace

WndClass* classFind(LPCSTR name, HINSTANCE instance) { return findFor(name, instance, true); }

ATOM registerSystemClass(const WNDCLASS& wc) { return addClass(wc, true); }

}  // namespace w16

using namespace w16;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc) return 0;
    userInit();
    return addClass(*wc, false);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE hInstance) {
    Registry& r = registry();
    for (size_t i = 0; i < r.classes.size(); ++i) {
        WndClass& c = *r.classes[i];
        // One instance can own both a local and a global class of the same name; the one
        // registered first is removed, and a second call is needed for the other.
        if (c.system || !nameMatches(c, className) || c.instance != hInstance) continue;
        // Erasing the class would leave its windows with a dangling pointer, so it stays until the
        // window count is back to 0.
        if (c.windows > 0) return FALSE;
        r.classes.erase(r.classes.begin() + static_cast<ptrdiff_t>(i));
        return TRUE;
    }
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR className, WNDCLASS* wc) {
    WndClass* c = classFind(className, hInstance);
    if (!c || !wc) return FALSE;
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->clsExtra;
    wc->cbWndExtra = c->wndExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    // This and the class name below point into the class itself, so the caller must copy them if
    // they are to outlive it. The menu name can also be a plain integer.
    wc->lpszMenuName = reinterpret_cast<LPCSTR>(menuNameValue(*c));
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
    WndClass* c = classOfWindow(hwnd);
    if (!c || !buffer || maxCount <= 0) return 0;
    int n = std::min<int>(static_cast<int>(c->name.size()), maxCount - 1);
    std::memcpy(buffer, c->name.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

WORD GetClassWord(HWND hwnd, int index) {
    WndClass* c = classOfWindow(hwnd);
    if (!c) return 0;
    // Indexes from 0 up address the extra bytes, and negative ones select the fields below. The
    // copy goes through memcpy because an odd index would give a misaligned WORD.
    if (index >= 0) {
        if (!extraRange(*c, index, 2)) return 0;
        WORD v;
        std::memcpy(&v, c->extra.data() + index, 2);
        return v;
    }
    switch (index) {
        case GCW_HBRBACKGROUND: return c->background;
        case GCW_HCURSOR: return c->cursor;
        case GCW_HICON: return c->icon;
        case GCW_HMODULE: return c->instance;
        case GCW_CBWNDEXTRA: return static_cast<WORD>(c->wndExtra);
        case GCW_CBCLSEXTRA: return static_cast<WORD>(c->clsExtra);
        case GCW_STYLE: return static_cast<WORD>(c->style);
        case GCW_ATOM: return c->atom;
        default: return 0;
    }
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
    WndClass* c = classOfWindow(hwnd);
    if (!c) return 0;
    // The old value has to be fetched before anything is overwritten.
    WORD old = GetClassWord(hwnd, index);
    if (index >= 0) {
        if (!extraRange(*c, index, 2)) return 0;
        std::memcpy(c->extra.data() + index, &value, 2);
        return old;
    }
    switch (index) {
        case GCW_HBRBACKGROUND: c->background = value; break;
        case GCW_HCURSOR: c->cursor = value; break;
        case GCW_HICON: c->icon = value; break;
        // Lookup reads CS_GLOBALCLASS from this field, so changing the style can also change which
        // instances find the class.
        case GCW_STYLE: c->style = value; break;
        // The atom, module and extra sizes can be read but not set; trying returns 0 and changes
        // nothing.
        default: return 0;
    }
    return old;
}

LPARAM GetClassLongPtr(HWND hwnd, int index) {
    WndClass* c = classOfWindow(hwnd);
    if (!c) return 0;
    if (index >= 0) {
        if (!extraRange(*c, index, 4)) return 0;
        LONG v;
        std::memcpy(&v, c->extra.data() + index, 4);
        return v;
    }
    switch (index) {
        case GCL_WNDPROC: return reinterpret_cast<LPARAM>(c->proc);
        case GCL_MENUNAME: return menuNameValue(*c);
        // The remaining fields are WORDs, and an unknown index comes back as 0 from there.
        default: return GetClassWord(hwnd, index);
    }
}

LPARAM SetClassLongPtr(HWND hwnd, int index, LPARAM value) {
    WndClass* c = classOfWindow(hwnd);
    if (!c) return 0;
    LPARAM old = GetClassLongPtr(hwnd, index);
    if (index >= 0) {
        if (!extraRange(*c, index, 4)) return 0;
        LONG v = static_cast<LONG>(value);
        std::memcpy(c->extra.data() + index, &v, 4);
        return old;
    }
    switch (index) {
        case GCL_WNDPROC:
            // A null procedure is ignored, so the class always keeps one to call; the current
            // procedure is still returned.
            if (value) c->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GCL_MENUNAME:
            // nameOf builds a separate string first, so passing back the pointer read through
            // GCL_MENUNAME works. Null leaves the class without a menu.
            c->menuName = nameOf(reinterpret_cast<LPCSTR>(value));
            return 0;  // the old name's storage is gone
        default:
            return SetClassWord(hwnd, index, static_cast<WORD>(value));
    }
}

// A native pointer may not fit in a LONG, so the procedure and a textual menu name are returned as
// far pointers. A menu number is no address and passes unchanged.
LONG GetClassLong(HWND hwnd, int index) {
    if (index == GCL_WNDPROC || index == GCL_MENUNAME) {
        LPARAM v = GetClassLongPtr(hwnd, index);
        if (index == GCL_MENUNAME && IS_INTRESOURCE(reinterpret_cast<LPCSTR>(v)))
            return static_cast<LONG>(v);
        return static_cast<LONG>(FarPtrFromNative(reinterpret_cast<const void*>(v)));
    }
    return static_cast<LONG>(GetClassLongPtr(hwnd, index));
}

LONG SetClassLong(HWND hwnd, int index, LONG value) {
    if (index == GCL_WNDPROC) {
        void* p = FarPtrToNative(static_cast<FARPTR32>(value));
        // A far pointer that resolves to nothing leaves the procedure as it was.
        if (!p) return 0;
        LPARAM old = SetClassLongPtr(hwnd, index, reinterpret_cast<LPARAM>(p));
        return static_cast<LONG>(FarPtrFromNative(reinterpret_cast<const void*>(old)));
    }
    if (index == GCL_MENUNAME) {
        // The step through DWORD widens without the sign: 0x80010000 stays that value instead of
        // getting its upper half filled with ones.
        if (IS_INTRESOURCE(reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<DWORD>(value)))))
            return static_cast<LONG>(SetClassLongPtr(hwnd, index, static_cast<LPARAM>(static_cast<DWORD>(value))));
        void* p = FarPtrToNative(static_cast<FARPTR32>(value));
        return static_cast<LONG>(SetClassLongPtr(hwnd, index, reinterpret_cast<LPARAM>(p)));
    }
    return static_cast<LONG>(SetClassLongPtr(hwnd, index, value));
}

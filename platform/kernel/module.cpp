// Modules: programs and libraries with instance handles, their entry
// points, exports and resources.
#include "kernel/module_internal.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include <w16/kernel.h>
#include <w16/module.h>

#include "kernel/handles.h"

namespace w16 {
namespace {

// Keeps one list of module records, which registration fills and lookups search by name or handle.
// Libraries, programs and resource tables are registered through moduleEnsure, so they can arrive
// in any order and still share one record per name. Registering a library also runs its LIBMAIN
// and sets the loaded or failed flag that GetModuleHandle and W16UnregisterLibrary consult later.
// The list and the command line are made on first use and not destroyed at exit, so static
// constructors and destructors can use them.
std::vector<Module*>& modules() {
    static auto* list = new std::vector<Module*>;
    return *list;
}

std::string& commandLine() {
    static auto* s = new std::string;
    return *s;
}

}  // namespace

Module* moduleByName(const char* name) {
    if (!name) return nullptr;
    for (Module* m : modules())
        if (strcasecmp(m->name.c_str(), name) == 0) return m;
    return nullptr;
}

Module* moduleFromInstance(HINSTANCE inst) { return handleAs<Module>(inst, W16_OBJ_MODULE); }

// Matches in any letter case and keeps the first spelling. name must not be null when a record has
// to be made, because it is assigned to a std::string.
Module* moduleEnsure(const char* name) {
    if (Module* m = moduleByName(name)) return m;
    auto* m = new Module;
    m->name = name;
    m->handle = handleAlloc(W16_OBJ_MODULE, m);
    modules().push_back(m);
    return m;
}

void setCommandLine(const std::string& s) { commandLine() = s; }

}  // namespace w16

using namespace w16;

HINSTANCE W16RegisterLibrary(const char* name, LIBMAINPROC libMain, WEPPROC wep,
                             const W16Export* exports, int exportCount) {
    Module* m = moduleEnsure(name);
    m->wep = wep;
    for (int i = 0; i < exportCount; ++i)
        if (exports[i].proc) m->exports.push_back(exports[i]);
    // What LIBMAIN makes (classes' cursors, library-wide bitmaps) belongs to
    // the library until its WEP, not to the application.
    handleSetLibraryScope(true);
    // A null libMain counts as success. The handle, WEP and exports are already recorded, so
    // LIBMAIN can look up its own module.
    bool ok = !libMain || libMain(m->handle, 0, 0, commandLine().data());
    handleSetLibraryScope(false);
    if (!ok) {
        m->failed = true;
        std::fprintf(stderr, "w16: the initialisation of library %s failed\n", name);
    } else {
        m->loaded = true;
    }
    return m->handle;
}

void W16UnregisterLibrary(HINSTANCE inst) {
    Module* m = moduleFromInstance(inst);
    if (!m || !m->loaded) return;
    // Cleared before the WEP runs, so a repeated or nested call returns at the check above.
    m->loaded = false;
    if (m->wep) m->wep(WEP_FREE_DLL);
}

HINSTANCE W16RegisterProgram(const char* name) {
    Module* m = moduleEnsure(name);
    m->program = true;
    m->loaded = true;
    return m->handle;
}

HINSTANCE W16ProgramInstance() {
    for (Module* m : modules())
        if (m->program) return m->handle;
    return 0;
}

void W16AddResources(const char* module, const W16Resource* resources, int count) {
    Module* m = moduleEnsure(module);
    // Only the entry's address is kept, so the caller's table must outlive the module.
    for (int i = 0; i < count; ++i) m->resources.push_back(ModuleResource{&resources[i], 0});
}

BOOL W16ModuleFailed(const char* name) {
    Module* m = moduleByName(name);
    return m && m->failed;
}

HMODULE GetModuleHandle(LPCSTR name) {
    if (!name) return W16ProgramInstance();
    std::string n = name;
    // "PLOTIX.DLL" and "PLOTIX" name the same module.
    if (auto dot = n.rfind('.'); dot != std::string::npos) n.resize(dot);
    Module* m = moduleByName(n.c_str());
    // A failed library yields 0 here, which LoadLibrary turns into 2.
    return m && !m->failed ? m->handle : 0;
}

int GetModuleFileName(HINSTANCE inst, LPSTR buffer, int size) {
    Module* m = moduleFromInstance(inst);
    if (!m || !buffer || size <= 0) return 0;
    lstrcpyn(buffer, m->name.c_str(), size);
    return lstrlen(buffer);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR proc) {
    Module* m = moduleFromInstance(module);
    if (!m || !proc) return nullptr;
    for (const W16Export& e : m->exports) {
        // An ordinal travels in the pointer value itself, so this test must come before proc is
        // read as a string.
        if (IS_INTRESOURCE(proc)) {
            if (e.ordinal == static_cast<WORD>(reinterpret_cast<uintptr_t>(proc))) return e.proc;
        } else if (e.name && strcasecmp(e.name, proc) == 0) {
            return e.proc;
        }
    }
    return nullptr;
}

HINSTANCE LoadLibrary(LPCSTR name) {
    // Libraries of the system are linked, so "loading" finds the module.
    HINSTANCE h = GetModuleHandle(name);
    return h ? h : static_cast<HINSTANCE>(2);  // the platform's "file not found"
}

void FreeLibrary(HINSTANCE) {}

LPSTR GetCommandLineArgs() { return commandLine().data(); }

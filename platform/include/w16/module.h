// Programs, libraries and their resources.
//
// Every program and shared library of the system is a module with an
// instance handle. A library names itself with W16_LIBRARY, which runs its
// LIBMAIN when the library is loaded (after the libraries it links against,
// as the dynamic loader initialises dependencies first) and its WEP when it
// is unloaded. A program names itself with W16_PROGRAM and defines WINMAIN;
// the platform's `main` (library w16main) runs it. Resources compiled from a
// resource script (w16rc) attach themselves to the module of the same name
// before its LIBMAIN or WINMAIN runs.
#pragma once

#include "types.h"

typedef int (*LIBMAINPROC)(HINSTANCE hInstance, WORD wDataSeg, WORD cbHeapSize, LPSTR lpszCmdLine);
typedef int (*WEPPROC)(int nExitType);
typedef void (*FARPROC)();

#define WEP_SYSTEM_EXIT 1
#define WEP_FREE_DLL 0

struct W16Export {
    WORD ordinal;
    const char* name;
    FARPROC proc;
};

// One compiled resource. Types are the platform's RT_ numbers; ids are
// numbers or (when name is set) case-insensitive names.
struct W16Resource {
    WORD type;
    WORD id;
    const char* name;  // nullptr for numbered resources
    const uint8_t* data;
    DWORD size;
};

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)

// ---- Registration (used through the macros below) --------------------------
W16_API HINSTANCE W16RegisterLibrary(const char* name, LIBMAINPROC libMain, WEPPROC wep,
                                     const W16Export* exports, int exportCount);
W16_API void W16UnregisterLibrary(HINSTANCE inst);
W16_API HINSTANCE W16RegisterProgram(const char* name);
W16_API void W16AddResources(const char* module, const W16Resource* resources, int count);
// The program module, or 0 before W16_PROGRAM has run.
W16_API HINSTANCE W16ProgramInstance();
// TRUE when the named module's initialisation failed (LIBMAIN returned 0).
W16_API BOOL W16ModuleFailed(const char* name);

#define W16_CONCAT_(a, b) a##b
#define W16_CONCAT(a, b) W16_CONCAT_(a, b)

// In one source file of a library:
//   W16_LIBRARY("PLOTIX", LIBMAIN, WEP, exportTable)
// exportTable is a W16Export array (may be empty: W16_NO_EXPORTS).
#define W16_LIBRARY(NAME, LIBMAIN_, WEP_, EXPORTS_)                                          \
    namespace {                                                                             \
    HINSTANCE w16LibraryInstance_ = 0;                                                      \
    __attribute__((constructor(300))) void w16LibraryLoad_() {                              \
        w16LibraryInstance_ = W16RegisterLibrary(NAME, LIBMAIN_, WEP_, EXPORTS_,            \
                                                 (int)(sizeof(EXPORTS_) / sizeof(W16Export))); \
    }                                                                                       \
    __attribute__((destructor(300))) void w16LibraryUnload_() {                             \
        W16UnregisterLibrary(w16LibraryInstance_);                                          \
    }                                                                                       \
    }

#define W16_NO_EXPORTS w16NoExports_
static const W16Export w16NoExports_[1] = {{0, nullptr, nullptr}};

// In the program's main source file: W16_PROGRAM("PXDEMO")
#define W16_PROGRAM(NAME)                                                      \
    namespace {                                                               \
    __attribute__((constructor(300))) void w16ProgramLoad_() { W16RegisterProgram(NAME); } \
    }

// The program's entry point, defined by the program.
int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);

// ---- Modules -------------------------------------------------------------------
W16_API HMODULE GetModuleHandle(LPCSTR name);
W16_API int GetModuleFileName(HINSTANCE inst, LPSTR buffer, int size);
// By name or by ordinal (MAKEINTRESOURCE(n)).
W16_API FARPROC GetProcAddress(HMODULE module, LPCSTR proc);
W16_API HINSTANCE LoadLibrary(LPCSTR name);  // already loaded modules only
W16_API void FreeLibrary(HINSTANCE inst);
W16_API LPSTR GetCommandLineArgs();

// ---- Resources -------------------------------------------------------------------
W16_API HRSRC FindResource(HINSTANCE inst, LPCSTR name, LPCSTR type);
W16_API HGLOBAL LoadResource(HINSTANCE inst, HRSRC res);
W16_API void* LockResource(HGLOBAL res);
W16_API BOOL FreeResource(HGLOBAL res);
W16_API DWORD SizeofResource(HINSTANCE inst, HRSRC res);
// Internal form of a resource's bytes without copying (nullptr when absent).
W16_API const W16Resource* W16FindResource(HINSTANCE inst, LPCSTR name, LPCSTR type);
W16_API HBITMAP LoadBitmap(HINSTANCE inst, LPCSTR name);
W16_API int LoadString(HINSTANCE inst, UINT id, LPSTR buffer, int size);

// KERNEL services: global and local memory, far pointers, files, profile
// files and small helpers.
#pragma once

#include "accounting.h"
#include "types.h"

// ---- Global memory ---------------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Blocks may be of any size up to kGlobalMaxBlock; one lock addresses all of it.
W16_API HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
W16_API HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags);
W16_API HGLOBAL GlobalFree(HGLOBAL h);  // 0 on success, h on failure
W16_API void* GlobalLock(HGLOBAL h);
W16_API BOOL GlobalUnlock(HGLOBAL h);  // TRUE while still locked
W16_API DWORD GlobalSize(HGLOBAL h);
W16_API UINT GlobalFlags(HGLOBAL h);  // lock count in the low byte
W16_API HGLOBAL GlobalHandle(const void* p);  // block holding p, or 0

// ---- Local memory ------------------------------------------------------------
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// Local blocks are limited to 64 KB, as in a 16-bit data segment.
W16_API HLOCAL LocalAlloc(UINT flags, UINT bytes);
W16_API HLOCAL LocalReAlloc(HLOCAL h, UINT bytes, UINT flags);
W16_API HLOCAL LocalFree(HLOCAL h);
W16_API void* LocalLock(HLOCAL h);
W16_API BOOL LocalUnlock(HLOCAL h);
W16_API UINT LocalSize(HLOCAL h);

// Test switch: make global and local allocations fail. failAfter < 0 turns
// the countdown off; failAbove == 0 turns the size limit off.
W16_API void W16SetAllocFailure(int failAfterSuccesses, DWORD failAbove);
W16_API void W16ClearAllocFailure();

// ---- Far pointers -------------------------------------------------------------
// A 32-bit far pointer (selector:offset) for native memory. Memory inside a
// global block gets the block's handle as selector; other memory (the stack,
// static data) gets an alias selector for its 64 KB page.
W16_API FARPTR32 FarPtrFromNative(const void* p);
W16_API void* FarPtrToNative(FARPTR32 fp);  // nullptr for 0 or an unknown selector
#define SELECTOROF(fp) HIWORD(fp)
#define OFFSETOF(fp) LOWORD(fp)
#define MAKELP(sel, off) ((FARPTR32)MAKELONG(off, sel))

// ---- Files ---------------------------------------------------------------------
#define HFILE_ERROR ((HFILE)-1)
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_CREATE 0x1000
#define READ 0
#define WRITE 1
#define READ_WRITE 2
#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

W16_API HFILE _lopen(LPCSTR path, int mode);  // HFILE_ERROR on failure
W16_API HFILE _lcreat(LPCSTR path, int attribute);
W16_API UINT _lread(HFILE f, void* buffer, UINT bytes);  // (UINT)-1 on error
W16_API UINT _lwrite(HFILE f, const void* buffer, UINT bytes);
W16_API LONG _llseek(HFILE f, LONG offset, int origin);  // -1 on error
W16_API HFILE _lclose(HFILE f);  // 0 on success

// ---- Profile files ---------------------------------------------------------------
// The system settings file is win.ini in the user's configuration directory
// (XDG_CONFIG_HOME or ~/.config, then w16/), or the file named by W16_WININI.
W16_API int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size);
W16_API UINT GetProfileInt(LPCSTR section, LPCSTR key, int def);
W16_API BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
W16_API int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer,
                                    int size, LPCSTR file);
W16_API UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file);
W16_API BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// Path of the system settings file now in force.
W16_API const char* W16WinIniPath();

// ---- Helpers ------------------------------------------------------------------------
W16_API int MulDiv(int a, int b, int c);
W16_API int wsprintf(LPSTR out, LPCSTR format, ...);
W16_API int wvsprintf(LPSTR out, LPCSTR format, const void* args);
W16_API DWORD GetTickCount();
W16_API void OutputDebugString(LPCSTR text);
W16_API int lstrlen(LPCSTR s);
W16_API LPSTR lstrcpy(LPSTR dst, LPCSTR src);
W16_API LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int n);
W16_API LPSTR lstrcat(LPSTR dst, LPCSTR src);
W16_API int lstrcmp(LPCSTR a, LPCSTR b);
W16_API int lstrcmpi(LPCSTR a, LPCSTR b);
W16_API LPSTR AnsiUpper(LPSTR s);
W16_API LPSTR AnsiLower(LPSTR s);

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
// Extra bits reported by GlobalFlags and LocalFlags.
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000

// Every block is movable and zero-initialised whatever the flags say, and
// grows zero-filled. Blocks may be of any size up to kGlobalMaxBlock; one
// lock addresses all of it. A block of size 0 is "discarded": it has a
// handle but GlobalLock gives nullptr until it is reallocated. A locked
// block that would have to move to grow fails to grow (returns 0), so
// pointers from GlobalLock stay valid; far pointers survive any move.
// GlobalFree frees a block even while it is locked.
inline constexpr DWORD kGlobalMaxBlock = 64u << 20;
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
#define LMEM_MODIFY 0x0080

// Local blocks behave like global ones but are limited to what a 16-bit
// size can express, as in a 16-bit data segment.
inline constexpr UINT kLocalMaxBlock = 0xFFFF;
W16_API HLOCAL LocalAlloc(UINT flags, UINT bytes);
W16_API HLOCAL LocalReAlloc(HLOCAL h, UINT bytes, UINT flags);
W16_API HLOCAL LocalFree(HLOCAL h);
W16_API void* LocalLock(HLOCAL h);
W16_API BOOL LocalUnlock(HLOCAL h);
W16_API UINT LocalSize(HLOCAL h);
W16_API UINT LocalFlags(HLOCAL h);  // same bits as GlobalFlags

// Test switch: make global and local allocations, and reallocations that
// grow, fail. After failAfterSuccesses more successes every further one
// fails (< 0: no countdown); any above failAbove bytes fails (0: no limit).
W16_API void W16SetAllocFailure(int failAfterSuccesses, DWORD failAbove);
W16_API void W16ClearAllocFailure();

// ---- Far pointers -------------------------------------------------------------
// A 32-bit far pointer (selector:offset) for native memory. Memory in the
// first 64 KB of a global block gets the block's handle as selector (and so
// follows the block when it moves); other memory (the stack, static data,
// the rest of a large block) gets an alias selector for its 64 KB page of
// the address space. Alias selectors own nothing, live for the whole run
// and are not counted as leaks.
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

// Open files are counted handles (W16_OBJ_FILE). Paths may use '\' as the
// separator; relative paths start at the current directory.
W16_API HFILE _lopen(LPCSTR path, int mode);  // HFILE_ERROR on failure; OF_CREATE honoured
W16_API HFILE _lcreat(LPCSTR path, int attribute);  // creates or truncates, read-write
// Reads until the count or the end of the file: a short count is the end.
W16_API UINT _lread(HFILE f, void* buffer, UINT bytes);  // (UINT)-1 on error
// Writing 0 bytes cuts the file at the current position.
W16_API UINT _lwrite(HFILE f, const void* buffer, UINT bytes);  // (UINT)-1 on error
W16_API LONG _llseek(HFILE f, LONG offset, int origin);  // new position, -1 on error
W16_API HFILE _lclose(HFILE f);  // 0 on success, HFILE_ERROR for a bad handle

// ---- Profile files ---------------------------------------------------------------
// The system settings file is win.ini in the user's configuration directory
// (XDG_CONFIG_HOME or ~/.config, then w16/), or the file named by W16_WININI.
// A NULL file name means that file; "" names no file (reads give defaults,
// writes fail); paths may use '\' and relative ones start at the current
// directory.
//
// Reading: section and key names are matched without regard to (ASCII) case,
// blanks around names and values are ignored, the first occurrence of a key
// wins (a section written twice is read as one), and one pair of double
// quotes around a value is removed. A missing file, section or key gives the
// default. Results are truncated to size - 1 characters and terminated; the
// count copied is returned. A NULL section lists the section names, a NULL
// key the keys of the section: each name NUL-terminated, then one more NUL;
// a list that does not fit is cut, still ends in two NULs, and returns
// size - 2. GetPrivateProfileInt reads a leading decimal number (blanks,
// optional sign, digits; out-of-range values saturate); a present value with
// no digits gives 0; negative values come back as their bits, so (int) of
// the result is the number.
//
// Writing creates the file and the section as needed and replaces one key,
// keeping every other line, comment and blank line byte for byte (new lines
// take the file's CR/LF or LF style). A NULL value deletes the key, a NULL
// key deletes the section; deleting what is not there writes nothing. Names
// and values that could not be read back as written (line breaks, '=' or a
// leading '[' or ';' in a key, ']' in a section) are refused. Each write
// replaces the file atomically: a crash leaves the old file or the new one.
// WritePrivateProfileString(NULL, NULL, NULL, file) only flushes the cache.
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
// a * b / c computed in 64 bits, rounded to nearest with halves away from
// zero; -1 when c is 0 or the result does not fit in 32 bits.
W16_API int MulDiv(int a, int b, int c);
// %c %d %i %u %x %X %s %% with '-', '#', '0', width, precision and the 'l'
// and 'h' prefixes; at most 1023 characters are written, plus the NUL.
// Variadic arguments: %d and the others take an int, the 'l' forms a LONG or
// DWORD (32 bits), %s a native char pointer (NULL prints "(null)").
W16_API int wsprintf(LPSTR out, LPCSTR format, ...);
// args points to arguments packed as on the 16-bit platform: a 16-bit word
// each for %d %i %u %x %c, 32 bits for the 'l' forms, a FARPTR32 for %s.
W16_API int wvsprintf(LPSTR out, LPCSTR format, const void* args);
W16_API DWORD GetTickCount();  // milliseconds of a monotonic clock
W16_API void OutputDebugString(LPCSTR text);  // to stderr when W16_DEBUG is set
// String helpers treat NULL as "" (lstrlen(NULL) == 0; a NULL destination
// returns NULL). Case mapping and case-blind comparison cover ASCII letters
// only, so UTF-8 text is left alone. lstrcmp sorts as a dictionary does:
// case-blind first, then lower case before upper case. Results are -1, 0, 1.
W16_API int lstrlen(LPCSTR s);
W16_API LPSTR lstrcpy(LPSTR dst, LPCSTR src);
W16_API LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int n);
W16_API LPSTR lstrcat(LPSTR dst, LPCSTR src);
W16_API int lstrcmp(LPCSTR a, LPCSTR b);
W16_API int lstrcmpi(LPCSTR a, LPCSTR b);
// A "pointer" with a zero high word carries one character and the result
// carries it back the same way; otherwise the string is converted in place.
W16_API LPSTR AnsiUpper(LPSTR s);
W16_API LPSTR AnsiLower(LPSTR s);

// Loading libraries by their Windows names.
//
// LoadLibraryA("Name.dll") looks for the shared library "libName.so" (also
// "Name.so", and the name as given), matched without regard to case:
//   1. in the folder the name gives, when it has one ("C:\x\Name.dll"); else
//   2. in the folder of this platform library (every library of a build lands
//      there), then in the folders of the libraries loaded so far, then
//   3. on the system's library path (LD_LIBRARY_PATH, the run path, ...).
// A missing library gives NULL with ERROR_MOD_NOT_FOUND, a file that is no
// loadable library NULL with ERROR_BAD_EXE_FORMAT. Loading the same library
// again gives the same handle; each LoadLibraryA needs one FreeLibrary. The
// names listed in the environment variable KESU_MISSING_LIBRARIES
// ("A.dll;B.dll") count as missing (for tests of what a missing library does).
//
// Ordinals: a library of ours that is called by ordinal declares its table
//
//   KESU_ORDINAL_TABLE = {{1, "ZODEDUR_Open"}, {23, "ZODEDUR_Command"}, {0, nullptr}};
//
// (the named routines exported with extern "C"), and
// GetProcAddress(module, MAKEINTRESOURCEA(23)) finds the routine of ordinal 23.
// A missing routine gives NULL with ERROR_PROC_NOT_FOUND.
#pragma once

#include "windows.h"

// A routine of unknown type: callers cast it to the routine's real type. Its
// type is void(), which the compiler allows to be cast to any other function
// type without a warning.
typedef void (*FARPROC)();
typedef void (*PROC)();


struct KesuOrdinal {
  WORD ordinal;
  const char* name;
};
#define KESU_ORDINAL_TABLE \
  extern "C" __attribute__((visibility("default"), used)) const KesuOrdinal KesuOrdinalTable[]

HMODULE LoadLibraryA(LPCSTR name);
inline HMODULE LoadLibrary(LPCSTR name) { return LoadLibraryA(name); }
BOOL FreeLibrary(HMODULE module);
// `name` is a routine's name or an ordinal made with MAKEINTRESOURCEA.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// NULL: the program itself. A name: the library of that name when it is
// loaded already (no new reference), else NULL.
HMODULE GetModuleHandleA(LPCSTR name);
inline HMODULE GetModuleHandle(LPCSTR name) { return GetModuleHandleA(name); }
#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001u
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002u
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004u
// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, `name` is an address inside
// the module wanted (a function or variable of it): how a library finds its
// own handle, for GetModuleFileNameA for instance.
BOOL GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE* module);
inline BOOL GetModuleHandleEx(DWORD flags, LPCSTR name, HMODULE* module) { return GetModuleHandleExA(flags, name, module); }

// The shell's special folders. This system maps the folder ids the module
// uses to folders under the user's home:
//   CSIDL_PERSONAL (5)             ~/Documents (the user's documents)
//   CSIDL_APPDATA (26)             $XDG_DATA_HOME (default ~/.local/share)
//   CSIDL_COMMON_APPDATA (35)      $XDG_DATA_HOME/kesu-common
//   CSIDL_PROGRAM_FILESX86 (42)    ~/.local/opt
//   CSIDL_COMMON_DOCUMENTS (46)    ~/Documents (the same folder as id 5)
// The path comes in Windows form ("C:\home\me\.local\share"), without a
// trailing backslash, into a buffer of MAX_PATH bytes. The folder need not
// exist; with CSIDL_FLAG_CREATE added to the id it is created. Other ids give
// E_INVALIDARG; no home folder, or a path too long for the buffer, E_FAIL.
#pragma once

#include "windows.h"

#define CSIDL_PERSONAL 0x0005
#define CSIDL_APPDATA 0x001A
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_PROGRAM_FILESX86 0x002A
#define CSIDL_COMMON_DOCUMENTS 0x002E
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);
inline HRESULT SHGetFolderPath(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path) {
  return SHGetFolderPathA(owner, folder, token, flags, path);
}

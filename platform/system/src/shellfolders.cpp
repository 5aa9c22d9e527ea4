// Special folders of the shell, mapped to the user's XDG folders, and the
// Windows folder.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kesupath.h"
#include "shlobj.h"
#include "sysutil.h"
#include "winfiles.h"

using namespace kesu_sys;

namespace {

// Climbs to the nearest existing ancestor, then creates folders on the way back down. With only
// "/a" present, "/a/b/c" makes "/a/b" first and "/a/b/c" second. A path that exists but is no
// folder gives false. The climb ends at "/", whose parent is itself, or at a relative name with an
// empty parent.
bool MakeDirs(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = DirName(dir);
  if (!parent.empty() && parent != dir && !MakeDirs(parent)) return false;
  // EEXIST counts as success because another process may create the folder between stat() and
  // mkdir().
  return ::mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST;
}

}  // namespace

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
  if (!path) return E_INVALIDARG;
  // Cleared first, so the failure returns below leave an empty string behind.
  path[0] = '\0';
  const char* homeEnv = std::getenv("HOME");
  if (!homeEnv || *homeEnv != '/') return E_FAIL;
  const std::string home = homeEnv;
  std::string data = home + "/.local/share";
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') data = x;
  std::string native;
  // The create flag is masked off so that a folder id matches its case with or without it.
  switch (folder & ~CSIDL_FLAG_CREATE) {
    case CSIDL_PERSONAL: native = home + "/Documents"; break;
    case CSIDL_APPDATA: native = data; break;
    case CSIDL_COMMON_APPDATA: native = data + "/kesu-common"; break;
    case CSIDL_PROGRAM_FILESX86: native = home + "/.local/opt"; break;
    case CSIDL_COMMON_DOCUMENTS: native = home + "/Documents"; break;
    default: return E_INVALIDARG;
  }
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if ((folder & CSIDL_FLAG_CREATE) && !MakeDirs(native)) return E_FAIL;
  const std::string win = WinForm(native);
  // A length of MAX_PATH is already too long, since the terminating zero needs a byte as well.
  if (win.size() >= MAX_PATH) return E_FAIL;
  std::memcpy(path, win.c_str(), win.size() + 1);
  return S_OK;
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  std::string native;
  // An empty KESU_REGISTRY is treated like an unset one.
  if (const char* r = std::getenv("KESU_REGISTRY"); r && *r) {
    native = KesuToNativePath(r) + "/windows";
  } else {
    native = ConfigFolder() + "/windows";
  }
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  // The folder is there for the programs' files; a folder that cannot be
  // made shows when a file is written into it.
  MakeDirs(native);
  return CopyOut(WinForm(native), buffer, size);
}

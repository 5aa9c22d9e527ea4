// Helpers the parts of this library share: name comparison without regard to
// case, wildcard matching, errno translation and time conversion.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "wintypes.h"

namespace kesu_sys {

// The case-folded form of a name: ASCII letters and the German umlauts (as
// UTF-8) in lower case, every other byte unchanged. The same folding as the
// string class, so names compare alike everywhere.
std::string Fold(std::string_view s);
bool EqualNoCase(std::string_view a, std::string_view b);

// Wildcard match as the file search does it: "*" any run, "?" one character,
// without regard to case. "*.*" matches every name, with or without a dot.
bool MatchWildcard(std::string_view pattern, std::string_view name);

// The Win32 error code for an errno value. `path` (native) tells a missing
// file from a missing folder for ENOENT.
DWORD ErrnoToWin32(int err, const std::string& path = std::string());
// Sets the thread's last error from errno and returns FALSE.
BOOL FailErrno(int err, const std::string& path = std::string());
BOOL Fail(DWORD win32Error);

FILETIME ToFileTime(const struct timespec& ts);
struct timespec FromFileTime(const FILETIME& ft);

// Attribute bits of a file or folder as the Windows file API reports them.
DWORD AttributesOf(const std::string& nativePath, const struct stat& st);

// Native path of a Windows-form path (same as KesuToNativePath) and the
// Windows form of a native absolute path.
std::string Native(const char* path);
std::string WinForm(const std::string& nativePath);

// Copies `s` into `buffer` of `size` bytes the Windows way: when it fits, the
// text length is returned; when it does not, the size needed (with the
// terminating zero) is returned and the buffer is left alone.
DWORD CopyOut(const std::string& s, char* buffer, DWORD size);

// The folder of this system's per-user settings: "$XDG_CONFIG_HOME/kesu",
// else "~/.config/kesu", else "/tmp/kesu" (no home). The registry store and
// the Windows folder live in it.
std::string ConfigFolder();

// Folder part and last component of a native path ("a/b/c" -> "a/b", "c").
std::string DirName(const std::string& path);
std::string BaseName(const std::string& path);

}  // namespace kesu_sys

#include <memory>

namespace kesu_sys {

// Objects behind HANDLE values (searches, processes). A handle is the address
// of a slot that holds the object; only slots handed out and not yet closed
// are accepted, so a stale or made-up handle finds nothing.
struct KernelObject {
  virtual ~KernelObject() = default;
};
HANDLE AddHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
// Forgets the handle; the object lives on while others hold it.
bool RemoveHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> FindHandleOf(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

}  // namespace kesu_sys

/*
 * Translates between POSIX and the conventions of the Windows file API, and keeps the table behind
 * HANDLE values. Names are folded byte by byte before they are compared or matched. A failed
 * system call reports through FailErrno, which maps errno with ErrnoToWin32 and stores the result
 * as the thread's last error. Handles go through AddHandle, FindHandle and RemoveHandle, which
 * share one map guarded by one mutex.
 */
#include "sysutil.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "kesupath.h"
#include "windows.h"

#ifndef ERROR_NOT_SAME_DEVICE
#define ERROR_NOT_SAME_DEVICE 17L
#endif
#ifndef ERROR_DIRECTORY
#define ERROR_DIRECTORY 267L
#endif
#ifndef ERROR_BAD_EXE_FORMAT
#define ERROR_BAD_EXE_FORMAT 193L
#endif

namespace kesu_sys {

// Folding changes bytes in place and keeps the length, so EqualNoCase may reject names of
// different size before it folds them.
std::string Fold(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c - 'A' + 'a');
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // The umlauts are two bytes in UTF-8 and differ only in the second: 0xC3 0x84 becomes 0xC3
      // 0xA4 by adding 0x20. Other letters behind 0xC3 stay as they are. The extra step of the
      // index moves past the second byte.
      unsigned char d = static_cast<unsigned char>(out[i + 1]);
      if (d == 0x84 || d == 0x96 || d == 0x9C) out[i + 1] = static_cast<char>(d + 0x20);
      ++i;
    }
  }
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && Fold(a) == Fold(b);
}

namespace {

// Expects both strings folded already. On a mismatch the last "*" takes in one more byte and
// matching resumes behind it. For "*.pi" and "a.b.pi" the first dot matches, "p" fails against
// "b", and the star grows until it covers "a.b". Earlier stars need no second try, because a later
// star can absorb whatever they would have.
bool MatchFolded(std::string_view p, std::string_view n) {
  // Iterative matching with one back-track point for the last "*".
  size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // The name is used up here, so the match holds only if nothing but stars was left in the
  // pattern.
  return pi == p.size();
}

}  // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name) {
  std::string p = Fold(pattern);
  std::string n = Fold(name);
  // "x.*" also matches "x" (a name without extension), as the platform does.
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 &&
      MatchFolded(std::string_view(p).substr(0, p.size() - 2), n)) {
    // This is also how "*.*" reaches names without a dot: cut by two characters it is "*".
    return true;
  }
  // A pattern ending in "." matches names without extension.
  if (p.size() >= 2 && p.back() == '.' && p[p.size() - 2] == '*' && n.find('.') == std::string::npos) {
    // "a*." is tried as "a*" here, so it matches "abc". A name containing a dot goes on to the
    // plain match below.
    return MatchFolded(std::string_view(p).substr(0, p.size() - 1), n);
  }
  return MatchFolded(p, n);
}

// Takes the error as an argument, so the stat() below may overwrite errno without changing the
// result. Values not listed become ERROR_INVALID_PARAMETER.
DWORD ErrnoToWin32(int err, const std::string& path) {
  switch (err) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT: {
      if (!path.empty()) {
        struct stat st;
        const std::string dir = DirName(path);
        // For "/x/none/f" with no folder "/x/none" the answer is path not found; if the folder
        // exists, or no path was given, it is file not found.
        if (!dir.empty() && ::stat(dir.c_str(), &st) != 0) return ERROR_PATH_NOT_FOUND;
      }
      return ERROR_FILE_NOT_FOUND;
    }
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case EWOULDBLOCK:
      return ERROR_LOCK_VIOLATION;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOEXEC:
      return ERROR_BAD_EXE_FORMAT;
    case ELOOP:
      return ERROR_BAD_PATHNAME;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

BOOL FailErrno(int err, const std::string& path) {
  SetLastError(ErrnoToWin32(err, path));
  return FALSE;
}

BOOL Fail(DWORD win32Error) {
  SetLastError(win32Error);
  return FALSE;
}

// 100-ns intervals between 1601-01-01 and 1970-01-01.
static const int64_t kEpochDelta = 116444736000000000LL;

FILETIME ToFileTime(const struct timespec& ts) {
  // A FILETIME counts 100-ns steps from 1601, so one second after the Unix epoch gives
  // 116444736010000000. Nanoseconds below 100 are dropped.
  int64_t v = static_cast<int64_t>(ts.tv_sec) * 10000000LL + ts.tv_nsec / 100 + kEpochDelta;
  // Times before 1601 would turn into huge values once unsigned, so they are held at zero.
  if (v < 0) v = 0;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(v) & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(v) >> 32);
  return ft;
}

struct timespec FromFileTime(const FILETIME& ft) {
  int64_t v = static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) -
              kEpochDelta;
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(v / 10000000LL);
  ts.tv_nsec = static_cast<long>((v % 10000000LL) * 100);
  // Division rounds toward zero, so a time before 1970 can leave a negative remainder, while
  // tv_nsec must lie in 0 to 999999999. One step before the epoch gives 0 s and -100 ns, which
  // becomes -1 s and 999999900 ns.
  if (ts.tv_nsec < 0) {
    ts.tv_nsec += 1000000000L;
    ts.tv_sec -= 1;
  }
  return ts;
}

DWORD AttributesOf(const std::string& nativePath, const struct stat& st) {
  DWORD attr = 0;
  const std::string name = BaseName(nativePath);
  // The size test keeps "." itself from counting as hidden.
  if (name.size() > 1 && name[0] == '.' && name != "..") attr |= 0x2;  // hidden
  if (S_ISDIR(st.st_mode)) {
    attr |= 0x10;
  } else {
    // Read-only means that neither owner, group nor others have write permission. Folders do not
    // get this bit.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attr |= 0x1;  // read-only
    attr |= 0x20;  // archive: every plain file
  }
  return attr;
}

std::string Native(const char* path) { return KesuToNativePath(path); }

std::string WinForm(const std::string& nativePath) { return KesuToWindowsPath(nativePath.c_str()); }

DWORD CopyOut(const std::string& s, char* buffer, DWORD size) {
  // A size equal to the text length is too small because of the terminating zero: "abc" with size
  // 3 returns 4, with size 4 it returns 3. A result below the size passed in therefore means the
  // text was copied. A null buffer just asks for the size.
  if (!buffer || size <= s.size()) return static_cast<DWORD>(s.size() + 1);
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return static_cast<DWORD>(s.size());
}

std::string ConfigFolder() {
  std::string base;
  // A relative XDG_CONFIG_HOME is ignored and HOME is tried next.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') {
    base = x;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    base = "/tmp";
  }
  return base + "/kesu";
}

// Trailing slashes are dropped first, so "/a/b/" gives "/a". A bare name gives an empty string,
// and "/" gives "/" again, so a loop that walks upward must stop when the parent equals the path.
std::string DirName(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return std::string();
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

// "/" has no last component and gives an empty string.
std::string BaseName(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

}  // namespace kesu_sys

#include <mutex>
#include <unordered_map>

namespace kesu_sys {

namespace {

struct Slot {
  std::shared_ptr<KernelObject> object;
};

std::mutex& HandleMutex() {
  static std::mutex m;
  return m;
}

// Hold HandleMutex() while using the map. It is never freed, so no static destructor tears it down
// at exit.
std::unordered_map<HANDLE, Slot*>& Handles() {
  static auto* handles = new std::unordered_map<HANDLE, Slot*>();
  return *handles;
}

}  // namespace

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
  auto* slot = new Slot{std::move(object)};
  HANDLE h = slot;
  std::lock_guard<std::mutex> lock(HandleMutex());
  Handles()[h] = slot;
  return h;
}

// The shared pointer is copied under the lock, so the object stays alive for the caller even if
// another thread removes the handle right after. The handle is only compared as a key and not
// followed.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle) {
  std::lock_guard<std::mutex> lock(HandleMutex());
  auto it = Handles().find(handle);
  return it == Handles().end() ? nullptr : it->second->object;
}

bool RemoveHandle(HANDLE handle) {
  Slot* slot = nullptr;
  {
    std::lock_guard<std::mutex> lock(HandleMutex());
    auto it = Handles().find(handle);
    if (it == Handles().end()) return false;
    slot = it->second;
    Handles().erase(it);
  }
  // Deleted after the lock is released: this may run the object's destructor, and one that used
  // the handle functions would otherwise block on the mutex its own thread holds.
  delete slot;
  return true;
}

}  // namespace kesu_sys

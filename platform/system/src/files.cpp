// Files and folders under their Windows names.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kesufile.h"
#include "kesupath.h"
#include "sysutil.h"
#include "winfiles.h"

using namespace kesu_sys;

namespace {

// Serves Win32 and C runtime file calls on Linux: each call turns its Windows path into a native
// one, runs the system call and reports failure through the last-error value, or through errno in
// the underscore functions. A directory search reads and sorts the whole folder when it starts,
// stores the entries in the object behind the handle, and then only steps through them until the
// handle is closed. Copies go through CopyReplacing, which a move also uses when source and target
// lie on different file systems. Queries that return paths go the other way, from the native form
// to the Windows form, and end in CopyOut. Relative names depend on the current folder of the
// process, which SetCurrentDirectoryA changes for all threads.
struct FindObject : KernelObject {
  std::vector<WIN32_FIND_DATAA> entries;
  size_t next = 0;
};

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Expects `st` to be filled in for `nativePath`; `name` is the bare entry name that callers will
// see. Zeroing the whole record first means fields not set here read as zero.
WIN32_FIND_DATAA MakeFindData(const std::string& nativePath, const std::string& name, const struct stat& st) {
  WIN32_FIND_DATAA d;
  std::memset(&d, 0, sizeof d);
  d.dwFileAttributes = AttributesOf(nativePath, st);
  // The two dot entries get the plain directory attribute alone, whatever AttributesOf made of
  // their names.
  if (name == "." || name == "..") d.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
  // The modification time stands in for the creation time until statx proves that the file system
  // records a birth time. A successful statx call is not enough, since the kernel marks in
  // stx_mask which fields it really filled.
  d.ftCreationTime = ToFileTime(st.st_mtim);
  struct statx sx;
  if (::statx(AT_FDCWD, nativePath.c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
    struct timespec bt;
    bt.tv_sec = sx.stx_btime.tv_sec;
    bt.tv_nsec = sx.stx_btime.tv_nsec;
    d.ftCreationTime = ToFileTime(bt);
  }
  d.ftLastAccessTime = ToFileTime(st.st_atim);
  d.ftLastWriteTime = ToFileTime(st.st_mtim);
  // Folders keep a size of zero. For files the 64-bit size is split in two: 5 GiB is 0x140000000,
  // so the high half is 1 and the low half 0x40000000.
  if (!S_ISDIR(st.st_mode)) {
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    d.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    d.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  }
  std::snprintf(d.cFileName, sizeof d.cFileName, "%s", name.c_str());
  return d;
}

// Splits a pattern in Windows form into its native folder and the name
// pattern of its last component.
void SplitPattern(const char* pattern, std::string* folder, std::string* namePattern) {
  std::string p(pattern);
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  size_t slash = p.rfind('/');
  std::string dir;
  if (slash == std::string::npos) {
    if (p.size() >= 2 && p[1] == ':' && IsDriveLetter(p[0])) {
      dir = ".";  // "C:name": relative to the drive's current folder
      *namePattern = p.substr(2);
    } else {
      dir = ".";
      *namePattern = p;
    }
  } else {
    // The slash stays on the folder so that "C:/x" yields the root "C:/" and not "C:", which would
    // mean the drive's current folder.
    dir = p.substr(0, slash + 1);
    *namePattern = p.substr(slash + 1);
  }
  *folder = dir == "." ? std::string(".") : KesuToNativePath(dir.c_str());
  // A lone "/" must survive, as stripping it would leave an empty folder name.
  if (folder->size() > 1 && folder->back() == '/') folder->pop_back();
}

// A folder of "." is dropped, so entries of the current folder keep bare names. "/a" and "b" give
// "/a/b", while "/" and "b" give "/b" without a doubled slash.
std::string JoinNative(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The native name for a path that is about to be created or replaced: its
// folder is looked up without regard to case, the last name is kept as given
// unless an entry of that name exists in another case.
std::string NativeTarget(const char* path) { return Native(path); }

bool StatPath(const std::string& native, struct stat* st) { return !native.empty() && ::stat(native.c_str(), st) == 0; }

std::atomic<UINT> g_errorMode{0};

}  // namespace

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  if (!pattern || !*pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string folder, namePattern;
  SplitPattern(pattern, &folder, &namePattern);
  // A pattern that ends in a separator, such as "C:\Data\", names no entry and so finds nothing; a
  // caller that wants the contents has to add a wildcard.
  if (namePattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto find = std::make_shared<FindObject>();
  // Without a wildcard the folder is still read in full, because the name must match in any case
  // and a direct lookup would find one spelling only.
  const bool wild = namePattern.find_first_of("*?") != std::string::npos;
  DIR* d = ::opendir(folder.c_str());
  if (!d) {
    const int err = errno;
    // A missing folder is reported as a missing path, which callers can tell from an existing
    // folder without a match, reported further down as a missing file.
    SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrnoToWin32(err));
    return INVALID_HANDLE_VALUE;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (wild ? !MatchWildcard(namePattern, name) : !EqualNoCase(namePattern, name)) continue;
    if (!wild && (name == "." || name == "..")) continue;
    const std::string full = JoinNative(folder, name);
    struct stat st;
    // stat describes the target of a link. For a link whose target is gone, lstat describes the
    // link itself, so it is still listed; an entry that vanished since readdir fails both and is
    // left out.
    if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) continue;
    find->entries.push_back(MakeFindData(full, name, st));
  }
  ::closedir(d);
  if (!wild && find->entries.size() > 1) {
    // Several entries differ only in case: the exact spelling wins.
    auto exact = std::find_if(find->entries.begin(), find->entries.end(),
                              [&](const WIN32_FIND_DATAA& f) { return namePattern == f.cFileName; });
    // The record is copied out before assign overwrites the vector it came from. If no spelling is
    // exact, as with "Readme" against "README" and "readme", the first one that readdir delivered
    // is kept.
    WIN32_FIND_DATAA keep = exact != find->entries.end() ? *exact : find->entries.front();
    find->entries.assign(1, keep);
  }
  // readdir gives no useful order, so the list is sorted: the dot entries first, then names by
  // their folded form, then by bytes where two names differ only in case. "b", "A" and "." come
  // out as ".", "A", "b".
  std::sort(find->entries.begin(), find->entries.end(), [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
    const std::string fa = Fold(a.cFileName), fb = Fold(b.cFileName);
    const bool dotsA = !std::strcmp(a.cFileName, ".") || !std::strcmp(a.cFileName, "..");
    const bool dotsB = !std::strcmp(b.cFileName, ".") || !std::strcmp(b.cFileName, "..");
    if (dotsA != dotsB) return dotsA;
    return fa != fb ? fa < fb : std::strcmp(a.cFileName, b.cFileName) < 0;
  });
  if (find->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *data = find->entries[0];
  // Entry 0 has just been handed out, so FindNextFileA continues with entry 1.
  find->next = 1;
  SetLastError(ERROR_SUCCESS);
  return AddHandle(find);
}

// Works on the list taken by FindFirstFileA, so files created or deleted since then do not change
// the result. The position moves only on success, and at the end each further call reports
// ERROR_NO_MORE_FILES again.
BOOL FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA data) {
  auto find = FindHandleOf<FindObject>(search);
  if (!find || !data) return Fail(find ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
  if (find->next >= find->entries.size()) return Fail(ERROR_NO_MORE_FILES);
  *data = find->entries[find->next++];
  return TRUE;
}

BOOL FindClose(HANDLE search) {
  // The handle must belong to a search before it is removed; otherwise the call fails and removes
  // nothing.
  if (!FindHandleOf<FindObject>(search)) return Fail(ERROR_INVALID_HANDLE);
  RemoveHandle(search);
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string native = Native(path);
  struct stat st;
  if (!StatPath(native, &st)) {
    FailErrno(errno, native);
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(native, st);
}

BOOL SetFileAttributesA(LPCSTR path, DWORD attributes) {
  if (!path || !*path) return Fail(ERROR_INVALID_PARAMETER);
  const std::string native = Native(path);
  struct stat st;
  if (!StatPath(native, &st)) return FailErrno(errno, native);
  // For a folder the call reports success and changes nothing.
  if (S_ISDIR(st.st_mode)) return TRUE;
  mode_t mode = st.st_mode & 07777;
  // Only the read-only attribute is acted on. Setting it clears all three write bits, so 0664
  // becomes 0444. Clearing it adds the owner's write bit only if no write bit is left, so 0444
  // becomes 0644 and a mode of 0664 stays as it is.
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    mode |= S_IWUSR;
  }
  if (::chmod(native.c_str(), mode) != 0) return FailErrno(errno, native);
  return TRUE;
}

namespace {

// Copies `from` to a temporary file beside `to` and renames it over `to`.
BOOL CopyReplacing(const std::string& from, const std::string& to, const struct stat& st) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return FailErrno(errno, from);
  // The copy gets the permissions and times of its source.
  const int err = KesuWriteFileWith(to, [in, &st](int out) {
    // This runs inside KesuWriteFileWith, which passes the descriptor of the temporary file. Any
    // nonzero result makes it delete that file and leave the target alone, so errors are returned
    // as errno values and not reported here.
    std::vector<char> buffer(1 << 16);
    for (;;) {
      const ssize_t n = ::read(in, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) break;
      if (const int error = KesuWriteAll(out, buffer.data(), static_cast<size_t>(n))) return error;
    }
    ::fchmod(out, st.st_mode & 07777);
    // The times are set after the last write, because each write would move the modification time
    // again.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    return 0;
  });
  ::close(in);
  // KESU_WRITE_PROTECTED is a result of KesuWriteFileWith's own, so it is tested before the
  // remaining values are treated as errno codes.
  if (err == KESU_WRITE_PROTECTED) return Fail(ERROR_ACCESS_DENIED);
  if (err) return FailErrno(err, to);
  return TRUE;
}

}  // namespace

BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists) {
  if (!existing || !*existing || !target || !*target) return Fail(ERROR_INVALID_PARAMETER);
  const std::string from = Native(existing);
  const std::string to = NativeTarget(target);
  struct stat st, tst;
  if (!StatPath(from, &st)) return FailErrno(errno, from);
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  // The order of these tests decides which error the caller sees: an existing target with
  // failIfExists set is reported as such even if it is also a folder or read-only.
  if (StatPath(to, &tst)) {
    if (failIfExists) return Fail(ERROR_FILE_EXISTS);
    // Device and inode together identify a file, so a copy onto itself is noticed even when the
    // two paths are spelled differently or reach the file through a link.
    if (tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) return Fail(ERROR_SHARING_VIOLATION);
    if (S_ISDIR(tst.st_mode) || (tst.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Fail(ERROR_ACCESS_DENIED);
  }
  return CopyReplacing(from, to, st);
}

BOOL MoveFileA(LPCSTR existing, LPCSTR target) {
  if (!existing || !*existing || !target || !*target) return Fail(ERROR_INVALID_PARAMETER);
  const std::string from = Native(existing);
  std::string to = NativeTarget(target);
  struct stat st, tst;
  // lstat is used because a move acts on the link itself, not on what it points to; even a link
  // with no target can be moved.
  if (::lstat(from.c_str(), &st) != 0) return FailErrno(errno, from);
  if (::lstat(to.c_str(), &tst) == 0) {
    // An existing target normally refuses the move, except when it is the source itself. Renaming
    // "a.txt" to "A.TXT" gets here, because the lookup without regard to case returns the existing
    // "a.txt" as the target.
    if (tst.st_dev != st.st_dev || tst.st_ino != st.st_ino) return Fail(ERROR_ALREADY_EXISTS);
    // The same entry in another case: rename to the name as given.
    std::string given(target);
    for (char& c : given) {
      if (c == '\\') c = '/';
    }
    // The last name is taken from the caller's text, since `to` holds the old spelling and
    // renaming to it would change nothing. The folder still comes from `to`, where it is already
    // in native form.
    const std::string newName = BaseName(given);
    const std::string dir = DirName(to);
    to = dir.empty() ? newName : JoinNative(dir, newName);
    if (to == from) return TRUE;
  }
  // With this flag the kernel refuses an existing target with EEXIST instead of replacing it. A
  // file system that does not know the flag answers EINVAL, and a kernel without the call ENOSYS.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return TRUE;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // Without RENAME_NOREPLACE support; the existence test above stands.
    if (::rename(from.c_str(), to.c_str()) == 0) return TRUE;
    err = errno;
  }
  if (err == EEXIST) {
    // Case-only renames on file systems that fold case themselves.
    if (::rename(from.c_str(), to.c_str()) == 0) return TRUE;
    return Fail(ERROR_ALREADY_EXISTS);
  }
  // rename cannot cross file systems, so a regular file is copied and the source then removed. The
  // source goes last, so a failed copy leaves it in place. Anything else, folders included, fails
  // with the EXDEV error.
  if (err == EXDEV && S_ISREG(st.st_mode)) {
    // CopyReplacing has already set the last error, so it is passed on untouched.
    if (!CopyReplacing(from, to, st)) return FALSE;
    if (::unlink(from.c_str()) != 0) return FailErrno(errno, from);
    return TRUE;
  }
  return FailErrno(err, to);
}

BOOL DeleteFileA(LPCSTR path) {
  if (!path || !*path) return Fail(ERROR_INVALID_PARAMETER);
  const std::string native = Native(path);
  struct stat st;
  // lstat makes a link count as itself: a link to a folder is not refused as a folder, and unlink
  // removes the link, not its target.
  if (::lstat(native.c_str(), &st) != 0) return FailErrno(errno, native);
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  // On Linux the right to delete depends on the folder, so unlink would remove a read-only file.
  // This test supplies the Windows rule that such a file must lose its read-only attribute first.
  if (S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Fail(ERROR_ACCESS_DENIED);
  if (::unlink(native.c_str()) != 0) return FailErrno(errno, native);
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  if (!path || !*path) return Fail(ERROR_PATH_NOT_FOUND);
  const std::string native = NativeTarget(path);
  // The umask of the process takes its bits away from 0777.
  if (::mkdir(native.c_str(), 0777) != 0) {
    const int err = errno;
    return Fail(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrnoToWin32(err, native));
  }
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR path) {
  if (!path || !*path) return Fail(ERROR_PATH_NOT_FOUND);
  const std::string native = Native(path);
  if (::rmdir(native.c_str()) != 0) {
    const int err = errno;
    if (err == ENOTDIR) return Fail(ERROR_DIRECTORY);
    // POSIX lets rmdir report a folder with contents as EEXIST or as ENOTEMPTY; the second goes
    // through FailErrno below.
    if (err == EEXIST) return Fail(ERROR_DIR_NOT_EMPTY);
    return FailErrno(err, native);
  }
  return TRUE;
}

namespace {

std::string CurrentNative() {
  // The buffer doubles as long as getcwd answers ERANGE, so long paths are not cut off. Any other
  // failure gives an empty string, which GetCurrentDirectoryA treats as an error.
  std::vector<char> buf(4096);
  for (;;) {
    if (::getcwd(buf.data(), buf.size())) return buf.data();
    if (errno != ERANGE) return std::string();
    buf.resize(buf.size() * 2);
  }
}

// Removes "." and ".." components and doubled separators of a Windows-form
// absolute path ("C:\a\.\b\..\c" -> "C:\a\c"); the root stays.
std::string NormalizeWin(const std::string& path) {
  std::string p = path;
  for (char& c : p) {
    if (c == '/') c = '\\';
  }
  // A path without a drive is taken to be on C:.
  std::string prefix = "C:";
  size_t pos = 0;
  if (p.size() >= 2 && p[1] == ':' && IsDriveLetter(p[0])) {
    prefix = p.substr(0, 2);
    prefix[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(prefix[0])));
    pos = 2;
  }
  // Whether the path ended in a separator is noted now, because splitting loses it. "c:/a/../b/"
  // leaves the single part "b" and comes out as "C:\b\".
  const bool trailing = p.size() > pos && p.back() == '\\';
  std::vector<std::string> parts;
  while (pos < p.size()) {
    size_t next = p.find('\\', pos);
    if (next == std::string::npos) next = p.size();
    std::string part = p.substr(pos, next - pos);
    if (part == "..") {
      // At the root there is nothing to drop, so "C:\..\a" gives "C:\a".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = next + 1;
  }
  std::string out = prefix;
  for (const std::string& part : parts) out += "\\" + part;
  // The root needs its backslash, since "C:" alone means the current folder of the drive and not
  // its root.
  if (parts.empty() || trailing) out += "\\";
  return out;
}

}  // namespace

DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string p(path);
  std::string full;
  const bool hasDrive = p.size() >= 2 && p[1] == ':' && IsDriveLetter(p[0]);
  const size_t rest = hasDrive ? 2 : 0;
  // A separator directly after the optional drive makes the path absolute. Otherwise, as in "name"
  // or "C:name", what follows the drive is appended to the current folder. A separator doubled by
  // this is removed by NormalizeWin.
  if (p.size() > rest && (p[rest] == '\\' || p[rest] == '/')) {
    full = hasDrive ? p : "C:" + p;
  } else {
    full = WinForm(CurrentNative()) + "\\" + p.substr(rest);
  }
  const std::string result = NormalizeWin(full);
  const DWORD n = CopyOut(result, buffer, size);
  // A count equal to the length of the result is taken to mean that the whole text fitted, and
  // only then is the buffer searched. A result that ends in a backslash has no file part and gives
  // null.
  if (filePart && buffer && n == result.size()) {
    const char* last = std::strrchr(buffer, '\\');
    *filePart = (last && last[1]) ? const_cast<LPSTR>(last + 1) : nullptr;
  }
  return n;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  const std::string cwd = CurrentNative();
  if (cwd.empty()) {
    FailErrno(errno);
    return 0;
  }
  return CopyOut(WinForm(cwd), buffer, size);
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
  if (!path || !*path) return Fail(ERROR_INVALID_PARAMETER);
  // A bare "C:" selects the drive and leaves the current folder as it is; another letter is
  // refused.
  if (std::strlen(path) == 2 && path[1] == ':' && IsDriveLetter(path[0])) {
    return (path[0] == 'c' || path[0] == 'C') ? TRUE : Fail(ERROR_PATH_NOT_FOUND);
  }
  const std::string native = Native(path);
  if (::chdir(native.c_str()) != 0) {
    const int err = errno;
    return Fail(err == ENOENT ? ERROR_FILE_NOT_FOUND : err == ENOTDIR ? ERROR_DIRECTORY : ErrnoToWin32(err));
  }
  return TRUE;
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
  std::string dir = "/tmp";
  // TMPDIR counts only if it names an existing folder; otherwise /tmp is used.
  if (const char* t = std::getenv("TMPDIR")) {
    struct stat st;
    if (*t && ::stat(t, &st) == 0 && S_ISDIR(st.st_mode)) dir = t;
  }
  std::string win = WinForm(dir);
  // The result ends in a backslash, so callers can append a file name directly.
  if (win.back() != '\\') win += '\\';
  return CopyOut(win, buffer, size);
}

UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR buffer) {
  if (!folder || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string base(folder);
  if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
  const std::string pre = std::string(prefix ? prefix : "").substr(0, 3);
  // After the prefix, a name takes at most four hex digits and ".TMP". The test reserves twelve
  // characters, so the result and its terminator fit into the MAX_PATH bytes that the caller's
  // buffer must have.
  if (base.size() + pre.size() + 8 + 4 >= MAX_PATH) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  // With the prefix "abc" and 0x1A2B this gives "abc1A2B.TMP" behind the folder. Only the low 16
  // bits of the number are used.
  auto compose = [&](UINT n) {
    char num[16];
    std::snprintf(num, sizeof num, "%X", n & 0xFFFFu);
    return base + pre + num + ".TMP";
  };
  // With a number from the caller, the name is only composed: no file is created, and nobody
  // checks whether one exists.
  if (unique != 0) {
    const std::string name = compose(unique);
    std::snprintf(buffer, MAX_PATH, "%s", name.c_str());
    return unique & 0xFFFFu;
  }
  const std::string dirNative = Native(base.c_str());
  struct stat st;
  if (!StatPath(dirNative, &st) || !S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  // Process id and time spread the starting points, so that programs running side by side seldom
  // try the same names in the same order.
  UINT start = static_cast<UINT>((static_cast<unsigned long>(::getpid()) * 2654435761u) ^
                                 static_cast<unsigned long>(std::time(nullptr))) & 0xFFFFu;
  for (UINT i = 0; i < 0x10000u; ++i) {
    UINT n = (start + i) & 0xFFFFu;
    // Zero is the failure result of this function, so it cannot serve as a number.
    if (n == 0) continue;
    const std::string name = compose(n);
    const std::string native = JoinNative(dirNative, BaseName(KesuToNativePath(name.c_str())));
    // O_EXCL tests and creates in one step, so two processes cannot both obtain the same name. The
    // empty file stays behind to hold the name, and the caller has to delete it.
    int fd = ::open(native.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      std::snprintf(buffer, MAX_PATH, "%s", name.c_str());
      return n;
    }
    // A taken name moves on to the next number, but any other error would meet every name in this
    // folder, so the search stops.
    if (errno != EEXIST) {
      FailErrno(errno, native);
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

namespace {

// The root a drive query is about; false for a drive other than C:.
bool DriveRoot(LPCSTR root, std::string* native) {
  // assign(1, '/') rather than = "/": GCC's -Wrestrict misreads the latter.
  if (!root || !*root) {
    // A null or empty root stands for the root of the file system.
    native->assign(1, '/');
    return true;
  }
  std::string r(root);
  if (r.size() >= 2 && r[1] == ':' && IsDriveLetter(r[0])) {
    // Only C: exists here: "C:" alone gives "/", "C:\Data" gives the native path of that folder,
    // and "D:\" makes the query fail.
    if (r[0] != 'c' && r[0] != 'C') return false;
    *native = r.size() > 2 ? Native(root) : "/";
    if (native->empty()) native->assign(1, '/');
    return true;
  }
  *native = Native(root);
  return !native->empty();
}

}  // namespace

UINT GetDriveTypeA(LPCSTR root) {
  std::string native;
  if (!DriveRoot(root, &native)) return DRIVE_NO_ROOT_DIR;
  struct stat st;
  if (!StatPath(native, &st) || !S_ISDIR(st.st_mode)) return DRIVE_NO_ROOT_DIR;
  return DRIVE_FIXED;
}

BOOL GetDiskFreeSpaceExA(LPCSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree) {
  std::string native;
  if (!DriveRoot(folder, &native)) return Fail(ERROR_PATH_NOT_FOUND);
  struct statvfs vfs;
  if (::statvfs(native.c_str(), &vfs) != 0) return FailErrno(errno, native);
  // statvfs counts blocks in units of f_frsize; f_bsize steps in where that is zero.
  const uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  // f_bavail leaves out the blocks reserved for privileged users, while f_bfree below includes
  // them, so the caller's share can be smaller than the total free space.
  if (freeToCaller) freeToCaller->QuadPart = unit * vfs.f_bavail;
  if (total) total->QuadPart = unit * vfs.f_blocks;
  if (totalFree) totalFree->QuadPart = unit * vfs.f_bfree;
  return TRUE;
}

BOOL GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD freeClusters, LPDWORD totalClusters) {
  std::string native;
  if (!DriveRoot(root, &native)) return Fail(ERROR_PATH_NOT_FOUND);
  struct statvfs vfs;
  if (::statvfs(native.c_str(), &vfs) != 0) return FailErrno(errno, native);
  const uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  const DWORD sector = 512;
  // A cluster is expressed in sectors of 512 bytes: blocks of 4096 bytes give 8 sectors. Blocks
  // smaller than a sector count as one sector, and the totals below are converted through bytes to
  // match.
  const DWORD perCluster = unit >= sector ? static_cast<DWORD>(unit / sector) : 1;
  // The counts must fit into 32 bits. A 20 TiB volume with clusters of 4096 bytes has 5368709120
  // of them and is reported as 4294967295 instead of wrapping round to a small number.
  auto clamp = [](uint64_t v) { return static_cast<DWORD>(std::min<uint64_t>(v, 0xFFFFFFFFu)); };
  const uint64_t clusterBytes = static_cast<uint64_t>(perCluster) * sector;
  if (sectorsPerCluster) *sectorsPerCluster = perCluster;
  if (bytesPerSector) *bytesPerSector = sector;
  if (freeClusters) *freeClusters = clamp(unit * vfs.f_bavail / clusterBytes);
  if (totalClusters) *totalClusters = clamp(unit * vfs.f_blocks / clusterBytes);
  return TRUE;
}

BOOL GetVolumeInformationA(LPCSTR root, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                           LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize) {
  std::string native;
  if (!DriveRoot(root, &native)) return Fail(ERROR_PATH_NOT_FOUND);
  struct statvfs vfs;
  struct statfs fs;
  // Both calls are needed: statfs supplies the file system type, statvfs the identifier, name
  // length and read-only flag.
  if (::statvfs(native.c_str(), &vfs) != 0 || ::statfs(native.c_str(), &fs) != 0) return FailErrno(errno, native);
  const char* type = "unknown";
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53: type = "ext4"; break;
    case 0x01021994: type = "tmpfs"; break;
    case 0x58465342: type = "xfs"; break;
    case 0x9123683E: type = "btrfs"; break;
    case 0x794C7630: type = "overlay"; break;
    case 0x6969: type = "nfs"; break;
    case 0x65735546: type = "fuse"; break;
    case 0x4D44: type = "vfat"; break;
    case 0x2FC12FC1: type = "zfs"; break;
    default: break;
  }
  if (volumeName) {
    if (volumeNameSize < 1) return Fail(ERROR_INSUFFICIENT_BUFFER);
    volumeName[0] = '\0';
  }
  if (fileSystemName) {
    // The terminator needs room as well, so "ext4" requires a buffer of at least five bytes.
    if (fileSystemNameSize <= std::strlen(type)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::strcpy(fileSystemName, type);
  }
  if (serialNumber) *serialNumber = static_cast<DWORD>(vfs.f_fsid & 0xFFFFFFFFu);
  if (maxComponentLength) *maxComponentLength = static_cast<DWORD>(vfs.f_namemax);
  if (fileSystemFlags) {
    *fileSystemFlags = FILE_CASE_SENSITIVE_SEARCH | FILE_CASE_PRESERVED_NAMES;
    if (vfs.f_flag & ST_RDONLY) *fileSystemFlags |= FILE_READ_ONLY_VOLUME;
  }
  return TRUE;
}

// The exchange returns the previous mode and stores the new one in one step, so threads that call
// this together do not lose a value.
UINT SetErrorMode(UINT mode) { return g_errorMode.exchange(mode); }

namespace {

// A null `out` means that the caller does not want this part. `size` must be at least 1, because a
// longer text is cut to size - 1 bytes to leave room for the terminator.
void CopyPart(char* out, size_t size, const char* begin, const char* end) {
  if (!out) return;
  size_t n = static_cast<size_t>(end - begin);
  if (n >= size) n = size - 1;
  std::memcpy(out, begin, n);
  out[n] = '\0';
}

}  // namespace

// "C:\dir\file.tar.gz" splits into "C:", "\dir\", "file.tar" and ".gz". The separators stay with
// the folder and the dot with the extension, so the four parts joined give the path again.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  if (!path) path = "";
  const char* p = path;
  const char* end = path + std::strlen(path);
  if (end - p >= 2 && p[1] == ':') {
    CopyPart(drive, _MAX_DRIVE, p, p + 2);
    p += 2;
  } else {
    // An empty range still writes a terminator, so an absent drive gives an empty string and not
    // leftover buffer contents.
    CopyPart(drive, _MAX_DRIVE, p, p);
  }
  const char* lastSep = nullptr;
  for (const char* q = p; q < end; ++q) {
    if (*q == '\\' || *q == '/') lastSep = q;
  }
  const char* nameStart = lastSep ? lastSep + 1 : p;
  CopyPart(dir, _MAX_DIR, p, nameStart);
  // The search for the dot starts after the last separator, so the dot in "a.b\c" is not taken for
  // an extension. The last dot wins, and a name like ".profile" is all extension.
  const char* dot = nullptr;
  for (const char* q = nameStart; q < end; ++q) {
    if (*q == '.') dot = q;
  }
  if (!dot) dot = end;
  CopyPart(fname, _MAX_FNAME, nameStart, dot);
  CopyPart(ext, _MAX_EXT, dot, end);
}

// Only the first character of `drive` is used, so "C" and "C:" do the same. Missing separators and
// dots are added: "C:", "\dir", "file" and "txt" give "C:\dir\file.txt".
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
  if (!path) return;
  std::string out;
  if (drive && *drive) {
    out += drive[0];
    out += ':';
  }
  if (dir && *dir) {
    out += dir;
    if (out.back() != '\\' && out.back() != '/') out += '\\';
  }
  if (fname) out += fname;
  if (ext && *ext) {
    if (*ext != '.') out += '.';
    out += ext;
  }
  // The text is complete in its own string before `path` is written, so `path` may be the same
  // buffer as one of the inputs.
  CopyPart(path, _MAX_PATH, out.data(), out.data() + out.size());
}

// Failure is reported as -1 with errno, which mkdir has set itself; the last-error value is not
// involved.
int _mkdir(const char* path) {
  if (!path || !*path) {
    errno = ENOENT;
    return -1;
  }
  const std::string native = NativeTarget(path);
  return ::mkdir(native.c_str(), 0777) == 0 ? 0 : -1;
}

// Drives are numbered from 1 for A:, so 3 is C:, the same number that _getdrive reports.
int _chdrive(int drive) {
  if (drive == 3) return 0;
  errno = EACCES;
  return -1;
}

int _getdrive() { return 3; }

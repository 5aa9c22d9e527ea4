// CFile, CStdioFile, CMemFile, CFileFind.
#include "afxfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "kesupath.h"
#include "sysutil.h"

using namespace kesu_sys;

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CFileFind, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

int CauseOfWin32(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS: return CFileException::none;
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE: return CFileException::badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return CFileException::tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return CFileException::accessDenied;
    case ERROR_INVALID_HANDLE: return CFileException::invalidFile;
    case 16: return CFileException::removeCurrentDir;  // ERROR_CURRENT_DIRECTORY
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_LOCK_VIOLATION: return CFileException::lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return CFileException::diskFull;
    case ERROR_HANDLE_EOF: return CFileException::endOfFile;
    default: return CFileException::genericException;
  }
}

[[noreturn]] void ThrowLastError(LPCSTR name) {
  const DWORD err = GetLastError();
  AfxThrowFileException(CauseOfWin32(err), static_cast<LONG>(err), name);
}

void FillStatus(const std::string& native, const struct stat& st, CFileStatus& status) {
  WIN32_FIND_DATAA d;
  std::memset(&d, 0, sizeof d);
  status.m_attribute = static_cast<BYTE>(AttributesOf(native, st) & 0xFF);
  status.m_padding = 0;
  status.m_size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
  status.m_mtime = CTime(st.st_mtim.tv_sec);
  status.m_atime = CTime(st.st_atim.tv_sec);
  status.m_ctime = status.m_mtime;
  struct statx sx;
  if (::statx(AT_FDCWD, native.c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
    status.m_ctime = CTime(static_cast<time_t>(sx.stx_btime.tv_sec));
  }
}

}  // namespace

// ---- CFile ----

CFile::CFile() : m_hFile(hFileNull) {}

CFile::CFile(LPCSTR fileName, UINT openFlags) : m_hFile(hFileNull) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) {
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
  }
}

CFile::~CFile() {
  if (m_fd >= 0 && m_bCloseOnDelete) ::close(m_fd);
  m_fd = -1;
}

void CFile::ThrowErrno(int err) const {
  AfxThrowFileException(CFileException::ErrnoToCause(err), static_cast<LONG>(ErrnoToWin32(err, m_nativeName)),
                        m_strFileName);
}

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
  auto fail = [&](int cause, DWORD osError) {
    if (error) {
      error->m_cause = cause;
      error->m_lOsError = static_cast<LONG>(osError);
      error->m_strFileName = fileName;
    }
    SetLastError(osError);
    return FALSE;
  };
  if (m_fd >= 0) Abort();
  if (!fileName || !*fileName) return fail(CFileException::badPath, ERROR_INVALID_NAME);
  m_strFileName = fileName;
  m_nativeName = KesuToNativePath(fileName);
  m_openFlags = openFlags;

  int flags = O_CLOEXEC;
  switch (openFlags & 3) {
    case modeRead: flags |= O_RDONLY; break;
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: return fail(CFileException::genericException, ERROR_INVALID_PARAMETER);
  }
  if (openFlags & modeCreate) flags |= O_CREAT;
  const int fd = ::open(m_nativeName.c_str(), flags, 0666);
  if (fd < 0) {
    const int err = errno;
    return fail(CFileException::ErrnoToCause(err), ErrnoToWin32(err, m_nativeName));
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail(CFileException::accessDenied, ERROR_ACCESS_DENIED);
  }
  // Sharing: see the header.
  const UINT share = openFlags & 0x70;
  int lock = 0;
  if (share == shareExclusive || share == shareDenyRead) {
    lock = LOCK_EX;
  } else if (share == shareDenyWrite) {
    lock = (openFlags & 3) == modeRead ? LOCK_SH : LOCK_EX;
  }
  if (lock && ::flock(fd, lock | LOCK_NB) != 0) {
    ::close(fd);
    return fail(CFileException::sharingViolation, ERROR_SHARING_VIOLATION);
  }
  // Truncate only once the file is ours, so a refused open destroys nothing.
  if ((openFlags & modeCreate) && !(openFlags & modeNoTruncate) && ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(CFileException::ErrnoToCause(err), ErrnoToWin32(err, m_nativeName));
  }
  m_fd = fd;
  m_hFile = &m_fd;
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (count == 0) return 0;
  if (!buffer) AfxThrowInvalidArgException();
  char* p = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    ssize_t n = ::read(m_fd, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A descriptor opened for writing only.
      if (errno == EBADF) AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, m_strFileName);
      ThrowErrno(errno);
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (count == 0) return;
  if (!buffer) AfxThrowInvalidArgException();
  const char* p = static_cast<const char*>(buffer);
  UINT done = 0;
  while (done < count) {
    ssize_t n = ::write(m_fd, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A descriptor opened for reading only.
      if (errno == EBADF) AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, m_strFileName);
      ThrowErrno(errno);
    }
    done += static_cast<UINT>(n);
  }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  const off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (pos < 0) AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const {
  if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
  if (pos < 0) ThrowErrno(errno);
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
  if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  struct stat st;
  if (::fstat(m_fd, &st) != 0) ThrowErrno(errno);
  return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength) {
  if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (::ftruncate(m_fd, static_cast<off_t>(newLength)) != 0) ThrowErrno(errno);
}

void CFile::Flush() {
  if (m_fd < 0) return;
  if (::fdatasync(m_fd) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

void CFile::Close() {
  int err = 0;
  if (m_fd >= 0 && ::close(m_fd) != 0) err = errno;
  m_fd = -1;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  if (err && err != EINTR) ThrowErrno(err);
}

void CFile::Abort() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
}

CString CFile::GetFileName() const {
  const int slash = std::max(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
  return m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot > 0 ? name.Left(dot) : name;
}

BOOL CFile::GetStatus(CFileStatus& status) const {
  std::memset(static_cast<void*>(&status), 0, sizeof status);
  struct stat st;
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return FALSE;
  FillStatus(m_nativeName, st, status);
  // Empty when the full path does not fit the field (the buffer is left alone then).
  status.m_szFullName[0] = '\0';
  if (!m_strFileName.IsEmpty()) {
    GetFullPathNameA(m_strFileName, sizeof status.m_szFullName, status.m_szFullName, nullptr);
  }
  return TRUE;
}

BOOL CFile::GetStatus(LPCSTR fileName, CFileStatus& status) {
  if (!fileName || !*fileName) return FALSE;
  const std::string native = KesuToNativePath(fileName);
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return FALSE;
  FillStatus(native, st, status);
  // A path longer than the status's name field is no failure: the file is
  // there all the same; the field then stays empty.
  char full[_MAX_PATH];
  const DWORD n = GetFullPathNameA(fileName, sizeof full, full, nullptr);
  if (n > 0 && n < sizeof full) std::memcpy(status.m_szFullName, full, n + 1);
  else status.m_szFullName[0] = '\0';
  return TRUE;
}

void CFile::SetStatus(LPCSTR fileName, const CFileStatus& status) {
  if (!fileName || !*fileName) AfxThrowFileException(CFileException::badPath, ERROR_INVALID_NAME, fileName);
  const std::string native = KesuToNativePath(fileName);
  const DWORD current = GetFileAttributesA(fileName);
  if (current == INVALID_FILE_ATTRIBUTES) ThrowLastError(fileName);
  // Times first: a file that becomes read-only is still ours to touch.
  if (status.m_mtime.GetTime() != 0) {
    struct timespec times[2];
    times[1].tv_sec = status.m_mtime.GetTime();
    times[1].tv_nsec = 0;
    times[0].tv_sec = status.m_atime.GetTime() != 0 ? status.m_atime.GetTime() : status.m_mtime.GetTime();
    times[0].tv_nsec = 0;
    if (::utimensat(AT_FDCWD, native.c_str(), times, 0) != 0) {
      const int err = errno;
      AfxThrowFileException(CFileException::ErrnoToCause(err), static_cast<LONG>(ErrnoToWin32(err, native)), fileName);
    }
  }
  if ((current & FILE_ATTRIBUTE_READONLY) != (status.m_attribute & FILE_ATTRIBUTE_READONLY)) {
    if (!SetFileAttributesA(fileName, status.m_attribute)) ThrowLastError(fileName);
  }
}

void CFile::Rename(LPCSTR oldName, LPCSTR newName) {
  if (!MoveFileA(oldName, newName)) ThrowLastError(oldName);
}

void CFile::Remove(LPCSTR fileName) {
  if (!DeleteFileA(fileName)) ThrowLastError(fileName);
}

// ---- CStdioFile ----

CStdioFile::CStdioFile() : m_pStream(nullptr) {}

CStdioFile::CStdioFile(FILE* openStream) : m_pStream(openStream) {
  if (m_pStream) {
    m_fd = ::fileno(m_pStream);
    m_hFile = &m_fd;
  }
}

CStdioFile::CStdioFile(LPCSTR fileName, UINT openFlags) : m_pStream(nullptr) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) {
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
  }
}

CStdioFile::~CStdioFile() {
  if (m_pStream && m_bCloseOnDelete) std::fclose(m_pStream);
  m_pStream = nullptr;
  m_fd = -1;
}

BOOL CStdioFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
  if (m_pStream) Abort();
  if (!CFile::Open(fileName, openFlags, error)) return FALSE;
  const char* mode = (openFlags & 3) == modeRead ? "r" : (openFlags & 3) == modeWrite ? "w" : "r+";
  m_pStream = ::fdopen(m_fd, mode);
  if (!m_pStream) {
    const int err = errno;
    CFile::Abort();
    if (error) {
      error->m_cause = CFileException::ErrnoToCause(err);
      error->m_lOsError = static_cast<LONG>(ErrnoToWin32(err));
      error->m_strFileName = fileName;
    }
    return FALSE;
  }
  m_text = !(openFlags & typeBinary);
  return TRUE;
}

BOOL CStdioFile::ReadString(CString& line) {
  line.Empty();
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  std::string s;
  int c;
  bool any = false;
  while ((c = std::getc(m_pStream)) != EOF) {
    any = true;
    if (c == '\n') break;
    s.push_back(static_cast<char>(c));
  }
  if (std::ferror(m_pStream)) ThrowErrno(errno ? errno : EIO);
  if (!any) return FALSE;
  if (!s.empty() && s.back() == '\r') s.pop_back();
  line = s;
  return TRUE;
}

LPSTR CStdioFile::ReadString(LPSTR buffer, UINT max) {
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (!buffer || max == 0) return nullptr;
  if (!std::fgets(buffer, static_cast<int>(std::min<UINT>(max, 0x7FFFFFFF)), m_pStream)) {
    if (std::ferror(m_pStream)) ThrowErrno(errno ? errno : EIO);
    return nullptr;
  }
  if (m_text) {
    size_t n = std::strlen(buffer);
    if (n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
      buffer[n - 2] = '\n';
      buffer[n - 1] = '\0';
    }
  }
  return buffer;
}

void CStdioFile::WriteString(LPCSTR text) {
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (!text) AfxThrowInvalidArgException();
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (m_text && *p == '\n' && (p == text || p[-1] != '\r')) out.push_back('\r');
    out.push_back(*p);
  }
  if (!out.empty() && std::fwrite(out.data(), 1, out.size(), m_pStream) != out.size()) ThrowErrno(errno ? errno : EIO);
}

UINT CStdioFile::Read(void* buffer, UINT count) {
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (count == 0) return 0;
  const size_t n = std::fread(buffer, 1, count, m_pStream);
  if (n < count && std::ferror(m_pStream)) ThrowErrno(errno ? errno : EIO);
  return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* buffer, UINT count) {
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (count && std::fwrite(buffer, 1, count, m_pStream) != count) ThrowErrno(errno ? errno : EIO);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  if (::fseeko(m_pStream, static_cast<off_t>(offset), whence) != 0) {
    AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
  }
  return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const {
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  const off_t pos = ::ftello(m_pStream);
  if (pos < 0) ThrowErrno(errno);
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CStdioFile::GetLength() const {
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  std::fflush(m_pStream);
  return CFile::GetLength();
}

void CStdioFile::SetLength(ULONGLONG newLength) {
  if (!m_pStream) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  std::fflush(m_pStream);
  CFile::SetLength(newLength);
}

void CStdioFile::Flush() {
  if (m_pStream && std::fflush(m_pStream) != 0) ThrowErrno(errno);
}

void CStdioFile::Close() {
  int err = 0;
  if (m_pStream && std::fclose(m_pStream) != 0) err = errno;
  m_pStream = nullptr;
  m_fd = -1;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  if (err && err != EINTR) ThrowErrno(err);
}

void CStdioFile::Abort() {
  if (m_pStream) std::fclose(m_pStream);
  m_pStream = nullptr;
  m_fd = -1;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
}

// ---- CMemFile ----

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) { Attach(buffer, size, growBytes); }

CMemFile::~CMemFile() { Close(); }

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes) {
  Close();
  m_buffer = buffer;
  m_bufferSize = size;
  m_fileSize = growBytes == 0 ? size : 0;
  m_position = 0;
  m_growBytes = growBytes;
  m_autoDelete = false;
}

BYTE* CMemFile::Detach() {
  BYTE* b = m_buffer;
  m_buffer = nullptr;
  m_bufferSize = m_fileSize = m_position = 0;
  m_autoDelete = true;
  return b;
}

BOOL CMemFile::Open(LPCSTR, UINT, CFileException* error) {
  if (error) {
    error->m_cause = CFileException::genericException;
    error->m_lOsError = ERROR_NOT_SUPPORTED;
  }
  return FALSE;
}

void CMemFile::Grow(size_t newSize) {
  if (newSize <= m_bufferSize) return;
  if (m_growBytes == 0) AfxThrowMemoryException();
  if (!m_autoDelete) AfxThrowMemoryException();
  size_t target = m_bufferSize;
  while (target < newSize) {
    if (target > SIZE_MAX - m_growBytes) AfxThrowMemoryException();
    target += m_growBytes;
  }
  void* p = std::realloc(m_buffer, target);
  if (!p) AfxThrowMemoryException();
  m_buffer = static_cast<BYTE*>(p);
  m_bufferSize = target;
}

UINT CMemFile::Read(void* buffer, UINT count) {
  if (count == 0 || m_position >= m_fileSize) return 0;
  if (!buffer) AfxThrowInvalidArgException();
  const size_t n = std::min<size_t>(count, m_fileSize - m_position);
  std::memcpy(buffer, m_buffer + m_position, n);
  m_position += n;
  return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  if (!buffer) AfxThrowInvalidArgException();
  const size_t endPos = m_position + count;
  Grow(endPos);
  if (m_position > m_fileSize) std::memset(m_buffer + m_fileSize, 0, m_position - m_fileSize);
  std::memcpy(m_buffer + m_position, buffer, count);
  m_position = endPos;
  if (m_position > m_fileSize) m_fileSize = m_position;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
  LONGLONG base = from == current ? static_cast<LONGLONG>(m_position)
                : from == end     ? static_cast<LONGLONG>(m_fileSize)
                                  : 0;
  const LONGLONG pos = base + offset;
  if (pos < 0) AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER);
  m_position = static_cast<size_t>(pos);
  return static_cast<ULONGLONG>(pos);
}

void CMemFile::SetLength(ULONGLONG newLength) {
  Grow(static_cast<size_t>(newLength));
  if (newLength > m_fileSize) std::memset(m_buffer + m_fileSize, 0, static_cast<size_t>(newLength) - m_fileSize);
  m_fileSize = static_cast<size_t>(newLength);
  if (m_position > m_fileSize) m_position = m_fileSize;
}

void CMemFile::Close() {
  if (m_autoDelete) std::free(m_buffer);
  m_buffer = nullptr;
  m_bufferSize = m_fileSize = m_position = 0;
  m_autoDelete = true;
}

// ---- CFileFind ----

CFileFind::CFileFind() = default;

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close() {
  if (m_hFind != INVALID_HANDLE_VALUE) FindClose(m_hFind);
  m_hFind = INVALID_HANDLE_VALUE;
  m_haveNext = m_haveFound = false;
}

BOOL CFileFind::FindFile(LPCSTR name, DWORD) {
  Close();
  const CString pattern = (name && *name) ? CString(name) : CString("*.*");
  m_hFind = FindFirstFileA(pattern, &m_next);
  if (m_hFind == INVALID_HANDLE_VALUE) return FALSE;
  m_haveNext = true;
  // The root: the full path of the pattern's folder.
  char full[4096];
  LPSTR filePart = nullptr;
  const DWORD n = GetFullPathNameA(pattern, sizeof full, full, &filePart);
  if (n > 0 && n < sizeof full && filePart) {
    *filePart = '\0';
    m_root = full;
    if (m_root.GetLength() > 3 && m_root[m_root.GetLength() - 1] == '\\') m_root = m_root.Left(m_root.GetLength() - 1);
  } else {
    m_root.Empty();
  }
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  if (!m_haveNext) return FALSE;
  m_found = m_next;
  m_haveFound = true;
  m_haveNext = FindNextFileA(m_hFind, &m_next) != FALSE;
  return m_haveNext ? TRUE : FALSE;
}

ULONGLONG CFileFind::GetLength() const {
  return m_haveFound ? (static_cast<ULONGLONG>(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow : 0;
}

CString CFileFind::GetFileName() const { return m_haveFound ? CString(m_found.cFileName) : CString(); }

CString CFileFind::GetFilePath() const {
  if (!m_haveFound) return CString();
  if (m_root.IsEmpty()) return CString(m_found.cFileName);
  CString path = m_root;
  if (path[path.GetLength() - 1] != '\\') path += '\\';
  path += m_found.cFileName;
  return path;
}

CString CFileFind::GetFileTitle() const {
  CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot > 0 ? name.Left(dot) : name;
}

CString CFileFind::GetRoot() const { return m_root; }

namespace {
BOOL TimeOf(bool have, const FILETIME& ft, CTime& time) {
  if (!have) return FALSE;
  time = CTime(FromFileTime(ft).tv_sec);
  return TRUE;
}
BOOL TimeOf(bool have, const FILETIME& ft, FILETIME* out) {
  if (!have || !out) return FALSE;
  *out = ft;
  return TRUE;
}
}  // namespace

BOOL CFileFind::GetLastWriteTime(CTime& time) const { return TimeOf(m_haveFound, m_found.ftLastWriteTime, time); }
BOOL CFileFind::GetLastAccessTime(CTime& time) const { return TimeOf(m_haveFound, m_found.ftLastAccessTime, time); }
BOOL CFileFind::GetCreationTime(CTime& time) const { return TimeOf(m_haveFound, m_found.ftCreationTime, time); }
BOOL CFileFind::GetLastWriteTime(FILETIME* time) const { return TimeOf(m_haveFound, m_found.ftLastWriteTime, time); }
BOOL CFileFind::GetLastAccessTime(FILETIME* time) const { return TimeOf(m_haveFound, m_found.ftLastAccessTime, time); }
BOOL CFileFind::GetCreationTime(FILETIME* time) const { return TimeOf(m_haveFound, m_found.ftCreationTime, time); }

BOOL CFileFind::IsDots() const {
  return m_haveFound && (!std::strcmp(m_found.cFileName, ".") || !std::strcmp(m_found.cFileName, ".."));
}

BOOL CFileFind::MatchesMask(DWORD mask) const { return m_haveFound && (m_found.dwFileAttributes & mask) != 0; }

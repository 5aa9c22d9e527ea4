// The directory search, status queries, current folder and drive, and the
// folder-tree, copy, compare, remove, create and volume operations of
// CFileSystem, with the two free file functions.
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "FileSystem.h"
#include "kesufile.h"
#include "kesupath.h"

namespace {

// Critical-error boxes stay off while a drive is touched; the previous mode
// comes back on every way out.
class CriticalErrorsOff {
 public:
  CriticalErrorsOff() : m_previous(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
  ~CriticalErrorsOff() { SetErrorMode(m_previous); }
  CriticalErrorsOff(const CriticalErrorsOff&) = delete;
  CriticalErrorsOff& operator=(const CriticalErrorsOff&) = delete;

 private:
  UINT m_previous;
};

// Inheritable security attributes without a descriptor, for new folders.
SECURITY_ATTRIBUTES InheritableAttributes() {
  SECURITY_ATTRIBUTES sa;
  sa.nLength = sizeof sa;
  sa.lpSecurityDescriptor = nullptr;
  sa.bInheritHandle = TRUE;
  return sa;
}

bool IsDots(const CString& name) { return name == "." || name == ".."; }

bool IsFolder(LPCSTR path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Reads a text of the platform through a buffer that grows to the size the
// call asks for ("length on success, size needed when too small, 0 on
// failure").
template <class CALL>
CString ReadGrowing(int initialLength, CALL call) {
  DWORD size = static_cast<DWORD>(initialLength > 0 ? initialLength : MAX_PATH);
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::vector<char> buffer(size + 1, '\0');
    const DWORD n = call(size, buffer.data());
    if (n == 0) return CString();
    if (n < size) return CString(buffer.data(), static_cast<int>(n));
    size = n + 1;
  }
  return CString();
}

// The file-system path a Windows-form path names, for telling whether two
// names are the same file.
std::string CanonicalNative(LPCSTR path) {
  const CString full = ReadGrowing(MAX_PATH, [path](DWORD size, LPSTR buffer) {
    return GetFullPathNameA(path, size, buffer, nullptr);
  });
  return KesuToNativePath(full.IsEmpty() ? path : full.GetString());
}

// Whether `inner` is `outer` or lies below it.
bool IsSameOrBelow(LPCSTR inner, LPCSTR outer) {
  std::string a = CanonicalNative(inner);
  std::string b = CanonicalNative(outer);
  while (a.size() > 1 && a.back() == '/') a.pop_back();
  while (b.size() > 1 && b.back() == '/') b.pop_back();
  if (a == b) return true;
  return a.size() > b.size() && a.compare(0, b.size(), b) == 0 && (b == "/" || a[b.size()] == '/');
}

template <class F>
void ForEach(const CStringList& list, F f) {
  for (POSITION pos = list.GetHeadPosition(); pos;) f(list.GetNext(pos));
}

// Reads the status of `path` and hands it to `take`; FALSE when there is none.
template <class F>
BOOL WithStatus(LPCSTR path, F&& take) {
  CFileStatus status;
  if (!CFileSystem::GetStatus(path, status)) return FALSE;
  take(status);
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------------------
// Object and directory search

CFileSystem::CFileSystem() : m_findData{}, m_hFind(INVALID_HANDLE_VALUE), m_nBufferLength(1024) {}

// A search left open by FindNextMatch or FindEntry ends with the object.
CFileSystem::~CFileSystem() { CloseSearch(); }

void CFileSystem::CloseSearch() {
  if (m_hFind != INVALID_HANDLE_VALUE) {
    FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
  }
}

BOOL CFileSystem::SearchStep(LPCSTR mask) {
  if (mask && *mask) {
    // A new search replaces the running one.
    CloseSearch();
    m_hFind = FindFirstFileA(mask, &m_findData);
    return m_hFind != INVALID_HANDLE_VALUE;
  }
  // Continuing needs a started search.
  if (m_hFind == INVALID_HANDLE_VALUE) return FALSE;
  return FindNextFileA(m_hFind, &m_findData);
}

CString* CFileSystem::FindNextMatch(LPCSTR mask, DWORD attributeFilter) {
  CriticalErrorsOff errorsOff;
  for (LPCSTR step = mask; SearchStep(step); step = "") {
    if (PassesFilter(m_findData.dwFileAttributes, attributeFilter)) return new CString(m_findData.cFileName);
  }
  return nullptr;
}

BOOL CFileSystem::FindEntry(CString& name, LPCSTR mask, DWORD attributeFilter) {
  name.Empty();
  if (!SearchStep(mask)) return FALSE;
  if (PassesFilter(m_findData.dwFileAttributes, attributeFilter)) name = m_findData.cFileName;
  return TRUE;
}

CStringList* CFileSystem::GetFileList(LPCSTR mask, DWORD attributeFilter) {
  auto* list = new CStringList(10);
  // An empty mask would continue whatever search ran before.
  if (!mask || !*mask) return list;
  const CString folder = GetFolder(mask, TRUE);
  for (CString* name = FindNextMatch(mask, attributeFilter); name; name = FindNextMatch("", attributeFilter)) {
    if (!IsDots(*name)) list->AddTail(folder + *name);
    delete name;
  }
  CloseSearch();
  return list;
}

// ---------------------------------------------------------------------------
// Status queries

BOOL CFileSystem::FileExists(LPCSTR path) {
  CFileStatus status;
  return path && CFile::GetStatus(path, status);
}

BOOL CFileSystem::PathExists(LPCSTR path) { return path && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

BOOL CFileSystem::GetStatus(LPCSTR path, CFileStatus& status) {
  CFileStatus read;
  if (!path || !CFile::GetStatus(path, read)) return FALSE;
  status = read;
  return TRUE;
}

BOOL CFileSystem::GetCreationTime(LPCSTR path, CTime& time) {
  return WithStatus(path, [&](const CFileStatus& status) { time = status.m_ctime; });
}

BOOL CFileSystem::GetModifyTime(LPCSTR path, CTime& time) {
  return WithStatus(path, [&](const CFileStatus& status) { time = status.m_mtime; });
}

BOOL CFileSystem::GetAccessTime(LPCSTR path, CTime& time) {
  return WithStatus(path, [&](const CFileStatus& status) { time = status.m_atime; });
}

BOOL CFileSystem::GetFileSize(LPCSTR path, LONGLONG& size) {
  return WithStatus(path, [&](const CFileStatus& status) { size = static_cast<LONGLONG>(status.m_size); });
}

BOOL CFileSystem::GetAttributes(LPCSTR path, BYTE& attributes) {
  return WithStatus(path, [&](const CFileStatus& status) { attributes = status.m_attribute; });
}

BOOL CFileSystem::SetModifyTime(LPCSTR path, const CTime& time) {
  CFileStatus status;
  if (!GetStatus(path, status)) return FALSE;
  status.m_mtime = time;
  // A file the caller may not touch (another owner, immutable) is an
  // ordinary failure, answered like the others here.
  try {
    CFile::SetStatus(path, status);
  } catch (CFileException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// Current folder and drive

BOOL CFileSystem::SetCurrentDir(LPCSTR path) { return path && SetCurrentDirectoryA(path); }

BOOL CFileSystem::ChangeDirectory(LPCSTR path) {
  if (!path) return FALSE;
  CString folder(path);
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '\\') folder = folder.Left(folder.GetLength() - 1);
  return SetCurrentDirectoryA(folder);
}

BOOL CFileSystem::ChangeDrive(char driveLetter) {
  CriticalErrorsOff errorsOff;
  const char letter = (driveLetter >= 'a' && driveLetter <= 'z') ? static_cast<char>(driveLetter - 'a' + 'A')
                                                                  : driveLetter;
  if (letter < 'A' || letter > 'Z') return FALSE;
  return _chdrive(letter - 'A' + 1) == 0;
}

CString CFileSystem::GetCurrentDriveRoot() {
  const int drive = _getdrive();
  CString root;
  if (drive >= 1 && drive <= 26) root.Format("%c:\\", 'a' + drive - 1);
  return root;
}

CString CFileSystem::GetCurrentDirectoryOf(LPCSTR path) {
  CriticalErrorsOff errorsOff;
  auto current = [this]() {
    return ReadGrowing(m_nBufferLength, [](DWORD size, LPSTR buffer) { return GetCurrentDirectoryA(size, buffer); });
  };
  if (!path || !*path) return current();
  // The folder that was current comes back afterwards, whatever happens.
  const CString previous = current();
  if (!SetCurrentDirectoryA(path)) return CString();
  const CString result = current();
  if (!previous.IsEmpty()) SetCurrentDirectoryA(previous);
  return result;
}

CString CFileSystem::GetFullPath(LPCSTR path) {
  if (!path) return CString();
  return ReadGrowing(m_nBufferLength,
                     [path](DWORD size, LPSTR buffer) { return GetFullPathNameA(path, size, buffer, nullptr); });
}

// ---------------------------------------------------------------------------
// Folder trees

CStringList* CFileSystem::GetSubFolders(LPCSTR folder, BOOL fullPaths) {
  auto* list = new CStringList(10);
  const CString mask = JoinPath(folder, "*.*");
  const CString prefix = GetFolder(mask, TRUE);
  for (CString* name = FindNextMatch(mask, FILE_ATTRIBUTE_DIRECTORY); name;
       name = FindNextMatch("", FILE_ATTRIBUTE_DIRECTORY)) {
    if (!IsDots(*name)) {
      CFileStatus status;
      const CString full = prefix + *name;
      if (CFile::GetStatus(full, status) && (status.m_attribute & FILE_ATTRIBUTE_DIRECTORY))
        list->AddTail(fullPaths ? full : *name);
    }
    delete name;
  }
  CloseSearch();
  return list;
}

CStringList* CFileSystem::GetFileListRecursive(LPCSTR mask, DWORD attributeFilter, BOOL recurse, CStringList* list) {
  if (!list) list = new CStringList(10);
  std::unique_ptr<CStringList> files(GetFileList(mask, attributeFilter));
  list->AddTail(files.get());
  if (recurse && mask && *mask) {
    const CString name = GetFileName(mask);
    std::unique_ptr<CStringList> folders(GetSubFolders(GetFolder(mask, TRUE), TRUE));
    ForEach(*folders, [&](const CString& sub) { GetFileListRecursive(JoinPath(sub, name), attributeFilter, TRUE, list); });
  }
  return list;
}

LONGLONG CFileSystem::GetFolderSize(LPCSTR folder, LPCSTR mask, BOOL recurse) {
  LONGLONG sum = 0;
  if (recurse) {
    std::unique_ptr<CStringList> folders(GetSubFolders(folder, TRUE));
    ForEach(*folders, [&](const CString& sub) { sum += GetFolderSize(sub, mask, TRUE); });
  }
  std::unique_ptr<CStringList> files(GetFileList(JoinPath(folder, mask), KESU_FILTER_FILES));
  ForEach(*files, [&](const CString& file) {
    LONGLONG size = 0;
    if (GetFileSize(file, size)) sum += size;
  });
  return sum;
}

// ---------------------------------------------------------------------------
// Copying, comparing, removing

BOOL CFileSystem::CopyOneFile(LPCSTR source, LPCSTR target) {
  CFileStatus status;
  if (!source || !target || !CFile::GetStatus(source, status)) return FALSE;
  return CopyFileA(source, target, FALSE);
}

BOOL CFileSystem::CopyFiles(LPCSTR mask, LPCSTR targetFolder, BOOL continueOnError, DWORD attributeFilter) {
  BOOL result = TRUE;
  std::unique_ptr<CStringList> files(GetFileList(mask, attributeFilter));
  for (POSITION pos = files->GetHeadPosition(); pos;) {
    const CString& entry = files->GetNext(pos);
    CFileStatus status;
    if (!CFile::GetStatus(entry, status)) continue;
    if (!CopyFileA(entry, JoinPath(targetFolder, GetFileName(entry)), FALSE)) {
      result = FALSE;
      if (!continueOnError) break;
    }
  }
  return result;
}

BOOL CFileSystem::CopyFolderTree(LPCSTR target, LPCSTR source) {
  if (!target || !source || !IsFolder(source)) return FALSE;
  // A target inside the source would be copied into itself without end.
  if (IsSameOrBelow(target, source)) return FALSE;
  // The files are listed through the source's path rather than by changing
  // into it, so that the current folder (and a relative target) stay valid.
  BOOL result = CopyFiles(JoinPath(source, "*.*"), target, TRUE, KESU_FILTER_FILES);
  std::unique_ptr<CStringList> folders(GetSubFolders(source, FALSE));
  SECURITY_ATTRIBUTES sa = InheritableAttributes();
  ForEach(*folders, [&](const CString& name) {
    const CString subTarget = CString(target) + "\\" + name;
    CreateDirectoryA(subTarget, &sa);
    if (!CopyFolderTree(subTarget, CString(source) + "\\" + name)) result = FALSE;
  });
  return result;
}

BOOL CFileSystem::CompareFiles(LPCSTR first, LPCSTR second, int blockSize) {
  if (!first || !second || blockSize <= 0) return FALSE;
  std::unique_ptr<BYTE[]> bufferA(new (std::nothrow) BYTE[static_cast<size_t>(blockSize)]);
  std::unique_ptr<BYTE[]> bufferB(new (std::nothrow) BYTE[static_cast<size_t>(blockSize)]);
  if (!bufferA || !bufferB) return FALSE;
  CFile fileA, fileB;
  if (!fileA.Open(first, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return FALSE;
  if (!fileB.Open(second, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
    SafeClose(fileA);
    return FALSE;
  }
  BOOL same = fileA.GetLength() == fileB.GetLength();
  ULONGLONG remaining = fileA.GetLength();
  while (same && remaining > 0) {
    const UINT readA = fileA.Read(bufferA.get(), static_cast<UINT>(blockSize));
    const UINT readB = fileB.Read(bufferB.get(), static_cast<UINT>(blockSize));
    // A file that ends early (it shrank meanwhile) is a difference, not a
    // reason to read on for ever.
    if (readA != readB || readA == 0 || std::memcmp(bufferA.get(), bufferB.get(), readA) != 0) {
      same = FALSE;
      break;
    }
    remaining -= std::min<ULONGLONG>(remaining, readA);
  }
  SafeClose(fileA);
  SafeClose(fileB);
  return same;
}

CStringList* CFileSystem::GetRelativeList(LPCSTR mask, DWORD attributeFilter, BOOL recurse) {
  const CString folder = GetFolder(mask, TRUE);
  if (!folder.IsEmpty() && !IsFolder(folder)) return nullptr;
  std::unique_ptr<CStringList> entries(GetFileListRecursive(mask, attributeFilter, recurse));
  auto* relative = new CStringList(10);
  ForEach(*entries, [&](const CString& entry) { relative->AddTail(entry.Mid(folder.GetLength())); });
  return relative;
}

BOOL CFileSystem::CompareFolders(LPCSTR firstMask, LPCSTR secondMask, BOOL recurse, BOOL compareContents,
                                 DWORD attributeFilter) {
  if (!firstMask || !secondMask) return FALSE;
  if (std::strcmp(firstMask, secondMask) == 0) return TRUE;
  std::unique_ptr<CStringList> first(GetRelativeList(firstMask, attributeFilter, recurse));
  if (!first) return FALSE;
  std::unique_ptr<CStringList> second(GetRelativeList(secondMask, attributeFilter, recurse));
  if (!second) return FALSE;
  if (first->GetCount() != second->GetCount()) return FALSE;
  SortList(first.get(), TRUE);
  SortList(second.get(), TRUE);
  const CString folderA = GetFolder(firstMask, TRUE);
  const CString folderB = GetFolder(secondMask, TRUE);
  POSITION posA = first->GetHeadPosition();
  POSITION posB = second->GetHeadPosition();
  while (posA && posB) {
    const CString& nameA = first->GetNext(posA);
    const CString& nameB = second->GetNext(posB);
    if (nameA != nameB) return FALSE;
    if (!compareContents) continue;
    const CString pathA = JoinPath(folderA, nameA);
    const CString pathB = JoinPath(folderB, nameB);
    // Folders that a filter lets through have no contents to compare.
    if (IsFolder(pathA) && IsFolder(pathB)) continue;
    if (!CompareFiles(pathA, pathB, 10240)) return FALSE;
  }
  return TRUE;
}

BOOL CFileSystem::RemoveFile(LPCSTR path) {
  if (!path) return FALSE;
  try {
    CFile::Remove(path);
    return TRUE;
  } catch (CFileException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL CFileSystem::RemoveFiles(LPCSTR mask, DWORD attributeFilter) {
  BOOL result = TRUE;
  std::unique_ptr<CStringList> files(GetFileList(mask, attributeFilter));
  ForEach(*files, [&](const CString& file) {
    if (!RemoveFile(file)) result = FALSE;
  });
  return result;
}

BOOL CFileSystem::RemoveFolder(LPCSTR folder, BOOL recursive) {
  if (!folder) return FALSE;
  if (recursive) {
    std::unique_ptr<CStringList> folders(GetSubFolders(folder, TRUE));
    ForEach(*folders, [&](const CString& sub) { RemoveFolder(sub, TRUE); });
    std::unique_ptr<CStringList> files(GetFileList(JoinPath(folder, "*.*"), KESU_FILTER_FILES));
    ForEach(*files, [&](const CString& file) { RemoveFile(file); });
  }
  return RemoveDirectoryA(folder);
}

BOOL CFileSystem::SafeClose(CFile& file) {
  try {
    file.Close();
    return TRUE;
  } catch (CFileException* e) {
    e->Delete();
    return FALSE;
  }
}

// ---------------------------------------------------------------------------
// Creating and renaming

BOOL CFileSystem::CreateFolder(LPCSTR path) {
  if (!path) return FALSE;
  SECURITY_ATTRIBUTES sa = InheritableAttributes();
  return CreateDirectoryA(path, &sa);
}

BOOL CFileSystem::CreatePath(LPCSTR path) {
  if (!path || !*path) return FALSE;
  CString text(path);
  if (text[text.GetLength() - 1] != '\\') text += '\\';
  SECURITY_ATTRIBUTES sa = InheritableAttributes();
  BOOL result = TRUE;
  CString prefix;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      prefix += c;
      continue;
    }
    if (!prefix.IsEmpty() && prefix[prefix.GetLength() - 1] != ':') result = CreateDirectoryA(prefix, &sa);
    prefix += '\\';
  }
  return result;
}

BOOL CFileSystem::RenamePath(LPCSTR oldPath, LPCSTR newPath) {
  if (!oldPath || !newPath) return FALSE;
  if (std::strcmp(oldPath, newPath) == 0) return TRUE;
  if (GetFileAttributesA(oldPath) == INVALID_FILE_ATTRIBUTES) return FALSE;
  if (GetFileAttributesA(newPath) != INVALID_FILE_ATTRIBUTES) return FALSE;
  try {
    CFile::Rename(oldPath, newPath);
    return TRUE;
  } catch (CFileException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL CFileSystem::RenameFile(LPCSTR oldPath, LPCSTR newPath) {
  if (!oldPath || !newPath) return FALSE;
  if (std::strcmp(oldPath, newPath) == 0) return TRUE;
  CFileStatus status;
  if (!CFile::GetStatus(oldPath, status)) return FALSE;
  if (CFile::GetStatus(newPath, status)) return FALSE;
  try {
    CFile::Rename(oldPath, newPath);
    return TRUE;
  } catch (CFileException* e) {
    e->Delete();
    return FALSE;
  }
}

// ---------------------------------------------------------------------------
// Drives and volumes

CStringList* CFileSystem::GetDriveList() {
  CriticalErrorsOff errorsOff;
  auto* list = new CStringList(10);
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    CString root;
    root.Format("%c:\\", letter);
    if (GetDriveTypeA(root) >= DRIVE_REMOVABLE) list->AddTail(root);
  }
  return list;
}

BOOL CFileSystem::IsDriveRoot(LPCSTR path) {
  if (!path) return FALSE;
  CString lower(path);
  lower.MakeLower();
  std::unique_ptr<CStringList> drives(GetDriveList());
  for (POSITION pos = drives->GetHeadPosition(); pos;) {
    if (drives->GetNext(pos) == lower) return TRUE;
  }
  return FALSE;
}

int CFileSystem::QueryDriveType(LPCSTR root) {
  CriticalErrorsOff errorsOff;
  return static_cast<int>(GetDriveTypeA(root));
}

LONGLONG CFileSystem::GetDiskFreeBytes(LPCSTR root) {
  CriticalErrorsOff errorsOff;
  ULARGE_INTEGER freeToCaller{}, total{}, totalFree{};
  if (!GetDiskFreeSpaceExA(root, &freeToCaller, &total, &totalFree)) return -1;
  return static_cast<LONGLONG>(totalFree.QuadPart);
}

LONGLONG CFileSystem::GetDiskTotalBytes(LPCSTR root) {
  CriticalErrorsOff errorsOff;
  ULARGE_INTEGER freeToCaller{}, total{}, totalFree{};
  if (!GetDiskFreeSpaceExA(root, &freeToCaller, &total, &totalFree)) return -1;
  return static_cast<LONGLONG>(total.QuadPart);
}

CString CFileSystem::GetVolumeLabel(LPCSTR root) {
  CriticalErrorsOff errorsOff;
  char name[256] = {};
  DWORD serial = 0, maxComponent = 0, flags = 0;
  if (!GetVolumeInformationA(root, name, sizeof name, &serial, &maxComponent, &flags, nullptr, 0)) return CString();
  return CString(name);
}

BOOL CFileSystem::FolderExists(LPCSTR folder) {
  if (!folder) return FALSE;
  CString mask(folder);
  if (mask.IsEmpty() || mask[mask.GetLength() - 1] != '\\') mask += '\\';
  mask += "*.*";
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(mask, &data);
  if (search == INVALID_HANDLE_VALUE) return FALSE;
  FindClose(search);
  return TRUE;
}

BOOL CFileSystem::IsWriteProtected(LPCSTR folder) {
  if (!folder) return TRUE;
  CriticalErrorsOff errorsOff;
  // A file of a name not used yet is created exclusively, so that no file of
  // the user's is ever opened, truncated or removed by the probe.
  char probe[MAX_PATH + 1] = {};
  if (GetTempFileNameA(folder, "xxx", 0, probe) == 0) return TRUE;
  return !RemoveFile(probe);
}

// ---------------------------------------------------------------------------
// Free functions

BOOL CopyFileKeepStatus(LPCSTR target, LPCSTR source) {
  if (!target || !source) return FALSE;
  {
    CFileFind finder;
    if (!finder.FindFile(source)) return FALSE;
  }
  // Opening the target for writing would empty the source when both name the
  // same file.
  if (CanonicalNative(target) == CanonicalNative(source)) return FALSE;

  CFile input;
  if (!input.Open(source, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return FALSE;
  // The buffer comes before the target, so that a failed allocation leaves
  // the target as it was.
  constexpr UINT kBlock = 65536;
  std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[kBlock]);
  if (!buffer) return FALSE;
  // The copy replaces the target whole or not at all (kesufile.h). A read or
  // write error is the caller's to see, as an exception, and leaves the
  // target as it was; a target that cannot be written at all is FALSE.
  CFileException* failed = nullptr;
  int writeError = 0;
  const int error = KesuWriteFileWith(KesuToNativePath(target), [&](int fd) {
    try {
      for (UINT n = input.Read(buffer.get(), kBlock); n > 0; n = input.Read(buffer.get(), kBlock)) {
        if ((writeError = KesuWriteAll(fd, buffer.get(), n)) != 0) return writeError;
      }
    } catch (CFileException* e) {
      failed = e;
      return EIO;
    }
    return 0;
  });
  if (failed) throw failed;
  if (writeError != 0) AfxThrowFileException(CFileException::ErrnoToCause(writeError), writeError, target);
  if (error != 0) return FALSE;
  CFileStatus status;
  input.GetStatus(status);
  CFile::SetStatus(target, status);
  return TRUE;
}

BOOL SetReadOnly(LPCSTR path, BOOL readOnly) {
  CFileStatus status;
  if (!path || !CFile::GetStatus(path, status)) return FALSE;
  // A zero modification time is not written back.
  status.m_mtime = CTime();
  if (readOnly)
    status.m_attribute |= FILE_ATTRIBUTE_READONLY;
  else
    status.m_attribute &= static_cast<BYTE>(~FILE_ATTRIBUTE_READONLY);
  CFile::SetStatus(path, status);
  return TRUE;
}

// The file and folder operations of the text toolkit.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "kesupath.h"
#include "texttools.h"
#include "winfiles.h"

namespace {

// The split of a path into drive, folder, name and extension that the
// run-time library makes, without its fixed part sizes.
struct PathParts {
  CString drive, dir, fname, ext;
};

PathParts SplitPath(const CString& path) {
  PathParts parts;
  int start = 0;
  if (path.GetLength() >= 2 && path[1] == ':') {
    parts.drive = path.Left(2);
    start = 2;
  }
  int nameStart = start;
  for (int i = start; i < path.GetLength(); ++i) {
    if (path[i] == '\\' || path[i] == '/') nameStart = i + 1;
  }
  parts.dir = path.Mid(start, nameStart - start);
  CString name = path.Mid(nameStart);
  int dot = name.ReverseFind('.');
  if (dot < 0) dot = name.GetLength();
  parts.fname = name.Left(dot);
  parts.ext = name.Mid(dot);
  return parts;
}

// After a creation that failed with EEXIST: whether what exists is a folder
// (a file of that name is no folder to put files into).
bool IsFolder(const CString& path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool FileExists(CString path) {
  if (path.IsEmpty()) return false;
  std::string native = KesuToNativePath(path);
  FILE* file = std::fopen(native.c_str(), "r");
  if (file == nullptr) return false;
  struct stat info {};
  bool isFile = fstat(fileno(file), &info) == 0 && !S_ISDIR(info.st_mode);
  std::fclose(file);
  return isFile;
}

CString GetFileNameOfPath(CString path) {
  PathParts parts = SplitPath(path);
  return parts.fname + parts.ext;
}

CString GetDirOfPath(CString path) {
  PathParts parts = SplitPath(path);
  return parts.drive + parts.dir;
}

bool CreateDirectoryPath(CString path) {
  if (path.GetLength() == 3 && path[1] == ':' && path[2] == '\\') return true;
  if (_mkdir(path) == 0) return true;
  int error = errno;
  if (error != ENOENT) return error == EEXIST && IsFolder(path);

  // A parent is missing: create the folders from the top down.
  CStringArray pieces;
  SplitString(path, '\\', &pieces);
  CString folder;
  bool made = false;
  for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
    folder += pieces[i] + "\\";
    made = _mkdir(folder) == 0 || (errno == EEXIST && IsFolder(folder));
  }
  return made;
}

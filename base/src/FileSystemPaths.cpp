// The path-text operations of CFileSystem and the sorting of file lists:
// pure text work in Windows form, no file access.
#include <algorithm>
#include <vector>

#include "FileSystem.h"

// Works on a copy, so the caller's text stays unchanged.
CString AppendChar(const CString& text, char ch) {
  CString result(text);
  result.AppendChar(ch);
  return result;
}

// Puts one backslash between the parts only when folder is not empty and does not already end in
// one: "C:\a" and "b" give "C:\a\b", while an empty folder gives the name alone.
CString CFileSystem::JoinPath(LPCSTR folder, LPCSTR name) {
  CString result(folder);
  if (!result.IsEmpty() && result[result.GetLength() - 1] != '\\') result += '\\';
  result += name;
  return result;
}

CString CFileSystem::GetFolder(LPCSTR path, BOOL keepDrive) {
  const CString text(path);
  // ReverseFind gives -1 without a backslash, so Left(0) yields an empty folder. Otherwise the
  // closing backslash stays: "C:\a\b.txt" gives "C:\a\", or "\a\" once the drive is cut.
  CString folder = text.Left(text.ReverseFind('\\') + 1);
  if (!keepDrive) {
    const int colon = folder.Find(':');
    if (colon >= 0) folder = folder.Mid(colon + 1);
  }
  return folder;
}

CString CFileSystem::GetFileName(LPCSTR path) {
  const CString text(path);
  // Without a backslash, -1 + 1 takes the whole text; a path ending in a backslash gives an empty
  // name.
  return text.Mid(text.ReverseFind('\\') + 1);
}

CString CFileSystem::GetExtension(LPCSTR path) {
  const CString text(path);
  const int dot = text.ReverseFind('.');
  // No dot (-1), a leading dot as in ".profile" and a trailing dot as in "name." all count as no
  // extension.
  if (dot <= 0 || dot == text.GetLength() - 1) return CString();
  CString extension = text.Mid(dot + 1);
  // Callers get lower case without the dot: "A.TXT" gives "txt".
  extension.MakeLower();
  return extension;
}

CString CFileSystem::GetNameWithoutExtension(LPCSTR path) {
  const CString name = GetFileName(path);
  const CString extension = GetExtension(name);
  // A name whose only dot is its first or last character has no extension
  // and stays whole.
  if (extension.IsEmpty()) return name;
  // Only the extension's length is used, plus one for the dot, so its lowered case does not
  // matter.
  return name.Left(name.GetLength() - extension.GetLength() - 1);
}

CString CFileSystem::ChangeExtension(LPCSTR path, LPCSTR newExtension) {
  CString extension(newExtension);
  // ".bak" and "bak" are accepted alike.
  if (!extension.IsEmpty() && extension[0] == '.') extension = extension.Mid(1);
  const CString text(path);
  // Only a dot in the file name marks an extension; a dot in a folder name
  // must not cut the path.
  const CString name = GetFileName(path);
  const CString oldExtension = GetExtension(name);
  // The cut leaves the old dot in place: "a.txt" becomes "a." and then "a.bak".
  if (!oldExtension.IsEmpty()) return text.Left(text.GetLength() - oldExtension.GetLength()) + extension;
  if (!text.IsEmpty() && text[text.GetLength() - 1] == '.') return text + extension;
  return text + "." + extension;
}

// "C:\x" gives "C:\", "C:x" gives "C:", and text without a colon gives an empty string.
CString CFileSystem::GetDrive(LPCSTR path) {
  const CString text(path);
  const int rootEnd = text.Find(":\\");
  if (rootEnd >= 0) return text.Left(rootEnd + 2);
  const int colon = text.Find(':');
  if (colon >= 0) return text.Left(colon + 1);
  return CString();
}

// A zero on either side passes; otherwise one shared bit is enough.
BOOL CFileSystem::PassesFilter(DWORD attributes, DWORD attributeFilter) {
  return attributeFilter == 0 || attributes == 0 || (attributes & attributeFilter) != 0;
}

void CFileSystem::SortList(CStringList* list, BOOL caseSensitive) {
  if (!list || list->GetCount() < 2) return;
  std::vector<CString> items;
  items.reserve(static_cast<size_t>(list->GetCount()));
  for (POSITION pos = list->GetHeadPosition(); pos;) items.push_back(list->GetNext(pos));
  if (caseSensitive) {
    std::stable_sort(items.begin(), items.end(),
                     [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
  } else {
    // Entries that differ only in case compare equal, and the stable sort keeps their earlier
    // order.
    std::stable_sort(items.begin(), items.end(),
                     [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  }
  size_t i = 0;
  // GetNext returns a reference here, so the texts are overwritten in place and the list keeps its
  // nodes.
  for (POSITION pos = list->GetHeadPosition(); pos; ++i) list->GetNext(pos) = items[i];
}

// File and folder operations on top of the platform's file interface: the
// directory search and file lists, path texts, status queries, folder trees,
// copying, comparing, removing, drives and volumes.
//
// Nothing here throws for an ordinary failure: operations answer FALSE, an
// empty text, -1 or a null pointer. Lists are new objects the caller deletes.
// Sizes are 64-bit throughout.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "afxfile.h"

// Attribute filters the callers pass: everything, files, folders.
#define KESU_FILTER_ALL 0u
#define KESU_FILTER_FILES 167u
#define KESU_FILTER_FOLDERS 16u

class CFileSystem : public CObject {
 public:
  CFileSystem();
  ~CFileSystem() override;
  CFileSystem(const CFileSystem&) = delete;
  CFileSystem& operator=(const CFileSystem&) = delete;

  // --- Directory search and file lists ----------------------------------
  // The next entry that passes the filter: a non-empty mask starts a new
  // search, an empty one continues the running search. Null at the end of
  // the search. The caller deletes the returned text.
  CString* FindNextMatch(LPCSTR mask, DWORD attributeFilter);
  // One search step without skipping: FALSE (name empty) at the end; TRUE
  // with the name, or with the empty text when the entry fails the filter.
  BOOL FindEntry(CString& name, LPCSTR mask, DWORD attributeFilter);
  // The entries of the mask (folder part of the mask in front), without "."
  // and "..", in the order of the search. The caller deletes the list.
  CStringList* GetFileList(LPCSTR mask, DWORD attributeFilter);
  // Sorts the list ascending in place.
  static void SortList(CStringList* list, BOOL caseSensitive);
  // Whether an entry with these attribute bits passes the filter.
  static BOOL PassesFilter(DWORD attributes, DWORD attributeFilter);

  // --- Path texts (no file access) --------------------------------------
  static CString JoinPath(LPCSTR folder, LPCSTR name);
  static CString GetFolder(LPCSTR path, BOOL keepDrive);
  static CString GetFileName(LPCSTR path);
  static CString GetExtension(LPCSTR path);
  static CString GetNameWithoutExtension(LPCSTR path);
  static CString ChangeExtension(LPCSTR path, LPCSTR newExtension);
  static CString GetDrive(LPCSTR path);

  // --- Status queries ---------------------------------------------------
  static BOOL FileExists(LPCSTR path);
  static BOOL PathExists(LPCSTR path);
  static BOOL GetStatus(LPCSTR path, CFileStatus& status);
  static BOOL GetCreationTime(LPCSTR path, CTime& time);
  static BOOL GetModifyTime(LPCSTR path, CTime& time);
  static BOOL GetAccessTime(LPCSTR path, CTime& time);
  static BOOL GetFileSize(LPCSTR path, LONGLONG& size);
  static BOOL GetAttributes(LPCSTR path, BYTE& attributes);
  static BOOL SetModifyTime(LPCSTR path, const CTime& time);

  // --- Current folder and drive -----------------------------------------
  static BOOL SetCurrentDir(LPCSTR path);
  // Removes one trailing backslash first ("C:\" selects drive C's folder).
  static BOOL ChangeDirectory(LPCSTR path);
  static BOOL ChangeDrive(char driveLetter);
  static CString GetCurrentDriveRoot();
  // The full path of the folder `path` names (the current folder for the
  // empty text); the current folder is left as it was. Empty on failure.
  CString GetCurrentDirectoryOf(LPCSTR path);
  CString GetFullPath(LPCSTR path);

  // --- Folder trees -----------------------------------------------------
  CStringList* GetSubFolders(LPCSTR folder, BOOL fullPaths);
  CStringList* GetFileListRecursive(LPCSTR mask, DWORD attributeFilter, BOOL recurse,
                                    CStringList* list = nullptr);
  LONGLONG GetFolderSize(LPCSTR folder, LPCSTR mask, BOOL recurse);

  // --- Copying, comparing, removing -------------------------------------
  BOOL CopyOneFile(LPCSTR source, LPCSTR target);
  BOOL CopyFiles(LPCSTR mask, LPCSTR targetFolder, BOOL continueOnError, DWORD attributeFilter);
  // Copies the files of `source` and, recursively, of its subfolders into
  // `target`, creating missing subfolders. TRUE when everything was copied.
  BOOL CopyFolderTree(LPCSTR target, LPCSTR source);
  BOOL CompareFiles(LPCSTR first, LPCSTR second, int blockSize);
  BOOL CompareFolders(LPCSTR firstMask, LPCSTR secondMask, BOOL recurse, BOOL compareContents,
                      DWORD attributeFilter);
  static BOOL RemoveFile(LPCSTR path);
  BOOL RemoveFiles(LPCSTR mask, DWORD attributeFilter);
  BOOL RemoveFolder(LPCSTR folder, BOOL recursive);
  static BOOL SafeClose(CFile& file);

  // --- Creating and renaming --------------------------------------------
  static BOOL CreateFolder(LPCSTR path);
  // Creates every missing folder of the path; the result is that of the
  // last folder made (an existing last folder gives FALSE).
  static BOOL CreatePath(LPCSTR path);
  static BOOL RenamePath(LPCSTR oldPath, LPCSTR newPath);
  static BOOL RenameFile(LPCSTR oldPath, LPCSTR newPath);

  // --- Drives and volumes -----------------------------------------------
  static CStringList* GetDriveList();
  static BOOL IsDriveRoot(LPCSTR path);
  static int QueryDriveType(LPCSTR root);
  static LONGLONG GetDiskFreeBytes(LPCSTR root);
  static LONGLONG GetDiskTotalBytes(LPCSTR root);
  static CString GetVolumeLabel(LPCSTR root);
  static BOOL FolderExists(LPCSTR folder);
  static BOOL IsWriteProtected(LPCSTR folder);

  // --- List controls ----------------------------------------------------
  // Adds every string in list order (CB_ADDSTRING / LB_ADDSTRING through the
  // control's AddString); the control is not emptied first.
  template <class COMBOBOX>
  static void AddToComboBox(COMBOBOX* comboBox, const CStringList& list) {
    if (!comboBox) return;
    for (POSITION pos = list.GetHeadPosition(); pos;) comboBox->AddString(list.GetNext(pos));
  }
  template <class LISTBOX>
  static void AddToListBox(LISTBOX* listBox, const CStringList& list) {
    if (!listBox) return;
    for (POSITION pos = list.GetHeadPosition(); pos;) listBox->AddString(list.GetNext(pos));
  }

  WIN32_FIND_DATAA m_findData;
  HANDLE m_hFind;
  int m_nBufferLength;

 private:
  void CloseSearch();
  BOOL SearchStep(LPCSTR mask);
  // The entries of the mask relative to the mask's folder; null when the
  // folder does not exist.
  CStringList* GetRelativeList(LPCSTR mask, DWORD attributeFilter, BOOL recurse);
};

// The text followed by the character.
CString AppendChar(const CString& text, char ch);

// Copies `source` to `target` and gives the copy the source's times and
// attributes. FALSE, with no target left behind, when the copy fails.
BOOL CopyFileKeepStatus(LPCSTR target, LPCSTR source);

// Sets or clears the read-only attribute of the file.
BOOL SetReadOnly(LPCSTR path, BOOL readOnly);

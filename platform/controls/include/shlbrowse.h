// The shell's folder picker and its item lists. An item list (LPITEMIDLIST)
// names a folder by its path; the browse dialog is a dialog of ours run
// modally (headless, the modal hook answers it: KesuAnswerFolderDialog of
// winctrlhost.h), and it calls the caller's callback as the shell's does.
#pragma once

#include "winuser.h"

struct ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;

typedef int(CALLBACK* BFFCALLBACK)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFOA {
  HWND hwndOwner;
  LPCITEMIDLIST pidlRoot;  // the top folder the user may go to; null: any
  LPSTR pszDisplayName;    // out: the chosen folder's name (MAX_PATH bytes)
  LPCSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
};
typedef BROWSEINFOA BROWSEINFO;
typedef BROWSEINFOA* LPBROWSEINFOA;
typedef BROWSEINFOA* LPBROWSEINFO;

#define BIF_RETURNONLYFSDIRS 0x0001
#define BIF_DONTGOBELOWDOMAIN 0x0002
#define BIF_STATUSTEXT 0x0004
#define BIF_RETURNFSANCESTORS 0x0008
#define BIF_EDITBOX 0x0010
#define BIF_VALIDATE 0x0020
#define BIF_NEWDIALOGSTYLE 0x0040
#define BIF_BROWSEINCLUDEFILES 0x4000

// Callback messages.
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_VALIDATEFAILEDA 3
// Messages the callback sends to the dialog.
#define BFFM_SETSTATUSTEXTA (WM_USER + 100)
#define BFFM_ENABLEOK (WM_USER + 101)
#define BFFM_SETSELECTIONA (WM_USER + 102)
#define BFFM_SETSTATUSTEXT BFFM_SETSTATUSTEXTA
#define BFFM_SETSELECTION BFFM_SETSELECTIONA

// The chosen folder as a new item list (free it with CoTaskMemFree or the
// shell's allocator), or null when the dialog was cancelled.
LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA info);
inline LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFOA info) { return SHBrowseForFolderA(info); }
// The path of an item list (Windows form) into a buffer of MAX_PATH bytes.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path);
inline BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPSTR path) { return SHGetPathFromIDListA(list, path); }
// An item list for a path (the folder need not exist), or null.
LPITEMIDLIST ILCreateFromPathA(LPCSTR path);
void ILFree(LPITEMIDLIST list);
void CoTaskMemFree(LPVOID block);

// The shell's allocator.
struct IMalloc {
  virtual LPVOID Alloc(SIZE_T size) = 0;
  virtual LPVOID Realloc(LPVOID block, SIZE_T size) = 0;
  virtual void Free(LPVOID block) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IMalloc() = default;
};
typedef IMalloc* LPMALLOC;
HRESULT SHGetMalloc(LPMALLOC* malloc);

// The desktop folder, which makes item lists of display names (paths).
struct IShellFolder {
  virtual HRESULT ParseDisplayName(HWND owner, LPVOID bindContext, LPWSTR displayName, ULONG* eaten,
                                   LPITEMIDLIST* list, ULONG* attributes) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IShellFolder() = default;
};
typedef IShellFolder* LPSHELLFOLDER;
HRESULT SHGetDesktopFolder(LPSHELLFOLDER* folder);

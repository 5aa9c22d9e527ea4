// The shell's folder picker wrapped in a class: a title, flags, an owner and
// a top folder, the callback of the open picker turned into virtual
// operations, and the chosen folder afterwards. CProjectBrowser asks for the
// folder the user's projects go to.
#pragma once

#include "afxwin.h"
#include "shlbrowse.h"

class CBrowseForFolder {
 public:
  // The title as text, or as a string resource (loaded when the id is
  // positive). No flags; the callback data is the object.
  CBrowseForFolder(HWND hParent, LPCITEMIDLIST pidlRoot, LPCSTR title);
  CBrowseForFolder(HWND hParent, LPCITEMIDLIST pidlRoot, int titleId);
  // Only the derived pickers are made.
  virtual ~CBrowseForFolder() = 0;
  CBrowseForFolder(const CBrowseForFolder&) = delete;
  CBrowseForFolder& operator=(const CBrowseForFolder&) = delete;

  // The settings of the next run; each is ignored while the picker is open.
  void SetTitle(LPCSTR title);
  // FALSE when the string resource is not there (or the picker is open).
  BOOL SetTitle(int titleId);
  void SetFlags(UINT flags);
  void SetOwner(HWND hwndOwner);
  // The top folder the user may go to (not owned); null: any.
  void SetRoot(LPCITEMIDLIST pidlRoot);

  // Runs the picker; FALSE when the user cancels. With TRUE the chosen
  // folder's path is in GetFolder.
  BOOL SelectFolder();
  CString GetFolder() const;
  CString GetTitle() const;

 protected:
  // The open picker's callback: when it has opened, and when the selection
  // changes (the item list of the new selection).
  virtual void OnInit() const;
  virtual void OnSelChanged(LPITEMIDLIST pidl) const;

 public:
  // While the picker is open (nothing otherwise): enable its OK button,
  // select a folder by path or item list, show a status text.
  void EnableOK(bool enable) const;
  void SetSelectionPath(LPCSTR path) const;
  void SetSelectionIDList(LPCITEMIDLIST pidl) const;
  void SetStatusText(LPCSTR text) const;

 private:
  static int CALLBACK BrowseCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);
  bool IsOpen() const { return m_hwnd != nullptr; }

  CString m_title;  // owned copy of the title text
  BROWSEINFOA m_bi;
  char m_displayName[MAX_PATH];
  CString m_folder;  // the chosen folder
  HWND m_hwnd;       // the open picker, null otherwise
};

// The item list of a folder path; null (after a message box) when the path
// names nothing. Free it with the shell's allocator.
LPITEMIDLIST MakeItemIDList(LPCSTR path);

class CProjectBrowser : public CBrowseForFolder {
 public:
  // Starts at `rootFolder` (with a trailing backslash) when it is not empty,
  // owned by the application's main window when there is one; only file
  // system folders, with a status text.
  CProjectBrowser(LPCSTR title, LPCSTR rootFolder);
  ~CProjectBrowser() override;

 private:
  CString m_projectTitle;
  LPITEMIDLIST m_root;  // the top folder's item list, owned
};

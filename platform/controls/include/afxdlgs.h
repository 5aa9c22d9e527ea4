// The class library's file dialog. The object is the inner dialog of an
// explorer-style file dialog: its parent window is the dialog with the file
// list, the file name and the OK button (id IDOK), which it may enlarge and
// add controls to.
#pragma once

#include <string>

#include "afxwin.h"
#include "commdlg.h"

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  // The filter in the class library's form: "Name|*.ext;*.ext2|...||".
  explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = FALSE);
  ~CFileDialog() override = default;

  INT_PTR DoModal() override;

  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;
  OPENFILENAMEA& GetOFN() { return m_ofn; }
  void SetDefExt(LPCSTR lpsz);

  OPENFILENAMEA m_ofn{};
  BOOL m_bOpenFileDialog;

 protected:
  // Notifications of the explorer-style dialog.
  virtual void OnInitDone() {}
  virtual void OnFileNameChange() {}
  virtual void OnFolderChange() {}
  virtual void OnTypeChange() {}
  // TRUE keeps the dialog open.
  virtual BOOL OnFileNameOK() { return FALSE; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  std::string m_file;    // the file buffer
  std::string m_title;   // the file-title buffer
  std::string m_filter;  // the filter with NUL separators
  std::string m_defExt;
};

// The base of a module's main dialog, the one the host places in its window
// with the tab control and the pages: it remembers its first size, stays open
// on Enter and Esc (the host closes it), and switches the tab control to a
// page before the derived dialog shows that page.
#pragma once

#include "afxcmn.h"
#include "afxwin.h"

class CMainDlgBase : public CDialog {
  DECLARE_DYNCREATE(CMainDlgBase)
 public:
  CMainDlgBase();
  explicit CMainDlgBase(UINT nIDTemplate, CWnd* pParent = nullptr);
  ~CMainDlgBase() override;

  // The derived dialog shows the page of the current tab.
  virtual void ShowCurrentPage() {}

  BOOL OnInitDialog() override;
  // The size of the window rectangle when the dialog was initialised.
  void GetOrigSize(int* cx, int* cy) const;

  // Selects tab `index` of a plain tab control, or page `index` of a
  // CZUXTabCtrl, then shows the current page. A page that is current already
  // is left alone, except page 0, which is always shown again.
  void SelectTab(int index, CTabCtrl* pTab);

  // The default-values template of a module and variant: the common data
  // folder's "Vorlagen\VQ-<module>[_<variant>] Vorbelegung.csx", or the same
  // name in the user's "VorlagenDir" when that is set.
  static CString GetTemplatePath(LPCSTR module, LPCSTR variant);
  // Copies the template to `target` (keeping its times and attributes, then
  // clearing read-only) and opens the copy; the document handle, or 0 when
  // the template cannot be copied or opened.
  static int OpenTemplateCopy(LPCSTR module, LPCSTR variant, LPCSTR target);

 protected:
  // Enter and Esc leave the dialog open.
  void OnOK() override {}
  void OnCancel() override {}
  DECLARE_MESSAGE_MAP()

 private:
  int m_nOrigWidth = 0;
  int m_nOrigHeight = 0;
};

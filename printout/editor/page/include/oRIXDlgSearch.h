// The editor page's search and replace dialogs. They only collect the
// options; the page keeps them in the document and runs the search.
#pragma once

#include "afxwin.h"

constexpr UINT IDD_ORIXDLGSEARCH = 11510;
constexpr UINT IDD_ORIXDLGREPLACE = 11511;

namespace orixsearch {
enum : int {
  kSearchText = 11557,
  kCase = 11558,
  kWord = 11559,
  kUp = 11560,
  kDown = 11561,
  kWholeText = 11562,
  kReplaceText = 11563,
  kAsk = 11564,
  kAll = 11565,
};
}  // namespace orixsearch

class CoRIXDlgSearch : public CDialog {
 public:
  explicit CoRIXDlgSearch(CWnd* pParent = nullptr);
  ~CoRIXDlgSearch() override;

  BOOL bCase = FALSE;
  int direction = 0;  // 0 upwards, 1 downwards
  CString searchText;
  BOOL bWord = FALSE;
  BOOL bWholeText = TRUE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CoRIXDlgReplace : public CDialog {
 public:
  explicit CoRIXDlgReplace(CWnd* pParent = nullptr);
  ~CoRIXDlgReplace() override;

  BOOL bAll = FALSE;
  BOOL bWholeText = TRUE;
  BOOL bCase = FALSE;
  BOOL bAsk = FALSE;
  int direction = 1;  // 0 upwards, 1 downwards
  CString searchText;
  CString replaceText;
  BOOL bWord = FALSE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

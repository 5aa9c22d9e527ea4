// Picking one value that another position of the project exports: the
// positions in a list, the values of the selected one in a tree. The
// position and the value picked last are offered again next time.
#pragma once

#include "DlgImportVal.h"
#include "ImportData.h"
#include "VarDef.h"
#include "afxcmn.h"
#include "afxcoll.h"
#include "afxwin.h"

class CBaseData;

constexpr UINT IDD_SIMPLEIMPORTVAL = 536;

class CDlgSimpleImportVal : public CDialog {
 public:
  explicit CDlgSimpleImportVal(CWnd* pParent = nullptr);
  ~CDlgSimpleImportVal() override;

  BOOL OnInitDialog() override;

  // Makes the picked value a printout variable of the position (an
  // imported entry of the same source takes the value, else one is
  // appended) and recalculates its variables. Returns the value's symbol;
  // empty, with nothing added, when no value was picked.
  CString ApplyTo(CBaseData* pData);
  // An imported entry of the same source path takes the value; otherwise a
  // new imported entry is appended, after the heading "Lastübernahmen" when
  // the list has entries, none of them imported, and does not begin with a
  // heading.
  static void AddImportedValue(CVarDef& list, const CImportData::ImpVal& value);

  void FillPositionList();
  void SelectPosition(const CString& title);
  void OpenPosition(const CString& path);

  // The position and the tree path picked last, kept while the module lives.
  static CString& LastPosition();
  static CString& LastTreePath();

  CImportData::ImpVal chosenValue;
  CTreeCtrl m_tree;
  CListCtrl m_positions;
  CMap<CString, LPCSTR, int, int> titleToIndex;
  CMap<CString, LPCSTR, HTREEITEM, HTREEITEM> pathToItem;
  CString shownPosition;
  CString chosenPath;
  CImpValArray availableValues;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnPositionChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnHelp();
  DECLARE_MESSAGE_MAP()
};

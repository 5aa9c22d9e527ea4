// Taking values over from other positions of the project: the positions
// (the ".csx" files of the current folder) in a list, the values the
// selected one exports in a tree, and the chosen values in a grid where
// their symbols can be edited. On OK the position's printout variables are
// brought in line with the chosen values.
#pragma once

#include "ButtonST.h"
#include "ImportData.h"
#include "VarDef.h"
#include "ZUXGridCtrl.h"
#include "afxcmn.h"
#include "afxcoll.h"
#include "afxtempl.h"
#include "afxwin.h"

class CBaseData;
class CDlgImportVal;

constexpr UINT IDD_IMPORTVAL = 522;
constexpr int IDC_IMPORTVAL_POSITIONS = 11076;
constexpr int IDC_IMPORTVAL_TREE = 11077;
constexpr int IDC_IMPORTVAL_GRID = 11079;
constexpr int IDC_IMPORTVAL_ADD = 11080;
constexpr int IDC_IMPORTVAL_REMOVE = 11081;
constexpr int IDC_IMPORTVAL_REMOVE_ALL = 11082;
constexpr int IDC_IMPORTVAL_HELP = 9;

using CImpValArray = CArray<CImportData::ImpVal, const CImportData::ImpVal&>;

// The symbol under which a value of a position becomes a printout variable:
// the position's title (the path's last part without ".csx"), "P_" in front
// when it begins with a digit, "_" and the value's symbol; every character
// other than A-Z, a-z, 0-9 and "_" becomes one "_".
CString MakeImportSymbol(const CString& positionPath, const CString& varName);

// The chosen values: description, symbol (the only editable column) and
// value with unit.
class CImportValGrid : public CZUXGridCtrl {
 public:
  static constexpr UINT kDeleteCommand = 1;

  void SetupGrid() override;
  void InitRow(int nRow) override;
  void OnMenuCommand(int nRow, int nCol, UINT nID) override;
  void OnCellChanged(int nRow, int nCol, int nType) override;
  // TRUE: column 1 of each row becomes its value's symbol; FALSE: one row
  // per value, then the context menu. Returns 1.
  virtual int ExchangeData(BOOL bSave);
  void BuildContextMenu();
  // A held value with the same source path is replaced; otherwise the value
  // is appended and the rows filled again.
  void AddValue(const CImportData::ImpVal& value);
  void RemoveValue(const CString& sourcePath);
  // Stores the rows, then copies every held value into `result`.
  void GetValues(CImpValArray& result);

  CDlgImportVal* owner = nullptr;
  CImpValArray values;
};

class CDlgImportVal : public CDialog {
 public:
  explicit CDlgImportVal(CBaseData* pData = nullptr, CWnd* pParent = nullptr);
  ~CDlgImportVal() override;

  BOOL OnInitDialog() override;
  // TRUE: the chosen values are taken from the grid; FALSE: they are shown
  // in it. Then the window's own exchange.
  virtual BOOL UpdateData(BOOL bSave = TRUE);

  // The position list: the ".csx" files of the current folder that the
  // program database knows, sorted without regard to case.
  void FillPositionList();
  // Selects the position of that title in the list and shows its values.
  void SelectPosition(const CString& title);
  // Shows the values that the position file exports.
  void OpenPosition(const CString& path);
  // Chooses the item's value, or every value below a folder.
  void ChooseItem(HTREEITEM item);
  // Takes the item's value (every value below a folder) out of the choice.
  void UnchooseItem(HTREEITEM item);
  // The position's imported values that name a source.
  void CopyExistingValues();

  CButtonST m_btnRemoveAll;  // 11082
  CButtonST m_btnRemove;     // 11081
  CButtonST m_btnAdd;        // 11080
  CTreeCtrl m_tree;
  CListCtrl m_positions;
  CImportValGrid m_grid;
  CMap<CString, LPCSTR, int, int> titleToIndex;
  CMap<CString, LPCSTR, HTREEITEM, HTREEITEM> pathToItem;
  CString shownPosition;
  CImpValArray existingValues;
  CImpValArray availableValues;
  CBaseData* data = nullptr;

 protected:
  friend class CImportValGrid;  // shows the position again after a removal
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnPositionChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnAdd();
  afx_msg void OnRemove();
  afx_msg void OnRemoveAll();
  afx_msg void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  // The value index of a tree item, or -1 for a folder.
  int ValueIndex(HTREEITEM item);
  BOOL IsChosen(HTREEITEM item);
  void SetChosen(HTREEITEM item, BOOL bChosen);
  // Whether every value below the item (or the item's value) is chosen.
  BOOL AllChosen(HTREEITEM item);
};

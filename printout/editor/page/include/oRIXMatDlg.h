// The database import: a material of the material catalogue or a steel
// profile of the profile catalogue is chosen in one tree, the wanted values
// are ticked in a grid, and the editor page inserts them as a table of value
// formulas. The ticks are remembered per catalogue folder in the document.
#pragma once

#include <memory>
#include <vector>

#include "ZUXGridCtrl.h"
#include "afxcmn.h"
#include "afxtempl.h"
#include "afxwin.h"

class CoRIXSubData;

constexpr UINT IDD_ORIXMATDLG = 11512;
constexpr UINT IDC_ORIXMAT_TREE = 11561;
constexpr UINT IDC_ORIXMAT_GRID = 11562;

class CoRIXMatGrid : public CZUXGridCtrl {
 public:
  class CImportItem {
   public:
    BOOL active = FALSE;
    CString desc;
    CString varName;
    CString value;
    CString unit;
    // desc, varName and unit are RTF pieces (the profile catalogue's);
    // otherwise plain texts, escaped when they go into the document.
    BOOL bRtf = FALSE;
  };

  void SetupGrid() override;
  void InitRow(int nRow) override;
  // FALSE shows the items, TRUE reads their ticks back.
  void ExchangeData(BOOL bSave);

  CArray<CImportItem, const CImportItem&> items;
};

class CoRIXMatDlg : public CDialog {
 public:
  explicit CoRIXMatDlg(CWnd* pParent = nullptr);
  ~CoRIXMatDlg() override;

  // FALSE fills the grid; TRUE reads the ticks and stores the mask of the
  // chosen entry's folder in the document.
  virtual BOOL UpdateData(BOOL bSave = TRUE);

  // The catalogue path of a leaf (untranslated); empty for a folder.
  CString LeafPath(HTREEITEM item) const;

  CTreeCtrl tree;
  CoRIXMatGrid grid;
  CoRIXSubData* settings = nullptr;
  CString title;
  HTREEITEM currentItem = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void FillTree();
  void ShowProfile(const CStringArray& parts);
  void ShowMaterial(const CStringArray& parts);
  BOOL IsTicked(int index) const;
  // The leaves' catalogue paths, owned here; an item's data is its index
  // + 1 (0 for a folder), so nothing is left behind however the dialog ends.
  std::vector<CString> leafPaths_;
};

// The table the page inserts for the ticked items: its row count and cell
// texts (five a row); no rows when nothing is ticked. Plain texts are
// escaped for RTF, the profile catalogue's RTF labels go in as given.
int BuildMatImportTable(const CString& title, const CArray<CoRIXMatGrid::CImportItem, const CoRIXMatGrid::CImportItem&>& items,
                        CStringArray& texts);

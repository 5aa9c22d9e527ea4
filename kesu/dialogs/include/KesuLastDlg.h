// The page "Belastung" of the main dialog: the area, partial-area and line
// loads behind and in front of the wall, the load cases' actions, and the
// way to the partial safety factors, the value take-over and the actions.
#pragma once

#include "ChoiceList.h"
#include "DlgBaseKesu.h"
#include "KesuData.h"
#include "LKDlg.h"
#include "ZUXGridCtrlKesu.h"

class CZUXGridCtrl;

// The loads: one row per load and an empty last row for the next one. The
// value columns that a load's kind does not use are disabled and empty.
class CKesuLastGrid01 : public CZUXGridCtrlKesu {
  DECLARE_DYNAMIC(CKesuLastGrid01)
 public:
  enum Column {
    kColNumber = 0,
    kColArt,
    kColLf,
    kColBez,
    kColV,
    kColH,
    kColM,
    kColX,
    kColB,
    kColY,
    kColSeite,
    kColumns
  };
  // Row commands of the context menu.
  enum Command : UINT {
    kCmdDelete = 1,
    kCmdCopy,
    kCmdInsert,
    kCmdDuplicate,
    kCmdInsertEmpty,
    kCmdImport,
  };
  // The largest load case: the load-case list holds no more.
  static constexpr int kMaxLoadCase = CLKDlg::CLKLastfallGrid::kMaxLastfaelle;
  // The colour a load is drawn with in the 2D sketch.
  static constexpr COLORREF kLoadColour = 0xC04040;

  CKesuLastGrid01();
  ~CKesuLastGrid01() override;

  void OnCellSelecting(int nRow, int nCol) override;
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void OnMenuCommand(int nRow, int nCol, UINT nID) override;
  void ExchangeData(BOOL bSave) override;
  void FillNewRow(int nRow, int nCol) override;
  // A load case outside 1 to kMaxLoadCase is refused with a message.
  void OnEndEditCell(int nRow, int nCol, CString str) override;

  // Enables the value cells of every load row by its kind and empties the
  // disabled ones.
  void UpdateRowStates();
  // Whether a value column (kColV to kColSeite) applies to a kind of load.
  static bool IsColumnOfKind(int nCol, int art);
  // The 2D sketch's item of the load in a row (load i is item 8192 + i);
  // 0 for the title row.
  static int SketchItemOfRow(int nRow) { return nRow >= 1 ? 8191 + nRow : 0; }
  // The number of rows that hold a load (all but the title and the empty
  // last row).
  int GetLoadRowCount() const;

  // The page's load-case grid; every store of the loads gives it the load
  // cases 1 to the highest one used.
  CLKDlg::CLKLastfallGrid* m_pLastfallGrid = nullptr;
  CChoiceList m_Arten;
  CChoiceList m_Seiten;
  // "Zeile kopieren" keeps a copy of the record, never a reference into the
  // list, which later commands change.
  bool m_bCopied = false;
  CKesuData::CWallLoad m_Copied;

 private:
  // A new load: load case 1, no kind, values on the data's parser.
  CKesuData::CWallLoad DefaultLoad() const;
  // "Lastübernahme" on a value cell.
  void ImportValue(int nRow, int nCol);
};

class CKesuLastDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuLastDlg)
 public:
  static constexpr UINT IDD = 5569;
  static constexpr int IDC_LOAD_GRID = 21047;
  static constexpr int IDC_LASTFALL_GRID = IDC_LK_LASTFALLGRID;
  static constexpr int IDC_TEILSICHERHEIT = 21049;
  static constexpr int IDC_LASTUEBERNAHME = 21050;
  static constexpr int IDC_EINWIRKUNGEN = 21051;

  explicit CKesuLastDlg(CWnd* pParent = nullptr);
  ~CKesuLastDlg() override;

  // TRUE stores the page's controls into the data, FALSE fills them from it.
  virtual BOOL ExchangeData(BOOL bSave);
  // Run after the host handed a new position over.
  void RefreshAfterLoad();

  // The grid that plausibility messages jump to; null while the page has
  // no window.
  CZUXGridCtrl* GetLoadGrid();

  CKesuLastGrid01 m_Grid;
  CLKDlg::CLKLastfallGrid m_LastfallGrid;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Esc leave the page as it is.
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnLastuebernahme();
  afx_msg void OnTeilsicherheit();
  afx_msg void OnEinwirkungen();
  DECLARE_MESSAGE_MAP()

 private:
  bool HasGrids() const;
};

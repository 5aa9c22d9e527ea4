// The actions dialog of a position: its actions with numbers, load groups,
// categories and load-duration classes, the switches for the permanent
// actions' factors and the height above sea level. It edits the position's
// load-combination data in place and puts the backup back on cancel.
#pragma once

#include "LKData.h"
#include "ZUXGridCtrl.h"
#include "afxwin.h"

constexpr UINT IDD_LKDLG = 510;
constexpr int IDC_LK_EINWGRID = 25058;
constexpr int IDC_LK_LASTFALLGRID = 21048;
constexpr int IDC_LK_GAMMAINF = 11110;
constexpr int IDC_LK_GAMMASUP = 11111;
constexpr int IDC_LK_HOEHE = 11129;
constexpr int IDC_LK_HOEHE_TEXT = 11130;
constexpr int IDC_LK_REGELN_ANSEHEN = 11054;
constexpr int IDC_LK_REGELN_ERZEUGEN = 11055;

class CLKDlg : public CDialog {
 public:
  // The actions: one row per action and one empty row for a new one.
  class CLKEinwGrid : public CZUXGridCtrl {
   public:
    CLKEinwGrid();
    void OnComboSelChanged(int nRow, int nCol, int nIndex) override;
    void OnButtonClicked(int nRow, int nCol) override;
    void SetupGrid() override;
    void OnCellChanged(int nRow, int nCol, int nType) override;
    void InitRow(int nRow) override;
    void OnMenuCommand(int nRow, int nCol, UINT nID) override;
    virtual BOOL ExchangeData(BOOL bSave);
    virtual void UpdateGrid() {}
    // The context menu of the rows: "Einwirkung löschen".
    void SetupMenu();

    CLKData* data = nullptr;
    CStringArray gruppen;
    CStringArray kategorien;
    CStringArray kledListe;
    CStringArray altGruppen;
    bool fuellt = false;

    static constexpr UINT kDeleteCommand = 1;

   private:
    // The position in the data's actions of the row's action: the rows
    // above it with a number above 0 come first; -1 when the row has none.
    int ActionOfRow(int nRow);
  };

  // Assigns every load case to an action; the loads page shows it.
  class CLKLastfallGrid : public CZUXGridCtrl {
   public:
    void SetupGrid() override;
    void OnCellChanged(int nRow, int nCol, int nType) override;
    void InitRow(int nRow) override;
    virtual BOOL ExchangeData(BOOL bSave);
    virtual void UpdateGrid() {}
    // n load cases (0 to kMaxLastfaelle; any other count changes nothing).
    void SetNumOfLastfaelle(int n);
    // Refuses an action number that is no number or lies outside 0 to the
    // largest action number: the cell keeps its value.
    void OnEndEditCell(int nRow, int nCol, CString str) override;

    CLKData* data = nullptr;
    CStringArray wahl;

    static constexpr int kMaxLastfaelle = 256;
  };

  explicit CLKDlg(CWnd* pParent = nullptr);
  ~CLKDlg() override;
  CLKDlg(const CLKDlg&) = delete;
  CLKDlg& operator=(const CLKDlg&) = delete;

  BOOL OnInitDialog() override;

  int gammaSupCheck = 0;
  CLKEinwGrid einwGrid;
  CLKData* data = nullptr;
  CLKData* backup = nullptr;
  bool kombiErzeugt = false;
  bool kombiVorgegeben = false;
  int gammaInfCheck = 1;
  CString hoeheText = " ";

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnRegelnAnsehen();
  afx_msg void OnRegelnErzeugen();
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  DECLARE_MESSAGE_MAP()

 private:
  // The switches and the height into the data.
  void StoreOptions();
  // The combinations dialog on the data, unless the generation failed.
  void ShowCombinations();
};

// The load combinations generated for a position. Read-only unless the
// data lets the user edit them; then rows can be changed, deleted and
// copied, and cancel puts the combinations back as they were.
#pragma once

#include "LKData.h"
#include "ZUXGridCtrl.h"
#include "afxwin.h"

constexpr UINT IDD_LKRESULTDLG = 511;
constexpr int IDC_LK_RESULTGRID = 11057;

class CLKResultDlg : public CDialog {
 public:
  class CLKResultGrid : public CZUXGridCtrl {
   public:
    void SetupGrid() override;
    void OnCellChanged(int nRow, int nCol, int nType) override;
    void InitRow(int nRow) override;
    void OnMenuCommand(int nRow, int nCol, UINT nID) override;
    virtual BOOL ExchangeData(BOOL bSave);
    virtual void UpdateGrid() {}
    // The context menu of the rows: delete and copy.
    void SetupMenu();

    CLKData* data = nullptr;

    static constexpr UINT kDeleteCommand = 1;
    static constexpr UINT kCopyCommand = 2;

   private:
    bool Editable() const { return data != nullptr && data->kombiEditierbar; }
    // The position in the data's combinations of the row's combination:
    // the rows above it with a kind come first; -1 when the row has none.
    int CombinationOfRow(int nRow);
  };

  explicit CLKResultDlg(CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;

  CLKResultGrid resultGrid;
  CLKData* data = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  // The combinations as the dialog found them; cancel puts them back.
  CArray<CLKData::LK_ResultType, const CLKData::LK_ResultType&> m_opened;
};

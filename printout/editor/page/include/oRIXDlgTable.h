// The table dialog: the rows of a new or marked table, shown as a column
// sketch in which the user picks a column, drags a border and deletes or
// inserts columns; the counts and the total width change through buttons.
#pragma once

#include "OleRichEditCtrl.h"
#include "Vistrel.h"
#include "afxwin.h"

constexpr UINT IDD_ORIXGRIDDLG = 11503;

namespace orixgrid {
constexpr int kPreview = 11522;
constexpr int kWidthText = 1016;
constexpr int kNewWidth = 1017;
constexpr int kWidthMode = 1018;
constexpr int kChangeWidth = 1019;
constexpr int kChangeCounts = 1021;
constexpr int kHelp = 1022;
constexpr int kColumns = 11549;
constexpr int kRows = 11550;
constexpr int kSaveTemplate = 11555;
constexpr int kLoadTemplate = 11556;
// Twips of a length in cm: half a twip added, then cut towards zero, as in
// the dialog's other cm-to-twips steps (so a drag to the left may move one
// twip less than the same drag to the right).
int CmToTwips(double cm);
// The most rows a table may be given at once. The editor lays out every
// row of its text, so a mistyped count (100000 for 100) would freeze it for
// minutes; this many rows insert in well under a second (bench/editor_table).
constexpr int kMostRows = 5000;
// The most rows the table may be given: kMostRows, or fewer when one text
// would not hold that many blank copies of the last row; never fewer than
// the rows the table has.
int MaxRowCount(const COleRichEditCtrl::CRtfTableRowArray& rows);
// The most columns the dialog gives a table.
constexpr int kMostColumns = 63;
// kMostColumns, or the first row's columns where a table has more already.
int MaxColumnCount(const COleRichEditCtrl::CRtfTableRowArray& rows);
// The rows written back into the table's RTF: new rows (start -1) go before
// the first "\par}" of a new table, or before the last "}" of a changed
// selection; old rows are replaced, or removed when marked deleted.
CString ApplyRows(const CString& rtf, const COleRichEditCtrl::CRtfTableRowArray& rows, BOOL bNewTable);
}  // namespace orixgrid

class CoRIXGridDlg : public CDialog {
 public:
  explicit CoRIXGridDlg(CWnd* pParent = nullptr);
  ~CoRIXGridDlg() override;

  COleRichEditCtrl::CRtfTableRowArray rows;
  CString widthText;
  double newWidthCm = 16.0;
  int widthMode = 0;
  int columnCount = 0;
  int rowCount = 0;
  CVistrel2D preview;
  int selectedItem = 0;

  // The preview control's events.
  void OnDragMove(double dx, double dy);
  void OnItemClick(long nId, double x, double y, BOOL bShift, BOOL bCtrl);
  void OnMenuCommand(long nCommand);
  // The two buttons "Jetzt ändern" and "Gesamtbreite jetzt ändern".
  void ChangeCounts();
  void ChangeTotalWidth();
  void DrawSketch();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void Highlight(int id);
  // The chosen template path; empty when the user cancels.
  CString ChooseTemplate(BOOL bOpen);
  void LoadTemplate();
  void SaveTemplate();
  DECLARE_EVENTSINK_MAP()
};

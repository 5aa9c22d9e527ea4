/*
 * Edits tables of the rich text as rows of cell edges, measured in twips from the left.
 * ParseRtfTables splits the RTF into rows, the dialog changes those rows and redraws its sketch
 * from them, and after OK ApplyRows writes them into the text, which goes back to the editor. A
 * row's start and end are offsets into the parsed text, and a negative start marks a row added in
 * the dialog, so ApplyRows needs the very string that was parsed. The first row stands for the
 * whole table in the sketch, the column count and the total width.
 */
#include "oRIXDlgTable.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>
#include <string>

#include "ProgramDirs.h"
#include "RtfBlockBuffer.h"
#include "TreloManager.h"
#include "afxdlgs.h"
#include "VAVIR.h"
#include "kesupath.h"
#include "oRIXSubData.h"
#include "oRIXSubDlg.h"

namespace {

CString Tr(const char* text) { return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_oRIX", "GridDlg", text)); }
CString TrPage(const char* text) { return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_oRIX", "SubDlg", text)); }

// An inch has 1440 twips and 2.54 cm, so 567 twips are about 1 cm.
double TwipsToCm(int twips) { return twips / 1440.0 * 2.54; }

// Edges the sketch and the commands may index: a row read from damaged
// text may count more cells than it has edges.
int EdgeCount(const COleRichEditCtrl::CRtfTableRow& row) {
  const int edges = static_cast<int>(row.cellRight.GetSize());
  // A count of 5 with only 3 edges gives 3, so an index below the result is valid in cellRight.
  return row.cellCount < edges ? row.cellCount : edges;
}

// These are the untranslated texts; ChangeTotalWidth passes the chosen one through Tr when it
// shows it.
constexpr const char* kFirstTooNarrow = "Die erste Spalte ist zu schmal für die gewünschte Änderung";
constexpr const char* kLastTooNarrow = "Die letzte Spalte ist zu schmal für die gewünschte Änderung";

}  // namespace

namespace orixgrid {

// The added half rounds a positive width to the nearest twip: 1 cm is 566.93 twips and gives 567.
int CmToTwips(double cm) { return static_cast<int>(cm / 2.54 * 1440.0 + 0.5); }

int MaxRowCount(const COleRichEditCtrl::CRtfTableRowArray& rows) {
  if (rows.GetSize() == 0) return kMostRows;
  // Every row beyond the last is a copy of it with blank cells; the table's
  // text is one string, whose length is an int.
  COleRichEditCtrl::CRtfTableRow added = rows[rows.GetSize() - 1];
  for (INT_PTR i = 0; i < added.cellTexts.GetSize(); ++i) added.cellTexts[i] = " ";
  CString text;
  added.Format(text);
  // A blank row of 500 characters allows 4294967 rows, or kMostRows if that is less. The inner max
  // keeps an empty row text from dividing by zero.
  const int most = std::min(kMostRows, INT_MAX / std::max(text.GetLength(), 1));
  // A table that is longer already keeps its rows: the bound only stops
  // rows from being added beyond it.
  return std::max(most, static_cast<int>(std::min<INT_PTR>(rows.GetSize(), INT_MAX)));
}

int MaxColumnCount(const COleRichEditCtrl::CRtfTableRowArray& rows) {
  // The dialog's column count is the first row's; a wider table keeps its
  // columns.
  return rows.GetSize() == 0 ? kMostColumns : std::max(kMostColumns, EdgeCount(rows[0]));
}

// Writes the rows into the RTF they were parsed from: a changed row replaces its old text, a
// deleted one is cut out and a new one is inserted at the mark. bNewTable chooses the mark, the
// first "\\par}" for a table just built and the last "}" for a marked selection.
CString ApplyRows(const CString& rtf, const COleRichEditCtrl::CRtfTableRowArray& rows, BOOL bNewTable) {
  std::string text(rtf.GetString());
  // Each new row goes before the first "\par}" (or the last "}") of the text
  // as it is then, so after the new rows met before it. A run of new rows is
  // gathered in that order and inserted at once: row by row, a long table
  // cost a search and a move of the text per row.
  std::string pending;
  auto insertPending = [&] {
    if (pending.empty()) return;
    std::string::size_type at = bNewTable ? text.find("\\par}") : text.rfind('}');
    // Without a mark the rows go to the end of the text.
    if (at == std::string::npos) at = text.size();
    text.insert(at, pending);
    pending.clear();
  };
  // Runs from the last row to the first: replacing a row moves only the text behind it, so the
  // offsets of the rows still to come stay valid.
  for (INT_PTR i = rows.GetSize() - 1; i >= 0; --i) {
    const COleRichEditCtrl::CRtfTableRow& row = rows[i];
    CString formatted;
    row.Format(formatted);
    if (row.start < 0) {
      if (row.deleted) continue;  // a new row dropped again never reaches the text
      // A row that holds the mark itself would move it: the rows before it
      // look for the mark anew.
      if (bNewTable && formatted.Find("\\par}") >= 0) {
        insertPending();
        pending = formatted.GetString();
        insertPending();
        continue;
      }
      pending += formatted.GetString();
      continue;
    }
    // The rows gathered so far go in first, so their mark is looked for before this row changes
    // the text.
    insertPending();
    const auto start = static_cast<std::string::size_type>(row.start);
    // A start behind the end of the text, or a reversed range, leaves the text as it is.
    if (start > text.size() || row.end < row.start) continue;
    // An end beyond the text is cut back: 90 to 120 in a text of 100 characters erases 10.
    const std::string::size_type length = std::min<std::string::size_type>(row.end - row.start, text.size() - start);
    text.erase(start, length);
    if (!row.deleted) text.insert(start, formatted.GetString());
  }
  insertPending();
  return CString(text.c_str());
}

}  // namespace orixgrid

// The preview control reports through events. A click sets selectedItem, and the drag and menu
// handlers then act on that item.
BEGIN_EVENTSINK_MAP(CoRIXGridDlg, CDialog)
ON_EVENT(CoRIXGridDlg, orixgrid::kPreview, 2, CoRIXGridDlg::OnDragMove, VTS_R8 VTS_R8)
ON_EVENT(CoRIXGridDlg, orixgrid::kPreview, 3, CoRIXGridDlg::OnItemClick, VTS_I4 VTS_R8 VTS_R8 VTS_BOOL VTS_BOOL)
ON_EVENT(CoRIXGridDlg, orixgrid::kPreview, 7, CoRIXGridDlg::OnMenuCommand, VTS_I4)
END_EVENTSINK_MAP()

CoRIXGridDlg::CoRIXGridDlg(CWnd* pParent) : CDialog(IDD_ORIXGRIDDLG, pParent) {}

CoRIXGridDlg::~CoRIXGridDlg() = default;

void CoRIXGridDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, orixgrid::kPreview, preview);
  DDX_Text(pDX, orixgrid::kWidthText, widthText);
  DDX_Text(pDX, orixgrid::kNewWidth, newWidthCm);
  DDX_CBIndex(pDX, orixgrid::kWidthMode, widthMode);
  DDX_Text(pDX, orixgrid::kColumns, columnCount);
  // A DDV check belongs directly behind the DDX call of its field, because a failure sets the
  // focus to the control exchanged last. The limit depends on the rows, so they are filled before
  // the dialog opens.
  DDV_MinMaxInt(pDX, columnCount, 0, orixgrid::MaxColumnCount(rows));
  DDX_Text(pDX, orixgrid::kRows, rowCount);
  DDV_MinMaxInt(pDX, rowCount, 0, orixgrid::MaxRowCount(rows));
}

BOOL CoRIXGridDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_oRIX", "GridDlg", m_hWnd);
  if (const HWND combo = ::GetDlgItem(m_hWnd, orixgrid::kWidthMode)) {
    for (const char* mode : {"Alle gleichmäßig", "Erste Spalte ändern", "Letzte Spalte ändern"}) {
      ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Tr(mode).GetString()));
    }
  }
  // The base class exchanged the data while the combo box was still empty; only now can widthMode
  // select an entry.
  UpdateData(FALSE);
  selectedItem = 0;
  preview.SetEditMode(TRUE);
  DrawSketch();
  preview.SetZoomWindow(0, 0, 0, 0);
  return TRUE;
}

BOOL CoRIXGridDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case orixgrid::kChangeCounts:
        ChangeCounts();
        return TRUE;
      case orixgrid::kChangeWidth:
        ChangeTotalWidth();
        return TRUE;
      case orixgrid::kLoadTemplate:
        LoadTemplate();
        return TRUE;
      case orixgrid::kSaveTemplate:
        SaveTemplate();
        return TRUE;
      case orixgrid::kHelp:
        ShellOpenInProgramDir("vq-orix.chm");
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Redraws the table from the rows and brings the counts and the width text into line with them.
// Items are numbered from the column count n: 1 to n are the columns, n+1 to 2n-1 the inner edges,
// 2n to 2n+3 the frame and 2n+4 the grey grid. With three columns, 4 and 5 are the edges that can
// be dragged. OnDragMove, OnMenuCommand and Highlight decode these numbers, so a change here has
// to be made there too.
void CoRIXGridDlg::DrawSketch() {
  const bool shown = ::IsWindow(m_hWnd) != FALSE;
  if (!::IsWindow(preview.GetSafeHwnd())) return;
  preview.Clear();
  if (rows.GetSize() == 0) {
    preview.Refresh();
    return;
  }
  // Fetches what the user has typed, such as the new width, since the UpdateData(FALSE) at the end
  // writes every field.
  if (shown) UpdateData(TRUE);
  // Counts the rows before the first deleted one. ChangeCounts flags rows only at the end of the
  // table, so these are the rows that remain.
  int r = 0;
  while (r < rows.GetSize() && !rows[r].deleted) ++r;
  const COleRichEditCtrl::CRtfTableRow& first = rows[0];
  const int n = EdgeCount(first);
  // x(0) is the left border and x(k) the right edge of column k, in cm.
  auto x = [&](int k) { return k == 0 ? 0.0 : TwipsToCm(first.cellRight[k - 1]); };
  // Each row is drawn 0.5 cm high. Handles and dimensions scale with the table: a width of 16 cm
  // gives u = 2 and c = 0.2.
  const double W = x(n), H = r * 0.5, u = W * 0.125, c = u * 0.1;

  preview.SetItemId(2 * n + 4, 0);
  preview.SetPen(0xC0C0C0, 3, 0, FALSE);
  for (int i = 1; i < r; ++i) preview.DrawLine(0, i * 0.5, W, i * 0.5);
  for (int k = 1; k < n; ++k) preview.DrawLine(x(k), 0, x(k), H);

  preview.SetPen(0, 0, 0, FALSE);
  preview.SetItemId(2 * n, 0);
  preview.DrawLine(0, 0, 0, H);
  preview.SetItemId(2 * n + 1, 0);
  preview.DrawLine(W, 0, W, H);
  preview.SetItemId(2 * n + 2, 0);
  preview.DrawLine(0, H, W, H);
  preview.SetItemId(2 * n + 3, 0);
  preview.DrawLine(0, 0, W, 0);

  // The mark below a column and the rectangle over it share the column's number k.
  for (int k = 1; k <= n; ++k) {
    const double m = (x(k - 1) + x(k)) / 2;
    preview.SetItemId(k, 0);
    preview.SetPen(0, 0, 3, FALSE);
    preview.DrawLine(m, H, m, H + 0.3 * u);
    preview.DrawArc(m, H + 0.4 * u, m + c, H + 0.4 * u, m + c, H + 0.4 * u);
    preview.SetPen(0, 4, 3, FALSE);
    preview.DrawRectangle(x(k - 1), 0, x(k), H);
  }
  // Each inner edge gets a double arrow above the table, under the number that OnDragMove turns
  // back into an edge index.
  for (int f = 1; f < n; ++f) {
    const double xf = x(f);
    preview.SetItemId(n + f, 3);
    preview.SetPen(0, 0, 0, FALSE);
    preview.DrawLine(xf, 0, xf, -0.5 * u);
    preview.DrawLine(xf - c, -0.4 * u, xf + c, -0.4 * u);
    preview.DrawLine(xf - c, -0.4 * u, xf - 0.05 * u, -0.45 * u);
    preview.DrawLine(xf - c, -0.4 * u, xf - 0.05 * u, -0.35 * u);
    preview.DrawLine(xf + c, -0.4 * u, xf + 0.05 * u, -0.45 * u);
    preview.DrawLine(xf + c, -0.4 * u, xf + 0.05 * u, -0.35 * u);
  }
  // The dimensions carry the number 0, which the drag and menu handlers treat as neither edge nor
  // column.
  preview.SetItemId(0, 0);
  preview.ZoomExtents();
  preview.SetPen(0, 0, 0, FALSE);
  for (int k = 1; k <= n; ++k) {
    preview.DrawDimension(x(k - 1), -u, x(k), -u, 0, -1.0, 0.2 * u, c, "", 2, FALSE, 0);
  }
  preview.DrawDimension(0, -u - 0.5, W, -u - 0.5, 0, -1.0, 0.2 * u, c, "", 2, FALSE, 0);

  widthText.Format(Tr("Aktuell: %.1lf cm ändern auf:").GetString(), W);
  // The counts are taken from the rows, so a number typed but not yet applied gives way to the
  // table's own.
  rowCount = r;
  columnCount = n;
  if (shown) UpdateData(FALSE);
  preview.Refresh();
}

// Marks the selected item and, for a column, offers the menu. It has to follow DrawSketch, which
// clears the preview.
void CoRIXGridDlg::Highlight(int id) {
  if (!::IsWindow(preview.GetSafeHwnd()) || rows.GetSize() == 0) return;
  preview.SetItemStyle(id, 0x4040C0, 1, 1);
  const int n = EdgeCount(rows[0]);
  if (id >= 1 && id <= n) {
    // Column 3 gets the commands 1003, 2003 and 3003. OnMenuCommand reads only the action from the
    // range and takes the column from selectedItem.
    preview.AddMenuItem(Tr("Spalte löschen"), id + 1000, TRUE, FALSE);
    preview.AddMenuItem(Tr("Spalte einfügen LINKS"), id + 2000, TRUE, FALSE);
    preview.AddMenuItem(Tr("Spalte einfügen RECHTS"), id + 3000, TRUE, FALSE);
  }
}

void CoRIXGridDlg::OnItemClick(long nId, double, double, BOOL, BOOL) {
  selectedItem = static_cast<int>(nId);
  DrawSketch();
  Highlight(selectedItem);
}

void CoRIXGridDlg::OnDragMove(double dx, double) {
  if (rows.GetSize() == 0) return;
  const CArray<int, int>& e = rows[0].cellRight;
  const int n = EdgeCount(rows[0]);
  // Only inner edges can be dragged; a table with one column has none.
  if (selectedItem <= n || selectedItem >= 2 * n) return;
  // With three columns, item 5 gives index 1, the edge between the second and the third column.
  const int b = selectedItem - n - 1;
  const int d = orixgrid::CmToTwips(dx);
  // An edge may reach its neighbour but not pass it; a step that would do so is dropped whole.
  if (b == 0 && e[0] + d < 0) return;
  if (b > 0 && e[b] + d < e[b - 1]) return;
  if (e[b + 1] < e[b] + d) return;
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
    // Every row that has this edge moves by the same distance, so rows with differing edges keep
    // their offset to each other.
    if (rows[i].cellRight.GetSize() > b) rows[i].cellRight[b] += d;
  }
  DrawSketch();
  Highlight(selectedItem);
}

// Deletes the selected column, or splits it in two to insert one, in every row that reaches that
// far. Edges, texts and cellCount change together, as they describe the same cells.
void CoRIXGridDlg::OnMenuCommand(long nCommand) {
  if (rows.GetSize() == 0) return;
  const int s = selectedItem;
  if (s < 1 || s > EdgeCount(rows[0])) return;
  const bool remove = nCommand >= 1001 && nCommand <= 1999;
  const bool left = nCommand >= 2001 && nCommand <= 2999;
  const bool right = nCommand >= 3001 && nCommand <= 3999;
  if (!remove && !left && !right) return;
  // A row without a cell would be no table row any more.
  if (remove && EdgeCount(rows[0]) < 2) return;
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
    COleRichEditCtrl::CRtfTableRow& row = rows[i];
    // A row with fewer cells than the selected column stays as it is.
    if (EdgeCount(row) < s) continue;
    CArray<int, int>& e = row.cellRight;
    while (row.cellTexts.GetSize() < e.GetSize()) row.cellTexts.Add(" ");
    if (remove) {
      // Removing an edge gives the space to the column on the right: from 1000, 2000, 3000,
      // deleting column 2 leaves 1000, 3000. Deleting the last column makes the table narrower
      // instead.
      e.RemoveAt(s - 1);
      row.cellTexts.RemoveAt(s - 1);
      --row.cellCount;
      continue;
    }
    // The new column takes half of the selected one, so the table keeps its width. Splitting
    // column 2 of 1000, 2000, 3000 gives 1000, 1500, 2000, 3000 for both directions; only the
    // place of the empty text differs.
    const int w = s == 1 ? e[0] : e[s - 1] - e[s - 2];
    if (left) {
      e.InsertAt(s - 1, e[s - 1] - w / 2);
      row.cellTexts.InsertAt(s - 1, " ");
    } else {
      const int old = e[s - 1];
      e.InsertAt(s, old);
      e[s - 1] = old - w / 2;
      row.cellTexts.InsertAt(s, "");
    }
    ++row.cellCount;
  }
  DrawSketch();
}

// Applies the typed row and column counts; a 0 leaves that count unchanged. The dialog is only
// redrawn, the RTF is not touched before OK.
void CoRIXGridDlg::ChangeCounts() {
  if (!UpdateData(TRUE) || rows.GetSize() == 0) return;
  if (rowCount != 0) {
    COleRichEditCtrl::CRtfTableRow last = rows[rows.GetSize() - 1];
    for (INT_PTR i = 0; i < last.cellTexts.GetSize(); ++i) last.cellTexts[i] = " ";
    // A negative start tells ApplyRows that the row has no text of its own to replace.
    last.start = -1;
    last.end = -1;
    while (rows.GetSize() < rowCount) rows.Add(last);
    // Surplus rows are flagged and not removed: ApplyRows still needs their offsets to cut out
    // their text, and a higher count brings them back.
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) rows[i].deleted = i < rowCount ? FALSE : TRUE;
  }
  const int d = static_cast<int>(rows[0].cellRight.GetSize());
  if (columnCount == 0 || columnCount == d) {
    DrawSketch();
    return;
  }
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
    COleRichEditCtrl::CRtfTableRow& row = rows[i];
    const int own = static_cast<int>(row.cellRight.GetSize());
    const int base = own > 0 ? row.cellRight[own - 1] : 0;
    row.cellCount = columnCount;
    // Brings the texts to the same length as the edges before both are cut or extended.
    row.cellTexts.SetSize(own);
    if (columnCount < own) {
      row.cellRight.SetSize(columnCount);
      row.cellTexts.SetSize(columnCount);
      continue;
    }
    for (int j = own; j < columnCount; ++j) {
      // New columns are 1 cm wide. With the last edge at 2000 they end at 2567 and 3134; each is
      // computed from that edge, so rounding does not add up.
      row.cellRight.Add(base + static_cast<int>((j - own + 1) / 2.54 * 1440 + 0.5));
      row.cellTexts.Add(" ");
    }
  }
  DrawSketch();
}

// Brings the first row to the typed width and applies the same change to the others. Mode 0 scales
// all columns, mode 1 alters the first column and any other mode the last.
void CoRIXGridDlg::ChangeTotalWidth() {
  if (!UpdateData(TRUE) || rows.GetSize() == 0) return;
  const int E = orixgrid::CmToTwips(newWidthCm);
  // A width of 0.1 cm or less changes nothing.
  if (newWidthCm <= 0.1 || TwipsToCm(E) <= 0.1) {
    DrawSketch();
    return;
  }
  const int firstEdges = static_cast<int>(rows[0].cellRight.GetSize());
  if (firstEdges == 0) return;
  const int h = rows[0].cellRight[firstEdges - 1];
  const int d = E - h;
  // Every row is checked before any changes: a refusal leaves the table
  // as it was instead of half changed.
  const char* refusal = nullptr;
  for (INT_PTR i = 0; i < rows.GetSize() && refusal == nullptr; ++i) {
    const CArray<int, int>& e = rows[i].cellRight;
    const INT_PTR count = e.GetSize();
    if (count == 0) continue;
    // h is the divisor when the edges are scaled below, so it has to be positive.
    if (widthMode == 0 && h <= 0) refusal = kFirstTooNarrow;
    // The altered column has to keep at least 50 twips, a little under 1 mm.
    if (widthMode == 1 && e[0] + d < 50) refusal = kFirstTooNarrow;
    if (widthMode == 2 && (count < 2 || e[count - 1] + d - e[count - 2] < 50)) refusal = kLastTooNarrow;
  }
  if (refusal != nullptr) {
    AfxMessageBox(Tr(refusal), MB_OK);
    return;
  }
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
    CArray<int, int>& e = rows[i].cellRight;
    const INT_PTR count = e.GetSize();
    if (count == 0) continue;
    if (widthMode == 0) {
      // From a width of 4000 to 6000, the edges 1000, 2000, 4000 become 1500, 3000, 6000. The
      // product is formed as a double because it could exceed an int.
      for (INT_PTR k = 0; k < count; ++k) e[k] = static_cast<int>(static_cast<double>(e[k]) * E / h);
    } else if (widthMode == 1) {
      // Moving all edges by the same amount changes only the first column's width: with d = 200,
      // 1000 and 2000 become 1200 and 2200.
      for (INT_PTR k = 0; k < count; ++k) e[k] += d;
    } else {
      e[count - 1] += d;
    }
  }
  DrawSketch();
}

// Returns the chosen path, or an empty string on cancel, which both callers take as a reason to
// stop.
CString CoRIXGridDlg::ChooseTemplate(BOOL bOpen) {
  CCurrentDirKeeper keeper;
  const CString folder = GetCommonDataDir() + "\\vorlagen\\Tabellenvorlagen\\";
  CFileDialog dialog(bOpen, "*.ttp", nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                     Tr("VQ-oRIX Tabellenvorlagen|*.ttp||"), this);
  // Only the pointer is stored, so folder has to outlive DoModal.
  dialog.m_ofn.lpstrInitialDir = folder.GetString();
  if (dialog.DoModal() != IDOK) return CString();
  return dialog.GetPathName();
}

// Takes the column widths of a template over into every row. Until its table element has been
// found, a cancel or failure leaves the rows as they are.
void CoRIXGridDlg::LoadTemplate() {
  const CString path = ChooseTemplate(TRUE);
  if (path.IsEmpty()) return;
  const int doc = VAVIR_OpenDoc(path);
  if (doc == 0) return;
  const int root = VAVIR_GetRootElement(doc);
  const int table = root != 0 ? VAVIR_FindFirstChild(root, "table") : 0;
  if (table == 0) {
    VAVIR_CloseDoc(doc);
    return;
  }
  CoRIXSubData::CTableProp prop;
  // The element belongs to the open document, so it is read before the document is closed.
  prop.Read(table);
  VAVIR_CloseDoc(doc);
  rowCount = prop.nRow;
  columnCount = prop.nCol;
  const INT_PTR widths = prop.colWidth.GetSize();
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
    COleRichEditCtrl::CRtfTableRow& row = rows[i];
    row.cellRight.SetSize(widths);
    row.cellTexts.SetSize(widths);
    row.cellCount = columnCount;
    // The template holds widths, the rows hold edges: 1000, 500, 700 become 1000, 1500, 2200.
    int sum = 0;
    for (INT_PTR k = 0; k < widths; ++k) {
      sum += prop.colWidth[k];
      row.cellRight[k] = sum;
      // Texts of columns that remain are kept; empty cells get a blank.
      if (row.cellTexts[k].IsEmpty()) row.cellTexts[k] = " ";
    }
  }
  UpdateData(FALSE);
  DrawSketch();
}

void CoRIXGridDlg::SaveTemplate() {
  if (!UpdateData(TRUE) || rows.GetSize() == 0) return;
  const CArray<int, int>& e = rows[0].cellRight;
  CoRIXSubData::CTableProp prop;
  // The typed count may exceed the edges that exist, so the smaller number is used for reading
  // them.
  const int columns = columnCount < e.GetSize() ? columnCount : static_cast<int>(e.GetSize());
  prop.nWidth = columns > 0 ? e[columns - 1] : 0;
  prop.nRow = rowCount;
  prop.nCol = columns;
  prop.colWidth.SetSize(columns);
  // The reverse of LoadTemplate: the edges 1000, 1500, 2200 are stored as 1000, 500, 700.
  for (int k = 0; k < columns; ++k) prop.colWidth[k] = k == 0 ? e[0] : e[k] - e[k - 1];
  prop.defaultText.RemoveAll();
  const CString path = ChooseTemplate(FALSE);
  if (path.IsEmpty()) return;
  // With an error code, exists does not throw; if the check fails it yields false and no question
  // is asked.
  std::error_code error;
  if (std::filesystem::exists(KesuToNativePath(path), error) &&
      AfxMessageBox(Tr("Die angegebene Datei existiert bereits. Überschreiben?"), MB_YESNO) != IDYES) {
    return;
  }
  const int doc = VAVIR_CreateDoc(path);
  const int table = VAVIR_AddChildElement(VAVIR_GetRootElement(doc), "table");
  prop.Write(table);
  VAVIR_SaveDoc(doc);
  VAVIR_CloseDoc(doc);
}

// ---------------------------------------------------------------------------
// The page's table commands

void CoRIXSubDlg::InsertNewTable() {
  if (pData == nullptr) return;
  CoRIXSubData::CTableProp& prop = pData->tableProp;
  CoRIXGridDlg dialog(this);
  dialog.columnCount = prop.nCol;
  dialog.rowCount = prop.nRow;
  CStringArray texts;
  CString rtf;
  // A new table is first built as RTF and then parsed, so the dialog and ApplyRows handle it just
  // like an existing one.
  COleRichEditCtrl::BuildRtfTable(prop.nRow, prop.nCol, prop.colWidth, texts, rtf);
  COleRichEditCtrl::ParseRtfTables(rtf, dialog.rows);
  if (dialog.DoModal() != IDOK) return;
  // The confirmed shape stays in the page's data, so the next new table starts from it.
  prop.nCol = dialog.columnCount;
  prop.nRow = dialog.rowCount;
  prop.colWidth.SetSize(dialog.columnCount);
  if (dialog.rows.GetSize() > 0) {
    const CArray<int, int>& e = dialog.rows[0].cellRight;
    for (int k = 0; k < dialog.columnCount && k < e.GetSize(); ++k) prop.colWidth[k] = k == 0 ? e[0] : e[k] - e[k - 1];
  }
  const CString result = orixgrid::ApplyRows(rtf, dialog.rows, TRUE);
  CRtfBlockBuffer buffer;
  // The extra character takes the terminating zero along.
  buffer.AppendCopy(result.GetString(), result.GetLength() + 1);
  editor.StreamIn(buffer, TRUE);
  editor.SetFocus();
}

// Reads the selection as RTF, lets the dialog change its table rows and streams the result back.
// Without a selection, without a table in it, or with a nested table, a message is shown and the
// editor's text stays unchanged.
void CoRIXSubDlg::ChangeMarkedTable() {
  long selStart = 0, selEnd = 0;
  editor.GetSel(selStart, selEnd);
  if (selStart == selEnd) {
    AfxMessageBox(TrPage("Bitte zunächst die zu ändernde Tabelle markieren."), MB_OK | MB_ICONINFORMATION);
    return;
  }
  CRtfBlockBuffer selection;
  editor.StreamOut(selection, TRUE);
  selection.Join();
  // Anything but a single block after Join counts as empty text; it then yields no rows and ends
  // in the request to mark a table.
  const CString text = selection.GetCount() == 1 ? CString(selection.GetBlock(0)) : CString();
  CoRIXGridDlg dialog(this);
  const int found = COleRichEditCtrl::ParseRtfTables(text, dialog.rows);
  // The rows form one flat list, which has no place for a table inside a cell.
  if (found < 0 || text.Find("\\nestcell") >= 0) {
    AfxMessageBox(TrPage("Verschachtelte Tabellen bitte in MS-WORD bearbeiten."), MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (dialog.rows.GetSize() == 0) {
    AfxMessageBox(TrPage("Bitte zunächst die zu ändernde Tabelle markieren."), MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (dialog.DoModal() != IDOK) return;
  const CString result = orixgrid::ApplyRows(text, dialog.rows, FALSE);
  CRtfBlockBuffer buffer;
  buffer.AppendCopy(result.GetString(), result.GetLength() + 1);
  editor.StreamIn(buffer, TRUE);
  editor.SetFocus();
}

// Two ids lead to each command. FALSE means that the id is not a table command or that the editor
// has no window; a command the user cancels still counts as handled.
BOOL CoRIXSubDlg::RunTableCommand(UINT id) {
  if (!::IsWindow(editor.GetSafeHwnd())) return FALSE;
  switch (id) {
    case 11541:
    case 311:
      InsertNewTable();
      return TRUE;
    case 11542:
    case 309:
      ChangeMarkedTable();
      return TRUE;
    default:
      return FALSE;
  }
}

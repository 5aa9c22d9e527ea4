#include "KesuBowaDlg.h"

#include "KesuSoilCells.h"
#include "TreloManager.h"

using kesusoil::SetColumnWeights;
using kesusoil::StoreNumber;

namespace {

constexpr const char* kContext = "KesuBowa";

CString Tr(LPCSTR text) { return kesusoil::Translate(kContext, text); }

// The rich titles of the unit weights (not translated).
constexpr const char* kGammaTitle = "\\symbol g";
constexpr const char* kGammaMoistTitle = "\\symbol g\\symbol0\\sub  feucht";

// The number a cell holds, evaluated through the position's parser.
double CellValue(CZUXGridCtrl& grid, int row, int col, CKesuData* data) {
  CDouble value = grid.GetCellDouble(row, col);
  if (data != nullptr) value.SetParser(&data->m_Parser);
  return value.GetValue();
}

}  // namespace

void kesusoil::FillDeltaRules(CChoiceList& rules) {
  static constexpr const char* kRules[9] = {"- phi", "- 2/3 phi", "- 1/2 phi", "- 1/3 phi", "0",
                                            "+ 1/3 phi", "+ 1/2 phi", "+ 2/3 phi", "+ phi"};
  rules.RemoveAll();
  for (int id = 0; id < 9; ++id) rules.Add(id, Tr(kRules[id]));
}

void kesusoil::ApplyDeltaRule(int rule, const CDouble& phi, CDouble& delta) {
  // δ = φ · numerator / denominator, so that -2/3 of 30 is exactly -20.
  static constexpr int kFraction[8][2] = {{-1, 1}, {-2, 3}, {-1, 2}, {-1, 3}, {0, 1}, {1, 3}, {1, 2}, {2, 3}};
  if (rule >= 0 && rule <= 7)
    delta.SetValue(phi.GetValue() * kFraction[rule][0] / kFraction[rule][1]);
  else if (rule == 8)
    StoreNumber(delta, phi);
}

// ---------------------------------------------------------------------------
// Valley side

void CKesuBowaGridTal::SetupGrid() {
  kesusoil::FillDeltaRules(m_Rules);
  InitGrid(2, 10, 1, 1);
  SetColumnWeights(*this, {0, 20, 5, 22, 20, 20, 20, 20, 20, 20});
  SetCenteredText(0, 1, Tr("Tiefe   "));
  SetCenteredText(0, 3, Tr("Bezeichnung"));
  SetRichTitleCell(0, 4, kGammaTitle);
  SetRichTitleCell(0, 5, kGammaMoistTitle);
  SetCenteredSymbolText(0, 6, "j", TRUE);
  SetCenteredSymbolText(0, 7, "d", TRUE);
  SetCenteredSymbolText(0, 8, "d", TRUE);
  SetCenteredText(0, 9, Tr("Kohäsion"));
  AdjustLayout();
}

void CKesuBowaGridTal::InitRow(int nRow) {
  if (nRow != 1) return;
  SetCellTypeFormat(1, 1, cellFormula, "%.3lf m");
  SetCellType(1, 2, cellText);
  SetCellType(1, 3, cellText);
  SetCellTypeFormat(1, 4, cellFormula, "%.1lf kN/m³");
  SetCellTypeFormat(1, 5, cellFormula, "%.1lf kN/m³");
  SetCellTypeFormat(1, 6, cellFormula, "%.1lf °");
  SetCellTypeFormat(1, 7, cellFormula, "%.1lf °");
  SetCellType(1, 8, cellComboList);
  SetCellTypeFormat(1, 9, cellFormula, "%.1lf kN/m²");
  m_Rules.FillGridCombo(this, 1, 8, -1);
}

void CKesuBowaGridTal::ExchangeData(BOOL bSave) {
  if (m_pData == nullptr) return;
  CKesuData::CBowaTalValues& t = m_pData->tal;
  CDouble* const numbers[] = {&t.tiefe_tal, &t.gamma_tal, &t.gamma_tal_feucht, &t.phi_tal, &t.delta_tal, &t.coh_tal};
  static constexpr int kNumberCols[] = {1, 4, 5, 6, 7, 9};
  if (bSave) {
    m_Rules.GetGridId(this, 1, 8, t.delta_phi_tal);
    bool changed = GetItemText(1, 2) != t.kurz || GetItemText(1, 3) != t.bez;
    for (int i = 0; i < 6; ++i) changed = changed || GetCellDouble(1, kNumberCols[i]) != *numbers[i];
    if (changed) {
      t.kurz = GetItemText(1, 2);
      t.bez = GetItemText(1, 3);
      for (int i = 0; i < 6; ++i) StoreNumber(*numbers[i], GetCellDouble(1, kNumberCols[i]));
      m_pData->RefreshSketches(0);
    }
  } else {
    for (int i = 0; i < 6; ++i) SetCellDouble(1, kNumberCols[i], *numbers[i]);
    SetCellText(1, 2, t.kurz);
    SetCellText(1, 3, t.bez);
    m_Rules.SetGridById(this, 1, 8, t.delta_phi_tal, " ");
  }
  SetColumnVisible(7, m_pData->in_grad == 1);
  SetColumnVisible(8, m_pData->in_grad == 0);
  Refresh();
}

void CKesuBowaGridTal::OnCellChanged(int, int, int) { Exchange(TRUE); }

int CKesuBowaGridTal::ItemCode(int, int nCol) { return nCol == 1 ? 11 : 0; }

void CKesuBowaGridTal::OnCellSelecting(int nRow, int nCol) {
  CZUXGridCtrlKesu::OnCellSelecting(nRow, nCol);
  kesusoil::HighlightItem(m_pData, ItemCode(nRow, nCol));
}

// ---------------------------------------------------------------------------
// Hill side

namespace {

// The value cells of a layer row that a new row starts at 0, and that tell
// an edited layer from the stored one.
constexpr int kLayerNumberCols[] = {1, 5, 6, 7, 8, 10, 11, 12};
constexpr int kRuleCol = 9;
constexpr int kDepthCol = 2;

CDouble* LayerNumber(CKesuData::CSoilLayer& layer, int col) {
  switch (col) {
    case 1: return &layer.sd;
    case 5: return &layer.gamma;
    case 6: return &layer.gamma_feucht;
    case 7: return &layer.phi;
    case 8: return &layer.delta;
    case 10: return &layer.coh;
    case 11: return &layer.wdu;
    case 12: return &layer.deltax;
    default: return nullptr;
  }
}

}  // namespace

void CKesuBowaGridBerg::SetupGrid() {
  kesusoil::FillDeltaRules(m_Rules);
  InitGrid(5, 13, 1, 1);
  SetColumnWeights(*this, {5, 20, 20, 5, 22, 20, 20, 20, 20, 20, 20, 20, 20});
  SetCenteredText(0, 1, Tr("Dicke"));
  SetCenteredText(0, 2, Tr("Summe"));
  SetCenteredText(0, 4, Tr("Bezeichnung"));
  SetRichTitleCell(0, 5, kGammaTitle);
  SetRichTitleCell(0, 6, kGammaMoistTitle);
  SetCenteredSymbolText(0, 7, "j", TRUE);
  SetCenteredSymbolText(0, 8, "d", TRUE);
  SetCenteredSymbolText(0, 9, "d", TRUE);
  SetCenteredText(0, 10, Tr("Kohäsion"));
  SetCenteredText(0, 11, Tr("Wanddicke"));
  SetCenteredText(0, 12, Tr("delta_x"));
  m_bClipboard = false;
  AdjustLayout();
}

void CKesuBowaGridBerg::InitRow(int nRow) {
  if (nRow < 1) return;
  SetCellType(nRow, 0, cellInt);
  SetCellTypeFormat(nRow, 1, cellFormula, "%.3lf m");
  SetCellTypeFormat(nRow, kDepthCol, cellDouble, "%.3lf m");
  SetCellType(nRow, 3, cellText);
  SetCellType(nRow, 4, cellText);
  SetCellTypeFormat(nRow, 5, cellFormula, "%.1lf kN/m³");
  SetCellTypeFormat(nRow, 6, cellFormula, "%.1lf kN/m³");
  SetCellTypeFormat(nRow, 7, cellFormula, "%.1lf °");
  SetCellTypeFormat(nRow, 8, cellFormula, "%.1lf °");
  SetCellType(nRow, kRuleCol, cellComboList);
  SetCellTypeFormat(nRow, 10, cellFormula, "%.1lf kN/m²");
  SetCellTypeFormat(nRow, 11, cellFormula, "%.1lf cm");
  SetCellTypeFormat(nRow, 12, cellFormula, "%.1lf cm");
  // A new row shows blank cells, and holds no number of a layer that stood
  // in it before (a row copied or duplicated from it would take that).
  for (int col : kLayerNumberCols) SetCellDouble(nRow, col, CDouble(0.0));
  SetCellValue(nRow, kDepthCol, 0.0);
  for (int col = 1; col <= 12; ++col) SetCellText(nRow, col, " ");
  AddRowMenuItems();
  AdjustLayout();
  m_Rules.FillGridCombo(this, nRow, kRuleCol, -1);
}

void CKesuBowaGridBerg::LinkLayer(CKesuData::CSoilLayer& layer) const {
  if (m_pData == nullptr) return;
  for (int col : kLayerNumberCols) LayerNumber(layer, col)->SetParser(&m_pData->m_Parser);
}

CKesuData::CSoilLayer CKesuBowaGridBerg::ReadRow(int nRow, const CKesuData::CSoilLayer& stored) {
  CKesuData::CSoilLayer layer = stored;
  for (int col : kLayerNumberCols) StoreNumber(*LayerNumber(layer, col), GetCellDouble(nRow, col));
  layer.kurz = GetItemText(nRow, 3);
  layer.bez = GetItemText(nRow, 4);
  m_Rules.GetGridId(this, nRow, kRuleCol, layer.delta_phi);
  return layer;
}

void CKesuBowaGridBerg::ExchangeData(BOOL bSave) {
  if (m_pData == nullptr || m_bExchanging) return;
  m_bExchanging = true;
  CArray<CKesuData::CSoilLayer, const CKesuData::CSoilLayer&>& layers = m_pData->schichten;
  if (bSave) {
    // Every row but the empty last one is a layer.
    CArray<CKesuData::CSoilLayer, const CKesuData::CSoilLayer&> rows;
    for (int row = 1; row <= GetRowCount() - 2; ++row) {
      CKesuData::CSoilLayer stored;
      if (row - 1 < layers.GetSize()) stored = layers[row - 1];
      LinkLayer(stored);
      CKesuData::CSoilLayer layer = ReadRow(row, stored);
      layer.nr = row;
      rows.Add(layer);
    }
    layers.Copy(rows);
  } else {
    const int n = static_cast<int>(layers.GetSize());
    SetGridRowCount(1);
    SetGridRowCount(n + 2);
    for (int k = 1; k <= n; ++k) {
      CKesuData::CSoilLayer& layer = layers[k - 1];
      InitRow(k);
      SetCellInt(k, 0, k);
      for (int col : kLayerNumberCols) SetCellDouble(k, col, *LayerNumber(layer, col));
      SetCellText(k, 3, layer.kurz);
      SetCellText(k, 4, layer.bez);
      m_Rules.SetGridById(this, k, kRuleCol, layer.delta_phi, " ");
    }
    InitRow(n + 1);
    SetCellText(n + 1, 0, "");
    UpdateDepths();
  }
  SetColumnVisible(8, m_pData->in_grad == 1);
  SetColumnVisible(kRuleCol, m_pData->in_grad == 0);
  const BOOL wall = m_pData->IsVariant("G1") || m_pData->IsVariant("G2");
  SetColumnVisible(11, wall);
  SetColumnVisible(12, wall);
  Refresh();
  m_bExchanging = false;
}

void CKesuBowaGridBerg::UpdateDepths() {
  double depth = 0.0;
  for (int row = 1; row <= GetRowCount() - 2; ++row) {
    depth += CellValue(*this, row, 1, m_pData);
    SetCellValue(row, kDepthCol, depth);
  }
}

bool CKesuBowaGridBerg::IsZeroEntry(int nRow, int nCol) {
  if (GetCellType(nRow, nCol) == cellFormula) return CellValue(*this, nRow, nCol, m_pData) == 0.0;
  CString text = GetItemText(nRow, nCol);
  text.Replace(',', '.');
  double value = 0.0;
  return !ScanFloating(text, "%lf", value) || value == 0.0;
}

void CKesuBowaGridBerg::OnCellChanged(int nRow, int nCol, int) {
  if (m_pData == nullptr) return;
  const int lastRow = GetRowCount() - 1;
  bool differed = false;
  if (nRow >= 1 && nRow < lastRow && nRow <= m_pData->schichten.GetSize() && !m_bExchanging) {
    CKesuData::CSoilLayer& layer = m_pData->schichten[nRow - 1];
    for (int col : kLayerNumberCols) differed = differed || GetCellDouble(nRow, col) != *LayerNumber(layer, col);
  }
  ExchangeData(TRUE);
  if (differed) {
    UpdateDepths();
    m_pData->RefreshSketches(0);
  }
  if (nRow != lastRow) return;
  // A value in the empty last row makes it a layer; 0 or a name does not.
  if (nCol != kRuleCol && IsZeroEntry(nRow, nCol)) {
    SetCellText(nRow, nCol, "");
    return;
  }
  SetDataRowCount(GetRowCount());
  AppendRow();
  HighlightRow(nRow);
  SetCellInt(nRow, 0, nRow);
  for (int col : kLayerNumberCols) {
    if (col == nCol) continue;
    EnableCell(nRow, col, TRUE);
    SetCellDouble(nRow, col, CDouble(0.0));
  }
  if (nCol != kRuleCol) m_Rules.SetGridById(this, nRow, kRuleCol, 0, " ");
  UpdateDepths();
  // A rule chosen from the list is followed by a reload of the grid from
  // the data, which would drop the new row: that layer is stored at once.
  if (nCol == kRuleCol) ExchangeData(TRUE);
}

int CKesuBowaGridBerg::ItemCode(int nRow, int) { return nRow >= 1 ? 0x1000 + (nRow - 1) : 0; }

void CKesuBowaGridBerg::OnCellSelecting(int nRow, int nCol) {
  CZUXGridCtrlKesu::OnCellSelecting(nRow, nCol);
  kesusoil::HighlightItem(m_pData, ItemCode(nRow, nCol));
  HighlightRow(nRow);
}

void CKesuBowaGridBerg::OnMenuCommand(int nRow, int nCol, UINT nID) {
  (void)nCol;
  if (m_pData == nullptr) return;
  // What the rows show is what the commands work on.
  ExchangeData(TRUE);
  CArray<CKesuData::CSoilLayer, const CKesuData::CSoilLayer&>& layers = m_pData->schichten;
  const int n = static_cast<int>(layers.GetSize());
  // Only rows that hold a layer are deleted; the empty last row is copied
  // as the empty layer it shows and takes pasted and empty layers at the end.
  const bool layerRow = nRow >= 1 && nRow <= n;
  const bool anyRow = nRow >= 1 && nRow <= n + 1;
  const int insertAt = nRow < 1 ? 0 : nRow - 1 > n ? n : nRow - 1;
  auto copy = [&]() {
    CKesuData::CSoilLayer stored;
    if (layerRow) {
      stored = layers[nRow - 1];
    } else {
      LinkLayer(stored);
    }
    m_Clipboard = ReadRow(nRow, stored);
    m_bClipboard = true;
  };
  auto paste = [&]() {
    if (!m_bClipboard) return;
    CKesuData::CSoilLayer layer = m_Clipboard;
    LinkLayer(layer);
    layers.InsertAt(insertAt, layer);
    ExchangeData(FALSE);
  };
  switch (nID) {
    case kDelete:
      if (layerRow) {
        DeleteRow(nRow);
        layers.RemoveAt(nRow - 1);
        GotoCell(nRow, kDepthCol);
        ExchangeData(FALSE);
      }
      break;
    case kCopy:
      if (anyRow) copy();
      break;
    case kPaste: paste(); break;
    case kDuplicate:
      if (anyRow) {
        copy();
        paste();
      }
      break;
    case kInsertEmpty: {
      CKesuData::CSoilLayer layer;
      LinkLayer(layer);
      layers.InsertAt(insertAt, layer);
      ExchangeData(FALSE);
      break;
    }
    default: break;
  }
  GotoCell(nRow, 1);
  UpdateDepths();
  m_pData->RefreshSketches(0);
}

// ---------------------------------------------------------------------------
// The page

IMPLEMENT_DYNAMIC(CKesuBowaDlg, CDlgBaseKesu)

BEGIN_MESSAGE_MAP(CKesuBowaDlg, CDlgBaseKesu)
ON_CBN_SELCHANGE(CKesuBowaDlg::IDC_DELTA_MODE, &CKesuBowaDlg::OnModeChanged)
END_MESSAGE_MAP()

CKesuBowaDlg::CKesuBowaDlg(CWnd* pParent) : CDlgBaseKesu(IDD, pParent) {}

CKesuBowaDlg::~CKesuBowaDlg() = default;

void CKesuBowaDlg::DoDataExchange(CDataExchange* pDX) {
  CDlgBaseKesu::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GRID_TAL, m_GridTal);
  DDX_Control(pDX, IDC_GRID_BERG, m_GridBerg);
  if (m_DeltaMode.m_pIdTarget == nullptr) return;
  m_DeltaMode.m_current = m_DeltaMode.GetIndexById(*m_DeltaMode.m_pIdTarget, -1);
  DDX_CBIndex(pDX, IDC_DELTA_MODE, m_DeltaMode.m_current);
}

BOOL CKesuBowaDlg::OnInitDialog() {
  CDlgBaseKesu::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_kesu", kContext, m_hWnd);
  BindGrid(&m_GridTal, m_pData);
  BindGrid(&m_GridBerg, m_pData);
  LinkGrids(2, &m_GridTal, &m_GridBerg);
  m_DeltaMode.RemoveAll();
  m_DeltaMode.Add(0, Tr("als Bruchteil von phi"));
  m_DeltaMode.Add(1, Tr("in Grad"));
  if (m_pData != nullptr) {
    m_DeltaMode.m_pIdTarget = &m_pData->in_grad;
    m_DeltaMode.m_current = m_DeltaMode.GetIndexById(m_pData->in_grad, -1);
  }
  m_DeltaMode.FillComboBox(GetDlgItem(IDC_DELTA_MODE), m_DeltaMode.m_current);
  return FALSE;
}

BOOL CKesuBowaDlg::ExchangeData(BOOL bSave) {
  if (m_pData == nullptr || !::IsWindow(m_hWnd)) return TRUE;
  BOOL ok = TRUE;
  if (bSave) {
    m_GridTal.ExchangeData(TRUE);
    m_GridBerg.ExchangeData(TRUE);
    ok = UpdateData(TRUE);
    // A stored mode that is neither entry shows none and is stored as -1,
    // the id of no entry, until the user picks one.
    m_DeltaMode.WriteBack();
    if (m_DeltaMode.m_current == 0) {
      CKesuData::CBowaTalValues& t = m_pData->tal;
      kesusoil::ApplyDeltaRule(t.delta_phi_tal, t.phi_tal, t.delta_tal);
      for (INT_PTR i = 0; i < m_pData->schichten.GetSize(); ++i) {
        CKesuData::CSoilLayer& layer = m_pData->schichten[i];
        kesusoil::ApplyDeltaRule(layer.delta_phi, layer.phi, layer.delta);
      }
    }
  } else {
    ok = UpdateData(FALSE);
    m_DeltaMode.WriteBack();
    m_GridTal.ExchangeData(FALSE);
    m_GridBerg.ExchangeData(FALSE);
  }
  return ok;
}

void CKesuBowaDlg::UpdateControlStates() {}

void CKesuBowaDlg::OnModeChanged() {
  ExchangeData(TRUE);
  ExchangeData(FALSE);
}

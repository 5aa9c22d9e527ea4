#include "CommonMate02Dlg.h"

#include "GridCellCombo.h"
#include "InPlaceEdit.h"
#include "MateHandler.h"
#include "NormNames.h"
#include "TreloManager.h"

IMPLEMENT_DYNAMIC(CCommonMate02Grid01, CCommonZUXGridCtrl)
IMPLEMENT_DYNAMIC(CCommonMate02Grid02, CCommonZUXGridCtrl)
IMPLEMENT_DYNAMIC(CCommonMate02Dlg, CDlgBase)

BEGIN_MESSAGE_MAP(CCommonMate02Grid01, CCommonZUXGridCtrl)
ON_CBN_SELCHANGE(IDC_INPLACE_CONTROL, &CCommonMate02Grid01::OnListSelChange)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CCommonMate02Grid02, CCommonZUXGridCtrl)
ON_CBN_SELCHANGE(IDC_INPLACE_CONTROL, &CCommonMate02Grid02::OnListSelChange)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CCommonMate02Dlg, CDlgBase)
ON_BN_CLICKED(CCommonMate02Dlg::IDC_EDITOR, &CCommonMate02Dlg::OnMaterialEditor)
END_MESSAGE_MAP()

namespace {

constexpr const char* kCatalogue = "ZUX Eingabe";
constexpr const char* kModule = "tragon_i_common";

CString DialogText(LPCSTR text) { return CString(TRELO_Translate(kCatalogue, kModule, "CommonMate02Dlg", text)); }
CString GridText(LPCSTR text) { return CString(TRELO_Translate(kCatalogue, kModule, "CommonMate02Grid", text)); }

// The catalogues' norm name of a norm code.
CString NormOf(int code) { return GetNormName(code, false); }

// Both catalogues open, also one that was closed since.
void OpenCatalogues() {
  g_MateHandler.EnableStandardDb(TRUE);
  g_MateHandler.EnableUserDb(TRUE);
}

// A list cell's choices: an empty list shows one blank entry.
void ShowableList(CStringArray& list) {
  if (list.GetSize() == 0) list.Add(" ");
}

// The list's first entry, the default for an empty name; with empty
// catalogues that is the blank the list shows.
CString FirstName(const CStringArray& list) { return list.GetSize() > 0 ? list[0] : CString(); }

// An entry that names no material: a gap of the catalogue's order.
bool IsGap(CString text) {
  text.Trim();
  return text.IsEmpty();
}

// The list's first entry that names a material; the first entry when none
// does.
CString FirstMaterial(const CStringArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (!IsGap(list[i])) return list[i];
  return FirstName(list);
}

CString ListText(CInPlaceList& list, int index) {
  CString text;
  if (index >= 0 && index < list.GetCount()) list.GetLBText(index, text);
  return text;
}

// The open list of the grid, or null.
CInPlaceList* OpenList(CZUXGridCtrl& grid) { return dynamic_cast<CInPlaceList*>(grid.GetDlgItem(IDC_INPLACE_CONTROL)); }

// The first entry from `from` on, in `step`'s direction, that names a
// material; -1 when there is none.
int MaterialFrom(CInPlaceList& list, int from, int step) {
  for (int i = from; i >= 0 && i < list.GetCount(); i += step)
    if (!IsGap(ListText(list, i))) return i;
  return -1;
}

// A name that is empty takes the list's first entry.
void DefaultName(CString& name, const CStringArray& list) {
  if (name.IsEmpty()) name = FirstName(list);
}

// The name a list cell hands over: its text, but never a gap while its list
// holds materials; then `name` (the last choice) stays, and where that is
// no material either the list's first material takes its place.
CString ChosenName(CZUXGridCtrl& grid, int row, int col, const CString& name) {
  const CString text = grid.GetComboText(row, col);
  if (!IsGap(text)) return text;
  CStringArray list;
  grid.GetComboItems(row, col, list);
  const CString material = FirstMaterial(list);
  if (IsGap(material)) return text;
  return IsGap(name) ? material : name;
}

void ListCell(CZUXGridCtrl& grid, int row, int col, const CStringArray& list, const CString& name) {
  grid.SetComboItems(row, col, list);
  grid.SetComboText(row, col, name);
}

void TitleCell(CZUXGridCtrl& grid, int row) {
  grid.SetCellAlignment(row, 0, 0);
  grid.SetCellReadOnly(row, 0, TRUE);
}

}  // namespace

// ---- the lists' gaps ---------------------------------------------------------

void CMaterialListGaps::Opened(CZUXGridCtrl& grid, int nRow, int nCol) {
  m_strKept = grid.GetItemText(nRow, nCol);
  CInPlaceList* list = OpenList(grid);
  const int current = list != nullptr ? list->GetCurSel() : -1;
  m_nKept = current >= 0 && !IsGap(ListText(*list, current)) ? current : -1;
}

void CMaterialListGaps::Moved(CZUXGridCtrl& grid) {
  CInPlaceList* list = OpenList(grid);
  if (list == nullptr) return;
  const int current = list->GetCurSel();
  if (current < 0) return;
  if (!IsGap(ListText(*list, current))) {
    m_nKept = current;
    return;
  }
  // On in the direction the selection went; at the list's end the nearest
  // material the other way (Home and End land on the first and the last).
  const int step = m_nKept >= 0 && current < m_nKept ? -1 : 1;
  int target = MaterialFrom(*list, current, step);
  if (target < 0) target = MaterialFrom(*list, current, -step);
  if (target < 0) target = m_nKept;
  list->SetCurSel(target);
  if (target >= 0) m_nKept = target;
}

BOOL CMaterialListGaps::Chosen(CZUXGridCtrl& grid, int nRow, int nCol, int nIndex, const CString& stored) {
  CInPlaceList* list = OpenList(grid);
  if (list != nullptr && (list->GetRow() != nRow || list->GetColumn() != nCol)) list = nullptr;
  const CString chosen = list != nullptr ? ListText(*list, nIndex) : grid.GetItemText(nRow, nCol);
  if (!IsGap(chosen)) {
    if (list != nullptr) m_nKept = nIndex;
    return TRUE;
  }
  if (list == nullptr) {
    grid.SetItemText(nRow, nCol, stored);
    return FALSE;
  }
  grid.SetItemText(nRow, nCol, m_nKept >= 0 ? ListText(*list, m_nKept) : m_strKept);
  list->SetCurSel(m_nKept);
  return FALSE;
}

// ---- concrete ----------------------------------------------------------------

void CCommonMate02Grid01::SetupGrid() { SetRowTitles("Fundament", "Wand"); }

void CCommonMate02Grid01::SetRowTitles(CString row1, CString row2) {
  InitGrid(3, 3, 1, 0);
  SetColumnWeight(0, 30);
  SetColumnWeight(1, 60);
  SetColumnWeight(2, 40);
  SetItemText(1, 0, row1);
  SetItemText(2, 0, row2);
  SetCenteredText(0, 1, GridText("Gruppe"));
  SetCenteredText(0, 2, GridText("Spezifikation"));
  AdjustLayout();
}

void CCommonMate02Grid01::InitRow(int nRow) {
  if (nRow < 1 || nRow > 2) return;
  SetCellType(nRow, 1, cellComboList);
  SetCellType(nRow, 2, cellComboList);
  TitleCell(*this, nRow);
  if (m_pNames == nullptr) return;
  CString& group = m_pNames[(nRow - 1) * 2];
  CString& object = m_pNames[(nRow - 1) * 2 + 1];
  const CString norm = NormOf(m_nNorm);
  OpenCatalogues();
  CStringArray groups;
  g_MateHandler.GetSubcategoryList("Beton", groups);
  ShowableList(groups);
  DefaultName(group, groups);
  ListCell(*this, nRow, 1, groups, group);
  CStringArray objects;
  g_MateHandler.GetObjectList("Beton", group, norm, objects);
  ShowableList(objects);
  DefaultName(object, objects);
  ListCell(*this, nRow, 2, objects, object);
  AdjustLayout();
}

void CCommonMate02Grid01::OnComboSelChanged(int nRow, int nCol, int nIndex) {
  if (nRow < 1 || nRow > 2 || nCol < 1 || nCol > 2) return;
  const CString stored = m_pNames != nullptr ? m_pNames[(nRow - 1) * 2 + (nCol - 1)] : CString();
  if (!m_gaps.Chosen(*this, nRow, nCol, nIndex, stored)) return;
  if (nCol == 1) OnGroupChanged(nRow);
}

void CCommonMate02Grid01::OnEditStarted(int nRow, int nCol, int nType) {
  CCommonZUXGridCtrl::OnEditStarted(nRow, nCol, nType);
  m_gaps.Opened(*this, nRow, nCol);
}

void CCommonMate02Grid01::OnListSelChange() { m_gaps.Moved(*this); }

void CCommonMate02Grid01::OnGroupChanged(int nRow) {
  if (m_pNames == nullptr) return;
  CString& group = m_pNames[(nRow - 1) * 2];
  CString& object = m_pNames[(nRow - 1) * 2 + 1];
  const CString norm = NormOf(m_nNorm);
  const CString chosen = GetComboText(nRow, 1);
  if (chosen == group) return;
  OpenCatalogues();
  CStringArray objects;
  g_MateHandler.GetObjectList("Beton", chosen, norm, objects);
  ShowableList(objects);
  group = chosen;
  // A gap at the head of the list is no concrete.
  object = FirstMaterial(objects);
  InitRow(nRow);
}

void CCommonMate02Grid01::ExchangeData(BOOL bSave) {
  if (m_pNames != nullptr) {
    for (int row = 1; row <= 2; ++row) {
      for (int col = 1; col <= 2; ++col) {
        CString& name = m_pNames[(row - 1) * 2 + (col - 1)];
        if (bSave)
          name = ChosenName(*this, row, col, name);
        else
          SetComboText(row, col, name);
      }
    }
  }
  Refresh(TRUE);
}

// ---- reinforcing steel ---------------------------------------------------------------

void CCommonMate02Grid02::SetupGrid() { SetRowTitles("Fundament", "Wand"); }

void CCommonMate02Grid02::SetRowTitles(CString row1, CString row2) {
  InitGrid(3, 2, 1, 0);
  SetColumnWeight(0, 30);
  SetColumnWeight(1, 40);
  SetItemText(1, 0, row1);
  SetItemText(2, 0, row2);
  SetCenteredText(0, 1, GridText("Spezifikation"));
  AdjustLayout();
}

void CCommonMate02Grid02::OnComboSelChanged(int nRow, int nCol, int nIndex) {
  if (nRow < 1 || nRow > 2 || nCol != 1) return;
  m_gaps.Chosen(*this, nRow, nCol, nIndex, m_pNames != nullptr ? m_pNames[4 + (nRow - 1)] : CString());
}

void CCommonMate02Grid02::OnEditStarted(int nRow, int nCol, int nType) {
  CCommonZUXGridCtrl::OnEditStarted(nRow, nCol, nType);
  m_gaps.Opened(*this, nRow, nCol);
}

void CCommonMate02Grid02::OnListSelChange() { m_gaps.Moved(*this); }

void CCommonMate02Grid02::InitRow(int nRow) {
  if (nRow < 1 || nRow > 2) return;
  SetCellType(nRow, 1, cellComboList);
  TitleCell(*this, nRow);
  if (m_pNames == nullptr) return;
  CString& object = m_pNames[4 + (nRow - 1)];
  const CString norm = NormOf(m_nNorm);
  OpenCatalogues();
  CStringArray objects;
  g_MateHandler.GetObjectList("Stahl", "Betonstahl", norm, objects);
  ShowableList(objects);
  DefaultName(object, objects);
  ListCell(*this, nRow, 1, objects, object);
  AdjustLayout();
}

void CCommonMate02Grid02::ExchangeData(BOOL bSave) {
  if (m_pNames != nullptr) {
    for (int row = 1; row <= 2; ++row) {
      CString& name = m_pNames[4 + (row - 1)];
      if (bSave)
        name = ChosenName(*this, row, 1, name);
      else
        SetComboText(row, 1, name);
    }
  }
  Refresh(TRUE);
}

// ---- the dialog -------------------------------------------------------------------------

CCommonMate02Dlg::CCommonMate02Dlg(CWnd* pParent)
    : CDlgBase(IDD, pParent),
      m_strFundament(DialogText("Fundament")),
      m_strSohle(DialogText("Sohle")),
      m_strWand(DialogText("Wand")) {
  m_strRow1Title = m_strFundament;
  m_strRow2Title = m_strWand;
}

CCommonMate02Dlg::~CCommonMate02Dlg() = default;

void CCommonMate02Dlg::DoDataExchange(CDataExchange* pDX) {
  CDlgBase::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GRID_CONCRETE, m_GridConcrete);
  DDX_Control(pDX, IDC_GRID_STEEL, m_GridSteel);
}

BOOL CCommonMate02Dlg::OnInitDialog() {
  CDlgBase::OnInitDialog();
  TRELO_HWNDTranslate(kCatalogue, kModule, "CommonMate02Dlg", m_hWnd);
  m_GridConcrete.m_nNorm = m_nNorm;
  m_GridConcrete.m_pNames = m_pNames;
  m_GridConcrete.SetRowTitles(m_strRow1Title, m_strRow2Title);
  m_GridConcrete.ExchangeData(FALSE);
  m_GridSteel.m_nNorm = m_nNorm;
  m_GridSteel.m_pNames = m_pNames;
  m_GridSteel.SetRowTitles(m_strRow1Title, m_strRow2Title);
  m_GridSteel.ExchangeData(FALSE);
  m_GridConcrete.AddLinkedGrid(&m_GridSteel);
  m_GridSteel.AddLinkedGrid(&m_GridConcrete);
  for (CZUXGridCtrl* grid : {static_cast<CZUXGridCtrl*>(&m_GridConcrete), static_cast<CZUXGridCtrl*>(&m_GridSteel)}) {
    grid->SetRowVisible(1, m_bRow1Visible ? TRUE : FALSE);
    grid->SetRowVisible(2, m_bRow2Visible ? TRUE : FALSE);
    grid->Refresh(TRUE);
  }
  return FALSE;
}

void CCommonMate02Dlg::OnOK() {
  UpdateData(TRUE);
  m_GridConcrete.ExchangeData(TRUE);
  m_GridSteel.ExchangeData(TRUE);
  if (m_pNames != nullptr && m_pTarget != nullptr && m_pNames != m_pTarget) {
    for (int i = 0; i < 6; ++i) m_pTarget[i] = m_pNames[i];
  }
  EndDialog(IDOK);
}

void CCommonMate02Dlg::OnMaterialEditor() {
  const CString norm = NormOf(m_nNorm);
  UpdateData(TRUE);
  OpenCatalogues();
  if (m_pNames != nullptr) g_MateHandler.RunMaterialEditor("Stahl", "Betonstahl", norm, m_pNames[4], FALSE);
  UpdateData(FALSE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

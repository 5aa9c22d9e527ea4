#include "DlgImportVal.h"

#include "BaseData.h"
#include "ImportValShared.h"
#include "ProgramDirs.h"

namespace {

constexpr const char* kContext = "DlgImportVal";
constexpr const char* kGridContext = "ImportValGrid";

enum Column { kDescColumn = 0, kSymbolColumn = 1, kValueColumn = 2, kColumnCount = 3 };

// The button bitmaps of add, remove and remove all.
constexpr UINT kAddBitmap = 167;
constexpr UINT kRemoveBitmap = 166;
constexpr UINT kRemoveAllBitmap = 146;

}  // namespace

// ---------------------------------------------------------------------------
// The grid of chosen values

void CImportValGrid::SetupGrid() {
  InitGrid(1, kColumnCount, 1, 0);
  static const char* const kTitles[kColumnCount] = {"Beschreibung", "Variable", "Wert/Einheit"};
  static const int kWeights[kColumnCount] = {60, 20, 20};
  for (int col = 0; col < kColumnCount; ++col) {
    SetCenteredText(0, col, importval::Translate(kGridContext, kTitles[col]));
    SetColumnWeight(col, kWeights[col]);
  }
  AdjustLayout();
}

void CImportValGrid::InitRow(int nRow) {
  for (int col = 0; col < kColumnCount; ++col) SetCellType(nRow, col, cellText);
  SetCellReadOnly(nRow, kDescColumn, TRUE);
  SetCellReadOnly(nRow, kValueColumn, TRUE);
}

int CImportValGrid::ExchangeData(BOOL bSave) {
  if (!::IsWindow(GetSafeHwnd())) return 1;
  if (bSave) {
    for (INT_PTR i = 0; i < values.GetSize() && i + 1 < GetRowCount(); ++i) {
      values[i].varName = GetCellText(static_cast<int>(i) + 1, kSymbolColumn);
    }
    return 1;
  }
  const int count = static_cast<int>(values.GetSize());
  SetDataRowCount(count + 1);
  for (int i = 0; i < count; ++i) {
    const CImportData::ImpVal& value = values[i];
    SetCellText(i + 1, kDescColumn, value.varPath);
    SetCellText(i + 1, kSymbolColumn, value.varName);
    CString text;
    text.Format("%.2lf %s", value.value, value.unit.GetString());
    SetCellText(i + 1, kValueColumn, text);
  }
  BuildContextMenu();
  Refresh();
  return 1;
}

void CImportValGrid::BuildContextMenu() {
  ClearMenuItems();
  if (values.GetSize() == 0) return;
  AddMenuItem(CCellRange(1, 0, static_cast<int>(values.GetSize()), kColumnCount),
              importval::Translate(kGridContext, "Wert löschen"), kDeleteCommand);
}

void CImportValGrid::OnMenuCommand(int nRow, int nCol, UINT nID) {
  (void)nCol;
  if (nID != kDeleteCommand || nRow < 1 || nRow > values.GetSize()) return;
  ExchangeData(TRUE);  // keeps symbols typed in the other rows
  values.RemoveAt(nRow - 1);
  ExchangeData(FALSE);
  if (owner != nullptr) {
    owner->UpdateData(TRUE);
    owner->OnPositionChanged(nullptr, nullptr);
  }
}

void CImportValGrid::OnCellChanged(int nRow, int nCol, int nType) {
  (void)nRow;
  (void)nCol;
  (void)nType;
}

void CImportValGrid::AddValue(const CImportData::ImpVal& value) {
  for (INT_PTR i = 0; i < values.GetSize(); ++i) {
    if (values[i].varPath == value.varPath) {
      values[i] = value;
      return;
    }
  }
  ExchangeData(TRUE);
  values.Add(value);
  ExchangeData(FALSE);
}

void CImportValGrid::RemoveValue(const CString& sourcePath) {
  ExchangeData(TRUE);
  for (INT_PTR i = 0; i < values.GetSize(); ++i) {
    if (values[i].varPath == sourcePath) {
      values.RemoveAt(i);
      break;
    }
  }
  ExchangeData(FALSE);
}

void CImportValGrid::GetValues(CImpValArray& result) {
  ExchangeData(TRUE);
  result.RemoveAll();
  for (INT_PTR i = 0; i < values.GetSize(); ++i) result.Add(values[i]);
}

// ---------------------------------------------------------------------------
// The dialog

BEGIN_MESSAGE_MAP(CDlgImportVal, CDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_IMPORTVAL_POSITIONS, &CDlgImportVal::OnPositionChanged)
ON_NOTIFY(NM_DBLCLK, IDC_IMPORTVAL_TREE, &CDlgImportVal::OnTreeDblClk)
ON_BN_CLICKED(IDC_IMPORTVAL_ADD, &CDlgImportVal::OnAdd)
ON_BN_CLICKED(IDC_IMPORTVAL_REMOVE, &CDlgImportVal::OnRemove)
ON_BN_CLICKED(IDC_IMPORTVAL_REMOVE_ALL, &CDlgImportVal::OnRemoveAll)
ON_BN_CLICKED(IDC_IMPORTVAL_HELP, &CDlgImportVal::OnHelp)
END_MESSAGE_MAP()

CDlgImportVal::CDlgImportVal(CBaseData* pData, CWnd* pParent) : CDialog(IDD_IMPORTVAL, pParent), data(pData) {
  m_grid.owner = this;
}

CDlgImportVal::~CDlgImportVal() = default;

void CDlgImportVal::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_IMPORTVAL_REMOVE_ALL, m_btnRemoveAll);
  DDX_Control(pDX, IDC_IMPORTVAL_REMOVE, m_btnRemove);
  DDX_Control(pDX, IDC_IMPORTVAL_ADD, m_btnAdd);
  DDX_Control(pDX, IDC_IMPORTVAL_TREE, m_tree);
  DDX_Control(pDX, IDC_IMPORTVAL_POSITIONS, m_positions);
  DDX_Control(pDX, IDC_IMPORTVAL_GRID, m_grid);
}

void CDlgImportVal::CopyExistingValues() {
  existingValues.RemoveAll();
  if (data == nullptr) return;
  const CVarDef& list = data->m_VarDef;
  for (INT_PTR i = 0; i < list.entries.GetSize(); ++i) {
    const CVarDef::CVarDefEntry* entry = list.entries[i];
    if (entry == nullptr || entry->type != CVarDef::kImpVal) continue;
    const auto* imported = static_cast<const CVarDef::CVarDefImpVal*>(entry);
    if (!imported->value.varPath.IsEmpty()) existingValues.Add(imported->value);
  }
}

BOOL CDlgImportVal::OnInitDialog() {
  CDialog::OnInitDialog();
  importval::TranslateWindow(kContext, m_hWnd);
  m_btnAdd.SetButtonBitmap(kAddBitmap);
  m_btnRemove.SetButtonBitmap(kRemoveBitmap);
  m_btnRemoveAll.SetButtonBitmap(kRemoveAllBitmap);
  CopyExistingValues();
  if (::IsWindow(m_grid.GetSafeHwnd())) m_grid.SetupGrid();
  titleToIndex.InitHashTable(513);
  pathToItem.InitHashTable(513);
  importval::SetupPositionList(m_positions, kContext);
  importval::SetupTree(m_tree);
  FillPositionList();
  if (existingValues.GetSize() > 0) {
    const CString& last = existingValues[existingValues.GetSize() - 1].varPath;
    const int slash = last.Find('\\');
    const CString title = slash < 0 ? last : last.Left(slash);
    importval::SelectListTitle(m_positions, titleToIndex, title);
    OpenPosition(title + ".csx");
  }
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDlgImportVal::UpdateData(BOOL bSave) {
  if (bSave) {
    m_grid.GetValues(existingValues);
  } else {
    for (INT_PTR i = 0; i < existingValues.GetSize(); ++i) m_grid.AddValue(existingValues[i]);
  }
  if (!::IsWindow(GetSafeHwnd())) return TRUE;
  return CDialog::UpdateData(bSave);
}

void CDlgImportVal::FillPositionList() { importval::FillPositionList(m_positions, titleToIndex, CString()); }

void CDlgImportVal::SelectPosition(const CString& title) {
  importval::SelectListTitle(m_positions, titleToIndex, title);
  OnPositionChanged(nullptr, nullptr);
}

void CDlgImportVal::OnPositionChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  (void)pNMHDR;
  if (pResult != nullptr) *pResult = 0;
  CString title;
  if (importval::SingleSelectedTitle(m_positions, title)) OpenPosition(title + ".csx");
}

void CDlgImportVal::OpenPosition(const CString& path) {
  importval::ReadExports(path, m_tree, pathToItem, availableValues, kContext);
  for (INT_PTR i = 0; i < existingValues.GetSize(); ++i) {
    HTREEITEM item = nullptr;
    if (!pathToItem.Lookup(existingValues[i].varPath, item)) continue;
    SetChosen(item, TRUE);
    m_tree.SelectItem(item);
  }
  shownPosition = path;
}

int CDlgImportVal::ValueIndex(HTREEITEM item) { return importval::ValueIndexOf(m_tree, item, availableValues); }

BOOL CDlgImportVal::IsChosen(HTREEITEM item) { return (m_tree.GetItemState(item, TVIS_BOLD) & TVIS_BOLD) != 0; }

void CDlgImportVal::SetChosen(HTREEITEM item, BOOL bChosen) {
  m_tree.SetItemState(item, bChosen ? TVIS_BOLD : 0u, TVIS_BOLD);
}

BOOL CDlgImportVal::AllChosen(HTREEITEM item) {
  if (ValueIndex(item) >= 0) return IsChosen(item);
  for (HTREEITEM child = m_tree.GetChildItem(item); child != nullptr; child = m_tree.GetNextSiblingItem(child)) {
    if (!AllChosen(child)) return FALSE;
  }
  return TRUE;
}

void CDlgImportVal::ChooseItem(HTREEITEM item) {
  if (item == nullptr) return;
  const int index = ValueIndex(item);
  if (index < 0) {
    for (HTREEITEM child = m_tree.GetChildItem(item); child != nullptr; child = m_tree.GetNextSiblingItem(child)) {
      ChooseItem(child);
    }
    return;
  }
  if (IsChosen(item)) return;
  SetChosen(item, TRUE);
  CImportData::ImpVal value = availableValues[index];
  value.varName = MakeImportSymbol(shownPosition, value.varName);
  m_grid.AddValue(value);
}

void CDlgImportVal::UnchooseItem(HTREEITEM item) {
  if (item == nullptr) return;
  const int index = ValueIndex(item);
  if (index < 0) {
    for (HTREEITEM child = m_tree.GetChildItem(item); child != nullptr; child = m_tree.GetNextSiblingItem(child)) {
      UnchooseItem(child);
    }
    return;
  }
  if (!IsChosen(item)) return;
  SetChosen(item, FALSE);
  m_grid.RemoveValue(availableValues[index].varPath);
}

// A double-click toggles: a chosen value goes, a folder gets what is missing
// below it, or loses everything when all of it is chosen.
void CDlgImportVal::OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
  (void)pNMHDR;
  if (pResult != nullptr) *pResult = 0;
  HTREEITEM item = m_tree.GetSelectedItem();
  if (item == nullptr) return;
  const bool folder = ValueIndex(item) < 0;
  if (folder && m_tree.GetChildItem(item) == nullptr) return;  // the "no exports" line
  if (AllChosen(item)) {
    UnchooseItem(item);
  } else {
    ChooseItem(item);
  }
  UpdateData(TRUE);
}

void CDlgImportVal::OnAdd() {
  ChooseItem(m_tree.GetSelectedItem());
  UpdateData(TRUE);
}

void CDlgImportVal::OnRemove() {
  UnchooseItem(m_tree.GetSelectedItem());
  UpdateData(TRUE);
}

void CDlgImportVal::OnRemoveAll() {
  m_grid.values.RemoveAll();
  m_grid.ExchangeData(FALSE);
  UpdateData(TRUE);
  OnPositionChanged(nullptr, nullptr);
}

void CDlgImportVal::OnHelp() {
  ShellOpenInProgramRoot(importval::Translate(kContext, "help\\Lastübernahme Einzelwerte.pdf"));
}

void CDlgImportVal::OnOK() {
  UpdateData(TRUE);
  if (data != nullptr) {
    CVarDef& list = data->m_VarDef;
    auto chosenIndex = [&](const CString& path) -> INT_PTR {
      for (INT_PTR k = 0; k < existingValues.GetSize(); ++k) {
        if (existingValues[k].varPath.CompareNoCase(path) == 0) return k;
      }
      return -1;
    };
    // Entries whose value is no longer chosen go; the others take it over.
    INT_PTR insertAt = -1;
    for (INT_PTR i = 0; i < list.entries.GetSize(); ++i) {
      CVarDef::CVarDefEntry* entry = list.entries[i];
      if (entry == nullptr || entry->type != CVarDef::kImpVal) continue;
      auto* imported = static_cast<CVarDef::CVarDefImpVal*>(entry);
      const INT_PTR k = chosenIndex(imported->value.varPath);
      if (k < 0) {
        list.entries.RemoveAt(i);
        delete entry;
        --i;
        insertAt = i;
        continue;
      }
      imported->value = existingValues[k];
      insertAt = i;
    }
    auto isImported = [&](const CString& path) {
      for (INT_PTR i = 0; i < list.entries.GetSize(); ++i) {
        const CVarDef::CVarDefEntry* entry = list.entries[i];
        if (entry != nullptr && entry->type == CVarDef::kImpVal &&
            static_cast<const CVarDef::CVarDefImpVal*>(entry)->value.varPath.CompareNoCase(path) == 0) {
          return true;
        }
      }
      return false;
    };
    for (INT_PTR k = 0; k < existingValues.GetSize(); ++k) {
      if (isImported(existingValues[k].varPath)) continue;
      if (importval::AppendImportHeading(list, kContext)) insertAt = list.entries.GetSize() - 1;
      auto* entry = static_cast<CVarDef::CVarDefImpVal*>(CVarDef::CreateEntry(CVarDef::kImpVal));
      entry->value = existingValues[k];
      if (insertAt < 0 || insertAt >= list.entries.GetSize() - 1) {
        list.entries.Add(entry);
        insertAt = list.entries.GetSize() - 1;
      } else {
        list.entries.InsertAt(insertAt + 1, entry);
        ++insertAt;
      }
    }
    data->UpdateVariables();
  }
  EndDialog(IDOK);
}

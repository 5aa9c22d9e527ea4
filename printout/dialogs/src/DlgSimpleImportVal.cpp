/*
 * Lets the user take over one value that another position exports. Selecting a position in the
 * list reads its exports into the tree; confirming a tree item copies that value into chosenValue
 * and ends the dialog. ApplyTo is the second step, for the caller to run afterwards: it puts the
 * value into the variable list and returns its symbol. The last position and tree path are static,
 * so they outlive the dialog, are shared by its instances and let the next one open at the same
 * place.
 */
#include "DlgSimpleImportVal.h"

#include "BaseData.h"
#include "ImportValShared.h"
#include "ProgramDirs.h"
#include "TreePath.h"

namespace {

constexpr const char* kContext = "DlgSimpleImportVal";

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSimpleImportVal, CDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_IMPORTVAL_POSITIONS, &CDlgSimpleImportVal::OnPositionChanged)
ON_NOTIFY(NM_DBLCLK, IDC_IMPORTVAL_TREE, &CDlgSimpleImportVal::OnTreeDblClk)
ON_BN_CLICKED(IDC_IMPORTVAL_HELP, &CDlgSimpleImportVal::OnHelp)
END_MESSAGE_MAP()

CDlgSimpleImportVal::CDlgSimpleImportVal(CWnd* pParent) : CDialog(IDD_SIMPLEIMPORTVAL, pParent) {}

CDlgSimpleImportVal::~CDlgSimpleImportVal() = default;

CString& CDlgSimpleImportVal::LastPosition() {
  static CString title;
  return title;
}

CString& CDlgSimpleImportVal::LastTreePath() {
  static CString path;
  return path;
}

void CDlgSimpleImportVal::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_IMPORTVAL_TREE, m_tree);
  DDX_Control(pDX, IDC_IMPORTVAL_POSITIONS, m_positions);
}

BOOL CDlgSimpleImportVal::OnInitDialog() {
  CDialog::OnInitDialog();
  importval::TranslateWindow(kContext, m_hWnd);
  // The maps must still be empty when their hash tables are sized, so this comes before the first
  // fill.
  titleToIndex.InitHashTable(513);
  pathToItem.InitHashTable(513);
  importval::SetupPositionList(m_positions, kContext);
  FillPositionList();
  UpdateData(FALSE);
  return TRUE;
}

void CDlgSimpleImportVal::FillPositionList() {
  // The last pick is offered again: filling may announce the selection and
  // so overwrite what was remembered.
  const CString lastPosition = LastPosition();
  const CString lastPath = LastTreePath();
  importval::FillPositionList(m_positions, titleToIndex, lastPosition);
  CString title;
  // With nothing remembered, or a remembered position that is no longer listed, no item is
  // selected and the tree stays empty.
  if (!importval::SingleSelectedTitle(m_positions, title)) return;
  LastPosition() = title;
  OpenPosition(title + ".csx");
  if (!lastPath.IsEmpty()) {
    HTREEITEM item = nullptr;
    SelectTreePath(item, lastPath, &m_tree, TRUE);
  }
}

void CDlgSimpleImportVal::SelectPosition(const CString& title) {
  importval::SelectListTitle(m_positions, titleToIndex, title);
}

void CDlgSimpleImportVal::OnPositionChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  (void)pNMHDR;
  if (pResult != nullptr) *pResult = 0;
  CString title;
  if (!importval::SingleSelectedTitle(m_positions, title)) return;
  // One click can raise several item notifications, and reading again would rebuild the tree and
  // lose its selection. The title alone is not enough: in a new dialog LastPosition may already
  // hold it while shownPosition is still empty.
  if (title == LastPosition() && shownPosition.CompareNoCase(title + ".csx") == 0) return;
  LastPosition() = title;
  OpenPosition(title + ".csx");
}

void CDlgSimpleImportVal::OpenPosition(const CString& path) {
  importval::ReadExports(path, m_tree, pathToItem, availableValues, kContext);
  // Set even when the file could not be read, so that further notifications for the same title do
  // not try it again.
  shownPosition = path;
}

// A double click counts as OK. On a folder OnOK finds no value and the dialog stays open.
void CDlgSimpleImportVal::OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
  (void)pNMHDR;
  if (pResult != nullptr) *pResult = 0;
  UpdateData(TRUE);
  OnOK();
}

void CDlgSimpleImportVal::OnHelp() { ShellOpenInProgramDir("Grundlagen.chm"); }

void CDlgSimpleImportVal::OnOK() {
  UpdateData(TRUE);
  HTREEITEM item = ::IsWindow(m_tree.GetSafeHwnd()) ? m_tree.GetSelectedItem() : nullptr;
  const int index = importval::ValueIndexOf(m_tree, item, availableValues);
  if (index < 0) return;  // nothing or a folder: the user picks on
  chosenValue = availableValues[index];
  CString path;
  // The tree path is remembered here alone, so browsing without confirming keeps the older one.
  if (GetTreeItemPath(path, item, &m_tree)) LastTreePath() = path;
  chosenPath = chosenValue.varPath;
  // The exported name gives way to a symbol that also names the position: "12.csx" and "q" give
  // "P_12_q".
  chosenValue.varName = MakeImportSymbol(shownPosition, chosenValue.varName);
  EndDialog(IDOK);
}

// The path, compared without regard to case, identifies a value. A known one is updated in place
// and keeps its row; a new one goes to the end.
void CDlgSimpleImportVal::AddImportedValue(CVarDef& list, const CImportData::ImpVal& value) {
  bool found = false;
  bool anyImported = false;
  for (INT_PTR i = 0; i < list.entries.GetSize(); ++i) {
    CVarDef::CVarDefEntry* entry = list.entries[i];
    if (entry == nullptr || entry->type != CVarDef::kImpVal) continue;
    anyImported = true;
    auto* imported = static_cast<CVarDef::CVarDefImpVal*>(entry);
    if (imported->value.varPath.CompareNoCase(value.varPath) != 0) continue;
    // The search goes on after a hit, so that duplicates of the path get the new value too.
    imported->value = value;
    found = true;
  }
  if (found) return;
  const INT_PTR count = list.entries.GetSize();
  const bool startsWithHeading = count > 0 && list.entries[0] != nullptr && list.entries[0]->type == CVarDef::kHeader;
  // The heading sets the first imported value apart from the user's own rows: a list of one
  // variable becomes variable, heading, value. An empty list, or one that starts with a heading,
  // gets the value alone.
  if (!anyImported && count > 0 && !startsWithHeading) {
    auto* heading = static_cast<CVarDef::CVarDefHeader*>(CVarDef::CreateEntry(CVarDef::kHeader));
    heading->title = importval::Translate(kContext, "Lastübernahmen");
    list.entries.Add(heading);
  }
  auto* entry = static_cast<CVarDef::CVarDefImpVal*>(CVarDef::CreateEntry(CVarDef::kImpVal));
  entry->value = value;
  list.entries.Add(entry);
}

// A symbol made by OnOK holds at least an underscore, so an empty result means that nothing was
// added.
CString CDlgSimpleImportVal::ApplyTo(CBaseData* pData) {
  // Nothing picked: nothing to add, and no name that would turn a number
  // into an empty formula.
  if (pData == nullptr || chosenValue.varPath.IsEmpty()) return CString();
  AddImportedValue(pData->m_VarDef, chosenValue);
  pData->UpdateVariables();
  return chosenValue.varName;
}

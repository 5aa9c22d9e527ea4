/*
 * Reads what positions export and offers it for picking. FillPositionList lists the files the
 * program database knows, ReadExports turns one file into an array of values and a tree, and
 * ValueIndexOf leads from a tree item back to its value. That link is the array index plus one,
 * kept as item data, so the array must not be reordered while the tree is shown. The lists, maps
 * and arrays belong to the calling dialogs.
 */
#include "ImportValShared.h"

#include <memory>

#include "FileSystem.h"
#include "ProgDB.h"
#include "TreePath.h"
#include "TreloManager.h"
#include "VAVIR.h"

namespace importval {

namespace {

// The icon of a value in the tree of exports.
constexpr int kValueIcon = 173;

// Every "value" child of `element` becomes a value under `prefix`, then every
// "folder" child is walked with its "desc" appended to the prefix.
void WalkExports(int element, const CString& prefix, CImpValArray& values, CStringArray& labels) {
  for (int child = VAVIR_FindFirstChild(element, "value"); child != 0; child = VAVIR_FindNextChild(child, "value")) {
    CImportData::ImpVal value;
    value.desc = VAVIR_GetString(child, "desc");
    value.varPath = prefix + "\\" + value.desc;
    value.varName = VAVIR_GetString(child, "varName");
    value.unit = VAVIR_GetString(child, "unit");
    value.value = VAVIR_GetDouble(child, "val");
    CString label;
    // Prefix "A\Lasten", description "g", unit "kN" and value 3.5 give "A\Lasten\g [kN] =   3.50";
    // the number is padded to six characters.
    label.Format("%s\\%s [%s] = %6.2lf", prefix.GetString(), value.desc.GetString(), value.unit.GetString(),
                 value.value);
    // Both arrays grow together: ReadExports takes the label and the value of one export by the
    // same index.
    values.Add(value);
    labels.Add(label);
  }
  for (int child = VAVIR_FindFirstChild(element, "folder"); child != 0; child = VAVIR_FindNextChild(child, "folder")) {
    WalkExports(child, prefix + "\\" + VAVIR_GetString(child, "desc"), values, labels);
  }
}

}  // namespace

CString Translate(const char* context, const char* text) {
  return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", context, text));
}

void TranslateWindow(const char* context, HWND hWnd) {
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_common", context, hWnd);
}

void SetupPositionList(CListCtrl& list, const char* context) {
  if (!::IsWindow(list.GetSafeHwnd())) return;
  list.InsertColumn(0, Translate(context, "Position"), LVCFMT_LEFT, 100);
  list.InsertColumn(1, Translate(context, "Programm"), LVCFMT_LEFT, 100);
  if (CImageList* images = g_ProgDB.GetImageList()) list.SetImageList(images, LVSIL_SMALL);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  CRect rect;
  list.GetWindowRect(&rect);
  // Frame and scroll bar are taken off first, then the rest is split 60 to 40 and cut by a further
  // hundredth, so that the columns stay narrower than the list. A rest of 505 pixels gives about
  // 300 and 200.
  const double width =
      rect.Width() - 2.0 * ::GetSystemMetrics(SM_CXFRAME) - static_cast<double>(::GetSystemMetrics(SM_CXVSCROLL));
  list.SetColumnWidth(0, static_cast<int>(width * 0.6 / 1.01));
  list.SetColumnWidth(1, static_cast<int>(width * 0.4 / 1.01));
}

void SetupTree(CTreeCtrl& tree) {
  if (!::IsWindow(tree.GetSafeHwnd())) return;
  if (CImageList* images = g_ProgDB.GetImageList()) tree.SetImageList(images, TVSIL_NORMAL);
}

void FillPositionList(CListCtrl& list, CMap<CString, LPCSTR, int, int>& titleToIndex, const CString& selectTitle) {
  // Emptied before the window test, so that no index of an earlier filling survives.
  titleToIndex.RemoveAll();
  if (!::IsWindow(list.GetSafeHwnd())) return;
  list.DeleteAllItems();
  CFileSystem fileSystem;
  // The list returned here belongs to this function and is freed at its end.
  std::unique_ptr<CStringList> files(fileSystem.GetFileList("*.csx", KESU_FILTER_FILES));
  CFileSystem::SortList(files.get(), FALSE);
  for (POSITION pos = files->GetHeadPosition(); pos != nullptr;) {
    const CString file = files->GetNext(pos);
    const CProgDB::CEntry* entry = g_ProgDB.FindEntryForFile(file);
    if (entry == nullptr) continue;
    const CString title = file.Left(file.GetLength() - 4);
    const bool selected = !selectTitle.IsEmpty() && title.CompareNoCase(selectTitle) == 0;
    const int image = g_ProgDB.GetImageIndex(entry->m_icon);
    // Inserting an item as selected can notify the dialog in the middle of this loop, while the
    // map is still incomplete.
    const int index = list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_STATE, list.GetItemCount(), title,
                                      selected ? LVIS_SELECTED | LVIS_FOCUSED : 0u,
                                      LVIS_SELECTED | LVIS_FOCUSED, image, 0);
    if (index < 0) continue;
    // Short name "D1" with module "M" is shown as "VQ-D1/M", without a module as "VQ-D1".
    CString program = "VQ-" + entry->m_shortProgName;
    if (!entry->m_shortModuleName.IsEmpty()) program += "/" + entry->m_shortModuleName;
    list.SetItemText(index, 1, program);
    titleToIndex.SetAt(title, index);
    if (selected) list.EnsureVisible(index, FALSE);
  }
}

BOOL SingleSelectedTitle(CListCtrl& list, CString& title) {
  if (!::IsWindow(list.GetSafeHwnd()) || list.GetSelectedCount() != 1) return FALSE;
  POSITION pos = list.GetFirstSelectedItemPosition();
  const int item = list.GetNextSelectedItem(pos);
  if (item < 0) return FALSE;
  title = list.GetItemText(item, 0);
  return TRUE;
}

// The lookup minds case, unlike the selection in FillPositionList, and an unknown title changes
// nothing.
void SelectListTitle(CListCtrl& list, CMap<CString, LPCSTR, int, int>& titleToIndex, const CString& title) {
  int index = -1;
  if (!::IsWindow(list.GetSafeHwnd()) || !titleToIndex.Lookup(title, index)) return;
  list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.EnsureVisible(index, FALSE);
}

void ReadExports(const CString& path, CTreeCtrl& tree, CMap<CString, LPCSTR, HTREEITEM, HTREEITEM>& pathToItem,
                 CImpValArray& values, const char* context) {
  // Emptied before anything can fail, so that a failed read leaves no values of the previous
  // position behind.
  pathToItem.RemoveAll();
  values.RemoveAll();
  if (!::IsWindow(tree.GetSafeHwnd())) return;
  tree.DeleteAllItems();
  const int doc = VAVIR_OpenDoc(path);
  if (doc == 0) return;
  const int exports = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "exports");
  if (exports != 0) {
    CStringArray labels;
    // The file name without ".csx" is the first part of each path, which tells apart equal exports
    // of different positions.
    WalkExports(exports, path.Left(path.GetLength() - 4), values, labels);
    const int image = g_ProgDB.GetImageIndex(kValueIcon);
    for (INT_PTR i = 0; i < labels.GetSize(); ++i) {
      // The tree leaves out the position: "A\Lasten\g [kN] =   3.50" is inserted as "Lasten\g [kN]
      // =   3.50".
      const int slash = labels[i].Find('\\');
      HTREEITEM item = nullptr;
      // The index plus one leaves 0 for items that stand for no value. A label that cannot be
      // inserted is skipped, but its value stays in the array, so later indices still match.
      if (!InsertTreePathWithImage(item, labels[i].Mid(slash + 1), static_cast<DWORD_PTR>(i + 1), image, &tree,
                                   TVI_LAST, TRUE)) {
        continue;
      }
      pathToItem.SetAt(values[i].varPath, item);
    }
  } else {
    CString text;
    text.Format(Translate(context, "Die Datei '%s' exportiert keine Ergebnisse!"), path.GetString());
    // Inserted without item data, so ValueIndexOf refuses it as a choice.
    tree.InsertItem(text);
  }
  VAVIR_CloseDoc(doc);
}

// Has to run before the first imported value is added, since one already in the list suppresses
// the heading. CDlgSimpleImportVal::AddImportedValue applies the same conditions, so the two
// should change together.
BOOL AppendImportHeading(CVarDef& list, const char* context) {
  const INT_PTR count = list.entries.GetSize();
  if (count == 0 || (list.entries[0] != nullptr && list.entries[0]->type == CVarDef::kHeader)) return FALSE;
  for (INT_PTR i = 0; i < count; ++i) {
    if (list.entries[i] != nullptr && list.entries[i]->type == CVarDef::kImpVal) return FALSE;
  }
  auto* heading = static_cast<CVarDef::CVarDefHeader*>(CVarDef::CreateEntry(CVarDef::kHeader));
  heading->title = Translate(context, "Lastübernahmen");
  list.entries.Add(heading);
  return TRUE;
}

int ValueIndexOf(CTreeCtrl& tree, HTREEITEM item, const CImpValArray& values) {
  if (item == nullptr) return -1;
  const DWORD_PTR data = tree.GetItemData(item);
  // With three values the data 1 to 3 become the indices 0 to 2; 0 and 4 give -1.
  if (data == 0 || data > static_cast<DWORD_PTR>(values.GetSize())) return -1;
  return static_cast<int>(data - 1);
}

}  // namespace importval

CString MakeImportSymbol(const CString& positionPath, const CString& varName) {
  // Without a backslash ReverseFind gives -1, so Mid starts at 0 and keeps the whole name.
  CString title = positionPath.Mid(positionPath.ReverseFind('\\') + 1);
  title.Replace(".csx", "");
  title.Replace(".CSX", "");
  CString raw;
  // Keeps the symbol from starting with a digit.
  if (!title.IsEmpty() && title[0] >= '0' && title[0] <= '9') raw = "P_";
  raw += title + "_" + varName;
  // One "_" per character: the bytes that continue a UTF-8 sequence add none.
  CString symbol;
  int pending = 0;  // continuation bytes still expected
  for (int i = 0; i < raw.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    // In UTF-8 "Träger-1" with "q" becomes "Tr_ger_1_q": the first byte of "ä" adds the underscore
    // and announces one more byte, which is dropped here. A byte that does not continue the
    // sequence is treated as a new character, so a broken sequence swallows nothing after it.
    if (pending > 0 && (c & 0xC0) == 0x80) {
      --pending;
      continue;
    }
    pending = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    symbol += keep ? static_cast<char>(c) : '_';
  }
  return symbol;
}

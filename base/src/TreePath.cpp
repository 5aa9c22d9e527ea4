// Tree-control items by backslash paths.
#include "TreePath.h"

#include "LogFile.h"

namespace {

// The tree calls need a live handle, so a control whose window does not exist is treated like a
// null pointer.
bool HasWindow(const CTreeCtrl* tree) { return tree != nullptr && ::IsWindow(tree->GetSafeHwnd()); }

bool SameText(const CString& a, const CString& b, BOOL bNoCase) {
  return bNoCase ? a.CompareNoCase(b) == 0 : a.Compare(b) == 0;
}

// A null parent stands for the top level, whose first item is the root item.
HTREEITEM FirstChild(CTreeCtrl* tree, HTREEITEM parent) {
  return parent == nullptr ? tree->GetRootItem() : tree->GetChildItem(parent);
}

// The path split at its first backslash.
void SplitFirst(const CString& path, CString& head, CString& rest, bool& hasRest) {
  const int slash = path.Find('\\');
  // A trailing backslash still counts as a rest: "A\" gives the head "A" and an empty rest, so a
  // child with empty text is looked for next.
  hasRest = slash >= 0;
  head = hasRest ? path.Left(slash) : path;
  rest = hasRest ? path.Mid(slash + 1) : CString();
}

// The walk of FindTreeChildPath; on the first level an item may also match
// by its data.
BOOL FindPath(HTREEITEM& item, HTREEITEM parent, const CString& path, CTreeCtrl* tree, BOOL bNoCase,
              const DWORD_PTR* data) {
  if (!HasWindow(tree)) return FALSE;
  // Cleared only after the window test, so without a window the caller's item keeps its old value.
  item = nullptr;
  CString rest = path;
  bool firstLevel = true;
  while (true) {
    CString head;
    CString tail;
    bool hasRest = false;
    SplitFirst(rest, head, tail, hasRest);
    HTREEITEM match = nullptr;
    for (HTREEITEM child = FirstChild(tree, parent); child != nullptr; child = tree->GetNextSiblingItem(child)) {
      if (SameText(tree->GetItemText(child), head, bNoCase) ||
          (firstLevel && data != nullptr && tree->GetItemData(child) == *data)) {
        // The first matching sibling is final: a later one with the same text is not tried, even
        // if the rest of the path exists only below it.
        match = child;
        break;
      }
    }
    if (match == nullptr) return FALSE;
    if (!hasRest) {
      item = match;
      return TRUE;
    }
    parent = match;
    rest = tail;
    firstLevel = false;
  }
}

}  // namespace

BOOL FindTreeChildPath(HTREEITEM& item, HTREEITEM parent, const CString& path, CTreeCtrl* tree, BOOL bNoCase) {
  return FindPath(item, parent, path, tree, bNoCase, nullptr);
}

BOOL FindTreePathOrData(HTREEITEM& item, HTREEITEM parent, const CString& path, DWORD_PTR data, CTreeCtrl* tree,
                        BOOL bNoCase) {
  return FindPath(item, parent, path, tree, bNoCase, &data);
}

// Creates missing ancestors by recursion. For "A\B\C" with only "A" present, the nested call for
// "A\B" adds B below A, then C goes below B. The same insertAfter is used at each level created.
BOOL InsertTreePath(HTREEITEM& item, const CString& path, CTreeCtrl* tree, HTREEITEM insertAfter, BOOL bNoCase) {
  item = nullptr;
  if (!HasWindow(tree) || path.IsEmpty()) return FALSE;
  if (FindTreeChildPath(item, nullptr, path, tree, bNoCase)) return TRUE;
  const int slash = path.ReverseFind('\\');
  if (slash < 0) {
    item = tree->InsertItem(path, TVI_ROOT, insertAfter);
    return TRUE;
  }
  const CString parentPath = path.Left(slash);
  HTREEITEM parent = nullptr;
  if (!FindTreeChildPath(parent, nullptr, parentPath, tree, bNoCase))
    InsertTreePath(parent, parentPath, tree, insertAfter, bNoCase);
  // A path such as "\X" has an empty parent path, which the nested call refuses to insert; unless
  // a top item with empty text exists, parent stays null and X goes to the top level.
  item = tree->InsertItem(path.Mid(slash + 1), parent != nullptr ? parent : TVI_ROOT, insertAfter);
  return TRUE;
}

BOOL InsertTreePathWithImage(HTREEITEM& item, const CString& path, DWORD_PTR data, int image, CTreeCtrl* tree,
                             HTREEITEM insertAfter, BOOL bNoCase) {
  if (!InsertTreePath(item, path, tree, insertAfter, bNoCase)) return FALSE;
  // InsertTreePath returns TRUE even when the control gave back a null item, hence the test. An
  // item that already existed gets the new data and image too.
  if (item != nullptr) {
    tree->SetItemData(item, data);
    tree->SetItemImage(item, image, image);
  }
  return TRUE;
}

BOOL GetTreeItemPath(CString& path, HTREEITEM item, CTreeCtrl* tree) {
  path.Empty();
  if (!HasWindow(tree) || item == nullptr) return FALSE;
  path = tree->GetItemText(item);
  // Climbs to the top ancestor, putting each parent's text in front of what is already there.
  for (HTREEITEM parent = tree->GetParentItem(item); parent != nullptr; parent = tree->GetParentItem(parent))
    path = tree->GetItemText(parent) + "\\" + path;
  return TRUE;
}

BOOL SelectTreePath(HTREEITEM& item, const CString& path, CTreeCtrl* tree, BOOL bNoCase) {
  item = nullptr;
  if (!HasWindow(tree)) return FALSE;
  const BOOL found = FindTreeChildPath(item, nullptr, path, tree, bNoCase);
  HTREEITEM select = item;
  if (found) {
    tree->EnsureVisible(item);
  } else {
    item = nullptr;
    // An unknown path moves the selection to the first visible item, while the caller still gets a
    // null item and FALSE.
    select = tree->GetFirstVisibleItem();
  }
  tree->SelectItem(select);
  RedrawTree(tree);
  return found;
}

BOOL DeleteTreePath(const CString& path, CTreeCtrl* tree, BOOL bNoCase) {
  HTREEITEM item = nullptr;
  if (!FindTreeChildPath(item, nullptr, path, tree, bNoCase)) return FALSE;
  // The control removes the whole subtree with the item, so handles kept to its descendants become
  // invalid.
  return tree->DeleteItem(item);
}

// With bIncludeItem each item comes directly before its subtree; without it the direct children
// come first, then their descendants. For P with children A and B, and A1 below A, that is P, A,
// A1, B against A, B, A1. A null item stands for the top level in both modes.
void CollectTreeItems(HTREEITEM item, CTreeCtrl* tree, CArray<HTREEITEM, HTREEITEM>& items, BOOL bIncludeItem) {
  if (!HasWindow(tree)) return;
  if (bIncludeItem) {
    if (item == nullptr) {
      for (HTREEITEM child = tree->GetRootItem(); child != nullptr; child = tree->GetNextSiblingItem(child))
        CollectTreeItems(child, tree, items, TRUE);
      return;
    }
    items.Add(item);
    for (HTREEITEM child = tree->GetChildItem(item); child != nullptr; child = tree->GetNextSiblingItem(child))
      CollectTreeItems(child, tree, items, TRUE);
    return;
  }
  for (HTREEITEM child = FirstChild(tree, item); child != nullptr; child = tree->GetNextSiblingItem(child))
    items.Add(child);
  for (HTREEITEM child = FirstChild(tree, item); child != nullptr; child = tree->GetNextSiblingItem(child))
    CollectTreeItems(child, tree, items, FALSE);
}

void RedrawTree(CTreeCtrl* tree) {
  if (!HasWindow(tree)) return;
  // Turns drawing back on in case a caller had switched it off; RDW_UPDATENOW then repaints before
  // the call returns.
  tree->SetRedraw(TRUE);
  tree->RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void DumpTreeToLog(CTreeCtrl* tree, const CString& logPath) {
  if (!HasWindow(tree)) return;
  CArray<HTREEITEM, HTREEITEM> items;
  // An empty tree has a null root item, for which nothing is collected.
  CollectTreeItems(tree->GetRootItem(), tree, items, TRUE);
  const CLogFile log(logPath);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    CString path;
    GetTreeItemPath(path, items[i], tree);
    log.WriteLine(path);
  }
}

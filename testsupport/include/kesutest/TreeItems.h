// A tree control's items as the user sees them, read through its messages.
// The test must link the controls library.
#pragma once

#include <string>

#include "commctrl.h"
#include "winhost.h"

namespace kesutest {

inline HTREEITEM NextTreeItem(HWND tree, HTREEITEM item, UINT code) {
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

inline std::string TreeItemText(HWND tree, HTREEITEM item) {
  char buffer[512] = {};
  TVITEMA tvi{};
  tvi.mask = TVIF_TEXT | TVIF_HANDLE;
  tvi.hItem = item;
  tvi.pszText = buffer;
  tvi.cchTextMax = sizeof(buffer);
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
  return buffer;
}

// The item with that text anywhere below parent (0: the whole tree), or 0.
inline HTREEITEM FindTreeItem(HWND tree, HTREEITEM parent, const std::string& text) {
  HTREEITEM child = parent == nullptr ? NextTreeItem(tree, nullptr, TVGN_ROOT) : NextTreeItem(tree, parent, TVGN_CHILD);
  for (; child != nullptr; child = NextTreeItem(tree, child, TVGN_NEXT)) {
    if (TreeItemText(tree, child) == text) return child;
    if (HTREEITEM found = FindTreeItem(tree, child, text)) return found;
  }
  return nullptr;
}

}  // namespace kesutest

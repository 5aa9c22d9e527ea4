// The result tree that a module builds while it reads its results back: one
// node per result, placed in the tree by a backslash path, with a table of
// label/value rows and the code of the result sketch that the preview draws
// when the node is chosen on the results page.
#pragma once

#include <vector>

#include "afx.h"

class CResultItem {
 public:
  CResultItem() = default;

  // One row of the node's table; every row the modules write has two cells,
  // the label and the value text.
  using Row = std::vector<CString>;

  int code = 0;            // result-sketch code (the high byte selects the sketch)
  CString path;            // place in the tree, levels joined by "\"
  CString rtfTip;          // help RTF handed to the host when the node is chosen
  int icon = 0;            // resource number of the node's icon
  bool expanded = false;   // the node starts expanded
  std::vector<Row> rows;
};

class CResultList {
 public:
  // Appends a node. An item without a help name takes the help name of the
  // item before it, so that a group of nodes shares one help text.
  void AddItem(int code, const CString& path, const std::vector<CResultItem::Row>& rows, int icon, bool expanded,
               const CString& rtfTip = CString());
  // Text empty, no items.
  void Clear();

  int GetCount() const { return static_cast<int>(items.size()); }
  // The item with that code, or null.
  const CResultItem* FindByCode(int code) const;

  CString text;
  std::vector<CResultItem> items;  // in insertion order
};

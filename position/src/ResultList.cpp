// The result tree of a module.
#include "ResultList.h"

#include <utility>

void CResultList::AddItem(int code, const CString& path, const std::vector<CResultItem::Row>& rows, int icon,
                          bool expanded, const CString& rtfTip) {
  CResultItem item;
  item.code = code;
  item.path = path;
  item.icon = icon;
  item.expanded = expanded;
  item.rows = rows;
  item.rtfTip = (rtfTip.IsEmpty() && !items.empty()) ? items.back().rtfTip : rtfTip;
  items.push_back(std::move(item));
}

void CResultList::Clear() {
  text.Empty();
  items.clear();
}

const CResultItem* CResultList::FindByCode(int code) const {
  for (const CResultItem& item : items)
    if (item.code == code) return &item;
  return nullptr;
}

#include "KesuResults.h"

CResultRow::CResultRow(LPCSTR label, LPCSTR value) {
  cells.Add(label);
  cells.Add(value);
}

CResultRow& CResultRow::operator=(const CResultRow& other) {
  if (this != &other) cells.Copy(other.cells);
  return *this;
}

CResultItem& CResultItem::operator=(const CResultItem& other) {
  if (this == &other) return *this;
  code = other.code;
  path = other.path;
  rtfTip = other.rtfTip;
  icon = other.icon;
  expanded = other.expanded;
  rows.Copy(other.rows);
  return *this;
}

CResultList& CResultList::operator=(const CResultList& other) {
  if (this == &other) return *this;
  text = other.text;
  items.Copy(other.items);
  return *this;
}

void CResultList::AddItem(int itemCode, LPCSTR itemPath, const CArray<CResultRow, const CResultRow&>& itemRows,
                          int itemIcon, bool itemExpanded, LPCSTR itemRtfTip) {
  CResultItem item;
  item.code = itemCode;
  item.path = itemPath;
  item.rows.Copy(itemRows);
  item.icon = itemIcon;
  item.expanded = itemExpanded;
  item.rtfTip = itemRtfTip;
  if (item.rtfTip.IsEmpty() && items.GetSize() > 0) item.rtfTip = items[items.GetSize() - 1].rtfTip;
  items.Add(item);
}

void CResultList::RemoveAll() {
  text.Empty();
  items.RemoveAll();
}

CKesuResults& CKesuResults::operator=(const CKesuResults& other) {
  if (this == &other) return *this;
  list = other.list;
  breite_tal = other.breite_tal;
  breite_mitte = other.breite_mitte;
  breite_berg = other.breite_berg;
  breite_gesamt = other.breite_gesamt;
  abheben_q = other.abheben_q;
  abheben_a = other.abheben_a;
  gleiten = other.gleiten;
  e6 = other.e6;
  e3 = other.e3;
  sohldruck = other.sohldruck;
  grundbruch = other.grundbruch;
  verschiebung = other.verschiebung;
  gleiten_gabionen.Copy(other.gleiten_gabionen);
  kippen_gabionen.Copy(other.kippen_gabionen);
  schnitte.Copy(other.schnitte);
  return *this;
}

void CKesuResults::Clear() {
  list.RemoveAll();
  breite_tal = breite_mitte = breite_berg = breite_gesamt = 0.0;
  abheben_q = abheben_a = gleiten = e6 = e3 = sohldruck = grundbruch = verschiebung = 0.0;
  gleiten_gabionen.RemoveAll();
  kippen_gabionen.RemoveAll();
  schnitte.RemoveAll();
}

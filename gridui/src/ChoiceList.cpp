#include "ChoiceList.h"

#include "ZUXGridCtrl.h"

CChoiceList::CChoiceList() = default;

CChoiceList::CChoiceList(const CChoiceList& other)
    : m_current(other.m_current),
      m_pIdTarget(other.m_pIdTarget),
      m_pValueTarget(other.m_pValueTarget),
      m_pNameTarget(other.m_pNameTarget) {
  CopyEntries(other);
}

CChoiceList& CChoiceList::operator=(const CChoiceList& other) {
  if (this == &other) return *this;
  CopyEntries(other);
  m_current = other.m_current;
  m_pIdTarget = other.m_pIdTarget;
  m_pValueTarget = other.m_pValueTarget;
  m_pNameTarget = other.m_pNameTarget;
  return *this;
}

CChoiceList::~CChoiceList() = default;

void CChoiceList::CopyEntries(const CChoiceList& other) {
  m_indexes = other.m_indexes;
  m_ids = other.m_ids;
  m_values = other.m_values;
  m_names = other.m_names;
  m_childPointers = other.m_childPointers;
  m_childLists = other.m_childLists;
}

CChoiceList CChoiceList::Assign(const CChoiceList& other) {
  if (this != &other) CopyEntries(other);
  return *this;
}

void CChoiceList::RemoveAll() {
  m_indexes.clear();
  m_ids.clear();
  m_values.clear();
  m_names.clear();
  m_childPointers.clear();
  m_childLists.clear();
}

// ---------------------------------------------------------------------------
// Entries

void CChoiceList::Add(int listIndex, int id, double value, LPCSTR name) {
  m_indexes.push_back(listIndex);
  m_ids.push_back(id);
  m_values.push_back(value);
  m_names.emplace_back(name != nullptr ? name : "");
}

void CChoiceList::Add(int id, double value, LPCSTR name) { Add(GetCount(), id, value, name); }
void CChoiceList::Add(int id, LPCSTR name) { Add(GetCount(), id, static_cast<double>(GetCount()), name); }
void CChoiceList::Add(double value, LPCSTR name) { Add(GetCount(), GetCount(), value, name); }
void CChoiceList::Add(LPCSTR name) { Add(GetCount(), GetCount(), static_cast<double>(GetCount()), name); }

void CChoiceList::AddNames(const CStringArray& names) {
  for (INT_PTR i = 0; i < names.GetSize(); ++i) Add(names[i]);
}

void CChoiceList::AddNames(const STRVector& names) {
  for (const CString& name : names) Add(name);
}

int CChoiceList::RemoveById(int id) {
  // Only a listed id removes its entry (the look-up's default would address
  // the first entry, or one past an empty list).
  const int listIndex = GetIndexById(id, -1);
  const int position = listIndex < 0 ? -1 : FindPosition(listIndex);
  if (position < 0 || position >= GetCount()) return GetCount();
  const auto at = static_cast<std::ptrdiff_t>(position);
  m_indexes.erase(m_indexes.begin() + at);
  m_ids.erase(m_ids.begin() + at);
  m_values.erase(m_values.begin() + at);
  m_names.erase(m_names.begin() + at);
  for (size_t i = 0; i < m_indexes.size(); ++i) m_indexes[i] = static_cast<int>(i);
  return GetCount();
}

// ---------------------------------------------------------------------------
// Look-ups: linear, the first match wins.

int CChoiceList::FindPosition(int listIndex) const {
  for (size_t i = 0; i < m_indexes.size(); ++i)
    if (m_indexes[i] == listIndex) return static_cast<int>(i);
  return -1;
}

int CChoiceList::GetIndexById(int id, int fallback) const {
  for (size_t i = 0; i < m_ids.size(); ++i)
    if (m_ids[i] == id) return m_indexes[i];
  return fallback;
}

int CChoiceList::GetIndexByValue(double value, int fallback) const {
  for (size_t i = 0; i < m_values.size(); ++i)
    if (m_values[i] == value) return m_indexes[i];
  return fallback;
}

int CChoiceList::GetIndexByName(LPCSTR name, int fallback) const {
  for (size_t i = 0; i < m_names.size(); ++i)
    if (m_names[i].Compare(name != nullptr ? name : "") == 0) return m_indexes[i];
  return fallback;
}

int CChoiceList::GetIdByIndex(int listIndex, int fallback) const {
  const int position = FindPosition(listIndex);
  return position >= 0 && position < GetCount() ? m_ids[static_cast<size_t>(position)] : fallback;
}

double CChoiceList::GetValueByIndex(int listIndex, double fallback) const {
  const int position = FindPosition(listIndex);
  return position >= 0 && position < GetCount() ? m_values[static_cast<size_t>(position)] : fallback;
}

CString CChoiceList::GetNameByIndex(int listIndex, LPCSTR fallback) const {
  const int position = FindPosition(listIndex);
  if (position >= 0 && position < GetCount()) return m_names[static_cast<size_t>(position)];
  return CString(fallback != nullptr ? fallback : "");
}

int CChoiceList::GetIdByName(LPCSTR name, int fallback) const {
  return GetIdByIndex(GetIndexByName(name, -1), fallback);
}

void CChoiceList::GetNames(CStringArray& names) const {
  names.RemoveAll();
  for (const CString& name : m_names) names.Add(name);
}

// ---------------------------------------------------------------------------
// Child lists

CChoiceList CChoiceList::GetChildList(int id) const {
  const int slot = GetIndexById(id, 0);
  if (slot >= 0 && static_cast<size_t>(slot) < m_childLists.size()) return m_childLists[static_cast<size_t>(slot)];
  return CChoiceList();
}

CChoiceList* CChoiceList::GetChildPointer(int id) {
  const int slot = GetIndexById(id, 0);
  if (slot >= 0 && static_cast<size_t>(slot) < m_childPointers.size()) return m_childPointers[static_cast<size_t>(slot)];
  m_ownedChildren.push_back(std::make_unique<CChoiceList>());
  return m_ownedChildren.back().get();
}

void CChoiceList::SetChildList(int id, const CChoiceList& list) {
  const int slot = GetIndexById(id, 0);
  if (slot < 0) return;
  if (m_childLists.size() <= static_cast<size_t>(slot)) m_childLists.resize(static_cast<size_t>(slot) + 1);
  m_childLists[static_cast<size_t>(slot)].Assign(list);
}

void CChoiceList::SetChildPointer(int id, CChoiceList* pList) {
  const int slot = GetIndexById(id, 0);
  if (slot < 0) return;
  if (m_childPointers.size() <= static_cast<size_t>(slot)) m_childPointers.resize(static_cast<size_t>(slot) + 1, nullptr);
  m_childPointers[static_cast<size_t>(slot)] = pList;
}

// ---------------------------------------------------------------------------
// Dialog combo boxes

void CChoiceList::FillComboBox(CWnd* pCombo, int index) const {
  if (pCombo == nullptr || !::IsWindow(pCombo->GetSafeHwnd())) return;
  pCombo->SendMessage(CB_RESETCONTENT, 0, 0);
  for (const CString& name : m_names) pCombo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
  if (index >= 0) pCombo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CChoiceList::ReadTargets() {
  if (m_pNameTarget != nullptr) m_current = GetIndexByName(*m_pNameTarget, -1);
  if (m_pValueTarget != nullptr) m_current = GetIndexByValue(*m_pValueTarget, -1);
  if (m_pIdTarget != nullptr) m_current = GetIndexById(*m_pIdTarget, -1);
}

void CChoiceList::WriteBack() const {
  if (m_pIdTarget != nullptr) *m_pIdTarget = GetIdByIndex(m_current, -1);
  if (m_pValueTarget != nullptr) *m_pValueTarget = GetValueByIndex(m_current, -1.0);
  if (m_pNameTarget != nullptr) *m_pNameTarget = GetNameByIndex(m_current, "");
}

// ---------------------------------------------------------------------------
// Grid combo cells

void CChoiceList::FillGridCombo(CZUXGridCtrl* pGrid, int row, int col, int index) const {
  if (pGrid == nullptr) return;
  CStringArray names;
  GetNames(names);
  pGrid->SetComboItems(row, col, names);
  if (index >= 0) pGrid->SelectComboItem(row, col, index);
}

void CChoiceList::FillGridComboByName(CZUXGridCtrl* pGrid, int row, int col, LPCSTR name) const {
  if (pGrid == nullptr) return;
  CStringArray names;
  GetNames(names);
  pGrid->SetComboItems(row, col, names);
  if (name != nullptr && *name != '\0') pGrid->SelectComboItem(row, col, GetIndexByName(name, -1));
}

void CChoiceList::SetGridById(CZUXGridCtrl* pGrid, int row, int col, int id, LPCSTR text) const {
  if (pGrid == nullptr) return;
  if (pGrid->IsCellEditable(row, col))
    pGrid->SelectComboItem(row, col, GetIndexById(id, 0));
  else
    pGrid->SetCellText(row, col, text);
}

void CChoiceList::SetGridByValue(CZUXGridCtrl* pGrid, int row, int col, double value, LPCSTR text) const {
  if (pGrid == nullptr) return;
  if (pGrid->IsCellEditable(row, col))
    pGrid->SelectComboItem(row, col, GetIndexByValue(value, 0));
  else
    pGrid->SetCellText(row, col, text);
}

void CChoiceList::SetGridByName(CZUXGridCtrl* pGrid, int row, int col, LPCSTR name, LPCSTR text) const {
  if (pGrid == nullptr) return;
  if (pGrid->IsCellEditable(row, col))
    pGrid->SelectComboItem(row, col, GetIndexByName(name, 0));
  else
    pGrid->SetCellText(row, col, text);
}

void CChoiceList::SetGridByIndex(CZUXGridCtrl* pGrid, int row, int col, int index, LPCSTR text) {
  if (pGrid == nullptr) return;
  if (!pGrid->IsCellEditable(row, col)) {
    pGrid->SetCellText(row, col, text);
    return;
  }
  // The requested entry when the cell has it, else the first.
  CStringArray items;
  pGrid->GetComboItems(row, col, items);
  pGrid->SelectComboItem(row, col, index >= 0 && index < items.GetSize() ? index : 0);
}

BOOL CChoiceList::ReadablePosition(CZUXGridCtrl* pGrid, int row, int col, int& position) {
  if (pGrid == nullptr || row < 0 || !pGrid->IsCellEditable(row, col)) return FALSE;
  position = pGrid->FindComboIndex(row, col);
  return TRUE;
}

BOOL CChoiceList::GetGridId(CZUXGridCtrl* pGrid, int row, int col, int& target) const {
  int position = -1;
  if (!ReadablePosition(pGrid, row, col, position)) return FALSE;
  const int id = GetIdByIndex(position, -1);
  if (id == -1 || id == target) return FALSE;
  target = id;
  return TRUE;
}

BOOL CChoiceList::GetGridValue(CZUXGridCtrl* pGrid, int row, int col, double& target) const {
  int position = -1;
  if (!ReadablePosition(pGrid, row, col, position)) return FALSE;
  const double old = target;
  target = GetValueByIndex(position, -1.0);
  return target != old;
}

BOOL CChoiceList::GetGridName(CZUXGridCtrl* pGrid, int row, int col, CString& target) const {
  int position = -1;
  if (!ReadablePosition(pGrid, row, col, position)) return FALSE;
  const CString old = target;
  target = position >= 0 && position < GetCount() ? m_names[static_cast<size_t>(position)] : CString();
  return target.Compare(old) != 0;
}

BOOL CChoiceList::GetGridCDouble(CZUXGridCtrl* pGrid, int row, int col, CDouble& target) const {
  int position = -1;
  if (!ReadablePosition(pGrid, row, col, position)) return FALSE;
  const double old = target.GetValue();
  target.SetValue(GetValueByIndex(position, -1.0));
  return target.GetValue() != old;
}

BOOL CChoiceList::GetGridIndex(CZUXGridCtrl* pGrid, int row, int col, int& target) {
  int position = -1;
  if (!ReadablePosition(pGrid, row, col, position)) return FALSE;
  const int old = target;
  target = position;
  return target != old;
}

// A fixed choice of an input page: entries pair the text the user sees with
// the id (and a number) the position data stores. The list fills a dialog
// combo box or a combo cell of the suite grid, finds the entry of a stored
// id, value or text, and writes the user's choice back, through bound
// targets (combo boxes) or per grid cell.
#pragma once

#include <memory>
#include <vector>

#include "Double.h"
#include "afxcoll.h"
#include "afxwin.h"
#include "pointtypes.h"

class CZUXGridCtrl;

class CChoiceList {
 public:
  CChoiceList();
  CChoiceList(const CChoiceList& other);
  CChoiceList& operator=(const CChoiceList& other);
  ~CChoiceList();

  // Takes the other's entries and child lists; keeps the own current entry
  // and targets.
  CChoiceList Assign(const CChoiceList& other);
  void RemoveAll();

  void Add(int listIndex, int id, double value, LPCSTR name);
  void Add(int id, double value, LPCSTR name);
  void Add(int id, LPCSTR name);
  void Add(double value, LPCSTR name);
  void Add(LPCSTR name);
  void AddNames(const CStringArray& names);
  void AddNames(const STRVector& names);
  // Removes the entry of the id and numbers the rest 0..n-1; an id that no
  // entry has removes nothing. Returns the number of entries.
  int RemoveById(int id);

  int FindPosition(int listIndex) const;
  int GetIndexById(int id, int fallback) const;
  int GetIndexByValue(double value, int fallback) const;
  int GetIndexByName(LPCSTR name, int fallback) const;
  int GetIdByIndex(int listIndex, int fallback) const;
  double GetValueByIndex(int listIndex, double fallback) const;
  CString GetNameByIndex(int listIndex, LPCSTR fallback) const;
  int GetIdByName(LPCSTR name, int fallback) const;
  int GetCount() const { return static_cast<int>(m_ids.size()); }
  std::vector<int> GetListIndexes() const { return m_indexes; }
  std::vector<int> GetIds() const { return m_ids; }
  std::vector<double> GetValues() const { return m_values; }
  std::vector<CString> GetNames() const { return m_names; }
  void GetNames(CStringArray& names) const;

  // Child lists by the slot of an entry's id (slot 0 for an unknown id).
  CChoiceList GetChildList(int id) const;
  // The caller's list in the slot; for a missing slot an empty list that
  // this list owns.
  CChoiceList* GetChildPointer(int id);
  void SetChildList(int id, const CChoiceList& list);
  void SetChildPointer(int id, CChoiceList* pList);

  // Dialog combo boxes.
  void FillComboBox(CWnd* pCombo, int index) const;
  void ReadTargets();
  void WriteBack() const;

  // Grid combo cells.
  void FillGridCombo(CZUXGridCtrl* pGrid, int row, int col, int index) const;
  void FillGridComboByName(CZUXGridCtrl* pGrid, int row, int col, LPCSTR name) const;
  void SetGridById(CZUXGridCtrl* pGrid, int row, int col, int id, LPCSTR text) const;
  void SetGridByValue(CZUXGridCtrl* pGrid, int row, int col, double value, LPCSTR text) const;
  void SetGridByName(CZUXGridCtrl* pGrid, int row, int col, LPCSTR name, LPCSTR text) const;
  static void SetGridByIndex(CZUXGridCtrl* pGrid, int row, int col, int index, LPCSTR text);
  BOOL GetGridId(CZUXGridCtrl* pGrid, int row, int col, int& target) const;
  BOOL GetGridValue(CZUXGridCtrl* pGrid, int row, int col, double& target) const;
  BOOL GetGridName(CZUXGridCtrl* pGrid, int row, int col, CString& target) const;
  BOOL GetGridCDouble(CZUXGridCtrl* pGrid, int row, int col, CDouble& target) const;
  static BOOL GetGridIndex(CZUXGridCtrl* pGrid, int row, int col, int& target);

  std::vector<int> m_indexes;
  std::vector<int> m_ids;
  std::vector<double> m_values;
  std::vector<CString> m_names;
  std::vector<CChoiceList*> m_childPointers;
  std::vector<CChoiceList> m_childLists;
  int m_current = -1;
  int* m_pIdTarget = nullptr;
  double* m_pValueTarget = nullptr;
  CString* m_pNameTarget = nullptr;

 private:
  void CopyEntries(const CChoiceList& other);
  // The combo position of a grid cell, or FALSE when the cell is not read.
  static BOOL ReadablePosition(CZUXGridCtrl* pGrid, int row, int col, int& position);
  // The empty lists handed out for missing child slots.
  std::vector<std::unique_ptr<CChoiceList>> m_ownedChildren;
};

// A ready-made suite grid for small property tables: each row has a title
// and one value cell bound to a variable of the caller. Rows are added with
// the variable's address before the grid is set up; ExchangeData (FALSE)
// fills the cells, ExchangeData (TRUE) writes them back.
#pragma once

#include "Double.h"
#include "ZUXGridCtrl.h"

class CSimpleGrid : public CZUXGridCtrl {
  DECLARE_DYNCREATE(CSimpleGrid)
 public:
  CSimpleGrid();
  ~CSimpleGrid() override;

  int AddTextRow(LPCSTR title, CString* pValue);
  int AddIntRow(LPCSTR title, int* pValue);
  int AddDoubleRow(LPCSTR title, double* pValue, LPCSTR displayFormat, double factor);
  int AddCheckRow(LPCSTR title, BOOL* pValue);
  int AddComboTextRow(LPCSTR title, CString* pValue, const CStringArray& choices);
  int AddComboRow(LPCSTR title, int* pValue, const CStringArray& choices);
  int AddButtonRow(LPCSTR title, CString* pCaption);
  int AddCDoubleRow(LPCSTR title, CDouble* pValue, LPCSTR displayFormat);
  int AddTitleRow(LPCSTR title);

  void ChangeRow(int index, LPCSTR title, void* pValue, LPCSTR displayFormat = nullptr);
  void ChangeComboRow(int index, LPCSTR title, void* pValue, const CStringArray& choices);
  void RemoveAllRows();
  int GetRowTotal() const { return static_cast<int>(m_Titles.GetSize()); }

  void SetupGrid() override;
  virtual BOOL ExchangeData(BOOL bSave);

  // Where a row's title and value cells are.
  CCellID TitleCell(int index) const { return m_bTransposed ? CCellID(0, index) : CCellID(index, 0); }
  CCellID ValueCell(int index) const { return m_bTransposed ? CCellID(1, index) : CCellID(index, 1); }

  CStringArray m_Titles;
  CArray<void*, void*> m_Variables;
  CArray<preDefCellType, preDefCellType> m_Kinds;
  CStringArray m_Formats;
  CArray<double, double> m_Factors;
  CArray<CStringArray*, CStringArray*> m_Choices;
  BOOL m_bTransposed = FALSE;
  CString m_GroupTitle;

 private:
  int AddRow(LPCSTR title, preDefCellType kind, void* pValue, LPCSTR format, double factor,
             const CStringArray* pChoices);
};

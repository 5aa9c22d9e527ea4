#include "SimpleGrid.h"

IMPLEMENT_DYNCREATE(CSimpleGrid, CZUXGridCtrl)

CSimpleGrid::CSimpleGrid() = default;

CSimpleGrid::~CSimpleGrid() { RemoveAllRows(); }

int CSimpleGrid::AddRow(LPCSTR title, preDefCellType kind, void* pValue, LPCSTR format, double factor,
                        const CStringArray* pChoices) {
  m_Titles.Add(title != nullptr ? title : "");
  m_Kinds.Add(kind);
  m_Variables.Add(pValue);
  m_Formats.Add(format != nullptr ? format : "");
  m_Factors.Add(factor);
  CStringArray* pCopy = nullptr;
  if (pChoices != nullptr) {
    pCopy = new CStringArray;
    pCopy->Copy(*pChoices);
  }
  m_Choices.Add(pCopy);
  return static_cast<int>(m_Titles.GetSize()) - 1;
}

int CSimpleGrid::AddTextRow(LPCSTR title, CString* pValue) { return AddRow(title, cellText, pValue, nullptr, 0, nullptr); }
int CSimpleGrid::AddIntRow(LPCSTR title, int* pValue) { return AddRow(title, cellInt, pValue, nullptr, 0, nullptr); }
int CSimpleGrid::AddDoubleRow(LPCSTR title, double* pValue, LPCSTR displayFormat, double factor) {
  return AddRow(title, cellDouble, pValue, displayFormat, factor, nullptr);
}
int CSimpleGrid::AddCheckRow(LPCSTR title, BOOL* pValue) { return AddRow(title, cellCheck, pValue, nullptr, 0, nullptr); }
int CSimpleGrid::AddComboTextRow(LPCSTR title, CString* pValue, const CStringArray& choices) {
  return AddRow(title, cellCombo, pValue, nullptr, 0, &choices);
}
int CSimpleGrid::AddComboRow(LPCSTR title, int* pValue, const CStringArray& choices) {
  return AddRow(title, cellComboList, pValue, nullptr, 0, &choices);
}
int CSimpleGrid::AddButtonRow(LPCSTR title, CString* pCaption) {
  return AddRow(title, cellButton, pCaption, nullptr, 0, nullptr);
}
int CSimpleGrid::AddCDoubleRow(LPCSTR title, CDouble* pValue, LPCSTR displayFormat) {
  return AddRow(title, cellFormula, pValue, displayFormat, 0, nullptr);
}
int CSimpleGrid::AddTitleRow(LPCSTR title) { return AddRow(title, cellTitle, nullptr, nullptr, 0, nullptr); }

void CSimpleGrid::ChangeRow(int index, LPCSTR title, void* pValue, LPCSTR displayFormat) {
  if (index < 0 || index >= GetRowTotal()) return;
  m_Titles[index] = title != nullptr ? title : "";
  m_Variables[index] = pValue;
  if (displayFormat != nullptr) m_Formats[index] = displayFormat;
}

void CSimpleGrid::ChangeComboRow(int index, LPCSTR title, void* pValue, const CStringArray& choices) {
  if (index < 0 || index >= GetRowTotal()) return;
  m_Titles[index] = title != nullptr ? title : "";
  m_Variables[index] = pValue;
  if (choices.GetSize() == 0) return;
  if (m_Choices[index] == nullptr) m_Choices[index] = new CStringArray;
  m_Choices[index]->Copy(choices);
}

void CSimpleGrid::RemoveAllRows() {
  for (INT_PTR i = 0; i < m_Choices.GetSize(); ++i) delete m_Choices[i];
  m_Choices.RemoveAll();
  m_Titles.RemoveAll();
  m_Variables.RemoveAll();
  m_Kinds.RemoveAll();
  m_Formats.RemoveAll();
  m_Factors.RemoveAll();
}

void CSimpleGrid::SetupGrid() {
  const int rows = GetRowTotal();
  if (!m_bTransposed) {
    InitGrid(rows, 2, 0, 0);
    SetColumnWeight(0, 100);
    SetColumnWeight(1, 100);
  } else {
    InitGrid(2, rows, 0, 0);
    for (int col = 0; col < rows; ++col) SetColumnWeight(col, 100);
  }
  for (int i = 0; i < rows; ++i) {
    const CCellID title = TitleCell(i), value = ValueCell(i);
    SetCellText(title.row, title.col, m_Titles[i]);
    SetCellReadOnly(title.row, title.col, TRUE);
    const preDefCellType kind = m_Kinds[i];
    if (kind == cellTitle)
      SetCellFont(title.row, title.col, "Arial", FALSE, FALSE, -1, FW_BOLD);
    else
      SetCellType(value.row, value.col, kind);
    if (kind == cellDouble) SetCellFormat(value.row, value.col, "%lf", m_Formats[i], m_Factors[i]);
    if ((kind == cellCombo || kind == cellComboList) && m_Choices[i] != nullptr)
      SetComboItems(value.row, value.col, *m_Choices[i]);
    if (kind == cellTitle) {
      SetCellType(value.row, value.col, cellText);
      SetCellText(value.row, value.col, "");
      SetCellReadOnly(value.row, value.col, TRUE);
    }
  }
  if (!m_GroupTitle.IsEmpty()) SetGroupTitle(0, m_GroupTitle);
  AdjustLayout();
}

BOOL CSimpleGrid::ExchangeData(BOOL bSave) {
  for (int i = 0; i < GetRowTotal(); ++i) {
    void* pVariable = m_Variables[i];
    const CCellID cell = ValueCell(i);
    const int row = cell.row, col = cell.col;
    const preDefCellType kind = m_Kinds[i];
    if (pVariable == nullptr || kind == cellTitle) continue;
    switch (kind) {
      case cellText:
        if (bSave)
          *static_cast<CString*>(pVariable) = GetCellText(row, col);
        else
          SetCellText(row, col, *static_cast<CString*>(pVariable));
        break;
      case cellInt:
        if (bSave)
          *static_cast<int*>(pVariable) = GetCellInt(row, col);
        else
          SetCellInt(row, col, *static_cast<int*>(pVariable));
        break;
      case cellDouble:
        if (bSave) {
          *static_cast<double*>(pVariable) = GetCellValue(row, col);
        } else {
          SetCellFormat(row, col, "%lf", m_Formats[i], m_Factors[i]);
          SetCellValue(row, col, *static_cast<double*>(pVariable));
        }
        break;
      case cellCheck:
        if (bSave)
          *static_cast<BOOL*>(pVariable) = GetCheck(row, col);
        else
          SetCheck(row, col, *static_cast<BOOL*>(pVariable));
        break;
      case cellCombo:
        if (bSave)
          *static_cast<CString*>(pVariable) = GetComboText(row, col);
        else
          SetComboText(row, col, *static_cast<CString*>(pVariable));
        break;
      case cellComboList:
        if (bSave)
          *static_cast<int*>(pVariable) = FindComboIndex(row, col);
        else
          SelectComboItem(row, col, *static_cast<int*>(pVariable));
        break;
      case cellButton:
        if (!bSave) SetCellText(row, col, *static_cast<CString*>(pVariable));
        break;
      case cellFormula:
        if (bSave) {
          *static_cast<CDouble*>(pVariable) = GetCellDouble(row, col);
        } else {
          SetCellFormat(row, col, "%lf", m_Formats[i], 1.0);
          SetCellDouble(row, col, *static_cast<CDouble*>(pVariable));
        }
        break;
      default:
        break;
    }
  }
  return TRUE;
}

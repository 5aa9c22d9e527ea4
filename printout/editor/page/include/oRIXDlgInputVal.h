// The input values of a template document: one number row per value with
// its description, two decimals and its unit; OK writes the edited numbers
// back into the values.
#pragma once

#include "SimpleGrid.h"
#include "afxtempl.h"
#include "afxwin.h"
#include "oRIXSubData.h"

constexpr UINT IDD_ORIXDLGINPUTVAL = 11622;
constexpr int IDC_ORIX_INPUTGRID = 11622;

class CoRIXDlgInputVal : public CDialog {
 public:
  using CValueList = CArray<CoRIXSubData::CVariableDef, const CoRIXSubData::CVariableDef&>;
  CoRIXDlgInputVal(CValueList* values, CWnd* pParent = nullptr);
  ~CoRIXDlgInputVal() override;

  // The display format of a value with that unit: two decimals, a blank and
  // the unit in square brackets; a "%" of the unit stays a "%".
  static CString DisplayFormat(const CString& unit);

  CSimpleGrid m_grid;
  CValueList* m_pValues;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// Plain text as an RTF fragment: backslashes and braces escaped, characters
// beyond ASCII as "\'xx" (or "\uN?" outside the single-byte code page).
CString RtfEscapeText(const CString& text);

// "Expositionsklassen": the exposure class of each class group, for the wall
// and for the foundation. OK stores the classes and derives from them the
// minimum concrete, the concrete covers, the crack-width requirement and the
// effective tensile strength of wall and foundation. "Abbrechen" changes
// nothing.
#pragma once

#include "SimpleGrid.h"
#include "afxwin.h"

class CKesuData;

class CKesuExpoDlg : public CDialog {
 public:
  static constexpr UINT IDD = 5566;
  static constexpr int IDC_WALL_GRID = 21044;
  static constexpr int IDC_FOUNDATION_GRID = 21043;
  // The class groups, in the order of the rows.
  static constexpr int kGroupCount = 8;
  static constexpr const char* kGroupKeys[kGroupCount] = {"x0", "xc", "xd", "xs", "xf", "xa", "xm", "w"};

  explicit CKesuExpoDlg(CWnd* pParent = nullptr);
  ~CKesuExpoDlg() override;

  // The crack width (mm) of a requirement class index; the same list as the
  // crack-width dialog's.
  static double CrackWidthOf(int requirementClass);
  // Takes the minimum values of the stored classes over into the data.
  void ApplyMinimumValues();

  // The position data; set by the caller before the dialog runs.
  CKesuData* m_pData = nullptr;
  CSimpleGrid m_WallGrid;
  CSimpleGrid m_FoundationGrid;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  // Rows of the class groups the design code shows, bound to `member`
  // (0 the wall, 1 the foundation).
  void BuildGrid(int member);

  CStringArray m_Lists[2][kGroupCount];
  CString m_Headings[2][kGroupCount];
};

// The special-character dialog of the editor page: a tool window with one
// button per character of the "Symbol" font (the Greek letters and the
// signs). A click inserts the character at the editor's caret, somewhat
// larger than the text around it, and typing goes on in the old font.
#pragma once

#include "afxcmn.h"
#include "afxwin.h"

class CoRIXSubDlg;
class CoRIXRichEditCtrl;
class CoRIXDlgSymbol;

constexpr UINT IDD_ORIXDLGSYMBOL = 11513;
constexpr int IDC_SYMBOL_SIZE = 1001;
constexpr int IDC_SYMBOL_SPIN = 1003;
constexpr int IDC_SYMBOL_FIRST = 11570;
constexpr int IDC_SYMBOL_LAST = 11714;
constexpr int kSymbolButtonCount = IDC_SYMBOL_LAST - IDC_SYMBOL_FIRST + 1;

// The "Symbol" font code of a button id: the Greek lower-case and upper-case
// letters, the signs 161 to 252, and "^".
int SymbolCodeOfButton(int id);

class CBtnInsertSymbol : public CButton {
 public:
  CoRIXRichEditCtrl* target = nullptr;
  CoRIXDlgSymbol* owner = nullptr;

 protected:
  afx_msg void OnClicked();
  DECLARE_MESSAGE_MAP()
};

class CoRIXDlgSymbol : public CDialog {
 public:
  CoRIXDlgSymbol();
  ~CoRIXDlgSymbol() override;

  // Reads the controls into sizeIncrease (clamped to the spin's range).
  BOOL ReadControls();

  CSpinButtonCtrl spin;
  int sizeIncrease = 0;
  CBtnInsertSymbol buttons[kSymbolButtonCount];
  CoRIXSubDlg* ownerPage = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter leaves the dialog open; Escape and the close box hide it.
  void OnOK() override {}
  void OnCancel() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

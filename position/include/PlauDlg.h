// The dialogs that show the messages of an input check: the plausibility
// dialog of the detailed check, from which the user jumps to an input,
// starts the calculation or cancels, and the older dialog that lists the
// texts of the simple check. Both are built on dialog resource 518.
#pragma once

#include <set>
#include <vector>

#include "PlauCtrlV2.h"
#include "afxcmn.h"
#include "afxcoll.h"
#include "afxwin.h"

// The dialog resource and its controls.
constexpr UINT IDD_PLAUSIBILITAET = 518;
constexpr int IDC_PLAU_JUMP = 11116;      // "Zum Eingabefeld springen"
constexpr int IDC_PLAU_START = 3;         // "Berechnung starten"
constexpr int IDC_PLAU_TREE = 10098;
constexpr int IDC_PLAU_ERRORS = 11117;    // number of errors
constexpr int IDC_PLAU_ERRORS_LABEL = 11119;
constexpr int IDC_PLAU_WARNINGS = 11118;  // number of warnings
constexpr int IDC_PLAU_WARNINGS_LABEL = 11120;
constexpr int IDC_PLAU_HEADING = 11137;   // "Meldung(en)"

// The tree of the plausibility dialog.
class CPlauCtrlV2::CPlauTreeCtrl : public CTreeCtrl {};

class CPlauCtrlV2::CPlauDlg : public CDialog {
 public:
  // How the modal run ends.
  static constexpr INT_PTR kJump = 1;       // go to the chosen message's input
  static constexpr INT_PTR kCancel = 2;     // the calculation is cancelled
  static constexpr INT_PTR kCalculate = 3;  // calculate despite the warnings

  explicit CPlauDlg(CWnd* pParent = nullptr);
  ~CPlauDlg() override;

  // The list to show (not owned); set before the dialog runs.
  void SetPlauCtrl(CPlauCtrlV2* pPlauCtrl) { m_pPlauCtrl = pPlauCtrl; }
  // The message chosen when the dialog ended with kJump.
  CMessage GetSelectedMessage() const { return m_SelectedMessage; }

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The default button: like "Zum Eingabefeld springen".
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnJump();
  afx_msg void OnStartCalculation();
  afx_msg void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  // The index of the message an item shows; -1 for an item that only groups
  // others (made for a path) or for no item.
  int MessageIndex(HTREEITEM item) const;
  // With a message item selected: keeps its message and ends with kJump.
  void ChooseSelected();
  void UpdateJumpButton(HTREEITEM item);

  CPlauCtrlV2* m_pPlauCtrl;
  CMessage m_SelectedMessage;
  CImageList* m_pImageList;  // owned, made once
  CPlauTreeCtrl m_Tree;
  std::set<HTREEITEM> m_MessageItems;  // the items that carry a message
};

// The older dialog: the texts of the simple input check.
class CPlausibilitaetDlg : public CDialog {
 public:
  struct CEntry {
    int kind = 1;
    CString text;
    int image = 0;  // 0 stop, 1 exclamation
  };

  explicit CPlausibilitaetDlg(CWnd* pParent = nullptr);
  ~CPlausibilitaetDlg() override;

  // One entry per text, in order.
  void SetMessages(const CStringArray& texts);
  const std::vector<CEntry>& GetEntries() const { return m_Entries; }

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  std::vector<CEntry> m_Entries;
  CImageList* m_pImageList;  // owned, made once
  CTreeCtrl m_Tree;
};

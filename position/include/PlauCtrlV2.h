// The messages of an input check: errors and warnings, each with the place in
// the main dialog where the user corrects the input (a page, a grid cell or a
// control). The calculation run shows them in the plausibility dialog, from
// which the user jumps to the place, starts the calculation or cancels.
#pragma once

#include <vector>

#include "afx.h"

class CMainDlgBase;
class CTabCtrl;
class CWnd;
class CZUXGridCtrl;

class CPlauCtrlV2 {
 public:
  // Message kinds.
  static constexpr int kError = 0x2000;
  static constexpr int kWarning = 0x3000;

  class CMessage {
   public:
    CMessage() = default;
    CMessage(int type, const CString& text, int tab, CZUXGridCtrl* grid, int row, int col, CWnd* focus,
             bool sendCommand);

    // Whether the message names a place to jump to: a page, a grid or a
    // cell. A focus control alone does not count.
    bool HasLocation() const { return tab >= 0 || grid != nullptr || row >= 0 || col >= 0; }

    int image = 0;        // icon in the dialog: 0 error, 1 warning
    int type = kError;
    CString text;         // backslashes separate tree levels
    int tab = -1;         // page of the main dialog
    CZUXGridCtrl* grid = nullptr;
    int row = -1;
    int col = -1;
    CWnd* focus = nullptr;     // control to focus
    bool sendCommand = false;  // also send the control's command to its parent
  };

  class CPlauDlg;
  class CPlauTreeCtrl;

  // The parts of a jump that the dialog framework owns: selecting a page of
  // the main dialog through its tab control, moving a grid to a cell and
  // repainting the main dialog. The framework installs them when it is part
  // of the program; a jump leaves out what is not installed.
  struct CJumpHandlers {
    void (*selectTab)(CMainDlgBase* mainDlg, int tab, CTabCtrl* tabCtrl) = nullptr;
    void (*gotoCell)(CZUXGridCtrl* grid, int row, int col) = nullptr;
    void (*redraw)(CMainDlgBase* mainDlg) = nullptr;
  };
  // Installs the handlers and returns the ones installed before.
  static CJumpHandlers SetJumpHandlers(const CJumpHandlers& handlers);

  CPlauCtrlV2() = default;

  void AddMessage(int type, const CString& text, int tab, CZUXGridCtrl* grid, int row, int col);
  void AddControlMessage(int type, const CString& text, int tab, CWnd* focus, bool sendCommand);
  void Clear() { m_Messages.clear(); }

  int GetCount() const { return static_cast<int>(m_Messages.size()); }
  int CountType(int type) const;
  int GetErrorCount() const { return CountType(kError); }
  int GetWarningCount() const { return CountType(kWarning); }
  // A copy of message `index`; the index must be below GetCount().
  CMessage GetMessage(int index) const;

  // Takes the user to the message's place: the page, the grid cell, the
  // control (with its command when the message says so), then repaints the
  // main dialog. Nothing happens for a message without a place or without a
  // main dialog and tab control.
  void JumpTo(const CMessage& message) const;

  CMainDlgBase* m_pMainDlg = nullptr;
  CTabCtrl* m_pTabCtrl = nullptr;

 private:
  std::vector<CMessage> m_Messages;
};

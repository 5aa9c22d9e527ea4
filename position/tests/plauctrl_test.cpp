/*
 * Checks the message list of CPlauCtrlV2: what it stores and counts for each kind of message,
 * which messages count as having a place, and what JumpTo does with them. The jump handlers are
 * installed through a static call, so recording functions stand in for the real page, cell and
 * redraw actions and write strings to g_calls. Real windows from ControlWindows cover the other
 * half of a jump, the focus and the WM_COMMAND that ParentProc stores in g_commands. Both logs are
 * globals that the helper constructors empty, so a test creates its helpers before it jumps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlauCtrlV2.h"
#include "afxwin.h"
#include "winhost.h"

namespace {

using Msg = CPlauCtrlV2::CMessage;

// Distinct addresses that stand for windows the list only passes on; the
// jump handlers below record them and never look inside.
char g_objects[4];
CMainDlgBase* const kMainDlg = reinterpret_cast<CMainDlgBase*>(&g_objects[0]);
CTabCtrl* const kTabCtrl = reinterpret_cast<CTabCtrl*>(&g_objects[1]);
CZUXGridCtrl* const kGrid = reinterpret_cast<CZUXGridCtrl*>(&g_objects[2]);

// Shared by the three handlers below, which are free functions and have no object to write to.
// Entries stay in call order, so one vector comparison checks the calls, their arguments and their
// sequence.
std::vector<std::string> g_calls;

// A wrong pointer adds a suffix to the entry instead of failing here, so the comparison in the
// test fails and shows which argument was wrong.
void RecordSelectTab(CMainDlgBase* main, int tab, CTabCtrl* tabCtrl) {
  g_calls.push_back("tab " + std::to_string(tab) + (main == kMainDlg && tabCtrl == kTabCtrl ? "" : " (wrong dialog)"));
}
void RecordGotoCell(CZUXGridCtrl* grid, int row, int col) {
  g_calls.push_back("cell " + std::to_string(row) + "," + std::to_string(col) + (grid == kGrid ? "" : " (wrong grid)"));
}
void RecordRedraw(CMainDlgBase* main) { g_calls.push_back(main == kMainDlg ? "redraw" : "redraw (wrong dialog)"); }

// Installs the recording handlers for one test.
class JumpRecorder {
 public:
  JumpRecorder() {
    g_calls.clear();
    CPlauCtrlV2::CJumpHandlers handlers;
    handlers.selectTab = &RecordSelectTab;
    handlers.gotoCell = &RecordGotoCell;
    handlers.redraw = &RecordRedraw;
    previous_ = CPlauCtrlV2::SetJumpHandlers(handlers);
  }
  // The handlers belong to the class and not to one list, so without this the recorders would stay
  // installed for later tests.
  ~JumpRecorder() { CPlauCtrlV2::SetJumpHandlers(previous_); }
  JumpRecorder(const JumpRecorder&) = delete;
  JumpRecorder& operator=(const JumpRecorder&) = delete;

 private:
  CPlauCtrlV2::CJumpHandlers previous_;
};

// A parent window that records the commands it receives, with one child
// control (id 21004) that a message can focus.
std::vector<WPARAM> g_commands;
// Keeps the whole wParam: the low word is the control id, the high word the notification code. A
// stored value of exactly 21004 therefore also proves that the code was 0.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) g_commands.push_back(wParam);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ControlWindows {
 public:
  ControlWindows() {
    static bool registered = false;
    // A window class name can be registered only once per process, while several tests construct
    // this helper.
    if (!registered) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &ParentProc;
      wc.lpszClassName = "PlauTestParent";
      RegisterClassA(&wc);
      registered = true;
    }
    g_commands.clear();
    parent_ = CreateWindowExA(0, "PlauTestParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
    // For a WS_CHILD window the menu argument carries the control id, hence the cast of 21004 to
    // HMENU.
    button_ = CreateWindowExA(0, "PlauTestParent", "Bemessung", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, parent_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(21004)), nullptr, nullptr);
  }
  // Destroying the parent destroys its child button too.
  ~ControlWindows() { DestroyWindow(parent_); }
  ControlWindows(const ControlWindows&) = delete;
  ControlWindows& operator=(const ControlWindows&) = delete;

  HWND Button() const { return button_; }
  CWnd* ButtonWnd() const { return CWnd::FromHandle(button_); }

 private:
  HWND parent_ = nullptr;
  HWND button_ = nullptr;
};

TEST(PlauCtrlV2, MessagesKeepOrderKindAndPlace) {
  CPlauCtrlV2 list;
  ControlWindows windows;
  list.AddMessage(CPlauCtrlV2::kError, "Wandhöhe nicht definiert", 2, kGrid, 1, 1);
  list.AddMessage(CPlauCtrlV2::kWarning, "Erdwiderstand", 3, nullptr, 0, 0);
  list.AddControlMessage(CPlauCtrlV2::kError, "Bemessung", 2, windows.ButtonWnd(), true);
  list.AddMessage(0x4000, "andere Art", -1, nullptr, -1, -1);

  struct Expected {
    int image, type;
    const char* text;
    int tab;
    CZUXGridCtrl* grid;
    int row, col;
    bool focus, sendCommand;
  };
  // A control message has no grid and gets -1 for row and column, whereas the second message keeps
  // its row 0 and column 0.
  const Expected expected[] = {
      {0, 0x2000, "Wandhöhe nicht definiert", 2, kGrid, 1, 1, false, false},
      {1, 0x3000, "Erdwiderstand", 3, nullptr, 0, 0, false, false},
      {0, 0x2000, "Bemessung", 2, nullptr, -1, -1, true, true},
      {1, 0x4000, "andere Art", -1, nullptr, -1, -1, false, false},  // any kind but an error shows the warning icon
  };
  // Must stop the test on a mismatch, since the loop reads messages 0 to 3.
  ASSERT_EQ(list.GetCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Msg m = list.GetMessage(i);
    const Expected& e = expected[i];
    EXPECT_EQ(m.image, e.image);
    EXPECT_EQ(m.type, e.type);
    EXPECT_STREQ(m.text.GetString(), e.text);
    EXPECT_EQ(m.tab, e.tab);
    EXPECT_EQ(m.grid, e.grid);
    EXPECT_EQ(m.row, e.row);
    EXPECT_EQ(m.col, e.col);
    EXPECT_EQ(m.focus != nullptr, e.focus);
    EXPECT_EQ(m.sendCommand, e.sendCommand);
  }
  EXPECT_EQ(list.GetErrorCount(), 2);
  // The 0x4000 message shows the warning icon but is not counted as a warning: of four messages
  // two are errors, one is a warning and one is neither.
  EXPECT_EQ(list.GetWarningCount(), 1);
  EXPECT_EQ(list.CountType(0x4000), 1);
  EXPECT_EQ(list.CountType(0x1234), 0);

  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetErrorCount(), 0);
}

TEST(PlauCtrlV2, DefaultMessageIsAnErrorWithoutPlace) {
  const Msg m;
  EXPECT_EQ(m.type, CPlauCtrlV2::kError);
  EXPECT_EQ(m.image, 0);
  EXPECT_FALSE(m.HasLocation());
}

TEST(PlauCtrlV2, LocationIsATabAGridARowOrAColumnButNotAFocusAlone) {
  ControlWindows windows;
  struct Case {
    int tab;
    CZUXGridCtrl* grid;
    int row, col;
    bool focus;
    bool location;
  };
  // Each case after the first changes a single field of the placeless message. Index 0 already
  // counts as a place for tab, row and column; only -1 means none.
  const Case cases[] = {
      {-1, nullptr, -1, -1, false, false}, {-1, nullptr, -1, -1, true, false}, {0, nullptr, -1, -1, false, true},
      {-1, kGrid, -1, -1, false, true},    {-1, nullptr, 0, -1, false, true},  {-1, nullptr, -1, 0, false, true},
  };
  for (const Case& c : cases) {
    Msg m(CPlauCtrlV2::kWarning, "x", c.tab, c.grid, c.row, c.col, c.focus ? windows.ButtonWnd() : nullptr, false);
    EXPECT_EQ(m.HasLocation(), c.location) << c.tab << " " << c.row << " " << c.col << " " << c.focus;
  }
}

TEST(PlauCtrlV2, JumpGoesToPageCellControlAndRepaints) {
  JumpRecorder recorder;
  ControlWindows windows;
  CPlauCtrlV2 list;
  list.m_pMainDlg = kMainDlg;
  list.m_pTabCtrl = kTabCtrl;
  list.AddMessage(CPlauCtrlV2::kError, "Zelle", 4, kGrid, 2, 7);
  list.AddControlMessage(CPlauCtrlV2::kError, "Knopf", 2, windows.ButtonWnd(), true);
  list.AddControlMessage(CPlauCtrlV2::kError, "Knopf ohne Befehl", 2, windows.ButtonWnd(), false);

  list.JumpTo(list.GetMessage(0));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"tab 4", "cell 2,7", "redraw"}));
  EXPECT_TRUE(g_commands.empty());

  g_calls.clear();
  list.JumpTo(list.GetMessage(1));
  // The control message has no cell, so no "cell" entry appears between the page change and the
  // redraw.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"tab 2", "redraw"}));
  EXPECT_EQ(GetFocus(), windows.Button());
  // The command of the control, without notification code, to its parent.
  EXPECT_EQ(g_commands, std::vector<WPARAM>{21004});

  g_calls.clear();
  // Drops the 21004 of the previous jump; otherwise the check that no command is sent without the
  // flag would fail.
  g_commands.clear();
  list.JumpTo(list.GetMessage(2));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"tab 2", "redraw"}));
  EXPECT_TRUE(g_commands.empty());
}

TEST(PlauCtrlV2, JumpWithoutPlaceOrMainDialogDoesNothing) {
  JumpRecorder recorder;
  ControlWindows windows;
  CPlauCtrlV2 list;
  list.AddControlMessage(CPlauCtrlV2::kError, "nur Fokus", -1, windows.ButtonWnd(), true);
  list.AddMessage(CPlauCtrlV2::kError, "Zelle", 2, kGrid, 1, 1);
  list.AddMessage(CPlauCtrlV2::kError, "Zelle ohne Gitter", 2, nullptr, 1, 1);

  struct Case {
    CMainDlgBase* main;
    CTabCtrl* tab;
    int message;
  };
  const Case cases[] = {
      {kMainDlg, kTabCtrl, 0},  // no place: the focus control alone is none
      {nullptr, nullptr, 1},    // a silent calculation: no main dialog
      {kMainDlg, nullptr, 1},
      {nullptr, kTabCtrl, 1},
      {nullptr, nullptr, 2},
  };
  // Neither log is emptied between the cases, so the two checks after the loop cover all five
  // jumps. One missing pointer, dialog or tab control, is enough to stop a jump.
  for (const Case& c : cases) {
    list.m_pMainDlg = c.main;
    list.m_pTabCtrl = c.tab;
    list.JumpTo(list.GetMessage(c.message));
  }
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(g_commands.empty());
}

TEST(PlauCtrlV2, JumpWithoutFrameworkHandlersOnlyFocuses) {
  // Empty handlers replace whatever was installed. Message 0 then has nothing to call, while
  // message 1 still reaches its control through the focus and the command.
  const CPlauCtrlV2::CJumpHandlers previous = CPlauCtrlV2::SetJumpHandlers({});
  ControlWindows windows;
  CPlauCtrlV2 list;
  list.m_pMainDlg = kMainDlg;
  list.m_pTabCtrl = kTabCtrl;
  list.AddMessage(CPlauCtrlV2::kError, "Zelle", 2, kGrid, 1, 1);
  list.AddControlMessage(CPlauCtrlV2::kError, "Knopf", 2, windows.ButtonWnd(), true);
  list.JumpTo(list.GetMessage(0));
  list.JumpTo(list.GetMessage(1));
  EXPECT_EQ(GetFocus(), windows.Button());
  EXPECT_EQ(g_commands, std::vector<WPARAM>{21004});
  // Restored by hand because no JumpRecorder is used here. The EXPECT checks above do not leave
  // the function when they fail, so this line is still reached.
  CPlauCtrlV2::SetJumpHandlers(previous);
}

}  // namespace

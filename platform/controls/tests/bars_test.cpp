// Up-down controls, progress bars, scroll-bar controls, tooltips and
// toolbars.
#include <cstring>
#include <vector>

#include "afxcmn.h"
#include "ctltest.h"

namespace {

// Drives common controls with simulated mouse, keys and clock, and checks both their answers and
// the messages their parent receives. Most tests load dialog 740 from this script, attach
// class-library objects to its controls or create new ones, and replace OnNote() where the parent
// has to answer a notification. The counts add up within a test, so later expectations build on
// earlier input. The order of the template matters: up-down 11 takes the edit control listed just
// before it as its buddy, while 12 has none.
const char* kBars = R"(
740 DIALOG 0, 0, 240, 140
STYLE WS_POPUP | WS_CAPTION
CAPTION "Bars"
FONT 8, "MS Sans Serif"
BEGIN
    EDITTEXT 10, 5, 40, 40, 12, ES_NUMBER
    CONTROL "", 11, "msctls_updown32", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 45, 40, 10, 12
    CONTROL "", 12, "msctls_updown32", 0, 60, 40, 10, 14
    CONTROL "", 20, "msctls_progress32", WS_BORDER, 5, 60, 100, 10
    SCROLLBAR 30, 5, 80, 100, 10
    EDITTEXT 40, 120, 40, 40, 12
END

900 TOOLBAR 16, 15
BEGIN
    BUTTON 101
    BUTTON 102
    SEPARATOR
    BUTTON 103
    BUTTON 104
    BUTTON 105
END
)";

class BarsTest : public ControlTest {
 protected:
  // Lends a control of the dialog to a class-library object for one scope. The dialog owns the
  // window, so the destructor detaches; a CWnd destroyed while still attached would destroy the
  // window too.
  template <class T>
  struct Bound {
    T ctl;
    explicit Bound(HWND h) { ctl.Attach(h); }
    ~Bound() { ctl.Detach(); }
    T* operator->() { return &ctl; }
  };
};

// Follows one position through click, keys, a parent's change and typed text; each step starts
// from the number the previous one left in the edit control.
TEST_F(BarsTest, UpDownStepsItsBuddy) {
  HWND dlg = Dialog(kBars, 740);
  Bound<CSpinButtonCtrl> spin(GetDlgItem(dlg, 11));
  HWND edit = GetDlgItem(dlg, 10);
  EXPECT_EQ(spin->GetBuddy()->m_hWnd, edit) << "the automatic buddy is the control before it";
  // Aligned at the right edge of the buddy, which got narrower.
  CRect e, s;
  ::GetWindowRect(edit, &e);
  spin->GetWindowRect(&s);
  EXPECT_EQ(s.top, e.top);
  // The arrows may overlap the buddy's border, so their left edge can lie before its right edge.
  EXPECT_LE(s.left, e.right);
  // SetRange passes 16-bit values, and 16960 still fits below 32767.
  spin->SetRange(0, 16960);
  int lower = -1, upper = -1;
  spin->GetRange(lower, upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 16960);
  spin->SetPos(5);
  EXPECT_EQ(TextOf(edit), "5");
  CRect c;
  spin->GetClientRect(&c);
  // Two pixels from the top is the up arrow, and with 0 below 16960 it counts up, from 5 to 6.
  KesuClick(spin->m_hWnd, c.Width() / 2, 2);
  EXPECT_EQ(TextOf(edit), "6");
  EXPECT_EQ(Notifies(11, UDN_DELTAPOS), 1);
  EXPECT_EQ(Count(WM_VSCROLL, 11, SB_THUMBPOSITION), 1);
  // The click moved the focus to the buddy, so the key presses below reach the up-down control
  // through its hook on the edit control.
  EXPECT_EQ(GetFocus(), edit);
  KesuKeyPress(VK_DOWN);
  KesuKeyPress(VK_DOWN);
  EXPECT_EQ(LOWORD(spin->GetPos()), 4);
  // The parent may change the step or refuse it.
  OnNote() = [](HWND, const Note& n, LPARAM l) -> LRESULT {
    // The control adds whatever iDelta holds on return: 4 plus 1 * 10 makes the 14 expected below.
    if (n.code == static_cast<int>(UDN_DELTAPOS)) reinterpret_cast<NMUPDOWN*>(l)->iDelta *= 10;
    return 0;
  };
  KesuKeyPress(VK_UP);
  EXPECT_EQ(TextOf(edit), "14");
  // Text the buddy holds is read back; a number outside the range is an error.
  SetWindowTextA(edit, "200");
  // Comparing the whole result also checks that the error flag in its high word is 0.
  EXPECT_EQ(spin->GetPos(), 200);
  SetWindowTextA(edit, "20000");
  EXPECT_NE(HIWORD(spin->GetPos()), 0);
  BOOL error = FALSE;
  spin->GetPos32(&error);
  EXPECT_TRUE(error);
  // The default range runs from 100 down to 0: the up arrow counts down.
  OnNote() = nullptr;
  Bound<CSpinButtonCtrl> plain(GetDlgItem(dlg, 12));
  plain->SetPos(50);
  KesuClick(plain->m_hWnd, 3, 2);
  // The handler had to be removed first, or the step of -1 would have become -10 and given 40.
  EXPECT_EQ(plain->GetPos(), 49);
}

// Checks that setting, offsetting and stepping each return the previous position and keep the new
// one inside 10 to 60.
TEST_F(BarsTest, ProgressBarPositionsAndSteps) {
  HWND dlg = Dialog(kBars, 740);
  Bound<CProgressCtrl> bar(GetDlgItem(dlg, 20));
  bar->SetRange(10, 60);
  int lo = 0, hi = 0;
  bar->GetRange(lo, hi);
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 60);
  EXPECT_EQ(bar->GetPos(), 10) << "the position moved into the range";
  // The cases run in order, each starting where the last one ended. Stepping from 55 by 10 gives
  // 65, which is 5 past the end and so lands on 10 + 5 = 15; SetPos and OffsetPos stop at the ends
  // instead.
  struct Case {
    const char* what;
    int (*op)(CProgressCtrl&);
    int previous, now;
  } cases[] = {
      {"set", [](CProgressCtrl& p) { return p.SetPos(30); }, 10, 30},
      {"offset", [](CProgressCtrl& p) { return p.OffsetPos(15); }, 30, 45},
      {"step", [](CProgressCtrl& p) { return p.StepIt(); }, 45, 55},
      {"step past the end starts over", [](CProgressCtrl& p) { return p.StepIt(); }, 55, 15},
      {"too far", [](CProgressCtrl& p) { return p.SetPos(99); }, 15, 60},
      {"too low", [](CProgressCtrl& p) { return p.OffsetPos(-100); }, 60, 10},
  };
  // Must come before the loop, as the two step cases count on 10.
  bar->SetStep(10);
  for (const Case& c : cases) {
    EXPECT_EQ(c.op(bar.ctl), c.previous) << c.what;
    EXPECT_EQ(bar->GetPos(), c.now) << c.what;
  }
  EXPECT_EQ(bar->SetStep(5), 10);
}

// Shows that the control reports user input as WM_HSCROLL but leaves it to the parent to move the
// position.
TEST_F(BarsTest, ScrollBarControlTellsTheParent) {
  HWND dlg = Dialog(kBars, 740);
  HWND sb = GetDlgItem(dlg, 30);
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 100, 10, 40, 0};
  SetScrollInfo(sb, SB_CTL, &si, TRUE);
  EXPECT_EQ(GetScrollPos(sb, SB_CTL), 40);
  SetScrollPos(sb, SB_CTL, 500, TRUE);
  // The last position that still shows a full page is 100 - 10 + 1 = 91.
  EXPECT_EQ(GetScrollPos(sb, SB_CTL), 91) << "at most the maximum less the page";
  RECT c{};
  GetClientRect(sb, &c);
  // Three pixels from the right edge lies on the arrow button there.
  KesuClick(sb, c.right - 3, c.bottom / 2);
  EXPECT_EQ(Count(WM_HSCROLL, 30, SB_LINEDOWN), 1);
  EXPECT_EQ(Count(WM_HSCROLL, 30, SB_ENDSCROLL), 1);
  EXPECT_EQ(GetScrollPos(sb, SB_CTL), 91) << "the parent moves the position, not the control";
  // Puts the thumb at the left end, so that the middle of the bar is free track and a click there
  // pages down.
  SetScrollPos(sb, SB_CTL, 0, TRUE);
  KesuClick(sb, c.right / 2, c.bottom / 2);
  EXPECT_EQ(Count(WM_HSCROLL, 30, SB_PAGEDOWN), 1);
  // Dragging the thumb reports its track.
  KesuDrag(sb, POINT{20, c.bottom / 2}, POINT{60, c.bottom / 2});
  // The number of track messages depends on the moves in between, while the release reports the
  // final position once.
  EXPECT_GE(Count(WM_HSCROLL, 30, SB_THUMBTRACK), 1);
  EXPECT_EQ(Count(WM_HSCROLL, 30, SB_THUMBPOSITION), 1);
  int min = -1, max = -1;
  GetScrollRange(sb, SB_CTL, &min, &max);
  EXPECT_EQ(max, 100);
}

TEST_F(BarsTest, ToolTipAsksForTheTextOfAWindowTool) {
  HWND dlg = Dialog(kBars, 740);
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(CWnd::FromHandle(dlg)));
  HWND edit = GetDlgItem(dlg, 40);
  // Added without a text, the tool makes the tip ask through TTN_NEEDTEXT when it is about to
  // show.
  ASSERT_TRUE(tip.AddTool(CWnd::FromHandle(edit)));
  EXPECT_EQ(tip.GetToolCount(), 1);
  int askedFor = 0;
  OnNote() = [&](HWND, const Note& n, LPARAM l) -> LRESULT {
    if (n.code != static_cast<int>(TTN_NEEDTEXTA)) return 0;
    auto* di = reinterpret_cast<NMTTDISPINFOA*>(l);
    UINT_PTR id = di->hdr.idFrom;
    // For a window tool idFrom carries a window handle, which has to be turned into the control's
    // ID.
    if (di->uFlags & TTF_IDISHWND) id = static_cast<UINT_PTR>(GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    askedFor = static_cast<int>(id);
    std::strcpy(di->szText, "Name der Position");
    return 0;
  };
  RECT r{};
  GetWindowRect(edit, &r);
  KesuMouseMove(POINT{r.left + 5, r.top + 5});
  EXPECT_FALSE(tip.IsWindowVisible()) << "not before the delay";
  // The clock moves only by this call, so the test covers the delay without waiting; pumping then
  // delivers the timer.
  KesuAdvanceClock(600);
  KesuPumpMessages();
  EXPECT_EQ(askedFor, 40);
  EXPECT_TRUE(tip.IsWindowVisible());
  EXPECT_EQ(TextOf(tip.m_hWnd), "Name der Position");
  // Leaving the tool hides the tip.
  KesuMouseMove(POINT{r.right + 30, r.bottom + 30});
  KesuAdvanceClock(200);
  KesuPumpMessages();
  EXPECT_FALSE(tip.IsWindowVisible());
  // A fixed text replaces the callback, and GetText returns it without a notification.
  tip.UpdateTipText("Fest", CWnd::FromHandle(edit));
  CString text;
  tip.GetText(text, CWnd::FromHandle(edit));
  EXPECT_EQ(text, CString("Fest"));
  tip.DelTool(CWnd::FromHandle(edit));
  EXPECT_EQ(tip.GetToolCount(), 0);
  tip.DestroyWindow();
}

// A dialog of the class library that names its controls in tooltips.
class TipDialog : public CDialog {
 public:
  TipDialog() : CDialog(740) {}
  std::vector<int> askedFor;

 protected:
  // Returning FALSE leaves the notification unanswered, so no tip appears.
  BOOL OnNeedText(UINT, NMHDR* hdr, LRESULT*) {
    auto* di = reinterpret_cast<NMTTDISPINFOA*>(hdr);
    if (!(di->uFlags & TTF_IDISHWND)) return FALSE;
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(hdr->idFrom));
    // Recorded before the ID is tested, so the test also sees requests that were turned down.
    askedFor.push_back(id);
    if (id != 40) return FALSE;
    // The tip reads the text after this handler returns; a string literal lives long enough, a
    // local buffer would not.
    di->lpszText = const_cast<LPSTR>("Bezeichnung");
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

// Tooltip notifications arrive under ID 0, whatever control the tip is for.
BEGIN_MESSAGE_MAP(TipDialog, CDialog)
ON_NOTIFY_EX(TTN_NEEDTEXT, 0, &TipDialog::OnNeedText)
END_MESSAGE_MAP()

TEST_F(BarsTest, AWindowWithToolTipsOnShowsTheTextOfTheControlTheMouseRestsOn) {
  Dialog(kBars, 740);  // loads the template
  TipDialog dlg;
  ASSERT_TRUE(dlg.Create(740u, nullptr));
  dlg.ShowWindow(SW_SHOW);
  // Yields null both when there is no tooltip window and when it exists but is hidden.
  auto shownTip = []() -> HWND {
    HWND tip = FindWindowA(TOOLTIPS_CLASSA, nullptr);
    return tip && IsWindowVisible(tip) ? tip : nullptr;
  };
  // Places the mouse inside the control and lets the given time pass in one go.
  auto restOn = [&](HWND control, DWORD ms) {
    RECT r{};
    GetWindowRect(control, &r);
    KesuMouseMove(POINT{r.left + 3, r.top + 3});
    KesuAdvanceClock(ms);
    KesuPumpMessages();
  };
  HWND edit = dlg.GetDlgItem(40)->m_hWnd;
  HWND other = dlg.GetDlgItem(10)->m_hWnd;

  // Off: the window is not asked.
  restOn(edit, 600);
  EXPECT_EQ(shownTip(), nullptr);
  EXPECT_TRUE(dlg.askedFor.empty());

  dlg.EnableToolTips(TRUE);
  restOn(other, 600);  // asked, but the window has no text for it
  EXPECT_EQ(shownTip(), nullptr);
  // The delay starts anew on another control: 300 is too short, and the further 300 below
  // completes it.
  restOn(edit, 300);
  EXPECT_EQ(shownTip(), nullptr) << "not before the delay";
  KesuAdvanceClock(300);
  KesuPumpMessages();
  ASSERT_NE(shownTip(), nullptr);
  EXPECT_EQ(TextOf(shownTip()), "Bezeichnung");
  // One request for each control rested on since tooltips were enabled, including the refused one
  // for 10.
  EXPECT_EQ(dlg.askedFor, (std::vector<int>{10, 40}));
  // The tip belongs to the window and goes when it is switched off.
  EXPECT_EQ(GetWindow(shownTip(), GW_OWNER), dlg.m_hWnd);
  dlg.EnableToolTips(FALSE);
  EXPECT_EQ(shownTip(), nullptr);
  dlg.DestroyWindow();
  EXPECT_EQ(FindWindowA(TOOLTIPS_CLASSA, nullptr), nullptr);
}

// Builds a toolbar from resource 900 and checks layout, clicks, button states, an embedded combo
// box and tooltips. Indices count the separator, so 103 sits at index 3.
TEST_F(BarsTest, ToolBarFromItsResource) {
  HWND dlg = Dialog(kBars, 740);
  CWnd* parent = CWnd::FromHandle(dlg);
  CToolBar bar;
  ASSERT_TRUE(bar.CreateEx(parent, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR));
  ASSERT_TRUE(bar.LoadToolBar(900));
  bar.SetBarStyle(CBRS_ALIGN_TOP | CBRS_TOOLTIPS);
  // Five buttons and one separator.
  EXPECT_EQ(bar.GetToolBarCtrl().GetButtonCount(), 6);
  EXPECT_EQ(bar.CommandToIndex(103), 3);
  EXPECT_EQ(bar.GetItemID(2), static_cast<UINT>(ID_SEPARATOR));
  // Lets the parent lay out its control bars; the placement checked below comes from this call.
  parent->RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
  CRect placed;
  bar.GetWindowRect(&placed);
  parent->ScreenToClient(&placed);
  EXPECT_EQ(placed.top, 0);
  EXPECT_EQ(placed.Height(), 26);
  // A click sends the command; check buttons keep their state.
  CRect item;
  bar.GetItemRect(0, &item);
  KesuClick(bar.m_hWnd, item.CenterPoint().x, item.CenterPoint().y);
  EXPECT_EQ(Commands(101, BN_CLICKED), 1);
  // From here on a click toggles the button's check besides sending its command.
  bar.SetButtonStyle(3, TBBS_CHECKBOX);
  bar.GetItemRect(3, &item);
  KesuClick(bar.m_hWnd, item.CenterPoint().x, item.CenterPoint().y);
  EXPECT_TRUE(bar.GetToolBarCtrl().IsButtonChecked(103));
  EXPECT_EQ(Commands(103, BN_CLICKED), 1);
  bar.GetToolBarCtrl().CheckButton(103, FALSE);
  EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONCHECKED, 103, 0));
  // Disabled buttons take no clicks.
  bar.GetToolBarCtrl().EnableButton(104, FALSE);
  EXPECT_TRUE(bar.GetButtonStyle(4) & TBBS_DISABLED);
  bar.GetItemRect(4, &item);
  KesuClick(bar.m_hWnd, item.CenterPoint().x, item.CenterPoint().y);
  EXPECT_EQ(Commands(104, BN_CLICKED), 0);
  // A separator the width of a combo box that then sits there.
  bar.SetButtonInfo(1, 102, TBBS_SEPARATOR, 90);
  bar.GetItemRect(1, &item);
  EXPECT_EQ(item.Width(), 90);
  CComboBox combo;
  item.top += 2;
  // The height given to a drop-down combo box includes its list; the closed window stays as high
  // as its field, hence the limit of 30 below.
  item.bottom += 800;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, item, &bar, 102));
  CRect comboRect;
  combo.GetWindowRect(&comboRect);
  EXPECT_LT(comboRect.Height(), 30);
  // The tooltip of a button asks the toolbar's parent for its text.
  UINT_PTR asked = 0;
  OnNote() = [&](HWND, const Note& n, LPARAM l) -> LRESULT {
    if (n.code != static_cast<int>(TTN_NEEDTEXTA)) return 0;
    auto* di = reinterpret_cast<NMTTDISPINFOA*>(l);
    // A toolbar button is identified by its command ID, so no window handle has to be converted
    // here.
    asked = di->hdr.idFrom;
    std::strcpy(di->szText, "Fett");
    return 0;
  };
  bar.GetItemRect(3, &item);
  bar.ClientToScreen(&item);
  KesuMouseMove(item.CenterPoint());
  KesuAdvanceClock(600);
  KesuPumpMessages();
  EXPECT_EQ(asked, 103u);
  CToolTipCtrl* tips = bar.GetToolBarCtrl().GetToolTips();
  ASSERT_NE(tips, nullptr);
  EXPECT_TRUE(tips->IsWindowVisible());
  // The combo box is a child of the toolbar and is destroyed before it.
  combo.DestroyWindow();
  bar.DestroyWindow();
}

}  // namespace

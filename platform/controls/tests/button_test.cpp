// Buttons and statics driven by simulated input and messages.
#include "ctltest.h"

namespace {

// Checks how buttons and statics react to clicks, keys and button messages, using the controls of
// dialog 700. Each test opens a fresh dialog, acts on a control by its ID and then compares the
// control's state with the number of commands its parent has received. Those numbers keep growing
// within a test, so an unchanged count proves that an action sent nothing. WS_GROUP in the
// template sets the radio groups: 11 to 13 form one, and 14 starts the next.
const char* kButtons = R"(
700 DIALOG 0, 0, 200, 150
STYLE WS_POPUP | WS_CAPTION
CAPTION "Buttons"
FONT 8, "MS Sans Serif"
BEGIN
    AUTOCHECKBOX  "Check", 10, 5, 5, 60, 10
    AUTORADIOBUTTON "One", 11, 5, 20, 60, 10, WS_GROUP
    AUTORADIOBUTTON "Two", 12, 5, 32, 60, 10
    AUTORADIOBUTTON "Three", 13, 5, 44, 60, 10
    AUTORADIOBUTTON "Other group", 14, 5, 56, 60, 10, WS_GROUP
    AUTO3STATE    "Tri", 15, 5, 70, 60, 10
    CHECKBOX      "Manual", 16, 5, 82, 60, 10
    PUSHBUTTON    "Push", 20, 100, 5, 50, 14
    DEFPUSHBUTTON "OK", IDOK, 100, 25, 50, 14
    PUSHBUTTON    "Cancel", IDCANCEL, 100, 45, 50, 14
    GROUPBOX      "Group", 30, 90, 70, 100, 60
    LTEXT         "Label", 31, 100, 85, 40, 8
    CONTROL       "Notify", 32, "Static", SS_NOTIFY, 100, 100, 40, 8
    ICON          32515, 33, 150, 85
END
)";

class ButtonTest : public ControlTest {};

// Covers the automatic kinds, which change their own state, and the manual kind, which leaves that
// to its parent.
TEST_F(ButtonTest, CheckBoxesToggleAndNotifyOncePerClick) {
  HWND dlg = Dialog(kButtons, 700);
  HWND check = GetDlgItem(dlg, 10);
  ASSERT_FALSE(KesuIsPlaceholderWindow(check));
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  KesuClick(check);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(Commands(10, BN_CLICKED), 1);
  KesuClick(check);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(Commands(10, BN_CLICKED), 2);
  // The space key clicks the focused check box.
  EXPECT_EQ(GetFocus(), check);
  // The key goes to the focused window, so this depends on the click above having moved the focus
  // to the check box.
  KesuKeyPress(VK_SPACE);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(Commands(10, BN_CLICKED), 3);

  // A three-state box cycles through the third state; a plain check box
  // only reports the click.
  HWND tri = GetDlgItem(dlg, 15);
  std::vector<LRESULT> states;
  // BM_CLICK acts like a user's click, and three of them bring the box back to where it began.
  for (int i = 0; i < 3; ++i) {
    SendMessageA(tri, BM_CLICK, 0, 0);
    states.push_back(SendMessageA(tri, BM_GETCHECK, 0, 0));
  }
  EXPECT_EQ(states, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));
  HWND manual = GetDlgItem(dlg, 16);
  KesuClick(manual);
  // CHECKBOX without AUTO reports the click but does not check itself.
  EXPECT_EQ(SendMessageA(manual, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(Commands(16, BN_CLICKED), 1);
  // Only three-state kinds take the indeterminate state.
  SendMessageA(manual, BM_SETCHECK, BST_INDETERMINATE, 0);
  // A two-state box takes the indeterminate value as plain checked.
  EXPECT_EQ(SendMessageA(manual, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ButtonTest, AutoRadioButtonsClearTheirGroupOnly) {
  HWND dlg = Dialog(kButtons, 700);
  // Checked in advance, so that a click in the first group would show if it cleared buttons beyond
  // its own.
  CheckDlgButton(dlg, 14, BST_CHECKED);
  KesuClick(GetDlgItem(dlg, 11));
  EXPECT_EQ(IsDlgButtonChecked(dlg, 11), BST_CHECKED);
  KesuClick(GetDlgItem(dlg, 13));
  EXPECT_EQ(IsDlgButtonChecked(dlg, 11), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 12), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 13), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 14), BST_CHECKED) << "another group keeps its choice";
  // Arrow keys move through the group and check as they go.
  KesuKeyPress(VK_UP);
  // The last click left the focus on 13, so up leads to 12, and the check moves along with the
  // focus.
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 12));
  EXPECT_EQ(IsDlgButtonChecked(dlg, 12), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 13), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(GetDlgItem(dlg, 12), WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON, DLGC_RADIOBUTTON);
}

// A click needs both press and release over the button; the count stays at 1 through the drag and
// the disabled attempts.
TEST_F(ButtonTest, PushButtonsClickOnlyWhenReleasedOverThem) {
  HWND dlg = Dialog(kButtons, 700);
  HWND push = GetDlgItem(dlg, 20);
  KesuClick(push);
  EXPECT_EQ(Commands(20, BN_CLICKED), 1);
  // Pressed, dragged off and released outside: no click.
  RECT r{};
  GetClientRect(push, &r);
  KesuDrag(push, POINT{5, 5}, POINT{r.right + 30, r.bottom + 30});
  EXPECT_EQ(Commands(20, BN_CLICKED), 1);
  // Releasing outside must also leave the button drawn as not pressed.
  EXPECT_EQ(SendMessageA(push, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  // Disabled buttons ignore clicks and BM_CLICK.
  EnableWindow(push, FALSE);
  KesuClick(push);
  SendMessageA(push, BM_CLICK, 0, 0);
  EXPECT_EQ(Commands(20, BN_CLICKED), 1);
  // The default button answers as one, and Enter reaches it.
  EXPECT_EQ(SendMessageA(GetDlgItem(dlg, IDOK), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessageA(GetDlgItem(dlg, IDCANCEL), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  // The focus goes to a check box, which does not take Enter itself, so the dialog passes the key
  // to its default button.
  SetFocus(GetDlgItem(dlg, 10));
  KesuKeyPress(VK_RETURN);
  EXPECT_EQ(Commands(IDOK, BN_CLICKED), 1);
  SendMessageA(GetDlgItem(dlg, IDCANCEL), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  // BM_SETSTYLE changes the type bits of the window style, so they can be read back there.
  EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

// Of the three controls clicked, just 32 has SS_NOTIFY and reports to the parent.
TEST_F(ButtonTest, StaticsPassClicksOnUnlessTheyNotify) {
  HWND dlg = Dialog(kButtons, 700);
  KesuClick(GetDlgItem(dlg, 31));
  KesuClick(GetDlgItem(dlg, 30));
  KesuClick(GetDlgItem(dlg, 32));
  EXPECT_EQ(Commands(31, STN_CLICKED), 0);
  EXPECT_EQ(Commands(32, STN_CLICKED), 1);
  EXPECT_EQ(Commands(30, BN_CLICKED), 0) << "group boxes are not clickable";
  // The icon statement names a standard icon, and the static takes its size.
  HWND icon = GetDlgItem(dlg, 33);
  EXPECT_NE(SendMessageA(icon, STM_GETICON, 0, 0), 0);
  RECT r{};
  GetClientRect(icon, &r);
  // The template gives the icon no size, so 32 by 32 has to come from the icon itself.
  EXPECT_EQ(r.right, 32);
  EXPECT_EQ(r.bottom, 32);
  SetWindowTextA(GetDlgItem(dlg, 31), "Changed");
  EXPECT_EQ(TextOf(GetDlgItem(dlg, 31)), "Changed");
}

}  // namespace

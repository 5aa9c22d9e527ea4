// List boxes and combo boxes: items, selection by messages, mouse and keys,
// the drop-down list window and the notifications the parent gets.
#include "ctltest.h"

namespace {

const char* kLists = R"(
720 DIALOG 0, 0, 220, 160
STYLE WS_POPUP | WS_CAPTION
CAPTION "Lists"
FONT 8, "MS Sans Serif"
BEGIN
    LISTBOX  10, 5, 5, 80, 50, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
    LISTBOX  11, 5, 60, 80, 50, LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_SORT | WS_TABSTOP
    COMBOBOX 20, 100, 5, 100, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX 21, 100, 25, 100, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP
    COMBOBOX 22, 100, 45, 100, 60, CBS_SIMPLE | WS_TABSTOP
    EDITTEXT 30, 100, 120, 50, 12
    DEFPUSHBUTTON "OK", IDOK, 160, 140, 50, 14
END
)";

class ComboTest : public ControlTest {
 protected:
  static void Fill(HWND h, UINT add, std::initializer_list<const char*> items) {
    for (const char* s : items) SendMessageA(h, add, 0, reinterpret_cast<LPARAM>(s));
  }
  static std::string ItemText(HWND combo, int i) {
    char buf[64] = {};
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  // The dropped list of a combo box: the visible popup of the combo-list class.
  static HWND DroppedList() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
          char cls[32] = {};
          GetClassNameA(h, cls, sizeof(cls));
          if (std::string(cls) == WC_COMBOLBOX && IsWindowVisible(h)) *reinterpret_cast<HWND*>(p) = h;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }
};

TEST_F(ComboTest, ListBoxItemsAndSelection) {
  HWND dlg = Dialog(kLists, 720);
  HWND lb = GetDlgItem(dlg, 10);
  Fill(lb, LB_ADDSTRING, {"alpha", "beta", "gamma", "delta", "epsilon", "zeta"});
  EXPECT_EQ(SendMessageA(lb, LB_GETCOUNT, 0, 0), 6);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("GA")), 2);
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("gam")), LB_ERR);
  // Searching starts after the given item and wraps.
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>("a")), 0);
  SendMessageA(lb, LB_SETITEMDATA, 3, 77);
  EXPECT_EQ(SendMessageA(lb, LB_GETITEMDATA, 3, 0), 77);
  // LB_SETCURSEL does not notify; a click does, once.
  SendMessageA(lb, LB_SETCURSEL, 1, 0);
  EXPECT_EQ(Commands(10, LBN_SELCHANGE), 0);
  RECT item{};
  SendMessageA(lb, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  KesuClick(lb, 10, (item.top + item.bottom) / 2);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Commands(10, LBN_SELCHANGE), 1);
  KesuDoubleClick(lb, 10, (item.top + item.bottom) / 2);
  EXPECT_EQ(Commands(10, LBN_DBLCLK), 1);
  KesuKeyPress(VK_DOWN);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 3);
  KesuKeyPress(VK_END);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 5);
  EXPECT_GT(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), 0) << "the last item scrolled into view";
  // Deleting the selected item leaves no selection.
  SendMessageA(lb, LB_DELETESTRING, 5, 0);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), LB_ERR);
  char text[16] = {};
  EXPECT_EQ(SendMessageA(lb, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 4);
  EXPECT_STREQ(text, "beta");
  EXPECT_EQ(SendMessageA(lb, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(text)), LB_ERR);
}

TEST_F(ComboTest, SortedExtendedSelectionList) {
  HWND dlg = Dialog(kLists, 720);
  HWND lb = GetDlgItem(dlg, 11);
  Fill(lb, LB_ADDSTRING, {"pear", "Apple", "fig", "banana"});
  char text[16] = {};
  SendMessageA(lb, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Apple");
  SendMessageA(lb, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "pear");
  RECT r0{}, r2{};
  SendMessageA(lb, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0));
  SendMessageA(lb, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r2));
  KesuClick(lb, 5, r0.top + 2);
  KesuClick(lb, 5, r2.top + 2, KESU_SHIFT);
  EXPECT_EQ(SendMessageA(lb, LB_GETSELCOUNT, 0, 0), 3);
  int sel[8] = {};
  EXPECT_EQ(SendMessageA(lb, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(sel)), 3);
  EXPECT_EQ(sel[2], 2);
  KesuClick(lb, 5, r0.top + 2, KESU_CONTROL);
  EXPECT_EQ(SendMessageA(lb, LB_GETSEL, 0, 0), 0);
  EXPECT_EQ(SendMessageA(lb, LB_GETSELCOUNT, 0, 0), 2);
}

TEST_F(ComboTest, DropDownListChoosesWithTheMouseAndNotifiesOnce) {
  HWND dlg = Dialog(kLists, 720);
  HWND combo = GetDlgItem(dlg, 20);
  Fill(combo, CB_ADDSTRING, {"Deutschland", "Österreich", "Schweiz"});
  RECT wr{};
  GetWindowRect(combo, &wr);
  EXPECT_LT(wr.bottom - wr.top, 30) << "the window is as high as its field; the rest is for the list";
  RECT dropped{};
  SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_GT(dropped.bottom - dropped.top, 100);

  KesuClick(combo);
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Commands(20, CBN_DROPDOWN), 1);
  HWND list = DroppedList();
  ASSERT_NE(list, nullptr);
  RECT lr{};
  GetWindowRect(list, &lr);
  EXPECT_EQ(lr.top, wr.bottom) << "the list opens below the box";
  EXPECT_EQ(GetFocus(), combo);
  // A click on the second item chooses it and closes the list.
  int h = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  KesuClick(list, 10, h + h / 2);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Commands(20, CBN_SELCHANGE), 1);
  EXPECT_EQ(Commands(20, CBN_SELENDOK), 1);
  EXPECT_EQ(Commands(20, CBN_CLOSEUP), 1);
  EXPECT_EQ(TextOf(combo), "Österreich");
  // Choosing the same item again is no change.
  KesuClick(combo);
  KesuClick(DroppedList(), 10, h + h / 2);
  EXPECT_EQ(Commands(20, CBN_SELCHANGE), 1);
  // A click outside the dropped list closes it and changes nothing.
  KesuClick(combo);
  KesuClick(GetDlgItem(dlg, 30));
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Commands(20, CBN_SELENDCANCEL), 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
}

// A parent that refuses the clicked item on closing and sets the selection
// back: the selection it set is the one the box and its next key go from,
// with no change notified for the refused item.
TEST_F(ComboTest, ASelectionTheParentSetsOnClosingIsTheOneItKnowsOf) {
  HWND dlg = Dialog(kLists, 720);
  HWND combo = GetDlgItem(dlg, 20);
  Fill(combo, CB_ADDSTRING, {"one", "", "three"});
  SendMessageA(combo, CB_SETCURSEL, 2, 0);
  OnNote() = [combo](HWND, const Note& n, LPARAM) -> LRESULT {
    if (n.id == 20 && n.code == CBN_CLOSEUP && SendMessageA(combo, CB_GETCURSEL, 0, 0) == 1)
      SendMessageA(combo, CB_SETCURSEL, 2, 0);
    return 0;
  };
  KesuClick(combo);
  const int h = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  KesuClick(DroppedList(), 10, h + h / 2);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Commands(20, CBN_SELCHANGE), 0);
  // Up goes from "three" to the empty item: a change the parent hears of.
  KesuKeyPress(VK_UP);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Commands(20, CBN_SELCHANGE), 1);
}

TEST_F(ComboTest, KeyboardSelectionAndTheDropDownByMessage) {
  HWND dlg = Dialog(kLists, 720);
  HWND combo = GetDlgItem(dlg, 20);
  Fill(combo, CB_ADDSTRING, {"one", "two", "three"});
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(Commands(20, CBN_SELCHANGE), 0);
  SetFocus(combo);
  EXPECT_EQ(Commands(20, CBN_SETFOCUS), 1);
  KesuKeyPress(VK_DOWN);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Commands(20, CBN_SELCHANGE), 1);
  KesuTypeText("o");
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Commands(20, CBN_SELCHANGE), 2);
  // F4 opens, arrows move, Escape closes and goes back to the selection.
  KesuKeyPress(VK_F4);
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  KesuKeyPress(VK_DOWN);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  KesuKeyPress(VK_RETURN);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Commands(IDOK, BN_CLICKED), 0) << "Enter closed the list, it did not press OK";
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(Commands(20, CBN_CLOSEUP), 2);
  // Moving the focus away tells the parent.
  KesuKeyPress(VK_TAB);
  EXPECT_EQ(Commands(20, CBN_KILLFOCUS), 1);
  // Text of a drop-down list selects by exact match.
  EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("three")), TRUE);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("four")), CB_ERR);
  EXPECT_EQ(ItemText(combo, 2), "three");
}

TEST_F(ComboTest, EditableComboHasItsEditPart) {
  HWND dlg = Dialog(kLists, 720);
  HWND combo = GetDlgItem(dlg, 21);
  Fill(combo, CB_ADDSTRING, {"6", "8", "10", "12"});
  HWND edit = GetDlgItem(combo, 1001);
  ASSERT_NE(edit, nullptr);
  char cls[16] = {};
  GetClassNameA(edit, cls, sizeof(cls));
  EXPECT_STREQ(cls, "Edit");
  SendMessageA(combo, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(TextOf(edit), "10");
  EXPECT_EQ(Commands(21, CBN_EDITCHANGE), 0);
  // Focus goes to the edit part; typing reports edit changes.
  SetFocus(combo);
  EXPECT_EQ(GetFocus(), edit);
  KesuTypeText("5");
  EXPECT_EQ(TextOf(combo), "5");
  EXPECT_EQ(Commands(21, CBN_EDITCHANGE), 1);
  EXPECT_EQ(Commands(21, CBN_EDITUPDATE), 1);
  // Tab leaves the combo box for the next control, not the first one.
  KesuKeyPress(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 22 ) ? GetDlgItem(GetDlgItem(dlg, 22), 1001) : nullptr);
  EXPECT_EQ(Commands(21, CBN_KILLFOCUS), 1);
  // Item height, selection field height and the dropped width.
  SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 30);
  RECT r{};
  GetWindowRect(combo, &r);
  EXPECT_EQ(r.bottom - r.top, 36);
  EXPECT_EQ(SendMessageA(combo, CB_SETDROPPEDWIDTH, 300, 0), 300);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = DroppedList();
  ASSERT_NE(list, nullptr);
  RECT lr{};
  GetWindowRect(list, &lr);
  EXPECT_EQ(lr.right - lr.left, 300);
  SendMessageA(combo, CB_LIMITTEXT, 2, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 2);
}

TEST_F(ComboTest, EnterAndEscInTheEditPartCloseTheDroppedList) {
  HWND dlg = Dialog(kLists, 720);
  HWND combo = GetDlgItem(dlg, 21);
  Fill(combo, CB_ADDSTRING, {"6", "8", "10"});
  HWND edit = GetDlgItem(combo, 1001);
  for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
    SCOPED_TRACE(key);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    const int closeups = Commands(21, CBN_CLOSEUP);
    SendMessageA(edit, WM_CHAR, key, 0);
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(Commands(21, CBN_CLOSEUP), closeups + 1);
    EXPECT_EQ(TextOf(edit).find('\r'), std::string::npos);
  }
}

// Enter in a combo box of a dialog, through the dialog's keyboard handling
// as a person presses it: with the list dropped it takes the choice and
// closes the list; with the list closed it presses the default button.
// Esc closes a dropped list and leaves the dialog open.
TEST_F(ComboTest, EnterClosesTheDroppedListAndThenPressesTheDefaultButton) {
  HWND dlg = Dialog(kLists, 720);
  for (int id : {20, 21}) {
    SCOPED_TRACE(id);
    HWND combo = GetDlgItem(dlg, id);
    Fill(combo, CB_ADDSTRING, {"6", "8", "10"});
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    const int ok = Commands(IDOK, BN_CLICKED);
    KesuKeyPress(VK_F4);
    ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    KesuKeyPress(VK_DOWN);
    KesuKeyPress(VK_RETURN);
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(ok, Commands(IDOK, BN_CLICKED)) << "Enter pressed OK while the list was dropped";
    EXPECT_EQ(1, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ("8", TextOf(combo));
    KesuKeyPress(VK_RETURN);
    EXPECT_EQ(ok + 1, Commands(IDOK, BN_CLICKED)) << "Enter did not press OK";
    EXPECT_EQ(1, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // Esc in the dropped list closes the list, not the dialog.
    KesuKeyPress(VK_F4);
    KesuKeyPress(VK_ESCAPE);
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(0, Commands(IDCANCEL, BN_CLICKED));
  }
}

TEST_F(ComboTest, SimpleComboChoosesInItsList) {
  HWND dlg = Dialog(kLists, 720);
  HWND combo = GetDlgItem(dlg, 22);
  Fill(combo, CB_ADDSTRING, {"rot", "grün", "blau"});
  HWND list = GetDlgItem(combo, 1000);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(IsWindowVisible(list));
  int h = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  KesuClick(list, 5, h + h / 2);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(TextOf(combo), "grün");
  EXPECT_EQ(Commands(22, CBN_SELCHANGE), 1);
  EXPECT_EQ(GetFocus(), GetDlgItem(combo, 1001));
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(TextOf(combo), "");
}

}  // namespace

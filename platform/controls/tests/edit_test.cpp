// Edit controls: typing, selection, undo, clipboard, limits, focus
// notifications and multi-line layout.
#include "ctltest.h"
#include "winclip.h"

namespace {

const char* kEdits = R"(
710 DIALOG 0, 0, 200, 120
STYLE WS_POPUP | WS_CAPTION
CAPTION "Edits"
FONT 8, "MS Sans Serif"
BEGIN
    EDITTEXT 10, 5, 5, 100, 12, ES_AUTOHSCROLL
    EDITTEXT 11, 5, 20, 100, 12, ES_AUTOHSCROLL
    EDITTEXT 12, 5, 35, 100, 40, ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL
    EDITTEXT 13, 5, 80, 100, 12, ES_NUMBER
    EDITTEXT 14, 5, 95, 100, 12, ES_READONLY
    DEFPUSHBUTTON "OK", IDOK, 140, 5, 50, 14
END
)";

class EditTest : public ControlTest {
 protected:
  static std::pair<DWORD, DWORD> Sel(HWND e) {
    DWORD s = 0, t = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&t));
    return {s, t};
  }
};

TEST_F(EditTest, TypingChangesTextAndNotifiesPerCharacter) {
  HWND dlg = Dialog(kEdits, 710);
  HWND e = GetDlgItem(dlg, 10);
  SetFocus(e);
  Notes().clear();
  KesuTypeText("Größe 1");
  EXPECT_EQ(TextOf(e), "Größe 1");
  EXPECT_EQ(Commands(10, EN_CHANGE), 7) << "a character of several bytes changes the text once";
  EXPECT_EQ(Commands(10, EN_UPDATE), 7);
  EXPECT_EQ(SendMessageA(e, EM_GETMODIFY, 0, 0), TRUE);
  // Backspace removes the whole last character, also when it has two bytes.
  SendMessageA(e, EM_SETSEL, 4, 4);
  KesuKeyPress(VK_BACK);
  EXPECT_EQ(TextOf(e), "Grße 1");
  // WM_SETTEXT replaces the text, notifies, and clears the modified flag.
  Notes().clear();
  SetWindowTextA(e, "abc");
  EXPECT_EQ(Commands(10, EN_CHANGE), 1);
  EXPECT_EQ(SendMessageA(e, EM_GETMODIFY, 0, 0), FALSE);
  EXPECT_EQ(GetWindowTextLengthA(e), 3);
}

TEST_F(EditTest, SelectionByMessagesKeysAndMouse) {
  HWND dlg = Dialog(kEdits, 710);
  HWND e = GetDlgItem(dlg, 10);
  SetWindowTextA(e, "hello world");
  SetFocus(e);
  struct Case {
    int start, end;
    DWORD wantStart, wantEnd;
  } cases[] = {{0, -1, 0, 11}, {3, 5, 3, 5}, {8, 2, 2, 8}, {20, 30, 11, 11}, {-1, 0, 11, 11}};
  for (const Case& c : cases) {
    SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    EXPECT_EQ(Sel(e), std::make_pair(c.wantStart, c.wantEnd)) << c.start << ".." << c.end;
  }
  SendMessageA(e, EM_SETSEL, 5, 5);
  KesuKeyPress(VK_HOME, KESU_SHIFT);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{5}));
  KesuKeyPress(VK_RIGHT, KESU_CONTROL);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{6}, DWORD{6}));
  KesuKeyPress(VK_DELETE);
  EXPECT_EQ(TextOf(e), "hello orld");
  // The replacement goes where the selection is.
  SendMessageA(e, EM_SETSEL, 0, 5);
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("HALLO"));
  EXPECT_EQ(TextOf(e), "HALLO orld");
  // A click puts the caret at the left end; a drag selects.
  KesuClick(e, 1, 5);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{0}));
  POINT far{200, 5};
  KesuDrag(e, POINT{1, 5}, POINT{95, 5});
  EXPECT_EQ(Sel(e).first, 0u);
  EXPECT_GT(Sel(e).second, 3u);
  (void)far;
  // A double click selects a word.
  KesuDoubleClick(e, 1, 5);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{5}));
}

TEST_F(EditTest, UndoLimitsAndFilters) {
  HWND dlg = Dialog(kEdits, 710);
  HWND e = GetDlgItem(dlg, 10);
  SetFocus(e);
  KesuTypeText("ab");
  SendMessageA(e, EM_UNDO, 0, 0);
  EXPECT_EQ(TextOf(e), "a");
  SendMessageA(e, EM_UNDO, 0, 0);
  EXPECT_EQ(TextOf(e), "ab") << "undo again takes the undo back";
  SendMessageA(e, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));

  SendMessageA(e, EM_LIMITTEXT, 4, 0);
  Notes().clear();
  KesuTypeText("cde");
  EXPECT_EQ(TextOf(e), "abcd");
  EXPECT_EQ(Commands(10, EN_MAXTEXT), 1);
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 4);

  HWND number = GetDlgItem(dlg, 13);
  SetFocus(number);
  KesuTypeText("1a2-3");
  EXPECT_EQ(TextOf(number), "123");

  HWND readOnly = GetDlgItem(dlg, 14);
  SetFocus(readOnly);
  KesuTypeText("x");
  EXPECT_EQ(TextOf(readOnly), "");
  SendMessageA(readOnly, EM_SETREADONLY, FALSE, 0);
  KesuTypeText("x");
  EXPECT_EQ(TextOf(readOnly), "x");
}

TEST_F(EditTest, ClipboardCommands) {
  HWND dlg = Dialog(kEdits, 710);
  HWND a = GetDlgItem(dlg, 10), b = GetDlgItem(dlg, 11);
  SetWindowTextA(a, "copy me");
  SendMessageA(a, EM_SETSEL, 0, 4);
  SendMessageA(a, WM_CUT, 0, 0);
  EXPECT_EQ(TextOf(a), " me");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  SetFocus(b);
  KesuKeyPress('V', KESU_CONTROL);
  KesuKeyPress('V', KESU_CONTROL);
  EXPECT_EQ(TextOf(b), "copycopy");
  SendMessageA(b, EM_SETSEL, 0, -1);
  KesuKeyPress('C', KESU_CONTROL);
  SendMessageA(a, EM_SETSEL, 0, -1);
  SendMessageA(a, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(a), "copycopy");
  // The read-only box copies but does not take pastes.
  HWND readOnly = GetDlgItem(dlg, 14);
  SendMessageA(readOnly, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(readOnly), "");
  // A password box does not give its text away.
  SendMessageA(b, EM_SETPASSWORDCHAR, '*', 0);
  SetWindowTextA(b, "secret");
  SendMessageA(b, EM_SETSEL, 0, -1);
  SendMessageA(b, WM_COPY, 0, 0);
  OpenClipboard(nullptr);
  std::string clip = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
  GlobalUnlock(GetClipboardData(CF_TEXT));
  CloseClipboard();
  EXPECT_EQ(clip, "copycopy");
}

TEST_F(EditTest, FocusNotificationsFollowTheFocus) {
  HWND dlg = Dialog(kEdits, 710);
  HWND a = GetDlgItem(dlg, 10), b = GetDlgItem(dlg, 11);
  SetWindowTextA(b, "selected");
  SetFocus(a);
  Notes().clear();
  KesuKeyPress(VK_TAB);
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(Commands(10, EN_KILLFOCUS), 1);
  EXPECT_EQ(Commands(11, EN_SETFOCUS), 1);
  EXPECT_EQ(Sel(b), std::make_pair(DWORD{0}, DWORD{8})) << "tabbing into an edit selects its text";
  // Clicking another edit moves the focus as well.
  KesuClick(a);
  EXPECT_EQ(Commands(11, EN_KILLFOCUS), 1);
  EXPECT_EQ(GetFocus(), a);
}

TEST_F(EditTest, MultiLineLinesAndEnter) {
  HWND dlg = Dialog(kEdits, 710);
  HWND m = GetDlgItem(dlg, 12);
  SetWindowTextA(m, "one\ntwo\r\nthree");
  EXPECT_EQ(TextOf(m), "one\r\ntwo\r\nthree");
  EXPECT_EQ(SendMessageA(m, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(m, EM_LINEINDEX, 2, 0), 10);
  EXPECT_EQ(SendMessageA(m, EM_LINELENGTH, 10, 0), 5);
  EXPECT_EQ(SendMessageA(m, EM_LINEFROMCHAR, 6, 0), 1);
  char line[16] = {};
  *reinterpret_cast<WORD*>(line) = sizeof(line) - 1;
  EXPECT_EQ(SendMessageA(m, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 3);
  EXPECT_STREQ(line, "two");
  // Enter makes a new line in a box that wants it; caret movement by lines.
  SetFocus(m);
  SendMessageA(m, EM_SETSEL, 3, 3);
  KesuKeyPress(VK_RETURN);
  EXPECT_EQ(TextOf(m), "one\r\n\r\ntwo\r\nthree");
  EXPECT_EQ(Commands(IDOK, BN_CLICKED), 0);
  KesuKeyPress(VK_DOWN);
  DWORD s = 0;
  SendMessageA(m, EM_GETSEL, reinterpret_cast<WPARAM>(&s), 0);
  EXPECT_EQ(SendMessageA(m, EM_LINEFROMCHAR, s, 0), 2);
  // In a single-line box Enter goes to the default button.
  SetFocus(GetDlgItem(dlg, 10));
  KesuKeyPress(VK_RETURN);
  EXPECT_EQ(Commands(IDOK, BN_CLICKED), 1);
  // Long lines wrap in a box without horizontal scrolling.
  SetWindowTextA(m, "a rather long line of words that cannot fit into one line of the box");
  EXPECT_GT(SendMessageA(m, EM_GETLINECOUNT, 0, 0), 1);
}

}  // namespace

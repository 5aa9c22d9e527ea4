// Pictures of dialogs with the controls, for a person to look at, and checks
// of a few pixels that show the classic look.
#include <cstdlib>
#include <filesystem>

#include "afxcmn.h"
#include "ctltest.h"
#include "kesugdi.h"
#include "kesutest/Pictures.h"

namespace {

using kesutest::PicturePath;

// Builds one dialog from a resource text, fills its controls with sample data through window
// messages, saves a picture of it and then samples three pixels. The control ids in the text tie
// the two halves together: the test finds each control by its id, so an id changed here must be
// changed there too. The picture is not compared with anything. It only has to be written, and the
// pixel checks afterwards rely on the selections and positions set earlier.
const char* kAll = R"(
790 DIALOG 0, 0, 330, 250
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Alle Steuerelemente"
FONT 8, "MS Sans Serif"
BEGIN
    GROUPBOX        "Eingaben", -1, 7, 7, 150, 112
    LTEXT           "&Name:", -1, 14, 21, 40, 8
    EDITTEXT        10, 56, 19, 94, 12, ES_AUTOHSCROLL
    LTEXT           "Anzahl:", -1, 14, 38, 40, 8
    EDITTEXT        11, 56, 36, 34, 12, ES_NUMBER
    CONTROL         "", 12, "msctls_updown32", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 90, 36, 10, 12
    LTEXT           "Art:", -1, 14, 55, 40, 8
    COMBOBOX        13, 56, 53, 94, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    AUTOCHECKBOX    "Mit &Berme", 14, 14, 72, 70, 10
    AUTORADIOBUTTON "Variante G1", 15, 14, 86, 60, 10, WS_GROUP
    AUTORADIOBUTTON "Variante G2", 16, 80, 86, 60, 10
    LTEXT           "Gesperrt:", -1, 14, 102, 40, 8, WS_DISABLED
    EDITTEXT        17, 56, 100, 94, 12, WS_DISABLED
    LISTBOX         20, 7, 125, 70, 56, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        21, 82, 125, 75, 50, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
    CONTROL         "", 22, "msctls_progress32", WS_BORDER, 82, 145, 75, 10
    SCROLLBAR       23, 82, 160, 75, 10
    CONTROL         "", 30, "SysTabControl32", WS_TABSTOP, 165, 7, 158, 86
    CONTROL         "", 31, "SysTreeView32", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 172, 25, 144, 62
    CONTROL         "", 32, "SysListView32", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 165, 99, 158, 82
    ICON            32516, -1, 7, 190
    LTEXT           "Ein Dialog mit einem Steuerelement jeder Art.", -1, 35, 195, 150, 8
    CONTROL         "", -1, "Static", SS_ETCHEDHORZ, 7, 215, 316, 1
    DEFPUSHBUTTON   "OK", IDOK, 159, 225, 50, 14
    PUSHBUTTON      "Abbrechen", IDCANCEL, 216, 225, 50, 14
    PUSHBUTTON      "&Hilfe", 9, 273, 225, 50, 14
END
)";

class RenderTest : public ControlTest {};

TEST_F(RenderTest, DialogWithOneOfEachControl) {
  // The number must be the one that heads the template text.
  HWND dlg = Dialog(kAll, 790);
  HWND combo = GetDlgItem(dlg, 13);
  for (const char* s : {"Winkelstützwand", "Gabionenwand", "Schwergewichtswand"})
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // The box has no CBS_SORT, so index 0 is the string added first, "Winkelstützwand".
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  HWND list = GetDlgItem(dlg, 20);
  for (const char* s : {"Lastfall 1", "Lastfall 2", "Lastfall 3", "Lastfall 4", "Lastfall 5", "Lastfall 6"})
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // Index 1 is "Lastfall 2", as the list is unsorted too. The highlight check at the end reads
  // this same row.
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  HWND combo2 = GetDlgItem(dlg, 21);
  SendMessageA(combo2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("12"));
  // Adding a string fills only the drop-down list; the edit field of a CBS_DROPDOWN box needs its
  // text set separately.
  SetWindowTextA(combo2, "12");
  SetDlgItemTextA(dlg, 10, "Stützwand Nord");
  SetDlgItemTextA(dlg, 11, "3");
  // The low word is the upper limit and the high word the lower, so this is 0 to 10. UDS_AUTOBUDDY
  // picks the control before it in the z-order, hence the template lists the up-down right after
  // edit 11.
  SendDlgItemMessageA(dlg, 12, UDM_SETRANGE, 0, MAKELPARAM(10, 0));
  SetDlgItemTextA(dlg, 17, "nicht änderbar");
  CheckDlgButton(dlg, 14, BST_CHECKED);
  CheckDlgButton(dlg, 15, BST_CHECKED);
  // With the default range of 0 to 100 the bar is filled to 60 percent.
  SendDlgItemMessageA(dlg, 22, PBM_SETPOS, 60, 0);
  // Range 0 to 100, page 20, position 30. The page limits the position to 100 - 20 + 1 = 81, so 30
  // stands unclamped.
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 100, 20, 30, 0};
  SetScrollInfo(GetDlgItem(dlg, 23), SB_CTL, &si, TRUE);

  HWND tab = GetDlgItem(dlg, 30);
  const char* tabs[] = {"Geometrie", "Boden", "Lasten"};
  for (int i = 0; i < 3; ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(tabs[i]);
    SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  // The tree lies on the tab's page area, above the tab in the z-order.
  SetWindowPos(GetDlgItem(dlg, 31), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  HWND tree = GetDlgItem(dlg, 31);
  // Returns the new item's handle, which serves as the parent for the next level; TVI_LAST keeps
  // siblings in the order of the calls.
  auto insert = [&](HTREEITEM parent, const char* text) {
    TVINSERTSTRUCTA ins{};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<char*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
  };
  HTREEITEM wall = insert(TVI_ROOT, "Wand");
  insert(wall, "Fundament");
  HTREEITEM soil = insert(wall, "Boden");
  insert(soil, "Schicht 1");
  insert(TVI_ROOT, "Lasten");
  // Expanding works only once the item has children, so it follows the inserts. "Boden" stays
  // collapsed, so the picture also has a closed branch with its button.
  SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(wall));
  // The focus goes to an edit field later; TVS_SHOWSELALWAYS keeps this selection visible all the
  // same.
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(soil));

  HWND lv = GetDlgItem(dlg, 32);
  // The first argument is the mask of bits to change, the second their values, so other extended
  // styles are left alone.
  SendMessageA(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  const char* heads[] = {"Größe", "Wert"};
  for (int i = 0; i < 2; ++i) {
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    col.pszText = const_cast<char*>(heads[i]);
    // Widths are in pixels, unlike the template's dialog units.
    col.cx = i == 0 ? 120 : 100;
    SendMessageA(lv, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
  }
  const char* rows[][2] = {{"Höhe", "3,50 m"}, {"Breite", "2,10 m"}, {"Neigung", "10 °"}};
  for (int i = 0; i < 3; ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<char*>(rows[i][0]);
    SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // An insert needs sub-item 0, so the column is switched to 1 only after it; the row for the
    // second text comes from the message's first argument.
    item.iSubItem = 1;
    item.pszText = const_cast<char*>(rows[i][1]);
    SendMessageA(lv, LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  // Row 1 is "Breite". The state mask confines the change to the selected and focused bits.
  SendMessageA(lv, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));

  SetFocus(GetDlgItem(dlg, 10));
  // 0 to -1 selects the whole text. An edit without ES_NOHIDESEL shows its selection only while
  // focused, so the focus is set as well.
  SendDlgItemMessageA(dlg, 10, EM_SETSEL, 0, -1);
  KesuPumpMessages();
  std::string path = PicturePath("controls_dialog.png");
  // A failed write ends the test here, so the path is printed only for a picture that was saved.
  ASSERT_TRUE(KesuRenderWindowToPng(dlg, path.c_str()));
  std::printf("picture: %s\n", path.c_str());

  // A few pixels that only a painted control has: the check mark's box is
  // white, the selected list-box line is highlighted, the progress bar has
  // its chunks.
  auto pixelOf = [](HWND h, int x, int y) { return KesuGetWindowPixel(h, x, y); };
  HWND check = GetDlgItem(dlg, 14);
  RECT cr{};
  GetClientRect(check, &cr);
  // The box is checked, so the point has to miss the mark: it lies near the left edge, 4 pixels
  // above the middle.
  EXPECT_EQ(pixelOf(check, 3, cr.bottom / 2 - 4), GetSysColor(COLOR_WINDOW));
  RECT second{};
  SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  // Taken near the right end of the row, past the short text, so that it hits the background and
  // not a letter.
  EXPECT_EQ(pixelOf(list, second.right - 3, second.top + 2), GetSysColor(COLOR_HIGHLIGHT));
  // At 60 percent the point near the left end lies well inside the filled part.
  EXPECT_EQ(pixelOf(GetDlgItem(dlg, 22), 4, 4), GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace

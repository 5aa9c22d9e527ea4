// Tab control, tree view and list view, driven through their class-library
// wrappers, messages and simulated input.
#include <cstdlib>
#include <string>

#include "afxcmn.h"
#include "ctltest.h"
#include "kesugdi.h"

namespace {

const char* kViews = R"(
730 DIALOG 0, 0, 300, 200
STYLE WS_POPUP | WS_CAPTION
CAPTION "Views"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "", 10, "SysTabControl32", WS_TABSTOP, 5, 5, 140, 90
    CONTROL "", 11, "Static", SS_BLACKFRAME, 10, 25, 60, 20
    CONTROL "", 12, "Static", SS_GRAYFRAME | NOT WS_VISIBLE, 10, 25, 60, 20
    CONTROL "", 20, "SysTreeView32", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_BORDER | WS_TABSTOP, 150, 5, 140, 90
    CONTROL "", 30, "SysListView32", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 5, 100, 285, 90
END
)";

class ViewsTest : public ControlTest {
 protected:
  // A wrapper on a dialog item for the length of a test.
  template <class T>
  struct Bound {
    T ctl;
    explicit Bound(HWND h) { ctl.Attach(h); }
    ~Bound() { ctl.Detach(); }
    T* operator->() { return &ctl; }
  };
};

TEST_F(ViewsTest, TabChangeAsksFirstAndThenShowsTheOtherPage) {
  HWND dlg = Dialog(kViews, 730);
  Bound<CTabCtrl> tab(GetDlgItem(dlg, 10));
  tab->InsertItem(0, "Erste");
  tab->InsertItem(1, "Zweite");
  tab->InsertItem(2, "Dritte");
  EXPECT_EQ(tab->GetItemCount(), 3);
  EXPECT_EQ(tab->GetCurSel(), 0);
  HWND pages[] = {GetDlgItem(dlg, 11), GetDlgItem(dlg, 12)};
  // The parent shows the page of the new tab; it may refuse the third.
  std::vector<int> seenWhileChanging;
  OnNote() = [&](HWND, const Note& n, LPARAM) -> LRESULT {
    if (n.code == static_cast<int>(TCN_SELCHANGING)) {
      seenWhileChanging.push_back(tab->GetCurSel());
      return FALSE;
    }
    if (n.code == static_cast<int>(TCN_SELCHANGE)) {
      int sel = tab->GetCurSel();
      for (int i = 0; i < 2; ++i) ShowWindow(pages[i], i == sel ? SW_SHOW : SW_HIDE);
    }
    return 0;
  };
  CRect second;
  ASSERT_TRUE(tab->GetItemRect(1, &second));
  KesuClick(tab->m_hWnd, second.CenterPoint().x, second.CenterPoint().y);
  EXPECT_EQ(tab->GetCurSel(), 1);
  EXPECT_EQ(seenWhileChanging, std::vector<int>{0});
  EXPECT_EQ(Notifies(10, TCN_SELCHANGE), 1);
  EXPECT_FALSE(IsWindowVisible(pages[0]));
  EXPECT_TRUE(IsWindowVisible(pages[1]));
  // Refused: the selection stays.
  OnNote() = [&](HWND, const Note& n, LPARAM) -> LRESULT { return n.code == static_cast<int>(TCN_SELCHANGING); };
  KesuKeyPress(VK_RIGHT);
  EXPECT_EQ(tab->GetCurSel(), 1);
  EXPECT_EQ(Notifies(10, TCN_SELCHANGE), 1);
  // Programmatic selection does not notify; deleting keeps order.
  EXPECT_EQ(tab->SetCurSel(2), 1);
  EXPECT_EQ(Notifies(10, TCN_SELCHANGE), 1);
  tab->DeleteItem(0);
  EXPECT_EQ(tab->GetCurSel(), 1);
  char text[32] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof(text);
  tab->GetItem(1, &item);
  EXPECT_STREQ(text, "Dritte");
  // The page area lies below the tabs and inside the frame.
  CRect client, page;
  tab->GetClientRect(&client);
  page = client;
  tab->AdjustRect(FALSE, &page);
  EXPECT_GT(page.top, second.bottom);
  EXPECT_GT(page.left, client.left);
  tab->AdjustRect(TRUE, &page);
  EXPECT_EQ(page, client);
  tab->DeleteAllItems();
  EXPECT_EQ(tab->GetCurSel(), -1);
}

// Keyboard only: Tab reaches the tab strip (it has WS_TABSTOP) and the
// arrows turn its pages there; Ctrl+Tab and Ctrl+PageDown (forward),
// Ctrl+Shift+Tab and Ctrl+PageUp (back) turn them from any control of the
// dialog, round at the ends, each as a click would (the dialog hears of
// it), and leave the focus on the strip.
TEST_F(ViewsTest, TheKeysReachTheTabStripAndTurnItsPagesFromAnywhere) {
  HWND dlg = Dialog(kViews, 730);
  Bound<CTabCtrl> tab(GetDlgItem(dlg, 10));
  for (const char* name : {"Erste", "Zweite", "Dritte"}) tab->InsertItem(tab->GetItemCount(), name);
  HWND tree = GetDlgItem(dlg, 20), list = GetDlgItem(dlg, 30);
  SetFocus(list);
  struct Step {
    UINT key, modifiers;
    int selected;
    HWND focus;
  };
  const Step steps[] = {
      {VK_TAB, 0, 0, tab->m_hWnd},                          // Tab from the last control round to the strip
      {VK_RIGHT, 0, 1, tab->m_hWnd},                        // the arrows on the strip
      {VK_TAB, 0, 1, tree},                                 // into the page
      {VK_TAB, KESU_CONTROL, 2, tab->m_hWnd},               // Ctrl+Tab from a control of the page
      {VK_TAB, KESU_CONTROL, 0, tab->m_hWnd},               // round at the end
      {VK_TAB, KESU_CONTROL | KESU_SHIFT, 2, tab->m_hWnd},  // and back round
      {VK_TAB, KESU_SHIFT, 2, list},                        // Shift+Tab from the strip
      {VK_PRIOR, KESU_CONTROL, 1, tab->m_hWnd},
      {VK_NEXT, KESU_CONTROL, 2, tab->m_hWnd},
      {VK_LEFT, 0, 1, tab->m_hWnd},
  };
  int changes = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "key " << s.key << " with " << s.modifiers);
    const int before = tab->GetCurSel();
    KesuKeyPress(s.key, s.modifiers);
    changes += tab->GetCurSel() != before;
    EXPECT_EQ(tab->GetCurSel(), s.selected);
    EXPECT_EQ(GetFocus(), s.focus);
    EXPECT_EQ(Notifies(10, TCN_SELCHANGE), changes);
  }
}

TEST_F(ViewsTest, ThePageAreaLetsClicksThroughToThePageBeneath) {
  HWND dlg = Dialog(kViews, 730);
  Bound<CTabCtrl> tab(GetDlgItem(dlg, 10));
  tab->InsertItem(0, "Erste");
  tab->InsertItem(1, "Zweite");
  // A page control created after the tab lies below it in the z-order, as a
  // dialog's pages do.
  CRect area;
  tab->GetClientRect(&area);
  tab->AdjustRect(FALSE, &area);
  tab->MapWindowPoints(CWnd::FromHandle(dlg), &area);
  HWND button = CreateWindowExA(0, "Button", "Seite", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, area.left + 4,
                                area.top + 4, 60, 20, dlg, reinterpret_cast<HMENU>(40), nullptr, nullptr);
  SetWindowPos(button, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  KesuClick(button);
  EXPECT_EQ(Commands(40, BN_CLICKED), 1);
  // The headers still take the mouse.
  CRect second;
  ASSERT_TRUE(tab->GetItemRect(1, &second));
  KesuClick(tab->m_hWnd, second.CenterPoint().x, second.CenterPoint().y);
  EXPECT_EQ(tab->GetCurSel(), 1);
}

// Measuring (the tab headers' rectangles) draws nothing, so a display has
// nothing to present afterwards.
TEST_F(ViewsTest, MeasuringTabHeadersLeavesNothingDrawn) {
  HWND dlg = Dialog(kViews, 730);
  Bound<CTabCtrl> tab(GetDlgItem(dlg, 10));
  tab->InsertItem(0, "Erste");
  tab->InsertItem(1, "Zweite");
  KesuPumpMessages();
  RECT damage{};
  std::vector<HWND> painted;
  KesuTakeWindowDamage(dlg, &damage, &painted);
  CRect second;
  ASSERT_TRUE(tab->GetItemRect(1, &second));
  EXPECT_GT(second.Width(), 0);
  EXPECT_FALSE(KesuTakeWindowDamage(dlg, &damage, &painted));
}

// Tabs wider than the strip: a pair of arrows at the right end of the row
// scrolls them, by the mouse through the screen as a user clicks; a tab
// chosen with the keys is scrolled into view; when the tabs fit again the
// arrows go.
TEST_F(ViewsTest, TabsWiderThanTheStripScrollWithTheirArrows) {
  HWND dlg = Dialog(kViews, 730);
  Bound<CTabCtrl> tab(GetDlgItem(dlg, 10));
  const char* names[] = {"3D - Ansicht", "2D - Ansicht", "Vorschau Ausgabe", "Ergebnis Ausgabe"};
  for (int i = 0; i < 4; ++i) tab->InsertItem(i, names[i]);
  KesuPumpMessages();
  CRect client;
  tab->GetClientRect(&client);
  HWND arrows = FindWindowExA(tab->m_hWnd, nullptr, UPDOWN_CLASSA, nullptr);
  ASSERT_NE(nullptr, arrows) << "no arrows for tabs wider than the strip";
  ASSERT_TRUE(IsWindowVisible(arrows));
  RECT a{};
  GetWindowRect(arrows, &a);
  MapWindowPoints(nullptr, tab->m_hWnd, reinterpret_cast<POINT*>(&a), 2);
  EXPECT_EQ(client.right, a.right) << "the arrows stand at the right end of the row";
  CRect first;
  ASSERT_TRUE(tab->GetItemRect(0, &first));
  EXPECT_LT(a.bottom, first.bottom + 1) << "the arrows stand within the row";
  if (const char* out = std::getenv("KESU_TEST_OUTPUT"); out != nullptr && *out != '\0') {
    KesuRenderWindowToPng(dlg, (std::string(out) + "/controls_tab_arrows.png").c_str());
  }
  // The last tab's rectangle, and whether it shows whole left of the arrows.
  auto lastShown = [&] {
    CRect r;
    tab->GetItemRect(3, &r);
    return r.left >= 0 && r.right <= a.left;
  };
  auto rightArrow = [&] {
    RECT s{};
    GetWindowRect(arrows, &s);
    KesuClickAt(POINT{s.right - 3, (s.top + s.bottom) / 2});
  };
  EXPECT_FALSE(lastShown());
  // Clicked on the right arrow until the last tab shows; then it is clicked.
  int clicks = 0;
  while (!lastShown() && clicks < 4) {
    rightArrow();
    ++clicks;
  }
  ASSERT_TRUE(lastShown()) << "the arrows do not scroll the tabs";
  ASSERT_TRUE(tab->GetItemRect(0, &first));
  EXPECT_LT(first.right, 3) << "the first tab did not scroll off";
  // More clicks stop where the last tab stands whole.
  CRect before;
  tab->GetItemRect(3, &before);
  rightArrow();
  CRect after;
  tab->GetItemRect(3, &after);
  EXPECT_EQ(before, after);
  if (const char* out = std::getenv("KESU_TEST_OUTPUT"); out != nullptr && *out != '\0') {
    KesuRenderWindowToPng(dlg, (std::string(out) + "/controls_tab_scrolled.png").c_str());
  }
  POINT last = after.CenterPoint();
  tab->ClientToScreen(&last);
  KesuClickAt(last);
  EXPECT_EQ(3, tab->GetCurSel());
  // The keys: Home shows the first tab again, End the last.
  KesuKeyPress(VK_HOME);
  EXPECT_EQ(0, tab->GetCurSel());
  ASSERT_TRUE(tab->GetItemRect(0, &first));
  EXPECT_EQ(2, first.left) << "the tab chosen with the keys is not in view";
  EXPECT_FALSE(lastShown());
  KesuKeyPress(VK_END);
  EXPECT_EQ(3, tab->GetCurSel());
  EXPECT_TRUE(lastShown()) << "the tab chosen with the keys is not in view";
  // Tabs that fit need no arrows.
  tab->DeleteItem(3);
  tab->DeleteItem(2);
  EXPECT_FALSE(IsWindowVisible(arrows));
  ASSERT_TRUE(tab->GetItemRect(0, &first));
  EXPECT_EQ(2, first.left);
}

TEST_F(ViewsTest, TreeItemsNavigationAndState) {
  HWND dlg = Dialog(kViews, 730);
  Bound<CTreeCtrl> tree(GetDlgItem(dlg, 20));
  HTREEITEM a = tree->InsertItem("a");
  HTREEITEM b = tree->InsertItem("b", a);
  HTREEITEM c = tree->InsertItem("c", b);
  HTREEITEM d = tree->InsertItem("d", b);
  HTREEITEM first = tree->InsertItem("first", a, TVI_FIRST);
  HTREEITEM sorted = tree->InsertItem("ba", a, TVI_SORT);
  HTREEITEM z = tree->InsertItem("z");
  EXPECT_EQ(tree->GetCount(), 7u);
  EXPECT_EQ(tree->GetRootItem(), a);
  EXPECT_EQ(tree->GetNextSiblingItem(a), z);
  // "ba" sorts in before the first child whose text comes after it.
  EXPECT_EQ(tree->GetChildItem(a), sorted);
  EXPECT_EQ(tree->GetNextSiblingItem(sorted), first);
  EXPECT_EQ(tree->GetNextSiblingItem(first), b);
  EXPECT_EQ(tree->GetNextSiblingItem(b), nullptr);
  EXPECT_EQ(tree->GetParentItem(d), b);
  EXPECT_EQ(tree->GetParentItem(a), nullptr);
  EXPECT_EQ(tree->GetItemText(c), CString("c"));
  EXPECT_TRUE(tree->ItemHasChildren(b));
  EXPECT_FALSE(tree->ItemHasChildren(c));
  tree->SetItemData(c, 4711);
  EXPECT_EQ(tree->GetItemData(c), 4711u);
  tree->SetItemImage(c, 3, 4);
  int image = 0, selected = 0;
  tree->GetItemImage(c, image, selected);
  EXPECT_EQ(image, 3);
  EXPECT_EQ(selected, 4);
  tree->SetItemState(a, TVIS_BOLD, TVIS_BOLD);
  EXPECT_EQ(tree->GetItemState(a, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
  // Collapsed parents hide their children from the visible order.
  EXPECT_EQ(tree->GetNextVisibleItem(a), z);
  tree->Expand(a, TVE_EXPAND);
  EXPECT_EQ(tree->GetItemState(a, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
  EXPECT_EQ(tree->GetNextVisibleItem(a), sorted);
  // Ensuring an item visible opens its ancestors.
  tree->EnsureVisible(d);
  EXPECT_TRUE(tree->GetItemState(b, TVIS_EXPANDED));
  CRect rc;
  EXPECT_TRUE(tree->GetItemRect(d, &rc, TRUE));
  UINT flags = 0;
  EXPECT_EQ(tree->HitTest(rc.CenterPoint(), &flags), d);
  EXPECT_TRUE(flags & TVHT_ONITEMLABEL);
  // Deleting a subtree removes the children too.
  tree->DeleteItem(b);
  EXPECT_EQ(tree->GetCount(), 4u);
  EXPECT_EQ(tree->GetNextSiblingItem(first), nullptr);
  EXPECT_EQ(tree->GetItemText(c), CString()) << "a deleted item's handle finds nothing";
  tree->DeleteAllItems();
  EXPECT_EQ(tree->GetCount(), 0u);
  EXPECT_EQ(tree->GetRootItem(), nullptr);
}

TEST_F(ViewsTest, TreeSelectionChangeCarriesTheItem) {
  HWND dlg = Dialog(kViews, 730);
  Bound<CTreeCtrl> tree(GetDlgItem(dlg, 20));
  HTREEITEM a = tree->InsertItem("Wand");
  HTREEITEM b = tree->InsertItem("Fundament", a);
  HTREEITEM c = tree->InsertItem("Boden");
  tree->SetItemData(b, 12);
  ASSERT_TRUE(tree->SelectItem(b));
  ASSERT_EQ(Notifies(20, TVN_SELCHANGED), 1);
  EXPECT_EQ(Notes().back().item, b);
  EXPECT_EQ(Notes().back().oldItem, nullptr);
  EXPECT_EQ(Notes().back().action, static_cast<UINT>(TVC_UNKNOWN));
  EXPECT_EQ(tree->GetSelectedItem(), b);
  EXPECT_TRUE(tree->GetItemState(a, TVIS_EXPANDED)) << "selecting shows the item";
  // A click on another item's label: selection by mouse.
  CRect rc;
  tree->GetItemRect(c, &rc, TRUE);
  KesuClick(tree->m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
  EXPECT_EQ(tree->GetSelectedItem(), c);
  EXPECT_EQ(Notifies(20, TVN_SELCHANGED), 2);
  EXPECT_EQ(Notes().back().code, static_cast<int>(NM_CLICK));
  auto changed = std::find_if(Notes().rbegin(), Notes().rend(),
                              [](const Note& n) { return n.code == static_cast<int>(TVN_SELCHANGED); });
  EXPECT_EQ(changed->item, c);
  EXPECT_EQ(changed->oldItem, b);
  EXPECT_EQ(changed->action, static_cast<UINT>(TVC_BYMOUSE));
  // The parent may refuse a change.
  OnNote() = [](HWND, const Note& n, LPARAM) -> LRESULT { return n.code == static_cast<int>(TVN_SELCHANGING); };
  KesuKeyPress(VK_UP);
  EXPECT_EQ(tree->GetSelectedItem(), c);
  OnNote() = nullptr;
  KesuKeyPress(VK_UP);
  EXPECT_EQ(tree->GetSelectedItem(), b);
  KesuKeyPress(VK_LEFT);
  EXPECT_EQ(tree->GetSelectedItem(), a) << "left goes to the parent";
  KesuKeyPress(VK_LEFT);
  EXPECT_FALSE(tree->GetItemState(a, TVIS_EXPANDED)) << "then it collapses";
  // A double click notifies and, unanswered, toggles the item.
  tree->GetItemRect(a, &rc, TRUE);
  KesuDoubleClick(tree->m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
  EXPECT_EQ(Notifies(20, NM_DBLCLK), 1);
  EXPECT_TRUE(tree->GetItemState(a, TVIS_EXPANDED));
  KesuRightClick(tree->m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
  EXPECT_EQ(Notifies(20, NM_RCLICK), 1);
  // Collapsing the parent of the selection moves the selection to it.
  tree->SelectItem(b);
  tree->Expand(a, TVE_COLLAPSE);
  EXPECT_EQ(tree->GetSelectedItem(), a);
  // Deleting the selected item passes the selection to a neighbour.
  tree->SelectItem(c);
  tree->DeleteItem(c);
  EXPECT_EQ(tree->GetSelectedItem(), a);
}

TEST_F(ViewsTest, ListViewColumnsItemsAndSelection) {
  HWND dlg = Dialog(kViews, 730);
  Bound<CListCtrl> list(GetDlgItem(dlg, 30));
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  EXPECT_EQ(list->InsertColumn(0, "Größe", LVCFMT_LEFT, 120), 0);
  EXPECT_EQ(list->InsertColumn(1, "Wert", LVCFMT_RIGHT, 80), 1);
  for (int i = 0; i < 12; ++i) {
    char name[16];
    std::snprintf(name, sizeof(name), "Zeile %d", i);
    EXPECT_EQ(list->InsertItem(i, name), i);
    list->SetItemText(i, 1, std::to_string(i * 10).c_str());
    list->SetItemData(i, static_cast<DWORD_PTR>(100 + i));
  }
  EXPECT_EQ(list->GetItemCount(), 12);
  EXPECT_EQ(list->GetItemText(3, 1), CString("30"));
  EXPECT_EQ(list->GetItemData(5), 105u);
  EXPECT_EQ(list->GetColumnWidth(1), 80);
  // Selecting by state notifies the change of every item that changes.
  Notes().clear();
  list->SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_EQ(Notifies(30, LVN_ITEMCHANGED), 1);
  EXPECT_EQ(Notes().back().index, 2);
  EXPECT_EQ(Notes().back().newState & LVIS_SELECTED, static_cast<UINT>(LVIS_SELECTED));
  EXPECT_EQ(Notes().back().oldState, 0u);
  // A click on a sub-item of another row selects the whole row.
  CRect cell;
  ASSERT_TRUE(list->GetSubItemRect(4, 1, LVIR_BOUNDS, cell));
  Notes().clear();
  KesuClick(list->m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
  EXPECT_EQ(list->GetSelectedCount(), 1u);
  POSITION pos = list->GetFirstSelectedItemPosition();
  EXPECT_EQ(list->GetNextSelectedItem(pos), 4);
  EXPECT_EQ(pos, nullptr);
  std::vector<std::pair<int, UINT>> changes;
  for (const Note& n : Notes())
    if (n.code == static_cast<int>(LVN_ITEMCHANGED) && ((n.oldState ^ n.newState) & LVIS_SELECTED))
      changes.emplace_back(n.index, n.newState & LVIS_SELECTED);
  EXPECT_EQ(changes, (std::vector<std::pair<int, UINT>>{{2, 0}, {4, LVIS_SELECTED}}));
  EXPECT_EQ(Notifies(30, NM_CLICK), 1);
  // Double and right clicks report the item.
  KesuDoubleClick(list->m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
  EXPECT_EQ(Notifies(30, NM_DBLCLK), 1);
  auto dbl = std::find_if(Notes().rbegin(), Notes().rend(), [](const Note& n) { return n.code == static_cast<int>(NM_DBLCLK); });
  EXPECT_EQ(dbl->index, 4);
  KesuRightClick(list->m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
  EXPECT_EQ(Notifies(30, NM_RCLICK), 1);
  // Keys move the selection and scroll it into view.
  KesuKeyPress(VK_END);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 11);
  EXPECT_GT(list->GetTopIndex(), 0);
  // Find, sort and delete.
  LVFINDINFOA find{};
  find.flags = LVFI_PARAM;
  find.lParam = 107;
  EXPECT_EQ(list->FindItem(&find), 7);
  list->SortItems([](LPARAM a, LPARAM b, LPARAM) -> int { return static_cast<int>(b - a); }, 0);
  EXPECT_EQ(list->GetItemData(0), 111u);
  EXPECT_TRUE(list->DeleteItem(0));
  EXPECT_EQ(list->GetItemCount(), 11);
  list->DeleteAllItems();
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_TRUE(list->DeleteColumn(1));
  LVCOLUMNA col{};
  EXPECT_FALSE(list->GetColumn(1, &col));
}

TEST_F(ViewsTest, ImageListsFromIconsAndBitmaps) {
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 4));
  EXPECT_EQ(images.Add(LoadIconA(nullptr, IDI_HAND)), 0);
  EXPECT_EQ(images.Add(LoadIconA(nullptr, IDI_EXCLAMATION)), 1);
  EXPECT_EQ(images.GetImageCount(), 2);
  // A strip of three images with a colour for transparency.
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP strip = CreateCompatibleBitmap(screen, 48, 16);
  HGDIOBJ old = SelectObject(mem, strip);
  RECT all{0, 0, 48, 16};
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
  FillRect(mem, &all, magenta);
  RECT dot{20, 4, 28, 12};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
  FillRect(mem, &dot, blue);
  SelectObject(mem, old);
  DeleteObject(magenta);
  DeleteObject(blue);
  CBitmap bitmap;
  bitmap.Attach(strip);
  EXPECT_EQ(images.Add(&bitmap, RGB(255, 0, 255)), 2);
  EXPECT_EQ(images.GetImageCount(), 5);
  // Drawing the middle image over white: blue dot, white around it.
  HBITMAP target = CreateCompatibleBitmap(screen, 16, 16);
  old = SelectObject(mem, target);
  RECT t{0, 0, 16, 16};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(mem, &t, white);
  DeleteObject(white);
  ImageList_Draw(images, 3, mem, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mem, 8, 8), RGB(0, 0, 200));
  SelectObject(mem, old);
  DeleteObject(target);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  // Icons come back out; removing shifts the rest.
  HICON icon = images.ExtractIcon(0);
  EXPECT_NE(icon, nullptr);
  EXPECT_TRUE(images.Remove(0));
  EXPECT_EQ(images.GetImageCount(), 4);
  IMAGEINFO info{};
  EXPECT_TRUE(images.GetImageInfo(1, &info));
  EXPECT_EQ(info.rcImage.left, 16);
  EXPECT_EQ(CImageList::FromHandle(images.m_hImageList), &images);
  EXPECT_TRUE(images.DeleteImageList());
  EXPECT_EQ(ImageList_GetImageCount(images.m_hImageList), 0);
}

// A list without a mask keeps no clear parts: an icon added to it sits on the
// list's background colour, also where the list is drawn transparently over
// something else. With a mask the clear parts let that show through.
TEST_F(ViewsTest, IconsInAListWithoutAMaskSitOnItsBackgroundColour) {
  const COLORREF background = RGB(10, 20, 30), under = RGB(255, 0, 255);
  auto corner = [&](UINT flags, UINT style) {
    CImageList images;
    EXPECT_TRUE(images.Create(16, 16, flags, 1, 1));
    images.SetBkColor(background);
    EXPECT_EQ(images.Add(LoadIconA(nullptr, IDI_HAND)), 0);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(mem, target);
    RECT all{0, 0, 16, 16};
    HBRUSH brush = CreateSolidBrush(under);
    FillRect(mem, &all, brush);
    DeleteObject(brush);
    ImageList_Draw(images, 0, mem, 0, 0, style);
    const COLORREF pixel = GetPixel(mem, 0, 0);
    SelectObject(mem, old);
    DeleteObject(target);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return pixel;
  };
  EXPECT_EQ(corner(ILC_COLOR8, ILD_NORMAL), background);
  EXPECT_EQ(corner(ILC_COLOR8, ILD_TRANSPARENT), background);
  EXPECT_EQ(corner(ILC_COLOR8 | ILC_MASK, ILD_NORMAL), background);
  EXPECT_EQ(corner(ILC_COLOR8 | ILC_MASK, ILD_TRANSPARENT), under);
}

}  // namespace

// The main-dialog base and the tab control with hidden pages: selecting tabs
// of both kinds, Enter and Esc, the plausibility jump, and the default-values
// templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileSystem.h"
#include "MainDlgBase.h"
#include "PlauCtrlV2.h"
#include "ProgramDirs.h"
#include "Registry.h"
#include "VAVIR.h"
#include "ZUXGridCtrl.h"
#include "ZUXTabCtrl.h"
#include "commctrl.h"
#include "dlgtest.h"
#include "kesutest/TempTree.h"

namespace {

constexpr UINT kMainId = 64200;
constexpr int kPlainTab = 400;
constexpr int kZuxTab = 401;
constexpr int kEdit = 402;

const char* const kMainTemplate = R"(
64200 DIALOGEX 0, 0, 300, 170
STYLE WS_CHILD | WS_VISIBLE
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL         "", 400, "SysTabControl32", WS_TABSTOP, 5, 5, 290, 70
    CONTROL         "", 401, "SysTabControl32", WS_TABSTOP, 5, 80, 290, 50
    EDITTEXT        402, 10, 140, 100, 12
    DEFPUSHBUTTON   "OK", IDOK, 180, 140, 50, 14
    PUSHBUTTON      "Abbrechen", IDCANCEL, 240, 140, 50, 14
END
)";

class TestMainDlg : public CMainDlgBase {
 public:
  TestMainDlg() : CMainDlgBase(kMainId) {}
  void ShowCurrentPage() override { ++shown; }
  int shown = 0;
  CTabCtrl plain;
  CZUXTabCtrl zux;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CMainDlgBase::DoDataExchange(pDX);
    DDX_Control(pDX, kPlainTab, plain);
    DDX_Control(pDX, kZuxTab, zux);
  }
};

class MainDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dlgtest::LoadTemplates("maindlg_test", kMainTemplate));
    ASSERT_TRUE(dlg_.Create(kMainId, host_.Wnd()));
    for (const char* caption : {"Vortext", "Steuerung", "Geometrie", "Bodenmechanik", "Lasten"})
      dlg_.plain.InsertItem(dlg_.plain.GetItemCount(), caption);
    for (int page = 0; page < 5; ++page) dlg_.zux.AddPage(page, ("Seite " + std::to_string(page)).c_str());
  }
  void TearDown() override {
    if (::IsWindow(dlg_.m_hWnd)) dlg_.DestroyWindow();
  }

  // The captions of the tabs as the control shows them.
  static std::vector<std::string> Captions(CTabCtrl& tab) {
    std::vector<std::string> captions;
    for (int i = 0; i < tab.GetItemCount(); ++i) {
      char text[64] = {};
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      tab.GetItem(i, &item);
      captions.push_back(text);
    }
    return captions;
  }

  dlgtest::HostWindow host_;
  TestMainDlg dlg_;
};

TEST_F(MainDlgTest, SelectTabLeavesACurrentPageAloneExceptPageZero) {
  struct Step {
    int index;
    int shownAfter;  // calls of ShowCurrentPage so far
    int current;     // the page current afterwards
  };
  // Page 3 while current: nothing; page 0 while current: shown again.
  const Step steps[] = {{3, 1, 3}, {3, 1, 3}, {1, 2, 1}, {0, 3, 0}, {0, 4, 0}, {4, 5, 4}};
  for (const bool zuxKind : {false, true}) {
    SCOPED_TRACE(zuxKind ? "CZUXTabCtrl" : "plain tab control");
    CTabCtrl* tab = zuxKind ? static_cast<CTabCtrl*>(&dlg_.zux) : &dlg_.plain;
    dlg_.shown = 0;
    for (const Step& s : steps) {
      dlg_.SelectTab(s.index, tab);
      EXPECT_EQ(dlg_.shown, s.shownAfter) << "select " << s.index;
      EXPECT_EQ(zuxKind ? dlg_.zux.GetCurPageId() : tab->GetCurSel(), s.current);
    }
  }
  // The tab control of the other kind stayed where it was.
  EXPECT_EQ(dlg_.plain.GetCurSel(), 4);

  // With a hidden page the CZUXTabCtrl is told the page, not the tab.
  dlg_.zux.HidePage(1);
  dlg_.SelectTab(3, &dlg_.zux);
  EXPECT_EQ(dlg_.zux.GetCurSel(), 2);
  EXPECT_EQ(dlg_.zux.GetCurPageId(), 3);
  dlg_.SelectTab(3, nullptr);  // no tab control: nothing happens
  EXPECT_EQ(dlg_.shown, 6);
}

TEST_F(MainDlgTest, EnterAndEscLeaveTheMainDialogOpen) {
  HWND edit = ::GetDlgItem(dlg_.m_hWnd, kEdit);
  ::SetFocus(edit);
  KesuTypeText("12,5");
  KesuKeyPress(VK_RETURN);
  KesuKeyPress(VK_ESCAPE);
  ::SetFocus(::GetDlgItem(dlg_.m_hWnd, IDCANCEL));
  KesuKeyPress(VK_RETURN);
  KesuClick(::GetDlgItem(dlg_.m_hWnd, IDOK));
  KesuClick(::GetDlgItem(dlg_.m_hWnd, IDCANCEL));
  EXPECT_TRUE(::IsWindow(dlg_.m_hWnd));
  EXPECT_TRUE(::IsWindowVisible(dlg_.m_hWnd));
  EXPECT_EQ(dlgtest::ItemText(dlg_.m_hWnd, kEdit), "12,5");
}

TEST_F(MainDlgTest, TheDialogIsMadeByClassNameAndKeepsItsFirstSize) {
  CObject* made = CRuntimeClass::CreateObject("CMainDlgBase");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CMainDlgBase)));
  delete made;
  CObject* tab = CRuntimeClass::CreateObject("CZUXTabCtrl");
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->IsKindOf(RUNTIME_CLASS(CTabCtrl)));
  delete tab;

  CRect first;
  dlg_.GetWindowRect(&first);
  dlg_.SetWindowPos(nullptr, 0, 0, 100, 80, SWP_NOMOVE | SWP_NOZORDER);
  int cx = 0;
  int cy = 0;
  dlg_.GetOrigSize(&cx, &cy);
  EXPECT_EQ(cx, first.Width());
  EXPECT_EQ(cy, first.Height());
  EXPECT_GT(cx, 0);
}

TEST_F(MainDlgTest, HiddenPagesKeepTheirIdsAndComeBackInPageOrder) {
  CZUXTabCtrl& tab = dlg_.zux;
  EXPECT_EQ(Captions(tab), (std::vector<std::string>{"Seite 0", "Seite 1", "Seite 2", "Seite 3", "Seite 4"}));
  tab.SelectPage(3);
  tab.HidePage(2);
  EXPECT_EQ(Captions(tab), (std::vector<std::string>{"Seite 0", "Seite 1", "Seite 3", "Seite 4"}));
  EXPECT_FALSE(tab.IsPageVisible(2));
  EXPECT_TRUE(tab.IsPageVisible(3));
  const int entry = tab.FindByPageId(2);
  ASSERT_GE(entry, 0);
  EXPECT_EQ(tab.GetPage(entry).nTabIndex, -1);
  for (const int page : {0, 1, 3, 4}) EXPECT_EQ(tab.FindByTabIndex(tab.GetPage(tab.FindByPageId(page)).nTabIndex), tab.FindByPageId(page));
  EXPECT_EQ(tab.GetPage(tab.FindByPageId(4)).nTabIndex, 3);
  EXPECT_TRUE(dlgtest::Render(dlg_.m_hWnd, "zuxtab_hidden_page.png"));

  // Selecting the hidden page selects no tab and tells the page before.
  tab.SelectPage(4);
  EXPECT_EQ(tab.SelectPage(2), 4);
  EXPECT_EQ(tab.GetCurSel(), -1);
  EXPECT_EQ(tab.GetCurPageId(), -1);
  EXPECT_EQ(tab.SelectPage(1), -1);

  tab.ShowPage(2);
  EXPECT_EQ(Captions(tab), (std::vector<std::string>{"Seite 0", "Seite 1", "Seite 2", "Seite 3", "Seite 4"}));
  for (int page = 0; page < 5; ++page) {
    EXPECT_TRUE(tab.IsPageVisible(page));
    EXPECT_EQ(tab.GetPage(tab.FindByPageId(page)).nTabIndex, page);
  }
  // Hiding twice, showing a shown page: the same tabs.
  tab.HidePage(4);
  tab.HidePage(4);
  tab.ShowPage(0);
  EXPECT_EQ(Captions(tab), (std::vector<std::string>{"Seite 0", "Seite 1", "Seite 2", "Seite 3"}));
}

TEST_F(MainDlgTest, PageIdsWithoutEntryChangeNothing) {
  CZUXTabCtrl& tab = dlg_.zux;
  tab.SelectPage(1);
  for (const int id : {-1, 5, 99}) {
    SCOPED_TRACE(id);
    tab.HidePage(id);
    tab.ShowPage(id);
    EXPECT_FALSE(tab.IsPageVisible(id));
    EXPECT_EQ(tab.SelectPage(id), -1);
    EXPECT_EQ(tab.FindByPageId(id), -1);
    EXPECT_EQ(tab.GetCurPageId(), 1);
  }
  EXPECT_EQ(tab.FindByTabIndex(7), -1);
  EXPECT_EQ(tab.FindByTabIndex(-1), -1);
  EXPECT_EQ(tab.GetItemCount(), 5);
  // An empty control.
  CZUXTabCtrl empty;
  EXPECT_EQ(empty.GetPageCount(), 0);
  EXPECT_EQ(empty.FindByPageId(0), -1);
  EXPECT_FALSE(empty.IsPageVisible(0));
}

TEST_F(MainDlgTest, APlausibilityJumpSelectsThePageAndRepaints) {
  CPlauCtrlV2 messages;
  messages.m_pMainDlg = &dlg_;
  messages.m_pTabCtrl = &dlg_.plain;
  messages.AddMessage(CPlauCtrlV2::kError, "Wandhöhe fehlt", 2, nullptr, 1, 1);
  messages.AddMessage(CPlauCtrlV2::kWarning, "Zeile ohne Seite", -1, nullptr, 3, 0);
  dlg_.shown = 0;
  dlg_.plain.SetCurSel(4);
  dlg_.Invalidate();
  messages.JumpTo(messages.GetMessage(0));
  EXPECT_EQ(dlg_.plain.GetCurSel(), 2);
  EXPECT_EQ(dlg_.shown, 1);
  RECT update{};
  EXPECT_FALSE(::GetUpdateRect(dlg_.m_hWnd, &update, FALSE));  // painted at once
  // A message without a page keeps the page.
  messages.JumpTo(messages.GetMessage(1));
  EXPECT_EQ(dlg_.plain.GetCurSel(), 2);
  EXPECT_EQ(dlg_.shown, 1);
}

TEST_F(MainDlgTest, APlausibilityJumpMovesToTheTabAndTheGridToItsCell) {
  CZUXGridCtrl grid;
  ASSERT_TRUE(grid.Create(CRect(10, 140, 300, 240), &dlg_, 403, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
  grid.InitGrid(40, 4, 1, 1);
  for (int row = 0; row < 40; ++row) grid.SetRowHeight(row, 20);
  CPlauCtrlV2 messages;
  messages.m_pMainDlg = &dlg_;
  messages.m_pTabCtrl = &dlg_.zux;
  messages.AddMessage(CPlauCtrlV2::kError, "Schichtdicke fehlt", 3, &grid, 30, 2);
  dlg_.shown = 0;
  messages.JumpTo(messages.GetMessage(0));
  EXPECT_EQ(3, dlg_.zux.GetCurPageId());
  EXPECT_EQ(1, dlg_.shown);
  EXPECT_EQ(grid.GetSafeHwnd(), ::GetFocus());
  EXPECT_EQ(CCellID(30, 2), grid.GetFocusCell());
  EXPECT_TRUE(grid.IsCellVisible(30, 2));  // scrolled into view
  grid.DestroyWindow();
  messages.JumpTo(messages.GetMessage(0));  // a grid that is gone is left alone
  EXPECT_EQ(3, dlg_.zux.GetCurPageId());
}

// ---- Default-values templates ----------------------------------------------------

void SetTemplateFolder(const char* folder) {
  CRegistry registry;
  ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
  ASSERT_TRUE(registry.CreateKey("software\\ZUX\\INI\\start"));
  ASSERT_TRUE(registry.SetString("VorlagenDir", folder));
  registry.Close();
}

TEST(TemplatePath, CommonDataFolderOrTheUsersTemplateFolder) {
  const CString common = GetCommonDataDir() + "\\Vorlagen\\VQ-";
  SetTemplateFolder("");
  struct Case {
    const char* module;
    const char* variant;
    const char* name;
  };
  const Case cases[] = {{"KESU", "G1", "KESU_G1 Vorbelegung.csx"},
                        {"KESU", "", "KESU Vorbelegung.csx"},
                        {"KESU", nullptr, "KESU Vorbelegung.csx"}};
  for (const Case& c : cases) EXPECT_EQ(CMainDlgBase::GetTemplatePath(c.module, c.variant), common + c.name);
  SetTemplateFolder("D:\\Vorlagen");
  EXPECT_EQ(CMainDlgBase::GetTemplatePath("KESU", "G3"), CString("D:\\Vorlagen\\VQ-KESU_G3 Vorbelegung.csx"));
  SetTemplateFolder("");
}

TEST(TemplatePath, ATemplateIsOpenedAsAWritableCopy) {
  kesutest::TempTree tree;
  tree.Dir("vorlagen");
  tree.Dir("pos");
  SetTemplateFolder(tree.Win("vorlagen").c_str());
  {
    const int doc = VAVIR_CreateDoc("");
    VAVIR_SetString(VAVIR_GetRootElement(doc), "progname", "KESU");
    ASSERT_TRUE(VAVIR_SaveDocAs(doc, tree.Win("vorlagen/VQ-KESU_G2 Vorbelegung.csx").c_str()));
    VAVIR_CloseDoc(doc);
  }
  const CString source = tree.Win("vorlagen/VQ-KESU_G2 Vorbelegung.csx").c_str();
  ASSERT_TRUE(SetReadOnly(source, TRUE));

  const std::string target = tree.Win("pos/Neu.csx");
  const int doc = CMainDlgBase::OpenTemplateCopy("KESU", "G2", target.c_str());
  ASSERT_NE(doc, 0);
  EXPECT_STREQ(VAVIR_GetString(VAVIR_GetRootElement(doc), "progname"), "KESU");
  EXPECT_EQ(::GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_NE(::GetFileAttributesA(source) & FILE_ATTRIBUTE_READONLY, 0u);  // the template stays as it was
  VAVIR_CloseDoc(doc);

  // No such template, or no target: no document.
  EXPECT_EQ(CMainDlgBase::OpenTemplateCopy("KESU", "G9", tree.Win("pos/Fehlt.csx").c_str()), 0);
  EXPECT_FALSE(tree.Exists("pos/Fehlt.csx"));
  EXPECT_EQ(CMainDlgBase::OpenTemplateCopy("KESU", "G2", ""), 0);
  EXPECT_EQ(CMainDlgBase::OpenTemplateCopy("KESU", "G2", nullptr), 0);
  SetReadOnly(source, FALSE);
  SetTemplateFolder("");
}

}  // namespace

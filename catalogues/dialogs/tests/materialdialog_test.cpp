// The material dialog on the shipped catalogues, driven through the modal
// hook as the user does: lists chosen, OK and "Abbrechen" clicked, the
// material editor started.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CatalogueTestEnv.h"
#include "CommonMate02Dlg.h"
#include "MateHandler.h"
#include "kesugdi.h"
#include "kesutest/ListCells.h"
#include "kesutest/Pictures.h"
#include "msgbox.h"
#include "winhost.h"

namespace {

using kesutest::ChooseListItem;
using Names = std::array<std::string, 6>;

// Norm code 30: the Eurocode with the German annex, whose catalogue norm is
// "EC2 NA (DE)".
constexpr int kEurocode = 30;

class MaterialDialogTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    host_.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
  }
  void TearDown() override {
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    CatalogueTest::TearDown();
  }
  // Runs the dialog on `names` as the caller does (target and a working
  // copy); `act` works the open dialog, then `button` is clicked. Returns
  // the dialog's result; the target and the working names stay readable.
  INT_PTR Run(const Names& names, int norm, const std::function<void(CCommonMate02Dlg&)>& act, int button) {
    for (int i = 0; i < 6; ++i) target_[i] = working_[i] = names[i].c_str();
    CCommonMate02Dlg dlg(&host_);
    dlg.m_nNorm = norm;
    dlg.m_pTarget = target_;
    dlg.m_pNames = working_;
    KesuScopedModalHook hook([&](HWND window) {
      EXPECT_EQ(516u, KesuGetDialogTemplateId(window));
      if (act) act(dlg);
      if (button != 0) KesuClick(::GetDlgItem(window, button));
    });
    return dlg.DoModal();
  }
  Names Target() const { return ToNames(target_); }
  Names Working() const { return ToNames(working_); }
  static Names ToNames(const CString* names) {
    Names out;
    for (int i = 0; i < 6; ++i) out[i] = names[i].GetString();
    return out;
  }
  CWnd host_;
  CString target_[6];
  CString working_[6];
};

const Names kExample = {"Normalbeton", "C25/30", "Normalbeton", "C30/37", "B500B", "B500B"};

TEST_F(MaterialDialogTest, EmptyNamesTakeTheFirstEntriesAndOkHandsThemOver) {
  const Names empty{};
  EXPECT_EQ(IDOK, Run(empty, kEurocode, nullptr, IDOK));
  const Names expected = {"Normalbeton", "C12/15", "Normalbeton", "C12/15", "B500A", "B500A"};
  EXPECT_EQ(expected, Target());
  // Cancel: the working names got their defaults while the rows were set
  // up, the caller's names none.
  EXPECT_EQ(IDCANCEL, Run(empty, kEurocode, nullptr, IDCANCEL));
  EXPECT_EQ(expected, Working());
  EXPECT_EQ(empty, Target());
}

TEST_F(MaterialDialogTest, TheRowsShowTheNamesAndTheirLists) {
  Run(kExample, kEurocode,
      [](CCommonMate02Dlg& dlg) {
        CCommonMate02Grid01& concrete = dlg.m_GridConcrete;
        EXPECT_EQ("Fundament", std::string(concrete.GetItemText(1, 0)));
        EXPECT_EQ("Wand", std::string(concrete.GetItemText(2, 0)));
        EXPECT_EQ("Gruppe", std::string(concrete.GetItemText(0, 1)));
        EXPECT_EQ("Spezifikation", std::string(concrete.GetItemText(0, 2)));
        EXPECT_EQ("C25/30", std::string(concrete.GetComboText(1, 2)));
        EXPECT_EQ("C30/37", std::string(concrete.GetComboText(2, 2)));
        EXPECT_EQ((std::vector<std::string>{"Normalbeton", "Leichtbeton"}), kesutest::ListItems(concrete, 1, 1));
        EXPECT_EQ(15u, kesutest::ListItems(concrete, 2, 2).size());
        EXPECT_EQ(CZUXGridCtrl::cellComboList, concrete.GetCellType(1, 1));
        EXPECT_TRUE(concrete.IsCellReadOnly(2, 0));
        EXPECT_EQ((std::vector<std::string>{"B500A", "B500B"}), kesutest::ListItems(dlg.m_GridSteel, 2, 1));
        EXPECT_EQ("B500B", std::string(dlg.m_GridSteel.GetComboText(1, 1)));
        EXPECT_EQ(3, dlg.m_GridSteel.GetRowCount());
        EXPECT_EQ(2, dlg.m_GridSteel.GetColumnCount());
        // Selecting in one grid clears the other's selection.
        ASSERT_EQ(1, concrete.GetLinkedGrids().GetSize());
        EXPECT_EQ(&dlg.m_GridSteel, concrete.GetLinkedGrids()[0]);
        EXPECT_TRUE(KesuRenderWindowToPng(dlg.m_hWnd, kesutest::PicturePath("materialdialog_G1.png").c_str()));
      },
      IDOK);
  EXPECT_EQ(kExample, Target());
}

TEST_F(MaterialDialogTest, AnotherGroupTakesItsFirstObjectAndTheSameGroupNothing) {
  struct Case {
    const char* what;
    int row;
    const char* group;
    Names expected;
  };
  const Case cases[] = {
      {"the wall's concrete becomes light", 2, "Leichtbeton",
       {"Normalbeton", "C25/30", "Leichtbeton", "LC12/13", "B500B", "B500B"}},
      {"the foundation's concrete becomes light", 1, "Leichtbeton",
       {"Leichtbeton", "LC12/13", "Normalbeton", "C30/37", "B500B", "B500B"}},
      {"the same group again", 2, "Normalbeton", kExample},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(kExample, kEurocode,
        [&](CCommonMate02Dlg& dlg) {
          ChooseListItem(dlg.m_GridConcrete, c.row, 1, c.group);
          EXPECT_EQ(c.expected[(c.row - 1) * 2 + 1], std::string(dlg.m_GridConcrete.GetComboText(c.row, 2)));
        },
        IDOK);
    EXPECT_EQ(c.expected, Target());
  }
}

TEST_F(MaterialDialogTest, AChangedObjectIsReadOnOkOnly) {
  Run(kExample, kEurocode,
      [&](CCommonMate02Dlg& dlg) {
        ChooseListItem(dlg.m_GridConcrete, 2, 2, "C50/60");
        ChooseListItem(dlg.m_GridSteel, 1, 1, "B500A");
        // Nothing is taken before OK.
        EXPECT_STREQ("C30/37", working_[3]);
        EXPECT_STREQ("B500B", working_[4]);
      },
      IDOK);
  EXPECT_EQ((Names{"Normalbeton", "C25/30", "Normalbeton", "C50/60", "B500A", "B500B"}), Target());
  // Cancel after the same choices hands nothing over.
  Run(kExample, kEurocode, [&](CCommonMate02Dlg& dlg) { ChooseListItem(dlg.m_GridConcrete, 2, 2, "C50/60"); }, IDCANCEL);
  EXPECT_EQ(kExample, Target());
}

// Keys only: F2 opens a group's list, the arrows choose, Enter takes the
// choice and moves on to the next cell as Tab does in the grid (without
// opening its list); Enter again, with no list open, presses OK.
TEST_F(MaterialDialogTest, EnterTakesAListChoiceAndThenPressesOk) {
  const INT_PTR result = Run(kExample, kEurocode,
                             [&](CCommonMate02Dlg& dlg) {
                               CZUXGridCtrl& grid = dlg.m_GridConcrete;
                               const std::vector<std::string> groups = kesutest::ListItems(grid, 2, 1);
                               const auto light = std::find(groups.begin(), groups.end(), "Leichtbeton");
                               ASSERT_NE(groups.end(), light);
                               grid.SetFocus();
                               grid.SetFocusCell(2, 1);
                               KesuKeyPress(VK_F2);
                               KesuPumpMessages();
                               KesuKeyPress(VK_HOME);
                               for (auto i = groups.begin(); i != light; ++i) KesuKeyPress(VK_DOWN);
                               KesuKeyPress(VK_RETURN);
                               KesuPumpMessages();
                               ASSERT_TRUE(::IsWindowVisible(dlg.m_hWnd)) << "the first Enter closed the dialog";
                               EXPECT_EQ(grid.m_hWnd, ::GetFocus());
                               EXPECT_EQ(2, grid.GetFocusCell().row);
                               EXPECT_EQ(2, grid.GetFocusCell().col);
                               EXPECT_EQ("LC12/13", std::string(grid.GetComboText(2, 2)));
                               KesuKeyPress(VK_RETURN);
                               KesuPumpMessages();
                             },
                             0);
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ((Names{"Normalbeton", "C25/30", "Leichtbeton", "LC12/13", "B500B", "B500B"}), Target());
}

TEST_F(MaterialDialogTest, NamesTheCatalogueLacksAreShownAndKept) {
  const Names own = {"Sonderbeton", "S1", "Normalbeton", "C99/105", "B600", "B500B"};
  Run(own, kEurocode,
      [](CCommonMate02Dlg& dlg) {
        EXPECT_EQ("Sonderbeton", std::string(dlg.m_GridConcrete.GetComboText(1, 1)));
        EXPECT_EQ("C99/105", std::string(dlg.m_GridConcrete.GetComboText(2, 2)));
        EXPECT_EQ(-1, dlg.m_GridConcrete.FindComboIndex(2, 2));
        EXPECT_EQ("B600", std::string(dlg.m_GridSteel.GetComboText(1, 1)));
      },
      IDOK);
  EXPECT_EQ(own, Target());
}

TEST_F(MaterialDialogTest, EmptyListsShowABlankThatEmptyNamesTake) {
  // A norm without materials: the lists show one blank entry, and an empty
  // name takes it like any first entry.
  const int steelNorm = 7;
  Run(Names{}, steelNorm,
      [](CCommonMate02Dlg& dlg) {
        EXPECT_EQ((std::vector<std::string>{" "}), kesutest::ListItems(dlg.m_GridConcrete, 1, 2));
        EXPECT_EQ((std::vector<std::string>{" "}), kesutest::ListItems(dlg.m_GridSteel, 2, 1));
      },
      IDOK);
  EXPECT_EQ((Names{"Normalbeton", " ", "Normalbeton", " ", " ", " "}), Target());
  // A group whose list starts with gaps: the default is the first entry,
  // which names nothing, so the cell shows no class; OK then hands over the
  // list's first class, never the empty one.
  LoadUserCatalogue(
      "<root><Kategorie Name=\"Beton\" Prioritaet=\"0\"><Unterkategorie Name=\"Sonderbeton\" Prioritaet=\"7\">"
      "<Norm Name=\"EC2 NA (DE)\" Prioritaet=\"0\"><Objekt Name=\"S 40\" Prioritaet=\"3\"/></Norm>"
      "</Unterkategorie></Kategorie></root>");
  Run(Names{"Sonderbeton", "", "Normalbeton", "C30/37", "B500B", "B500B"}, kEurocode,
      [](CCommonMate02Dlg& dlg) {
        EXPECT_EQ((std::vector<std::string>{"", "", "", "S 40"}), kesutest::ListItems(dlg.m_GridConcrete, 1, 2));
        EXPECT_EQ("", std::string(dlg.m_GridConcrete.GetComboText(1, 2)));
      },
      IDOK);
  EXPECT_EQ("S 40", Target()[1]);
}

// A user catalogue that holds copies of standard classes without a
// priority: the catalogue's order puts the copies at the end of the list
// and leaves gaps where the classes stood.
constexpr char kCopiesOfStandardClasses[] =
    "<root><Kategorie Name=\"Beton\" Prioritaet=\"0\"><Unterkategorie Name=\"Normalbeton\" Prioritaet=\"0\">"
    "<Norm Name=\"EC2 NA (DE)\" Prioritaet=\"0\"><Objekt Name=\"C25/30\"/><Objekt Name=\"C30/37\"/></Norm>"
    "</Unterkategorie><Unterkategorie Name=\"Sonderbeton\" Prioritaet=\"7\">"
    "<Norm Name=\"EC2 NA (DE)\" Prioritaet=\"0\"><Objekt Name=\"S 40\" Prioritaet=\"2\"/></Norm>"
    "</Unterkategorie></Kategorie>"
    "<Kategorie Name=\"Stahl\" Prioritaet=\"1\"><Unterkategorie Name=\"Betonstahl\" Prioritaet=\"0\">"
    "<Norm Name=\"EC2 NA (DE)\" Prioritaet=\"0\"><Objekt Name=\"B500A\"/></Norm></Unterkategorie></Kategorie>"
    "</root>";

// The dropped list of the open list cell: the visible popup of the
// combo-list class.
HWND DroppedList() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND h, LPARAM p) -> BOOL {
        char name[32] = {};
        GetClassNameA(h, name, sizeof name);
        if (std::string(name) == WC_COMBOLBOX && IsWindowVisible(h)) *reinterpret_cast<HWND*>(p) = h;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Opens the list of a cell with F2, as the user does.
void OpenList(CZUXGridCtrl& grid, int row, int col) {
  grid.SetFocus();
  grid.SetFocusCell(row, col);
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
}

TEST_F(MaterialDialogTest, TheKeysPassOverTheGapsOfAList) {
  LoadUserCatalogue(kCopiesOfStandardClasses);
  struct Case {
    const char* what;
    const char* from;
    std::vector<UINT> keys;
    const char* expected;
  };
  const Case cases[] = {
      {"Up over the gaps", "C35/45", {VK_UP}, "C20/25"},
      {"Down over the gaps", "C20/25", {VK_DOWN}, "C35/45"},
      {"Up, Down and Up again", "C35/45", {VK_UP, VK_DOWN, VK_UP}, "C20/25"},
      {"End to the copies at the end", "C20/25", {VK_END}, "C30/37"},
      {"Home", "C35/45", {VK_HOME}, "C12/15"},
      {"Page Up from the end", "C30/37", {VK_PRIOR, VK_PRIOR, VK_PRIOR}, "C12/15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Names names = kExample;
    names[3] = c.from;
    const INT_PTR result = Run(names, kEurocode,
                               [&](CCommonMate02Dlg& dlg) {
                                 CZUXGridCtrl& grid = dlg.m_GridConcrete;
                                 const std::vector<std::string> items = kesutest::ListItems(grid, 2, 2);
                                 // The damage this is about: gaps where C25/30 and C30/37 stood.
                                 ASSERT_EQ(17u, items.size());
                                 EXPECT_EQ("", items[3]);
                                 EXPECT_EQ("", items[4]);
                                 EXPECT_EQ("C30/37", items[16]);
                                 OpenList(grid, 2, 2);
                                 for (UINT key : c.keys) KesuKeyPress(key);
                                 KesuKeyPress(VK_RETURN);
                                 KesuPumpMessages();
                                 EXPECT_EQ(c.expected, std::string(grid.GetComboText(2, 2)));
                               },
                               IDOK);
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(c.expected, Target()[3]);
  }
}

TEST_F(MaterialDialogTest, AClickOnAGapKeepsTheChoice) {
  LoadUserCatalogue(kCopiesOfStandardClasses);
  Run(kExample, kEurocode,
      [&](CCommonMate02Dlg& dlg) {
        CZUXGridCtrl& grid = dlg.m_GridConcrete;
        // A gap of the wall's concrete, then one of the foundation's after
        // choosing another class in its list.
        for (const auto& [row, before] : {std::pair{2, "C30/37"}, std::pair{1, "C50/60"}}) {
          SCOPED_TRACE(row);
          if (row == 1) ChooseListItem(grid, 1, 2, "C50/60");
          OpenList(grid, row, 2);
          HWND list = DroppedList();
          ASSERT_NE(nullptr, list);
          RECT gap{};
          ASSERT_NE(LB_ERR, SendMessageA(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&gap)));
          KesuClick(list, 10, (gap.top + gap.bottom) / 2);
          KesuKeyPress(VK_RETURN);
          KesuPumpMessages();
          EXPECT_EQ(before, std::string(grid.GetComboText(row, 2)));
        }
        // The gap at the head of the steel list (B500A's copy went to its
        // end), chosen through the grid.
        ASSERT_EQ((std::vector<std::string>{"", "B500B", "B500A"}), kesutest::ListItems(dlg.m_GridSteel, 2, 1));
        ChooseListItem(dlg.m_GridSteel, 2, 1, "");
        EXPECT_EQ("B500B", std::string(dlg.m_GridSteel.GetComboText(2, 1)));
      },
      IDOK);
  EXPECT_EQ((Names{"Normalbeton", "C50/60", "Normalbeton", "C30/37", "B500B", "B500B"}), Target());
}

// After a click on a gap the list stays in the cell, closed: the keys pass
// over the gaps there too, and OK hands over a class, never a gap.
TEST_F(MaterialDialogTest, AfterAClickOnAGapTheKeysAndOkKeepAClass) {
  LoadUserCatalogue(kCopiesOfStandardClasses);
  struct Case {
    const char* what;
    const char* from;
    int gap;
    std::vector<UINT> keys;
    const char* expected;
  };
  const Case cases[] = {
      {"Up onto the gap just clicked", "C35/45", 4, {VK_UP}, "C20/25"},
      {"Down onto the gap just clicked", "C20/25", 3, {VK_DOWN}, "C35/45"},
      {"OK at once", "C35/45", 3, {}, "C35/45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Names names = kExample;
    names[3] = c.from;
    Run(names, kEurocode,
        [&](CCommonMate02Dlg& dlg) {
          CZUXGridCtrl& grid = dlg.m_GridConcrete;
          OpenList(grid, 2, 2);
          HWND list = DroppedList();
          ASSERT_NE(nullptr, list);
          RECT gap{};
          ASSERT_NE(LB_ERR, SendMessageA(list, LB_GETITEMRECT, c.gap, reinterpret_cast<LPARAM>(&gap)));
          KesuClick(list, 10, (gap.top + gap.bottom) / 2);
          KesuPumpMessages();
          ASSERT_EQ(nullptr, DroppedList()) << "the click closes the list";
          for (UINT key : c.keys) KesuKeyPress(key);
          KesuPumpMessages();
          if (c.keys.size() == 1 && c.keys[0] == VK_UP) {
            EXPECT_TRUE(KesuRenderWindowToPng(dlg.m_hWnd, kesutest::PicturePath("materialdialog_gap_up.png").c_str()));
          }
        },
        IDOK);
    EXPECT_EQ(c.expected, Target()[3]);
  }
}

TEST_F(MaterialDialogTest, AnotherGroupTakesItsFirstMaterialPastTheGaps) {
  LoadUserCatalogue(kCopiesOfStandardClasses);
  Run(kExample, kEurocode,
      [&](CCommonMate02Dlg& dlg) {
        ChooseListItem(dlg.m_GridConcrete, 2, 1, "Sonderbeton");
        EXPECT_EQ((std::vector<std::string>{"", "", "S 40"}), kesutest::ListItems(dlg.m_GridConcrete, 2, 2));
      },
      IDOK);
  EXPECT_EQ((Names{"Normalbeton", "C25/30", "Sonderbeton", "S 40", "B500B", "B500B"}), Target());
}

TEST_F(MaterialDialogTest, ACatalogueClosedBeforeIsOpenedAgain) {
  g_MateHandler.EnableStandardDb(FALSE);
  g_MateHandler.EnableUserDb(FALSE);
  Run(Names{}, kEurocode, nullptr, IDOK);
  EXPECT_NE(0, g_MateHandler.GetStandardRoot());
  EXPECT_NE(0, g_MateHandler.GetUserRoot());
  EXPECT_EQ("C12/15", Target()[1]);
}

TEST_F(MaterialDialogTest, AMissingEditorIsReportedAndTheDialogGoesOn) {
  const char* path = std::getenv("PATH");
  const std::string saved = path != nullptr ? path : "";
  ::setenv("PATH", MakeTestFolder().c_str(), 1);
  KesuScriptedMessageBoxes boxes;
  Run(kExample, kEurocode,
      [&](CCommonMate02Dlg& dlg) {
        ChooseListItem(dlg.m_GridSteel, 1, 1, "B500A");
        KesuClick(dlg.GetDlgItem(CCommonMate02Dlg::IDC_EDITOR)->m_hWnd);
        EXPECT_EQ(1u, boxes.Boxes().size());
        // The dialog is still open with the choice made before.
        EXPECT_TRUE(::IsWindowVisible(dlg.m_hWnd));
        EXPECT_EQ("B500A", std::string(dlg.m_GridSteel.GetComboText(1, 1)));
      },
      IDOK);
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ("B500A", Target()[4]);
}

TEST_F(MaterialDialogTest, TheEditorOpensOnTheFoundationSteel) {
  const std::string bin = MakeTestFolder();
  const std::string out = bin + "/args.txt";
  std::ofstream(bin + "/stoffex") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << out
                                  << "\"\n";
  ::chmod((bin + "/stoffex").c_str(), 0755);
  const char* path = std::getenv("PATH");
  const std::string saved = path != nullptr ? path : "";
  ::setenv("PATH", (bin + ":" + saved).c_str(), 1);
  Run(kExample, kEurocode,
      [](CCommonMate02Dlg& dlg) { KesuClick(dlg.GetDlgItem(CCommonMate02Dlg::IDC_EDITOR)->m_hWnd); }, IDOK);
  ::setenv("PATH", saved.c_str(), 1);
  std::ifstream in(out);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);) args.push_back(line);
  EXPECT_EQ((std::vector<std::string>{"kat=Stahl", "ukat=Betonstahl", "norm=EC2 NA (DE)", "objekt=B500B"}), args);
  EXPECT_EQ(kExample, Target());
}

}  // namespace

// The actions dialog and the combinations list, opened as the loads page
// opens them and driven through clicks, keys, typed text, the modal hook and
// the menu hook.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GridCellCombo.h"
#include "KesuData.h"
#include "LKDlg.h"
#include "LKResultDlg.h"
#include "VAVIR.h"
#include "kesugdi.h"
#include "kesutest/DialogPlaces.h"
#include "kesutest/GridInput.h"
#include "kesutest/Pictures.h"
#include "kesutest/TempTree.h"
#include "msgbox.h"
#include "winhost.h"
#include "winproc.h"

namespace {

using Grid = CZUXGridCtrl;

using kesutest::PicturePath;

// The G1 example's position, read as the module reads it (with the module's
// options for the load combinations).
struct G1Position {
  CKesuData position;
  int doc = 0;
  G1Position() {
    // A fatal assertion cannot be used in a constructor, so a document that does not open is
    // reported here and the loading still runs.
    doc = VAVIR_OpenDoc((std::filesystem::path(KESU_DATA_DIR) / "examples" / "KESU_G1.csx").c_str());
    EXPECT_NE(doc, 0);
    position.m_hDoc = doc;
    position.Load(doc);
  }
  // The document stays open as long as the position is in use.
  ~G1Position() { VAVIR_CloseDoc(doc); }
  // The reference points into the position and must not outlive this object.
  CLKData& Data() { return *position.GetLKData(); }
};

// The data's whole stored form, to tell "unchanged".
std::array<unsigned char, 16> FingerPrint(CLKData& data) {
  // Writes the data into an empty document and takes the fingerprint of its element there. It can
  // only show differences in what WriteXml stores.
  const int doc = VAVIR_CreateDoc("");
  data.WriteXml(VAVIR_GetRootElement(doc));
  std::array<unsigned char, 16> print{};
  EXPECT_TRUE(VAVIR_GetFingerPrint(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "lastUeberlagerung"), print.data()));
  VAVIR_CloseDoc(doc);
  return print;
}

// One line per combination, kind and user's rule. The regel text is not part of it, so tests that
// care about it compare it separately.
std::string Combinations(const CLKData& data) {
  std::string all;
  for (INT_PTR i = 0; i < data.resultTab.GetSize(); ++i)
    all += std::string(data.resultTab[i].art) + "|" + std::string(data.resultTab[i].regelUser) + "\n";
  return all;
}

using kesutest::ChooseFromMenu;
using kesutest::Choose;
using kesutest::Press;
using kesutest::TypeInto;

// A window counts as visible only while its parents are, so this has to be asked while the dialog
// is open.
bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
std::string Text(Grid& grid, int row, int col) { return std::string(grid.GetItemText(row, col)); }

// Opens the actions dialog on the data as the loads page does and lets
// `user` act on it while it runs; returns the dialog's result.
INT_PTR RunActionsDialog(CLKData& data, const std::function<void(CLKDlg&)>& user, bool simplified = true) {
  CLKDlg dialog;
  dialog.data = &data;
  *dialog.backup = data;
  // Comes after the backup is taken, so cancel also undoes the simplified actions.
  if (simplified) data.CreateSimplifiedEinw();
  // The combinations list is modal too; the template check keeps `user` from being called for it.
  KesuScopedModalHook hook([&](HWND window) {
    if (KesuGetDialogTemplateId(window) == IDD_LKDLG) user(dialog);
  });
  return dialog.DoModal();
}

// The same order as the columns in LKDlg.cpp, where the enumeration is local to the file; a change
// there has to be repeated here.
enum { kEinw = 1, kLastfaelle, kGruppe, kKategorie, kKLED, kNichtAufteilen, kAlternativ };

// ---- cancel, options, height -----------------------------------------------------------

TEST(LKDlg, CancelLeavesDataCombinationsAndFactorAsTheyWere) {
  // Two ways to change the data before cancelling: editing the grid alone, and also generating the
  // combinations, which replaces the result list.
  const std::vector<std::pair<const char*, std::function<void(CLKDlg&, KesuScriptedMessageBoxes&)>>> cases = {
      {"rows edited and deleted",
       [](CLKDlg& d, KesuScriptedMessageBoxes&) {
         TypeInto(d.einwGrid, 3, kEinw, "7");
         TypeInto(d.einwGrid, 1, kEinw, "5");
         // The delete follows two typed numbers, so the grid has already stored and reloaded the
         // rows by then.
         EXPECT_TRUE(ChooseFromMenu(d.einwGrid, 2, kGruppe, "Einwirkung löschen"));
         Press(d.m_hWnd, IDC_LK_GAMMASUP);
       }},
      {"combination rules looked at",
       [](CLKDlg& d, KesuScriptedMessageBoxes&) {
         Press(d.m_hWnd, IDC_LK_GAMMASUP);
         TypeInto(d.einwGrid, 2, kEinw, "4");
         Press(d.m_hWnd, IDC_LK_REGELN_ANSEHEN);
         // Confirms that the generation went through, without which this case would test no more
         // than the first.
         EXPECT_TRUE(d.kombiErzeugt);
       }},
  };
  for (const auto& [name, user] : cases) {
    SCOPED_TRACE(name);
    G1Position g1;
    CLKData& data = g1.Data();
    data.zeigeRegelnAnsehen = true;
    const auto before = FingerPrint(data);
    const std::string combinations = Combinations(data);
    // With an empty list the comparison after cancel would prove nothing.
    ASSERT_FALSE(combinations.empty());
    const double factor = data.GInfFactor;
    KesuScriptedMessageBoxes boxes;
    int resultDialogs = 0;
    const INT_PTR answer = RunActionsDialog(data, [&](CLKDlg& d) {
      KesuScopedModalHook inner([&](HWND) { ++resultDialogs; });
      user(d, boxes);
      Press(d.m_hWnd, IDCANCEL);
    }, false);
    EXPECT_EQ(IDCANCEL, answer);
    EXPECT_EQ(before, FingerPrint(data));
    EXPECT_EQ(combinations, Combinations(data));
    // Exact equality is right here, since cancel copies the factor back and calculates nothing.
    EXPECT_EQ(factor, data.GInfFactor);
  }
}

// The first run goes from the switch to the data, the runs after it from the data to the switch.
TEST(LKDlg, GammaSupSwitchStoresTheQuotientAndIsShownAgain) {
  G1Position g1;
  CLKData& data = g1.Data();
  ASSERT_EQ(IDOK, RunActionsDialog(data, [](CLKDlg& d) {
              EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(d.m_hWnd, IDC_LK_GAMMASUP));
              Press(d.m_hWnd, IDC_LK_GAMMASUP);
              Press(d.m_hWnd, IDOK);
            }));
  // The same quotient as in StoreOptions, so the two doubles are equal to the last bit.
  EXPECT_EQ(1.5 / 1.35, data.GInfFactor);
  struct Case {
    double stored;
    UINT shown;
  };
  // The middle and last values lie on either side of the 0.0001 tolerance: 1.00005 is off by
  // 0.00005 and counts as 1, 1.0002 is off by 0.0002 and shows the switch as set.
  for (const Case c : {Case{1.5 / 1.35, BST_CHECKED}, Case{1.00005, BST_UNCHECKED}, Case{1.0002, BST_CHECKED}}) {
    data.GInfFactor = c.stored;
    // No button state has this value, so a dialog that never called the hook would fail the test.
    UINT shown = 99;
    RunActionsDialog(data, [&](CLKDlg& d) {
      shown = ::IsDlgButtonChecked(d.m_hWnd, IDC_LK_GAMMASUP);
      Press(d.m_hWnd, IDCANCEL);
    });
    EXPECT_EQ(c.shown, shown) << c.stored;
  }
}

TEST(LKDlg, TheHeightRowBelongsToTheSwissNormAndReadsItsLeadingNumber) {
  struct Case {
    int norm;
    const char* typed;  // null: leave the text
    bool shown;
    double stored;
  };
  // Where nothing is typed, the text shown is read back and gives 520 again. That holds for the
  // hidden field too, which is still exchanged on OK, so the other norms keep their height.
  for (const Case c : {Case{2, nullptr, true, 520.0}, Case{2, "1250.5 m", true, 1250.5}, Case{2, "abc", true, 0.0},
                       Case{2, "nan", true, 0.0}, Case{3, nullptr, false, 520.0}, Case{0, nullptr, false, 520.0}}) {
    SCOPED_TRACE(c.norm);
    G1Position g1;
    CLKData& data = g1.Data();
    data.ChangeNorm(c.norm);
    // Set after the norm, so nothing the change of norm does to the height can influence the
    // result.
    data.schneeHoehe = 520.0;
    KesuScriptedMessageBoxes boxes;
    std::string text;
    bool shown = false, label = false;
    RunActionsDialog(data, [&](CLKDlg& d) {
      shown = Visible(d.m_hWnd, IDC_LK_HOEHE);
      label = Visible(d.m_hWnd, IDC_LK_HOEHE_TEXT);
      char buffer[64] = {};
      ::GetDlgItemTextA(d.m_hWnd, IDC_LK_HOEHE, buffer, sizeof buffer);
      // Taken before anything is typed, to catch the text as OnInitDialog formatted it.
      text = buffer;
      if (c.typed != nullptr) ::SetDlgItemTextA(d.m_hWnd, IDC_LK_HOEHE, c.typed);
      Press(d.m_hWnd, IDOK);
    });
    EXPECT_EQ(c.shown, shown);
    EXPECT_EQ(c.shown, label);
    // The format is eight characters wide without decimals, hence five blanks before the three
    // digits.
    EXPECT_EQ("     520", text);
    EXPECT_EQ(c.stored, data.schneeHoehe);
  }
}

// ---- the actions grid ---------------------------------------------------------------------

TEST(LKDlg, LoadGroupsLockOrProposeAndCategoriesProposeClassAndSplitting) {
  G1Position g1;
  CLKData& data = g1.Data();
  // Both columns are shown because the class and the splitting are among the cells checked below.
  data.zeigeKLED = true;
  data.zeigeNichtAufteilen = true;
  RunActionsDialog(data, [&](CLKDlg& d) {
    Grid& g = d.einwGrid;
    // Row 2 is the variable action; choose its permanent group.
    const int permanent = data.FindGroupListIndex(0);
    const int variable = data.FindGroupListIndex(1);
    // The list positions come from a search by group number, since a position in the list need not
    // equal that number. Choosing with a negative position would test nothing.
    ASSERT_GE(permanent, 0);
    ASSERT_GE(variable, 0);
    // A category other than the first, so that the reset to entry 0 by the permanent group can be
    // seen.
    Choose(g, 2, kKategorie, 3);
    EXPECT_EQ(3, g.FindComboIndex(2, kKategorie));
    Choose(g, 2, kGruppe, permanent);
    for (int col = kKategorie; col <= kAlternativ; ++col) EXPECT_TRUE(g.IsCellReadOnly(2, col)) << col;
    EXPECT_EQ(0, g.FindComboIndex(2, kKategorie));
    // Back to the variable group: the category stays, the class is proposed.
    Choose(g, 1, kGruppe, variable);
    for (int col = kKategorie; col <= kAlternativ; ++col) EXPECT_FALSE(g.IsCellReadOnly(1, col)) << col;
    // Choosing the same group a second time runs the proposal again: category 2 is in the list and
    // stays, while the class is set to the group's default for category 1.
    Choose(g, 1, kKategorie, 2);
    Choose(g, 1, kGruppe, variable);
    EXPECT_EQ(2, g.FindComboIndex(1, kKategorie));
    EXPECT_EQ(data.DefaultKLED(1, 1), g.FindComboIndex(1, kKLED));
    Press(d.m_hWnd, IDOK);
  });
  // Row 1 is action 0 and row 2 is action 1, as both have numbers. The group numbers are derived
  // when the grid is stored.
  EXPECT_EQ(1, data.einwTab[0].indexGruppeHHHH);
  EXPECT_EQ(2, data.einwTab[0].indexKategorie);
  EXPECT_EQ(0, data.einwTab[1].indexGruppeHHHH);

  struct Case {
    int norm;
    int category;
  };
  // A category under each of two norms for which the data proposes the class "kurz" and no
  // splitting by spans.
  for (const Case c : {Case{0, 6}, Case{3, 8}}) {
    SCOPED_TRACE(c.norm);
    G1Position other;
    CLKData& lk = other.Data();
    lk.ChangeNorm(c.norm);
    lk.zeigeKLED = true;
    lk.zeigeNichtAufteilen = true;
    std::string kled;
    // Neither state of a check box, so a value that was never read is noticed.
    int split = -1;
    RunActionsDialog(lk, [&](CLKDlg& d) {
      // The group comes first, because it decides which categories the list of the row offers.
      Choose(d.einwGrid, 2, kGruppe, lk.FindGroupListIndex(1));
      Choose(d.einwGrid, 2, kKategorie, c.category);
      kled = Text(d.einwGrid, 2, kKLED);
      split = d.einwGrid.GetCheck(2, kNichtAufteilen);
      Press(d.m_hWnd, IDCANCEL);
    });
    EXPECT_EQ("kurz", kled);
    EXPECT_EQ(1, split);
  }
}

TEST(LKDlg, TheEmptyRowTakesNewActionsAndTheMenuDeletesThem) {
  G1Position g1;
  CLKData& data = g1.Data();
  data.mitAlternativGruppen = true;
  data.anzahlAlternativgruppen = 3;
  std::vector<int> expected;
  RunActionsDialog(data, [&](CLKDlg& d) {
    Grid& g = d.einwGrid;
    // Collected while the dialog is open, after the simplified actions have been made. The first
    // action is left out because it is deleted below, and the 6 is the one typed in.
    for (INT_PTR i = 1; i < data.einwTab.GetSize(); ++i) expected.push_back(data.einwTab[i].einw);
    expected.push_back(6);
    const int rows = g.GetRowCount();
    // One row more for the titles and one for the empty row.
    ASSERT_EQ(static_cast<int>(data.einwTab.GetSize()) + 2, rows);
    CStringArray alternatives;
    EXPECT_EQ(4, g.GetComboItems(rows - 1, kAlternativ, alternatives));  // "keine" and three
    Choose(g, rows - 1, kAlternativ, 2);
    EXPECT_EQ(rows, g.GetRowCount());  // an alternative group alone is no action
    TypeInto(g, rows - 1, kEinw, "0");  // 0 becomes 1
    EXPECT_EQ("1", Text(g, rows - 1, kEinw));
    // The number makes the row an action, and a new empty row follows it.
    EXPECT_EQ(rows + 1, g.GetRowCount());
    // The row is no longer the last one, so changing its number adds no further row.
    TypeInto(g, rows - 1, kEinw, "6");
    EXPECT_EQ(rows + 1, g.GetRowCount());
    EXPECT_TRUE(ChooseFromMenu(g, 1, kEinw, "Einwirkung löschen"));
    // One row was added and one deleted, which brings the count back to where it began.
    EXPECT_EQ(rows, g.GetRowCount());
    Press(d.m_hWnd, IDOK);
  });
  std::vector<int> numbers;
  for (INT_PTR i = 0; i < data.einwTab.GetSize(); ++i) numbers.push_back(data.einwTab[i].einw);
  EXPECT_EQ(expected, numbers);
  ASSERT_FALSE(numbers.empty());
  // The group was chosen before the row had a number. It survives because storing reads all cells
  // of the row once the number is there.
  EXPECT_EQ(2, data.einwTab[data.einwTab.GetSize() - 1].alternativgruppe);
}

// Covers the two conditions in OnOK: a repeated number returns before EndDialog, and a list
// already generated by the view button is not generated again.
TEST(LKDlg, RepeatedNumbersKeepTheDialogOpenAndOkGeneratesOnlyOnce) {
  G1Position g1;
  CLKData& data = g1.Data();
  data.zeigeRegelnAnsehen = true;
  KesuScriptedMessageBoxes boxes;
  bool openAfterDuplicate = false;
  const INT_PTR answer = RunActionsDialog(data, [&](CLKDlg& d) {
    TypeInto(d.einwGrid, 1, kEinw, "3");
    TypeInto(d.einwGrid, 2, kEinw, "3");
    Press(d.m_hWnd, IDOK);
    // Read right after OK, when a dialog that had accepted the input would be closed.
    openAfterDuplicate = ::IsWindowVisible(d.m_hWnd) != FALSE;
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Einwirkung 3 ist mehrfach definiert worden", boxes.Boxes()[0].text);
    // Restores distinct numbers, so that the later OK passes the duplicate check.
    TypeInto(d.einwGrid, 2, kEinw, "2");
    TypeInto(d.einwGrid, 1, kEinw, "1");
    {
      // Takes the place of the outer hook for the list only; the block ends before OK is pressed
      // on the actions dialog.
      KesuScopedModalHook list([&](HWND window) {
        EXPECT_EQ(IDD_LKRESULTDLG, KesuGetDialogTemplateId(window));
        // Marks the generated list: a second generation would replace it.
        data.resultTab[0].art = "gesehen";
        // The mark outlives this cancel because CLKResultDlg puts the old list back only for
        // editable data.
        Press(window, IDCANCEL);
      });
      Press(d.m_hWnd, IDC_LK_REGELN_ANSEHEN);
    }
    Press(d.m_hWnd, IDOK);
  });
  EXPECT_TRUE(openAfterDuplicate);
  EXPECT_EQ(IDOK, answer);
  ASSERT_GT(data.resultTab.GetSize(), 0);
  // The mark is still there, so OK has kept the list that was looked at.
  EXPECT_EQ("gesehen", std::string(data.resultTab[0].art));
}

TEST(LKDlg, WithoutAnyOfferedLoadGroupTheRowsHaveEmptyLists) {
  CLKData data;  // no norm chosen: the library offers no group
  // With the assignment on, loading the grid would call UpdateEinwFromLastfaelle, and this test
  // adds no load cases.
  data.mitLastfallZuordnung = false;
  CLKData::LK_EinwType einw;
  einw.einw = 4;
  data.einwTab.Add(einw);
  // OK takes the action back from the grid, cancel takes it from the backup; it has to survive
  // either way although no group can be selected.
  for (const int button : {IDOK, IDCANCEL}) {
    CStringArray groups;
    const INT_PTR answer = RunActionsDialog(data, [&](CLKDlg& d) {
      EXPECT_EQ("4", Text(d.einwGrid, 1, kEinw));
      EXPECT_EQ(0, d.einwGrid.GetComboItems(1, kGruppe, groups));
      Press(d.m_hWnd, button);
    }, false);
    // OK closes the dialog whether or not combinations can be generated, since OnOK does not look
    // at the outcome.
    EXPECT_EQ(button, answer);
    ASSERT_EQ(1, data.einwTab.GetSize());
    EXPECT_EQ(4, data.einwTab[0].einw);
  }
}

TEST(LKDlg, HelpOpensTheActionsPdfBelowTheProgramRoot) {
  CLKData data;
  kesutest::TempTree root;
  root.File("help/Einwirkungen definieren.pdf", "%PDF");
  std::vector<std::string> opened;
  // Records the arguments and starts no viewer. The launcher applies to the whole process, so the
  // previous one is put back after the dialog.
  const KesuShellLauncher previous = KesuSetShellLauncher([&](const std::vector<std::string>& argv, const std::string&) {
    for (const std::string& arg : argv) opened.push_back(arg);
    return 0;
  });
  RunActionsDialog(data, [&](CLKDlg& d) {
    // The program root points to the temporary tree only while the help is asked for.
    kesutest::ScopedEnv rootScope("KESU_ROOT", root.Root());
    HELPINFO info{};
    info.cbSize = sizeof info;
    // Goes through the message map, so the entry for the help message is tested along with the
    // handler.
    d.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    Press(d.m_hWnd, IDCANCEL);
  });
  KesuSetShellLauncher(previous);
  bool found = false;
  // OnHelpInfo passes the path with a backslash; the search is for a forward slash, so the
  // conversion on the way is tested too.
  for (const std::string& arg : opened) found = found || arg.find("help/Einwirkungen definieren.pdf") != std::string::npos;
  EXPECT_TRUE(found) << (opened.empty() ? "nothing opened" : opened.back());
}

// ---- the combinations list ------------------------------------------------------------------

INT_PTR RunResultDialog(CLKData& data, const std::function<void(CLKResultDlg&)>& user) {
  CLKResultDlg dialog;
  dialog.data = &data;
  // No template check is needed, since the combinations dialog opens no further dialog.
  KesuScopedModalHook hook([&](HWND) { user(dialog); });
  return dialog.DoModal();
}

CLKData::LK_ResultType Result(const char* art, const char* rule) {
  CLKData::LK_ResultType result;
  result.art = art;
  result.regelUser = rule;
  // Differs from the user's rule on purpose. Storing the grid sets both to the same text, so this
  // value shows whether a store has taken place.
  result.regel = "intern";
  return result;
}

TEST(LKResultDlg, ListsTheCombinationsAndEditsThemOnlyWhenAllowed) {
  CLKData data;
  data.resultTab.Add(Result("GZT", "1.35*G1"));
  data.resultTab.Add(Result("GZT", "1.35*G1 + 1.50*Q2"));
  data.resultTab.Add(Result("GZG", "G1 + Q2"));
  const std::string before = Combinations(data);
  RunResultDialog(data, [&](CLKResultDlg& d) {
    Grid& g = d.resultGrid;
    // Three combinations, the title row and the empty row.
    ASSERT_EQ(5, g.GetRowCount());
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(std::to_string(row), Text(g, row, 1));
    EXPECT_EQ("1.35*G1 + 1.50*Q2", Text(g, 2, 3));
    for (int col = 1; col <= 3; ++col) EXPECT_EQ("", Text(g, 4, col));
    // The data is not editable yet, so the cells are locked and the copy command below is not in
    // the menu.
    EXPECT_TRUE(g.IsCellReadOnly(2, 2));
    EXPECT_FALSE(ChooseFromMenu(g, 2, 2, "Einwirkung kopieren"));
    Press(d.m_hWnd, IDOK);
  });
  EXPECT_EQ(before, Combinations(data));
  // OK on a read-only list has not rebuilt the combinations.
  EXPECT_EQ("intern", std::string(data.resultTab[0].regel));

  data.kombiEditierbar = true;
  // Cancel puts back what was edited.
  RunResultDialog(data, [&](CLKResultDlg& d) {
    // The emptied kind drops the first combination from the data at once. Row 2 is then the
    // combination at position 0, and the delete has to find it there.
    TypeInto(d.resultGrid, 1, 2, "");
    EXPECT_TRUE(ChooseFromMenu(d.resultGrid, 2, 1, "Einwirkung löschen"));
    Press(d.m_hWnd, IDCANCEL);
  });
  // Two combinations were gone from the data by then; both come back from the copy taken when the
  // dialog opened.
  EXPECT_EQ(before, Combinations(data));
  // Copy, clear, and a new row typed at the end.
  RunResultDialog(data, [&](CLKResultDlg& d) {
    Grid& g = d.resultGrid;
    // The copy goes directly below its source, so rows 2 and 3 are equal and GZG moves to row 4.
    EXPECT_TRUE(ChooseFromMenu(g, 2, 2, "Einwirkung kopieren"));
    EXPECT_EQ(Text(g, 2, 3), Text(g, 3, 3));
    EXPECT_EQ(Text(g, 2, 2), Text(g, 3, 2));
    // Four combinations fill rows 1 to 4 now, so row 5 is the empty one. Its entry makes five, and
    // with titles and a new empty row there are 7 rows.
    TypeInto(g, 5, 2, "AG");
    EXPECT_EQ("AG", Text(g, 5, 2));
    EXPECT_EQ(7, g.GetRowCount());
    // Without a kind the first row is left out when the grid is stored.
    TypeInto(g, 1, 2, "");
    Press(d.m_hWnd, IDOK);
  });
  // The first combination is gone, the second stands there twice, and the typed one has a kind but
  // no rule.
  EXPECT_EQ("GZT|1.35*G1 + 1.50*Q2\nGZT|1.35*G1 + 1.50*Q2\nGZG|G1 + Q2\nAG|\n", Combinations(data));
  // No longer "intern": storing an editable grid puts the user's rule into regel as well.
  EXPECT_EQ("1.35*G1 + 1.50*Q2", std::string(data.resultTab[0].regel));
}

// The dialog has its laid-out size, 362 x 231 units, with the grid and the
// buttons in their places. At that size the titles and the rules show whole;
// a kind wider than its column is cut and shows whole in the tip over it.
TEST(LKResultDlg, TheDialogHasItsLaidOutSizeAndACutKindShowsInItsTip) {
  G1Position g1;
  CLKData& data = g1.Data();
  ASSERT_GT(data.resultTab.GetSize(), 0);
  // Placed first, so the long kind is in row 1 of the grid.
  data.resultTab.InsertAt(0, Result("Außergewöhnliche Kombination", "1.00*(1)"));
  RunResultDialog(data, [&](CLKResultDlg& d) {
    const auto units = [&](int x, int y, int width, int height) { return kesutest::DialogUnits(d, x, y, width, height); };
    CRect client;
    d.GetClientRect(&client);
    EXPECT_EQ(units(0, 0, 362, 231).Size(), client.Size());
    // The places fit the size: the grid takes 7 + 348 and leaves 7 of the 362 units at the right,
    // and the buttons end at 210 + 14, which leaves 7 of 231 below.
    const std::pair<int, CRect> controls[] = {
        {11057, units(7, 7, 348, 191)}, {IDCANCEL, units(245, 210, 50, 14)}, {IDOK, units(305, 210, 50, 14)}};
    for (const auto& [id, place] : controls) EXPECT_EQ(place, kesutest::ControlPlace(d, id)) << id;

    Grid& g = d.resultGrid;
    // Compares the width of the text without its two margins with the column width less 2 pixels.
    const auto cut = [&](int row, int col) {
      const CString text = g.GetItemText(row, col);
      const int margins = 2 * static_cast<int>(g.GetCell(row, col)->GetMargin());
      return g.GetTextExtent(row, col, text).cx - margins > g.GetColumnWidth(col) - 2;
    };
    for (int row = 0; row < g.GetRowCount(); ++row) {
      // The titles begin in column 1. In the other rows only the rule is checked, because a kind
      // may be cut.
      for (int col = row == 0 ? 1 : 3; col < g.GetColumnCount(); ++col)
        EXPECT_FALSE(cut(row, col)) << std::string(g.GetItemText(row, col));
    }
    // The tip is worth checking only over a cell that is cut.
    ASSERT_TRUE(cut(1, 2));
    EXPECT_GT(kesutest::TitleTipOver(g, 1, 2).Width(), g.GetColumnWidth(2));
    Press(d.m_hWnd, IDCANCEL);
  });
}

// ---- the load-case grid -----------------------------------------------------------------------

struct LastfallPage {
  // The grid stands in a plain window here, without the loads page. It keeps a pointer to the
  // data, which has to outlive this object.
  CWnd host;
  CLKDlg::CLKLastfallGrid grid;
  explicit LastfallPage(CLKData& data) {
    host.CreateEx(0, "#32770", "Lastfälle", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 260), nullptr, 0);
    grid.Create(CRect(10, 10, 290, 250), &host, IDC_LK_LASTFALLGRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    // The data comes before SetupGrid, since the mode decides the cell type as the rows are made.
    grid.data = &data;
    grid.SetupGrid();
    grid.ExchangeData(FALSE);
  }
  // Destroys the child window together with its host while the grid object still exists.
  ~LastfallPage() { host.DestroyWindow(); }
};

// Two load cases with the actions 1 and 2. In mode 1 these are the two entries of the list, in the
// other modes plain numbers.
CLKData TwoLoadCases(int modus) {
  CLKData data;
  data.SetNorm(3);
  data.SetModus(modus);
  for (int i = 0; i < 2; ++i) {
    CLKData::LK_LastfallType lastfall;
    lastfall.lf = 7 + i;  // renumbered when shown
    lastfall.einw = i + 1;
    data.lastfallTab.Add(lastfall);
  }
  return data;
}

TEST(LKLastfallGrid, OffersTheTwoKindsInModeOneAndNumbersOtherwise) {
  CLKData data = TwoLoadCases(1);
  LastfallPage page(data);
  auto& g = page.grid;
  ASSERT_EQ(3, g.GetRowCount());
  EXPECT_EQ("1", Text(g, 1, 1));
  // Showing the grid has written the new number into the data; it was 7 before.
  EXPECT_EQ(1, data.lastfallTab[0].lf);
  CStringArray choices;
  ASSERT_EQ(2, g.GetComboItems(1, 2, choices));
  EXPECT_EQ("ständige Last", std::string(choices[0]));
  EXPECT_EQ("Verkehr additiv", std::string(choices[1]));
  // Action 2 is list entry 1, as the list counts from 0.
  EXPECT_EQ("Verkehr additiv", Text(g, 2, 2));
  Choose(g, 1, 2, 1);
  // Nothing has stored the choice yet. SetNumOfLastfaelle does so before it resizes, which is why
  // load case 1 has action 2 below.
  g.SetNumOfLastfaelle(3);
  ASSERT_EQ(4, g.GetRowCount());
  EXPECT_EQ("3", Text(g, 3, 1));
  ASSERT_EQ(3, data.lastfallTab.GetSize());
  EXPECT_EQ(2, data.lastfallTab[0].einw);  // the choice made before
  EXPECT_EQ(0, data.lastfallTab[2].einw);
  EXPECT_EQ(3, data.lastfallTab[2].lf);
  // One below and one above the permitted range of 0 to 256; rows and data stay as they were.
  for (const int bad : {-1, 257}) {
    g.SetNumOfLastfaelle(bad);
    EXPECT_EQ(4, g.GetRowCount());
    EXPECT_EQ(3, data.lastfallTab.GetSize());
  }
}

TEST(LKLastfallGrid, ActionNumbersOutsideTheirRangeAreRefused) {
  CLKData data = TwoLoadCases(3);
  LastfallPage page(data);
  auto& g = page.grid;
  // A number cell: OnEndEditCell checks the range only for this type, not for the list of mode 1.
  EXPECT_EQ(1, g.GetCellType(1, 2));
  struct Case {
    const char* typed;
    const char* shown;
  };
  // The cases build on each other. The 5 stays through three refusals, one negative, one too large
  // and one that is no number; then 9999, the largest number, and 0 are accepted.
  for (const Case c : {Case{"5", "5"}, Case{"-3", "5"}, Case{"10000", "5"}, Case{"abc", "5"}, Case{"9999", "9999"},
                       Case{"0", "0"}}) {
    TypeInto(g, 1, 2, c.typed);
    EXPECT_EQ(c.shown, Text(g, 1, 2)) << c.typed;
  }
  // The count stays the same. The call is there to store the grid, since a typed number alone does
  // not reach the data.
  g.SetNumOfLastfaelle(2);
  EXPECT_EQ(0, data.lastfallTab[0].einw);
  EXPECT_EQ(2, data.lastfallTab[1].einw);
}

// ---- pictures ---------------------------------------------------------------------------------

TEST(LKDlgPictures, TheDialogsAsTheUserSeesThem) {
  // A norm of -1 keeps the one of the example; `everything` turns on the optional columns and the
  // gammaInf switch.
  struct Case {
    const char* name;
    int norm;
    bool everything;
  };
  for (const Case c : {Case{"lkdlg_g1_ec.png", -1, false}, Case{"lkdlg_sia.png", 2, false}, Case{"lkdlg_all_columns.png", -1, true}}) {
    G1Position g1;
    CLKData& data = g1.Data();
    data.zeigeRegelnAnsehen = true;
    if (c.norm >= 0) {
      data.ChangeNorm(c.norm);
      data.schneeHoehe = 520;
    }
    if (c.everything) {
      data.mitLastfallZuordnung = data.zeigeKLED = data.zeigeNichtAufteilen = data.zeigeKategorie = true;
      data.mitAlternativGruppen = true;
      data.anzahlAlternativgruppen = 2;
      data.zeigeGammaInfOption = true;
    }
    RunActionsDialog(data, [&](CLKDlg& d) {
      if (c.everything) Choose(d.einwGrid, 2, kKLED, 1);
      // Checks that the picture could be written, not what it shows.
      EXPECT_TRUE(KesuRenderWindowToPng(d.m_hWnd, PicturePath(c.name).c_str()));
      Press(d.m_hWnd, IDCANCEL);
    });
  }
  G1Position g1;
  RunResultDialog(g1.Data(), [](CLKResultDlg& d) {
    EXPECT_TRUE(KesuRenderWindowToPng(d.m_hWnd, PicturePath("lkresultdlg_g1.png").c_str()));
    Press(d.m_hWnd, IDOK);
  });
  // Mode 3 shows the action numbers, mode 1 the list of the two kinds.
  for (const int modus : {3, 1}) {
    CLKData data = TwoLoadCases(modus);
    LastfallPage page(data);
    const std::string name = "lklastfallgrid_mode" + std::to_string(modus) + ".png";
    EXPECT_TRUE(KesuRenderWindowToPng(page.host.m_hWnd, PicturePath(name.c_str()).c_str()));
  }
}

}  // namespace

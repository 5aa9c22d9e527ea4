// The editor page's calculation and value take-over as the user meets them:
// formulas typed with the formula mark and calculated with F5, take-over
// commands in the text, the protocol of the imported values, the input
// values of a template and the value take-over dialog.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "DlgImportVal.h"
#include "DlgSimpleImportVal.h"
#include "EditorPageFixture.h"
#include "ProgressDlg.h"
#include "RegSettings.h"
#include "VAVIR.h"
#include "kesutest/Pictures.h"
#include "kesutest/TempTree.h"
#include "msgbox.h"
#include "oRIXDlgFormula.h"
#include "oRIXDlgInputVal.h"
#include "oRIXSubData.h"
#include "winres.h"

namespace {

using pagetest::PageHost;
using pagetest::RecordingData;

// A source position in the current folder that exports "Gk" (g = 12 kN/m)
// under the folder "Lasten".
void WriteSource(const std::string& path) {
  // The exported value sits at exports/folder/value, and the descriptions of the folder and the
  // value become the later parts of its path. A file saved as "12 Wall.csx" is therefore addressed
  // as 12 Wall\Lasten\Gk, the path the tests below use.
  const int doc = VAVIR_CreateDoc("");
  const int root = VAVIR_GetRootElement(doc);
  VAVIR_SetString(root, "progname", "KESU");
  VAVIR_SetString(root, "modulename", "G1");
  VAVIR_SetString(root, "version", "16.00");
  const int folder = VAVIR_AddChildElement(VAVIR_AddChildElement(root, "exports"), "folder");
  VAVIR_SetString(folder, "desc", "Lasten");
  const int value = VAVIR_AddChildElement(folder, "value");
  VAVIR_SetString(value, "desc", "Gk");
  VAVIR_SetString(value, "varName", "g");
  VAVIR_SetDouble(value, "val", 12.0);
  VAVIR_SetString(value, "unit", "kN/m");
  // Saving comes before closing, since the handle is given up in the next step. A failed save is
  // reported here, not only later as a missing value.
  EXPECT_TRUE(VAVIR_SaveDocAs(doc, path.c_str()));
  VAVIR_CloseDoc(doc);
}

class EditorCalculation : public pagetest::EditorPageTest {
 protected:
  // The source file and both protocol settings are in place before the base class builds the page.
  // The settings are reset for each test because one test changes them and the base TearDown
  // resets only boRIX.
  void SetUp() override {
    tree_.Dir("project");
    WriteSource(tree_.Path("project/12 Wall.csx"));
    theRegSettings.SetInt("oRIX", "ltHide", 0);
    theRegSettings.SetInt("oRIX", "ltCmd", 0);
    EditorPageTest::SetUp();
  }
  // The blocks are joined by their stated sizes, so a search also finds text that runs across the
  // border of two blocks.
  static std::string Whole(const CRtfBlockBuffer& buffer) {
    std::string out;
    for (int i = 0; i < buffer.GetCount(); ++i) out.append(buffer.GetBlock(i), buffer.GetBlockSize(i));
    return out;
  }
  // The RTF shows what Text() can't: the wavy underline of an error and the hidden state of a
  // command.
  std::string Rtf() {
    CRtfBlockBuffer buffer;
    Editor().StreamOut(buffer, FALSE);
    return Whole(buffer);
  }
  // Types a line in the formula colour (F9 before and after).
  void TypeFormula(const char* line) {
    // The keys go to whatever has the focus, so the editor must have it already, as it does after
    // SetUp. The second F9 comes before Enter, so the formula colour is switched off again for the
    // next line.
    KesuKeyPress(VK_F9);
    KesuTypeText(line);
    KesuKeyPress(VK_F9);
    KesuKeyPress(VK_RETURN);
    KesuPumpMessages();
  }
  // Right-clicks into the editor and picks the menu entry of that text.
  void ContextCommand(const char* text) {
    // The hook has to exist before the right-click, because the menu asks for its choice while the
    // click is being handled. An entry that isn't there gives 0 and fails the test by its text.
    pagetest::MenuHook hook([&](const KesuMenuChoice& choice) -> UINT {
      const UINT found = KesuFindMenuCommand(choice.menu, text);
      EXPECT_NE(0u, found) << text;
      return found;
    });
    KesuRightClick(Editor().m_hWnd, 200, 40);
    KesuPumpMessages();
  }
  void ClearText() {
    Editor().SetFocus();
    Editor().SetSel(0, -1);
    Editor().ReplaceSelection("");
  }
  // "path|name|value|message" of each imported entry of the printout
  // variables.
  std::vector<std::string> Imported() {
    CArray<CImportData::ImpVal, const CImportData::ImpVal&> values;
    data_.m_VarDef.GetImportedValues(values);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
      CString line;
      // The value gets two decimals so that whole lines can be compared as strings. An entry
      // without a message ends with the bar, as in "12 Wall\Lasten\Gk|g|12.00|".
      line.Format("%s|%s|%.2f|%s", values[i].varPath.GetString(), values[i].varName.GetString(), values[i].value,
                  values[i].message.GetString());
      out.push_back(std::string(line));
    }
    return out;
  }

  // As a member of the derived class it is built after tree_ of the base class, whose path it
  // needs, and is destroyed before it.
  kesutest::ScopedCurrentDir current_{tree_.Path("project")};
};

TEST_F(EditorCalculation, F5CalculatesTypedFormulasAndStoresThePage) {
  // This line is typed without F9, so ordinary text stands above the formulas.
  KesuTypeText("Fläche ");
  KesuKeyPress(VK_RETURN);
  TypeFormula("b = 2.00");
  TypeFormula("h = 3.00");
  // The 0.00 is a placeholder for the result and also sets its digits: 2.00 * 3.00 is written as
  // 6.00.
  TypeFormula("A = b*h = 0.00 [cm²]");
  TypeFormula("C = q*2 = 0.00");
  Press(VK_F5);
  const std::string text = Text();
  EXPECT_NE(std::string::npos, text.find("A = b*h = 6.00 [cm²]")) << text;
  // q has no definition, so the old result 0.00 stays and the reason is appended in "[(" and ")]".
  EXPECT_NE(std::string::npos, text.find("C = q*2 = 0.00[('q' nicht definiert)]")) << text;
  // The page is stored: the document holds the calculated text.
  EXPECT_NE(std::string::npos, Whole(data_.m_oRIXData.text).find("6.00"));
}

// Calculated again and again, a line keeps what the user wrote: text in
// "[(" ")]" of its own; a line with an error keeps one mark, which goes
// once the error is mended.
TEST_F(EditorCalculation, RepeatedCalculationsKeepTheUsersTextAndOneMark) {
  // The user's own "[(kN)]" has the same brackets as an error mark, so brackets alone must not
  // decide what a new calculation removes.
  TypeFormula("x = 2 = 0.00 [(kN)]");
  TypeFormula("C = q*2 = 0.00");
  Press(VK_F5);
  Press(VK_F5);
  std::string text = Text();
  EXPECT_NE(std::string::npos, text.find("x = 2 = 2.00 [(kN)]")) << text;
  const size_t mark = text.find("C = q*2 = 0.00[('q' nicht definiert)]");
  EXPECT_NE(std::string::npos, mark) << text;
  // The formula up to 0.00 has 14 characters, so the mark opens at offset 14. Searching from
  // offset 20 skips that opening and finds only a second mark. The "[(kN)]" of the line above lies
  // before the start and doesn't count.
  EXPECT_EQ(std::string::npos, text.find("[(", mark + 20)) << "the error text twice: " << text;
  std::string rtf = Rtf();
  const size_t wave = rtf.find("\\ulwave");
  EXPECT_NE(std::string::npos, wave) << rtf;
  EXPECT_EQ(std::string::npos, rtf.find("\\ulwave", wave + 1)) << rtf;
  // q defined above: the mark goes, the user's text stays.
  Editor().SetSel(0, 0);
  KesuTypeText("q = 1.5");
  KesuKeyPress(VK_RETURN);
  Press(VK_F5);
  text = Text();
  EXPECT_NE(std::string::npos, text.find("x = 2 = 2.00 [(kN)]")) << text;
  // With q = 1.5 the line gives 1.5 * 2 = 3.00, and the result replaces both the old 0.00 and its
  // mark.
  EXPECT_NE(std::string::npos, text.find("C = q*2 = 3.00")) << text;
  EXPECT_EQ(std::string::npos, text.find("nicht definiert")) << text;
  rtf = Rtf();
  EXPECT_EQ(std::string::npos, rtf.find("\\ulwave")) << rtf;
}

TEST_F(EditorCalculation, TakeOverCommandsInTheTextBecomeImportedValues) {
  // The C++ escapes leave single backslashes and plain quotes in the editor, so the path typed is
  // 12 Wall\Lasten\Gk.
  KesuTypeText("Last $C_LT(\"12 Wall\\Lasten\\Gk\",\"g\")");
  KesuKeyPress(VK_RETURN);
  // The command is written in lower case here and still has to be recognised. Its source does not
  // exist in the project folder.
  KesuTypeText("weg $C_lt(\"Alt\\X\",\"z\")");
  KesuKeyPress(VK_RETURN);
  // Two near misses: a third argument and another command name. Neither may become an entry, which
  // the count of two after F5 checks.
  KesuTypeText("zu viel $C_LT(\"12 Wall\\Lasten\\Gk\",\"g\",\"x\") anders $C_LU(\"a\",\"b\")");
  // Typing a command imports nothing; only the calculation does.
  EXPECT_TRUE(Imported().empty());
  Press(VK_F5);
  const std::vector<std::string> imported = Imported();
  ASSERT_EQ(2u, imported.size());
  EXPECT_EQ("12 Wall\\Lasten\\Gk|g|12.00|", imported[0]);
  // A source that is gone is taken over with the message of its refresh.
  EXPECT_EQ(0u, imported[1].find("Alt\\X|z|0.00|")) << imported[1];
  // A second calculation updates the entries instead of adding new ones.
  Press(VK_F5);
  EXPECT_EQ(2u, Imported().size());
}

TEST_F(EditorCalculation, TheProtocolInAllFourSettingsAndItsCommandsInAnotherPosition) {
  CImportData::ImpVal value;
  value.varPath = "12 Wall\\Lasten\\Gk";
  value.varName = "g";
  value.value = 12.0;
  value.unit = "kN/m";
  // The entry is put straight into the printout variables, so the protocol has something to list
  // without a calculation before it.
  CDlgSimpleImportVal::AddImportedValue(data_.m_VarDef, value);
  struct Case {
    int hide, command;
  };
  const Case cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  std::string copied;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ltHide " << c.hide << " ltCmd " << c.command);
    theRegSettings.SetInt("oRIX", "ltHide", c.hide);
    theRegSettings.SetInt("oRIX", "ltCmd", c.command);
    // The protocol of the previous setting has to go first, or its comment marks and commands
    // would be found again in this round.
    ClearText();
    ContextCommand("Übernahmeprotokoll");
    const std::string text = Text();
    const std::string rtf = Rtf();
    EXPECT_NE(std::string::npos, text.find("12 Wall - Lasten - Gk")) << text;
    EXPECT_EQ(c.hide != 0, text.find("/*") != std::string::npos) << text;
    EXPECT_EQ(c.hide != 0, text.find("*/") != std::string::npos) << text;
    // RTF doubles each backslash of the text, and the C++ literal doubles them once more, hence
    // four for one.
    const size_t call = rtf.find("$C_LT(\"12 Wall\\\\Lasten\\\\Gk\",\"g\")");
    EXPECT_EQ(c.command != 0, call != std::string::npos) << rtf;
    if (call != std::string::npos) {
      // Unhidden only when the whole protocol is hidden.
      const size_t cell = rtf.rfind("\\intbl", call);
      ASSERT_NE(std::string::npos, cell);
      const std::string before = rtf.substr(cell, call - cell);
      // The search covers only the part of the table cell in front of the command. The pattern
      // wants \v followed by neither a letter nor a digit, so it matches "hidden on" but not \v0,
      // which switches it off, nor longer words such as \viewkind.
      EXPECT_EQ(c.hide == 0, std::regex_search(before, std::regex(R"(\\v[^a-z0-9])"))) << rtf;
    }
    // The copy kept is the one with a visible protocol and a hidden command, so the paste below
    // also shows that hidden commands are calculated.
    if (c.hide == 0 && c.command != 0) copied = rtf;
  }
  {
    // Without imported values the message comes instead of a table.
    RecordingData other;
    PageHost second(&other, 900, 420);
    // The answer is lined up before the command runs, because the box opens inside that call.
    KesuScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    second.page.m_editor.RunDialogCommand(340);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Es sind keine Lastübernahmen in der aktuellen Position vorhanden!", boxes.Boxes()[0].text);
    // The protocol copied into this position's document takes the value over
    // with its next calculation.
    CRtfBlockBuffer buffer;
    buffer.AppendCopy(copied.data(), static_cast<int>(copied.size()));
    second.page.m_editor.editor.StreamIn(buffer, FALSE);
    // Press() would put the focus into the first page's editor, so the focus is set and the key
    // sent by hand for the second page.
    second.page.m_editor.editor.SetFocus();
    KesuKeyPress(VK_F5);
    KesuPumpMessages();
    CArray<CImportData::ImpVal, const CImportData::ImpVal&> values;
    other.m_VarDef.GetImportedValues(values);
    ASSERT_EQ(1, values.GetSize());
    EXPECT_EQ("12 Wall\\Lasten\\Gk", std::string(values[0].varPath));
    EXPECT_DOUBLE_EQ(12.0, values[0].value);
  }
}

// Types into the value cell of a simple grid row and ends with Enter.
void TypeIntoGrid(CSimpleGrid& grid, int index, const char* text) {
  // The index counts values, not grid rows; ValueCell turns it into the cell. The in-place edit
  // exists only after F2 has been processed, so its handle is fetched after pumping the messages.
  grid.SetFocus();
  const CCellID cell = grid.ValueCell(index);
  grid.SetFocusCell(cell.row, cell.col);
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  const HWND edit = ::GetDlgItem(grid.m_hWnd, IDC_INPLACE_CONTROL);
  ::SendMessageA(edit, EM_SETSEL, 0, -1);
  KesuKeyPress(VK_DELETE);
  KesuTypeText(text);
  KesuKeyPress(VK_RETURN);
  KesuPumpMessages();
}

TEST_F(EditorCalculation, ShiftF5AsksForTheInputValuesAndWritesThemIntoTheirFormulas) {
  CoRIXSubData::CVariableDef height;
  height.desc = "Höhe";
  height.varName = "h";
  height.unit = "m";
  height.val = 1.0;
  data_.m_oRIXData.inputValues.Add(height);
  // The copy keeps the value 1.0 of the height. No formula in the text defines p, so this value
  // appears only in the dialog.
  CoRIXSubData::CVariableDef share = height;
  share.desc = "Anteil";
  share.varName = "p";
  share.unit = "%";
  data_.m_oRIXData.inputValues.Add(share);
  TypeFormula("h = 1.00");
  TypeFormula("V = h*2 = 0.00");
  // A second formula for h with one decimal, placed below V, shows that each definition is
  // rewritten and not just the first.
  TypeFormula("h = 1.0");
  Press(VK_F5);
  ASSERT_NE(std::string::npos, Text().find("V = h*2 = 2.00")) << Text();

  std::vector<std::string> rows;
  UINT shown = 0;
  {
    // The hook runs while the dialog is open, so everything to be checked later is copied into
    // rows and shown before OK closes it.
    KesuScopedModalHook hook([&](HWND dlg) {
      shown = KesuGetDialogTemplateId(dlg);
      auto* dialog = static_cast<CoRIXDlgInputVal*>(CWnd::FromHandlePermanent(dlg));
      ASSERT_NE(nullptr, dialog);
      for (int i = 0; i < dialog->m_grid.GetRowTotal(); ++i) {
        const CCellID title = dialog->m_grid.TitleCell(i), value = dialog->m_grid.ValueCell(i);
        rows.push_back(std::string(dialog->m_grid.GetItemText(title.row, title.col)) + " | " +
                       std::string(dialog->m_grid.GetItemText(value.row, value.col)));
      }
      TypeIntoGrid(dialog->m_grid, 0, "2.5");
      EXPECT_TRUE(KesuRenderWindowToPng(dlg, kesutest::PicturePath("orixdlginputval11622.png").c_str()));
      KesuClick(::GetDlgItem(dlg, IDOK));
    });
    Page().SetFocus();
    Press(VK_F5, KESU_SHIFT);
  }
  EXPECT_EQ(IDD_ORIXDLGINPUTVAL, shown);
  // Two decimals and the unit in brackets; a "%" of the unit is shown as such.
  EXPECT_EQ((std::vector<std::string>{"Höhe | 1.00 [m]", "Anteil | 1.00 [%]"}), rows);
  EXPECT_DOUBLE_EQ(2.5, data_.m_oRIXData.inputValues[0].val);
  const std::string text = Text();
  // Both formulas of the value take it, each with its own digits.
  EXPECT_NE(std::string::npos, text.find("h = 2.50")) << text;
  // The line end in the pattern is needed, since "h = 2.5" alone would also match the "h = 2.50"
  // above.
  EXPECT_NE(std::string::npos, text.find("h = 2.5\r")) << text;
  EXPECT_NE(std::string::npos, text.find("V = h*2 = 5.00")) << text;

  // Cancel leaves the text as it is.
  {
    KesuScopedModalHook hook([&](HWND dlg) {
      auto* dialog = static_cast<CoRIXDlgInputVal*>(CWnd::FromHandlePermanent(dlg));
      // Had the 7 been taken, V would read 14.00 instead of 5.00.
      TypeIntoGrid(dialog->m_grid, 0, "7");
      KesuClick(::GetDlgItem(dlg, IDCANCEL));
    });
    Page().SetFocus();
    Press(VK_F5, KESU_SHIFT);
  }
  EXPECT_NE(std::string::npos, Text().find("V = h*2 = 5.00")) << Text();
}

TEST_F(EditorCalculation, InputValuesOfATemplateOnlyUnlessAlways) {
  CoRIXSubData::CVariableDef height;
  height.varName = "h";
  data_.m_oRIXData.inputValues.Add(height);
  int shown = 0;
  KesuScopedModalHook hook([&](HWND) { ++shown; });
  // FALSE asks only in a template. Without a document there is nothing that could say it is one,
  // so no dialog comes.
  Page().ApplyInputValues(FALSE, &data_.m_oRIXData);
  EXPECT_EQ(0, shown) << "no position document";
  const int doc = VAVIR_CreateDoc("");
  data_.m_hDoc = doc;
  Page().ApplyInputValues(FALSE, &data_.m_oRIXData);
  EXPECT_EQ(0, shown) << "not a template";
  VAVIR_SetIntByPath(doc, "info", "bIsTemplate", 1);
  Page().ApplyInputValues(FALSE, &data_.m_oRIXData);
  EXPECT_EQ(1, shown);
  Page().ApplyInputValues(TRUE, &data_.m_oRIXData);
  EXPECT_EQ(2, shown);
  // An empty list suppresses the dialog even with TRUE.
  data_.m_oRIXData.inputValues.RemoveAll();
  Page().ApplyInputValues(TRUE, &data_.m_oRIXData);
  EXPECT_EQ(2, shown) << "nothing to ask for";
  // The handle is taken out of the position data before the document is closed, so the page isn't
  // torn down with a closed handle in its data.
  data_.m_hDoc = 0;
  VAVIR_CloseDoc(doc);
}

TEST_F(EditorCalculation, TheTakeOverDialogCalculatesOnlyAfterOk) {
  TypeFormula("x = 2 = 0.00");
  // Cancel goes first because OK changes the text: after Cancel the line must still hold 0.00.
  for (const int button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    // Emptied in each round, so the calls recorded belong to this button alone.
    data_.calls.clear();
    UINT shown = 0;
    KesuScopedModalHook hook([&](HWND dlg) {
      shown = KesuGetDialogTemplateId(dlg);
      KesuClick(::GetDlgItem(dlg, button));
    });
    Page().SendMessage(WM_COMMAND, 11547, 0);
    KesuPumpMessages();
    EXPECT_EQ(IDD_IMPORTVAL, shown);
    EXPECT_EQ(button == IDOK, Text().find("x = 2 = 2.00") != std::string::npos) << Text();
    EXPECT_EQ(button == IDOK, !data_.calls.empty());
  }
}

TEST_F(EditorCalculation, TheProgressWindowOfACalculation) {
  CProgressDlg progress(40051);
  ASSERT_TRUE(progress.Create(&Page()));
  progress.SetStep(1);
  progress.SetRange(0, 4);
  // Two steps of 1 in a range of 0 to 4 leave the bar half full for the picture.
  progress.StepIt();
  progress.StepIt();
  CString caption;
  progress.GetWindowText(caption);
  EXPECT_EQ("Berechne aktuelles Dokument", std::string(caption));
  EXPECT_TRUE(KesuRenderWindowToPng(progress.m_hWnd, kesutest::PicturePath("orixcalculation_progress.png").c_str()));
  progress.DestroyWindow();
}

TEST_F(EditorCalculation, TheFormulaOverviewMarksExportAndInputValues) {
  CoRIXSubData::CVariableDef width;
  width.desc = "Breite";
  width.varName = "b";
  width.unit = "m";
  // The export value is matched to a formula by its name b, which gives row 1 of the overview its
  // description and unit.
  data_.m_oRIXData.exportValues.Add(width);
  TypeFormula("b = 2.00");
  TypeFormula("A = b*3 = 0.00 [m]");
  // An expression without a name on its left; the overview still lists it, with more of its cells
  // locked.
  TypeFormula("b*2 == 0.00");
  const std::string before = Text();

  std::vector<std::string> rows;
  std::vector<std::string> readOnly;
  // Writes one letter per cell, r for read-only and w for writable, with a blank after each row.
  // Row 0 holds the headings and is skipped.
  const auto look = [&](CFormulaGrid& grid) {
    std::string flags;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
      for (int col = 0; col < CFormulaGrid::kColumnCount; ++col) flags += grid.IsCellReadOnly(row, col) ? 'r' : 'w';
      flags += ' ';
    }
    readOnly.push_back(flags);
  };
  // Both lists are emptied in each round, so the checks after the loop see the OK round, which
  // started from the data that Cancel left alone.
  for (const int button : {IDCANCEL, IDOK}) {
    rows.clear();
    readOnly.clear();
    KesuScopedModalHook hook([&](HWND dlg) {
      EXPECT_EQ(IDD_ORIXDLGFORMULA, KesuGetDialogTemplateId(dlg));
      auto* dialog = static_cast<CoRIXDlgFormula*>(CWnd::FromHandlePermanent(dlg));
      ASSERT_NE(nullptr, dialog);
      CFormulaGrid& grid = dialog->m_grid;
      for (int row = 0; row < grid.GetRowCount(); ++row) {
        std::string line;
        for (int col = 0; col < CFormulaGrid::kColumnCount; ++col) line += std::string(grid.GetItemText(row, col)) + "|";
        rows.push_back(line);
      }
      look(grid);
      // Ticking "Eingabe" of A opens its description and unit.
      CRect cell;
      // Row 1 is b, so row 2 is A.
      ASSERT_TRUE(grid.GetCellRect(2, CFormulaGrid::kInput, &cell));
      KesuClick(grid.m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
      KesuPumpMessages();
      look(grid);
      grid.SetFocus();
      grid.SetFocusCell(2, CFormulaGrid::kDesc);
      KesuKeyPress(VK_F2);
      KesuPumpMessages();
      KesuTypeText("Fläche");
      KesuKeyPress(VK_RETURN);
      KesuPumpMessages();
      EXPECT_TRUE(KesuRenderWindowToPng(dlg, kesutest::PicturePath("orixdlgformula11505.png").c_str()));
      KesuClick(::GetDlgItem(dlg, button));
    });
    Page().SendMessage(WM_COMMAND, 11545, 0);
    KesuPumpMessages();
    if (button == IDCANCEL) {
      EXPECT_EQ(0, data_.m_oRIXData.inputValues.GetSize()) << "Cancel keeps the lists";
    }
  }
  // One heading row and three formulas.
  ASSERT_EQ(4u, rows.size());
  // The overview calculated a copy: results are shown, the editor is unchanged.
  EXPECT_EQ("Breite|b|2.00|2|m|||", rows[1]);
  // 2.00 * 3 is 6, although the editor still shows 0.00 for A.
  EXPECT_NE(std::string::npos, rows[2].find("|A|b*3|6")) << rows[2];
  EXPECT_EQ(before, Text());
  ASSERT_EQ(2u, readOnly.size());
  // Columns 0 and 4 are description and unit. They are open for b, which is already exported, and
  // locked for A until it is ticked. The nameless third formula also has column 5 locked.
  EXPECT_EQ("wrrrwww rrrrrww rrrrrrw ", readOnly[0]);
  EXPECT_EQ("wrrrwww wrrrwww rrrrrrw ", readOnly[1]);
  ASSERT_EQ(1, data_.m_oRIXData.exportValues.GetSize());
  ASSERT_EQ(1, data_.m_oRIXData.inputValues.GetSize());
  EXPECT_EQ("A", std::string(data_.m_oRIXData.inputValues[0].varName));
  EXPECT_EQ("Fläche", std::string(data_.m_oRIXData.inputValues[0].desc));
  // The new input value starts with the calculated result of A, not with the 0.00 in the text.
  EXPECT_DOUBLE_EQ(6.0, data_.m_oRIXData.inputValues[0].val);
}

TEST(RtfEscapeText, PlainTextBecomesAnRtfFragment) {
  const struct {
    const char* text;
    const char* rtf;
  } cases[] = {
      {"a\\b", "a\\\\b"},
      {"{x}", "\\{x\\}"},
      {"cm²", "cm\\'b2"},
      {"Maß €", "Ma\\'df \\u8364?"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rtf, std::string(RtfEscapeText(c.text))) << c.text;
}

}  // namespace

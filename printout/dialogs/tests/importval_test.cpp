/*
 * Checks the full and the simple dialog that take over values exported by other positions, from
 * the file on disk to the entry in the variable list. The ImportProject fixture writes a small
 * project folder and makes it the current directory, where the dialogs find their positions. Each
 * dialog runs inside DoModal while a hook, which must be installed first, clicks in its list, tree
 * and grid. Helpers turn those controls and the resulting variable list into strings to compare.
 * The last position and tree path outlive a dialog, so the fixture empties both before each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BaseData.h"
#include "DlgImportVal.h"
#include "DlgSimpleImportVal.h"
#include "ProgDB.h"
#include "ProgramDirs.h"
#include "kesupath.h"
#include "VAVIR.h"
#include "commctrl.h"
#include "kesugdi.h"
#include "kesutest/Pictures.h"
#include "kesutest/TempTree.h"
#include "kesutest/TreeItems.h"
#include "msgbox.h"
#include "winhost.h"
#include "winproc.h"

namespace {

// Position data that records its variable updates.
class ImportData : public CBaseData {
 public:
  bool CheckInput(CStringArray&, int) override { return true; }
  // Counts the call and then does the normal update. The tests expect one call for an accepted
  // dialog and none for a cancelled one.
  void UpdateVariables() override {
    ++updates;
    CBaseData::UpdateVariables();
  }
  int updates = 0;
};

// The path serves as description too, and the unit is the same for all; only path, symbol and
// number matter to the tests that use this.
CImportData::ImpVal Value(const char* path, const char* name, double number) {
  CImportData::ImpVal value;
  value.varPath = path;
  value.desc = path;
  value.varName = name;
  value.value = number;
  value.unit = "kN";
  return value;
}

// The kinds of the entries, an imported one as its symbol.
std::vector<std::string> Kinds(const CVarDef& list) {
  // One string for each entry, in list order, so an index here is also the index in
  // `list.entries`. A heading gets "# " before its title, and a type without a case of its own
  // appears by number, such as "entry 3" for a text.
  std::vector<std::string> kinds;
  for (INT_PTR i = 0; i < list.entries.GetSize(); ++i) {
    const CVarDef::CVarDefEntry* entry = list.entries[i];
    // The type tag decides which derived class the entry is cast to, so it has to be tested before
    // the cast.
    if (entry->type == CVarDef::kImpVal) {
      kinds.emplace_back(static_cast<const CVarDef::CVarDefImpVal*>(entry)->value.varName.GetString());
    } else if (entry->type == CVarDef::kVariable) {
      kinds.emplace_back(static_cast<const CVarDef::CVarDefVariable*>(entry)->varName.GetString());
    } else if (entry->type == CVarDef::kHeader) {
      kinds.push_back("# " + std::string(static_cast<const CVarDef::CVarDefHeader*>(entry)->title.GetString()));
    } else {
      kinds.push_back("entry " + std::to_string(entry->type));
    }
  }
  return kinds;
}

TEST(ImportValDialogs, RunModallyOnTheirTemplatesAndCancelChangesNothing) {
  kesutest::TempTree tree;
  // The dialogs look for positions in the current directory. This one is a fresh temporary folder
  // without position files, so there is nothing to pick.
  kesutest::ScopedCurrentDir current(tree.Path(""));
  ImportData data;
  const struct {
    UINT templateId;
    int button;
    INT_PTR answer;
  } cases[] = {{IDD_IMPORTVAL, IDCANCEL, IDCANCEL}, {IDD_IMPORTVAL, IDOK, IDOK},
               {IDD_SIMPLEIMPORTVAL, IDCANCEL, IDCANCEL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateId);
    UINT shown = 0;
    std::string caption;
    // Records the template and the caption while the window exists, then ends the dialog with the
    // button of the case.
    KesuScopedModalHook hook([&](HWND dlg) {
      shown = KesuGetDialogTemplateId(dlg);
      char text[64] = {};
      GetWindowTextA(dlg, text, sizeof text);
      caption = text;
      KesuClick(GetDlgItem(dlg, c.button));
    });
    INT_PTR answer = 0;
    if (c.templateId == IDD_IMPORTVAL) {
      CDlgImportVal dialog(&data);
      answer = dialog.DoModal();
    } else {
      CDlgSimpleImportVal dialog;
      answer = dialog.DoModal();
      // With no value picked ApplyTo returns an empty symbol and leaves the list alone.
      EXPECT_EQ(CString(), dialog.ApplyTo(&data));  // nothing picked, nothing added
    }
    EXPECT_EQ(c.templateId, shown);
    EXPECT_EQ("Wertübernahme", caption);
    EXPECT_EQ(c.answer, answer);
    // Holds for the OK case as well: accepting the full dialog without a chosen value adds neither
    // a heading nor a value.
    EXPECT_EQ(0, data.m_VarDef.entries.GetSize());
  }
}

TEST(ImportValDialogs, AddImportedValueUpdatesTheSameSourceOrAppendsAfterAHeading) {
  struct Case {
    const char* name;
    // The heading depends on the list before: it is added only when there are entries and the
    // first of them is not a heading.
    std::vector<int> kinds;  // the list before
    std::vector<std::string> after;
  } cases[] = {
      {"empty list: no heading", {}, {"P_1_h"}},
      {"list of texts: a heading first", {CVarDef::kText}, {"entry 3", "# Lastübernahmen", "P_1_h"}},
      {"list starting with a heading: none added", {CVarDef::kHeader, CVarDef::kText}, {"# ", "entry 3", "P_1_h"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVarDef list;
    // Makes the entries first and then gives each its type. A heading made this way has no title,
    // which is why it shows as "# " in the expected list.
    list.SetEntryCount(static_cast<int>(c.kinds.size()));
    for (size_t i = 0; i < c.kinds.size(); ++i) list.SetEntryType(static_cast<int>(i), c.kinds[i]);
    CDlgSimpleImportVal::AddImportedValue(list, Value("1\\Hoehe", "P_1_h", 2.0));
    EXPECT_EQ(c.after, Kinds(list));
    // The same source again (in other case) takes the new value, adds nothing.
    CDlgSimpleImportVal::AddImportedValue(list, Value("1\\HOEHE", "P_1_h", 7.0));
    EXPECT_EQ(c.after, Kinds(list));
    // The imported value is the last entry in each case, which the comparison of the kinds has
    // just checked.
    const auto* imported = static_cast<const CVarDef::CVarDefImpVal*>(list.entries[list.entries.GetSize() - 1]);
    EXPECT_EQ(7.0, imported->value.value);
  }
}

// ---------------------------------------------------------------------------
// A project folder: a wall that exports values in folders, a wall without
// exports, a file the program database does not know and one the document
// library cannot open.

struct ExportValue {
  const char* desc;
  const char* varName;
  double val;
  const char* unit;
};

// Writes a position as the dialogs read it: program, module and version at the root, and below
// "exports" the values and nested folders. `progname` decides whether the program database knows
// the file; without exports the file is still a valid position.
void WritePosition(const std::string& path, const char* progname, bool withExports) {
  const int doc = VAVIR_CreateDoc("");
  const int root = VAVIR_GetRootElement(doc);
  VAVIR_SetString(root, "progname", progname);
  VAVIR_SetString(root, "modulename", "G1");
  VAVIR_SetString(root, "version", "16.00");
  if (withExports) {
    const int exports = VAVIR_AddChildElement(root, "exports");
    auto add = [](int parent, const ExportValue& v) {
      const int value = VAVIR_AddChildElement(parent, "value");
      VAVIR_SetString(value, "desc", v.desc);
      VAVIR_SetString(value, "varName", v.varName);
      VAVIR_SetDouble(value, "val", v.val);
      VAVIR_SetString(value, "unit", v.unit);
    };
    // One value lies directly under the exports and the rest in folders, so paths of different
    // depth arise: "Höhe", "Lasten\Gk" and "Lasten\Wind\Wk".
    add(exports, {"Höhe", "h", 3.5, "m"});
    const int loads = VAVIR_AddChildElement(exports, "folder");
    VAVIR_SetString(loads, "desc", "Lasten");
    add(loads, {"Gk", "g", 12.0, "kN/m"});
    add(loads, {"Qk", "q", 5.0, "kN/m"});
    const int wind = VAVIR_AddChildElement(loads, "folder");
    VAVIR_SetString(wind, "desc", "Wind");
    add(wind, {"Wk", "w", 1.25, "kN/m"});
  }
  // The file gets its path only here. The document is closed afterwards in any case, since
  // EXPECT_TRUE does not leave the function.
  EXPECT_TRUE(VAVIR_SaveDocAs(doc, path.c_str()));
  VAVIR_CloseDoc(doc);
}

HWND Item(HWND dlg, int id) { return GetDlgItem(dlg, id); }

// "text" per item, children indented by two blanks, "*" before a chosen one.
void Outline(HWND tree, HTREEITEM parent, int depth, std::vector<std::string>& lines) {
  HTREEITEM child = parent == nullptr ? kesutest::NextTreeItem(tree, nullptr, TVGN_ROOT)
                                      : kesutest::NextTreeItem(tree, parent, TVGN_CHILD);
  for (; child != nullptr; child = kesutest::NextTreeItem(tree, child, TVGN_NEXT)) {
    // The dialog shows a chosen value in bold, so the bold state is what the "*" stands for.
    const bool bold =
        (SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(child), TVIS_BOLD) & TVIS_BOLD) != 0;
    lines.push_back(std::string(2 * depth, ' ') + (bold ? "*" : "") + kesutest::TreeItemText(tree, child));
    // Children come right after their parent and before its next sibling, so the lines follow the
    // order in which the tree shows them.
    Outline(tree, child, depth + 1, lines);
  }
}
std::vector<std::string> Outline(HWND dlg) {
  std::vector<std::string> lines;
  Outline(Item(dlg, IDC_IMPORTVAL_TREE), nullptr, 0, lines);
  return lines;
}

// The list rows as "title | program".
std::vector<std::string> Positions(HWND dlg) {
  HWND list = Item(dlg, IDC_IMPORTVAL_POSITIONS);
  std::vector<std::string> rows;
  const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[128] = {}, program[128] = {};
    // LVM_GETITEMTEXTA takes the row in wParam, but the column and the buffer in this structure.
    // It starts zeroed, so the first call reads column 0, the title; the second reads column 1,
    // the program.
    LVITEMA item{};
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = program;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    rows.push_back(std::string(text) + " | " + program);
  }
  return rows;
}

void ClickPosition(HWND dlg, int index) {
  HWND list = Item(dlg, IDC_IMPORTVAL_POSITIONS);
  RECT r{};
  // LVM_GETITEMRECT reads from `left` which rectangle is wanted and then overwrites the structure
  // with it, so the code has to be set before each call.
  r.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
  KesuClick(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // Handles the messages the click left waiting, so that a caller can read the tree straight away.
  KesuPumpMessages();
}

// Clicks (or double-clicks) a tree item's label, opening its folders first
// as the user does with their buttons.
void ClickItem(HWND dlg, const std::string& text, bool twice = false) {
  HWND tree = Item(dlg, IDC_IMPORTVAL_TREE);
  HTREEITEM item = kesutest::FindTreeItem(tree, nullptr, text);
  // ASSERT leaves only this helper; the lambda that called it goes on with its next step.
  ASSERT_NE(nullptr, item) << text;
  // Opens the folders above the item and scrolls to it. This has to come before the rectangle is
  // asked for, because an item in a closed folder has none.
  SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  RECT r{};
  // TRUE asks for the rectangle of the text alone, so the click lands on the label and not on the
  // button or the empty part of the line.
  ASSERT_TRUE(TreeView_GetItemRect(tree, item, &r, TRUE));
  if (twice) {
    KesuDoubleClick(tree, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  } else {
    KesuClick(tree, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  KesuPumpMessages();
}

// The chosen values' rows of the grid: "path | symbol | value".
std::vector<std::string> Chosen(CDlgImportVal& dialog) {
  std::vector<std::string> rows;
  // Row 0 holds the column titles, so the values begin at row 1.
  for (int row = 1; row < dialog.m_grid.GetRowCount(); ++row) {
    rows.push_back(std::string(dialog.m_grid.GetItemText(row, 0)) + " | " +
                   std::string(dialog.m_grid.GetItemText(row, 1)) + " | " +
                   std::string(dialog.m_grid.GetItemText(row, 2)));
  }
  return rows;
}

// The wall's entry in the program database, there before the first list
// builds the database's images.
class WallProgram : public ::testing::Environment {
 public:
  // googletest owns the environment registered below and runs this once, before the first test.
  // The names are those WritePosition puts into the wall's file as progname and modulename, which
  // lets the dialogs recognise the position.
  void SetUp() override {
    CProgDB::CEntry entry;
    entry.m_shortProgName = "KESU";
    entry.m_shortModuleName = "G1";
    entry.m_icon = 134;
    g_ProgDB.AddEntry("KESU", "G1", entry);
  }
};
::testing::Environment* const wallProgram = ::testing::AddGlobalTestEnvironment(new WallProgram);

class ImportProject : public ::testing::Test {
 protected:
  ImportProject() {
    tree_.Dir("registry");
    tree_.Dir("project");
    WritePosition(tree_.Win("project\\12 Wall.csx"), "KESU", true);
    WritePosition(tree_.Win("project\\a Mauer.csx"), "KESU", false);
    // Has exports, but its program is not in the database, so the list must leave it out.
    WritePosition(tree_.Win("project\\Fremd.csx"), "XYZW", true);
    // The text breaks off inside a tag after the root's attributes. Program and module can still
    // be read, so the position is listed, but its tree stays empty. The empty file below gives no
    // program and is not listed.
    tree_.File("project/Kaputt.csx", "<?xml version=\"1.0\"?><root progname=\"KESU\" modulename=\"G1\" version=\"16.00\"><in");
    tree_.File("project/leer.csx", "");
    // The simple dialog keeps both beyond its own life. Left over from an earlier test, they would
    // decide what the next dialog opens with.
    CDlgSimpleImportVal::LastPosition().Empty();
    CDlgSimpleImportVal::LastTreePath().Empty();
  }

  // Runs the dialog on the data; `user` acts while it is open.
  INT_PTR Run(CDlgImportVal& dialog, const std::function<void(HWND)>& user) {
    // The hook lives as long as this function, so it covers the whole DoModal and is gone when Run
    // returns.
    KesuScopedModalHook hook([&](HWND dlg) { user(dlg); });
    return dialog.DoModal();
  }

  // Declared before the two members that take their paths from it. Members are destroyed in
  // reverse order, so the environment and the current directory are restored before the folder
  // goes.
  kesutest::TempTree tree_;
  kesutest::ScopedEnv registry_{"KESU_REGISTRY", tree_.Path("registry")};
  kesutest::ScopedCurrentDir current_{tree_.Path("project")};
};

// The numbers have two decimals and are right-aligned, hence the three blanks before 3.50 and two
// before 12.00. ClickItem needs these labels exactly as they stand here.
const std::vector<std::string> kWallTree = {"Höhe [m] =   3.50", "Lasten",        "  Gk [kN/m] =  12.00",
                                            "  Qk [kN/m] =   5.00", "  Wind",    "    Wk [kN/m] =   1.25"};

TEST_F(ImportProject, ThePositionsAreListedSortedAndShowTheirExports) {
  ImportData data;
  CDlgImportVal dialog(&data);
  std::vector<std::string> positions, wall, noExports, broken;
  Run(dialog, [&](HWND dlg) {
    positions = Positions(dlg);
    // Indexes into the sorted list: 0 is the wall, 1 the position without exports, 2 the broken
    // file.
    ClickPosition(dlg, 0);
    wall = Outline(dlg);
    ClickPosition(dlg, 1);
    noExports = Outline(dlg);
    ClickPosition(dlg, 2);
    broken = Outline(dlg);
    KesuClick(Item(dlg, IDCANCEL));
  });
  // Sorted without regard to case: "a Mauer" comes before "Kaputt", while a plain byte comparison
  // would put the capital K first. Of the five files, the one of the unknown program and the empty
  // one are missing.
  EXPECT_EQ((std::vector<std::string>{"12 Wall | VQ-KESU/G1", "a Mauer | VQ-KESU/G1", "Kaputt | VQ-KESU/G1"}),
            positions);
  EXPECT_EQ(kWallTree, wall);
  // Instead of staying empty, the tree shows this sentence as its only item.
  EXPECT_EQ(std::vector<std::string>{"Die Datei 'a Mauer.csx' exportiert keine Ergebnisse!"}, noExports);
  EXPECT_TRUE(broken.empty());
  // The exported values, in tree order, with their full source paths.
  ASSERT_EQ(0, dialog.availableValues.GetSize()) << "the broken file was shown last";
}

TEST_F(ImportProject, TheUserChoosesRemovesTogglesAndClearsValues) {
  ImportData data;
  CDlgImportVal dialog(&data);
  Run(dialog, [&](HWND dlg) {
    ClickPosition(dlg, 0);
    // A folder with the button: every value below it.
    ClickItem(dlg, "Lasten");
    KesuClick(Item(dlg, IDC_IMPORTVAL_ADD));
    // The title "12 Wall" starts with a digit, so the symbol gets "P_" in front, and the blank
    // becomes "_". The path column keeps the title as it is.
    EXPECT_EQ((std::vector<std::string>{"12 Wall\\Lasten\\Gk | P_12_Wall_g | 12.00 kN/m",
                                        "12 Wall\\Lasten\\Qk | P_12_Wall_q | 5.00 kN/m",
                                        "12 Wall\\Lasten\\Wind\\Wk | P_12_Wall_w | 1.25 kN/m"}),
              Chosen(dialog));
    EXPECT_EQ((std::vector<std::string>{"Höhe [m] =   3.50", "Lasten", "  *Gk [kN/m] =  12.00",
                                        "  *Qk [kN/m] =   5.00", "  Wind", "    *Wk [kN/m] =   1.25"}),
              Outline(dlg));
    EXPECT_EQ(3, dialog.existingValues.GetSize());
    // One value with the remove button.
    ClickItem(dlg, "Qk [kN/m] =   5.00");
    KesuClick(Item(dlg, IDC_IMPORTVAL_REMOVE));
    EXPECT_EQ(2u, Chosen(dialog).size());
    // A double-click removes a chosen value and chooses it again.
    ClickItem(dlg, "Gk [kN/m] =  12.00", true);
    // Qk went with the button and Gk with this double-click, so of the three only Wk is left.
    EXPECT_EQ(std::vector<std::string>{"12 Wall\\Lasten\\Wind\\Wk | P_12_Wall_w | 1.25 kN/m"}, Chosen(dialog));
    ClickItem(dlg, "Gk [kN/m] =  12.00", true);
    EXPECT_EQ(2u, Chosen(dialog).size());
    // On a folder it chooses what is missing, then, all chosen, removes all.
    ClickItem(dlg, "Lasten", true);
    EXPECT_EQ(3u, Chosen(dialog).size());
    ClickItem(dlg, "Lasten", true);
    EXPECT_TRUE(Chosen(dialog).empty());
    EXPECT_EQ(kWallTree, Outline(dlg));
    // The grid's menu takes a value out, and its mark in the tree.
    ClickItem(dlg, "Höhe [m] =   3.50", true);
    ClickItem(dlg, "Wk [kN/m] =   1.25", true);
    {
      UINT found = 0;
      // Stands in for the user's choice in the popup menu: the number returned is the command
      // carried out. The entry is found by its text, and `found` stays 0 if there is no such
      // entry.
      KesuMenuHook previous = KesuSetMenuHook([&](const KesuMenuChoice& choice) -> UINT {
        found = KesuFindMenuCommand(choice.menu, "Wert löschen");
        return found;
      });
      CRect cell;
      dialog.m_grid.GetCellRect(1, 0, &cell);
      KesuRightClick(dialog.m_grid.m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
      KesuPumpMessages();
      // Put back before the block ends, because the lambda refers to the local `found`.
      KesuSetMenuHook(previous);
      EXPECT_NE(0u, found);
    }
    EXPECT_EQ(std::vector<std::string>{"12 Wall\\Lasten\\Wind\\Wk | P_12_Wall_w | 1.25 kN/m"}, Chosen(dialog));
    // Höhe has lost its "*" in the tree along with its row in the grid.
    EXPECT_EQ("Höhe [m] =   3.50", Outline(dlg)[0]);
    // "Remove all" empties the grid and every mark.
    KesuClick(Item(dlg, IDC_IMPORTVAL_REMOVE_ALL));
    EXPECT_TRUE(Chosen(dialog).empty());
    EXPECT_EQ(kWallTree, Outline(dlg));
    KesuClick(Item(dlg, IDCANCEL));
  });
  // Everything chosen and removed above lived in the dialog only; after Cancel the list is empty
  // and no update ran.
  EXPECT_EQ(0, data.m_VarDef.entries.GetSize());
  EXPECT_EQ(0, data.updates);
}

// The list before, the values chosen in the dialog, the list after OK.
TEST_F(ImportProject, OkBringsTheListInLineWithTheChosenValues) {
  auto variable = [](const char* name) {
    auto* v = static_cast<CVarDef::CVarDefVariable*>(CVarDef::CreateEntry(CVarDef::kVariable));
    v->varName = name;
    return static_cast<CVarDef::CVarDefEntry*>(v);
  };
  auto heading = []() { return CVarDef::CreateEntry(CVarDef::kHeader); };
  auto imported = [](const char* path, const char* name) {
    auto* v = static_cast<CVarDef::CVarDefImpVal*>(CVarDef::CreateEntry(CVarDef::kImpVal));
    v->value.varPath = path;
    v->value.varName = name;
    // None of the exported values is 99, so an entry still showing it was not read from the wall's
    // file.
    v->value.value = 99.0;
    return static_cast<CVarDef::CVarDefEntry*>(v);
  };
  struct Case {
    const char* name;
    // `before` fills the list, `user` works in the open dialog, and the loop below clicks OK, so
    // no case has to do that itself.
    std::function<void(CVarDef&)> before;
    std::function<void(HWND, CDlgImportVal&)> user;
    std::vector<std::string> after;
  } cases[] = {
      {"the first value into an empty list: no heading", [](CVarDef&) {},
       [](HWND dlg, CDlgImportVal&) {
         ClickPosition(dlg, 0);
         ClickItem(dlg, "Höhe [m] =   3.50", true);
       },
       {"P_12_Wall_h"}},
      {"a list starting with a heading gets none",
       [&](CVarDef& l) {
         l.entries.Add(heading());
         l.entries.Add(variable("x"));
       },
       [](HWND dlg, CDlgImportVal&) {
         ClickPosition(dlg, 0);
         ClickItem(dlg, "Höhe [m] =   3.50", true);
       },
       {"# ", "x", "P_12_Wall_h"}},
      {"a list of other entries gets the heading", [&](CVarDef& l) { l.entries.Add(variable("x")); },
       [](HWND dlg, CDlgImportVal&) {
         ClickPosition(dlg, 0);
         ClickItem(dlg, "Lasten", true);
       },
       {"x", "# Lastübernahmen", "P_12_Wall_g", "P_12_Wall_q", "P_12_Wall_w"}},
      {"removal of all leaves the other entries",
       [&](CVarDef& l) {
         // The two imported values stand between and after the variables, so their removal must
         // leave x and y in order. No heading appears, since nothing was added.
         l.entries.Add(variable("x"));
         l.entries.Add(imported("12 Wall\\Höhe", "h1"));
         l.entries.Add(variable("y"));
         l.entries.Add(imported("12 Wall\\Lasten\\Gk", "g1"));
       },
       [](HWND dlg, CDlgImportVal&) { KesuClick(Item(dlg, IDC_IMPORTVAL_REMOVE_ALL)); }, {"x", "y"}},
      {"new values follow the last imported one that stays, taken-over values are refreshed",
       [&](CVarDef& l) {
         // Qk goes and Höhe stays, so Gk is inserted right behind h1 and before y, not at the end
         // of the list. The entry h1 keeps its symbol and its stored 99.00, while Gk brings 12.00
         // from the file.
         l.entries.Add(variable("x"));
         l.entries.Add(imported("12 Wall\\Höhe", "h1"));
         l.entries.Add(imported("12 Wall\\Lasten\\Qk", "q1"));
         l.entries.Add(variable("y"));
       },
       [](HWND dlg, CDlgImportVal&) {
         ClickItem(dlg, "Qk [kN/m] =   5.00", true);  // removed
         ClickItem(dlg, "Gk [kN/m] =  12.00", true);  // added
       },
       {"x", "h1=99.00", "P_12_Wall_g=12.00", "y"}},
      {"an edited symbol is stored",
       [&](CVarDef&) {},
       [](HWND dlg, CDlgImportVal& dialog) {
         ClickPosition(dlg, 0);
         ClickItem(dlg, "Höhe [m] =   3.50", true);
         dialog.m_grid.SetFocus();
         // Row 1, column 1 is the symbol of the only chosen value. F2 opens the cell's edit
         // control, whose old text is selected and deleted before typing, and Return ends the
         // editing so that the grid has the new text when OK is clicked.
         dialog.m_grid.SetFocusCell(1, 1);
         KesuKeyPress(VK_F2);
         SendMessageA(GetDlgItem(dialog.m_grid.m_hWnd, IDC_INPLACE_CONTROL), EM_SETSEL, 0, -1);
         KesuKeyPress(VK_DELETE);
         KesuTypeText("Wandhoehe");
         KesuKeyPress(VK_RETURN);
         KesuPumpMessages();
       },
       {"Wandhoehe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportData data;
    c.before(data.m_VarDef);
    CDlgImportVal dialog(&data);
    const INT_PTR answer = Run(dialog, [&](HWND dlg) {
      c.user(dlg, dialog);
      KesuClick(Item(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, answer);
    std::vector<std::string> after = Kinds(data.m_VarDef);
    // Imported values the case looks at show their value.
    for (INT_PTR i = 0; i < data.m_VarDef.entries.GetSize(); ++i) {
      const auto* e = data.m_VarDef.entries[i];
      if (e->type != CVarDef::kImpVal) continue;
      const auto& v = static_cast<const CVarDef::CVarDefImpVal*>(e)->value;
      // Only the case whose name begins with "new values" compares numbers; the others list bare
      // symbols. Renaming that case would switch its comparison off and make it fail against
      // "h1=99.00".
      if (std::string(c.name).rfind("new values", 0) == 0) {
        char number[32];
        std::snprintf(number, sizeof number, "=%.2f", v.value);
        after[static_cast<size_t>(i)] += number;
      }
    }
    EXPECT_EQ(c.after, after);
    // One update for each OK, however many entries were added or removed.
    EXPECT_EQ(1, data.updates);
  }
}

TEST_F(ImportProject, TheLastChosenPositionOpensFirstAndTypedSymbolsAreStoredAsTyped) {
  // Whatever the user typed is the symbol: an older position may hold one
  // that is no name of the formula language, and OK keeps it.
  for (const char* symbol : {"q_2", "", "2q", "q-2", "qü"}) {
    SCOPED_TRACE(symbol);
    ImportData data;
    auto* entry = static_cast<CVarDef::CVarDefImpVal*>(CVarDef::CreateEntry(CVarDef::kImpVal));
    // The path leads to a value that the wall exports, so the dialog can mark it in the tree. Its
    // old symbol "q" is replaced through the grid.
    entry->value.varPath = "12 Wall\\Lasten\\Qk";
    entry->value.varName = "q";
    data.m_VarDef.entries.Add(entry);
    CDlgImportVal dialog(&data);
    KesuScriptedMessageBoxes boxes;
    std::vector<std::string> shown;
    const bool first = std::string(symbol) == "q_2";
    const INT_PTR answer = Run(dialog, [&](HWND dlg) {
      // Read before anything is clicked: the wall's tree is already open and Qk carries its mark.
      shown = Outline(dlg);
      // Writes the symbol into the grid directly, without the cell's edit control. Row 1 is the
      // one value the list held before.
      dialog.m_grid.SetItemText(1, 1, symbol);
      if (first) {
        // The picture of the dialog with its chosen values.
        ClickItem(dlg, "Gk [kN/m] =  12.00", true);
        EXPECT_TRUE(KesuRenderWindowToPng(dlg, kesutest::PicturePath("importval522.png").c_str()));
      }
      KesuClick(Item(dlg, IDOK));
    });
    EXPECT_EQ((std::vector<std::string>{"Höhe [m] =   3.50", "Lasten", "  Gk [kN/m] =  12.00", "  *Qk [kN/m] =   5.00",
                                        "  Wind", "    Wk [kN/m] =   1.25"}),
              shown);
    EXPECT_EQ(IDOK, answer);
    // No symbol is refused or questioned, neither the empty one nor "2q", "q-2" or "qü".
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_STREQ(symbol, static_cast<CVarDef::CVarDefImpVal*>(data.m_VarDef.entries[0])->value.varName);
  }
}

TEST(ImportSymbols, ThePositionTitleAndTheValuesSymbolMakeOneName) {
  // Folder and extension are dropped, the latter in capitals too. What does not fit a name becomes
  // "_": in "Wand €" the blank and the "€" give two, and the one joining title and symbol makes
  // three. Only a title starting with a digit gets "P_"; a leading "_" stays.
  const struct {
    const char* path;
    const char* varName;
    const char* symbol;
  } cases[] = {
      {"12 Wall.csx", "h", "P_12_Wall_h"},
      {"C:\\Projekt\\Wand.CSX", "b", "Wand_b"},
      {"Mauer-Süd.csx", "h", "Mauer_S_d_h"},  // one "_" for the two-byte "ü"
      {"Wand €.csx", "x", "Wand___x"},        // and for the three-byte "€"
      {"Wand.csx", "a.b", "Wand_a_b"},
      {"_Rand.csx", "h", "_Rand_h"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.symbol, MakeImportSymbol(c.path, c.varName)) << c.path;
  }
}

TEST_F(ImportProject, TheSimpleDialogPicksOneValueAndRemembersIt) {
  // A folder keeps the dialog open; a value closes it.
  CDlgSimpleImportVal first;
  bool openAfterFolder = false;
  std::vector<std::string> positions;
  {
    KesuScopedModalHook hook([&](HWND dlg) {
      EXPECT_EQ(IDD_SIMPLEIMPORTVAL, KesuGetDialogTemplateId(dlg));
      positions = Positions(dlg);
      ClickPosition(dlg, 0);
      ClickItem(dlg, "Lasten");
      // OK on a folder has no value to return, so the dialog has to stay visible. The double-click
      // on Qk then ends it with IDOK, without a further click on the button.
      KesuClick(Item(dlg, IDOK));
      openAfterFolder = ::IsWindowVisible(dlg) != FALSE;
      ClickItem(dlg, "Qk [kN/m] =   5.00", true);
    });
    EXPECT_EQ(IDOK, first.DoModal());
  }
  EXPECT_TRUE(openAfterFolder);
  EXPECT_EQ(3u, positions.size());
  EXPECT_STREQ("12 Wall\\Lasten\\Qk", first.chosenValue.varPath);
  EXPECT_STREQ("P_12_Wall_q", first.chosenValue.varName);
  EXPECT_EQ(5.0, first.chosenValue.value);

  ImportData data;
  data.m_VarDef.SetEntryCount(1);
  data.m_VarDef.SetEntryType(0, CVarDef::kText);
  // Returns the symbol of the chosen value and also enters it in the list. The list begins with a
  // text, so the heading comes in before the value.
  EXPECT_STREQ("P_12_Wall_q", first.ApplyTo(&data));
  EXPECT_EQ((std::vector<std::string>{"entry 3", "# Lastübernahmen", "P_12_Wall_q"}), Kinds(data.m_VarDef));
  EXPECT_EQ(1, data.updates);

  // The next dialog opens on the same position and value; OK takes it.
  CDlgSimpleImportVal second;
  std::string selected;
  {
    KesuScopedModalHook hook([&](HWND dlg) {
      HWND tree = Item(dlg, IDC_IMPORTVAL_TREE);
      // TVGN_CARET gives the selected item. It is read before any click, so it shows what the
      // dialog selected by itself.
      HTREEITEM item = kesutest::NextTreeItem(tree, nullptr, TVGN_CARET);
      selected = item != nullptr ? kesutest::TreeItemText(tree, item) : "(none)";
      EXPECT_TRUE(KesuRenderWindowToPng(dlg, kesutest::PicturePath("simpleimportval536.png").c_str()));
      // Nothing was clicked in the tree, so OK takes the value that was selected on opening.
      KesuClick(Item(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, second.DoModal());
  }
  EXPECT_EQ("Qk [kN/m] =   5.00", selected);
  EXPECT_STREQ("P_12_Wall_q", second.ApplyTo(&data));
  // Text, heading and value are still the only entries; the second ApplyTo found the same source
  // path and added nothing.
  EXPECT_EQ(3, data.m_VarDef.entries.GetSize()) << "the same source takes the value again";
}

TEST_F(ImportProject, TheHelpButtonsOpenTheirDocuments) {
  std::vector<std::string> opened;
  // Takes the place of starting a program: it notes the last argument, the document to open, and
  // reports 0 without launching anything.
  KesuShellLauncher previous = KesuSetShellLauncher([&](const std::vector<std::string>& argv, const std::string&) {
    opened.push_back(argv.empty() ? std::string() : argv.back());
    return 0;
  });
  tree_.File("root/help/Lastübernahme Einzelwerte.pdf", "%PDF");
  // The help file stands beside the program, which here is the test's own.
  const std::string chm = KesuToNativePath(GetProgramDir() + "\\Grundlagen.chm");
  // The help file is created only if none stands there, and only then removed at the end, so an
  // existing one is left untouched.
  const bool madeChm = !std::filesystem::exists(chm);
  if (madeChm) std::ofstream(chm) << "chm";
  {
    // The first dialog looks for its document below this root, so the variable has to be set while
    // the dialog is open. It is restored at the end of the block.
    kesutest::ScopedEnv root("KESU_ROOT", tree_.Path("root"));
    ImportData data;
    CDlgImportVal full(&data);
    Run(full, [](HWND dlg) {
      KesuClick(Item(dlg, IDC_IMPORTVAL_HELP));
      KesuClick(Item(dlg, IDCANCEL));
    });
    CDlgSimpleImportVal simple;
    KesuScopedModalHook hook([](HWND dlg) {
      KesuClick(Item(dlg, IDC_IMPORTVAL_HELP));
      KesuClick(Item(dlg, IDCANCEL));
    });
    simple.DoModal();
  }
  // Restored before the test returns, because the launcher's lambda refers to the local `opened`.
  KesuSetShellLauncher(previous);
  if (madeChm) std::filesystem::remove(chm);
  ASSERT_EQ(2u, opened.size());
  // The order is that of the two runs: the full dialog opens the PDF from the help folder, the
  // simple one the file beside the program.
  EXPECT_NE(std::string::npos, opened[0].find("Lastübernahme Einzelwerte.pdf")) << opened[0];
  EXPECT_NE(std::string::npos, opened[1].find("Grundlagen.chm")) << opened[1];
}

}  // namespace

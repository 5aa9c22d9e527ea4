// The results page: the result tree from a result list, the values, path and
// message of the selected entry, the host's help tip, the redraw of the
// result sketches, the result document button, and the page after a real
// calculation of the G1 example.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BaseData.h"
#include "CommonResultsDlg.h"
#include "HostInterface.h"
#include "KesuData.h"
#include "KesuResults.h"
#include "ProgDB.h"
#include "VAVIR.h"
#include "commctrl.h"
#include "dlgtest.h"
#include "kesutest/TempTree.h"
#include "msgbox.h"
#include "winproc.h"

namespace {

// Position data that records what the page asks of it.
class RecordingData : public CBaseData {
 public:
  bool CheckInput(CStringArray&, int) override { return true; }
  void RefreshSketches(int option) override { calls.push_back("refresh " + std::to_string(option)); }
  void Draw2DSketch(int option) override { calls.push_back("2D " + std::to_string(option)); }
  void Draw3DSketch(int option) override { calls.push_back("3D " + std::to_string(option)); }
  void BeforeResultDocument() override { calls.push_back("before document"); }
  void CalculateAndOpenOutput() override {
    calls.push_back("document, sketch " + std::to_string(m_nSelectedResultSketch));
    m_nSelectedResultSketch = 55;  // the run draws its own sketches
    m_nLastResultSketch = 56;
  }
  std::vector<std::string> calls;
};

// The tree as lines "text" with two blanks per level, "*" for bold, "+"
// for expanded.
void Outline(CTreeCtrl& tree, HTREEITEM parent, int depth, std::vector<std::string>& lines) {
  for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
       item = tree.GetNextSiblingItem(item)) {
    const UINT state = tree.GetItemState(item, TVIS_BOLD | TVIS_EXPANDED);
    lines.push_back(std::string(2 * static_cast<size_t>(depth), ' ') + static_cast<LPCSTR>(tree.GetItemText(item)) +
                    ((state & TVIS_BOLD) ? " *" : "") + ((state & TVIS_EXPANDED) ? " +" : ""));
    Outline(tree, item, depth + 1, lines);
  }
}

// A table of rows, each a list of cells.
class Rows : public CArray<CResultRow, const CResultRow&> {
 public:
  Rows(std::initializer_list<std::vector<const char*>> rows) {
    for (const auto& cells : rows) {
      CResultRow row;
      for (const char* cell : cells) row.cells.Add(cell);
      Add(row);
    }
  }
};

// The host's help-tip callback.
std::vector<std::string> g_tips;
void RecordTip(const char* name) { g_tips.push_back(name ? name : "(null)"); }

class ResultsPageTest : public testing::Test {
 protected:
  void SetUp() override {
    g_tips.clear();
    previousTip_ = g_ShowRtfTip;
    g_ShowRtfTip = nullptr;
    page_.SetData(&data_);
    ASSERT_TRUE(page_.Create(IDD_COMMONRESULTS, host_.Wnd()));
    page_.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    if (::IsWindow(page_.m_hWnd)) page_.DestroyWindow();
    g_ShowRtfTip = previousTip_;
  }

  // The page's own controls.
  CTreeCtrl& TreeCtrl() { return *static_cast<CTreeCtrl*>(page_.GetDlgItem(IDC_RESULTS_TREE)); }
  CListCtrl& ValueList() { return *static_cast<CListCtrl*>(page_.GetDlgItem(IDC_RESULTS_VALUES)); }

  std::vector<std::string> Tree() {
    std::vector<std::string> lines;
    Outline(TreeCtrl(), nullptr, 0, lines);
    return lines;
  }
  // The value list as "header|header" then "cell|cell" per row.
  std::vector<std::string> Values() {
    std::vector<std::string> lines;
    std::string header;
    int columns = 0;
    for (;; ++columns) {
      char text[64] = {};
      LVCOLUMNA col{};
      col.mask = LVCF_TEXT;
      col.pszText = text;
      col.cchTextMax = sizeof text;
      if (!ValueList().SendMessage(LVM_GETCOLUMNA, static_cast<WPARAM>(columns), reinterpret_cast<LPARAM>(&col))) break;
      header += (columns ? "|" : "") + std::string(text);
    }
    lines.push_back(header);
    for (int r = 0; r < ValueList().GetItemCount(); ++r) {
      std::string line;
      for (int c = 0; c < columns; ++c) line += (c ? "|" : "") + std::string(ValueList().GetItemText(r, c));
      lines.push_back(line);
    }
    return lines;
  }
  // Selects an entry by its path, as a click on it does.
  void Click(const char* path) {
    HTREEITEM item = nullptr;
    for (HTREEITEM i = TreeCtrl().GetRootItem(); i;) {
      CString text = TreeCtrl().GetItemText(i);
      std::string p = path;
      const std::string head = p.substr(0, p.find('\\'));
      if (std::string(text) == head) {
        if (head.size() == p.size()) {
          item = i;
          break;
        }
        path += head.size() + 1;
        i = TreeCtrl().GetChildItem(i);
      } else {
        i = TreeCtrl().GetNextSiblingItem(i);
      }
    }
    ASSERT_NE(item, nullptr) << path;
    RECT r{};
    TreeCtrl().GetItemRect(item, &r, TRUE);
    KesuClick(TreeCtrl().m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  std::string Message() { return dlgtest::ItemText(page_.m_hWnd, IDC_RESULTS_MESSAGE); }
  bool MessageShown() { return dlgtest::ItemVisible(page_.m_hWnd, IDC_RESULTS_MESSAGE); }
  std::string Path() { return dlgtest::ItemText(page_.m_hWnd, IDC_RESULTS_PATH); }

  dlgtest::HostWindow host_;
  RecordingData data_;
  CResultList list_;
  CCommonResultsDlg page_;
  TYPE_SHOWRTFTIP previousTip_ = nullptr;
};

TEST_F(ResultsPageTest, TheTreeFollowsTheListsPathsWithBoldTopLevels) {
  list_.AddItem(1, "A", Rows({{"a", "1"}}), 520, false, "a.rtf");
  list_.AddItem(2, "A\\x", Rows({{"x", "2"}}), 520, false, "x.rtf");
  list_.AddItem(3, "B\\y", Rows({{"y", "3"}}), 520, false, "y.rtf");
  list_.AddItem(4, "a\\Z", Rows({}), 520, false, "z.rtf");  // "a" is "A": paths ignore case
  page_.SetResults(&list_, nullptr);

  page_.FillResultTree(FALSE);
  EXPECT_EQ(Tree(), (std::vector<std::string>{"A *", "  x", "  Z", "B *", "  y"}));
  EXPECT_EQ(TreeCtrl().GetItemText(TreeCtrl().GetSelectedItem()), CString("A"));
  EXPECT_EQ(TreeCtrl().GetBkColor(), RGB(255, 255, 255));
  EXPECT_EQ(Path(), "A");
  EXPECT_EQ(TreeCtrl().GetItemData(TreeCtrl().GetChildItem(TreeCtrl().GetRootItem())), 2u);

  page_.FillResultTree(TRUE);  // again, expanded: the same tree, not twice
  EXPECT_EQ(Tree(), (std::vector<std::string>{"A * +", "  x", "  Z", "B * +", "  y"}));
}

TEST_F(ResultsPageTest, AClickShowsTheEntrysRowsPathAndMessageAndTheHostsHelp) {
  g_ShowRtfTip = &RecordTip;
  list_.text = "Erste Zeile\nZweite Zeile";
  list_.AddItem(10, "Standsicherheit", Rows({{"Gleiten", "0,45"}, {"Kippen", "0,31"}}), 520, false, "stand.rtf");
  list_.AddItem(11, "Standsicherheit\\Grundbruch", Rows({{"Nachweis", "erfüllt", "η", "0,8"}}), 520, false,
                "grund.rtf");
  list_.AddItem(12, "Bemessung", Rows({}), 520, false, "beme.rtf");
  list_.AddItem(13, "Fuß", Rows({{"Wert", "1", "2"}, {"kurz"}, {}}), 520, false, "");
  page_.SetResults(&list_, nullptr);
  page_.FillResultTree(TRUE);
  EXPECT_EQ(g_tips, std::vector<std::string>{"stand.rtf"});  // the first entry is selected
  EXPECT_EQ(Values(), (std::vector<std::string>{"Größe|Wert", "Gleiten|0,45", "Kippen|0,31"}));
  EXPECT_EQ(Message(), "Erste Zeile\r\nZweite Zeile");
  EXPECT_TRUE(MessageShown());
  EXPECT_TRUE(dlgtest::Render(page_.m_hWnd, "results_cases.png"));

  // Four columns: every header, the value cells as they are.
  Click("Standsicherheit\\Grundbruch");
  EXPECT_EQ(g_tips, (std::vector<std::string>{"stand.rtf", "grund.rtf"}));
  EXPECT_EQ(Path(), "Standsicherheit\\Grundbruch");
  EXPECT_EQ(Values(), (std::vector<std::string>{"Größe|Wert| | ", "Nachweis|erfüllt|η|0,8"}));

  // No rows: no columns, no items; the columns of the entry before are gone.
  Click("Bemessung");
  EXPECT_EQ(Values(), (std::vector<std::string>{""}));
  EXPECT_EQ(Path(), "Bemessung");

  // Rows shorter than the first show their missing cells empty.
  Click("Fuß");
  EXPECT_EQ(Values(), (std::vector<std::string>{"Größe|Wert| ", "Wert|1|2", "kurz||", "||"}));
  EXPECT_EQ(g_tips.size(), 4u);
}

TEST_F(ResultsPageTest, TheMessageShowsLineBreaksOfEveryKindAndHidesWhenEmpty) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {{"eins\ndrei", "eins\r\ndrei"},
                        {"eins\r\ndrei", "eins\r\ndrei"},
                        {"eins\rzwei", "einszwei"},
                        {"eins{\\par \\pard}zwei", "eins\r\nzwei"},
                        {"\n", "\r\n"},
                        {"", ""}};
  list_.AddItem(1, "A", Rows({{"a", "1"}}), 520, false, "");
  page_.SetResults(&list_, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    list_.text = c.text;
    page_.FillResultTree(TRUE);
    EXPECT_EQ(Message(), c.shown);
    EXPECT_EQ(std::string(list_.text), c.shown);  // changed in place
    EXPECT_EQ(MessageShown(), *c.shown != '\0');
    // Showing it again changes nothing more.
    page_.ShowResultItem(list_.items[0]);
    EXPECT_EQ(Message(), c.shown);
  }
}

TEST_F(ResultsPageTest, SketchesAreRedrawnOnlyWhenTheCodeChangesAndAutoRedrawIsOn) {
  list_.AddItem(7, "A", Rows({{"a", "1"}}), 520, false, "");
  list_.AddItem(8, "B", Rows({{"b", "2"}}), 520, false, "");
  list_.AddItem(8, "C", Rows({{"c", "3"}}), 520, false, "");  // the same code: the first entry is shown
  page_.SetResults(&list_, nullptr);
  data_.m_nSelectedResultSketch = 7;
  page_.FillResultTree(TRUE);  // selects A, whose code is current
  EXPECT_EQ(data_.calls, std::vector<std::string>{});

  Click("B");  // auto redraw off: the code is stored, nothing drawn
  EXPECT_EQ(data_.m_nSelectedResultSketch, 8);
  EXPECT_EQ(data_.calls, std::vector<std::string>{});

  page_.SetAutoRedraw(true);
  Click("C");  // code 8 again
  EXPECT_EQ(data_.calls, std::vector<std::string>{});
  EXPECT_EQ(Values(), (std::vector<std::string>{"Größe|Wert", "b|2"}));
  Click("A");
  EXPECT_EQ(data_.calls, (std::vector<std::string>{"refresh 0", "2D 0", "3D 0"}));
  EXPECT_EQ(data_.m_nSelectedResultSketch, 7);
}

TEST_F(ResultsPageTest, TheDocumentButtonKeepsTheSelectedResult) {
  list_.AddItem(7, "A", Rows({{"a", "1"}}), 520, false, "");
  page_.SetResults(&list_, nullptr);
  page_.FillResultTree(TRUE);
  ASSERT_EQ(data_.m_nSelectedResultSketch, 7);
  KesuClick(page_.GetDlgItem(IDC_RESULTS_DOCUMENT)->m_hWnd);
  EXPECT_EQ(data_.calls, (std::vector<std::string>{"before document", "document, sketch 7"}));
  EXPECT_EQ(data_.m_nSelectedResultSketch, 7);
  EXPECT_EQ(data_.m_nLastResultSketch, -1);

  data_.calls.clear();
  page_.SetAutoRedraw(true);
  KesuClick(page_.GetDlgItem(IDC_RESULTS_DOCUMENT)->m_hWnd);
  EXPECT_EQ(data_.calls,
            (std::vector<std::string>{"before document", "document, sketch 7", "refresh 0", "2D 0", "3D 0"}));

  // Nothing selected: nothing is restored or redrawn.
  data_.calls.clear();
  data_.m_nSelectedResultSketch = -1;
  KesuClick(page_.GetDlgItem(IDC_RESULTS_DOCUMENT)->m_hWnd);
  EXPECT_EQ(data_.calls, (std::vector<std::string>{"before document", "document, sketch -1"}));
  EXPECT_EQ(data_.m_nSelectedResultSketch, -1);
}

TEST_F(ResultsPageTest, OddListsAndMissingPartsDoNothingHarmful) {
  // Without a list or a graph the page does nothing.
  page_.FillResultTree(TRUE);
  page_.ShowNoResults();
  EXPECT_EQ(Tree(), std::vector<std::string>{});

  // Empty paths have no place; codes no entry has show nothing; the help
  // callback is not registered.
  list_.AddItem(1, "", Rows({{"leer", "0"}}), 520, false, "leer.rtf");
  list_.AddItem(2, "A", Rows({{"a", "1"}}), 520, false, "a.rtf");
  page_.SetResults(&list_, nullptr);
  page_.FillResultTree(TRUE);
  EXPECT_EQ(Tree(), std::vector<std::string>{"A * +"});
  EXPECT_EQ(Values(), (std::vector<std::string>{"Größe|Wert", "a|1"}));
  TreeCtrl().SetItemData(TreeCtrl().GetRootItem(), 99);
  TreeCtrl().SelectItem(nullptr);
  TreeCtrl().SelectItem(TreeCtrl().GetRootItem());
  EXPECT_EQ(Values(), (std::vector<std::string>{"Größe|Wert", "a|1"}));  // unchanged
  EXPECT_EQ(data_.m_nSelectedResultSketch, 99);

  // Enter and Esc leave the page alone.
  ::SetFocus(TreeCtrl().m_hWnd);
  KesuKeyPress(VK_RETURN);
  KesuKeyPress(VK_ESCAPE);
  EXPECT_TRUE(::IsWindowVisible(page_.m_hWnd));

  // The list goes away (the preview is closed): selections do nothing.
  page_.SetResults(nullptr, nullptr);
  TreeCtrl().SelectItem(nullptr);
  TreeCtrl().SelectItem(TreeCtrl().GetRootItem());
  EXPECT_EQ(Values(), (std::vector<std::string>{"Größe|Wert", "a|1"}));

  // The documents button: hidden or shown, its files opened in order.
  std::vector<std::string> opened;
  KesuShellLauncher previous = KesuSetShellLauncher([&](const std::vector<std::string>& argv, const std::string&) {
    opened.push_back(argv.back());
    return 0;
  });
  kesutest::TempTree tree;
  tree.File("eins.pdf", "%PDF");
  tree.File("zwei.pdf", "%PDF");
  CStringList documents;
  documents.AddTail(tree.Win("eins.pdf").c_str());
  documents.AddTail(tree.Win("zwei.pdf").c_str());
  page_.SetDocuments(FALSE, documents);
  EXPECT_FALSE(dlgtest::ItemVisible(page_.m_hWnd, IDC_RESULTS_OPENDOCS));
  page_.SetDocuments(TRUE, documents);
  EXPECT_TRUE(dlgtest::ItemVisible(page_.m_hWnd, IDC_RESULTS_OPENDOCS));
  EXPECT_EQ(dlgtest::ItemText(page_.m_hWnd, IDC_RESULTS_OPENDOCS), "Dokumente öffnen");
  KesuClick(page_.GetDlgItem(IDC_RESULTS_OPENDOCS)->m_hWnd);
  KesuSetShellLauncher(previous);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0].find("eins.pdf"), std::string::npos);
  EXPECT_NE(opened[1].find("zwei.pdf"), std::string::npos);
}

TEST(ResultsPage, IsDestroyedWhileItsOwnerLives) {
  dlgtest::HostWindow host;
  CResultList list;
  list.AddItem(1, "A", Rows({{"a", "1"}}), 520, false, "");
  {
    CCommonResultsDlg page;
    ASSERT_TRUE(page.Create(IDD_COMMONRESULTS, host.Wnd()));
    page.SetResults(&list, nullptr);
    page.FillResultTree(TRUE);
  }
  EXPECT_TRUE(::IsWindow(host.Hwnd()));
  CCommonResultsDlg never;  // never created: nothing to clean up
  never.FillResultTree(TRUE);
}

// ---- After a real calculation ------------------------------------------------------

// Counts the redraws the page asks for.
class G1Data : public CKesuData {
 public:
  void RefreshSketches(int option) override {
    ++redraws;
    CKesuData::RefreshSketches(option);
  }
  int redraws = 0;
};

TEST(ResultsPage, ShowsTheResultsOfTheG1Example) {
  kesutest::TempTree folder;
  const std::filesystem::path copy = folder.Path("KESU_G1.csx");
  std::filesystem::copy_file(std::filesystem::path(KESU_DATA_DIR) / "examples" / "KESU_G1.csx", copy);
  const int doc = VAVIR_OpenDoc(copy.c_str());
  ASSERT_NE(doc, 0);
  // Every hill-side layer needs the wall's thickness at its bottom for the
  // input check; a layer without one gets the wall's bottom thickness.
  const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input");
  const double wall = VAVIR_GetDouble(VAVIR_FindFirstChild(input, "geom"), "wand_dwu");
  for (int layer = VAVIR_FindFirstChild(VAVIR_FindFirstChild(input, "bowa"), "bowagruppe"); layer;
       layer = VAVIR_FindNextChild(layer, "bowagruppe"))
    if (VAVIR_GetDouble(layer, "wdu") <= 0) VAVIR_SetDouble(layer, "wdu", wall);

  // The program database as the program root's files describe it (the
  // global one was read before the tests pointed the root at data/).
  {
    CProgDB installed;
    CProgDB::CEntry* entry = installed.FindEntry("KESU", "G1");
    ASSERT_NE(entry, nullptr);
    g_ProgDB.AddEntry("KESU", "G1", *entry);
  }
  KesuScriptedMessageBoxes boxes;
  G1Data data;
  data.m_hDoc = doc;
  data.Load(doc);
  CBaseData::CCalcResult result;
  data.Calculate(result, FALSE, FALSE);
  ASSERT_EQ(result.m_bCalculated, 1) << result.m_bInputOK << result.m_bNoResult << result.m_bCancelled << " boxes: " << (boxes.Boxes().empty() ? std::string() : std::string(boxes.Boxes()[0].text));
  const CResultList& list = data.results.list;
  ASSERT_GT(list.items.GetSize(), 3);

  dlgtest::HostWindow host(900, 600);
  CCommonResultsDlg page;
  page.SetData(&data);
  ASSERT_TRUE(page.Create(IDD_COMMONRESULTS, host.Wnd()));
  page.SetWindowPos(nullptr, 0, 0, 860, 520, SWP_NOZORDER);
  page.ShowWindow(SW_SHOW);
  page.SetResults(&data.results.list, nullptr);
  data.m_nSelectedResultSketch = -1;
  page.FillResultTree(TRUE);

  CTreeCtrl& tree = *static_cast<CTreeCtrl*>(page.GetDlgItem(IDC_RESULTS_TREE));
  // Every entry has its item, in list order, top levels bold.
  std::vector<std::string> paths;
  std::function<void(HTREEITEM, const std::string&)> walk = [&](HTREEITEM item, const std::string& prefix) {
    for (; item; item = tree.GetNextSiblingItem(item)) {
      const std::string path = prefix + static_cast<LPCSTR>(tree.GetItemText(item));
      paths.push_back(path);
      if (prefix.empty()) {
        EXPECT_TRUE(tree.GetItemState(item, TVIS_BOLD) & TVIS_BOLD) << path;
      }
      walk(tree.GetChildItem(item), path + "\\");
    }
  };
  walk(tree.GetRootItem(), "");
  std::vector<std::string> expected;
  for (INT_PTR i = 0; i < list.items.GetSize(); ++i) expected.push_back(static_cast<LPCSTR>(list.items[i].path));
  std::vector<std::string> inTree;
  for (const std::string& p : paths)
    if (std::find(expected.begin(), expected.end(), p) != expected.end()) inTree.push_back(p);
  EXPECT_EQ(inTree, expected);
  EXPECT_EQ(data.m_nSelectedResultSketch, list.items[0].code);
  EXPECT_EQ(dlgtest::ItemText(page.m_hWnd, IDC_RESULTS_PATH), std::string(list.items[0].path));
  EXPECT_TRUE(dlgtest::Render(page.m_hWnd, "results_g1.png"));

  // The document button calculates with output and keeps the selection.
  const int selected = data.m_nSelectedResultSketch;
  page.SetAutoRedraw(true);
  KesuClick(page.GetDlgItem(IDC_RESULTS_DOCUMENT)->m_hWnd);
  EXPECT_EQ(data.m_nSelectedResultSketch, selected);
  EXPECT_EQ(data.redraws, 1);
  page.DestroyWindow();
  VAVIR_CloseDoc(doc);
}

}  // namespace

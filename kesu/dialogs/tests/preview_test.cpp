// The preview beside the main dialog, opened through the host's actions
// ("CreateInputDlg", "CreatePreviewDlg", "SetData") and driven as a user
// does: clicks on the tab headers and the sketches, the sketches' context
// menus through the menu hook, message boxes through their script.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HostInterface.h"
#include "KesuData.h"
#include "KesuDialogActions.h"
#include "KesuCheckInput.h"
#include "SketchTool.h"
#include "KesuDlg.h"
#include "KesuPreviewDlg.h"
#include "ProgDB.h"
#include "RegSettings.h"
#include "VAVIR.h"
#include "commctrl.h"
#include "kesutest/TreeItems.h"
#include "kesutest/Pictures.h"
#include "kesutest/TempTree.h"
#include "msgbox.h"
#include "vistrel2d.h"
#include "vistrel3d.h"
#include "winhost.h"
#include "winproc.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

Texts& Tips() {
  static Texts tips;
  return tips;
}
void RecordTip(const char* name) { Tips().push_back(name); }

bool Visible(const CWnd& window) { return ::IsWindowVisible(window.GetSafeHwnd()) != FALSE; }

void SavePicture(HWND window, const std::string& name) {
  EXPECT_TRUE(KesuRenderWindowToPng(window, kesutest::PicturePath(("preview_" + name + ".png").c_str()).c_str()))
      << name;
}

class PreviewTest : public testing::Test {
 protected:
  // The program database as the program root's files describe it (the
  // global one was read before the tests pointed the root at data/).
  static void SetUpTestSuite() {
    CProgDB installed;
    for (const char* variant : {"G1", "G2", "G3"}) {
      if (CProgDB::CEntry* entry = installed.FindEntry("KESU", variant)) g_ProgDB.AddEntry("KESU", variant, *entry);
    }
  }

  void SetUp() override {
    host_.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1300, 800), nullptr, 0);
    Tips().clear();
    g_ShowRtfTip = &RecordTip;
    previousLog_ = KesuSetWindowLogSink([this](const std::string& line) { logged_.push_back(line); });
  }
  void TearDown() override {
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    g_ShowRtfTip = nullptr;
    KesuSetWindowLogSink(std::move(previousLog_));
    for (int doc : docs_) VAVIR_CloseDoc(doc);
  }

  // A copy of an example position in the test's folder, opened. Hill-side
  // layers without the wall's thickness at their bottom get the wall's, so
  // that the example passes the input check.
  int Example(const char* variant) {
    const fs::path source = fs::path(KESU_DATA_DIR) / "examples" / (std::string("KESU_") + variant + ".csx");
    const fs::path copy = fs::path(tree_.Path(source.filename().string()));
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
    const int doc = VAVIR_OpenDoc(copy.c_str());
    docs_.push_back(doc);
    const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input");
    const double wall = VAVIR_GetDouble(VAVIR_FindFirstChild(input, "geom"), "wand_dwu");
    const int bowa = VAVIR_FindFirstChild(input, "bowa");
    for (int layer = VAVIR_FindFirstChild(bowa, "bowagruppe"); layer; layer = VAVIR_FindNextChild(layer, "bowagruppe")) {
      if (VAVIR_GetDouble(layer, "wdu") <= 0) VAVIR_SetDouble(layer, "wdu", wall);
    }
    return doc;
  }

  // Main dialog and preview, as the host opens a position: the preview
  // below the main dialog.
  void Open(int doc) {
    main_ = static_cast<CKesuDlg*>(g_KesuDialogActions.createInputDlg(&host_));
    ASSERT_NE(nullptr, main_);
    preview_ = static_cast<CKesuPreviewDlg*>(g_KesuDialogActions.createPreviewDlg(&host_, main_));
    ASSERT_NE(nullptr, preview_);
    ::SetWindowPos(preview_->GetSafeHwnd(), nullptr, 0, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    g_KesuDialogActions.setData(main_, doc);
  }
  void OpenExample(const char* variant) { Open(Example(variant)); }

  CKesuData& Data() { return main_->m_Data; }
  HWND Preview() const { return preview_->GetSafeHwnd(); }
  HWND PreviewTab() const { return ::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_TAB); }
  int MainTab() const { return main_->m_Tab.GetCurSel(); }

  // Clicks the header of a tab.
  static void ClickTab(HWND tab, int index) {
    RECT r{};
    ::SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    KesuClick(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void ClickPreviewTab(int index) { ClickTab(PreviewTab(), index); }
  void ClickMainTab(int index) { ClickTab(main_->m_Tab.GetSafeHwnd(), index); }

  HWND Graph2D() const { return preview_->GetGraph2D()->GetSafeHwnd(); }
  HWND Graph3D() const { return preview_->GetGraph3D()->GetSafeHwnd(); }
  HWND GraphResult() const { return preview_->GetGraphResult()->GetSafeHwnd(); }

  // A client pixel of the 2D control that picks the item; (-1, -1) when
  // none does.
  static POINT PixelOf(HWND graph, int id) {
    RECT client{};
    ::GetClientRect(graph, &client);
    for (int y = 0; y < client.bottom; y += 2)
      for (int x = 0; x < client.right; x += 2)
        if (vistrel2d::HitTest(graph, x, y) == id) return POINT{x, y};
    return POINT{-1, -1};
  }
  static std::set<int> Ids(HWND graph) {
    std::set<int> ids;
    for (const auto& item : vistrel2d::Items(graph))
      if (item.id != 0) ids.insert(item.id);
    return ids;
  }
  // The items of an id as the control keeps them.
  static std::vector<vistrel2d::Item> ItemsOf(HWND graph, int id) {
    std::vector<vistrel2d::Item> items;
    for (const auto& item : vistrel2d::Items(graph))
      if (item.id == id) items.push_back(item);
    return items;
  }

  // Chooses the entry `text` of the context menu a right click on `graph`
  // opens; FALSE when the menu has no such entry.
  static bool ChooseFromMenu(HWND graph, const char* text, int x = 20, int y = 20) {
    bool found = false;
    KesuMenuHook previous = KesuSetMenuHook([&](const KesuMenuChoice& choice) -> UINT {
      const UINT command = KesuFindMenuCommand(choice.menu, text);
      found = command != 0;
      return command;
    });
    KesuRightClick(graph, x, y);
    KesuSetMenuHook(std::move(previous));
    return found;
  }

  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const KesuMessageBox& box : boxes_.Boxes()) texts.push_back(box.text);
    return texts;
  }

  kesutest::TempTree tree_;
  CWnd host_;
  CKesuDlg* main_ = nullptr;
  CKesuPreviewDlg* preview_ = nullptr;
  std::vector<int> docs_;
  std::vector<std::string> logged_;
  KesuWindowLogSink previousLog_;
  KesuScriptedMessageBoxes boxes_;
};

TEST_F(PreviewTest, EveryTabIsChosenByItsHeaderAndShowsItsPage) {
  for (const char* variant : {"G1", "G3"}) {
    SCOPED_TRACE(variant);
    OpenExample(variant);
    // The host's "SetData" shows the 2D sketch.
    EXPECT_EQ(1, preview_->GetCurrentTab());
    EXPECT_FALSE(vistrel2d::Items(preview_->GetGraph2D()->m_hWnd).empty());
    SavePicture(Preview(), std::string(variant) + "_after_setdata");
    const char* const names[] = {"3d", "2d", "printout", "result"};
    for (int tab : {0, 2, 3, 1}) {
      ClickPreviewTab(tab);
      EXPECT_EQ(tab, preview_->GetCurrentTab());
      for (int other = 0; other < CKesuPreviewDlg::kTabCount; ++other)
        EXPECT_EQ(other == tab, Visible(*preview_->GetPage(other))) << tab << " " << other;
      SavePicture(Preview(), std::string(variant) + "_tab" + std::to_string(tab) + "_" + names[tab]);
    }
    main_->DestroyWindow();
    preview_->DestroyWindow();
  }
  EXPECT_EQ(Texts{}, Shown());
}


TEST_F(PreviewTest, HelpNamesArriveInTabOrderAndOnlyOnARealChange) {
  OpenExample("G1");
  Tips().clear();
  ClickPreviewTab(0);
  ClickPreviewTab(1);
  ClickPreviewTab(2);
  preview_->SelectTab(3, FALSE);
  EXPECT_EQ((Texts{"Kesu3DDlg.rtf", "Kesu2DDlg.rtf", "KesuRtfDlg.rtf", "KesuResuDlg.rtf"}), Tips());

  // The tab already shown: no help name, no redraw, no calculation.
  preview_->SelectTab(1, FALSE);
  Tips().clear();
  vistrel2d::ClearCallLog(Graph2D());
  preview_->SelectTab(1, TRUE);
  EXPECT_TRUE(vistrel2d::CallLog(Graph2D()).empty());
  preview_->SelectTab(2, FALSE);
  CRichTextCtrl* output = preview_->GetRichText();
  output->SetText("unverändert");
  Tips().clear();
  preview_->SelectTab(2, TRUE);
  EXPECT_EQ("unverändert", std::string(output->GetText()));
  EXPECT_EQ(Texts{}, Tips());

  // Without a registered callback nothing is sent, and the tab still changes.
  g_ShowRtfTip = nullptr;
  ClickPreviewTab(0);
  EXPECT_EQ(0, preview_->GetCurrentTab());
  EXPECT_EQ(Texts{}, Tips());
}

TEST_F(PreviewTest, OnlyTheResultTabIsNeverRememberedAndTheMouseRemembersNothing) {
  OpenExample("G1");
  struct Step {
    int tab;
    bool byMouse;
    int previous;  // the previous tab afterwards
  };
  const Step steps[] = {
      {2, false, 1},  // leaving the 2D tab remembers it
      {3, false, 2},  // leaving the printout for the results remembers the printout
      {0, false, 2},  // leaving the result tab remembers nothing
      {1, true, 2},   // a click on a header changes nothing
      {0, true, 2},
      {3, false, 0},
  };
  for (const Step& step : steps) {
    if (step.byMouse)
      ClickPreviewTab(step.tab);
    else
      preview_->SelectTab(step.tab, FALSE);
    EXPECT_EQ(step.tab, preview_->GetCurrentTab());
    EXPECT_EQ(step.previous, preview_->GetPreviousTab()) << step.tab;
  }
}

TEST_F(PreviewTest, TheButtonsShowOnlyOnThePrintoutTabAndEnterAndEscCloseNothing) {
  OpenExample("G1");
  for (int tab : {0, 1, 2, 3, 1}) {
    preview_->SelectTab(tab, FALSE);
    EXPECT_EQ(tab == 2, ::IsWindowVisible(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_EDIT)) != FALSE) << tab;
    EXPECT_EQ(tab == 2, ::IsWindowVisible(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_PRINT)) != FALSE) << tab;
  }
  char text[64] = "";
  ::GetWindowTextA(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_EDIT), text, sizeof text);
  EXPECT_STREQ("bearbeiten", text);
  ::GetWindowTextA(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_PRINT), text, sizeof text);
  EXPECT_STREQ("drucken", text);

  // Enter and Esc, typed on every page and sent as commands to every page
  // and to the preview.
  for (int tab = 0; tab < CKesuPreviewDlg::kTabCount; ++tab) {
    preview_->SelectTab(tab, FALSE);
    CWnd* page = preview_->GetPage(tab);
    ::SetFocus(page->GetSafeHwnd());
    KesuKeyPress(VK_RETURN);
    KesuKeyPress(VK_ESCAPE);
    for (HWND window : {page->GetSafeHwnd(), Preview()}) {
      ::SendMessageA(window, WM_COMMAND, IDOK, 0);
      ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    }
    EXPECT_TRUE(Visible(*page)) << tab;
  }
  EXPECT_TRUE(::IsWindowVisible(Preview()));
  for (int tab = 0; tab < CKesuPreviewDlg::kTabCount; ++tab) EXPECT_TRUE(::IsWindow(preview_->GetPage(tab)->GetSafeHwnd()));
}

// Where a child lies in its parent's client area.
CRect ChildRect(HWND parent, HWND child) {
  CRect r;
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(PreviewTest, ResizingPlacesTheTabThePagesAndTheirControls) {
  OpenExample("G1");
  for (const CSize size : {CSize(900, 420), CSize(520, 300)}) {
    SCOPED_TRACE(size.cx);
    ::SetWindowPos(Preview(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    ::GetClientRect(Preview(), &client);
    EXPECT_EQ(CRect(2, 2, client.right - 2, client.bottom - 2), ChildRect(Preview(), PreviewTab()));
    const CRect frame(4, 23, client.right - 4, client.bottom - 4);
    for (int tab = 0; tab < CKesuPreviewDlg::kTabCount; ++tab) {
      CKesuPreviewPage* page = preview_->GetPage(tab);
      EXPECT_EQ(frame, ChildRect(Preview(), page->GetSafeHwnd())) << tab;
      const CRect control = ChildRect(page->GetSafeHwnd(), page->GetControl().GetSafeHwnd());
      EXPECT_EQ(CRect(2, 2, frame.Width() - 2, frame.Height() - 2), control) << tab;
    }
    // The drawing controls were told their place through their own call.
    for (HWND graph : {Graph2D(), GraphResult()}) {
      std::string last;
      for (const auto& call : vistrel2d::CallLog(graph))
        if (call.method == "MoveControl") last = call.Text();
      EXPECT_EQ("MoveControl(2, 2, " + std::to_string(frame.Width() - 4) + ", " + std::to_string(frame.Height() - 4) + ")",
                last);
    }
    std::string last3D;
    for (const std::string& call : Vistrel3DCallLog(Graph3D()))
      if (call.rfind("MoveControl", 0) == 0) last3D = call;
    EXPECT_EQ("MoveControl(2, 2, " + std::to_string(frame.Width() - 4) + ", " + std::to_string(frame.Height() - 4) + ")",
              last3D);
  }
}


// Every item of a tree in display order.
std::vector<HTREEITEM> AllTreeItems(HWND tree) {
  std::vector<HTREEITEM> items;
  std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
    for (; item != nullptr; item = kesutest::NextTreeItem(tree, item, TVGN_NEXT)) {
      items.push_back(item);
      walk(kesutest::NextTreeItem(tree, item, TVGN_CHILD));
    }
  };
  walk(kesutest::NextTreeItem(tree, nullptr, TVGN_ROOT));
  return items;
}

TEST_F(PreviewTest, EnteringTheResultsExportsTheSketchesAndEachResultEntryShowsItsSketch) {
  for (const char* variant : {"G1", "G3"}) {
    SCOPED_TRACE(variant);
    OpenExample(variant);
    ASSERT_TRUE(Data().steu.skizze2d && Data().steu.skizze3d);
    Tips().clear();
    ClickMainTab(CKesuDlg::kResultsTab);
    EXPECT_EQ(CKesuDlg::kResultsTab, MainTab());
    EXPECT_EQ(3, preview_->GetCurrentTab());
    // The preview visited its 3D tab for the export (the 2D one it showed
    // already) and came back to the 2D tab before the result tab.
    ASSERT_GE(Tips().size(), 3u);
    EXPECT_EQ((Texts{"Kesu3DDlg.rtf", "Kesu2DDlg.rtf", "KesuResuDlg.rtf"}), Texts(Tips().begin(), Tips().begin() + 3));
    const std::string position = std::string("KESU_") + variant;
    EXPECT_TRUE(fs::exists(tree_.Path(position + "2D.emf")));
    EXPECT_TRUE(fs::exists(tree_.Path(position + "3D.bmp")));

    // Each entry of the results tree, chosen by a click, shows its sketch.
    const HWND tree = main_->m_PageResults.GetDlgItem(IDC_RESULTS_TREE)->GetSafeHwnd();
    int sketches = 0;
    for (HTREEITEM item : AllTreeItems(tree)) {
      RECT r{};
      *reinterpret_cast<HTREEITEM*>(&r) = item;
      if (!::SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) {
        ::SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
        *reinterpret_cast<HTREEITEM*>(&r) = item;
        ASSERT_TRUE(::SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
      }
      KesuClick(tree, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      EXPECT_EQ(3, preview_->GetCurrentTab());
      const int code = Data().m_nSelectedResultSketch;
      if (code <= 0) continue;
      ++sketches;
      EXPECT_FALSE(vistrel2d::Items(GraphResult()).empty()) << kesutest::TreeItemText(tree, item);
      SavePicture(Preview(), std::string(variant) + "_result_" + std::to_string(sketches));
    }
    EXPECT_GT(sketches, 0);

    // Leaving the results: the 2D tab again, with the wall.
    ClickMainTab(1);
    EXPECT_EQ(1, preview_->GetCurrentTab());
    EXPECT_EQ(-1, Data().m_nSelectedResultSketch);
    EXPECT_EQ(std::string(std::string(variant) == "G3" ? "Gabionenwand" : "Winkelstützwand"),
              vistrel2d::GetTitle(Graph2D()).text);
    SavePicture(Preview(), std::string(variant) + "_after_results");
    main_->DestroyWindow();
    preview_->DestroyWindow();
  }
}

TEST_F(PreviewTest, LeavingTheResultsBringsThePreviousTabBackWithTheWall) {
  OpenExample("G1");
  for (int previous : {0, 1}) {
    SCOPED_TRACE(previous);
    ClickMainTab(2);
    preview_->SelectTab(previous, TRUE);
    ClickMainTab(CKesuDlg::kResultsTab);
    EXPECT_EQ(3, preview_->GetCurrentTab());
    EXPECT_EQ(previous, preview_->GetPreviousTab());
    ClickMainTab(2);
    EXPECT_EQ(previous, preview_->GetCurrentTab());
    if (previous == 0) {
      const vistrel3d::Scene* scene = Vistrel3DShownScene(Graph3D());
      ASSERT_NE(nullptr, scene);
      EXPECT_FALSE(scene->empty());
    } else {
      EXPECT_TRUE(Ids(Graph2D()).count(1));
    }
  }
  // A click on the result tab takes the main dialog to its results.
  ClickMainTab(2);
  ClickPreviewTab(3);
  EXPECT_EQ(CKesuDlg::kResultsTab, MainTab());
  EXPECT_TRUE(Visible(main_->m_PageResults));
  EXPECT_EQ(Texts{}, Shown());
}

TEST_F(PreviewTest, ThePrintoutTabShowsTheCalculatedOutputWithItsSketches) {
  theRegSettings.SetInt("", "rgb3", 0xE0F0FF);
  OpenExample("G1");
  // The results export the sketches the output embeds.
  ClickMainTab(CKesuDlg::kResultsTab);
  ClickMainTab(2);
  ClickPreviewTab(2);
  CRichTextCtrl* output = preview_->GetRichText();
  ASSERT_NE(nullptr, output);
  EXPECT_EQ(0xE0F0FF, output->GetBackColor());
  const std::string text(output->GetText());
  EXPECT_EQ(0u, text.find("Position KESU_G1")) << text.substr(0, 80);
  EXPECT_EQ(0, output->GetSelStart());
  const HWND focus = ::GetFocus();
  EXPECT_TRUE(focus == output->GetSafeHwnd() || ::IsChild(output->GetSafeHwnd(), focus));
  CString file;
  Data().GetOutputFileName(file);
  std::ifstream in(static_cast<const char*>(file), std::ios::binary);
  const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, rtf.find("\\emfblip"));
  EXPECT_NE(std::string::npos, rtf.find("\\pngblip"));
  SavePicture(Preview(), "G1_printout_top");
  // Down to the first picture's caption.
  const size_t caption = text.find("Bild 1");
  ASSERT_NE(std::string::npos, caption);
  output->SetSelStart(static_cast<long>(caption));
  SavePicture(Preview(), "G1_printout_sketch");
  theRegSettings.SetInt("", "rgb3", 0xFFFFFF);
  EXPECT_EQ(Texts{}, Shown());
}

TEST_F(PreviewTest, WithoutAnOutputTheTextboxSaysSoAndThePreviewStaysUsable) {
  // A variant whose output library cannot be found.
  CProgDB installed;
  CProgDB::CEntry entry;
  entry.CopyFrom(*installed.FindEntry("KESU", "G2"));
  entry.m_rtfDLLName = "KesuRtfFehlt.dll";
  g_ProgDB.AddEntry("KESU", "G2", entry);
  OpenExample("G2");
  ClickPreviewTab(2);
  g_ProgDB.AddEntry("KESU", "G2", *installed.FindEntry("KESU", "G2"));
  std::string shown(preview_->GetRichText()->GetText());
  std::erase(shown, '\r');
  EXPECT_EQ("\n\nAusgabedatei nicht vorhanden!", shown);
  EXPECT_FALSE(Shown().empty());
  ClickPreviewTab(1);
  EXPECT_EQ(1, preview_->GetCurrentTab());
  EXPECT_FALSE(Ids(Graph2D()).empty());
}

TEST_F(PreviewTest, EditAndPrintHandTheOutputToTheViewerAndTheShell) {
  OpenExample("G1");
  ClickPreviewTab(2);
  CString file;
  Data().GetOutputFileName(file);
  ASSERT_TRUE(fs::exists(static_cast<const char*>(file)));
  const std::string log = tree_.Path("viewer.log");
  const std::string viewer = tree_.Path("viewer.sh");
  std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << log << "'; done\n";
  ::chmod(viewer.c_str(), 0755);
  theRegSettings.SetInt("", "formatOutput", 0);
  theRegSettings.Lister = viewer.c_str();
  std::vector<std::vector<std::string>> runs;
  KesuShellLauncher previous = KesuSetShellLauncher([&](const std::vector<std::string>& argv, const std::string&) {
    runs.push_back(argv);
    return 0;
  });
  KesuClick(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_EDIT));
  std::string seen;
  for (int i = 0; i < 100 && seen.empty(); ++i) {
    std::ifstream in(log);
    seen.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (seen.empty()) ::usleep(50000);
  }
  EXPECT_NE(std::string::npos, seen.find("KESU_G1.rtf")) << seen;
  KesuClick(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_PRINT));
  ASSERT_EQ(1u, runs.size());
  std::string line;
  for (const std::string& arg : runs[0]) line += arg + " ";
  EXPECT_NE(std::string::npos, line.find("KESU_G1.rtf")) << line;
  EXPECT_EQ(Texts{}, Shown());

  // Without the file both report it and start nothing.
  fs::remove(static_cast<const char*>(file));
  KesuClick(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_EDIT));
  KesuClick(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_PRINT));
  KesuSetShellLauncher(previous);
  theRegSettings.Lister = "";
  EXPECT_EQ(1u, runs.size());
  ASSERT_EQ(2u, Shown().size());
  EXPECT_EQ(std::string("Fehler beim \xC3\x96" "ffnen der Datei ") + static_cast<const char*>(file), Shown()[0]);
  EXPECT_EQ("Datei '" + std::string(static_cast<const char*>(file)) + "' nicht gefunden!", Shown()[1]);
}

}  // namespace

// The preview beside the main dialog, opened through the host's actions
// ("CreateInputDlg", "CreatePreviewDlg", "SetData") and driven as a user
// does: clicks on the tab headers and the sketches, the sketches' context
// menus through the menu hook, message boxes through their script.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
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


// The preview made narrow (the strip a small frame leaves it), the input
// changed there, and the preview made wide again: the sketch shown is
// drawn again at every size, so that in the end it is what a drawing at
// the final size gives, not the narrow strip's drawing stretched. The same
// holds for the 3D view and the result sketch.
TEST_F(PreviewTest, ASketchShownIsDrawnAgainForEverySizeItsControlTakes) {
  OpenExample("G1");
  const CSize wide(900, 520), narrow(120, 520);
  ::SetWindowPos(Preview(), nullptr, 0, 0, wide.cx, wide.cy, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_EQ(CKesuPreviewDlg::kTab2D, preview_->GetCurrentTab());
  const std::string atStart = vistrel2d::Dump(Graph2D());
  SavePicture(Preview(), "resized_start");
  ::SetWindowPos(Preview(), nullptr, 0, 0, narrow.cx, narrow.cy, SWP_NOMOVE | SWP_NOZORDER);
  SavePicture(Preview(), "resized_narrow");
  EXPECT_NE(atStart, vistrel2d::Dump(Graph2D())) << "the narrow strip has a drawing of its own";
  // An edit there, stored and shown as the pages do; then the same value
  // again, so that the sketch at the end must be the one at the start.
  const double height = Data().geom.wand_hw.GetValue();
  Data().geom.wand_hw = height + 1;
  Data().RefreshSketches(0);
  Data().geom.wand_hw = height;
  Data().RefreshSketches(0);
  ::SetWindowPos(Preview(), nullptr, 0, 0, wide.cx, wide.cy, SWP_NOMOVE | SWP_NOZORDER);
  SavePicture(Preview(), "resized_wide_again");
  EXPECT_EQ(atStart, vistrel2d::Dump(Graph2D()));

  // The 3D texts' height, taken from the page's size.
  auto textHeight3D = [&] {
    for (const vistrel3d::RenderText& t : Vistrel3DShownScene(Graph3D())->texts)
      if (t.dimension) return t.height;
    return 0.0f;
  };
  ClickPreviewTab(CKesuPreviewDlg::kTab3D);
  const float wide3D = textHeight3D();
  EXPECT_GT(wide3D, 0);
  ::SetWindowPos(Preview(), nullptr, 0, 0, narrow.cx, narrow.cy, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_NE(textHeight3D(), wide3D) << "drawn again for the narrow page";
  ::SetWindowPos(Preview(), nullptr, 0, 0, wide.cx, wide.cy, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_FLOAT_EQ(wide3D, textHeight3D());

  // The result sketch of the entry chosen last.
  ClickMainTab(CKesuDlg::kResultsTab);
  Data().m_nSelectedResultSketch = 0x100;
  Data().RefreshSketches(0);
  ASSERT_EQ(CKesuPreviewDlg::kResultTab, preview_->GetCurrentTab());
  const size_t drawn = vistrel2d::CallLog(GraphResult()).size();
  ::SetWindowPos(Preview(), nullptr, 0, 0, narrow.cx, narrow.cy, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_GT(vistrel2d::CallLog(GraphResult()).size(), drawn + 1) << "drawn again, not only moved";
  EXPECT_EQ(Texts{}, Shown());
  EXPECT_TRUE(logged_.empty()) << logged_.front();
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
      if (!TreeView_GetItemRect(tree, item, &r, TRUE)) {
        ::SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
        ASSERT_TRUE(TreeView_GetItemRect(tree, item, &r, TRUE));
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
  // The output opens with its cover.
  EXPECT_EQ(0u, text.find("Statische Berechnung")) << text.substr(0, 80);
  EXPECT_LT(text.find("Position KESU_G1"), 40u) << text.substr(0, 80);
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

// A position opened and its printout shown at once, without a visit to
// the results: the output holds both sketches, exported beside it and
// named in the position without folder. "drucken" prints the file shown,
// also after a change beside the printout tab; an output that is gone or
// lacks its pictures is made again first.
TEST_F(PreviewTest, APrintoutWithoutAVisitToTheResultsHoldsItsSketches) {
  OpenExample("G1");
  ClickPreviewTab(CKesuPreviewDlg::kPrintoutTab);
  CString file;
  Data().GetOutputFileName(file);
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string first = read(static_cast<const char*>(file));
  EXPECT_NE(std::string::npos, first.find("\\emfblip")) << "no 2D sketch";
  EXPECT_NE(std::string::npos, first.find("\\pngblip")) << "no 3D view";
  EXPECT_NE(std::string::npos, first.find("Bild 2"));
  EXPECT_STREQ("KESU_G12D.emf", Data().steu.skizze2d_datei);
  EXPECT_STREQ("KESU_G13D.bmp", Data().steu.skizze3d_datei);
  for (const char* name : {"KESU_G12D.emf", "KESU_G13D.bmp"}) EXPECT_TRUE(fs::exists(tree_.Path(name))) << name;
  const std::string shown(preview_->GetRichText()->GetText());
  EXPECT_NE(std::string::npos, shown.find("Bild 1"));

  // The print service's printer, and what it is handed.
  std::vector<std::string> printed;
  KesuShellLauncher previous = KesuSetShellLauncher([&](const std::vector<std::string>& argv, const std::string&) {
    printed.push_back(read(argv.empty() ? std::string() : argv[argv.size() - 2]));
    return 0;
  });
  for (const char* program : {"lpstat", "soffice"}) {
    std::ofstream(tree_.Path(program)) << "#!/bin/sh\necho 'system default destination: Buero'\n";
    ::chmod(tree_.Path(program).c_str(), 0755);
  }
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", (tree_.Root() + ":" + path).c_str(), 1);
  const std::string picture3D = tree_.Path("KESU_G13D.bmp");
  const std::string before3D = read(picture3D);
  struct Case {
    const char* what;
    std::function<void()> before;
    bool remade;
  };
  const Case cases[] = {
      // The 3D view's dimensions switched off beside the printout tab: the
      // file shown is printed as it is.
      {"changed beside", [&] { Data().steu.bemassung3d = FALSE; }, false},
      {"output gone", [&] { fs::remove(static_cast<const char*>(file)); }, true},
      {"output without pictures",
       [&] { std::ofstream(static_cast<const char*>(file), std::ios::trunc) << "{\\rtf1 ohne Bilder\\par}"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    const std::string before = read(static_cast<const char*>(file));
    printed.clear();
    KesuClick(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_PRINT));
    ASSERT_EQ(1u, printed.size());
    const std::string after = read(static_cast<const char*>(file));
    EXPECT_EQ(after, printed[0]) << "the output file is printed";
    if (c.remade) {
      EXPECT_NE(std::string::npos, after.find("\\emfblip"));
      EXPECT_NE(std::string::npos, after.find("\\pngblip"));
      EXPECT_NE(std::string::npos, std::string(preview_->GetRichText()->GetText()).find("Bild 2"))
          << "what is printed is shown";
    } else {
      EXPECT_EQ(before, after);
      EXPECT_EQ(before3D, read(picture3D));
    }
  }
  // The outputs made again hold the change made beside.
  EXPECT_NE(before3D, read(picture3D)) << "the 3D view without its dimensions";
  ::setenv("PATH", path.c_str(), 1);
  KesuSetShellLauncher(previous);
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
  std::string shown(preview_->GetRichText()->GetText());
  std::erase(shown, '\r');
  EXPECT_EQ("\n\nAusgabedatei nicht vorhanden!", shown);
  EXPECT_FALSE(Shown().empty());
  // "drucken" tries to make it once more, then says that there is none.
  KesuClick(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_PRINT));
  g_ProgDB.AddEntry("KESU", "G2", *installed.FindEntry("KESU", "G2"));
  CString file;
  Data().GetOutputFileName(file);
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ("Datei '" + std::string(static_cast<const char*>(file)) + "' nicht gefunden!", Shown().back());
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
  // A print service with a printer, so that the shell has somewhere to
  // print.
  const std::string lpstat = tree_.Path("lpstat");
  std::ofstream(lpstat) << "#!/bin/sh\necho 'system default destination: Buero'\n";
  ::chmod(lpstat.c_str(), 0755);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", (tree_.Root() + ":" + path).c_str(), 1);
  KesuClick(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_PRINT));
  ::setenv("PATH", path.c_str(), 1);
  ASSERT_EQ(1u, runs.size());
  std::string line;
  for (const std::string& arg : runs[0]) line += arg + " ";
  EXPECT_NE(std::string::npos, line.find("KESU_G1.rtf")) << line;
  EXPECT_EQ(Texts{}, Shown());

  // A file changed beside it is no output of this input: "bearbeiten" says
  // so and starts nothing.
  std::ofstream(static_cast<const char*>(file), std::ios::trunc) << "{\\rtf1 von Hand}";
  KesuClick(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_EDIT));
  EXPECT_EQ(1u, runs.size());
  ASSERT_EQ(1u, Shown().size());
  EXPECT_EQ("Die Ausgabedatei \"" + std::string(static_cast<const char*>(file)) +
                "\" gehört nicht zur aktuellen Eingabe und wird nicht geöffnet.",
            Shown()[0]);
  boxes_.Clear();

  // Without the file "bearbeiten" reports it and starts nothing ("drucken"
  // makes it again first).
  fs::remove(static_cast<const char*>(file));
  KesuClick(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_EDIT));
  KesuSetShellLauncher(previous);
  theRegSettings.Lister = "";
  EXPECT_EQ(1u, runs.size());
  ASSERT_EQ(1u, Shown().size());
  EXPECT_EQ(std::string("Fehler beim \xC3\x96" "ffnen der Datei ") + static_cast<const char*>(file), Shown()[0]);
}


// A G1 position with a berm, an inclined terrain and an inclined sole, so
// that the sketch draws the berm's and the angles' items.
void AddBermAndSlopes(int doc) {
  const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input");
  const int geom = VAVIR_FindFirstChild(input, "geom");
  VAVIR_SetInt(geom, "mitberme", 1);
  VAVIR_SetDouble(geom, "berme_abstand", 0.8);
  VAVIR_SetDouble(geom, "berme_dicke", 0.6);
  VAVIR_SetDouble(geom, "berme_neigung", 30);
  VAVIR_SetDouble(geom, "gela_neigung", 10);
  VAVIR_SetDouble(geom, "fund_sohlneigung", 5);
}

TEST_F(PreviewTest, AClickOnADimensionMarksItAndTakesTheMainDialogToItsInput) {
  // Where each input of the sketch is entered: the tab and, where the page
  // has its grid, the grid and column of the data row.
  struct Place {
    int tab;
    CZUXGridCtrl* CKesuInputPlaces::*grid;
    int col;
  };
  const std::map<int, Place> places = {
      {1, {2, &CKesuInputPlaces::geomWall, 2}},        {2, {2, &CKesuInputPlaces::geomWall, 1}},
      {3, {2, &CKesuInputPlaces::geomFoundation, 2}},  {4, {2, &CKesuInputPlaces::geomFoundation, 1}},
      {5, {2, &CKesuInputPlaces::geomFoundation, 7}},  {6, {2, &CKesuInputPlaces::geomFoundation, 6}},
      {7, {2, &CKesuInputPlaces::geomFoundation, 5}},  {8, {2, &CKesuInputPlaces::geomFoundation, 4}},
      {9, {2, &CKesuInputPlaces::geomBerm, 3}},        {10, {2, &CKesuInputPlaces::geomBerm, 5}},
      {11, {4, &CKesuInputPlaces::bowaValley, 1}},     {12, {3, &CKesuInputPlaces::bomeSupplementary, 3}},
      {13, {3, &CKesuInputPlaces::bomeSupplementary, 4}}, {14, {3, &CKesuInputPlaces::bomeSupplementary, 2}},
      {15, {2, &CKesuInputPlaces::geomFoundation, 10}}, {16, {2, nullptr, -1}},
      {17, {2, &CKesuInputPlaces::geomBerm, 4}},
  };
  struct Fixture {
    const char* name;
    const char* variant;
    void (*change)(int doc);
  };
  const Fixture fixtures[] = {{"G1", "G1", nullptr}, {"berm", "G1", &AddBermAndSlopes}, {"G3", "G3", nullptr}};
  std::set<int> clicked;
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const int doc = Example(f.variant);
    if (f.change != nullptr) f.change(doc);
    Open(doc);
    for (const auto& [id, place] : places) {
      if (!Ids(Graph2D()).count(id)) continue;
      main_->SelectTab(1, &main_->m_Tab);
      const POINT at = PixelOf(Graph2D(), id);
      ASSERT_GE(at.x, 0) << id;
      KesuClick(Graph2D(), at.x, at.y);
      clicked.insert(id);
      EXPECT_EQ(place.tab, MainTab()) << id;
      // Marked in the sketch, also after the page change redrew it.
      for (const auto& item : ItemsOf(Graph2D(), id)) {
        EXPECT_EQ(0x4040C0, item.pen.colour) << id;
        EXPECT_EQ(1, item.pen.lineKind) << id;
      }
      const CKesuInputPlaces input = FindKesuInputPlaces(Data());
      CZUXGridCtrl* grid = place.grid != nullptr ? input.*(place.grid) : nullptr;
      if (grid == nullptr) continue;
      int row = -1, col = -1;
      EXPECT_TRUE(grid->GetFocusCell(row, col)) << id;
      EXPECT_EQ(1, row) << id;
      EXPECT_EQ(place.col, col) << id;
    }
    if (std::string(f.name) == "G1") SavePicture(Preview(), "G1_clicked_dimension");
    main_->DestroyWindow();
    preview_->DestroyWindow();
  }
  // Every input of the table is drawn by one of the positions.
  for (int id = 1; id <= 17; ++id) EXPECT_TRUE(clicked.count(id)) << id;
}

TEST_F(PreviewTest, ALayerOnlyLightsUpAndALoadIsFilledUntilAnotherItemIsClicked) {
  OpenExample("G1");
  main_->SelectTab(5, &main_->m_Tab);
  for (int id : {0x1000, 0x2000}) {
    const POINT at = PixelOf(Graph2D(), id);
    ASSERT_GE(at.x, 0) << id;
    KesuClick(Graph2D(), at.x, at.y);
    EXPECT_EQ(5, MainTab()) << id;
  }
  const int loadColour = static_cast<int>(SketchStyle().loadColor);
  for (const auto& item : ItemsOf(Graph2D(), 0x2000)) {
    if (item.kind == vistrel2d::Kind::Text) continue;
    EXPECT_EQ(0, item.pen.fillKind);
  }
  SavePicture(Preview(), "G1_clicked_load");
  // The wall's height: the load gets its own colour back.
  const POINT wall = PixelOf(Graph2D(), 1);
  KesuClick(Graph2D(), wall.x, wall.y);
  for (const auto& item : ItemsOf(Graph2D(), 0x2000)) EXPECT_EQ(loadColour, item.pen.colour);
}

TEST_F(PreviewTest, TheSketchMenuSwitchesTheDimensionsAndStepsTheFontSize) {
  OpenExample("G1");
  auto dimensions = [this] {
    int count = 0;
    for (const auto& item : vistrel2d::Items(Graph2D()))
      if (item.kind == vistrel2d::Kind::Dimension && item.id != 0) ++count;
    return count;
  };
  auto checked = [this](long command) {
    for (const auto& entry : vistrel2d::Menu(Graph2D()))
      if (entry.command == command) return entry.checked;
    return false;
  };
  ASSERT_GT(dimensions(), 0);
  EXPECT_TRUE(checked(30));
  ASSERT_TRUE(ChooseFromMenu(Graph2D(), "Bemaßung zeichnen"));
  EXPECT_FALSE(Data().steu.bemassung2d);
  EXPECT_EQ(0, dimensions());
  EXPECT_FALSE(checked(30));
  SavePicture(Preview(), "G1_without_dimensions");
  ASSERT_TRUE(ChooseFromMenu(Graph2D(), "Bemaßung zeichnen"));
  EXPECT_GT(dimensions(), 0);

  struct Step {
    double before;
    const char* entry;
    double after;
  };
  const Step steps[] = {
      {1.0, "(+) erhöhen", 1.1}, {1.3, "zurücksetzen", 1.0}, {0.15, "(-) verringern", 0.05}, {0.05, "(-) verringern", 1.0},
  };
  for (const Step& step : steps) {
    Data().steu.schriftgrad2d = step.before;
    Data().RefreshSketches(0);
    ASSERT_TRUE(ChooseFromMenu(Graph2D(), step.entry)) << step.entry;
    EXPECT_NEAR(step.after, Data().steu.schriftgrad2d, 1e-9) << step.before << " " << step.entry;
  }
  // Ten steps down from 100 % reach 0 (up to rounding); the next step
  // would go below 0 and starts again at 100 %.
  Data().steu.schriftgrad2d = 1.0;
  Data().RefreshSketches(0);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(ChooseFromMenu(Graph2D(), "(-) verringern")) << i;
  EXPECT_NEAR(0.0, Data().steu.schriftgrad2d, 1e-9);
  ASSERT_TRUE(ChooseFromMenu(Graph2D(), "(-) verringern"));
  EXPECT_EQ(1.0, Data().steu.schriftgrad2d);

  // A command the menu does not have changes nothing and draws nothing.
  const CSteuValues before = Data().steu;
  vistrel2d::ClearCallLog(Graph2D());
  KesuFireEvent(Graph2D(), 7, {KesuVariant::Long(999)});
  EXPECT_TRUE(vistrel2d::CallLog(Graph2D()).empty());
  EXPECT_EQ(before.bemassung2d, Data().steu.bemassung2d);
  EXPECT_EQ(before.schriftgrad2d, Data().steu.schriftgrad2d);
}


std::string PictureBytes(HWND window, const std::string& name) {
  const std::string path = kesutest::PicturePath(("preview_" + name + ".png").c_str());
  EXPECT_TRUE(KesuRenderWindowToPng(window, path.c_str()));
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Refreshes3D(HWND graph) {
  int count = 0;
  for (const std::string& call : Vistrel3DCallLog(graph))
    if (call.rfind("Refresh", 0) == 0) ++count;
  return count;
}

TEST_F(PreviewTest, TheKeptViewComesBackAfterAChangeAndAfterReopeningThePosition) {
  const int doc = Example("G1");
  Open(doc);
  preview_->SelectTab(0, TRUE);
  KesuDrag(Graph3D(), POINT{150, 120}, POINT{210, 150});
  const vistrel3d::View kept = Vistrel3DView(Graph3D());
  ASSERT_FALSE(kept == vistrel3d::View{});
  ASSERT_TRUE(ChooseFromMenu(Graph3D(), "Perspektive merken", 150, 120));
  EXPECT_EQ(vistrel3d::kPerspectiveSize, Data().steu.perspektive3d.GetSize());
  const std::string picture = PictureBytes(Graph3D(), "G1_3d_kept");
  KesuDrag(Graph3D(), POINT{150, 120}, POINT{60, 200});
  EXPECT_FALSE(kept == Vistrel3DView(Graph3D()));
  ASSERT_TRUE(ChooseFromMenu(Graph3D(), "Perspektive wiederherstellen", 150, 120));
  EXPECT_EQ(kept, Vistrel3DView(Graph3D()));
  EXPECT_TRUE(picture == PictureBytes(Graph3D(), "G1_3d_restored"));
  // The 3D menu switches the 3D options.
  ASSERT_TRUE(ChooseFromMenu(Graph3D(), "Bemaßung zeichnen", 150, 120));
  EXPECT_FALSE(Data().steu.bemassung3d);
  EXPECT_TRUE(Data().steu.bemassung2d);

  // Saved with the position, set again when it is opened.
  g_KesuDialogActions.getData(main_, doc);
  ASSERT_TRUE(VAVIR_SaveDoc(doc));
  main_->DestroyWindow();
  preview_->DestroyWindow();
  const int again = VAVIR_OpenDoc(tree_.Path("KESU_G1.csx").c_str());
  docs_.push_back(again);
  Open(again);
  EXPECT_EQ(kept, Vistrel3DView(Graph3D()));
  EXPECT_EQ(Texts{}, Shown());
}

TEST_F(PreviewTest, AStoredViewThatDoesNotFitLeavesTheViewAndStillRedraws) {
  OpenExample("G1");
  preview_->SelectTab(0, TRUE);
  KesuDrag(Graph3D(), POINT{150, 120}, POINT{200, 140});
  const vistrel3d::View shown = Vistrel3DView(Graph3D());
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<float> values;
    bool logged;
  };
  const Case cases[] = {
      {"none kept", {}, false},
      {"an older, shorter list", {1, 10, 20, 0}, true},
      {"a longer list", {1, 10, 20, 0, 1, 0, 0, 0, 5}, true},
      {"not a number", {1, 10, nan, 0, 1, 0, 0, 0}, true},
      {"infinite", {1, 10, 20, 0, inf, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CArray<float, float>& view = Data().steu.perspektive3d;
    view.RemoveAll();
    for (float v : c.values) view.Add(v);
    logged_.clear();
    const int refreshes = Refreshes3D(Graph3D());
    preview_->RestoreView3D();
    EXPECT_EQ(shown, Vistrel3DView(Graph3D()));
    EXPECT_EQ(refreshes + 1, Refreshes3D(Graph3D()));
    EXPECT_EQ(c.logged, !logged_.empty());
  }
  // A fitting list is set; away from the 3D tab nothing is redrawn.
  preview_->SelectTab(1, TRUE);
  CArray<float, float>& view = Data().steu.perspektive3d;
  view.RemoveAll();
  for (float v : {1.0f, 45.0f, 10.0f, 0.0f, 1.5f, 0.0f, 0.0f, 0.0f}) view.Add(v);
  const int refreshes = Refreshes3D(Graph3D());
  preview_->RestoreView3D();
  EXPECT_EQ(45.0f, Vistrel3DView(Graph3D()).yaw);
  EXPECT_EQ(1.5f, Vistrel3DView(Graph3D()).zoom);
  EXPECT_EQ(refreshes, Refreshes3D(Graph3D()));
}

// The windows the platform made and freed while a recorder lives; the
// hooks installed before keep being called.
struct WindowRecorder {
  static std::vector<HWND>& Made() {
    static std::vector<HWND> made;
    return made;
  }
  static std::vector<HWND>& Freed() {
    static std::vector<HWND> freed;
    return freed;
  }
  static KesuCreateHook& PreviousCreate() {
    static KesuCreateHook hook = nullptr;
    return hook;
  }
  static KesuFreedHook& PreviousFreed() {
    static KesuFreedHook hook = nullptr;
    return hook;
  }
  WindowRecorder() {
    Made().clear();
    Freed().clear();
    PreviousCreate() = KesuSetCreateHook([](HWND hwnd, CREATESTRUCTA* create) {
      Made().push_back(hwnd);
      if (PreviousCreate() != nullptr) PreviousCreate()(hwnd, create);
    });
    PreviousFreed() = KesuSetFreedHook([](HWND hwnd) {
      Freed().push_back(hwnd);
      if (PreviousFreed() != nullptr) PreviousFreed()(hwnd);
    });
  }
  ~WindowRecorder() {
    KesuSetCreateHook(PreviousCreate());
    KesuSetFreedHook(PreviousFreed());
  }
  // The windows of `list` in the order they appear in `seen`.
  static std::vector<HWND> InOrder(const std::vector<HWND>& seen, const std::vector<HWND>& list) {
    std::vector<HWND> order;
    for (HWND h : seen)
      if (std::find(list.begin(), list.end(), h) != list.end() && std::find(order.begin(), order.end(), h) == order.end())
        order.push_back(h);
    return order;
  }
};

TEST_F(PreviewTest, PagesAreMadeAndDestroyedInTheirOrder) {
  WindowRecorder recorder;
  OpenExample("G1");
  const std::vector<HWND> pages = {preview_->GetPage(0)->GetSafeHwnd(), preview_->GetPage(1)->GetSafeHwnd(),
                                   preview_->GetPage(2)->GetSafeHwnd(), preview_->GetPage(3)->GetSafeHwnd()};
  EXPECT_EQ(pages, WindowRecorder::InOrder(WindowRecorder::Made(), pages));
  // Every page edits the main dialog's data.
  for (int tab = 0; tab < CKesuPreviewDlg::kTabCount; ++tab) EXPECT_EQ(&Data(), preview_->GetPage(tab)->GetKesuData());
  const HWND print = ::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_PRINT);
  const HWND edit = ::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_EDIT);
  const std::vector<HWND> expected = {pages[3], pages[2], pages[0], pages[1], print, edit, PreviewTab()};
  preview_->DestroyWindow();
  EXPECT_EQ(expected, WindowRecorder::InOrder(WindowRecorder::Freed(), expected));
}

TEST_F(PreviewTest, ClosingThePreviewFirstLeavesTheDataNothingToReach) {
  OpenExample("G1");
  preview_->DestroyWindow();
  preview_ = nullptr;
  EXPECT_EQ(nullptr, Data().GetPreviewDlg());
  EXPECT_EQ(nullptr, Data().m_pGraph2D);
  EXPECT_EQ(nullptr, Data().m_pGraph3D);
  EXPECT_EQ(nullptr, Data().m_pGraphResult);
  // The next edit redraws nothing, the results draw no sketch, a click in
  // the results tree shows none.
  Data().RefreshSketches(0);
  ClickMainTab(CKesuDlg::kResultsTab);
  EXPECT_EQ(CKesuDlg::kResultsTab, MainTab());
  const HWND tree = main_->m_PageResults.GetDlgItem(IDC_RESULTS_TREE)->GetSafeHwnd();
  for (HTREEITEM item : AllTreeItems(tree)) ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  ClickMainTab(2);
  EXPECT_EQ(2, MainTab());
}

TEST_F(PreviewTest, ClosingTheMainDialogFirstLeavesThePreviewUsable) {
  OpenExample("G1");
  const HWND graph2D = Graph2D();
  const HWND graph3D = Graph3D();
  main_->DestroyWindow();
  EXPECT_EQ(nullptr, preview_->GetKesuData());
  for (int tab : {0, 2, 3, 1}) {
    ClickPreviewTab(tab);
    EXPECT_EQ(tab, preview_->GetCurrentTab());
    EXPECT_EQ(nullptr, preview_->GetPage(tab)->GetKesuData());
  }
  // The sketches' events and the buttons find no data and do nothing.
  KesuFireEvent(graph2D, 3, {KesuVariant::Long(1), KesuVariant::Double(0), KesuVariant::Double(0), KesuVariant::Bool(false),
                             KesuVariant::Bool(false)});
  KesuFireEvent(graph2D, 7, {KesuVariant::Long(30)});
  KesuFireEvent(graph3D, 1, {KesuVariant::Long(10)});
  KesuFireEvent(graph3D, 1, {KesuVariant::Long(20)});
  preview_->RestoreView3D();
  preview_->SelectTab(2, TRUE);
  KesuClick(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_EDIT));
  KesuClick(::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_PRINT));
  EXPECT_EQ(Texts{}, Shown());
  preview_->DestroyWindow();
}


// Windows whose messages a test watches: their show and hide in order, and
// while `refuse` is set their drawing calls fail as a broken control's do.
struct WatchedWindows {
  static std::map<HWND, WNDPROC>& Previous() {
    static std::map<HWND, WNDPROC> previous;
    return previous;
  }
  static std::vector<std::pair<HWND, bool>>& Shows() {
    static std::vector<std::pair<HWND, bool>> shows;
    return shows;
  }
  static bool& Refuse() {
    static bool refuse = false;
    return refuse;
  }
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SHOWWINDOW) Shows().emplace_back(hwnd, wParam != 0);
    if (message == KesuDispatchMessage() && Refuse() && lParam != 0) {
      auto* call = reinterpret_cast<KesuDispatchCall*>(lParam);
      call->result.vt = VT_ERROR;
      call->result.strVal = "the control is broken";
      return FALSE;
    }
    return CallWindowProcA(Previous()[hwnd], hwnd, message, wParam, lParam);
  }
  void Watch(HWND hwnd) {
    Previous()[hwnd] = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~WatchedWindows() {
    for (const auto& [hwnd, proc] : Previous())
      if (::IsWindow(hwnd)) SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    Previous().clear();
    Shows().clear();
    Refuse() = false;
  }
};

TEST_F(PreviewTest, ThePagesAreShownAndHiddenInTabOrder) {
  OpenExample("G1");
  WatchedWindows watched;
  HWND page[CKesuPreviewDlg::kTabCount];
  for (int tab = 0; tab < CKesuPreviewDlg::kTabCount; ++tab) {
    page[tab] = preview_->GetPage(tab)->GetSafeHwnd();
    watched.Watch(page[tab]);
  }
  struct Change {
    int to;
    std::vector<std::pair<int, bool>> seen;  // page, shown
  };
  // From the 2D tab.
  const Change changes[] = {
      {0, {{0, true}, {1, false}}},
      {3, {{0, false}, {3, true}}},
      {2, {{2, true}, {3, false}}},
      {1, {{1, true}, {2, false}}},
  };
  for (const Change& change : changes) {
    WatchedWindows::Shows().clear();
    preview_->SelectTab(change.to, FALSE);
    std::vector<std::pair<int, bool>> seen;
    for (const auto& [hwnd, shown] : WatchedWindows::Shows())
      seen.emplace_back(static_cast<int>(std::find(page, page + CKesuPreviewDlg::kTabCount, hwnd) - page), shown);
    EXPECT_EQ(change.seen, seen) << change.to;
  }
}

TEST_F(PreviewTest, AControlThatFailsInAnEventCostsOneLogLineAndThePageStaysUsable) {
  OpenExample("G1");
  main_->SelectTab(5, &main_->m_Tab);
  const POINT wall = PixelOf(Graph2D(), 1);
  ASSERT_GE(wall.x, 0);
  struct Case {
    const char* what;
    HWND broken;
    std::function<void()> event;
  };
  const Case cases[] = {
      {"a click on the sketch", Graph2D(), [&] { KesuClick(Graph2D(), wall.x, wall.y); }},
      {"a 2D menu command", Graph2D(), [&] { KesuFireEvent(Graph2D(), 7, {KesuVariant::Long(90)}); }},
      {"keeping the 3D view", Graph3D(), [&] { KesuFireEvent(Graph3D(), 1, {KesuVariant::Long(10)}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WatchedWindows watched;
    watched.Watch(c.broken);
    WatchedWindows::Refuse() = true;
    logged_.clear();
    c.event();
    ASSERT_EQ(1u, logged_.size());
    EXPECT_NE(std::string::npos, logged_[0].find("the control is broken")) << logged_[0];
  }
  // The control works again: the click jumps to the wall's height.
  main_->SelectTab(5, &main_->m_Tab);
  const POINT again = PixelOf(Graph2D(), 1);
  KesuClick(Graph2D(), again.x, again.y);
  EXPECT_EQ(2, MainTab());
}


TEST_F(PreviewTest, ThePreviewIsWiredAfterItIsMadeAndDrawsOnlyOnceItHasAPosition) {
  main_ = static_cast<CKesuDlg*>(g_KesuDialogActions.createInputDlg(&host_));
  ASSERT_NE(nullptr, main_);
  preview_ = static_cast<CKesuPreviewDlg*>(g_KesuDialogActions.createPreviewDlg(&host_, main_));
  ASSERT_NE(nullptr, preview_);
  EXPECT_EQ(preview_, Data().GetPreviewDlg());
  EXPECT_EQ(preview_->GetGraph2D(), Data().m_pGraph2D);
  EXPECT_EQ(preview_->GetGraph3D(), Data().m_pGraph3D);
  EXPECT_EQ(preview_->GetGraphResult(), Data().m_pGraphResult);
  EXPECT_EQ(0, preview_->GetCurrentTab());
  EXPECT_TRUE(Visible(*preview_->GetPage(0)));
  // While the preview was made the data did not know it: nothing was drawn.
  EXPECT_TRUE(vistrel2d::Items(Graph2D()).empty());
  const vistrel3d::Scene* scene = Vistrel3DShownScene(Graph3D());
  EXPECT_TRUE(scene == nullptr || scene->empty());
  // The host's "SetData" shows the position on the 2D tab.
  g_KesuDialogActions.setData(main_, Example("G1"));
  EXPECT_EQ(1, preview_->GetCurrentTab());
  EXPECT_FALSE(vistrel2d::Items(Graph2D()).empty());
}

}  // namespace

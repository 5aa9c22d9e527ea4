// The sketch refresh for every case, the click on a dimension, the context
// menu handled as the preview page handles it, and the sketch export.
#include <sys/stat.h>

#include <filesystem>

#include "DlgBase.h"
#include "SketchExport.h"
#include "WallSketchFixture.h"
#include "kesutest/TempTree.h"
#include "winctrlhost.h"

namespace {

// The preview's current tab, as the tests set it.
int g_tab = 0;

// Counts what the refresh draws.
class CountingData : public CKesuData {
 public:
  void Draw2DSketch(int option) override {
    calls.push_back("2D " + std::to_string(option));
    CKesuData::Draw2DSketch(option);
  }
  void Draw3DSketch(int option) override {
    calls.push_back("3D " + std::to_string(option));
    CKesuData::Draw3DSketch(option);
  }
  void DrawGabion2DSketch(int option) override {
    calls.push_back("gabion 2D " + std::to_string(option));
    CKesuData::DrawGabion2DSketch(option);
  }
  void DrawGabion3DSketch(int option) override {
    calls.push_back("gabion 3D " + std::to_string(option));
    CKesuData::DrawGabion3DSketch(option);
  }
  std::vector<std::string> calls;
};

bool Invalidated(CWnd& w) { return ::GetUpdateRect(w.m_hWnd, nullptr, FALSE) != FALSE; }

TEST_F(WallSketchTest, TheRefreshDrawsTheViewOfTheTabShownAndRepaintsEveryGraph) {
  CountingData data;
  kesutest::MakeExample(data, "G1");
  Attach(data);
  CKesuData::s_pfnGetPreviewTab = [](CKesuPreviewDlg*) { return g_tab; };
  alignas(8) char preview = 0;

  // Without a preview nothing is drawn or repainted.
  for (CWnd* w : {static_cast<CWnd*>(&v2_), static_cast<CWnd*>(&v3_), static_cast<CWnd*>(&vr_)})
    ::ValidateRect(w->m_hWnd, nullptr);
  data.RefreshSketches(0);
  EXPECT_TRUE(data.calls.empty());
  EXPECT_FALSE(Invalidated(v2_));

  data.SetPreviewDlg(reinterpret_cast<CKesuPreviewDlg*>(&preview));
  struct Case {
    const char* variant;
    int tab;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"G1", 0, {"3D 7"}},        {"g2", 1, {"2D 7"}},        {"G1", 2, {}}, {"G1", 3, {}},
      {"G3", 0, {"gabion 3D 7"}}, {"g3", 1, {"gabion 2D 7"}}, {"XX", 1, {}}, {"G1", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " tab " + std::to_string(c.tab));
    data.m_strModuleName = c.variant;
    g_tab = c.tab;
    data.calls.clear();
    for (CWnd* w : {static_cast<CWnd*>(&v2_), static_cast<CWnd*>(&v3_), static_cast<CWnd*>(&vr_)})
      ::ValidateRect(w->m_hWnd, nullptr);
    data.RefreshSketches(7);
    EXPECT_EQ(data.calls, c.calls);
    EXPECT_TRUE(Invalidated(v2_));
    EXPECT_TRUE(Invalidated(v3_));
    EXPECT_TRUE(Invalidated(vr_));
  }

  // The graphs are repainted only when the 2D graph is set; without the 3D
  // graph the other two still are.
  data.m_pGraph2D = nullptr;
  ::ValidateRect(v3_.m_hWnd, nullptr);
  ::ValidateRect(vr_.m_hWnd, nullptr);
  data.RefreshSketches(0);
  EXPECT_FALSE(Invalidated(v3_));
  EXPECT_FALSE(Invalidated(vr_));
  data.m_pGraph2D = &v2_;
  data.m_pGraph3D = nullptr;
  data.RefreshSketches(0);
  EXPECT_TRUE(Invalidated(v2_));
  EXPECT_TRUE(Invalidated(vr_));
  data.SetPreviewDlg(nullptr);
  ExpectCleanCalls();
}

TEST_F(WallSketchTest, ARaisingControlAbortsTheSketchWithOneLogLine) {
  AllOptionsOn(data_);
  // A wrapper without a control window: every call raises.
  CVistrel2D detached;
  CVistrel3D detached3D;
  data_.m_pGraph2D = &detached;
  data_.m_pGraph3D = &detached3D;
  logged_.clear();
  EXPECT_NO_THROW(data_.Draw2DSketch(0));
  EXPECT_NO_THROW(data_.Draw3DSketch(0));
  ASSERT_EQ(logged_.size(), 2u);
  EXPECT_NE(logged_[0].find("2D sketch aborted"), std::string::npos) << logged_[0];
  EXPECT_NE(logged_[1].find("3D sketch aborted"), std::string::npos) << logged_[1];
  // The refresh catches too.
  alignas(8) char preview = 0;
  data_.SetPreviewDlg(reinterpret_cast<CKesuPreviewDlg*>(&preview));
  CKesuData::s_pfnGetPreviewTab = [](CKesuPreviewDlg*) { return 1; };
  EXPECT_NO_THROW(data_.RefreshSketches(0));
  data_.SetPreviewDlg(nullptr);
}

// The preview's 2D page as far as the sketch needs it: a click highlights
// the item, a menu command toggles the option and redraws.
class PreviewPage : public CWnd {
 public:
  CKesuData* data = nullptr;
  CVistrel2D* graph = nullptr;
  std::vector<long> clicks;
  std::vector<long> commands;

 protected:
  void OnItemClick(long id, double, double, BOOL, BOOL) {
    clicks.push_back(id);
    data->HighlightSketchItem(graph, static_cast<int>(id), FALSE, 0xC04040);
  }
  void OnMenuCommand(long id) {
    commands.push_back(id);
    if (CDlgBase::ToggleViewOption(static_cast<int>(id), &data->steu)) data->Draw2DSketch(0);
  }
  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(PreviewPage, CWnd)
  ON_EVENT(PreviewPage, 21399, 3, PreviewPage::OnItemClick, VTS_I4 VTS_R8 VTS_R8 VTS_BOOL VTS_BOOL)
  ON_EVENT(PreviewPage, 21399, 7, PreviewPage::OnMenuCommand, VTS_I4)
END_EVENTSINK_MAP()

// The client point in the middle of an item's dimension line.
POINT MiddleOf(HWND control, const vistrel2d::Item& item) {
  double px = 0, py = 0;
  vistrel2d::WorldToClient(control, (item.args[0] + item.args[2]) / 2, (item.args[1] + item.args[3]) / 2, &px, &py);
  return POINT{static_cast<LONG>(std::lround(px)), static_cast<LONG>(std::lround(py))};
}

TEST_F(WallSketchTest, ClickingADimensionMarksItAndTheMenuSwitchesTheDimensionsOff) {
  PreviewPage page;
  ASSERT_TRUE(page.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr));
  CVistrel2D graph;
  ASSERT_TRUE(graph.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &page, 21399));
  page.data = &data_;
  page.graph = &graph;
  data_.m_pGraph2D = &graph;
  AllOptionsOn(data_);
  data_.Draw2DSketch(0);
  const HWND h = graph.m_hWnd;

  // Every dimension of the wall, clicked at its place.
  std::set<int> clicked;
  for (const vistrel2d::Item& item : vistrel2d::Items(h)) {
    if (item.kind != vistrel2d::Kind::Dimension || item.id == 0 || clicked.count(item.id)) continue;
    const POINT at = MiddleOf(h, item);
    if (vistrel2d::HitTest(h, at.x, at.y) != item.id) continue;  // covered by a later item
    page.clicks.clear();
    KesuClick(h, at.x, at.y);
    ASSERT_EQ(page.clicks.size(), 1u) << item.id;
    EXPECT_EQ(page.clicks[0], item.id);
    for (const vistrel2d::Item& marked : vistrel2d::Items(h)) {
      if (marked.id == item.id) {
        EXPECT_EQ(marked.pen.colour, 0x4040C0) << item.id;
      }
    }
    clicked.insert(item.id);
  }
  for (int id : {1, 2, 3, 4, 5, 6, 8, 11}) EXPECT_TRUE(clicked.count(id)) << id;
  KesuRenderWindowToPng(h, kesutest::PicturePath("wallsketch_G1_2d_highlight.png").c_str());

  // The right click opens the wall's menu; "Bemaßung zeichnen" is chosen.
  int shown = 0;
  KesuSetMenuHook([&](const KesuMenuChoice& c) -> UINT {
    ++shown;
    return KesuFindMenuPath(c.menu, "Bemaßung zeichnen");
  });
  KesuRightClick(h, 5, 5);
  KesuSetMenuHook(nullptr);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(page.commands, std::vector<long>{30});
  EXPECT_FALSE(data_.steu.bemassung2d);
  int dimensions = 0;
  for (const vistrel2d::Item& item : vistrel2d::Items(h))
    if (item.kind == vistrel2d::Kind::Dimension && item.id != 0) ++dimensions;
  EXPECT_EQ(dimensions, 0);
  bool listed = false;
  for (const auto& entry : vistrel2d::Menu(h)) {
    if (entry.command == 30) {
      listed = true;
      EXPECT_FALSE(entry.checked);
    }
  }
  EXPECT_TRUE(listed);
  graph.DestroyWindow();
  page.DestroyWindow();
}

TEST_F(WallSketchTest, TheExportWritesBothPicturesBesideThePositionOrNothing) {
  // Installed by the sketch library itself.
  EXPECT_EQ(CBaseData::s_pfnSaveMetafile, &SaveSketchMetafile);
  EXPECT_EQ(CBaseData::s_pfnSaveBitmap, &SaveSketchBitmap);
  kesutest::TempTree tree;
  AllOptionsOn(data_);
  struct Case {
    const char* folder;
    bool writable;
  };
  // The process runs in a folder of its own, which no picture reaches.
  tree.Dir("current");
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(tree.Path("current"));
  for (const Case& c : {Case{"ok", true}, Case{"readonly", false}}) {
    SCOPED_TRACE(c.folder);
    tree.Dir(c.folder);
    const std::string position = tree.Path(std::string(c.folder) + "/Wand.csx");
    const int doc = VAVIR_CreateDoc(position.c_str());
    data_.m_hDoc = doc;
    if (!c.writable) ::chmod(tree.Path(c.folder).c_str(), 0555);
    CString name;
    EXPECT_NO_THROW(data_.Export2DSketch(name, &v2_, 1));
    const std::string emf = tree.Path(std::string(c.folder) + "/Wand2D.emf");
    const std::string bmp = tree.Path(std::string(c.folder) + "/Wand3D.bmp");
    const bool writable = c.writable || ::access(tree.Path(c.folder).c_str(), W_OK) == 0;  // root writes anyway
    // The position keeps the bare name.
    EXPECT_STREQ(name, writable ? "Wand2D.emf" : "");
    EXPECT_NO_THROW(data_.Export3DSketch(name, &v3_, 1));
    EXPECT_STREQ(name, writable ? "Wand3D.bmp" : "");
    EXPECT_EQ(std::filesystem::exists(emf), writable);
    EXPECT_EQ(std::filesystem::exists(bmp), writable);
    ::chmod(tree.Path(c.folder).c_str(), 0755);
    VAVIR_CloseDoc(doc);
    data_.m_hDoc = 0;
  }
  std::filesystem::current_path(home);
  EXPECT_TRUE(std::filesystem::is_empty(tree.Path("current")));
}

}  // namespace

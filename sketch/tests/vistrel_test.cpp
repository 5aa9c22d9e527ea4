// The drawing-control wrappers reach the real controls by dispatch id with
// the argument types and values the caller gave, the further methods raise,
// and the export helpers turn a failed save into FALSE.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "SketchExport.h"
#include "Vistrel.h"
#include "kesutest/TempTree.h"
#include "vistrel2d.h"
#include "vistrel3d.h"
#include "winctrlhost.h"
#include "winhost.h"

namespace {

// Each test gets a hidden-from-nothing popup host carrying one real 2D and one real 3D control,
// driven through their wrappers. A wrapper call travels to the control, which appends it to its
// own call log, and Last2D and Last3D hand back the newest entry for comparison. Messages written
// to the window log are collected separately in logged_, which the export test reads. Set-up and
// tear-down reset the shared window system, so windows and logs do not carry over between tests.
class VistrelWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KesuResetWindowSystem();
    // The sink captures this, so it must be taken out again before the fixture object dies; the
    // previous one is kept for that.
    previousLog_ = KesuSetWindowLogSink([this](const std::string& line) { logged_.push_back(line); });
    ASSERT_TRUE(host_.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(v2_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &host_, 21345));
    ASSERT_TRUE(v3_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(200, 0, 400, 150), &host_, 13375));
  }
  void TearDown() override {
    // The controls are children of the host and go first, while their parent still exists.
    v2_.DestroyWindow();
    v3_.DestroyWindow();
    host_.DestroyWindow();
    // Put back only after the windows are gone, so messages logged while they are destroyed still
    // reach logged_.
    KesuSetWindowLogSink(std::move(previousLog_));
    KesuResetWindowSystem();
  }
  std::string Last2D() const {
    // An empty log gives an empty string, so a call that never arrived fails as a text mismatch
    // instead of reading past the end.
    auto log = vistrel2d::CallLog(v2_.m_hWnd);
    return log.empty() ? std::string() : log.back().Text();
  }
  std::string Last3D() const {
    auto log = Vistrel3DCallLog(v3_.m_hWnd);
    return log.empty() ? std::string() : log.back();
  }

  CWnd host_;
  CVistrel2D v2_;
  CVistrel3D v3_;
  std::vector<std::string> logged_;
  KesuWindowLogSink previousLog_;
};

TEST_F(VistrelWrapperTest, EveryMethodOfThe2DWrapperReachesTheControlWithItsValues) {
  // These arrays are captured by reference in the cases below and must stay alive until the loop
  // has run them.
  double xs[3] = {0, 1, 0}, ys[3] = {0, 0, 1};
  double e[4] = {};
  struct Case {
    std::function<void(CVistrel2D&)> call;
    const char* logged;
  };
  // The cases run in order on one control, so the drawing calls come before GetExtents, which
  // needs something to measure. The expected text also pins the argument types: flags appear as 1
  // or 0, colours in decimal, arrays in brackets.
  const Case cases[] = {
      {[](CVistrel2D& v) { v.Clear(); }, "Clear()"},
      {[](CVistrel2D& v) { v.SetViewMode(TRUE); }, "SetViewMode(1)"},
      {[](CVistrel2D& v) { v.DrawLine(0, 0.5, 10, -5); }, "DrawLine(0, 0.5, 10, -5)"},
      {[&](CVistrel2D& v) { v.DrawPolygon(3, xs, ys); }, "DrawPolygon(3, [0 1 0], [0 0 1])"},
      {[](CVistrel2D& v) { v.DrawRectangle(1, 2, 3, 4); }, "DrawRectangle(1, 2, 3, 4)"},
      {[](CVistrel2D& v) { v.DrawText(1, 2, 90, 0.3, "Wand"); }, "DrawText(1, 2, 90, 0.3, \"Wand\")"},
      {[](CVistrel2D& v) { v.DrawTextInRect(0, 0, 4, 1, 180, 0.2, "x"); },
       "DrawTextInRect(0, 0, 4, 1, 180, 0.2, \"x\")"},
      {[](CVistrel2D& v) { v.DrawDimension(0, 0, 3, 0, 0, -0.0001, 0.3, 0.15, "3,00", 2, FALSE, 1); },
       "DrawDimension(0, 0, 3, 0, 0, -0.0001, 0.3, 0.15, \"3,00\", 2, 0, 1)"},
      {[](CVistrel2D& v) { v.Refresh(); }, "Refresh()"},
      {[](CVistrel2D& v) { v.MoveControl(0, 0, 180, 120); }, "MoveControl(0, 0, 180, 120)"},
      {[](CVistrel2D& v) { v.SetEditMode(TRUE); }, "SetEditMode(1)"},
      {[](CVistrel2D& v) { v.SetItemId(17, 2); }, "SetItemId(17, 2)"},
      {[](CVistrel2D& v) { v.DrawPointLoad(1, 2, 0, -0.5f, 2, ""); }, "DrawPointLoad(1, 2, 0, -0.5, 2, \"\")"},
      {[](CVistrel2D& v) { v.DrawLineLoad(0, 0, 4, 0, 0, -0.25f, 1, 2, "a", "b"); },
       "DrawLineLoad(0, 0, 4, 0, 0, -0.25, 1, 2, \"a\", \"b\")"},
      {[](CVistrel2D& v) { v.DrawArc(0, 0, 1, 0, 0, 1); }, "DrawArc(0, 0, 1, 0, 0, 1)"},
      {[](CVistrel2D& v) { v.DrawCircle(5, 5, 0.0001); }, "DrawCircle(5, 5, 0.0001)"},
      {[](CVistrel2D& v) { v.SetTitle("Schnitt", 36, 16); }, "SetTitle(\"Schnitt\", 36, 16)"},
      {[](CVistrel2D& v) { v.GetTextWidth(0.5, "ab"); }, "GetTextWidth(0.5, \"ab\")"},
      {[](CVistrel2D& v) { v.SetZoomWindow(0, 0, 0, 0); }, "SetZoomWindow(0, 0, 0, 0)"},
      {[](CVistrel2D& v) { v.SetPen(0xC04040, 1, 3, TRUE); }, "SetPen(12599360, 1, 3, 1)"},
      {[](CVistrel2D& v) { v.SetItemStyle(17, 0x4040C0, 1, 0); }, "SetItemStyle(17, 4210880, 1, 0)"},
      {[](CVistrel2D& v) { v.DrawSymbol(1, 2, 3, 4, -1.0, 0, 0, TRUE); }, "DrawSymbol(1, 2, 3, 4, -1, 0, 0, 1)"},
      {[&](CVistrel2D& v) { v.GetExtents(&e[0], &e[1], &e[2], &e[3]); }, nullptr},
      {[](CVistrel2D& v) { v.AddMenuItem("-------", 2048, FALSE, FALSE); }, "AddMenuItem(\"-------\", 2048, 0, 0)"},
      {[](CVistrel2D& v) { v.ZoomExtents(); }, "ZoomExtents()"},
  };
  for (const Case& c : cases) {
    c.call(v2_);
    // A null text marks the call whose logged values are computed by the control; it is checked
    // after the loop instead.
    if (c.logged) {
      EXPECT_EQ(Last2D(), c.logged);
    }
  }
  // GetExtents is found by position: it is followed by AddMenuItem and ZoomExtents, so it sits
  // third from the end. A case added after it would shift that index.
  auto log = vistrel2d::CallLog(v2_.m_hWnd);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3].Text().rfind("GetExtents([", 0), 0u) << "the filled values are logged";
  // The control wrote through the caller's pointers; equal values would mean that the array kept
  // its zeros.
  EXPECT_GT(e[2], e[0]);
  EXPECT_GT(v2_.GetTextWidth(1, "Wand"), 0);
  // Calls with an unknown id or wrong argument types would be counted here.
  EXPECT_EQ(vistrel2d::RefusedCount(v2_.m_hWnd), 0);
  EXPECT_EQ(v2_.GetDlgCtrlID(), 21345);
}

TEST_F(VistrelWrapperTest, EveryMethodOfThe3DWrapperReachesTheControlByIdAndType) {
  float p[3] = {0, 0, 0}, q[3] = {1, 0, 0}, r[3] = {0, 1, 0}, s[3] = {0, 0, 1};
  float ring[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  float poly[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  float values[2] = {1, 2};
  using Call = std::function<void(CVistrel3D&)>;
  // Only the start of each logged line is compared, so these cases prove which method was reached,
  // not each value. Triangulate has to come before GetTriangles, which copies out the result of
  // that call.
  const std::pair<Call, const char*> cases[] = {
      {[&](CVistrel3D& v) { v.SetStyle(0x808080, TRUE, "Arial", 16, 0.3f); }, "SetStyle("},
      {[&](CVistrel3D& v) { v.DrawPolyline(2, poly); }, "DrawPolyline("},
      {[&](CVistrel3D& v) { v.DrawPolygonPtr(3, poly, TRUE); }, "DrawPolygonPtr("},
      {[&](CVistrel3D& v) { EXPECT_NE(v.AddContour(4, ring), 0); }, "AddContour("},
      {[&](CVistrel3D& v) { v.ExtrudeContour(p, q, 1, 1, 0); }, "ExtrudeContour("},
      {[&](CVistrel3D& v) { v.MoveControl(200, 0, 200, 150); }, "MoveControl("},
      {[&](CVistrel3D& v) { v.SetCoordinateSystem(p, q, r, s, TRUE); }, "SetCoordinateSystem("},
      {[&](CVistrel3D& v) { v.SetBackgroundColor(0xFFFFFF); }, "SetBackgroundColor("},
      {[&](CVistrel3D& v) { v.DrawPointLoad(p, s, 1, 1, ""); }, "DrawPointLoad("},
      {[&](CVistrel3D& v) { v.DrawLineLoad(p, q, s, 0.2f, 1, 2, 2, "", ""); }, "DrawLineLoad("},
      {[&](CVistrel3D& v) { v.DrawPolylineLoad(2, poly, s, 0.2f, values, ""); }, "DrawPolylineLoad("},
      {[&](CVistrel3D& v) { v.DrawText(p, "A"); }, "DrawText("},
      {[&](CVistrel3D& v) { v.DrawDimension(p, q, r, q, "1"); }, "DrawDimension("},
      {[&](CVistrel3D& v) { v.DrawSymbol(p, q, r, 0.5f, TRUE); }, "DrawSymbol("},
      {[&](CVistrel3D& v) { v.SetDisplayFlags(0, 1, 1); }, "SetDisplayFlags("},
      {[&](CVistrel3D& v) { v.AddMenuItem("Perspektive merken", 10, TRUE, FALSE); }, "AddMenuItem("},
      {[&](CVistrel3D& v) { v.SetAxisLabels(TRUE, "X", "-Y", "Z"); }, "SetAxisLabels("},
      {[&](CVistrel3D& v) { EXPECT_EQ(v.Triangulate(3, poly), 9); }, "Triangulate("},
      {[&](CVistrel3D& v) {
         // One triangle takes 3 corners x 3 coordinates = 9 floats, the count Triangulate
         // returned. Index 3 is the x of the second corner, 1 in the input.
         float out[9] = {};
         v.GetTriangles(out);
         EXPECT_EQ(out[3], 1.0f);
       },
       "GetTriangles("},
      {[&](CVistrel3D& v) { v.Refresh(); }, "Refresh("},
  };
  for (const auto& [call, logged] : cases) {
    call(v3_);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(Last3D().rfind(logged, 0), 0u) << Last3D();
  }
  // The view state read out and set back.
  long n = v3_.GetPerspectiveSize();
  // The size becomes the buffer length below, so a zero or negative answer has to stop the test
  // here.
  ASSERT_GT(n, 0);
  std::vector<float> view(static_cast<size_t>(n));
  v3_.GetPerspective(view.data());
  v3_.SetPerspective(view.data());
  EXPECT_EQ(Last3D().rfind("SetPerspective(", 0), 0u);
  EXPECT_EQ(Vistrel3DRefusedCount(v3_.m_hWnd), 0);
}

TEST_F(VistrelWrapperTest, TheFurtherMethodsAndTheAboutBoxRaise) {
  // Answers true only for a dispatch exception. Any other exception passes through and fails the
  // test, and a call that returns normally gives false.
  auto raises = [](const std::function<void()>& call) {
    try {
      call();
    } catch (COleDispatchException* e) {
      e->Delete();
      return true;
    }
    return false;
  };
  double d[2] = {0, 0};
  long l[2] = {0, 0};
  float f[3] = {0, 0, 0};
  EXPECT_TRUE(raises([&] { v2_.Invoke26(TRUE); }));
  EXPECT_TRUE(raises([&] { v2_.Invoke50(1, 2, d, d); }));
  EXPECT_TRUE(raises([&] { v2_.Invoke48(1, l); }));
  EXPECT_TRUE(raises([&] { v2_.AboutBox(); }));
  EXPECT_TRUE(raises([&] { v3_.Invoke9(f, "x"); }));
  EXPECT_TRUE(raises([&] { v3_.Invoke45(1); }));
  EXPECT_TRUE(raises([&] { v3_.AboutBox(); }));
  // An unattached wrapper raises too: the callers check for null, not for
  // a window.
  CVistrel2D loose;
  // Create was never called on this one, so it has no control behind it.
  EXPECT_TRUE(raises([&] { loose.Clear(); }));
}

TEST_F(VistrelWrapperTest, DynamicCreationMakesEmptyWrappers) {
  // CreateObject builds the wrapper from its runtime class alone, on the heap and without a
  // window; the caller owns it and deletes it.
  CObject* made = RUNTIME_CLASS(CVistrel2D)->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_EQ(CVistrel2D::_GetBaseClass(), RUNTIME_CLASS(CWnd));
  EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CVistrel2D");
  delete made;
  made = RUNTIME_CLASS(CVistrel3D)->CreateObject();
  EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CVistrel3D");
  delete made;
}

TEST_F(VistrelWrapperTest, TheExportHelpersWritePicturesOrAnswerFalse) {
  kesutest::TempTree tree;
  v2_.DrawLine(0, 0, 1, 1);
  v2_.ZoomExtents();
  // The temporary vector lives until the end of the full statement, so its data stays valid during
  // the call.
  v3_.DrawPolyline(2, std::vector<float>{0, 0, 0, 1, 1, 1}.data());
  v3_.Refresh();
  struct Case {
    const char* what;
    std::function<BOOL(const std::string&)> save;
    std::string path;
    BOOL ok;
    const char* magic;
  };
  // The failing paths lie in a folder that was never created. The expected first bytes are those
  // of the format: an enhanced metafile opens with record type 1 stored low byte first, a bitmap
  // with BM.
  const Case cases[] = {
      {"metafile", [&](const std::string& p) { return SaveSketchMetafile(&v2_, p.c_str()); }, tree.Path("Pos 12D.emf"),
       TRUE, "\x01\0\0\0"},
      {"bitmap", [&](const std::string& p) { return SaveSketchBitmap(&v3_, p.c_str()); }, tree.Path("Pos 13D.bmp"),
       TRUE, "BM"},
      {"metafile, no folder", [&](const std::string& p) { return SaveSketchMetafile(&v2_, p.c_str()); },
       tree.Path("fehlt/Pos 12D.emf"), FALSE, nullptr},
      {"bitmap, no folder", [&](const std::string& p) { return SaveSketchBitmap(&v3_, p.c_str()); },
       tree.Path("fehlt/Pos 13D.bmp"), FALSE, nullptr},
      {"no control", [](const std::string& p) { return SaveSketchMetafile(nullptr, p.c_str()); },
       tree.Path("x2D.emf"), FALSE, nullptr},
  };
  for (const Case& c : cases) {
    // Emptied for each case so that the count of export messages below belongs to this save alone.
    logged_.clear();
    EXPECT_EQ(c.save(c.path), c.ok) << c.what;
    // Checked for failures too: a save that answers FALSE must leave no file behind.
    EXPECT_EQ(std::filesystem::exists(c.path), c.ok == TRUE) << c.what;
    if (c.magic) {
      std::ifstream in(c.path, std::ios::binary);
      std::string head(2, '\0');
      in.read(head.data(), static_cast<std::streamsize>(head.size()));
      // The length 2 is given explicitly because the metafile's second byte is zero, which would
      // otherwise end the string.
      EXPECT_EQ(head.substr(0, 2), std::string(c.magic, 2)) << c.what;
    }
    // A failed save on a real control must report itself exactly once and name the path. For the
    // null control only the FALSE answer and the absent file are checked.
    if (!c.ok && std::string(c.what) != "no control") {
      std::vector<std::string> lines;
      for (const auto& l : logged_) {
        // Other window messages may arrive in the same sink, so only the export's own lines are
        // counted.
        if (l.find("sketch export") != std::string::npos) lines.push_back(l);
      }
      ASSERT_EQ(lines.size(), 1u) << c.what;
      EXPECT_NE(lines[0].find(c.path), std::string::npos) << lines[0];
    }
  }
}

}  // namespace

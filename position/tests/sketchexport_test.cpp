// The position's sketch export writes real pictures through the drawing
// controls once the export helpers sit in its seams, as the module's start-up
// puts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BaseData.h"
#include "PositionTestTree.h"
#include "SketchExport.h"
#include "VAVIR.h"
#include "Vistrel.h"
#include "winhost.h"

namespace {

// Position data that draws one line into each preview.
class SketchData : public CBaseData {
 public:
  bool CheckInput(CStringArray&, int) override { return true; }
  void Draw2DSketch(int) override {
    v2->DrawLine(0, 0, 4, 2);
    v2->ZoomExtents();
  }
  void Draw3DSketch(int) override {
    std::vector<float> line{0, 0, 0, 1, 1, 1};
    v3->DrawPolyline(2, line.data());
    v3->Refresh();
  }
  CVistrel2D* v2 = nullptr;
  CVistrel3D* v3 = nullptr;
};

class SketchExportTest : public testing::Test {
 protected:
  void SetUp() override {
    KesuResetWindowSystem();
    savedMetafile_ = CBaseData::s_pfnSaveMetafile;
    savedBitmap_ = CBaseData::s_pfnSaveBitmap;
    CBaseData::s_pfnSaveMetafile = &SaveSketchMetafile;
    CBaseData::s_pfnSaveBitmap = &SaveSketchBitmap;
    ASSERT_TRUE(host_.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr));
    ASSERT_TRUE(v2_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &host_, 21345));
    ASSERT_TRUE(v3_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(200, 0, 400, 200), &host_, 13375));
    data_.v2 = &v2_;
    data_.v3 = &v3_;
  }
  void TearDown() override {
    v2_.DestroyWindow();
    v3_.DestroyWindow();
    host_.DestroyWindow();
    CBaseData::s_pfnSaveMetafile = savedMetafile_;
    CBaseData::s_pfnSaveBitmap = savedBitmap_;
    KesuResetWindowSystem();
  }

  postest::TempTree tree_;
  CWnd host_;
  CVistrel2D v2_;
  CVistrel3D v3_;
  SketchData data_;
  BOOL (*savedMetafile_)(CVistrel2D*, LPCSTR) = nullptr;
  BOOL (*savedBitmap_)(CVistrel3D*, LPCSTR) = nullptr;
};

std::string Head(const std::string& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string head(n, '\0');
  in.read(head.data(), static_cast<std::streamsize>(n));
  return head;
}

TEST_F(SketchExportTest, PicturesAreWrittenBesideThePositionOrNotNamed) {
  // The pictures take the file's name up to its first dot; the position
  // names them without folder.
  struct Case {
    const char* position;
    bool written;
    const char* pictures;
    const char* name;
  };
  const Case cases[] = {{"Pos 1.csx", true, "Pos 1", "Pos 1"},
                        {"fehlt/Pos 1.csx", false, "fehlt/Pos 1", ""},
                        {"Mauer.Abschnitt 2.csx", true, "Mauer", "Mauer"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const int doc = VAVIR_CreateDoc(tree_.Path(c.position).c_str());
    data_.m_hDoc = doc;
    const std::string emf = tree_.Path((std::string(c.pictures) + "2D.emf").c_str());
    const std::string bmp = tree_.Path((std::string(c.pictures) + "3D.bmp").c_str());
    CString name("alt");
    const std::string named = c.name;
    EXPECT_STREQ(data_.Export2DSketch(name, &v2_, 1), c.written ? (named + "2D.emf").c_str() : "");
    EXPECT_STREQ(name, c.written ? (named + "2D.emf").c_str() : "");
    EXPECT_STREQ(data_.Export3DSketch(name, &v3_, 1), c.written ? (named + "3D.bmp").c_str() : "");
    EXPECT_EQ(std::filesystem::exists(emf), c.written);
    EXPECT_EQ(std::filesystem::exists(bmp), c.written);
    if (c.written) {
      EXPECT_EQ(Head(emf, 4), std::string("\x01\0\0\0", 4));
      EXPECT_EQ(Head(bmp, 2), "BM");
      EXPECT_GT(std::filesystem::file_size(bmp), 54u);
    }
    // Switched off: nothing named even with controls.
    EXPECT_STREQ(data_.Export2DSketch(name, &v2_, 0), "");
    VAVIR_CloseDoc(doc);
  }
}

}  // namespace

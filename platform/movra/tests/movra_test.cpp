// Sections drawn by the drawing library: one sheet with the first profile of
// every folder of the standard database, for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BexaReg.h"
#include "Movra.h"
#include "handletable.h"
#include "kesugdi.h"
#include "wingdi.h"
#include "kesutest/Pictures.h"

namespace {

using kesutest::PicturePath;

// A white memory context of w x h pixels, entered in the handle table.
struct Canvas {
  Canvas(int w, int h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    id = CHandleTable::Add(dc);
  }
  ~Canvas() {
    CHandleTable::Remove(id);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  int id;
};

TEST(SectionDrawing, FirstProfileOfEveryFolderOnOneSheet) {
  const int db = BEXA_DB_Open((std::string(KESU_DATA_DIR) + "/profil.bxw").c_str(), 0);
  ASSERT_GT(db, 0);
  std::vector<std::string> folders;
  char name[36];
  for (int r = BEXA_DB_GetFirstFolderMember(db, "", name); r != -1; r = BEXA_DB_GetNextFolderMember(db, name))
    folders.push_back(name);
  const int columns = 6, cell = 220;
  const int rows = static_cast<int>((folders.size() + columns - 1) / columns);
  Canvas canvas(columns * cell, rows * cell);
  const int section = BEXA_PRO_Create();
  for (size_t i = 0; i < folders.size(); ++i) {
    ASSERT_EQ(BEXA_DB_GetFirstFolderMember(db, ("\\" + folders[i]).c_str(), name), 0);
    ASSERT_EQ(BEXA_DB_GetProject(db, ("\\" + folders[i] + "\\" + name).c_str(), section), 0);
    const int x = static_cast<int>(i % columns) * cell, y = static_cast<int>(i / columns) * cell;
    const int saved = SaveDC(canvas.dc);
    IntersectClipRect(canvas.dc, x, y + 18, x + cell, y + cell);
    EXPECT_EQ(Movra_DrawSection(section, canvas.id, 0), 0) << name;
    RestoreDC(canvas.dc, saved);
    const std::string label = folders[i] + ": " + name;
    SetTextAlign(canvas.dc, TA_LEFT | TA_TOP);
    TextOutA(canvas.dc, x + 4, y + 2, label.c_str(), static_cast<int>(label.size()));
  }
  // An unknown target or section draws nothing.
  EXPECT_EQ(Movra_DrawSection(section, canvas.id + 100000, 0), -1);
  BEXA_PRO_Delete(section);
  EXPECT_EQ(Movra_DrawSection(section, canvas.id, 0), -1);
  EXPECT_TRUE(KesuSaveDCPng(canvas.dc, PicturePath("profile_library_sections.png").c_str()));
  BEXA_DB_Close(db);
}

TEST(SectionDrawing, FixedScaleAndFilledMaterial) {
  Canvas canvas(300, 300);
  const int box = BEXA_PRO_Create();
  const double dims[] = {10, 10, 1};
  ASSERT_EQ(BEXA_PRO_SetShape(box, BEXA_SHAPE_BOX, dims, 3), 0);
  ASSERT_EQ(Movra_DrawSection(box, canvas.id, 10), 0);  // 100 x 100 pixels
  // The box's wall is filled, its hole stays white; the middle of the clip
  // box holds the section's middle (shifted for the dimension lines).
  const COLORREF wall = GetPixel(canvas.dc, 170 - 45, 135 + 20);
  const COLORREF hole = GetPixel(canvas.dc, 170 - 20, 135 + 20);
  EXPECT_NE(wall, RGB(255, 255, 255));
  EXPECT_EQ(hole, RGB(255, 255, 255));
  BEXA_PRO_Delete(box);
}

}  // namespace

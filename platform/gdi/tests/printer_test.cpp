// The printer context: device capabilities, documents written as PDF files,
// page handling and the printer folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kesugdi.h"
#include "wingdi.h"

namespace {

std::string TempDir(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-" + std::to_string(getpid());
  mkdir(dir.c_str(), 0777);
  return dir;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int CountPages(const std::string& pdf) {
  int n = 0;
  for (size_t pos = 0; (pos = pdf.find("/Type /Page", pos)) != std::string::npos; pos += 11)
    if (pdf.compare(pos, 12, "/Type /Pages") != 0) ++n;
  return n;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

HDC Printer(const DEVMODEA* dm = nullptr) { return CreateDCA("WINSPOOL", KesuPrinterName(), nullptr, dm); }

TEST(Printer, CapabilitiesOfAnA4PageAt600Dpi) {
  HDC dc = Printer();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4961);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 7016);
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 210);
  EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 297);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 4961);
  EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
  DeleteDC(dc);
  DEVMODEA dm{};
  dm.dmSize = sizeof(dm);
  dm.dmFields = DM_ORIENTATION;
  dm.dmOrientation = DMORIENT_LANDSCAPE;
  dc = Printer(&dm);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 7016);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 4961);
  DeleteDC(dc);
}

TEST(Printer, DocumentWithTwoPagesBecomesAPdfFile) {
  std::string dir = TempDir("kesu-print-doc");
  std::string path = dir + "/Ausgabe.pdf";
  std::remove(path.c_str());
  HDC dc = Printer();
  DOCINFOA di{sizeof(di), "Winkelstützwand", path.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(dc, &di), 0);
  for (int page = 1; page <= 2; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    // A grid-like page: grid units mapped onto the paper.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 800, 1131, nullptr);
    SetViewportExtEx(dc, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), nullptr);
    HFONT font = CreateFontA(-10, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    char line[64];
    std::snprintf(line, sizeof(line), "Seite %d von %d", page, 2);
    TextOutA(dc, 40, 40, line, static_cast<int>(std::strlen(line)));
    RECT cell{40, 80, 400, 100};
    DrawTextA(dc, "Bodenkennwerte φ = 32,5°", -1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    Rectangle(dc, 40, 120, 760, 400);
    MoveToEx(dc, 40, 200, nullptr);
    LineTo(dc, 760, 200);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT box{60, 220, 160, 300};
    FillRect(dc, &box, red);
    DeleteObject(red);
    SelectObject(dc, old);
    DeleteObject(font);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  ASSERT_TRUE(Exists(path));
  std::string pdf = ReadFile(path);
  EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  EXPECT_NE(pdf.rfind("%%EOF"), std::string::npos);
  EXPECT_EQ(CountPages(pdf), 2);
  EXPECT_NE(pdf.find("Liberation"), std::string::npos);  // the embedded face of "Arial"
  EXPECT_EQ(KesuGetLastPrintFile(), path);
}

TEST(Printer, DrawingOutsideAPageAndWrongOrderAreRefused) {
  HDC dc = Printer();
  EXPECT_EQ(StartPage(dc), SP_ERROR);
  EXPECT_EQ(EndPage(dc), SP_ERROR);
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  // Drawing without a page is harmless.
  EXPECT_TRUE(Rectangle(dc, 0, 0, 100, 100));
  EXPECT_TRUE(TextOutA(dc, 0, 0, "x", 1));
  std::string dir = TempDir("kesu-print-order");
  std::string path = dir + "/Order.pdf";
  DOCINFOA di{sizeof(di), "Order", path.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(dc, &di), 0);
  EXPECT_EQ(StartDocA(dc, &di), SP_ERROR);  // one document at a time
  // EndDoc closes an open page.
  ASSERT_GT(StartPage(dc), 0);
  Ellipse(dc, 100, 100, 500, 300);
  EXPECT_GT(EndDoc(dc), 0);
  EXPECT_EQ(CountPages(ReadFile(path)), 1);
  DeleteDC(dc);
}

TEST(Printer, AbortDocLeavesNoFile) {
  std::string dir = TempDir("kesu-print-abort");
  std::string path = dir + "/Aborted.pdf";
  HDC dc = Printer();
  DOCINFOA di{sizeof(di), "Aborted", path.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(dc, &di), 0);
  StartPage(dc);
  Rectangle(dc, 0, 0, 100, 100);
  EXPECT_GT(AbortDoc(dc), 0);
  EXPECT_FALSE(Exists(path));
  // Deleting a context with an open document aborts it too.
  std::string path2 = dir + "/Deleted.pdf";
  DOCINFOA di2{sizeof(di2), "Deleted", path2.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(dc, &di2), 0);
  DeleteDC(dc);
  EXPECT_FALSE(Exists(path2));
}

TEST(Printer, DocumentsWithoutAFileNameGoToThePrinterFolder) {
  std::string dir = TempDir("kesu-print-folder") + "/sub folder";
  for (const char* old : {"/Position 1_2_ Wand_.pdf", "/Position 1_2_ Wand_ (2).pdf"}) std::remove((dir + old).c_str());
  KesuSetPrinterFolder(dir.c_str());
  EXPECT_EQ(KesuGetPrinterFolder(), dir);
  for (int i = 0; i < 2; ++i) {
    HDC dc = Printer();
    DOCINFOA di{sizeof(di), "Position 1/2: Wand?", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &di), 0);
    StartPage(dc);
    TextOutA(dc, 100, 100, "Text", 4);
    EndPage(dc);
    EndDoc(dc);
    DeleteDC(dc);
  }
  // Characters a file name can't hold are replaced; an earlier print stays.
  EXPECT_TRUE(Exists(dir + "/Position 1_2_ Wand_.pdf"));
  EXPECT_TRUE(Exists(dir + "/Position 1_2_ Wand_ (2).pdf"));
  EXPECT_EQ(KesuGetLastPrintFile(), dir + "/Position 1_2_ Wand_ (2).pdf");
  KesuSetPrinterFolder(nullptr);
}

}  // namespace

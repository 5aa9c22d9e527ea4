// The output library: the output file's name, what the file holds and that
// it is RTF a word processor opens, and the cases in which it writes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "KesuRtf.h"
#include "VAVIR.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Groups balance, and the text is plain 7-bit RTF.
void ExpectWellFormedRtf(const std::string& rtf) {
  ASSERT_EQ(0u, rtf.find("{\\rtf1"));
  int level = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(rtf[i]);
    ASSERT_LT(c, 0x80u) << "at " << i;
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '{') ++level;
    if (c == '}') {
      --level;
      ASSERT_GE(level, 0) << "at " << i;
      if (level == 0) {
        EXPECT_EQ(std::string::npos, rtf.find_first_not_of("\r\n", i + 1)) << "text after the document";
      }
    }
  }
  EXPECT_EQ(0, level);
}

class KesuRtfTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kesurtf-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    doc_ = VAVIR_CreateDoc("");
    const int root = VAVIR_GetRootElement(doc_);
    VAVIR_SetString(root, "progname", "KESU");
    VAVIR_SetString(root, "modulename", "G1");
    const int input = VAVIR_AddChildElement(root, "input");
    VAVIR_SetString(input, "posDesc", "Stützmauer Böschung {Nord}");
    VAVIR_SetDouble(VAVIR_AddChildElement(input, "geom"), "wand_hw", 3.25);
    const int result = VAVIR_AddChildElement(root, "result");
    VAVIR_SetInt(result, "abbruch", 0);
    VAVIR_SetString(result, "message", "Vergleichsrechnung\nnicht die Bemessungsberechnung");
    VAVIR_SetDouble(VAVIR_AddChildElement(result, "geometrie"), "breite_gesamt", 2.5);
    const int section = VAVIR_AddChildElement(VAVIR_AddChildElement(VAVIR_AddChildElement(result, "bewehrung"), "wand"),
                                              "abschnitt1");
    VAVIR_SetDouble(section, "as1", 4.737);
    const std::string part =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}{\\header\\pard Kopf\\par}"
        "{\\footer\\pard Fuss\\par}\\pard Vorspanntext\\par}";
    VAVIR_SetBinData(VAVIR_AddChildElement(root, "rtfFiles"), "vardef", static_cast<int>(part.size()), part.data(), 1);
  }
  void TearDown() override {
    VAVIR_CloseDoc(doc_);
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path dir_;
  int doc_ = 0;
};

TEST(KesuRtfName, OutputNameReplacesOnlyATrailingExtension) {
  struct Case {
    const char* position;
    const char* output;
  };
  const Case cases[] = {
      {"C:\\Projekte\\Wand.csx", "C:\\Projekte\\Wand.rtf"},
      {"C:\\Projekte\\WAND.CSX", "C:\\Projekte\\WAND.rtf"},
      {"C:\\Mein.csx.Ordner\\a.1.csx", "C:\\Mein.csx.Ordner\\a.1.rtf"},
      {"/tmp/Wand", "/tmp/Wand.rtf"},
      {"/tmp/Wand.csx.bak", "/tmp/Wand.csx.bak.rtf"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.output, KesuRtfOutputName(c.position)) << c.position;
}

TEST_F(KesuRtfTest, WritesInputPrintoutPartsAndResults) {
  const fs::path position = dir_ / "Wand.csx";
  ASSERT_TRUE(VAVIR_SaveDocAs(doc_, position.c_str()));
  KesuWriteRtf(doc_, 1);
  const std::string rtf = Read(dir_ / "Wand.rtf");
  ExpectWellFormedRtf(rtf);
  EXPECT_NE(std::string::npos, rtf.find("KESU G1"));
  // Non-ASCII and RTF's own characters are escaped.
  EXPECT_NE(std::string::npos, rtf.find("St\\u252?tzmauer B\\u246?schung \\{Nord\\}"));
  EXPECT_NE(std::string::npos, rtf.find("wand_hw"));
  EXPECT_NE(std::string::npos, rtf.find("3.25"));
  // The printout part without its own header, page header and footer.
  EXPECT_NE(std::string::npos, rtf.find("Vorspanntext"));
  EXPECT_EQ(std::string::npos, rtf.find("Kopf"));
  EXPECT_EQ(std::string::npos, rtf.find("Fuss"));
  EXPECT_EQ(std::string::npos, rtf.find("\\rtf1", 2));  // only the document's own
  EXPECT_EQ(1u, [&] {
    size_t n = 0;
    for (size_t at = rtf.find("\\fonttbl"); at != std::string::npos; at = rtf.find("\\fonttbl", at + 1)) ++n;
    return n;
  }());
  EXPECT_NE(std::string::npos, rtf.find("nicht die Bemessungsberechnung"));
  EXPECT_NE(std::string::npos, rtf.find("Breite Gesamt"));
  EXPECT_NE(std::string::npos, rtf.find("2.50 m"));
  EXPECT_NE(std::string::npos, rtf.find("Schnitt 1-1"));
  EXPECT_NE(std::string::npos, rtf.find("4.74 cm\\u178?/m"));
  EXPECT_FALSE(fs::exists(dir_ / "Wand.rtf.part"));
}

TEST_F(KesuRtfTest, AbortedCalculationAndMissingPartsStillGiveAnOutput) {
  const int root = VAVIR_GetRootElement(doc_);
  VAVIR_SetInt(VAVIR_FindFirstChild(root, "result"), "abbruch", 1);
  VAVIR_DeleteElement(VAVIR_FindFirstChild(root, "rtfFiles"));
  VAVIR_DeleteElement(VAVIR_FindFirstChild(root, "input"));
  ASSERT_TRUE(VAVIR_SaveDocAs(doc_, (dir_ / "Leer.csx").c_str()));
  KesuWriteRtf(doc_, 1);
  const std::string rtf = Read(dir_ / "Leer.rtf");
  ExpectWellFormedRtf(rtf);
  EXPECT_NE(std::string::npos, rtf.find("abgebrochen"));
  EXPECT_EQ(std::string::npos, rtf.find("Breite Gesamt"));
}

TEST_F(KesuRtfTest, PicturesBesideTheOutputAreEmbedded) {
  ASSERT_TRUE(VAVIR_SaveDocAs(doc_, (dir_ / "a.1.csx").c_str()));
  // A minimal metafile header (frame 0,0 - 2000,1000) and a 1x1 bitmap.
  std::string emf(88, '\0');
  emf[0] = 1;
  emf[32] = static_cast<char>(2000 & 0xFF);
  emf[33] = static_cast<char>(2000 >> 8);
  emf[36] = static_cast<char>(1000 & 0xFF);
  emf[37] = static_cast<char>(1000 >> 8);
  std::ofstream(dir_ / "a.12D.emf", std::ios::binary) << emf;
  std::string bmp(58, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[18] = 1;
  bmp[22] = 1;
  std::ofstream(dir_ / "a.13D.bmp", std::ios::binary) << bmp;
  KesuWriteRtf(doc_, 1);
  const std::string rtf = Read(dir_ / "a.1.rtf");
  ExpectWellFormedRtf(rtf);
  EXPECT_NE(std::string::npos, rtf.find("\\emfblip\\picw2000\\pich1000"));
  EXPECT_NE(std::string::npos, rtf.find("\\dibitmap0\\picw1\\pich1"));
}

TEST_F(KesuRtfTest, NothingIsWrittenWithoutANameOrAWritableFolder) {
  KesuWriteRtf(doc_, 1);  // unnamed document
  EXPECT_TRUE(fs::is_empty(dir_));
  KesuWriteRtf(0, 1);  // no document

  // A file that cannot be created (a folder stands in the way).
  ASSERT_TRUE(VAVIR_SaveDocAs(doc_, (dir_ / "Wand.csx").c_str()));
  fs::create_directories(dir_ / "Wand.rtf.part");
  KesuWriteRtf(doc_, 1);
  EXPECT_FALSE(fs::exists(dir_ / "Wand.rtf"));

  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  const fs::path locked = dir_ / "locked";
  fs::create_directories(locked);
  ASSERT_TRUE(VAVIR_SaveDocAs(doc_, (locked / "Wand.csx").c_str()));
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  KesuWriteRtf(doc_, 1);
  EXPECT_FALSE(fs::exists(locked / "Wand.rtf"));
  EXPECT_FALSE(fs::exists(locked / "Wand.rtf.part"));
}

}  // namespace

/*
 * Drives the RTF writer through its exported C functions and compares the files it produces with
 * exact RTF text. The calls take no document handle, so the open document is state inside the
 * library, and the fixture resets it around each test. A test opens a document, adds fragments and
 * closes it; only after the close is the file read back from a temporary folder. Small hand-built
 * picture files cover the recognition of formats, and the last test covers failures and the
 * ordinals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZODEDUR.h"
#include "kesutest/TempTree.h"
#include "winlib.h"

namespace {

class WriterTest : public ::testing::Test {
 protected:
  // The members are built before this body runs and destroyed after the destructor's body, so both
  // resets happen with the test's own registry store in place.
  WriterTest() { ZODEDUR_Reset(); }
  ~WriterTest() override { ZODEDUR_Reset(); }

  // Opens a document for `name` in the test's folder.
  void Open(const char* name = "out.rtf", int firstPage = 0, const char* header = "nologo\0") {
    // A failed ASSERT leaves only this helper; the calling test carries on. The default header's
    // written \0 plus the literal's own zero form the empty item that ends the list.
    ASSERT_TRUE(ZODEDUR_Open(tree_.Win(name).c_str(), 0, 1, firstPage, header));
  }
  // Closes the document and returns what follows the template.
  std::string Body(const char* name = "out.rtf") {
    EXPECT_TRUE(ZODEDUR_Close(0));
    const std::string all = tree_.Read(name);
    // The marker is 16 characters long, counting \r and \n as one each, which is the 16 skipped
    // below. Change both together.
    const size_t start = all.find("\\viewkind4\\uc1\r\n");
    return start == std::string::npos ? "<no body>" : all.substr(start + 16);
  }

  // Has to be declared before registry_, whose initialiser calls tree_.Root().
  kesutest::TempTree tree_;
  kesutest::ScopedEnv registry_{"KESU_REGISTRY", tree_.Root()};
};

// \pard clears paragraph properties, the table flag among them, so \intbl must follow it in every
// cell.
const std::string kCell = "\\pard\\intbl\\plain\\s0\\f0\\fs20 ";
// \cellx gives a cell's right edge, not its width. At 567 twips to the centimetre, widths of 6 and
// 2 give 6 * 567 = 3402 and 8 * 567 = 4536.
const std::string kRow62 = "\\trowd\\trgaph70\\trleft0\\cellx3402\\cellx4536";

TEST_F(WriterTest, TablesAndParagraphsResetTheFormatBetweenFragments) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, which is what lets them convert to a plain function pointer.
    void (*calls)();
    std::string body;
  } cases[] = {
      {"a heading, a table row by row, a short row padded",
       [] {
         // Style -2 comes out as \s1, the first heading, and the text is passed through as RTF, so
         // its \b survives.
         ZODEDUR_AddStyledText(-2, "\\b Titel");
         const double widths[] = {6.0, 2.0};
         ZODEDUR_BeginTable(2, widths);
         ZODEDUR_SetHeaderRow(nullptr);
         // Three texts for two columns: "a" and "b" complete a row, "c" starts a second one, and
         // EndTable fills that row with an empty cell.
         for (const char* text : {"a", "b", "c"}) ZODEDUR_AddText(text);
         ZODEDUR_EndTable();
         ZODEDUR_EndTable();  // nothing open: nothing
       },
       "\\pard\\plain\\s1\\sb240\\sa60\\keepn\\b\\f0\\fs32 \\b Titel\\par\r\n" + kRow62 + kCell + "a\\cell" + kCell +
           "b\\cell\\row\r\n" + kRow62 + kCell + "c\\cell" + kCell + "\\cell\\row\r\n}\r\n"},
      {"text outside a table and styled text of the normal style; raw RTF unchanged",
       [] {
         ZODEDUR_AddText("frei");
         ZODEDUR_AddStyledText(0, "\\i normal");
         ZODEDUR_AddRtf("{\\page}");
       },
       "\\pard\\plain\\s0\\f0\\fs20 frei\\par\r\n\\pard\\plain\\s0\\f0\\fs20 \\i normal\\par\r\n{\\page}}\r\n"},
      {"a paragraph or a new table ends the open table, padding its row",
       [] {
         const double widths[] = {6.0, 2.0};
         ZODEDUR_BeginTable(2, widths);
         ZODEDUR_AddText("a");
         ZODEDUR_BeginTable(2, widths);
         ZODEDUR_AddText("b");
         // Styled text does not go into the free second cell as AddText would; it closes the table
         // first.
         ZODEDUR_AddStyledText(0, "x");
       },
       kRow62 + kCell + "a\\cell" + kCell + "\\cell\\row\r\n" + kRow62 + kCell + "b\\cell" + kCell +
           "\\cell\\row\r\n\\pard\\plain\\s0\\f0\\fs20 x\\par\r\n}\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    c.calls();
    EXPECT_EQ(c.body, Body());
  }
}

TEST_F(WriterTest, TheDocumentStartsFromTheTemplateWithItsHeaderItems) {
  // The const_cast holds because a "sets/" command only reads its text.
  ZODEDUR_Command("sets/Customer0", const_cast<char*>("Büro {Nord}"), 0);
  ZODEDUR_Command("sets/Customer2", const_cast<char*>("Zeile 3"), 0);
  static const char kHeader[] = "Name=VQ-\\i o\\i0 RIX\0Titel=a\\b\0Version=V 2\0";
  // The name set here is used because Open below gets an empty path.
  ZODEDUR_SetFileName(nullptr, tree_.Win("named.rtf").c_str());
  ASSERT_TRUE(ZODEDUR_Open("", 0, 1, 3, kHeader));
  ASSERT_TRUE(ZODEDUR_Close(0));
  const std::string all = tree_.Read("named.rtf");
  EXPECT_EQ(0u, all.find("{\\rtf1"));
  EXPECT_NE(std::string::npos, all.find("{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red7\\green13\\blue255;}"));
  EXPECT_NE(std::string::npos, all.find("{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\froman\\fcharset0 Times New Roman;}"));
  for (int i = 1; i <= 9; ++i) EXPECT_NE(std::string::npos, all.find(" heading " + std::to_string(i) + ";}")) << i;
  // The title is plain text, unlike the name, so its backslash is doubled: a\b becomes a\\b.
  EXPECT_NE(std::string::npos, all.find("VQ-\\i o\\i0 RIX a\\\\b\\tab V 2\\par"));  // the name is RTF
  // ü is written as its single-byte code FC and the braces are escaped. Customer1 was not set and
  // leaves no blank line, so Customer2 follows Customer0 directly.
  EXPECT_NE(std::string::npos, all.find("B\\'fcro \\{Nord\\}\\par\r\n\\pard\\plain\\s0\\f0\\fs20\\fs16 Zeile 3\\par"));
  EXPECT_NE(std::string::npos, all.find("\\pgnstarts3\\pgnrestart"));
  // A remaining "$KESU_" would be a template placeholder that was not filled in.
  EXPECT_EQ(std::string::npos, all.find("$KESU_"));
  EXPECT_EQ("}\r\n", all.substr(all.size() - 3));
}

TEST_F(WriterTest, TheShippedTemplateAndTheBuiltInOneGiveTheSameDocument) {
  Open("shipped.rtf");
  ZODEDUR_AddText("x");
  ASSERT_TRUE(ZODEDUR_Close(0));
  {
    // Points the root at a folder that does not exist, so the shipped template cannot be found
    // there.
    kesutest::ScopedEnv root("KESU_ROOT", tree_.Path("nowhere"));
    Open("builtin.rtf");
    ZODEDUR_AddText("x");
    ASSERT_TRUE(ZODEDUR_Close(0));
  }
  EXPECT_EQ(tree_.Read("shipped.rtf"), tree_.Read("builtin.rtf"));

  // A stored template wins.
  tree_.File("mine.rtf", "{\\rtf1 MEINE VORLAGE\r\n}");
  ZODEDUR_Command("sets/Vorlage", const_cast<char*>(tree_.Win("mine.rtf").c_str()), 0);
  Open("mine-out.rtf");
  ZODEDUR_AddText("x");
  ASSERT_TRUE(ZODEDUR_Close(0));
  // The template's closing brace is gone from this place, so that what follows stays inside the
  // RTF group. The first page 0 passed by Open is written as 1.
  EXPECT_EQ(0u, tree_.Read("mine-out.rtf").find("{\\rtf1 MEINE VORLAGE\r\n\\pgnstarts1"));
}

// Writes the low byte first whatever the machine's byte order: Le32(88) is 58 00 00 00.
std::string Le32(uint32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}

std::string Emf() {
  // Header record: type 1, size, bounds, frame (0,0)-(2540,1270), " EMF".
  std::string b = Le32(1) + Le32(88) + Le32(0) + Le32(0) + Le32(99) + Le32(49) + Le32(0) + Le32(0) + Le32(2540) +
                  Le32(1270) + Le32(0x464D4520);
  // The eleven fields take 44 bytes; the padding brings the record to the 88 bytes its size field
  // states.
  b.resize(88, '\0');
  return b;
}
std::string Bmp() {
  // The height is -2, which in a BMP means rows stored top-down; the expected \pich2 shows that
  // the sign must be dropped. The info header starts at byte 14 with its size 40, hence the
  // expected data head 28000000.
  std::string b = "BM" + Le32(62) + Le32(0) + Le32(54) + Le32(40) + Le32(3) + Le32(static_cast<uint32_t>(-2));
  b.resize(62, '\x11');
  return b;
}
std::string Png() {
  // The explicit length 24 is needed because the literal contains zeros. Width 0x100 and height
  // 0x20 give the expected 256 and 32; a cut to 20 bytes loses the height.
  return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x00\0\0\0\x20", 24) + std::string(20, '\0');
}
std::string Jpeg() {
  // A 4-byte APP0 segment precedes the frame header, so a reader must skip it by its length. The
  // frame header holds the height first: 0x30 = 48, then the width 0x40 = 64.
  return std::string("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x0b\x08\x00\x30\x00\x40\x01", 18) +
         std::string(8, '\0');
}

TEST_F(WriterTest, PicturesAreRecognisedByTheirContentAndCutFilesRefused) {
  struct Case {
    const char* name;
    std::string bytes;
    bool added;
    std::string words;     // the picture's control words
    std::string dataHead;  // the first hex bytes written
  } cases[] = {
      {"EMF", Emf(), true, "\\emfblip\\picw2540\\pich1270\\picwgoal2835\\pichgoal1134", "01000000"},
      {"BMP without its file header", Bmp(), true, "\\dibitmap0\\picw3\\pich2\\picwgoal2835\\pichgoal1134", "28000000"},
      {"PNG", Png(), true, "\\pngblip\\picw256\\pich32\\picwgoal2835\\pichgoal1134", "89504e47"},
      {"JPEG", Jpeg(), true, "\\jpegblip\\picw64\\pich48\\picwgoal2835\\pichgoal1134", "ffd8ffe0"},
      {"text", "no picture at all", false, "", ""},
      {"EMF cut short", Emf().substr(0, 40), false, "", ""},
      {"BMP cut short", Bmp().substr(0, 30), false, "", ""},
      {"PNG cut short", Png().substr(0, 20), false, "", ""},
      {"empty file", "", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tree_.File("pic.bin", c.bytes);
    Open();
    const double widths[] = {6.0, 2.0};
    ZODEDUR_BeginTable(2, widths);
    ZODEDUR_AddText("a");
    // The size 5.0 by 2.0 is in centimetres and gives the goals 5 * 567 = 2835 and 2 * 567 = 1134
    // twips, whatever the picture's own size.
    EXPECT_EQ(c.added, ZODEDUR_AddPicture(tree_.Win("pic.bin").c_str(), 0, 5.0, 2.0) != FALSE);
    ZODEDUR_AddText("b");
    const std::string body = Body();
    if (c.added) {
      // The table row was ended before the picture's own paragraph.
      const std::string picture = "\\cell\\row\r\n\\pard\\plain\\s0\\f0\\fs20 {\\pict" + c.words + "\r\n" + c.dataHead;
      EXPECT_NE(std::string::npos, body.find(picture)) << body.substr(0, 400);
      EXPECT_NE(std::string::npos, body.find("\r\n}\\par\r\n\\pard\\plain\\s0\\f0\\fs20 b\\par\r\n"));
    } else {
      EXPECT_EQ(std::string::npos, body.find("\\pict"));
      // A refused picture leaves the table open, so "b" still lands in the second cell.
      EXPECT_EQ(kRow62 + kCell + "a\\cell" + kCell + "b\\cell\\row\r\n}\r\n", body);
    }
  }
  Open();
  EXPECT_FALSE(ZODEDUR_AddPicture(tree_.Win("missing.png").c_str(), 0, 5.0, 2.0));
  Body();
}

TEST_F(WriterTest, OneDocumentAtATimeAndAFileThatCannotBeWrittenIsAFailure) {
  Open("first.rtf");
  ZODEDUR_AddText("lost");
  Open("second.rtf");  // the first document is discarded
  ZODEDUR_AddText("kept");
  EXPECT_EQ("\\pard\\plain\\s0\\f0\\fs20 kept\\par\r\n}\r\n", Body("second.rtf"));
  // The discarded document left no file behind, so opening and adding text alone do not create
  // one.
  EXPECT_FALSE(tree_.Exists("first.rtf"));
  EXPECT_FALSE(ZODEDUR_Close(0));  // nothing open

  // Open succeeds even though the folder is missing; the failure is reported by Close.
  Open("no-such-folder\\out.rtf");
  EXPECT_FALSE(ZODEDUR_Close(0));
  EXPECT_FALSE(tree_.Exists("no-such-folder"));

  // The routines are reached by their ordinals.
  HMODULE lib = LoadLibraryA("ZODEDUR.dll");
  ASSERT_NE(nullptr, lib);
  const struct {
    int ordinal;
    void* routine;
  } ordinals[] = {{1, reinterpret_cast<void*>(&ZODEDUR_Open)},         {2, reinterpret_cast<void*>(&ZODEDUR_Close)},
                  {3, reinterpret_cast<void*>(&ZODEDUR_AddRtf)},       {7, reinterpret_cast<void*>(&ZODEDUR_AddStyledText)},
                  {9, reinterpret_cast<void*>(&ZODEDUR_AddPicture)},   {11, reinterpret_cast<void*>(&ZODEDUR_BeginTable)},
                  {12, reinterpret_cast<void*>(&ZODEDUR_SetHeaderRow)}, {14, reinterpret_cast<void*>(&ZODEDUR_EndTable)},
                  {18, reinterpret_cast<void*>(&ZODEDUR_AddText)},     {30, reinterpret_cast<void*>(&ZODEDUR_Reset)},
                  {31, reinterpret_cast<void*>(&ZODEDUR_SetFileName)}};
  // Ordinal 23, the setting command, is not in this list; it has its own test in zodedur_test.cpp.
  for (const auto& o : ordinals) {
    EXPECT_EQ(o.routine, reinterpret_cast<void*>(GetProcAddress(lib, MAKEINTRESOURCEA(o.ordinal)))) << o.ordinal;
  }
  FreeLibrary(lib);
}

}  // namespace

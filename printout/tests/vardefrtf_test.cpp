#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "VarDef.h"
#include "ZODEDUR.h"
#include "kesutest/TempTree.h"
#include "oRIXSubData.h"

namespace {

class VarDefRtfTest : public ::testing::Test {
 protected:

  // Writes the list and returns what follows the template; "<none>" when no
  // file was written.
  std::string Body(CVarDef& list, int mode, BOOL* result = nullptr) {
    std::filesystem::remove(tree_.Path("out.rtf"));
    const BOOL written = list.WriteRtf(tree_.Win("out.rtf").c_str(), mode);
    if (result != nullptr) *result = written;
    if (!tree_.Exists("out.rtf")) return "<none>";
    const std::string all = tree_.Read("out.rtf");
    const size_t start = all.find("\\viewkind4\\uc1\r\n");
    return start == std::string::npos ? "<no body>" : all.substr(start + 16);
  }

  kesutest::TempTree tree_;
  kesutest::ScopedEnv registry_{"KESU_REGISTRY", tree_.Path("registry")};
  kesutest::ScopedCurrentDir current_{tree_.Path("project")};
};

CVarDef::CVarDefVariable* AddVariable(CVarDef& list, const char* desc, const char* name, const char* value,
                                      const char* unit) {
  list.SetEntryCount(static_cast<int>(list.entries.GetSize()) + 1);
  auto* v = new CVarDef::CVarDefVariable;
  v->desc = desc;
  v->varName = name;
  v->val.SetText(value);
  v->unit = unit;
  list.entries[list.entries.GetSize() - 1] = v;
  return v;
}

template <class Kind>
Kind* Add(CVarDef& list) {
  list.SetEntryCount(static_cast<int>(list.entries.GetSize()) + 1);
  list.SetEntryType(static_cast<int>(list.entries.GetSize()) - 1, Kind().type);
  return static_cast<Kind*>(list.entries[list.entries.GetSize() - 1]);
}

// One table row of two cells with the column edges in twips.
std::string Row(int first, int second, const std::string& a, const std::string& b) {
  const std::string cell = "\\pard\\intbl\\plain\\s0\\f0\\fs20 ";
  return "\\trowd\\trgaph70\\trleft0\\cellx" + std::to_string(first) + "\\cellx" + std::to_string(second) + cell +
         a + "\\cell" + cell + b + "\\cell\\row\r\n";
}
std::string VarRow(const std::string& a, const std::string& b) { return Row(3402, 9071, a, b); }
std::string ImpRow(const std::string& a, const std::string& b) { return Row(5669, 9071, a, b); }
std::string Para(const std::string& format, const std::string& text) {
  return "\\pard\\plain" + format + " " + text + "\\par\r\n";
}
const std::string kHeading = "\\s1\\sb240\\sa60\\keepn\\b\\f0\\fs32";
const std::string kNormal = "\\s0\\f0\\fs20";

TEST_F(VarDefRtfTest, TheNormalPrintoutSplitsTablesByKindAndAtHeadings) {
  struct Case {
    const char* name;
    void (*fill)(CVarDef&);
    std::string body;
  } cases[] = {
      {"variables, an imported value, then variables give three tables",
       [](CVarDef& l) {
         AddVariable(l, "Höhe", "h", "2,5", "m");
         Add<CVarDef::CVarDefFormula>(l)->val.SetText("h*2");
         auto* imported = Add<CVarDef::CVarDefImpVal>(l);
         imported->value.varPath = "Wand1\\Auflager\\A";
         imported->value.varName = "A";
         imported->value.value = 12.346;
         imported->value.unit = "kN";
         AddVariable(l, "Breite", "b", "h/5", "m")->digits = 3;
         Add<CVarDef::CVarDefTableSum>(l)->varName = "S";
       },
       VarRow("\\ql H\\'f6he", "\\ql h = 2.50 m") + VarRow("\\ql ", "\\ql h*2 = 5.00 ") +
           ImpRow("\\ql Wand1 - Auflager - A", "\\ql A = 12.35 kN") + VarRow("\\ql Breite", "\\ql b = h/5 = 0.500 m") +
           VarRow("\\ql ", "\\ql S = 20.35 ") + "}\r\n"},
      {"a heading splits a table; a picture without bytes changes nothing",
       [](CVarDef& l) {
         AddVariable(l, "a", "a", "1", "");
         Add<CVarDef::CVarDefPicture>(l);
         Add<CVarDef::CVarDefSkizze>(l);
         AddVariable(l, "b", "b", "2", "");
         Add<CVarDef::CVarDefHeader>(l)->title = "Lasten";
         AddVariable(l, "c", "c", "3", "");
         Add<CVarDef::CVarDefText>(l)->text = "Ende";
       },
       VarRow("\\ql a", "\\ql a = 1.00 ") + VarRow("\\ql b", "\\ql b = 2.00 ") + Para(kHeading, "Lasten") +
           VarRow("\\ql c", "\\ql c = 3.00 ") + Para(kNormal, "Ende") + "}\r\n"},
      {"the page break follows only when asked for",
       [](CVarDef& l) {
         Add<CVarDef::CVarDefText>(l)->text = "x";
         l.bPageBreak = TRUE;
       },
       Para(kNormal, "x") + "{\\page}}\r\n"},
      {"format bits and text height pile up in front of the text",
       [](CVarDef& l) {
         auto* v = AddVariable(l, "fett", "f", "1", "");
         v->format = 0x21;
         v->textHeight = 10;
         auto* h = Add<CVarDef::CVarDefHeader>(l);
         h->title = "T";
         h->format = 0x3F;
         h->textHeight = 12;
       },
       VarRow("\\ql \\fs20 \\qj \\b fett", "\\ql f = 1.00 ") +
           Para(kHeading, "\\fs24 \\qj \\qr \\qc \\ul \\i \\b T") + "}\r\n"},
      {"user texts are escaped",
       [](CVarDef& l) {
         AddVariable(l, "C:\\Pfad {x}", "A\\b", "1", "m²");
         Add<CVarDef::CVarDefText>(l)->text = "Größe {ä}";
       },
       VarRow("\\ql C:\\\\Pfad \\{x\\}", "\\ql A\\\\b = 1.00 m\\'b2") + Para(kNormal, "Gr\\'f6\\'dfe \\{\\'e4\\}") +
           "}\r\n"},
      {"an empty list writes an empty body", [](CVarDef&) {}, "}\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVarDef list;
    c.fill(list);
    BOOL result = FALSE;
    EXPECT_EQ(c.body, Body(list, 0, &result));
    EXPECT_TRUE(result);
  }
}

TEST_F(VarDefRtfTest, TheColouredFormHasATablePerValueAndNoPicturesOrPageBreak) {
  CVarDef list;
  AddVariable(list, "Höhe", "h", "2,5", "m");
  AddVariable(list, "Breite", "b", "h/5", "m");
  Add<CVarDef::CVarDefFormula>(list)->val.SetText("h*b");
  auto* imported = Add<CVarDef::CVarDefImpVal>(list);
  imported->value.varPath = "Wand1\\A";
  imported->value.varName = "A";
  imported->value.value = 1.0;
  Add<CVarDef::CVarDefHeader>(list)->title = "T";
  auto* picture = Add<CVarDef::CVarDefSkizze>(list);
  picture->SetBytes("not drawn", 9);
  Add<CVarDef::CVarDefTableSum>(list)->varName = "S";
  list.bPageBreak = TRUE;
  list.bPrint = FALSE;  // the coloured form is written anyway

  const std::string expected =
      VarRow("\\ql H\\'f6he", "\\ql\\cf2 h = 2.50\\cf1  m") + VarRow("\\ql Breite", "\\ql\\cf2 b = h/5 = 0.50\\cf1  m") +
      VarRow("\\ql ", "\\ql\\cf2 h*b = 1.25\\cf1  ") + ImpRow("\\ql Wand1 - A", "\\ql\\cf2 A == 1.00\\cf1  ") +
      Para(kHeading, "T") + VarRow("\\ql ", "\\ql\\cf2 S = 0.00\\cf1  ") + "}\r\n";
  BOOL result = FALSE;
  EXPECT_EQ(expected, Body(list, 1, &result));
  EXPECT_TRUE(result);
  // The normal printout of a list that is not to be printed writes nothing.
  EXPECT_EQ("<none>", Body(list, 0, &result));
  EXPECT_TRUE(result);
}

TEST_F(VarDefRtfTest, NumbersUseAPointWhateverTheLocale) {
  const char* locale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  CVarDef list;
  AddVariable(list, "x", "x", "1,5", "");
  EXPECT_EQ(VarRow("\\ql x", "\\ql x = 1.50 ") + "}\r\n", Body(list, 0));
  std::setlocale(LC_NUMERIC, "C");
  (void)locale;
  // The decimals as the format's precision takes them: a negative count is
  // no count (six decimals), a large one is written out.
  const struct {
    int digits;
    const char* shown;
  } cases[] = {{0, "2"}, {3, "1.500"}, {-1, "1.500000"}, {20, "1.50000000000000000000"}};
  for (const auto& c : cases) {
    list.entries[0]->digits = c.digits;
    EXPECT_EQ(VarRow("\\ql x", std::string("\\ql x = ") + c.shown + " ") + "}\r\n", Body(list, 0)) << c.digits;
  }
}

TEST_F(VarDefRtfTest, PicturesPassThroughPrivateFilesAndBadOnesAreReported) {
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H',
                                       'D',  'R', 0,   0,   0,    1,    0,    0,    0, 1, 8, 2,  0,   0};
  // A user's file of the old temporary name in the project folder stays.
  tree_.File("project/temp.png", "mine");
  tree_.File("project/temp.emf", "mine");

  CVarDef list;
  AddVariable(list, "a", "a", "1", "");
  auto* picture = Add<CVarDef::CVarDefPicture>(list);
  picture->fileName = "bild.png";
  picture->SetBytes(kPng, sizeof kPng);
  picture->dWidth = 5.0;
  picture->dHeight = 2.0;
  AddVariable(list, "b", "b", "2", "");
  BOOL result = FALSE;
  const std::string body = Body(list, 0, &result);
  EXPECT_TRUE(result);
  EXPECT_EQ(0u, body.find(VarRow("\\ql a", "\\ql a = 1.00 ") + "\\pard\\plain\\s0\\f0\\fs20 {\\pict\\pngblip\\picw1\\pich1"
                                                                  "\\picwgoal2835\\pichgoal1134\r\n89504e47"));
  EXPECT_NE(std::string::npos, body.find("}\\par\r\n" + VarRow("\\ql b", "\\ql b = 2.00 ") + "}\r\n"));

  // Bytes that are no picture: kept in the list, left out of the printout.
  auto* sketch = Add<CVarDef::CVarDefSkizze>(list);
  sketch->SetBytes("no metafile", 11);
  const std::string withBad = Body(list, 0, &result);
  EXPECT_FALSE(result);
  EXPECT_EQ(body.substr(0, body.size() - 3), withBad.substr(0, withBad.size() - 3));
  EXPECT_EQ(11, sketch->fileLength);

  EXPECT_EQ("mine", tree_.Read("project/temp.png"));
  EXPECT_EQ("mine", tree_.Read("project/temp.emf"));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(tree_.Path("project"))) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(2, files);

  // A file that cannot be written.
  EXPECT_FALSE(list.WriteRtf(tree_.Win("missing\\out.rtf").c_str(), 0));
}

TEST_F(VarDefRtfTest, TheEditorDocumentGetsTheColouredFormAsItsOnlyBlock) {
  CVarDef list;
  AddVariable(list, "Höhe", "h", "2", "m");
  CoRIXSubData document;
  document.text.AppendCopy("old", 4);
  document.text.AppendCopy("text", 5);
  list.ConvertToDocument(&document);
  ASSERT_EQ(1, document.text.GetCount());
  const std::string text(document.text.GetBlock(0));
  EXPECT_EQ(static_cast<size_t>(document.text.GetBlockSize(0)), text.size() + 1);
  EXPECT_EQ(0u, text.find("{\\rtf1"));
  // Colour 2, which marks the computed parts, is the editor's formula colour.
  EXPECT_NE(std::string::npos, text.find("{\\colortbl ;\\red0\\green0\\blue0;\\red7\\green13\\blue255;"));
  EXPECT_EQ(std::string::npos, text.find("\\red0\\green0\\blue255"));
  EXPECT_NE(std::string::npos, text.find("\\ql\\cf2 h = 2.00\\cf1  m"));
  EXPECT_EQ(0, document.isEmpty);
  EXPECT_TRUE(document.bRepaste);
  // Nothing is left beside the position or in the project folder.
  EXPECT_TRUE(std::filesystem::is_empty(tree_.Path("project")));
}

}  // namespace

namespace {

std::string Le32(uint32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}

// A small enhanced metafile: its header, one rectangle and the end record.
std::string Metafile() {
  std::string header = Le32(1) + Le32(88) + Le32(0) + Le32(0) + Le32(199) + Le32(99) + Le32(0) + Le32(0) +
                       Le32(5300) + Le32(2650) + Le32(0x464D4520) + Le32(0x10000) + Le32(132) + Le32(3) +
                       std::string("\x01\0\0\0", 4) + Le32(0) + Le32(0) + Le32(0) + Le32(1024) + Le32(768) +
                       Le32(270) + Le32(203);
  const std::string rectangle = Le32(43) + Le32(24) + Le32(10) + Le32(10) + Le32(190) + Le32(90);
  const std::string end = Le32(14) + Le32(20) + Le32(0) + Le32(16) + Le32(20);
  return header + rectangle + end;
}

TEST_F(VarDefRtfTest, APrintoutWithATableAndASketchConvertsToPdf) {
  // The office suite takes far longer than a test may (tens of seconds for
  // its first start): the conversion runs when asked for with
  // KESU_OFFICE_TESTS=1 and the suite installed.
  const char* asked = std::getenv("KESU_OFFICE_TESTS");
  if (asked == nullptr || std::string(asked) != "1") GTEST_SKIP() << "KESU_OFFICE_TESTS=1 converts with the office suite";
  if (std::system("command -v soffice >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no office suite to convert with";
  }
  CVarDef list;
  Add<CVarDef::CVarDefHeader>(list)->title = "Lastannahmen";
  AddVariable(list, "Wandhöhe", "hw", "3", "m");
  AddVariable(list, "Breite", "b", "hw/2", "m");
  const std::string emf = Metafile();
  auto* sketch = Add<CVarDef::CVarDefSkizze>(list);
  sketch->SetBytes(emf.data(), static_cast<int>(emf.size()));
  sketch->dWidth = 8.0;
  sketch->dHeight = 4.0;
  Add<CVarDef::CVarDefText>(list)->text = "Ende der Vortexttabelle";
  ASSERT_TRUE(list.WriteRtf(tree_.Win("druck.rtf").c_str(), 0));

  const std::string command = "cd '" + tree_.Root() + "' && timeout 120 soffice -env:UserInstallation=file://" +
                              tree_.Path("office") + " --headless --convert-to pdf druck.rtf >/dev/null 2>&1" +
                              " && pdftotext druck.pdf druck.txt";
  ASSERT_EQ(0, std::system(command.c_str()));
  const std::string text = tree_.Read("druck.txt");
  for (const char* expected : {"Lastannahmen", "Wandhöhe", "hw = 3.00 m", "b = hw/2 = 1.50 m", "Ende der Vortexttabelle"}) {
    EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
  }
}

}  // namespace

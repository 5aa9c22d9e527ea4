// The editor document as printout: renumbering to the template, the marks,
// the written file and the calculation with its export values.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "EditorRtf.h"
#include "RegSettings.h"
#include "afxexcept.h"
#include "RtfReader.h"
#include "VarDef.h"
#include "ZUXParser.h"
#include "kesutest/TempTree.h"
#include "oRIXOutput.h"
#include "oRIXRichEditCtrl.h"
#include "oRIXSubData.h"

namespace {

using Ctrl = CoRIXRichEditCtrl;

const char kTemplate[] = KESU_DATA_DIR "/Standard Vorlage.rtf";

// A stream of our control: Arial, Symbol and a font the template lacks, the
// formula colour and red, a table row, hidden remarks, an error mark and a
// page break.
std::string ControlStream() {
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
         "{\\f1\\fnil\\fprq2\\fcharset2 Symbol;}{\\f2\\fmodern\\fcharset0 Courier New;}}\r\n"
         "{\\colortbl ;\\red7\\green13\\blue255;\\red255\\green0\\blue0;}\r\n"
         "{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1"
         "\\pard\\f0\\fs20 Text \\f2 mono\\f0  \\cf2 rot\\cf0 /*S+*/\\par\r\n"
         "\\cf1\\ulwave a = b = 0.00[(x)]\\ulnone\\cf0\\par\r\n"
         "[Seitenumbruch]\\par\r\n"
         "\\trowd\\trgaph28\\cellx3000\\pard\\intbl\\f1 a\\f0\\cell\\row\r\n"
         "\\pard\\highlight2 gelb\\highlight0\\par\r\n}\r\n";
}

CRtfBlockBuffer Buffer(const std::string& doc) {
  CRtfBlockBuffer b;
  b.AppendCopy(doc.c_str(), static_cast<int>(doc.size()) + 1);
  return b;
}

TEST(DocumentOutputTest, ReferencesAreRenumberedToTheTemplateAndMarksBecomeRtf) {
  CRtfBlockBuffer text = Buffer(ControlStream());
  CRtfHeaderTables tables;
  ASSERT_TRUE(PrepareOutputRtf(kTemplate, text, &tables));
  ASSERT_EQ(text.GetCount(), 1);
  const std::string out(text.GetBlock(0));
  // The template has Arial 0, Symbol 1, Times New Roman 2: Courier New is new as 3.
  EXPECT_NE(tables.fonts.Find("{\\f3\\fmodern\\fcharset0 Courier New;}"), -1) << tables.fonts;
  EXPECT_NE(out.find("\\f3 mono"), std::string::npos) << out;
  EXPECT_NE(out.find("\\pard\\f0\\fs20 Text"), std::string::npos) << "\\fs is no font word";
  // Colours: the formula blue is the template's 3, red is added as 4.
  EXPECT_NE(out.find("\\cf4 rot"), std::string::npos) << out;
  EXPECT_NE(out.find("\\cf3 a = b"), std::string::npos) << out;
  EXPECT_NE(out.find("\\highlight4 gelb"), std::string::npos) << out;
  EXPECT_NE(tables.colours.Find("\\red255\\green0\\blue0;"), -1);
  // The marks.
  EXPECT_EQ(out.compare(0, 13, "{\\*\\generator"), 0) << "the document's own header is cut";
  EXPECT_NE(out.find("\\viewkind1"), std::string::npos);
  EXPECT_EQ(out.find("\\ulwave"), std::string::npos);
  EXPECT_NE(out.find("\\v S+\\v0 "), std::string::npos);
  EXPECT_NE(out.find("\\page \\par"), std::string::npos);
  EXPECT_NE(out.find("\\trowd\\trkeep\\trgaph28"), std::string::npos);
  EXPECT_EQ(out.find("}\r\n", out.size() - 3), std::string::npos) << "the last brace is gone";

  // Renumbering reads at most three digits and leaves the table's own range.
  CRtfBlockBuffer words = Buffer("{\\fonttbl{\\f1 A;}}\\f1 x\\f12 y\\f1234 z\\\\f1 w");
  CArray<int, int> from, to;
  from.Add(1);
  to.Add(5);
  from.Add(1);
  to.Add(6);  // the last matching entry wins
  from.Add(123);
  to.Add(7);
  RenumberControlWords(from, to, "\\f", words, 0, 17);
  EXPECT_STREQ(words.GetBlock(0), "{\\fonttbl{\\f1 A;}}\\f6 x\\f12 y\\f74 z\\\\f1 w");
}

TEST(DocumentOutputTest, TheWrittenFileDefinesEveryReference) {
  kesutest::TempTree tree;
  const std::string path = tree.Path("Wand.tmp.rtf");
  theRegSettings.Vorlage = kTemplate;
  CRtfBlockBuffer text = Buffer(ControlStream());
  ASSERT_TRUE(WriteRtfDocument(path.c_str(), 3, nullptr, text));
  EXPECT_STREQ(text.GetBlock(0), ControlStream().c_str()) << "the document's text stays as it was";
  std::stringstream file;
  file << std::ifstream(path, std::ios::binary).rdbuf();
  const std::string written = file.str();
  ASSERT_EQ(written.compare(0, 6, "{\\rtf1"), 0);
  EXPECT_NE(written.find("V "), std::string::npos);
  EXPECT_NE(written.find("\\pgnstarts3"), std::string::npos);

  Ctrl::CRtfColorTable colours;
  Ctrl::CRtfFontTable fonts;
  int start = 0, end = 0, fontEnd = 0, colourEnd = 0;
  colours.Parse(std::string_view(written), "\\colortbl", start, colourEnd);
  fonts.Parse(std::string_view(written), "\\fonttbl", start, fontEnd);
  ASSERT_GT(colours.GetCount(), 4);
  std::set<int> fontNumbers;
  for (int i = 0; i < fonts.GetCount(); ++i) fontNumbers.insert(fonts.GetNumberAt(i));
  const std::string body = written.substr(static_cast<size_t>(std::max(colourEnd, fontEnd)));
  const std::regex reference(R"(\\(cf|f|highlight)(\d+))");
  int checked = 0;
  for (std::sregex_iterator it(body.begin(), body.end(), reference), last; it != last; ++it) {
    const int n = std::stoi((*it)[2]);
    if ((*it)[1] == "f") {
      EXPECT_TRUE(fontNumbers.count(n)) << "font " << n;
    } else {
      EXPECT_LT(n, colours.GetCount()) << (*it)[0];
    }
    ++checked;
  }
  EXPECT_GT(checked, 8);
  (void)end;
  // Our reader opens it and finds the texts.
  richtext::Story story;
  std::string error;
  ASSERT_TRUE(richtext::ReadRtf(written, &story, true, &error)) << error;
  const std::string plain = story.PlainText();
  for (const char* piece : {"Text mono rot", "a = b = 0.00", "gelb"}) {
    EXPECT_NE(plain.find(piece), std::string::npos) << piece << "\n" << plain;
  }
}

// A template that cannot be opened stops the output with a file exception;
// no other template stands in and no file is written.
TEST(DocumentOutputTest, AnUnreadableTemplateThrowsAndWritesNothing) {
  kesutest::TempTree tree;
  const std::string path = tree.Path("Wand.tmp.rtf");
  const CString kept = theRegSettings.Vorlage;
  for (const std::string& missing : {tree.Path("fehlt/Standard Vorlage.rtf"), std::string()}) {
    SCOPED_TRACE(missing);
    theRegSettings.Vorlage = missing.c_str();
    CRtfBlockBuffer text = Buffer(ControlStream());
    int cause = -1;
    try {
      WriteRtfDocument(path.c_str(), 1, nullptr, text);
    } catch (CFileException* e) {
      cause = e->m_cause;
      e->Delete();
    }
    EXPECT_NE(cause, -1) << "no file exception";
    EXPECT_FALSE(std::ifstream(path).good()) << "a file was written";
    EXPECT_STREQ(text.GetBlock(0), ControlStream().c_str());
    CRtfBlockBuffer prepared = Buffer(ControlStream());
    bool thrown = false;
    try {
      PrepareOutputRtf(missing.c_str(), prepared);
    } catch (CFileException* e) {
      thrown = true;
      e->Delete();
    }
    EXPECT_TRUE(thrown) << "the text was prepared without a template";
  }
  theRegSettings.Vorlage = kept;
}

TEST(DocumentOutputTest, TheCalculationEvaluatesAndSkipsFailingExportsForThisExportOnly) {
  CZUXParser parser;
  CVarDef varDef;
  int document = 0;
  CoRIXSubData d;
  d.ownerParser = &parser;
  d.ownerVarDef = &varDef;
  d.ownerDocument = &document;
  parser.AddVariable("stale", "stale", "", 1);
  const std::string rtf = editortest::Document(
      "\\pard\\f0\\fs20\\cf1 h = 2.5\\par\r\nu = qq * 2\\par\r\nL = h * 2 = 0.00\\cf0\\par\r\n");
  d.text.AppendCopy(rtf.c_str(), static_cast<int>(rtf.size()) + 1);
  CoRIXSubData::CVariableDef good;
  good.desc = "Länge";
  good.varName = "L";
  CoRIXSubData::CVariableDef bad;
  bad.desc = "Kaputt";
  bad.varName = "nothere * 2";
  bad.val = 7;
  d.exportValues.Add(bad);
  d.exportValues.Add(good);
  const COLORREF blue = kFormulaColour;
  EXPECT_EQ(CalculateDocument(d.text, &blue, &d, -1), 0);
  EXPECT_NE(std::string(d.text.GetBlock(0)).find("L = h * 2 = 5.00"), std::string::npos);
  CStringArray paths, descriptions, units;
  CArray<double, double> values;
  parser.GetVariables(paths, descriptions, units, values);
  for (int i = 0; i < paths.GetSize(); ++i) EXPECT_STRNE(paths[i], "stale") << "the owner's parser was emptied first";
  ASSERT_EQ(d.exportValues.GetSize(), 2) << "a failing value stays defined";
  EXPECT_EQ(d.exportValues[0].val, 7);
  EXPECT_TRUE(d.exportValues[0].bSkipExport);
  EXPECT_EQ(d.exportValues[1].val, 5.0) << "the warning of an earlier line is not the value's";
  EXPECT_FALSE(d.exportValues[1].bSkipExport);
}

}  // namespace

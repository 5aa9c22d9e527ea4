// Evaluation of the editor document's formulas and the results written back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DIZORADI.h"
#include "EditorRtf.h"
#include "RegSettings.h"
#include "ZUXParser.h"
#include "oRIXRichEditCtrl.h"

namespace {

using Ctrl = CoRIXRichEditCtrl;
using editortest::Document;
using editortest::kBlue;

// One paragraph per line, each in the formula colour.
std::string Lines(const std::vector<std::string>& lines) {
  std::string body = "\\pard\\f0\\fs20 ";
  for (const std::string& line : lines) body += "\\cf1 " + line + "\\cf0\\par\r\n";
  return Document(body);
}

CRtfBlockBuffer Buffer(const std::string& doc) {
  CRtfBlockBuffer b;
  b.AppendCopy(doc.c_str(), static_cast<int>(doc.size()) + 1);
  return b;
}

std::string Text(const CRtfBlockBuffer& b) { return std::string(b.GetBlock(0)); }

class FormulaEvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = DIZORADI_StartSession();
    DIZORADI_AddMacro(session,
                      "Function Kreis(d)\n Kreis = 3.14159265358979 * d * d / 4\nEnd Function\n"
                      "Function Verdict(eta)\n If eta <= 1 Then Verdict = \"ok\" Else Verdict = \"a{b}\\\xC3\xA4\"\nEnd Function\n"
                      "Function Bad()\n Bad = 1 / 0\nEnd Function\n"
                      "Function Check(x)\n If x = 0 Then Check = 1 / x Else Check = \"ok\"\nEnd Function");
  }
  void TearDown() override {
    DIZORADI_EndSession(session);
    theRegSettings.SetInt("oRIX", "bUnknownVar", 1);
    theRegSettings.SetInt("oRIX", "bGenErrors", 1);
  }

  // Runs the lines and answers every formula's rewritten RTF.
  std::vector<std::string> Run(const std::vector<std::string>& lines, CRtfBlockBuffer* keep = nullptr) {
    CRtfBlockBuffer text = Buffer(Lines(lines));
    Ctrl::CFormulaArray formulas;
    CZUXParser parser;
    Ctrl::RunFormulas(text, kBlue, formulas, session, nullptr, &parser, nullptr);
    std::vector<std::string> out;
    for (int i = 0; i < formulas.GetSize(); ++i) out.emplace_back(formulas[i].rtf.View());
    if (keep != nullptr) keep->CopyFrom(text);
    return out;
  }

  int session = 0;
};

TEST_F(FormulaEvalTest, LinesGetTheirResultsChecksLabelsAndSums) {
  const std::vector<std::string> lines = {
      "m = 4.996",                                   // 0
      "M = @checkmax(m;5) = 0.00 [ ]",               // 1
      "m2 = 5.006",                                  // 2
      "M2 = @checkmax(m2;5) = 0.00 [ ]",             // 3
      "N = @checkmin(m;4) = 0.0 [ ]",                // 4
      "As = @druckeas(4;12) = 0.00 [cm\\'b2]",      // 5
      "Ab = @druckeasb(2;10;20) = 0.00 [cm\\'b2/m]", // 6
      "a = 1.50",                                    // 7
      "S = SUMME(3) = 0.00",                         // 8
      "x = a * 2",                                   // 9
      "y = x + 1 = 0.000 [m]",                       // 10
      "x + y == 0.0",                                // 11
      "k = @Kreis(2) = 0.000 [cm\\'b2]",            // 12
      "t = @Verdict(1.5) = 0 [ ]",                   // 13
      "g = @max(-20000000000;-30000000000)/1E10 = 0.0", // 14
      "h = @min(3;1;2) = 0",                         // 15
      "s = @min(0.000015;0.00002)*1E5 = 0.00",       // 16
      "c = @checkmax(3E12;4E12)/1E12 = 0.0 [ ]",     // 17
      "r = @max(123456789;0)/1E8 = 0.000",           // 18
  };
  const std::vector<std::string> rtf = Run(lines);
  const std::vector<std::string> expected = {
      "\\cf1 m = 4.996",
      "\\cf1 M = @checkmax(m;5) = 5.00 [<5.00]",
      "\\cf1 m2 = 5.006",
      "\\cf1 M2 = @checkmax(m2;5) = 5.01 [<5.00 Nicht erf\\'fcllt!]",
      "\\cf1 N = @checkmin(m;4) = 5.0 [>4.0]",
      "\\cf1 As = @druckeas(4;12) = 4.52 [gew\\'e4hlt: 4 \\f1 \\'c6\\f0  12]",
      "\\cf1 Ab = @druckeasb(2;10;20) = 7.85 [2-schnittig, \\f1 \\'c6\\f0  10 alle 20.0 cm]",
      "\\cf1 a = 1.50",
      "\\cf1 S = SUMME(3) = 13.87",
      "\\cf1 x = a * 2",
      "\\cf1 y = x + 1 = 4.000 [m]",
      "\\cf1 x + y == 7.0",
      "\\cf1 k = @Kreis(2) = 3.142 [cm\\'b2]",
      "\\cf1 t = @Verdict(1.5) = 0 [a\\{b\\}\\\\\\'e4]",
      // Values beyond six digits come back in a form the formula still reads:
      // no signed exponent, a small value as a decimal fraction.
      "\\cf1 g = @max(-20000000000;-30000000000)/1E10 = -2.0",
      "\\cf1 h = @min(3;1;2) = 1",
      "\\cf1 s = @min(0.000015;0.00002)*1E5 = 1.50",
      "\\cf1 c = @checkmax(3E12;4E12)/1E12 = 3.0 [<4000000000000.0]",
      "\\cf1 r = @max(123456789;0)/1E8 = 1.235",
  };
  ASSERT_EQ(rtf.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rtf[i], expected[i]) << lines[i];
}

TEST_F(FormulaEvalTest, MarkedRangesAndCommaNumbersAreSummed) {
  const std::string body =
      "\\pard\\f0\\fs20\\cf1 a = 100\\cf0\\par\r\n"
      "\\v /*S+*/\\v0\\cf1 12,5\\par\r\n"
      "b = 2.25\\cf0\\v /*S-*/\\v0\\par\r\n"
      "\\cf1 T = SUMME = 0.00\\par\r\n"
      "U = Summe(2) + summe(1) = 0.00\\cf0\\par\r\n";
  CRtfBlockBuffer text = Buffer(Document(body));
  Ctrl::CFormulaArray formulas;
  CZUXParser parser;
  Ctrl::RunFormulas(text, kBlue, formulas, session, nullptr, &parser, nullptr);
  ASSERT_EQ(formulas.GetSize(), 5);
  EXPECT_STREQ(formulas[3].result, "14.75") << "the range is 12,5 and 2.25";
  EXPECT_STREQ(formulas[4].result, "31.75") << "Summe(2) = b + T, summe(1) = T";
}

TEST_F(FormulaEvalTest, ErrorsAreMarkedOncePerSettingAndNeverAccumulate) {
  CRtfBlockBuffer text;
  std::vector<std::string> rtf = Run({"u = zz * 2 = 0.00", "M = @checkmax(mm;5) = 0.00 [ ]", "c = @checkmax() = 0.00",
                                      "e = @Bad() = 0.00", "n = 1", "n = 2 = 0.00"},
                                     &text);
  ASSERT_EQ(rtf.size(), 6u);
  EXPECT_EQ(rtf[0], "\\cf1\\ulwave u = zz * 2 = 0.00[('zz' nicht definiert)]\\ulnone ");
  // The warning of an argument is the line's error: the check is not shown as passed.
  EXPECT_NE(rtf[1].find("\\ulwave"), std::string::npos) << rtf[1];
  EXPECT_NE(rtf[1].find("[('mm' nicht definiert)]"), std::string::npos) << rtf[1];
  EXPECT_NE(rtf[2].find("[(Zu wenige Argumente f\\'fcr '@checkmax')]"), std::string::npos) << rtf[2];
  EXPECT_NE(rtf[3].find("[(Division durch Null)]"), std::string::npos) << rtf[3];
  EXPECT_EQ(rtf[4], "\\cf1 n = 1");
  EXPECT_NE(rtf[5].find("[(n wird \\'fcberschrieben mit 2.00)]"), std::string::npos) << rtf[5];

  // A second run over the written text: one mark and one error text per line.
  const std::string first = Text(text);
  Ctrl::CFormulaArray again;
  CZUXParser parser;
  Ctrl::RunFormulas(text, kBlue, again, session, nullptr, &parser, nullptr);
  EXPECT_EQ(Text(text), first);

  // Unknown names unmarked by setting; all errors off.
  theRegSettings.SetInt("oRIX", "bUnknownVar", 0);
  rtf = Run({"u = zz * 2 = 0.00", "e = @Bad() = 0.00", "f = @Check(zz) = 0.00"});
  EXPECT_EQ(rtf[0], "\\cf1 u = zz * 2 = 0.00");
  EXPECT_NE(rtf[1].find("\\ulwave"), std::string::npos);
  // A macro that fails on its unknown argument: its failure is marked.
  EXPECT_EQ(rtf[2], "\\cf1\\ulwave f = @Check(zz) = 0.00[(Division durch Null)]\\ulnone ");
  theRegSettings.SetInt("oRIX", "bGenErrors", 0);
  rtf = Run({"e = @Bad() = 0.00"});
  EXPECT_EQ(rtf[0], "\\cf1 e = @Bad() = 0.00");
}

// A run takes away only the mark an earlier run wrote: the wavy underline
// over the line and the error text right behind the result. The user's
// own "[(" ... ")]" and wavy underlines stay, run after run, with the
// error and once it is gone.
TEST_F(FormulaEvalTest, OnlyTheMarkARunWroteIsTakenAway) {
  const struct {
    const char* name;
    std::string line;
    std::string marked;  // after a run without zz; empty: not checked
    std::string clean;   // after a further run with zz = 1.5
  } cases[] = {
      {"the user's text in brackets", "x = 2 = 0.00 [(kN)]", "\\cf1 x = 2 = 2.00 [(kN)]", "\\cf1 x = 2 = 2.00 [(kN)]"},
      {"the user's text in brackets on a line with an error", "u = zz * 2 = 0.00 [(kN)]",
       "\\cf1\\ulwave u = zz * 2 = 0.00[('zz' nicht definiert)] [(kN)]\\ulnone ", "\\cf1 u = zz * 2 = 3.00 [(kN)]"},
      {"the user's wavy underline", "\\ulwave x\\ulnone  = 2 = 0.00", "\\cf1 \\ulwave x\\ulnone  = 2 = 2.00",
       "\\cf1 \\ulwave x\\ulnone  = 2 = 2.00"},
      {"the user's wavy underline on a line with an error", "\\ulwave u\\ulnone  = zz = 0.00",
       "\\cf1 \\ulwave u\\ulnone  = zz = 0.00[('zz' nicht definiert)]", "\\cf1 \\ulwave u\\ulnone  = zz = 1.50"},
      {"a line without a result field", "H = zz + 1", "\\cf1\\ulwave H = zz + 1\\ulnone ", "\\cf1 H = zz + 1"},
      // The function's text takes the line's last bracket, which was the
      // error text of the run before.
      {"a function whose text follows the error", "v = @Check(zz) = 0.00",
       "\\cf1\\ulwave v = @Check(zz) = 0.00[(Division durch Null)]\\ulnone ", "\\cf1 v = @Check(zz) = 0.00[ok]"},
      {"a line that starts with a control word", "\\b u = zz = 0.00\\b0",
       "\\cf1\\ulwave \\b u = zz = 0.00[('zz' nicht definiert)]\\b0\\ulnone ", "\\cf1 \\b u = zz = 1.50\\b0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRtfBlockBuffer text;
    const std::vector<std::string> rtf = Run({c.line}, &text);
    ASSERT_EQ(rtf.size(), 1u);
    EXPECT_EQ(rtf[0], c.marked);
    // A second run without zz writes the same; then zz comes from the
    // position and the mark goes.
    for (const bool known : {false, true}) {
      CZUXParser position;
      if (known) position.AddVariable("zz", "zz", "", 1.5);
      Ctrl::CFormulaArray again;
      CZUXParser parser;
      Ctrl::RunFormulas(text, kBlue, again, session, &position, &parser, nullptr);
      ASSERT_EQ(again.GetSize(), 1);
      EXPECT_EQ(std::string(again[0].rtf.View()), known ? c.clean : c.marked) << (known ? "with zz" : "again");
    }
  }
}

TEST_F(FormulaEvalTest, TheWriteBackKeepsEveryOtherByteAndAPrefixNamesTheVariables) {
  const std::string body =
      "\\pard\\f0\\fs20 Vor {\\b fett} \\cf1 L = 2 * 3 = 0.0\\cf0  danach\\par\r\n"
      "\\cf1 H = L + 1\\cf0\\par\r\nEnde\\par\r\n";
  CRtfBlockBuffer text = Buffer(Document(body));
  Ctrl::CFormulaArray formulas;
  CZUXParser parent;
  parent.AddVariable("p", "p", "", 5);
  CZUXParser parser;
  Ctrl::RunFormulas(text, kBlue, formulas, session, &parent, &parser, "Gruppe");
  EXPECT_EQ(Text(text), Document("\\pard\\f0\\fs20 Vor {\\b fett} \\cf1 L = 2 * 3 = 6.0\\cf0  danach\\par\r\n"
                                 "\\cf1 H = L + 1\\cf0\\par\r\nEnde\\par\r\n"));
  CStringArray paths, descriptions, units;
  CArray<double, double> values;
  parser.GetVariables(paths, descriptions, units, values);
  bool found = false;
  for (int i = 0; i < paths.GetSize(); ++i) {
    if (paths[i] == "Gruppe\\H") {
      found = true;
      EXPECT_EQ(values[i], 7);
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(parser.m_pParent, &parent);
  // Without a parser of the caller, the run uses its own; a two-block buffer is left alone.
  CRtfBlockBuffer two;
  two.AppendCopy("{\\colortbl ;\\red7\\green13\\blue255;}\\cf1 a = 1 = 0", 36);
  two.AppendCopy("x", 2);
  Ctrl::CFormulaArray none;
  Ctrl::RunFormulas(two, kBlue, none, session, nullptr, nullptr, nullptr);
  EXPECT_EQ(two.GetCount(), 2);
  EXPECT_EQ(none.GetSize(), 0);
}

}  // namespace

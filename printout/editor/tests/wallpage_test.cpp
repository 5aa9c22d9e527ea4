// A realistic printout page of a retaining wall calculated as the position
// calculates its editor document, written as an RTF file a word processor
// opens (into KESU_TEST_OUTPUT when set) and read back by our RTF reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "DIZORADI.h"
#include "RtfReader.h"
#include "ZUXParser.h"
#include "oRIXRichEditCtrl.h"

namespace {

const char kPage[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fprq2\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl ;\\red7\\green13\\blue255;}\r\n"
    "{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1"
    "\\pard\\f0\\fs28\\b St\\'fctzwand Achse A - Erddruck und Gewicht\\b0\\fs20\\par\r\n"
    "Wandh\\'f6he \\cf1 h = 3.20 [m]\\cf0\\par\r\n"
    "Wichte des Bodens \\cf1\\f1 g\\f0  = 19.0 [kN/m\\'b3]\\cf0\\par\r\n"
    "Reibungswinkel \\cf1\\f1 j\\f0  = 30.0 [\\'b0]\\cf0\\par\r\n"
    "Erddruckbeiwert \\cf1 Ka = 0.333\\cf0\\par\r\n"
    "Erddruck \\cf1 E = 0.5*Ka*\\f1 g\\f0 *h^2 = 0.00 [kN/m]\\cf0\\par\r\n"
    "Fundamentbreite \\cf1 b = 2.00 [m]\\cf0\\v /*S+*/\\v0\\par\r\n"
    "\\trowd\\trgaph28\\cellx3000\\cellx7000\\pard\\intbl Wand\\cell\\cf1 G1 = 25*0.3*h = 0.00 [kN/m]\\cf0\\cell\\row\r\n"
    "\\trowd\\trgaph28\\cellx3000\\cellx7000\\pard\\intbl Fundament\\cell\\cf1 G2 = 25*0.5*b = 0.00 [kN/m]\\cf0\\cell\\row\r\n"
    "\\pard\\v /*S-*/\\v0 Summe der Gewichte \\cf1 G = SUMME = 0.00 [kN/m]\\cf0\\par\r\n"
    "Ausnutzung \\cf1\\f1 h\\f0  = @checkmax(E/G;1) = 0.00 [ ]\\cf0\\par\r\n"
    "Anker \\cf1 A = @KreisFlaeche(12) = 0.00 [mm\\'b2]\\cf0\\par\r\n"
    "Moment \\cf1 M = E*hx/3 = 0.00 [kNm/m]\\cf0\\par\r\n"
    "}\r\n";

TEST(WallPageTest, APrintoutPageIsCalculatedAndWrittenAsRtf) {
  const int session = DIZORADI_StartSession();
  ASSERT_TRUE(DIZORADI_LoadMacroFile(session, KESU_DATA_DIR "/VBScriptZUX.bas"));
  CRtfBlockBuffer text;
  // sizeof counts the literal's terminating zero, which a buffer block is expected to end with.
  text.AppendCopy(kPage, static_cast<int>(sizeof kPage));
  CoRIXRichEditCtrl::CFormulaArray formulas;
  CZUXParser parser;
  // Passing in a parser of its own lets the test query the page's variables after the run.
  CoRIXRichEditCtrl::RunFormulas(text, kFormulaColour, formulas, session, nullptr, &parser, nullptr);
  DIZORADI_EndSession(session);
  // Only block 0 is read below, up to its first zero byte, so the whole text must be in one block.
  ASSERT_EQ(text.GetCount(), 1);
  const std::string rtf(text.GetBlock(0));

  if (const char* out = std::getenv("KESU_TEST_OUTPUT")) {
    // Binary mode keeps the line ends exactly as they are in the block.
    std::ofstream(std::string(out) + "/editor_wall_page.rtf", std::ios::binary) << rtf;
  }

  richtext::Story story;
  std::string error;
  ASSERT_TRUE(richtext::ReadRtf(rtf, &story, true, &error)) << error;
  const std::string plain = story.PlainText();
  // Worked values: E = 0.5*0.333*19*3.2^2 = 32.39, G = 24 + 25 = 49 and E/G = 0.66, where the
  // empty unit bracket is filled with the limit. The unknown hx gives 0.00 and a message within
  // the line.
  const char* expected[] = {
      "Wandhöhe h = 3.20 [m]",
      "E = 0.5*Ka*g*h^2 = 32.39 [kN/m]",  // the Symbol g shows as gamma in the font
      "G1 = 25*0.3*h = 24.00 [kN/m]",
      "G2 = 25*0.5*b = 25.00 [kN/m]",
      "G = SUMME = 49.00 [kN/m]",
      "= @checkmax(E/G;1) = 0.66 [<1.00]",
      "A = @KreisFlaeche(12) = 113.10 [mm²]",
      "M = E*hx/3 = 0.00[('hx' nicht definiert)] [kNm/m]",
  };
  for (const char* piece : expected) EXPECT_NE(plain.find(piece), std::string::npos) << piece << "\n" << plain;
  // Greek letters reached the parser by their names.
  double gamma = 0;
  ASSERT_TRUE(parser.Evaluate("gamma + phi", &gamma));
  // 19 + 30 are whole numbers, so an exact comparison of doubles holds.
  EXPECT_EQ(gamma, 49.0);
  // Only the unknown name is marked.
  EXPECT_EQ(rtf.find("\\ulwave"), rtf.find("\\ulwave M = E*hx") - 0);
  // Searching from one past the first hit keeps find from returning that hit again.
  EXPECT_EQ(rtf.find("\\ulwave", rtf.find("\\ulwave") + 1), std::string::npos);
}

}  // namespace

// Formula recognition in the editor document's RTF and the header tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorRtf.h"
#include "oRIXRichEditCtrl.h"

namespace {

using Ctrl = CoRIXRichEditCtrl;
using editortest::Document;
using editortest::kBlue;

// The formulas of a document, as a vector (the array class does not copy).
std::vector<Ctrl::CFormula> Scan(const std::string& rtf, COLORREF colour = kBlue) {
  Ctrl::CFormulaArray formulas;
  Ctrl::ScanFormulas(std::string_view(rtf), formulas, colour);
  std::vector<Ctrl::CFormula> out;
  // Copies each element out by index. Callers go on reading these formulas after the document
  // string they passed as a temporary is gone, so a CFormula has to hold its own text and not a
  // view into the scanned RTF.
  for (int i = 0; i < formulas.GetSize(); ++i) out.push_back(formulas[i]);
  return out;
}

// One formula line in the formula colour, parsed.
Ctrl::CFormula ParseLine(const std::string& line) {
  // The line sits between prose in another colour and a closing \cf0, so the scan has to find both
  // ends of the run inside one paragraph before the parser sees it.
  const auto formulas = Scan(Document("\\pard\\f0\\fs20 Text \\cf1 " + line + "\\cf0\\par\r\n"));
  EXPECT_EQ(formulas.size(), 1u) << line;
  // ASSERT_EQ cannot be used in a function that returns a value, so a wrong count is only recorded
  // here. The empty default formula keeps the index from reading an empty vector when the scan
  // found nothing.
  Ctrl::CFormula f = formulas.empty() ? Ctrl::CFormula() : formulas[0];
  Ctrl::ParseFormula(f);
  return f;
}

TEST(FormulaParseTest, LinesAreClassifiedWithNameExpressionResultDigitsAndUnit) {
  struct Case {
    const char* line;
    // The codes follow from the rows below: 4 is name, expression and result; 3 is expression and
    // result without a name; 2 is name and expression; 1 is a lone number; 0 is a line that is not
    // taken as a formula, such as one with three equals signs.
    int kind;
    const char* name;
    const char* expression;
    const char* result;
    int digits;
    const char* unit;
    // True where the line has a number or pattern to write a value into. "x = 12.50" has one
    // because its right side is itself a number, while "n = a + b" and "F = 0.0 kN" have none.
    bool resultField;
  };
  // Digits start at 2 and change only when a right side gives a count: "SUMME = 4" yields 0 and
  // "0.0 kN" yields 1, but the lone "12,5" keeps 2. SUMME left of the equals sign is an expression
  // and not a variable name, which makes that line kind 3.
  const Case cases[] = {
      {"A = b*h = 0.00 [cm\\'b2]", 4, "A", "b*h", "0.00", 2, "cm", true},
      {"x = 12.50", 2, "x", "12.50", "", 2, "", true},
      {"n = a + b", 2, "n", "a + b", "", 2, "", false},
      {"S = SUMME(3) = 0.0", 4, "S", "SUMME(3)", "0.0", 1, "", true},
      {"SUMME = 4", 3, "", "SUMME", "4", 0, "", true},
      {"12,5", 1, "", "", "12,5", 2, "", false},
      {"a+b == 0.000", 3, "", "a+b", "0.000", 3, "", true},
      {"M = @checkmax(m;5) = 0.00 [ ]", 4, "M", "@checkmax(m;5)", "0.00", 2, " ", true},
      {"x = #.##", 2, "x", "#.##", "", 2, "", true},
      {"F = 0.0 kN", 2, "F", "0.0 kN", "", 1, "", false},
      {"a = b = c = 1", 0, "", "", "", 2, "", false},
      {"Ergebnis", 0, "", "", "", 2, "", false},
  };
  for (const Case& c : cases) {
    const Ctrl::CFormula f = ParseLine(c.line);
    EXPECT_EQ(f.kind, c.kind) << c.line;
    EXPECT_STREQ(f.name, c.name) << c.line;
    EXPECT_STREQ(f.expression, c.expression) << c.line;
    // In kind 2 the right side is held as the expression, so the table leaves its result column
    // empty and the comparison is skipped.
    if (c.kind != 2) {
      EXPECT_STREQ(f.result, c.result) << c.line;
    }
    EXPECT_EQ(f.digits, c.digits) << c.line;
    EXPECT_STREQ(f.unit, c.unit) << c.line;
    EXPECT_EQ(f.resultPos >= 0, c.resultField) << c.line;
    if (f.resultPos >= 0) {
      // The result field is found at its place in the line's RTF.
      const std::string rtf(f.rtf.View());
      // resultPos counts from the start of the line's own RTF, control words included, not from
      // the plain text or the document. For "\cf1 x = 12.50" it is 9 with length 5: five
      // characters of colour word and blank, then four of "x = ". Kind 2 compares against the
      // expression because the field is its right side.
      const std::string field = c.kind == 2 ? std::string(f.expression.View()) : std::string(f.result.View());
      EXPECT_EQ(rtf.substr(static_cast<size_t>(f.resultPos), static_cast<size_t>(f.resultLen)), field) << c.line;
    }
  }
}

TEST(FormulaParseTest, CharacterTestsAndDigits) {
  struct Case {
    const char* text;
    BOOL name, expression, result;
  };
  // The three tests overlap: "0.00" passes as expression and as result, "#.##" only as result.
  // Blanks around a name are accepted, but "Summe1" is refused as a name because it begins with
  // the sum word, though it still passes as an expression. Empty text fails all three.
  const Case cases[] = {
      {" hw ", TRUE, TRUE, FALSE}, {"0.00", FALSE, TRUE, TRUE},  {"#.##", FALSE, FALSE, TRUE},
      {"a+b", FALSE, TRUE, FALSE}, {"0.00 kN", FALSE, TRUE, FALSE}, {"Summe1", FALSE, TRUE, FALSE},
      {"2x", FALSE, TRUE, FALSE},  {"", FALSE, FALSE, FALSE},
  };
  for (const Case& c : cases) {
    // Three separate strings keep each call independent of anything another call does to its
    // argument.
    CString a(c.text), b(c.text), r(c.text);
    EXPECT_EQ(Ctrl::IsFormulaName(a), c.name) << c.text;
    EXPECT_EQ(Ctrl::IsFormulaExpression(b), c.expression) << c.text;
    EXPECT_EQ(Ctrl::IsFormulaResult(r), c.result) << c.text;
  }
  // A tested side longer than the old 255-character working copy is tested whole.
  CString longName(std::string(300, 'a').c_str());
  EXPECT_TRUE(Ctrl::IsFormulaName(longName));
  // The caller's string must come back at full length, so the test may not shorten its argument
  // while checking it.
  EXPECT_EQ(longName.GetLength(), 300);

  // Counts the places behind a decimal point or comma, with # counting like a digit. A whole
  // number gives 0, while text that is no number falls back to 2.
  const std::pair<const char*, int> digits[] = {{"0.00", 2}, {"12,500", 3}, {"7", 0}, {"#.###", 3}, {"x", 2}};
  for (const auto& [text, n] : digits) EXPECT_EQ(Ctrl::FormulaDigits(text), n) << text;
}

TEST(FormulaScanTest, RunsAreCutIntoLinesAtParagraphsAndRowsWithinTheRun) {
  const std::string body =
      "\\pard\\f0\\fs20 Fl\\'e4che \\cf1 A = b*h = 0.00 [cm\\'b2]\\cf0\\par\r\n"
      "\\cf1 x = 12.50\\par\r\n"
      "n = a + b\\par\r\n"
      "y = 2\\cf0\\par\r\n"
      "\\trowd\\trgaph28\\cellx1000\\cellx3000\\pard\\intbl\\f0\\fs20 Breite\\cell\\cf1 b = 0.30\\cf0\\cell\\row\r\n"
      "\\trowd\\trgaph28\\cellx1000\\cellx3000\\pard\\intbl\\cf1 h = 2\\cell k = h\\cell\\row\r\n"
      "\\pard\\cf0 Ende\\par\r\n";
  const std::string doc = Document(body);
  const auto formulas = Scan(doc);
  // The unit in brackets is not part of the text, though the blank before it stays. In the last
  // row \cell becomes a blank and does not cut the line, so two cells in one colour run form the
  // single text "h = 2 k = h "; only \par and \row separate lines.
  const char* texts[] = {"A = b*h = 0.00 ", "x = 12.50", "n = a + b", "y = 2", "b = 0.30", "h = 2 k = h "};
  ASSERT_EQ(static_cast<int>(formulas.size()), 6);
  for (int i = 0; i < 6; ++i) {
    const Ctrl::CFormula& f = formulas[i];
    EXPECT_STREQ(f.text, texts[i]) << i;
    // Every line's RTF is the document's text between its offsets.
    EXPECT_EQ(doc.substr(static_cast<size_t>(f.start), static_cast<size_t>(f.end - f.start)), std::string(f.rtf.View()));
    // These are the font numbers of the document, \f0 for text and \f1 for Symbol. They are filled
    // in even for a line such as "x = 12.50" whose own RTF has no font word.
    EXPECT_EQ(f.textFont, 0);
    EXPECT_EQ(f.symbolFont, 1);
  }
  EXPECT_STREQ(formulas[0].unit, "cm") << "the escaped superscript two is dropped from the unit";
  // The cell's run ends at its colour change, not at the row mark after it.
  EXPECT_EQ(std::string(formulas[4].rtf.View()), "\\cf1 b = 0.30");
}

TEST(FormulaScanTest, SymbolFontLettersBecomeGreekNames) {
  const std::string body =
      "\\pard\\f0\\fs20\\cf1 s = \\f1 s\\f0  * a\\par\r\n"
      "\\f1 JQVjv\\f0  = JQVjv\\par\r\n"
      "t = \\f1 t\\f0 *2 = 0.00\\cf0\\par\r\n";
  const auto formulas = Scan(Document(body));
  ASSERT_EQ(static_cast<int>(formulas.size()), 3);
  // One blank after a control word only ends that word. "\f0  * a" therefore keeps one blank
  // before the star, while "\f0 *2" in the third line gives "tau*2" with none.
  EXPECT_STREQ(formulas[0].text, "s = sigma * a");
  // Different Symbol letters can share a name: J and Q both give THETA, then V gives sigma, j phi
  // and v pi. The same letters in the text font on the right side stay as typed.
  EXPECT_STREQ(formulas[1].text, "THETATHETAsigmaphipi = JQVjv");
  EXPECT_STREQ(formulas[2].text, "t = tau*2 = 0.00");
  // Parsing works on the converted text, so the Greek name is already part of the expression when
  // the line is split.
  Ctrl::CFormula f = formulas[2];
  EXPECT_EQ(Ctrl::ParseFormula(f), 4);
  EXPECT_STREQ(f.expression, "tau*2");
  EXPECT_STREQ(Ctrl::GreekName('a'), "alpha");
  EXPECT_STREQ(Ctrl::GreekName('1'), "");

  // Only a line of less than 10000 characters of RTF gets the names.
  struct Case {
    int padding;  // control words of four characters each
    bool longLine;
    const char* text;
  };
  // The rest of the line takes 22 characters, so 2480 words give 9920 + 22 = 9942, just below the
  // limit, and 2500 give 10022, just above it. The size check in the loop confirms that each case
  // falls on its intended side.
  const Case cases[] = {{2480, false, "s = sigma * a"}, {2500, true, "s = s * a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.padding);
    std::string padding;
    for (int i = 0; i < c.padding; ++i) padding += "\\b0 ";
    const auto lines = Scan(Document("\\pard\\f0\\fs20\\cf1 s = \\f1 s\\f0 " + padding + " * a\\cf0\\par\r\n"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rtf.View().size() >= 10000, c.longLine) << lines[0].rtf.View().size();
    EXPECT_STREQ(lines[0].text, c.text);
  }
}

TEST(FormulaScanTest, ColourWordsAndEscapesAreMatchedExactly) {
  // Colour 1 is prose, colour 12 the formula colour: "\cf1" must not match "\cf12".
  std::string colours = "{\\colortbl ;";
  // The empty entry before the first semicolon is number 0, so the loop index equals the number
  // used in \cf. Only entry 12 has the formula colour.
  for (int i = 1; i <= 12; ++i) colours += i == 12 ? "\\red7\\green13\\blue255;" : "\\red" + std::to_string(i) + "\\green0\\blue0;";
  colours += "}\r\n";
  const std::string doc = editortest::kFonts + colours + editortest::kGenerator +
                          "\\pard\\f0\\fs20\\cf1 prose a = 1\\cf0\\par\r\n\\cf12 z = 5\\cf0\\par\r\n}\r\n";
  auto formulas = Scan(doc);
  ASSERT_EQ(static_cast<int>(formulas.size()), 1);
  EXPECT_STREQ(formulas[0].text, "z = 5");

  // Without the formula colour in the table a document has no formulas.
  EXPECT_EQ(Scan(doc, RGB(1, 2, 3)).size(), 0);

  // An escaped backslash before "cf1" is text, not a colour word.
  formulas = Scan(Document("\\pard\\f0\\fs20 a\\\\cf1 b = 2\\par\r\n\\cf1 c = 3\\cf0\\par\r\n"));
  ASSERT_EQ(static_cast<int>(formulas.size()), 1);
  EXPECT_STREQ(formulas[0].text, "c = 3");
}

TEST(FormulaScanTest, ColourTableEntriesAreReadInOrder) {
  struct Case {
    const char* table;
    std::vector<COLORREF> colours;
  };
  const Case cases[] = {
      {"{\\colortbl ;\\red7\\green13\\blue255;}", {RGB(0, 0, 0), RGB(7, 13, 255)}},
      // Missing components are 0; the order of the words does not matter.
      {"{\\colortbl ;\\blue9;\\green4\\red3;}", {RGB(0, 0, 0), RGB(0, 0, 9), RGB(3, 4, 0)}},
      // An out-of-range component keeps its low byte: 263 is 7, 511 is 255.
      {"{\\colortbl ;\\red263\\green13\\blue511;}", {RGB(0, 0, 0), RGB(7, 13, 255)}},
      // Only the table up to its closing brace counts.
      {"{\\colortbl ;\\red1;}\\red2;", {RGB(0, 0, 0), RGB(1, 0, 0)}},
      {"{\\fonttbl{\\f0 Arial;}}", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    CArray<COLORREF, COLORREF> colours;
    Ctrl::ParseColourTable(std::string_view(c.table), colours);
    // The array is copied into a vector so that order and count are compared together. For the
    // text without a colour table both pointers are equal and the vector is empty.
    EXPECT_EQ(std::vector<COLORREF>(colours.GetData(), colours.GetData() + colours.GetSize()), c.colours);
  }
  // The formula colour written with an out-of-range red is still found.
  EXPECT_EQ(Ctrl::FindColourIndex("{\\colortbl ;\\red0\\green0\\blue0;\\red263\\green13\\blue255;}", kBlue), 2);
}

TEST(FormulaScanTest, SumRangesPairTheirMarksInOrder) {
  const std::string body =
      "\\pard\\f0\\fs20\\cf1 a = 1\\par\r\n"
      "\\cf0\\v /*S+*/\\v0\\cf1 b = 2\\par\r\n"
      "c = 3\\cf0\\v /*S-*/\\v0\\par\r\n"
      "\\cf1 S = SUMME = 0.00\\cf0\\par\r\n";
  auto formulas = Scan(Document(body));
  ASSERT_EQ(static_cast<int>(formulas.size()), 4);
  // The marks are hidden text in colour 0, outside the formula runs, so the scan has to notice
  // them between runs. Lines b and c lie between start and end and get 1; a comes before and S
  // after, so both get 0.
  EXPECT_EQ(formulas[0].inSumRange, 0);
  EXPECT_EQ(formulas[1].inSumRange, 1);
  EXPECT_EQ(formulas[2].inSumRange, 1);
  EXPECT_EQ(formulas[3].inSumRange, 0);
  // A start without its end: no line lies in a range.
  formulas = Scan(Document(body + "\\v /*S+*/\\v0\\par\r\n"));
  // The first pair in the body is still complete, yet the one unmatched start at the end cancels
  // it too: b and c drop from 1 to 0.
  for (int i = 0; i < static_cast<int>(formulas.size()); ++i) EXPECT_EQ(formulas[i].inSumRange, 0) << i;
}

TEST(FormulaScanTest, DamagedTextFindsWhatItCanAndStaysInside) {
  const std::string cases[] = {
      "",
      "\\cf1",
      "{\\colortbl ;\\red7\\green13\\blue255;}\\cf1",
      "{\\colortbl ;\\red7\\green13\\blue255;}\\cf1 a = 1\\",
      "{\\colortbl ;\\red7\\green13\\blue255;}{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}\\f1\\cf1 a\\'",
      "{\\colortbl ;\\red7\\green13\\blue255;\\cf1 x = {{{ 2\\row",
      "{\\colortbl ;\\red7\\green13\\blue255;}{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}\\f1\\cf1 a = b\\f99 c\\f1 d\\par\r\n",
  };
  for (const std::string& doc : cases) {
    const auto formulas = Scan(doc);
    for (int i = 0; i < static_cast<int>(formulas.size()); ++i) {
      // Together the three checks give 0 <= start <= end <= size, so cutting a line out of even a
      // damaged document stays within its text.
      EXPECT_GE(formulas[i].start, 0);
      EXPECT_LE(formulas[i].end, static_cast<int>(doc.size()));
      EXPECT_LE(formulas[i].start, formulas[i].end);
    }
  }
  // This document ends in a lone backslash with no \par or \cf0 behind the formula. The end of the
  // text closes the run, and the line is still found.
  EXPECT_EQ(Scan(cases[3]).size(), 1);
  // A buffer that is not one block is left alone.
  CRtfBlockBuffer two;
  const std::string doc = Document("\\cf1 a = 1\\cf0\\par\r\n");
  // The first block is a complete document with a formula and its terminating null, so finding
  // nothing shows that the block count alone stops the scan.
  two.AppendCopy(doc.c_str(), static_cast<int>(doc.size()) + 1);
  two.AppendCopy("x", 2);
  Ctrl::CFormulaArray none;
  Ctrl::ScanFormulas(two, none, kBlue);
  EXPECT_EQ(none.GetSize(), 0);
}

TEST(RtfTableMapTest, TablesReadWithKeysNumbersAndBounds) {
  const std::string doc =
      "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f3\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
      "{\\colortbl ;\\red0\\green0\\blue0;\\red7\\green13\\blue255;}\r\n"
      "{\\stylesheet{ Normal;}{\\s2\\b heading 1;}{\\s5 heading 2;}}\r\n\\pard x\\par}";
  Ctrl::CRtfColorTable colours;
  int start = 0, end = 0;
  colours.Parse(std::string_view(doc), "\\colortbl", start, end);
  ASSERT_EQ(colours.GetCount(), 3);
  const char* colourKeys[] = {"default", "\\red0\\green0\\blue0", "\\red7\\green13\\blue255"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(colours.GetKeyAt(i), colourKeys[i]);
    EXPECT_EQ(colours.GetNumberAt(i), i);
  }
  // start points at the backslash of the table word, behind the opening brace. Format likewise
  // returns its text without that brace but with the closing one.
  EXPECT_EQ(start, static_cast<int>(doc.find("\\colortbl")));
  // For the colour table end lies one past the closing brace. The font table below differs: there
  // end is the position of a closing brace itself, so code that cuts out a table must treat the
  // two differently.
  EXPECT_EQ(doc[static_cast<size_t>(end) - 1], '}');
  EXPECT_EQ(colours.NextFreeNumber(), 3);
  EXPECT_STREQ(colours.Format(), "\\colortbl  ;\\red0\\green0\\blue0;\\red7\\green13\\blue255;}");

  Ctrl::CRtfFontTable fonts;
  fonts.Parse(std::string_view(doc), "\\fonttbl", start, end);
  ASSERT_EQ(fonts.GetCount(), 3);
  EXPECT_STREQ(fonts.GetKeyAt(0), "Arial");
  // A name that is already taken gets an underscore, which keeps the keys distinct and leaves the
  // plain name to the first entry.
  EXPECT_STREQ(fonts.GetKeyAt(1), "Arial_");
  EXPECT_STREQ(fonts.GetKeyAt(2), "Symbol");
  EXPECT_EQ(fonts.GetNumberAt(1), 3);
  // Lookup answers the position in the table, not the font number: Symbol is \f1 but stands at
  // position 2. GetNumberAt turns a position into the number.
  EXPECT_EQ(fonts.Lookup("Symbol"), 2);
  EXPECT_EQ(fonts.Lookup("Times"), -1);
  // Numbers 0, 3 and 1 are in use, so the lowest gap, 2, is taken and not the one after the
  // highest.
  EXPECT_EQ(fonts.NextFreeNumber(), 2);
  EXPECT_EQ(doc[static_cast<size_t>(end)], '}');
  // Adding renumbers the entry's own font word.
  const int added = fonts.Add(fonts.NextFreeNumber(), "{\\f7\\froman Times;}", "Times");
  EXPECT_STREQ(fonts.GetEntry(added), "{\\f2\\froman Times;}");
  EXPECT_EQ(fonts.Lookup("Times"), added);

  Ctrl::CRtfStyleTable styles;
  styles.Parse(std::string_view(doc), "\\stylesheet", start, end);
  ASSERT_EQ(styles.GetCount(), 3);
  EXPECT_EQ(styles.GetNumberAt(0), 0) << "a style without \\s is number 0";
  EXPECT_STREQ(styles.GetKeyAt(0), "Normal");
  EXPECT_STREQ(styles.GetKeyAt(1), "heading 1");
  EXPECT_EQ(styles.NextFreeNumber(), 1) << "the next free style number is never 0";

  // Missing or damaged tables are reported missing.
  const std::string damaged[] = {"{\\rtf1 no tables}", "{\\fonttbl{\\f0 Arial;}", "{\\fonttbl{\\fswiss Arial;}}",
                                 "{\\colortbl ;\\red1"};
  // The cases are no table at all, a font table whose own brace is never closed, a font entry
  // without a number, and an unclosed colour table. start and end still hold values from the
  // earlier parses, so Parse must set both to -1 itself.
  for (const std::string& d : damaged) {
    Ctrl::CRtfFontTable f;
    Ctrl::CRtfColorTable c;
    f.Parse(std::string_view(d), "\\fonttbl", start, end);
    EXPECT_EQ(start, -1) << d;
    EXPECT_EQ(end, -1) << d;
    EXPECT_EQ(f.GetCount(), 0) << d;
    c.Parse(std::string_view(d), "\\colortbl", start, end);
    EXPECT_EQ(start, -1) << d;
  }
}

// Word processors write a group (the panose number, an alternative name) inside font
// entries, often right after the control words and before the name; the
// key is still the font's name, so that template fonts match.
TEST(RtfTableMapTest, FontKeysReadTheNameAroundInnerGroups) {
  const std::pair<const char*, const char*> fonts[] = {
      {"{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}", "Times New Roman"},
      {"{\\f1\\fswiss{\\*\\panose 020b0604020202020204}Arial;}", "Arial"},
      {"{\\f2\\fnil\\fcharset0 Arial{\\*\\falt Helvetica};}", "Arial_"},
      {"{\\f3 Cou{\\*\\x y}rier;}", "Courier"},
  };
  std::string doc = "{\\rtf1{\\fonttbl";
  for (const auto& f : fonts) doc += f.first;
  doc += "}\\f0 x\\par}";
  Ctrl::CRtfFontTable table;
  int start = 0, end = 0;
  table.Parse(std::string_view(doc), "\\fonttbl", start, end);
  ASSERT_EQ(table.GetCount(), 4);
  // Inner groups are skipped and the text on both sides is joined, so "Cou" and "rier" become
  // Courier. The third font is "Arial_" because the second entry has already taken the plain key.
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(table.GetKeyAt(i), fonts[i].second) << fonts[i].first;
  EXPECT_EQ(table.Lookup("Times New Roman"), 0);

  Ctrl::CRtfStyleTable styles;
  const std::string sheet = "{\\stylesheet{\\s1\\ql{\\*\\x y}Normal;}}";
  styles.Parse(std::string_view(sheet), "\\stylesheet", start, end);
  ASSERT_EQ(styles.GetCount(), 1);
  EXPECT_STREQ(styles.GetKeyAt(0), "Normal");

  // The uniform font reaches these fonts too.
  CRtfBlockBuffer text;
  text.AppendCopy(doc.c_str(), static_cast<int>(doc.size()) + 1);
  Ctrl::CRtfFontTable uniform;
  ASSERT_TRUE(uniform.SetUniformFont(text));
  const std::string out(text.GetBlock(0));
  EXPECT_EQ(out.find("Times New Roman"), std::string::npos) << out;
  // Only the name is replaced. The inner group keeps its place before it, and the semicolon and
  // brace still close the entry.
  EXPECT_NE(out.find("{\\*\\panose 02020603050405020304}gill sans MT;}"), std::string::npos) << out;
}

TEST(RtfTableMapTest, UniformFontRenamesAllButSymbolInOneBlock) {
  const std::string doc =
      "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}{\\f2 Courier New;}"
      "{\\f3\\fnil My_Font;}{\\f4\\fswiss Arial;}}\r\n\\f2 x\\par}";
  CRtfBlockBuffer text;
  text.AppendCopy(doc.c_str(), 10);
  // The split after 10 bytes falls inside the word \fonttbl, so the table can be found only once
  // the blocks are joined. The second length, size - 9, is the remaining size - 10 bytes plus the
  // terminating null.
  text.AppendCopy(doc.c_str() + 10, static_cast<int>(doc.size()) - 9);
  Ctrl::CRtfFontTable fonts;
  ASSERT_TRUE(fonts.SetUniformFont(text));
  ASSERT_EQ(text.GetCount(), 1);
  // The font numbers stay, so \f2 in the body still finds its entry. Symbol keeps its name because
  // its letters stand for Greek characters and would show as Latin ones in another font. Entries
  // may end up with the same name; no underscore is written into the text.
  EXPECT_STREQ(text.GetBlock(0),
               "{\\rtf1{\\fonttbl {\\f0\\fswiss\\fcharset0 gill sans MT;}{\\f1\\fnil\\fcharset2 Symbol;}"
               "{\\f2 gill sans MT;}{\\f3\\fnil gill sans MT;}{\\f4\\fswiss gill sans MT;}}\r\n\\f2 x\\par}");
}

}  // namespace

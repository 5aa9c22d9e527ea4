/*
 * Feeds RTF strings to ReadRtf and checks the resulting Story: its plain text, character and
 * paragraph formats, table rows and pictures. Read is the shared way in for input that must
 * succeed, and FormatOf finds a format by the text it covers. Several tests send the story on
 * through WriteRtf and read it again, so reader and writer hold each other to one stable form.
 * Refused input is tested through ReadRtf itself, because there the story must stay as it was.
 */
#include <gtest/gtest.h>

#include "Goldens.h"
#include "RtfReader.h"
#include "RtfWriter.h"

using namespace richtext;
using namespace goldens;

namespace {

// A failed read marks the test as failed but does not stop it, so the caller still gets a story to
// go on with. `full` chooses between a full stream and a selection stream, which end differently.
Story Read(const std::string& rtf, bool full = true) {
  Story s;
  std::string error;
  EXPECT_TRUE(ReadRtf(rtf, &s, full, &error)) << error << "\n" << rtf;
  return s;
}

// The format of the first character of `text` in the story.
const CharFormat* FormatOf(const Story& s, std::u32string_view text) {
  // The search runs paragraph by paragraph, so a match can't span a mark, and the first hit wins.
  // In "rot a xi y", "i" is found at 7; adding the paragraph's start makes that a story position.
  // The pointer leads into `s`, so the story must outlive it.
  for (int i = 0; i < s.ParagraphCount(); ++i) {
    const size_t at = s.Para(i).text.find(text);
    if (at != std::u32string::npos) return &s.Format(s.FormatAt(s.ParaStart(i) + static_cast<int>(at)));
  }
  return nullptr;
}

}  // namespace

// Reading what the writer made gives the same story, and writing it again
// the same bytes (also with the NUL a control stream carries).
TEST(RtfReader, ReadsTheGoldensBackToTheSameStoryAndBytes) {
  for (const Golden& g : Goldens()) {
    const Story s = Read(g.rtf);
    EXPECT_TRUE(s == g.story) << g.name << "\n" << s.PlainText();
    EXPECT_EQ(WriteRtf(s), g.rtf) << g.name;
    // The NUL needs the count-and-character constructor: appending the literal "\0" would add
    // nothing, as it reads as an empty C string.
    const Story withNul = Read(g.rtf + std::string(1, '\0'));
    EXPECT_EQ(WriteRtf(withNul), g.rtf) << g.name;
  }
}

// RTF as other writers produce it: the text, and the formats that matter.
TEST(RtfReader, ReadsOtherWritersShapes) {
  struct Case {
    const char* name;
    std::string rtf;
    std::string text;  // plain text (CR LF paragraphs, tab-separated cells)
  };
  const Case cases[] = {
      {"colour table first, no blank, no \\deff",
       "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}{\\fonttbl{\\f0 Arial;}}\\cf1 red\\cf0  x\\par}", "red x"},
      {"unicode with skip count and a surrogate pair",
       "{\\rtf1\\uc2 a\\u8364\\'80\\'80 b\\uc1\\u-10179?\\u-8704?c\\par}", "a\xE2\x82\xAC b\xF0\x9F\x98\x80" "c"},
      {"bad and lone \\u", "{\\rtf1 \\u70000?\\u-9000?x\\par}", "\xEF\xBF\xBD\xEF\xBF\xBDx"},
      {"cyrillic font through its charset",
       "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial Cyr;}}\\f0\\'e0\\'e1\\par}", "\xD0\xB0\xD0\xB1"},
      {"raw byte 198 and escaped braces", "{\\rtf1 \xC6 \\{x\\}\\\\\\par}", "\xC3\x86 {x}\\"},
      {"field result, not its instruction",
       "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\par}", "link"},
      {"skipped destinations", "{\\rtf1{\\info{\\title T}}{\\header H}{\\*\\unknown U}{\\pntext 1.}body\\par}", "body"},
      {"special characters", "{\\rtf1 a\\tab b\\emdash\\~c\\line d\\par}", "a\tb\xE2\x80\x94\xC2\xA0" "c\x0B" "d"},
      {"table, control shape",
       "{\\rtf1\\trowd\\trgaph28\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par}",
       "a\tb\r\nafter"},
      {"table, row properties after the cells",
       "{\\rtf1\\pard\\intbl a\\cell b\\cell\\trowd\\cellx500\\cellx900\\row\\pard\\par}", "a\tb\r\n"},
      {"nested table flattened",
       "{\\rtf1\\trowd\\cellx3000\\pard\\intbl x\\nestcell y\\nestcell{\\*\\nesttableprops\\trowd\\cellx10\\nestrow}"
       "\\cell\\row\\pard\\par}",
       "x\r\ny\r\n\r\n"},
      {"hidden text kept", "{\\rtf1 a\\v $C_x\\v0 b\\par}", "a$C_xb"},
      {"damaged: open groups, unknown words, huge numbers",
       "{\\rtf1{\\b bold\\zzz99 \\fs999999999999 big{\\i it", "boldbigit"},
      {"object shows its result picture",
       "{\\rtf1 a{\\object\\objemb{\\*\\objdata 0102}{\\result{\\pict\\pngblip\\picw1\\pich1 89504e47}}}b\\par}",
       "a\xEF\xBF\xBC" "b"},
      {"shape picture preferred",
       "{\\rtf1{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict\\wmetafile8 11}}\\par}", "\xEF\xBF\xBC"},
  };
  for (const Case& c : cases) {
    const Story s = Read(c.rtf);
    EXPECT_EQ(s.PlainText(), c.text) << c.name;
    // Whatever was read is written in the one shape, which reads back equal.
    const std::string once = WriteRtf(s);
    const Story again = Read(once);
    EXPECT_TRUE(again == s) << c.name << "\n" << once;
    // Comparing bytes as well as stories shows that writing has settled after one pass.
    EXPECT_EQ(WriteRtf(again), once) << c.name;
  }
}

TEST(RtfReader, ReadsFormatsTablesAndPictures) {
  // The rich-cell document as the grid builds it: panose groups, a colour
  // table without blank, "\cb2", "\fs0" after "\nosupersub".
  const std::string cell =
      "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}"
      "Tahoma;}{\\f1\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Arial;}{\\f2\\froman\\fcharset2"
      "\\fprq2{\\*\\panose 05050102010706020507}Symbol;}{\\f3\\fswiss\\fcharset0\\fprq2{\\*\\panose "
      "020b0604020202020204}Times New Roman;}}{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;"
      "\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0"
      "\\green0\\blue255;}\\deflang1033\\pard\\tx360\\tx720\\plain\\f0\\fs16\\cf1\\cb2\\qc \\cf5 rot\\cf1  "
      "\\f2 a\\f0  x\\sub \\fs20 i\\nosupersub\\fs0  y\\par }";
  // One blank after a control word only ends the word; a second one is text. So "\cf1  " gives the
  // blank after "rot", while "\cf5 rot" adds none.
  const Story s = Read(cell);
  EXPECT_EQ(s.PlainText(), "rot a xi y");
  const CharFormat* red = FormatOf(s, U"rot");
  ASSERT_NE(red, nullptr);
  // Colours hold red in the low byte, so \red255 alone is 0x0000FF. \cf5 counts from the empty
  // entry before the first semicolon, which is number 0.
  EXPECT_EQ(red->color, 0x0000FFu);
  EXPECT_FALSE(red->effects & kAutoColor);
  EXPECT_EQ(red->backColor, 0xFFFFFFu);
  EXPECT_EQ(red->face, "Tahoma");
  // \fs counts half points and height twips: \fs16 is 8 points, or 160.
  EXPECT_EQ(red->height, 160);
  const CharFormat* alpha = FormatOf(s, U"a");
  ASSERT_NE(alpha, nullptr);
  EXPECT_TRUE(alpha->IsSymbol());
  const CharFormat* index = FormatOf(s, U"i");
  ASSERT_NE(index, nullptr);
  EXPECT_TRUE(index->effects & kSubscript);
  EXPECT_EQ(index->height, 200);
  const CharFormat* after = FormatOf(s, U" y");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->height, 200) << "\\fs0 keeps the size";
  // \qc comes after \plain and the font words, yet counts for the paragraph as a whole.
  EXPECT_EQ(s.Para(0).para.alignment, kAlignCenter);
  EXPECT_EQ(s.Para(0).para.tabs, (std::vector<int>{360, 720}));

  // Paragraph formats, numbering and headings survive a round trip.
  const std::string para =
      "{\\rtf1{\\stylesheet{ Normal;}{\\s2 heading 2;}}\\pard\\s2\\qr\\li500\\fi-200\\ri30\\sb40\\sa60"
      "\\sl360\\slmult1 h\\par\\pard{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart3\\pnindent300{\\pntxta.}}\\sl-300\\slmult0 "
      "n\\par\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent200{\\pntxtb\\'b7}}b\\par}";
  const Story p = Read(para);
  ASSERT_EQ(p.ParagraphCount(), 3);
  const ParaFormat& h = p.Para(0).para;
  // \s2 comes back as -3, the built-in number of heading 2, not as the 2 in the stream.
  EXPECT_EQ(h.style, -3);
  EXPECT_EQ(h.alignment, kAlignRight);
  // startIndent is where the first line begins: \li500 plus \fi-200 is 300. offset is how far
  // later lines stand from it, here 200 to the right.
  EXPECT_EQ(h.startIndent, 300);
  EXPECT_EQ(h.offset, 200);
  EXPECT_EQ(h.rightIndent, 30);
  EXPECT_EQ(h.spaceBefore, 40);
  EXPECT_EQ(h.spaceAfter, 60);
  // With \slmult1 the value is a multiple of 240, so 360 is one and a half lines, which has its
  // own rule, 1.
  EXPECT_EQ(h.lineSpacingRule, 1);
  const ParaFormat& n = p.Para(1).para;
  EXPECT_EQ(n.numbering, kNumberUpperRoman);
  EXPECT_EQ(n.numberingStart, 3);
  EXPECT_EQ(n.numberingTab, 300);
  // 0x200 is the style with a period after the number, taken from the "." in \pntxta.
  EXPECT_EQ(n.numberingStyle, 0x200);
  // A negative \sl without \slmult means exact spacing: rule 4, with the amount kept as positive
  // 300.
  EXPECT_EQ(n.lineSpacingRule, 4);
  EXPECT_EQ(n.lineSpacing, 300);
  EXPECT_EQ(p.Para(2).para.numbering, kNumberBullet);
  // Neither numeral nor bullet is in the text: numbering lives in the paragraph format, and the
  // ready-made \pntext is skipped.
  EXPECT_EQ(p.PlainText(), "h\r\nn\r\nb");
  EXPECT_TRUE(Read(WriteRtf(p)) == p);

  // A table row keeps its definition; a picture its bytes.
  const std::string table =
      "{\\rtf1\\trowd\\trgaph70\\trleft-70\\trqc\\clvertalc\\clbrdrt\\brdrw15\\brdrs\\cellx1200\\cellx2400"
      "\\pard\\intbl x\\cell{\\pict\\emfblip\\picw10\\pich20\\picwgoal300\\pichgoal600 0102ff}\\cell\\row\\pard\\par}";
  const Story t = Read(table);
  ASSERT_GE(t.ParagraphCount(), 4);
  // Cells "x" and the picture are paragraphs 0 and 1; the row mark follows as a paragraph of its
  // own and carries the row definition.
  EXPECT_EQ(t.Para(2).mark, MarkKind::Row);
  const RowDef& row = t.Para(2).row;
  EXPECT_EQ(row.gap, 70);
  EXPECT_EQ(row.left, -70);
  EXPECT_EQ(row.alignment, 1);
  ASSERT_EQ(row.cells.size(), 2u);
  EXPECT_EQ(row.cells[0].right, 1200);
  EXPECT_EQ(row.cells[0].vertAlign, 1);
  EXPECT_EQ(row.cells[0].borders, 2);
  EXPECT_EQ(row.cells[0].borderWidth, 15);
  // The picture is a run by itself, and its hex digits are read in pairs: 0102ff gives three
  // bytes.
  ASSERT_EQ(t.Para(1).runs.size(), 1u);
  const auto& pic = t.Para(1).runs[0].picture;
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->kind, PictureKind::Emf);
  EXPECT_EQ(pic->data, std::string("\x01\x02\xff", 3));
  EXPECT_EQ(pic->goalHeight, 600);
  EXPECT_TRUE(Read(WriteRtf(t)) == t);
}

TEST(RtfReader, RefusesWhatIsNotReadable) {
  struct Case {
    const char* name;
    std::string rtf;
  };
  // The group opened by "{\rtf1" counts too, so 4096 more make 4097, one over the limit. The
  // braces balance, which leaves depth as the reason for refusal. \bin100 asks for 100 bytes where
  // five remain.
  const Case cases[] = {
      {"plain text", "hello"},
      {"empty", ""},
      {"too deep", "{\\rtf1" + std::string(4096, '{') + "x" + std::string(4097, '}')},
      {"\\bin past the end", "{\\rtf1{\\pict\\bin100 abc}}"},
  };
  for (const Case& c : cases) {
    Story s;
    // Text put in beforehand shows that a refused read leaves the caller's story alone, even when
    // the fault comes late in the input.
    s.InsertText(0, U"keep", 0);
    std::string error;
    EXPECT_FALSE(ReadRtf(c.rtf, &s, true, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(s.PlainText(), "keep") << c.name;
  }
  // 4096 groups in all are still read.
  Story deep;
  EXPECT_TRUE(ReadRtf("{\\rtf1" + std::string(4095, '{') + "x" + std::string(4096, '}'), &deep, true));
  EXPECT_EQ(deep.PlainText(), "x");
}

// A selection stream keeps the text after its last mark as the start of the
// final paragraph; a full stream turns its last "\par" into the final mark.
TEST(RtfReader, SelectionAndFullStreamsEndDifferently) {
  const std::string rtf = "{\\rtf1 a\\par b\\par}";
  EXPECT_EQ(Read(rtf, true).ParagraphCount(), 2);
  // The marks after "a" and "b" are both kept here, and the empty text after the second becomes a
  // third paragraph. Without the last \par, "b" itself is the final paragraph, which gives 2.
  EXPECT_EQ(Read(rtf, false).ParagraphCount(), 3);
  EXPECT_EQ(Read("{\\rtf1 a\\par b}", false).ParagraphCount(), 2);
}

#include <gtest/gtest.h>

#include "RichText.h"
#include "RtfReader.h"
#include "RtfWriter.h"

using namespace richtext;

namespace {

Story FromRtf(const std::string& rtf) {
  Story s;
  EXPECT_TRUE(ReadRtf(rtf, &s, true));
  return s;
}

// Two paragraphs, a 2-cell row and a closing paragraph:
// "ab" 0..1, mark 2; "cd" 3..4, mark 5; cell "x" 6, mark 7; cell "y" 8,
// mark 9; row mark 10; "" final mark 11.
Story WithTable() {
  return FromRtf(
      "{\\rtf1 ab\\par cd\\par\\trowd\\cellx100\\cellx200\\pard\\intbl x\\cell y\\cell\\row\\pard\\par}");
}

}  // namespace

TEST(Story, PositionsCountCharactersAndMarks) {
  Story empty;
  EXPECT_EQ(empty.Length(), 1) << "the final mark always exists";

  // The index agrees with a linear count over many paragraphs of varying
  // length, also after edits in the middle.
  Story s;
  std::u32string text;
  for (int i = 0; i < 300; ++i) text += std::u32string(static_cast<size_t>(i % 7), U'x') + U"\r";
  s.InsertText(0, text, 0);
  s.InsertText(s.ParaStart(150) + 1, U"more", 0);
  s.Delete(s.ParaStart(10), s.ParaStart(10) + 3);
  int pos = 0;
  for (int p = 0; p < s.ParagraphCount(); ++p) {
    ASSERT_EQ(s.ParaStart(p), pos);
    for (int k = 0; k < s.Para(p).Length(); ++k) {
      int offset = -1;
      ASSERT_EQ(s.Locate(pos + k, &offset), p);
      ASSERT_EQ(offset, k);
    }
    pos += s.Para(p).Length();
  }
  EXPECT_EQ(s.Length(), pos);
  int offset = -1;
  EXPECT_EQ(s.Locate(pos + 50, &offset), s.ParagraphCount() - 1) << "past the end: the final mark";
  EXPECT_EQ(offset, s.Para(s.ParagraphCount() - 1).Length() - 1);
}

TEST(Story, EditsKeepTextAndTablesWhole) {
  struct Case {
    const char* name;
    int start;
    int end;
    const char* insert;
    std::string text;
  };
  const Case cases[] = {
      {"insert splits paragraphs", 1, 1, "1\r\n2\n3", "a1\r\n2\r\n3b\r\ncd\r\nx\ty\r\n"},
      {"delete joins paragraphs", 1, 4, "", "ad\r\nx\ty\r\n"},
      {"delete into a table keeps the cells", 4, 9, "", "ab\r\nc\r\n\t\r\n"},
      {"delete across cells empties them", 6, 9, "", "ab\r\ncd\r\n\t\r\n"},
      {"whole row goes", 6, 11, "", "ab\r\ncd\r\n"},
      {"final mark stays", 0, 100, "", ""},
      {"no text into a row mark", 10, 10, "z", "ab\r\ncd\r\nx\ty\r\n"},
  };
  for (const Case& c : cases) {
    Story s = WithTable();
    if (c.end > c.start) s.Delete(c.start, c.end);
    if (*c.insert) s.InsertText(c.start, FromUtf8(c.insert), 0);
    EXPECT_EQ(s.PlainText(), c.text) << c.name;
    // What remains is still a story the writer and reader agree on.
    EXPECT_TRUE(FromRtf(WriteRtf(s)) == s) << c.name << "\n" << WriteRtf(s);
  }
}

TEST(Story, ExtractsAndInsertsRangesWithWholeRows) {
  const Story s = WithTable();
  struct Case {
    const char* name;
    int start;
    int end;
    std::string text;
    bool withRow;
  };
  const Case cases[] = {
      {"inside a paragraph", 0, 1, "a", false},
      {"over a mark", 1, 4, "b\r\nc", false},
      {"touching a cell takes the row", 4, 7, "d\r\nx\ty\r\n", true},
      {"inside a cell takes the row", 8, 8, "x\ty\r\n", true},
      {"all", 0, 12, "ab\r\ncd\r\nx\ty\r\n", true},
  };
  for (const Case& c : cases) {
    const Story part = s.Extract(c.start, c.end);
    EXPECT_EQ(part.PlainText(), c.text) << c.name;
    bool row = false;
    for (const Paragraph& p : part.Paragraphs()) row = row || p.mark == MarkKind::Row;
    EXPECT_EQ(row, c.withRow) << c.name;
  }

  // A row inserted in the middle of a paragraph starts a paragraph of its own.
  Story target = FromRtf("{\\rtf1 hello world\\par}");
  target.InsertStory(5, s.Extract(6, 11));
  EXPECT_EQ(target.PlainText(), "hello\r\nx\ty\r\n world");
  // Plain text joins the paragraphs at both ends.
  Story plain = FromRtf("{\\rtf1 hello world\\par}");
  const int after = plain.InsertStory(6, s.Extract(1, 4));
  EXPECT_EQ(plain.PlainText(), "hello b\r\ncworld");
  EXPECT_EQ(after, 9);
}

TEST(Story, CharacterFormatsApplyToRangesAndMarks) {
  Story s = FromRtf("{\\rtf1 abc\\par def\\par}");
  CharFormat bold;
  bold.effects |= kBold;
  s.ApplyCharFormat(1, 4, kMaskBold, bold);  // "bc" and the first mark
  EXPECT_FALSE(s.Format(s.FormatAt(0)).effects & kBold);
  EXPECT_TRUE(s.Format(s.FormatAt(1)).effects & kBold);
  EXPECT_TRUE(s.Format(s.FormatAt(3)).effects & kBold) << "the mark";
  EXPECT_FALSE(s.Format(s.FormatAt(4)).effects & kBold);
  EXPECT_EQ(s.Para(0).runs.size(), 2u);
  // Applying the old value again merges the runs.
  CharFormat plain;
  s.ApplyCharFormat(0, 8, kMaskBold, plain);
  EXPECT_EQ(s.Para(0).runs.size(), 1u);

  // Colour and face travel with their masks only.
  CharFormat red;
  red.effects &= ~kAutoColor;
  red.color = 0x0000FF;
  red.face = "Times New Roman";
  s.ApplyCharFormat(4, 5, kMaskColor, red);
  EXPECT_EQ(s.Format(s.FormatAt(4)).color, 0x0000FFu);
  EXPECT_EQ(s.Format(s.FormatAt(4)).face, "Arial");
}

// The editor control's tables, formats, paragraph styles and search.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "OleRichEditCtrl.h"
#include "RichEditFixture.h"
#include "msgbox.h"
#include "winhost.h"

namespace {

using Row = COleRichEditCtrl::CRtfTableRow;
using Rows = COleRichEditCtrl::CRtfTableRowArray;

// Lists written in place (the arrays cannot be copied).
struct Ints : CArray<int, int> {
  Ints(std::initializer_list<int> values) {
    for (int v : values) Add(v);
  }
};

struct Texts : CStringArray {
  Texts(std::initializer_list<const char*> values) {
    for (const char* v : values) Add(v);
  }
};

// Returns the edges as running positions, not as column widths: a row built from the widths 1000,
// 2000, 3000 gives 1000, 3000, 6000. A vector lets one expectation compare and print the whole
// list.
std::vector<int> Edges(const Row& r) {
  std::vector<int> out;
  for (INT_PTR i = 0; i < r.cellRight.GetSize(); ++i) out.push_back(r.cellRight[i]);
  return out;
}

std::vector<std::string> CellTexts(const Row& r) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < r.cellTexts.GetSize(); ++i) out.emplace_back(static_cast<LPCSTR>(r.cellTexts[i]));
  return out;
}

// This is the text BuildRtfTable puts before the first row, compared character by character, so a
// change to the header there has to be repeated here. Its outermost brace stays open; the expected
// texts close it with the "}" after "\par".
const char kHeader[] =
    "{\\rtf1\\ansi\\ansicpg1252{\\colortbl ;\\red0\\green0\\blue0;\\red7\\green13\\blue255;}"
    "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}"
    "{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1\\f1\\fs20";
// Each row starts with these words again, because "\trowd" resets the row properties. The cell
// edges come directly after them.
const char kRow[] = "\\trowd\\trgaph28\\trpaddl28\\trpaddr28\\trpaddfl3\\trpaddfr3";

}  // namespace

TEST(RtfTables, BuildWritesRunningEdgesAndRawCellTexts) {
  CString out;
  // The texts fill the table row by row: four texts for six cells leave the last two cells of row
  // 2 empty. A blank goes before a text, where it ends the control word "\intbl" or "\cell"; an
  // empty cell gets "\cell" alone, without the blank.
  COleRichEditCtrl::BuildRtfTable(2, 3, Ints({1000, 2000, 3000}), Texts({"\\b Kopf\\b0", "", "\\qr 1,5", "x"}), out);
  const std::string edges = "\\cellx1000\\cellx3000\\cellx6000\\pard\\intbl";
  const std::string expected = std::string(kHeader) + kRow + edges + " \\b Kopf\\b0\\cell\\cell \\qr 1,5\\cell\\row" +
                               kRow + edges + " x\\cell\\cell\\cell\\row\\par}";
  EXPECT_EQ(std::string(out), expected);
  // With no columns the width and the text are both ignored, yet each of the two rows is still
  // opened and closed with "\row".
  COleRichEditCtrl::BuildRtfTable(2, 0, Ints({1000}), Texts({"ignored"}), out);
  EXPECT_EQ(std::string(out), std::string(kHeader) + kRow + "\\pard\\intbl\\row" + kRow + "\\pard\\intbl\\row\\par}");
}

TEST(RtfTables, ParseReadsRowsAndFormatGivesThemBack) {
  CString built;
  COleRichEditCtrl::BuildRtfTable(2, 3, Ints({1000, 2000, 3000}), Texts({"a", "", "c", "d", "e", "f"}), built);
  Rows rows;
  ASSERT_EQ(COleRichEditCtrl::ParseRtfTables(built, rows), 2);
  const std::string text(built);
  // The members start and end are offsets into the parsed text, with end just behind the row.
  // Format has to return exactly that stretch, so a row that nobody changed can be written back
  // without altering the text.
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
    EXPECT_EQ(rows[i].cellCount, 3);
    EXPECT_EQ(Edges(rows[i]), (std::vector<int>{1000, 3000, 6000}));
    CString again;
    EXPECT_EQ(rows[i].Format(again), 1);
    EXPECT_EQ(std::string(again), text.substr(static_cast<size_t>(rows[i].start),
                                              static_cast<size_t>(rows[i].end - rows[i].start)))
        << "row " << i;
  }
  // The blank that separates a text from the control word before it stays part of the cell text,
  // so Format need not add one. An empty cell has no blank either.
  EXPECT_EQ(CellTexts(rows[0]), (std::vector<std::string>{" a", "", " c"}));
  EXPECT_EQ(std::string(rows[0].props), "\\trgaph28\\trpaddl28\\trpaddr28\\trpaddfl3\\trpaddfr3");
  // Written as end <= start of the next row: rows may touch but never overlap.
  EXPECT_LT(rows[0].end, rows[1].start + 1);

  // Hand-written: border and shading words before the first edge belong to
  // the row's properties; "\intbl" without "\pard" and a cell with RTF.
  const std::string hand =
      "x{\\trowd\\trleft-108\\clbrdrt\\brdrs\\brdrw10\\clcbpat2\\cellx1500\\cellx4000\\intbl\\pard\\intbl "
      "{\\b 1}\\cell\\pard\\intbl 2\\cell\\row}";
  // One "\intbl" of the words "\intbl\pard\intbl" before the first cell stays in its text, while
  // the "\pard\intbl" before the second cell goes altogether and leaves " 2". The array still
  // holds the two rows of the first part, and the parser replaces them.
  ASSERT_EQ(COleRichEditCtrl::ParseRtfTables(std::string_view(hand), rows), 1);
  EXPECT_EQ(std::string(rows[0].props), "\\trleft-108\\clbrdrt\\brdrs\\brdrw10\\clcbpat2");
  EXPECT_EQ(Edges(rows[0]), (std::vector<int>{1500, 4000}));
  EXPECT_EQ(CellTexts(rows[0]), (std::vector<std::string>{"\\intbl {\\b 1}", " 2"}));
  // The "x" and the "{" take offsets 0 and 1, so "\trowd" starts at 2. The row ends behind "\row",
  // one character before the closing brace.
  EXPECT_EQ(rows[0].start, 2);
  EXPECT_EQ(rows[0].end, static_cast<int>(hand.size()) - 1);
  CString formatted;
  // Format need not repeat the hand-written text word for word. What counts is that a second parse
  // finds the same properties and cells.
  rows[0].Format(formatted);
  Rows again;
  ASSERT_EQ(COleRichEditCtrl::ParseRtfTables(formatted, again), 1);
  EXPECT_EQ(std::string(again[0].props), std::string(rows[0].props));
  EXPECT_EQ(CellTexts(again[0]), CellTexts(rows[0]));
}

// Damaged or unusual texts give the rows complete so far and nothing else.
TEST(RtfTables, DamagedTextsGiveTheCompleteRows) {
  // One complete row with one cell stands before most of the damaged pieces. A result of 1
  // therefore means that this row survived and the damaged one was dropped; a nested table gives
  // -1 and discards even this row.
  const std::string good = "\\trowd\\cellx10\\pard\\intbl a\\cell\\row";
  struct Case {
    const char* name;
    std::string text;
    int result;
  };
  const Case cases[] = {
      {"no table", "{\\rtf1 plain\\par}", 0},
      {"nested", good + "\\nestcell", -1},
      {"edge without digits", good + "\\trowd\\cellx\\pard\\intbl b\\cell\\row", 1},
      {"fewer cells than edges", good + "\\trowd\\cellx10\\cellx20\\pard\\intbl b\\cell\\row", 1},
      {"row without its end", good + "\\trowd\\cellx10\\pard\\intbl b\\cell", 1},
      {"cut after the row start", good + "\\trowd", 1},
      {"two rows", good + good, 2},
  };
  for (const Case& c : cases) {
    Rows rows;
    // A leftover row shows that the parser empties the array first: "no table" has to end with 0
    // rows, not with this one.
    rows.Add(Row{});
    EXPECT_EQ(COleRichEditCtrl::ParseRtfTables(std::string_view(c.text), rows), c.result) << c.name;
    EXPECT_EQ(rows.GetSize(), c.result < 0 ? 0 : c.result) << c.name;
  }
}

// Every edge word changes once and only for its exact number: moving 1000 to
// 2000 and 2000 to 3000 must not move the first edge twice, and 100 is not
// a prefix of 1000.
TEST(RtfTables, EdgesChangeInOnePass) {
  // The last two words must survive every call: "\cellx" has no number, and "\cellxy100" is a
  // different control word although it begins the same way and ends in a listed number.
  const CString rtf = "\\cellx100\\cellx1000\\cellx2000 \\cellx10000\\cellx\\cellxy100";
  EXPECT_EQ(std::string(COleRichEditCtrl::ReplaceCellEdges(rtf, Ints({100, 1000, 2000}), Ints({1000, 2000, 3000}))),
            "\\cellx1000\\cellx2000\\cellx3000 \\cellx10000\\cellx\\cellxy100");
  // Unequal lists: the common part only.
  EXPECT_EQ(std::string(COleRichEditCtrl::ReplaceCellEdges(rtf, Ints({100, 2000}), Ints({150}))),
            "\\cellx150\\cellx1000\\cellx2000 \\cellx10000\\cellx\\cellxy100");
}

namespace {

class OleRichEditOpsTest : public RichEditFixture<COleRichEditCtrl> {
 protected:
  // Runs before each test on a new fixture object, so the character positions in the tests below
  // count from the start of an empty text.
  void SetUp() override { Open("OleRichEditOpsHost", "", SIZE{480, 280}, 7); }
};

}  // namespace

// The table reaches the control as Unicode text: a cell text beyond ASCII
// (German, Greek, outside the basic plane) arrives as it was typed.
TEST_F(OleRichEditOpsTest, InsertedTableCellsKeepTheirCharacters) {
  ctrl->InsertTable(1, 3, Ints({1500, 1500, 1500}), Texts({"Länge", "γ = 25 kN/m³", "Wert \xF0\x9D\x9C\x8F"}));
  const std::string text = Text();
  // The control's plain text separates the cells of a row by tabs, so one search checks all three
  // texts and their order.
  EXPECT_NE(text.find("Länge\tγ = 25 kN/m³\tWert \xF0\x9D\x9C\x8F"), std::string::npos) << text;
}

// A table put in by the editor is read back from the control's own RTF; its
// edges move in place over a selection inside it, and normalising keeps it.
TEST_F(OleRichEditOpsTest, InsertedTablesChangeWidthsAndNormaliseInPlace) {
  // Text typed before and after the table shows later that replacing a row leaves its surroundings
  // alone.
  KesuTypeText("Vor");
  ctrl->InsertTable(2, 2, Ints({1000, 1000}), Texts({"\\b K1\\b0", "K2", "1", "2"}));
  KesuTypeText("Nach");
  Rows rows;
  ASSERT_EQ(COleRichEditCtrl::ParseRtfTables(CString(Rtf().c_str()), rows), 2);
  EXPECT_EQ(Edges(rows[1]), (std::vector<int>{1000, 2000}));
  const std::string before = Text();
  EXPECT_NE(before.find("Vor"), std::string::npos);
  EXPECT_NE(before.find("K1\tK2"), std::string::npos);

  // A selection inside the first row: that row streams whole and is
  // replaced whole.
  ctrl->SetSel(0, 0);
  // The search selects "K2" and so yields a position inside the first row without counting the
  // characters the control itself adds for a table. The last TRUE keeps it from showing a message
  // box.
  ASSERT_TRUE(ctrl->FindText("K2", TRUE, FALSE, 0, TRUE));
  const long inRow = Sel().first;
  ctrl->SetSel(inRow, inRow + 1);
  // Both lists hold running edges, old and new, not single widths. They overlap on purpose: 1000
  // becomes 2000 while the old 2000 becomes 2500, so changing them one after the other would push
  // the first edge on to 2500 as well.
  ctrl->SetTableColumnWidths(Ints({1000, 2000}), Ints({2000, 2500}));
  EXPECT_EQ(Sel(), std::make_pair(inRow, inRow + 1)) << "the selection comes back";
  EXPECT_EQ(::GetFocus(), ctrl->m_hWnd);
  ASSERT_EQ(COleRichEditCtrl::ParseRtfTables(CString(Rtf().c_str()), rows), 2) << "no row doubled";
  EXPECT_EQ(Edges(rows[0]), (std::vector<int>{2000, 2500}));
  EXPECT_EQ(Edges(rows[1]), (std::vector<int>{1000, 2000})) << "the row outside the selection keeps its edges";
  EXPECT_EQ(Text(), before);

  // From 0 to -1 selects the whole text, so both rows and the typed words around them pass through
  // NormaliseSelectedTables.
  ctrl->SetSel(0, -1);
  ctrl->NormaliseSelectedTables();
  EXPECT_EQ(Text(), before);
  ASSERT_EQ(COleRichEditCtrl::ParseRtfTables(CString(Rtf().c_str()), rows), 2);
  EXPECT_EQ(Edges(rows[0]), (std::vector<int>{2000, 2500}));
}

TEST_F(OleRichEditOpsTest, CharacterFormatsAtTheCaretAndAsDefault) {
  KesuTypeText("Breite und Hoehe");
  // Inside "Breite": the word changes.
  ctrl->SetSel(3, 3);
  // Heights are in twips, twenty to a point: 280 is 14 pt and the 200 expected for untouched text
  // is 10 pt. "Breite" covers positions 0 to 5, the blank is 6. The FALSE addresses the caret or
  // selection rather than the default format.
  ctrl->SetFontSize(280, FALSE);
  EXPECT_EQ(CharAt(0).yHeight, 280);
  EXPECT_EQ(CharAt(5).yHeight, 280);
  EXPECT_EQ(CharAt(6).yHeight, 200) << "the blank after the word keeps its size";
  // At a word's end only what is typed next changes.
  ctrl->SetSel(16, 16);
  // The text is 16 characters long, so 16 is the end of "Hoehe". The size waits at the caret: the
  // "n" typed next lands on position 16 with 360, while 15 keeps 200.
  ctrl->SetFontSize(360, FALSE);
  KesuTypeText("n");
  EXPECT_EQ(CharAt(15).yHeight, 200);
  EXPECT_EQ(CharAt(16).yHeight, 360);

  // The default colour reaches new text only.
  ctrl->SetTextColour(RGB(200, 0, 0), TRUE);
  EXPECT_NE(CharAt(0).crTextColor, RGB(200, 0, 0));
  ctrl->SetSel(0, 6);
  // The mask names the effects to change and the second value gives their new state. Bold is in
  // the mask only and is switched off; italic is in both and is switched on.
  ctrl->SetEffects(CFM_BOLD | CFM_ITALIC, CFE_ITALIC, FALSE);
  ctrl->SetBackColour(RGB(255, 255, 0), FALSE);
  ctrl->SetFontName("Times New Roman", FALSE);
  DWORD mask = 0;
  DWORD effects = 0;
  // The outputs start with values the text does not have, so a value that GetCharFormat leaves
  // unwritten can be told from one it read.
  COLORREF colour = 1;
  COLORREF back = 1;
  CString face = "kept";
  int height = -1;
  ctrl->SetSel(0, 6);
  ctrl->GetCharFormat(mask, effects, colour, back, face, height, FALSE);
  EXPECT_TRUE(mask & CFM_ITALIC);
  EXPECT_EQ(effects & (CFE_BOLD | CFE_ITALIC), static_cast<DWORD>(CFE_ITALIC));
  EXPECT_EQ(back, RGB(255, 255, 0));
  EXPECT_STREQ(face, "Times New Roman");
  EXPECT_EQ(height, 280);
  // A selection with two sizes and two faces leaves those outputs alone.
  ctrl->SetSel(0, 10);
  // Both have to be set again, since the call before wrote 280 and the face name. In the new
  // selection positions 0 to 5 have the height 280 and 6 to 9 still have 200, so there is no
  // single size to report.
  height = -1;
  face = "kept";
  ctrl->GetCharFormat(mask, effects, colour, back, face, height, FALSE);
  EXPECT_FALSE(mask & CFM_SIZE);
  EXPECT_EQ(height, -1);
  EXPECT_STREQ(face, "kept");
  EXPECT_EQ(::GetFocus(), ctrl->m_hWnd);
}

TEST_F(OleRichEditOpsTest, ParagraphFormatsAndStyles) {
  // The second paragraph covers positions 14 to 27, with the breaks at 13 and 28. The caret at 20
  // lies inside it, and the checks at 12, 14, 27 and 29 look at both sides of its borders.
  KesuTypeText("Erster Absatz\rZweiter Absatz\rDritter");
  ctrl->SetSel(20, 20);
  ctrl->SetIndents(567, -283);
  ctrl->SetNumbering(PFN_ARABIC, PFNS_PERIOD, 360);
  // The argument is the spacing rule, not a distance, and reads back as rule; in the rich edit
  // control 1 stands for one and a half lines.
  ctrl->SetLineSpacing(1);
  LONG tabs[MAX_TAB_STOPS] = {1000, 2000, 3000};
  ctrl->SetTabs(3, tabs);
  ctrl->SetAlignment(PFA_CENTER);
  DWORD mask = 0;
  int alignment = 0, tabCount = 0, numbering = 0, numberingStyle = 0, numberingTab = 0, startIndent = 0, offset = 0,
      rightIndent = 0, spaceBefore = 0, rule = 0, spacing = 0, spaceAfter = 0, style = 0;
  LONG got[MAX_TAB_STOPS] = {};
  ctrl->GetParaFormat(mask, alignment, tabCount, got, numbering, numberingStyle, numberingTab, startIndent, offset,
                      rightIndent, spaceBefore, rule, spacing, spaceAfter, style);
  EXPECT_EQ(alignment, PFA_CENTER);
  EXPECT_EQ(startIndent, 567);
  EXPECT_EQ(offset, -283);
  EXPECT_EQ(numbering, PFN_ARABIC);
  EXPECT_EQ(numberingStyle, PFNS_PERIOD);
  EXPECT_EQ(numberingTab, 360);
  EXPECT_EQ(rule, 1);
  EXPECT_EQ(tabCount, 3);
  EXPECT_EQ(got[2], 3000);

  // A heading at the caret: the whole paragraph, bold; the caret stays.
  ctrl->SetParagraphStyle(2);
  EXPECT_EQ(Sel(), std::make_pair(20L, 20L));
  ctrl->GetParaFormat(mask, alignment, tabCount, got, numbering, numberingStyle, numberingTab, startIndent, offset,
                      rightIndent, spaceBefore, rule, spacing, spaceAfter, style);
  EXPECT_EQ(style, -2);
  EXPECT_TRUE(CharAt(14).dwEffects & CFE_BOLD) << "the paragraph's first letter";
  EXPECT_TRUE(CharAt(27).dwEffects & CFE_BOLD) << "its last letter";
  EXPECT_FALSE(CharAt(12).dwEffects & CFE_BOLD) << "the paragraph before";
  EXPECT_FALSE(CharAt(29).dwEffects & CFE_BOLD) << "the paragraph after";
  ctrl->SetSel(20, 20);
  // Going back to normal text has to take the heading's bold away too, not only change the style
  // number.
  ctrl->SetParagraphStyle(1);
  ctrl->GetParaFormat(mask, alignment, tabCount, got, numbering, numberingStyle, numberingTab, startIndent, offset,
                      rightIndent, spaceBefore, rule, spacing, spaceAfter, style);
  EXPECT_EQ(style, -1);
  EXPECT_FALSE(CharAt(20).dwEffects & CFE_BOLD);
}

TEST_F(OleRichEditOpsTest, FindSearchesForwardWhateverTheDirection) {
  KesuTypeText("Last Fz, last fz, Lastfall");
  struct Case {
    long from;
    const char* text;
    BOOL bCase;
    BOOL bWord;
    int direction;
    long at;  // -1: not found
  };
  // The words start at 0, 9 and 18. From 10 a whole-word search fails because only "Lastfall" is
  // left, and from 20 nothing is found because the search does not wrap round to the start.
  // Directions 0 and 1 both search forward.
  const Case cases[] = {
      {0, "last", FALSE, FALSE, 0, 0},   {0, "last", TRUE, FALSE, 1, 9},   {10, "last", FALSE, FALSE, 1, 18},
      {10, "last", FALSE, TRUE, 0, -1},  {0, "FZ", TRUE, FALSE, 0, -1},    {20, "Last", FALSE, FALSE, 1, -1},
  };
  for (const Case& c : cases) {
    // Takes the place of the real boxes and records them. It is made anew for each case, so the
    // count below belongs to that one search.
    KesuScriptedMessageBoxes boxes;
    ctrl->SetSel(c.from, c.from);
    const BOOL found = ctrl->FindText(c.text, c.bCase, c.bWord, c.direction, FALSE);
    EXPECT_EQ(found, c.at >= 0) << c.text << " from " << c.from;
    if (c.at >= 0) {
      EXPECT_EQ(Sel(), std::make_pair(c.at, c.at + static_cast<long>(std::strlen(c.text))));
      EXPECT_TRUE(boxes.Boxes().empty());
    } else {
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes()[0].text, "Suchtext nicht gefunden!");
      EXPECT_EQ(boxes.Boxes()[0].caption, "VQ-oRIX");
      EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    }
  }
  KesuScriptedMessageBoxes boxes;
  EXPECT_FALSE(ctrl->FindText("fehlt", FALSE, FALSE, 0, TRUE));
  // An empty search text counts as not found instead of matching at the caret.
  EXPECT_FALSE(ctrl->FindText("", FALSE, FALSE, 0, TRUE));
  EXPECT_TRUE(boxes.Boxes().empty()) << "silent";
}

TEST_F(OleRichEditOpsTest, ReplaceAsksAndReplacesAll) {
  KesuTypeText("a b a b a");
  {
    // Yes, No, Cancel: the first and only the first is replaced.
    KesuScriptedMessageBoxes boxes;
    // The answers are used in order, one per box. The matches lie at 0, 4 and 8: the first is
    // replaced, the second skipped, and Cancel ends the run at the third.
    boxes.Answer(IDYES);
    boxes.Answer(IDNO);
    boxes.Answer(IDCANCEL);
    ctrl->SetSel(0, 0);
    // The last two arguments are whether to ask before each replacement and whether to go on after
    // the first match. The blocks below run through the other combinations.
    ctrl->FindReplace("a", "X", FALSE, FALSE, 0, TRUE, TRUE);
    EXPECT_EQ(Text(), "X b a b a");
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Diesen Text ersetzen?");
    EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNOCANCEL));
    EXPECT_EQ(::GetFocus(), ctrl->m_hWnd);
  }
  ctrl->SendMessage(EM_UNDO, 0, 0);
  EXPECT_EQ(Text(), "a b a b a") << "the replacement is undoable";
  {
    // No with a single search: ends after one match.
    KesuScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    ctrl->SetSel(0, 0);
    ctrl->FindReplace("a", "X", FALSE, FALSE, 0, TRUE, FALSE);
    EXPECT_EQ(Text(), "a b a b a");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
  }
  {
    // All without asking: each original match once, even when the
    // replacement holds the search text; no box at the end.
    KesuScriptedMessageBoxes boxes;
    ctrl->SetSel(0, 0);
    // The search has to go on behind the inserted text: after "aa" at 0 it continues at 2.
    // Starting again at 1 would find the new second "a" and never come to an end.
    ctrl->FindReplace("a", "aa", FALSE, FALSE, 1, FALSE, TRUE);
    EXPECT_EQ(Text(), "aa b aa b aa");
    EXPECT_TRUE(boxes.Boxes().empty());
    ctrl->SetSel(0, 0);
    ctrl->FindReplace("", "x", FALSE, FALSE, 0, FALSE, TRUE);
    EXPECT_EQ(Text(), "aa b aa b aa") << "an empty search text replaces nothing";
    // One replacement: the not-found box closes a search that found nothing.
    ctrl->SetSel(0, 0);
    // The count of 1 below covers the whole block, so it also shows that the call with the empty
    // search text brought up no box.
    ctrl->FindReplace("q", "x", FALSE, FALSE, 0, FALSE, FALSE);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Suchtext nicht gefunden!");
  }
}

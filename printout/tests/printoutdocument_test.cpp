/*
 * Stores variable lists and editor texts in documents made through the VAVIR functions and checks
 * what comes back. A list goes through WriteData into a "vardef" element below the root and
 * through ReadData into a second list, which is compared by fields and by the fingerprint of a
 * second write. Other elements are put together by hand to cover the older form, damaged entries
 * and unusual counts. Writing does not compute anything, so Recalculate has to run before a list's
 * results are stored or exported. Elements are handles, and 0 means that none was found.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "VAVIR.h"
#include "msgbox.h"
#include "VarDef.h"
#include "oRIXSubData.h"

namespace {

// Owns one document handle and closes it at the end of the scope. Copying is deleted because two
// owners would close the same handle twice. Element handles taken from Root() are to be used only
// while the Doc lives.
class Doc {
 public:
  Doc() : doc_(VAVIR_CreateDoc("")) {}
  ~Doc() { VAVIR_CloseDoc(doc_); }
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
  int Root() const { return VAVIR_GetRootElement(doc_); }

 private:
  int doc_;
};

TEST(VarDefDocumentTest, AnEmptyListRemovesTheElementAndSlotsAreKept) {
  Doc doc;
  VAVIR_AddChildElement(doc.Root(), "vardef");
  VAVIR_AddChildElement(doc.Root(), "vardef");
  CVarDef list;
  // A list without slots writes no element at all and takes away both old ones, so nothing
  // outdated is left to be read.
  list.WriteData(doc.Root());
  EXPECT_EQ(0, VAVIR_FindFirstChild(doc.Root(), "vardef"));

  const int vardef = VAVIR_AddChildElement(doc.Root(), "vardef");
  VAVIR_SetDouble(vardef, "version", 1.1);
  VAVIR_SetInt(vardef, "numOfEntries", 3);
  VAVIR_SetInt(vardef, "bPageBreak", 1);
  // The element declares three slots but holds no "entry" children. Reading gives three empty
  // slots, not an empty list, because the position of a slot has to be kept.
  list.ReadData(doc.Root());
  EXPECT_EQ(3, list.entries.GetSize());
  EXPECT_EQ(1, list.bPageBreak);

  // Two "vardef" elements, or one without a version, are not read.
  CVarDef other;
  VAVIR_AddChildElement(doc.Root(), "vardef");
  other.ReadData(doc.Root());
  EXPECT_EQ(0, other.entries.GetSize());

  Doc written;
  list.WriteData(written.Root());
  const int out = VAVIR_FindFirstChild(written.Root(), "vardef");
  ASSERT_NE(0, out);
  EXPECT_EQ(1.1, VAVIR_GetDouble(out, "version"));
  EXPECT_EQ(3, VAVIR_GetInt(out, "numOfEntries"));
  EXPECT_EQ(1, VAVIR_GetInt(out, "bPageBreak"));
  // Empty slots are recorded by the count alone; they get no "entry" element of their own.
  EXPECT_EQ(0, VAVIR_FindFirstChild(out, "entry"));
}

using Print = std::array<unsigned char, 16>;

// Returns the 16 bytes as an array, so that two elements can be compared with one expectation. The
// array starts zeroed, and a failed call is reported here.
Print FingerPrint(int element) {
  Print print{};
  EXPECT_TRUE(VAVIR_GetFingerPrint(element, print.data()));
  return print;
}

// A list with an entry of every kind, an empty slot, formulas, a picture
// whose bytes hold zeros and a sketch.
void FillEveryKind(CVarDef& list) {
  // The count comes first and makes ten empty slots; SetEntryType then puts an entry of the given
  // kind into one of them. Each cast below is valid only for the kind set just before it.
  list.SetEntryCount(10);
  list.SetEntryType(0, CVarDef::kHeader);
  static_cast<CVarDef::CVarDefHeader*>(list.entries[0])->title = "Lastannahmen";
  list.entries[0]->format = 0x21;
  list.entries[0]->textHeight = 14;
  list.SetEntryType(1, CVarDef::kVariable);
  auto* height = static_cast<CVarDef::CVarDefVariable*>(list.entries[1]);
  height->desc = "Wandhöhe";
  height->varName = "hw";
  // Entered with a decimal comma, this is a formula with the value 3.2. The round trip has to keep
  // the expression as well as the number.
  height->val.SetText("2*1,6");
  height->unit = "m";
  height->bExported = TRUE;
  height->digits = 3;
  list.SetEntryType(2, CVarDef::kVariable);
  auto* width = static_cast<CVarDef::CVarDefVariable*>(list.entries[2]);
  width->varName = "b";
  width->val.SetText("0,45");
  // slot 3 stays empty
  list.SetEntryType(4, CVarDef::kFormula);
  auto* area = static_cast<CVarDef::CVarDefFormula*>(list.entries[4]);
  area->desc = "Fläche";
  // Refers to the variables of slots 1 and 2 by name: 3.2 times 0.45 is 1.44.
  area->val.SetText("hw*b");
  area->unit = "m²";
  list.SetEntryType(5, CVarDef::kText);
  // Braces and the backslash have a meaning in RTF; here they are plain text and have to come back
  // exactly as entered.
  static_cast<CVarDef::CVarDefText*>(list.entries[5])->text = "Frei {Text} mit \\ Zeichen";
  list.SetEntryType(6, CVarDef::kPicture);
  auto* picture = static_cast<CVarDef::CVarDefPicture*>(list.entries[6]);
  const unsigned char bytes[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 0};
  picture->SetBytes(bytes, sizeof bytes);
  picture->fileName = "schnitt.png";
  picture->dWidth = 8.5;
  picture->dHeight = 4.25;
  list.SetEntryType(7, CVarDef::kSkizze);
  auto* sketch = static_cast<CVarDef::CVarDefSkizze*>(list.entries[7]);
  // Takes the last four of the eight bytes, so the sketch even begins with a zero. Handled as a
  // zero-terminated string, it would come back empty.
  sketch->SetBytes(bytes + 4, 4);
  sketch->dWidth = 12.0;
  list.SetEntryType(8, CVarDef::kImpVal);
  auto* imported = static_cast<CVarDef::CVarDefImpVal*>(list.entries[8]);
  imported->value.desc = "Auflager";
  imported->value.varName = "A";
  imported->value.value = 12.5;
  imported->value.unit = "kN";  // no source path: nothing to refresh
  list.SetEntryType(9, CVarDef::kTableSum);
  auto* sum = static_cast<CVarDef::CVarDefTableSum*>(list.entries[9]);
  sum->desc = "Summe";
  sum->varName = "S";
  sum->unit = "m";
  sum->bExported = TRUE;
  list.bPageBreak = TRUE;
  // Has to come after all the texts are set: WriteData and WriteExports use the results as they
  // stand and would otherwise store values from before the calculation.
  list.Recalculate();
}

TEST(VarDefDocumentTest, EveryKindRoundTripsThroughTheDocumentUnchanged) {
  CVarDef list;
  FillEveryKind(list);
  Doc saved;
  VAVIR_AddChildElement(saved.Root(), "vardef");  // replaced, not added to
  list.WriteData(saved.Root());
  const int vardef = VAVIR_FindFirstChild(saved.Root(), "vardef");
  ASSERT_NE(0, vardef);
  EXPECT_EQ(0, VAVIR_FindNextChild(vardef, "vardef"));
  EXPECT_EQ(1.1, VAVIR_GetDouble(vardef, "version"));
  EXPECT_EQ(10, VAVIR_GetInt(vardef, "numOfEntries"));

  // Attribute order: the slot, the common part, then the kind's own.
  const int variable = VAVIR_FindFirstChildWithAttr(vardef, "idx", "1");
  // The names are gathered in stored order with a blank after each, hence the blank at the end of
  // the expected text. The attribute "_t" is left out of the comparison.
  std::string names;
  for (int attr = VAVIR_GetFirstAttrHandle(variable); attr != 0; attr = VAVIR_GetNextAttrHandle(attr)) {
    const std::string name = VAVIR_GetAttrNameByHandle(attr);
    if (name != "_t") names += name + " ";
  }
  EXPECT_EQ("idx type format textHeight digits desc varName val unit bExported ", names);
  // "val" exists twice: the attribute holds the computed number, 2 times 1.6, and a child element
  // of the same name holds the expression. The expression is stored with a decimal point although
  // it was entered with a comma.
  EXPECT_EQ(3.2, VAVIR_GetDouble(variable, "val"));
  EXPECT_STREQ("2*1.6", VAVIR_GetString(VAVIR_FindFirstChild(variable, "val"), "exp"));
  // Slot 3 has no element, so the others are placed by their "idx" and not by their order in the
  // document.
  EXPECT_EQ(0, VAVIR_FindFirstChildWithAttr(vardef, "idx", "3"));  // the empty slot

  CVarDef back;
  back.ReadData(saved.Root());
  back.Recalculate();  // as the position does once it has loaded
  Doc again;
  back.WriteData(again.Root());
  // Saving what was loaded must not change the element. Both lists were recalculated before they
  // were written, so their results are at the same stage.
  EXPECT_EQ(FingerPrint(vardef), FingerPrint(VAVIR_FindFirstChild(again.Root(), "vardef")));

  ASSERT_EQ(10, back.entries.GetSize());
  EXPECT_EQ(nullptr, back.entries[3]);
  EXPECT_TRUE(back.bPageBreak);
  for (INT_PTR i = 0; i < 10; ++i) {
    // The empty slot is a null pointer and must be skipped before its fields are looked at.
    if (i == 3) continue;
    SCOPED_TRACE(i);
    ASSERT_NE(nullptr, back.entries[i]);
    EXPECT_EQ(list.entries[i]->type, back.entries[i]->type);
    EXPECT_EQ(list.entries[i]->format, back.entries[i]->format);
    EXPECT_EQ(list.entries[i]->digits, back.entries[i]->digits);
    EXPECT_EQ(list.entries[i]->textHeight, back.entries[i]->textHeight);
  }
  auto* height = static_cast<CVarDef::CVarDefVariable*>(back.entries[1]);
  // Had only the number 3.2 been read, the value would be right but the user's expression lost.
  EXPECT_TRUE(height->val.IsFormula());
  EXPECT_EQ(CString("Wandhöhe"), height->desc);
  auto* picture = static_cast<CVarDef::CVarDefPicture*>(back.entries[6]);
  // The length is asserted first, because the comparison of the bytes below reads eight of them.
  ASSERT_EQ(8, picture->fileLength);
  EXPECT_EQ(0, memcmp(static_cast<CVarDef::CVarDefPicture*>(list.entries[6])->fileBytes, picture->fileBytes, 8));
  EXPECT_EQ(4.25, picture->dHeight);
  EXPECT_EQ(CString("Frei {Text} mit \\ Zeichen"), static_cast<CVarDef::CVarDefText*>(back.entries[5])->text);
  auto* imported = static_cast<CVarDef::CVarDefImpVal*>(back.entries[8]);
  EXPECT_EQ(12.5, imported->value.value);
  EXPECT_EQ(CString("kN"), imported->value.unit);
  // The text, picture and sketch start a new block: the sum holds only the
  // imported value.
  EXPECT_DOUBLE_EQ(12.5, static_cast<CVarDef::CVarDefTableSum*>(back.entries[9])->val);
}

TEST(VarDefDocumentTest, ExportsAreTheExportedVariablesAndTableSums) {
  CVarDef list;
  FillEveryKind(list);
  Doc doc;
  const int exports = VAVIR_AddChildElement(doc.Root(), "exports");
  VAVIR_AddChildElement(exports, "value");  // kept
  // Of the ten entries only slots 1 and 9 have bExported set. They are added in list order behind
  // the "value" already there, which therefore comes first below with empty texts and 0.
  list.WriteExports(exports);
  // With the handle 0 there is nowhere to write, and the call must do nothing.
  list.WriteExports(0);
  struct Expect {
    const char* desc;
    const char* varName;
    double val;
    const char* unit;
  } expected[] = {{"", "", 0.0, ""}, {"Wandhöhe", "hw", 3.2, "m"}, {"Summe", "S", 12.5, "m"}};
  int value = VAVIR_FindFirstChild(exports, "value");
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.varName);
    ASSERT_NE(0, value);
    EXPECT_STREQ(e.desc, VAVIR_GetString(value, "desc"));
    EXPECT_STREQ(e.varName, VAVIR_GetString(value, "varName"));
    EXPECT_DOUBLE_EQ(e.val, VAVIR_GetDouble(value, "val"));
    EXPECT_STREQ(e.unit, VAVIR_GetString(value, "unit"));
    value = VAVIR_FindNextChild(value, "value");
  }
  // After the three expected values there must be no other, such as the variable "b", which is not
  // marked for export.
  EXPECT_EQ(0, value);
}

// The same heading and variable in the form of documents written before the
// version.
int AddOldList(int parent) {
  const int vardef = VAVIR_AddChildElement(parent, "vardef");
  // The older form is recognisable by "numOfVars" and "var" children, and it has no "version". The
  // four slots are 0 to 3, and no element is made for slot 3, so it has to read as empty.
  VAVIR_SetInt(vardef, "numOfVars", 4);
  const int heading = VAVIR_AddChildElement(vardef, "var");
  VAVIR_SetInt(heading, "idx", 0);
  VAVIR_SetInt(heading, "bHeader", 1);
  // In a heading "name" becomes the title; in a variable it becomes the description, and
  // "shortName" becomes the variable name.
  VAVIR_SetString(heading, "name", "Lastannahmen");
  const int variable = VAVIR_AddChildElement(vardef, "var");
  VAVIR_SetInt(variable, "idx", 1);
  VAVIR_SetString(variable, "name", "Wandhöhe");
  VAVIR_SetString(variable, "shortName", "hw");
  VAVIR_SetDouble(variable, "val", 3.2);
  VAVIR_SetString(variable, "unit", "m");
  const int damaged = VAVIR_AddChildElement(vardef, "var");  // only its slot
  VAVIR_SetInt(damaged, "idx", 2);
  // Slot 4 is the first one past the four declared. It must neither be placed nor make the list
  // longer.
  const int outside = VAVIR_AddChildElement(vardef, "var");
  VAVIR_SetInt(outside, "idx", 4);
  VAVIR_SetInt(vardef, "bPageBreak", 1);  // the old form has none
  return vardef;
}

TEST(VarDefDocumentTest, TheOldFormIsReadAndWrittenBackInTheCurrentForm) {
  Doc source;
  AddOldList(source.Root());
  CVarDef list;
  list.ReadData(source.Root());
  ASSERT_EQ(4, list.entries.GetSize());
  ASSERT_NE(nullptr, list.entries[0]);
  ASSERT_EQ(CVarDef::kHeader, list.entries[0]->type);
  EXPECT_EQ(CString("Lastannahmen"), static_cast<CVarDef::CVarDefHeader*>(list.entries[0])->title);
  ASSERT_NE(nullptr, list.entries[1]);
  ASSERT_EQ(CVarDef::kVariable, list.entries[1]->type);
  auto* variable = static_cast<CVarDef::CVarDefVariable*>(list.entries[1]);
  EXPECT_EQ(CString("Wandhöhe"), variable->desc);
  EXPECT_EQ(CString("hw"), variable->varName);
  EXPECT_EQ(3.2, variable->val.GetValue());
  EXPECT_EQ(CString("m"), variable->unit);
  // The older form has no mark for exporting, so a variable read from it is not exported.
  EXPECT_FALSE(variable->bExported);
  ASSERT_NE(nullptr, list.entries[2]);  // a damaged element reads with defaults
  EXPECT_TRUE(static_cast<CVarDef::CVarDefVariable*>(list.entries[2])->varName.IsEmpty());
  EXPECT_EQ(nullptr, list.entries[3]);
  EXPECT_FALSE(list.bPageBreak);

  Doc saved;
  // Writing always uses the current form, so one load and save converts a document. No count or
  // element of the older form may remain beside the new ones.
  list.WriteData(saved.Root());
  const int vardef = VAVIR_FindFirstChild(saved.Root(), "vardef");
  EXPECT_EQ(1.1, VAVIR_GetDouble(vardef, "version"));
  EXPECT_EQ(4, VAVIR_GetInt(vardef, "numOfEntries"));
  EXPECT_FALSE(VAVIR_DoesAttributeExist(vardef, "numOfVars"));
  EXPECT_EQ(0, VAVIR_FindFirstChild(vardef, "var"));
  const int heading = VAVIR_FindFirstChildWithAttr(vardef, "idx", "0");
  // The kind is stored as a number, 1 for a heading; the hand-made entries in the tests below rely
  // on the same number.
  EXPECT_EQ(1, VAVIR_GetInt(heading, "type"));
  EXPECT_STREQ("Lastannahmen", VAVIR_GetString(heading, "title"));
}

// Writing stores the values as last computed and computes nothing itself:
// the variable's number and the sum stay as the last recalculation left
// them, also after the list changed.
TEST(VarDefDocumentTest, WritingStoresTheValuesAsLastComputed) {
  CVarDef list;
  list.SetEntryCount(2);
  list.SetEntryType(0, CVarDef::kVariable);
  auto* h = static_cast<CVarDef::CVarDefVariable*>(list.entries[0]);
  h->varName = "h";
  h->val.SetText("2");
  h->bExported = TRUE;
  list.SetEntryType(1, CVarDef::kTableSum);
  auto* sum = static_cast<CVarDef::CVarDefTableSum*>(list.entries[1]);
  sum->varName = "S";
  sum->bExported = TRUE;
  list.Recalculate();
  const double computed = sum->val;
  // Set by hand so that a calculation inside WriteData would give itself away. It would replace
  // the 7.5 in the element or in the list, which is why both are checked afterwards.
  sum->val = 7.5;  // as a later recalculation would have left it
  Doc saved;
  list.WriteData(saved.Root());
  const int vardef = VAVIR_FindFirstChild(saved.Root(), "vardef");
  EXPECT_EQ(7.5, VAVIR_GetDouble(VAVIR_FindFirstChildWithAttr(vardef, "idx", "1"), "val"));
  EXPECT_EQ(7.5, sum->val) << "the list was recalculated (it gave " << computed << ")";
}

TEST(VarDefDocumentTest, ReadingReplacesWhatTheListHeldAndDropsWhatItCannotPlace) {
  Doc doc;
  const int vardef = VAVIR_AddChildElement(doc.Root(), "vardef");
  VAVIR_SetDouble(vardef, "version", 1.1);
  VAVIR_SetInt(vardef, "numOfEntries", 3);
  struct Stored {
    int idx;
    int type;
    const char* title;
  } stored[] = {
      {0, 1, "first"}, {0, 1, "second"},  // a duplicate slot: the later one wins
      {1, 9, "unknown kind"}, {3, 1, "past the slots"}, {-1, 1, "before the slots"}, {2, 3, nullptr},
  };
  // The entries are written straight into the element because a list has one entry per slot and
  // could not produce the duplicate itself. A null title leaves the attribute out.
  for (const Stored& s : stored) {
    const int entry = VAVIR_AddChildElement(vardef, "entry");
    VAVIR_SetInt(entry, "idx", s.idx);
    VAVIR_SetInt(entry, "type", s.type);
    if (s.title) VAVIR_SetString(entry, "title", s.title);
  }

  CVarDef list;
  FillEveryKind(list);  // held entries are deleted, not leaked
  // Only slots 0 to 2 exist, so the entries for 3 and -1 are dropped. The unknown kind 9 leaves
  // slot 1 empty instead of stopping the reading, and the ten entries held before are gone.
  list.ReadData(doc.Root());
  ASSERT_EQ(3, list.entries.GetSize());
  ASSERT_NE(nullptr, list.entries[0]);
  EXPECT_EQ(CString("second"), static_cast<CVarDef::CVarDefHeader*>(list.entries[0])->title);
  EXPECT_EQ(nullptr, list.entries[1]);
  ASSERT_NE(nullptr, list.entries[2]);
  // A missing "digits" attribute gives 2, not 0.
  EXPECT_EQ(2, list.entries[2]->digits);  // "digits" missing
  EXPECT_FALSE(list.bPageBreak);

  // The declared count: below 0 no slots; far too many cut to one past the
  // largest index stored.
  struct Count {
    int declared;
    int slots;
  } counts[] = {{-5, 0}, {0, 0}, {100000, 100000}, {2000000000, 4}};
  for (const Count& c : counts) {
    SCOPED_TRACE(c.declared);
    // Overwrites the count in the same element, so every case sees the same entries. For
    // 2000000000 the largest stored index is 3, which gives 3 + 1 = 4 slots instead of a huge
    // allocation; 100000 is still taken as declared.
    VAVIR_SetInt(vardef, "numOfEntries", c.declared);
    CVarDef other;
    other.ReadData(doc.Root());
    EXPECT_EQ(c.slots, other.entries.GetSize());
  }
}

TEST(VarDefDocumentTest, AKindMismatchInsideAnEntryIsReportedAndReadingGoesOn) {
  Doc doc;
  const int element = VAVIR_AddChildElement(doc.Root(), "entry");
  // Does not match the heading that reads the element below, whose stored kind is 1.
  VAVIR_SetInt(element, "type", 3);
  VAVIR_SetInt(element, "digits", 5);
  VAVIR_SetString(element, "title", "Titel");
  // Has to exist before the reading starts, so that the message is recorded instead of waiting for
  // a user.
  KesuScriptedMessageBoxes boxes;
  CVarDef::CVarDefHeader heading;
  heading.ReadData(element);
  ASSERT_EQ(1u, boxes.Boxes().size());
  EXPECT_EQ("Wrong class type in CVarDefEntry::ReadData", boxes.Boxes()[0].text);
  // The common fields and the title are read in spite of the message. The type stays that of the
  // class, since taking over the stored number would make later casts wrong.
  EXPECT_EQ(5, heading.digits);
  EXPECT_EQ(CString("Titel"), heading.title);
  EXPECT_EQ(CVarDef::kHeader, heading.type);
}

TEST(EditorDocumentTest, TheTextAndItsPageTravelWithTheElement) {
  Doc doc;
  const int element = VAVIR_AddChildElement(doc.Root(), "oRIX");
  CoRIXSubData editor;
  // The text has 9 characters, so with the zero the block is 10 bytes long, and it must have the
  // same size when read back.
  editor.text.AppendCopy("{\\rtf1 a}", 10);  // with its terminating zero
  editor.iPage = 4;
  editor.isEmpty = 0;
  editor.WriteData(element, 0);

  CoRIXSubData back;
  back.ReadData(element);
  EXPECT_EQ(4, back.iPage);
  EXPECT_EQ(0, back.isEmpty);
  ASSERT_EQ(1, back.text.GetCount());
  EXPECT_EQ(10, back.text.GetBlockSize(0));
  EXPECT_STREQ("{\\rtf1 a}", back.text.GetBlock(0));

  // A document without a page reads page 1; an empty text is an empty string.
  const int bare = VAVIR_AddChildElement(doc.Root(), "oRIX");
  VAVIR_SetBinData(bare, "rtfData", 0, "", 1);
  // Reads into the object that still holds the first text and page 4. Both have to be replaced:
  // one block, not two, and page 1.
  back.ReadData(bare);
  EXPECT_EQ(1, back.iPage);
  ASSERT_EQ(1, back.text.GetCount());
  EXPECT_STREQ("", back.text.GetBlock(0));
  // Clearing leaves no block at all, unlike an empty text, which is one block holding only the
  // terminating zero.
  back.Clear();
  EXPECT_EQ(0, back.text.GetCount());
  EXPECT_EQ(1, back.isEmpty);
}

}  // namespace

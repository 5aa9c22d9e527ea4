#include <gtest/gtest.h>

#include <array>

#include "VAVIR.h"
#include "VarDef.h"
#include "oRIXSubData.h"

namespace {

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
  list.WriteData(doc.Root());
  EXPECT_EQ(0, VAVIR_FindFirstChild(doc.Root(), "vardef"));

  const int vardef = VAVIR_AddChildElement(doc.Root(), "vardef");
  VAVIR_SetDouble(vardef, "version", 1.1);
  VAVIR_SetInt(vardef, "numOfEntries", 3);
  VAVIR_SetInt(vardef, "bPageBreak", 1);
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
  EXPECT_EQ(0, VAVIR_FindFirstChild(out, "entry"));
}

using Print = std::array<unsigned char, 16>;

Print FingerPrint(int element) {
  Print print{};
  EXPECT_TRUE(VAVIR_GetFingerPrint(element, print.data()));
  return print;
}

// A list in the current form with entries of several kinds and an empty
// slot (2).
int AddCurrentList(int parent, int pageBreak) {
  const int vardef = VAVIR_AddChildElement(parent, "vardef");
  VAVIR_SetDouble(vardef, "version", 1.1);
  VAVIR_SetInt(vardef, "numOfEntries", 4);
  const int heading = VAVIR_AddChildElement(vardef, "entry");
  VAVIR_SetInt(heading, "idx", 0);
  VAVIR_SetInt(heading, "type", 1);
  VAVIR_SetString(heading, "title", "Lastannahmen");
  const int variable = VAVIR_AddChildElement(vardef, "entry");
  for (const char* name : {"idx", "type", "format", "textHeight", "digits"}) VAVIR_SetInt(variable, name, 1);
  VAVIR_SetInt(variable, "type", 0);
  VAVIR_SetString(variable, "desc", "Wandhöhe");
  VAVIR_SetString(variable, "varName", "hw");
  VAVIR_SetString(variable, "val", "2*1.6");
  VAVIR_SetString(variable, "unit", "m");
  VAVIR_SetInt(variable, "bExported", 1);
  const int picture = VAVIR_AddChildElement(vardef, "entry");
  VAVIR_SetInt(picture, "idx", 3);
  VAVIR_SetInt(picture, "type", 4);
  const unsigned char bytes[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
  VAVIR_SetBinData(picture, "fileBuffer", sizeof bytes, bytes, 1);
  VAVIR_SetString(picture, "fileName", "C:\\Bilder\\schnitt.png");
  VAVIR_SetDouble(picture, "dWidth", 80.0);
  VAVIR_SetInt(vardef, "bPageBreak", pageBreak);
  return vardef;
}

// The same list in the form of documents written before the version.
int AddOldList(int parent) {
  const int vardef = VAVIR_AddChildElement(parent, "vardef");
  VAVIR_SetInt(vardef, "numOfVars", 2);
  const int heading = VAVIR_AddChildElement(vardef, "var");
  VAVIR_SetInt(heading, "idx", 0);
  VAVIR_SetInt(heading, "bHeader", 1);
  VAVIR_SetString(heading, "name", "Lastannahmen");
  const int variable = VAVIR_AddChildElement(vardef, "var");
  VAVIR_SetInt(variable, "idx", 1);
  VAVIR_SetString(variable, "name", "Wandhöhe");
  VAVIR_SetString(variable, "shortName", "hw");
  VAVIR_SetString(variable, "val", "3.2");
  return vardef;
}

TEST(VarDefDocumentTest, EntriesThatCannotBeHeldGoBackAsTheyWereRead) {
  struct Case {
    const char* name;
    int (*add)(int parent);
  } cases[] = {
      {"current form", [](int parent) { return AddCurrentList(parent, 1); }},
      {"current form without page break", [](int parent) { return AddCurrentList(parent, 0); }},
      {"old form", AddOldList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVarDef list;
    Print stored;
    {
      Doc source;
      stored = FingerPrint(c.add(source.Root()));
      list.ReadData(source.Root());
    }  // what was read does not depend on the document

    Doc saved;
    VAVIR_AddChildElement(saved.Root(), "vardef");
    list.WriteData(saved.Root());
    list.WriteData(saved.Root());
    const int vardef = VAVIR_FindFirstChild(saved.Root(), "vardef");
    ASSERT_NE(0, vardef);
    EXPECT_EQ(0, VAVIR_FindNextChild(vardef, "vardef"));
    EXPECT_EQ(stored, FingerPrint(vardef));

    // Read back and written again, the list stays the same.
    CVarDef again;
    again.ReadData(saved.Root());
    Doc savedAgain;
    again.WriteData(savedAgain.Root());
    EXPECT_EQ(stored, FingerPrint(VAVIR_FindFirstChild(savedAgain.Root(), "vardef")));
  }
}

TEST(VarDefDocumentTest, AKeptListTakesTheCurrentPageBreakAndGoesWithTheEntries) {
  Doc source;
  const int vardef = AddCurrentList(source.Root(), 1);
  CVarDef list;
  list.ReadData(source.Root());
  EXPECT_EQ(4, list.entries.GetSize());

  // The page break, switched off in the settings, is written; the entries
  // stay as they were.
  list.bPageBreak = FALSE;
  Doc saved;
  list.WriteData(saved.Root());
  const int written = VAVIR_FindFirstChild(saved.Root(), "vardef");
  EXPECT_EQ(0, VAVIR_GetInt(written, "bPageBreak"));
  EXPECT_EQ(4, VAVIR_GetInt(written, "numOfEntries"));
  int original = VAVIR_FindFirstChild(vardef, "entry");
  int copy = VAVIR_FindFirstChild(written, "entry");
  int count = 0;
  for (; original != 0 && copy != 0; original = VAVIR_FindNextChild(original, "entry"),
                                     copy = VAVIR_FindNextChild(copy, "entry")) {
    EXPECT_EQ(FingerPrint(original), FingerPrint(copy));
    ++count;
  }
  EXPECT_EQ(3, count);
  EXPECT_EQ(0, copy);

  // An emptied list forgets them: nothing is written.
  list.RemoveAll();
  list.WriteData(saved.Root());
  EXPECT_EQ(0, VAVIR_FindFirstChild(saved.Root(), "vardef"));

  // A list read from a "vardef" without entries writes only its slots, even
  // after one with entries was read.
  Doc slotsOnly;
  const int bare = VAVIR_AddChildElement(slotsOnly.Root(), "vardef");
  VAVIR_SetDouble(bare, "version", 1.1);
  VAVIR_SetInt(bare, "numOfEntries", 2);
  CVarDef other;
  other.ReadData(source.Root());
  other.ReadData(slotsOnly.Root());
  other.WriteData(saved.Root());
  EXPECT_EQ(2, VAVIR_GetInt(VAVIR_FindFirstChild(saved.Root(), "vardef"), "numOfEntries"));
  EXPECT_EQ(0, VAVIR_GetFirstChild(VAVIR_FindFirstChild(saved.Root(), "vardef")));
}

TEST(EditorDocumentTest, TheTextAndItsPageTravelWithTheElement) {
  Doc doc;
  const int element = VAVIR_AddChildElement(doc.Root(), "oRIX");
  CoRIXSubData editor;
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
  back.ReadData(bare);
  EXPECT_EQ(1, back.iPage);
  ASSERT_EQ(1, back.text.GetCount());
  EXPECT_STREQ("", back.text.GetBlock(0));
  back.Clear();
  EXPECT_EQ(0, back.text.GetCount());
  EXPECT_EQ(1, back.isEmpty);
}

}  // namespace

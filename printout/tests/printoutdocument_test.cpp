#include <gtest/gtest.h>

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

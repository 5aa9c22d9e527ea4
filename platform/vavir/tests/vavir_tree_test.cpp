// Trees in memory: elements, attributes, types, handles.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "VAVIR.h"
#include "handletable.h"

namespace {

// Drives the VAVIR C interface on trees held in memory: each test starts with a fresh unnamed
// document and its root, builds elements and attributes through integer handles and reads them
// back by name, path or handle walk. Handle 0 stands for nothing, so it ends a walk and marks a
// failed lookup. SetUp must create the document before it can ask for the root, and TearDown
// closes only that one, so a test that creates another document closes it itself. ChildNames and
// AttrNames turn a walk into a list of names, which lets one comparison check order, duplicates
// and completeness.
struct DocFixture : ::testing::Test {
  void SetUp() override {
    doc = VAVIR_CreateDoc("");
    root = VAVIR_GetRootElement(doc);
  }
  void TearDown() override { VAVIR_CloseDoc(doc); }
  std::vector<std::string> ChildNames(int element) {
    std::vector<std::string> names;
    // The name is copied into a std::string at once, so the list does not depend on how long the
    // library keeps the returned text.
    for (int c = VAVIR_GetFirstChild(element); c; c = VAVIR_GetNextChild(c)) names.push_back(VAVIR_GetElementName(c));
    return names;
  }
  std::vector<std::string> AttrNames(int element) {
    std::vector<std::string> names;
    for (int a = VAVIR_GetFirstAttrHandle(element); a; a = VAVIR_GetNextAttrHandle(a))
      names.push_back(VAVIR_GetAttrNameByHandle(a));
    return names;
  }
  int doc = 0;
  int root = 0;
};

using VavirTree = DocFixture;

TEST_F(VavirTree, NewDocumentHasARootAndItsName) {
  EXPECT_NE(0, doc);
  EXPECT_NE(0, root);
  EXPECT_STREQ("root", VAVIR_GetElementName(root));
  EXPECT_STREQ("", VAVIR_GetCompleteFileName(doc));
  // The name must come back exactly as given; the doubled backslashes are C++ escapes for single
  // ones.
  int named = VAVIR_CreateDoc("C:\\Pos\\Wand1.csx");
  EXPECT_STREQ("C:\\Pos\\Wand1.csx", VAVIR_GetCompleteFileName(named));
  // An element or attribute tells its document's file name too.
  int child = VAVIR_AddChildElement(VAVIR_GetRootElement(named), "info");
  // The attribute is there to give the walk below a handle; a new child has none yet.
  VAVIR_SetInt(child, "norm", 9);
  EXPECT_STREQ("C:\\Pos\\Wand1.csx", VAVIR_GetCompleteFileName(child));
  EXPECT_STREQ("C:\\Pos\\Wand1.csx", VAVIR_GetCompleteFileName(VAVIR_GetFirstAttrHandle(child)));
  VAVIR_CloseDoc(named);
}

TEST_F(VavirTree, ChildrenKeepOrderAndMayShareNames) {
  int a1 = VAVIR_AddChildElement(root, "a");
  VAVIR_AddChildElement(root, "b");
  int a2 = VAVIR_AddChildElement(root, "a");
  int a3 = VAVIR_AddChildElement(root, "a");
  EXPECT_EQ((std::vector<std::string>{"a", "b", "a", "a"}), ChildNames(root));
  EXPECT_EQ(a1, VAVIR_FindFirstChild(root, "a"));
  // The search starts behind the sibling passed in, not at the parent: from a1 it steps over "b"
  // to a2, and from a3 nothing is left, which gives 0.
  EXPECT_EQ(a2, VAVIR_FindNextChild(a1, "a"));
  EXPECT_EQ(a3, VAVIR_FindNextChild(a2, "a"));
  EXPECT_EQ(0, VAVIR_FindNextChild(a3, "a"));
  EXPECT_EQ(0, VAVIR_FindFirstChild(root, "c"));
  // The same element always has the same id.
  EXPECT_EQ(a1, VAVIR_GetFirstChild(root));

  // The result is the number of elements removed: 3 of the 4 children here, then 0 on the second
  // call because only "b" is left.
  EXPECT_EQ(3, VAVIR_DeleteAllElements(root, "a"));
  EXPECT_EQ((std::vector<std::string>{"b"}), ChildNames(root));
  EXPECT_EQ(0, VAVIR_DeleteAllElements(root, "a"));
}

TEST_F(VavirTree, AttributesKeepTheOrderTheyWereFirstSet) {
  int e = VAVIR_AddChildElement(root, "steu");
  // The names are set as z, a, m on purpose: a store sorted by name would list a, m, z and fail.
  VAVIR_SetInt(e, "z", 1);
  VAVIR_SetDouble(e, "a", 2.5);
  VAVIR_SetString(e, "m", "x");
  VAVIR_SetInt(e, "a", 3);  // replaced in place, now an int
  EXPECT_EQ((std::vector<std::string>{"z", "a", "m"}), AttrNames(e));
  // The return value tells whether there was something to delete, so the same call gives true once
  // and false after that.
  EXPECT_TRUE(VAVIR_DeleteAttr(e, "z"));
  EXPECT_FALSE(VAVIR_DeleteAttr(e, "z"));
  EXPECT_EQ((std::vector<std::string>{"a", "m"}), AttrNames(e));
  EXPECT_EQ(3, VAVIR_GetInt(e, "a"));
  EXPECT_FALSE(VAVIR_DoesAttributeExist(e, "z"));
  EXPECT_TRUE(VAVIR_DoesAttributeExist(e, "m"));
}

TEST_F(VavirTree, RootHeaderAttributesStandFirst) {
  // The header attributes are set after an ordinary one and in another order than expected, so
  // neither the order of setting nor the alphabet can produce the list below.
  VAVIR_SetInt(root, "bJustLoaded", 1);
  VAVIR_SetString(root, "version", "12.00");
  VAVIR_SetString(root, "progname", "KESU");
  VAVIR_SetString(root, "modulename", "G1");
  EXPECT_EQ((std::vector<std::string>{"progname", "modulename", "version", "bJustLoaded"}), AttrNames(root));
  // Elsewhere these names are ordinary attributes.
  int e = VAVIR_AddChildElement(root, "info");
  // With x set first, a progname moved to the front would show up as a changed order.
  VAVIR_SetInt(e, "x", 1);
  VAVIR_SetString(e, "progname", "p");
  EXPECT_EQ((std::vector<std::string>{"x", "progname"}), AttrNames(e));
}

TEST_F(VavirTree, MissingAttributesReadAsEmptyValues) {
  EXPECT_EQ(0, VAVIR_GetInt(root, "nix"));
  EXPECT_EQ(0.0, VAVIR_GetDouble(root, "nix"));
  EXPECT_STREQ("", VAVIR_GetString(root, "nix"));
  // For a missing attribute the default comes back whatever the last argument says: it is 0 here
  // and 1 in the next line.
  EXPECT_EQ(-7, VAVIR_GetIntWithDefault(root, "nix", -7, 0));
  EXPECT_EQ(-99382822.0, VAVIR_GetDoubleWithDefault(root, "nix", -99382822.0, 1));
  EXPECT_EQ(0, VAVIR_GetBinDataLength(root, "nix"));
}

TEST_F(VavirTree, ReadsAcrossTypesGoByTheText) {
  int e = VAVIR_AddChildElement(root, "x");
  VAVIR_SetString(e, "version", "12.00");
  VAVIR_SetInt(e, "n", 42);
  VAVIR_SetDouble(e, "d", 2.75);
  VAVIR_SetString(e, "empty", "");
  VAVIR_SetString(e, "word", "abc");
  EXPECT_EQ(12.0, VAVIR_GetDouble(e, "version"));
  // The text "12.00" is a valid source for an int although it has a decimal point.
  EXPECT_EQ(12, VAVIR_GetInt(e, "version"));
  EXPECT_STREQ("42", VAVIR_GetString(e, "n"));
  EXPECT_EQ(42.0, VAVIR_GetDouble(e, "n"));
  EXPECT_STREQ("2.75", VAVIR_GetString(e, "d"));
  // The fraction is cut off: 2.75 gives 2, where rounding would give 3.
  EXPECT_EQ(2, VAVIR_GetInt(e, "d"));
  // The flag of the default readers: a text that is no number.
  EXPECT_EQ(5, VAVIR_GetIntWithDefault(e, "empty", 5, 1));
  // The attribute exists but its text is empty, so flag 0 reads it as 0 and ignores the default 5;
  // flag 1 returned the 5.
  EXPECT_EQ(0, VAVIR_GetIntWithDefault(e, "empty", 5, 0));
  EXPECT_EQ(1.5, VAVIR_GetDoubleWithDefault(e, "word", 1.5, 1));
  EXPECT_EQ(0.0, VAVIR_GetDoubleWithDefault(e, "word", 1.5, 0));
  // The flag matters only for text that is no number; a readable 42 wins over the default.
  EXPECT_EQ(42, VAVIR_GetIntWithDefault(e, "n", 5, 1));
  // Binary data read as text is its base64 form; text is not binary data.
  unsigned char bytes[3] = {'M', 'a', 'n'};
  // Three bytes fill exactly one base64 group of four characters, so the expected text needs no
  // padding.
  VAVIR_SetBinData(e, "bin", 3, bytes, 0);
  EXPECT_STREQ("TWFu", VAVIR_GetString(e, "bin"));
  EXPECT_EQ(0, VAVIR_GetBinDataLength(e, "version"));
}

TEST_F(VavirTree, FindChildWithAttrMatchesTheTextForm) {
  for (int i = 0; i < 3; ++i) {
    int p = VAVIR_AddChildElement(root, "param");
    VAVIR_SetInt(p, "num", i);
    // Only the element with num 1 gets the type "int", which lets the test recognise it after the
    // search.
    VAVIR_SetString(p, "type", i == 1 ? "int" : "BOOL");
  }
  int d = VAVIR_AddChildElement(root, "other");
  VAVIR_SetDouble(d, "num", 0.5);
  int second = VAVIR_FindFirstChildWithAttr(root, "num", "1");
  ASSERT_NE(0, second);
  EXPECT_STREQ("int", VAVIR_GetString(second, "type"));
  // The match is on the attribute alone: this element is called "other", not "param", and its
  // double is compared as the text "0.5".
  EXPECT_EQ(d, VAVIR_FindFirstChildWithAttr(root, "num", "0.5"));
  EXPECT_EQ(0, VAVIR_FindFirstChildWithAttr(root, "num", "3"));
  // The number 1 is stored as the text "1", so "01" does not match although both mean the same
  // value.
  EXPECT_EQ(0, VAVIR_FindFirstChildWithAttr(root, "num", "01"));
}

TEST_F(VavirTree, BinaryDataKeepsExactLengthsAndNeverOverrunsTheBuffer) {
  int e = VAVIR_AddChildElement(root, "info");
  unsigned char data[16];
  // The values run from 0 to 15 * 17 = 255, so they just fit into a byte and each one differs.
  for (int i = 0; i < 16; ++i) data[i] = static_cast<unsigned char>(i * 17);
  ASSERT_TRUE(VAVIR_SetBinData(e, "input_fingerprint", 16, data, 0));
  EXPECT_EQ(16, VAVIR_GetBinDataLength(e, "input_fingerprint"));

  unsigned char buffer[24];
  // The filler shows which bytes a read has touched. It occurs in the data only at index 14, so a
  // copy running past the 10 requested bytes is noticed at index 10, where the data holds 0xAA.
  std::memset(buffer, 0xEE, sizeof buffer);
  // The result is the number of bytes copied, the smaller of stored length and buffer size: 10
  // here, and 16 when 24 are offered below.
  EXPECT_EQ(10, VAVIR_GetBinData(e, "input_fingerprint", buffer, 10));  // asked for less
  EXPECT_EQ(0, std::memcmp(buffer, data, 10));
  for (int i = 10; i < 24; ++i) EXPECT_EQ(0xEE, buffer[i]) << i;
  EXPECT_EQ(16, VAVIR_GetBinData(e, "input_fingerprint", buffer, 24));  // asked for more
  EXPECT_EQ(0, std::memcmp(buffer, data, 16));
  EXPECT_EQ(0xEE, buffer[16]);
  // A null buffer or a negative size copies nothing and returns 0.
  EXPECT_EQ(0, VAVIR_GetBinData(e, "input_fingerprint", nullptr, 16));
  EXPECT_EQ(0, VAVIR_GetBinData(e, "input_fingerprint", buffer, -1));

  // Empty data, bad arguments.
  EXPECT_TRUE(VAVIR_SetBinData(e, "empty", 0, nullptr, 1));
  // A null pointer is accepted as long as the length is 0, and the attribute then exists with
  // length 0. A length of 0 alone therefore does not tell an empty attribute from a missing one.
  EXPECT_TRUE(VAVIR_DoesAttributeExist(e, "empty"));
  EXPECT_EQ(0, VAVIR_GetBinDataLength(e, "empty"));
  // Null data with a positive length and a negative length are both refused, and the refused call
  // must not leave an attribute behind.
  EXPECT_FALSE(VAVIR_SetBinData(e, "bad", 4, nullptr, 0));
  EXPECT_FALSE(VAVIR_SetBinData(e, "bad", -1, data, 0));
  EXPECT_FALSE(VAVIR_DoesAttributeExist(e, "bad"));

  // The walk reads the same bytes.
  int a = VAVIR_GetFirstAttrHandle(e);
  ASSERT_STREQ("input_fingerprint", VAVIR_GetAttrNameByHandle(a));
  // The buffer still holds the right bytes from the read above; without clearing it, a read by
  // handle that copied nothing would pass the comparison.
  std::memset(buffer, 0, sizeof buffer);
  EXPECT_EQ(16, VAVIR_GetBinDataByHandle(a, buffer, 16));
  EXPECT_EQ(0, std::memcmp(buffer, data, 16));
}

TEST_F(VavirTree, PathsReachNestedElements) {
  EXPECT_EQ(-999999, VAVIR_GetIntByPath(doc, "input\\steu", "berart", -999999));
  // Setting by path creates the missing steps, first "input" under the root and then "steu" in it.
  // A path that starts at the document begins below the root, so "root" is not part of it.
  EXPECT_TRUE(VAVIR_SetIntByPath(doc, "input\\steu", "berart", 3));
  EXPECT_EQ(3, VAVIR_GetIntByPath(doc, "input\\steu", "berart", -999999));
  int input = VAVIR_FindFirstChild(root, "input");
  ASSERT_NE(0, input);
  int steu = VAVIR_FindFirstChild(input, "steu");
  EXPECT_EQ(3, VAVIR_GetInt(steu, "berart"));
  EXPECT_EQ(3, VAVIR_GetIntByPath(input, "steu", "berart", 0));  // from an element
  EXPECT_EQ(3, VAVIR_GetIntByPath(steu, "", "berart", 0));       // the element itself
  VAVIR_SetDouble(steu, "e", 1.25);
  EXPECT_EQ(1.25, VAVIR_GetDoubleByPath(doc, "input\\steu", "e", 0.0));
  // A step that does not exist gives the caller's default; the UnderNode reader takes no default
  // and gives 0.0 instead.
  EXPECT_EQ(-1.0, VAVIR_GetDoubleByPath(doc, "input\\gibtsnicht", "e", -1.0));
  EXPECT_EQ(1.25, VAVIR_GetDoubleUnderNode(input, "steu", "e"));
  EXPECT_EQ(0.0, VAVIR_GetDoubleUnderNode(input, "none", "e"));
  // Only one "input" was made.
  EXPECT_EQ(0, VAVIR_FindNextChild(input, "input"));
}

TEST_F(VavirTree, DeletedAndClosedHandlesAreDead) {
  // The handles are collected before the deletion, because deleting e must also kill the handles
  // of its child and of that child's attribute.
  int e = VAVIR_AddChildElement(root, "x");
  int inner = VAVIR_AddChildElement(e, "y");
  VAVIR_SetInt(inner, "v", 1);
  int attr = VAVIR_GetFirstAttrHandle(inner);
  ASSERT_TRUE(VAVIR_DeleteElement(e));

  int other = VAVIR_CreateDoc("");
  int otherRoot = VAVIR_GetRootElement(other);
  int otherChild = VAVIR_AddChildElement(otherRoot, "c");
  // Closing a document ends its own handle and those of its elements, so all three go into the
  // list below.
  VAVIR_CloseDoc(other);

  // Besides handles that were once valid, the list has 0, a number never handed out here and a
  // negative one.
  const int dead[] = {0, e, inner, attr, other, otherRoot, otherChild, 123456789, -5};
  unsigned char buffer[16];
  // The pattern is checked after the loop: a failed read or fingerprint must leave the caller's
  // buffer untouched.
  std::memset(buffer, 0xAB, sizeof buffer);
  for (int h : dead) {
    // The same checks run for nine handles, so a failure has to print which one was in use.
    SCOPED_TRACE(h);
    EXPECT_EQ(0, VAVIR_GetRootElement(h));
    EXPECT_FALSE(VAVIR_SaveDoc(h));
    EXPECT_FALSE(VAVIR_CloseDoc(h));
    EXPECT_STREQ("", VAVIR_GetCompleteFileName(h));
    EXPECT_STREQ("", VAVIR_GetElementName(h));
    EXPECT_EQ(0, VAVIR_FindFirstChild(h, "y"));
    EXPECT_EQ(0, VAVIR_FindNextChild(h, "y"));
    EXPECT_EQ(0, VAVIR_GetFirstChild(h));
    EXPECT_EQ(0, VAVIR_GetNextChild(h));
    EXPECT_EQ(0, VAVIR_AddChildElement(h, "z"));
    EXPECT_FALSE(VAVIR_DeleteElement(h));
    EXPECT_EQ(0, VAVIR_DeleteAllElements(h, "y"));
    // The dead handle is tried as the source and then as the target; either one must stop the
    // copy.
    EXPECT_EQ(0, VAVIR_CloneElementTree(h, root));
    EXPECT_EQ(0, VAVIR_CloneElementTree(root, h));
    EXPECT_FALSE(VAVIR_SetInt(h, "v", 2));
    EXPECT_EQ(0, VAVIR_GetInt(h, "v"));
    EXPECT_FALSE(VAVIR_SetDouble(h, "v", 2));
    EXPECT_EQ(0.0, VAVIR_GetDouble(h, "v"));
    EXPECT_FALSE(VAVIR_SetString(h, "v", "2"));
    EXPECT_STREQ("", VAVIR_GetString(h, "v"));
    EXPECT_EQ(0, VAVIR_GetIntWithDefault(h, "v", 0, 1));
    EXPECT_FALSE(VAVIR_DoesAttributeExist(h, "v"));
    EXPECT_FALSE(VAVIR_DeleteAttr(h, "v"));
    EXPECT_FALSE(VAVIR_SetIntByPath(h, "a", "v", 1));
    EXPECT_EQ(0, VAVIR_GetFirstAttrHandle(h));
    EXPECT_EQ(0, VAVIR_GetNextAttrHandle(h));
    EXPECT_STREQ("", VAVIR_GetAttrNameByHandle(h));
    EXPECT_EQ(0, VAVIR_GetIntByHandle(h));
    EXPECT_STREQ("", VAVIR_GetStringByHandle(h));
    EXPECT_EQ(0, VAVIR_GetBinDataByHandle(h, buffer, 16));
    EXPECT_FALSE(VAVIR_SetBinData(h, "b", 1, buffer, 0));
    EXPECT_EQ(0, VAVIR_GetBinData(h, "b", buffer, 16));
    EXPECT_FALSE(VAVIR_StoreFileInAttr(h, "b", "/etc/hostname", 1));
    EXPECT_FALSE(VAVIR_GetFingerPrint(h, buffer));
  }
  for (unsigned char b : buffer) EXPECT_EQ(0xAB, b);
  // A document id is no element id and the other way round.
  EXPECT_EQ(0, VAVIR_AddChildElement(doc, "x"));
  EXPECT_EQ(0, VAVIR_GetRootElement(root));
  // An id of another kind of object in the handle table is no handle here.
  static int someObject;
  // The handle table also holds objects of other kinds, so a live id is not enough: the library
  // has to check that the object behind it is one of its own. The address of a plain int serves as
  // such a stranger.
  int foreign = CHandleTable::Add(&someObject);
  EXPECT_EQ(0, VAVIR_GetFirstChild(foreign));
  EXPECT_STREQ("", VAVIR_GetCompleteFileName(foreign));
  // The test added this entry itself, and closing the document would not remove it.
  CHandleTable::Remove(foreign);
}

TEST_F(VavirTree, TheRootCannotBeDeleted) {
  EXPECT_FALSE(VAVIR_DeleteElement(root));
  // The refused deletion must leave the root in place under the same id.
  EXPECT_EQ(root, VAVIR_GetRootElement(doc));
}

TEST_F(VavirTree, CloneCopiesSubtreesWithinAndAcrossDocuments) {
  int vardef = VAVIR_AddChildElement(root, "vardef");
  VAVIR_SetInt(vardef, "n", 2);
  int v = VAVIR_AddChildElement(vardef, "var");
  VAVIR_SetDouble(v, "val", 0.1);
  unsigned char bin[2] = {1, 2};
  VAVIR_SetBinData(v, "b", 2, bin, 0);

  int target = VAVIR_CreateDoc("");
  int targetRoot = VAVIR_GetRootElement(target);
  int copy = VAVIR_CloneElementTree(vardef, targetRoot);
  ASSERT_NE(0, copy);
  EXPECT_STREQ(VAVIR_GetCompleteFileName(target), VAVIR_GetCompleteFileName(copy));
  EXPECT_STREQ("vardef", VAVIR_GetElementName(copy));
  EXPECT_EQ(2, VAVIR_GetInt(copy, "n"));
  int cv = VAVIR_FindFirstChild(copy, "var");
  // 0.1 has no exact binary form, so an exact match means that the copy lost no digits.
  EXPECT_EQ(0.1, VAVIR_GetDouble(cv, "val"));
  EXPECT_EQ(2, VAVIR_GetBinDataLength(cv, "b"));
  unsigned char a[16], b[16];
  VAVIR_GetFingerPrint(vardef, a);
  VAVIR_GetFingerPrint(copy, b);
  // Equal fingerprints compare the whole subtree at once, including what the single checks above
  // leave out, such as the bytes of "b".
  EXPECT_EQ(0, std::memcmp(a, b, 16));

  // Into its own subtree: one copy, no endless growth.
  int inner = VAVIR_CloneElementTree(vardef, v);
  ASSERT_NE(0, inner);
  // The target v lies inside the element being copied. The copy must show vardef as it was before
  // the call, so its own "var" holds no "vardef"; a copy that also followed the newly added child
  // would meet itself again and again.
  EXPECT_EQ(0, VAVIR_FindFirstChild(VAVIR_FindFirstChild(inner, "var"), "vardef"));
  VAVIR_CloseDoc(target);
}

TEST_F(VavirTree, AnyNameSurvivesAndValidNamesAreOffered) {
  // These names hold a space, letters outside ASCII, a colon, a leading underscore or a leading
  // digit. The last one looks like an escape for a character code and must still come back as
  // written.
  const char* names[] = {"Schnitt 1", "Größe", "a:b", "_t", "1x", "m²", "_x0041_"};
  for (const char* name : names) {
    int e = VAVIR_AddChildElement(root, name);
    ASSERT_NE(0, e) << name;
    EXPECT_STREQ(name, VAVIR_GetElementName(e));
    EXPECT_EQ(e, VAVIR_FindFirstChild(root, name));
    // The same string also serves as an attribute name, since both kinds of name must survive
    // unchanged.
    VAVIR_SetString(e, name, "v");
    EXPECT_STREQ("v", VAVIR_GetString(e, name));
    EXPECT_STREQ(name, VAVIR_GetAttrNameByHandle(VAVIR_GetFirstAttrHandle(e)));
  }
  EXPECT_EQ(0, VAVIR_AddChildElement(root, ""));
  EXPECT_EQ(0, VAVIR_AddChildElement(root, nullptr));
  EXPECT_FALSE(VAVIR_SetInt(root, "", 1));
  // The space becomes an underscore while the backslash stays, so a whole path can be converted in
  // one call.
  EXPECT_STREQ("Bewehrung\\Schnitt_1", VAVIR_MakeValidElementName("Bewehrung\\Schnitt 1"));
}

TEST_F(VavirTree, AttributeWalkSkipsNothingButTheLibrarysOwn) {
  int e = VAVIR_AddChildElement(root, "result");
  VAVIR_SetString(e, "unit", "kN");
  VAVIR_SetInt(e, "nDigits", 2);
  VAVIR_SetInt(e, "dataLength", 2);
  float values[2] = {1.5f, -2.0f};
  // The length is given in bytes, not in values: two floats of 4 bytes make the 8 expected below.
  VAVIR_SetBinData(e, "data", sizeof values, values, 1);
  std::vector<std::string> names;
  for (int a = VAVIR_GetFirstAttrHandle(e); a; a = VAVIR_GetNextAttrHandle(a)) {
    names.push_back(VAVIR_GetAttrNameByHandle(a));
    // The walk hands out names and handles but no type, so the test picks the matching reader by
    // name.
    if (names.back() == "nDigits") {
      EXPECT_EQ(2, VAVIR_GetIntByHandle(a));
    }
    if (names.back() == "unit") {
      EXPECT_STREQ("kN", VAVIR_GetStringByHandle(a));
    }
    if (names.back() == "data") {
      float back[2] = {0, 0};
      EXPECT_EQ(8, VAVIR_GetBinDataByHandle(a, back, sizeof back));
      EXPECT_EQ(1.5f, back[0]);
      EXPECT_EQ(-2.0f, back[1]);
    }
  }
  // The "dataLength" set by the caller is listed like any other attribute, even next to the binary
  // "data".
  EXPECT_EQ((std::vector<std::string>{"unit", "nDigits", "dataLength", "data"}), names);
  // A deleted attribute's handle dies; the others live on.
  int first = VAVIR_GetFirstAttrHandle(e);
  // Both handles are taken before the deletion, to show that removing "unit" ends only its own
  // handle.
  int second = VAVIR_GetNextAttrHandle(first);
  VAVIR_DeleteAttr(e, "unit");
  EXPECT_STREQ("", VAVIR_GetAttrNameByHandle(first));
  EXPECT_STREQ("nDigits", VAVIR_GetAttrNameByHandle(second));
  // The second attribute moves up to the front of the walk and keeps its id.
  EXPECT_EQ(second, VAVIR_GetFirstAttrHandle(e));
}

TEST_F(VavirTree, FingerprintsFollowContentOnly) {
  // Builds one small tree that differs by variant only in or around "steu". Variants 3 and 4 add
  // the same empty "x", once beside "steu" and once inside it, so its place in the tree has to
  // count. Any other number gives the base tree.
  auto build = [](int rootElement, int variant) {
    int input = VAVIR_AddChildElement(rootElement, "input");
    VAVIR_SetInt(input, "nPage", 1);
    VAVIR_SetDouble(input, "h", 2.5);
    VAVIR_SetString(input, "freeText", "Wand");
    int steu = VAVIR_AddChildElement(input, "steu");
    switch (variant) {
      // The text "1" equals the text form of the int 1, so the digest can differ only if the type
      // goes into it.
      case 1: VAVIR_SetString(steu, "berart", "1"); break;  // other type, same text
      case 2: VAVIR_SetInt(steu, "berart", 2); break;       // other value
      case 3: VAVIR_AddChildElement(input, "x"); VAVIR_SetInt(steu, "berart", 1); break;
      case 4: VAVIR_AddChildElement(steu, "x"); VAVIR_SetInt(steu, "berart", 1); break;
      default: VAVIR_SetInt(steu, "berart", 1);
    }
    return input;
  };
  // Each call builds its tree in a new document and closes it before returning; the digest is
  // returned by value, so it outlives the document and can be compared with ==.
  auto digest = [&](int variant) {
    // Only variant 0 gets a file name. Variant 5 builds the same tree in an unnamed document, so
    // their equal digests show that the file name does not count.
    int d = VAVIR_CreateDoc(variant == 0 ? "a.csx" : "");
    int input = build(VAVIR_GetRootElement(d), variant);
    std::array<unsigned char, 16> out{};
    EXPECT_TRUE(VAVIR_GetFingerPrint(input, out.data()));
    VAVIR_CloseDoc(d);
    return out;
  };
  auto base = digest(0);
  EXPECT_EQ(base, digest(0));
  EXPECT_EQ(base, digest(5));  // same content in another document
  for (int variant = 1; variant <= 4; ++variant) EXPECT_NE(base, digest(variant)) << variant;
  // Attribute order is content.
  int d1 = VAVIR_CreateDoc(""), d2 = VAVIR_CreateDoc("");
  int e1 = VAVIR_GetRootElement(d1), e2 = VAVIR_GetRootElement(d2);
  // Both roots end up with a = 1 and b = 2 and differ only in which was set first.
  VAVIR_SetInt(e1, "a", 1), VAVIR_SetInt(e1, "b", 2);
  VAVIR_SetInt(e2, "b", 2), VAVIR_SetInt(e2, "a", 1);
  std::array<unsigned char, 16> f1{}, f2{};
  VAVIR_GetFingerPrint(e1, f1.data());
  VAVIR_GetFingerPrint(e2, f2.data());
  EXPECT_NE(f1, f2);
  VAVIR_CloseDoc(d1);
  VAVIR_CloseDoc(d2);
}

}  // namespace

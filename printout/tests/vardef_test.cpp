#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VarDef.h"

namespace {

// One row of a list written as text: the kind, then a name (variable and
// table sum symbols, imported value paths) and a value or formula.
struct Row {
  int kind;
  const char* name = "";
  const char* value = "";
  BOOL exported = FALSE;
};

void Fill(CVarDef& list, const std::vector<Row>& rows) {
  list.SetEntryCount(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].kind < 0) continue;  // an empty slot
    list.SetEntryType(static_cast<int>(i), rows[i].kind);
    CVarDef::CVarDefEntry* entry = list.entries[static_cast<INT_PTR>(i)];
    switch (rows[i].kind) {
      case CVarDef::kVariable: {
        auto* variable = static_cast<CVarDef::CVarDefVariable*>(entry);
        variable->varName = rows[i].name;
        variable->desc = CString("desc of ") + rows[i].name;
        variable->val.SetText(rows[i].value);
        variable->bExported = rows[i].exported;
        break;
      }
      case CVarDef::kFormula:
        static_cast<CVarDef::CVarDefFormula*>(entry)->val.SetText(rows[i].value);
        break;
      case CVarDef::kImpVal: {
        auto* imported = static_cast<CVarDef::CVarDefImpVal*>(entry);
        imported->value.varPath = rows[i].name;
        imported->value.varName = rows[i].value;
        imported->value.value = 4.0;
        break;
      }
      case CVarDef::kTableSum: {
        auto* sum = static_cast<CVarDef::CVarDefTableSum*>(entry);
        sum->varName = rows[i].name;
        sum->bExported = rows[i].exported;
        break;
      }
      default:
        break;
    }
  }
}

double Value(CVarDef& list, int slot) {
  CVarDef::CVarDefEntry* entry = list.entries[slot];
  switch (entry->type) {
    case CVarDef::kVariable: return static_cast<CVarDef::CVarDefVariable*>(entry)->val.GetValue();
    case CVarDef::kFormula: return static_cast<CVarDef::CVarDefFormula*>(entry)->val.GetValue();
    case CVarDef::kTableSum: return static_cast<CVarDef::CVarDefTableSum*>(entry)->val;
    default: return -1.0;
  }
}

TEST(VarDefRecalculateTest, EveryValueSeesWhatLiesAboveIt) {
  using V = CVarDef;
  struct Expect {
    int slot;
    double value;
  };
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::vector<Expect> expected;
  } cases[] = {
      {"two table sums in one block: the second goes on from the first",
       {{V::kVariable, "a", "1"}, {V::kVariable, "b", "2"}, {V::kTableSum, "s1"}, {V::kFormula, "", "10"},
        {V::kTableSum, "s2"}},
       {{2, 3.0}, {4, 13.0}}},
      {"a heading between variables starts a new sum",
       {{V::kVariable, "a", "1"}, {V::kHeader}, {V::kVariable, "b", "2"}, {V::kTableSum, "s"}},
       {{3, 2.0}}},
      {"texts, pictures and sketches start a new sum as well; empty slots do not",
       {{V::kVariable, "a", "1"}, {V::kText}, {V::kVariable, "b", "2"}, {V::kPicture}, {V::kVariable, "c", "3"},
        {V::kSkizze}, {V::kVariable, "d", "5"}, {-1}, {V::kVariable, "e", "7"}, {V::kTableSum, "s"}},
       {{9, 12.0}}},
      {"a formula sees the variables and sums above it",
       {{V::kVariable, "a", "2"}, {V::kVariable, "b", "a*3"}, {V::kTableSum, "s"}, {V::kFormula, "", "s+b"}},
       {{1, 6.0}, {2, 8.0}, {3, 14.0}}},
      {"a name defined further down is not in scope: it counts as nothing",
       {{V::kVariable, "a", "b+1"}, {V::kVariable, "b", "5"}, {V::kFormula, "", "a+b"}},
       {{0, 1.0}, {1, 5.0}, {2, 6.0}}},
      {"imported values add to the sum and are visible everywhere",
       {{V::kVariable, "a", "h+1"}, {V::kImpVal, "Pos1\\Wand\\Höhe", "h"}, {V::kTableSum, "s"}},
       {{0, 5.0}, {2, 9.0}}},
      {"the global parser's names are visible everywhere",
       {{V::kVariable, "a", "g0+1"}, {V::kTableSum, "s"}, {V::kFormula, "", "g0*s"}},
       {{0, 3.0}, {1, 3.0}, {2, 6.0}}},
  };
  // The global parser holds no variables of its own in the module; one is
  // put there for this test only.
  g_GlobalParser.AddVariable("g0", "", "", 2.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVarDef list;
    Fill(list, c.rows);
    list.Recalculate();
    for (const Expect& e : c.expected) {
      SCOPED_TRACE(e.slot);
      EXPECT_DOUBLE_EQ(e.value, Value(list, e.slot));
    }
  }
  g_GlobalParser.RemoveAllVariables();
}

TEST(VarDefRecalculateTest, AnEmptyListOnlyClearsItsParser) {
  CVarDef list;
  list.parser.AddVariable("x", "", "", 1.0);
  CZUXParser other;
  list.parser.m_pParent = &other;
  list.Recalculate();
  CStringArray names, descs, units;
  CArray<double, double> values;
  EXPECT_EQ(&g_GlobalParser, list.parser.m_pParent);
  list.GetValueList(names, descs, units, values, FALSE);
  EXPECT_EQ(0, names.GetSize());
  EXPECT_EQ(0, values.GetSize());
}

TEST(VarDefValueListTest, ImportedValuesAreListedEvenWhenOnlyExportedOnesAreAsked) {
  CVarDef list;
  Fill(list, {{CVarDef::kVariable, "a", "1", TRUE},
              {CVarDef::kVariable, "b", "2"},
              {CVarDef::kImpVal, "Pos1\\Wand\\h", "h"},
              {CVarDef::kImpVal, "Pos1\\Höhe", "h"},
              {CVarDef::kTableSum, "s", "", TRUE},
              {CVarDef::kFormula, "", "7"},
              {CVarDef::kTableSum, "t"}});
  struct Case {
    BOOL exportedOnly;
    std::vector<std::string> names;
    std::vector<double> values;
  } cases[] = {
      {FALSE, {"a", "b", "Pos1\\Wand\\h", "Pos1\\h", "s", "t"}, {1, 2, 4, 4, 11, 18}},
      {TRUE, {"a", "Pos1\\Wand\\h", "Pos1\\h", "s"}, {1, 4, 4, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exportedOnly);
    CStringArray names, descs, units;
    CArray<double, double> values;
    names.Add("stale");
    list.GetValueList(names, descs, units, values, c.exportedOnly);
    ASSERT_EQ(static_cast<INT_PTR>(c.names.size()), names.GetSize());
    ASSERT_EQ(names.GetSize(), values.GetSize());
    ASSERT_EQ(names.GetSize(), descs.GetSize());
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
      EXPECT_EQ(c.names[i], std::string(names[i].GetString()));
      EXPECT_DOUBLE_EQ(c.values[i], values[i]);
    }
    EXPECT_EQ(CString("desc of a"), descs[0]);
  }

  CArray<CImportData::ImpVal, const CImportData::ImpVal&> imported;
  imported.SetSize(5);
  list.GetImportedValues(imported);
  ASSERT_EQ(2, imported.GetSize());
  EXPECT_EQ(CString("Pos1\\Höhe"), imported[1].varPath);
}

TEST(VarDefEntriesTest, SlotsAndKindsOwnTheirEntries) {
  CVarDef list;
  list.SetEntryCount(3);
  ASSERT_EQ(3, list.entries.GetSize());
  for (INT_PTR i = 0; i < 3; ++i) EXPECT_EQ(nullptr, list.entries[i]);

  // The same kind keeps the entry and its contents; another kind starts empty.
  list.SetEntryType(1, CVarDef::kHeader);
  auto* heading = static_cast<CVarDef::CVarDefHeader*>(list.entries[1]);
  heading->title = "Lasten";
  list.SetEntryType(1, CVarDef::kHeader);
  EXPECT_EQ(heading, list.entries[1]);
  EXPECT_EQ(CString("Lasten"), heading->title);
  list.SetEntryType(1, CVarDef::kText);
  ASSERT_NE(nullptr, list.entries[1]);
  EXPECT_EQ(CVarDef::kText, list.entries[1]->type);
  EXPECT_TRUE(static_cast<CVarDef::CVarDefText*>(list.entries[1])->text.IsEmpty());
  list.SetEntryType(1, 8);
  EXPECT_EQ(nullptr, list.entries[1]);
  list.SetEntryType(3, CVarDef::kText);  // outside the slots
  list.SetEntryType(-1, CVarDef::kText);
  EXPECT_EQ(3, list.entries.GetSize());

  for (int kind = -1; kind <= 8; ++kind) {
    SCOPED_TRACE(kind);
    CVarDef::CVarDefEntry* entry = CVarDef::CreateEntry(kind);
    if (kind < 0 || kind > 7) {
      EXPECT_EQ(nullptr, entry);
      continue;
    }
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(kind, entry->type);
    EXPECT_EQ(0, entry->format);
    EXPECT_EQ(2, entry->digits);
    EXPECT_EQ(0, entry->textHeight);
    if (kind != CVarDef::kImpVal) {
      EXPECT_EQ(nullptr, entry->GetImportMessage());
    }
    delete entry;
  }

  list.SetEntryType(2, CVarDef::kPicture);
  static_cast<CVarDef::CVarDefPicture*>(list.entries[2])->SetBytes("abc", 3);
  list.SetEntryCount(1);  // deletes the text and the picture with its bytes
  EXPECT_EQ(1, list.entries.GetSize());

  list.SetEntryCount(2);
  list.bPrint = FALSE;
  list.bPageBreak = TRUE;
  list.bImpValWarningShown = TRUE;
  list.RemoveAll();
  EXPECT_EQ(0, list.entries.GetSize());
  EXPECT_FALSE(list.bPageBreak);
  EXPECT_FALSE(list.bImpValWarningShown);
  EXPECT_FALSE(list.bPrint);
}

TEST(VarDefEntriesTest, CopyTakesTheKindsMembersButNeverTheFormat) {
  const unsigned char bytes[] = {1, 2, 0, 4};
  CVarDef source;
  Fill(source, {{CVarDef::kVariable, "a", "b*2", TRUE},
                {CVarDef::kPicture},
                {CVarDef::kSkizze},
                {CVarDef::kImpVal, "Pos1\\h", "h"},
                {CVarDef::kTableSum, "s", "", TRUE}});
  auto* picture = static_cast<CVarDef::CVarDefPicture*>(source.entries[1]);
  picture->fileName = "bild.png";
  picture->dWidth = 8.0;
  picture->SetBytes(bytes, sizeof bytes);
  auto* sketch = static_cast<CVarDef::CVarDefSkizze*>(source.entries[2]);
  sketch->SetBytes(bytes, 2);
  sketch->dHeight = 3.0;
  static_cast<CVarDef::CVarDefImpVal*>(source.entries[3])->value.message = "gone";
  static_cast<CVarDef::CVarDefTableSum*>(source.entries[4])->val = 9.0;
  for (INT_PTR i = 0; i < source.entries.GetSize(); ++i) {
    source.entries[i]->format = 0x21;
    source.entries[i]->digits = 4;
    source.entries[i]->textHeight = 12;
  }

  for (INT_PTR i = 0; i < source.entries.GetSize(); ++i) {
    SCOPED_TRACE(i);
    CVarDef::CVarDefEntry* copy = CVarDef::CreateEntry(source.entries[i]->type);
    copy->Copy(source.entries[i]);
    EXPECT_EQ(0, copy->format);
    EXPECT_EQ(2, copy->digits);
    EXPECT_EQ(0, copy->textHeight);
    // Another kind copies nothing.
    CVarDef::CVarDefText text;
    text.Copy(source.entries[i]);
    EXPECT_TRUE(text.text.IsEmpty());
    delete copy;
  }

  CVarDef::CVarDefVariable variable;
  variable.Copy(source.entries[0]);
  EXPECT_EQ(CString("a"), variable.varName);
  EXPECT_EQ(CString("b*2"), variable.val.GetText());
  EXPECT_TRUE(variable.bExported);

  CVarDef::CVarDefPicture pictureCopy;
  pictureCopy.Copy(picture);
  ASSERT_EQ(4, pictureCopy.fileLength);
  EXPECT_NE(picture->fileBytes, pictureCopy.fileBytes);  // bytes of its own
  EXPECT_EQ(0, memcmp(bytes, pictureCopy.fileBytes, 4));
  EXPECT_EQ(CString("bild.png"), pictureCopy.fileName);
  EXPECT_EQ(8.0, pictureCopy.dWidth);
  pictureCopy.Copy(&pictureCopy);  // onto itself: the bytes stay
  EXPECT_EQ(4, pictureCopy.fileLength);

  CVarDef::CVarDefSkizze sketchCopy;
  sketchCopy.Copy(sketch);
  EXPECT_EQ(2, sketchCopy.fileLength);
  EXPECT_EQ(3.0, sketchCopy.dHeight);

  CVarDef::CVarDefImpVal imported;
  imported.value.message = "own";
  imported.Copy(source.entries[3]);
  EXPECT_EQ(CString("Pos1\\h"), imported.value.varPath);
  EXPECT_EQ(CString("own"), imported.value.message);

  CVarDef::CVarDefTableSum sum;
  sum.Copy(source.entries[4]);
  EXPECT_EQ(CString("s"), sum.varName);
  EXPECT_TRUE(sum.bExported);
  EXPECT_EQ(0.0, sum.val);
}

}  // namespace

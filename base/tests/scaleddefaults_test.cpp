// Proportional sizes of a sketch whose input may be incomplete.
#include <gtest/gtest.h>

#include <functional>

#include "ScaledDefaults.h"

namespace {

// "a" nominal 2 entered 3, "b" nominal 4 not entered, "c" nominal 1 entered 5.
CScaledDefaults ThreeDimensions() {
  CScaledDefaults d;
  d.Reset();
  d.Add("a", 2, 3);
  d.Add("b", 4, 0);
  d.Add("c", 1, 5);
  return d;
}

TEST(ScaledDefaults, ReadsTable) {
  struct Case {
    const char* what;
    std::function<double(CScaledDefaults&)> read;
    double expected;
    int referenceAfter;
  };
  const Case cases[] = {
      {"entered values read as entered", [](CScaledDefaults& d) { return d.GetValue("c"); }, 5, -1},
      {"a missing one scales by the first usable reference",
       [](CScaledDefaults& d) { return d.GetValue("b"); }, 6, 0},
      {"the chosen reference", [](CScaledDefaults& d) { d.SetReference("c"); return d.GetValue("b"); }, 20, 2},
      {"a reference without a value is not taken",
       [](CScaledDefaults& d) { d.SetReference("a"); return static_cast<double>(d.SetReference("b")); }, 0, 0},
      {"a forced read is proportional",
       [](CScaledDefaults& d) { d.SetReference("c"); return d.GetValue("a", TRUE); }, 10, 2},
      {"forced on the reference itself uses another one for this call only",
       [](CScaledDefaults& d) { d.SetReference("c"); return d.GetValue("c", TRUE); }, 0.5 * 3, 2},
      {"an unknown name", [](CScaledDefaults& d) { return d.GetValue("B"); }, -1, -1},
      {"relative to another reference, the previous one restored",
       [](CScaledDefaults& d) { d.SetReference("a"); return d.GetValueRelativeTo("b", "c"); }, 20, 0},
      {"relative without a previous reference keeps the one of the call",
       [](CScaledDefaults& d) { return d.GetValueRelativeTo("b", "c"); }, 20, 2},
      {"the larger of two reads", [](CScaledDefaults& d) { return d.GetLargerValue("b", "c", "a"); }, 20, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CScaledDefaults d = ThreeDimensions();
    EXPECT_DOUBLE_EQ(c.read(d), c.expected);
    EXPECT_EQ(d.m_reference, c.referenceAfter);
  }
}

TEST(ScaledDefaults, NothingEnteredDrawsEveryDimensionAtItsNominal) {
  CScaledDefaults d;
  d.Add("x", 0, 0);  // no nominal: skipped by the seeding
  d.Add("h", 2, 0);
  d.Add("w", 7, 0);
  EXPECT_TRUE(d.m_allUnset);
  EXPECT_DOUBLE_EQ(d.GetValue("w"), 7);
  EXPECT_FALSE(d.m_allUnset);
  EXPECT_DOUBLE_EQ(d.m_entries[1].value, 2) << "the first dimension with a nominal anchors the sketch";
  EXPECT_DOUBLE_EQ(d.GetValue("h"), 2);
}

TEST(ScaledDefaults, TheUnsetMarkerDecidesWhatCountsAsEntered) {
  CScaledDefaults d;
  d.SetUnsetValue(-1);
  d.Add("a", 2, 0);  // an entered 0
  d.Add("b", 4, -1);
  EXPECT_FALSE(d.m_allUnset);
  EXPECT_DOUBLE_EQ(d.GetValue("a"), 0);
  EXPECT_DOUBLE_EQ(d.GetValue("b"), 0);
  CScaledDefaults z;
  z.Add("a", 2, 0);
  z.Add("b", 4, 3);
  EXPECT_DOUBLE_EQ(z.GetValue("a"), 1.5) << "with the default marker an entered 0 is drawn in proportion";
}

TEST(ScaledDefaults, EqualReadsTakeTheSecondReference) {
  CScaledDefaults d;
  d.Add("a", 1, 2);
  d.Add("b", 2, 4);
  d.Add("c", 3, 0);
  EXPECT_DOUBLE_EQ(d.GetLargerValue("c", "a", "b"), 6);
}

TEST(ScaledDefaults, ReferencesByIndexAndCandidates) {
  CScaledDefaults d = ThreeDimensions();
  EXPECT_EQ(d.SetReferenceByIndex(2), CString("c"));
  EXPECT_EQ(d.SetReferenceByIndex(1), CString("c")) << "no value: the reference stays";
  EXPECT_EQ(d.SetReferenceByIndex(3), CString());
  EXPECT_EQ(d.FindReferenceCandidate(0), 2);
  EXPECT_EQ(d.SeedFirstUnset(), 1);
  EXPECT_EQ(d.SeedFirstUnset(), -1);
  CScaledDefaults e;
  EXPECT_EQ(e.FindReferenceCandidate(0), -1);
  e.Add("a", 3, 0);
  e.m_allUnset = FALSE;
  EXPECT_EQ(e.FindReferenceCandidate(0), 0) << "entry 0 seeded even when excluded";
  EXPECT_DOUBLE_EQ(e.m_entries[0].value, 3);
}

TEST(ScaledDefaults, AReferenceWithoutANominalLeavesTheNominal) {
  CScaledDefaults d;
  d.SetUnsetValue(-1);
  d.Add("r", 0, 5);
  d.Add("b", 4, -1);
  EXPECT_DOUBLE_EQ(d.GetValue("b"), 4);
}

}  // namespace

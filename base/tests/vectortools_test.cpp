#include "vectortools.h"

#include <gtest/gtest.h>

namespace {

STRVector Texts(const CStringArray& a) {
  STRVector out;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
  return out;
}

TEST(VectorTools, CopiesReplaceAndAppend) {
  XYVector target = MakeXYVector(MakeXY(9, 9));
  AssignXYVector(MakeXYVector(MakeXY(1, 2), MakeXY(3, 4)), &target);
  ASSERT_EQ(target.size(), 2u);
  EXPECT_EQ(target[1].x, 3);
  AppendXYVector(MakeXYVector(MakeXY(5, 6)), &target);
  ASSERT_EQ(target.size(), 3u);
  EXPECT_EQ(target[2].y, 6);

  DBLVector d{7};
  EXPECT_EQ(AssignDBLVector(DBLVector{1, 2}, &d), 1);
  EXPECT_EQ(d, (DBLVector{1, 2}));
  INTVector i{7};
  EXPECT_EQ(AssignINTVector(INTVector{}, &i), 1);
  EXPECT_TRUE(i.empty());
  STRVector s;
  EXPECT_EQ(AssignSTRVector(MakeSTRVector("a", "b"), &s), 1);
  EXPECT_EQ(s, MakeSTRVector("a", "b"));

  fXZZVector z{{1, 2, 3}};
  AssignFXZZVector(fXZZVector{{4, 5, 6}, {7, 8, 9}}, &z);
  ASSERT_EQ(z.size(), 2u);
  EXPECT_EQ(ReverseFXZZVector(&z), 2);
  EXPECT_EQ(z[0].x, 7);
  EXPECT_EQ(z[1].zmax, 6);
  fXZZVector empty;
  EXPECT_EQ(ReverseFXZZVector(&empty), 0);

  fXYVector f;
  AssignFXYVector(fXYVector{{1, 2}, {3, 4}, {5, 6}}, &f);
  ReverseFXYVector(&f);
  EXPECT_EQ(f[0].x, 5);
  EXPECT_EQ(f[2].y, 2);
}

TEST(VectorTools, SearchesFindTheFirstMatch) {
  DBLVector values{0.5, 1.00004, 1.0, 3};
  struct Case {
    double x;
    int index;
  } cases[] = {{1.0, 1}, {1.00006, -1}, {0.50004, 0}, {3, 3}, {4, -1}};
  for (const Case& c : cases) EXPECT_EQ(FindDoubleIndex(values, c.x), c.index) << c.x;
  // Large values are told apart instead of colliding in a narrow integer.
  EXPECT_EQ(FindDoubleIndex(DBLVector{300000.0, 310000.0}, 310000.0), 1);
  EXPECT_EQ(FindDoubleIndex(DBLVector{}, 1), -1);

  INTVector ints{4, 5, 4};
  EXPECT_EQ(FindIntIndex(&ints, 4), 0);
  EXPECT_EQ(FindIntIndex(&ints, 6), -1);
  EXPECT_TRUE(ContainsInt(5, ints));
  EXPECT_FALSE(ContainsInt(6, ints));

  CStringArray a;
  AppendStrings(&a, "Alpha", "beta", "ALPHA");
  EXPECT_EQ(FindStringIndex(&a, "alpha"), 0);
  EXPECT_EQ(FindStringIndex(&a, "BETA"), 1);
  EXPECT_EQ(FindStringIndex(&a, "gamma"), -1);

  STRVector v = MakeSTRVector("Alpha", "alpha");
  EXPECT_EQ(FindSTRVectorIndex(&v, "alpha", true), 1);
  EXPECT_EQ(FindSTRVectorIndex(&v, "alpha", false), 0);
  EXPECT_EQ(FindSTRVectorIndex(&v, "ALPHA", true), -1);
}

TEST(VectorTools, ExtremesOfEmptyAndNegativeVectors) {
  EXPECT_EQ(GetMaxX(XYVector()), 0);
  XYVector negative = MakeXYVector(MakeXY(-3, -1), MakeXY(-2, -5), MakeXY(-7, -4));
  EXPECT_EQ(GetMaxX(negative), -2);
  EXPECT_EQ(GetMinX(negative), -7);
  EXPECT_EQ(GetMaxY(negative), -1);
  EXPECT_EQ(GetMinY(negative), -5);
  EXPECT_EQ(GetMaxInt(INTVector{-4, -2, -9}), -2);
  EXPECT_EQ(GetMinInt(INTVector{4, 2, 9}), 2);
  EXPECT_EQ(GetMinInt(INTVector{}), 0);
  EXPECT_EQ(GetMaxDouble(DBLVector{1.5, 2.5}), 2.5);
  EXPECT_EQ(GetMinDouble(DBLVector{1.5, 2.5}), 1.5);
  fXYVector f{{1, -1}, {-2, 3}};
  EXPECT_EQ(GetMaxFX(f), 1.0f);
  EXPECT_EQ(GetMinFX(f), -2.0f);
  EXPECT_EQ(GetMaxFY(f), 3.0f);
  EXPECT_EQ(GetMinFY(f), -1.0f);
  EXPECT_EQ(GetMaxFY(fXYVector()), 0.0f);
}

TEST(VectorTools, DistinctValuesAndRemoval) {
  DBLVector out{42};
  GetDistinctX(MakeXYVector(MakeXY(1, 0), MakeXY(2, 0), MakeXY(1.00001, 0), MakeXY(3, 0)), &out);
  EXPECT_EQ(out, (DBLVector{1, 2, 3}));
  GetDistinctY(MakeXYVector(MakeXY(0, 5), MakeXY(0, 4), MakeXY(0, 5)), &out);
  EXPECT_EQ(out, (DBLVector{5, 4}));  // order of first appearance, not sorted

  DBLVector v{1, 2, 1.00004, 3, 0.99996};
  RemoveDoubleValue(&v, 1);
  EXPECT_EQ(v, (DBLVector{2, 3}));
}

TEST(VectorTools, SortingAndDuplicates) {
  CStringArray a;
  AppendStrings(&a, "b", "a", "B");
  AppendStrings(&a, "c");
  SortStrings(&a, true);
  EXPECT_EQ(Texts(a), MakeSTRVector("B", "a", "b", "c"));  // byte order
  SortStrings(&a, false);
  EXPECT_EQ(Texts(a), MakeSTRVector("c", "b", "a", "B"));

  STRVector v = MakeSTRVector("x", "X", "a");
  SortSTRVector(&v, true);
  EXPECT_EQ(v, MakeSTRVector("X", "a", "x"));

  CStringArray d;
  AppendStrings(&d, "a", "b", "a", "A");
  EXPECT_EQ(RemoveDuplicateStrings(&d), 3);
  EXPECT_EQ(Texts(d), MakeSTRVector("a", "b", "A"));
  CStringArray none;
  EXPECT_EQ(RemoveDuplicateStrings(&none), 0);

  CArray<double, double> numbers;
  AppendDoubles(&numbers, 1);
  AppendDoubles(&numbers, 2, 3, 4, 5);
  ASSERT_EQ(numbers.GetSize(), 5);
  EXPECT_EQ(numbers[4], 5);
}

}  // namespace

/*
 * Exercises the array, list and map templates and the ready-made classes built on them. Small
 * helpers flatten a container into a std::vector, so a test can compare contents and order in one
 * expectation, and ThrowsInvalidArg turns the pointer-style exceptions into a bool. The tests
 * concentrate on edges: growth, null positions, ranges just past the end, a container passed to
 * its own methods, and removal in the middle of an iteration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afxcoll.h"
#include "afxobj.h"
#include "afxstr.h"
#include "afxtempl.h"

namespace {

// Exceptions arrive as pointers and are released with Delete, so the class is checked first. A
// different CException gives false, just as no exception does; other thrown types pass through.
template <class F>
bool ThrowsInvalidArg(F f) {
  try {
    f();
  } catch (CException* e) {
    bool ok = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
    e->Delete();
    return ok;
  }
  return false;
}

// For an array with no storage GetData is null and the size 0, which makes a valid empty pointer
// range and so an empty vector.
template <class A>
std::vector<typename A::BASE_TYPE> Items(const A& a) {
  return std::vector<typename A::BASE_TYPE>(a.GetData(), a.GetData() + a.GetSize());
}

// ---------------------------------------------------------------- CArray

TEST(CArrayTest, GrowthValueInitialises) {
  CArray<double> a;
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetUpperBound(), -1);
  a.SetSize(3);
  EXPECT_EQ(Items(a), (std::vector<double>{0, 0, 0}));
  a[1] = 2.5;
  // The second argument only concerns how storage grows: the array ends up with 5 elements, not
  // 10.
  a.SetSize(5, 10);
  EXPECT_EQ(Items(a), (std::vector<double>{0, 2.5, 0, 0, 0}));
  a.SetSize(2);
  a.SetSize(4);  // shrinking and growing again must not bring old values back
  EXPECT_EQ(Items(a), (std::vector<double>{0, 2.5, 0, 0}));
  a.FreeExtra();
  EXPECT_EQ(a.GetCount(), 4);
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.GetData(), nullptr);

  CArray<CString> s;
  s.SetSize(2);
  EXPECT_TRUE(s[0].IsEmpty());
}

TEST(CArrayTest, AddSetAtGrowAndAppend) {
  CArray<int, int> a;
  // Add returns the index of the new element, so the i-th call must return i even when the storage
  // has been reallocated in between.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Add(i * i), i);
  EXPECT_EQ(a.GetSize(), 100);
  EXPECT_EQ(a[99], 99 * 99);

  CArray<int, int> g;
  // Writing index 3 of an empty array makes the size 4 and zero-fills indexes 0 to 2. The later
  // write to index 1 lies inside the array and must not change the size.
  g.SetAtGrow(3, 7);
  EXPECT_EQ(Items(g), (std::vector<int>{0, 0, 0, 7}));
  g.SetAtGrow(1, 5);
  EXPECT_EQ(Items(g), (std::vector<int>{0, 5, 0, 7}));
  EXPECT_TRUE(ThrowsInvalidArg([&] { g.SetAtGrow(-1, 1); }));

  CArray<int, int> b;
  b.Add(1);
  // Append returns the index of the first element it added, which is the old size, here 1.
  EXPECT_EQ(b.Append(g), 1);
  EXPECT_EQ(Items(b), (std::vector<int>{1, 0, 5, 0, 7}));
  // Appending an array to itself is refused, while copying it onto itself further down is accepted
  // and changes nothing.
  EXPECT_TRUE(ThrowsInvalidArg([&] { b.Append(b); }));

  CArray<int, int> c;
  c.Add(9);
  c.Copy(b);
  EXPECT_EQ(Items(c), Items(b));
  c.Copy(c);
  EXPECT_EQ(Items(c), Items(b));
}

TEST(CArrayTest, AddOfOwnElementSurvivesReallocation) {
  CArray<CString> a;
  a.Add("first");
  // a[0] refers into the array's own storage. An Add that released the old block before copying
  // the argument would read freed memory; 50 rounds make reallocation likely to hit this.
  for (int i = 0; i < 50; ++i) a.Add(a[0]);
  EXPECT_EQ(a.GetSize(), 51);
  EXPECT_EQ(a[50], "first");
  // The source element moves from index 50 to 53 when three places open at the front, so its value
  // must be secured before the shift.
  a.InsertAt(0, a[50], 3);
  EXPECT_EQ(a[2], "first");
}

TEST(CArrayTest, InsertAtAndRemoveAt) {
  struct Case {
    std::vector<int> start;
    int index;
    int value;
    int count;
    std::vector<int> expected;
  };
  const Case inserts[] = {
      {{1, 2, 3}, 0, 9, 1, {9, 1, 2, 3}},
      {{1, 2, 3}, 1, 9, 2, {1, 9, 9, 2, 3}},
      {{1, 2, 3}, 3, 9, 1, {1, 2, 3, 9}},
      {{1, 2, 3}, 5, 9, 2, {1, 2, 3, 0, 0, 9, 9}},  // beyond the end: gap value-initialised
      {{}, 0, 4, 1, {4}},
  };
  for (const Case& c : inserts) {
    CArray<int, int> a;
    for (int v : c.start) a.Add(v);
    a.InsertAt(c.index, c.value, c.count);
    EXPECT_EQ(Items(a), c.expected) << "insert at " << c.index;
  }

  CArray<int, int> a;
  for (int v : {0, 1, 2, 3, 4, 5}) a.Add(v);
  a.RemoveAt(1);
  EXPECT_EQ(Items(a), (std::vector<int>{0, 2, 3, 4, 5}));
  a.RemoveAt(2, 3);
  EXPECT_EQ(Items(a), (std::vector<int>{0, 2}));
  // An index equal to the size is accepted as long as the count is 0. With the default count of 1
  // the same index throws, as the out-of-range test shows.
  a.RemoveAt(2, 0);
  EXPECT_EQ(a.GetSize(), 2);

  CArray<int, int> other;
  other.Add(7);
  other.Add(8);
  a.InsertAt(1, &other);
  EXPECT_EQ(Items(a), (std::vector<int>{0, 7, 8, 2}));
  // Inserting an array into itself must use the contents from before the call: {0, 7, 8, 2} goes
  // in at index 2, between {0, 7} and {8, 2}, and the size doubles from 4 to 8.
  a.InsertAt(2, &a);
  EXPECT_EQ(Items(a), (std::vector<int>{0, 7, 0, 7, 8, 2, 8, 2}));
}

TEST(CArrayTest, OutOfRangeThrowsInvalidArg) {
  CArray<int, int> a;
  a.Add(1);
  a.Add(2);
  const CArray<int, int>& ca = a;
  EXPECT_TRUE(ThrowsInvalidArg([&] { (void)a[2]; }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { (void)ca[-1]; }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { (void)a.GetAt(5); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAt(2, 0); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { (void)a.ElementAt(-1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(2); }));
  // Index 1 alone is valid, but 1 + 2 exceeds the size of 2, so the range has to be checked as a
  // whole.
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(1, 2); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(-1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(-1, 0); }));
  // A count of zero is an error for InsertAt, although RemoveAt takes it.
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(0, 0, 0); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetSize(-1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(0, static_cast<CArray<int, int>*>(nullptr)); }));
  // The refused calls must leave the array as it was, so arguments have to be checked before
  // anything is moved.
  EXPECT_EQ(Items(a), (std::vector<int>{1, 2}));
}

TEST(CArrayTest, CollectionClassesAreArrays) {
  CStringArray names;
  names.Add("a");
  names.Add(CString("b"));
  names.InsertAt(0, "z");
  EXPECT_EQ(names.GetSize(), 3);
  EXPECT_EQ(names[0], "z");
  EXPECT_EQ(names.GetAt(2), "b");
  EXPECT_TRUE(names.IsKindOf(RUNTIME_CLASS(CStringArray)));
  EXPECT_TRUE(names.IsKindOf(RUNTIME_CLASS(CObject)));
  CStringArray copy;
  copy.Copy(names);
  EXPECT_EQ(copy[1], "a");

  CDWordArray dw;
  dw.SetSize(2);
  EXPECT_EQ(dw[1], 0u);
  CPtrArray ptrs;
  int x = 0;
  ptrs.Add(&x);
  EXPECT_EQ(ptrs[0], &x);
  CByteArray bytes;
  bytes.Add(255);
  CUIntArray uints;
  uints.Add(3);
  CWordArray words;
  words.Add(4);
  CObArray obs;
  obs.SetSize(1);
  EXPECT_EQ(obs[0], nullptr);
}

// ---------------------------------------------------------------- CList

template <class L>
std::vector<typename std::decay<decltype(std::declval<L&>().GetHead())>::type> ListItems(L& l) {
  // GetHead inside decltype is not evaluated, so an empty list is fine here; decay strips the
  // reference so that the vector holds values. GetNext returns the element at pos and then
  // advances pos, which becomes null after the tail and ends the loop.
  std::vector<typename std::decay<decltype(l.GetHead())>::type> out;
  for (POSITION pos = l.GetHeadPosition(); pos;) out.push_back(l.GetNext(pos));
  return out;
}

TEST(CListTest, PositionsWalkBothWays) {
  CList<int, int> l;
  EXPECT_EQ(l.GetHeadPosition(), nullptr);
  l.AddTail(2);
  l.AddTail(3);
  POSITION head = l.AddHead(1);
  EXPECT_EQ(ListItems(l), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(l.GetHead(), 1);
  EXPECT_EQ(l.GetTail(), 3);
  EXPECT_EQ(l.GetAt(head), 1);

  std::vector<int> backwards;
  for (POSITION pos = l.GetTailPosition(); pos;) backwards.push_back(l.GetPrev(pos));
  EXPECT_EQ(backwards, (std::vector<int>{3, 2, 1}));

  POSITION pos = l.GetHeadPosition();
  // The write lands on the element pos named before the call. Afterwards pos names the second
  // element, which is why the SetAt below changes 2 to 20.
  l.GetNext(pos) = 10;  // GetNext returns a reference
  EXPECT_EQ(l.GetHead(), 10);
  l.SetAt(pos, 20);
  EXPECT_EQ(ListItems(l), (std::vector<int>{10, 20, 3}));
}

TEST(CListTest, InsertRemoveFind) {
  CList<int, int> l;
  POSITION p2 = l.AddTail(2);
  l.InsertBefore(p2, 1);
  POSITION p3 = l.InsertAfter(p2, 3);
  // With a null position InsertAfter appends at the tail and InsertBefore, on the next line, adds
  // at the head.
  l.InsertAfter(nullptr, 4);
  l.InsertBefore(nullptr, 0);
  EXPECT_EQ(ListItems(l), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(l.GetCount(), 5);

  EXPECT_EQ(l.Find(3), p3);
  // The search begins after the given position, so the only 3 in the list is not found again. This
  // lets a caller continue from the previous hit.
  EXPECT_EQ(l.Find(3, p3), nullptr);
  EXPECT_EQ(l.Find(99), nullptr);
  EXPECT_EQ(l.FindIndex(2), p2);
  EXPECT_EQ(l.FindIndex(5), nullptr);
  EXPECT_EQ(l.FindIndex(-1), nullptr);

  l.RemoveAt(p2);
  EXPECT_EQ(ListItems(l), (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(l.RemoveHead(), 0);
  EXPECT_EQ(l.RemoveTail(), 4);
  EXPECT_EQ(ListItems(l), (std::vector<int>{1, 3}));
  l.RemoveAll();
  EXPECT_TRUE(l.IsEmpty());
  EXPECT_TRUE(ThrowsInvalidArg([&] { (void)l.GetHead(); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { (void)l.RemoveTail(); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { l.RemoveAt(nullptr); }));
}

TEST(CListTest, AddListsKeepOrder) {
  CStringList a;
  a.AddTail("b");
  a.AddTail("c");
  CStringList b;
  b.AddTail("x");
  b.AddTail("y");
  // The added list goes in front as a block in its own order, x then y. Adding its elements one by
  // one at the head would reverse them.
  a.AddHead(&b);
  a.AddTail(&b);
  EXPECT_EQ(ListItems(a), (std::vector<CString>{"x", "y", "b", "c", "x", "y"}));
  a.AddTail(&a);  // adding a list to itself doubles it once
  EXPECT_EQ(a.GetCount(), 12);
  EXPECT_EQ(a.GetTail(), "y");
  EXPECT_NE(a.Find("c"), nullptr);

  CPtrList ptrs;
  int v = 0;
  ptrs.AddTail(&v);
  EXPECT_EQ(ptrs.GetHead(), &v);
  CObList obs;
  obs.AddTail(static_cast<CObject*>(nullptr));
  EXPECT_EQ(obs.GetCount(), 1);
}

// ---------------------------------------------------------------- CMap

template <class M, class K, class V>
std::vector<std::pair<K, V>> MapItems(const M& m) {
  // GetNextAssoc fills key and value and moves pos on, leaving null after the last pair. K and V
  // need default constructors because they are declared before being filled.
  std::vector<std::pair<K, V>> out;
  POSITION pos = m.GetStartPosition();
  while (pos) {
    K k;
    V v;
    m.GetNextAssoc(pos, k, v);
    out.emplace_back(k, v);
  }
  return out;
}

TEST(CMapTest, IteratesInInsertionOrder) {
  CMap<int, int, CString, const CString&> m;
  EXPECT_EQ(m.GetStartPosition(), nullptr);
  // Each value is as long as its key, so a value paired with the wrong key would show up at once.
  for (int k : {5, 1, 9, 3, 7}) m.SetAt(k, CString('a', k));
  typedef std::vector<std::pair<int, CString>> Items;
  EXPECT_EQ((MapItems<decltype(m), int, CString>(m)),
            (Items{{5, "aaaaa"}, {1, "a"}, {9, "aaaaaaaaa"}, {3, "aaa"}, {7, "aaaaaaa"}}));

  m[1] = "re-set keeps place";
  EXPECT_TRUE(m.RemoveKey(9));
  EXPECT_FALSE(m.RemoveKey(9));
  // Key 9 was removed, so it returns as a new entry at the end, whereas assigning to the existing
  // key 1 above kept its place.
  m[9] = "back at the end";
  EXPECT_EQ((MapItems<decltype(m), int, CString>(m)),
            (Items{{5, "aaaaa"}, {1, "re-set keeps place"}, {3, "aaa"}, {7, "aaaaaaa"}, {9, "back at the end"}}));
  EXPECT_EQ(m.GetCount(), 5);
}

TEST(CMapTest, RemovingDuringIterationIsSafe) {
  CMap<int, int, int, int> m;
  for (int k = 0; k < 10; ++k) m[k] = k * 10;
  POSITION pos = m.GetStartPosition();
  while (pos) {
    int k, v;
    m.GetNextAssoc(pos, k, v);
    // By now pos already names the following pair, so removing the current key must leave that
    // pair's position usable. The even keys go and five odd ones remain.
    if (k % 2 == 0) m.RemoveKey(k);
  }
  EXPECT_EQ(m.GetCount(), 5);
  EXPECT_EQ((MapItems<decltype(m), int, int>(m)),
            (std::vector<std::pair<int, int>>{{1, 10}, {3, 30}, {5, 50}, {7, 70}, {9, 90}}));
}

TEST(CMapTest, LookupAcrossRehashing) {
  CMap<int, int, int, int> m;
  // Starting with a very small table forces the index to grow many times during the 1000
  // insertions.
  m.InitHashTable(3);
  // The keys are multiples of 7, so 1 is certain to be absent below, and key 14 first holds 2.
  for (int k = 0; k < 1000; ++k) m[k * 7] = k;
  EXPECT_GE(m.GetHashTableSize(), 1000u);
  for (int k = 0; k < 1000; ++k) {
    int v = -1;
    ASSERT_TRUE(m.Lookup(k * 7, v));
    EXPECT_EQ(v, k);
  }
  int v = 0;
  EXPECT_FALSE(m.Lookup(1, v));
  EXPECT_EQ(m.PLookup(1), nullptr);
  ASSERT_NE(m.PLookup(14), nullptr);
  EXPECT_EQ(m.PLookup(14)->key, 14);
  // PLookup points at the stored pair itself, so the new value is visible through operator[]
  // afterwards.
  m.PLookup(14)->value = 99;
  EXPECT_EQ(m[14], 99);
  // The order is still the insertion order after the index grew.
  POSITION pos = m.GetStartPosition();
  int k;
  m.GetNextAssoc(pos, k, v);
  EXPECT_EQ(k, 0);
  m.GetNextAssoc(pos, k, v);
  EXPECT_EQ(k, 7);
  m.RemoveAll();
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_FALSE(m.Lookup(0, v));
  m[3] = 4;
  EXPECT_EQ(m.GetSize(), 1);
}

TEST(CMapTest, StringKeysMatchTextNotPointer) {
  CMapStringToString m;
  // The key lives in a local array, so its address differs from that of the literal "Wand" used
  // for the lookup; only comparing the text can find it.
  char key[] = "Wand";
  m.SetAt(key, "G1");
  m.SetAt(CString("Gabione"), "G3");
  CString v;
  EXPECT_TRUE(m.Lookup("Wand", v));
  EXPECT_EQ(v, "G1");
  EXPECT_TRUE(m.Lookup(CString("Gabione"), v));
  EXPECT_EQ(v, "G3");
  EXPECT_FALSE(m.Lookup("wand", v));
  // A NULL key means the empty text, as it does for CString.
  m.SetAt("", "empty");
  EXPECT_TRUE(m.Lookup(static_cast<const char*>(nullptr), v));
  EXPECT_EQ(v, "empty");
  EXPECT_TRUE(m.RemoveKey(""));
  EXPECT_EQ(m["Wand"], "G1");

  CMap<CString, const CString&, int, int> byString;
  byString[CString("a")] = 1;
  byString["b"] = 2;
  int i = 0;
  EXPECT_TRUE(byString.Lookup("a", i));
  EXPECT_EQ(i, 1);

  CMapStringToPtr ptrs(20);
  ptrs.InitHashTable(101);
  int x = 0;
  ptrs.SetAt("x", &x);
  void* p = nullptr;
  EXPECT_TRUE(ptrs.Lookup("x", p));
  EXPECT_EQ(p, &x);
  POSITION pos = ptrs.GetStartPosition();
  CString k;
  ptrs.GetNextAssoc(pos, k, p);
  EXPECT_EQ(k, "x");
  // The map holds one pair, so reading it already leaves pos null.
  EXPECT_EQ(pos, nullptr);
}

TEST(CMapTest, PointerAndWordMaps) {
  int a = 0, b = 0;
  CMapPtrToPtr pp;
  pp[&a] = &b;
  void* out = nullptr;
  EXPECT_TRUE(pp.Lookup(&a, out));
  EXPECT_EQ(out, &b);
  EXPECT_FALSE(pp.Lookup(&b, out));

  CMapWordToPtr wp;
  wp.SetAt(7, &a);
  EXPECT_TRUE(wp.Lookup(7, out));
  CMapPtrToWord pw;
  pw.SetAt(&a, 12);
  WORD w = 0;
  EXPECT_TRUE(pw.Lookup(&a, w));
  EXPECT_EQ(w, 12);
  CMapWordToOb wo;
  wo.SetAt(1, nullptr);
  CMapStringToOb so;
  so.SetAt("k", nullptr);
  // ob starts out non-null to prove that Lookup really writes the stored null. The return value,
  // not the pointer, tells whether the key exists.
  CObject* ob = &pp;
  EXPECT_TRUE(so.Lookup("k", ob));
  EXPECT_EQ(ob, nullptr);
  EXPECT_TRUE(so.IsKindOf(RUNTIME_CLASS(CMapStringToOb)));

  POSITION pos = nullptr;
  WORD key = 0;
  // A null position marks the end of an iteration, so asking for another pair from it is an
  // invalid argument.
  EXPECT_TRUE(ThrowsInvalidArg([&] { wp.GetNextAssoc(pos, key, out); }));
}

}  // namespace

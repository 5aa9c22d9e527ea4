/*
 * Pins down the behaviour of CString, mostly through tables of inputs and expected results. The
 * tests cover construction, bounds checks, formatting, searching, cutting, trimming, case folding,
 * comparison and direct buffer access. They separate the calls that clamp odd positions from those
 * that throw, and they fix where text is treated as bytes and where as UTF-8 characters. Many
 * steps work on the string left by the step before, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <unordered_set>

#include "afxobj.h"
#include "afxstr.h"
#include "afxtempl.h"
#include "resstrings.h"

namespace {

// Runs `f` and reports whether it threw CInvalidArgException (as a pointer).
template <class F>
bool ThrowsInvalidArg(F f) {
  try {
    f();
  } catch (CException* e) {
    // The class has to be read before Delete, which may free the exception.
    bool ok = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
    e->Delete();
    return ok;
  }
  return false;
}

TEST(CStringTest, ConstructionAndAssignment) {
  EXPECT_EQ(CString(), "");
  EXPECT_EQ(CString(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(CString(nullptr), "");
  EXPECT_EQ(CString('x', 3), "xxx");
  EXPECT_EQ(CString('x', 0), "");
  // The count limits how much of the source is taken, so only the first three of six characters
  // arrive.
  EXPECT_EQ(CString("abcdef", 3), "abc");
  EXPECT_EQ(CString(std::string_view("view")), "view");
  EXPECT_EQ(CString(std::string("std")), "std");
  CString s;
  s = "a";
  s += 'b';
  s += "cd";
  s += CString("e");
  EXPECT_EQ(s, "abcde");
  EXPECT_EQ(s.GetLength(), 5);
  s = 'z';
  EXPECT_EQ(s, "z");
  s = nullptr;
  EXPECT_TRUE(s.IsEmpty());
  s.Empty();
  EXPECT_TRUE(s.IsEmpty());
  // Embedded zero bytes count for the length.
  CString withZero("a\0b", 3);
  // The count passed to the constructor decides the length; strlen would stop at 1.
  EXPECT_EQ(withZero.GetLength(), 3);
}

TEST(CStringTest, ElementAccessChecksBounds) {
  CString s("abc");
  EXPECT_EQ(s.GetAt(0), 'a');
  EXPECT_EQ(s[2], 'c');
  s.SetAt(1, 'X');
  EXPECT_EQ(s, "aXc");
  // The index equal to the length is refused, even though the C string has its terminator there.
  EXPECT_TRUE(ThrowsInvalidArg([&] { (void)s.GetAt(3); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { (void)s.GetAt(-1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { s.SetAt(3, 'y'); }));
  const char* p = s;
  EXPECT_STREQ(p, "aXc");
  EXPECT_STREQ(s.GetString(), "aXc");
}

TEST(CStringTest, FormatFollowsPrintf) {
  CString s;
  // The l in %lg changes nothing for a double, so %lg prints 0.1 as %g would. %5.2f pads to five
  // columns and %-4s pads on the right.
  s.Format("%d|%5.2f|%-4s|%x|%lg|%c|%%", 42, 3.14159, "ab", 255, 0.1, 'q');
  EXPECT_EQ(s, "42| 3.14|ab  |ff|0.1|q|%");
  s.Format("%lg %lg %lg", 1e20, 2.5, -0.0001);
  EXPECT_EQ(s, "1e+20 2.5 -0.0001");
  // The double nearest to 1.0005 lies slightly below it, so three decimals give 1.000 and not
  // 1.001.
  s.Format("%.3lf", 1.0005);
  EXPECT_EQ(s, "1.000");
  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringTest, FormatProducesLongOutput) {
  std::string big(5000, 'y');
  CString s;
  // The length is 5000 plus the two angle brackets and the digit, 5003.
  s.Format("<%s>%d", big.c_str(), 7);
  EXPECT_EQ(s.GetLength(), 5003);
  EXPECT_EQ(s.Left(2), "<y");
  EXPECT_EQ(s.Right(3), "y>7");
  // Exactly at the size of the first attempt's buffer and one past it.
  for (int n : {254, 255, 256, 257}) {
    // The temporary std::string lives until the end of the full statement, so its c_str() stays
    // valid while Format reads it.
    s.Format("%s", std::string(static_cast<size_t>(n), 'k').c_str());
    EXPECT_EQ(s.GetLength(), n);
  }
}

TEST(CStringTest, AppendFormatKeepsText) {
  CString s("x=");
  s.AppendFormat("%d", 5);
  // "x=5" has 3 characters, ", " adds 2 and the run of 'w' 600, which makes the 605 checked below.
  s.AppendFormat(", %s", std::string(600, 'w').c_str());
  EXPECT_EQ(s.Left(6), "x=5, w");
  EXPECT_EQ(s.GetLength(), 605);
  // Only the first character of "ab" is appended, so the text ends in "a!?" after the next two
  // calls.
  s.Append("ab", 1);
  s.AppendChar('!');
  s.Append(CString("?"));
  EXPECT_EQ(s.Right(3), "a!?");
}

TEST(CStringTest, Find) {
  struct Case {
    const char* text;
    const char* sub;
    int start;
    int expected;
  };
  // The start index is included in the search: "aa" is found at 1 in "aaa". An empty search text
  // matches at the start index itself, up to and including the length 11. A start below 0 or past
  // the end gives -1 and does not throw.
  const Case cases[] = {
      {"hello world", "o", 0, 4},  {"hello world", "o", 5, 7},   {"hello world", "o", 8, -1},
      {"hello world", "world", 0, 6}, {"hello world", "", 0, 0},  {"hello world", "", 11, 11},
      {"hello world", "x", 0, -1}, {"hello world", "o", 100, -1}, {"hello world", "o", -1, -1},
      {"", "a", 0, -1},            {"aaa", "aa", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CString(c.text).Find(c.sub, c.start), c.expected) << c.text << " / " << c.sub << " @" << c.start;
  }
  CString s("a,b,c");
  EXPECT_EQ(s.Find(','), 1);
  EXPECT_EQ(s.Find(',', 2), 3);
  EXPECT_EQ(s.Find(',', 5), -1);
  EXPECT_EQ(s.Find(',', -3), -1);
  EXPECT_EQ(s.ReverseFind(','), 3);
  EXPECT_EQ(s.ReverseFind('x'), -1);
  // The result is the earliest place in s that holds any of the characters: 'b' at 2, although 'c'
  // comes first in the argument.
  EXPECT_EQ(s.FindOneOf("cb"), 2);
  EXPECT_EQ(s.FindOneOf("xyz"), -1);
  EXPECT_EQ(s.FindOneOf(""), -1);
}

TEST(CStringTest, PiecesAreClamped) {
  CString s("abcdef");
  struct Case {
    int first;
    int count;
    const char* expected;
  };
  // A negative first becomes 0 while the count stays whole, so (-2, 3) gives "abc" and not "a". In
  // the last case first + count would overflow an int, so the count has to be limited by the
  // characters that remain.
  const Case mids[] = {{0, 3, "abc"}, {2, 2, "cd"},     {4, 100, "ef"}, {-2, 3, "abc"},
                       {6, 1, ""},    {100, 2, ""},     {2, -1, ""},    {0, 6, "abcdef"},
                       {3, 0x7fffffff, "def"}};
  for (const Case& c : mids) EXPECT_EQ(s.Mid(c.first, c.count), c.expected) << c.first << "," << c.count;
  EXPECT_EQ(s.Mid(3), "def");
  EXPECT_EQ(s.Mid(-5), "abcdef");
  EXPECT_EQ(s.Mid(9), "");
  EXPECT_EQ(s.Left(2), "ab");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Left(99), "abcdef");
  EXPECT_EQ(s.Right(2), "ef");
  EXPECT_EQ(s.Right(-1), "");
  EXPECT_EQ(s.Right(99), "abcdef");
  // SpanIncluding takes the leading run made of the given characters; SpanExcluding stops at the
  // first of them, here 'c' at index 2.
  EXPECT_EQ(s.SpanIncluding("abx"), "ab");
  EXPECT_EQ(s.SpanIncluding("z"), "");
  EXPECT_EQ(s.SpanExcluding("dc"), "ab");
  EXPECT_EQ(s.SpanExcluding("z"), "abcdef");
}

TEST(CStringTest, Replace) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
    int count;
  };
  // The scan continues behind each match and does not read the inserted text again: "aaa" has one
  // match with an 'a' left over, and replacing "ab" by "abab" ends after two. An empty search text
  // matches nothing, and a null replacement deletes.
  const Case cases[] = {
      {"1,5;2,5", ",", ".", "1.5;2.5", 2}, {"aaaa", "aa", "b", "bb", 2},  {"aaa", "aa", "b", "ba", 1},
      {"abc", "", "x", "abc", 0},          {"abc", "x", "y", "abc", 0},   {"abc", "b", "", "ac", 1},
      {"abab", "ab", "abab", "abababab", 2}, {"", "a", "b", "", 0},       {"abc", "b", nullptr, "ac", 1},
  };
  for (const Case& c : cases) {
    CString s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text;
    EXPECT_EQ(s, c.expected) << c.text;
  }
  CString s("a.b.c");
  EXPECT_EQ(s.Replace('.', ','), 2);
  EXPECT_EQ(s, "a,b,c");
  // Replacing a character by itself reports 0, although the text contains two commas.
  EXPECT_EQ(s.Replace(',', ','), 0);
}

TEST(CStringTest, TokenizeSkipsDelimiters) {
  CString s(";;a;bb;;c;");
  std::vector<std::string> tokens;
  int pos = 0;
  // pos becomes -1 only on the call that finds no further token, not on the one that returns the
  // last. The loop therefore tests pos after fetching, and "c" is still collected.
  for (CString t = s.Tokenize(";", pos); pos != -1; t = s.Tokenize(";", pos)) tokens.emplace_back(t.GetString());
  EXPECT_EQ(tokens, (std::vector<std::string>{"a", "bb", "c"}));

  pos = 0;
  EXPECT_EQ(CString("x y").Tokenize(" ", pos), "x");
  // pos moves past the delimiter that ended the token: "x" ends at 1, so the next search starts at
  // 2. The last token "y" ends at 3 and leaves 4, one past the length, which the following call
  // turns into -1.
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(CString("x y").Tokenize(" ", pos), "y");
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(CString("x y").Tokenize(" ", pos), "");
  EXPECT_EQ(pos, -1);

  pos = 0;
  EXPECT_EQ(CString(";;;").Tokenize(";", pos), "");
  EXPECT_EQ(pos, -1);
  pos = 0;
  EXPECT_EQ(CString("").Tokenize(";", pos), "");
  EXPECT_EQ(pos, -1);

  // Several delimiters at once.
  pos = 0;
  CString multi("a, b;c");
  EXPECT_EQ(multi.Tokenize(", ;", pos), "a");
  EXPECT_EQ(multi.Tokenize(", ;", pos), "b");
  EXPECT_EQ(multi.Tokenize(", ;", pos), "c");
  EXPECT_EQ(multi.Tokenize(", ;", pos), "");
  EXPECT_EQ(pos, -1);

  // Without delimiters the rest is one token and the loop ends.
  pos = 1;
  EXPECT_EQ(CString("abc").Tokenize("", pos), "bc");
  EXPECT_EQ(CString("abc").Tokenize("", pos), "");
  EXPECT_EQ(pos, -1);

  // Once the end has been reported as -1, a further call is an error, so a loop has to stop there.
  pos = -1;
  EXPECT_TRUE(ThrowsInvalidArg([&] { (void)CString("abc").Tokenize(";", pos); }));
}

TEST(CStringTest, Trim) {
  struct Case {
    const char* text;
    const char* both;
    const char* left;
    const char* right;
  };
  const Case whitespace[] = {
      {"  a b \t\r\n", "a b", "a b \t\r\n", "  a b"},
      {"", "", "", ""},
      {" \t ", "", "", ""},
      {"x", "x", "x", "x"},
  };
  for (const Case& c : whitespace) {
    // The trim methods change the string in place, so each check starts from a fresh CString.
    EXPECT_EQ(CString(c.text).Trim(), c.both);
    EXPECT_EQ(CString(c.text).TrimLeft(), c.left);
    EXPECT_EQ(CString(c.text).TrimRight(), c.right);
  }
  EXPECT_EQ(CString("xxaxx").Trim('x'), "a");
  EXPECT_EQ(CString("xxaxx").TrimLeft('x'), "axx");
  EXPECT_EQ(CString("xxaxx").TrimRight('x'), "xxa");
  EXPECT_EQ(CString("0.500").TrimRight("0"), "0.5");
  EXPECT_EQ(CString("-+1.0+-").Trim("+-"), "1.0");
  // The argument is a set of characters, not a suffix: space, comma and semicolon are removed in
  // whatever order they occur.
  EXPECT_EQ(CString("ab;, ").TrimRight(" ,;"), "ab");
  // An empty set removes nothing; it does not fall back to whitespace.
  EXPECT_EQ(CString(" a ").Trim(""), " a ");
  // Non-ASCII bytes are not whitespace.
  EXPECT_EQ(CString("\xC2\xA0x").Trim(), "\xC2\xA0x");
}

TEST(CStringTest, CaseFoldingKnowsUmlauts) {
  // Besides ASCII letters only the umlauts change case here; ß and é keep their form in both
  // directions.
  CString s("Straße äöü ÄÖÜ abc XYZ 1é");
  CString upper(s);
  upper.MakeUpper();
  EXPECT_EQ(upper, "STRAßE ÄÖÜ ÄÖÜ ABC XYZ 1é");
  CString lower(s);
  lower.MakeLower();
  EXPECT_EQ(lower, "straße äöü äöü abc xyz 1é");
  // A lone lead byte at the end is left alone.
  CString lone("a\xC3");
  lone.MakeUpper();
  // 0xC3 starts a two-byte UTF-8 character, so the folding code must check that a second byte
  // exists before reading it.
  EXPECT_EQ(lone, "A\xC3");
}

TEST(CStringTest, Comparisons) {
  struct Case {
    const char* a;
    const char* b;
    int cmp;
    int nocase;
  };
  // Results are exactly -1, 0 or 1. "Z" sorts before "a" by byte value (0x5A against 0x61), but
  // after it once case is ignored. Ä and ä differ only in their second byte, which decides the
  // case-sensitive order.
  const Case cases[] = {
      {"abc", "abc", 0, 0},   {"abc", "ABC", 1, 0},   {"a", "b", -1, -1},     {"", "", 0, 0},
      {"", "a", -1, -1},      {"ab", "a", 1, 1},      {"Äpfel", "äpfel", -1, 0}, {"über", "ÜBER", 1, 0},
      {"b", "\xC3\xA4", -1, -1},  // byte-wise: non-ASCII sorts after ASCII
      {"Z", "a", -1, 1},
  };
  for (const Case& c : cases) {
    CString a(c.a);
    EXPECT_EQ(a.Compare(c.b), c.cmp) << c.a << " vs " << c.b;
    EXPECT_EQ(a.CompareNoCase(c.b), c.nocase) << c.a << " vs " << c.b;
    EXPECT_EQ(a.Collate(c.b), c.cmp);
    EXPECT_EQ(a.CollateNoCase(c.b), c.nocase);
  }
  CString a("abc");
  CString b("abd");
  EXPECT_TRUE(a == "abc");
  EXPECT_TRUE("abc" == a);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE("abd" != a);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(a < "abd");
  EXPECT_TRUE("abb" < a);
  EXPECT_TRUE(b > a);
  EXPECT_TRUE("abd" > a);
  EXPECT_TRUE(a <= "abc");
  EXPECT_TRUE("abc" >= a);
  EXPECT_TRUE(a >= "abb");
  // Null is accepted and sorts below any text with characters in it.
  EXPECT_TRUE(a.Compare(nullptr) > 0);
}

TEST(CStringTest, Concatenation) {
  CString a("ab");
  EXPECT_EQ(a + CString("c"), "abc");
  EXPECT_EQ(a + "c", "abc");
  EXPECT_EQ("c" + a, "cab");
  EXPECT_EQ(a + 'c', "abc");
  EXPECT_EQ('c' + a, "cab");
  EXPECT_EQ(a + "" + a, "abab");
}

TEST(CStringTest, InsertDeleteRemoveReverse) {
  CString s("abc");
  EXPECT_EQ(s.Insert(1, 'x'), 4);
  EXPECT_EQ(s, "axbc");
  // A position past the end appends and a negative one inserts at the front. The result is the new
  // length.
  EXPECT_EQ(s.Insert(100, "yz"), 6);
  EXPECT_EQ(s, "axbcyz");
  EXPECT_EQ(s.Insert(-3, "0"), 7);
  EXPECT_EQ(s, "0axbcyz");
  EXPECT_EQ(s.Delete(1, 2), 5);
  EXPECT_EQ(s, "0bcyz");
  // The count is cut to what remains, so only "yz" goes and 3 characters are left.
  EXPECT_EQ(s.Delete(3, 100), 3);
  EXPECT_EQ(s, "0bc");
  EXPECT_EQ(s.Delete(10), 3);
  // A negative index counts as 0, and the default count of 1 removes the leading '0'. An index
  // past the end, one line up, removes nothing.
  EXPECT_EQ(s.Delete(-1), 2);
  EXPECT_EQ(s, "bc");
  EXPECT_EQ(s.Delete(0, -2), 2);

  CString r("a,b,,c");
  EXPECT_EQ(r.Remove(','), 3);
  EXPECT_EQ(r, "abc");
  EXPECT_EQ(r.Remove('x'), 0);

  CString rev("abc");
  EXPECT_EQ(rev.MakeReverse(), "cba");
  CString utf("aäb");
  // ä takes two bytes, which must stay in order; reversing byte by byte would leave invalid UTF-8.
  EXPECT_EQ(utf.MakeReverse(), "bäa");
}

TEST(CStringTest, GetBufferAndReleaseBuffer) {
  CString s("abc");
  // Asks for room for 10 characters and the terminator, so the strcpy of ten digits below just
  // fits. The existing text is kept in the buffer.
  char* p = s.GetBuffer(10);
  EXPECT_STREQ(p, "abc");
  std::strcpy(p, "0123456789");
  // Without an argument the length is taken from the first zero byte, so this call is needed after
  // writing through the pointer; until then the string does not know its new length.
  s.ReleaseBuffer();
  EXPECT_EQ(s, "0123456789");

  p = s.GetBuffer(2);  // smaller than the text: the text stays
  EXPECT_EQ(s.GetLength(), 10);
  p[4] = '\0';
  s.ReleaseBuffer();
  EXPECT_EQ(s, "0123");

  p = s.GetBuffer(20);
  s.ReleaseBuffer();  // nothing written: the old text
  EXPECT_EQ(s, "0123");

  p = s.GetBuffer(8);
  std::memcpy(p, "xy\0zw", 5);
  // The written data contains a zero byte, so the length must be passed; measuring it would give
  // 2.
  s.ReleaseBuffer(5);
  EXPECT_EQ(s.GetLength(), 5);

  // Sets the length to 3 at once, which keeps "xy" and the zero byte. After 'Q' overwrites the
  // 'x', releasing with length 2 leaves "Qy".
  p = s.GetBufferSetLength(3);
  EXPECT_EQ(s.GetLength(), 3);
  p[0] = 'Q';
  s.ReleaseBufferSetLength(2);
  EXPECT_EQ(s, "Qy");

  CString empty;
  p = empty.GetBuffer(0);
  EXPECT_EQ(*p, '\0');
  empty.ReleaseBuffer();
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(ThrowsInvalidArg([&] { empty.GetBuffer(-1); }));
}

TEST(CStringTest, LoadStringFromStringTable) {
  KesuRegisterStringResource(61234, "Wandhöhe");
  CString s("old");
  EXPECT_TRUE(s.LoadString(61234));
  EXPECT_EQ(s, "Wandhöhe");
  // A failed load leaves the earlier text in place and does not clear it.
  EXPECT_FALSE(s.LoadString(61235));
  EXPECT_EQ(s, "Wandhöhe");
}

TEST(CStringTest, HashingAgreesWithConstChar) {
  // Equal hashes for both key types let a map with CString keys be searched with a plain C string.
  EXPECT_EQ(HashKey(CString("Kote")), HashKey("Kote"));
  // The second "a" is a separate object with equal text, so it is recognised as a duplicate and
  // the set holds 2 entries.
  std::unordered_set<CString> set{CString("a"), CString("b"), CString("a")};
  EXPECT_EQ(set.size(), 2u);
}

}  // namespace

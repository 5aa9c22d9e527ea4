#include "texttools.h"

#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <string>

#include "msgbox.h"
#include "resstrings.h"
#include "winhost.h"

namespace {

TEST(TextTools, DoubleToString) {
  struct Case {
    double x;
    int decimals;
    const char* text;
  } cases[] = {
      {1.005, 0, "1"},  {2.5, 0, "2"},  {3.5, 0, "4"},  {-0.004, 2, "-0.00"}, {1.23456, 3, "1.235"},
      {1e20, 1, "100000000000000000000.0"}, {1.5, -1, "2"},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleToString(c.x, c.decimals), c.text) << c.x << " " << c.decimals;
  // No fixed buffer: the largest double comes out whole.
  EXPECT_EQ(DoubleToString(1.7976931348623157e308, 2).GetLength(), 312);

  EXPECT_EQ(DoubleToInt(2.6), 3);
  EXPECT_EQ(DoubleToInt(-2.6), -3);
  EXPECT_EQ(DoubleToInt(1e20), INT_MAX);  // saturates instead of wrapping
  EXPECT_EQ(DoubleToInt(-1e20), INT_MIN);
}

TEST(TextTools, IntegersInARadix) {
  struct Case {
    int value, radix;
    const char* text;
  } cases[] = {
      {255, 16, "ff"},  {-1, 16, "ffffffff"}, {-42, 10, "-42"}, {INT_MIN, 10, "-2147483648"},
      {5, 2, "101"},    {35, 36, "z"},        {0, 10, "0"},     {7, 1, ""}, {7, 37, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IntToString(c.value, c.radix), c.text) << c.value << " " << c.radix;
  EXPECT_EQ(Int64ToString(-1, 16), "ffffffffffffffff");
  EXPECT_EQ(Int64ToString(INT64_MIN, 10), "-9223372036854775808");
  EXPECT_EQ(Int64ToString(4294967296LL, 10), "4294967296");
}

TEST(TextTools, ReadingNumbers) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1,5", 1.5}, {"1.000,5", 1.0}, {"  -2.25abc", -2.25}, {"abc", 0}, {"", 0}, {"1e3", 1000}, {",5", 0.5},
  };
  for (const Case& c : cases) EXPECT_EQ(StringToDouble(c.text), c.value) << c.text;

  EXPECT_EQ(StringToInt(" 42x"), 42);
  EXPECT_EQ(StringToInt("-7"), -7);
  EXPECT_EQ(StringToInt("x"), 0);
  EXPECT_EQ(StringToInt("99999999999"), INT_MAX);

  EXPECT_TRUE(IsDigitsOnly(""));
  EXPECT_TRUE(IsDigitsOnly("0123"));
  EXPECT_FALSE(IsDigitsOnly("12a"));
  EXPECT_FALSE(IsDigitsOnly("-1"));

  int n = -1;
  ExtractInteger("B25a3", &n);
  EXPECT_EQ(n, 253);
  ExtractInteger("none", &n);
  EXPECT_EQ(n, 0);
  CString letters;
  SplitLettersDigits("HEB300x", &letters, &n);
  EXPECT_EQ(letters, "HEBx");
  EXPECT_EQ(n, 300);

  DBLVector numbers{99};
  ParseDoubles("a=1,5; b=-2.25 c 3", &numbers);
  EXPECT_EQ(numbers, (DBLVector{1.5, 2.25, 3}));  // a minus sign is a separator
  ParseDoubles("no numbers", &numbers);
  EXPECT_TRUE(numbers.empty());
}

TEST(TextTools, ReplaceAndTrim) {
  EXPECT_EQ(ReplaceCopy("a-b-c", "-", "--"), "a--b--c");
  EXPECT_EQ(ReplaceCopy("abc", "", "x"), "abc");
  EXPECT_EQ(TrimLeadingBlanks("  \tab "), "\tab ");
}

TEST(TextTools, PadString) {
  struct Case {
    const char* text;
    int width, mode;
    char fill;
    bool cut, mark;
    const char* result;
  } cases[] = {
      {"ab", 5, 1, '0', false, false, "000ab"},
      {"ab", 5, 2, '*', false, false, "**ab*"},
      {"ab", 6, 2, '*', false, false, "**ab**"},
      {"ab", 5, 0, ' ', false, false, "ab   "},
      {"ab", 5, 3, '.', false, false, "ab..."},
      {"ab", 5, -1, '.', false, false, "ab..."},
      {"abcdef", 4, 0, ' ', true, true, "abc~"},
      {"abcdef", 4, 0, ' ', true, false, "abcd"},
      {"abcdef", 4, 1, ' ', false, true, "abcdef"},
      {"abcd", 4, 1, '0', true, true, "abcd"},
      {"abc", 0, 0, ' ', true, false, ""},
      {"abc", -2, 0, ' ', true, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PadString(c.text, c.width, c.mode, c.fill, c.cut, c.mark), c.result)
        << c.text << " " << c.width << " " << c.mode;
  }
}

TEST(TextTools, SplitString) {
  struct Case {
    const char* text;
    char separator;
    std::vector<const char*> pieces;
  } cases[] = {
      {"a ,b,,c,", ',', {"a ", "b", "", "c"}},
      {"  a , b", ',', {"  a ", "b"}},
      {"", ',', {}},
      {"abc", ',', {"abc"}},
      {",a", ',', {"", "a"}},
      {"a,  ", ',', {"a"}},
      {"C:\\a\\b", '\\', {"C:", "a", "b"}},
  };
  for (const Case& c : cases) {
    CStringArray out;
    out.Add("stale");
    SplitString(c.text, c.separator, &out);
    ASSERT_EQ(out.GetSize(), static_cast<INT_PTR>(c.pieces.size())) << c.text;
    for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(out[i], c.pieces[i]) << c.text << " piece " << i;
    EXPECT_EQ(CountTokens(c.text, c.separator), static_cast<int>(c.pieces.size())) << c.text;
  }
}

class Shape : public CObject {
  DECLARE_DYNAMIC(Shape)
};
IMPLEMENT_DYNAMIC(Shape, CObject)

TEST(TextTools, ResourcesAndClassNames) {
  KesuRegisterStringResource(64001, "Hallo");
  EXPECT_EQ(LoadResString(64001), "Hallo");
  EXPECT_EQ(LoadResString(64002), "");

  Shape shape;
  EXPECT_TRUE(IsClassName(&shape, "Shape"));
  EXPECT_FALSE(IsClassName(&shape, "shape"));
  EXPECT_FALSE(IsClassName(&shape, "CObject"));
  EXPECT_FALSE(IsClassName(nullptr, "Shape"));
}

TEST(TextTools, DateAndTimeTexts) {
  struct Case {
    CString text;
    const char* pattern;
  } cases[] = {
      {GetDateString(true), R"(\d{2}\.\d{2}\.\d{4})"},
      {GetDateString(false), R"([1-9]\d?\.[1-9]\d?\.\d{4})"},
      {GetDateStringYMD(true), R"(\d{4}\.\d{2}\.\d{2})"},
      {GetDateStringYMD(false), R"(\d{4}\.[1-9]\d?\.[1-9]\d?)"},
      {GetTimeString(true, false), R"(\d{2}:\d{2}:\d{2})"},
      {GetTimeString(false, false), R"(\d{1,2}:\d{1,2}:\d{1,2})"},
      {GetTimeString(true, true), R"(\d{2}\.\d{2}\.\d{2})"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(std::regex_match(std::string(c.text.View()), std::regex(c.pattern))) << c.text.GetString();
  }
}

TEST(TextTools, StopWatchBorrowsASecond) {
  StopWatch start{10, 900};
  struct Case {
    StopWatch end;
    int64_t milliseconds;
    const char* report;
  } cases[] = {
      {{11, 100}, 200, "## ::StopWatch::   Total days: 0, hours: 00, mins: 00, secs: 00, milli: 200"},
      {{10, 950}, 50, "## ::StopWatch::   Total days: 0, hours: 00, mins: 00, secs: 00, milli: 50"},
      {{90071, 901}, 90061001, "## ::StopWatch::   Total days: 1, hours: 01, mins: 01, secs: 01, milli: 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StopWatchElapsedMilliseconds(start, c.end), c.milliseconds);
    EXPECT_EQ(StopWatchReportText(start, c.end), c.report);
  }
}

TEST(TextTools, StopWatchReadsTheClock) {
  StopWatch start{};
  StartStopWatch(&start);
  EXPECT_GT(start.seconds, 1700000000);
  EXPECT_GE(start.milliseconds, 0);
  EXPECT_LT(start.milliseconds, 1000);
  EXPECT_GE(GetStopWatchMilliseconds(start), 0);

  KesuScriptedMessageBoxes boxes;
  CString quiet = ReportStopWatch(start, false);
  EXPECT_TRUE(boxes.Boxes().empty());
  CString shown = ReportStopWatch(start, true);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, shown.GetString());
  EXPECT_EQ(boxes.Boxes()[0].type & MB_TYPEMASK, MB_OK);
  EXPECT_EQ(quiet.Left(45), "## ::StopWatch::   Total days: 0, hours: 00, ");
}

TEST(TextTools, ShowMessageHasNoOwner) {
  KesuScriptedMessageBoxes boxes;
  boxes.Answer(IDNO);
  EXPECT_EQ(ShowMessage("Title", "Question?", MB_YESNO | MB_ICONQUESTION), IDNO);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].owner, nullptr);
  EXPECT_EQ(boxes.Boxes()[0].caption, "Title");
  EXPECT_EQ(boxes.Boxes()[0].text, "Question?");
  EXPECT_EQ(boxes.Boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
}

// The short information window belongs to the dialog framework, which this
// program does not link: nothing opens and the call returns; an installed
// window gets the text and the time.
TEST(TextTools, ShowTextDialogGoesToTheInstalledWindowOnly) {
  int opened = 0;
  KesuScopedModalHook hook([&](HWND) { ++opened; });
  ASSERT_EQ(g_pfnShowTextDialog, nullptr);
  ShowTextDialog("Hinweis", 1000);
  EXPECT_EQ(opened, 0);

  static std::string shownText;
  static int shownTime;
  g_pfnShowTextDialog = [](LPCSTR text, int milliseconds) {
    shownText = text;
    shownTime = milliseconds;
  };
  ShowTextDialog("Hinweis", 750);
  g_pfnShowTextDialog = nullptr;
  EXPECT_EQ(shownText, "Hinweis");
  EXPECT_EQ(shownTime, 750);
}

}  // namespace

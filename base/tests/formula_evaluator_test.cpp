// The formula evaluator on its own: texts exactly as given (no notation
// rewrite), values, codes, messages and error texts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FormulaEvaluator.h"
#include "Registry.h"

namespace {

struct Outcome {
  bool ok = false;
  double value = 0.0;
  std::string error;
  std::vector<int> codes;
  std::vector<std::string> messages;
};

Outcome Evaluated(const std::string& text) {
  FormulaEvaluator ev(text);
  Outcome out;
  try {
    out.value = ev.Evaluate();
    out.ok = true;
  } catch (const FormulaEvaluatorError& e) {
    out.error = e.what();
  }
  out.codes = ev.GetCodes();
  out.messages = ev.GetMessages();
  return out;
}

struct ValueCase {
  const char* text;
  double value;
  std::vector<int> codes;  // recorded although the evaluation succeeded
};

TEST(FormulaEvaluator, Values) {
  const double pi = 3.141592653589793;
  const std::vector<ValueCase> cases = {
      {"1+2*3", 7, {}},
      {"2^3^2", 64, {}},             // left-associative
      {"-2*3", -6, {}},
      {"2^-1", 0.5, {}},
      {"-2^2", 4, {}},               // a sign glued to digits starts a number
      {"- 2^2", -4, {}},             // a free sign negates the power
      {"1<2<3", 1, {}},              // (1<2)=1 compared with 3
      {"3>2>1", 0, {}},              // (3>2)=1 is not > 1
      {"2<=2", 1, {}},
      {"2>=3", 0, {}},
      {"1==1", 1, {}},
      {"1!=1", 0, {}},
      {"2&&3", 1, {}},
      {"0&&1", 0, {}},
      {"0||0", 0, {}},
      {"5||0", 1, {}},
      {"!0", 1, {}},
      {"!2^2", 0, {}},               // "!" binds to the operand only
      {"1;2;3", 3, {}},
      {"(1;2)*3", 6, {}},            // a group may hold a list
      {"pi", pi, {}},
      {"e", 2.718281828459045, {}},
      {"x", 0, {32}},
      {"sin", 0, {32}},              // a function name without "(" is a variable
      {"x=3; x*2", 6, {32}},
      {"a=b=3; a+b", 6, {32, 32}},   // assignments chain to the right
      {"0 && (y=1); y", 1, {32}},    // both operands of && are evaluated
      {"a*=3", 0, {32}},
      {"a+=2", 2, {32}},
      {"c=4; c/=2; c-=1; c", 1, {32}},
      {"2e3", 2000, {}},
      {"2e-3", 0.002, {}},
      {"1.", 1, {}},
      {"abs(-2)", 2, {}},
      {"ceil(1.2)+floor(1.8)", 3, {}},
      {"if(1;2;3)", 2, {}},
      {"if(0;2;3)", 3, {}},
      {"min(3;2)", 2, {}},
      {"max(2;3)", 3, {}},
      {"pow(2;10)", 1024, {}},
      {"mod(-7;3)", -1, {}},
      {"int(-2.7)", -2, {}},
      {"int(2147483647.5)", 2147483647, {}},
      // Beyond the int range: the nearest int, NaN 0; no error.
      {"int(3e9)", 2147483647, {}},
      {"int(0-2147483649)", -2147483648.0, {}},
      {"int(0*log(0))", 0, {}},
      {"percent(1e10)", 1, {}},
      {"ndate(1;1;1e10)", 2147483647.0 + 428 + 1 - 621049, {}},
      {"rad(180)", pi, {}},
      {"grad(pi)", 180, {}},
      {"log10(100)", 2, {}},
      {"exp(0)", 1, {}},
      {"sqrt(16)", 4, {}},
      {"arsinh(0)", 0, {}},
      {"artanh(0)", 0, {}},
      {"arcosh(1)", 0, {}},
      {"percent(0)", 0, {}},
      {"percent(100)", 1, {}},
      {"percent(-5)", 0, {}},
      {"rand(0)", 0, {}},
      {"rand(1)", 0, {}},
      {"roll(0;6)", 0, {}},
      {"roll(3;1)", 3, {}},
      {"ndate(1;3;2000)-ndate(28;2;2000)", 2, {}},
      {"ndate(1;3;2001)-ndate(28;2;2001)", 1, {}},
      {"ndate(1;1;2001)-ndate(31;12;2000)", 1, {}},
      {"if(x;1;2)", 2, {32}},
      {" \t1\r\n+\n2 ", 3, {}},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome out = Evaluated(c.text);
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_NEAR(out.value, c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
    EXPECT_EQ(out.codes, c.codes);
  }
}

TEST(FormulaEvaluator, SpecialValuesWithoutErrors) {
  EXPECT_TRUE(std::isinf(Evaluated("log(0)").value));
  EXPECT_TRUE(std::isnan(Evaluated("arcosh(0.5)").value));
  EXPECT_TRUE(Evaluated("arcosh(0.5)").ok);
  // NaN is not below 0, so sqrt does not refuse it.
  EXPECT_TRUE(Evaluated("sqrt(0*log(0))").ok);
}

struct ErrorCase {
  const char* text;
  std::vector<int> codes;
  std::vector<std::string> messages;
  const char* error;
};

TEST(FormulaEvaluator, Errors) {
  const std::vector<ErrorCase> cases = {
      {"1+", {128}, {"Unerwartetes Symbol: <end of expression>"}, "Unexpected token: <end of expression>"},
      {"", {128}, {"Unerwartetes Symbol: <end of expression>"}, "Unexpected token: <end of expression>"},
      {"(1", {512}, {"')' erwartet."}, "')' expected."},
      {"min(1)", {512}, {"';' erwartet."}, "';' expected."},
      {"sin(1;2)", {512}, {"')' erwartet."}, "')' expected."},  // the one-argument table comes first
      {"if(1;2)", {512}, {"';' erwartet."}, "';' expected."},
      {"foo(1)", {16}, {"'foo' nicht implementiert."}, "Function 'foo' not implemented."},
      {"Sin(1)", {16}, {"'Sin' nicht implementiert."}, "Function 'Sin' not implemented."},
      {"1=2", {256}, {"Unerwartete Zeichen: =2"}, "Unexpected text at end of expression: =2"},
      {"(1)-2", {256}, {"Unerwartete Zeichen: -2"}, "Unexpected text at end of expression: -2"},
      {"4 /= 2", {256}, {"Unerwartete Zeichen: /= 2"}, "Unexpected text at end of expression: /= 2"},
      {"1.2.3", {4}, {"Fehlerhaftes Zahlenformat: '1.2.3'"}, "Bad numeric literal: 1.2.3"},
      {"2e", {4}, {"Fehlerhaftes Zahlenformat: '2e'"}, "Bad numeric literal: 2e"},
      {"2e+", {4}, {"Fehlerhaftes Zahlenformat: '2e+'"}, "Bad numeric literal: 2e+"},
      {"1e999", {4}, {"Fehlerhaftes Zahlenformat: '1e999'"}, "Bad numeric literal: 1e999"},
      {"1&2", {8}, {"Unerlaubtes Zeichen ('&')"}, "Unexpected character: &"},
      {"1|2", {8}, {"Unerlaubtes Zeichen ('|')"}, "Unexpected character: |"},
      {".5", {8}, {"Unerlaubtes Zeichen ('.')"}, "Unexpected character: ."},
      {"_a", {8}, {"Unerlaubtes Zeichen ('_')"}, "Unexpected character: _"},
      {"1\x01", {8}, {"Unerlaubtes Zeichen (ASCII 1)"}, "Unexpected character (decimal 1)"},
      {"\x1f", {8}, {"Unerlaubtes Zeichen (ASCII 31)"}, "Unexpected character (decimal 31)"},
      {"h\xc3\xb6he", {8}, {"Unerlaubtes Zeichen ('\xc3\xb6')"}, "Unexpected character: \xc3\xb6"},
      {"1+\xff", {8}, {"Unerlaubtes Zeichen (ASCII 255)"}, "Unexpected character (decimal 255)"},
      {"&&1", {128}, {"Unerwartetes Symbol: &&"}, "Unexpected token: &&"},
      {"sin()", {128}, {"Unerwartetes Symbol: )"}, "Unexpected token: )"},
      {"1/0", {64}, {"Division durch Null."}, "Divide by zero"},
      {"if(0;1/0;2)", {64}, {"Division durch Null."}, "Divide by zero"},
      {"a/=0", {32, 64}, {"'a' nicht definiert", "Division durch Null."}, "Divide by zero"},
      {"x=1; x/=x-1", {32, 64}, {"'x' nicht definiert", "Division durch Null."}, "Divide by zero"},
      // Messages recorded before an error stay, in evaluation order.
      {"y + foo(1)", {32, 16}, {"'y' nicht definiert", "'foo' nicht implementiert."}, "Function 'foo' not implemented."},
      // The division is done before the syntax error behind it is reached.
      {"1/0 + )", {64}, {"Division durch Null."}, "Divide by zero"},
      // The bad number is scanned before the division is done.
      {"1/0 1.2.3", {4}, {"Fehlerhaftes Zahlenformat: '1.2.3'"}, "Bad numeric literal: 1.2.3"},
      // Errors of functions record nothing.
      {"mod(5;0)", {}, {}, "Divide by zero in mod"},
      {"sqrt(-1)", {}, {}, "Fehler in sqrt"},
      {"log(-1)", {}, {}, "Fehler in log"},
      {"log10(-1)", {}, {}, "Fehler in log10"},
      {"asin(2)", {}, {}, "Fehler in asin"},
      {"acos(-1.5)", {}, {}, "Fehler in acos"},
      {"z + sqrt(-1)", {32}, {"'z' nicht definiert"}, "Fehler in sqrt"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome out = Evaluated(c.text);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.codes, c.codes);
    EXPECT_EQ(out.messages, c.messages);
    EXPECT_EQ(out.error, c.error);
  }
}

TEST(FormulaEvaluator, EndReachedTwiceIsCode2) {
  FormulaEvaluator ev("1");
  EXPECT_EQ(ev.Evaluate(), 1.0);
  EXPECT_THROW(ev.Evaluate(), FormulaEvaluatorError);
  EXPECT_EQ(ev.GetCodes(), std::vector<int>{2});
  EXPECT_EQ(ev.GetMessages(), std::vector<std::string>{"Unerwartetes Ende der Formel"});
  try {
    ev.Evaluate();
  } catch (const FormulaEvaluatorError& e) {
    EXPECT_STREQ(e.what(), "Unexpected end of expression.");
  }
}

TEST(FormulaEvaluator, SymbolsAndEvaluateText) {
  FormulaEvaluator ev("h*2");
  ev.SetSymbol("h", 1.5);
  EXPECT_EQ(ev.Evaluate(), 3.0);
  // A new text keeps the symbols and the earlier messages.
  EXPECT_EQ(ev.EvaluateText("q; h=h+1"), 2.5);
  EXPECT_EQ(ev.GetCodes(), std::vector<int>{32});
  double h = 0;
  ASSERT_TRUE(ev.GetSymbol("h", h));
  EXPECT_EQ(h, 2.5);
  ASSERT_TRUE(ev.GetSymbol("q", h));  // created by its first use
  EXPECT_EQ(h, 0.0);
  EXPECT_EQ(ev.EvaluateText("pi=3; pi"), 3.0);
  EXPECT_EQ(ev.EvaluateText("u"), 0.0);
  EXPECT_EQ(ev.GetCodes(), (std::vector<int>{32, 32}));
}

TEST(FormulaEvaluator, DeepNestingIsRefused) {
  for (const char* open : {"(", "-", "!", "sin(", "a="}) {
    SCOPED_TRACE(open);
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += open;
    deep += "1";
    const Outcome out = Evaluated(deep);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, "Formel zu tief verschachtelt");
  }
  // Nesting a person would write is fine.
  std::string fifty(50, '(');
  fifty += "1";
  fifty += std::string(50, ')');
  EXPECT_TRUE(Evaluated(fifty).ok);
}

TEST(FormulaEvaluator, PercentChanceComesTrueWhenAThrowBelow100ExceedsTheRest) {
  int ones = 0;
  int fifties = 0;
  int nineties = 0;
  for (int i = 0; i < 20000; ++i) {
    ones += PercentChance(1) ? 1 : 0;
    fifties += PercentChance(50) ? 1 : 0;
    nineties += PercentChance(99) ? 1 : 0;
  }
  // A throw of 0..99 above 100 - p: p - 1 throws of 100 come true.
  EXPECT_EQ(ones, 0);
  EXPECT_GT(fifties, 8800);   // expected 9800
  EXPECT_LT(fifties, 10800);
  EXPECT_GT(nineties, 19200);  // expected 19600
  EXPECT_FALSE(PercentChance(0));
  EXPECT_FALSE(PercentChance(-5));
  EXPECT_TRUE(PercentChance(100));
  EXPECT_TRUE(PercentChance(2147483647));
}

TEST(FormulaEvaluator, RandomHelpers) {
  EXPECT_EQ(RandomBelow(0), 0);
  EXPECT_EQ(RandomBelow(-3), 0);
  for (int i = 0; i < 1000; ++i) {
    const int r = RandomBelow(6);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 6);
    const int s = SumOfDice(2, 6);
    EXPECT_GE(s, 2);
    EXPECT_LE(s, 12);
  }
  EXPECT_EQ(SumOfDice(0, 6), 0);
  EXPECT_EQ(SumOfDice(-1, 6), 0);
  EXPECT_EQ(SumOfDice(4, 1), 4);
}

TEST(FormulaEvaluator, SortHelpers) {
  CStringArray strings;
  for (const char* s : {"b", "\xc3\xa4", "B", "a", "ab"}) strings.Add(s);
  SortStringArray(strings, TRUE);
  std::vector<std::string> sorted;
  for (INT_PTR i = 0; i < strings.GetSize(); ++i) sorted.emplace_back(strings[i].View());
  EXPECT_EQ(sorted, (std::vector<std::string>{"B", "a", "ab", "b", "\xc3\xa4"}));  // unsigned bytes
  SortStringArray(strings, FALSE);
  EXPECT_EQ(strings[0], "\xc3\xa4");
  EXPECT_EQ(strings[4], "B");

  CArray<double, double> values;
  for (double v : {2.0, -1.0, 3.0}) values.Add(v);
  SortDoubleArray(values, TRUE);
  EXPECT_EQ(values[0], 3.0);
  EXPECT_EQ(values[2], -1.0);
  SortDoubleArray(values, FALSE);
  EXPECT_EQ(values[0], -1.0);

  CArray<int, int> ints;
  for (int v : {5, 7, 1}) ints.Add(v);
  SortIntArray(ints, TRUE);
  EXPECT_EQ(ints[0], 7);
  SortIntArray(ints, FALSE);
  EXPECT_EQ(ints[0], 1);

  CStringArray empty;
  SortStringArray(empty, TRUE);
  EXPECT_EQ(empty.GetSize(), 0);
}

TEST(FormulaEvaluator, SortDoubleArrayWithNaNStaysInBounds) {
  CArray<double, double> values;
  for (int i = 0; i < 200; ++i) values.Add(i % 3 == 0 ? std::nan("") : static_cast<double>(i));
  SortDoubleArray(values, FALSE);
  EXPECT_EQ(values[0], 1.0);
  EXPECT_TRUE(std::isnan(values[199]));
}

}  // namespace

// The angle unit comes from the registry, read once. Each case points the
// registry store at a folder of its own, so that other tests running at the
// same time never see the unit changed.

namespace {

class AngleUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("KESU_REGISTRY")) {
      m_hadStore = true;
      m_oldStore = old;
    }
    m_store = ::testing::TempDir() + "angle_unit_registry_" + std::to_string(getpid());
    setenv("KESU_REGISTRY", m_store.c_str(), 1);
    ResetAngleUnitCache();
  }
  void TearDown() override {
    {
      CRegistry registry;
      if (registry.Connect(HKEY_CURRENT_USER) && registry.OpenKey("Software\\ZUX\\tragon2005")) {
        registry.DeleteValue("angleUnit");
      }
    }
    if (m_hadStore) {
      setenv("KESU_REGISTRY", m_oldStore.c_str(), 1);
    } else {
      unsetenv("KESU_REGISTRY");
    }
    ResetAngleUnitCache();
    // The store was this case's alone.
    std::error_code ignored;
    std::filesystem::remove_all(m_store, ignored);
  }
  static void StoreUnit(const char* text) {
    CRegistry registry;
    ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(registry.CreateKey("Software\\ZUX\\tragon2005"));
    ASSERT_TRUE(registry.SetString("angleUnit", text));
  }
  static double Value(const char* text) {
    FormulaEvaluator ev(text);
    return ev.Evaluate();
  }

  bool m_hadStore = false;
  std::string m_oldStore;
  std::string m_store;
};

TEST_F(AngleUnitTest, RadiansWithoutASetting) {
  EXPECT_EQ(GetAngleUnit(), 0);
  EXPECT_NEAR(Value("sin(pi/2)"), 1.0, 1e-15);
  EXPECT_NEAR(Value("asin(1)"), 1.5707963267948966, 1e-15);
}

TEST_F(AngleUnitTest, Degrees) {
  StoreUnit("1");
  EXPECT_EQ(GetAngleUnit(), 1);
  EXPECT_NEAR(Value("sin(90)"), 1.0, 1e-15);
  EXPECT_NEAR(Value("cos(180)"), -1.0, 1e-15);
  EXPECT_NEAR(Value("tan(45)"), 1.0, 1e-15);
  EXPECT_NEAR(Value("cot(45)"), 1.0, 1e-15);
  EXPECT_NEAR(Value("asin(1)"), 90.0, 1e-12);
  EXPECT_NEAR(Value("acos(0)"), 90.0, 1e-12);
  EXPECT_NEAR(Value("atan(1)"), 45.0, 1e-12);
  EXPECT_NEAR(Value("acot(1)"), 45.0, 1e-12);
  // rad, grad and the hyperbolic functions ignore the unit.
  EXPECT_EQ(Value("rad(180)"), 3.141592653589793);
  EXPECT_EQ(Value("grad(pi)"), 180.0);
  EXPECT_NEAR(Value("sinh(1)"), std::sinh(1.0), 1e-15);
  // The unit is read once for the life of the process.
  StoreUnit("2");
  EXPECT_NEAR(Value("sin(90)"), 1.0, 1e-15);
}

TEST_F(AngleUnitTest, Gon) {
  StoreUnit("2");
  EXPECT_NEAR(Value("sin(100)"), 1.0, 1e-15);
  EXPECT_NEAR(Value("acos(0)"), 100.0, 1e-12);
}

TEST_F(AngleUnitTest, OtherValuesMeanRadians) {
  for (const char* text : {"7", "abc", "-1", ""}) {
    SCOPED_TRACE(text);
    StoreUnit(text);
    ResetAngleUnitCache();
    EXPECT_NEAR(Value("sin(pi/2)"), 1.0, 1e-15);
    // Whatever was read stays, also a -1.
    StoreUnit("1");
    EXPECT_NEAR(Value("sin(pi/2)"), 1.0, 1e-15);
  }
}

}  // namespace

// The formula evaluator: scanner, compiler into a stack program, the program
// runner, the function tables and the random and sorting helpers.

#include "FormulaEvaluator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <locale>
#include <sstream>

#include "FormulaProgram.h"
#include "GlobalOrder.h"
#include "Registry.h"

namespace {

// ---------------------------------------------------------------------------
// Angle unit

int g_angleUnit = 0;
// While false, the next GetAngleUnit call reads the setting; afterwards g_angleUnit is used as it
// stands.
bool g_angleUnitRead = false;

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kGonToRad = 0.015707963267948967;
constexpr double kRadToGon = 63.66197723675813;

// Turns an angle in the user's unit into the radians the C library expects: 1 means degrees, 2
// means gon, and any other value leaves x as radians. With unit 1, 90 becomes about 1.5708.
double AngleIn(double x) {
  switch (GetAngleUnit()) {
    case 1:
      return x * kDegToRad;
    case 2:
      return x * kGonToRad;
    default:
      return x;
  }
}

// The reverse of AngleIn, applied to results of the inverse functions. Both must treat the unit
// codes alike, or sin(asin(x)) would no longer give x back.
double AngleOut(double x) {
  switch (GetAngleUnit()) {
    case 1:
      return x * kRadToDeg;
    case 2:
      return x * kRadToGon;
    default:
      return x;
  }
}

// ---------------------------------------------------------------------------
// Functions. Domain errors raise without recording a message.

[[noreturn]] void FunctionError(const char* text) { throw FormulaEvaluatorError(text); }

// x truncated toward zero to a 32-bit int. A value beyond the int range
// becomes the nearest int and NaN becomes 0: a converted value is always
// defined, and nothing is refused for its size.
int TruncToInt(double x) {
  if (std::isnan(x)) return 0;
  // The limits are tested before the cast because converting a double outside the int range is
  // undefined in C++.
  if (x <= -2147483648.0) return -2147483647 - 1;
  if (x >= 2147483647.0) return 2147483647;
  return static_cast<int>(x);
}

double FnAbs(double x) { return std::fabs(x); }
double FnAcos(double x) {
  if (std::fabs(x) > 1.0) FunctionError("Fehler in acos");
  return AngleOut(std::acos(x));
}
double FnAsin(double x) {
  if (std::fabs(x) > 1.0) FunctionError("Fehler in asin");
  return AngleOut(std::asin(x));
}
double FnAtan(double x) { return AngleOut(std::atan(x)); }
// Subtracting from a quarter turn keeps the result between 0 and a half turn: acot(-1) is 135
// degrees, not -45.
double FnAcot(double x) { return AngleOut(1.5707963267948966 - std::atan(x)); }
// No range is tested in arcosh, artanh and arcoth. An argument outside the domain gives NaN, and
// artanh(1) gives infinity; the value flows on through the formula without an error.
double FnArcosh(double x) { return std::log(x + std::sqrt(x * x - 1.0)); }
double FnArsinh(double x) { return std::log(x + std::sqrt(x * x + 1.0)); }
double FnArtanh(double x) { return 0.5 * std::log((1.0 + x) / (1.0 - x)); }
double FnArcoth(double x) { return 0.5 * std::log((x + 1.0) / (x - 1.0)); }
double FnCeil(double x) { return std::ceil(x); }
double FnCos(double x) { return std::cos(AngleIn(x)); }
double FnCosh(double x) { return std::cosh(x); }
double FnCot(double x) { return 1.0 / std::tan(AngleIn(x)); }
double FnCoth(double x) { return 1.0 / std::tanh(x); }
double FnExp(double x) { return std::exp(x); }
double FnFloor(double x) { return std::floor(x); }
double FnLog(double x) {
  // Zero passes the test and gives minus infinity; only negative values raise.
  if (x < 0.0) FunctionError("Fehler in log");
  return std::log(x);
}
double FnLog10(double x) {
  if (x < 0.0) FunctionError("Fehler in log10");
  return std::log10(x);
}
double FnSin(double x) { return std::sin(AngleIn(x)); }
double FnSinh(double x) { return std::sinh(x); }
double FnTan(double x) { return std::tan(AngleIn(x)); }
double FnTanh(double x) { return std::tanh(x); }
double FnSqrt(double x) {
  if (x < 0.0) FunctionError("Fehler in sqrt");
  return std::sqrt(x);
}
// Cuts toward zero, unlike floor: int(-2.7) is -2, floor(-2.7) is -3.
double FnInt(double x) { return TruncToInt(x); }
double FnRand(double x) { return RandomBelow(TruncToInt(x)); }
double FnPercent(double x) { return PercentChance(TruncToInt(x)) ? 1.0 : 0.0; }
double FnRad(double x) { return x * 3.141592653589793 / 180.0; }
double FnGrad(double x) { return x * 180.0 / 3.141592653589793; }

double FnMin(double a, double b) { return b < a ? b : a; }
double FnMax(double a, double b) { return b > a ? b : a; }
// The result takes the sign of the dividend, as fmod does: mod(-7;3) is -1.
double FnMod(double a, double b) {
  if (b == 0.0) FunctionError("Divide by zero in mod");
  return std::fmod(a, b);
}
double FnPow(double a, double b) { return std::pow(a, b); }
double FnRoll(double a, double b) {
  return SumOfDice(TruncToInt(a), TruncToInt(b));
}

// Both branches have been evaluated before this is called, so assignments in either one take
// effect: if(1;a=2;b=3) sets a and b and returns 2.
double FnIf(double c, double a, double b) { return c != 0.0 ? a : b; }
// Day number of a date; differences of day numbers count days.
double FnNdate(double d, double m, double y) {
  double year = y;
  double k = 1.0;
  // January and February count as months 14 and 15 of the year before, which puts the leap day at
  // the end of the counted year. 29 February 2000 uses year 1999: 730134 + 459 + 29 - 621049 =
  // 109573. 1 March 2000 gives 730500 + 122 + 1 - 621049 = 109574, one day later.
  if (!(m > 2.0)) {
    year = y - 1.0;
    k = 13.0;
  }
  const int days = TruncToInt(365.25 * year);
  const int months = TruncToInt(30.6 * (m + k));
  // The two parts are added as doubles: their int sum may not fit an int.
  return static_cast<double>(days) + static_cast<double>(months) + d - 621049.0;
}

// Maps function names to code, one table for each argument count. Call searches them in the order
// one, two, three, so a name entered in two tables would be found only in the first. Names are
// case-sensitive.
struct FunctionTables {
  std::map<std::string, FormulaFunction1> one;
  std::map<std::string, FormulaFunction2> two;
  std::map<std::string, FormulaFunction3> three;

  FunctionTables() {
    one = {{"abs", FnAbs},     {"acos", FnAcos},     {"asin", FnAsin},   {"atan", FnAtan},
           {"acot", FnAcot},   {"arcosh", FnArcosh}, {"arsinh", FnArsinh}, {"artanh", FnArtanh},
           {"arcoth", FnArcoth}, {"ceil", FnCeil},   {"cos", FnCos},     {"cosh", FnCosh},
           {"cot", FnCot},     {"coth", FnCoth},     {"exp", FnExp},     {"floor", FnFloor},
           {"log", FnLog},     {"log10", FnLog10},   {"sin", FnSin},     {"sinh", FnSinh},
           {"tan", FnTan},     {"tanh", FnTanh},     {"sqrt", FnSqrt},   {"int", FnInt},
           {"rand", FnRand},   {"percent", FnPercent}, {"rad", FnRad},   {"grad", FnGrad}};
    three = {{"if", FnIf}, {"ndate", FnNdate}};
    two = {{"min", FnMin}, {"max", FnMax}, {"mod", FnMod}, {"pow", FnPow}, {"roll", FnRoll}};
    // Seeds the C library's generator, which the whole process shares; RandomBelow draws from it.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
  }
};

const FunctionTables& Functions() {
  // A function-local static is built on first use, so a formula compiled during startup finds
  // complete tables whatever the construction order.
  static const FunctionTables tables;
  return tables;
}

// The tables are built (and the random generator seeded) when the library
// is loaded, right after the global parser.
struct FunctionTablesAtLoad {
  FunctionTablesAtLoad() { Functions(); }
};
const FunctionTablesAtLoad g_functionsBuilt KESU_BUILT_AT(kFunctionTables);

// ---------------------------------------------------------------------------
// Scanning helpers (classic locale, ASCII only)

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Length of the UTF-8 character that starts at text[i], or 0 when the bytes
// there are no complete, valid UTF-8 sequence of two or more bytes.
size_t Utf8SequenceLength(const std::string& text, size_t i) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  // C0 and C1 could only start overlong forms, and bytes above F4 would lie beyond the Unicode
  // range, so neither is accepted as a lead byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as invalid, and the loop below cannot read
  // past it.
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    // Continuation bytes have the top bits 10. The bytes C3 A4 therefore give length 2, while C3
    // followed by a plain letter gives 0.
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// The stream conversion of a number text: only a conversion that succeeds
// and takes the whole text counts.
bool ConvertNumber(const std::string& text, double& value) {
  std::istringstream stream(text);
  // The classic locale fixes the point as decimal sign, whatever locale the program has set.
  stream.imbue(std::locale::classic());
  double v = 0.0;
  if (!(stream >> v)) return false;
  // "1.2.3" stops after 1.2 with ".3" left over and is refused. The caller's value is written only
  // after this test.
  if (stream.peek() != std::char_traits<char>::eof()) return false;
  value = v;
  return true;
}

// Thrown to leave the compiler once the failure step is written.
struct CompileStop {};

}  // namespace

// ---------------------------------------------------------------------------
// Compiler: recursive descent over the tokens, writing the steps of the stack
// program in the order in which a direct evaluation performs them.

class FormulaEvaluator::Compiler {
 public:
  // Binds a reference to *ev.m_out, so m_out must point to a program before a Compiler is made, as
  // Compile and Evaluate ensure.
  explicit Compiler(FormulaEvaluator& ev) : m_ev(ev), m_out(*ev.m_out) {}

  void Program() {
    // Loads the first token. Each parsing method expects the current token to be loaded and leaves
    // the first token it did not use.
    m_ev.ScanToken(true);
    List();
    // In "2 3" the expression ends after 2, and the remaining "3" lands here.
    if (m_ev.m_tokenKind != kEnd) {
      const std::string rest = m_ev.m_program.substr(m_ev.m_tokenStart);
      m_ev.Fail(256, "Unerwartete Zeichen: " + rest, "Unexpected text at end of expression: " + rest);
    }
    Emit(FormulaOp::kReturn, 0);
  }

 private:
  // stackChange is the step's net effect on the number of stacked values. It must match what
  // RunFormulaProgram does for that step, since the runner sizes its stack from these counts and
  // does not check bounds.
  void Emit(FormulaOp op, int stackChange, uint32_t arg = 0) {
    FormulaStep step;
    step.op = op;
    step.arg = arg;
    m_out.steps.push_back(step);
    Track(stackChange);
  }
  void Track(int stackChange) {
    m_depth += stackChange;
    // Records the highest depth reached: "1+2*3" holds three values before the multiplication, so
    // maxStack is 3.
    if (m_depth > m_out.maxStack) m_out.maxStack = m_depth;
  }

  int Kind() const { return m_ev.m_tokenKind; }

  void List() {
    Logical();
    while (Kind() == ';') {
      // The value of an expression before ';' is dropped and only its assignments remain:
      // "a=2;a*3" gives 6.
      Emit(FormulaOp::kPop, -1);
      m_ev.ScanToken(true);
      Logical();
    }
  }

  // && and || have equal rank and group from the left, so "1||0&&0" is (1||0)&&0 = 0. The right
  // side is always evaluated; nothing is skipped when the left side already decides.
  void Logical() {
    Comparison();
    for (;;) {
      FormulaOp op;
      if (Kind() == kAnd) {
        op = FormulaOp::kAnd;
      } else if (Kind() == kOr) {
        op = FormulaOp::kOr;
      } else {
        return;
      }
      m_ev.ScanToken(true);
      Comparison();
      Emit(op, -1);
    }
  }

  // Comparisons chain from the left on their 1 or 0 results: "3>2>1" becomes 1>1 and gives 0.
  void Comparison() {
    Sum();
    for (;;) {
      FormulaOp op;
      switch (Kind()) {
        case '<':
          op = FormulaOp::kLess;
          break;
        case '>':
          op = FormulaOp::kGreater;
          break;
        case kLessEqual:
          op = FormulaOp::kLessEqual;
          break;
        case kGreaterEqual:
          op = FormulaOp::kGreaterEqual;
          break;
        case kEqual:
          op = FormulaOp::kEqual;
          break;
        case kNotEqual:
          op = FormulaOp::kNotEqual;
          break;
        default:
          return;
      }
      m_ev.ScanToken(true);
      Sum();
      Emit(op, -1);
    }
  }

  void Sum() {
    Product();
    while (Kind() == '+' || Kind() == '-') {
      // The operator must be picked before the next ScanToken replaces the token kind. Emitting it
      // after both operands makes the loop group from the left: 5-3-1 is 1.
      const FormulaOp op = Kind() == '+' ? FormulaOp::kAdd : FormulaOp::kSub;
      m_ev.ScanToken(true);
      Product();
      Emit(op, -1);
    }
  }

  void Product() {
    Power();
    while (Kind() == '*' || Kind() == '/') {
      const FormulaOp op = Kind() == '*' ? FormulaOp::kMul : FormulaOp::kDiv;
      m_ev.ScanToken(true);
      Power();
      Emit(op, -1);
    }
  }

  void Power() {
    Operand();
    // Powers also group from the left: 2^3^2 is 8^2 = 64.
    while (Kind() == '^') {
      m_ev.ScanToken(true);
      Operand();
      Emit(FormulaOp::kPow, -1);
    }
  }

  // Gives each distinct name one index, in order of first mention. names and undefined grow
  // together, because the runner uses the same index for the variable and for its message.
  uint32_t Slot(const std::string& name) {
    for (size_t i = 0; i < m_out.names.size(); ++i) {
      if (m_out.names[i] == name) return static_cast<uint32_t>(i);
    }
    m_out.names.push_back(name);
    m_out.undefined.push_back("'" + name + "' nicht definiert");
    return static_cast<uint32_t>(m_out.names.size() - 1);
  }

  // Compiles one operand so that running its steps leaves exactly one more value on the stack.
  void Operand() {
    // Every recursive path of the compiler passes through here, so this counter bounds the use of
    // the call stack. Code 0 makes the runner raise the error without logging a message.
    if (++m_nesting > kMaxNesting) {
      m_ev.Fail(0, std::string(), "Formel zu tief verschachtelt");
    }
    switch (Kind()) {
      case kNumber: {
        // The step is built by hand because Emit carries no number value.
        FormulaStep step;
        step.op = FormulaOp::kPush;
        step.value = m_ev.m_number;
        m_out.steps.push_back(step);
        Track(1);
        // After a number a sign is an operator: with true, "3-2" would be read as 3 followed by
        // the number -2.
        m_ev.ScanToken(false);
        break;
      }
      case '(':
        m_ev.ScanToken(true);
        // A whole list may stand in parentheses: "(a=1;a+2)*2" gives 6.
        List();
        if (Kind() != ')') m_ev.Fail(512, "')' erwartet.", "')' expected.");
        m_ev.ScanToken(true);
        break;
      case '-':
        m_ev.ScanToken(true);
        // The minus covers a whole power, so with x = 2, "-x^2" is -4. A minus directly before a
        // digit never gets here, as the scanner makes it part of the number: "-2^2" is (-2)^2 = 4.
        Power();
        Emit(FormulaOp::kNeg, 0);
        break;
      case '!':
        m_ev.ScanToken(true);
        // Binds tighter than any binary operator: "!0+1" is (!0)+1 = 2.
        Operand();
        Emit(FormulaOp::kNot, 0);
        break;
      case kName: {
        // A copy is needed because the next ScanToken clears m_tokenText.
        const std::string name = m_ev.m_tokenText;
        m_ev.ScanToken(false);
        // Only a following '(' makes a name a function; "min" without one is an ordinary variable.
        if (Kind() == '(') {
          Call(name);
        } else {
          Variable(name);
        }
        break;
      }
      default:
        m_ev.Fail(128, "Unerwartetes Symbol: " + m_ev.m_tokenText, "Unexpected token: " + m_ev.m_tokenText);
    }
    --m_nesting;
  }

  // Entered with '(' as current token. The table that holds the name fixes the number of
  // arguments, and an unknown name fails before any argument is compiled, so the arguments are not
  // evaluated.
  void Call(const std::string& name) {
    const FunctionTables& tables = Functions();
    int count = 0;
    FormulaStep step;
    if (auto it = tables.one.find(name); it != tables.one.end()) {
      count = 1;
      step.op = FormulaOp::kCall1;
      step.f1 = it->second;
    } else if (auto it2 = tables.two.find(name); it2 != tables.two.end()) {
      count = 2;
      step.op = FormulaOp::kCall2;
      step.f2 = it2->second;
    } else if (auto it3 = tables.three.find(name); it3 != tables.three.end()) {
      count = 3;
      step.op = FormulaOp::kCall3;
      step.f3 = it3->second;
    } else {
      m_ev.Fail(16, "'" + name + "' nicht implementiert.", "Function '" + name + "' not implemented.");
    }
    for (int i = 0; i < count; ++i) {
      // Steps over '(' the first time and over ';' afterwards.
      m_ev.ScanToken(true);
      // Arguments are read by Logical rather than List, since ';' separates them here; a list as
      // an argument needs its own parentheses.
      Logical();
      if (i + 1 < count) {
        if (Kind() != ';') m_ev.Fail(512, "';' erwartet.", "';' expected.");
      } else if (Kind() != ')') {
        m_ev.Fail(512, "')' erwartet.", "')' expected.");
      }
    }
    // Written after the arguments so that they are already on the stack when the call runs. It
    // takes count values and leaves one, hence 1 - count below.
    m_out.steps.push_back(step);
    Track(1 - count);
    m_ev.ScanToken(false);
  }

  // Turns a name into a load or, when an assignment operator follows, into touch, right side and
  // store.
  void Variable(const std::string& name) {
    const uint32_t slot = Slot(name);
    FormulaOp assign;
    switch (Kind()) {
      case '=':
        assign = FormulaOp::kAssign;
        break;
      case kAddAssign:
        assign = FormulaOp::kAddAssign;
        break;
      case kSubAssign:
        assign = FormulaOp::kSubAssign;
        break;
      case kMulAssign:
        assign = FormulaOp::kMulAssign;
        break;
      case kDivAssign:
        assign = FormulaOp::kDivAssign;
        break;
      default:
        Emit(FormulaOp::kLoad, 1, slot);
        return;
    }
    // The variable is touched before the right side runs. An undefined x in "x=x+1" is therefore
    // reported once, starts as 0 and ends as 1; even a plain "x=1" reports it.
    Emit(FormulaOp::kTouch, 0, slot);
    m_ev.ScanToken(true);
    // The right side reaches as far as Logical does, so "a=b=3" sets both and "a=2>1" stores 1.
    Logical();
    // The stored value stays on the stack as the result, so "1+(a=2)" is 3.
    Emit(assign, 0, slot);
  }

  FormulaEvaluator& m_ev;
  FormulaProgram& m_out;
  // Stack depth the program would have at this point of the run, followed during compilation.
  size_t m_depth = 0;
  int m_nesting = 0;
};

// ---------------------------------------------------------------------------
// FormulaEvaluator

FormulaEvaluator::FormulaEvaluator(std::string program) : m_program(std::move(program)) {
  // pi and e are ordinary symbols: a formula or SetSymbol can overwrite them.
  m_symbols["pi"] = 3.141592653589793;
  m_symbols["e"] = 2.718281828459045;
}

FormulaEvaluator::~FormulaEvaluator() = default;

void FormulaEvaluator::SetSymbol(const std::string& name, double value) { m_symbols[name] = value; }

bool FormulaEvaluator::GetSymbol(const std::string& name, double& value) const {
  auto it = m_symbols.find(name);
  // value is left untouched when the name is unknown.
  if (it == m_symbols.end()) return false;
  value = it->second;
  return true;
}

// Turns an error into a step of the program instead of reporting it at once, then leaves the
// compiler. Steps written earlier still run: "a=5;)" sets a to 5 before the error is raised. Needs
// m_out to be set.
void FormulaEvaluator::Fail(int code, const std::string& message, const std::string& error) {
  FormulaStep step;
  step.op = FormulaOp::kFail;
  // The index must be taken before push_back, when size() still equals the position of the new
  // entry.
  step.arg = static_cast<uint32_t>(m_out->failures.size());
  m_out->failures.push_back(FormulaFailure{code, message, error});
  m_out->steps.push_back(step);
  throw CompileStop();
}

// Reads the next token into m_tokenKind and m_tokenText, and into m_number for numbers.
// signStartsNumber tells whether a sign directly before a digit belongs to the number; the scanner
// cannot know this itself, so the compiler passes true where an operand is due.
void FormulaEvaluator::ScanToken(bool signStartsNumber) {
  m_tokenText.clear();
  const std::string& p = m_program;
  const size_t n = p.size();
  while (m_cursor < n && IsBlank(p[m_cursor])) ++m_cursor;
  m_tokenStart = m_cursor;

  if (m_cursor >= n) {
    // The end may be read once as a token; reading again fails. This also happens when Evaluate is
    // called a second time without EvaluateText resetting the scanner.
    if (m_tokenKind == kEnd) {
      Fail(2, "Unerwartetes Ende der Formel", "Unexpected end of expression.");
    }
    m_tokenKind = kEnd;
    m_tokenText = "<end of expression>";
    return;
  }

  const char c = p[m_cursor];
  const char next = m_cursor + 1 < n ? p[m_cursor + 1] : '\0';

  // Only a digit right after the sign counts, so "- 2" yields the operator and then the number.
  if (signStartsNumber && (c == '+' || c == '-') && IsDigit(next)) {
    ScanNumber();
    return;
  }

  // Pairs are tried before single characters; otherwise "<=" would split into '<' and '='.
  // Characters that form no pair, such as the 'a' in "a=1", fall through with kNoToken.
  if (!IsDigit(c) && next == '=') {
    int kind = kNoToken;
    switch (c) {
      case '!':
        kind = kNotEqual;
        break;
      case '*':
        kind = kMulAssign;
        break;
      case '+':
        kind = kAddAssign;
        break;
      case '-':
        kind = kSubAssign;
        break;
      case '/':
        kind = kDivAssign;
        break;
      case '<':
        kind = kLessEqual;
        break;
      case '=':
        kind = kEqual;
        break;
      case '>':
        kind = kGreaterEqual;
        break;
      default:
        break;
    }
    if (kind != kNoToken) {
      m_tokenKind = kind;
      m_tokenText.assign(p, m_cursor, 2);
      m_cursor += 2;
      return;
    }
  }

  switch (c) {
    case '!':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
    case ';':
    case '<':
    case '=':
    case '>':
    case '^':
      // A single-character token has its character code as kind, which lets the compiler compare
      // Kind() with '+' or ';'.
      m_tokenKind = static_cast<unsigned char>(c);
      m_tokenText.assign(1, c);
      ++m_cursor;
      return;
    case '&':
    case '|':
      // A lone '&' or '|' is no token and ends in the illegal character failure below.
      if (next == c) {
        m_tokenKind = c == '&' ? kAnd : kOr;
        m_tokenText.assign(p, m_cursor, 2);
        m_cursor += 2;
        return;
      }
      break;
    default:
      break;
  }

  // Names start with an ASCII letter; an underscore or digit may only follow.
  if (IsLetter(c)) {
    size_t end = m_cursor + 1;
    while (end < n && (IsLetter(p[end]) || IsDigit(p[end]) || p[end] == '_')) ++end;
    m_tokenKind = kName;
    m_tokenText.assign(p, m_cursor, end - m_cursor);
    m_cursor = end;
    return;
  }

  if (IsDigit(c)) {
    ScanNumber();
    return;
  }

  // An illegal character. A complete UTF-8 character is named as such; a
  // control character or a stray byte by its decimal code.
  const unsigned char code = static_cast<unsigned char>(c);
  const size_t sequence = code >= 0x80 ? Utf8SequenceLength(p, m_cursor) : 0;
  if (code > 31 && (code < 0x80 || sequence > 0)) {
    const std::string character = p.substr(m_cursor, code < 0x80 ? 1 : sequence);
    Fail(8, "Unerlaubtes Zeichen ('" + character + "')", "Unexpected character: " + character);
  }
  const std::string number = std::to_string(code);
  Fail(8, "Unerlaubtes Zeichen (ASCII " + number + ")", "Unexpected character (decimal " + number + ")");
}

// Collects anything that looks like a number and leaves the judgement to ConvertNumber. "1.2.3"
// thus becomes one bad literal instead of 1.2 followed by other tokens.
void FormulaEvaluator::ScanNumber() {
  const std::string& p = m_program;
  const size_t n = p.size();
  size_t end = m_cursor;
  if (p[end] == '+' || p[end] == '-') ++end;
  while (end < n && (IsDigit(p[end]) || p[end] == '.')) ++end;
  // An e directly after the digits always belongs to the number, never to the variable e: "2e3" is
  // 2000.
  if (end < n && (p[end] == 'e' || p[end] == 'E')) {
    ++end;
    if (end < n && (p[end] == '+' || p[end] == '-')) ++end;
    while (end < n && IsDigit(p[end])) ++end;
  }
  m_tokenText.assign(p, m_cursor, end - m_cursor);
  m_cursor = end;
  double value = 0.0;
  if (!ConvertNumber(m_tokenText, value)) {
    Fail(4, "Fehlerhaftes Zahlenformat: '" + m_tokenText + "'", "Bad numeric literal: " + m_tokenText);
  }
  m_tokenKind = kNumber;
  m_number = value;
}

// Does not throw for a faulty formula: the result then ends in a kFail step, and the error appears
// when it is run. The program holds variable names but no values, which the caller of
// RunFormulaProgram supplies.
std::shared_ptr<const FormulaProgram> FormulaEvaluator::Compile(const std::string& text) {
  FormulaEvaluator ev(text);
  auto program = std::make_shared<FormulaProgram>();
  ev.m_out = program.get();
  try {
    Compiler(ev).Program();
  } catch (const CompileStop&) {
  }
  return program;
}

// Compiles the current formula and runs it on the evaluator's symbols. The values are copied into
// slots before the run and back afterwards, with the messages appended to those of earlier runs.
double FormulaEvaluator::Evaluate() {
  FormulaProgram program;
  m_out = &program;
  try {
    Compiler(*this).Program();
  } catch (const CompileStop&) {
  }
  // The program is a local variable, so the pointer must not outlive this call.
  m_out = nullptr;

  const size_t count = program.names.size();
  std::vector<double> slots(count, 0.0);
  std::vector<unsigned char> defined(count, 0);
  for (size_t i = 0; i < count; ++i) {
    auto it = m_symbols.find(program.names[i]);
    // Names without a symbol keep defined at 0, which makes the runner report them on first use.
    if (it != m_symbols.end()) {
      slots[i] = it->second;
      defined[i] = 1;
    }
  }
  FormulaLog log;
  // Runs on success and on failure, so messages and assignments made before an error are kept. An
  // undefined variable that was used counts as defined by now and becomes a symbol.
  auto finish = [&]() {
    for (auto& entry : log) {
      m_codes.push_back(entry.first);
      m_messages.push_back(std::move(entry.second));
    }
    for (size_t i = 0; i < count; ++i) {
      if (defined[i]) m_symbols[program.names[i]] = slots[i];
    }
  };
  try {
    const double value = RunFormulaProgram(program, slots.data(), defined.data(), log);
    finish();
    return value;
  } catch (...) {
    finish();
    throw;
  }
}

// Resets the scanner for the new text; symbols and messages of earlier formulas remain. kNoToken
// matters for empty text, whose end would otherwise count as a second read past the end.
double FormulaEvaluator::EvaluateText(const std::string& text) {
  m_program = text;
  m_cursor = 0;
  m_tokenStart = 0;
  m_tokenKind = kNoToken;
  return Evaluate();
}

// ---------------------------------------------------------------------------
// Runner

namespace {

[[noreturn]] void DivideByZero(FormulaLog& log) {
  log.emplace_back(64, "Division durch Null.");
  throw FormulaEvaluatorError("Divide by zero");
}

}  // namespace

// Runs the steps in order on a value stack. slots and defined must have an entry for each of
// program.names and are changed in place, so changes made before an exception remain visible to
// the caller.
double RunFormulaProgram(const FormulaProgram& program, double* slots, unsigned char* defined, FormulaLog& log) {
  double small[32];
  std::vector<double> large;
  double* stack = small;
  // Up to 32 values fit in the local array without a heap allocation; maxStack decides this once,
  // before the first step.
  if (program.maxStack > sizeof small / sizeof small[0]) {
    large.resize(program.maxStack);
    stack = large.data();
  }
  size_t sp = 0;  // number of values on the stack

  // Reports an undefined variable under code 32 and makes it a defined 0, so that later uses in
  // the run stay silent.
  auto touch = [&](uint32_t slot) {
    if (!defined[slot]) {
      log.emplace_back(32, program.undefined[slot]);
      defined[slot] = 1;
      slots[slot] = 0.0;
    }
  };

  for (const FormulaStep& step : program.steps) {
    switch (step.op) {
      case FormulaOp::kPush:
        stack[sp++] = step.value;
        break;
      case FormulaOp::kLoad:
        touch(step.arg);
        stack[sp++] = slots[step.arg];
        break;
      case FormulaOp::kTouch:
        touch(step.arg);
        break;
      case FormulaOp::kAssign:
        slots[step.arg] = stack[sp - 1];
        stack[sp - 1] = slots[step.arg];
        break;
      case FormulaOp::kAddAssign:
        slots[step.arg] += stack[sp - 1];
        stack[sp - 1] = slots[step.arg];
        break;
      case FormulaOp::kSubAssign:
        slots[step.arg] -= stack[sp - 1];
        stack[sp - 1] = slots[step.arg];
        break;
      case FormulaOp::kMulAssign:
        slots[step.arg] *= stack[sp - 1];
        stack[sp - 1] = slots[step.arg];
        break;
      case FormulaOp::kDivAssign:
        // Tested before the division, so the variable keeps its old value when the divisor is
        // zero.
        if (stack[sp - 1] == 0.0) DivideByZero(log);
        slots[step.arg] /= stack[sp - 1];
        stack[sp - 1] = slots[step.arg];
        break;
      case FormulaOp::kNeg:
        stack[sp - 1] = -stack[sp - 1];
        break;
      case FormulaOp::kNot:
        stack[sp - 1] = stack[sp - 1] == 0.0 ? 1.0 : 0.0;
        break;
      // Binary steps share one pattern: after --sp the left operand is at sp - 1, the right one at
      // sp, and the result replaces the left.
      case FormulaOp::kAdd:
        --sp;
        stack[sp - 1] = stack[sp - 1] + stack[sp];
        break;
      case FormulaOp::kSub:
        --sp;
        stack[sp - 1] = stack[sp - 1] - stack[sp];
        break;
      case FormulaOp::kMul:
        --sp;
        stack[sp - 1] = stack[sp - 1] * stack[sp];
        break;
      case FormulaOp::kDiv:
        --sp;
        if (stack[sp] == 0.0) DivideByZero(log);
        stack[sp - 1] = stack[sp - 1] / stack[sp];
        break;
      case FormulaOp::kPow:
        --sp;
        // No range is tested: a negative base with a fractional exponent gives NaN.
        stack[sp - 1] = std::pow(stack[sp - 1], stack[sp]);
        break;
      case FormulaOp::kLess:
        --sp;
        stack[sp - 1] = stack[sp - 1] < stack[sp] ? 1.0 : 0.0;
        break;
      case FormulaOp::kGreater:
        --sp;
        stack[sp - 1] = stack[sp - 1] > stack[sp] ? 1.0 : 0.0;
        break;
      case FormulaOp::kLessEqual:
        --sp;
        stack[sp - 1] = stack[sp - 1] <= stack[sp] ? 1.0 : 0.0;
        break;
      case FormulaOp::kGreaterEqual:
        --sp;
        stack[sp - 1] = stack[sp - 1] >= stack[sp] ? 1.0 : 0.0;
        break;
      case FormulaOp::kEqual:
        --sp;
        stack[sp - 1] = stack[sp - 1] == stack[sp] ? 1.0 : 0.0;
        break;
      case FormulaOp::kNotEqual:
        --sp;
        stack[sp - 1] = stack[sp - 1] != stack[sp] ? 1.0 : 0.0;
        break;
      case FormulaOp::kAnd:
        --sp;
        // Any nonzero operand counts as true and the result is 1 or 0: "5&&2" gives 1.
        stack[sp - 1] = stack[sp - 1] == 0.0 ? 0.0 : (stack[sp] != 0.0 ? 1.0 : 0.0);
        break;
      case FormulaOp::kOr:
        --sp;
        stack[sp - 1] = stack[sp - 1] != 0.0 ? 1.0 : (stack[sp] != 0.0 ? 1.0 : 0.0);
        break;
      case FormulaOp::kPop:
        --sp;
        break;
      case FormulaOp::kCall1:
        stack[sp - 1] = step.f1(stack[sp - 1]);
        break;
      case FormulaOp::kCall2:
        sp -= 1;
        stack[sp - 1] = step.f2(stack[sp - 1], stack[sp]);
        break;
      case FormulaOp::kCall3:
        // With 1, 7, 9 stacked for if(1;7;9), sp falls from 3 to 1, the arguments are read from
        // positions 0 to 2, and 7 lands in position 0.
        sp -= 2;
        stack[sp - 1] = step.f3(stack[sp - 1], stack[sp], stack[sp + 1]);
        break;
      case FormulaOp::kFail: {
        const FormulaFailure& failure = program.failures[step.arg];
        // The logged message and the exception text are separate strings; code 0 raises the
        // exception alone.
        if (failure.code != 0) log.emplace_back(failure.code, failure.message);
        throw FormulaEvaluatorError(failure.error);
      }
      case FormulaOp::kReturn:
        return stack[sp - 1];
    }
  }
  // Every program ends with kReturn or kFail.
  throw FormulaEvaluatorError("Unexpected end of expression.");
}

// ---------------------------------------------------------------------------
// Angle unit

int GetAngleUnit() {
  // Reads the registry on the first call only. When the key cannot be opened, 0 (radians) is kept
  // just the same, and a changed setting takes effect only after ResetAngleUnitCache.
  if (!g_angleUnitRead) {
    int unit = 0;
    CRegistry registry;
    if (registry.Connect(HKEY_CURRENT_USER) && registry.OpenKey("Software\\ZUX\\tragon2005", 0xF003F)) {
      // atoi turns text that does not start with a number into 0, which again means radians.
      unit = std::atoi(registry.GetStringDefault("angleUnit", "0"));
    }
    g_angleUnit = unit;
    g_angleUnitRead = true;
  }
  return g_angleUnit;
}

void ResetAngleUnitCache() {
  g_angleUnit = 0;
  g_angleUnitRead = false;
}

// ---------------------------------------------------------------------------
// Random helpers

int RandomBelow(int n) { return n > 0 ? std::rand() % n : 0; }

int SumOfDice(int n, int m) {
  // The wider type holds even the largest count of the largest dice; the total is capped at the
  // int limit only at the end.
  long long sum = 0;
  // Each die adds 1 to m, so two dice of 6 give 2 to 12. With m below 1 each die counts 1, and
  // with n below 1 the sum is 0.
  for (int i = 0; i < n; ++i) sum += RandomBelow(m) + 1;
  if (sum > 2147483647LL) return 2147483647;
  return static_cast<int>(sum);
}

bool PercentChance(int p) {
  // Values below 1 and from 100 up are decided without drawing a random number.
  if (p < 1) return false;
  if (p >= 100) return true;
  return RandomBelow(100) > 100 - p;
}

// ---------------------------------------------------------------------------
// Sorting

namespace {
// The direction of the sort in progress (process-wide, set before each sort).
BOOL g_sortDirection = TRUE;
}  // namespace

void SortStringArray(CStringArray& strings, BOOL ascending) {
  const INT_PTR count = strings.GetSize();
  if (count == 0) return;
  // The comparison reads this shared flag during the sort, so it must not change until the sort is
  // done. TRUE means ascending here, but descending in the two number sorts.
  g_sortDirection = ascending;
  std::vector<CString> copy;
  copy.reserve(static_cast<size_t>(count));
  for (INT_PTR i = 0; i < count; ++i) copy.push_back(strings[i]);
  std::sort(copy.begin(), copy.end(), [](const CString& a, const CString& b) {
    // std::string_view compares bytes as unsigned values.
    return g_sortDirection ? a.View() < b.View() : b.View() < a.View();
  });
  for (INT_PTR i = 0; i < count; ++i) strings[i] = copy[static_cast<size_t>(i)];
}

void SortDoubleArray(CArray<double, double>& values, BOOL descending) {
  g_sortDirection = descending;
  double* data = values.GetData();
  if (data == nullptr) return;
  // NaN sorts after every number, so that the order stays a strict one.
  auto less = [](double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); };
  // Descending order swaps the arguments, which also moves NaN to the front: 1, NaN, 3 becomes
  // NaN, 3, 1.
  std::sort(data, data + values.GetSize(),
            [&less](double a, double b) { return g_sortDirection ? less(b, a) : less(a, b); });
}

void SortIntArray(CArray<int, int>& values, BOOL descending) {
  g_sortDirection = descending;
  int* data = values.GetData();
  if (data == nullptr) return;
  // Both directions use a strict comparison; std::sort requires that equal values never count as
  // less than each other.
  std::sort(data, data + values.GetSize(), [](int a, int b) { return g_sortDirection ? b < a : a < b; });
}

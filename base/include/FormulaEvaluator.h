// The formula evaluator: computes the value of one formula text over double
// values, with variables, assignments, comparisons, logical operators,
// statement lists and a fixed set of mathematical functions.
//
// Errors are recorded as German messages with numeric codes and then raised
// as a FormulaEvaluatorError carrying an English text:
//
//   2   unexpected end of the text          "Unerwartetes Ende der Formel"
//   4   a number that does not convert      "Fehlerhaftes Zahlenformat: '<text>'"
//   8   an illegal character                "Unerlaubtes Zeichen ('<c>')" /
//                                           "Unerlaubtes Zeichen (ASCII <n>)"
//   16  a call of an unknown function       "'<name>' nicht implementiert."
//   32  a name that is no variable          "'<name>' nicht definiert"
//                                           (recorded only; evaluation goes on)
//   64  division by zero                    "Division durch Null."
//   128 a token that cannot start an operand "Unerwartetes Symbol: <token>"
//   256 text left after a complete formula  "Unerwartete Zeichen: <rest>"
//   512 a required ")" or ";" missing       "'<c>' erwartet."
//
// The functions raise errors of their own without recording anything
// ("Fehler in sqrt", "Divide by zero in mod", ...), and so does a formula
// nested too deeply to be evaluated safely ("Formel zu tief verschachtelt").
//
// A formula text is first compiled into a small stack program (once; the
// formula parser keeps the compiled programs of the texts it has seen) and
// then run. Compiling stops at the first syntax error and leaves a failure
// step at that point, so that running the program records the messages and
// raises the errors in exactly the order a direct left-to-right evaluation
// would.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "afxcoll.h"
#include "afxtempl.h"

// The error an evaluation raises; what() is its text.
class FormulaEvaluatorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FormulaProgram;

class FormulaEvaluator {
 public:
  // The formula text to evaluate; the symbols start with "pi" and "e".
  explicit FormulaEvaluator(std::string program);
  FormulaEvaluator(const FormulaEvaluator&) = delete;
  FormulaEvaluator& operator=(const FormulaEvaluator&) = delete;
  ~FormulaEvaluator();

  // Sets a symbol before evaluation.
  void SetSymbol(const std::string& name, double value);
  // The symbol's current value (assignments of an evaluation change it);
  // false when there is no such symbol.
  bool GetSymbol(const std::string& name, double& value) const;

  // Evaluates the whole program; raises FormulaEvaluatorError on failure.
  double Evaluate();
  // Replaces the program, starts scanning it afresh and evaluates it. The
  // messages of earlier evaluations stay.
  double EvaluateText(const std::string& text);

  // The German messages recorded so far and their codes, in the same order.
  const std::vector<std::string>& GetMessages() const { return m_messages; }
  const std::vector<int>& GetCodes() const { return m_codes; }

  // The compiled form of a text (for callers that evaluate the same text
  // many times, see RunFormulaProgram in the library's sources).
  static std::shared_ptr<const FormulaProgram> Compile(const std::string& text);

  // Formulas nested deeper than this (parentheses, signs, "!", function
  // arguments, assignments) are refused.
  static constexpr int kMaxNesting = 100;

 private:
  class Compiler;
  friend class Compiler;

  // Token kinds besides the single-character operators, which stand for
  // themselves.
  enum TokenKind : int {
    kNoToken = 0,
    kName = 256,
    kNumber,
    kEnd,
    kLessEqual,
    kGreaterEqual,
    kEqual,
    kNotEqual,
    kAnd,
    kOr,
    kAddAssign,
    kSubAssign,
    kMulAssign,
    kDivAssign,
  };

  // Reads the next token; with signStartsNumber a "+" or "-" directly
  // followed by a digit begins a number.
  void ScanToken(bool signStartsNumber);
  void ScanNumber();
  // Records the message (code > 0) and stops compiling at this point.
  [[noreturn]] void Fail(int code, const std::string& message, const std::string& error);

  std::string m_program;
  size_t m_cursor = 0;
  size_t m_tokenStart = 0;
  int m_tokenKind = kNoToken;
  std::string m_tokenText;
  double m_number = 0.0;
  std::vector<std::string> m_messages;
  std::vector<int> m_codes;
  std::map<std::string, double> m_symbols;

  // The program being compiled (only while compiling).
  FormulaProgram* m_out = nullptr;
};

// The angle unit of the trigonometric functions: 1 degrees, 2 gon, anything
// else radians. Read once from the registry value "angleUnit" under
// HKEY_CURRENT_USER\Software\ZUX\tragon2005 and kept for the process.
int GetAngleUnit();
// Forgets the kept angle unit, so that the next use reads the registry again
// (for tests that change the setting).
void ResetAngleUnitCache();

// A random integer 0..n-1 for n > 0, else 0.
int RandomBelow(int n);
// The sum of n throws of an m-sided die; 0 when n <= 0. A sum beyond the int
// range is cut to it.
int SumOfDice(int n, int m);
// TRUE with a probability of p percent.
bool PercentChance(int p);

// In-place sorts. SortStringArray sorts by unsigned bytes, ascending with
// TRUE; SortDoubleArray and SortIntArray sort descending with TRUE.
void SortStringArray(CStringArray& strings, BOOL ascending);
void SortDoubleArray(CArray<double, double>& values, BOOL descending);
void SortIntArray(CArray<int, int>& values, BOOL descending);

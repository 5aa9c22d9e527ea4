// The compiled form of a formula: a stack program whose steps mirror, one by
// one, what a direct left-to-right evaluation does, so that running it gives
// the same value, the same messages in the same order and the same error.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class FormulaOp : uint8_t {
  kPush,        // push value
  kLoad,        // check slot (message 32 and 0 when undefined), push it
  kTouch,       // check slot only (the target of an assignment)
  kAssign,      // pop v; slot = v; push slot
  kAddAssign,   // slot += v
  kSubAssign,   // slot -= v
  kMulAssign,   // slot *= v
  kDivAssign,   // slot /= v (code 64 when v is 0)
  kNeg,
  kNot,
  kAdd,
  kSub,
  kMul,
  kDiv,  // code 64 when the divisor is 0
  kPow,
  kLess,
  kGreater,
  kLessEqual,
  kGreaterEqual,
  kEqual,
  kNotEqual,
  kAnd,
  kOr,
  kPop,
  kCall1,
  kCall2,
  kCall3,
  kFail,    // record failure[arg] and raise
  kReturn,  // the value on top of the stack is the result
};

using FormulaFunction1 = double (*)(double);
using FormulaFunction2 = double (*)(double, double);
using FormulaFunction3 = double (*)(double, double, double);

struct FormulaStep {
  FormulaOp op;
  uint32_t arg = 0;  // slot or failure index
  double value = 0.0;
  FormulaFunction1 f1 = nullptr;
  FormulaFunction2 f2 = nullptr;
  FormulaFunction3 f3 = nullptr;
};

struct FormulaFailure {
  int code;             // 0: nothing is recorded (the raised text stands alone)
  std::string message;  // the German message recorded with the code
  std::string error;    // the text of the raised error
};

struct FormulaProgram {
  std::vector<FormulaStep> steps;
  std::vector<std::string> names;      // symbol of each slot
  std::vector<std::string> undefined;  // message 32 of each slot
  std::vector<FormulaFailure> failures;
  size_t maxStack = 0;
};

// One recorded message: code and German text.
using FormulaLog = std::vector<std::pair<int, std::string>>;

// Runs a program. slots and defined hold one entry per name of the program
// (its value and whether the symbol exists); assignments and undefined names
// change them. Messages are appended to log; failures raise
// FormulaEvaluatorError.
double RunFormulaProgram(const FormulaProgram& program, double* slots, unsigned char* defined, FormulaLog& log);

// The text of a value in the sort keys of the parser's variable lists: the
// same as printf's "%16.16le". Returns its length.
size_t FormatSortValue(double value, char* buffer, size_t size);

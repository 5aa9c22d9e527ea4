// The script interpreter behind the macro sessions: a small, case-insensitive
// scripting language of the classic Basic family that only computes. It
// reaches no file, process, window or network.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dizoradi {

struct Value;
using Array = std::vector<Value>;

struct Value {
  enum Kind { kEmpty, kBool, kNumber, kString, kArray } kind = kEmpty;
  double number = 0;  // kBool: -1 or 0
  std::string text;
  std::shared_ptr<Array> array;

  static Value Number(double d) {
    Value v;
    v.kind = kNumber;
    v.number = d;
    return v;
  }
  static Value Bool(bool b) {
    Value v;
    v.kind = kBool;
    v.number = b ? -1 : 0;
    return v;
  }
  static Value String(std::string s) {
    Value v;
    v.kind = kString;
    v.text = std::move(s);
    return v;
  }
};

// An error of a source or a call: its text and where it happened (line 0 for
// the call text itself).
struct ScriptError {
  std::string message;
  int line = 0;
  int column = 0;
};

struct Node;
struct Stmt;
using NodePtr = std::unique_ptr<Node>;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct Procedure {
  std::string name;  // as written
  bool isFunction = false;
  std::vector<std::string> params;  // lower case
  std::vector<bool> byVal;
  Block body;
  bool explicitVars = false;
  int line = 0;
};

struct Source;

class Interpreter {
 public:
  Interpreter();
  ~Interpreter();

  // Parses a source, defines its procedures and runs its top-level
  // statements. Procedures of an earlier source with the same name are
  // replaced. Throws ScriptError.
  void Load(const std::string& text);
  // Evaluates one expression (a Sub may be called). Throws ScriptError.
  Value Evaluate(const std::string& call);
  // Forgets procedures and globals.
  void Clear();

  // Limits of one call (Load or Evaluate).
  long long stepLimit = 10000000;
  int depthLimit = 256;

 private:
  friend struct Runner;
  std::vector<std::shared_ptr<Source>> sources_;
  std::unordered_map<std::string, std::shared_ptr<Procedure>> procedures_;  // lower-case name
  std::unordered_map<std::string, Value> globals_;
  std::unordered_map<std::string, bool> constants_;
};

// Text helpers shared with the session code.
double ToNumberForResult(const Value& v);
std::string ToText(const Value& v);

}  // namespace dizoradi

#include "Script.h"
#include "kesuutf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace dizoradi {

namespace {

constexpr size_t kMaxString = 16u * 1024u * 1024u;
constexpr size_t kMaxArray = 1000000;

[[noreturn]] void Fail(const std::string& message, int line = -1, int column = 0) {
  throw ScriptError{message, line, column};
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// ---- UTF-8 ---------------------------------------------------------------

std::u32string Decode(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}


std::string Encode(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) KesuAppendUtf8(out, c);
  return out;
}

char32_t UpperCp(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;
}
char32_t LowerCp(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

// ---- Numbers and texts ----------------------------------------------------

bool ReadsAsNumber(const std::string& text, double* value) {
  size_t a = 0;
  size_t b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
  if (a == b) return false;
  std::string s = text.substr(a, b - a);
  if (s.find('.') == std::string::npos && std::count(s.begin(), s.end(), ',') == 1) s[s.find(',')] = '.';
  size_t start = 0;
  if (s[0] == '+') start = 1;
  const auto r = std::from_chars(s.data() + start, s.data() + s.size(), *value);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string FormatNumber(double d) {
  if (std::isnan(d)) return "NaN";
  char buffer[64];
  if (d == std::trunc(d) && std::fabs(d) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.0f", d);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.15g", d);
  }
  std::string s = buffer;
  if (s == "-0") s = "0";
  // Independent of the process locale: "." is the decimal point.
  for (char& c : s) {
    if (c == ',') c = '.';
    if (c == 'e') c = 'E';
  }
  return s;
}

double ToNumber(const Value& v) {
  switch (v.kind) {
    case Value::kEmpty:
      return 0;
    case Value::kBool:
    case Value::kNumber:
      return v.number;
    case Value::kString: {
      double d = 0;
      if (ReadsAsNumber(v.text, &d)) return d;
      Fail("Typen unverträglich");
    }
    case Value::kArray:
      break;
  }
  Fail("Typen unverträglich");
}

int ToInt32(const Value& v) {
  const double d = std::nearbyint(ToNumber(v));
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) Fail("Überlauf");
  return static_cast<int>(d);
}

bool ToBool(const Value& v) {
  if (v.kind == Value::kString) {
    const std::string l = Lower(v.text);
    if (l == "true") return true;
    if (l == "false") return false;
  }
  return ToNumber(v) != 0;
}

Value CheckedString(std::string s) {
  if (s.size() > kMaxString) Fail("Skript abgebrochen: zu viel Speicher");
  return Value::String(std::move(s));
}

Value CopyValue(const Value& v) {
  if (v.kind != Value::kArray) return v;
  Value c = v;
  c.array = std::make_shared<Array>();
  c.array->reserve(v.array->size());
  for (const Value& e : *v.array) c.array->push_back(CopyValue(e));
  return c;
}

Value MakeArray(size_t count) {
  if (count > kMaxArray) Fail("Skript abgebrochen: zu viel Speicher");
  Value v;
  v.kind = Value::kArray;
  v.array = std::make_shared<Array>(count);
  return v;
}

// ---- Lexer ----------------------------------------------------------------

struct Tok {
  enum T { kEnd, kNewline, kNumber, kString, kIdent, kOp } t = kEnd;
  std::string s;    // as written (the operator, the string's value)
  std::string low;  // identifiers in lower case
  double num = 0;
  int line = 0;
  int col = 0;
};

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

std::vector<Tok> Lex(const std::string& src, int firstLine) {
  std::vector<Tok> out;
  int line = firstLine;
  size_t lineStart = 0;
  size_t i = 0;
  auto column = [&](size_t pos) {
    int col = 1;
    for (size_t k = lineStart; k < pos; ++k) {
      if ((static_cast<unsigned char>(src[k]) & 0xC0) != 0x80) ++col;
    }
    return col;
  };
  auto push = [&](Tok::T t, std::string s, size_t pos) {
    Tok k;
    k.t = t;
    k.s = std::move(s);
    k.line = line;
    k.col = column(pos);
    out.push_back(std::move(k));
  };
  // A ":" separates statements like a line end; the one-line If needs to
  // tell them apart.
  auto newline = [&](size_t pos, bool colon = false) {
    if (out.empty() || out.back().t != Tok::kNewline) {
      push(Tok::kNewline, colon ? ":" : "", pos);
    } else if (!colon) {
      out.back().s.clear();
    }
  };
  while (i < src.size()) {
    const char c = src[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      newline(i);
      if (c == '\r' && i + 1 < src.size() && src[i + 1] == '\n') ++i;
      ++i;
      ++line;
      lineStart = i;
      continue;
    }
    if (c == ':') {
      newline(i, true);
      ++i;
      continue;
    }
    if (c == '\'') {
      while (i < src.size() && src[i] != '\r' && src[i] != '\n') ++i;
      continue;
    }
    if (c == '_') {
      // " _" at the end of a line continues the statement on the next line.
      size_t k = i + 1;
      while (k < src.size() && (src[k] == ' ' || src[k] == '\t')) ++k;
      if (k >= src.size() || src[k] == '\r' || src[k] == '\n') {
        if (k < src.size() && src[k] == '\r' && k + 1 < src.size() && src[k + 1] == '\n') ++k;
        i = k + 1;
        ++line;
        lineStart = i;
        continue;
      }
    }
    if (c == '"') {
      std::string s;
      size_t k = i + 1;
      bool closed = false;
      while (k < src.size() && src[k] != '\r' && src[k] != '\n') {
        if (src[k] == '"') {
          if (k + 1 < src.size() && src[k + 1] == '"') {
            s.push_back('"');
            k += 2;
            continue;
          }
          closed = true;
          break;
        }
        s.push_back(src[k++]);
      }
      if (!closed) Fail("Syntaxfehler: '\"' erwartet", line, column(k));
      push(Tok::kString, std::move(s), i);
      i = k + 1;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) != 0 ||
        (c == '.' && i + 1 < src.size() && std::isdigit(static_cast<unsigned char>(src[i + 1])) != 0)) {
      size_t k = i;
      while (k < src.size() && std::isdigit(static_cast<unsigned char>(src[k])) != 0) ++k;
      if (k < src.size() && src[k] == '.') {
        ++k;
        while (k < src.size() && std::isdigit(static_cast<unsigned char>(src[k])) != 0) ++k;
      }
      if (k < src.size() && (src[k] == 'e' || src[k] == 'E')) {
        size_t e = k + 1;
        if (e < src.size() && (src[e] == '+' || src[e] == '-')) ++e;
        if (e < src.size() && std::isdigit(static_cast<unsigned char>(src[e])) != 0) {
          k = e;
          while (k < src.size() && std::isdigit(static_cast<unsigned char>(src[k])) != 0) ++k;
        }
      }
      Tok t;
      t.t = Tok::kNumber;
      t.s = src.substr(i, k - i);
      std::from_chars(t.s.data(), t.s.data() + t.s.size(), t.num);
      t.line = line;
      t.col = column(i);
      out.push_back(t);
      i = k;
      continue;
    }
    if (c == '&' && i + 1 < src.size() && (src[i + 1] == 'h' || src[i + 1] == 'H')) {
      size_t k = i + 2;
      unsigned long long n = 0;
      while (k < src.size() && std::isxdigit(static_cast<unsigned char>(src[k])) != 0) {
        n = n * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(src[k])) != 0
                                               ? src[k] - '0'
                                               : std::tolower(static_cast<unsigned char>(src[k])) - 'a' + 10);
        if (n > 0xFFFFFFFFull) Fail("Überlauf", line, column(i));
        ++k;
      }
      if (k == i + 2) Fail("Syntaxfehler: unerwartetes '&'", line, column(i));
      Tok t;
      t.t = Tok::kNumber;
      t.s = src.substr(i, k - i);
      // Up to four hex digits are an Integer, more a Long: both signed.
      t.num = k - i - 2 <= 4 ? static_cast<double>(static_cast<int16_t>(n)) : static_cast<double>(static_cast<int32_t>(n));
      t.line = line;
      t.col = column(i);
      out.push_back(t);
      i = k;
      continue;
    }
    if (IsIdentStart(c)) {
      size_t k = i;
      while (k < src.size() && IsIdentChar(src[k])) ++k;
      Tok t;
      t.t = Tok::kIdent;
      t.s = src.substr(i, k - i);
      t.low = Lower(t.s);
      t.line = line;
      t.col = column(i);
      if (t.low == "rem") {
        while (k < src.size() && src[k] != '\r' && src[k] != '\n') ++k;
        i = k;
        continue;
      }
      out.push_back(t);
      i = k;
      continue;
    }
    static const char* const twoChar[] = {"<>", "<=", ">="};
    bool two = false;
    for (const char* op : twoChar) {
      if (src.compare(i, 2, op) == 0) {
        push(Tok::kOp, op, i);
        i += 2;
        two = true;
        break;
      }
    }
    if (two) continue;
    if (std::strchr("+-*/\\^&=<>(),.", c) != nullptr) {
      push(Tok::kOp, std::string(1, c), i);
      ++i;
      continue;
    }
    std::string shown;
    KesuAppendUtf8(shown, Decode(src.substr(i, 4)).front());
    Fail("Syntaxfehler: unerwartetes '" + shown + "'", line, column(i));
  }
  newline(i);
  Tok end;
  end.t = Tok::kEnd;
  end.line = line;
  end.col = column(i);
  out.push_back(end);
  return out;
}

const std::unordered_set<std::string>& RefusedWords() {
  static const std::unordered_set<std::string> words = {
      "createobject", "getobject", "set",      "new",       "nothing",    "class",     "with",
      "property",     "on",        "err",      "execute",   "eval",       "executeglobal", "goto",
      "date",         "time",      "now",      "dateadd",   "datediff",   "datepart",  "dateserial",
      "datevalue",    "timeserial", "timevalue", "day",     "month",      "year",      "hour",
      "minute",       "second",    "weekday",  "weekdayname", "monthname", "cdate",    "isdate",
      "formatdatetime", "timer",   "msgbox",   "inputbox",  "rnd",        "randomize"};
  return words;
}

const std::unordered_set<std::string>& Keywords() {
  static const std::unordered_set<std::string> words = {
      "if",   "then",  "else",  "elseif", "end",   "dim",    "redim",  "preserve", "const",   "function",
      "sub",  "call",  "exit",  "for",    "to",    "step",   "next",   "each",     "in",      "do",
      "loop", "while", "until", "wend",   "select", "case",  "option", "explicit", "byval",   "byref",
      "public", "private", "and", "or",   "xor",   "not",    "mod",    "true",     "false",   "empty"};
  return words;
}

}  // namespace

// ---- Syntax tree ---------------------------------------------------------------

struct Node {
  enum K { kNum, kStr, kBool, kEmpty, kName, kUnary, kBinary } k = kNum;
  int line = 0;
  int col = 0;
  double num = 0;
  std::string s;    // text, operator, or the name in lower case
  std::string written;
  NodePtr a;
  NodePtr b;
  std::vector<NodePtr> args;
  bool parens = false;
};

struct Stmt {
  enum K {
    kCall, kAssign, kDim, kReDim, kConst, kIf, kSelect, kFor, kForEach, kDo, kWhile, kExitFor, kExitDo, kExitProc
  } k = kCall;
  int line = 0;
  int col = 0;
  NodePtr target;  // assignment target, call, subject of Select, condition of Do/While
  NodePtr value;
  std::vector<std::string> names;  // Dim/ReDim/Const names (lower case), loop variable
  std::vector<NodePtr> exprs;      // sizes, constant values, If conditions, For from/to/step
  std::vector<std::vector<NodePtr>> caseValues;
  std::vector<Block> blocks;
  bool flag = false;       // ReDim Preserve; Do: condition before the body; Select: has Case Else
  bool until = false;      // Do ... Until
  bool hasCond = false;    // Do with a condition at all
  std::vector<int> dimKinds;  // Dim: 0 a variable, 1 a fixed array, 2 a dynamic array
};

struct Source {
  Block top;
  std::vector<std::shared_ptr<Procedure>> procedures;
  bool explicitVars = false;
};

// ---- Parser ---------------------------------------------------------------

namespace {

class Parser {
 public:
  explicit Parser(std::vector<Tok> toks) : t_(std::move(toks)) {}

  std::shared_ptr<Source> ParseSource() {
    auto src = std::make_shared<Source>();
    source_ = src.get();
    SkipNewlines();
    while (Cur().t != Tok::kEnd) {
      if (IsWord("option")) {
        Next();
        ExpectWord("explicit");
        src->explicitVars = true;
      } else if (IsWord("function") || IsWord("sub") ||
                 ((IsWord("public") || IsWord("private")) && (PeekWord(1, "function") || PeekWord(1, "sub")))) {
        if (IsWord("public") || IsWord("private")) Next();
        ParseProcedure(*src);
      } else {
        src->top.push_back(ParseStatement());
      }
      EndOfStatement();
    }
    for (auto& p : src->procedures) p->explicitVars = src->explicitVars;
    return src;
  }

  NodePtr ParseCallText() {
    SkipNewlines();
    NodePtr e = ParseExpr();
    SkipNewlines();
    if (Cur().t != Tok::kEnd) Unexpected();
    return e;
  }

 private:
  const Tok& Cur() const { return t_[pos_]; }
  const Tok& Peek(size_t n) const { return t_[std::min(pos_ + n, t_.size() - 1)]; }
  void Next() {
    if (pos_ + 1 < t_.size()) ++pos_;
  }
  bool IsWord(const char* w) const { return Cur().t == Tok::kIdent && Cur().low == w; }
  bool PeekWord(size_t n, const char* w) const { return Peek(n).t == Tok::kIdent && Peek(n).low == w; }
  bool IsOp(const char* op) const { return Cur().t == Tok::kOp && Cur().s == op; }
  void SkipNewlines() {
    while (Cur().t == Tok::kNewline) Next();
  }

  [[noreturn]] void Unexpected() const {
    const Tok& k = Cur();
    std::string shown = k.t == Tok::kNewline ? "Zeilenende" : k.t == Tok::kEnd ? "Dateiende" : k.s;
    if (k.t == Tok::kString) shown = "\"" + k.s + "\"";
    Fail("Syntaxfehler: unerwartetes '" + shown + "'", k.line, k.col);
  }
  [[noreturn]] void Expected(const std::string& what) const {
    Fail("Syntaxfehler: '" + what + "' erwartet", Cur().line, Cur().col);
  }
  void ExpectOp(const char* op) {
    if (!IsOp(op)) Expected(op);
    Next();
  }
  void ExpectWord(const char* w) {
    if (!IsWord(w)) {
      std::string shown = w;
      shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
      Expected(shown);
    }
    Next();
  }
  void EndOfStatement() {
    if (Cur().t == Tok::kNewline) {
      SkipNewlines();
      return;
    }
    if (Cur().t == Tok::kEnd) return;
    Unexpected();
  }
  void CheckRefused(const Tok& k) const {
    if (k.t == Tok::kIdent && RefusedWords().count(k.low) != 0) {
      Fail("Nicht unterstützt: '" + k.s + "'", k.line, k.col);
    }
  }
  // A name: an identifier that is no keyword.
  std::string Name(std::string* written = nullptr) {
    CheckRefused(Cur());
    if (Cur().t != Tok::kIdent || Keywords().count(Cur().low) != 0) {
      if (Cur().t == Tok::kIdent) Unexpected();
      Expected("Name");
    }
    if (written != nullptr) *written = Cur().s;
    std::string n = Cur().low;
    Next();
    return n;
  }

  void ParseProcedure(Source& src) {
    auto proc = std::make_shared<Procedure>();
    proc->isFunction = IsWord("function");
    const char* endWord = proc->isFunction ? "function" : "sub";
    proc->line = Cur().line;
    Next();
    const int nameLine = Cur().line;
    const int nameCol = Cur().col;
    Name(&proc->name);
    if (IsOp("(")) {
      Next();
      if (!IsOp(")")) {
        while (true) {
          bool byVal = false;
          if (IsWord("byval")) {
            byVal = true;
            Next();
          } else if (IsWord("byref")) {
            Next();
          }
          proc->params.push_back(Name());
          proc->byVal.push_back(byVal);
          if (IsOp("(")) {  // an array parameter "a()"
            Next();
            ExpectOp(")");
          }
          if (!IsOp(",")) break;
          Next();
        }
      }
      ExpectOp(")");
    }
    EndOfStatement();
    proc->body = ParseBlock();
    ExpectWord("end");
    ExpectWord(endWord);
    const std::string key = Lower(proc->name);
    for (const auto& p : src.procedures) {
      if (Lower(p->name) == key) Fail("Name doppelt definiert: '" + proc->name + "'", nameLine, nameCol);
    }
    src.procedures.push_back(std::move(proc));
  }

  // Statements up to one of the block's closing words.
  Block ParseBlock() {
    Block block;
    SkipNewlines();
    while (Cur().t != Tok::kEnd) {
      if (IsWord("end") || IsWord("else") || IsWord("elseif") || IsWord("case") || IsWord("next") ||
          IsWord("loop") || IsWord("wend")) {
        break;
      }
      if (IsWord("function") || IsWord("sub")) Unexpected();
      block.push_back(ParseStatement());
      EndOfStatement();
    }
    return block;
  }

  StmtPtr NewStmt(Stmt::K k) {
    auto s = std::make_unique<Stmt>();
    s->k = k;
    s->line = Cur().line;
    s->col = Cur().col;
    return s;
  }

  StmtPtr ParseStatement() {
    Nest nest(*this);
    CheckRefused(Cur());
    if (Cur().t != Tok::kIdent) Unexpected();
    if ((IsWord("public") || IsWord("private")) && !PeekWord(1, "const")) return ParseDim();
    if (IsWord("public") || IsWord("private")) Next();
    if (IsWord("dim")) return ParseDim();
    if (IsWord("redim")) return ParseReDim();
    if (IsWord("const")) return ParseConst();
    if (IsWord("if")) return ParseIf();
    if (IsWord("select")) return ParseSelect();
    if (IsWord("for")) return ParseFor();
    if (IsWord("do")) return ParseDo();
    if (IsWord("while")) return ParseWhile();
    if (IsWord("exit")) {
      auto s = NewStmt(Stmt::kExitProc);
      Next();
      if (IsWord("for")) {
        s->k = Stmt::kExitFor;
      } else if (IsWord("do")) {
        s->k = Stmt::kExitDo;
      } else if (!IsWord("function") && !IsWord("sub")) {
        Expected("For");
      }
      Next();
      return s;
    }
    if (IsWord("option")) {
      Next();
      ExpectWord("explicit");
      source_->explicitVars = true;
      auto s = NewStmt(Stmt::kDim);  // nothing to run
      return s;
    }
    auto s = NewStmt(Stmt::kCall);
    if (IsWord("call")) Next();
    NodePtr target = ParseName();
    if (IsOp("=")) {
      Next();
      s->k = Stmt::kAssign;
      s->target = std::move(target);
      s->value = ParseExpr();
      return s;
    }
    // "f x, y": the arguments without parentheses.
    if (Cur().t != Tok::kNewline && Cur().t != Tok::kEnd && !IsWord("else")) {
      if (target->parens && target->args.size() == 1 && IsOp(",")) {
        // "f (a), b": the first argument was read as the parenthesised one.
      } else if (target->parens) {
        Unexpected();
      }
      if (!target->parens) {
        target->args.push_back(ParseExpr());
      }
      while (IsOp(",")) {
        Next();
        target->args.push_back(ParseExpr());
      }
      target->parens = true;
    }
    s->target = std::move(target);
    return s;
  }

  StmtPtr ParseDim() {
    auto s = NewStmt(Stmt::kDim);
    Next();
    while (true) {
      const Tok at = Cur();
      s->names.push_back(Name());
      if (IsOp("(")) {
        Next();
        if (IsOp(")")) {
          s->exprs.push_back(nullptr);
          s->dimKinds.push_back(2);
        } else {
          s->exprs.push_back(ParseExpr());
          s->dimKinds.push_back(1);
          if (IsOp(",")) Fail("Nicht unterstützt: '" + at.s + "(,)'", at.line, at.col);
        }
        ExpectOp(")");
      } else {
        s->exprs.push_back(nullptr);
        s->dimKinds.push_back(0);
      }
      if (!IsOp(",")) break;
      Next();
    }
    return s;
  }

  StmtPtr ParseReDim() {
    auto s = NewStmt(Stmt::kReDim);
    Next();
    if (IsWord("preserve")) {
      s->flag = true;
      Next();
    }
    while (true) {
      const Tok at = Cur();
      s->names.push_back(Name());
      ExpectOp("(");
      s->exprs.push_back(ParseExpr());
      if (IsOp(",")) Fail("Nicht unterstützt: '" + at.s + "(,)'", at.line, at.col);
      ExpectOp(")");
      if (!IsOp(",")) break;
      Next();
    }
    return s;
  }

  StmtPtr ParseConst() {
    auto s = NewStmt(Stmt::kConst);
    Next();
    while (true) {
      s->names.push_back(Name());
      ExpectOp("=");
      s->exprs.push_back(ParseExpr());
      if (!IsOp(",")) break;
      Next();
    }
    return s;
  }

  StmtPtr ParseIf() {
    auto s = NewStmt(Stmt::kIf);
    Next();
    s->exprs.push_back(ParseExpr());
    ExpectWord("then");
    if (Cur().t != Tok::kNewline) {
      // One-line form: statements up to the line end, optionally "Else".
      auto line = [&]() {
        Block block;
        block.push_back(ParseStatement());
        while (Cur().t == Tok::kNewline && Cur().s == ":" && Peek(1).t != Tok::kNewline && Peek(1).t != Tok::kEnd &&
               !PeekWord(1, "else")) {
          Next();
          block.push_back(ParseStatement());
        }
        if (Cur().t == Tok::kNewline && Cur().s == ":" && PeekWord(1, "else")) Next();
        return block;
      };
      s->blocks.push_back(line());
      if (IsWord("else")) {
        Next();
        s->blocks.push_back(line());
      }
      if (IsWord("end") && PeekWord(1, "if")) {
        Next();
        Next();
      }
      return s;
    }
    s->blocks.push_back(ParseBlock());
    while (IsWord("elseif")) {
      Next();
      s->exprs.push_back(ParseExpr());
      ExpectWord("then");
      s->blocks.push_back(ParseBlock());
    }
    if (IsWord("else")) {
      Next();
      s->blocks.push_back(ParseBlock());
    }
    ExpectWord("end");
    ExpectWord("if");
    return s;
  }

  StmtPtr ParseSelect() {
    auto s = NewStmt(Stmt::kSelect);
    Next();
    ExpectWord("case");
    s->target = ParseExpr();
    SkipNewlines();
    while (IsWord("case")) {
      Next();
      if (IsWord("else")) {
        Next();
        s->flag = true;
        s->blocks.push_back(ParseBlock());
        break;
      }
      std::vector<NodePtr> values;
      values.push_back(ParseExpr());
      while (IsOp(",")) {
        Next();
        values.push_back(ParseExpr());
      }
      s->caseValues.push_back(std::move(values));
      s->blocks.push_back(ParseBlock());
    }
    ExpectWord("end");
    ExpectWord("select");
    return s;
  }

  StmtPtr ParseFor() {
    auto s = NewStmt(Stmt::kFor);
    Next();
    if (IsWord("each")) {
      Next();
      s->k = Stmt::kForEach;
      s->names.push_back(Name());
      ExpectWord("in");
      s->exprs.push_back(ParseExpr());
    } else {
      s->names.push_back(Name());
      ExpectOp("=");
      s->exprs.push_back(ParseExpr());
      ExpectWord("to");
      s->exprs.push_back(ParseExpr());
      if (IsWord("step")) {
        Next();
        s->exprs.push_back(ParseExpr());
      }
    }
    s->blocks.push_back(ParseBlock());
    ExpectWord("next");
    if (Cur().t == Tok::kIdent && Cur().low == s->names[0]) Next();
    return s;
  }

  StmtPtr ParseDo() {
    auto s = NewStmt(Stmt::kDo);
    Next();
    if (IsWord("while") || IsWord("until")) {
      s->hasCond = true;
      s->flag = true;
      s->until = IsWord("until");
      Next();
      s->target = ParseExpr();
    }
    s->blocks.push_back(ParseBlock());
    ExpectWord("loop");
    if (!s->hasCond && (IsWord("while") || IsWord("until"))) {
      s->hasCond = true;
      s->until = IsWord("until");
      Next();
      s->target = ParseExpr();
    }
    return s;
  }

  StmtPtr ParseWhile() {
    auto s = NewStmt(Stmt::kWhile);
    Next();
    s->target = ParseExpr();
    s->blocks.push_back(ParseBlock());
    ExpectWord("wend");
    return s;
  }

  // ---- Expressions: Xor < Or < And < Not < comparisons < & < + - < Mod < \ < * / < unary - < ^
  NodePtr Binary(const char* op, NodePtr a, NodePtr b, const Tok& at) {
    auto n = std::make_unique<Node>();
    n->k = Node::kBinary;
    n->s = op;
    n->line = at.line;
    n->col = at.col;
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
  }

  // Nesting of expressions and blocks is bounded, so that no input can
  // exhaust the stack of the parser or of the run.
  struct Nest {
    Parser& p;
    explicit Nest(Parser& parser) : p(parser) {
      if (++p.nesting_ > 200) Fail("Skript abgebrochen: zu tiefe Verschachtelung", p.Cur().line, p.Cur().col);
    }
    ~Nest() { --p.nesting_; }
  };

  NodePtr ParseExpr() {
    Nest nest(*this);
    return ParseXor();
  }
  NodePtr ParseXor() {
    NodePtr a = ParseOr();
    while (IsWord("xor")) {
      const Tok at = Cur();
      Next();
      a = Binary("xor", std::move(a), ParseOr(), at);
    }
    return a;
  }
  NodePtr ParseOr() {
    NodePtr a = ParseAnd();
    while (IsWord("or")) {
      const Tok at = Cur();
      Next();
      a = Binary("or", std::move(a), ParseAnd(), at);
    }
    return a;
  }
  NodePtr ParseAnd() {
    NodePtr a = ParseNot();
    while (IsWord("and")) {
      const Tok at = Cur();
      Next();
      a = Binary("and", std::move(a), ParseNot(), at);
    }
    return a;
  }
  NodePtr ParseNot() {
    Nest nest(*this);
    if (IsWord("not")) {
      const Tok at = Cur();
      Next();
      auto n = std::make_unique<Node>();
      n->k = Node::kUnary;
      n->s = "not";
      n->line = at.line;
      n->col = at.col;
      n->a = ParseNot();
      return n;
    }
    return ParseCompare();
  }
  NodePtr ParseCompare() {
    NodePtr a = ParseConcat();
    while (IsOp("=") || IsOp("<>") || IsOp("<") || IsOp(">") || IsOp("<=") || IsOp(">=")) {
      const Tok at = Cur();
      Next();
      a = Binary(at.s.c_str(), std::move(a), ParseConcat(), at);
    }
    return a;
  }
  NodePtr ParseConcat() {
    NodePtr a = ParseAdd();
    while (IsOp("&")) {
      const Tok at = Cur();
      Next();
      a = Binary("&", std::move(a), ParseAdd(), at);
    }
    return a;
  }
  NodePtr ParseAdd() {
    NodePtr a = ParseMod();
    while (IsOp("+") || IsOp("-")) {
      const Tok at = Cur();
      Next();
      a = Binary(at.s.c_str(), std::move(a), ParseMod(), at);
    }
    return a;
  }
  NodePtr ParseMod() {
    NodePtr a = ParseIntDiv();
    while (IsWord("mod")) {
      const Tok at = Cur();
      Next();
      a = Binary("mod", std::move(a), ParseIntDiv(), at);
    }
    return a;
  }
  NodePtr ParseIntDiv() {
    NodePtr a = ParseMul();
    while (IsOp("\\")) {
      const Tok at = Cur();
      Next();
      a = Binary("\\", std::move(a), ParseMul(), at);
    }
    return a;
  }
  NodePtr ParseMul() {
    NodePtr a = ParseUnary();
    while (IsOp("*") || IsOp("/")) {
      const Tok at = Cur();
      Next();
      a = Binary(at.s.c_str(), std::move(a), ParseUnary(), at);
    }
    return a;
  }
  NodePtr ParseUnary() {
    Nest nest(*this);
    if (IsOp("-") || IsOp("+")) {
      const Tok at = Cur();
      Next();
      NodePtr operand = ParseUnary();
      if (at.s == "+") return operand;
      auto n = std::make_unique<Node>();
      n->k = Node::kUnary;
      n->s = "-";
      n->line = at.line;
      n->col = at.col;
      n->a = std::move(operand);
      return n;
    }
    return ParsePower();
  }
  NodePtr ParsePower() {
    NodePtr a = ParsePrimary();
    while (IsOp("^")) {
      const Tok at = Cur();
      Next();
      // The exponent may carry its own sign: 2 ^ -1.
      NodePtr b;
      if (IsOp("-")) {
        const Tok minus = Cur();
        Next();
        b = std::make_unique<Node>();
        b->k = Node::kUnary;
        b->s = "-";
        b->line = minus.line;
        b->col = minus.col;
        b->a = ParsePrimary();
      } else {
        b = ParsePrimary();
      }
      a = Binary("^", std::move(a), std::move(b), at);
    }
    return a;
  }
  NodePtr ParsePrimary() {
    const Tok at = Cur();
    auto n = std::make_unique<Node>();
    n->line = at.line;
    n->col = at.col;
    if (at.t == Tok::kNumber) {
      n->k = Node::kNum;
      n->num = at.num;
      Next();
      return n;
    }
    if (at.t == Tok::kString) {
      n->k = Node::kStr;
      n->s = at.s;
      Next();
      return n;
    }
    if (IsOp("(")) {
      Next();
      NodePtr e = ParseExpr();
      ExpectOp(")");
      return e;
    }
    if (IsWord("true") || IsWord("false")) {
      n->k = Node::kBool;
      n->num = IsWord("true") ? -1 : 0;
      Next();
      return n;
    }
    if (IsWord("empty")) {
      n->k = Node::kEmpty;
      Next();
      return n;
    }
    if (at.t == Tok::kIdent) return ParseName();
    Unexpected();
  }
  NodePtr ParseName() {
    auto n = std::make_unique<Node>();
    n->k = Node::kName;
    n->line = Cur().line;
    n->col = Cur().col;
    n->s = Name(&n->written);
    if (IsOp("(")) {
      Next();
      n->parens = true;
      if (!IsOp(")")) {
        n->args.push_back(ParseExpr());
        while (IsOp(",")) {
          Next();
          n->args.push_back(ParseExpr());
        }
      }
      ExpectOp(")");
    }
    return n;
  }

  std::vector<Tok> t_;
  size_t pos_ = 0;
  int nesting_ = 0;
  Source* source_ = nullptr;
};

}  // namespace

// ---- Runner ---------------------------------------------------------------

struct Runner {
  enum Flow { kNormal, kExitFor, kExitDo, kExitProc };

  struct Frame {
    std::unordered_map<std::string, Value> locals;
    std::unordered_map<std::string, Value*> refs;
    const Procedure* proc = nullptr;
    bool explicitVars = false;
  };

  Interpreter& in;
  long long steps = 0;
  int depth = 0;
  std::vector<Frame*> frames;

  explicit Runner(Interpreter& interpreter) : in(interpreter) {}

  Frame& Top() { return *frames.back(); }

  Value* Find(const std::string& name) {
    Frame& f = Top();
    if (f.proc != nullptr) {
      if (auto r = f.refs.find(name); r != f.refs.end()) return r->second;
      if (auto l = f.locals.find(name); l != f.locals.end()) return &l->second;
    }
    if (auto g = in.globals_.find(name); g != in.globals_.end()) return &g->second;
    return nullptr;
  }

  Value& Declare(const std::string& name) {
    Frame& f = Top();
    if (f.proc != nullptr) return f.locals[name];
    return in.globals_[name];
  }

  Value& Slot(const Node& n) {
    if (Value* v = Find(n.s)) {
      if (in.constants_.count(n.s) != 0 && Top().locals.count(n.s) == 0) {
        Fail("Syntaxfehler: unerwartetes '" + n.written + "'", n.line, n.col);
      }
      return *v;
    }
    if (Top().explicitVars) Fail("Variable nicht definiert: '" + n.written + "'", n.line, n.col);
    return Declare(n.s);
  }

  void Step() {
    if (++steps > in.stepLimit) Fail("Skript abgebrochen: zu viele Schritte");
  }

  // ---- Statements
  Flow Run(const Block& block) {
    for (const StmtPtr& s : block) {
      const Flow f = Exec(*s);
      if (f != kNormal) return f;
    }
    return kNormal;
  }

  Flow Exec(const Stmt& s) {
    try {
      return ExecInner(s);
    } catch (ScriptError& e) {
      if (e.line < 0) {
        e.line = s.line;
        e.column = s.col;
      }
      throw;
    }
  }

  size_t ArraySize(const NodePtr& sizeExpr) {
    const int upper = ToInt32(Eval(*sizeExpr));
    if (upper < -1) Fail("Index außerhalb des gültigen Bereichs");
    return static_cast<size_t>(upper + 1);
  }

  Flow ExecInner(const Stmt& s) {
    Step();
    switch (s.k) {
      case Stmt::kCall:
        if (s.target) CallName(*s.target, true);
        return kNormal;
      case Stmt::kAssign:
        Assign(*s.target, CopyValue(Eval(*s.value)));
        return kNormal;
      case Stmt::kDim:
        for (size_t i = 0; i < s.names.size(); ++i) {
          if (i >= s.dimKinds.size()) break;  // "Option Explicit" inside a block
          Value& v = Declare(s.names[i]);
          if (s.dimKinds[i] == 1) {
            v = MakeArray(ArraySize(s.exprs[i]));
          } else if (s.dimKinds[i] == 2 && v.kind != Value::kArray) {
            v = MakeArray(0);
          }
        }
        return kNormal;
      case Stmt::kReDim:
        for (size_t i = 0; i < s.names.size(); ++i) {
          const size_t size = ArraySize(s.exprs[i]);
          Value* existing = Find(s.names[i]);
          Value& v = existing != nullptr ? *existing : Declare(s.names[i]);
          Value fresh = MakeArray(size);
          if (s.flag && v.kind == Value::kArray) {
            for (size_t k = 0; k < size && k < v.array->size(); ++k) (*fresh.array)[k] = (*v.array)[k];
          }
          v = fresh;
        }
        return kNormal;
      case Stmt::kConst:
        for (size_t i = 0; i < s.names.size(); ++i) {
          Declare(s.names[i]) = Eval(*s.exprs[i]);
          if (Top().proc == nullptr) in.constants_[s.names[i]] = true;
        }
        return kNormal;
      case Stmt::kIf:
        for (size_t i = 0; i < s.exprs.size(); ++i) {
          if (ToBool(Eval(*s.exprs[i]))) return Run(s.blocks[i]);
        }
        if (s.blocks.size() > s.exprs.size()) return Run(s.blocks.back());
        return kNormal;
      case Stmt::kSelect: {
        const Value subject = Eval(*s.target);
        for (size_t i = 0; i < s.caseValues.size(); ++i) {
          for (const NodePtr& v : s.caseValues[i]) {
            if (Compare(subject, Eval(*v)) == 0) return Run(s.blocks[i]);
          }
        }
        if (s.flag) return Run(s.blocks.back());
        return kNormal;
      }
      case Stmt::kFor: {
        Node var;
        var.k = Node::kName;
        var.s = s.names[0];
        var.written = s.names[0];
        var.line = s.line;
        var.col = s.col;
        const double from = ToNumber(Eval(*s.exprs[0]));
        const double to = ToNumber(Eval(*s.exprs[1]));
        const double step = s.exprs.size() > 2 ? ToNumber(Eval(*s.exprs[2])) : 1.0;
        Slot(var) = Value::Number(from);
        while (true) {
          const double i = ToNumber(Slot(var));
          if (step >= 0 ? i > to : i < to) break;
          const Flow f = Run(s.blocks[0]);
          if (f == kExitFor) break;
          if (f == kExitProc) return f;
          Step();
          Slot(var) = Value::Number(ToNumber(Slot(var)) + step);
        }
        return kNormal;
      }
      case Stmt::kForEach: {
        const Value list = Eval(*s.exprs[0]);
        if (list.kind != Value::kArray) Fail("Typen unverträglich");
        Node var;
        var.k = Node::kName;
        var.s = s.names[0];
        var.written = s.names[0];
        var.line = s.line;
        var.col = s.col;
        const Array items = *list.array;
        for (const Value& item : items) {
          Slot(var) = CopyValue(item);
          const Flow f = Run(s.blocks[0]);
          if (f == kExitFor) break;
          if (f == kExitProc) return f;
          Step();
        }
        return kNormal;
      }
      case Stmt::kDo:
        while (true) {
          if (s.hasCond && s.flag && ToBool(Eval(*s.target)) == s.until) break;
          const Flow f = Run(s.blocks[0]);
          if (f == kExitDo) break;
          if (f == kExitProc) return f;
          if (s.hasCond && !s.flag && ToBool(Eval(*s.target)) == s.until) break;
          Step();
        }
        return kNormal;
      case Stmt::kWhile:
        while (ToBool(Eval(*s.target))) {
          const Flow f = Run(s.blocks[0]);
          if (f == kExitProc || f == kExitFor || f == kExitDo) return f;
          Step();
        }
        return kNormal;
      case Stmt::kExitFor:
        return kExitFor;
      case Stmt::kExitDo:
        return kExitDo;
      case Stmt::kExitProc:
        return kExitProc;
    }
    return kNormal;
  }

  void Assign(const Node& target, Value value) {
    if (target.k != Node::kName) Fail("Typen unverträglich", target.line, target.col);
    // The function's result, by assignment to its name.
    if (Top().proc != nullptr && Lower(Top().proc->name) == target.s && !target.parens) {
      Top().locals["\x01result"] = std::move(value);
      return;
    }
    if (in.constants_.count(target.s) != 0 && Top().locals.count(target.s) == 0) {
      Fail("Syntaxfehler: unerwartetes '" + target.written + "'", target.line, target.col);
    }
    Value& slot = Slot(target);
    if (target.parens) {
      if (slot.kind != Value::kArray) Fail("Typen unverträglich", target.line, target.col);
      if (target.args.size() != 1) Fail("Index außerhalb des gültigen Bereichs", target.line, target.col);
      (*slot.array)[Index(slot, *target.args[0])] = std::move(value);
      return;
    }
    slot = std::move(value);
  }

  size_t Index(const Value& array, const Node& indexExpr) {
    const int i = ToInt32(Eval(indexExpr));
    if (i < 0 || static_cast<size_t>(i) >= array.array->size()) {
      Fail("Index außerhalb des gültigen Bereichs", indexExpr.line, indexExpr.col);
    }
    return static_cast<size_t>(i);
  }

  // ---- Expressions
  Value Eval(const Node& n) {
    switch (n.k) {
      case Node::kNum:
        return Value::Number(n.num);
      case Node::kStr:
        return Value::String(n.s);
      case Node::kBool:
        return Value::Bool(n.num != 0);
      case Node::kEmpty:
        return Value();
      case Node::kName:
        return CallName(n, false);
      case Node::kUnary: {
        const Value a = Eval(*n.a);
        if (n.s == "-") return Value::Number(-ToNumber(a));
        if (a.kind == Value::kBool) return Value::Bool(a.number == 0);
        return Value::Number(~ToInt32(a));
      }
      case Node::kBinary:
        try {
          return BinaryOp(n);
        } catch (ScriptError& e) {
          if (e.line < 0) {
            e.line = n.line;
            e.column = n.col;
          }
          throw;
        }
    }
    return Value();
  }

  static int CompareText(const std::string& a, const std::string& b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }

  int Compare(const Value& a, const Value& b) {
    if (a.kind == Value::kArray || b.kind == Value::kArray) Fail("Typen unverträglich");
    if (a.kind == Value::kString && b.kind == Value::kString) return CompareText(a.text, b.text);
    if (a.kind == Value::kString || b.kind == Value::kString) {
      const Value& s = a.kind == Value::kString ? a : b;
      const Value& o = a.kind == Value::kString ? b : a;
      double d = 0;
      if (o.kind == Value::kEmpty) return CompareText(a.kind == Value::kString ? a.text : "", b.kind == Value::kString ? b.text : "");
      if (!ReadsAsNumber(s.text, &d)) return CompareText(ToText(a), ToText(b));
    }
    const double x = ToNumber(a);
    const double y = ToNumber(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }

  Value BinaryOp(const Node& n) {
    const std::string& op = n.s;
    const Value a = Eval(*n.a);
    const Value b = Eval(*n.b);
    if (op == "+") {
      if (a.kind == Value::kString && b.kind == Value::kString) return CheckedString(a.text + b.text);
      return Value::Number(ToNumber(a) + ToNumber(b));
    }
    if (op == "-") return Value::Number(ToNumber(a) - ToNumber(b));
    if (op == "*") return Value::Number(ToNumber(a) * ToNumber(b));
    if (op == "/") {
      const double d = ToNumber(b);
      const double x = ToNumber(a);
      if (d == 0) Fail("Division durch Null");
      return Value::Number(x / d);
    }
    if (op == "^") return Value::Number(std::pow(ToNumber(a), ToNumber(b)));
    if (op == "\\" || op == "mod") {
      const int x = ToInt32(a);
      const int y = ToInt32(b);
      if (y == 0) Fail("Division durch Null");
      if (x == INT32_MIN && y == -1) Fail("Überlauf");
      return Value::Number(op == "\\" ? x / y : x % y);
    }
    if (op == "&") return CheckedString(ToText(a) + ToText(b));
    if (op == "and" || op == "or" || op == "xor") {
      const bool bools = a.kind == Value::kBool && b.kind == Value::kBool;
      const int x = ToInt32(a);
      const int y = ToInt32(b);
      const int r = op == "and" ? (x & y) : op == "or" ? (x | y) : (x ^ y);
      return bools ? Value::Bool(r != 0) : Value::Number(r);
    }
    const int c = Compare(a, b);
    if (op == "=") return Value::Bool(c == 0);
    if (op == "<>") return Value::Bool(c != 0);
    if (op == "<") return Value::Bool(c < 0);
    if (op == ">") return Value::Bool(c > 0);
    if (op == "<=") return Value::Bool(c <= 0);
    return Value::Bool(c >= 0);
  }

  Value CallName(const Node& n, bool statement) {
    try {
      return CallNameInner(n, statement);
    } catch (ScriptError& e) {
      if (e.line < 0) {
        e.line = n.line;
        e.column = n.col;
      }
      throw;
    }
  }

  Value CallNameInner(const Node& n, bool statement) {
    Value* var = Find(n.s);
    const bool isResult = Top().proc != nullptr && Lower(Top().proc->name) == n.s && !n.parens && !statement;
    if (isResult) {
      auto r = Top().locals.find("\x01result");
      return r != Top().locals.end() ? r->second : Value();
    }
    if (var != nullptr && n.parens && var->kind == Value::kArray) {
      if (n.args.size() != 1) Fail("Index außerhalb des gültigen Bereichs");
      return (*var->array)[Index(*var, *n.args[0])];
    }
    if (var != nullptr && !n.parens) return *var;
    if (auto p = in.procedures_.find(n.s); p != in.procedures_.end()) return CallProcedure(*p->second, n);
    if (n.parens || statement) {
      if (var != nullptr) Fail("Typen unverträglich");
      return Builtin(n);
    }
    if (Top().explicitVars) Fail("Variable nicht definiert: '" + n.written + "'");
    return Value();
  }

  Value CallProcedure(const Procedure& proc, const Node& call) {
    if (call.args.size() != proc.params.size()) Fail("Falsche Anzahl an Argumenten für '" + call.written + "'");
    if (depth >= in.depthLimit) Fail("Skript abgebrochen: zu tiefe Verschachtelung");
    Frame frame;
    frame.proc = &proc;
    frame.explicitVars = proc.explicitVars;
    for (size_t i = 0; i < proc.params.size(); ++i) {
      const Node& arg = *call.args[i];
      Value* ref = nullptr;
      if (!proc.byVal[i] && arg.k == Node::kName && !arg.parens && in.procedures_.count(arg.s) == 0) {
        ref = Find(arg.s);
        if (ref == nullptr && !Top().explicitVars) ref = &Declare(arg.s);
      }
      if (ref != nullptr) {
        frame.refs[proc.params[i]] = ref;
      } else {
        frame.locals[proc.params[i]] = CopyValue(Eval(arg));
      }
    }
    frames.push_back(&frame);
    ++depth;
    struct Pop {
      Runner& r;
      ~Pop() {
        r.frames.pop_back();
        --r.depth;
      }
    } pop{*this};
    Run(proc.body);
    if (!proc.isFunction) return Value();
    auto r = frame.locals.find("\x01result");
    return r != frame.locals.end() ? r->second : Value();
  }

  // ---- Built-in functions
  Value Builtin(const Node& n) {
    const std::string& f = n.s;
    std::vector<Value> a;
    a.reserve(n.args.size());
    for (const NodePtr& arg : n.args) a.push_back(Eval(*arg));
    auto count = [&](size_t lo, size_t hi) {
      if (a.size() < lo || a.size() > hi) Fail("Falsche Anzahl an Argumenten für '" + n.written + "'");
    };
    auto num = [&](size_t i) { return ToNumber(a[i]); };
    auto text = [&](size_t i) { return ToText(a[i]); };
    auto math = [&](double r) {
      if (!std::isfinite(r)) Fail("Überlauf");
      return Value::Number(r);
    };
    if (f == "abs") return count(1, 1), Value::Number(std::fabs(num(0)));
    if (f == "sgn") return count(1, 1), Value::Number(num(0) > 0 ? 1 : num(0) < 0 ? -1 : 0);
    if (f == "sqr") return count(1, 1), math(std::sqrt(num(0)));
    if (f == "int") return count(1, 1), Value::Number(std::floor(num(0)));
    if (f == "fix") return count(1, 1), Value::Number(std::trunc(num(0)));
    if (f == "round") {
      count(1, 2);
      const int digits = a.size() > 1 ? ToInt32(a[1]) : 0;
      if (digits < 0 || digits > 15) Fail("Index außerhalb des gültigen Bereichs");
      const double scale = std::pow(10.0, digits);
      return Value::Number(std::nearbyint(num(0) * scale) / scale);
    }
    if (f == "exp") return count(1, 1), math(std::exp(num(0)));
    if (f == "log") return count(1, 1), math(num(0) > 0 ? std::log(num(0)) : NAN);
    if (f == "sin") return count(1, 1), Value::Number(std::sin(num(0)));
    if (f == "cos") return count(1, 1), Value::Number(std::cos(num(0)));
    if (f == "tan") return count(1, 1), Value::Number(std::tan(num(0)));
    if (f == "atn") return count(1, 1), Value::Number(std::atan(num(0)));
    if (f == "cint" || f == "clng") return count(1, 1), Value::Number(ToInt32(a[0]));
    if (f == "cdbl") return count(1, 1), Value::Number(num(0));
    if (f == "cstr") return count(1, 1), Value::String(text(0));
    if (f == "cbool") return count(1, 1), Value::Bool(ToBool(a[0]));
    if (f == "isnumeric") {
      count(1, 1);
      double d = 0;
      return Value::Bool(a[0].kind == Value::kNumber || a[0].kind == Value::kBool || a[0].kind == Value::kEmpty ||
                         (a[0].kind == Value::kString && ReadsAsNumber(a[0].text, &d)));
    }
    if (f == "isempty") return count(1, 1), Value::Bool(a[0].kind == Value::kEmpty);
    if (f == "isarray") return count(1, 1), Value::Bool(a[0].kind == Value::kArray);
    if (f == "len") return count(1, 1), Value::Number(static_cast<double>(Decode(text(0)).size()));
    if (f == "left" || f == "right") {
      count(2, 2);
      const std::u32string s = Decode(text(0));
      const int k = ToInt32(a[1]);
      if (k < 0) Fail("Index außerhalb des gültigen Bereichs");
      const size_t m = std::min(s.size(), static_cast<size_t>(k));
      return Value::String(Encode(f == "left" ? s.substr(0, m) : s.substr(s.size() - m)));
    }
    if (f == "mid") {
      count(2, 3);
      const std::u32string s = Decode(text(0));
      const int start = ToInt32(a[1]);
      const int len = a.size() > 2 ? ToInt32(a[2]) : static_cast<int>(s.size());
      if (start < 1 || len < 0) Fail("Index außerhalb des gültigen Bereichs");
      if (static_cast<size_t>(start) > s.size()) return Value::String("");
      return Value::String(Encode(s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(len))));
    }
    if (f == "instr") {
      count(2, 3);
      size_t first = 0;
      size_t k = 0;
      if (a.size() == 3) {
        const int start = ToInt32(a[0]);
        if (start < 1) Fail("Index außerhalb des gültigen Bereichs");
        first = static_cast<size_t>(start - 1);
        k = 1;
      }
      const std::u32string s = Decode(text(k));
      const std::u32string t = Decode(text(k + 1));
      if (first > s.size()) return Value::Number(0);
      const size_t p = s.find(t, first);
      return Value::Number(p == std::u32string::npos ? 0 : static_cast<double>(p + 1));
    }
    if (f == "instrrev") {
      count(2, 3);
      const std::u32string s = Decode(text(0));
      const std::u32string t = Decode(text(1));
      size_t from = std::u32string::npos;
      if (a.size() == 3 && ToInt32(a[2]) != -1) {
        const int start = ToInt32(a[2]);
        if (start < 1) Fail("Index außerhalb des gültigen Bereichs");
        if (static_cast<size_t>(start) < t.size()) return Value::Number(0);
        from = static_cast<size_t>(start) - t.size();
      }
      const size_t p = s.rfind(t, from);
      return Value::Number(p == std::u32string::npos ? 0 : static_cast<double>(p + 1));
    }
    if (f == "replace") {
      count(3, 3);
      std::string s = text(0);
      const std::string from = text(1);
      const std::string to = text(2);
      if (from.empty()) return Value::String(s);
      std::string out;
      size_t p = 0;
      size_t q;
      while ((q = s.find(from, p)) != std::string::npos) {
        out.append(s, p, q - p);
        out += to;
        if (out.size() > kMaxString) Fail("Skript abgebrochen: zu viel Speicher");
        p = q + from.size();
      }
      out.append(s, p);
      return CheckedString(std::move(out));
    }
    if (f == "ucase" || f == "lcase") {
      count(1, 1);
      std::u32string s = Decode(text(0));
      for (char32_t& c : s) c = f == "ucase" ? UpperCp(c) : LowerCp(c);
      return Value::String(Encode(s));
    }
    if (f == "trim" || f == "ltrim" || f == "rtrim") {
      count(1, 1);
      std::string s = text(0);
      if (f != "rtrim") s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
      if (f != "ltrim") s.erase(s.find_last_not_of(' ') == std::string::npos ? 0 : s.find_last_not_of(' ') + 1);
      return Value::String(s);
    }
    if (f == "space" || f == "string") {
      count(f == "space" ? 1 : 2, f == "space" ? 1 : 2);
      const int k = ToInt32(a[0]);
      if (k < 0) Fail("Index außerhalb des gültigen Bereichs");
      if (static_cast<size_t>(k) > kMaxString) Fail("Skript abgebrochen: zu viel Speicher");
      std::string unit = " ";
      if (f == "string") {
        if (a[1].kind == Value::kString) {
          const std::u32string s = Decode(a[1].text);
          if (s.empty()) Fail("Index außerhalb des gültigen Bereichs");
          unit = Encode(s.substr(0, 1));
        } else {
          unit.clear();
          KesuAppendUtf8(unit, static_cast<char32_t>(ToInt32(a[1]) & 0xFF));
        }
      }
      std::string out;
      for (int i = 0; i < k; ++i) out += unit;
      return CheckedString(std::move(out));
    }
    if (f == "strcomp") {
      count(2, 3);
      std::string x = text(0);
      std::string y = text(1);
      if (a.size() == 3 && ToInt32(a[2]) == 1) {
        x = Lower(x);
        y = Lower(y);
      }
      return Value::Number(CompareText(x, y));
    }
    if (f == "strreverse") {
      count(1, 1);
      std::u32string s = Decode(text(0));
      std::reverse(s.begin(), s.end());
      return Value::String(Encode(s));
    }
    if (f == "split") {
      count(1, 2);
      const std::string s = text(0);
      const std::string d = a.size() > 1 ? text(1) : " ";
      Value out = MakeArray(0);
      if (s.empty()) return out;
      size_t p = 0;
      while (true) {
        const size_t q = d.empty() ? std::string::npos : s.find(d, p);
        if (out.array->size() >= kMaxArray) Fail("Skript abgebrochen: zu viel Speicher");
        out.array->push_back(Value::String(s.substr(p, q == std::string::npos ? std::string::npos : q - p)));
        if (q == std::string::npos) break;
        p = q + d.size();
      }
      return out;
    }
    if (f == "join") {
      count(1, 2);
      if (a[0].kind != Value::kArray) Fail("Typen unverträglich");
      const std::string d = a.size() > 1 ? text(1) : " ";
      std::string out;
      for (size_t i = 0; i < a[0].array->size(); ++i) {
        if (i > 0) out += d;
        out += ToText((*a[0].array)[i]);
        if (out.size() > kMaxString) Fail("Skript abgebrochen: zu viel Speicher");
      }
      return Value::String(out);
    }
    if (f == "chr") {
      count(1, 1);
      const int code = ToInt32(a[0]);
      if (code < 0 || code > 0x10FFFF) Fail("Index außerhalb des gültigen Bereichs");
      std::string out;
      KesuAppendUtf8(out, static_cast<char32_t>(code));
      return Value::String(out);
    }
    if (f == "asc") {
      count(1, 1);
      const std::u32string s = Decode(text(0));
      if (s.empty()) Fail("Index außerhalb des gültigen Bereichs");
      return Value::Number(static_cast<double>(s[0]));
    }
    if (f == "array") {
      Value out = MakeArray(a.size());
      for (size_t i = 0; i < a.size(); ++i) (*out.array)[i] = CopyValue(a[i]);
      return out;
    }
    if (f == "ubound" || f == "lbound") {
      count(1, 2);
      if (a[0].kind != Value::kArray) Fail("Typen unverträglich");
      return Value::Number(f == "lbound" ? 0 : static_cast<double>(a[0].array->size()) - 1);
    }
    Fail("Unbekannte Funktion '" + n.written + "'");
  }
};

// ---- Interpreter ------------------------------------------------------------

Interpreter::Interpreter() = default;
Interpreter::~Interpreter() = default;

void Interpreter::Clear() {
  sources_.clear();
  procedures_.clear();
  globals_.clear();
  constants_.clear();
}

void Interpreter::Load(const std::string& text) {
  Parser parser(Lex(text, 1));
  std::shared_ptr<Source> src = parser.ParseSource();
  for (const auto& p : src->procedures) procedures_[Lower(p->name)] = p;
  Runner runner(*this);
  Runner::Frame frame;
  frame.explicitVars = src->explicitVars;
  runner.frames.push_back(&frame);
  runner.Run(src->top);
  // Procedures keep their bodies; the top-level statements have run.
  src->top.clear();
}

Value Interpreter::Evaluate(const std::string& call) {
  Parser parser(Lex(call, 0));
  NodePtr expression = parser.ParseCallText();
  Runner runner(*this);
  Runner::Frame frame;
  runner.frames.push_back(&frame);
  if (expression->k == Node::kName) return runner.CallName(*expression, true);
  return runner.Eval(*expression);
}

double ToNumberForResult(const Value& v) {
  switch (v.kind) {
    case Value::kBool:
    case Value::kNumber:
      return v.number;
    case Value::kString: {
      double d = 0;
      return ReadsAsNumber(v.text, &d) ? d : 0;
    }
    default:
      return 0;
  }
}

std::string ToText(const Value& v) {
  switch (v.kind) {
    case Value::kEmpty:
      return "";
    case Value::kBool:
      return v.number != 0 ? "True" : "False";
    case Value::kNumber:
      return FormatNumber(v.number);
    case Value::kString:
      return v.text;
    case Value::kArray:
      break;
  }
  Fail("Typen unverträglich");
}

}  // namespace dizoradi

// The formula parser: variables, parent chain, warnings, the notation
// rewrite and the variable menus.

#include "ZUXParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "FormulaEvaluator.h"
#include "FormulaProgram.h"
#include "GlobalOrder.h"

CZUXParser g_GlobalParser KESU_BUILT_AT(kGlobalParser);

namespace {

constexpr UINT kHashTableSize = 137;
// More distinct formula texts than this per parser and the kept compiled
// forms are dropped and built again as needed.
constexpr size_t kMaxKeptPrograms = 4096;
// Parent chains longer than this (or running in a circle) are cut.
constexpr int kMaxChain = 64;

// Every change of any parser gets a new, never reused stamp, so that a kept
// result can tell whether anything of its chain changed.
uint64_t g_lastStamp = 0;
uint64_t NextStamp() { return ++g_lastStamp; }

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

CString SymbolOf(const CString& path) {
  const int pos = path.ReverseFind('\\');
  return pos >= 0 ? path.Mid(pos + 1) : path;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

size_t FormatSortValue(double value, char* buffer, size_t size) {
  // The same text as "%16.16le" (17 significant digits, so every double has
  // its own text), without printf's cost. Only "inf" and "nan" are short
  // enough for the width of 16 to pad them.
  if (!std::isfinite(value)) return static_cast<size_t>(std::snprintf(buffer, size, "%16.16le", value));
  const std::to_chars_result done = std::to_chars(buffer, buffer + size, value, std::chars_format::scientific, 16);
  if (done.ec != std::errc()) return static_cast<size_t>(std::snprintf(buffer, size, "%16.16le", value));
  return static_cast<size_t>(done.ptr - buffer);
}

// One variable of the chain as the sorted lists hold it.
struct CZUXParser::Record {
  CString symbol;
  CString path;
  CString description;
  CString unit;
  double value;
  // "path|description|unit|value" with the value formatted "%16.16le": the
  // text whose byte order is the order of the sorted lists.
  std::string key;
};

struct CZUXParser::Cache {
  // The compiled form of one formula text and its symbols bound to the
  // values of the table with stamp `bound`.
  struct Program {
    std::shared_ptr<const FormulaProgram> program;
    uint64_t bound = 0;
    std::vector<double> values;
    std::vector<unsigned char> defined;
  };

  bool valid = false;
  bool resolving = false;
  // The chain (this parser, its parent, ...) with the stamps it was built at.
  std::vector<std::pair<const CZUXParser*, uint64_t>> chain;
  uint64_t tableStamp = 0;
  // Every visible variable in sorted order.
  std::vector<Record> sorted;
  // Symbol -> value as an evaluation starts: the constants, then each sorted
  // variable (a later one of the same symbol wins).
  StringMap<double> table;
  StringMap<Program> programs;
};

CZUXParser::CZUXParser() : m_nStamp(NextStamp()), m_pCache(std::make_unique<Cache>()) {
  m_Variables.InitHashTable(kHashTableSize);
}

CZUXParser::~CZUXParser() { RemoveAllVariables(); }

void CZUXParser::Touch() { m_nStamp = NextStamp(); }

CZUXParser& CZUXParser::operator=(const CZUXParser& other) {
  if (this == &other) return *this;
  m_pParent = other.m_pParent;
  POSITION pos = other.m_Variables.GetStartPosition();
  while (pos != nullptr) {
    CString symbol;
    void* ptr = nullptr;
    other.m_Variables.GetNextAssoc(pos, symbol, ptr);
    const CVariable* source = static_cast<const CVariable*>(ptr);
    void* mine = nullptr;
    CVariable* target = nullptr;
    if (m_Variables.Lookup(symbol, mine)) {
      target = static_cast<CVariable*>(mine);
    } else {
      target = new CVariable;
      m_Variables.SetAt(symbol, target);
    }
    *target = *source;
  }
  Touch();
  return *this;
}

void CZUXParser::AddVariable(const char* path, const char* description, const char* unit, double value) {
  const CString strPath(path);
  const CString symbol = SymbolOf(strPath);
  void* ptr = nullptr;
  CVariable* variable = nullptr;
  if (m_Variables.Lookup(symbol, ptr)) {
    variable = static_cast<CVariable*>(ptr);
    if (std::fabs(variable->m_dValue - value) > 0.00000001) {
      CParserWarning warning;
      warning.m_nCode = 1;
      warning.m_strText.Format("%s wird überschrieben mit %.2lf", symbol.GetString(), value);
      m_Warnings.Add(warning);
    }
  } else {
    variable = new CVariable;
    m_Variables.SetAt(symbol, variable);
  }
  variable->m_strSymbol = symbol;
  variable->m_strPath = strPath;
  variable->m_strDescription = description;
  variable->m_strUnit = unit;
  variable->m_dValue = value;
  Touch();
}

void CZUXParser::RemoveAllVariables() {
  POSITION pos = m_Variables.GetStartPosition();
  while (pos != nullptr) {
    CString symbol;
    void* ptr = nullptr;
    m_Variables.GetNextAssoc(pos, symbol, ptr);
    delete static_cast<CVariable*>(ptr);
  }
  m_Variables.RemoveAll();
  m_Variables.InitHashTable(kHashTableSize);
  Touch();
}

CZUXParser::Cache& CZUXParser::Resolve() {
  Cache& cache = *m_pCache;

  // Is the kept state still that of the chain as it stands?
  if (cache.valid) {
    const CZUXParser* seen[kMaxChain];
    int count = 0;
    bool same = true;
    for (const CZUXParser* p = this; p != nullptr && count < kMaxChain; p = p->m_pParent) {
      if (std::find(seen, seen + count, p) != seen + count) break;
      if (static_cast<size_t>(count) >= cache.chain.size() || cache.chain[count].first != p ||
          cache.chain[count].second != p->m_nStamp) {
        same = false;
        break;
      }
      seen[count++] = p;
    }
    if (same && static_cast<size_t>(count) == cache.chain.size()) return cache;
  }

  cache.resolving = true;
  std::vector<Record> records;
  // A parent that is itself being resolved closes a circle of parents; its
  // variables are then left out rather than followed for ever.
  if (m_pParent != nullptr && !m_pParent->m_pCache->resolving) {
    records = m_pParent->Resolve().sorted;
  }
  const size_t inherited = records.size();
  POSITION pos = m_Variables.GetStartPosition();
  while (pos != nullptr) {
    CString symbol;
    void* ptr = nullptr;
    m_Variables.GetNextAssoc(pos, symbol, ptr);
    const CVariable* v = static_cast<const CVariable*>(ptr);
    Record r{SymbolOf(v->m_strPath), v->m_strPath, v->m_strDescription, v->m_strUnit, v->m_dValue, std::string()};
    char number[64];
    const size_t length = FormatSortValue(r.value, number, sizeof number);
    r.key.reserve(static_cast<size_t>(r.path.GetLength() + r.description.GetLength() + r.unit.GetLength()) + 3 +
                  length);
    r.key.append(r.path.View()).append(1, '|').append(r.description.View()).append(1, '|');
    r.key.append(r.unit.View()).append(1, '|').append(number, length);
    records.push_back(std::move(r));
  }

  // Sorted as the keys compare byte by byte; the records themselves are
  // never taken apart at "|". The inherited part is sorted already.
  std::vector<size_t> order(records.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto byKey = [&records](size_t a, size_t b) { return records[a].key < records[b].key; };
  std::sort(order.begin() + static_cast<std::ptrdiff_t>(inherited), order.end(), byKey);
  std::inplace_merge(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(inherited), order.end(), byKey);

  cache.sorted.clear();
  cache.sorted.reserve(records.size());
  for (size_t i : order) cache.sorted.push_back(std::move(records[i]));

  cache.table.clear();
  cache.table.reserve(cache.sorted.size() + 2);
  cache.table["pi"] = 3.141592653589793;
  cache.table["e"] = 2.718281828459045;
  for (const Record& r : cache.sorted) {
    auto it = cache.table.find(r.symbol.View());
    if (it != cache.table.end()) {
      it->second = r.value;
    } else {
      cache.table.emplace(std::string(r.symbol.View()), r.value);
    }
  }
  cache.tableStamp = NextStamp();

  cache.chain.clear();
  int count = 0;
  for (const CZUXParser* p = this; p != nullptr && count < kMaxChain; p = p->m_pParent, ++count) {
    bool repeated = false;
    for (const auto& link : cache.chain) repeated = repeated || link.first == p;
    if (repeated) break;
    cache.chain.emplace_back(p, p->m_nStamp);
  }
  cache.valid = true;
  cache.resolving = false;
  return cache;
}

BOOL CZUXParser::Evaluate(const char* formula, double* result) {
  if (formula == nullptr) formula = "";
  Cache& cache = Resolve();

  const std::string_view text(formula);
  auto it = cache.programs.find(text);
  if (it == cache.programs.end()) {
    if (cache.programs.size() >= kMaxKeptPrograms) cache.programs.clear();
    CString converted(formula);
    ConvertOperators(converted);
    Cache::Program entry;
    entry.program = FormulaEvaluator::Compile(std::string(converted.View()));
    it = cache.programs.emplace(std::string(text), std::move(entry)).first;
  }
  Cache::Program& entry = it->second;
  const FormulaProgram& program = *entry.program;
  const size_t count = program.names.size();
  if (entry.bound != cache.tableStamp) {
    entry.values.assign(count, 0.0);
    entry.defined.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
      auto found = cache.table.find(program.names[i]);
      if (found != cache.table.end()) {
        entry.values[i] = found->second;
        entry.defined[i] = 1;
      }
    }
    entry.bound = cache.tableStamp;
  }

  m_Warnings.RemoveAll();

  // The evaluation works on its own copy of the symbols: assignments inside
  // a formula never change the parser's variables.
  double smallValues[16];
  unsigned char smallDefined[16];
  std::vector<double> largeValues;
  std::vector<unsigned char> largeDefined;
  double* values = smallValues;
  unsigned char* defined = smallDefined;
  if (count > 16) {
    largeValues = entry.values;
    largeDefined = entry.defined;
    values = largeValues.data();
    defined = largeDefined.data();
  } else if (count > 0) {
    std::copy(entry.values.begin(), entry.values.end(), values);
    std::copy(entry.defined.begin(), entry.defined.end(), defined);
  }

  FormulaLog log;
  auto report = [&]() {
    for (auto& message : log) {
      CParserWarning warning;
      warning.m_nCode = message.first;
      warning.m_strText = message.second;
      m_Warnings.Add(warning);
    }
  };
  try {
    const double value = RunFormulaProgram(program, values, defined, log);
    report();
    if (result != nullptr) *result = value;
    return TRUE;
  } catch (const FormulaEvaluatorError& error) {
    report();
    if (log.empty()) {
      CParserWarning warning;
      warning.m_nCode = 4;
      warning.m_strText = error.what();
      m_Warnings.Add(warning);
    }
    return FALSE;
  }
}

int CZUXParser::GetVariables(CStringArray& paths, CStringArray& descriptions, CStringArray& units,
                             CArray<double, double>& values) {
  const Cache& cache = Resolve();
  paths.RemoveAll();
  descriptions.RemoveAll();
  units.RemoveAll();
  values.RemoveAll();
  for (const Record& r : cache.sorted) {
    paths.Add(r.path);
    descriptions.Add(r.description);
    units.Add(r.unit);
    values.Add(r.value);
  }
  return static_cast<int>(cache.sorted.size());
}

int CZUXParser::CollectVariables(CStringArray& paths, CStringArray& descriptions, CStringArray& units,
                                 CArray<double, double>& values) {
  int added = 0;
  if (m_pParent != nullptr) {
    CStringArray parentPaths;
    CStringArray parentDescriptions;
    CStringArray parentUnits;
    CArray<double, double> parentValues;
    const int count = m_pParent->GetVariables(parentPaths, parentDescriptions, parentUnits, parentValues);
    for (int i = 0; i < count; ++i) {
      paths.Add(parentPaths[i]);
      descriptions.Add(parentDescriptions[i]);
      units.Add(parentUnits[i]);
      values.Add(parentValues[i]);
    }
    added += count;
  }
  POSITION pos = m_Variables.GetStartPosition();
  while (pos != nullptr) {
    CString symbol;
    void* ptr = nullptr;
    m_Variables.GetNextAssoc(pos, symbol, ptr);
    const CVariable* v = static_cast<const CVariable*>(ptr);
    paths.Add(v->m_strPath);
    descriptions.Add(v->m_strDescription);
    units.Add(v->m_strUnit);
    values.Add(v->m_dValue);
    ++added;
  }
  return added;
}

namespace {

// The texts of an array, for quick "already there?" tests.
std::unordered_set<std::string> TextsOf(const CStringArray& array) {
  std::unordered_set<std::string> texts;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) texts.emplace(array[i].View());
  return texts;
}

CString MenuLine(const CString& label, const CString& symbol, double value, const CString& unit) {
  CString line;
  line.Format("%s\t(%s=%lg %s)", label.GetString(), symbol.GetString(), value, unit.GetString());
  return line;
}

}  // namespace

void CZUXParser::GetVariableMenu(CStringArray& lines, CStringArray& symbols) {
  const Cache& cache = Resolve();
  std::unordered_set<std::string> known = TextsOf(symbols);
  for (const Record& r : cache.sorted) {
    const int pos = r.path.ReverseFind('\\');
    CString symbol;
    CString label;
    if (pos >= 0) {
      symbol = r.path.Mid(pos + 1);
      label = r.path.Left(pos) + "\\" + r.description;
    } else {
      symbol = r.path;
      label = r.description;
    }
    if (!known.emplace(symbol.View()).second) continue;
    symbols.Add(symbol);
    lines.Add(MenuLine(label, symbol, r.value, r.unit));
  }
}

void CZUXParser::GetVariableGroups(CStringArray& lines, CStringArray& keys) {
  const Cache& cache = Resolve();
  std::unordered_set<std::string> known = TextsOf(keys);
  for (const Record& r : cache.sorted) {
    const int pos = r.path.ReverseFind('\\');
    CString key;
    CString line;
    if (pos >= 0) {
      line = r.path.Left(pos);
      key = line + "\\";
    } else {
      key = r.path;
      line = MenuLine(r.description, r.path, r.value, r.unit);
    }
    if (!known.emplace(key.View()).second) continue;
    keys.Add(key);
    lines.Add(line);
  }
}

void CZUXParser::GetGroupVariableMenu(const char* groupKey, CStringArray& lines, CStringArray& symbols) {
  const Cache& cache = Resolve();
  const std::string_view group(groupKey != nullptr ? groupKey : "");
  std::unordered_set<std::string> known = TextsOf(symbols);
  for (const Record& r : cache.sorted) {
    const int pos = r.path.ReverseFind('\\');
    if (r.path.View().substr(0, static_cast<size_t>(pos + 1)) != group) continue;
    const CString symbol = r.path.Mid(pos + 1);
    if (!known.emplace(symbol.View()).second) continue;
    symbols.Add(symbol);
    lines.Add(MenuLine(r.description, symbol, r.value, r.unit));
  }
}

void CZUXParser::ConvertOperators(CString& text) {
  static const char* const kDotted[][2] = {
      {".LT.", "<"},  {".lt.", "<"},  {".LE.", "<="},   {".le.", "<="},   {".EQ.", "=="},
      {".eq.", "=="}, {".NE.", "!="}, {".ne.", "!="},   {".GT.", ">"},    {".gt.", ">"},
      {".GE.", ">="}, {".ge.", ">="}, {".AND.", "&&"},  {".and.", "&&"},  {".OR.", "||"},
      {".or.", "||"}, {".FALSE.", "0"}, {".false.", "0"}, {".TRUE.", "1"}, {".true.", "1"},
  };
  for (const auto& pair : kDotted) text.Replace(pair[0], pair[1]);
  text.Replace(',', '.');

  // Blanks around every sign, so that a sign is never glued to the digits
  // that follow it: every sign is an operator, also after an exponent's "e"
  // ("2e-3" is not a number then, as formulas stored so far expect).
  const std::string_view in = text.View();
  std::string out;
  out.reserve(in.size() + 16);
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '-' || c == '+') {
      out.push_back(' ');
      out.push_back(c);
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }

  // A point that does not follow a digit gets a leading zero (".5" is 0.5);
  // so does a "#" typed by the user.
  std::string done;
  done.reserve(out.size() + 8);
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (c == '#' || (c == '.' && (i == 0 || !IsAsciiDigit(out[i - 1])))) {
      done.append("0.");
    } else {
      done.push_back(c);
    }
  }
  text = done;
}

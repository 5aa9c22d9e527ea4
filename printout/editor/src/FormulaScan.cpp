/*
 * Finds the lines of an RTF document that are set in the formula colour and splits such a line
 * into name, expression and result. ScanFormulas looks up the colour's index, gathers Symbol-font
 * runs and marked sum ranges, then cuts the coloured runs into lines and stores their RTF, plain
 * text and unit. ParseFormula is a separate, later step that works from the stored text and RTF
 * alone and sets the kind. Its tests shorten their argument to the accepted part, and only on
 * success. The character sets and Greek names sit in one shared table, built once and only read
 * afterwards.
 */
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "RtfText.h"
#include "oRIXRichEditCtrl.h"

using orix::FindNumberedWord;
using orix::FindWord;
using orix::IsDigit;
using orix::ReadToken;
using orix::Token;

namespace {

// Both tables are indexed by the unsigned byte value. A null entry in greek means that the byte
// has no Greek name, so readers must test for null before using it.
struct FormulaTables {
  bool sets[4][256] = {};
  const char* greek[256] = {};
};

// Written only by BuildTables, under g_tablesOnce. After that it is read without a lock, so
// nothing may change it later.
FormulaTables g_tables;
std::once_flag g_tablesOnce;

void BuildTables() {
  auto add = [](bool* set, const char* chars) {
    for (const char* p = chars; *p != '\0'; ++p) set[static_cast<unsigned char>(*p)] = true;
  };
  auto addRange = [](bool* set, char a, char b) {
    for (int c = a; c <= b; ++c) set[c] = true;
  };
  bool* name = g_tables.sets[CoRIXRichEditCtrl::kNameChars];
  addRange(name, '0', '9');
  addRange(name, 'A', 'Z');
  addRange(name, 'a', 'z');
  add(name, "_");
  bool* expression = g_tables.sets[CoRIXRichEditCtrl::kExpressionChars];
  // The blank belongs to this set but not to the name set, so "b h" is one expression run but two
  // name runs. "=", "#" and the square brackets are absent, so an expression run stops in front of
  // them.
  add(expression, " !&()*+,-./;<>@^_|");
  addRange(expression, '0', '9');
  addRange(expression, 'A', 'Z');
  addRange(expression, 'a', 'z');
  // "#" is what sets this apart from the number set: a format such as "#.##" can stand where a
  // result will go, but does not count as a number.
  add(g_tables.sets[CoRIXRichEditCtrl::kResultChars], "#,-.0123456789");
  add(g_tables.sets[CoRIXRichEditCtrl::kNumberChars], ",-.0123456789");
  static const char* const upper[26] = {"ALPHA", "BETA",    "CHI",   "DELTA", "EPSILON", "PHI",   "GAMMA",
                                        "ETA",   "IOTA",    "THETA", "KAPPA", "LAMBDA",  "MU",    "NU",
                                        "OMICRON", "PI",    "THETA", "RHO",   "SIGMA",   "TAU",   "UPSILON",
                                        "sigma", "OMEGA",   "XI",    "PSI",   "ZETA"};
  // Entry i belongs to the letter 'a' + i, so the order must not change. Several letters share a
  // name ("f" and "j" both give "phi"), so a name cannot be turned back into its letter.
  static const char* const lower[26] = {"alpha", "beta",    "chi",   "delta", "epsilon", "phi",   "gamma",
                                        "eta",   "iota",    "phi",   "kappa", "lambda",  "mu",    "nu",
                                        "omicron", "pi",    "theta", "rho",   "sigma",   "tau",   "upsilon",
                                        "pi",    "omega",   "xi",    "psi",   "zeta"};
  for (int i = 0; i < 26; ++i) {
    g_tables.greek['A' + i] = upper[i];
    g_tables.greek['a' + i] = lower[i];
  }
}

// Needs InitFormulaTables to have run, since before that every set is empty. The cast keeps bytes
// above 127 from becoming negative indexes where char is signed.
inline bool InSet(CoRIXRichEditCtrl::CharSet set, char c) { return g_tables.sets[set][static_cast<unsigned char>(c)]; }

// The text of the first block up to its terminating zero.
std::string_view FirstBlock(const CRtfBlockBuffer& text) {
  return text.GetCount() == 1 ? orix::BlockText(text.GetBlock(0), text.GetBlockSize(0)) : std::string_view();
}

// Whether the document position lies inside a Symbol-font run: the entry
// before the first boundary at or beyond it is a run start.
class SymbolRunCursor {
 public:
  explicit SymbolRunCursor(const CArray<int, int>* runs) : runs_(runs) {}
  bool Inside(long pos) {
    // Without any runs no position counts as Symbol, so PlainText then leaves the letters as
    // written.
    if (runs_ == nullptr || runs_->GetSize() == 0) return false;
    const int count = static_cast<int>(runs_->GetSize());
    // Positions only grow while a line is read, so the cursor only moves on.
    while (next_ < count && std::labs((*runs_)[next_]) < pos) ++next_;
    // With runs {0, -100, 150, 999} and position 130 the cursor stops at 150; the entry before it
    // is -100, a run start, so the position is inside. At 160 it stops at 999, the entry before is
    // 150, a run end, and the answer is false.
    return next_ > 0 && next_ <= count && (*runs_)[next_ - 1] < 0;
  }

 private:
  const CArray<int, int>* runs_;
  int next_ = 0;
};

// The plain pass (with the Greek names of the Symbol runs when given):
// control words dropped, "\cell" as a blank, bracketed text dropped.
std::string PlainText(std::string_view rtf, long offset, const CArray<int, int>* runs) {
  std::string out;
  out.reserve(rtf.size());
  SymbolRunCursor cursor(runs);
  // A flag, not a depth: inside brackets a further "[" is dropped like other text, and the first
  // "]" ends the bracketed part.
  int bracket = 0;
  for (size_t i = 0; i < rtf.size();) {
    const Token t = ReadToken(rtf, i);
    if (t.kind == Token::kControl) {
      if (bracket == 0 && t.word.compare("cell") == 0) out.push_back(' ');
    } else if (t.kind == Token::kChar) {
      if (bracket > 0) {
        // Only a one-byte token acts as a bracket. A bracket character that takes more bytes in
        // the RTF is treated as ordinary text.
        if (t.ch == ']' && t.length == 1) bracket = 0;
      } else if (t.ch == '[' && t.length == 1) {
        bracket = 1;
      } else {
        const unsigned char c = static_cast<unsigned char>(t.ch);
        const char* greek = g_tables.greek[c];
        // The runs hold document offsets while i counts from the start of rtf, so offset must be
        // the document position of its first byte.
        if (greek != nullptr && t.length == 1 && cursor.Inside(offset + static_cast<long>(i))) {
          out += greek;
        } else {
          out.push_back(t.ch);
        }
      }
    }
    i += t.length;
  }
  // Sum-range marks and hidden remarks never reach the parser.
  for (const char* mark : {"/*", "*/"}) {
    size_t p = 0;
    while ((p = out.find(mark, p)) != std::string::npos) out.erase(p, 2);
  }
  return out;
}

bool ReadDouble(std::string_view s, double* value) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
  // first. It also stops at the first character that does not fit, so "12.5 m" succeeds with 12.5.
  if (i < s.size() && s[i] == '+') ++i;
  const auto r = std::from_chars(s.data() + i, s.data() + s.size(), *value);
  return r.ec == std::errc();
}

CString Trimmed(const CString& s) {
  CString t = s;
  t.Trim(' ');
  return t;
}

// The offset of `piece` in rtf, searched from the last "=".
int FindFromLastEquals(const CString& rtf, const CString& piece) {
  const std::string_view r = rtf.View();
  const size_t eq = r.rfind('=');
  const size_t p = r.find(piece.View(), eq == std::string_view::npos ? 0 : eq);
  return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

}  // namespace

// Copies field by field, since CArray has no assignment of its own and needs Copy. A field added
// to CFormula must be added here and in the move assignment, or it is lost on the way.
CoRIXRichEditCtrl::CFormula& CoRIXRichEditCtrl::CFormula::operator=(const CFormula& other) {
  if (this == &other) return *this;
  kind = other.kind;
  rtf = other.rtf;
  start = other.start;
  end = other.end;
  resultPos = other.resultPos;
  resultLen = other.resultLen;
  symbolRuns.Copy(other.symbolRuns);
  text = other.text;
  name = other.name;
  expression = other.expression;
  result = other.result;
  unit = other.unit;
  digits = other.digits;
  textFont = other.textFont;
  symbolFont = other.symbolFont;
  errorCode = other.errorCode;
  errorText = other.errorText;
  inSumRange = other.inSumRange;
  return *this;
}

CoRIXRichEditCtrl::CFormula& CoRIXRichEditCtrl::CFormula::operator=(CFormula&& other) noexcept {
  if (this == &other) return *this;
  kind = other.kind;
  rtf = std::move(other.rtf);
  start = other.start;
  end = other.end;
  resultPos = other.resultPos;
  resultLen = other.resultLen;
  // CArray offers no move, so the runs are copied even here.
  symbolRuns.Copy(other.symbolRuns);
  text = std::move(other.text);
  name = std::move(other.name);
  expression = std::move(other.expression);
  result = std::move(other.result);
  unit = std::move(other.unit);
  digits = other.digits;
  textFont = other.textFont;
  symbolFont = other.symbolFont;
  errorCode = other.errorCode;
  errorText = std::move(other.errorText);
  inSumRange = other.inSumRange;
  return *this;
}

// May be called any number of times and from several threads: call_once builds the tables once and
// makes other callers wait until they are complete.
void CoRIXRichEditCtrl::InitFormulaTables() { std::call_once(g_tablesOnce, BuildTables); }

const char* CoRIXRichEditCtrl::GreekName(unsigned char c) {
  InitFormulaTables();
  // Letters without a Greek name give an empty string, so the caller never gets a null pointer.
  return g_tables.greek[c] != nullptr ? g_tables.greek[c] : "";
}

// Each ";" closes one entry, so the index in colours equals the number used after "\cf". In
// "{\colortbl ;\red255\green0\blue0;}" the first ";" closes an entry without components, which
// becomes RGB(0,0,0) at index 0, and red lands at index 1. Text after the last ";" is ignored. The
// array is emptied first, so without a colour table it comes back empty.
void CoRIXRichEditCtrl::ParseColourTable(std::string_view text, CArray<COLORREF, COLORREF>& colours) {
  colours.RemoveAll();
  const size_t key = FindWord(text, "\\colortbl", 0, text.size());
  if (key == std::string_view::npos) return;
  size_t close = text.find('}', key);
  if (close == std::string_view::npos) close = text.size();
  // 9 is the length of "\colortbl".
  std::string_view table = text.substr(key + 9, close - key - 9);
  // A component is read as a whole number and, like any colour component
  // handed to RGB, keeps its low byte. Only the low byte of the number is
  // accumulated, so that no length of digits overflows.
  auto number = [](std::string_view piece, std::string_view word) -> long {
    const size_t p = piece.find(word);
    if (p == std::string_view::npos) return 0;
    size_t q = p + word.size();
    const bool negative = q < piece.size() && piece[q] == '-';
    if (negative || (q < piece.size() && piece[q] == '+')) ++q;
    long n = 0;
    // Masking at each step gives the same low byte as masking the full number, because higher bits
    // never flow down. For "300" n runs 3, 30, 300 & 0xFF = 44.
    for (; q < piece.size() && IsDigit(piece[q]); ++q) n = (n * 10 + (piece[q] - '0')) & 0xFF;
    return negative ? -n : n;
  };
  while (true) {
    const size_t semi = table.find(';');
    if (semi == std::string_view::npos) break;
    const std::string_view piece = table.substr(0, semi);
    colours.Add(RGB(number(piece, "\\red"), number(piece, "\\green"), number(piece, "\\blue")));
    table.remove_prefix(semi + 1);
  }
}

int CoRIXRichEditCtrl::FindColourIndex(std::string_view text, COLORREF colour) {
  CArray<COLORREF, COLORREF> colours;
  ParseColourTable(text, colours);
  // Entry 0 is the automatic colour, never the formula colour.
  for (int i = static_cast<int>(colours.GetSize()) - 1; i >= 1; --i) {
    if (colours[i] == colour) return i;
  }
  return -1;
}

// Keeps the length: each dropped byte becomes one blank, so an offset found in out is also valid
// in rtf. The brackets themselves stay, so "[mm]" becomes "[" and "]" with two blanks between
// them.
void CoRIXRichEditCtrl::BlankRtfControls(CString& out, std::string_view rtf) {
  std::string blanked(rtf);
  int bracket = 0;
  for (size_t i = 0; i < rtf.size();) {
    const Token t = ReadToken(rtf, i);
    const bool isBracket = t.kind == Token::kChar && t.length == 1 && (t.ch == '[' || t.ch == ']');
    if (t.kind == Token::kControl || (bracket > 0 && !isBracket)) {
      for (size_t k = 0; k < t.length; ++k) blanked[i + k] = ' ';
    }
    if (isBracket) bracket = t.ch == '[' ? 1 : 0;
    i += t.length;
  }
  // out is assigned last, so rtf may be a view into the same string.
  out = CString(blanked);
}

void CoRIXRichEditCtrl::RtfToFormulaText(CString& out, std::string_view rtf, int offset,
                                         const CArray<int, int>* symbolRuns) {
  InitFormulaTables();
  // Greek names only for RTF below 10000 characters; a longer line is read
  // with its letters as written.
  constexpr size_t kGreekLimit = 10000;
  // A null pointer here switches the Greek names off in PlainText. The limit applies to the raw
  // RTF length, control words included.
  const CArray<int, int>* runs =
      symbolRuns != nullptr && symbolRuns->GetSize() > 0 && rtf.size() < kGreekLimit ? symbolRuns : nullptr;
  out = CString(PlainText(rtf, offset, runs));
}

// Reduces s to the longest run of characters from the set at its start, or at its end when fromEnd
// is not zero, after skipping blanks on that side. If the first character there is outside the
// set, s becomes empty.
void CoRIXRichEditCtrl::ScanCharSet(CString& s, CharSet table, int fromEnd) {
  InitFormulaTables();
  const std::string_view v = s.View();
  if (fromEnd == 0) {
    size_t a = 0;
    while (a < v.size() && v[a] == ' ') ++a;
    size_t b = a;
    while (b < v.size() && InSet(table, v[b])) ++b;
    // v looks into s, so the new string must be built in full before s is replaced, as happens
    // here.
    s = CString(v.substr(a, b - a));
  } else {
    size_t b = v.size();
    while (b > 0 && v[b - 1] == ' ') --b;
    size_t a = b;
    while (a > 0 && InSet(table, v[a - 1])) --a;
    s = CString(v.substr(a, b - a));
  }
}

// Compares the expression run at the front with the name run at the back; the name must be at
// least as long. "A_s" gives 3 and 3 and passes, while "a+b" gives 3 and 1 and fails. Leading
// characters outside the expression set do not count: ": h" has an empty front run and yields "h".
// A name may not begin with a digit or come from text containing "SUMME".
BOOL CoRIXRichEditCtrl::IsFormulaName(CString& s) {
  CString work = Trimmed(s);
  CString upper = work;
  upper.MakeUpper();
  if (upper.Find("SUMME") >= 0) return FALSE;
  CString e = work;
  ScanCharSet(e, kExpressionChars, 0);
  CString n = work;
  ScanCharSet(n, kNameChars, 1);
  if (n.IsEmpty() || n.GetLength() < e.GetLength() || IsDigit(n[0])) return FALSE;
  s = n;
  return TRUE;
}

// Accepts any text that starts with an expression character and cuts it at the first one outside
// the set, so "a*b: x" leaves "a*b". On failure s stays as it was, which IsFormulaResult depends
// on.
BOOL CoRIXRichEditCtrl::IsFormulaExpression(CString& s) {
  CString p = Trimmed(s);
  ScanCharSet(p, kExpressionChars, 0);
  if (p.IsEmpty()) return FALSE;
  s = p;
  return TRUE;
}

BOOL CoRIXRichEditCtrl::IsFormulaResult(CString& s) {
  const CString work = Trimmed(s);
  CString p = work;
  ScanCharSet(p, kResultChars, 0);
  CString e = work;
  IsFormulaExpression(e);
  // The result run must reach as far as the expression run, or the text is a calculation: "12,5"
  // gives 4 and 4, but "12*3" gives 2 and 4 and fails. For "#.##" the expression test fails and e
  // keeps the whole text, so the lengths are 4 and 4 and the format passes.
  if (p.IsEmpty() || p.GetLength() < e.GetLength()) return FALSE;
  s = p;
  return TRUE;
}

BOOL CoRIXRichEditCtrl::HasNoAssignment(const CString& s) { return !s.IsEmpty() && s.Find('=') < 0; }

// Takes the decimal places from the way the number is written: "12,50" gives 2 and "12" gives 0. A
// text that does not start with a number is searched for a format, so "#.###" gives 3. With
// neither, 2 is the default.
int CoRIXRichEditCtrl::FormulaDigits(const CString& resultText) {
  CString s = resultText;
  s.Replace(',', '.');
  const std::string_view v = s.View();
  double value = 0;
  if (ReadDouble(v, &value)) {
    const size_t point = v.find('.');
    if (point == std::string_view::npos) return 0;
    int count = 0;
    for (size_t i = point + 1; i < v.size() && IsDigit(v[i]); ++i) ++count;
    return count;
  }
  const size_t hash = v.find("#.");
  if (hash != std::string_view::npos) {
    int count = 0;
    for (size_t i = hash + 2; i < v.size() && v[i] == '#'; ++i) ++count;
    return count;
  }
  return 2;
}

void CoRIXRichEditCtrl::ReadFormulaUnit(CFormula& formula) {
  formula.unit.Empty();
  const std::string_view rtf = formula.rtf.View();
  // An error text "[(...)]" left by an earlier evaluation is no unit.
  size_t open = rtf.rfind('[');
  // Steps back over error texts to the last bracket that does not open with "(": from "[kN] [(x)]"
  // the unit is "kN". The test on open > 0 keeps open - 1 from wrapping around.
  while (open != std::string_view::npos && open + 1 < rtf.size() && rtf[open + 1] == '(' && open > 0) {
    open = rtf.rfind('[', open - 1);
  }
  if (open == std::string_view::npos || (open + 1 < rtf.size() && rtf[open + 1] == '(')) return;
  const size_t close = rtf.find(']', open);
  if (close == std::string_view::npos) return;
  // No font runs are passed, so letters in a unit stay as written and the offset of 0 has no
  // effect.
  formula.unit = CString(PlainText(rtf.substr(open + 1, close - open - 1), 0, nullptr));
}

// Sets the kind by the number of "=" signs: 0 nothing recognised, 1 a bare number, 2 a name with a
// value or expression, 3 an expression with a result, 4 all three, as in "A = b*h = 12". Only kind
// is reset at the start; other fields keep their old values unless the matching branch sets them.
// text is a view into f.text, which must not change in here.
int CoRIXRichEditCtrl::ParseFormula(CFormula& f) {
  InitFormulaTables();
  f.kind = 0;
  const std::string_view text = f.text.View();
  std::vector<size_t> eq;
  // Three positions are enough: a third "=" matches no branch below, so such a line keeps kind 0.
  for (size_t i = 0; i < text.size() && eq.size() < 3; ++i) {
    if (text[i] == '=') eq.push_back(i);
  }
  auto part = [&](size_t a, size_t b) { return CString(text.substr(a, b - a)); };
  auto setResult = [&](const CString& result) {
    f.result = result;
    f.digits = FormulaDigits(result);
    // resultPos counts from the start of f.rtf, unlike start and end, which are document offsets.
    // When the text is not found it is -1 and the length is 0.
    f.resultPos = FindFromLastEquals(f.rtf, result);
    f.resultLen = f.resultPos >= 0 ? result.GetLength() : 0;
  };
  if (eq.empty()) {
    CString number = f.text;
    ScanCharSet(number, kNumberChars, 0);
    if (!number.IsEmpty()) {
      f.kind = 1;
      f.result = number;
    }
  } else if (eq.size() == 1) {
    CString left = part(0, eq[0]);
    CString right = part(eq[0] + 1, text.size());
    CString name = left;
    CString result = right;
    CString expression = right;
    // The result test has to come before the expression test, because plain digits would pass as
    // an expression too.
    if (IsFormulaName(name) && IsFormulaResult(result)) {
      f.kind = 2;
      f.name = name;
      f.expression = result;
      setResult(result);
      // For "h = 12,5" the number is the expression and there is no computed result. Its position,
      // length and digits stay set, so the number can still be located in the RTF.
      f.result.Empty();
    } else if (IsFormulaName(name) && IsFormulaExpression(expression)) {
      f.kind = 2;
      f.name = name;
      f.expression = expression;
      // There is no result to measure, so the digits come from the expression: "b*h" starts with
      // no number and holds no "#.", which gives 2.
      f.digits = FormulaDigits(expression);
      f.resultPos = -1;
      f.resultLen = 0;
    } else {
      CString leftExpression = left;
      // Reached by lines such as "2*3 = 6", whose left side is no name. result still holds the
      // whole right side, since a failed or skipped test leaves its argument alone.
      if (IsFormulaExpression(leftExpression) && IsFormulaResult(result)) {
        f.kind = 3;
        f.name.Empty();
        f.expression = leftExpression;
        setResult(result);
      }
    }
  } else if (eq.size() == 2 && eq[1] == eq[0] + 1) {
    CString left = part(0, eq[0]);
    CString result = part(eq[1] + 1, text.size());
    if (IsFormulaExpression(left) && IsFormulaResult(result)) {
      f.kind = 3;
      f.name.Empty();
      f.expression = left;
      setResult(result);
    }
  } else if (eq.size() == 2) {
    CString name = part(0, eq[0]);
    CString expression = part(eq[0] + 1, eq[1]);
    CString result = part(eq[1] + 1, text.size());
    if (IsFormulaName(name) && IsFormulaExpression(expression) && IsFormulaResult(result)) {
      f.kind = 4;
      f.name = name;
      f.expression = expression;
      setResult(result);
    }
  }
  return f.kind;
}

void CoRIXRichEditCtrl::ScanFormulas(const CRtfBlockBuffer& text, CFormulaArray& formulas, COLORREF formulaColour) {
  // Adds nothing unless the text lies in exactly one block, since the scan needs it as one
  // continuous view.
  if (text.GetCount() != 1) return;
  ScanFormulas(FirstBlock(text), formulas, formulaColour);
}

void CoRIXRichEditCtrl::ScanFormulas(std::string_view doc, CFormulaArray& formulas, COLORREF formulaColour) {
  InitFormulaTables();
  const long colourIndex = FindColourIndex(doc, formulaColour);
  // If the colour is not in the table, no "\cf" number can refer to it, and formulas is left
  // untouched.
  if (colourIndex < 0) return;

  // Fonts: the first Symbol and the first Arial font.
  CRtfFontTable fonts;
  int fontStart = -1;
  int fontEnd = -1;
  fonts.Parse(doc, "\\fonttbl", fontStart, fontEnd);
  int symbolFont = -1;
  int textFont = -1;
  std::vector<int> fontNumbers;
  for (int i = 0; i < fonts.GetCount(); ++i) {
    CString key = fonts.GetKeyAt(i);
    key.Remove('_');
    key.MakeLower();
    if (symbolFont < 0 && key == "symbol") symbolFont = fonts.GetNumberAt(i);
    if (textFont < 0 && key == "arial") textFont = fonts.GetNumberAt(i);
    fontNumbers.push_back(fonts.GetNumberAt(i));
  }
  // Sorted because the binary search below depends on it.
  std::sort(fontNumbers.begin(), fontNumbers.end());

  // Symbol-font runs, from the end of the font table on: a run start is a
  // negative offset, a run end a positive one.
  std::vector<int> runs{0};
  if (symbolFont >= 0) {
    bool inSymbol = false;
    size_t from = fontEnd > 0 ? static_cast<size_t>(fontEnd) : 0;
    long number = 0;
    size_t p;
    while ((p = FindNumberedWord(doc, "\\f", from, doc.size(), &number)) != std::string_view::npos) {
      from = p + 2;
      // A number that is not in the font table does not count as a font change and leaves the
      // state as it is.
      if (!std::binary_search(fontNumbers.begin(), fontNumbers.end(), static_cast<int>(number))) continue;
      const bool symbol = number == symbolFont;
      // Only changes of state are stored, so repeated switches to the same font add no entry. The
      // offsets grow in absolute value, which the search in runBoundaryAfter needs.
      if (symbol && !inSymbol) runs.push_back(-static_cast<int>(p));
      if (!symbol && inSymbol) runs.push_back(static_cast<int>(p));
      inSymbol = symbol;
    }
  }
  runs.push_back(static_cast<int>(doc.size()) - 1);

  // Marked sum ranges; the i-th start pairs with the i-th end.
  std::vector<int> sumStarts;
  std::vector<int> sumEnds;
  for (size_t p = 0; (p = doc.find("/*S+*/", p)) != std::string_view::npos; p += 6) sumStarts.push_back(static_cast<int>(p));
  for (size_t p = 0; (p = doc.find("/*S-*/", p)) != std::string_view::npos; p += 6) sumEnds.push_back(static_cast<int>(p));
  // Pairing by index makes sense only with equal counts. Otherwise both lists are dropped and no
  // line is marked, which also keeps sumEnds[k] in range below.
  if (sumStarts.size() != sumEnds.size()) {
    sumStarts.clear();
    sumEnds.clear();
  }

  const std::string colourWord = "\\cf" + std::to_string(colourIndex);
  auto runBoundaryAfter = [&](int pos) {
    // Index of the first entry whose offset lies beyond pos.
    const auto it = std::upper_bound(runs.begin(), runs.end(), pos,
                                     [](int value, int entry) { return value < std::abs(entry); });
    return static_cast<int>(it - runs.begin());
  };

  // Lines are collected first and added at once: the list grows once.
  std::vector<CFormula> found;
  size_t from = 0;
  while (from < doc.size()) {
    long number = -1;
    const size_t match = FindNumberedWord(doc, "\\cf", from, doc.size(), &number);
    if (match == std::string_view::npos) break;
    size_t afterWord = match + 3;
    while (afterWord < doc.size() && IsDigit(doc[afterWord])) ++afterWord;
    if (number != colourIndex) {
      from = afterWord;
      continue;
    }
    // Any next "\cf" ends the run, even one with the same number; the outer loop then starts again
    // at that word.
    size_t runEnd = FindNumberedWord(doc, "\\cf", afterWord, doc.size(), nullptr);
    if (runEnd == std::string_view::npos) runEnd = doc.size();
    // Only the end is cut off. The view still starts at 0, so positions found in it are document
    // offsets.
    const std::string_view run = doc.substr(0, runEnd);

    size_t lineStart = match;
    while (lineStart < runEnd) {
      size_t lineEnd = runEnd;
      size_t next = runEnd;
      // The line break is part of the search text, and 6 is its full length with "\par". Only when
      // no such line end is left in the run is "\row" tried.
      const size_t par = FindWord(run, "\\par\r\n", lineStart, runEnd);
      if (par != std::string_view::npos) {
        lineEnd = par;
        next = par + 6;
      } else {
        size_t row = lineStart;
        // A letter right after "\row" means a longer control word such as "\rowd", so the search
        // goes on one byte further.
        while ((row = FindWord(run, "\\row", row, runEnd)) != std::string_view::npos &&
               row + 4 < run.size() && orix::IsLetter(run[row + 4])) {
          ++row;
        }
        if (row != std::string_view::npos) {
          lineEnd = row;
          next = row + 4;
        }
      }
      CFormula f;
      f.start = static_cast<int>(lineStart);
      f.end = static_cast<int>(lineEnd);
      f.rtf = CString(doc.substr(lineStart, lineEnd - lineStart));
      f.textFont = textFont;
      f.symbolFont = symbolFont;
      // Takes the last boundary at or before the line start through the first one beyond its end,
      // so SymbolRunCursor knows the state at both ends. With runs {0, -100, 150, 999} and a line
      // from 120 to 200, first is 1 and last is 3, which copies {-100, 150, 999}.
      int first = runBoundaryAfter(f.start) - 1;
      if (first < 0) first = 0;
      int last = runBoundaryAfter(f.end);
      if (last >= static_cast<int>(runs.size())) last = static_cast<int>(runs.size()) - 1;
      for (int k = first; k <= last; ++k) f.symbolRuns.Add(runs[static_cast<size_t>(k)]);
      RtfToFormulaText(f.text, f.rtf.View(), f.start, &f.symbolRuns);
      // Stretches with no plain text, such as those made up of control words alone, are not
      // listed.
      if (!f.text.IsEmpty()) {
        ReadFormulaUnit(f);
        for (size_t k = 0; k < sumStarts.size(); ++k) {
          // The line counts as inside when its start lies strictly between the two marks; its end
          // is not looked at.
          if (sumStarts[k] < f.start && sumEnds[k] > f.start) {
            f.inSumRange = 1;
            break;
          }
        }
        found.push_back(std::move(f));
      }
      lineStart = next;
    }
    from = runEnd;
  }
  // New lines go behind the entries already in formulas, so the caller must empty the array for a
  // fresh list.
  const INT_PTR first = formulas.GetSize();
  formulas.SetSize(first + static_cast<INT_PTR>(found.size()));
  for (size_t k = 0; k < found.size(); ++k) formulas[first + static_cast<INT_PTR>(k)] = std::move(found[k]);
}

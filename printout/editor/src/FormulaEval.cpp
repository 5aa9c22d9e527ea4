#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DIZORADI.h"
#include "Double.h"
#include "RegSettings.h"
#include "RtfText.h"
#include "RtfWriter.h"
#include "TreloManager.h"
#include "ZUXParser.h"
#include "oRIXRichEditCtrl.h"

namespace {

struct ErrorSettings {
  int bGenErrors = 1;
  int bVariableOverwritten = 1;
  int bUnknownVar = 1;
};

ErrorSettings ReadSettings() {
  ErrorSettings s;
  theRegSettings.GetInt("oRIX", "bGenErrors", &s.bGenErrors, 1);
  theRegSettings.GetInt("oRIX", "bVariableOverwritten", &s.bVariableOverwritten, 1);
  theRegSettings.GetInt("oRIX", "bUnknownVar", &s.bUnknownVar, 1);
  return s;
}

// The settings of the run in progress (read once per run).
const ErrorSettings* g_runSettings = nullptr;

CString Translate(const char* text) { return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_oRIX", "RichEditCtrl", text)); }

// Numbers in the text never depend on the process locale.
std::string Fixed(double value, int digits) {
  if (digits < 0) digits = 0;
  if (digits > 20) digits = 20;
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

// A value written back into a formula: six significant digits as "%lg"
// gives them, in a form the formula parser reads again. The parser takes every
// "+" and "-" as an operator, so "2e+10" or "1.5e-05" would no longer evaluate:
// a positive exponent loses its sign and leading zeros ("2e10"), a negative
// one is written out as a decimal fraction ("0.000015").
std::string General(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  if (r.ec != std::errc()) return "0";
  std::string s(buffer, r.ptr);
  const size_t e = s.find('e');
  if (e == std::string::npos) return s;
  const int exponent = std::atoi(s.c_str() + e + 1);
  if (exponent >= 0) return s.substr(0, e) + "e" + std::to_string(exponent);
  // Six significant digits after the leading zeros, trailing zeros cut.
  const auto f = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 5 - exponent);
  if (f.ec != std::errc()) return "0";
  std::string fixed(buffer, f.ptr);
  while (!fixed.empty() && fixed.back() == '0') fixed.pop_back();
  if (!fixed.empty() && fixed.back() == '.') fixed.pop_back();
  return fixed;
}

// The leading number of a text, "," read as the decimal point; 0 without one.
double ReadNumber(const CString& text) {
  std::string s(text.View());
  for (char& c : s) {
    if (c == ',') c = '.';
  }
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < s.size() && s[i] == '+') ++i;
  double value = 0;
  const auto r = std::from_chars(s.data() + i, s.data() + s.size(), value);
  return r.ec == std::errc() ? value : 0.0;
}

// Text that carries no control words of its own goes into the RTF escaped.
CString Escaped(const CString& text) { return CString(richtext::RtfEscape(text.View())); }

// Keeps the first message of a line's evaluation.
void NoteFirstWarning(CoRIXRichEditCtrl::CFormula& f, CZUXParser* parser) {
  if (f.errorText.IsEmpty() && parser != nullptr && parser->m_Warnings.GetSize() > 0) {
    f.errorCode = parser->m_Warnings[0].m_nCode;
    f.errorText = parser->m_Warnings[0].m_strText;
  }
}

void NoteError(CoRIXRichEditCtrl::CFormula& f, const CString& text) {
  if (f.errorText.IsEmpty()) {
    f.errorCode = 0;
    f.errorText = text;
  }
}

// Puts text in place of the rtf's last bracket pair, or at its end.
void PlaceText(CoRIXRichEditCtrl::CFormula& f, const CString& text) {
  const std::string_view rtf = f.rtf.View();
  const size_t open = rtf.rfind('[');
  const size_t close = open == std::string_view::npos ? std::string_view::npos : rtf.find(']', open);
  if (open == std::string_view::npos || close == std::string_view::npos) {
    f.rtf += text;
    return;
  }
  CString placed(rtf.substr(0, open));
  placed += text;
  placed += CString(rtf.substr(close + 1));
  const int removed = static_cast<int>(close - open + 1);
  if (f.resultPos > static_cast<int>(open)) f.resultPos += text.GetLength() - removed;
  f.rtf = placed;
}

double Evaluate(CZUXParser* parser, const CString& text) {
  CDouble value(0.0, parser);
  value.SetText(text);
  return value.GetValue();
}

// The sum of the results of formulas [first, last].
double SumResults(const CoRIXRichEditCtrl::CFormulaArray& formulas, int first, int last) {
  double sum = 0;
  for (int k = first < 0 ? 0 : first; k <= last; ++k) sum += ReadNumber(formulas[k].result);
  return sum;
}

constexpr const char kResultMarker[] = "$$RESULT$$";
constexpr int kResultMarkerLength = sizeof kResultMarker - 1;

// Where the error mark's wavy underline begins: after the colour word the
// line starts with, else at its start.
size_t ErrorMarkStart(std::string_view rtf) {
  if (rtf.compare(0, 3, "\\cf") != 0) return 0;
  size_t at = 3;
  while (at < rtf.size() && rtf[at] >= '0' && rtf[at] <= '9') ++at;
  return at;
}

// Takes away the error mark an earlier run wrote (InsertErrorMark and the
// error text behind the result) and nothing else: "[(" ... ")]" right behind
// the result, and the wavy underline that came with it at the line's start
// (on a line without a result field it is the whole mark), with its end at
// the line's end (the editor keeps that end after the line's colour, where
// it stays). A wavy underline or a "[(" ... ")]" of the user's own, elsewhere
// in the line, stays.
void RemoveErrorMark(CString& rtf) {
  const int result = rtf.Find(kResultMarker);
  bool marked = result < 0;
  if (result >= 0) {
    const int open = result + kResultMarkerLength;
    if (rtf.Mid(open, 2) == "[(") {
      const int close = rtf.Find(")]", open + 2);
      if (close >= 0) {
        rtf.Delete(open, close + 2 - open);
        marked = true;
      }
    }
  }
  if (!marked) return;
  constexpr std::string_view kWave = "\\ulwave", kEnd = "\\ulnone";
  const std::string_view v = rtf.View();
  const size_t at = ErrorMarkStart(v);
  const size_t after = at + kWave.size();
  if (v.compare(at, kWave.size(), kWave) != 0) return;
  if (after < v.size() && std::isalnum(static_cast<unsigned char>(v[after])) != 0) return;  // a longer word
  // The blank that ended the word goes with it, unless it now ends the
  // colour word before it.
  const bool blank = at == 0 && after < v.size() && v[after] == ' ';
  size_t end = v.size();
  if (v.ends_with(" ") && v.substr(0, v.size() - 1).ends_with(kEnd)) {
    end = v.size() - kEnd.size() - 1;
  } else if (v.ends_with(kEnd)) {
    end = v.size() - kEnd.size();
  }
  if (end < after) return;
  rtf.Delete(static_cast<int>(end), rtf.GetLength() - static_cast<int>(end));
  rtf.Delete(static_cast<int>(at), static_cast<int>(kWave.size()) + (blank ? 1 : 0));
}

// Inserts the wavy underline: after the run's own colour word when the line
// starts with it (so that a later run finds the mark inside its line).
void InsertErrorMark(CString& rtf) {
  const std::string_view v = rtf.View();
  const size_t at = ErrorMarkStart(v);
  const bool needsBlank = at >= v.size() || v[at] != '\\';
  const bool atWordEnd = at > 0;
  CString mark = "\\ulwave";
  if (needsBlank && !(atWordEnd && at < v.size() && v[at] == ' ')) mark += ' ';
  rtf.Insert(static_cast<int>(at), mark);
  rtf += "\\ulnone ";
}

struct Call {
  int begin = 0;  // "@"
  int end = 0;    // one past the call
  CString name;
  std::vector<CString> args;
};

// Splits the call at q ("@name(a;b)"); arguments end at the matching ")".
Call SplitCall(const CString& expression, int q) {
  Call c;
  c.begin = q;
  const std::string_view v = expression.View();
  size_t i = static_cast<size_t>(q) + 1;
  const size_t open = v.find('(', i);
  if (open == std::string_view::npos) {
    while (i < v.size() && (std::isalnum(static_cast<unsigned char>(v[i])) != 0 || v[i] == '_')) ++i;
    c.name = CString(v.substr(static_cast<size_t>(q) + 1, i - static_cast<size_t>(q) - 1));
    c.end = static_cast<int>(i);
    return c;
  }
  c.name = CString(v.substr(static_cast<size_t>(q) + 1, open - static_cast<size_t>(q) - 1));
  int depth = 1;
  size_t start = open + 1;
  i = open + 1;
  for (; i < v.size(); ++i) {
    if (v[i] == '(') ++depth;
    if (v[i] == ')' && --depth == 0) break;
    if (v[i] == ';' && depth == 1) {
      c.args.emplace_back(v.substr(start, i - start));
      start = i + 1;
    }
  }
  const std::string_view last = v.substr(start, (i < v.size() ? i : v.size()) - start);
  if (!c.args.empty() || last.find_first_not_of(' ') != std::string_view::npos) c.args.emplace_back(last);
  c.end = static_cast<int>(i < v.size() ? i + 1 : v.size());
  return c;
}

// A label format of the reinforcement functions, translated, with its own
// font words; only its non-ASCII characters are escaped. The diameter sign
// ("%c") is the Symbol font's code 198.
CString Label(const char* format, long n, const CoRIXRichEditCtrl::CFormula& f, long diameter, double spacing,
              bool withSpacing) {
  const CString translated = Translate(format);
  const std::string escaped = richtext::RtfEscapeNonAscii(translated.View());
  std::vector<char> buffer(escaped.size() + 128);
  const bool fonts = f.textFont >= 0 && f.symbolFont >= 0;
  int written;
  if (fonts) {
    written = withSpacing ? std::snprintf(buffer.data(), buffer.size(), escaped.c_str(), n, static_cast<long>(f.symbolFont),
                                          1, static_cast<long>(f.textFont), diameter, spacing)
                          : std::snprintf(buffer.data(), buffer.size(), escaped.c_str(), n, static_cast<long>(f.symbolFont),
                                          1, static_cast<long>(f.textFont), diameter);
  } else {
    written = withSpacing ? std::snprintf(buffer.data(), buffer.size(), escaped.c_str(), n, diameter, spacing)
                          : std::snprintf(buffer.data(), buffer.size(), escaped.c_str(), n, diameter);
  }
  CString out(buffer.data(), written < 0 ? 0 : std::min<int>(written, static_cast<int>(buffer.size()) - 1));
  out.Replace("\x01", "\\'c6");
  // The decimal point of the spacing, whatever the locale.
  return out;
}

}  // namespace

int CoRIXRichEditCtrl::ExpandFormulaFunctions(CFormulaArray& formulas, int index, int session, CZUXParser* parser) {
  CFormula& f = formulas[index];
  CString expression = f.expression;

  // Range sums: the first call per spelling.
  static const char* const kSumNames[3][2] = {{"SUMME", "SUMME(%ld)"}, {"Summe", "Summe(%ld)"}, {"summe", "summe(%ld)"}};
  for (const auto& row : kSumNames) {
    const int p = expression.Find(row[0]);
    if (p < 0) continue;
    long n = 0;
    if (std::sscanf(expression.GetString() + p, row[1], &n) != 1) n = 0;
    double sum = 0;
    if (n > 0) {
      sum = SumResults(formulas, index - static_cast<int>(std::min<long>(n, index)), index - 1);
    } else {
      int k = index;
      while (k >= 0 && !formulas[k].inSumRange) --k;
      if (k >= 0) {
        int first = k;
        while (first > 0 && formulas[first - 1].inSumRange) --first;
        sum = SumResults(formulas, first, k);
      }
    }
    int end = p + 5;
    if (n > 0) {
      const int close = expression.Find(')', p);
      end = close >= 0 ? close + 1 : expression.GetLength();
    }
    expression.Delete(p, end - p);
    expression.Insert(p, Fixed(sum, 6).c_str());
  }

  // In-text functions "@name(a;b)".
  int q;
  int from = 0;
  while ((q = expression.Find('@', from)) >= 0) {
    Call call = SplitCall(expression, q);
    std::vector<double> values;
    for (CString& arg : call.args) {
      const double v = Evaluate(parser, arg);
      NoteFirstWarning(f, parser);
      values.push_back(v);
      arg = General(v).c_str();
    }
    CString name = call.name;
    name.Trim();
    CString lower = name;
    lower.MakeLower();
    CString v;
    const size_t count = values.size();
    auto tooFew = [&](size_t needed) {
      if (count >= needed) return false;
      CString text;
      text.Format("Zu wenige Argumente für '@%s'", name.GetString());
      NoteError(f, text);
      v = "0";
      return true;
    };
    if (lower == "checkmax" || lower == "checkmin") {
      if (!tooFew(1)) {
        const bool max = lower == "checkmax";
        const double x = values[0];
        const double limit = count > 1 ? values[1] : 1.0;
        const double half = 0.5 * std::pow(10.0, -f.digits);
        const bool passed = max ? limit + half > x : limit - half < x;
        const char* format = max ? (passed ? "[<%.*lf]" : "[<%.*lf Nicht erfüllt!]")
                                 : (passed ? "[>%.*lf]" : "[>%.*lf Nicht erfüllt!]");
        CString text = passed ? CString(format) : Translate(format);
        // "%.*lf" filled without the locale.
        const int at = text.Find("%.*lf");
        if (at >= 0) {
          text.Delete(at, 5);
          text.Insert(at, Fixed(limit, f.digits).c_str());
        }
        PlaceText(f, CString(richtext::RtfEscape(text.View())));
        v = call.args[0];
      }
    } else if (lower == "druckeas" || lower == "druckeasb") {
      const bool perMetre = lower == "druckeasb";
      if (!tooFew(perMetre ? 3 : 2)) {
        const long n = static_cast<long>(values[0] + 0.5);
        const double d = values[1];
        const double pi = 3.1415927;
        double area = static_cast<double>(n) * pi * (d / 20) * (d / 20);
        const long diameter = static_cast<long>(d / 10 * 10);
        CString label;
        if (perMetre) {
          const double s = values[2];
          if (s == 0) {
            NoteError(f, "Division durch Null");
            area = 0;
          } else {
            area = area * 100 / s;
          }
          const bool fonts = f.textFont >= 0 && f.symbolFont >= 0;
          label = Label(fonts ? "[%ld-schnittig, \\f%ld %c\\f%ld  %ld alle %.1lf cm]"
                              : "[%ld-schnittig, $SYMBOL_D$ %ld alle %.1lf cm]",
                        n, f, diameter, s, true);
          // The spacing was written with "%.1lf": keep "." whatever the locale.
          const std::string spacing = Fixed(s, 1);
          std::string withComma = spacing;
          for (char& c : withComma) {
            if (c == '.') c = ',';
          }
          if (withComma != spacing) label.Replace(withComma.c_str(), spacing.c_str());
        } else {
          const bool fonts = f.textFont >= 0 && f.symbolFont >= 0;
          label = Label(fonts ? "[gewählt: %ld \\f%ld %c\\f%ld  %ld]" : "[gewählt: %ld $SYMBOL_D$ %ld]", n, f, diameter, 0,
                        false);
        }
        PlaceText(f, label);
        v = General(area).c_str();
      }
    } else if (lower == "max" || lower == "min") {
      if (count > 0) {
        double best = values[0];
        for (double x : values) best = lower == "max" ? std::max(best, x) : std::min(best, x);
        v = General(best).c_str();
      }
    } else {
      CString text = name;
      for (size_t k = 0; k < call.args.size(); ++k) text.AppendFormat("%c %s", k == 0 ? '(' : ',', call.args[k].GetString());
      if (!call.args.empty()) text += ")";
      const double result = DIZORADI_Execute(session, text);
      v = Fixed(result, 6).c_str();
      const CString str(DIZORADI_GetStrResult(session));
      if (!str.IsEmpty()) PlaceText(f, "[" + Escaped(str) + "]");
      int line = 0;
      int column = 0;
      const CString error(DIZORADI_GetLastError(session, &line, &column));
      // The macro's own failure is the line's error, before a warning of
      // its arguments (which a setting may leave unmarked).
      if (!error.IsEmpty()) {
        f.errorCode = 0;
        f.errorText = error;
      }
    }
    expression.Delete(call.begin, call.end - call.begin);
    expression.Insert(call.begin, v);
    from = call.begin + v.GetLength();
  }
  f.expression = expression;
  return 1;
}

int CoRIXRichEditCtrl::EvaluateFormula(CFormulaArray& formulas, int index, int session, CZUXParser* parser,
                                       const char* prefix) {
  CFormula& f = formulas[index];
  f.errorCode = 0;
  f.errorText.Empty();
  if (parser != nullptr) parser->m_Warnings.RemoveAll();
  if (f.kind < 2 || f.kind > 4 || parser == nullptr) return 1;
  // The mark of the run before goes first: a function's text takes the
  // line's last bracket, which may be that run's error text.
  if (f.resultPos >= 0 && f.resultPos + f.resultLen <= f.rtf.GetLength()) {
    const CString shown = f.rtf.Mid(f.resultPos, f.resultLen);
    f.rtf.Delete(f.resultPos, f.resultLen);
    f.rtf.Insert(f.resultPos, kResultMarker);
    RemoveErrorMark(f.rtf);
    f.resultPos = f.rtf.Find(kResultMarker);
    f.rtf.Delete(f.resultPos, kResultMarkerLength);
    f.rtf.Insert(f.resultPos, shown);
  } else {
    RemoveErrorMark(f.rtf);
  }
  ExpandFormulaFunctions(formulas, index, session, parser);
  CString path = f.name;
  if (prefix != nullptr && *prefix != '\0') path.Format("%s\\%s", prefix, f.name.GetString());

  const double value = Evaluate(parser, f.expression);
  NoteFirstWarning(f, parser);
  f.result = Fixed(value, f.digits).c_str();
  if (f.kind == 2 || f.kind == 4) {
    parser->AddVariable(path, f.name, f.unit, value);
    NoteFirstWarning(f, parser);
  }

  if (f.resultPos >= 0 && f.resultPos + f.resultLen <= f.rtf.GetLength()) {
    f.rtf.Delete(f.resultPos, f.resultLen);
    f.rtf.Insert(f.resultPos, kResultMarker);
  }
  CString result = f.result;
  if (!f.errorText.IsEmpty()) {
    const ErrorSettings settings = g_runSettings != nullptr ? *g_runSettings : ReadSettings();
    const bool silent = !settings.bGenErrors || (f.errorCode == 1 && !settings.bVariableOverwritten) ||
                        (f.errorCode == 32 && !settings.bUnknownVar);
    if (!silent) {
      if (f.rtf.Find("\\ulwave") < 0) InsertErrorMark(f.rtf);
      result += "[(" + Escaped(f.errorText) + ")]";
    }
  }
  f.rtf.Replace(kResultMarker, result);
  return 1;
}

void CoRIXRichEditCtrl::ApplyFormulas(CRtfBlockBuffer& text, const CFormulaArray& formulas) {
  if (text.GetCount() != 1) return;
  const std::string_view doc = orix::BlockText(text.GetBlock(0), text.GetBlockSize(0));
  // One pass from the untouched pieces and the rewritten lines.
  std::string out;
  out.reserve(doc.size() + doc.size() / 4);
  size_t at = 0;
  for (int i = 0; i < formulas.GetSize(); ++i) {
    const CFormula& f = formulas[i];
    if (f.start < 0 || f.end < f.start || static_cast<size_t>(f.end) > doc.size() || static_cast<size_t>(f.start) < at) continue;
    out.append(doc.substr(at, static_cast<size_t>(f.start) - at));
    out.append(f.rtf.View());
    at = static_cast<size_t>(f.end);
  }
  out.append(doc.substr(at));
  text.Clear();
  text.AppendCopy(out.c_str(), static_cast<int>(out.size()) + 1);
}

void CoRIXRichEditCtrl::RunFormulas(CRtfBlockBuffer& text, COLORREF formulaColour, CFormulaArray& formulas, int session,
                                    CZUXParser* parentParser, CZUXParser* parser, const char* prefix) {
  if (text.GetCount() != 1) return;
  const int first = static_cast<int>(formulas.GetSize());
  ScanFormulas(text, formulas, formulaColour);
  std::unique_ptr<CZUXParser> own;
  if (parser == nullptr) {
    own = std::make_unique<CZUXParser>();
    parser = own.get();
  }
  if (parentParser != nullptr) parser->m_pParent = parentParser;
  const ErrorSettings settings = ReadSettings();
  g_runSettings = &settings;
  for (int i = first; i < formulas.GetSize(); ++i) {
    ParseFormula(formulas[i]);
    EvaluateFormula(formulas, i, session, parser, prefix);
  }
  g_runSettings = nullptr;
  ApplyFormulas(text, formulas);
}

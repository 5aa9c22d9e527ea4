// CDouble: numbers that may carry a formula, and their document form.

#include "Double.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

#include "VAVIR.h"

namespace {

// The marker VAVIR_GetDoubleWithDefault answers for a missing attribute.
constexpr double kMissing = -99382822.0;

// strtod in the C locale, whatever locale the process has set.
double ScanDouble(const char* text, const char** end) {
  static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  char* stop = nullptr;
  const double value = strtod_l(text, &stop, c_locale);
  *end = stop;
  return value;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text is one decimal number and nothing else: blanks, an
// optional sign, digits with at most one point, an optional exponent,
// blanks.
bool IsPlainNumber(const char* text) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  if (*p == '+' || *p == '-') ++p;
  int digits = 0;
  while (IsDigit(*p)) {
    ++p;
    ++digits;
  }
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) {
      ++p;
      ++digits;
    }
  }
  if (digits == 0) return false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    if (!IsDigit(*p)) return false;
    while (IsDigit(*p)) ++p;
  }
  while (IsBlank(*p)) ++p;
  return *p == '\0';
}

}  // namespace

CDouble::CDouble() : m_bPlain(TRUE), m_dValue(0.0), m_pParser(&g_GlobalParser) {}

CDouble::CDouble(const double& value) : m_bPlain(TRUE), m_dValue(value), m_pParser(&g_GlobalParser) {}

CDouble::CDouble(const double& value, CZUXParser* parser) : m_bPlain(TRUE), m_dValue(value), m_pParser(parser) {}

CDouble::CDouble(const CDouble& other)
    : m_bPlain(other.m_bPlain),
      m_strFormula(other.m_strFormula),
      m_dValue(other.m_dValue),
      m_pParser(other.m_pParser) {}

CDouble::CDouble(const char* formula)
    : m_bPlain(FALSE), m_strFormula(formula), m_dValue(0.0), m_pParser(&g_GlobalParser) {}

CDouble::~CDouble() = default;

CDouble& CDouble::operator=(const CDouble& other) {
  m_bPlain = other.m_bPlain;
  m_strFormula = other.m_strFormula;
  m_dValue = other.m_dValue;
  m_pParser = other.m_pParser;
  return *this;
}

CDouble& CDouble::operator=(int value) {
  Reset();
  m_dValue = value;
  return *this;
}

CDouble& CDouble::operator=(double value) {
  SetValue(value);
  return *this;
}

void CDouble::Reset() {
  m_bPlain = TRUE;
  m_strFormula.Empty();
  m_dValue = 0.0;
}

void CDouble::SetValue(double value) {
  Reset();
  m_dValue = value;
}

void CDouble::SetText(const char* text) {
  Reset();
  const CString original(text);
  CString t = original;
  t.Replace(',', '.');

  const char* end = nullptr;
  const double scanned = ScanDouble(t.GetString(), &end);
  if (end == t.GetString()) {
    // No leading number: a formula, evaluated when it is first read.
    m_bPlain = FALSE;
    m_strFormula = t;
    return;
  }

  // The text begins with a number. It is evaluated now, so that its value
  // and the parser's warnings are at hand at once.
  bool evaluated = false;
  if (m_pParser != nullptr) {
    double value = 0.0;
    evaluated = m_pParser->Evaluate(t.GetString(), &value) != FALSE;
    if (evaluated) m_dValue = value;
  }
  if (IsPlainNumber(t.GetString())) {
    // Just a number ("2,5", " 1e-07 "): the plain number.
    m_bPlain = TRUE;
    m_strFormula.Empty();
    m_dValue = scanned;
    return;
  }
  // More than a number ("3*a", "2abc"): the text is kept as the user's
  // formula, also when its value happens to equal its leading number or it
  // cannot be evaluated (then the value stays 0 and the parser's warnings
  // say why).
  m_bPlain = FALSE;
  m_strFormula = original;
  if (!evaluated) m_dValue = 0.0;
}

void CDouble::EvaluateFormula() const { m_pParser->Evaluate(m_strFormula.GetString(), &m_dValue); }

CString CDouble::GetText() const {
  if (m_bPlain) m_strFormula.Format("%lg", m_dValue);
  return m_strFormula;
}

CDouble& CDouble::operator+=(double x) {
  SetValue(GetValue() + x);
  return *this;
}

CDouble& CDouble::operator-=(double x) {
  SetValue(GetValue() - x);
  return *this;
}

CDouble& CDouble::operator*=(double x) {
  SetValue(GetValue() * x);
  return *this;
}

CDouble& CDouble::operator/=(double x) {
  SetValue(GetValue() / x);
  return *this;
}

bool CDouble::operator==(const CDouble& other) const {
  if (m_bPlain != other.m_bPlain) return false;
  if (GetValue() != other.GetValue()) return false;
  // A plain number's formula field only holds its display text.
  if (m_bPlain) return true;
  return m_strFormula == other.m_strFormula;
}

// ---------------------------------------------------------------------------
// Document form

CDouble CDouble::ReadXml(int element, const char* name) {
  CDouble result;
  result.ReadElement(element, name);
  return result;
}

CDouble CDouble::ReadXmlWithDefault(int element, const char* name, const CDouble& defaultValue, bool keepZero) {
  CDouble result = ReadXml(element, name);
  const double probe = VAVIR_GetDoubleWithDefault(element, name, kMissing, 1);
  if (probe == kMissing || (!keepZero && result.GetValue() == 0.0)) return defaultValue;
  return result;
}

void CDouble::WriteXml(int element, const char* name, CDouble& value) { value.WriteElement(element, name); }

void CDouble::ReadElement(int element, const char* name) {
  m_dValue = VAVIR_GetDouble(element, name);
  const int child = VAVIR_FindFirstChild(element, name);
  if (child != 0) {
    m_bPlain = FALSE;
    m_strFormula = VAVIR_GetString(child, "exp");
    m_strFormula.Replace(',', ';');
  } else {
    m_bPlain = TRUE;
    m_strFormula.Empty();
  }
}

void CDouble::WriteElement(int element, const char* name) {
  GetValue();
  VAVIR_SetDouble(element, name, m_dValue);
  for (int child = VAVIR_FindFirstChild(element, name); child != 0; child = VAVIR_FindFirstChild(element, name)) {
    if (!VAVIR_DeleteElement(child)) break;
  }
  if (!m_bPlain) {
    m_strFormula.Replace(',', '.');
    const int child = VAVIR_AddChildElement(element, name);
    VAVIR_SetString(child, "exp", m_strFormula);
  }
}

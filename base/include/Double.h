// CDouble: a number of a position that the user may instead enter as a
// formula over named variables ("h1+0,5", "max(a;b)/2").
//
// A formula is evaluated again each time the value is read, through the
// value's parser (not owned; the global parser unless the owner points it at
// its own), so that a changed variable is seen at once. A plain number is
// just read.
//
// Document form: the value is always stored as a double attribute `name`;
// a formula is stored besides it as the attribute "exp" of a child element
// `name`, with "." as decimal point (a "," read back from a stored formula
// is taken as an argument separator ";").
#pragma once

#include "afx.h"
#include "ZUXParser.h"

class CDouble {
 public:
  CDouble();
  CDouble(const double& value);  // NOLINT(google-explicit-constructor): numbers convert freely
  CDouble(const double& value, CZUXParser* parser);
  CDouble(const CDouble& other);
  // A formula, taken unchanged (neither scanned nor evaluated).
  CDouble(const char* formula);  // NOLINT(google-explicit-constructor)
  virtual ~CDouble();

  CDouble& operator=(const CDouble& other);
  // The plain number; the parser stays.
  CDouble& operator=(int value);
  CDouble& operator=(double value);

  // Plain, no formula, value 0; the parser stays.
  void Reset();
  // The plain number; the parser stays.
  void SetValue(double value);
  // Takes a text the user typed: a number (decimal comma or point) gives a
  // plain number, anything else is kept as a formula.
  void SetText(const char* text);

  // The current value; a formula is evaluated first. A formula that cannot
  // be evaluated keeps the value of its last successful evaluation (0 when
  // there was none); the parser's warnings tell why.
  double GetValue() const {
    if (!m_bPlain && m_pParser != nullptr) [[unlikely]] {
      EvaluateFormula();
    }
    return m_dValue;
  }
  // The display text: the formula, or the number formatted "%lg" (which is
  // also kept in the formula field).
  CString GetText() const;

  BOOL IsFormula() const { return !m_bPlain; }
  CZUXParser* GetParser() const { return m_pParser; }
  void SetParser(CZUXParser* parser) { m_pParser = parser; }

  // Arithmetic on the evaluated values.
  double operator+(const CDouble& other) const { return GetValue() + other.GetValue(); }
  double operator-(const CDouble& other) const { return GetValue() - other.GetValue(); }
  double operator*(const CDouble& other) const { return GetValue() * other.GetValue(); }
  double operator/(const CDouble& other) const { return GetValue() / other.GetValue(); }
  double operator+(int x) const { return GetValue() + x; }
  double operator-(int x) const { return GetValue() - x; }
  double operator*(int x) const { return GetValue() * x; }
  double operator/(int x) const { return GetValue() / x; }
  double operator+(double x) const { return GetValue() + x; }
  double operator-(double x) const { return GetValue() - x; }
  double operator*(double x) const { return GetValue() * x; }
  double operator/(double x) const { return GetValue() / x; }

  // The object becomes the plain number (value op x); a formula is dropped.
  CDouble& operator+=(double x);
  CDouble& operator-=(double x);
  CDouble& operator*=(double x);
  CDouble& operator/=(double x);

  // Comparisons of the evaluated values (both operands are evaluated).
  bool operator<(const CDouble& other) const { return GetValue() < other.GetValue(); }
  bool operator<=(const CDouble& other) const { return GetValue() <= other.GetValue(); }
  bool operator>(const CDouble& other) const { return GetValue() > other.GetValue(); }
  bool operator>=(const CDouble& other) const { return GetValue() >= other.GetValue(); }
  bool operator<(int x) const { return GetValue() < x; }
  bool operator<=(int x) const { return GetValue() <= x; }
  bool operator>(int x) const { return GetValue() > x; }
  bool operator>=(int x) const { return GetValue() >= x; }
  bool operator<(double x) const { return GetValue() < x; }
  bool operator<=(double x) const { return GetValue() <= x; }
  bool operator>(double x) const { return GetValue() > x; }
  bool operator>=(double x) const { return GetValue() >= x; }
  bool operator==(double x) const { return GetValue() == x; }
  bool operator!=(double x) const { return GetValue() != x; }
  // Equal when both are plain numbers of the same value, or both are
  // formulas with the same text (case-sensitive) and the same value.
  bool operator==(const CDouble& other) const;
  bool operator!=(const CDouble& other) const { return !(*this == other); }

  // Document form (element handles of the document library).
  static CDouble ReadXml(int element, const char* name);
  // The read value, or `defaultValue` (with its parser) when the attribute
  // is missing or, unless keepZero, when the read value is 0.
  static CDouble ReadXmlWithDefault(int element, const char* name, const CDouble& defaultValue, bool keepZero);
  static void WriteXml(int element, const char* name, CDouble& value);
  // Reading keeps the parser pointer; the formula is not evaluated.
  void ReadElement(int element, const char* name);
  void WriteElement(int element, const char* name);

  // TRUE: a plain number; FALSE: the value is given by the formula text.
  BOOL m_bPlain;
  // The formula; for a plain number empty, or the display text of GetText.
  mutable CString m_strFormula;
  // The number; for a formula the result of its last successful evaluation.
  mutable double m_dValue;
  // The variable context of the formula; not owned.
  CZUXParser* m_pParser;

 private:
  void EvaluateFormula() const;
};

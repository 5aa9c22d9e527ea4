// The formula parser: the variable context in which formulas are evaluated.
//
// A parser holds named variables (each with a group path, a description, a
// unit and a value), an optional parent whose variables are visible too, and
// the warnings of the last evaluation. It rewrites a formula from the users'
// notation (decimal comma, dotted operators such as .LT.) into the
// evaluator's and has the formula evaluator compute it. It also builds the
// variable lists of the context menus.
//
// Evaluation is fast: the sorted variable list of the parser chain and the
// compiled form of every formula text are kept and reused until a variable
// of the chain changes (or the parent pointer does).
#pragma once

#include <cstdint>
#include <memory>

#include "afx.h"
#include "afxcoll.h"
#include "afxtempl.h"

class CZUXParser {
 public:
  // One variable, stored under its symbol.
  class CVariable {
   public:
    CString m_strSymbol;  // the path's text after its last backslash
    CString m_strPath;    // group text, backslash, symbol; or just the symbol
    CString m_strDescription;
    CString m_strUnit;
    double m_dValue = 0.0;
  };

  // A message of the last evaluation or of AddVariable. Codes: 1 a variable
  // was overwritten with another value; 2 ... 512 the evaluator's errors; 4
  // also for a failure that left no message of its own.
  class CParserWarning {
   public:
    int m_nCode = 0;
    CString m_strText;
  };

  CZUXParser();
  CZUXParser(const CZUXParser&) = delete;
  virtual ~CZUXParser();

  // Takes the other's parent pointer and adds a copy of each of its
  // variables (replacing own variables of the same symbol, keeping the
  // others). The warnings are not copied.
  CZUXParser& operator=(const CZUXParser& other);

  // Adds or updates the variable whose symbol is the path's text after its
  // last backslash. A changed value (by more than 1e-8) of an existing symbol
  // appends warning 1 "<symbol> wird überschrieben mit <value %.2lf>".
  void AddVariable(const char* path, const char* description, const char* unit, double value);
  // Deletes every variable. Parent and warnings stay.
  void RemoveAllVariables();

  // Evaluates a formula in the users' notation. TRUE with *result set on
  // success; FALSE with *result untouched on failure. The warnings are
  // replaced by the messages of this evaluation.
  BOOL Evaluate(const char* formula, double* result);

  // Every visible variable (the parent chain included) as four parallel
  // arrays, sorted by path, then description, unit and value. The arrays are
  // emptied first. Returns the count.
  int GetVariables(CStringArray& paths, CStringArray& descriptions, CStringArray& units,
                   CArray<double, double>& values);
  // Appends the parent's GetVariables result (when there is a parent), then
  // this parser's own variables in table order. Returns the number appended.
  int CollectVariables(CStringArray& paths, CStringArray& descriptions, CStringArray& units,
                       CArray<double, double>& values);

  // One menu line "<label>\t(<symbol>=<value> <unit>)" per symbol not yet in
  // `symbols`; the symbol is appended to `symbols`.
  void GetVariableMenu(CStringArray& lines, CStringArray& symbols);
  // The two-level form of the menu: groups first, then a group's variables.
  void GetVariableGroups(CStringArray& lines, CStringArray& keys);
  void GetGroupVariableMenu(const char* groupKey, CStringArray& lines, CStringArray& symbols);

  // Rewrites the users' notation into the evaluator's, in place: dotted
  // operators, .TRUE./.FALSE., decimal commas, blanks around signs, and a
  // leading zero for a bare decimal point.
  static void ConvertOperators(CString& text);

  // The context whose variables are also visible; not owned, may be null.
  CZUXParser* m_pParent = nullptr;

 protected:
  // The variables of this context: symbol -> owned CVariable*.
  CMapStringToPtr m_Variables;

 public:
  // Messages of the last Evaluate (or of AddVariable calls since).
  CArray<CParserWarning, const CParserWarning&> m_Warnings;

 private:
  struct Cache;
  struct Record;

  // Marks a change of this parser's variables.
  void Touch();
  // The sorted records and symbol table of the chain, rebuilt when needed.
  Cache& Resolve();

  uint64_t m_nStamp;
  std::unique_ptr<Cache> m_pCache;
};

// The global parser: the default parser of every CDouble and the parent of
// the positions' parsers. It never gets variables.
extern CZUXParser g_GlobalParser;

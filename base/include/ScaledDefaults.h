// Sizes for a sketch whose input may be incomplete: every dimension a
// drawing needs has a nominal size and the entered value, if any. A missing
// dimension is drawn as its nominal scaled by the entered-to-nominal ratio
// of a reference dimension, so a half-entered wall keeps its proportions and
// an empty one is drawn at its nominal sizes.
#pragma once

#include <vector>

#include "afx.h"

class CScaledDefaults {
 public:
  struct Entry {
    CString name;  // compared case-sensitively
    double nominal;
    double value;  // the unset value when not entered
  };

  void Reset();
  void SetUnsetValue(double unset) { m_unsetValue = unset; }
  void Add(const CString& name, double nominal, double value);
  int FindByName(const CString& name) const;
  // The named entry becomes the reference when it has a value; the
  // reference index afterwards.
  int SetReference(const CString& name);
  CString SetReferenceByIndex(int index);
  // The first entry with a nominal but no value gets its nominal; -1 when
  // there is none.
  int SeedFirstUnset();
  // The first entry but the excluded one with a nominal and a value; else
  // entry 0, given its nominal as value.
  int FindReferenceCandidate(int excluded);
  // The size to draw; -1 for an unknown name. Forced: proportional even
  // when entered.
  double GetValue(const CString& name, BOOL force = FALSE);
  double GetValueRelativeTo(const CString& name, const CString& referenceName, BOOL force = FALSE);
  // The read against the first reference when it is strictly larger, else
  // against the second.
  double GetLargerValue(const CString& name, const CString& firstReference, const CString& secondReference);

  std::vector<Entry> m_entries;
  int m_reference = -1;
  BOOL m_allUnset = TRUE;
  double m_unsetValue = 0.0;

 private:
  bool HasValue(const Entry& e) const { return e.value != m_unsetValue; }
  bool HasNominal(const Entry& e) const { return e.nominal != m_unsetValue; }
  bool Valid(int index) const { return index >= 0 && index < static_cast<int>(m_entries.size()); }
};

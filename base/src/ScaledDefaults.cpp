/*
 * Derives missing sizes from entries that have one, by keeping the ratio of their nominals.
 * Entries are gathered with Add, a reference entry may be chosen, and GetValue then returns the
 * stored value or scales the reference's value. The lookups share the reference index and the
 * all-unset flag; a query may change both and may also write a value into an entry.
 */
#include "ScaledDefaults.h"

void CScaledDefaults::Reset() {
  m_entries.clear();
  m_reference = -1;
  m_allUnset = TRUE;
  m_unsetValue = 0.0;
}

void CScaledDefaults::Add(const CString& name, double nominal, double value) {
  m_entries.push_back(Entry{name, nominal, value});
  if (HasValue(m_entries.back())) m_allUnset = FALSE;
}

int CScaledDefaults::FindByName(const CString& name) const {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Returns the reference in force afterwards, which is the earlier one when the name is unknown or
// its entry has no value.
int CScaledDefaults::SetReference(const CString& name) {
  const int i = FindByName(name);
  if (Valid(i) && HasValue(m_entries[i])) m_reference = i;
  return m_reference;
}

CString CScaledDefaults::SetReferenceByIndex(int index) {
  if (!Valid(index)) return CString();
  if (HasValue(m_entries[index])) m_reference = index;
  return Valid(m_reference) ? m_entries[m_reference].name : CString();
}

int CScaledDefaults::SeedFirstUnset() {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    Entry& e = m_entries[i];
    if (HasNominal(e) && !HasValue(e)) {
      e.value = e.nominal;
      m_allUnset = FALSE;
      return static_cast<int>(i);
    }
  }
  return -1;
}

int CScaledDefaults::FindReferenceCandidate(int excluded) {
  if (m_entries.empty()) return -1;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& e = m_entries[i];
    if (static_cast<int>(i) != excluded && HasNominal(e) && HasValue(e)) return static_cast<int>(i);
  }
  // Without a match, entry 0 takes its nominal as value and is returned even if it is the excluded
  // one; a nonzero nominal then gives a scale of 1.
  m_entries[0].value = m_entries[0].nominal;
  return 0;
}

double CScaledDefaults::GetValue(const CString& name, BOOL force) {
  // With no value anywhere there is nothing to scale from, so one entry first takes its nominal,
  // even if the name then proves unknown.
  if (m_allUnset) SeedFirstUnset();
  const int i = FindByName(name);
  if (i < 0) return -1.0;
  if (!force && HasValue(m_entries[i])) return m_entries[i].value;
  int ref = m_reference;
  if (ref == -1) {
    // A reference found here is kept for later calls, while the one that replaces the entry itself
    // below serves this call only.
    ref = m_reference = FindReferenceCandidate(i);
  } else if (ref == i) {
    ref = FindReferenceCandidate(i);
  }
  if (!Valid(ref)) return -1.0;
  const Entry& e = m_entries[i];
  const Entry& r = m_entries[ref];
  // A reference without a size gives no proportion: the nominal stands.
  if (r.nominal == 0) return e.nominal;
  // Nominal 10 against a reference of nominal 20 and value 30 gives 10 / 20 * 30 = 15.
  return e.nominal / r.nominal * r.value;
}

double CScaledDefaults::GetValueRelativeTo(const CString& name, const CString& referenceName, BOOL force) {
  const int previous = m_reference;
  SetReference(referenceName);
  const double result = GetValue(name, force);
  // An earlier reference is put back; if there was none, one set during this call stays.
  if (Valid(previous) && HasValue(m_entries[previous])) m_reference = previous;
  return result;
}

double CScaledDefaults::GetLargerValue(const CString& name, const CString& firstReference,
                                       const CString& secondReference) {
  const double first = GetValueRelativeTo(name, firstReference);
  const double second = GetValueRelativeTo(name, secondReference);
  return GetValueRelativeTo(name, first > second ? firstReference : secondReference);
}

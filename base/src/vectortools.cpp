#include "vectortools.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "mathtools.h"

namespace {

bool EqualAt4Decimals(double a, double b) { return IsEqualRounded(a, b, 4); }

template <class V, class Key>
auto Extreme(const V& v, Key key, bool largest) -> decltype(key(v.front())) {
  if (v.empty()) return 0;
  auto result = key(v.front());
  for (const auto& e : v) {
    auto k = key(e);
    if (largest ? k > result : k < result) result = k;
  }
  return result;
}

void DistinctInto(const XYVector& v, DBLVector* out, bool useX) {
  if (out == nullptr) return;
  out->clear();
  for (const XY& p : v) {
    double value = useX ? p.x : p.y;
    if (FindDoubleIndex(*out, value) < 0) out->push_back(value);
  }
}

bool InOrder(const CString& a, const CString& b, bool ascending) { return ascending ? a < b : b < a; }

}  // namespace

void AssignXYVector(XYVector source, XYVector* target) {
  if (target == nullptr) return;
  target->clear();
  target->insert(target->end(), source.begin(), source.end());
}

void AssignFXZZVector(fXZZVector source, fXZZVector* target) {
  if (target == nullptr) return;
  target->clear();
  target->insert(target->end(), source.begin(), source.end());
}

void AssignFXYVector(fXYVector source, fXYVector* target) {
  if (target == nullptr) return;
  target->clear();
  target->insert(target->end(), source.begin(), source.end());
}

int AssignDBLVector(DBLVector source, DBLVector* target) {
  if (target == nullptr) return 1;
  target->clear();
  target->insert(target->end(), source.begin(), source.end());
  return 1;
}

int AssignINTVector(INTVector source, INTVector* target) {
  if (target == nullptr) return 1;
  target->clear();
  target->insert(target->end(), source.begin(), source.end());
  return 1;
}

int AssignSTRVector(STRVector source, STRVector* target) {
  if (target == nullptr) return 1;
  target->clear();
  target->insert(target->end(), source.begin(), source.end());
  return 1;
}

void AppendXYVector(XYVector source, XYVector* target) {
  if (target == nullptr) return;
  target->insert(target->end(), source.begin(), source.end());
}

void ReverseFXYVector(fXYVector* v) {
  if (v != nullptr) std::reverse(v->begin(), v->end());
}

int ReverseFXZZVector(fXZZVector* v) {
  if (v == nullptr) return 0;
  std::reverse(v->begin(), v->end());
  return static_cast<int>(v->size());
}

int FindDoubleIndex(DBLVector v, double x) {
  for (size_t i = 0; i < v.size(); ++i) {
    if (EqualAt4Decimals(v[i], x)) return static_cast<int>(i);
  }
  return -1;
}

int FindIntIndex(INTVector* v, int key) {
  if (v == nullptr) return -1;
  auto it = std::find(v->begin(), v->end(), key);
  return it == v->end() ? -1 : static_cast<int>(it - v->begin());
}

bool ContainsInt(int value, INTVector v) { return std::find(v.begin(), v.end(), value) != v.end(); }

int FindStringIndex(CStringArray* a, CString text) {
  if (a == nullptr) return -1;
  for (INT_PTR i = 0; i < a->GetSize(); ++i) {
    if (a->GetAt(i).CompareNoCase(text) == 0) return static_cast<int>(i);
  }
  return -1;
}

int FindSTRVectorIndex(STRVector* v, CString text, bool caseSensitive) {
  if (v == nullptr) return -1;
  for (size_t i = 0; i < v->size(); ++i) {
    const CString& s = (*v)[i];
    if (caseSensitive ? s.Compare(text) == 0 : s.CompareNoCase(text) == 0) return static_cast<int>(i);
  }
  return -1;
}

int GetMaxInt(INTVector v) { return Extreme(v, [](int e) { return e; }, true); }
int GetMinInt(INTVector v) { return Extreme(v, [](int e) { return e; }, false); }
double GetMaxDouble(DBLVector v) { return Extreme(v, [](double e) { return e; }, true); }
double GetMinDouble(DBLVector v) { return Extreme(v, [](double e) { return e; }, false); }
double GetMaxX(XYVector v) { return Extreme(v, [](const XY& p) { return p.x; }, true); }
double GetMinX(XYVector v) { return Extreme(v, [](const XY& p) { return p.x; }, false); }
double GetMaxY(XYVector v) { return Extreme(v, [](const XY& p) { return p.y; }, true); }
double GetMinY(XYVector v) { return Extreme(v, [](const XY& p) { return p.y; }, false); }
float GetMaxFX(fXYVector v) { return Extreme(v, [](const fXY& p) { return p.x; }, true); }
float GetMinFX(fXYVector v) { return Extreme(v, [](const fXY& p) { return p.x; }, false); }
float GetMaxFY(fXYVector v) { return Extreme(v, [](const fXY& p) { return p.y; }, true); }
float GetMinFY(fXYVector v) { return Extreme(v, [](const fXY& p) { return p.y; }, false); }

void GetDistinctX(XYVector v, DBLVector* out) { DistinctInto(v, out, true); }
void GetDistinctY(XYVector v, DBLVector* out) { DistinctInto(v, out, false); }

void RemoveDoubleValue(DBLVector* v, double x) {
  if (v == nullptr) return;
  v->erase(std::remove_if(v->begin(), v->end(), [x](double e) { return EqualAt4Decimals(e, x); }), v->end());
}

void AppendStrings(CStringArray* a, CString s1) {
  if (a == nullptr) return;
  a->Add(s1);
}
void AppendStrings(CStringArray* a, CString s1, CString s2) {
  AppendStrings(a, s1);
  AppendStrings(a, s2);
}
void AppendStrings(CStringArray* a, CString s1, CString s2, CString s3) {
  AppendStrings(a, s1, s2);
  AppendStrings(a, s3);
}
void AppendStrings(CStringArray* a, CString s1, CString s2, CString s3, CString s4) {
  AppendStrings(a, s1, s2, s3);
  AppendStrings(a, s4);
}

void SortStrings(CStringArray* a, bool ascending) {
  if (a == nullptr) return;
  STRVector texts;
  texts.reserve(static_cast<size_t>(a->GetSize()));
  for (INT_PTR i = 0; i < a->GetSize(); ++i) texts.push_back(a->GetAt(i));
  SortSTRVector(&texts, ascending);
  a->RemoveAll();
  for (const CString& s : texts) a->Add(s);
}

void SortSTRVector(STRVector* v, bool ascending) {
  if (v == nullptr) return;
  std::sort(v->begin(), v->end(), [ascending](const CString& x, const CString& y) { return InOrder(x, y, ascending); });
}

int RemoveDuplicateStrings(CStringArray* a) {
  if (a == nullptr) return 0;
  STRVector kept;
  std::unordered_set<std::string_view> seen;
  for (INT_PTR i = 0; i < a->GetSize(); ++i) {
    const CString& s = a->GetAt(i);
    if (seen.insert(s.View()).second) kept.push_back(s);
  }
  if (kept.size() != static_cast<size_t>(a->GetSize())) {
    a->RemoveAll();
    for (const CString& s : kept) a->Add(s);
  }
  return static_cast<int>(a->GetSize());
}

void AppendDoubles(CArray<double, double>* a, double d1) {
  if (a == nullptr) return;
  a->Add(d1);
}
void AppendDoubles(CArray<double, double>* a, double d1, double d2) {
  AppendDoubles(a, d1);
  AppendDoubles(a, d2);
}
void AppendDoubles(CArray<double, double>* a, double d1, double d2, double d3) {
  AppendDoubles(a, d1, d2);
  AppendDoubles(a, d3);
}
void AppendDoubles(CArray<double, double>* a, double d1, double d2, double d3, double d4) {
  AppendDoubles(a, d1, d2, d3);
  AppendDoubles(a, d4);
}

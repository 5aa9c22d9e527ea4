#include "pointtypes.h"

#include <cmath>

#include "mathtools.h"

XY MakeXY(double x, double y) { return XY{x, y}; }
XY MakeXYFromFloats(float x, float y) { return XY{static_cast<double>(x), static_cast<double>(y)}; }
XY XYFromXYZ(XYZ p) { return XY{p.x, p.y}; }
XYPair MakeXYPair(XY p1, XY p2) { return XYPair{p1, p2}; }
XYPairValue MakeXYPairValue(XY p1, XY p2, float value) { return XYPairValue{p1, p2, value}; }
XYZ MakeXYZ(double x, double y, double z) { return XYZ{kXYZTolerance, x, y, z}; }
XYZ MakeXYZ(XY p, double z) { return XYZ{kXYZTolerance, p.x, p.y, z}; }
XYZ XYZWithX(double x, XYZ p) { return XYZ{kXYZTolerance, x, p.y, p.z}; }

XY MakeDirectionXY(double degrees) {
  double a = DegToRad(degrees);
  return XY{std::sin(a), -std::cos(a)};
}

XYZ MakeDirectionXYZ(double degrees) {
  double a = DegToRad(degrees);
  return XYZ{kXYZTolerance, std::sin(a), -std::cos(a), 0.0};
}

XYVector MakeXYVector(XY p1) { return {p1}; }
XYVector MakeXYVector(XY p1, XY p2) { return {p1, p2}; }
XYVector MakeXYVector(XY p1, XY p2, XY p3) { return {p1, p2, p3}; }
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4) { return {p1, p2, p3, p4}; }
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4, XY p5) { return {p1, p2, p3, p4, p5}; }
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4, XY p5, XY p6) { return {p1, p2, p3, p4, p5, p6}; }
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4, XY p5, XY p6, XY p7) { return {p1, p2, p3, p4, p5, p6, p7}; }
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4, XY p5, XY p6, XY p7, XY p8) {
  return {p1, p2, p3, p4, p5, p6, p7, p8};
}
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4, XY p5, XY p6, XY p7, XY p8, XY p9) {
  return {p1, p2, p3, p4, p5, p6, p7, p8, p9};
}
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4, XY p5, XY p6, XY p7, XY p8, XY p9, XY p10) {
  return {p1, p2, p3, p4, p5, p6, p7, p8, p9, p10};
}

XYZVector MakeXYZVector(XYZ p1, XYZ p2) { return {p1, p2}; }
XYZVector MakeXYZVector(XYZ p1, XYZ p2, XYZ p3) { return {p1, p2, p3}; }
XYZVector MakeXYZVector(XYZ p1, XYZ p2, XYZ p3, XYZ p4) { return {p1, p2, p3, p4}; }
XYZVector MakeXYZVector(XYZ p1, XYZ p2, XYZ p3, XYZ p4, XYZ p5) { return {p1, p2, p3, p4, p5}; }
XYZVector MakeXYZVector(XYZ p1, XYZ p2, XYZ p3, XYZ p4, XYZ p5, XYZ p6) { return {p1, p2, p3, p4, p5, p6}; }

STRVector MakeSTRVector(CString s1) { return {s1}; }
STRVector MakeSTRVector(CString s1, CString s2) { return {s1, s2}; }
STRVector MakeSTRVector(CString s1, CString s2, CString s3) { return {s1, s2, s3}; }
STRVector MakeSTRVector(CString s1, CString s2, CString s3, CString s4) { return {s1, s2, s3, s4}; }

StringPair MakeStringPair(CString a, CString b) { return StringPair{a, b}; }
StringPairFlag MakeStringPairFlag(CString a, CString b, bool flag) { return StringPairFlag{a, b, flag}; }

XYZVector XYVectorToXYZVector(XYVector v, double z) {
  XYZVector out;
  out.reserve(v.size());
  for (const XY& p : v) out.push_back(XYZ{kXYZTolerance, p.x, p.y, z});
  return out;
}

int XYVectorToFloatArray(XYVector v, CArray<float, float>* out) {
  if (out == nullptr) return 0;
  out->RemoveAll();
  for (const XY& p : v) {
    out->Add(static_cast<float>(p.x));
    out->Add(static_cast<float>(p.y));
  }
  return static_cast<int>(v.size());
}

int XYZVectorToFloatArray(XYZVector v, CArray<float, float>* out) {
  if (out == nullptr) return 0;
  out->RemoveAll();
  for (const XYZ& p : v) {
    out->Add(static_cast<float>(p.x));
    out->Add(static_cast<float>(p.y));
    out->Add(static_cast<float>(p.z));
  }
  return static_cast<int>(v.size());
}

int XYZToFloatArray(XYZ p, CArray<float, float>* out) {
  return XYZVectorToFloatArray(XYZVector{p}, out);
}

int FloatArrayToXYVector(CArray<float, float>* in, XYVector* out) {
  if (out == nullptr) return 0;
  out->clear();
  if (in == nullptr) return 0;
  INT_PTR points = in->GetSize() / 2;
  for (INT_PTR i = 0; i < points; ++i) out->push_back(MakeXYFromFloats(in->GetAt(2 * i), in->GetAt(2 * i + 1)));
  return static_cast<int>(out->size());
}

int FloatArrayToXYZVector(CArray<float, float>* in, XYZVector* out) {
  if (out == nullptr) return 0;
  out->clear();
  if (in == nullptr) return 0;
  INT_PTR points = in->GetSize() / 3;
  for (INT_PTR i = 0; i < points; ++i) {
    out->push_back(XYZ{kXYZTolerance, in->GetAt(3 * i), in->GetAt(3 * i + 1), in->GetAt(3 * i + 2)});
  }
  return static_cast<int>(out->size());
}

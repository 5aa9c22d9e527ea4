// The toolkit's point value types, the vectors of them and their builders,
// and the conversions to and from the float arrays that the drawing controls
// take (x, y or x, y, z of each point one after the other).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "afxstr.h"
#include "afxtempl.h"
#include "wintypes.h"

// The comparison tolerance every spatial point of the toolkit carries.
inline constexpr double kXYZTolerance = 0.0001;

struct XY {
  double x;
  double y;
};

struct XYZ {
  double tolerance;
  double x;
  double y;
  double z;
};

struct XYPair {
  XY p1;
  XY p2;
};

struct XYPairValue {
  XY p1;
  XY p2;
  float value;
};

struct fXY {
  float x;
  float y;
};

// A station x with a lower and an upper value.
struct fXZZ {
  float x;
  float zmin;
  float zmax;
};

struct StringPair {
  CString first;
  CString second;
};

struct StringPairFlag {
  CString first;
  CString second;
  bool flag;
};

typedef std::vector<XY> XYVector;
typedef std::vector<XYZ> XYZVector;
typedef std::vector<XYPair> XYPairVector;
typedef std::vector<fXY> fXYVector;
typedef std::vector<fXZZ> fXZZVector;
typedef std::vector<CString> STRVector;
typedef std::vector<int> INTVector;
typedef std::vector<double> DBLVector;
typedef std::vector<DWORD> DWVector;
typedef std::vector<int64_t> INT64Vector;
typedef std::vector<std::pair<int, int>> INTINTVector;
typedef std::vector<XYZVector> XYZVectorVector;

// Builders.
XY MakeXY(double x, double y);
XY MakeXYFromFloats(float x, float y);
XY XYFromXYZ(XYZ p);
XYPair MakeXYPair(XY p1, XY p2);
XYPairValue MakeXYPairValue(XY p1, XY p2, float value);
XYZ MakeXYZ(double x, double y, double z);
XYZ MakeXYZ(XY p, double z);
// p with x replaced (and the standard tolerance).
XYZ XYZWithX(double x, XYZ p);
// The unit direction (sin a, -cos a) of an angle in degrees: straight down
// for 0, turning counter-clockwise.
XY MakeDirectionXY(double degrees);
XYZ MakeDirectionXYZ(double degrees);

XYVector MakeXYVector(XY p1);
XYVector MakeXYVector(XY p1, XY p2);
XYVector MakeXYVector(XY p1, XY p2, XY p3);
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4);
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4, XY p5);
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4, XY p5, XY p6);
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4, XY p5, XY p6, XY p7);
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4, XY p5, XY p6, XY p7, XY p8);
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4, XY p5, XY p6, XY p7, XY p8, XY p9);
XYVector MakeXYVector(XY p1, XY p2, XY p3, XY p4, XY p5, XY p6, XY p7, XY p8, XY p9, XY p10);

XYZVector MakeXYZVector(XYZ p1, XYZ p2);
XYZVector MakeXYZVector(XYZ p1, XYZ p2, XYZ p3);
XYZVector MakeXYZVector(XYZ p1, XYZ p2, XYZ p3, XYZ p4);
XYZVector MakeXYZVector(XYZ p1, XYZ p2, XYZ p3, XYZ p4, XYZ p5);
XYZVector MakeXYZVector(XYZ p1, XYZ p2, XYZ p3, XYZ p4, XYZ p5, XYZ p6);

STRVector MakeSTRVector(CString s1);
STRVector MakeSTRVector(CString s1, CString s2);
STRVector MakeSTRVector(CString s1, CString s2, CString s3);
STRVector MakeSTRVector(CString s1, CString s2, CString s3, CString s4);

StringPair MakeStringPair(CString a, CString b);
StringPairFlag MakeStringPairFlag(CString a, CString b, bool flag);

XYZVector XYVectorToXYZVector(XYVector v, double z);

// Conversions to and from float arrays. The writers empty `out` first and
// return the number of points; the readers clear `out`, ignore trailing
// floats that make no whole point and return the number of points.
int XYVectorToFloatArray(XYVector v, CArray<float, float>* out);
int XYZVectorToFloatArray(XYZVector v, CArray<float, float>* out);
int XYZToFloatArray(XYZ p, CArray<float, float>* out);
int FloatArrayToXYVector(CArray<float, float>* in, XYVector* out);
int FloatArrayToXYZVector(CArray<float, float>* in, XYZVector* out);

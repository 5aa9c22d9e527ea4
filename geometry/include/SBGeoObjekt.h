// The root of the geometry library's objects in space, with the class ids and
// the stream protocol that every object of the library follows.
#pragma once

#include <cstdio>

class CFile;

// Class ids kept in CSBGeoObjekt::type (3 and 10 are not used).
enum class SBType : int {
  Objekt = 0,
  Punkt = 1,
  DPunkt = 2,
  Vektor = 4,
  Gerade = 5,
  Ebene = 6,
  Polygon = 7,
  Flaeche = 8,
  Kreisbogen = 9,
  Vieleck = 11,
};

// Points are equal when every coordinate differs by at most this much, and a
// vector is null when its length is not greater than it. The rule is absolute:
// it does not scale with the size of the coordinates.
inline constexpr double SB_TOLERANCE = 1e-6;
// Upper end of the parameter window of a segment (the lower end is -SB_TOLERANCE).
inline constexpr double SB_SEGMENT_END = 1.000001;

// Every object stores itself as its fields, each a little-endian IEEE 754
// double, with no header, no type id and no padding; a record can only be read
// back by the class that wrote it.
//
// The four stream operations return 1 when the whole record was moved and 0
// otherwise. A read that fails leaves the object as it was (the stream position
// has moved on all the same). Nothing throws: errors of a CFile are caught.
//
// Derived classes keep the virtual operations in this order and add their own
// after them.
class CSBGeoObjekt {
 public:
  CSBGeoObjekt() : type(static_cast<int>(SBType::Objekt)) {}
  CSBGeoObjekt(const CSBGeoObjekt& other) = default;
  // Assignment never changes the class id.
  CSBGeoObjekt& operator=(const CSBGeoObjekt&) { return *this; }
  virtual ~CSBGeoObjekt();

  // Reading and writing; the root object has no fields and moves no byte.
  virtual int Read(FILE* file);
  virtual int Read(CFile* file);
  virtual int Write(FILE* file) const;
  virtual int Write(CFile* file) const;

  // The class id, fixed by the constructor.
  const int type;

 protected:
  explicit CSBGeoObjekt(SBType id) : type(static_cast<int>(id)) {}
};

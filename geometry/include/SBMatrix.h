// A 4 x 4 homogeneous transformation.
#pragma once

#include <cstdio>

#include "SBPunkt.h"

class CFile;

// m[i][j] is row i, column j; a point is transformed as the column
// (x, y, z, 1). Every operation that changes the matrix in place multiplies
// on the right, so the operation called last acts first on a point.
//
// The stream operations follow the protocol of CSBGeoObjekt; the record is
// the 16 elements row by row (128 bytes).
class CSBMatrix {
 public:
  CSBMatrix();
  CSBMatrix(const CSBMatrix& other);
  virtual ~CSBMatrix();

  virtual int Read(FILE* file);
  virtual int Read(CFile* file);
  virtual int Write(FILE* file) const;
  virtual int Write(CFile* file) const;

  CSBMatrix& operator=(const CSBMatrix& other);
  void CopyFrom(const CSBMatrix& other);

  void SetIdentity();
  void SetRotationX(double angle);
  void SetRotationY(double angle);
  void SetRotationZ(double angle);
  // A factor of magnitude SB_TOLERANCE or less leaves 1.
  void SetScaling(double sx, double sy, double sz);
  void SetTranslation(double x, double y, double z);
  void SetTranslation(const CSBPunkt& point);

  CSBMatrix operator*(const CSBMatrix& other) const;
  // this = this * Rx(ax) * Ry(ay) * Rz(az); an angle of magnitude
  // SB_TOLERANCE or less is skipped.
  void Rotate(double ax, double ay, double az);
  void Scale(double sx, double sy, double sz);
  void Translate(double x, double y, double z);
  void Translate(const CSBPunkt& point);

  // The transformed point; coordinates of magnitude 1e-15 or less become 0.
  CSBPunkt Transform(const CSBPunkt& point) const;
  // out = the inverse; 0 for a singular matrix (out is written all the same).
  int Invert(CSBMatrix& out) const;

  double m[4][4];
};

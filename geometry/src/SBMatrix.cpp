#include "SBMatrix.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "SBStream.h"

namespace {

// Pivots and transformed coordinates of at most this magnitude count as zero.
constexpr double kNegligible = 1e-15;

}  // namespace

CSBMatrix::CSBMatrix() { SetIdentity(); }
CSBMatrix::CSBMatrix(const CSBMatrix& other) { CopyFrom(other); }
CSBMatrix::~CSBMatrix() = default;

int CSBMatrix::Read(FILE* file) {
  double f[16];
  if (!SBReadBlock(file, f, 16)) return 0;
  std::memcpy(m, f, sizeof m);
  return 1;
}

int CSBMatrix::Read(CFile* file) {
  double f[16];
  if (!SBReadBlock(file, f, 16)) return 0;
  std::memcpy(m, f, sizeof m);
  return 1;
}

int CSBMatrix::Write(FILE* file) const { return SBWriteBlock(file, &m[0][0], 16); }
int CSBMatrix::Write(CFile* file) const { return SBWriteBlock(file, &m[0][0], 16); }

CSBMatrix& CSBMatrix::operator=(const CSBMatrix& other) {
  CopyFrom(other);
  return *this;
}

void CSBMatrix::CopyFrom(const CSBMatrix& other) {
  if (this != &other) std::memcpy(m, other.m, sizeof m);
}

void CSBMatrix::SetIdentity() {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

void CSBMatrix::SetRotationX(double angle) {
  SetIdentity();
  m[1][1] = std::cos(angle);
  m[1][2] = -std::sin(angle);
  m[2][1] = std::sin(angle);
  m[2][2] = std::cos(angle);
}

void CSBMatrix::SetRotationY(double angle) {
  SetIdentity();
  m[0][0] = std::cos(angle);
  m[0][2] = std::sin(angle);
  m[2][0] = -std::sin(angle);
  m[2][2] = std::cos(angle);
}

void CSBMatrix::SetRotationZ(double angle) {
  SetIdentity();
  m[0][0] = std::cos(angle);
  m[0][1] = -std::sin(angle);
  m[1][0] = std::sin(angle);
  m[1][1] = std::cos(angle);
}

void CSBMatrix::SetScaling(double sx, double sy, double sz) {
  SetIdentity();
  if (std::fabs(sx) > SB_TOLERANCE) m[0][0] = sx;
  if (std::fabs(sy) > SB_TOLERANCE) m[1][1] = sy;
  if (std::fabs(sz) > SB_TOLERANCE) m[2][2] = sz;
}

void CSBMatrix::SetTranslation(double x, double y, double z) {
  SetIdentity();
  m[0][3] = x;
  m[1][3] = y;
  m[2][3] = z;
}

void CSBMatrix::SetTranslation(const CSBPunkt& point) { SetTranslation(point.x, point.y, point.z); }

CSBMatrix CSBMatrix::operator*(const CSBMatrix& other) const {
  CSBMatrix product;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += m[i][k] * other.m[k][j];
      product.m[i][j] = sum;
    }
  }
  return product;
}

void CSBMatrix::Rotate(double ax, double ay, double az) {
  CSBMatrix factor;
  if (std::fabs(ax) > SB_TOLERANCE) {
    factor.SetRotationX(ax);
    *this = *this * factor;
  }
  if (std::fabs(ay) > SB_TOLERANCE) {
    factor.SetRotationY(ay);
    *this = *this * factor;
  }
  if (std::fabs(az) > SB_TOLERANCE) {
    factor.SetRotationZ(az);
    *this = *this * factor;
  }
}

void CSBMatrix::Scale(double sx, double sy, double sz) {
  CSBMatrix factor;
  factor.SetScaling(sx, sy, sz);
  *this = *this * factor;
}

void CSBMatrix::Translate(double x, double y, double z) {
  CSBMatrix factor;
  factor.SetTranslation(x, y, z);
  *this = *this * factor;
}

void CSBMatrix::Translate(const CSBPunkt& point) { Translate(point.x, point.y, point.z); }

CSBPunkt CSBMatrix::Transform(const CSBPunkt& point) const {
  double r[3];
  for (int i = 0; i < 3; ++i) {
    r[i] = m[i][0] * point.x + m[i][1] * point.y + m[i][2] * point.z + m[i][3];
    if (std::fabs(r[i]) <= kNegligible) r[i] = 0.0;
  }
  return CSBPunkt(r[0], r[1], r[2]);
}

int CSBMatrix::Invert(CSBMatrix& out) const {
  // Gauss-Jordan elimination with full pivoting; the column exchanges are
  // recorded and undone on the result at the end.
  double a[4][4], b[4][4];
  std::memcpy(a, m, sizeof a);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) b[i][j] = i == j ? 1.0 : 0.0;
  int perm[4] = {0, 1, 2, 3};
  bool failed = false;

  const auto swapRows = [](double (&x)[4][4], int r1, int r2) {
    for (int c = 0; c < 4; ++c) std::swap(x[r1][c], x[r2][c]);
  };
  const auto swapColumns = [](double (&x)[4][4], int c1, int c2) {
    for (int r = 0; r < 4; ++r) std::swap(x[r][c1], x[r][c2]);
  };

  for (int k = 0; k < 4; ++k) {
    int pivotRow = k, pivotColumn = k;
    double best = 0.0;
    for (int r = k; r < 4; ++r) {
      for (int c = k; c < 4; ++c) {
        if (std::fabs(a[r][c]) > best) {
          best = std::fabs(a[r][c]);
          pivotRow = r;
          pivotColumn = c;
        }
      }
    }
    if (pivotRow != k) {
      swapRows(a, k, pivotRow);
      swapRows(b, k, pivotRow);
    }
    if (pivotColumn != k) {
      swapColumns(a, k, pivotColumn);
      swapColumns(b, k, pivotColumn);
      perm[k] = pivotColumn;
    }
    const double pivot = a[k][k];
    if (std::fabs(pivot) <= kNegligible) {
      failed = true;
    } else {
      for (int c = 0; c < 4; ++c) {
        a[k][c] /= pivot;
        b[k][c] /= pivot;
      }
    }
    for (int r = 0; r < 4; ++r) {
      if (r == k) continue;
      const double f = a[r][k];
      for (int c = 0; c < 4; ++c) {
        b[r][c] -= f * b[k][c];
        a[r][c] -= f * a[k][c];
      }
    }
  }
  for (int k = 3; k >= 0; --k) {
    if (perm[k] != k) {
      swapRows(b, k, perm[k]);
      swapColumns(b, k, perm[k]);
    }
  }
  for (int k = 0; k < 4; ++k)
    if (std::fabs(a[k][k]) <= kNegligible) failed = true;
  std::memcpy(out.m, b, sizeof b);
  return failed ? 0 : 1;
}

#include "SBDPunkt.h"

#include <cmath>

#include "SBStream.h"

CSBDPunkt::CSBDPunkt() : CSBPunkt(SBType::DPunkt, 0.0, 0.0, 0.0), value(0.0) {}
CSBDPunkt::CSBDPunkt(const CSBDPunkt& other) : CSBPunkt(SBType::DPunkt, other.x, other.y, other.z), value(other.value) {}
CSBDPunkt::CSBDPunkt(const CSBPunkt& point, double value_)
    : CSBPunkt(SBType::DPunkt, point.x, point.y, point.z), value(value_) {}
CSBDPunkt::CSBDPunkt(double x_, double y_, double z_, double value_)
    : CSBPunkt(SBType::DPunkt, x_, y_, z_), value(value_) {}
CSBDPunkt::CSBDPunkt(const double coordinates[3], double value_)
    : CSBPunkt(SBType::DPunkt, coordinates[0], coordinates[1], coordinates[2]), value(value_) {}
CSBDPunkt::~CSBDPunkt() = default;

int CSBDPunkt::Read(FILE* file) {
  double f[4];
  if (!SBReadFields(file, f, 4)) return 0;
  Set(f[0], f[1], f[2], f[3]);
  return 1;
}

int CSBDPunkt::Read(CFile* file) {
  double f[4];
  if (!SBReadFields(file, f, 4)) return 0;
  Set(f[0], f[1], f[2], f[3]);
  return 1;
}

int CSBDPunkt::Write(FILE* file) const {
  const double f[4] = {x, y, z, value};
  return SBWriteFields(file, f, 4);
}

int CSBDPunkt::Write(CFile* file) const {
  const double f[4] = {x, y, z, value};
  return SBWriteFields(file, f, 4);
}

CSBDPunkt& CSBDPunkt::operator=(const CSBDPunkt& other) {
  Set(other);
  return *this;
}

void CSBDPunkt::Set(const CSBDPunkt& other) { Set(other.x, other.y, other.z, other.value); }
void CSBDPunkt::Set(const CSBPunkt& point, double value_) { Set(point.x, point.y, point.z, value_); }

void CSBDPunkt::Set(double x_, double y_, double z_, double value_) {
  CSBPunkt::Set(x_, y_, z_);
  value = value_;
}

void CSBDPunkt::Set(const double coordinates[3], double value_) {
  Set(coordinates[0], coordinates[1], coordinates[2], value_);
}

bool CSBDPunkt::operator==(const CSBDPunkt& other) const {
  return CSBPunkt::operator==(other) && std::fabs(value - other.value) <= SB_TOLERANCE;
}

bool CSBDPunkt::operator!=(const CSBDPunkt& other) const { return !(*this == other); }

CSBDPunkt CSBDPunkt::operator+(const CSBPunkt& other) const {
  return CSBDPunkt(x + other.x, y + other.y, z + other.z, value);
}

CSBDPunkt CSBDPunkt::operator-(const CSBPunkt& other) const {
  return CSBDPunkt(x - other.x, y - other.y, z - other.z, value);
}

CSBDPunkt& CSBDPunkt::operator+=(const CSBPunkt& other) {
  CSBPunkt::operator+=(other);
  return *this;
}

CSBDPunkt& CSBDPunkt::operator-=(const CSBPunkt& other) {
  CSBPunkt::operator-=(other);
  return *this;
}

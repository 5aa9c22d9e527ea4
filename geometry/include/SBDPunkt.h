// A point that carries one number with it.
#pragma once

#include "SBPunkt.h"

// Record: 32 bytes (x, y, z, value).
class CSBDPunkt : public CSBPunkt {
 public:
  CSBDPunkt();
  CSBDPunkt(const CSBDPunkt& other);
  CSBDPunkt(const CSBPunkt& point, double value);
  CSBDPunkt(double x, double y, double z, double value);
  CSBDPunkt(const double coordinates[3], double value);
  ~CSBDPunkt() override;

  int Read(FILE* file) override;
  int Read(CFile* file) override;
  int Write(FILE* file) const override;
  int Write(CFile* file) const override;

  CSBDPunkt& operator=(const CSBDPunkt& other);
  using CSBPunkt::Set;
  void Set(const CSBDPunkt& other);
  void Set(const CSBPunkt& point, double value);
  void Set(double x, double y, double z, double value);
  void Set(const double coordinates[3], double value);

  // Equal as points and with values that differ by at most SB_TOLERANCE.
  bool operator==(const CSBDPunkt& other) const;
  bool operator!=(const CSBDPunkt& other) const;

  // The coordinates summed or differenced; the value is this point's.
  CSBDPunkt operator+(const CSBPunkt& other) const;
  CSBDPunkt operator-(const CSBPunkt& other) const;
  CSBDPunkt& operator+=(const CSBPunkt& other);
  CSBDPunkt& operator-=(const CSBPunkt& other);

  double value;
};

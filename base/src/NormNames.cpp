#include "NormNames.h"

#include <cmath>
#include <iterator>

#include "ProgramDirs.h"

CString GetNormName(int code, bool bNoNationalAnnex) {
  static const char* const kNames[] = {
      "EC2",          "DIN 1045-1",   "SIA 162",      "EC5",          "DIN 1052 Neu", "DIN 1052",
      "DIN 1045",     "DIN 18800",    "EC 3",         "DIN 1053",     "DIN 1053 100", "SIA 161",
      "SIA 262:2003", "SIA 263:2003", "SIA 265:2003", "SIA 266:2003", "SIA 264:2003", "SIA 267:2003",
      "DIN 1054",     "DIN 1054-1",   "DIN 4017",     "DIN 4017-1",   "SIA 163",      "SIA 164",
      "SIA 165",      "SIA 166",      "SIA 167",      "SIA 261:2003", "EC7",          "DIN 1045-1",
  };
  switch (code) {
    case 30:
      return bNoNationalAnnex ? "EC2" : "EC2 NA (DE)";
    case 31:
      return bNoNationalAnnex ? "EC 3" : "EC3 NA (DE)";
    case 32:
      return bNoNationalAnnex ? "EC5" : "EC5 NA (DE)";
    default:
      break;
  }
  if (code >= 0 && code < static_cast<int>(std::size(kNames))) return kNames[code];
  return "DIN 1045-1";
}

CString NormCodeToName(int code, bool bNoNationalAnnex) { return GetNormName(code, bNoNationalAnnex); }

CString GetDefaultsTemplatePath(LPCSTR program, LPCSTR variant) {
  CString path = GetCommonDataDir() + "\\Vorlagen\\VQ-" + CString(program);
  const CString part(variant);
  if (!part.IsEmpty()) path += "_" + part;
  return path + " Vorbelegung.csx";
}

double GetTimberFactor(LPCSTR kind, double r, int normCode, int /*flag*/, double t) {
  const CString k(kind);
  t *= 10.0;
  if (normCode == 3 || normCode == 32) {
    double result = 0.0;
    if (k == "NH" && r >= 290) result = 0.8;
    if (k == "BS" || k == "LH") {
      if (r >= 290) result = 0.7;
      if (r >= 450) result = 0.55;
    }
    if (k == "FSH" && r >= 450) result = 0.7;
    if (result < 0.01) {
      // The formula needs a positive density and thickness; outside that
      // it has no value (infinite or not a number), and the factor is 0,
      // as for a kind without one.
      if (!(r > 0.0) || !(t > 0.0)) return 0.0;
      result = 0.65 * std::sqrt(450.0 / r) * std::sqrt(20.0 / t);
    }
    return result;
  }
  if (k == "LH") return r > 450 ? 0.7 : 0.5;
  if (k == "BS") return 0.7;
  if (k == "NH") return 0.8;
  return 0.0;
}

namespace {

// Rows by x: the first row holds for any x that is not listed.
const double kTable1X[] = {4, 6, 8, 12, 20, 28, 36, 48, 60};
const double kTable1[10][9] = {
    {0, 0.3, 0.5, 0.5, 0, 0, 0.6, 0.5, 0.5},       {0, 0.4, 0.7, 0.8, 0.9, 0, 1.1, 0.7, 0.8},
    {0, 0.5, 0.9, 1.0, 1.2, 0, 1.5, 0.7, 0.9},     {0, 0.6, 1.0, 1.2, 1.4, 0, 2.0, 0.8, 1.0},
    {0, 0.8, 1.2, 1.6, 1.8, 1.9, 2.2, 0.9, 1.1},   {0, 1.0, 1.6, 1.9, 2.4, 3.0, 3.2, 0.9, 1.1},
    {0, 0, 1.8, 2.3, 3.0, 3.5, 3.7, 0.9, 1.1},     {0, 0, 0, 0, 3.5, 4.0, 0, 0, 0},
    {0, 0, 0, 0, 4.0, 4.5, 0, 0, 0},               {0, 0, 0, 0, 4.5, 5.0, 0, 0, 0},
};

const double kTable2[12][4] = {
    {0.6, 1.5, 2.4, 3.6},   {0.9, 1.8, 2.7, 4.2},    {1.2, 2.7, 4.2, 5.4},    {1.8, 3.3, 4.8, 6.0},
    {1.5, 4.5, 6.0, 7.5},   {2.1, 6.0, 7.5, 10.5},   {3.0, 7.5, 9.0, 12.0},   {1.2, 2.0, 2.5, 3.0},
    {1.8, 3.0, 3.6, 4.5},   {3.6, 6.0, 7.5, 9.0},    {6.0, 10.5, 12.0, 15.0}, {9.0, 13.5, 16.5, 21.0},
};

const double kTable3X[] = {4, 6, 8, 10, 12, 16, 20, 28, 36, 48, 60};
const double kTable3[12][9] = {
    {0, 0.9, 1.5, 1.5, 0, 0, 1.8, 1.5, 1.5},       {0, 1.2, 2.2, 2.5, 2.8, 0, 3.4, 2.2, 2.5},
    {0, 1.5, 2.8, 3.1, 3.7, 0, 4.7, 2.2, 2.8},     {0, 1.8, 3.1, 3.7, 4.4, 0, 6.2, 2.5, 3.1},
    {0, 2.2, 3.4, 4.4, 5.0, 0, 6.6, 2.7, 3.3},     {0, 2.5, 3.7, 5.0, 5.6, 6.0, 6.9, 2.8, 3.4},
    {0, 2.8, 4.4, 5.5, 6.6, 7.7, 8.5, 2.8, 3.4},   {0, 3.1, 5.0, 6.0, 7.5, 9.4, 10.0, 2.8, 3.4},
    {0, 0, 5.6, 7.2, 9.4, 11.0, 11.6, 2.8, 3.4},   {0, 0, 0, 0, 11.0, 12.5, 0, 0, 0},
    {0, 0, 0, 0, 12.5, 14.0, 0, 0, 0},             {0, 0, 0, 0, 14.0, 15.5, 0, 0, 0},
};

template <size_t N>
int RowOf(double x, const double (&values)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (x == values[i]) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Columns of tables 1 and 3: type 0 with kind 0 to 4 gives 1 to 5, type 1
// gives 6, type 2 with kind 0 or 1 gives 7 or 8; anything else 0.
int ColumnOf(int type, int kind) {
  if (type == 0 && kind >= 0 && kind <= 4) return kind + 1;
  if (type == 1) return 6;
  if (type == 2 && kind == 0) return 7;
  if (type == 2 && kind == 1) return 8;
  return 0;
}

int Table2Row(int type2, double x) {
  switch (type2) {
    case 0:
      return x >= 50 ? 1 : 0;
    case 1:
      return x >= 50 ? 3 : x >= 20 ? 2 : 0;
    case 2:
      return x >= 100 ? 6 : x >= 50 ? 5 : x >= 20 ? 4 : 0;
    case 3:
      return x >= 100 ? 11 : x >= 50 ? 10 : x >= 20 ? 9 : x >= 10 ? 8 : x >= 5 ? 7 : 0;
    default:
      return 0;
  }
}

double Type1Step(double x, int flag2) {
  if (flag2) {
    if (x <= 4) return 2.8;
    if (x <= 6) return 3.7;
    if (x <= 8) return 4.4;
    if (x <= 10) return 5.0;
    if (x <= 12) return 5.6;
    if (x <= 16) return 6.0;
    return 7.5;
  }
  if (x <= 2) return 1.8;
  if (x <= 4) return 3.4;
  if (x <= 6) return 4.7;
  if (x <= 8) return 6.2;
  if (x <= 10) return 6.6;
  if (x <= 12) return 6.9;
  if (x <= 16) return 8.5;
  if (x <= 20) return 10.0;
  return 11.6;
}

}  // namespace

double GetTabulatedFactor(int group, int b, double x, int type, int kind, int flag, int type2, int flag2) {
  if (group == 9) {
    if (b == 1) return kTable1[RowOf(x, kTable1X)][ColumnOf(type, kind)];
    if (b == 0) {
      if (x >= 1 && x <= 9) return 0.35 * x;
      if (x >= 11 && x <= 13) return 0.32 * x;
      if (x >= 16 && x <= 25) return 0.3 * x;
    }
    return 0.0;
  }
  if (!flag) {
    const int column = kind == 1 || kind == 2 || kind == 3 ? kind : 0;
    return kTable2[Table2Row(type2, x)][column] / 2.67;
  }
  if (b == 1) {
    if (type == 1) return Type1Step(x, flag2) / 2.67;
    return kTable3[RowOf(x, kTable3X)][ColumnOf(type, kind)] / 2.67;
  }
  if (b == 0) return x / 2.67;
  return 0.0;
}

double GetTabulatedFactorScaled(int group, int b, double x, int type, int kind, int flag, int type2, int flag2) {
  return GetTabulatedFactor(group, b, x, type, kind, flag, type2, flag2) * 2.67;
}

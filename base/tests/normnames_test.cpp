#include "NormNames.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ProgramDirs.h"

namespace {

TEST(NormNames, CodesAndTheNationalAnnex) {
  struct Case {
    int code;
    bool noAnnex;
    const char* name;
  };
  const Case cases[] = {
      {0, false, "EC2"},           {1, false, "DIN 1045-1"},    {3, false, "EC5"},
      {8, false, "EC 3"},          {10, false, "DIN 1053 100"}, {12, false, "SIA 262:2003"},
      {16, false, "SIA 264:2003"}, {17, false, "SIA 267:2003"}, {27, false, "SIA 261:2003"},
      {28, false, "EC7"},          {29, false, "DIN 1045-1"},   {-1, false, "DIN 1045-1"},
      {33, false, "DIN 1045-1"},   {30, false, "EC2 NA (DE)"},  {30, true, "EC2"},
      {31, false, "EC3 NA (DE)"},  {31, true, "EC 3"},          {32, false, "EC5 NA (DE)"},
      {32, true, "EC5"},           {0, true, "EC2"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.name, GetNormName(c.code, c.noAnnex)) << c.code;
    EXPECT_STREQ(c.name, NormCodeToName(c.code, c.noAnnex)) << c.code;
  }
}

TEST(NormNames, DefaultsTemplatePath) {
  const CString data = GetCommonDataDir();
  EXPECT_STREQ(data + "\\Vorlagen\\VQ-KESU_G1 Vorbelegung.csx", GetDefaultsTemplatePath("KESU", "G1"));
  EXPECT_STREQ(data + "\\Vorlagen\\VQ-KESU Vorbelegung.csx", GetDefaultsTemplatePath("KESU", ""));
}

TEST(NormNames, TimberFactor) {
  struct Case {
    const char* kind;
    double r;
    int norm;
    double t;
    double factor;
  };
  const double formula400 = 0.65 * std::sqrt(450.0 / 400.0) * std::sqrt(20.0 / 40.0);
  const Case cases[] = {
      {"NH", 300, 3, 4, 0.8},         {"NH", 300, 32, 4, 0.8},     {"BS", 300, 3, 4, 0.7},
      {"BS", 450, 3, 4, 0.55},        {"LH", 450, 32, 4, 0.55},    {"FSH", 450, 3, 4, 0.7},
      {"FSH", 400, 3, 4, formula400}, {"NH", 280, 3, 4, 0.65 * std::sqrt(450.0 / 280.0) * std::sqrt(0.5)},
      {"nh", 300, 3, 4, 0.65 * std::sqrt(450.0 / 300.0) * std::sqrt(0.5)},  // case-sensitive
      {"LH", 451, 0, 4, 0.7},         {"LH", 450, 0, 4, 0.5},      {"BS", 100, 0, 4, 0.7},
      {"NH", 100, 0, 4, 0.8},         {"FSH", 500, 0, 4, 0.0},
      // Where the formula has no value (r or t not positive), the factor
      // is 0, as for a kind without one; fixed values stay.
      {"FSH", 0, 3, 4, 0.0},          {"NH", -300, 3, 4, 0.0},     {"FSH", 400, 32, 0, 0.0},
      {"FSH", 400, 3, -4, 0.0},       {"FSH", NAN, 3, 4, 0.0},     {"NH", 300, 3, 0, 0.8},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.factor, GetTimberFactor(c.kind, c.r, c.norm, 1, c.t)) << c.kind << " " << c.r << " " << c.norm;
  }
}

TEST(NormNames, TabulatedFactors) {
  struct Case {
    int group, b;
    double x;
    int type, kind, flag, type2, flag2;
    double value;
  };
  const Case cases[] = {
      // Group 9, b 1: table 1 undivided.
      {9, 1, 12, 0, 4, 0, 0, 0, 1.9},
      {9, 1, 20, 1, 0, 0, 0, 0, 3.2},
      {9, 1, 28, 2, 1, 0, 0, 0, 1.1},
      {9, 1, 5, 0, 0, 0, 0, 0, 0.3},   // unlisted x: the first row
      {9, 1, 60, 3, 0, 0, 0, 0, 0.0},  // column 0
      // Group 9, b 0: proportional ranges.
      {9, 0, 9, 0, 0, 0, 0, 0, 0.35 * 9},
      {9, 0, 12, 0, 0, 0, 0, 0, 0.32 * 12},
      {9, 0, 25, 0, 0, 0, 0, 0, 0.3 * 25},
      {9, 0, 10, 0, 0, 0, 0, 0, 0.0},
      {9, 2, 5, 0, 0, 0, 0, 0, 0.0},
      // Other groups, flag 0: table 2 divided by 2.67.
      {1, 0, 60, 0, 3, 0, 0, 0, 4.2 / 2.67},
      {1, 0, 20, 0, 1, 0, 1, 0, 2.7 / 2.67},
      {1, 5, 100, 0, 2, 0, 2, 0, 9.0 / 2.67},
      {1, 0, 5, 0, 0, 0, 3, 0, 1.2 / 2.67},
      {1, 0, 4, 0, 9, 0, 3, 0, 0.6 / 2.67},
      {1, 0, 150, 0, 3, 0, 3, 0, 21.0 / 2.67},
      // Other groups, flag set, b 1: table 3 or the step function.
      {1, 1, 16, 0, 4, 1, 0, 0, 7.7 / 2.67},
      {1, 1, 10, 2, 1, 1, 0, 0, 3.3 / 2.67},
      {1, 1, 3, 0, 0, 1, 0, 0, 0.9 / 2.67},
      {1, 1, 5, 1, 0, 1, 0, 1, 3.7 / 2.67},
      {1, 1, 30, 1, 0, 1, 0, 1, 7.5 / 2.67},
      {1, 1, 2, 1, 0, 1, 0, 0, 1.8 / 2.67},
      {1, 1, 21, 1, 0, 1, 0, 0, 11.6 / 2.67},
      // flag set, b 0 and other b.
      {1, 0, 8, 0, 0, 1, 0, 0, 8 / 2.67},
      {1, 3, 8, 0, 0, 1, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    const double value = GetTabulatedFactor(c.group, c.b, c.x, c.type, c.kind, c.flag, c.type2, c.flag2);
    EXPECT_DOUBLE_EQ(c.value, value) << c.group << "/" << c.b << "/" << c.x;
    EXPECT_DOUBLE_EQ(value * 2.67,
                     GetTabulatedFactorScaled(c.group, c.b, c.x, c.type, c.kind, c.flag, c.type2, c.flag2));
  }
}

}  // namespace

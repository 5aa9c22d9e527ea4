// The values of every standard profile against the published tables, one
// table-driven test per family, through the value list; and the value list
// found by its ordinal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BEXAEXT.h"
#include "BexaReg.h"
#include "ProfileTables.h"
#include "winlib.h"

namespace {

enum Value { kA = 0, kIy = 1, kIz = 2, kY = 4, kZ = 5, kWy = 13, kWz = 14, kWply = 15, kWplz = 16, kIt = 19 };

// One published column, the value it is compared with (a function of the
// value list and the row's height in cm) and the relative tolerance.
struct Check {
  const char* column;
  std::function<double(const double* v, double h)> value;
  double tolerance;
};

Check Plain(const char* column, Value v, double tolerance) {
  return {column, [v](const double* values, double) { return values[v]; }, tolerance};
}

struct Family {
  const char* file;
  std::vector<std::string> series;  // empty: every row
  std::vector<Check> checks;
};

// A toe radius of half the root radius that is larger than the leg's
// thickness (L45X3: k = 10, t = 3) cannot be drawn; the library takes the
// thickness, the table's figures a radius that reaches past the leg.
bool ToeWiderThanLeg(const std::string& file, const bexa::Table& t, size_t r, const bexa::AngleRadii& singles) {
  if (file == "angles.tsv") return t.Number(r, "k_mm") - t.Number(r, "t_mm") > 2 * t.Number(r, "t_mm");
  if (file != "double_angles.tsv") return false;
  std::vector<double> dims;
  bexa::ShapeOfRow(file, t, r, &singles, dims);
  return dims.size() == 5 && dims[3] > 2 * dims[2];
}

void CheckFamily(const Family& family) {
  bexa::Table table;
  std::string error;
  ASSERT_TRUE(bexa::ReadTable(std::string(KESU_DATA_DIR) + "/profiles/" + family.file, table, error)) << error;
  bexa::Table angles;
  ASSERT_TRUE(bexa::ReadTable(std::string(KESU_DATA_DIR) + "/profiles/angles.tsv", angles, error)) << error;
  const bexa::AngleRadii singles = bexa::MakeAngleRadii(angles);
  const int section = BEXA_PRO_Create();
  int rows = 0;
  for (size_t r = 0; r < table.rows.size(); ++r) {
    if (!family.series.empty() &&
        std::find(family.series.begin(), family.series.end(), table.Text(r, "series")) == family.series.end())
      continue;
    const std::string name = table.Text(r, "name");
    if (ToeWiderThanLeg(family.file, table, r, singles)) continue;
    std::vector<double> dims;
    const int kind = bexa::ShapeOfRow(family.file, table, r, &singles, dims);
    ASSERT_EQ(BEXA_PRO_SetShape(section, kind, dims.data(), static_cast<int>(dims.size())), 0) << name;
    double v[24];
    ASSERT_EQ(BEXAEXT_GetValues(section, v), 0) << name;
    for (const Check& c : family.checks) {
      const double published = table.Number(r, c.column);
      const double computed = c.value(v, dims[0]);
      EXPECT_NEAR(computed, published, c.tolerance * std::abs(published)) << name << " " << c.column;
    }
    ++rows;
  }
  EXPECT_GT(rows, 0);
  BEXA_PRO_Delete(section);
}

std::vector<Family> Families() {
  // The centroid distances of angles are from the outer faces of the legs
  // (the heel sits at the origin); a tee's from the flange's outer face.
  const Check angleY{"yc_mm", [](const double* v, double) { return 10 * v[kY]; }, 0.002};
  const Check angleZ{"zc_mm", [](const double* v, double) { return 10 * v[kZ]; }, 0.002};
  const Check teeZ{"zc_mm", [](const double* v, double h) { return 10 * (h - v[kZ]); }, 0.006};
  std::vector<Family> families = {
      {"ipe_hea_heb_hem.tsv",
       {},
       {Plain("A_cm2", kA, 0.001), Plain("Iy_cm4", kIy, 0.001), Plain("Iz_cm4", kIz, 0.001),
        Plain("Wel_y_cm3", kWy, 0.001), Plain("Wel_z_cm3", kWz, 0.001), Plain("Wpl_y_cm3", kWply, 0.001),
        Plain("Wpl_z_cm3", kWplz, 0.001), Plain("It_cm4", kIt, 0.05)}},
      // A source rounded to three or four digits.
      {"i_sections.tsv",
       {"ILS", "IPE-R", "IPE-O", "IPE-V", "IPE750", "HLS", "HEC", "HE-X", "H400"},
       {Plain("A_cm2", kA, 0.015), Plain("Iy_cm4", kIy, 0.015), Plain("Iz_cm4", kIz, 0.015),
        Plain("Wel_y_cm3", kWy, 0.015), Plain("Wel_z_cm3", kWz, 0.015), Plain("Wpl_y_cm3", kWply, 0.015),
        Plain("Wpl_z_cm3", kWplz, 0.015)}},
      {"rhs.tsv",
       {},
       {Plain("A_cm2", kA, 0.005), Plain("Iy_cm4", kIy, 0.005), Plain("Iz_cm4", kIz, 0.005),
        Plain("Wpl_y_cm3", kWply, 0.005), Plain("Wpl_z_cm3", kWplz, 0.005), Plain("It_cm4", kIt, 0.005)}},
      {"shs.tsv",
       {},
       {Plain("A_cm2", kA, 0.005), Plain("Iy_cm4", kIy, 0.005), Plain("Iz_cm4", kIz, 0.005),
        Plain("Wpl_y_cm3", kWply, 0.005), Plain("It_cm4", kIt, 0.005)}},
      {"chs.tsv",
       {},
       {Plain("A_cm2", kA, 0.005), Plain("I_cm4", kIy, 0.005), Plain("I_cm4", kIz, 0.005),
        Plain("Wel_cm3", kWy, 0.005), Plain("Wpl_cm3", kWply, 0.005)}},
      {"pipes.tsv",
       {},
       {Plain("A_cm2", kA, 0.005), Plain("I_cm4", kIy, 0.005), Plain("Wel_cm3", kWy, 0.005),
        Plain("Wpl_cm3", kWply, 0.005), Plain("It_cm4", kIt, 0.005)}},
      // The source leaves the fillets out of the plastic moduli.
      {"angles.tsv",
       {},
       {Plain("A_cm2", kA, 0.002), Plain("Iy_cm4", kIy, 0.002), Plain("Iz_cm4", kIz, 0.002), angleY, angleZ,
        Plain("Wpl_y_cm3", kWply, 0.035), Plain("Wpl_z_cm3", kWplz, 0.035)}},
      {"channels.tsv",
       {},
       {Plain("A_cm2", kA, 0.025), Plain("Iy_cm4", kIy, 0.025), Plain("Iz_cm4", kIz, 0.025),
        {"yc_mm", [](const double* v, double) { return 10 * v[kY]; }, 0.025}}},
      {"tees.tsv",
       {},
       {Plain("A_cm2", kA, 0.006), Plain("Iy_cm4", kIy, 0.006), Plain("Iz_cm4", kIz, 0.006),
        Plain("Wpl_y_cm3", kWply, 0.006), Plain("Wpl_z_cm3", kWplz, 0.006), teeZ, Plain("It_cm4", kIt, 0.006)}},
      {"boxes.tsv",
       {},
       {Plain("A_cm2", kA, 0.001), Plain("Iy_cm4", kIy, 0.001), Plain("Iz_cm4", kIz, 0.001),
        Plain("Wel_y_cm3", kWy, 0.001), Plain("Wpl_y_cm3", kWply, 0.001), Plain("Wpl_z_cm3", kWplz, 0.001)}},
      // Twice the single angles, whose outline is up to 0.12 % off the table;
      // the smallest channels' figures have three digits (2U25X12*: 2.47).
      {"double_angles.tsv", {}, {Plain("A_cm2", kA, 0.002), Plain("Iy_cm4", kIy, 0.002)}},
      {"double_channels.tsv", {}, {Plain("A_cm2", kA, 0.002), Plain("Iy_cm4", kIy, 0.002)}},
  };
  return families;
}

class PublishedValues : public testing::TestWithParam<Family> {};

TEST_P(PublishedValues, EveryRowMatchesItsTable) { CheckFamily(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Families, PublishedValues, testing::ValuesIn(Families()),
                         [](const testing::TestParamInfo<Family>& info) {
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           std::erase(name, '_');
                           return name;
                         });

TEST(ValueList, FoundByOrdinalTwoAndZeroedForUnknownSections) {
  HMODULE module = LoadLibraryA("BEXAEXT.dll");
  ASSERT_NE(module, nullptr);
  using GetValues = int (*)(int, double*);
  auto get = reinterpret_cast<GetValues>(GetProcAddress(module, MAKEINTRESOURCEA(2)));
  ASSERT_NE(get, nullptr);
  const int section = BEXA_PRO_Create();
  const double dims[] = {20, 20, 20, 0.9, 1.5, 1.5, 1.8};
  ASSERT_EQ(BEXA_PRO_SetShape(section, BEXA_SHAPE_I, dims, 7), 0);
  double v[24];
  EXPECT_EQ(get(section, v), 0);
  EXPECT_NEAR(v[kA], 78.08, 0.08);
  // The centroid of a shape placed at the origin lies in the middle of its box.
  EXPECT_NEAR(v[kY], 10, 1e-12);
  EXPECT_NEAR(v[kZ], 10, 1e-12);
  BEXA_PRO_Delete(section);
  for (double& x : v) x = 7;
  EXPECT_EQ(get(section, v), -1);
  for (double x : v) EXPECT_EQ(x, 0);
  FreeLibrary(module);
}

}  // namespace

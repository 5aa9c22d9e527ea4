// The profile-data library as the catalogue calls it: loaded by name, with a
// request document.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BexaReg.h"
#include "ProfileTables.h"
#include "VAVIR.h"
#include "winlib.h"

namespace {

using RavexEntry = int (*)(int, int);

RavexEntry Entry() {
  HMODULE module = LoadLibraryA("Ravex.dll");
  EXPECT_NE(module, nullptr);
  return module ? reinterpret_cast<RavexEntry>(GetProcAddress(module, "Ravex")) : nullptr;
}

// A request document; the profile element gets the attributes given.
int Request(const std::vector<std::pair<std::string, std::string>>& strings,
            const std::vector<std::pair<std::string, double>>& numbers) {
  const int doc = VAVIR_CreateDoc("ravex.csx");
  int e = VAVIR_GetRootElement(doc);
  for (const char* name : {"input", "profile", "ravex"}) e = VAVIR_AddChildElement(e, name);
  for (const auto& [k, v] : strings) VAVIR_SetString(e, k.c_str(), v.c_str());
  for (const auto& [k, v] : numbers) VAVIR_SetDouble(e, k.c_str(), v);
  return doc;
}

TEST(Ravex, HEB200MatchesThePublishedS235Values) {
  const RavexEntry ravex = Entry();
  ASSERT_NE(ravex, nullptr);
  const int doc = Request({{"profName", "heb200"}, {"DBPath", std::string(KESU_DATA_DIR) + "/profil.bxw"},
                           {"folder", "\\HEB"}},
                          {});
  ASSERT_EQ(ravex(doc, 0), 1);
  const int result = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "result");
  ASSERT_NE(result, 0);
  bexa::Table t;
  std::string error;
  ASSERT_TRUE(bexa::ReadTable(std::string(KESU_DATA_DIR) + "/profiles/ipe_hea_heb_hem.tsv", t, error)) << error;
  size_t row = 0;
  while (row < t.rows.size() && t.Text(row, "name") != "HEB200") ++row;
  ASSERT_LT(row, t.rows.size());
  const std::pair<const char*, const char*> pairs[] = {
      {"A", "A_cm2"},          {"Iy", "Iy_cm4"},           {"Iz", "Iz_cm4"},
      {"Wy", "Wel_y_cm3"},     {"Wz", "Wel_z_cm3"},        {"Npl", "Npl_Rd_S235_kN"},
      {"Mply", "Mpl_Rd_y_S235_kNm"}, {"Mplz", "Mpl_Rd_z_S235_kNm"}, {"Qplz", "Vpl_Rd_z_S235_kN"},
      {"Qply", "Vpl_Rd_y_S235_kN"}, {"h", "h_mm"},         {"bo", "b_mm"},
      {"bu", "b_mm"},          {"to", "tf_mm"},            {"tu", "tf_mm"},
      {"s", "tw_mm"},
  };
  for (const auto& [attr, column] : pairs) {
    const double want = t.Number(row, column);
    EXPECT_NEAR(VAVIR_GetDouble(result, attr), want, 0.002 * want) << attr;
  }
  EXPECT_NEAR(VAVIR_GetDouble(result, "It"), t.Number(row, "It_cm4"), 0.05 * t.Number(row, "It_cm4"));
  EXPECT_EQ(VAVIR_GetDouble(result, "fy"), 23.5);
  EXPECT_STREQ(VAVIR_GetString(result, "stahl"), "S235");
  EXPECT_FALSE(VAVIR_DoesAttributeExist(result, "hinweis"));
  // Asked again: one result, not two.
  ASSERT_EQ(ravex(doc, 0), 1);
  EXPECT_EQ(VAVIR_DeleteAllElements(VAVIR_GetRootElement(doc), "result"), 1);
  VAVIR_CloseDoc(doc);
}

TEST(Ravex, ProfilesItCannotFindFallBackOnTheElement) {
  const RavexEntry ravex = Entry();
  ASSERT_NE(ravex, nullptr);
  const std::vector<std::pair<std::string, double>> values = {{"A", 12.5}, {"Ayy", 100}, {"Azz", 40},
                                                              {"Ito", 2},  {"Itg", 1},   {"bo", 10},
                                                              {"bu", 8},   {"to", 1},    {"tu", 1.2},
                                                              {"hs", 17.8}, {"ts", 0.6}};
  const std::string db = std::string(KESU_DATA_DIR) + "/profil.bxw";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> strings;
  };
  const Case cases[] = {
      {"not in its database", {{"profName", "HEB201"}, {"DBPath", db}, {"folder", "\\HEB"}}},
      {"no database", {{"profName", "HEB200"}, {"DBPath", "C:\\nowhere\\x.bxw"}, {"folder", "\\HEB"}}},
      {"no database path", {{"profName", "HEB200"}, {"folder", "\\HEB"}}},
      {"no name", {{"DBPath", db}, {"folder", "\\HEB"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int doc = Request(c.strings, values);
    ASSERT_EQ(ravex(doc, 0), 1);
    const int result = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "result");
    EXPECT_EQ(VAVIR_GetDouble(result, "A"), 12.5);
    EXPECT_EQ(VAVIR_GetDouble(result, "Iy"), 100);
    EXPECT_EQ(VAVIR_GetDouble(result, "Iz"), 40);
    EXPECT_EQ(VAVIR_GetDouble(result, "It"), 3);
    EXPECT_EQ(VAVIR_GetDouble(result, "h"), 200);
    EXPECT_EQ(VAVIR_GetDouble(result, "s"), 6);
    EXPECT_EQ(VAVIR_GetDouble(result, "Npl"), 0);
    EXPECT_NE(std::string(VAVIR_GetString(result, "hinweis")), "");
    VAVIR_CloseDoc(doc);
  }
  // Without the profile element nothing is added.
  const int empty = VAVIR_CreateDoc("ravex.csx");
  VAVIR_AddChildElement(VAVIR_AddChildElement(VAVIR_GetRootElement(empty), "input"), "profile");
  EXPECT_EQ(ravex(empty, 0), 0);
  EXPECT_EQ(VAVIR_FindFirstChild(VAVIR_GetRootElement(empty), "result"), 0);
  VAVIR_CloseDoc(empty);
  EXPECT_EQ(ravex(0, 0), 0);
}

}  // namespace

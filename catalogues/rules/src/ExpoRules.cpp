// The exposure classes' minimum concrete and cover.
#include "ExpoRules.h"

#include <algorithm>

namespace kesu_expo {

namespace {

// Minimum characteristic cylinder strength fck,min [N/mm²] per class, index
// 0 of each row the group's "irrelevant" entry.
//
// DIN 1045-1 Table 3 (also taken for the German annex). Compared with
// published reproductions: X0, XC and XD (the annex's Table E.1DE), XS and
// XF1 (DIN 1045-2); XF2 to XF4, XA and XM not checked against a published
// text.
const double kDinMinFck[kGroupCount][5] = {
    {0, 12},              // X0
    {0, 16, 16, 20, 25},  // XC1-XC4
    {0, 30, 35, 35},      // XD1-XD3
    {0, 30, 35, 35},      // XS1-XS3
    {0, 25, 25, 25, 30},  // XF1-XF4
    {0, 25, 35, 35},      // XA1-XA3
    {0, 30, 30, 35},      // XM1-XM3
};
// EN 1992-1-1 Annex E, Table E.1N (indicative strength classes), compared
// with a published reproduction (X0 to XA; XM is no class of EN
// 1992-1-1). XA1 asks for C30/37 there.
const double kEc2MinFck[kGroupCount][5] = {
    {0, 12},              // X0
    {0, 20, 25, 30, 30},  // XC1-XC4
    {0, 30, 30, 35},      // XD1-XD3
    {0, 30, 35, 35},      // XS1-XS3
    {0, 30, 25, 30, 30},  // XF1-XF4
    {0, 30, 30, 35},      // XA1-XA3
    {0, 30, 30, 35},      // XM1-XM3
};
const int kGroupSize[kGroupCount] = {2, 5, 4, 4, 5, 4, 4};

}  // namespace

double ClassMinimumFck(bool din, int group, int index) {
  if (group < 0 || group >= kGroupCount || index <= 0 || index >= kGroupSize[group]) return 0.0;
  return (din ? kDinMinFck : kEc2MinFck)[group][index];
}

bool UsesDinTable(int normCode, bool noAnnex) { return normCode == 1 || (normCode == 30 && !noAnnex); }

double MinimumFck(int normCode, bool noAnnex, const Classes& classes) {
  const bool din = UsesDinTable(normCode, noAnnex);
  double fckMin = 0.0;
  for (int group = 0; group < kGroupCount; ++group)
    fckMin = std::max(fckMin, ClassMinimumFck(din, group, classes[group]));
  return fckMin;
}

const char* ConcreteNorm(int normCode) { return normCode == 0 ? "EC2" : "DIN 1045-1"; }

std::string MinimumConcrete(int normCode, bool noAnnex, const Classes& classes, const std::string& group,
                            const std::vector<Concrete>& ordered) {
  if (group.find("Normal") == std::string::npos && group.find("Leicht") == std::string::npos) return std::string();
  const double fckMin = MinimumFck(normCode, noAnnex, classes);
  for (const Concrete& concrete : ordered) {
    if (concrete.fck >= fckMin) return concrete.name;
  }
  return std::string();
}

double NominalCover(const Classes& classes, double cMin) {
  double c = cMin;
  double allowance = 15.0;
  const int xc = classes[kXC];
  if (xc == 1) {
    c = std::max(c, 10.0);
    allowance = 10.0;
  } else if (xc == 2 || xc == 3) {
    c = std::max(c, 20.0);
  } else if (xc == 4) {
    c = std::max(c, 25.0);
  }
  for (const int chlorides : {classes[kXD], classes[kXS]}) {
    if (chlorides >= 1 && chlorides <= 3) {
      c = std::max(c, 40.0);
      allowance = std::max(allowance, 15.0);
    }
  }
  return c + allowance;
}

double CoverBarDiameter(double estimated) { return estimated == 0.0 ? 10.0 : estimated; }

double AxisDistanceCm(const Classes& classes, double estimatedBar) {
  const double bar = CoverBarDiameter(estimatedBar);
  return (NominalCover(classes, bar) + 0.5 * bar) * 0.1;
}

int RequirementClass(const Classes& classes) {
  const int xc = classes[kXC], xd = classes[kXD], xs = classes[kXS];
  if (xc == 2 || xc == 3 || (xd >= 1 && xd <= 3) || (xs >= 1 && xs <= 3)) return 1;
  if (xc == 1) return 2;
  return 1;
}

double CrackWidthOfRequirement(int requirementClass) {
  // The requirement of the classes gives 2 for XC1 alone and 1 otherwise, so
  // XC1 stores 0.4 mm and XC2 to XC4, XD and XS 0.3 mm, as EN 1992-1-1,
  // Table 7.1N recommends for reinforced members; the reverse order would
  // store 0.2 mm for XC1 while the proof checks 0.4 mm.
  if (requirementClass <= 0) return 0.2;
  if (requirementClass == 1) return 0.3;
  return 0.4;
}

}  // namespace kesu_expo

// The rules that the exposure classes of a concrete member give: the
// minimum concrete strength class with the concrete chosen from a catalogue
// list, and the nominal cover with the bar-axis distance the exposure dialog
// stores. The module's dialog and checks and the calculation and output
// libraries all derive through these functions, so that a position's
// report calls a value derived from the classes only where the dialog would
// store the same.
#pragma once

#include <string>
#include <vector>

namespace kesu_expo {

// Class groups in the order of the exposure record; each index is the
// chosen entry of its group's list, 0 for "irrelevant".
enum Group { kX0, kXC, kXD, kXS, kXF, kXA, kXM, kGroupCount };
using Classes = int[kGroupCount];

// fck,min [N/mm²] of one class of one group: the DIN 1045-1 table (Table 3,
// also taken for the German annex) or the EN 1992-1-1 one (Annex E, Table
// E.1N); 0 for "irrelevant" or an index beyond the group.
double ClassMinimumFck(bool din, int group, int index);

// The DIN table serves norm code 1 and, unless `noAnnex`, code 30; every
// other code takes the EN table. The country does not enter.
bool UsesDinTable(int normCode, bool noAnnex);

// The minimum characteristic strength of the chosen classes (W does not
// count): the largest table value.
double MinimumFck(int normCode, bool noAnnex, const Classes& classes);

// The catalogue norm the concretes are looked up under: "EC2" for code 0,
// "DIN 1045-1" for every other code.
const char* ConcreteNorm(int normCode);

// A concrete of a catalogue group's list, in the list's order.
struct Concrete {
  std::string name;
  double fck = 0;
};

// The minimum concrete: the first concrete of `ordered` (the group's list
// under ConcreteNorm) whose fck reaches MinimumFck, the same number for
// normal and lightweight concrete; empty when none does or when the group
// is neither normal ("Normal") nor lightweight ("Leicht") concrete.
std::string MinimumConcrete(int normCode, bool noAnnex, const Classes& classes, const std::string& group,
                            const std::vector<Concrete>& ordered);

// Nominal cover cmin,dur + allowance in mm for the chosen classes, starting
// from `cMin` (the bar diameter, which the cover must reach as well).
double NominalCover(const Classes& classes, double cMin);

// The bar diameter (mm) the exposure dialog derives the cover with: the
// estimated one, 10 mm where none is estimated.
double CoverBarDiameter(double estimated);

// The bar-axis distance in cm that the exposure dialog stores ("cnom"):
// the nominal cover plus half the bar, for the estimated bar diameter.
double AxisDistanceCm(const Classes& classes, double estimatedBar);

// The requirement class of the crack width: 2 for carbonation XC1 without
// chlorides, else 1.
int RequirementClass(const Classes& classes);

// The crack width (mm) of a requirement index as the crack-width dialog
// lists them: index 0 the narrowest, 0.2 mm, then 0.3 and 0.4 mm.
double CrackWidthOfRequirement(int requirementClass);

}  // namespace kesu_expo

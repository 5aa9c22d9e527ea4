// Exposure classes of a concrete member after DIN 1045-1 and EN 1992-1-1:
// the chosen class of each class group, their document form, the choice
// texts and headings of the exposure dialog, and the rules derived from
// them: the requirement class, the minimum concrete strength class with the
// concrete chosen from the material catalogue, and the nominal cover.
//
// Norm codes: 0 "EC2", 1 "DIN 1045-1", 30 "EC2 NA (DE)"; every other code
// takes the paths for other codes.
#pragma once

#include "ExpoRules.h"
#include "afx.h"
#include "afxcoll.h"

// The choice texts of a class group ("x0", "xc", "xd", "xs", "xf", "xa",
// "xm", "w"; any case), index 0 ("irrelevant") first. Untranslated. XM has
// texts under norm code 1 only. `list` is emptied first.
void GetExpoClassTexts(int normCode, CString key, CStringArray* list);
// The heading of a class group; empty for groups the norm does not show.
CString GetExpoGroupText(int normCode, CString key);

class CExpoKlassen {
 public:
  CExpoKlassen() { Reset(); }
  // Every index 0.
  void Reset();

  // 1 or 2: 2 for carbonation XC1 without chlorides, else 1.
  int GetRequirementClass(int normCode, int unused) const;
  // 2 when a chloride or frost class is chosen, else 1.
  int GetAttackClass() const;
  // The first concrete of the group's object list whose "fck" reaches the
  // minimum strength of the chosen classes; empty when none does or the
  // group is neither normal ("Normal") nor lightweight ("Leicht") concrete.
  CString GetMinConcreteClass(int normCode, CString group, BOOL bNoAnnex) const;
  // The same for one class group alone (0 to 6 for X0 to XM) after the DIN
  // values, with that group's nominal cover in `cover`; the concrete group
  // must be "Normalbeton" or "Leichtbeton".
  CString GetMinConcreteClassForGroup(int normCode, int groupIndex, double cMin, double& cover,
                                      CString concreteGroup) const;
  // The minimum characteristic strength fck,min [N/mm²] of the chosen
  // classes by the table of the norm (DIN for code 1, and for code 30 unless
  // bNoAnnex; EN 1992-1-1 otherwise).
  double GetMinFck(int normCode, BOOL bNoAnnex) const;
  // The indexes X0 to XM as the exposure rules take them.
  void GetClasses(kesu_expo::Classes& classes) const;
  // Nominal cover c_min + allowance in mm for the chosen classes.
  double GetNominalCover(int normCode, double cMin, int unused) const;

  // Writes the chosen classes as a table into the open RTF output: the
  // heading "Expositionsklassen", a header row, a unit row, then one row per
  // chosen group (X0 to XA, XM under norm code 1, W) with its choice text,
  // the group's minimum concrete of `concreteGroup` and its nominal cover for
  // `cMin` (GetMinConcreteClassForGroup). Nothing when no class is chosen.
  void WriteRtfTable(int normCode, double cMin, CString concreteGroup) const;

  // The child "expositionsKlassen" of parent; FALSE and the record unchanged
  // when there is none.
  BOOL ReadXml(int normCode, int parent, int unused);
  // Finds or adds the child "expositionsKlassen" and writes the indexes and
  // their choice texts (XM only under norm code 1).
  void WriteXml(int normCode, int parent, int unused) const;

  int m_nX0;
  int m_nXC;
  int m_nXD;
  int m_nXS;
  int m_nXF;
  int m_nXA;
  int m_nXM;
  int m_nW;
};

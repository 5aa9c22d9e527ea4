// The wall's results as the calculation library leaves them under the
// document's "result" element: geometry, soil-mechanics utilisations, the
// gabion joints and the reinforcement sections with their crack-width
// results, together with the result tree that the results page shows.
#pragma once

#include <vector>

#include "ResultList.h"
#include "afx.h"

class CKesuResults {
 public:
  // Marker of a value the document does not hold.
  static constexpr int kMissingInt = -123456789;
  static constexpr double kMissingDouble = -123456789.0;

  // Result-sketch codes of the tree's nodes; the high byte selects the
  // sketch, the low byte the section (k, from 1) or gabion joint (n, from 1).
  static constexpr int kCodeSoil = 0x100;
  static constexpr int kCodeReinforcement = 0x200;  // + k: section k
  static constexpr int kCodeGeometry = 0x300;
  static constexpr int kCodeCrack = 0x400;           // + k: crack safety of section k
  static constexpr int kCodeGabionSliding = 0x500;   // + n
  static constexpr int kCodeGabionTilting = 0x600;   // + n

  // Sliding in one gabion joint.
  struct CGabionSliding {
    int einkomb = kMissingInt;  // load combination
    double einwirkung = kMissingDouble;
    double widerstand = kMissingDouble;
    double ausnutzung = kMissingDouble;
  };

  // Overturning in one gabion joint, for the permanent (g) and the total (q)
  // load.
  struct CGabionTilting {
    int einkomb_g = kMissingInt;
    double ngk = kMissingDouble;
    double mgk = kMissingDouble;
    double egk = kMissingDouble;
    double ausnutzung_g = kMissingDouble;
    int einkomb_q = kMissingInt;
    double nqk = kMissingDouble;
    double mqk = kMissingDouble;
    double eqk = kMissingDouble;
    double ausnutzung_q = kMissingDouble;
  };

  // Crack-width result of a section, under load and under restraint.
  struct CCrackResult {
    bool valid = false;      // any part present
    bool lastValid = false;  // the load part is present
    double mperm = 0.0;
    double sigma = 0.0;
    double dsGrenz = 0.0;
    double dsMod = 0.0;
    bool zwangValid = false;  // the restraint part is present
    CString typ;
    double mz = 0.0;
    double sigmaZ = 0.0;
    double dsGrenzZ = 0.0;
    double dsModZ = 0.0;
    double asZ = 0.0;
  };

  // Reinforcement of one section (cm²/m).
  struct CSectionResult {
    CString name;  // "A-A", "B-B", or "n-n" for wall section n
    double as1 = 0.0;
    double as2 = 0.0;
    double asr1 = 0.0;
    double asr2 = 0.0;
    CCrackResult crack;
  };

  CKesuResults() = default;

  // Empties the tree and the lists and sets every number to 0.
  void Clear();
  // Reads the results below the root element's "result" child and builds
  // the tree; without "result" everything stays cleared.
  void Read(int rootElement);

  CResultList m_ResultList;

  // Geometry.
  double breite_tal = 0.0;
  double breite_mitte = 0.0;
  double breite_berg = 0.0;
  double breite_gesamt = 0.0;

  // Soil-mechanics utilisations.
  double abheben_q = 0.0;
  double abheben_a = 0.0;
  double gleiten = 0.0;
  double e6 = 0.0;  // overturning, resultant outside b/6
  double e3 = 0.0;  // overturning, resultant outside b/3
  double sohldruck = 0.0;
  double grundbruch = 0.0;
  double verschiebung = 0.0;

  std::vector<CGabionSliding> m_GabionSliding;  // in joint order
  std::vector<CGabionTilting> m_GabionTilting;  // in joint order
  // In the order the tree numbers them: "A-A", "B-B", then the wall
  // sections; code 0x200 + k belongs to entry k - 1.
  std::vector<CSectionResult> m_Sections;
};

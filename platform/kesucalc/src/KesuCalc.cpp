// The calculation library of the wall's program-database entries: reads the
// wall position from the document, runs the simplified check of WallModel
// and writes the "result" tree the module reads back.
#include "KesuCalc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <tuple>
#include <vector>

#include "KesuRtf.h"
#include "VAVIR.h"
#include "WallModel.h"
#include "WallParts.h"

using kesucalc::WallInput;
using kesucalc::WallResult;
using kesucalc::detail::Decimal;

namespace {

// The line the report prints on its first page: what the numbers are, the
// checks this run made (made, not necessarily held: their outcome is in
// the chapters), with the norms they follow, and those it did not make. An
// edition is named only where a clause was checked against a published
// text.
const char* const kNotTheDesignCalculation =
    "Vereinfachte Vergleichsrechnung mit Lehrbuchformeln - nicht die Bemessungsberechnung.";

std::string Statement(const WallInput& in, const WallResult& r) {
  std::vector<std::string> made;
  const bool atRest = in.stability.kind >= kesucalc::PressureChoice::kAtRest ||
                      (in.variant != "G2" && in.wallDesign.kind >= kesucalc::PressureChoice::kAtRest);
  bool cohesive = false;
  for (const kesucalc::SoilLayer& layer : in.layers) cohesive = cohesive || (layer.cohesion > 0 && layer.gamma > 0);
  const std::string pressure =
      std::string(atRest ? "Erddruck nach Rankine und Erdruhedruck nach Jaky" : "Erddruck nach Rankine") +
      (cohesive ? ", bei bindigem Boden nicht unter dem Mindesterddruck nach DIN 4085" : "");
  bool behindHeel = false;
  for (const kesucalc::CombinationResult& c : r.combinations) behindHeel = behindHeel || c.arrangement != 0;
  made.push_back("Gleiten");
  made.push_back("Lage der Resultierenden (b/6, b/3)");
  made.push_back(std::string("Grundbruch nach DIN 4017") +
                 (behindHeel ? " (bei veränderlicher Auflast auch ohne sie auf dem Sporn)" : ""));
  if (!r.wallJoints.empty()) made.push_back("Gleiten und Lage der Resultierenden in vier Wandschnitten");
  if (r.joints.size() > 1) made.push_back("Gleiten und Lage der Resultierenden in jeder Gabionenfuge");
  std::vector<std::string> design;
  if (!r.sections.empty()) {
    design.push_back("Biegebemessung mit Spannungsblock (bis zur Streckgrenze des Betonstahls)");
    design.push_back("Mindestbewehrung");
    design.push_back("Querkraft ohne Querkraftbewehrung");
    bool load = false, restraint = false;
    for (const kesucalc::SectionResult& s : r.sections) {
      load = load || s.crackLoad.valid;
      restraint = restraint || s.crackRestraint.valid;
    }
    if (load || restraint) {
      design.push_back(std::string("Rissbreitenbegrenzung ohne direkte Berechnung") +
                       (load && restraint ? "" : load ? " (nur infolge Last)" : " (nur infolge Zwang)"));
    }
  }
  auto join = [](const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
      text += (i == 0 ? "" : i + 1 == parts.size() ? " und " : ", ") + parts[i];
    }
    return text;
  };
  std::string line =
      std::string(kNotTheDesignCalculation) + " Geführt werden die Nachweise (" + pressure + "): " + join(made);
  if (!design.empty()) line += "; " + join(design) + " nach EN 1992-1-1";
  line += " (die Regeln der Normen sind nicht am veröffentlichten Text geprüft, daher ohne Ausgabe genannt).";
  if (r.bearing > 0 || r.bearingNotMade) {
    line += " Nur als Anhalt: Sohldruck mit den Tabellenwerten nach DIN 1054 (ihre Anwendungsbedingungen sind nicht "
            "geprüft).";
  }
  std::vector<std::string> notMade{"Gesamtstandsicherheit (Geländebruch)", "Setzungen", "Lagesicherheit (EQU)",
                                    "Verdichtungserddruck"};
  if (in.variant == "G2") notMade.push_back("Bemessung des Betons (Biegung, Querkraft, Rissbreiten)");
  if (in.variant == "G3") notMade.push_back("Tragfähigkeit der Gabionenkörbe und ihrer Füllung");
  bool restraint = false;
  for (const kesucalc::SectionResult& s : r.sections) restraint = restraint || s.crackRestraint.valid;
  if (restraint) notMade.push_back("Rissbreite aus Zwang über die gewählte Mindestbewehrung hinaus");
  for (const kesucalc::Unproven& u : r.unproven) notMade.push_back(u.inSentence.empty() ? u.check : u.inSentence);
  return line + " Nicht nachgewiesen: " + join(notMade) + ".";
}

double D(int element, const char* name) { return VAVIR_GetDouble(element, name); }

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The first number in `text` after the position of `marker` (all of it when
// the marker is empty); 0 when there is none.
double NumberAfter(const std::string& text, const char* marker) {
  size_t at = 0;
  if (*marker) {
    at = Upper(text).find(marker);
    if (at == std::string::npos) return 0;
    at += std::strlen(marker);
  }
  while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  return at < text.size() ? std::atof(text.c_str() + at) : 0;
}

int Child(int element, const char* path) {
  std::string rest(path);
  while (element && !rest.empty()) {
    const size_t slash = rest.find('/');
    element = VAVIR_FindFirstChild(element, rest.substr(0, slash).c_str());
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
  }
  return element;
}

// The strength of a class as its designation gives it ("C25/30": fck 25):
// only for the exposure classes' minimum class, which is a designation and
// no material.
double ClassStrength(const char* name) { return NumberAfter(name ? name : "", "C"); }

// A material of the design: the name the position gives it and the
// properties the design takes from its object, in the order asked for; a
// property the object lacks is 0 and `reason` says why.
struct MaterialValues {
  std::string name, reason;
  std::vector<double> values;
};

// The text of a number as the catalogue writes it ("30", "2.9", "2,9");
// false for anything else.
bool ParseNumber(std::string text, double& value) {
  std::replace(text.begin(), text.end(), ',', '.');
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return false;
  while (*end == ' ') ++end;
  return *end == 0 && std::isfinite(value);
}

// Properties `shortNames` of the material the reference `key` names, read
// from the copy of the catalogue's object that the position carries with
// the reference: the class's name says nothing about its values (a user's
// class may be called anything). Of several entries of one property the
// last counts, as in the catalogue, where the upper levels' entries come
// last and win.
MaterialValues MaterialProperties(int input, const char* key, const std::vector<const char*>& shortNames,
                                  const std::string& what) {
  const int reference = Child(Child(input, "mate"), key);
  MaterialValues m;
  m.values.assign(shortNames.size(), 0.0);
  m.name = VAVIR_GetString(reference, "spez");
  const std::string named = what + (m.name.empty() ? "" : " \"" + m.name + "\"");
  if (m.name.find_first_not_of(' ') == std::string::npos) {
    m.reason = what + " nicht gewählt";
    return m;
  }
  const int object = VAVIR_FindFirstChild(reference, "objekt");
  if (!object) {
    m.reason = named + " ohne Materialobjekt in der Position";
    return m;
  }
  std::vector<std::string> missing, invalid;
  for (size_t i = 0; i < shortNames.size(); ++i) {
    std::string text;
    bool found = false;
    for (int p = VAVIR_FindFirstChild(object, "Eigenschaft"); p; p = VAVIR_FindNextChild(p, "Eigenschaft")) {
      if (std::string(VAVIR_GetString(p, "Kurzname")) != shortNames[i]) continue;
      text = VAVIR_GetString(p, "Wert01");
      found = true;
    }
    double value = 0;
    if (!found) {
      missing.push_back(shortNames[i]);
    } else if (!ParseNumber(text, value) || !(value > 0)) {
      invalid.push_back(std::string(shortNames[i]) + " = \"" + text + "\" ist kein gültiger Wert");
    } else {
      m.values[i] = value;
    }
  }
  std::string reason;
  if (!missing.empty()) {
    reason = missing.size() == 1 ? "das Materialobjekt hat keine Eigenschaft " : "das Materialobjekt hat keine Eigenschaften ";
    for (size_t i = 0; i < missing.size(); ++i) reason += (i == 0 ? "" : ", ") + missing[i];
  }
  for (const std::string& text : invalid) reason += (reason.empty() ? "" : ", ") + text;
  if (!reason.empty()) m.reason = named + ": " + reason;
  return m;
}

// The concrete and the reinforcing steel of the wall or the foundation, for
// the design: fck and fctm of the concrete (bending, shear, minimum
// reinforcement, crack widths), its Ecm where the crack width under load is
// proven, fyk and Es of the steel.
struct DesignMaterials {
  MaterialValues concrete, steel;
  kesucalc::PartMaterials values;
};

DesignMaterials ReadMaterials(int input, const char* concreteKey, const char* steelKey, const char* of,
                              bool crackUnderLoad) {
  std::vector<const char*> concreteValues{"fck", "fctm"};
  if (crackUnderLoad) concreteValues.push_back("Ecm");
  DesignMaterials m{MaterialProperties(input, concreteKey, concreteValues, std::string("Beton ") + of),
                    MaterialProperties(input, steelKey, {"fyk", "Es"}, std::string("Betonstahl ") + of),
                    {}};
  m.values.fck = m.concrete.values[0];
  m.values.fctm = m.concrete.values[1];
  if (crackUnderLoad) m.values.ecm = m.concrete.values[2];
  m.values.fyk = m.steel.values[0];
  m.values.es = m.steel.values[1];
  return m;
}

// A chosen concrete class below the minimum class of the part's exposure
// classes is reported (EN 1992-1-1 4.2 with Annex E, the indicative
// strength classes of the exposure classes): the class the report's
// exposure chapter derives from the classes. The class the position stores
// is the input's: the material dialog does not update it, and it may stem
// from other classes; it is named as such where it differs, and stands in
// where the classes give none.
void MinimumClassNotes(int root, int input, std::vector<std::string>& notes) {
  for (const auto& [part, key, of] : {std::tuple<const char*, const char*, const char*>{"wand", "beton_wand", "der Wand"},
                                      {"fund", "beton_fundament", "des Fundaments"}}) {
    const MaterialValues concrete = MaterialProperties(input, key, {"fck"}, std::string("Beton ") + of);
    const double fck = concrete.values[0];
    if (!(fck > 0)) continue;
    const KesuExposureMinimum minimum = KesuExposureMinimumClass(root, input, part);
    const std::string chosen = std::string("Betonfestigkeitsklasse ") + of + " " + concrete.name;
    if (!minimum.derived.empty() && ClassStrength(minimum.derived.c_str()) > fck) {
      notes.push_back(chosen + " liegt unter der Mindestfestigkeitsklasse der Expositionsklassen (" + minimum.derived +
                      ").");
    } else if (!minimum.stored.empty() && minimum.stored != minimum.derived &&
               ClassStrength(minimum.stored.c_str()) > fck) {
      const std::string why =
          !minimum.derived.empty() ? "; sie folgt nicht aus den Expositionsklassen, deren Mindestfestigkeitsklasse " +
                                         minimum.derived + " eingehalten ist"
          : !minimum.notDerived.empty() ? "; aus den Expositionsklassen nicht abgeleitet: " + minimum.notDerived
                                        : "; keine Expositionsklasse gewählt";
      notes.push_back(chosen + " liegt unter der Mindestfestigkeitsklasse in der Eingabe (" + minimum.stored + why +
                      ").");
    }
  }
}

// The designs that cannot be made for want of a material value: not proven,
// each with its reasons.
std::vector<kesucalc::Unproven> MissingMaterials(const DesignMaterials& wall, const DesignMaterials& foundation) {
  std::vector<kesucalc::Unproven> missing;
  for (const auto& [check, m] : {std::pair<const char*, const DesignMaterials*>{"Bemessung der Wand", &wall},
                                 std::pair<const char*, const DesignMaterials*>{"Bemessung des Fundaments", &foundation}}) {
    std::string reason;
    for (const MaterialValues* v : {&m->concrete, &m->steel}) {
      if (!v->reason.empty()) reason += (reason.empty() ? "" : "; ") + v->reason;
    }
    if (!reason.empty()) missing.push_back({check, reason, ""});
  }
  return missing;
}

WallInput ReadInput(int root, int input, std::vector<std::string>& notes,
                    std::vector<kesucalc::Unproven>& missingMaterials) {
  WallInput in;
  in.variant = Upper(VAVIR_GetString(root, "modulename"));
  const int geom = Child(input, "geom");
  in.wallHeight = D(geom, "wand_hw");
  in.wallTop = D(geom, "wand_dwo") / 100.0;
  in.wallBottom = D(geom, "wand_dwu") / 100.0;
  in.wallGamma = D(geom, "wand_spezgew");
  in.toeThickness = D(geom, "fund_dv") / 100.0;
  in.toeWidth = D(geom, "fund_bv");
  in.midThickness = D(geom, "fund_dm") / 100.0;
  in.midWidth = D(geom, "fund_bm");
  in.heelThickness = D(geom, "fund_dh") / 100.0;
  in.heelWidth = D(geom, "fund_bh");
  in.foundationGamma = D(geom, "fund_spezgew");
  in.terrainSlope = D(geom, "gela_neigung");
  in.gabionFriction = D(geom, "gab_my");
  in.withBerm = VAVIR_GetInt(geom, "mitberme") != 0;
  in.berm = {D(geom, "berme_abstand"), D(geom, "berme_dicke"), D(geom, "berme_neigung"), D(geom, "berme_gamma")};

  // The earth pressure for the stability proofs and for the wall design.
  const int steu = Child(input, "steu");
  in.stability = {VAVIR_GetInt(steu, "nwstand"), D(steu, "erhstand")};
  in.wallDesign = {VAVIR_GetInt(steu, "nwwand"), D(steu, "erhwand")};
  for (int g = VAVIR_FindFirstChild(geom, "gabionengruppe"); g; g = VAVIR_FindNextChild(g, "gabionengruppe")) {
    const kesucalc::GabionCourse course{D(g, "breite"), D(g, "hoehe"), D(g, "gamma")};
    // A wall is a few dozen courses high; a count beyond that is no input.
    const int count = VAVIR_GetInt(g, "anzahl");
    if (count > 100 || in.courses.size() + std::max(0, count) > 1000) {
      in.invalid.push_back("Anzahl der Gabionen einer Gruppe ungültig (zulässig bis 100).");
      continue;
    }
    for (int n = count; n > 0; --n) in.courses.push_back(course);
  }

  // Bar-axis distances (cm): the design heights, else the axis distance
  // the exposure classes require. The exposure dialog stores that one as
  // "cnom", in cm: (nominal cover in mm + half the estimated bar) / 10.
  const int beme = Child(input, "beme");
  auto cover = [&](const char* name, const char* exposition, const char* what) {
    double a = D(beme, name);
    if (a <= 0) a = D(Child(input, exposition), "cnom");
    if (a <= 0 && in.variant == "G1") {
      a = 5.0;
      notes.push_back(std::string("Achsabstand ") + what + " nicht angegeben: 5 cm angenommen.");
    }
    return a / 100.0;
  };
  in.coverWall = cover("bedwberg", "expositionsklassen/wand", "Wand bergseitig");
  in.coverWallValley = cover("bedwtal", "expositionsklassen/wand", "Wand talseitig");
  in.coverFoundationTop = cover("bedfo", "expositionsklassen/fund", "Fundament oben");
  in.coverFoundationBottom = cover("bedfu", "expositionsklassen/fund", "Fundament unten");
  in.exposureAxisWall = D(Child(input, "expositionsklassen/wand"), "cnom") / 100.0;
  in.exposureAxisFoundation = D(Child(input, "expositionsklassen/fund"), "cnom") / 100.0;
  if (in.variant == "G1") MinimumClassNotes(root, input, notes);

  // The crack-width proofs: asked for by the output control and chosen for
  // the wall and the foundation; the permitted width from the exposure
  // classes, else from the requirement (0.2, 0.3, 0.4 mm).
  auto crack = [&](const char* part, const char* outputSwitch, const char* what) {
    kesucalc::CrackInput c;
    const int e = Child(Child(input, "rissenachweis"), part);
    if (!e || VAVIR_GetInt(KesuOutputSwitches(input), outputSwitch) == 0) return c;
    c.load = VAVIR_GetInt(e, "last") != 0;
    c.restraint = VAVIR_GetInt(e, "zwang") != 0;
    if (!c.load && !c.restraint) return c;
    // The width the user chose for the proof, but not more than the exposure
    // classes allow: a larger choice is capped at their width.
    static const double kRequirement[] = {0.2, 0.3, 0.4};
    const int requirement = VAVIR_GetInt(e, "rissweite");
    if (requirement < 0 || requirement > 2) {
      notes.push_back(std::string("Rechenwert der Rissbreite ") + what + " ungültig: 0,2 mm angesetzt.");
    }
    c.width = requirement >= 0 && requirement <= 2 ? kRequirement[requirement] : 0.2;
    const double exposure = D(Child(Child(input, "expositionsklassen"), part), "riss");
    if (exposure > 0 && exposure < c.width - 1e-9) {
      char text[240];
      std::snprintf(text, sizeof text,
                    "Rechenwert der Rissbreite (%s) %.1f mm größer als der Wert der Expositionsklassen (%.1f mm); "
                    "angesetzt ist %.1f mm.",
                    what, c.width, exposure, exposure);
      std::string line = text;
      std::replace(line.begin(), line.end(), '.', ',');
      line.back() = '.';
      notes.push_back(line);
      c.width = exposure;
    }
    c.bundle = VAVIR_GetInt(e, "stabbuendel");
    c.diameter = D(e, "stabdurchmessergeschaetzt");
    if (c.diameter <= 0) {
      c.diameter = 12;
      notes.push_back(std::string("Stabdurchmesser ") + what + " nicht angegeben: 12 mm angenommen.");
    }
    c.fctEff = D(e, "fcteff");
    c.centric = VAVIR_GetInt(e, "kc") == 1;
    c.hydration = VAVIR_GetInt(e, "hydratation") != 0;
    return c;
  };
  if (in.variant == "G1") {
    in.crackWall = crack("wand", "rissewand", "Wand");
    in.crackFoundation = crack("fund", "rissefund", "Fundament");
  }

  // Only the cantilever wall is designed; a design without its materials'
  // values is not made (no assumed value) and not proven.
  if (in.variant == "G1") {
    const DesignMaterials wall = ReadMaterials(input, "beton_wand", "betonstahl_wand", "der Wand", in.crackWall.load);
    const DesignMaterials foundation =
        ReadMaterials(input, "beton_fundament", "betonstahl_fundament", "des Fundaments", in.crackFoundation.load);
    in.wallMaterials = wall.values;
    in.foundationMaterials = foundation.values;
    in.concreteWall = wall.concrete.name;
    in.steelWall = wall.steel.name;
    in.concreteFoundation = foundation.concrete.name;
    in.steelFoundation = foundation.steel.name;
    missingMaterials = MissingMaterials(wall, foundation);
  }

  const int bome = Child(input, "bome");
  in.baseFriction = D(bome, "sohlreibung");
  in.passiveForSliding = VAVIR_GetInt(bome, "miterdwiderstand_gleit") != 0;
  in.passiveShare = D(bome, "erdwiderstandprozent_gleit");
  static const char* const kTable[10] = {"sigma00", "sigma01", "sigma02", "sigma03", "sigma04",
                                         "sigma05", "sigma10", "sigma11", "sigma12", "sigma13"};
  for (int i = 0; i < 10; ++i) in.allowedPressure[i] = D(bome, kTable[i]);

  const int bowa = Child(input, "bowa");
  in.valleyDepth = D(bowa, "tiefe_tal");
  in.valley = {0, D(bowa, "gamma_tal"), D(bowa, "phi_tal"), D(bowa, "coh_tal"),
               VAVIR_GetDoubleWithDefault(bowa, "gamma_tal_feucht", -1, 1)};
  for (int l = VAVIR_FindFirstChild(bowa, "bowagruppe"); l; l = VAVIR_FindNextChild(l, "bowagruppe")) {
    in.layers.push_back({D(l, "sd"), D(l, "gamma"), D(l, "phi"), D(l, "coh"),
                         VAVIR_GetDoubleWithDefault(l, "gamma_feucht", -1, 1)});
  }
  if (in.variant == "G3") {
    // The gabion wall has one groundwater level, which its page edits and
    // its sketch draws on both sides; a position without it takes the
    // smaller of the two side levels, as the module reads it.
    const double level = VAVIR_DoesAttributeExist(bome, "tg") ? D(bome, "tg") : std::min(D(bome, "tgv"), D(bome, "tgh"));
    in.waterValley = in.waterHill = level;
  } else {
    in.waterValley = D(bome, "tgv");
    in.waterHill = D(bome, "tgh");
  }
  in.pressureFactor = VAVIR_GetDoubleWithDefault(bome, "faktor", 1, 1);
  // The bearing verification: the tabulated pressures ("Sohldruck") or
  // ground failure with the soil under the foundation ("Grundbruch").
  in.bearingTable = !VAVIR_DoesAttributeExist(bome, "nachweisart") || VAVIR_GetInt(bome, "nachweisart") != 0;
  if (!in.bearingTable && D(bome, "spezu") > 0 && (D(bome, "phiu") > 0 || D(bome, "cohu") > 0)) {
    in.below = {1e9, D(bome, "spezu"), D(bome, "phiu"), D(bome, "cohu"), -1};
    in.belowGiven = true;
  }

  // The partial factors on the resistance side of the position, in the
  // column of the design situation ("lastfall" 0 persistent and transient,
  // 1 temporary): passive earth pressure, bearing resistance (ground
  // failure) and sliding resistance. A missing factor takes the usual value
  // (DIN 1054 Table A 2.3, BS-P; not checked against the published
  // text, of which we found no public reproduction); one that is given but
  // not a factor stops the calculation.
  const int teil = Child(input, "teil");
  const int situation = VAVIR_GetInt(Child(input, "steu"), "lastfall") == 1 ? 2 : 1;
  auto factor = [&](const char* stem, const char* what, double usual) {
    const std::string name = stem + std::to_string(situation);
    if (!VAVIR_DoesAttributeExist(teil, name.c_str())) return usual;
    const double f = D(teil, name.c_str());
    if (!(f >= 1.0 && f <= 10.0)) {
      in.invalid.push_back(std::string("Teilsicherheitsbeiwert ") + what + " ungültig (zulässig 1,0 bis 10).");
    }
    return f;
  };
  in.gammaPassive = factor("gep", "Erdwiderstand", 1.4);
  in.gammaBearing = factor("ggr", "Grundbruchwiderstand", 1.4);
  in.gammaSliding = factor("ggl", "Gleitwiderstand", 1.1);

  // The embedment the user gave (soil-mechanics supplementary data); <= 0:
  // from the valley-side ground.
  in.embedment = D(bome, "einbindetiefe");
  in.gabionInclination = D(geom, "gab_neig");
  in.wallInclination = D(geom, "wand_neig");
  // Without a stated kind the given widths are checked.
  in.calculationKind = VAVIR_DoesAttributeExist(steu, "berart") ? VAVIR_GetInt(steu, "berart") : 4;
  // The rounding of the dimensioned widths (cm).
  if (D(geom, "fund_dab") > 0) in.dimensionStep = D(geom, "fund_dab") / 100.0;
  if (in.variant == "G1" || in.variant == "G2") in.baseInclination = D(geom, "fund_sohlneigung");
  if (in.variant == "G3") {
    // A foundation under the gabions, as the sketch draws it.
    std::string given;
    struct Value {
      const char *name, *symbol, *unit;
    };
    for (const Value& v : {Value{"fund_bv", "bv", " m"}, Value{"fund_bm", "bm", " m"}, Value{"fund_bh", "bh", " m"},
                           Value{"fund_dv", "dv", " cm"}, Value{"fund_dm", "dm", " cm"}, Value{"fund_dh", "dh", " cm"},
                           Value{"fund_sohlneigung", "Sohlneigung", "°"}}) {
      const double value = D(geom, v.name);
      if (value != 0)
        given += (given.empty() ? "" : ", ") + std::string(v.symbol) + " = " + Decimal("%g", value) + v.unit;
    }
    in.gabionFoundation = given;
  }
  // The soil of the tabulated bearing pressures decides whether they are
  // reduced for groundwater and an inclined load; the position can exclude it.
  in.soilKind = VAVIR_GetInt(bome, "boden");
  in.noReductions = VAVIR_GetInt(bome, "abminderung") != 0;
  {
    const int info = VAVIR_FindFirstChild(root, "info");
    in.nationalAnnexDe = VAVIR_GetInt(info, "norm") == 30 && VAVIR_GetInt(info, "laendercode") == 0;
  }

  // The load-combination data: load cases, their actions and the generated
  // combinations.
  const int lk = Child(input, "lastUeberlagerung");
  std::vector<std::pair<int, int>> caseToAction;
  for (int c = VAVIR_FindFirstChild(Child(lk, "lastfaelle"), "lastfall"); c; c = VAVIR_FindNextChild(c, "lastfall")) {
    caseToAction.emplace_back(VAVIR_GetInt(c, "lf"), VAVIR_GetInt(c, "einw"));
  }
  for (int a = VAVIR_FindFirstChild(Child(lk, "einwirkungen"), "einwirkung"); a; a = VAVIR_FindNextChild(a, "einwirkung")) {
    in.actions.push_back({VAVIR_GetInt(a, "einw"), VAVIR_GetInt(a, "indexGruppe") == 0, VAVIR_GetString(a, "title")});
    // Load group 3: an accidental action.
    if (VAVIR_GetInt(a, "einw") > 0 && VAVIR_GetInt(a, "indexGruppe") == 3) in.accidentalAction = true;
  }
  for (int r = VAVIR_FindFirstChild(Child(lk, "results"), "result"); r; r = VAVIR_FindNextChild(r, "result")) {
    std::string rule = VAVIR_GetString(r, "regelUser");
    if (rule.empty()) rule = VAVIR_GetString(r, "regel");
    in.combinations.push_back({VAVIR_GetString(r, "art"), rule, kesucalc::ParseRule(rule)});
  }
  auto actionOf = [&](int loadCase) {
    for (const auto& [lf, action] : caseToAction) {
      if (lf == loadCase) return action;
    }
    return 0;
  };

  const int last = Child(input, "last");
  for (int l = VAVIR_FindFirstChild(last, "gruppe"); l; l = VAVIR_FindNextChild(l, "gruppe")) {
    kesucalc::WallLoad load;
    load.kind = VAVIR_GetInt(l, "art");
    load.side = VAVIR_GetInt(l, "seite");
    load.v = D(l, "v");
    load.h = D(l, "h");
    load.m = D(l, "m");
    load.x = D(l, "x");
    load.b = D(l, "b");
    load.y = D(l, "y");
    load.action = actionOf(VAVIR_GetInt(l, "lf"));
    in.loads.push_back(load);
  }
  return in;
}

// The inputs the pages edit that this comparison calculation has no model
// for and that do not decide a proof (each is left on the safe side or
// concerns a choice the checks do not need): one line each, with the value
// entered, so that the report says what it left out. Inputs that would
// decide a proof are not proven instead (WallInput::baseInclination etc.).
void UnconsideredInputs(int root, int input, const WallInput& in, std::vector<std::string>& notes) {
  const std::string prefix = "Nicht berücksichtigt: ";
  const bool cantilever = in.variant == "G1" || in.variant == "G2";
  const int steu = Child(input, "steu"), bome = Child(input, "bome");
  // The redistribution of the wall design's earth pressure (not with the
  // pressure at rest, where the page disables it; the gravity wall has no
  // wall design).
  if (in.variant != "G2" && VAVIR_GetInt(steu, "kumlag") != 0 && VAVIR_GetInt(steu, "nwwand") != 2) {
    notes.push_back(prefix + "Umlagerung des Erddrucks (gewählt); der Erddruck ist nach Rankine verteilt.");
  }
  if (VAVIR_GetInt(bome, "mitverd") != 0) {
    notes.push_back(prefix + "Verdichtungserddruck (Breite des Verfüllraums " + Decimal("%.2f", D(bome, "bp")) +
                    " m, evh = " + Decimal("%.2f", D(bome, "eg")) + " kN/m²); der Erddruck ist ohne ihn angesetzt.");
  }
  struct Passive {
    const char *check, *share, *what;
  };
  for (const Passive& p : {Passive{"miterdwiderstand_kipp", "erdwiderstandprozent_kipp", "Kippen"},
                           Passive{"miterdwiderstand_grund", "erdwiderstandprozent_grund", "Grundbruch/Sohldruck"},
                           Passive{"miterdwiderstand_beme", "erdwiderstandprozent_beme", "Bemessung"}}) {
    if (VAVIR_GetInt(bome, p.check) == 0) continue;
    notes.push_back(prefix + "Erdwiderstand für " + p.what + " (" + Decimal("%g", D(bome, p.share)) +
                    " %); der Nachweis ist ohne Erdwiderstand geführt, auf der sicheren Seite.");
  }
  if (!in.bearingTable && D(bome, "deltau") != 0) {
    notes.push_back(prefix + "Wandreibungswinkel δ = " + Decimal("%.1f", D(bome, "deltau")) +
                    "° des Bodens unter dem Fundament; die Sohlreibung ist der Sohlreibungsbeiwert tan δs.");
  }
  // The edition of DIN 4017, chosen only with the DIN norm.
  if (!in.bearingTable && VAVIR_GetInt(VAVIR_FindFirstChild(root, "info"), "norm") == 1) {
    notes.push_back(prefix + "die Wahl der Ausgabe von DIN 4017 (" +
                    std::string(VAVIR_GetInt(bome, "dinart") == 21 ? "DIN 4017:2006-03" : "DIN 4017") +
                    "); der Grundbruch ist mit den Formeln des Protokolls berechnet.");
  }
  if (VAVIR_DoesAttributeExist(bome, "gleitsicherheit") && VAVIR_GetInt(bome, "gleitsicherheit") == 0) {
    notes.push_back("Gleitsicherheit nicht angefordert: der Gleitnachweis gehört zur Standsicherheit und ist "
                    "geführt.");
  }
  // The alternative table of a non-cohesive soil under a structure
  // sensitive to settlement.
  if (in.bearingTable && in.soilKind == 3 && in.allowedPressure[0] + in.allowedPressure[5] > 0 &&
      in.allowedPressure[6] + in.allowedPressure[9] > 0) {
    notes.push_back(prefix + "die alternative Tabelle des Sohlwiderstands (b = 0,5 bis 2,0 m); verglichen ist mit der "
                             "Tabelle für b = 0,5 bis 3,0 m.");
  }
  // Loads in front of the wall: their favourable effect is left out; a
  // partial area behind it presses on the plane as a surcharge over its
  // whole height.
  int n = 0;
  for (int l = VAVIR_FindFirstChild(Child(input, "last"), "gruppe"); l; l = VAVIR_FindNextChild(l, "gruppe")) {
    ++n;
    const int kind = VAVIR_GetInt(l, "art");
    const bool front = (kind == 1 && VAVIR_GetInt(l, "seite") == 0) ||
                       (kind == 2 && VAVIR_GetInt(l, "seite") == 0 && D(l, "x") < 0);
    if (front) {
      notes.push_back(prefix + (kind == 1 ? "Flächenlast" : "Teilflächenlast") + " talseitig Nr. " + std::to_string(n) +
                      " (" + Decimal("%.2f", D(l, "v")) +
                      " kN/m²); ihre günstige Wirkung vor der Wand ist vernachlässigt.");
    } else if (kind == 2) {
      notes.push_back("Teilflächenlast Nr. " + std::to_string(n) + ": für den Erddruck als Flächenlast über die ganze "
                      "Höhe angesetzt (auf der sicheren Seite), ihr Gewicht, wo sie auf dem Sporn steht, ihre "
                      "Horizontalkraft in der Tiefe y.");
    }
  }
  // The wall thickness per layer: the stem runs straight from dwo to dwu.
  if (cantilever) {
    double top = 0;
    int k = 0;
    for (int l = VAVIR_FindFirstChild(Child(input, "bowa"), "bowagruppe"); l; l = VAVIR_FindNextChild(l, "bowagruppe")) {
      ++k;
      top += D(l, "sd");
      const double wdu = D(l, "wdu");
      const double linear = (in.wallTop + (in.wallBottom - in.wallTop) * std::min(1.0, top / in.wallHeight)) * 100;
      if (wdu > 0 && in.wallHeight > 0 && std::fabs(wdu - linear) > 0.05) {
        notes.push_back(prefix + "Wanddicke unten in Schicht " + std::to_string(k) + " (" + Decimal("%.1f", wdu) +
                        " cm) abweichend vom geraden Verlauf von dwo nach dwu (" + Decimal("%.1f", linear) +
                        " cm); die Wand ist gerade gerechnet.");
      }
      if (D(l, "deltax") != 0) {
        notes.push_back(prefix + "Δx = " + Decimal("%.1f", D(l, "deltax")) + " cm in Schicht " + std::to_string(k) +
                        "; die Wand ist gerade von dwo nach dwu gerechnet.");
      }
    }
  }
}

void SetUtilisation(int parent, const char* name, double value) {
  if (value > 0) VAVIR_SetDouble(VAVIR_AddChildElement(parent, name), "ausnutzung", value);
}

// The crack-width results of a section: "last" with the values of the face
// in tension under the permanent actions, "zwang" with those of the face
// that needs the more restraint reinforcement (attribute names by face).
// An uncracked section has no steel stress and no limit diameter: it gets
// no "last", whose rows the results would show as zeros (the protocol says
// that it stays uncracked).
void WriteCracks(int section, const kesucalc::SectionResult& s) {
  const kesucalc::CrackLoadResult& l = s.crackLoad;
  if (l.valid && !l.uncracked) {
    const int e = VAVIR_AddChildElement(section, "last");
    const std::string f = std::to_string(l.face);
    VAVIR_SetDouble(e, ("m" + f + "rl").c_str(), l.moment);
    VAVIR_SetDouble(e, ("sigma" + f + "s").c_str(), l.sigma);
    VAVIR_SetDouble(e, ("ds" + f + "_stern").c_str(), l.dsLimit);
    VAVIR_SetDouble(e, ("ds" + f + "_max").c_str(), l.dsModified);
  }
  const kesucalc::CrackRestraintResult& r = s.crackRestraint;
  if (r.valid) {
    const int e = VAVIR_AddChildElement(section, "zwang");
    const std::string f = std::to_string(r.governing);
    const kesucalc::CrackRestraintResult::Face& face = r.faces[r.governing - 1];
    VAVIR_SetString(e, "typ", r.type.c_str());
    VAVIR_SetDouble(e, ("m" + f + "rz").c_str(), r.moment);
    VAVIR_SetDouble(e, ("sigma" + f + "sz").c_str(), face.sigma);
    VAVIR_SetDouble(e, ("ds" + f + "z_stern").c_str(), face.dsLimit);
    VAVIR_SetDouble(e, ("ds" + f + "z_max").c_str(), r.dsBar);
    VAVIR_SetDouble(e, ("as" + f + "z").c_str(), r.reported);
  }
}

void WriteResult(int result, const WallResult& r) {
  const int geometry = VAVIR_AddChildElement(result, "geometrie");
  VAVIR_SetDouble(geometry, "breite_tal", r.widthValley);
  VAVIR_SetDouble(geometry, "breite_mitte", r.widthMiddle);
  VAVIR_SetDouble(geometry, "breite_berg", r.widthHill);
  VAVIR_SetDouble(geometry, "breite_gesamt", r.widthTotal);

  const int soil = VAVIR_AddChildElement(result, "bodenmechanik");
  VAVIR_SetDouble(soil, "erddruck", r.activeForce);
  VAVIR_SetDouble(soil, "hebelarm", r.activeLever);
  VAVIR_SetDouble(soil, "normalkraft", r.verticalForce);
  VAVIR_SetDouble(soil, "ausmitte", r.eccentricity);
  SetUtilisation(soil, "gleiten", r.sliding);
  if (r.eccentricityB6 > 0 || r.eccentricityB3 > 0) {
    const int tilting = VAVIR_AddChildElement(soil, "kippen");
    SetUtilisation(tilting, "e6", r.eccentricityB6);
    SetUtilisation(tilting, "e3", r.eccentricityB3);
  }
  if (r.bearing > 0) {
    const int bearing = VAVIR_AddChildElement(soil, "sohldruck");
    VAVIR_SetDouble(bearing, "ausnutzung", r.bearing);
    VAVIR_SetDouble(bearing, "sigma_max", r.maxPressure);
    VAVIR_SetDouble(bearing, "sigma_zul", r.allowedPressure);
    // The tables' conditions are not checked: a guide, not a proof.
    VAVIR_SetInt(bearing, "nur_als_anhalt", 1);
  }
  SetUtilisation(soil, "grundbruch", r.groundFailure);
  // A check of the base that could not be made: its element says so and
  // why, without a utilisation that would look like a proof.
  auto notMade = [soil](const char* name, const std::string& reason) {
    int e = VAVIR_FindFirstChild(soil, name);
    if (!e) e = VAVIR_AddChildElement(soil, name);
    VAVIR_SetInt(e, "nachgewiesen", 0);
    VAVIR_SetString(e, "grund", reason.c_str());
  };
  if (r.bearingNotMade) {
    notMade("sohldruck", r.bearingReason);
    VAVIR_SetInt(VAVIR_FindFirstChild(soil, "sohldruck"), "nur_als_anhalt", 1);
  }
  if (r.groundFailureNotMade) notMade("grundbruch", r.groundFailureReason);
  // The simplification on the safe side a failing check rests on.
  for (const auto& [name, text] : {std::pair{"gleiten", &r.slidingSimplification},
                                   std::pair{"grundbruch", &r.groundFailureSimplification}}) {
    if (const int e = VAVIR_FindFirstChild(soil, name); e && !text->empty()) VAVIR_SetString(e, "vereinfachung", text->c_str());
  }
  if (!r.joints.empty()) {
    const int sliding = VAVIR_AddChildElement(soil, "gleiten_gabionen");
    const int tilting = VAVIR_AddChildElement(soil, "kippen_gabionen");
    for (size_t n = 0; n < r.joints.size(); ++n) {
      const kesucalc::JointResult& j = r.joints[n];
      const std::string name = "gabione" + std::to_string(n + 1);
      const int s = VAVIR_AddChildElement(sliding, name.c_str());
      VAVIR_SetInt(s, "einkomb", j.combination);
      VAVIR_SetDouble(s, "einwirkung", j.action);
      VAVIR_SetDouble(s, "widerstand", j.resistance);
      VAVIR_SetDouble(s, "ausnutzung", j.slidingUtilisation);
      const int t = VAVIR_AddChildElement(tilting, name.c_str());
      VAVIR_SetInt(t, "einkomb_g", 1);
      VAVIR_SetDouble(t, "ngk", j.ng);
      VAVIR_SetDouble(t, "mgk", j.mg);
      VAVIR_SetDouble(t, "egk", j.eg);
      VAVIR_SetDouble(t, "ausnutzung_g", j.utilisationG);
      VAVIR_SetInt(t, "einkomb_q", j.combination);
      VAVIR_SetDouble(t, "nqk", j.nq);
      VAVIR_SetDouble(t, "mqk", j.mq);
      VAVIR_SetDouble(t, "eqk", j.eq);
      VAVIR_SetDouble(t, "ausnutzung_q", j.utilisationQ);
    }
  }

  if (!r.sections.empty()) {
    const int reinforcement = VAVIR_AddChildElement(result, "bewehrung");
    for (const kesucalc::SectionResult& s : r.sections) {
      const size_t slash = s.place.find('/');
      const std::string group = s.place.substr(0, slash);
      int parent = VAVIR_FindFirstChild(reinforcement, group.c_str());
      if (!parent) parent = VAVIR_AddChildElement(reinforcement, group.c_str());
      const int section = VAVIR_AddChildElement(parent, s.place.substr(slash + 1).c_str());
      VAVIR_SetDouble(section, "med", s.moment);
      VAVIR_SetDouble(section, "as1", s.as1);
      VAVIR_SetDouble(section, "as2", s.as2);
      VAVIR_SetDouble(section, "asr1", s.asr1);
      VAVIR_SetDouble(section, "asr2", s.asr2);
      VAVIR_SetDouble(section, "asmin", s.asMin);
      if (s.shearResistance > 0) {
        const int shear = VAVIR_AddChildElement(section, "querkraft");
        VAVIR_SetDouble(shear, "ved", s.shear);
        VAVIR_SetDouble(shear, "vrdc", s.shearResistance);
        VAVIR_SetDouble(shear, "ausnutzung", s.shearUtilisation);
      }
      WriteCracks(section, s);
    }
  }

  // The checks of every combination and the protocol of the calculation,
  // for the output; "type" -1 keeps them out of the generic result list.
  if (!r.combinations.empty()) {
    const int list = VAVIR_AddChildElement(result, "kombinationen");
    VAVIR_SetInt(list, "type", -1);
    for (size_t n = 0; n < r.combinations.size(); ++n) {
      const kesucalc::CombinationResult& c = r.combinations[n];
      const int e = VAVIR_AddChildElement(list, "kombination");
      // The combination each check of the base names as governing, so that
      // the output sets each figure beside its own combination.
      const int index = static_cast<int>(n);
      if (index == r.governingSliding) VAVIR_SetInt(e, "massgebend_gleiten", 1);
      if (index == r.governingBearing) VAVIR_SetInt(e, "massgebend_sohldruck", 1);
      if (index == r.governingGroundFailure) VAVIR_SetInt(e, "massgebend_grundbruch", 1);
      VAVIR_SetString(e, "art", c.kind.c_str());
      VAVIR_SetString(e, "regel", c.rule.c_str());
      if (c.arrangement != 0) VAVIR_SetString(e, "anordnung", "Auflast nur hinter dem Sporn");
      VAVIR_SetDouble(e, "td", c.td);
      VAVIR_SetDouble(e, "rd", c.rd);
      VAVIR_SetDouble(e, "gleiten", c.sliding);
      VAVIR_SetDouble(e, "nd", c.nd);
      VAVIR_SetDouble(e, "sigma_ed", c.sigmaEd);
      VAVIR_SetDouble(e, "sigma_rd", c.sigmaRd);
      VAVIR_SetDouble(e, "sohldruck", c.bearing);
      VAVIR_SetDouble(e, "grundbruch", c.groundFailure);
      // A combination that leaves ground failure not proven, so that the
      // output can name it among the governing ones.
      if (!c.din4017.applicable) VAVIR_SetInt(e, "grundbruch_nachgewiesen", 0);
    }
  }
  if (!r.protocol.empty() || !r.unproven.empty()) {
    const int protocol = VAVIR_AddChildElement(result, "protokoll");
    VAVIR_SetInt(protocol, "type", -1);
    std::vector<kesucalc::ProtocolSection> sections = r.protocol;
    // The checks not made for an input without a model, among the checks.
    for (const kesucalc::Unproven& u : r.unproven) {
      sections.push_back({"bodenmechanik", u.check, {{"Nicht nachgewiesen: " + u.reason + ".", "", 0, "", 0, false}}});
    }
    for (const kesucalc::ProtocolSection& section : sections) {
      const int e = VAVIR_AddChildElement(protocol, "abschnitt");
      VAVIR_SetString(e, "kapitel", section.chapter.c_str());
      VAVIR_SetString(e, "titel", section.title.c_str());
      for (const kesucalc::ProtocolRow& row : section.rows) {
        const int z = VAVIR_AddChildElement(e, "zeile");
        VAVIR_SetString(z, "text", row.text.c_str());
        if (!row.formula.empty()) VAVIR_SetString(z, "formel", row.formula.c_str());
        if (row.hasValue) {
          VAVIR_SetDouble(z, "wert", row.value);
          VAVIR_SetString(z, "einheit", row.unit.c_str());
          VAVIR_SetInt(z, "stellen", row.digits);
        }
      }
    }
  }

  // A gravity wall's joints: the sliding utilisation by the depth below the
  // crown, as a generic result series.
  if (!r.wallJoints.empty()) {
    std::vector<float> points;
    for (const kesucalc::JointResult& j : r.wallJoints) {
      points.push_back(static_cast<float>(j.height));
      points.push_back(static_cast<float>(j.slidingUtilisation));
    }
    const int series = VAVIR_AddChildElement(result, "gleiten_wand");
    VAVIR_SetInt(series, "type", 0);
    VAVIR_SetString(series, "title", "Ausnutzung Gleiten in Wandschnitten");
    VAVIR_SetString(series, "unit", "-");
    VAVIR_SetInt(series, "nDigits", 2);
    VAVIR_SetInt(series, "dataLength", static_cast<int>(points.size() / 2));
    VAVIR_SetBinData(series, "data", static_cast<int>(points.size() * sizeof(float)), points.data(), 1);
  }

  // The earth pressure along its plane as a generic result series.
  if (!r.pressure.empty()) {
    const int series = VAVIR_AddChildElement(result, "erddruck");
    VAVIR_SetInt(series, "type", 0);
    VAVIR_SetString(series, "title", "Erddruck bergseitig (horizontal)");
    VAVIR_SetString(series, "unit", "kN/m²");
    VAVIR_SetInt(series, "nDigits", 2);
    VAVIR_SetInt(series, "dataLength", static_cast<int>(r.pressure.size() / 2));
    VAVIR_SetBinData(series, "data", static_cast<int>(r.pressure.size() * sizeof(float)), r.pressure.data(), 1);
  }
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += "\n";
    text += line;
  }
  return text;
}

}  // namespace

extern "C" void KesuCalculate(int document, int flag) {
  const int root = VAVIR_GetRootElement(document);
  if (!root) return;
  VAVIR_DeleteAllElements(root, "result");
  const int result = VAVIR_AddChildElement(root, "result");
  VAVIR_SetInt(result, "nNode", 0);
  VAVIR_SetInt(result, "nElem", 0);

  std::vector<std::string> lines{std::string(kNotTheDesignCalculation) + " Berechnung abgebrochen: keine Nachweise."};
  bool aborted = true;
  try {
    const int input = VAVIR_FindFirstChild(root, "input");
    if (!input) {
      lines.push_back("Die Position enthält keine Eingabe.");
      lines.push_back("Berechnung abgebrochen.");
    } else {
      std::vector<std::string> notes;
      std::vector<kesucalc::Unproven> missingMaterials;
      const WallInput in = ReadInput(root, input, notes, missingMaterials);
      UnconsideredInputs(root, input, in, notes);
      WallResult r = kesucalc::CalculateWall(in);
      if (!r.aborted) {
        for (const kesucalc::Unproven& u : missingMaterials) {
          r.unproven.push_back(u);
          r.messages.push_back("Nicht nachgewiesen: " + u.reason + ".");
        }
      }
      if (!r.aborted) lines.front() = Statement(in, r);
      lines.insert(lines.end(), notes.begin(), notes.end());
      lines.insert(lines.end(), r.messages.begin(), r.messages.end());
      aborted = r.aborted;
      if (aborted) {
        lines.push_back("Berechnung abgebrochen.");
      } else {
        WriteResult(result, r);
      }
    }
  } catch (const std::exception& e) {
    lines.push_back(std::string("Berechnung abgebrochen: ") + e.what());
  }
  VAVIR_SetInt(result, "abbruch", aborted ? 1 : 0);
  VAVIR_SetString(result, "message", Join(lines).c_str());

  // Without an output library of its own the entry asks the calculation for
  // the output too.
  if (flag == 1) KesuWriteRtf(document, 1);
}

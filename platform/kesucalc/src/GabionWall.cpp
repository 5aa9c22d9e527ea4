// The gabion wall: the courses stacked and tilted as the wall stands, the
// checks of every joint, the base's being the wall's rigid-body check.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "WallParts.h"

namespace kesucalc {
namespace detail {

void GabionWall(const WallInput& input, WallResult& result) {
  if (input.courses.empty()) return void(Fail(result, "Keine Gabionen definiert."));
  for (const GabionCourse& c : input.courses) {
    if (!(c.width > 0) || !(c.height > 0) || !(c.gamma > 0)) {
      return void(Fail(result, "Breite, Höhe oder Wichte einer Gabione nicht definiert."));
    }
  }
  if (!CheckSoil(input, result)) return;

  // Stacked from the last course of the input (at the bottom) to the first.
  const std::vector<GabionCourse> stack(input.courses.rbegin(), input.courses.rend());
  const size_t count = stack.size();
  double total = 0;
  for (const GabionCourse& c : stack) total += c.height;
  const double baseWidth = stack.front().width;
  result.widthMiddle = baseWidth;
  result.widthTotal = baseWidth;

  // The courses as the wall stands: each tilted back by the gabion
  // inclination (its joints rise toward the valley), stacked along the
  // wall's reference line through the back of the base (its inclination
  // toward the hill): with a gabion inclination above the wall's the back top
  // corner of a course lies on the line, else its back bottom corner; the
  // next course starts where the line meets the top of the one below.
  // x toward the hill, y upward, from the back bottom corner of the base.
  const double tg = Rad(input.gabionInclination), tw = std::tan(Rad(input.wallInclination));
  const double ux = -std::cos(tg), uy = std::sin(tg);  // along a joint toward the valley
  const double vx = std::sin(tg), vy = std::cos(tg);   // up a back face
  struct Placed {
    double bx, by;  // back bottom corner
  };
  std::vector<Placed> placed(count);
  {
    double ax = 0, ay = 0;
    for (size_t k = 0; k < count; ++k) {
      const double h = stack[k].height;
      double bx = ax, by = ay;
      if (input.gabionInclination > input.wallInclination) {
        const double t = (ax + h * vx - tw * (ay + h * vy)) / (-ux + tw * uy);
        bx = ax + t * ux;
        by = ay + t * uy;
      }
      placed[k] = {bx, by};
      const double topX = bx + h * vx, topY = by + h * vy;
      const double t = (topX - tw * topY) / (-ux + tw * uy);
      ax = topX + t * ux;
      ay = topY + t * uy;
    }
  }
  const double crownY = placed.back().by + stack.back().height * vy;  // the back top corner of the top course
  const double crownX = placed.back().bx + stack.back().height * vx;

  // Joint k lies under course k (from the bottom); joint 1 is the base.
  std::vector<JointResult> joints(count);
  // The characteristic forces of the joints above the base (the wall's own
  // design): along the joint, permanent and all actions.
  std::vector<double> alongG(count), alongQ(count);
  // What pushes on each joint, so that its Td and Nk can be followed: the
  // earth pressure of the soil (and berm) and of each surcharge, the water
  // on its back and under it.
  struct Pushes {
    double weight = 0, earth = 0, berm = 0, water = 0, uplift = 0, waterAbove = 0;
    double weightLever = 0;  // of the weight above, about the joint's valley edge
    std::vector<ProtocolRow> surcharges;  // the shares of the surcharges, derived
    AlongJoint along;        // the permanent shares along the joint
    std::vector<std::pair<int, double>> loadsAlong;  // action, share along the joint
  };
  std::vector<Pushes> pushes(count);
  for (size_t k = count; k-- > 0;) {
    const double above = crownY - placed[k].by;
    // The valley edge of the joint: forces and levers count from it.
    const double edgeX = placed[k].bx + stack[k].width * ux, edgeY = placed[k].by + stack[k].width * uy;
    Body body;
    body.width = stack[k].width;
    body.depth = above;
    body.planeHeight = above;
    body.inclination = tg;
    body.backX = placed[k].bx - edgeX;
    body.backDrop = edgeY - placed[k].by;
    body.heelStart = crownX - edgeX;  // line loads count from the back at the crown
    // A line load stands on the top course, which the courses below carry.
    body.loadFrom = crownX - stack.back().width * std::cos(tg) - edgeX;
    body.loadTo = crownX - edgeX;
    for (size_t i = k; i < count; ++i) {
      const double w = stack[i].width, h = stack[i].height;
      const double cx = placed[i].bx + w / 2.0 * ux + h / 2.0 * vx;
      body.weights.push_back({stack[i].gamma * w * h, cx - edgeX, "Gabionenlage " + std::to_string(i + 1) + " (von unten)"});
    }
    body.base = k == 0;
    body.passive = k == 0;
    WallResult joint;
    // The embedment at the base's valley edge, which an inclined base lifts.
    if (k == 0) body.embedment = Embedment(input, above - body.backDrop, joint.messages, &body.embedmentNote);
    const Soil soil(input.layers, input.terrainSlope, -1);
    const double soilFriction = std::tan(Rad(SoilUnderBase(input, soil, total).phi));
    body.friction = k == 0 ? BaseFriction(input, soilFriction, &body.frictionNote) : input.gabionFriction;
    if (k == 0 && !body.frictionNote.empty()) joint.messages.push_back(body.frictionNote);
    // The base proves the wall's stability; the joints above it belong to
    // the design of the gabion wall itself.
    body.pressure = k == 0 ? input.stability : input.wallDesign;
    const Actions a = Characteristic(input, body, k == 0 ? &result.pressure : nullptr);
    joints[k] = JointChecks(input, body, a, joint);
    alongG[k] = CharacteristicSum(input, a, false).h;
    double moment = 0;
    for (const Force& f : body.weights) {
      pushes[k].weight += f.n;
      moment += f.n * f.x;
    }
    if (pushes[k].weight > 0) pushes[k].weightLever = moment / pushes[k].weight;
    pushes[k].along = PermanentAlongJoint(body, a);
    for (const LoadEffect& l : a.loads) {
      const double share = l.before.h * std::cos(tg) - l.before.v * std::sin(tg);
      if (share != 0) pushes[k].loadsAlong.emplace_back(l.action, share);
    }
    pushes[k].earth = a.soilThrust.h;
    pushes[k].berm = a.bermThrust.h;
    pushes[k].water = a.waterForce;
    pushes[k].uplift = a.uplift;
    pushes[k].waterAbove = a.waterHill;
    ProtocolSection shares;
    SurchargeRows(shares, "Fuge " + std::to_string(k + 1) + ": ", input, a, nullptr);
    pushes[k].surcharges = shares.rows;
    alongQ[k] = CharacteristicSum(input, a, true).h;
    if (k == 0) {
      const std::vector<float> pressure = result.pressure;
      result = joint;
      result.pressure = pressure;
      result.widthMiddle = baseWidth;
      result.widthTotal = baseWidth;
      TotalThrust(a, result);
    }
  }
  result.joints = joints;

  // The courses as they stand, so that the heights, the embedment and the
  // levers can be followed from the inputs: from the back bottom corner of
  // the base (where the earth-pressure plane begins), x toward the valley,
  // y upward.
  {
    ProtocolSection g{"system", "Geometrie der Gabionenlagen", {}};
    const double x0 = placed.front().bx, y0 = placed.front().by;
    Note(g, "Koordinaten von der hinteren unteren Ecke der Sohle: x waagerecht zur Talseite, y lotrecht nach oben; "
            "jede Lage um αg zurückgeneigt (ihre Fugen steigen zur Talseite), die Lagen längs der Bezugslinie "
            "(Neigung αw) gestapelt.");
    for (size_t i = 0; i < count; ++i) {
      const std::string name = "Lage " + std::to_string(i + 1) + " (von unten)";
      const double w = stack[i].width, h = stack[i].height;
      const double xh = x0 - placed[i].bx, yh = placed[i].by - y0;
      Row(g, name + ": hintere untere Ecke", "xh", xh, "m", 3);
      Row(g, name + ": hintere untere Ecke", "yh", yh, "m", 3);
      Row(g, name + ": vordere untere Ecke", "xv = xh + b cos αg", xh + w * std::cos(tg), "m", 3);
      Row(g, name + ": vordere untere Ecke", "yv = yh + b sin αg", yh + w * std::sin(tg), "m", 3);
      Row(g, name + ": Schwerpunkt", "xs = xh + b/2 cos αg − h/2 sin αg", xh + w / 2 * std::cos(tg) - h / 2 * std::sin(tg),
          "m", 3);
    }
    const double height = crownY - y0, front = stack.front().width * std::sin(tg);
    Row(g, "Hintere obere Ecke der obersten Lage", "yk = yh,oben + h cos αg", height, "m", 3);
    Row(g, "Höhe der Erddruckebene an der Sohle", "H = yk", height, "m", 3);
    // The inclined base has two depths: H at its back corner (the water
    // levels and the earth-pressure plane), Dv at its valley edge (the
    // embedment).
    Row(g, "Tiefe der Vorderkante der Sohle unter der Krone", "Dv = H − yv,1", height - front, "m", 3);
    if (input.valley.gamma > 0) {
      Row(g, "Tiefe der Vorderkante unter dem Gelände talseitig", "Dv − ttal",
          std::max(0.0, height - front - input.valleyDepth), "m", 3);
    }
    Note(g, "Hebelarme der Gewichte um die Vorderkante einer Fuge: xv der Lage unter der Fuge − xs.");
    // Ahead of the water levels, which count from H.
    auto levels = std::find_if(result.protocol.begin(), result.protocol.end(),
                               [](const ProtocolSection& p) { return p.chapter == "system"; });
    result.protocol.insert(levels, g);
  }

  ProtocolSection s{"bodenmechanik", "Gabionenfugen (Fuge 1 = Sohle)", {}};
  if (input.gabionInclination > 0) {
    Note(s, "Td längs der geneigten Fugen: ungünstige Anteile (Erddruck, Wasser, Auflasten) mit γG bzw. γQ, der "
            "günstige Anteil der Gewichte mit γG,inf = 1,00.");
  }
  // Joint 1 is the base: its checks are those above, not repeated here.
  Note(s, "Fuge 1 ist die Sohle (Breite " + Metres(joints.front().width) + "): ihre Nachweise stehen oben unter Gleiten, "
          "Kippen und Grundbruch.");
  for (size_t n = 1; n < joints.size(); ++n) {
    const JointResult& j = joints[n];
    const Pushes& p = pushes[n];
    const std::string name = "Fuge " + std::to_string(n + 1);
    Note(s, name + ": Breite " + Metres(j.width) + ", Höhe darüber " + Metres(j.height) + ", maßgebend " + j.rule);
    // To the millimetre: a level a fraction of a millimetre above the joint
    // would read as none at all.
    if (p.waterAbove >= 0.0005) {
      std::string level = Format("%.3f", p.waterAbove);
      std::replace(level.begin(), level.end(), '.', ',');
      Note(s, name + " liegt unter dem Grundwasser: Wasserstand " + level +
                  " m über ihrer hinteren Kante; Wasserdruck und Sohlwasserdruck wirken auf die Gabionen darüber.");
    } else if (p.waterAbove > 0) {
      Note(s, name + " liegt am Wasserspiegel (weniger als 1 mm darunter); Wasserdruck und Sohlwasserdruck sind "
                  "angesetzt, aber verschwindend klein.");
    }
    Row(s, name + ": Höhe der Erddruckebene", "H = yk − yh", crownY - placed[n].by, "m", 3);
    Row(s, name + ": Gewicht der Gabionen darüber", "G", p.weight, "kN/m");
    Row(s, name + ": Hebelarm des Gewichts um die Vorderkante", "xG = Σ G xi / G", p.weightLever, "m", 3);
    Row(s, name + ": Erddruck aus Boden, horizontal", "Eah", p.earth, "kN/m", 3);
    if (p.berm != 0) Row(s, name + ": Erddruck aus Berme", "ΔEah,B", p.berm, "kN/m", 3);
    s.rows.insert(s.rows.end(), p.surcharges.begin(), p.surcharges.end());
    // Under water the two sides' pressures are shown even where they cancel.
    if (p.water != 0 || p.waterAbove > 0) {
      Row(s, name + ": Wasserdruck (Differenz)", "W = γw (hw,b² − hw,t²) / 2", p.water, "kN/m");
    }
    if (p.uplift > 0) Row(s, name + ": Sohlwasserdruck (Auftrieb)", "U", p.uplift, "kN/m");
    if (input.gabionInclination > 0) {
      Row(s, name + ": Erddruck längs der Fuge", "Tk,E = Eah cos α − Eav sin α", p.along.earth, "kN/m");
      if (p.along.water != 0) Row(s, name + ": Wasser längs der Fuge", "Tk,W = W cos α + U sin α", p.along.water, "kN/m");
      Row(s, name + ": Gewichte längs der Fuge (günstig)", "Tk,G = −G sin α", p.along.weights, "kN/m");
      for (const auto& [action, share] : p.loadsAlong) {
        Row(s, name + ": Auflast längs der Fuge (" + ActionName(input, action) + ")", "Tk,Q = Hk,Q cos α − Vk,Q sin α",
            share, "kN/m");
      }
    }
    Row(s, name + ": Einwirkung",
        input.gabionInclination > 0 ? "Td = Σ γ,ungünstig Tk − Σ γ,günstig |Tk|" : "Td = γG·Hk,G + Σ γQ·Hk,Q", j.action,
        "kN/m");
    Row(s, name + (p.uplift > 0 ? ": Normalkraft (ständig, nach Abzug des Auftriebs)" : ": Normalkraft (ständig)"), "Nk",
        j.normal, "kN/m");
    Row(s, name + ": Reibungsbeiwert der Fuge", "tan δF", j.friction, "", 3);
    Row(s, name + ": Widerstand", "Rd = Nk tan δF / γR,h", j.resistance, "kN/m");
    UtilisationRow(s, name + ": Ausnutzungsgrad Gleiten", "μ = Td / Rd", j.slidingUtilisation);
    Row(s, name + ": Ausmitte ständig", "eg", j.eg, "m", 3);
    UtilisationRow(s, name + ": Ausnutzungsgrad Kippen b/6", "|eg| / (b/6)", j.utilisationG);
    Row(s, name + ": Ausmitte alle Einwirkungen", "eq", j.eq, "m", 3);
    UtilisationRow(s, name + ": Ausnutzungsgrad Kippen b/3", "|e| / (b/3)", j.utilisationQ);
  }
  result.protocol.push_back(s);
  ProfileProtocol(result, "erddruck_boden", "Erddruck auf die Rückseite der Gabionen (Boden)");

  // The joints above the base take the earth pressure of the wall design:
  // their characteristic forces and that pressure along the back.
  ProtocolSection forces{"schnittgroessen_wand", "Charakteristische Schnittgrößen in den Fugen über der Sohle", {}};
  for (size_t n = 1; n < joints.size(); ++n) {
    const std::string name = "Fuge " + std::to_string(n + 1);
    Row(forces, name + ": Normalkraft, ständig", "Ng,k", joints[n].ng, "kN/m");
    Row(forces, name + ": Kraft längs der Fuge, ständig", "Tg,k", alongG[n], "kN/m");
    Row(forces, name + ": Normalkraft, alle Einwirkungen", "Nq,k", joints[n].nq, "kN/m");
    Row(forces, name + ": Kraft längs der Fuge, alle Einwirkungen", "Tq,k", alongQ[n], "kN/m");
  }
  if (forces.rows.empty()) Note(forces, "Keine Fuge über der Sohle: die Wand hat nur eine Lage.");
  const Soil design(input.layers, input.terrainSlope, input.waterHill > 0 ? input.waterHill : -1, input.wallDesign);
  const BermLoad berm = BermOf(input);
  PressureRows(forces, design, crownY,
               PressureStates(BermOnPlane(design, berm, 0), SurchargesByAction(input)));
  result.protocol.push_back(forces);
  std::vector<float> profile;
  Integrate(design, 0, crownY, &profile);
  ProtocolSection listing{"erddruck_wand", "Erddruck auf die Rückseite der Gabionen (Fugen über der Sohle)", {}};
  for (size_t i = 0; i + 1 < profile.size(); i += 2) {
    Row(listing, "z = " + Metres(profile[i]), "eah(z)", profile[i + 1], "kN/m²");
  }
  result.protocol.push_back(listing);
}

}  // namespace detail

using namespace detail;

}  // namespace kesucalc

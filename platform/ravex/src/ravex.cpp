// Section values of a profile element, for S235.
#include "Ravex.h"

#include <cmath>
#include <string>

#include "BexaReg.h"
#include "VAVIR.h"

namespace {

constexpr double kFy = 23.5;  // kN/cm², S235

int ProfileElement(int doc) {
  int e = VAVIR_GetRootElement(doc);
  for (const char* name : {"input", "profile", "ravex"}) e = e ? VAVIR_FindFirstChild(e, name) : 0;
  return e;
}

void SetAll(int result, const double (&v)[17]) {
  static const char* const kNames[17] = {"A",  "Iy", "Iz", "Wy", "Wz",   "bo",   "bu",  "h",    "to",
                                         "tu", "s",  "It", "Mply", "Mplz", "Npl", "Qply", "Qplz"};
  for (int i = 0; i < 17; ++i) VAVIR_SetDouble(result, kNames[i], v[i]);
  VAVIR_SetDouble(result, "fy", kFy);
  VAVIR_SetString(result, "stahl", "S235");
}

// The values of the profile from its database; an empty text, or what was missing.
std::string Calculated(int element, double (&out)[17]) {
  for (const char* a : {"DBPath", "profName"})
    if (!VAVIR_DoesAttributeExist(element, a)) return std::string("the attribute \"") + a + "\" is missing";
  const std::string path = VAVIR_GetString(element, "DBPath");
  const std::string key = std::string(VAVIR_GetString(element, "folder")) + "\\" + VAVIR_GetString(element, "profName");
  const int db = BEXA_DB_Open(path.c_str(), 0);
  if (db < 0) return "the profile database \"" + path + "\" cannot be read";
  const int section = BEXA_PRO_Create();
  const bool found = BEXA_DB_GetProject(db, key.c_str(), section) == 0;
  BEXA_DB_Close(db);
  double v[24];
  SqsRecord s{};
  const bool ok = found && BEXA_PRO_GetValues(section, v) == 0 && BEXA_PRO_GetResultSqs(section, &s) == 0;
  BEXA_PRO_Delete(section);
  if (!found) return "the profile \"" + key + "\" is not in \"" + path + "\"";
  if (!ok) return "the profile \"" + key + "\" has no section values";
  const double root3 = std::sqrt(3.0);
  const double values[17] = {v[0],        v[1],        v[2],         v[13],       v[14],
                             10 * s.bo,   10 * s.bu,   10 * s.h,     10 * s.to,   10 * s.tu,
                             10 * s.ts,   v[19],       v[15] * kFy / 100, v[16] * kFy / 100, v[0] * kFy,
                             v[21] * kFy / root3, v[20] * kFy / root3};
  for (int i = 0; i < 17; ++i) out[i] = values[i];
  return "";
}

}  // namespace

extern "C" int Ravex(int doc, int) {
  const int element = ProfileElement(doc);
  if (!element) return 0;
  const int root = VAVIR_GetRootElement(doc);
  double values[17] = {};
  const std::string missing = Calculated(element, values);
  VAVIR_DeleteAllElements(root, "result");
  const int result = VAVIR_AddChildElement(root, "result");
  if (missing.empty()) {
    SetAll(result, values);
    return 1;
  }
  // What the element itself says.
  auto get = [&](const char* name) { return VAVIR_GetDouble(element, name); };
  const double fromElement[17] = {get("A"),       get("Ayy"),      get("Azz"), 0, 0, 10 * get("bo"), 10 * get("bu"),
                                  10 * (get("hs") + get("to") + get("tu")), 10 * get("to"), 10 * get("tu"),
                                  10 * get("ts"), get("Ito") + get("Itg"), 0, 0, 0, 0, 0};
  SetAll(result, fromElement);
  VAVIR_SetString(result, "hinweis", missing.c_str());
  return 1;
}

// Source positions of other modules, as the load transfer reads them,
// written by our own code: the document library for the file, the export
// tree and the spacing, and the load-combination data's own writer for the
// actions (so "lastUeberlagerung" is exactly what the reader reads). And
// transfers added to a receiving position by the transfer's own writer.
//
// Only for targets that link the loads library.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "LKData.h"
#include "LUData.h"
#include "ModuleCodes.h"
#include "VAVIR.h"
#include "kesupath.h"

namespace kesutest {

struct SourceAction {
  int einw = 1;
  int group = 0;  // the library's load group: 0 permanent, 1 and 2 variable, 3 accidental
  int category = 0;
  int alternative = 0;
  const char* desc = "";
};

struct SourceValue {
  std::string desc;
  double val = 0;
  std::string unit = "kN";
};

// A "folder" of the export tree: a support at the top, below it axes
// ("x-x", "y-y", "z-z"), actions ("3: Schnee", "Lasten EW2"), "extremal".
struct SourceFolder {
  std::string desc;
  std::vector<SourceValue> values;
  std::vector<SourceFolder> folders;
};

struct SourcePosition {
  // The module code; written as "progname" (its first four characters, upper
  // case, with a trailing blank) and "modulename" (the rest).
  std::string code;
  // The source's actions; none at all: no "lastUeberlagerung" element.
  std::optional<std::vector<SourceAction>> actions = std::vector<SourceAction>{};
  int norm = 3;
  // The spacing roofs and beams of kind 1 keep in their input.
  std::optional<double> spacing;
  std::vector<SourceFolder> supports;
};

namespace sourcedetail {

inline void AddFolder(int parent, const SourceFolder& f, int depth = 0) {
  const int folder = VAVIR_AddChildElement(parent, "folder");
  VAVIR_SetString(folder, "desc", f.desc.c_str());
  for (const SourceValue& v : f.values) {
    const int value = VAVIR_AddChildElement(folder, "value");
    VAVIR_SetString(value, "desc", v.desc.c_str());
    VAVIR_SetDouble(value, "val", v.val);
    VAVIR_SetString(value, "unit", v.unit.c_str());
  }
  for (const SourceFolder& child : f.folders) AddFolder(folder, child, depth + 1);
}

inline int FindOrAdd(int parent, const char* name) {
  const int found = VAVIR_FindFirstChild(parent, name);
  return found ? found : VAVIR_AddChildElement(parent, name);
}

}  // namespace sourcedetail

// The element below the source's root that holds the load combinations of
// a module with this code, made where missing.
inline int CombinationsElement(int root, const CString& code) {
  using namespace modulecodes;
  const int input = sourcedetail::FindOrAdd(root, "input");
  if (KindOf(code) == MemberKind::Roof || IsBeamKind1Variant(code, 4, 8))
    return sourcedetail::FindOrAdd(sourcedetail::FindOrAdd(root, "exports"), "export_einw");
  if (IsVariant(code, kColumnKind1, 3, 3))
    return sourcedetail::FindOrAdd(sourcedetail::FindOrAdd(input, "Einwirkungen"), "BauZustand");
  return input;
}

// Writes the source position to `path` (a native path ending in ".csx").
inline bool WriteSourcePosition(const std::string& path, const SourcePosition& s) {
  const int doc = VAVIR_CreateDoc(KesuToWindowsPath(path.c_str()).c_str());
  if (!doc) return false;
  const int root = VAVIR_GetRootElement(doc);
  CString code(s.code.c_str());
  CString progname = code.Left(4);
  progname.MakeUpper();
  VAVIR_SetString(root, "progname", progname + " ");
  VAVIR_SetString(root, "modulename", code.Mid(4));
  const int input = VAVIR_AddChildElement(root, "input");
  const int exports = VAVIR_AddChildElement(root, "exports");
  if (s.spacing)
    VAVIR_SetDouble(VAVIR_AddChildElement(input, modulecodes::kSpacingElement), modulecodes::kSpacingAttribute,
                    *s.spacing);
  if (s.actions) {
    CLKData lk;
    lk.SetNorm(s.norm);
    for (const SourceAction& a : *s.actions) {
      CLKData::LK_EinwType action;
      action.einw = a.einw;
      action.indexGruppeHHHH = a.group;
      action.indexKategorie = a.category;
      action.alternativgruppe = a.alternative;
      action.desc = a.desc;
      action.title = a.desc;
      lk.einwTab.Add(action);
    }
    lk.WriteXml(CombinationsElement(root, code));
  }
  for (const SourceFolder& f : s.supports) sourcedetail::AddFolder(exports, f);
  const bool saved = VAVIR_SaveDoc(doc) != 0;
  VAVIR_CloseDoc(doc);
  return saved;
}

// A file that is no position at all.
inline void WriteRawFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A transfer as the receiving position stores it.
struct Transfer {
  std::string position;  // the source's name without ".csx"
  std::string support;
  int mode = 0;  // einwModus
  double factor = 1.0;
  bool active = true;
};

// Replaces the "lastUebernahme" of the position's input element by one with
// these transfers, written by the transfer's own writer.
inline void SetTransfers(int input, const std::vector<Transfer>& transfers) {
  VAVIR_DeleteAllElements(input, "lastUebernahme");
  const int element = VAVIR_AddChildElement(input, "lastUebernahme");
  for (const Transfer& t : transfers) {
    CLUDataObj lu;
    lu.position = t.position.c_str();
    lu.auflager = t.support.c_str();
    lu.einwModus = t.mode;
    lu.Faktor = t.factor;
    lu.aktiv = t.active;
    lu.WriteXml(element);
  }
}

// The support "Auflager A" of a member source: an "extremal" folder with the
// permanent and variable parts (kN), as walls and columns export it.
inline SourceFolder ExtremalSupport(double g, double maxG, const char* desc = "Auflager A") {
  return {desc, {}, {{"z-z", {}, {{"extremal", {{"Az (g)", g, "kN"}, {"Az (max-g)", maxG, "kN"}}, {}}}}}};
}

}  // namespace kesutest

#include "ModuleCodes.h"

#include "VAVIR.h"

namespace modulecodes {

namespace {

CString Part(int root, const char* name) {
  CString text = VAVIR_GetString(root, name);
  text.TrimRight(" ");
  text.MakeLower();
  return text;
}

}  // namespace

CString ModuleCodeOf(int root) { return Part(root, "progname") + Part(root, "modulename"); }

MemberKind KindOf(const CString& code) {
  const CString start = code.Left(4);
  if (start == kRoof) return MemberKind::Roof;
  if (start == kBeam) return MemberKind::Beam;
  if (start == kColumn) return MemberKind::Column;
  if (start == kWall) return MemberKind::Wall;
  return MemberKind::Other;
}

bool IsVariant(const CString& code, const char* family, int first, int last) {
  for (int v = first; v <= last; ++v) {
    CString variant;
    variant.Format("%s%d", family, v);
    if (code.Left(6) == variant) return true;
  }
  return false;
}

bool IsBeamKind1Variant(const CString& code, int first, int last) { return IsVariant(code, kBeamKind1, first, last); }

int SourceFamily(const CString& code) {
  if (KindOf(code) != MemberKind::Other) return 1;
  if (code.Left(4) == kPlate) return 2;
  if (code.Left(4) == kCraneRunway) return 3;
  return 0;
}

bool UsesOneVariableGroup(const CString& code) {
  return IsVariant(code, kBeamKind3, 2, 4) || IsVariant(code, kColumnKind1, 3, 3) ||
         IsVariant(code, kColumnKind3, 2, 2) || code.Left(4) == kPlate || IsVariant(code, kCraneRunway, 1, 2);
}

bool DeliversNoSupportReactions(const CString& code) { return code.Left(5) == kThisModule; }

}  // namespace modulecodes

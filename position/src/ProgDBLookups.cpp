#include "ProgDBLookups.h"

namespace {

const CProgDB::CEntry* FindByCodes(const CProgDB& db, const CString& program, LPCSTR module) {
  const CString variant(module);
  for (POSITION pos = db.GetStartPosition(); pos;) {
    CProgDB::CEntry* entry = nullptr;
    db.GetNextEntry(pos, entry);
    if (entry->m_shortProgName == program && entry->m_shortModuleName == variant) return entry;
  }
  return nullptr;
}

}  // namespace

double GetProgramVersion(const CProgDB& db, LPCSTR program, LPCSTR module) {
  CString code(program);
  if (code.CompareNoCase("TRAGON Zevorevivudud") != 0) code.Replace("VQ-", "");
  const CProgDB::CEntry* entry = FindByCodes(db, code, module);
  return entry ? entry->m_progVersion : -1.0;
}

CString GetProgramVersionDoc(const CProgDB& db, LPCSTR program, LPCSTR module) {
  CString code(program);
  code.Replace("VQ-", "");
  const CProgDB::CEntry* entry = FindByCodes(db, code, module);
  return entry ? entry->m_versionDoc : CString();
}

// The group an entry is listed under follows a user setting.
#include "ProgDB.h"
#include "RegSettings.h"

CString CProgDB::CEntry::GetGroupName() const {
  int useNewGroups = 0;
  theRegSettings.GetInt("", "bProgGroupNew", &useNewGroups, 0);
  return useNewGroups && !m_progGroupNew.IsEmpty() ? m_progGroupNew : m_progGroup;
}

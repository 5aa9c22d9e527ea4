// The calculation run and the output operations built on it.
#include "BaseData.h"

// No calculation routine is run yet: every run reports that nothing was
// calculated.
CBaseData::CCalcResult& CBaseData::Calculate(CCalcResult& result, BOOL, BOOL) {
  result = CCalcResult{};
  return result;
}

void CBaseData::CalculateAndExport() {}

void CBaseData::CalculateAndShowOutput(CRichTextCtrl*) {}

void CBaseData::CalculateAndOpenOutput() {}

void CBaseData::RecalculateAndOpenOutput() {}

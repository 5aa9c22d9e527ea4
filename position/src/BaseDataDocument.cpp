// Reading and writing the common part of the position document.
#include "BaseData.h"

// The common part is not read or written yet: the data keep their values
// and the document stays as it is.
void CBaseData::Load(int) {}

void CBaseData::Save(int) {}

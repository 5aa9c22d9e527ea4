#include "LKData.h"

CLKData::CLKData(CBaseData* pOwner) : owner(pOwner) {}

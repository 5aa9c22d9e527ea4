#include "LUData.h"

CLUData::CLUData() : m_pOwner(nullptr) {}

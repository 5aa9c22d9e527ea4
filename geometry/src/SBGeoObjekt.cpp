#include "SBGeoObjekt.h"

CSBGeoObjekt::~CSBGeoObjekt() = default;

int CSBGeoObjekt::Read(FILE*) { return 1; }
int CSBGeoObjekt::Read(CFile*) { return 1; }
int CSBGeoObjekt::Write(FILE*) const { return 1; }
int CSBGeoObjekt::Write(CFile*) const { return 1; }

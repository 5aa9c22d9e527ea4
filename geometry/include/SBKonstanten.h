// The shared constant objects of the geometry library, built when the module
// is loaded. The XY plane is the reference against which angles are
// normalised; its local coordinates equal the global ones.
#pragma once

#include "SBEbene.h"
#include "SBGerade.h"
#include "SBPunkt.h"

extern const CSBPunkt g_Origin;
extern const CSBGerade g_NullLine;
extern const CSBEbene g_NullPlane;
extern const CSBEbene g_PlaneXY;
extern const CSBEbene g_PlaneYZ;
extern const CSBEbene g_PlaneZX;

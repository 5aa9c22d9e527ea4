#include "SBKonstanten.h"

#include "GlobalOrder.h"

// Built in this order when the module is loaded: the null line and the null
// plane are made from the origin.
const CSBPunkt g_Origin KESU_BUILT_AT(kGeometryConstants)(0.0, 0.0, 0.0);
const CSBGerade g_NullLine KESU_BUILT_AT(kGeometryConstants)(g_Origin, g_Origin);
const CSBEbene g_NullPlane KESU_BUILT_AT(kGeometryConstants)(g_Origin, g_Origin, g_Origin);
const CSBEbene g_PlaneXY KESU_BUILT_AT(kGeometryConstants)(0, CSBPunkt(0.0, 0.0, 0.0));
const CSBEbene g_PlaneYZ KESU_BUILT_AT(kGeometryConstants)(2, CSBPunkt(0.0, 0.0, 0.0));
const CSBEbene g_PlaneZX KESU_BUILT_AT(kGeometryConstants)(1, CSBPunkt(0.0, 0.0, 0.0));

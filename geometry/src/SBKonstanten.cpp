#include "SBKonstanten.h"

// Built in this order when the module is loaded: the null line and the null
// plane are made from the origin.
const CSBPunkt g_Origin(0.0, 0.0, 0.0);
const CSBGerade g_NullLine(g_Origin, g_Origin);
const CSBEbene g_NullPlane(g_Origin, g_Origin, g_Origin);
const CSBEbene g_PlaneXY(0, CSBPunkt(0.0, 0.0, 0.0));
const CSBEbene g_PlaneYZ(2, CSBPunkt(0.0, 0.0, 0.0));
const CSBEbene g_PlaneZX(1, CSBPunkt(0.0, 0.0, 0.0));

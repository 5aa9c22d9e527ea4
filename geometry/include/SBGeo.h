// The whole geometry library.
#pragma once

#include "SBDPunkt.h"
#include "SBEbene.h"
#include "SBFlaeche.h"
#include "SBFunktionen.h"
#include "SBGeoObjekt.h"
#include "SBGerade.h"
#include "SBKonstanten.h"
#include "SBKreisbogen.h"
#include "SBMatrix.h"
#include "SBPolygon.h"
#include "SBPunkt.h"
#include "SBVektor.h"
#include "SBVieleck.h"

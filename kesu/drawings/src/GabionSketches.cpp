// The gabion wall's sketches and the result sketches.
#include "KesuData.h"

void CKesuData::DrawGabion2DSketch(int) {}
void CKesuData::DrawGabion3DSketch(int) {}
void CKesuData::DrawResultSketch(int) {}

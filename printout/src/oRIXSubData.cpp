#include "oRIXSubData.h"

CoRIXSubData::CoRIXSubData() : iPage(1), isEmpty(1), owner(nullptr) {}

CoRIXSubData::~CoRIXSubData() = default;

void CoRIXSubData::Clear() {
  iPage = 1;
  isEmpty = 1;
}

void CoRIXSubData::Recalculate(BOOL bVariablesOnly) {
  (void)bVariablesOnly;
  // The document holds no text block, so there is nothing to put into the
  // position's parser and no formula to evaluate.
}

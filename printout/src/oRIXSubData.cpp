#include "oRIXSubData.h"

#include "VAVIR.h"

CoRIXSubData::CoRIXSubData() : iPage(1), isEmpty(1), bRepaste(FALSE), editorPage(nullptr), owner(nullptr) {}

CoRIXSubData::~CoRIXSubData() = default;

void CoRIXSubData::Clear() {
  text.Clear();
  iPage = 1;
  isEmpty = 1;
}

void CoRIXSubData::Recalculate(BOOL bVariablesOnly) {
  (void)bVariablesOnly;
  // The document's formulas and imported values are not evaluated yet, so
  // there is nothing to put into the position's parser.
}

void CoRIXSubData::ReadData(int element) {
  if (element == 0) return;
  iPage = VAVIR_GetIntWithDefault(element, "iPage", 1, 0);
  const int length = VAVIR_GetBinDataLength(element, "rtfData");
  if (VAVIR_DoesAttributeExist(element, "rtfData")) {
    // One block of the stored length; a missing or empty text still gives a
    // block that reads as the empty string.
    text.Clear();
    char* block = text.AppendNew(length);
    if (length > 0) VAVIR_GetBinData(element, "rtfData", block, length);
  }
  if (VAVIR_DoesAttributeExist(element, "isEmpty")) isEmpty = VAVIR_GetInt(element, "isEmpty");
}

void CoRIXSubData::WriteData(int element, int exportsElement) {
  (void)exportsElement;
  if (element == 0) return;
  VAVIR_SetInt(element, "iPage", iPage);
  if (text.GetCount() > 0) {
    VAVIR_SetBinData(element, "rtfData", text.GetBlockSize(0), text.GetBlock(0), 1);
  }
  VAVIR_SetInt(element, "isEmpty", isEmpty);
}

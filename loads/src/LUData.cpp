#include "LUData.h"

#include "VAVIR.h"

CLUData::CLUData() : m_pOwner(nullptr) {}

void CLUData::ReadXml(int input) {
  (void)input;
  // Transfer definitions cannot be held yet: a position keeps no transfers.
}

void CLUData::WriteXml(int input) {
  if (input == 0) return;
  VAVIR_DeleteAllElements(input, "lastUebernahme");
  VAVIR_AddChildElement(input, "lastUebernahme");
}

void CLUData::RecalcAll() {
  // Without transfers there is nothing to take over.
}

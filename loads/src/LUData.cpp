#include "LUData.h"

#include "VAVIR.h"

CLUData::CLUData() : m_pOwner(nullptr), m_hKeptDoc(0) {}

CLUData::~CLUData() {
  if (m_hKeptDoc != 0) VAVIR_CloseDoc(m_hKeptDoc);
}

void CLUData::ReadXml(int input) {
  if (input == 0) return;
  // Every read starts from an empty list.
  if (m_hKeptDoc != 0) VAVIR_CloseDoc(m_hKeptDoc);
  m_hKeptDoc = 0;
  const int element = VAVIR_FindFirstChild(input, "lastUebernahme");
  if (element == 0) return;
  // The transfers cannot be held as records yet: the element is kept whole,
  // so that saving the position writes back what it held.
  m_hKeptDoc = VAVIR_CreateDoc("");
  VAVIR_CloneElementTree(element, VAVIR_GetRootElement(m_hKeptDoc));
}

void CLUData::WriteXml(int input) {
  if (input == 0) return;
  VAVIR_DeleteAllElements(input, "lastUebernahme");
  const int kept =
      m_hKeptDoc != 0 ? VAVIR_FindFirstChild(VAVIR_GetRootElement(m_hKeptDoc), "lastUebernahme") : 0;
  if (kept != 0) {
    VAVIR_CloneElementTree(kept, input);
  } else {
    VAVIR_AddChildElement(input, "lastUebernahme");
  }
}

void CLUData::RecalcAll() {
  // Kept transfers are not recalculated: their loads stay as they were read.
}

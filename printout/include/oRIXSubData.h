// The editor document of a position: its free printout text.
#pragma once

#include "wintypes.h"

class CBaseData;

class CoRIXSubData {
 public:
  CoRIXSubData();
  virtual ~CoRIXSubData();
  CoRIXSubData(const CoRIXSubData&) = delete;
  CoRIXSubData& operator=(const CoRIXSubData&) = delete;

  // Empties the document: no text, first page 1.
  void Clear();
  // Brings the document's values up to date: with a text, the imported
  // values go into the position's parser and, unless only the variables are
  // asked for, the document's formulas are evaluated.
  void Recalculate(BOOL bVariablesOnly);

  // First page number of the printout.
  int iPage;
  // The document holds no text ("isEmpty").
  int isEmpty;
  // The position data that embeds the document; not owned.
  CBaseData* owner;
};

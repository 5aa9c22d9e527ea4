// The editor document of a position: its free printout text.
#pragma once

#include "RtfBlockBuffer.h"
#include "wintypes.h"

class CBaseData;
class CoRIXSubDlg;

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

  // Reads the document from its element ("oRIX" below the position's
  // input): the first page, the text and whether it is empty. Missing parts
  // leave the members as they are (the first page reads as 1).
  void ReadData(int element);
  // Writes the document into its element. `exportsElement` receives the
  // values the document exports (it exports none yet).
  void WriteData(int element, int exportsElement);

  // The document's RTF; normally one block with the whole text.
  CRtfBlockBuffer text;
  // First page number of the printout.
  int iPage;
  // The document holds no text ("isEmpty").
  int isEmpty;
  // The editor page inserts the whole text again and calculates the
  // document when it next shows it.
  BOOL bRepaste;
  // The editor page bound to the document; not owned, NULL when none.
  CoRIXSubDlg* editorPage;
  // The position data that embeds the document; not owned.
  CBaseData* owner;
};

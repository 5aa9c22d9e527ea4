// The editor document as printout: its calculation for a position and the
// RTF file written from it, fitted to the printout template.
#pragma once

#include "RtfBlockBuffer.h"
#include "afx.h"
#include "afxtempl.h"
#include "wintypes.h"

class CoRIXSubData;

// The header tables merged with the template, as the file must define them.
struct CRtfHeaderTables {
  CString colours;
  CString fonts;
  CString styles;
};

// Evaluates the document's text in place: imported values, the events
// around the formulas, the formulas and the export values. `mode` (-1 from
// commands, 1 on loading) changes nothing here. Answers 0 after a full
// evaluation and 10 when an exception ended it.
int CalculateDocument(CRtfBlockBuffer& text, const COLORREF* formulaColour, CoRIXSubData* document, int mode);
// Writes the text as an RTF file at path with its last four characters
// replaced by ".rtf". FALSE, and nothing written, when the template cannot
// be read or the file cannot be written.
BOOL WriteRtfDocument(const char* path, int iPage, const char* version, const CRtfBlockBuffer& text);
// Renumbers the text's colour, font and style references to the template's
// tables (entries the template lacks are added to them) and turns the
// editor's marks into RTF. FALSE when the template cannot be read.
BOOL PrepareOutputRtf(const char* templatePath, CRtfBlockBuffer& text, CRtfHeaderTables* tables = nullptr);
// Replaces the numbers after `word` (followed by a digit, at most three
// digits) that occur in oldNumbers by the matching newNumbers (the last
// match wins), except between from and to (everywhere when either is -1).
int RenumberControlWords(const CArray<int, int>& oldNumbers, const CArray<int, int>& newNumbers, const char* word,
                         CRtfBlockBuffer& text, int from, int to);

// The editor document of a position: its free printout text with formulas,
// the table tool's defaults, the last search and database import, the values
// it exports and asks for, and its own macro text with the macro session
// that runs it.
#pragma once

#include "RtfBlockBuffer.h"
#include "afx.h"
#include "afxcoll.h"
#include "afxtempl.h"
#include "wintypes.h"

class CBaseData;
class CoRIXSubDlg;
class CVarDef;
class CZUXParser;

class CoRIXSubData {
 public:
  // Defaults of the table tool.
  class CTableProp {
   public:
    CTableProp();
    CTableProp(const CTableProp& other) { *this = other; }
    CTableProp& operator=(const CTableProp& other);
    virtual ~CTableProp() = default;
    // The attributes of "tableProp" on `element`. A column count outside
    // 0..63 keeps the defaults; counts never read past the attributes present.
    void Read(int element);
    void Write(int element) const;

    CArray<int, int> colWidth;  // twips
    CStringArray defaultText;
    int nCol;
    int nRow;
    int nWidth;
  };

  // One exported or input value.
  class CVariableDef {
   public:
    void Read(int element);
    void Write(int element) const;
    CString desc;
    CString varName;
    CString unit;
    double val = 0.0;
  };

  CoRIXSubData();
  virtual ~CoRIXSubData();
  CoRIXSubData(const CoRIXSubData&) = delete;
  CoRIXSubData& operator=(const CoRIXSubData&) = delete;

  // Empties the values, the text and the search text; first page 1.
  void Clear();
  // Reads the "oRIX" element, loads the macros silently and runs the
  // document's OnInitDocument.
  void ReadData(int element);
  // Writes the "oRIX" element and the export values as a tree under
  // exportsElement, then runs OnExitDocument.
  void WriteData(int element, int exportsElement);
  // Fills the macro session: the two macro files, then the document's own
  // macro text. Unless silent, an error opens the macro for editing at the
  // error and answers FALSE.
  BOOL LoadMacros(BOOL bSilent);
  // Runs one document event (1 OnInitDocument, 2 OnExitDocument,
  // 3 OnStartCalculation, 4 OnEndCalculation).
  void RunScriptEvent(int event);
  // The imported values into the position's parser; unless only the
  // variables are asked for, the formulas of the text are evaluated.
  void Recalculate(BOOL bVariablesOnly);
  // Reads the imported values again from their sources, then recalculates.
  void RefreshAndRecalculate();
  // Whether the position data is linked (the parser and the variables).
  bool HasOwner() const { return ownerParser != nullptr && ownerVarDef != nullptr; }

  CRtfBlockBuffer text;
  CTableProp tableProp;
  CString searchStr;
  CString replaceStr;
  BOOL bWord;
  BOOL bCase;
  int bDirection;
  CString lastPath;
  CString lastObj;
  // Per import path the tick mask of the database import (all 32 bits).
  CMap<CString, const CString&, int, int> pathCheck;
  int iPage;
  CArray<CVariableDef, const CVariableDef&> exportValues;
  CArray<CVariableDef, const CVariableDef&> inputValues;
  int isEmpty;
  // The editor page inserts the whole text again and calculates the
  // document when it next shows it.
  BOOL bRepaste;
  // The editor page bound to the document; not owned, NULL when none.
  CoRIXSubDlg* editorPage;
  // The position data that embeds the document; not owned.
  CBaseData* owner;
  // What the document needs of its position data, set with the owner: the
  // position's parser, its printout variables and its document handle.
  CZUXParser* ownerParser;
  CVarDef* ownerVarDef;
  const int* ownerDocument;
  // The macro session (a handle-table id).
  int session;
  // The document's own macro text.
  CString VBScript;
};

// The two macro files: the program root's "VBScriptZUX.bas" and
// "VBScriptUSER.bas", unless the settings name others.
void GetMacroFileNames(CString* zux, CString* user);
// One export value into the tree under parent; each backslash of path opens
// a "folder" level (an existing one with the same "desc" is reused).
void WriteExportValue(int parent, const char* path, const char* desc, const char* varName, double val,
                      const char* unit);
// Opens a macro file in the macro dialog at the error and, when the user
// confirms, writes the edited text over the file. TRUE when it was written.
BOOL EditMacroFile(int session, const char* path, const char* error, int line, int column);

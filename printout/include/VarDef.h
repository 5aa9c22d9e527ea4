// The printout variables of a position: the list of entries printed ahead of
// the calculation output, whose values also become variables of the
// position's formula parser.
#pragma once

#include "ZUXParser.h"
#include "afx.h"
#include "afxcoll.h"
#include "afxtempl.h"

class CoRIXSubData;

class CVarDef {
 public:
  // One entry of the list.
  class CVarDefEntry {
   public:
    virtual ~CVarDefEntry() = default;
    // The entry's attributes in its "entry" element.
    virtual void ReadData(int element) { (void)element; }
    virtual void WriteData(int element) { (void)element; }
  };

  CVarDef();
  virtual ~CVarDef();
  CVarDef(const CVarDef&) = delete;
  CVarDef& operator=(const CVarDef&) = delete;

  // Deletes every entry and clears the page break; forgets the element read
  // last.
  void RemoveAll();
  // Recalculates the list and fills the four parallel lists with the names,
  // descriptions, units and values of its variables (all of them, or only the
  // exported ones). The lists are emptied first.
  void GetValueList(CStringArray& names, CStringArray& descriptions, CStringArray& units,
                    CArray<double, double>& values, BOOL bExportedOnly);

  // Reads the list from the "vardef" child of `parent`; expects an empty
  // list. No "vardef", or more than one, leaves the list as it is.
  void ReadData(int parent);
  // Replaces the "vardef" child of `parent` (an empty list writes none).
  // While the list holds no entry of its own, the "vardef" element read
  // last goes back as it was, with the current page break.
  void WriteData(int parent);
  // Appends one "value" element per exported value to `element`.
  void WriteExports(int element);
  // Writes the variables into the empty editor document.
  void ConvertToDocument(CoRIXSubData* pDocument);

  // The entries in printout order; owned; a slot may be NULL.
  CArray<CVarDefEntry*, CVarDefEntry*> entries;
  // A page break follows the printout variables ("bPageBreak").
  BOOL bPageBreak;
  // Holds the values taken over from other positions.
  CZUXParser parser;
  // The position's editor document; not owned.
  CoRIXSubData* pEditorDoc;

 private:
  // Entries whose kinds cannot be held yet are not read: the "vardef"
  // element read last is kept as it was, in a document of its own, so that
  // writing the list gives it back; 0 = none kept.
  int m_hKeptDoc;
};

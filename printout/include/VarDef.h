// The printout variables of a position: the list of entries printed ahead of
// the calculation output (headings, texts, named values and formulas,
// pictures, sketches, values taken over from other positions and sums over
// the rows above), whose values also become variables of the position's
// formula parser.
#pragma once

#include "Double.h"
#include "ImportData.h"
#include "ZUXParser.h"
#include "afx.h"
#include "afxcoll.h"
#include "afxtempl.h"

class CoRIXSubData;

class CVarDef {
 public:
  // The kinds of entries; the numbers are stored in the document.
  enum EntryType {
    kVariable = 0,
    kHeader = 1,
    kFormula = 2,
    kText = 3,
    kPicture = 4,
    kSkizze = 5,
    kImpVal = 6,
    kTableSum = 7,
    kEntryTypeCount = 8
  };
  // Bits of an entry's format.
  enum Format { kBold = 1, kItalic = 2, kUnderline = 4, kCentered = 8, kRight = 0x10, kJustified = 0x20 };

  // One entry of the list. The base carries the printing format that every
  // kind has; the kinds add their own members.
  class CVarDefEntry {
   public:
    CVarDefEntry() = default;
    virtual ~CVarDefEntry() = default;
    CVarDefEntry(const CVarDefEntry&) = delete;
    CVarDefEntry& operator=(const CVarDefEntry&) = delete;

    // Takes the kind's own members of `other` when it is of the same kind;
    // the printing format is never taken.
    virtual void Copy(const CVarDefEntry* other) { (void)other; }
    // The entry's attributes in its "entry" element.
    virtual void ReadData(int element);
    virtual void WriteData(int element);
    // The message of the last refresh of an imported value; NULL otherwise.
    virtual const char* GetImportMessage() const { return nullptr; }

    int type = -1;       // EntryType; set by the kind
    int format = 0;      // Format bits
    int digits = 2;      // decimal places of the printed value
    int textHeight = 0;  // points; 0 is the standard size

   protected:
    explicit CVarDefEntry(int kind) : type(kind) {}
  };

  class CVarDefVariable : public CVarDefEntry {
   public:
    CVarDefVariable() : CVarDefEntry(kVariable) {}
    void Copy(const CVarDefEntry* other) override;
    void ReadData(int element) override;
    void WriteData(int element) override;
    CString desc;
    CString varName;
    CString unit;
    CDouble val;
    CZUXParser parser;  // holds this variable; the scope of the entries below
    BOOL bExported = FALSE;
  };

  class CVarDefHeader : public CVarDefEntry {
   public:
    CVarDefHeader() : CVarDefEntry(kHeader) {}
    void Copy(const CVarDefEntry* other) override;
    void ReadData(int element) override;
    void WriteData(int element) override;
    CString title;
  };

  class CVarDefFormula : public CVarDefEntry {
   public:
    CVarDefFormula() : CVarDefEntry(kFormula) {}
    void Copy(const CVarDefEntry* other) override;
    void ReadData(int element) override;
    void WriteData(int element) override;
    CString desc;
    CString unit;
    CDouble val;
  };

  class CVarDefText : public CVarDefEntry {
   public:
    CVarDefText() : CVarDefEntry(kText) {}
    void Copy(const CVarDefEntry* other) override;
    void ReadData(int element) override;
    void WriteData(int element) override;
    CString text;
  };

  // A picture or a sketch: the bytes of its file, owned by the entry, and
  // the size it is printed at.
  class CVarDefFileEntry : public CVarDefEntry {
   public:
    ~CVarDefFileEntry() override { FreeBytes(); }
    void FreeBytes();
    // A fresh copy of `length` bytes (none for 0).
    void SetBytes(const void* data, int length);

    unsigned char* fileBytes = nullptr;  // malloc
    int fileLength = 0;
    double dWidth = 0.0;   // cm
    double dHeight = 0.0;  // cm

   protected:
    explicit CVarDefFileEntry(int kind) : CVarDefEntry(kind) {}
    void CopyFile(const CVarDefFileEntry& other);
    void ReadFile(int element);
    void WriteFile(int element) const;
  };

  class CVarDefPicture : public CVarDefFileEntry {
   public:
    CVarDefPicture() : CVarDefFileEntry(kPicture) {}
    void Copy(const CVarDefEntry* other) override;
    void ReadData(int element) override;
    void WriteData(int element) override;
    CString fileName;  // without folder; its extension names the kind
  };

  // A sketch: an enhanced metafile.
  class CVarDefSkizze : public CVarDefFileEntry {
   public:
    CVarDefSkizze() : CVarDefFileEntry(kSkizze) {}
    void Copy(const CVarDefEntry* other) override;
    void ReadData(int element) override;
    void WriteData(int element) override;
  };

  class CVarDefImpVal : public CVarDefEntry {
   public:
    CVarDefImpVal() : CVarDefEntry(kImpVal) {}
    void Copy(const CVarDefEntry* other) override;
    // Reading refreshes the value from its source at once.
    void ReadData(int element) override;
    void WriteData(int element) override;
    const char* GetImportMessage() const override { return value.message; }
    CImportData::ImpVal value;
  };

  class CVarDefTableSum : public CVarDefEntry {
   public:
    CVarDefTableSum() : CVarDefEntry(kTableSum) {}
    void Copy(const CVarDefEntry* other) override;
    void ReadData(int element) override;
    void WriteData(int element) override;
    CString desc;
    CString varName;
    CString unit;
    BOOL bExported = FALSE;
    double val = 0.0;   // the sum computed by the last recalculation
    CZUXParser parser;  // holds the sum; the scope of the entries below
  };

  // Documents opened by path, each once, closed with the cache.
  class CXMLDocOptimizer {
   public:
    CXMLDocOptimizer() { documents.InitHashTable(103); }
    virtual ~CXMLDocOptimizer();
    CXMLDocOptimizer(const CXMLDocOptimizer&) = delete;
    CXMLDocOptimizer& operator=(const CXMLDocOptimizer&) = delete;
    // The document of the path, opened at the first request; 0 when it
    // could not be opened (not tried again while the cache lives).
    int GetDocument(const CString& path);

   private:
    CMap<CString, const CString&, int, int> documents;  // path -> document handle
  };

  // Finds the positions whose values a position takes over.
  class CImpValPosListFinder : public CXMLDocOptimizer {
   public:
    // For a position file (".csx"): one source file per imported value of
    // its printout variables, and per source that could be read a flag 1
    // when its input changed after its last calculation.
    void FindSourcePositions(const CString& positionPath, CStringArray& sourceFiles, CArray<int, int>& changed);
  };

  CVarDef();
  virtual ~CVarDef();
  CVarDef(const CVarDef&) = delete;
  CVarDef& operator=(const CVarDef&) = delete;

  // A new entry of the kind with its defaults; NULL for any other number.
  static CVarDefEntry* CreateEntry(int kind);
  // Puts a new empty entry of the kind into the slot, unless it already
  // holds one of that kind (which is kept). Outside the slots: nothing.
  void SetEntryType(int index, int kind);
  // Appends empty slots, or deletes the entries from `count` on.
  void SetEntryCount(int count);
  // Deletes every entry; clears the page break and the shown warning.
  void RemoveAll();

  // Gives every variable, formula and sum its value: each variable and
  // table sum opens a scope that the entries below it see.
  void Recalculate();
  // Recalculates and fills the four parallel lists (emptied first) with the
  // variables and table sums (all, or only the exported ones) and every
  // imported value.
  void GetValueList(CStringArray& names, CStringArray& descriptions, CStringArray& units,
                    CArray<double, double>& values, BOOL bExportedOnly);
  // A copy of every imported value, in entry order.
  void GetImportedValues(CArray<CImportData::ImpVal, const CImportData::ImpVal&>& values);
  // Reads every imported value again from its source, lets the user drop
  // the ones that are no longer available, then recalculates.
  void UpdateImportedValues();

  // Reads the list from the "vardef" child of `parent`, replacing what the
  // list held. No "vardef", or more than one, leaves the list as it is.
  void ReadData(int parent);
  // Replaces the "vardef" child of `parent` (an empty list writes none).
  void WriteData(int parent);
  // Appends one "value" element per exported variable and table sum.
  void WriteExports(int element);
  // Writes the list as an RTF file: mode 0 the printout (nothing at all
  // without bPrint), mode 1 the coloured form for the editor document. FALSE
  // when the file could not be written or an entry could not be printed.
  BOOL WriteRtf(const CString& path, int mode);
  // Writes the variables into the empty editor document as its only text.
  void ConvertToDocument(CoRIXSubData* pDocument);
  // Puts the control words of the format and text height in front of `text`.
  static void FormatRtfText(CString& text, int format, int textHeight);

  // Shows the list of unavailable imported values; answers IDOK or IDCANCEL
  // and, on IDOK, leaves empty the lines whose references are to go. The
  // dialog library installs it; without it nothing is asked and nothing
  // removed.
  using ImpValWarningProc = int (*)(CStringArray& messages);
  static ImpValWarningProc s_pfnImpValWarning;

  // The entries in printout order; owned; a slot may be NULL.
  CArray<CVarDefEntry*, CVarDefEntry*> entries;
  // A page break follows the printout variables ("bPageBreak").
  BOOL bPageBreak;
  // The normal printout of the list is written.
  BOOL bPrint;
  // The warning about unavailable imported values was shown for this list.
  BOOL bImpValWarningShown;
  // Holds the values taken over from other positions; its parent is the
  // global parser.
  CZUXParser parser;
  // The position's editor document; not owned.
  CoRIXSubData* pEditorDoc;

 private:
  void ReadOldData(int vardef);
  void DeleteEntries();
};

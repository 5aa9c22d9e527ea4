// The document editor control and the formula code of the editor documents.
//
// Formulas are ordinary text runs written in the formula colour. The code
// below finds them in the document's RTF (one formula per line), turns each
// line into plain text (letters of the Symbol font become Greek names),
// classifies it, evaluates it against the position's parser and writes the
// results back into the RTF. It works on byte offsets into the first block of
// a block buffer, in the one RTF shape our rich-edit writer produces, but
// never reads past the block whatever its bytes are.
#pragma once

#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "OleRichEditCtrl.h"
#include "RtfBlockBuffer.h"
#include "afx.h"
#include "afxcoll.h"
#include "afxtempl.h"
#include "wintypes.h"

class CZUXParser;

class CoRIXRichEditCtrl : public COleRichEditCtrl {
 public:
  // Builds the formula character tables.
  CoRIXRichEditCtrl();
  ~CoRIXRichEditCtrl() override = default;

  // ---- The control ----------------------------------------------------

  // Placeholders of the inserted text become formats; the text's commands
  // are collected again.
  void OnTextInserted() override;
  // commands = the "$C_name("arg";...)" calls of text as "name|arg|...".
  void CollectCommands(const CString& text);
  void AddCommand(const CString& name, const CStringArray& args);
  // The selection in the formula colour (bOn) or in black.
  void SetFormulaColour(BOOL bOn);
  // Marks the selection as hidden text ("/*" ... "*/").
  void HideSelection();
  // Marks the selection as a sum range ("/*S+*/" ... "/*S-*/").
  void MarkSumRange();
  // Selects from the first "=" after the selection to the end of its line.
  void SelectFormulaRightSide();

  CStringArray commands;
  COLORREF formulaColour = RGB(7, 13, 255);

  // One formula line of the document.
  class CFormula {
   public:
    CFormula() = default;
    CFormula(const CFormula& other) { *this = other; }
    CFormula& operator=(const CFormula& other);
    // Moves keep the texts' storage (the formula lists grow by moving).
    CFormula(CFormula&& other) noexcept { *this = std::move(other); }
    CFormula& operator=(CFormula&& other) noexcept;
    virtual ~CFormula() = default;

    int kind = 0;  // 0 none, 1 number, 2 assignment, 3 expression with result, 4 assignment with result
    CString rtf;   // the line's RTF; rewritten by the evaluation
    int start = -1;
    int end = -1;
    int resultPos = -1;  // offset of the result field in rtf, -1 when none
    int resultLen = -1;
    CArray<int, int> symbolRuns;  // Symbol-font run boundaries around the line
    CString text;                 // plain text of the line
    CString name;
    CString expression;
    CString result;
    CString unit;
    int digits = 2;
    int textFont = -1;
    int symbolFont = -1;
    int errorCode = 0;
    CString errorText;
    int inSumRange = 0;
  };
  using CFormulaArray = CArray<CFormula, const CFormula&>;

  // One header table of an RTF text (colours, fonts or styles) read into
  // entries with a number and a key that is unique within the table.
  class CRtfTableMap {
   public:
    CRtfTableMap() { keyIndex.InitHashTable(17); }
    virtual ~CRtfTableMap() = default;
    CRtfTableMap(const CRtfTableMap&) = delete;
    CRtfTableMap& operator=(const CRtfTableMap&) = delete;

    // The table as RTF text, for writing it back.
    virtual CString Format() = 0;
    virtual int NextFreeNumber() = 0;
    // Moves pos past the next entry; FALSE when no entry follows it.
    virtual BOOL NextEntry(std::string_view text, int& pos) = 0;
    // The entry's number; -1 when the entry carries none it needs.
    virtual int GetNumber(int index, const CString& entry) = 0;
    virtual CString GetKey(const CString& entry) = 0;
    virtual void SetNumber(int index, int number) = 0;

    // Reads the table after `keyword` in the first block. start is the
    // keyword's offset, end the table's end; both -1 (and the table empty)
    // when the keyword is missing or the table is damaged.
    void Parse(const CRtfBlockBuffer& text, const char* keyword, int& start, int& end);
    void Parse(std::string_view text, const char* keyword, int& start, int& end);
    int Add(int number, const CString& entry, const CString& key);
    int Lookup(const CString& key) const;
    void RemoveAll();

    int GetCount() const { return static_cast<int>(entries.GetSize()); }
    const CString& GetEntry(int i) const { return entries[i]; }
    const CString& GetKeyAt(int i) const { return keys[i]; }
    int GetNumberAt(int i) const { return numbers[i]; }

   protected:
    // Whether a piece NextEntry moved over is an entry (not the table's end).
    virtual bool IsEntryText(const CString& entry) const = 0;
    // Renumbers the control word `word` (e.g. "\f") at the front of entry i.
    void ReplaceNumberWord(int index, const char* word, int number);
    // The body of Format: prefix, entries, closing brace.
    CString Join(const char* prefix) const;
    CString UniqueKey(CString key) const;
    // The smallest number from `from` on that no entry uses.
    int SmallestFreeNumber(int from) const;

    CStringArray entries;
    CStringArray keys;
    CArray<int, int> numbers;
    CMap<CString, const CString&, int, int> keyIndex;
  };

  class CRtfColorTable : public CRtfTableMap {
   public:
    CString Format() override { return Join("\\colortbl "); }
    int NextFreeNumber() override { return GetCount(); }
    BOOL NextEntry(std::string_view text, int& pos) override;
    int GetNumber(int index, const CString& entry) override;
    CString GetKey(const CString& entry) override;
    void SetNumber(int index, int number) override;

   protected:
    bool IsEntryText(const CString& entry) const override;
  };

  class CRtfFontTable : public CRtfTableMap {
   public:
    CString Format() override { return Join("\\fonttbl "); }
    int NextFreeNumber() override;
    BOOL NextEntry(std::string_view text, int& pos) override;
    int GetNumber(int index, const CString& entry) override;
    CString GetKey(const CString& entry) override;
    void SetNumber(int index, int number) override;
    // Every font but Symbol becomes "gill sans MT"; the table in the first
    // block is replaced and the buffer holds one block. FALSE without a
    // font table.
    BOOL SetUniformFont(CRtfBlockBuffer& text);

   protected:
    bool IsEntryText(const CString& entry) const override;
  };

  class CRtfStyleTable : public CRtfFontTable {
   public:
    CString Format() override { return Join("\\stylesheet "); }
    int NextFreeNumber() override;
    int GetNumber(int index, const CString& entry) override;
    CString GetKey(const CString& entry) override;
    void SetNumber(int index, int number) override;
  };

  // ---- Recognition ----------------------------------------------------

  // Builds the character tables; called by every user, cheap after the first.
  static void InitFormulaTables();
  // Appends one formula per formula line of the first block. A buffer
  // without exactly one block, or a document without the formula colour in
  // its colour table, has no formulas.
  static void ScanFormulas(const CRtfBlockBuffer& text, CFormulaArray& formulas, COLORREF formulaColour);
  static void ScanFormulas(std::string_view text, CFormulaArray& formulas, COLORREF formulaColour);
  // Classifies the formula from its plain text; returns the kind.
  static int ParseFormula(CFormula& formula);
  // Plain text of an RTF piece that starts at `offset` in the document.
  static void RtfToFormulaText(CString& out, std::string_view rtf, int offset, const CArray<int, int>* symbolRuns);
  static void ReadFormulaUnit(CFormula& formula);
  static int FormulaDigits(const CString& resultText);
  static BOOL IsFormulaName(CString& s);
  static BOOL IsFormulaExpression(CString& s);
  static BOOL IsFormulaResult(CString& s);
  static BOOL HasNoAssignment(const CString& s);
  enum CharSet { kNameChars, kExpressionChars, kResultChars, kNumberChars };
  static void ScanCharSet(CString& s, CharSet table, int fromEnd);
  static void ParseColourTable(std::string_view text, CArray<COLORREF, COLORREF>& colours);
  // The colour number of `colour` in the document; -1 when the table lacks it.
  static int FindColourIndex(std::string_view text, COLORREF colour);
  static void BlankRtfControls(CString& out, std::string_view rtf);
  // The Greek name of a letter written in the Symbol font ("" for none).
  static const char* GreekName(unsigned char c);

  // ---- Evaluation -----------------------------------------------------

  // Scans, parses, evaluates and writes back every formula of the text.
  // parser may be NULL (a parser of its own is used); prefix, when given, is
  // put before every variable name.
  static void RunFormulas(CRtfBlockBuffer& text, COLORREF formulaColour, CFormulaArray& formulas, int session,
                          CZUXParser* parentParser, CZUXParser* parser, const char* prefix);
  static int EvaluateFormula(CFormulaArray& formulas, int index, int session, CZUXParser* parser,
                             const char* prefix);
  static int ExpandFormulaFunctions(CFormulaArray& formulas, int index, int session, CZUXParser* parser);
  // Writes every formula's rtf back in place of its line.
  static void ApplyFormulas(CRtfBlockBuffer& text, const CFormulaArray& formulas);
};

// The formula colour of the editor.
constexpr COLORREF kFormulaColour = 0x00FF0D07;  // RGB(7, 13, 255)

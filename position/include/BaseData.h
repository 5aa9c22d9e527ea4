// The position data every calculation module shares: the document a position
// belongs to, its program and variant, the descriptive "info" values, the
// printout variables and the editor document, the load combinations and load
// transfers, the position's formula parser, the generic results, annotations
// and sketch colours, and the virtual operations through which the dialogs,
// the host interface and the calculation run work on any module's data.
//
// A module's data derives from CBaseData and overrides the operations that
// concern its structure. One object exists per open position.
#pragma once

#include <initializer_list>
#include <string>

#include "CalcDLL.h"
#include "Double.h"
#include "LKData.h"
#include "LUData.h"
#include "SketchPalette.h"
#include "VarDef.h"
#include "ZUXParser.h"
#include "afx.h"
#include "afxcoll.h"
#include "afxtempl.h"
#include "oRIXSubData.h"

class CPlauCtrlV2;
class CRichTextCtrl;
class CSteuValues;
class CVistrel2D;
class CVistrel3D;

class CBaseData : public CLKDataOwner {
 public:
  // The outcome of a calculation run.
  struct CCalcResult {
    int m_bCalculated = 0;   // the routine ran and left a result that was not aborted
    int m_bInputOK = 0;      // the input check passed (see the run for the other cases)
    int m_bNoResult = 0;     // the routine ran and left no result element
    int m_bCancelled = 0;    // the user cancelled the detailed input check
  };

  // One generic result: a titled series of points with a unit and a layout
  // type, read from the document's "result" tree.
  class CResult {
   public:
    CResult();
    CResult(const CResult& other);
    CResult& operator=(const CResult& other);

    // Values per point of a layout type: 2 (type 0), 7 (type 1), 3 (types 2
    // and 3); 0 for any other type.
    static int ValuesPerPoint(int type);
    // Number of points (values / values per point).
    int GetPointCount() const;

    // Finds the smallest and largest value with their positions, appends
    // the two positions to the marks and widens the range to include 0.
    void ScanExtremes();
    // Type 0: inserts the zero crossings between points of opposite sign.
    // Type 2: keeps one side per point when the two curves coincide.
    void Prepare();
    // Removes points that add nothing to the curve (types 0 and 2).
    void Thin();

    CArray<float, float> m_Values;   // "data": the points one after another
    CArray<float, float> m_Marks;    // positions to mark in a diagram
    CArray<int, int> m_Points;       // "poi": one int per point
    float m_fMin;
    float m_fMax;
    float m_fMinPos;
    float m_fMaxPos;
    float m_fOffset;                 // vertical offset of the diagram
    float m_fScale;                  // drawing scale of the values
    int m_bValueLabels;              // the diagram writes value labels
    int m_bAbsolut;                  // "bAbsolut": show absolute values
    int m_bPointsAreNodes;           // "dataLength" equals the tree's "nNode"
    int m_nType;                     // "type"
    int m_nDefault;                  // "default"
    CString m_strTitle;              // "title"
    CString m_strPath;               // titles from the top, joined by backslashes
    CString m_strUnit;               // "unit"; "-" is stored as the empty text
    int m_nLK;                       // "lkNr": load-combination number, -1 = none
    int m_nResType;                  // "resType": kind of result, -1 = generic
    int m_nDigits;                   // "nDigits": decimals for display
    int m_nAxisIntervals;            // least number of axis intervals of a diagram

   private:
    void CopyFrom(const CResult& other);
  };

  // The annotation text of one tab of the main dialog, stored in the
  // document under "input\annotations" as the attribute `key`.
  struct CAnnotation {
    int tab = 0;
    CString key;
    CString text;
  };

  CBaseData();
  virtual ~CBaseData();
  // The load-combination data stores its protocols in this document.
  int GetLKDocument() const override { return m_hDoc; }
  CLKData* GetLKData() override { return &m_LKData; }
  CBaseData(const CBaseData&) = delete;
  CBaseData& operator=(const CBaseData&) = delete;

  // ---- Virtual operations, in slot order -------------------------------

  // Puts the printout variables into the position's parser and, with the
  // document editor on, recalculates the editor document.
  virtual void UpdateVariables();
  // The calculation run; fills and returns `result`.
  virtual CCalcResult& Calculate(CCalcResult& result, BOOL bWithOutput, BOOL bRedraw2D);
  // The host's silent calculation.
  virtual void CalculateAndExport();
  virtual void CalculateAndShowOutput(CRichTextCtrl* pControl);
  virtual void CalculateAndOpenOutput();
  virtual void RecalculateAndOpenOutput();
  // Reads the "result" tree of the document into m_Results.
  virtual void LoadResults(int hDoc);
  // Reads and writes the common part of the position document.
  virtual void Load(int hDoc);
  virtual void Save(int hDoc);
  // Returns the common part to the empty state; the document handle, the
  // "info" values, the program and the variant stay.
  virtual void Reset();
  virtual void RefreshSketches(int option);
  virtual void Draw2DSketch(int option);
  virtual void Draw3DSketch(int option);
  virtual void ReservedHookA(int a);
  virtual void ReservedHookB(int a);
  virtual int ReservedHookC(int a, int b);
  virtual void OnSketchItemClicked(CVistrel2D* pControl, int itemCode);
  virtual void ReservedHookD(int a, int b, int c, int d, int e, int f, int g, int h, int i);
  virtual void ReservedHookE(int a);
  virtual void ReservedHookF(int a, int b);
  // Called by the results page before it produces the result document.
  virtual void BeforeResultDocument();
  // The input check: appends its messages; true when the input can be
  // calculated.
  virtual bool CheckInput(CStringArray& messages, int flags) = 0;
  // The detailed input check (used when m_bDetailedCheck is set).
  virtual bool CheckInputDetailed(CPlauCtrlV2* pMessages, int flags);

  // ---- Calculation run and output files --------------------------------

  // Whether the stored results are stale: no "result", or the input changed
  // since the last successful run.
  bool IsCalculationNeeded() const;
  // Marks the stored results as stale, so that the next run calculates.
  void ClearInputFingerprint();
  // The output file beside the position file: its name with ".rtf" in place
  // of a trailing ".csx" (any case), else with ".rtf" appended; "" for an
  // unnamed document.
  void GetOutputFileName(CString& name) const;
  // A new name for the temporary printout part's file on each call: beside
  // the output, ".~<process>-<number>.tmp.rtf"; "" for an unnamed document.
  void GetPrintoutFileName(CString& name) const;
  // A sketch picture's name as the position stores it: the output file's
  // name up to its first dot followed by `suffix` ("2D.emf", "3D.bmp"),
  // without folder, so that it stays right when the position's folder
  // moves; "" without an output name.
  CString GetSketchPictureName(LPCSTR suffix) const;
  // Where a picture the position names lies: a name without folder beside
  // the output file (never in the process's current folder); a name with a
  // folder, as older positions hold, as it is; "" for "".
  CString GetSketchPicturePath(const CString& name) const;
  // The output file's fingerprint; zero when it cannot be read.
  void GetOutputFingerprint(CFingerPrint& fingerPrint) const;
  // The fingerprint of the document's "input"; zero without one.
  void GetInputFingerprint(CFingerPrint& fingerPrint) const;
  void StoreInputFingerprint();
  // The output file's fingerprint when it exists and can be opened for
  // writing, else zero.
  void StoreOutputFingerprint();
  void ClearOutputFingerprint();
  bool IsOutputStale() const;
  // Stores the printout part for the output in the document's "rtfFiles".
  void StorePrintoutRtf();
  // Saves the current sketch as a picture beside the output file and
  // returns its name (without folder) in `name`; "" when `enable` is 0,
  // there is no drawing control or the picture could not be written.
  CString Export2DSketch(CString& name, CVistrel2D* pControl, int enable);
  CString Export3DSketch(CString& name, CVistrel3D* pControl, int enable);
  // Draws "Es liegen keine Rechenergebnisse vor..." into the 2D drawing
  // control of the results; nothing without a control.
  void ShowNoResultsMessage(CVistrel2D* pControl);
  // Draws "Position wird gerechnet... einen Moment bitte..." the same way,
  // while the results page calculates.
  void ShowCalculatingMessage(CVistrel2D* pControl);
  // How the pictures are saved: the drawing controls live in the sketch
  // library, which installs these (CVistrel2D::SaveMetafile,
  // CVistrel3D::SaveBitmap); without them no picture is written.
  static BOOL (*s_pfnSaveMetafile)(CVistrel2D* pControl, LPCSTR path);
  static BOOL (*s_pfnSaveBitmap)(CVistrel3D* pControl, LPCSTR path);
  // Replaces the "vardef" and "oRIX" children of `target` by copies of
  // those of `source`.
  static void CopyPrintoutElements(int source, int target);

  // ---- Sketch menus, highlight and result overlays ---------------------

  // Which entries a sketch menu offers: byte k - 1 for entry k of the
  // table (1 dimensions, 2 font size, 3 socket hole, 4 groundwater, 5
  // layers, 6 loads, 7 horizontal, 8 vertical, 9 additional loads, 10
  // supports, 11 sketch into the output, 12 soil, 13 strengthening, 14
  // transparent foundation); non-zero = offered.
  static constexpr int kSketchMenuFlags = 14;
  // The result menu's entries 1030 to 1048, one byte each.
  static constexpr int kResultMenuFlags = 19;
  // Adds the offered entries to the context menu of a sketch, checked from
  // the options' 2D (3D) values. The 3D menu starts with the two perspective
  // entries and a separator. Nothing without a control or options.
  void Add2DSketchMenuItems(CVistrel2D* pControl, const CSteuValues* pOptions,
                            const BYTE flags[kSketchMenuFlags]) const;
  void Add3DSketchMenuItems(CVistrel3D* pControl, const CSteuValues* pOptions,
                            const BYTE flags[kSketchMenuFlags]) const;
  // The 2D menu followed by the offered "…in Ergebnisdokument übernehmen"
  // entries of the result drawings.
  void AddResultSketchMenuItems(CVistrel2D* pControl, const CSteuValues* pOptions,
                                const BYTE flags[kSketchMenuFlags], const BYTE resultFlags[kResultMenuFlags]) const;
  // Gives the item marked last its own style back, then marks item `id`
  // (0: only the restore). `filled` and `colour` are the item's own fill
  // and colour, remembered for its restore.
  void HighlightSketchItem(CVistrel2D* pControl, int id, BOOL filled, COLORREF colour);
  // Called by the wall's result sketches around their charts; nothing here.
  virtual void OnResultSketchDrawn(CVistrel2D* pControl);
  // The colour of a marked sketch item.
  static constexpr COLORREF kHighlightColor = RGB(192, 64, 64);

  // Tick values for a diagram axis from `first` to `last` with at least
  // `leastCount` intervals: multiples of a power of ten, halved until there
  // are enough. A descending range gets the ticks of the ascending one; a
  // non-finite bound gives none.
  static void MakeAxisTicks(double first, double last, int leastCount, CArray<double, double>& ticks);
  // A generic result as a diagram along the position axis; the second form
  // writes its labels with fixed decimals.
  void DrawResultDiagram(CVistrel2D* pControl, const CResult& result) const;
  void DrawResultDiagram2(CVistrel2D* pControl, const CResult& result) const;
  // A type-0 result as a band of quadrilaterals between the zero line and
  // its values, blue where positive and red elsewhere.
  void DrawResultBand3D(CVistrel3D* pControl, const CResult& result) const;
  // An arrow symbol at (x, y) pointing along the angle (degrees): kind 0
  // draws nothing, 1 and 2 and others pick the symbol's kind.
  void DrawResultArrow(CVistrel2D* pControl, double x, double y, double length, int kind, double angle) const;

  // ---- Generic results -------------------------------------------------

  // Reads one element of the result tree below `parentPath`, recursively.
  void ReadResultEntry(int element, const CString& parentPath, int nNode, int nElem);
  // Writes one entry below `element`, making or finding one element per
  // title of its path.
  void WriteResultEntry(int element, const CResult& result);

  // ---- Annotations, start tabs and position services -------------------

  // Replaces the annotations by the given ones, in order.
  void SetAnnotations(std::initializer_list<CAnnotation> annotations);
  // The text of the first annotation of `tab`; empty when there is none.
  void GetAnnotation(int tab, CString& text) const;
  // Replaces the text of the first annotation of `tab`; nothing when there
  // is none.
  void SetAnnotation(int tab, LPCSTR text);
  // With annotations, finds or adds "annotations" below `inputElement` and
  // writes every key = text; returns how many (0: nothing touched).
  int WriteAnnotations(int inputElement);
  // Every annotation's text from the "annotations" child of `inputElement`
  // (missing attributes give the empty text); nothing without that child.
  void ReadAnnotations(int inputElement);

  // The tab the main dialog starts on for the current document.
  int GetStartTab(int defaultTab);
  // Remembers `tab` for the current document.
  void StoreTab(int tab);
  // The caption of the main dialog's first tab.
  CString GetPreTextTabCaption() const;
  // Re-reads the palette from the settings and copies it into the drawing
  // colours 0 to 12.
  void ApplyColors();
  // The name of a design code.
  void GetNormText(CString& text, int normCode) const;
  // For a template position: takes the code belonging to the settings'
  // default norm as load norm / design code; whether it changed.
  bool ApplyTemplateLoadNorm(int codeDIN, int codeEC, int codeSIA, int codeECNA);
  bool ApplyTemplateNorm(int codeDIN, int codeEC, int codeSIA, int codeECNA);
  // Whether the position has anything to print ahead of the output.
  bool HasPrintoutContent() const;

  // ---- Tabulated bearing pressures -------------------------------------

  // Fills the bearing-pressure cells of a soil-mechanics record from the
  // built-in tables; true when its soil group is not 0. The record has the
  // int fields boden, bodenart1054, bodenzustand1054 and the CDouble fields
  // einbindetiefe, sigma00 to sigma05 and sigma10 to sigma13.
  template <class BOME>
  bool GetTabulatedBearingPressures(BOME& bome) const {
    CDouble* const cells[kBearingPressureCells] = {&bome.sigma00, &bome.sigma01, &bome.sigma02, &bome.sigma03,
                                                   &bome.sigma04, &bome.sigma05, &bome.sigma10, &bome.sigma11,
                                                   &bome.sigma12, &bome.sigma13};
    return FillTabulatedBearingPressures(bome.boden, bome.bodenart1054, bome.bodenzustand1054,
                                         bome.einbindetiefe.GetValue(), cells);
  }
  static constexpr int kBearingPressureCells = 10;
  // The same on the record's values: cells that get no table value keep
  // theirs.
  bool FillTabulatedBearingPressures(int soilGroup, int cohesiveType, int consistency, double depth,
                                     CDouble* const cells[kBearingPressureCells]) const;

  // ---- Members, in declaration order -----------------------------------

  // Generic result entries read from the document.
  CArray<CResult, const CResult&> m_Results;
  // Code of the result sketch chosen on the results page; -1 = none.
  int m_nSelectedResultSketch;
  // The printout variables; they refer to the editor document.
  CVarDef m_VarDef;
  // The position's free-text printout document.
  CoRIXSubData m_oRIXData;
  // The position's formula parser; its parent is the global parser.
  CZUXParser m_Parser;
  // Load cases, actions and generated combinations.
  CLKData m_LKData;
  // Support reactions taken over from other positions.
  CLUData m_LUData;
  // 1 while Calculate runs.
  int m_bCalculating;
  // The position document (a document-library handle); 0 = none. Not owned.
  int m_hDoc;
  // "message" of the document's "result" element.
  CString m_strResultMessage;
  // "posDesc".
  CString m_strPosDesc;
  // Per document handle, the main dialog's tab when the document was last
  // collected. Only live documents keep an entry.
  CMap<int, int, int, int> m_StartTabs;
  CString m_strProgName;    // "progname"
  CString m_strModuleName;  // "modulename": the variant
  double m_dVersion;        // "version"
  // "info": "comment", "owner", "creationdate", "lastuser".
  CString m_strComment;
  CString m_strOwner;
  CString m_strCreationDate;
  CString m_strLastUser;
  // "info": "errors", "materialgroup", "norm", "laendercode", "lknorm",
  // "bIsTemplate".
  int m_nErrors;
  int m_nMaterialGroup;
  int m_nNorm;
  int m_nLaenderCode;
  int m_nLKNorm;
  int m_bIsTemplate;
  // "info": "DOZAreviv".
  bool m_bBIM;
  SketchPalette m_Palette;
  int m_nPage;             // "nPage"
  CString m_strFreeText;   // "freeText"
  bool m_bDickeLinie;      // "dickeLinie": thick lines
  // The sketch item last marked by the highlight: id (0 = none), whether it
  // is drawn filled, and its own colour.
  int m_nHighlightItem;
  bool m_bHighlightFilled;
  COLORREF m_HighlightColor;
  // One annotation per main-dialog tab, in creation order.
  CArray<CAnnotation, const CAnnotation&> m_Annotations;
  // Code of the result sketch last drawn; -1 = none.
  int m_nLastResultSketch;
  // Calculate uses the detailed input check.
  bool m_bDetailedCheck;

 private:
  // Reads the attributes of one element of the result tree below the path
  // `path`. An entry is added to m_Results; for a group `path` becomes the
  // group's path and the result is true (its children are to be read).
  bool ReadResultElement(int element, std::string& path, int nNode);
  void CopyPaletteToDrawingColors() const;
  bool ApplyTemplateCode(int& target, int codeDIN, int codeEC, int codeSIA, int codeECNA) const;
};

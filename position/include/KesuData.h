// The position data of the retaining-wall module: everything the user enters
// for one wall position (control values and sketch options, output control,
// materials, the geometry of wall, foundation, berm and gabion groups, soil
// mechanics, soil and wall layers, loads, partial safety factors, design
// heights, exposure classes and crack widths) and the results read back
// after a calculation.
//
// One object serves three variants, told apart by the base's variant
// string: "G1" and "G2" are the cantilever wall, "G3" the gabion wall. All
// three use the same members; the variant decides which are read, checked
// and drawn. "G1" calculates with berart 0, 1, 2 or 4; "G2" always with
// berart 3 (and without the wall's design in the user's output choice);
// "G3" with berart 5.
#pragma once

#include "BaseData.h"
#include "Double.h"
#include "ExpoKlassen.h"
#include "KesuResults.h"
#include "afx.h"
#include "afxtempl.h"
#include "pointtypes.h"

class CKesuDlg;
class CKesuPreviewDlg;
class CVistrel3D;
class CWnd;

// The control values and sketch options of a wall position (element
// "steu").
class CSteuValues {
 public:
  CSteuValues();
  CSteuValues(const CSteuValues& other) { *this = other; }
  CSteuValues& operator=(const CSteuValues& other);

  // The state of a new position (see KesuDataReset.cpp).
  void Reset();
  // Reads "steu" below `input`; nothing without it.
  void ReadXml(int input);
  // Writes "steu" below `input`, adding it when missing.
  void WriteXml(int input);

  int berart;
  int lastfall;
  BOOL bLastfall3;
  // The stored 3D view.
  CArray<float, float> perspektive3d;
  BOOL bemassung2d;
  BOOL bemassung3d;
  BOOL lasten2d;
  BOOL lasten3d;
  BOOL hlasten2d;
  BOOL hlasten3d;
  BOOL vlasten2d;
  BOOL vlasten3d;
  BOOL zlasten2d;
  BOOL zlasten3d;
  BOOL auflager2d;
  BOOL auflager3d;
  double schriftgrad2d;  // font scale of the sketches (1 = 100 %)
  double schriftgrad3d;
  BOOL skizze2d;         // export the 2D sketch with the output
  BOOL skizze3d;
  CString skizze2d_datei;
  CString skizze3d_datei;
  BOOL erdreich2d;
  BOOL erdreich3d;
  BOOL grundwasser2d;
  BOOL grundwasser3d;
  BOOL schichten2d;
  BOOL schichten3d;
  BOOL koecherloch2d;
  BOOL koecherloch3d;
  BOOL querschnittsverst2d;
  BOOL querschnittsverst3d;
  BOOL fundtransparent2d;
  BOOL fundtransparent3d;
  bool ausgabesw;        // black-and-white output
  BOOL skizzeresult_geom;
  BOOL skizzeresult_bome;
  BOOL skizzeresult_bewe;
  BOOL skizzeresult_stue;
  BOOL skizzeresult_gebr;
  BOOL skizzeresult_stand;
  BOOL skizzeresult_beme;
  BOOL skizzeresult_spann_kopf;
  BOOL skizzeresult_spann_fuss;
  BOOL skizzeresult_spann_mitte;
  BOOL skizzeresult_schub_kopf;
  BOOL skizzeresult_schub_fuss;
  BOOL skizzeresult_schub_mitte;
  BOOL skizzeresult_druck_kopf;
  BOOL skizzeresult_druck_fuss;
  BOOL skizzeresult_druck_mitte;
  BOOL skizzeresult_druck_zusatz;
  BOOL skizzeresult_norm;
  BOOL skizzeresult_auflast;
  // Norm codes of the child "norm" (-1 = not set).
  int last;
  int beton;
  int stahl;
  int verbund;
  int holz;
  int mauer;
  int geo;
  int grund;
  // The element the record is stored in.
  CString elementName;
};

class CKesuData : public CBaseData {
 public:
  // Materials: concrete group and specification of foundation and wall,
  // reinforcing steel of foundation and wall.
  struct CMateValues {
    CString beton_fund_gruppe;
    CString beton_fund_spez;
    CString beton_wand_gruppe;
    CString beton_wand_spez;
    CString stahl_fund_spez;
    CString stahl_wand_spez;
  };

  // One group of gabions of the gabion wall.
  struct CGabionGroup {
    int gruppe = 0;
    CString kurz;
    CString bez;
    int anzahl = 0;  // number of gabions
    CDouble breite;
    CDouble hoehe;
    CDouble gamma;
  };

  // Geometry of wall, foundation, berm and gabion groups (lengths as the
  // pages enter them).
  class CGeomValues {
   public:
    CGeomValues() = default;
    CGeomValues(const CGeomValues& other) { *this = other; }
    CGeomValues& operator=(const CGeomValues& other);

    CDouble wand_hw;          // wall height
    CDouble wand_dwo;         // wall thickness at the top
    CDouble wand_dwu;         // wall thickness at the bottom
    CDouble wand_spezgew;     // unit weight of the wall
    CDouble fund_dv;          // foundation thickness, valley side
    CDouble fund_bv;          // foundation width, valley side
    int fund_ibv = 0;
    CDouble fund_dm;          // foundation thickness, middle
    CDouble fund_bm;          // foundation width, middle
    CDouble fund_dh;          // foundation thickness, hill side
    CDouble fund_bh;          // foundation width, hill side
    int fund_ibh = 0;
    CDouble fund_sohlneigung; // base inclination
    CDouble fund_dab;
    CDouble fund_spezgew;     // unit weight of the foundation
    double gela_neigung = 0.0;  // terrain inclination
    BOOL mitberme = FALSE;    // berm present
    CString berme_kurz;
    CString berme_bez;
    CDouble berme_abstand;
    CDouble berme_dicke;
    CDouble berme_neigung;
    CDouble berme_gamma;
    CDouble wand_neig;
    CDouble gab_neig;
    CDouble gab_my;
    CArray<CGabionGroup, const CGabionGroup&> gabionen;
  };

  // Soil mechanics.
  struct CBomeValues {
    int nachweisart = 0;
    int dinart = 0;
    int gleitsicherheit = 0;
    // Earth resistance taken into account for sliding, overturning, ground
    // failure / bearing pressure and design, and its share in per cent.
    BOOL miterdwiderstand_gleit = FALSE;
    BOOL miterdwiderstand_kipp = FALSE;
    BOOL miterdwiderstand_grund = FALSE;
    BOOL miterdwiderstand_beme = FALSE;
    double erdwiderstandprozent_gleit = 0.0;
    double erdwiderstandprozent_kipp = 0.0;
    double erdwiderstandprozent_grund = 0.0;
    double erdwiderstandprozent_beme = 0.0;
    int boden = 0;
    int erhoehung = 0;
    int abminderung = 0;
    CDouble steifezahl;
    int bodenart = 0;
    CDouble faktor;
    // Permitted bearing pressures by foundation width: 0.5 m to 3.0 m and
    // 0.5 m to 2.0 m in steps of 0.5 m.
    CDouble sigma00;
    CDouble sigma01;
    CDouble sigma02;
    CDouble sigma03;
    CDouble sigma04;
    CDouble sigma05;
    CDouble sigma10;
    CDouble sigma11;
    CDouble sigma12;
    CDouble sigma13;
    CDouble erdhoehe;
    CDouble spezg;
    CDouble einbindetiefe;    // embedment depth
    CDouble tiefegrundwasser;
    CDouble tg;               // groundwater depth
    CDouble tgv;              // groundwater depth, valley side
    CDouble tgh;              // groundwater depth, hill side
    CDouble sohlreibung;      // base friction coefficient
    CDouble spezu;
    CDouble phiu;
    CDouble deltau;
    CDouble cohu;
    CDouble speze;
    CDouble phie;
    CDouble deltae;
    CDouble cohe;
    int bodenart1054 = 0;
    int bodenzustand1054 = 0;
  };

  // One hill-side soil and wall layer, from the top down.
  struct CSoilLayer {
    int nr = 0;
    CDouble sd;          // layer thickness
    CString kurz;
    CString bez;
    CDouble gamma;
    CDouble gamma_feucht;
    CDouble phi;
    CDouble delta;
    int delta_phi = 0;   // rule for delta
    CDouble coh;
    CDouble wdu;         // wall thickness at the layer's bottom
    CDouble deltax;
  };

  // The valley-side soil.
  struct CBowaTalValues {
    CDouble tiefe_tal;   // depth of the valley-side ground below the wall crown
    CString kurz;
    CString bez;
    CDouble gamma_tal;
    CDouble gamma_tal_feucht;
    CDouble phi_tal;
    CDouble delta_tal;
    int delta_phi_tal = 0;
    CDouble coh_tal;
  };

  // Kinds of load (CWallLoad::art) and sides (CWallLoad::seite).
  static constexpr int kAreaLoad = 1;         // "Flächenl."
  static constexpr int kPartialAreaLoad = 2;  // "Teilfl."
  static constexpr int kLineLoad = 3;         // "Linienl."
  static constexpr int kValleySide = 0;       // "tals."
  static constexpr int kHillSide = 1;         // "bergs."

  // One load. A new record has an empty description and all values 0; its
  // load case, kind and side are set by whoever creates it.
  struct CWallLoad {
    int lf = 0;     // load case
    int art = 0;    // kind
    CString bez;
    CDouble v;      // vertical
    CDouble h;      // horizontal
    CDouble m;      // moment
    CDouble x;      // distance ("Abstand")
    CDouble b;      // width ("Breite")
    CDouble y;      // depth ("Tiefe")
    int seite = 0;  // side
  };

  // Load records of files before version 15.2, only while such a file is
  // read.
  struct COldAreaLoad {
    int lf = 0;
    CString bez;
    CDouble last;
  };
  struct COldPartialLoad {
    int lf = 0;
    CString bez;
    CDouble v;
    CDouble h;
    CDouble a;
    CDouble b;
    CDouble t;
  };
  struct COldLineLoad {
    int lf = 0;
    CString bez;
    CDouble v;
    CDouble h;
    CDouble m;
    CDouble x;
    CDouble y;
  };

  // Partial safety factors.
  struct CTeilValues {
    CDouble gep1;
    CDouble gep2;
    CDouble gep3;
    CDouble ggr1;
    CDouble ggr2;
    CDouble ggr3;
    CDouble ggl1;
    CDouble ggl2;
    CDouble ggl3;
  };

  // Design heights and ranges: the static supplementary heights of the
  // foundation at the bottom and top, and of the wall on the valley and
  // hill side; then the ranges.
  struct CBemeValues {
    CDouble bedfu;
    CDouble bedfo;
    CDouble bedwtal;
    CDouble bedwberg;
    CDouble vonl;
    CDouble bisl;
    CDouble vonb;
    CDouble bisb;
  };

  // What the output contains.
  struct CAusgValues {
    BOOL systemundbelastung = FALSE;
    BOOL exposition = FALSE;
    BOOL schnittgroessen_boden = FALSE;
    BOOL bodenmechanischenachweise = FALSE;
    BOOL gleiten_wand = FALSE;
    BOOL schnittgroessen_wand = FALSE;
    BOOL wandbemessung = FALSE;
    BOOL rissewand = FALSE;
    BOOL fundamentbemessung = FALSE;
    BOOL rissefund = FALSE;
    BOOL alle_lastfaelle = FALSE;
    BOOL relevante_lastfaelle = FALSE;
    BOOL listing_system = FALSE;
    BOOL listing_erddruck_boden = FALSE;
    BOOL listing_erddruck_wand = FALSE;
    BOOL listing_erdwiderstand = FALSE;
    BOOL listing_wasserdruck = FALSE;
    BOOL listing_bodenpressung = FALSE;
    BOOL vorgabe = FALSE;
  };

  // Crack-width input of the wall or the foundation.
  struct CRissValues {
    BOOL last = FALSE;    // proof for load
    BOOL zwang = FALSE;   // proof for restraint
    int rissweite = 0;
    int stabbuendel = 0;
    CDouble stabdurchmessergeschaetzt;  // estimated bar diameter
    CDouble fcteff;                     // effective tensile strength of the concrete
    int kc = 0;
    int hydratation = 0;
  };

  // The marker a missing unit weight reads as; Load replaces it by the
  // concrete's unit weight from the material catalogue.
  static constexpr double kMissingUnitWeight = -99928822.0;

  CKesuData();
  ~CKesuData() override;
  CKesuData(const CKesuData&) = delete;
  // Copies the input and the results (not the printout variables, the
  // editor document, the load combinations and transfers, the annotations
  // or the dialog pointers).
  CKesuData& operator=(const CKesuData& other);

  // ---- Virtual operations ----------------------------------------------

  // The base's variables, then the position's parser for every number.
  void UpdateVariables() override;
  // The base's generic results, then the wall's results and result tree.
  void LoadResults(int hDoc) override;
  void Load(int hDoc) override;
  void Save(int hDoc) override;
  void Reset() override;
  // The wall uses the detailed check only.
  bool CheckInput(CStringArray& messages, int flags) override;
  // Every error and warning of the input with its place in the main dialog;
  // true when there is no error.
  bool CheckInputDetailed(CPlauCtrlV2* pMessages, int flags) override;

  // ---- Sketches --------------------------------------------------------
  // Defined with the wall sketches (kesu/drawings, WallSketch.h), which
  // are linked wherever this data is.

  // The sketch records: colours, one load as drawn, the cantilever wall's
  // parameters and outline, and the gabion wall's.
  struct CSketchColors;
  struct CSketchLoad;
  struct CWallSketchParams;
  struct CWallSketchOutline;
  struct CGabionSketchParams;
  struct CGabionSketchOutline;

  // Redraws the view the preview shows now; nothing without a preview.
  void RefreshSketches(int option) override;
  // The cantilever wall's 2D sketch and 3D view on the preview's graphs.
  void Draw2DSketch(int option) override;
  void Draw3DSketch(int option) override;
  // The gabion wall's sketches and the result sketch of a result code.
  virtual void DrawGabion2DSketch(int option);
  virtual void DrawGabion3DSketch(int option);
  void DrawResultSketch(int code);
  // The bar chart of the soil-mechanics utilisations on the results graph.
  void DrawSoilUtilisationSketch();
  // The foundation widths the calculation used, at true scale.
  void DrawGeometryResultSketch();
  // The bar charts of one gabion joint (1-based); nothing is drawn when
  // there is no such joint or no results graph.
  void DrawGabionSlidingSketch(int joint);
  void DrawGabionOverturningSketch(int joint);
  // The reinforcement of the section that the selected result code names
  // (its low byte, 0 counting as 1), with the restraint reinforcement when
  // the crack flag's low byte is set; a number beyond the sections empties
  // the results graph.
  void DrawSectionSketch(int crack);
  void DrawCrackSectionSketch();
  // Section `index` (0-based) drawn as a stem section, upright, or as a
  // foundation section, lying; nothing for an index beyond the sections.
  void DrawWallSectionSketch(unsigned index, int crack);
  void DrawFoundationSectionSketch(unsigned index, int crack);
  // The wall's options in the context menu of a 2D (3D) graph.
  virtual void Init2DSketchMenu(CWnd* graph);
  virtual void Init3DSketchMenu(CWnd* graph);
  // The cantilever wall's drawing values, labels and sizes.
  void BuildWallSketchParams(CWallSketchParams& params);
  // The colours of a fresh record (the layer colours are appended).
  static void InitSketchColors(CSketchColors& colours);
  // Every point and list the cantilever wall's sketches draw.
  void BuildWallOutline(CWallSketchOutline& out, CWallSketchParams params) const;
  // The point of a stem face (points from the foot upwards) at `depth`
  // below the crown.
  XY GetFacePointAtDepth(double depth, const std::vector<XY>& face, XY foot, XY crown) const;
  // The gabion wall's drawing values and outline.
  void BuildGabionSketchParams(CGabionSketchParams& params);
  void BuildGabionOutline(CGabionSketchOutline& out, CGabionSketchParams params) const;
  // Both the toe and the heel width of the foundation are given.
  bool HasBothFoundationProjections() const;

  // ---- Operations ------------------------------------------------------

  // Sets the load-combination data's norm, switches and mode from the
  // wall's options.
  void PrepareLoadCombinations();
  // The default effective tensile strength of a concrete: its "fctm", at
  // least 3.0.
  double GetDefaultFctEff(CString group, CString specification);
  // Keeps the four material names that the catalogue holds for the data's
  // norm and replaces each other one by the first the catalogue holds.
  void CheckMaterialNames();
  // After loading: only an empty material name takes the first the
  // catalogue holds. A name no catalogue knows (and the position carried no
  // copy of) stays, so that the position keeps the user's class and the
  // check before calculating refuses it.
  void FillEmptyMaterialNames();

  // A click on an item of the 2D sketch: takes the main dialog to the page
  // and input cell of the item (codes 1 to 17); other codes select nothing.
  void OnSketchItemClicked(CVistrel2D* pControl, int itemCode) override;

  CKesuDlg* GetMainDlg() const { return m_pMainDlg; }
  void SetMainDlg(CKesuDlg* pMainDlg) { m_pMainDlg = pMainDlg; }
  CKesuPreviewDlg* GetPreviewDlg() const { return m_pPreviewDlg; }
  void SetPreviewDlg(CKesuPreviewDlg* pPreviewDlg) { m_pPreviewDlg = pPreviewDlg; }

  // The caption of the soil-layer tab (tab 4) for the data's variant.
  CString GetSoilTabCaption() const;
  // Variant tests (without regard to case).
  bool IsVariant(LPCSTR variant) const { return m_strModuleName.CompareNoCase(variant) == 0; }

  // How Load reaches the dialogs, which live in the dialog library: that
  // library sets these when it is loaded. While one is not set, or the
  // dialog it needs does not exist (a silent calculation), the step is
  // skipped.
  // Replaces the caption of a tab of the main dialog.
  static void (*s_pfnSetTabCaption)(CKesuDlg* pMainDlg, int tab, const CString& caption);
  // Restores the preview's stored 3D view.
  static void (*s_pfnRestoreView3D)(CKesuPreviewDlg* pPreviewDlg);
  // The preview's current tab (0 the 3D view, 1 the 2D sketch, 3 the result
  // sketch), which RefreshSketches draws; -1 when it cannot be told.
  static int (*s_pfnGetPreviewTab)(CKesuPreviewDlg* pPreviewDlg);

  // ---- Members, in declaration order -----------------------------------

  CSteuValues steu;
  // Calculation control, stored in "steu" after the control values (its
  // berart and lastfall are the ones the document keeps).
  int berart;
  int lastfall;
  int nwstand;
  double erhstand;
  int nwwand;
  double erhwand;
  int kumlag;
  CMateValues mate;
  CGeomValues geom;
  CBomeValues bome;
  int in_grad;
  CArray<CSoilLayer, const CSoilLayer&> schichten;
  CBowaTalValues tal;
  CArray<CWallLoad, const CWallLoad&> lasten;
  // Only while a file before version 15.2 is read.
  CArray<COldAreaLoad, const COldAreaLoad&> flast_tal;
  CArray<COldAreaLoad, const COldAreaLoad&> flast_berg;
  CArray<COldPartialLoad, const COldPartialLoad&> tlast;
  CArray<COldLineLoad, const COldLineLoad&> llast;
  CTeilValues teil;
  CBemeValues beme;
  CAusgValues ausg;
  CAusgValues user;   // the user's own output choice ("ausg/user")
  CExpoKlassen expo_wand;
  CExpoKlassen expo_fund;
  CString wand_beton;  // concrete class name
  double wand_cnom;    // nominal cover
  double wand_riss;    // permitted crack width
  CString fund_beton;
  double fund_cnom;
  double fund_riss;
  CRissValues riss_wand;
  CRissValues riss_fund;
  int mitverd;
  int geraet;
  CDouble bp;
  CDouble eg;
  CDouble zk;
  CKesuResults results;
  // Borrowed, never deleted: the preview's graphs, the main dialog and the
  // preview dialog.
  CVistrel2D* m_pGraph2D;
  CVistrel2D* m_pGraphResult;
  CVistrel3D* m_pGraph3D;
  CKesuDlg* m_pMainDlg;
  CKesuPreviewDlg* m_pPreviewDlg;

 private:
  // Sections of the input element.
  void ReadAusg(int element, LPCSTR childName, CAusgValues& values);
  void WriteAusg(int element, LPCSTR childName, const CAusgValues& values);
  void ReadCalcControl(int input);
  void WriteCalcControl(int input);
  void ReadMate(int input);
  void WriteMate(int input, int normCode);
  void ReadGeom(int input);
  void WriteGeom(int input);
  void ReadBeme(int input);
  void WriteBeme(int input);
  void ReadBome(int input);
  void WriteBome(int input);
  void ReadBomeFurther(int input);
  void WriteBomeFurther(int input);
  void ReadBowaTal(int input);
  void WriteBowaTal(int input);
  void ReadBowaLayers(int input);
  void WriteBowaLayers(int input);
  void ReadLast(int input);
  void WriteLast(int input);
  void ReadTeil(int input);
  void WriteTeil(int input);
  void ReadExpo(int input);
  void WriteExpo(int input);
  static void ReadRiss(int element, CRissValues& values);
  static void WriteRiss(int element, CRissValues& values);
  // Files before version 15.2: their three load lists become the load list.
  void ReadOldLoads(int input);
  void ConvertOldLoads(int input);

  // The steps of Load after the sections.
  void ApplySoilTabCaption();
  void ApplyCatalogueUnitWeights();
  void NormaliseVariant();

  // Every number of the data, for the parser.
  void SetParser(CZUXParser* parser);
};

// A text of the wall data in the user's language.
CString KesuTranslate(LPCSTR text);

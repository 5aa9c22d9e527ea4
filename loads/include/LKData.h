// The load-combination data of a position: load cases, actions and the
// combinations generated from them.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "afxtempl.h"

class CBaseData;

class CLKData {
 public:
  // One load case: its number and the number of the action it belongs to
  // (0 = none).
  struct LK_LastfallType {
    int lf = 0;
    int einw = 0;
  };

  // One action.
  struct LK_EinwType {
    int einw = 0;               // action number; only numbers above 0 are used
    CString title;              // display title
    CString lastfaelle;         // text list of the action's load cases
    int indexGruppe = 0;        // load group in the offered group list
    int indexGruppeHHHH = 0;    // the library's load group: 0 and 4 permanent, 1 and 2 variable, 3 accidental
    int indexKategorie = 0;     // category within the load group
    int indexKLED = 0;          // load-duration class
    bool einwNichtAufteilen = false;
    int lastfallMax = 0;
    int lastfallMin = 0;
    int alternativgruppe = 0;   // 0 = none, 1 to 9
    CString desc;
    bool readonly = false;
    int maxmin = 0;
    int indexLuda = 0;          // the load transfer that made the action; 0 = the user's
  };

  // One generated combination.
  struct LK_ResultType {
    CString art;
    CString regel;
    CString regelUser;
    CString desc;
  };

  // `pOwner` is the position data the object belongs to.
  explicit CLKData(CBaseData* pOwner);
  ~CLKData();
  CLKData(const CLKData&) = delete;
  CLKData& operator=(const CLKData&) = delete;

  // Stores the generation mode (1, 2 or 3); any other value is reported and
  // stored all the same.
  void SetModus(int newModus);
  // Stores the load norm, remaps the categories of the variable actions
  // between the EC code and the other codes, and marks the norm as chosen.
  void SetNorm(int newNorm);
  // TRUE when an action with a number above 0 is accidental.
  BOOL HasAccidentalEinw() const;
  // Rebuilds each action's load-case text from the load cases, adds the
  // actions that load cases name and, with mitLastfallZuordnung, removes the
  // actions no load case uses.
  void UpdateEinwFromLastfaelle();
  // Generates the load combinations; FALSE when none were generated.
  BOOL GenerateCombinations(BOOL bInteractive);

  // Reads the child "lastUeberlagerung" of the position's input element.
  void ReadXml(int input);
  // Replaces the child "lastUeberlagerung" of the position's input element;
  // nothing before the first SetNorm. The factors of the norm go back as
  // they were read.
  void WriteXml(int input);

  // The position data that owns this object; its document receives the
  // protocols.
  CBaseData* owner;
  int lknorm;
  int modus;
  int version;
  bool normGewaehlt;
  // The switches, numbered 1 to 33 in this order.
  bool mitLastfallZuordnung;   // 1
  bool zeigeKLED;              // 2
  bool zeigeNichtAufteilen;    // 3
  bool zeigeKategorie;         // 4
  bool mitAlternativLasten;    // 5
  bool mitAlternativGruppen;   // 6
  int anzahlAlternativgruppen;
  bool mitGruppentyp5;         // 7
  bool mitGruppentyp6;         // 8
  bool ohneGenerierung;        // 9
  bool zeigeRegelnAnsehen;     // 10
  bool kombiEditierbar;        // 11
  bool protokollGammaPsi;      // 12
  bool protokollKombRegeln;    // 13
  bool zeigeGammaInfOption;    // 14
  bool nachweisMitGammaInf;    // 15
  bool nachweisSchalter[16];   // 16 to 31
  bool ohneGammaPsi;           // 32
  bool mitFaktoren;            // 33
  double schneeHoehe;
  double psi2_kran;
  double GInfFactor;
  // Derived: per action number, the text list of its load cases.
  CStringArray lastfaelleJeEinw;
  CArray<LK_LastfallType, const LK_LastfallType&> lastfallTab;
  CArray<LK_EinwType, const LK_EinwType&> einwTab;
  CArray<LK_ResultType, const LK_ResultType&> resultTab;

 private:
  // The factors of the norm come from the load-combination library, which
  // is not part of the system yet: the "sicherheitsbeiwerte" element read
  // last is kept as it was, in a document of its own, and written back
  // unchanged; 0 = none was read.
  int m_hKeptFactorsDoc;
};

// The load transfers of a position: support reactions taken over from other
// positions, as records with their document form "lastUebernahme".
#pragma once

#include <cstdio>

#include "Double.h"
#include "LKData.h"
#include "Load.h"
#include "afx.h"
#include "afxtempl.h"

// One transfer: which position and support it reads, how the source's
// actions map onto this position's actions, and the loads it made.
class CLUDataObj {
 public:
  // One support-reaction definition read from the source.
  struct LastDef {
    int iRichtg = 0;
    int iRichtgM = -1;
    int iEinw = 0;
    CLoad::LCList lcGen;
    int iLastTyp = 0;
    CString desc;
    CString EinwDesc;
    CDouble val, xa, xl, ey, ez;
    CDouble Amax, Amin, Ag, AmaxG, AminG;
    CDouble Mmax, Mmin, Mg, MmaxG, MminG;

    // Every field to its reset value.
    void Reset() { *this = LastDef(); }
    // The values to 0; direction, numbers and texts stay.
    void ClearValues();
    // One of the ten force and moment values exceeds 0.001 in magnitude.
    BOOL HasValues() const;
    // The forces (or moments) times -1, maximum and minimum exchanged where
    // the maximum is now the smaller.
    void ReverseForces();
    void ReverseMoments();
  };

  CLUDataObj();
  CLUDataObj(const CLUDataObj& other);
  // Copies what a read transfer needs when it is appended to the list (the
  // source's loads and maps replace the target's; its alternative groups and
  // envelopes are appended), not the support reactions read, the working
  // record or the log state.
  CLUDataObj& operator=(const CLUDataObj& other);
  ~CLUDataObj() = default;

  // The defaults; the support reactions, the loads and the alternative groups
  // given stay.
  void Reset();
  // Reads the first "lu" of `parent` (bFirst) or the one after the element
  // read last; FALSE when there is none.
  BOOL ReadXml(int parent, BOOL bFirst);
  // Adds a "lu" element to `parent`.
  void WriteXml(int parent);
  // The "load" children of the "lu" element read last.
  void ReadLoads();
  // The action of this position that takes the maximum (0) or minimum (1)
  // values of a source action; -1 for none.
  int LookupActionMap(int source, int which) const;
  // The loads by action number (stable).
  void SortLoads();
  // Takes back the alternative groups this transfer gave to actions of this
  // position (every action carrying one of them gets 0) and forgets them.
  void RemoveCreatedAlternativeGroups();
  // The smallest alternative group number from 1 to 99 that no action of
  // this position carries; 1 when all are taken.
  int FirstFreeAlternativeGroup() const;
  // ---- Reading the source's support reactions ----
  // A "folder" whose "desc" is `auflager` without regard to case.
  BOOL IsSupportFolder(int folder) const;
  // Reads the values of a folder and its sub-folders into `m_curDef` and
  // appends the completed records to `m_lastDefs`.
  void ReadFolder(int folder);
  void ReadFolderHeader(int folder);
  void ReadValue(int value);
  // Records with forces and moments become a moment record in place and a
  // force record appended at the end.
  void SplitForcesAndMoments();

  // ---- Actions of this position for the source's actions ----
  // The envelopes of the source's alternative groups over the support
  // records, and which groups act in fewer than two components.
  void BuildAlternativeGroupEnvelopes();
  // Fills both action maps for the source actions with support records,
  // taking this position's actions by `einwModus` and `einwKatModus` and
  // creating the ones missing. Source actions numbered above 9 999 or in an
  // alternative group above 199 are skipped.
  void MapActions();
  // A new action of this position for source action s: the next number
  // (never above 9 999: -1 then), group kind g, category k, alternative
  // group a, maximum (0) or minimum (1) values; entered in the map.
  int CreateAction(int s, int g, int k, int a, int maxmin);
  void SetActionMap(int s, int which, int d);
  void AssignAlternativeGroup(int d, int g);
  // This position's actions of group kind g and category k, in list order.
  void CollectActions(int g, int k, CArray<int, int>& numbers) const;
  int FindAlternativeTarget(int g, int k, int a) const;
  // The source action numbered n (not the n-th); null when there is none.
  const CLKData::LK_EinwType* FindSourceAction(int n) const;

  // ---- The transfer run ----
  // Opens the source (a relative name against this position's folder) and
  // reads its module codes and load combinations; FALSE when the source or
  // this position's document is missing.
  BOOL OpenSource();
  // Re-reads the support reactions and rebuilds the loads; TRUE when the
  // transfer ran through. A run that ends early changes nothing.
  BOOL Calc();
  // Closes the source opened by OpenSource.
  void CloseSource();
  // The developer's logs are written only for the developer's user name.
  static bool IsDebugUser();
  // A line in the run's log, when it is open.
  void LogLine(const char* format, ...) const;
  void CloseRunLog();
  void WriteStateBlock(std::FILE* f, const char* heading) const;
  void WriteSupportBlock(std::FILE* f, const char* heading) const;
  // Writes the support block anew into `name` in the current directory.
  void WriteSupportLog(const char* name, const char* heading) const;

  // ---- Building the transferred loads ----
  // The load every load of `def` starts from.
  static void InitLoadFromRecord(const LastDef& def, CLoad& load);
  // Direction 0 to 2, type 0 to 13, an action, and a value above 0.001.
  static BOOL IsValidLoad(const CLoad& load);
  // The six values of a load of type `type` from force F in direction dF and
  // moment M about dM (-1: the moment that goes with the force).
  static void FillLoadValues(int type, int dF, int dM, CDouble* values, double F, double M);
  // "extremal" for n <= 0, else "infolge Einw. " and the source action's text.
  CString LoadDescription(int n) const;
  // Appends the loads of one support record by `einwModus`; FALSE when the
  // record gives none.
  BOOL BuildLoads(const LastDef& def);
  // Appends the loads of the source's alternative groups that act in one
  // component only, from their envelopes.
  void BuildAlternativeGroupLoads();
  // Sorts the loads by action, scales them by `Faktor` and takes back the
  // alternative groups that ended with fewer than two actions.
  void FinishLoads();

  // ---- Rules for member destinations ----
  // The spacing for the run: `e` when the user gave it, else 1.0, or for a
  // roof source and beam kind 1 variants 4 to 8 the source's own (0.0 when
  // it has none).
  double GetSpacing() const;
  // Whether the transfer gives line loads (an empty destination code, or the
  // member pairs that take line loads).
  BOOL IsLineLoadTransfer() const;
  // The direction choices offered for `richtung` and the record's
  // directions, by source and destination kind.
  void ApplyDirectionRules(LastDef& def);
  // The record's load type, with the forces scaled by the spacing where a
  // member pair asks for it.
  void ApplyLoadTypeRules(LastDef& def);
  // The record's position, length, directions and load type.
  void ApplyRules(LastDef& def);
  void GetDirectionChoices(CStringArray& texts);
  // The five force values times `factor`, unless |factor| <= 0.001.
  static void ScaleForces(LastDef& def, double factor);

  // Stored.
  int version = 1;
  CString position;
  CString auflager;
  CString progModul;
  int einwModus = 0;
  int einwKatModus = 1;
  int richtung = 0;
  CDouble xa;
  CDouble xl;
  double e = 1.0;
  double Faktor = 1.0;
  BOOL eModByUser = FALSE;
  BOOL einzelLast = 0;
  BOOL streckenLast = 0;
  BOOL aktiv = TRUE;
  int einwMod = 0;
  CArray<int, int> EinwSrc2DestMax;
  CArray<int, int> EinwSrc2DestMin;
  CArray<CLoad, const CLoad&> m_load;

  // Working fields of the transfer run.
  CString ProgModulDest;
  bool m_bEinwIsOK = false;
  bool m_iEinwModusHHHH = false;
  int m_iIndex = 0;
  int m_iSourceFamily = 0;
  CLKData m_lkSource;
  CArray<LastDef, const LastDef&> m_lastDefs;
  LastDef m_curDef;
  CLKDataOwner* m_pOwner = nullptr;
  int m_luElement = 0;
  CStringArray m_richtungTexts;
  int m_ownDoc = 0;
  int m_srcDoc = 0;
  CString m_lastPosition;
  int m_logCounter = 0;
  // The run's log "LuData_%d.log" while a run writes it; never copied.
  std::FILE* m_runLog = nullptr;
  // The nesting depth of ReadFolder; deeper folders are skipped.
  int m_folderDepth = 0;
  CArray<CDouble, const CDouble&> m_altEnvelope[12];
  CArray<bool, bool> m_altSingle;
  CArray<int, int> m_altGroupsSet;
};

// The position's list of transfers.
class CLUData {
 public:
  CLUData();
  CLUData(const CLUData&) = delete;
  CLUData& operator=(const CLUData&) = delete;

  // Empties the list and forgets the owner.
  void Reset();
  // Reads the transfers from the child "lastUebernahme" of the position's
  // input element.
  void ReadXml(int input);
  // Replaces the child "lastUebernahme" of the position's input element,
  // then writes the owner's load-combination data once more; an empty list
  // leaves the element as the document holds it.
  void WriteXml(int input);
  // Recalculates every active transfer from its source position.
  void RecalcAll();

  // ---- For an editing dialog of transfers (this module has none) ----
  // The position files (names without ".csx") of the owner's folder that may
  // serve as sources: not the owner's own file, and no position of a module
  // without support reactions.
  void ListSourceCandidates(CStringArray& names) const;
  // The supports a source position exports: the non-empty "desc" of every
  // "folder" of its "exports". FALSE when the file cannot be opened.
  static BOOL ListSupports(const CString& positionFile, CStringArray& names);
  // Transfer i's position, support and place; the flags tell whether a load
  // has a value above 0.01 in x, y or z. FALSE for an index outside the list,
  // an inactive transfer or one without position or support, else whether a
  // flag is set.
  BOOL GetTransferSummary(int index, CString& position, CString& support, double& xa, double& xl, BOOL& inX,
                          BOOL& inY, BOOL& inZ) const;

  CArray<CLUDataObj, const CLUDataObj&> list;
  // The owning position; NULL until the position has been loaded.
  CLKDataOwner* m_pOwner;
};

// The wall's results after a calculation: the result tree that the results
// page shows and the numbers the result sketches draw.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "afxtempl.h"

// One row of a node's table: its cells (label and value text).
class CResultRow {
 public:
  CResultRow() = default;
  CResultRow(LPCSTR label, LPCSTR value);
  CResultRow(const CResultRow& other) { cells.Copy(other.cells); }
  CResultRow& operator=(const CResultRow& other);

  CStringArray cells;
};

// One node of the result tree.
class CResultItem {
 public:
  CResultItem() = default;
  CResultItem(const CResultItem& other) { *this = other; }
  CResultItem& operator=(const CResultItem& other);

  int code = 0;          // result-sketch code
  CString path;          // levels separated by a backslash
  CString rtfTip;        // help RTF handed to the host when the node is chosen
  int icon = 0;          // icon resource number
  bool expanded = false; // the node starts expanded
  CArray<CResultRow, const CResultRow&> rows;
};

// The result tree: a text and the nodes in insertion order.
class CResultList {
 public:
  CResultList() = default;
  CResultList(const CResultList& other) { *this = other; }
  CResultList& operator=(const CResultList& other);

  // Appends a node. Without an RTF tip of its own, it takes the tip of the
  // last node.
  void AddItem(int itemCode, LPCSTR itemPath, const CArray<CResultRow, const CResultRow&>& itemRows, int itemIcon,
               bool itemExpanded, LPCSTR itemRtfTip);
  void RemoveAll();

  CString text;
  CArray<CResultItem, const CResultItem&> items;
};

class CKesuResults {
 public:
  // Sliding of one gabion joint.
  struct CGabionSliding {
    int einkomb = 0;
    double einwirkung = 0.0;
    double widerstand = 0.0;
    double ausnutzung = 0.0;
  };
  // Overturning of one gabion joint.
  struct CGabionTilting {
    int einkomb_g = 0;
    double ngk = 0.0;
    double mgk = 0.0;
    double egk = 0.0;
    double ausnutzung_g = 0.0;
    int einkomb_q = 0;
    double nqk = 0.0;
    double mqk = 0.0;
    double eqk = 0.0;
    double ausnutzung_q = 0.0;
  };
  // Crack width of one section.
  struct CCrackResult {
    bool valid = false;
    bool lastValid = false;
    double mperm = 0.0;
    double sigma = 0.0;
    double dsGrenz = 0.0;
    double dsMod = 0.0;
    bool zwangValid = false;
    CString typ;
    double mz = 0.0;
    double sigmaZ = 0.0;
    double dsGrenzZ = 0.0;
    double dsModZ = 0.0;
    double asZ = 0.0;
  };
  // Reinforcement of one section.
  struct CSectionResult {
    CString name;   // "A-A", "B-B" or "n-n" for wall section n
    double as1 = 0.0;
    double as2 = 0.0;
    double asr1 = 0.0;
    double asr2 = 0.0;
    CCrackResult riss;
  };

  CKesuResults() = default;
  CKesuResults(const CKesuResults& other) { *this = other; }
  CKesuResults& operator=(const CKesuResults& other);

  // The empty state: no tree, every number 0, the lists empty.
  void Clear();

  CResultList list;
  double breite_tal = 0.0;
  double breite_mitte = 0.0;
  double breite_berg = 0.0;
  double breite_gesamt = 0.0;
  double abheben_q = 0.0;
  double abheben_a = 0.0;
  double gleiten = 0.0;
  double e6 = 0.0;  // overturning, b/6
  double e3 = 0.0;  // overturning, b/3
  double sohldruck = 0.0;
  double grundbruch = 0.0;
  double verschiebung = 0.0;
  CArray<CGabionSliding, const CGabionSliding&> gleiten_gabionen;
  CArray<CGabionTilting, const CGabionTilting&> kippen_gabionen;
  CArray<CSectionResult, const CSectionResult&> schnitte;
};

// One load that a load transfer hands to this position: forces and moments
// of one action at a node of the member, with a load type and a direction.
#pragma once

#include "Double.h"
#include "afx.h"
#include "afxcoll.h"
#include "afxtempl.h"

class CZUXParser;

class CLoad {
 public:
  // A list of load-case numbers with its text form "1,2,5".
  struct LCList {
    CString text;
    CArray<int, int> list;

    LCList() = default;
    LCList(const LCList& other) { *this = other; }
    LCList& operator=(const LCList& other);
    // The list from the text: each comma-separated part through atoi.
    void ParseList();
    // The text from the list: "%d" joined by ",".
    void FormatList();
  };

  CLoad() = default;
  CLoad(const CLoad& other) { *this = other; }
  CLoad& operator=(const CLoad& other);
  virtual ~CLoad() = default;

  // The attributes of a "load" element.
  void ReadXml(int element);
  void WriteXml(int element);

  // Start and end of the load along the member, from the node positions;
  // FALSE (start and end unchanged) for a node outside `nodeX`.
  BOOL GetRange(const CArray<double, double>& nodeX, double& start, double& end) const;
  // The load cut to the stretch from a to b.
  void Split(CLoad& out, const CArray<double, double>& nodeX, double a, double b) const;
  double MaxAbsValue() const;
  void SetParser(CZUXParser* parser);
  // Translated names of a load type (0 to 13) and a direction (0 to 2); empty
  // outside.
  static CString GetLoadTypeName(int loadType);
  static CString GetDirectionName(int direction);

  int lc = 0;
  int ltype = 0;
  int node = 0;
  int direction = 0;
  BOOL bHasDirection = 0;
  CDouble offset;
  CDouble length;
  CDouble ey;
  CDouble ez;
  CDouble val[6];
  LCList LCGen;
  CString desc;
};

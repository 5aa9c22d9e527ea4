// Values taken over from other positions of the project: each remembers the
// path to the value in the source position's "exports", the value and unit
// it had when it was last read, and the message its last refresh left.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "afxtempl.h"

class CImportData {
 public:
  class ImpVal {
   public:
    ImpVal() = default;
    // A copy starts without a message: the message belongs to the refresh
    // of the value it was left on.
    ImpVal(const ImpVal& other);
    // Copies the five stored members; the target keeps its message.
    ImpVal& operator=(const ImpVal& other);
    // Moving (the array relocating its elements) keeps everything.
    ImpVal(ImpVal&& other) noexcept = default;
    ImpVal& operator=(ImpVal&& other) noexcept = default;
    ~ImpVal() = default;

    // The stored attributes "varPath", "desc", "varName", "value", "unit"
    // of one element; the message is never stored.
    void ReadData(int element);
    void WriteData(int element) const;

    // Reads the value and unit again from the source position.
    // 0: read (or no source named), 1: the source file cannot be opened,
    // 2: the value is no longer exported. After a failure value and unit
    // stay as they were and `message` tells what happened.
    int Update();

    // The name under which the value is visible in formulas: the path up to
    // and including its last backslash, followed by the symbol.
    CString GetVariablePath() const;

    CString varPath;  // source title, then the "desc" texts down to the value
    CString desc;
    CString varName;
    double value = 0.0;
    CString unit;
    CString message;  // left by the last refresh; empty after a good one
  };

  CImportData() = default;
  virtual ~CImportData() = default;

  // "numOfValues" on `element` and one "value" child per value with "idx".
  void ReadData(int element);
  // One "value" child per value; "numOfValues" is the caller's.
  void WriteData(int element) const;

  CArray<ImpVal, const ImpVal&> values;
};

// Splits a value's path at backslashes: the first part followed by ".csx"
// names the source file, the further parts follow in order. An empty path
// gives an empty name and no parts.
void SplitImpValPath(const CString& path, CString& fileName, CStringArray& parts);

// Readable dumps of the library's containers and point types for a developer:
// a header line, an optional column line, one line per element and a footer,
// collected for one message box, appended to a log file, or both.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "afxtempl.h"
#include "pointtypes.h"
#include "xyline.h"

class CDebugDump {
 public:
  // Nothing collected, nothing written, frame lines on.
  CDebugDump();

  // Output off (the collected lines and the file name stay).
  void Reset();
  // Collect the lines and show them in a message box after each dump.
  void EnableMessageBox();
  // Append the lines, without header and footer, to the log file `path`.
  void Init(CString path);

  // When enabled: collects the text and/or writes it to the log file.
  void AddLine(CString text, bool enabled);
  // Shows every line collected so far in one message box (when collecting).
  void Show();

  void DumpIntArray(const CArray<int, int>& a);
  void DumpFloatArray(const CArray<float, float>& a);
  void DumpDoubleArray(const CArray<double, double>& a);
  void DumpStringArray(const CStringArray& a);
  void DumpInt(int v);
  void DumpUInt(UINT v);
  void DumpDWord(DWORD v);
  void DumpDouble(double v);
  void DumpString(CString v);
  void DumpXY(XY v);
  void DumpXYZ(XYZ v);
  void DumpXYPair(XYPair v);
  void DumpXYZChain(XYZChain v);
  void DumpINTVector(const INTVector& v);
  void DumpDWVector(const DWVector& v);
  void DumpINT64Vector(const INT64Vector& v);
  void DumpDBLVector(const DBLVector& v);
  void DumpSTRVector(const STRVector& v);
  void DumpINTINTVector(const INTINTVector& v);
  void DumpXYVector(const XYVector& v);
  void DumpXYZVector(const XYZVector& v);
  void DumpXYPairVector(const XYPairVector& v);
  void DumpfXZZVector(const fXZZVector& v);
  void DumpXYZChainVector(const XYZChainVector& v);
  // Each inner vector is dumped completely (and shown) after its index line.
  void DumpXYZVectorVector(const XYZVectorVector& v);

 private:
  template <class Body>
  void Frame(const char* header, const char* columns, Body body);
  template <class Body>
  void Frame(const char* header, const char* columns, const char* footer, Body body);

  BYTE m_toList;
  BYTE m_toFile;
  BYTE m_withFrame;
  CStringArray m_lines;
  CString m_logFile;
};

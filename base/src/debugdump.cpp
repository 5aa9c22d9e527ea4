/*
 * Formats values, points and containers as text lines and sends them to a message box, a log file
 * or nowhere. A dump method builds its lines in a lambda and hands it to Frame, which puts the
 * header, an optional column line and the footer around them and ends with Show. The lines all
 * leave through AddLine, which obeys the output flags, so EnableMessageBox or Init must be called
 * before a dump has any effect.
 */
#include "debugdump.h"

#include "LogFile.h"
#include "texttools.h"

namespace {

const char kFooter[] = "----------------------------------------------\n";
const char kOuterFooter[] = "==============================================\n";

CString Int(int v) { return IntToString(v, 10); }
CString Index(size_t i) { return Int(static_cast<int>(i)); }
CString Dbl(double v, int decimals) { return DoubleToString(v, decimals); }
CString Pad(const CString& text, int width) { return PadString(text, width, 0, ' ', false, false); }
CString ZeroPad(const CString& text, int width) { return PadString(text, width, 1, '0', false, false); }

CString Point(double x, double y) { return "(" + Dbl(x, 4) + "," + Dbl(y, 4) + ")"; }
CString Point(double x, double y, double z) { return "(" + Dbl(x, 4) + "," + Dbl(y, 4) + "," + Dbl(z, 4) + ")"; }
CString Point(const XY& p) { return Point(p.x, p.y); }
CString Point(const XYZ& p) { return Point(p.x, p.y, p.z); }

// "[i] " in front of a plain element.
CString Element(size_t i, const CString& text) { return "[" + Index(i) + "] " + text + "\n"; }
// "[i]" padded to the first column of a table.
CString Cell(size_t i) { return Pad("[" + Index(i) + "]", 5); }

// xDecimals sets the precision of x alone; y and z keep 4 decimals. The label counts towards the
// padded width of 25.
CString ChainPoint(const char* label, const XYZ& p, int xDecimals) {
  return Pad(CString(label) + "(" + Dbl(p.x, xDecimals) + "," + Dbl(p.y, 4) + "," + Dbl(p.z, 4) + ")", 25);
}

}  // namespace

// Both outputs start off, so a new object drops every line until one of them is enabled.
CDebugDump::CDebugDump() : m_toList(FALSE), m_toFile(FALSE), m_withFrame(TRUE) {}

// Lines already gathered in m_lines and the stored log path are left as they are.
void CDebugDump::Reset() {
  m_toList = FALSE;
  m_toFile = FALSE;
  m_withFrame = TRUE;
}

void CDebugDump::EnableMessageBox() {
  m_toList = TRUE;
  m_toFile = FALSE;
  m_withFrame = TRUE;
}

// File output goes without the frame, so the log receives just column lines and elements.
void CDebugDump::Init(CString path) {
  m_toList = FALSE;
  m_toFile = TRUE;
  m_withFrame = FALSE;
  m_logFile = path;
}

// The text is already formatted when it arrives here, so a dump costs its string work even with
// both outputs off.
void CDebugDump::AddLine(CString text, bool enabled) {
  if (!enabled) return;
  if (m_toList) m_lines.Add(text);
  // A CLogFile is made from the stored path for each line; no log object lives on between calls.
  if (m_toFile) CLogFile(m_logFile).WriteLine(text);
}

void CDebugDump::Show() {
  if (!m_toList) return;
  CString all;
  // Joined without separators, so each line has to bring its own line break.
  for (INT_PTR i = 0; i < m_lines.GetSize(); ++i) all += m_lines[i];
  AfxMessageBox(all, 0, 0);
}

template <class Body>
void CDebugDump::Frame(const char* header, const char* columns, Body body) {
  Frame(header, columns, kFooter, body);
}

// The body runs once, before Frame returns, so the lambdas may hold references to the caller's
// parameters. The column line is written even when the frame is off.
template <class Body>
void CDebugDump::Frame(const char* header, const char* columns, const char* footer, Body body) {
  AddLine(header, m_withFrame);
  if (columns != nullptr) AddLine(columns, true);
  body();
  AddLine(footer, m_withFrame);
  Show();
}

void CDebugDump::DumpIntArray(const CArray<int, int>& a) {
  Frame("\n--- Dump of a CArray<int,int> ----------------\n", nullptr, [&] {
    for (INT_PTR i = 0; i < a.GetSize(); ++i) AddLine(Element(i, Int(a[i])), true);
  });
}

// Elements are shown with 2 decimals, where DumpDouble gives 4.
void CDebugDump::DumpFloatArray(const CArray<float, float>& a) {
  Frame("\n--- Dump of a CArray<float,float> ------------\n", nullptr, [&] {
    for (INT_PTR i = 0; i < a.GetSize(); ++i) AddLine(Element(i, Dbl(a[i], 2)), true);
  });
}

void CDebugDump::DumpDoubleArray(const CArray<double, double>& a) {
  Frame("\n--- Dump of a CArray<double,double> ----------\n", nullptr, [&] {
    for (INT_PTR i = 0; i < a.GetSize(); ++i) AddLine(Element(i, Dbl(a[i], 2)), true);
  });
}

void CDebugDump::DumpStringArray(const CStringArray& a) {
  Frame("\n--- Dump of CStringArray ---------------------\n", nullptr, [&] {
    for (INT_PTR i = 0; i < a.GetSize(); ++i) AddLine(Element(i, a[i]), true);
  });
}

// Single values bypass Element, which would add an index, and so append the line break themselves.
void CDebugDump::DumpInt(int v) {
  Frame("\n--- Dump of an integer -----------------------\n", nullptr, [&] { AddLine(Int(v) + "\n", true); });
}

void CDebugDump::DumpUInt(UINT v) {
  Frame("\n--- Dump of a UINT ---------------------------\n", nullptr,
        [&] { AddLine(Int(static_cast<int>(v)) + "\n", true); });
}

void CDebugDump::DumpDWord(DWORD v) {
  Frame("\n--- Dump of a DWORD --------------------------\n", nullptr,
        [&] { AddLine(Int(static_cast<int>(v)) + "\n", true); });
}

void CDebugDump::DumpDouble(double v) {
  Frame("\n--- Dump of a double -------------------------\n", nullptr, [&] { AddLine(Dbl(v, 4) + "\n", true); });
}

void CDebugDump::DumpString(CString v) {
  Frame("\n--- Dump of a string -------------------------\n", nullptr, [&] { AddLine(v + "\n", true); });
}

void CDebugDump::DumpXY(XY v) {
  Frame("\n--- Dump of a XY -----------------------------\n", nullptr, [&] {
    // Written with 2 decimals, not through Point, which uses 4.
    AddLine(" XY.x = " + Dbl(v.x, 2) + "\n", true);
    AddLine(" XY.y = " + Dbl(v.y, 2) + "\n", true);
  });
}

void CDebugDump::DumpXYZ(XYZ v) {
  Frame("\n--- Dump of a XYZ ----------------------------\n", nullptr, [&] {
    AddLine(" XYZ.x = " + Dbl(v.x, 2) + "\n", true);
    AddLine(" XYZ.y = " + Dbl(v.y, 2) + "\n", true);
    AddLine(" XYZ.z = " + Dbl(v.z, 2) + "\n", true);
  });
}

void CDebugDump::DumpXYPair(XYPair v) {
  // Padding the first point to 19 keeps p2 in one column: "(12.0000,345.0000)" takes 18
  // characters.
  Frame("\n--- Dump of a XYPair -------------------------\n", "    p1(x,y)               p2(x,y)\n",
        [&] { AddLine(Pad(Point(v.p1), 19) + "   " + Pad(Point(v.p2), 19) + "\n", true); });
}

void CDebugDump::DumpXYZChain(XYZChain v) {
  Frame("\n--- Dump of a XYZChain -----------------------\n", nullptr, [&] {
    // x gets 4 decimals here, while DumpXYZChainVector passes 2.
    AddLine(ChainPoint(" pkt (x,y,z):   ", v.GetFirst(), 4) + "\n", true);
    AddLine(ChainPoint(" post(x,y,z):   ", v.GetSecond(), 4) + "\n", true);
  });
}

void CDebugDump::DumpINTVector(const INTVector& v) {
  Frame("\n--- Dump of INTVector ------------------------\n", nullptr, [&] {
    for (size_t i = 0; i < v.size(); ++i) AddLine(Element(i, Int(v[i])), true);
  });
}

void CDebugDump::DumpDWVector(const DWVector& v) {
  Frame("\n--- Dump of DWVector -------------------------\n", nullptr, [&] {
    for (size_t i = 0; i < v.size(); ++i) {
      // The cast to int keeps all 32 bits of a DWORD, and 8 hex digits are enough for any of them.
      AddLine(Element(i, "0x" + ZeroPad(IntToString(static_cast<int>(v[i]), 16), 8)), true);
    }
  });
}

void CDebugDump::DumpINT64Vector(const INT64Vector& v) {
  Frame("\n--- Dump of INT64Vector ----------------------\n", nullptr, [&] {
    // 64 bits can need 16 hex digits, hence twice the width used in DumpDWVector.
    for (size_t i = 0; i < v.size(); ++i) AddLine(Element(i, "0x" + ZeroPad(Int64ToString(v[i], 16), 16)), true);
  });
}

void CDebugDump::DumpDBLVector(const DBLVector& v) {
  Frame("\n--- Dump of DBLVector ------------------------\n", nullptr, [&] {
    for (size_t i = 0; i < v.size(); ++i) AddLine(Element(i, Dbl(v[i], 2)), true);
  });
}

void CDebugDump::DumpSTRVector(const STRVector& v) {
  Frame("\n--- Dump of STRVector ------------------------\n", nullptr, [&] {
    for (size_t i = 0; i < v.size(); ++i) AddLine(Element(i, v[i]), true);
  });
}

void CDebugDump::DumpINTINTVector(const INTINTVector& v) {
  Frame("\n--- Dump of an INTINTVector ------------------\n", "         p1(x,y)                      \n", [&] {
    // Both members go through the double overload of Point, so whole numbers appear with 4
    // decimals too.
    for (size_t i = 0; i < v.size(); ++i) AddLine(Cell(i) + Pad(Point(v[i].first, v[i].second), 19) + "\n", true);
  });
}

void CDebugDump::DumpXYVector(const XYVector& v) {
  Frame("\n--- Dump of a XYVector -----------------------\n", "         p1(x,y)                      \n", [&] {
    // The index cell fills 5 characters and the point 19, so the rows line up below the column
    // line.
    for (size_t i = 0; i < v.size(); ++i) AddLine(Cell(i) + Pad(Point(v[i]), 19) + "\n", true);
  });
}

void CDebugDump::DumpXYZVector(const XYZVector& v) {
  Frame("\n--- Dump of a XYZVector ----------------------\n", "         p1(x,y,z)                      \n", [&] {
    for (size_t i = 0; i < v.size(); ++i) AddLine(Cell(i) + Pad(Point(v[i]), 19) + "\n", true);
  });
}

void CDebugDump::DumpXYPairVector(const XYPairVector& v) {
  Frame("\n--- Dump of a XYPairVector -------------------\n", "         p1(x,y)               p2(x,y)\n", [&] {
    for (size_t i = 0; i < v.size(); ++i) {
      AddLine(Cell(i) + Pad(Point(v[i].p1), 19) + "   " + Pad(Point(v[i].p2), 19) + "\n", true);
    }
  });
}

void CDebugDump::DumpfXZZVector(const fXZZVector& v) {
  Frame("\n--- Dump of an fXZZVector --------------------\n", "         p1(x,zmin,zmax)                      \n", [&] {
    for (size_t i = 0; i < v.size(); ++i) {
      // Three numbers need more room than two: "(1.0000,2.0000,3.0000)" already takes 22
      // characters, so the width is 26.
      AddLine(Cell(i) + Pad(Point(v[i].x, v[i].zmin, v[i].zmax), 26) + "\n", true);
    }
  });
}

void CDebugDump::DumpXYZChainVector(const XYZChainVector& v) {
  Frame("\n--- Dump of a XYZChainVector -----------------\n", nullptr, [&] {
    for (size_t i = 0; i < v.size(); ++i) {
      // One element makes two rows in a single AddLine call. The 5 blanks after the break match
      // the width of the index cell, so the second point stands right below the first.
      AddLine(Cell(i) + ChainPoint(" pkt (x,y,z):   ", v[i].GetFirst(), 2) + "\n     " +
                  ChainPoint(" post(x,y,z):   ", v[i].GetSecond(), 2) + "\n",
              true);
    }
  });
}

void CDebugDump::DumpXYZVectorVector(const XYZVectorVector& v) {
  // Passes its own footer of equals signs, because each inner vector brings a complete frame with
  // the dashed one.
  Frame("\n=== Dump of a XYZVectorVector ================\n", nullptr, kOuterFooter, [&] {
    for (size_t i = 0; i < v.size(); ++i) {
      // Has no line break of its own; with the frame on, the header of the inner dump begins with
      // one.
      AddLine(Cell(i), true);
      // The inner dump runs its own Frame and with it Show, so in message box mode a box appears
      // for each inner vector before the outer one.
      DumpXYZVector(v[i]);
    }
  });
}

/*
 * Shows a list of variables as rows of an editable grid, and turns UTF-8 text into RTF. The grid
 * is given the address of each value in OnInitDialog and carries the edits back in OnOK, so the
 * list has to outlive the dialog and its elements must not move while it is open. RtfEscapeText
 * stands apart from the dialog and walks its text with NextCodePoint.
 */
#include "oRIXDlgInputVal.h"

#include "TreloManager.h"

CoRIXDlgInputVal::CoRIXDlgInputVal(CValueList* values, CWnd* pParent)
    : CDialog(IDD_ORIXDLGINPUTVAL, pParent), m_pValues(values) {}

CoRIXDlgInputVal::~CoRIXDlgInputVal() = default;

void CoRIXDlgInputVal::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ORIX_INPUTGRID, m_grid);
}

CString CoRIXDlgInputVal::DisplayFormat(const CString& unit) {
  // The grid formats the value with printf: a "%" of the unit would be read
  // as a conversion and garble the row.
  CString safeUnit(unit);
  safeUnit.Replace("%", "%%");
  // The unit "%" gives "%.2lf [%%]", which printf shows as "12.50 [%]".
  return "%.2lf [" + safeUnit + "]";
}

BOOL CoRIXDlgInputVal::OnInitDialog() {
  CDialog::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_oRIX", "DlgInputVal", m_hWnd);
  if (m_pValues != nullptr) {
    for (INT_PTR i = 0; i < m_pValues->GetSize(); ++i) {
      CoRIXSubData::CVariableDef& value = m_pValues->ElementAt(i);
      m_grid.AddDoubleRow(value.desc, &value.val, DisplayFormat(value.unit), 1.0);
    }
  }
  m_grid.SetupGrid();
  m_grid.ExchangeData(FALSE);
  m_grid.SetColumnWeight(0, 75);
  m_grid.SetColumnWeight(1, 25);
  m_grid.AdjustLayout();
  return TRUE;
}

void CoRIXDlgInputVal::OnOK() {
  // The grid is read before the base class ends the dialog; a cancel does not come through here.
  m_grid.ExchangeData(TRUE);
  CDialog::OnOK();
}

namespace {

// The code point of the UTF-8 sequence at i (i moves past it); a stray byte
// stands for itself.
unsigned NextCodePoint(const CString& text, int& i) {
  const auto byte = [&](int k) { return static_cast<unsigned char>(text[k]); };
  const unsigned first = byte(i++);
  int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
  // A sequence cut off by the end of the text yields its lead byte alone.
  if (more == 0 || i + more > text.GetLength()) return first;
  // The mask keeps the payload bits of the lead byte: for E2 82 AC, more is 2, the mask 0x0F and
  // the result 0x20AC.
  unsigned cp = first & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    // i still stands just behind the lead byte, so the bytes after it are read afresh.
    if ((byte(i + k) & 0xC0) != 0x80) return first;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += more;
  return cp;
}

}  // namespace

CString RtfEscapeText(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength();) {
    const unsigned cp = NextCodePoint(text, i);
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x100) {
      CString hex;
      hex.Format("\\'%02x", cp);
      out += hex;
    } else {
      CString unicode;
      unicode.Format("\\u%d?", static_cast<int>(static_cast<short>(cp > 0xFFFF ? '?' : cp)));
      out += unicode;
    }
  }
  return out;
}

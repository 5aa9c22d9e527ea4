#include "GridCellRich.h"

#include <algorithm>
#include <cstring>

#include "ZUXGridCtrl.h"
#include "richedit.h"

IMPLEMENT_DYNAMIC(CZUXRichEditCtrl, CRichEditCtrl)

BEGIN_MESSAGE_MAP(CZUXRichEditCtrl, CRichEditCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_PAINT()
END_MESSAGE_MAP()

void CZUXRichEditCtrl::ToParent(UINT message, UINT nFlags, CPoint point) {
  CWnd* pParent = GetParent();
  if (pParent == nullptr) return;
  MapWindowPoints(pParent, &point, 1);
  pParent->SendMessage(message, nFlags, MAKELPARAM(point.x, point.y));
}

void CZUXRichEditCtrl::OnLButtonDown(UINT nFlags, CPoint point) { ToParent(WM_LBUTTONDOWN, nFlags, point); }
void CZUXRichEditCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) { ToParent(WM_LBUTTONDBLCLK, nFlags, point); }
void CZUXRichEditCtrl::OnPaint() { PaintDefault(); }

IMPLEMENT_DYNCREATE(CZUXGridCellRich, CGridCell)

namespace {

// The child's window class, registered by the rich-edit library.
constexpr const char* kChildClass = "RICHEDIT50W";
constexpr UINT kChildId = 0xFFFF;

// The suite's control words, replaced in this order; later steps see what
// earlier ones made.
constexpr const char* kMarkup[][2] = {
    {"\\super ", "\\super \\fs20"},   {"\\sub ", "\\sub \\fs20"},   {"\\sub0", "\\nosupersub"},
    {"\\super0", "\\nosupersub"},     {"\\nosupersub", "\\nosupersub\\fs0"},
    {"\\default ", "\\f0 "},          {"\\default0", "\\f0"},       {"\\defaultfont ", "\\f0 "},
    {"\\defaultfont0", "\\f0"},       {"\\arial ", "\\f1 "},        {"\\arial0", "\\f0"},
    {"\\symbol ", "\\f2 "},           {"\\symbol0", "\\f0"},        {"\\times ", "\\f3 "},
    {"\\times0", "\\f0"},             {"\\greek ", "\\f2 "},        {"\\greek0", "\\f0"},
    {"\\fs0 ", "\\fs16 "},            {"\\defaultsize ", "\\fs16 "}, {"\\cfdefault", "\\cf1"},
    {"\\cfblack", "\\cf3"},           {"\\cfwhite", "\\cf4"},       {"\\cfred", "\\cf5"},
    {"\\cfgreen", "\\cf6"},           {"\\cfblue", "\\cf7"},
};

// Text is UTF-8 here, the document is ANSI: every character beyond ASCII
// goes in as a Unicode control word, so that "ä" shows as itself. Bytes that
// are no UTF-8 pass as they are.
std::string EscapeNonAscii(const CString& text) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text.GetString());
  const auto* end = p + text.GetLength();
  auto unicode = [&out](long cp) {
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      const long high = 0xD800 + (cp >> 10), low = 0xDC00 + (cp & 0x3FF);
      out += "\\u" + std::to_string(high - 0x10000) + "?\\u" + std::to_string(low - 0x10000) + "?";
      return;
    }
    out += "\\u" + std::to_string(cp > 32767 ? cp - 65536 : cp) + "?";
  };
  while (p < end) {
    const unsigned char c = *p;
    int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
    if (c < 0x80 || extra == 0 || end - p <= extra) {
      out.push_back(static_cast<char>(*p++));
      continue;
    }
    long cp = c & (0x3F >> extra);
    bool ok = true;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(static_cast<char>(*p++));
      continue;
    }
    unicode(cp);
    p += extra + 1;
  }
  return out;
}

// Hands out the document front first, at most the requested size at a time.
struct StreamSource {
  const std::string* document;
  size_t position;
};

DWORD StreamOut(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  const size_t left = source->document->size() - source->position;
  const size_t n = std::min(left, static_cast<size_t>(std::max<LONG>(cb, 0)));
  if (n > 0) std::memcpy(buffer, source->document->data() + source->position, n);
  source->position += n;
  if (pcb != nullptr) *pcb = static_cast<LONG>(n);
  return 0;
}

std::string Rgb(COLORREF colour) {
  return "\\red" + std::to_string(GetRValue(colour)) + "\\green" + std::to_string(GetGValue(colour)) + "\\blue" +
         std::to_string(GetBValue(colour));
}

}  // namespace

CZUXGridCellRich::CZUXGridCellRich() { AfxInitRichEdit(); }

CZUXGridCellRich::~CZUXGridCellRich() {
  if (m_pSuiteGrid != nullptr) m_pSuiteGrid->UnregisterRichCell(this);
  if (CWnd* pEdit = GetEditWnd()) pEdit->DestroyWindow();
  DestroyChild();
}

void CZUXGridCellRich::SetGrid(CGridCtrl* pGrid) {
  CGridCell::SetGrid(pGrid);
  auto* pSuite = dynamic_cast<CZUXGridCtrl*>(pGrid);
  if (pSuite == m_pSuiteGrid) return;
  if (m_pSuiteGrid != nullptr) m_pSuiteGrid->UnregisterRichCell(this);
  m_pSuiteGrid = pSuite;
  if (m_pSuiteGrid != nullptr) m_pSuiteGrid->RegisterRichCell(this);
}

CString CZUXGridCellRich::MarkupToRtf(LPCSTR text) {
  CString rtf = text != nullptr ? text : "";
  for (const auto& step : kMarkup) rtf.Replace(step[0], step[1]);
  return rtf;
}

std::string CZUXGridCellRich::BuildDocument(LPCSTR faceName, COLORREF text, COLORREF back, DWORD format,
                                            LPCSTR markup) {
  std::string document =
      "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}";
  document += faceName != nullptr && *faceName != '\0' ? faceName : "Tahoma";
  document +=
      ";}{\\f1\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Arial;}{\\f2\\froman\\fcharset2\\fprq2{\\*"
      "\\panose 05050102010706020507}Symbol;}{\\f3\\fswiss\\fcharset0\\fprq2{\\*\\panose "
      "020b0604020202020204}Times New Roman;}}{\\colortbl;";
  document += Rgb(text) + ";" + Rgb(DocumentBackground(back));
  document +=
      ";\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0\\green0"
      "\\blue255;}\\deflang1033\\pard\\tx360\\tx720\\tx1080\\tx1440\\tx1800\\tx2160\\tx2520\\tx2880\\tx3240\\tx3600"
      "\\tx3960\\tx4320\\tx4680\\tx5040\\tx5400\\tx5760\\tx6120\\tx6480\\plain\\f0\\fs16\\cf1\\cb2";
  document += (format & DT_RIGHT) ? "\\qr" : (format & DT_CENTER) ? "\\qc" : "\\ql";
  document += " " + EscapeNonAscii(MarkupToRtf(markup)) + "\\par }";
  return document;
}

BOOL CZUXGridCellRich::ShowText(LPCSTR text) {
  if (!m_bCreated || !::IsWindow(m_Child.GetSafeHwnd())) return FALSE;
  CString face;
  if (CGridCtrl* pGrid = GetGrid(); pGrid != nullptr && ::IsWindow(pGrid->m_hWnd)) {
    if (auto hFont = reinterpret_cast<HFONT>(pGrid->SendMessage(WM_GETFONT, 0, 0))) {
      LOGFONTA lf{};
      if (::GetObjectA(hFont, sizeof lf, &lf) > 0) face = lf.lfFaceName;
    }
  }
  const COLORREF back = GetBackClr();
  m_LastDocument = BuildDocument(face, GetTextClr(), back, GetFormat(), text);
  m_Child.SetWindowText("");
  StreamSource source{&m_LastDocument, 0};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &StreamOut};
  m_Child.StreamIn(SF_RTF | SFF_SELECTION, stream);
  m_Child.SetBackgroundColor(FALSE, DocumentBackground(back));
  // The text is read from its first line: the caret after the streamed text
  // must not scroll the first line out of the small cell.
  m_Child.SetSel(0, 0);
  m_Child.SendMessage(WM_VSCROLL, SB_TOP, 0);
  return TRUE;
}

void CZUXGridCellRich::DestroyChild() {
  if (m_bCreated && ::IsWindow(m_Child.GetSafeHwnd())) m_Child.DestroyWindow();
  m_bCreated = false;
}

BOOL CZUXGridCellRich::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  const BOOL result = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  rect.left += 2;
  rect.top += 2;
  // Never edited in place: with the flag set and no editor, an edit opens
  // nothing.
  m_bEditing = TRUE;
  if (m_pSuiteGrid != nullptr) m_pSuiteGrid->NoteRichCellDrawn(this);
  DestroyChild();
  CGridCtrl* pGrid = GetGrid();
  if (pGrid == nullptr || !::IsWindow(pGrid->m_hWnd) || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  if (!m_Child.CWnd::Create(kChildClass, nullptr, WS_CHILD | WS_VISIBLE | ES_RIGHT, rect, pGrid, kChildId)) {
    m_bCreated = false;
    return FALSE;
  }
  m_bCreated = true;
  m_Child.SendMessage(WM_SETFONT, pGrid->SendMessage(WM_GETFONT, 0, 0), FALSE);
  m_Child.SetReadOnly(TRUE);
  ShowText(GetText());
  m_Child.UpdateWindow();
  m_Child.Invalidate();
  // The cell is being painted now: the old child's place needs no second
  // paint, which would only make the child anew.
  pGrid->ValidateRect(&rect);
  return result;
}

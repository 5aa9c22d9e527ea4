#include "oRIXSubDlg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "MenuCreator.h"
#include "ProgramDirs.h"
#include "RegSettings.h"
#include "RtfBlockBuffer.h"
#include "TreloManager.h"
#include "VAVIR.h"
#include "VarDef.h"
#include "afxdlgs.h"
#include "afxfile.h"
#include "kesufile.h"
#include "kesupath.h"
#include "ZUXParser.h"
#include "oRIXSubData.h"

namespace {

CString Translate(const char* text) { return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_oRIX", "SubDlg", text)); }

constexpr int kTextHeights[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 36};
constexpr const char* kZoomTexts[] = {"50 %",  "60 %",  "70 %",  "75 %",  "80 %",  "85 %",  "90 %",  "95 %",  "100 %",
                                      "105 %", "110 %", "115 %", "120 %", "125 %", "130 %", "140 %", "150 %", "200 %"};
constexpr int kZoomEntries = 19;   // "Seitenbreite" and the percentages
constexpr int kDefaultZoom = 9;    // "100 %"
constexpr int kBulletTab = 227;    // twips
constexpr int kNumberTab = 567;    // twips
constexpr int kIndentStep = 567;   // twips, 1 cm

// Positions of the check buttons on the toolbars, separators counted.
constexpr int kFirstChecks[] = {18, 19, 20, 21, 22, 23, 24};
constexpr int kSecondChecks[] = {5, 6, 7, 8};

// The context menu's entries in their order.
struct MenuEntry {
  UINT id;
  const char* text;
};
constexpr MenuEntry kContextMenu[] = {
    {100, "Kopieren"},
    {101, "Einfügen"},
    {102, "Aussschneiden"},
    {103, "Als Baustein speichern"},
    {104, "Löschen"},
    {105, "Alles Löschen"},
    {0, "-"},
    {107, "Formel"},
    {108, "Setze Bereich für SUMME"},
};

// The id of a plain menu separator, never chosen.
constexpr UINT kSeparatorId = 0xFFFF;

// The UTF-8 text as UTF-16 into a buffer of `size` units with its end mark;
// a character that no longer fits is left out whole.
void CopyWide(const CString& text, WCHAR* buffer, int size) {
  int out = 0;
  const int length = text.GetLength();
  for (int i = 0; i < length;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    unsigned cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int k = 1; k <= extra && i + k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    i += extra + 1;
    const int units = cp > 0xFFFF ? 2 : 1;
    if (out + units > size - 1) break;
    if (units == 2) {
      cp -= 0x10000;
      buffer[out++] = static_cast<WCHAR>(0xD800 + (cp >> 10));
      buffer[out++] = static_cast<WCHAR>(0xDC00 + (cp & 0x3FF));
    } else {
      buffer[out++] = static_cast<WCHAR>(cp);
    }
  }
  buffer[out] = 0;
}

}  // namespace

BOOL WriteTextFile(LPCSTR path, LPCSTR text) {
  if (!path || !*path || !text) return FALSE;
  return KesuWriteFile(KesuToNativePath(path), KesuWindowsText(text)) == 0 ? TRUE : FALSE;
}

CoRIXSubDlg::CFirstToolBar::~CFirstToolBar() = default;

CoRIXSubDlg::CSecondToolBar::~CSecondToolBar() {
  if (::IsWindow(styleCombo.GetSafeHwnd())) styleCombo.DestroyWindow();
  if (::IsWindow(heightCombo.GetSafeHwnd())) heightCombo.DestroyWindow();
  if (::IsWindow(zoomCombo.GetSafeHwnd())) zoomCombo.DestroyWindow();
}

BOOL CoRIXSubDlg::CSecondToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  CWnd* owner = GetParent();
  if (owner != nullptr && ::IsWindow(owner->GetSafeHwnd())) {
    owner->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return CToolBar::OnCommand(wParam, lParam);
}

BEGIN_MESSAGE_MAP(CoRIXSubDlg, CDialog)
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_MOUSEWHEEL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CoRIXSubDlg::CoRIXSubDlg(CWnd* pParent) : CDialog(IDD_ORIXSUBDLG, pParent) {}

CoRIXSubDlg::~CoRIXSubDlg() = default;

void CoRIXSubDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ORIX_STANDALONE, standAloneButton);
}

BOOL CoRIXSubDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  AfxInitRichEdit2();
  editor.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                    ES_NOHIDESEL | ES_WANTRETURN,
                CRect(100, 100, 200, 200), this, IDC_ORIX_EDITOR);
  if (::IsWindow(editor.GetSafeHwnd())) editor.NewFromTemplate();
  RecalcLayout();
  CreateToolBars();
  hAccel = ::LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(IDR_ORIX_KEYS));
  if (::IsWindow(standAloneButton.GetSafeHwnd())) {
    if (bEmbedded) {
      standAloneButton.ShowWindow(SW_HIDE);
    } else {
      standAloneButton.SetButtonBitmap(102);
    }
  }
  return TRUE;
}

void CoRIXSubDlg::CreateToolBars() {
  const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP;
  if (!firstToolBar.CreateEx(this, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
      !firstToolBar.LoadToolBar(IDR_ORIX_FIRSTBAR)) {
    return;
  }
  firstToolBar.ShowWindow(SW_SHOW);
  firstToolBar.SetBarStyle(CBRS_ALIGN_TOP | CBRS_TOOLTIPS);
  if (secondToolBar.CreateEx(this, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR + 1) &&
      secondToolBar.LoadToolBar(IDR_ORIX_SECONDBAR)) {
    CreateCombo(secondToolBar.styleCombo, orixcmd::kStyleCombo, 90, FALSE);
    if (::IsWindow(secondToolBar.styleCombo.GetSafeHwnd())) {
      CreateCombo(secondToolBar.heightCombo, orixcmd::kHeightCombo, 40, TRUE);
    }
    if (::IsWindow(secondToolBar.heightCombo.GetSafeHwnd())) {
      CreateCombo(secondToolBar.zoomCombo, orixcmd::kZoomCombo, 90, FALSE);
    }
    CComboBox& styleBox = secondToolBar.styleCombo;
    if (::IsWindow(styleBox.GetSafeHwnd())) {
      styleBox.AddString(Translate("Standard"));
      for (int level = 1; level <= 9; ++level) {
        // Each level is a text of its own, as in the context menu.
        CString german;
        german.Format("Überschrift %d", level);
        styleBox.AddString(Translate(german));
      }
      styleBox.SetCurSel(0);
    }
    if (::IsWindow(secondToolBar.heightCombo.GetSafeHwnd())) {
      for (int height : kTextHeights) {
        CString text;
        text.Format("%ld", static_cast<long>(height));
        secondToolBar.heightCombo.AddString(text);
      }
    }
    CComboBox& zoomBox = secondToolBar.zoomCombo;
    if (::IsWindow(zoomBox.GetSafeHwnd())) {
      zoomBox.AddString(Translate("Seitenbreite"));
      for (const char* text : kZoomTexts) zoomBox.AddString(text);
      int zoom = kDefaultZoom;
      theRegSettings.GetInt("oRIX", "iZoom", &zoom, kDefaultZoom);
      if (zoom < 0 || zoom >= kZoomEntries) zoom = kDefaultZoom;
      zoomBox.SetCurSel(zoom);
    }
    secondToolBar.ShowWindow(SW_SHOW);
    secondToolBar.SetBarStyle(CBRS_ALIGN_TOP | CBRS_TOOLTIPS);
  }
  RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
  for (int index : kFirstChecks) {
    firstToolBar.SetButtonStyle(index, firstToolBar.GetButtonStyle(index) | TBBS_CHECKBOX);
  }
  if (::IsWindow(secondToolBar.GetSafeHwnd())) {
    for (int index : kSecondChecks) {
      secondToolBar.SetButtonStyle(index, secondToolBar.GetButtonStyle(index) | TBBS_CHECKBOX);
    }
    secondToolBar.GetToolBarCtrl().EnableButton(orixcmd::kOutput, !bEmbedded);
  }
}

void CoRIXSubDlg::CreateCombo(CComboBox& combo, UINT placeholder, int width, BOOL editable) {
  const int index = secondToolBar.CommandToIndex(placeholder);
  if (index < 0) return;
  secondToolBar.SetButtonInfo(index, placeholder, TBBS_SEPARATOR, width);
  CRect rect;
  secondToolBar.GetItemRect(index, &rect);
  rect.top += 2;
  rect.bottom += 800;
  const DWORD style = WS_CHILD | WS_VISIBLE | CBS_AUTOHSCROLL | CBS_HASSTRINGS | WS_VSCROLL |
                      (editable ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
  if (!combo.Create(style, rect, &secondToolBar, placeholder)) return;
  combo.SetFont(GetFont());
  combo.ShowWindow(SW_SHOW);
}

// ---------------------------------------------------------------------------
// Layout, visibility, wheel

void CoRIXSubDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CoRIXSubDlg::RecalcLayout() {
  if (!::IsWindow(editor.GetSafeHwnd())) return;
  if (!m_bLaidOut) {
    m_bLaidOut = TRUE;
    resize.Add(editor.GetSafeHwnd(), 0, 0, 100, 100, 5, 50, -5, -5);
    if (::IsWindow(standAloneButton.GetSafeHwnd())) {
      resize.Add(standAloneButton.GetSafeHwnd(), 100, 0, 100, 0, -20, 0, 0, 20);
    }
  }
  CRect client;
  GetClientRect(&client);
  resize.Resize(client);
  // The text's frame follows the editor's size with the template's margins,
  // so that the text wraps at the visible width and the page-width zoom
  // follows the window.
  CRect text;
  editor.GetClientRect(&text);
  text.left = std::min(20L, static_cast<long>(text.right));
  text.top = std::min(5L, static_cast<long>(text.bottom));
  editor.SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&text));
  if (::IsWindow(secondToolBar.zoomCombo.GetSafeHwnd())) {
    const int index = secondToolBar.zoomCombo.GetCurSel();
    if (index == 0) ApplyZoom();
  }
}

void CoRIXSubDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (bShow) {
    if (bSymbolDlgShown) ShowSymbolDialog();
  } else if (bSymbolDlgCreated && ::IsWindow(symbolDlg.GetSafeHwnd())) {
    symbolDlg.ShowWindow(SW_HIDE);
  }
  if (::IsWindow(editor.GetSafeHwnd())) editor.Invalidate();
  Invalidate();
}

BOOL CoRIXSubDlg::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if ((nFlags & MK_CONTROL) == 0) return CDialog::OnMouseWheel(nFlags, zDelta, pt);
  if (::IsWindow(secondToolBar.zoomCombo.GetSafeHwnd())) {
    CString text;
    text.Format("%ld %%", static_cast<long>(editor.GetZoomPercent()));
    // A drop-down list shows only its own entries: a zoom between them
    // leaves the list as it is.
    const int index = secondToolBar.zoomCombo.FindStringExact(-1, text);
    if (index >= 0) secondToolBar.zoomCombo.SetCurSel(index);
  }
  return TRUE;
}

void CoRIXSubDlg::OnDestroy() {
  if (bSymbolDlgCreated && ::IsWindow(symbolDlg.GetSafeHwnd())) symbolDlg.DestroyWindow();
  if (autoTextDoc != 0) {
    VAVIR_CloseDoc(autoTextDoc);
    autoTextDoc = 0;
  }
  CDialog::OnDestroy();
}

void CoRIXSubDlg::ApplyZoom() {
  if (!::IsWindow(secondToolBar.zoomCombo.GetSafeHwnd()) || !::IsWindow(editor.GetSafeHwnd())) return;
  const int index = secondToolBar.zoomCombo.GetCurSel();
  if (index < 0) return;
  CString text;
  secondToolBar.zoomCombo.GetLBText(index, text);
  int zoom = 0;
  if (text == Translate("Seitenbreite")) {
    CRect rect;
    editor.SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    zoom = static_cast<int>(rect.Width() / 650.0 * 100.0);
  } else {
    zoom = std::atoi(text);
  }
  if (zoom <= 10 || zoom >= 250) return;
  editor.SetZoom(zoom);
}

// ---------------------------------------------------------------------------
// Exchange

BOOL CoRIXSubDlg::UpdateData(BOOL bSave) {
  if (!::IsWindow(GetSafeHwnd()) || !::IsWindow(editor.GetSafeHwnd())) return TRUE;
  if (bSave) {
    CDialog::UpdateData(TRUE);
    if (pData == nullptr) return TRUE;
    long start = 0, end = 0;
    editor.GetSel(start, end);
    editor.SetSel(0, -1);
    long allStart = 0, allEnd = 0;
    editor.GetSel(allStart, allEnd);
    pData->isEmpty = allStart == 0 && allEnd <= 1 ? 1 : 0;
    editor.SetSel(start, end);
    editor.StreamOut(pData->text, FALSE);
    if (::IsWindow(secondToolBar.zoomCombo.GetSafeHwnd())) {
      theRegSettings.SetInt("oRIX", "iZoom", secondToolBar.zoomCombo.GetCurSel());
    }
    return TRUE;
  }
  if (pData != nullptr) {
    editor.StreamIn(pData->text, FALSE);
    if (pData->bRepaste) {
      // The whole text goes through the editor's insertion once more, so
      // that its placeholders become formats; the clipboard stays the
      // user's.
      CRtfBlockBuffer whole;
      editor.StreamOut(whole, FALSE);
      editor.StreamIn(whole, FALSE);
      Calculate(1);
      pData->bRepaste = FALSE;
    }
    pData->RefreshAndRecalculate();
    Calculate(1);
  }
  ApplyZoom();
  editor.Invalidate();
  editor.EnableWindow(TRUE);
  if (::IsWindow(firstToolBar.GetSafeHwnd())) firstToolBar.EnableWindow(TRUE);
  if (::IsWindow(secondToolBar.GetSafeHwnd())) secondToolBar.EnableWindow(TRUE);
  UpdateFormatState();
  return CDialog::UpdateData(FALSE);
}

// ---------------------------------------------------------------------------
// The format mirror

BOOL CoRIXSubDlg::IsChecked(const CToolBar& bar, UINT id) const {
  return ::IsWindow(bar.GetSafeHwnd()) && bar.GetToolBarCtrl().IsButtonChecked(static_cast<int>(id));
}

void CoRIXSubDlg::Check(CToolBar& bar, UINT id, BOOL bCheck) {
  if (::IsWindow(bar.GetSafeHwnd())) bar.GetToolBarCtrl().CheckButton(static_cast<int>(id), bCheck);
}

void CoRIXSubDlg::UpdateFormatState() {
  if (!::IsWindow(editor.GetSafeHwnd())) return;
  DWORD mask = 0, effects = 0;
  COLORREF colour = 0, back = 0;
  CString face;
  int height = 0;
  editor.GetCharFormat(mask, effects, colour, back, face, height, FALSE);
  if (mask & CFM_BOLD) {
    bBold = (effects & CFE_BOLD) != 0;
    Check(firstToolBar, orixcmd::kBold, bBold);
  }
  if (mask & CFM_ITALIC) {
    bItalic = (effects & CFE_ITALIC) != 0;
    Check(firstToolBar, orixcmd::kItalic, bItalic);
  }
  if (mask & CFM_UNDERLINE) {
    bUnderline = (effects & CFE_UNDERLINE) != 0;
    Check(firstToolBar, orixcmd::kUnderline, bUnderline);
  }
  if (mask & (CFM_SUBSCRIPT | CFM_SUPERSCRIPT)) {
    bSubscript = (effects & CFE_SUBSCRIPT) != 0;
    Check(firstToolBar, orixcmd::kSubscript, bSubscript);
    bSuperscript = (effects & CFE_SUPERSCRIPT) != 0;
    Check(firstToolBar, orixcmd::kSuperscript, bSuperscript);
  }
  if (mask & CFM_FACE) {
    bSymbolFont = face == "Symbol";
    Check(firstToolBar, orixcmd::kSymbolFont, bSymbolFont);
  }
  if (::IsWindow(secondToolBar.heightCombo.GetSafeHwnd())) {
    CString text;
    if (mask & CFM_SIZE) text.Format("%ld", static_cast<long>(height / 20));
    secondToolBar.heightCombo.SetWindowText(text);
  }
  if (mask & CFM_COLOR) {
    bFormula = colour == editor.formulaColour;
    Check(firstToolBar, orixcmd::kFormula, bFormula);
  }
  DWORD paraMask = 0;
  int alignment = 0, tabCount = 0, numbering = 0, numberingStyle = 0, numberingTab = 0, indent = 0, paraOffset = 0;
  int rightIndent = 0, spaceBefore = 0, spacingRule = 0, spacing = 0, spaceAfter = 0, style = 0;
  LONG tabs[32] = {};
  editor.GetParaFormat(paraMask, alignment, tabCount, tabs, numbering, numberingStyle, numberingTab, indent,
                       paraOffset, rightIndent, spaceBefore, spacingRule, spacing, spaceAfter, style);
  iNumbering = (paraMask & PFM_NUMBERING) ? numbering : 0;
  Check(secondToolBar, orixcmd::kBullets, iNumbering == 1);
  if (paraMask & PFM_ALIGNMENT) {
    iAlignment = alignment == PFA_LEFT ? 0 : alignment == PFA_CENTER ? 1 : alignment == PFA_RIGHT ? 2
                 : alignment == PFA_JUSTIFY ? 3 : -1;
  } else {
    iAlignment = -1;
  }
  Check(secondToolBar, orixcmd::kAlignLeft, iAlignment == 0);
  Check(secondToolBar, orixcmd::kAlignCentre, iAlignment == 1);
  Check(secondToolBar, orixcmd::kAlignRight, iAlignment == 2);
  Check(secondToolBar, orixcmd::kJustify, iAlignment == 3);
  iStyle = (paraMask & PFM_STYLE) ? std::abs(style) - 1 : -1;
  if (::IsWindow(secondToolBar.styleCombo.GetSafeHwnd())) secondToolBar.styleCombo.SetCurSel(iStyle);
  startIndent = (paraMask & PFM_STARTINDENT) ? indent : 0;
  offset = (paraMask & PFM_OFFSET) ? paraOffset : 0;
  if (paraMask & PFM_LINESPACING) {
    lineSpacing = spacing == 0 ? 0 : spacing / 10 - 2;
  } else {
    lineSpacing = 255;
  }
}

// ---------------------------------------------------------------------------
// Notifications, keys and commands

BOOL CoRIXSubDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header != nullptr) {
    if (header->code == EN_SELCHANGE && header->hwndFrom == editor.GetSafeHwnd()) UpdateFormatState();
    if (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW) {
      UINT_PTR id = header->idFrom;
      auto* tipA = reinterpret_cast<TOOLTIPTEXTA*>(lParam);
      // The two records hold their flags behind text buffers of different
      // sizes.
      const UINT flags = header->code == TTN_NEEDTEXTA ? tipA->uFlags : reinterpret_cast<TOOLTIPTEXTW*>(lParam)->uFlags;
      if (flags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
      if (id != 0) {
        CString text;
        text.LoadString(static_cast<UINT>(id));
        text = Translate(text);
        if (header->code == TTN_NEEDTEXTA) {
          // The buffer holds 80 bytes: cut at a character's start, never
          // inside a UTF-8 sequence.
          int length = std::min(text.GetLength(), static_cast<int>(sizeof tipA->szText) - 1);
          while (length > 0 && length < text.GetLength() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
          }
          std::memcpy(tipA->szText, text.GetString(), static_cast<size_t>(length));
          tipA->szText[length] = '\0';
        } else {
          auto* tipW = reinterpret_cast<TOOLTIPTEXTW*>(lParam);
          CopyWide(text, tipW->szText, static_cast<int>(sizeof tipW->szText / sizeof tipW->szText[0]));
        }
        if (pResult != nullptr) *pResult = 0;
        ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        return TRUE;
      }
    }
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CoRIXSubDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg != nullptr && pMsg->message == WM_RBUTTONDOWN &&
      (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    ShowContextMenu(CursorPoint());
    if (hAccel != nullptr) ::TranslateAcceleratorA(m_hWnd, hAccel, pMsg);
    return TRUE;
  }
  if (pMsg != nullptr && hAccel != nullptr && ::TranslateAcceleratorA(m_hWnd, hAccel, pMsg)) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

CPoint CoRIXSubDlg::CursorPoint() const {
  CPoint point;
  ::GetCursorPos(&point);
  return point;
}

BOOL CoRIXSubDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == CBN_SELCHANGE) {
    if (id == orixcmd::kStyleCombo && ::IsWindow(secondToolBar.styleCombo.GetSafeHwnd())) {
      const int index = secondToolBar.styleCombo.GetCurSel();
      if (index >= 0) SetStyle(index);
      return TRUE;
    }
    if (id == orixcmd::kHeightCombo && ::IsWindow(secondToolBar.heightCombo.GetSafeHwnd())) {
      SetTextHeightIndex(secondToolBar.heightCombo.GetCurSel());
      return TRUE;
    }
    if (id == orixcmd::kZoomCombo) {
      ApplyZoom();
      return TRUE;
    }
  }
  if (code == 0 || code == 1) {
    if (id == IDC_ORIX_STANDALONE) {
      if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, orixcmd::kStandAlone, 0);
      return TRUE;
    }
    if (RunCommand(id)) return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CoRIXSubDlg::SetCharacterEffect(UINT id) {
  // Sub- and superscript share their mask, so that one takes the other away.
  struct Effect {
    UINT id;
    BOOL CoRIXSubDlg::*mirror;
    DWORD mask;
    DWORD effect;
  };
  static constexpr Effect kEffects[] = {
      {orixcmd::kBold, &CoRIXSubDlg::bBold, CFM_BOLD, CFE_BOLD},
      {orixcmd::kItalic, &CoRIXSubDlg::bItalic, CFM_ITALIC, CFE_ITALIC},
      {orixcmd::kUnderline, &CoRIXSubDlg::bUnderline, CFM_UNDERLINE, CFE_UNDERLINE},
      {orixcmd::kSubscript, &CoRIXSubDlg::bSubscript, CFM_SUBSCRIPT | CFM_SUPERSCRIPT, CFE_SUBSCRIPT},
      {orixcmd::kSuperscript, &CoRIXSubDlg::bSuperscript, CFM_SUBSCRIPT | CFM_SUPERSCRIPT, CFE_SUPERSCRIPT},
  };
  const BOOL on = IsChecked(firstToolBar, id);
  for (const Effect& effect : kEffects) {
    if (effect.id != id) continue;
    this->*effect.mirror = on;
    editor.SetEffects(effect.mask, on ? effect.effect : 0, FALSE);
  }
}

void CoRIXSubDlg::SetAlignment(int alignment) {
  static constexpr int kAlignments[] = {PFA_LEFT, PFA_CENTER, PFA_RIGHT, PFA_JUSTIFY};
  iAlignment = alignment;
  editor.SetAlignment(kAlignments[alignment]);
  UpdateFormatState();
}

void CoRIXSubDlg::SetStyle(int style) {
  iStyle = style;
  editor.SetParagraphStyle(style + 1);
  UpdateFormatState();
}

void CoRIXSubDlg::SetNumbering(int numbering, int tab) {
  iNumbering = numbering;
  editor.SetNumbering(numbering, PFNS_PERIOD, tab);
  editor.SetIndents(0, numbering != 0 ? tab : 0);
  UpdateFormatState();
}

void CoRIXSubDlg::SetTextHeightIndex(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kTextHeights))) return;
  editor.SetFontSize(kTextHeights[index] * 20, FALSE);
}

void CoRIXSubDlg::Indent(int delta) {
  UpdateData(TRUE);
  startIndent += delta;
  if (delta < 0) {
    startIndent = std::max(startIndent, 0);
    offset = std::max(offset, 0);
  }
  editor.SetIndents(startIndent, offset);
}

// The mark is translated where the output turns it into a page break, so
// that a translation cannot keep the two apart.
void CoRIXSubDlg::InsertPageBreak() {
  editor.ReplaceSelection(TRELO_Translate("ZUX Eingabe", "tragon_i_oRIX", "RichEditCtrl", "[Seitenumbruch]"));
}

UINT CoRIXSubDlg::TrackMenu(CMenuCreator& menu, CPoint screen) { return menu.TrackMenu(screen.x, screen.y, this); }

void CoRIXSubDlg::ShowNumberingMenu() {
  CMenuCreator menu;
  static constexpr const char* kTexts[] = {"Keine Numerierung", "(1, 2, 3, 4, ...)", "(a, b, c, d, ...)",
                                           "(A, B, C, D, ...)", "(i, ii, iii, iv, ...)", "(I, II, III, IV, ...)"};
  for (int g = 1; g <= 6; ++g) {
    const BOOL marked = g == 1 ? (iNumbering == 0 || iNumbering == 1) : iNumbering == g;
    menu.AddItem(Translate(kTexts[g - 1]), static_cast<UINT>(g), FALSE, marked);
  }
  const UINT choice = TrackMenu(menu, CursorPoint());
  if (choice < 1 || choice > 6) return;
  SetNumbering(choice == 1 ? 0 : static_cast<int>(choice), kNumberTab);
}

void CoRIXSubDlg::ShowLineSpacingMenu() {
  CMenuCreator menu;
  static constexpr const char* kTexts[] = {"1 - facher Zeilenabstand", "1.5 - facher Zeilenabstand",
                                           "2 - facher Zeilenabstand"};
  for (int d = 1; d <= 3; ++d) menu.AddItem(Translate(kTexts[d - 1]), static_cast<UINT>(d), FALSE, lineSpacing == d - 1);
  const UINT choice = TrackMenu(menu, CursorPoint());
  if (choice < 1 || choice > 3) return;
  lineSpacing = static_cast<int>(choice) - 1;
  editor.SetLineSpacing(lineSpacing);
}

void CoRIXSubDlg::ShowInsertMenu() {
  CMenuCreator menu;
  const MenuEntry entries[] = {{1, "Sonderzeichen"},
                               {3, "Datenbank"},
                               {330, "Dokument\\Aktuelles Projekt"},
                               {331, "Dokument\\Anwendervorlage"},
                               {332, "Dokument\\Bibliothek"},
                               {5, "Übernahmeprotokoll"},
                               {6, "Seitenumbruch"}};
  for (const MenuEntry& entry : entries) menu.AddItem(Translate(entry.text), entry.id, FALSE, FALSE);
  const UINT choice = TrackMenu(menu, CursorPoint());
  if (choice == 1) ShowSymbolDialog();
  if (choice == 6) InsertPageBreak();
  if (choice == 3) RunDialogCommand(313);
  if (choice == 5) RunDialogCommand(340);
  if (choice >= 330 && choice <= 332) RunDialogCommand(choice);
}

void CoRIXSubDlg::ShowSymbolDialog() {
  if (!bSymbolDlgCreated) {
    symbolDlg.ownerPage = this;
    if (!symbolDlg.Create(IDD_ORIXDLGSYMBOL, this)) return;
    bSymbolDlgCreated = TRUE;
  }
  bSymbolDlgShown = TRUE;
  symbolDlg.ShowWindow(SW_SHOW);
}

BOOL CoRIXSubDlg::RunCommand(UINT id) {
  using namespace orixcmd;
  if (!::IsWindow(editor.GetSafeHwnd())) return FALSE;
  switch (id) {
    case kBold:
    case kItalic:
    case kUnderline:
    case kSubscript:
    case kSuperscript:
      SetCharacterEffect(id);
      return TRUE;
    case kToggleFormula:
    case 107:
      Check(firstToolBar, kFormula, !IsChecked(firstToolBar, kFormula));
      [[fallthrough]];
    case kFormula:
      bFormula = IsChecked(firstToolBar, kFormula);
      editor.SetFormulaColour(bFormula);
      return TRUE;
    case kSymbolFont:
      bSymbolFont = IsChecked(firstToolBar, kSymbolFont);
      editor.SetFontName(bSymbolFont ? "Symbol" : "Arial", FALSE);
      return TRUE;
    case kAlignLeft:
    case 300:
      SetAlignment(0);
      return TRUE;
    case kAlignCentre:
    case 301:
      SetAlignment(1);
      return TRUE;
    case kAlignRight:
    case 302:
      SetAlignment(2);
      return TRUE;
    case kJustify:
    case 303:
      SetAlignment(3);
      return TRUE;
    case kBullets:
      SetNumbering(iNumbering == 1 ? 0 : 1, kBulletTab);
      return TRUE;
    case kNumbering:
      ShowNumberingMenu();
      return TRUE;
    case kLineSpacing:
      ShowLineSpacingMenu();
      return TRUE;
    case kIndent:
      Indent(kIndentStep);
      return TRUE;
    case kOutdent:
      Indent(-kIndentStep);
      return TRUE;
    case kCut:
    case 102:
      editor.SendMessage(WM_CUT, 0, 0);
      return TRUE;
    case kCopy:
    case 100:
      editor.SendMessage(WM_COPY, 0, 0);
      return TRUE;
    case kPaste:
    case 101:
      editor.SendMessage(WM_PASTE, 0, 0);
      return TRUE;
    case kUndo:
      editor.SendMessage(EM_UNDO, 0, 0);
      return TRUE;
    case kRedo:
      editor.Redo();
      return TRUE;
    case 103:
      SaveAsBlock();
      return TRUE;
    case 104:
      editor.ReplaceSelection("");
      return TRUE;
    case 105:
      if (AfxMessageBox(Translate("Soll der gesamte Text wirklich gelöscht werden?"), MB_YESNO) == IDYES) {
        editor.NewFromTemplate();
      }
      return TRUE;
    case 108:
      editor.MarkSumRange();
      return TRUE;
    case 106:
      editor.HideSelection();
      return TRUE;
    case kPageBreak:
    case 341:
      InsertPageBreak();
      return TRUE;
    case kHelp:
      if (IsWindowVisible()) ShellOpenInProgramDir("vq-orix.chm");
      return TRUE;
    case kSymbolDialog:
    case 310:
      ShowSymbolDialog();
      return TRUE;
    case kInsertMenu:
      ShowInsertMenu();
      return TRUE;
    default:
      break;
  }
  if (id >= kStyle0 && id <= kStyle0 + 5) {
    SetStyle(static_cast<int>(id - kStyle0));
    return TRUE;
  }
  if (id >= kStyle6 && id <= kStyle6 + 3) {
    SetStyle(static_cast<int>(id - kStyle6) + 6);
    return TRUE;
  }
  if (id >= 200 && id <= 209) {
    SetStyle(static_cast<int>(id - 200));
    return TRUE;
  }
  if (id >= 210 && id <= 222) {
    const int index = static_cast<int>(id - 210);
    if (::IsWindow(secondToolBar.heightCombo.GetSafeHwnd())) secondToolBar.heightCombo.SetCurSel(index);
    SetTextHeightIndex(index);
    return TRUE;
  }
  if (id >= 304 && id <= 308) {
    static constexpr UINT kButtons[] = {kBold, kItalic, kUnderline, kSuperscript, kSubscript};
    const UINT button = kButtons[id - 304];
    Check(firstToolBar, button, !IsChecked(firstToolBar, button));
    SetCharacterEffect(button);
    return TRUE;
  }
  return RunDialogCommand(id);
}

// ---------------------------------------------------------------------------
// Context menu

void CoRIXSubDlg::ShowContextMenu(CPoint screen) {
  UpdateFormatState();
  CMenuCreator menu;
  for (const MenuEntry& entry : kContextMenu) {
    const bool separator = entry.id == 0;
    menu.AddItem(separator ? CString(entry.text) : Translate(entry.text), separator ? kSeparatorId : entry.id,
                 separator, entry.id == 107 && bFormula);
  }
  static constexpr const char* kStyles[] = {"Standard",      "Überschrift 1", "Überschrift 2", "Überschrift 3",
                                            "Überschrift 4", "Überschrift 5", "Überschrift 6", "Überschrift 7",
                                            "Überschrift 8", "Überschrift 9"};
  for (int s = 0; s < 10; ++s) {
    menu.AddItem(Translate(CString("Formatvorlage\\") + kStyles[s]), 200 + static_cast<UINT>(s), FALSE, iStyle == s);
  }
  CString heightText;
  if (::IsWindow(secondToolBar.heightCombo.GetSafeHwnd())) secondToolBar.heightCombo.GetWindowText(heightText);
  for (int i = 0; i < static_cast<int>(std::size(kTextHeights)); ++i) {
    CString item;
    item.Format("%s\\%ld", Translate("Texthöhe").GetString(), static_cast<long>(kTextHeights[i]));
    menu.AddItem(item, 210 + static_cast<UINT>(i), FALSE, std::atoi(heightText) == kTextHeights[i]);
  }
  static constexpr const char* kAlign[] = {"Ausrichtung\\Links", "Ausrichtung\\Zentrisch", "Ausrichtung\\Rechts",
                                           "Ausrichtung\\Block"};
  for (int a = 0; a < 4; ++a) menu.AddItem(Translate(kAlign[a]), 300 + static_cast<UINT>(a), FALSE, iAlignment == a);
  const struct {
    const char* text;
    BOOL checked;
  } formats[] = {{"Formatierung\\Fett", bBold},
                 {"Formatierung\\Kursiv", bItalic},
                 {"Formatierung\\Unterstrichen", bUnderline},
                 {"Formatierung\\Hochgestellt", bSuperscript},
                 {"Formatierung\\Tiefgestellt", bSubscript}};
  for (int f = 0; f < 5; ++f) menu.AddItem(Translate(formats[f].text), 304 + static_cast<UINT>(f), FALSE, formats[f].checked);
  menu.AddItem(Translate("Tabellenbreiten ändern"), 309, FALSE, FALSE);
  menu.AddItem(Translate("In Ausgabe verbergen"), 106, FALSE, FALSE);
  menu.AddItem("--", kSeparatorId, TRUE, FALSE);
  const MenuEntry inserts[] = {{310, "Einfügen \\Sonderzeichen"},
                               {311, "Einfügen \\Tabelle"},
                               {313, "Einfügen \\Datenbank"},
                               {330, "Einfügen \\Dokument\\Aktuelles Projekt"},
                               {331, "Einfügen \\Dokument\\Anwendervorlage"},
                               {332, "Einfügen \\Dokument\\Bibliothek"},
                               {340, "Einfügen \\Übernahmeprotokoll"},
                               {341, "Einfügen \\Seitenumbruch"}};
  for (const MenuEntry& entry : inserts) menu.AddItem(Translate(entry.text), entry.id, FALSE, FALSE);
  menu.AddItem("---", kSeparatorId, TRUE, FALSE);
  menu.AddItem(Translate("Wertübernahme\\Einzelwert direkt übernehmen"), 400, FALSE, FALSE);

  std::map<UINT, CString> symbols;
  CStringArray lines, names;
  if (pData != nullptr && pData->ownerParser != nullptr) pData->ownerParser->GetVariableMenu(lines, names);
  if (lines.GetSize() > 0) {
    menu.AddItem("Wertübernahme\\----", kSeparatorId, TRUE, FALSE);
    for (INT_PTR n = 0; n < lines.GetSize() && n < names.GetSize(); ++n) {
      CString line = lines[n];
      const int slash = line.Find('/');
      if (slash >= 0) line = line.Left(slash) + "\\" + line.Mid(slash + 1);
      const UINT id = 410 + static_cast<UINT>(n);
      menu.AddItem(Translate("Wertübernahme\\") + line, id, FALSE, FALSE);
      symbols[id] = names[n];
    }
  }
  const UINT choice = TrackMenu(menu, screen);
  if (const auto found = symbols.find(choice); found != symbols.end()) {
    editor.ReplaceSelection(found->second);
  } else if (choice != 0 && choice != kSeparatorId) {
    RunCommand(choice);
  }
  Invalidate();
}

// ---------------------------------------------------------------------------
// Text blocks

void CoRIXSubDlg::SaveAsBlock() {
  long start = 0, end = 0;
  editor.GetSel(start, end);
  if (start == end) {
    AfxMessageBox(Translate("Bitte zunächst den gewünschten Bereich markieren!"), MB_OK);
    return;
  }
  CString path;
  {
    CCurrentDirKeeper keeper;
    CFileDialog dialog(FALSE, ".csx", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       Translate("VQ-TRAGON Positionen|*.csx||"), this);
    if (dialog.DoModal() != IDOK) return;
    path = dialog.GetPathName();
  }
  UpdateData(TRUE);
  CRtfBlockBuffer selection;
  editor.SetSel(start, end);
  editor.StreamOut(selection, TRUE);
  // The template makes the block a position of its own; without it, or
  // without its elements, nothing is written and the user is told why.
  const CString templatePath = GetCommonDataDir() + "\\Vorlagen\\VQ-oRIX Vorbelegung.csx";
  const int doc = VAVIR_OpenDoc(templatePath);
  const int input = doc != 0 ? VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input") : 0;
  const int orix = input != 0 ? VAVIR_FindFirstChild(input, "oRIX") : 0;
  if (orix == 0 || selection.GetCount() != 1) {
    if (doc != 0) VAVIR_CloseDoc(doc);
    AfxMessageBox(Translate("Die Vorlage für Textbausteine fehlt oder ist unvollständig:") + "\n" + templatePath,
                  MB_ICONEXCLAMATION);
    return;
  }
  VAVIR_SetBinData(orix, "rtfData", selection.GetBlockSize(0), selection.GetBlock(0), 1);
  const BOOL saved = VAVIR_SaveDocAs(doc, path);
  VAVIR_CloseDoc(doc);
  if (!saved) {
    CString message;
    message.Format(Translate("Die Datei '%s' konnte nicht gespeichert werden."), path.GetString());
    AfxMessageBox(message, MB_ICONEXCLAMATION);
  }
}

// ---------------------------------------------------------------------------
// AutoText

void CoRIXSubDlg::GetAutoTextMenu(CStringList& lines) {
  if (autoTextDoc == 0) {
    CString root = GetProgramRoot();
    if (root.IsEmpty() || root[root.GetLength() - 1] != '\\') root += "\\";
    autoTextDoc = VAVIR_OpenDoc(root + "Vorlagen\\autoText.dat");
  }
  if (autoTextDoc == 0) return;
  const int rootElement = VAVIR_GetRootElement(autoTextDoc);
  for (int cat = VAVIR_FindFirstChild(rootElement, "cat"); cat != 0; cat = VAVIR_FindNextChild(cat, "cat")) {
    const CString category = VAVIR_GetString(cat, "sCat");
    for (int item = VAVIR_FindFirstChild(cat, "item"); item != 0; item = VAVIR_FindNextChild(item, "item")) {
      CString line;
      line.Format("Einfügen \\AutoText\\%s\\%s", category.GetString(), CString(VAVIR_GetString(item, "title")).GetString());
      lines.AddTail(line);
    }
  }
}

CString CoRIXSubDlg::GetAutoText(const CString& menuPath) {
  if (autoTextDoc == 0) {
    CStringList ignored;
    GetAutoTextMenu(ignored);
  }
  if (autoTextDoc == 0) return CString();
  const int last = menuPath.ReverseFind('\\');
  if (last < 0) return CString();
  const int before = menuPath.Left(last).ReverseFind('\\');
  const CString category = menuPath.Mid(before + 1, last - before - 1);
  const CString title = menuPath.Mid(last + 1);
  const int cat = VAVIR_FindFirstChildWithAttr(VAVIR_GetRootElement(autoTextDoc), "sCat", category);
  if (cat == 0) return CString();
  const int item = VAVIR_FindFirstChildWithAttr(cat, "title", title);
  if (item == 0) return CString();
  return CString(VAVIR_GetString(item, "text"));
}

// Character and paragraph formats of the editor's text, paragraph styles and
// search and replace. Every operation gives the focus back to the control:
// the toolbars and dialogs that call them took it.
#include <algorithm>
#include <cstring>

#include "OleRichEditCtrl.h"
#include "TreloManager.h"

namespace {

CString Translate(const char* text) {
  return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_oRIX", "OleRichEditCtrl", text));
}

constexpr char kCaption[] = "VQ-oRIX";

// The structure is zeroed, and cbSize tells the control that it is the longer second version. Only
// fields named in the mask are applied, so a setter must name each field it fills.
CHARFORMAT2 EmptyCharFormat(DWORD mask) {
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = mask;
  return cf;
}

PARAFORMAT2 EmptyParaFormat(DWORD mask) {
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = mask;
  return pf;
}

// SCF_DEFAULT changes the format that new text starts with, SCF_SELECTION the marked text.
WPARAM Scope(BOOL bDefault) { return bDefault ? SCF_DEFAULT : SCF_SELECTION; }

}  // namespace

// ---------------------------------------------------------------------------
// Character format

void COleRichEditCtrl::SetEffects(DWORD mask, DWORD effects, BOOL bDefault) {
  CHARFORMAT2 cf = EmptyCharFormat(mask);
  cf.dwEffects = effects;
  SendMessage(EM_SETCHARFORMAT, Scope(bDefault), reinterpret_cast<LPARAM>(&cf));
  SetFocus();
}

void COleRichEditCtrl::SetFontName(LPCSTR face, BOOL bDefault) {
  CHARFORMAT2 cf = EmptyCharFormat(CFM_FACE);
  // Copies one character less than the array holds. The structure was zeroed, so a longer name is
  // cut but still ends with a zero.
  std::strncpy(cf.szFaceName, face ? face : "", sizeof cf.szFaceName - 1);
  SendMessage(EM_SETCHARFORMAT, Scope(bDefault), reinterpret_cast<LPARAM>(&cf));
  SetFocus();
}

void COleRichEditCtrl::SetFontSize(int height, BOOL bDefault) {
  CHARFORMAT2 cf = EmptyCharFormat(CFM_SIZE);
  cf.yHeight = height;
  // On the selection the word at the caret changes when nothing is selected.
  SendMessage(EM_SETCHARFORMAT, bDefault ? SCF_DEFAULT : (SCF_SELECTION | SCF_WORD), reinterpret_cast<LPARAM>(&cf));
  SetFocus();
}

void COleRichEditCtrl::SetTextColour(COLORREF colour, BOOL bDefault) {
  // The effects stay zero, which clears CFE_AUTOCOLOR; with that bit set the control would use the
  // system's text colour instead of the given one. SetBackColour relies on the same for its
  // automatic colour.
  CHARFORMAT2 cf = EmptyCharFormat(CFM_COLOR);
  cf.crTextColor = colour;
  SendMessage(EM_SETCHARFORMAT, Scope(bDefault), reinterpret_cast<LPARAM>(&cf));
  SetFocus();
}

void COleRichEditCtrl::SetBackColour(COLORREF colour, BOOL bDefault) {
  CHARFORMAT2 cf = EmptyCharFormat(CFM_BACKCOLOR);
  cf.crBackColor = colour;
  SendMessage(EM_SETCHARFORMAT, Scope(bDefault), reinterpret_cast<LPARAM>(&cf));
  SetFocus();
}

void COleRichEditCtrl::GetCharFormat(DWORD& mask, DWORD& effects, COLORREF& colour, COLORREF& backColour,
                                     CString& face, int& height, BOOL bDefault) {
  CHARFORMAT2 cf = EmptyCharFormat(0);
  SendMessage(EM_GETCHARFORMAT, Scope(bDefault), reinterpret_cast<LPARAM>(&cf));
  // For a mixed selection the control drops the bits of differing attributes from the mask, so the
  // caller has to check it before trusting effects.
  mask = cf.dwMask;
  effects = cf.dwEffects;
  // What the selection does not have throughout stays as the caller had it.
  if (mask & CFM_COLOR) colour = cf.crTextColor;
  if (mask & CFM_BACKCOLOR) backColour = cf.crBackColor;
  if (mask & CFM_FACE) face = cf.szFaceName;
  if (mask & CFM_SIZE) height = cf.yHeight;
}

// ---------------------------------------------------------------------------
// Paragraph format

namespace {

// The paragraph setters end here. The message applies to the paragraphs the selection touches, and
// there is no default scope as there is for characters.
void SendParaFormat(CWnd* ctrl, PARAFORMAT2& pf) {
  ctrl->SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  ctrl->SetFocus();
}

}  // namespace

void COleRichEditCtrl::SetAlignment(int alignment) {
  PARAFORMAT2 pf = EmptyParaFormat(PFM_ALIGNMENT);
  pf.wAlignment = static_cast<WORD>(alignment);
  SendParaFormat(this, pf);
}

// The offset moves the second and later lines relative to the first, in twips. SetIndents(0, 360)
// leaves the first line at the margin and sets the following ones a quarter of an inch in.
void COleRichEditCtrl::SetIndents(int startIndent, int offset) {
  PARAFORMAT2 pf = EmptyParaFormat(PFM_STARTINDENT | PFM_OFFSET);
  pf.dxStartIndent = startIndent;
  pf.dxOffset = offset;
  SendParaFormat(this, pf);
}

void COleRichEditCtrl::SetNumbering(int numbering, int style, int tab) {
  PARAFORMAT2 pf = EmptyParaFormat(PFM_NUMBERING | PFM_NUMBERINGSTYLE | PFM_NUMBERINGTAB | PFM_NUMBERINGSTART);
  pf.wNumbering = static_cast<WORD>(numbering);
  pf.wNumberingStyle = static_cast<WORD>(style);
  pf.wNumberingTab = static_cast<WORD>(tab);
  // Numbering restarts at 1 with each call, whatever the list had before.
  pf.wNumberingStart = 1;
  SendParaFormat(this, pf);
}

void COleRichEditCtrl::SetLineSpacing(int rule) {
  PARAFORMAT2 pf = EmptyParaFormat(PFM_LINESPACING);
  pf.bLineSpacingRule = static_cast<BYTE>(rule);
  // Counted in twentieths of a line: rule 0 gives 20 for single, rule 1 gives 30 for one and a
  // half and rule 2 gives 40 for double spacing.
  pf.dyLineSpacing = (rule + 2) * 10;
  SendParaFormat(this, pf);
}

void COleRichEditCtrl::SetTabs(int count, const LONG* tabs) {
  PARAFORMAT2 pf = EmptyParaFormat(PFM_TABSTOPS);
  pf.cTabCount = static_cast<SHORT>(std::clamp(count, 0, MAX_TAB_STOPS));
  // Copies the full array whatever count says, so tabs must point to MAX_TAB_STOPS values even for
  // a single stop. GetParaFormat writes the same number back.
  if (tabs) std::memcpy(pf.rgxTabs, tabs, sizeof pf.rgxTabs);
  SendParaFormat(this, pf);
}

// Unlike GetCharFormat, it overwrites its outputs whether or not the selection agrees on them; the
// mask tells which values hold throughout. A null tabs is the one output that is skipped.
void COleRichEditCtrl::GetParaFormat(DWORD& mask, int& alignment, int& tabCount, LONG* tabs, int& numbering,
                                     int& numberingStyle, int& numberingTab, int& startIndent, int& offset,
                                     int& rightIndent, int& spaceBefore, int& lineSpacingRule, int& lineSpacing,
                                     int& spaceAfter, int& style) {
  PARAFORMAT2 pf = EmptyParaFormat(0);
  SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  mask = pf.dwMask;
  alignment = pf.wAlignment;
  tabCount = pf.cTabCount;
  if (tabs) std::memcpy(tabs, pf.rgxTabs, sizeof pf.rgxTabs);
  numbering = pf.wNumbering;
  numberingStyle = pf.wNumberingStyle;
  numberingTab = pf.wNumberingTab;
  startIndent = pf.dxStartIndent;
  offset = pf.dxOffset;
  rightIndent = pf.dxRightIndent;
  spaceBefore = pf.dySpaceBefore;
  lineSpacingRule = pf.bLineSpacingRule;
  lineSpacing = pf.dyLineSpacing;
  spaceAfter = pf.dySpaceAfter;
  style = pf.sStyle;
}

// Returns a range over the current selection, or null if the control gives no text object model.
// The caller owns the range and must release it; the interfaces used on the way are released here.
ITextRange* COleRichEditCtrl::SelectionRange() {
  IRichEditOle* ole = GetIRichEditOle();
  if (!ole) return nullptr;
  ITextDocument* doc = nullptr;
  ole->QueryInterface(IID_ITextDocument, reinterpret_cast<void**>(&doc));
  ole->Release();
  if (!doc) return nullptr;
  CHARRANGE cr{0, 0};
  SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  ITextRange* range = nullptr;
  doc->Range(cr.cpMin, cr.cpMax, &range);
  doc->Release();
  return range;
}

void COleRichEditCtrl::SetParagraphStyle(int style) {
  long start = 0;
  long end = 0;
  // Remembered because Select below widens the selection to whole paragraphs; SetSel puts it back
  // at the end.
  CRichEditCtrl::GetSel(start, end);
  ITextRange* range = SelectionRange();
  if (!range) return;
  ITextPara* para = nullptr;
  if (range->GetPara(&para) == S_OK && para) {
    // Built-in styles have negative numbers in the text object model: style 1 becomes -1, normal
    // text, and style 2 becomes -2, the first heading level.
    para->SetStyle(-style);
    range->SetPara(para);
    para->Release();
  }
  // The whole paragraphs take the weight of their style.
  long moved = 0;
  // Going forward first keeps a start that already lies on a paragraph boundary from slipping into
  // the previous paragraph. With a paragraph from 10 to 20 and the caret at 15, the start goes to
  // 20 and back to 10, then the end goes from 20 to 10 and again to 20.
  range->MoveStart(tomParagraph, 1, &moved);
  range->MoveStart(tomParagraph, -1, &moved);
  range->MoveEnd(tomParagraph, -1, &moved);
  range->MoveEnd(tomParagraph, 1, &moved);
  range->Select();
  range->Release();
  CHARFORMAT2 cf = EmptyCharFormat(CFM_BOLD);
  // Styles above 1 turn bold on, and style 1 takes it off again after a heading.
  cf.dwEffects = style > 1 ? CFE_BOLD : 0;
  SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  SetSel(start, end);
  SetFocus();
}

// ---------------------------------------------------------------------------
// Search

int COleRichEditCtrl::ShowSearchBox(const char* text, UINT type) {
  return MessageBox(Translate(text), kCaption, type);
}

BOOL COleRichEditCtrl::FindForward(LPCSTR text, BOOL bCase, BOOL bWord) {
  // An empty text would match everywhere and never move on.
  if (!text || !*text) return FALSE;
  ITextRange* range = SelectionRange();
  if (!range) return FALSE;
  const long flags = (bCase ? tomMatchCase : 0) | (bWord ? tomMatchWord : 0);
  long length = 0;
  const bool found = range->FindText(text, tomForward, flags, &length) == S_OK;
  // The match becomes the selection. FindReplace depends on this, since its replacement overwrites
  // whatever is selected.
  if (found) range->Select();
  range->Release();
  return found ? TRUE : FALSE;
}

// With bSilent a miss is reported only by the return value, with no box.
BOOL COleRichEditCtrl::FindText(LPCSTR text, BOOL bCase, BOOL bWord, int direction, BOOL bSilent) {
  // The direction the dialogs store does not change the search: the
  // placeholder search relies on searching forward.
  (void)direction;
  const BOOL found = FindForward(text, bCase, bWord);
  if (!found && !bSilent) ShowSearchBox("Suchtext nicht gefunden!", MB_ICONINFORMATION);
  SetFocus();
  return found;
}

void COleRichEditCtrl::FindReplace(LPCSTR searchText, LPCSTR replaceText, BOOL bCase, BOOL bWord, int direction,
                                   BOOL bAsk, BOOL bAll) {
  (void)direction;
  for (;;) {
    if (!FindForward(searchText, bCase, bWord)) {
      // A replace-all without questions ends quietly, because running out of matches is its normal
      // end. In the other modes the user is told.
      if (!bAll || bAsk) ShowSearchBox("Suchtext nicht gefunden!", MB_ICONINFORMATION);
      break;
    }
    bool replace = true;
    if (bAsk) {
      const int answer = ShowSearchBox("Diesen Text ersetzen?", MB_ICONQUESTION | MB_YESNOCANCEL);
      // Cancel ends the whole run but keeps the replacements already made. No leaves this match
      // alone, and with bAll the search continues.
      if (answer == IDCANCEL) break;
      replace = answer == IDYES;
    }
    if (replace) {
      // The caret ends after the replacement: the search goes on behind it,
      // so a replacement that holds the search text is not found again.
      SETTEXTEX st{ST_KEEPUNDO | ST_SELECTION, 0};
      SendMessage(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&st),
                  reinterpret_cast<LPARAM>(replaceText ? replaceText : ""));
    }
    if (!bAll) break;
  }
  SetFocus();
}

/*
 * Inserts characters of the "Symbol" font into the page's editor from a palette of buttons.
 * OnInitDialog subclasses the buttons and hands each the editor and the dialog; a click is then
 * handled by the button itself, which asks the dialog for the size increase and writes to the
 * editor. Cancel only hides the window, so position and increase are loaded when it is created and
 * saved when it is destroyed.
 */
#include "oRIXDlgSymbol.h"

#include <algorithm>

#include "FontCache.h"
#include "RegSettings.h"
#include "TreloManager.h"
#include "oRIXSubDlg.h"

namespace {

constexpr int kMaxIncrease = 32;

// The value starts as the default, so that is also the result if GetInt leaves it untouched.
int ReadSetting(const char* name, int defaultValue) {
  int value = defaultValue;
  theRegSettings.GetInt("oRIX", name, &value, defaultValue);
  return value;
}

}  // namespace

// Maps four id ranges to character codes: 11570 to 11595 give "a" to "z", 11596 to 11621 "A" to
// "Z", 11622 to 11713 the codes 161 to 252, and 11714 gives "^". So 11573 yields 100, the "d" that
// the Symbol font draws as a delta. Any other id yields 0.
int SymbolCodeOfButton(int id) {
  if (id >= 11570 && id <= 11595) return 97 + id - 11570;
  if (id >= 11596 && id <= 11621) return 65 + id - 11596;
  if (id >= 11622 && id <= 11713) return 161 + id - 11622;
  if (id == 11714) return 94;
  return 0;
}

BEGIN_MESSAGE_MAP(CBtnInsertSymbol, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, &CBtnInsertSymbol::OnClicked)
END_MESSAGE_MAP()

// The character goes in as the editor keeps the "Symbol" font's characters:
// a code below 0x80 (the Greek letters, "^") as that character itself, a
// higher one as the private-use code of its glyph. The button shows the
// glyph itself.
void CBtnInsertSymbol::OnClicked() {
  if (target == nullptr || !::IsWindow(target->GetSafeHwnd())) return;
  DWORD mask = 0, effects = 0;
  COLORREF colour = 0, back = 0;
  CString face;
  int height = 0;
  // The height is read before the insertion, because both the symbol's size and the size restored
  // behind it derive from it.
  target->GetCharFormat(mask, effects, colour, back, face, height, FALSE);
  if (owner != nullptr) owner->ReadControls();
  const int increase = owner != nullptr ? owner->sizeIncrease : 0;
  long start = 0, end = 0;
  target->GetSel(start, end);
  const int code = SymbolCodeOfButton(GetDlgCtrlID());
  char text[4] = {static_cast<char>(code), 0, 0, 0};
  if (code >= 0x80) {
    // U+F000 + code in UTF-8.
    const unsigned value = 0xF000u + static_cast<unsigned>(code);
    // Code 161 becomes U+F0A1, which is EF 82 A1 in UTF-8.
    text[0] = static_cast<char>(0xE0 | (value >> 12));
    text[1] = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    text[2] = static_cast<char>(0x80 | (value & 0x3F));
  }
  target->ReplaceSelection(text);
  // The editor counts characters and not bytes, so the symbol is one position long even when it
  // took three bytes.
  target->SetSel(start, start + 1);
  target->SetFontName("Symbol", FALSE);
  target->SetFontSize(height + increase * 20, FALSE);
  // With the caret behind the symbol, the format set next applies to what is typed from there on.
  target->SetSel(start + 1, start + 1);
  target->SetFontName("Arial", FALSE);
  target->SetFontSize(height, FALSE);
}

BEGIN_MESSAGE_MAP(CoRIXDlgSymbol, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CoRIXDlgSymbol::CoRIXDlgSymbol() = default;

CoRIXDlgSymbol::~CoRIXDlgSymbol() = default;

void CoRIXDlgSymbol::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SYMBOL_SPIN, spin);
  DDX_Text(pDX, IDC_SYMBOL_SIZE, sizeIncrease);
}

BOOL CoRIXDlgSymbol::ReadControls() {
  const BOOL read = UpdateData(TRUE);
  // Clamped even when the exchange fails, so callers can rely on 0 to kMaxIncrease.
  sizeIncrease = std::clamp(sizeIncrease, 0, kMaxIncrease);
  return read;
}

BOOL CoRIXDlgSymbol::OnInitDialog() {
  CDialog::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_oRIX", "DlgSymbol", m_hWnd);
  CFont* font = theFontCache.GetFont("Symbol", FALSE, FALSE, 18, FW_NORMAL);
  for (int i = 0; i < kSymbolButtonCount; ++i) {
    const int id = IDC_SYMBOL_FIRST + i;
    CBtnInsertSymbol& button = buttons[i];
    // A button that is subclassed already is only set up again; an id without a control is
    // skipped.
    if (button.GetSafeHwnd() == nullptr && !button.SubclassDlgItem(id, this)) continue;
    button.target = ownerPage != nullptr ? &ownerPage->editor : nullptr;
    button.owner = this;
    if (font != nullptr) button.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
    const char glyph[2] = {static_cast<char>(SymbolCodeOfButton(id)), 0};
    button.SetWindowText(glyph);
  }
  // A position off every screen would leave the dialog out of reach.
  int x = ReadSetting("symbolDlgPosX", 300);
  int y = ReadSetting("symbolDlgPosY", 200);
  const int screenWidth = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (x < 0 || y < 0 || (screenWidth > 0 && x >= screenWidth) || (screenHeight > 0 && y >= screenHeight)) {
    x = 300;
    y = 200;
  }
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  spin.SetRange(0, kMaxIncrease);
  sizeIncrease = std::clamp(ReadSetting("symbolH", 2), 0, kMaxIncrease);
  UpdateData(FALSE);
  return TRUE;
}

void CoRIXDlgSymbol::OnCancel() {
  // The base class is not called, as it would end the dialog; the page's flag has to follow the
  // hidden window.
  if (ownerPage != nullptr) ownerPage->bSymbolDlgShown = FALSE;
  ShowWindow(SW_HIDE);
}

void CoRIXDlgSymbol::OnDestroy() {
  // The child controls still exist at this point, so the increase can be read from them.
  ReadControls();
  CRect rect;
  GetWindowRect(&rect);
  theRegSettings.SetInt("oRIX", "symbolDlgPosX", rect.left);
  theRegSettings.SetInt("oRIX", "symbolDlgPosY", rect.top);
  theRegSettings.SetInt("oRIX", "symbolH", sizeIncrease);
  CDialog::OnDestroy();
}

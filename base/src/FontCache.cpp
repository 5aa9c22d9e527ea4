/*
 * Hands out shared CFont objects and switches the font of a window to a bold, large, italic or
 * normal variant. SetVariant reads the window's current font, changes one property and asks
 * GetFont for the result, which creates a font only when no entry with the same key exists. The
 * cache owns the fonts, so callers must not delete them, and the pointers end with
 * DestroyFontCache.
 */
#include "FontCache.h"

#include "GlobalOrder.h"

CFontCache theFontCache KESU_BUILT_AT(kFontCache);

CFontCache::CFontCache() : m_pFonts(new CMapStringToPtr(10)) {}

CFontCache::~CFontCache() { DestroyFontCache(); }

void CFontCache::DestroyFontCache() {
  if (!m_pFonts) return;
  POSITION pos = m_pFonts->GetStartPosition();
  while (pos) {
    CString key;
    void* font = nullptr;
    m_pFonts->GetNextAssoc(pos, key, font);
    delete static_cast<CFont*>(font);
  }
  delete m_pFonts;
  // The null pointer makes a second call harmless and tells GetFont to build a new map.
  m_pFonts = nullptr;
}

CFont* CFontCache::GetFont(LPCSTR face, BOOL italic, BOOL underline, int height, int weight) {
  if (!m_pFonts) m_pFonts = new CMapStringToPtr(10);
  CString key;
  // All five properties form the key: Arial, height -13, weight 700 gives "Arial-0-0--13-700".
  key.Format("%s-%d-%d-%d-%d", face ? face : "", italic, underline, height, weight);
  void* cached = nullptr;
  if (m_pFonts->Lookup(key, cached)) return static_cast<CFont*>(cached);

  auto* font = new CFont;
  const HFONT created =
      ::CreateFontA(height, 0, 0, 0, weight, static_cast<BYTE>(italic), static_cast<BYTE>(underline), 0,
                    ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, face);
  if (created) font->Attach(created);
  m_pFonts->SetAt(key, font);
  return font;
}

void CFontCache::SetVariant(CWnd* window, Variant variant) {
  if (!window || !window->GetSafeHwnd()) return;
  // A window that has no font of its own shows the system font; without
  // this its description would be undefined.
  HGDIOBJ current = reinterpret_cast<HGDIOBJ>(window->SendMessage(WM_GETFONT, 0, 0));
  if (!current) current = ::GetStockObject(SYSTEM_FONT);
  LOGFONTA lf{};
  if (::GetObjectA(current, sizeof lf, &lf) != static_cast<int>(sizeof lf)) return;

  BOOL italic = lf.lfItalic;
  int height = static_cast<int>(lf.lfHeight);
  int weight = static_cast<int>(lf.lfWeight);
  // Changes start from the font now shown, so they add up: Large twice takes height -13 to -26 and
  // then -52. Normal resets only the weight; italic and size remain.
  switch (variant) {
    case Variant::Bold:
      weight = FW_BOLD;
      break;
    case Variant::Large:
      height *= 2;
      break;
    case Variant::Italic:
      italic = TRUE;
      break;
    case Variant::Normal:
      weight = FW_NORMAL;
      break;
  }
  CFont* font = GetFont(lf.lfFaceName, italic, lf.lfUnderline, height, weight);
  window->SetFont(font, TRUE);
}

void CFontCache::SetBoldFont(CWnd* window) { SetVariant(window, Variant::Bold); }
void CFontCache::SetLargeFont(CWnd* window) { SetVariant(window, Variant::Large); }
void CFontCache::SetItalicFont(CWnd* window) { SetVariant(window, Variant::Italic); }
void CFontCache::SetNormalFont(CWnd* window) { SetVariant(window, Variant::Normal); }

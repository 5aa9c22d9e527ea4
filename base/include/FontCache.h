// Fonts by their appearance, kept for the life of the library, so that a
// dialog can show a control in bold (or another variant of its font) without
// creating a font each time.
#pragma once

#include "afxcoll.h"
#include "afxgdi.h"

class CFontCache {
 public:
  CFontCache();
  // DestroyFontCache.
  ~CFontCache();
  CFontCache(const CFontCache&) = delete;
  CFontCache& operator=(const CFontCache&) = delete;

  // The font of that face, italic and underline flags, height and weight,
  // owned by the cache: the same arguments give the same object. A font the
  // system cannot create is kept as an empty CFont (windows then show the
  // system font).
  CFont* GetFont(LPCSTR face, BOOL italic, BOOL underline, int height, int weight);

  // Give the window a variant of its current font: weight 700, twice the
  // height, italics, weight 400. A window without a font of its own gets the
  // variant of the system font. Nothing happens without a window.
  void SetBoldFont(CWnd* window);
  void SetLargeFont(CWnd* window);
  void SetItalicFont(CWnd* window);
  void SetNormalFont(CWnd* window);

  // Deletes every cached font, then the table.
  void DestroyFontCache();

 private:
  enum class Variant { Bold, Large, Italic, Normal };
  void SetVariant(CWnd* window, Variant variant);

  CMapStringToPtr* m_pFonts;
};

// The font cache of the library, built when the library is loaded.
extern CFontCache theFontCache;

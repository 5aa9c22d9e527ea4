#include "FontCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "winhost.h"

namespace {

LOGFONTA LogFontOf(HGDIOBJ font) {
  LOGFONTA lf{};
  EXPECT_EQ(static_cast<int>(sizeof lf), GetObjectA(font, sizeof lf, &lf));
  return lf;
}

TEST(FontCache, TheSameArgumentsGiveTheSameFont) {
  CFontCache cache;
  CFont* arial = cache.GetFont("Arial", FALSE, FALSE, -12, 400);
  ASSERT_NE(nullptr, arial);
  EXPECT_EQ(arial, cache.GetFont("Arial", FALSE, FALSE, -12, 400));

  // Each argument is part of the key.
  struct Case {
    const char* face;
    BOOL italic;
    BOOL underline;
    int height;
    int weight;
  };
  const Case cases[] = {{"Arial", FALSE, FALSE, -12, 400}, {"Tahoma", FALSE, FALSE, -12, 400},
                        {"Arial", TRUE, FALSE, -12, 400},  {"Arial", FALSE, TRUE, -12, 400},
                        {"Arial", FALSE, FALSE, 12, 400},  {"Arial", FALSE, FALSE, -12, 700}};
  std::set<CFont*> fonts;
  for (const Case& c : cases) {
    CFont* font = cache.GetFont(c.face, c.italic, c.underline, c.height, c.weight);
    fonts.insert(font);
    const LOGFONTA lf = LogFontOf(font->GetSafeHandle());
    EXPECT_STREQ(c.face, lf.lfFaceName);
    EXPECT_EQ(c.italic, lf.lfItalic);
    EXPECT_EQ(c.underline, lf.lfUnderline);
    EXPECT_EQ(c.height, lf.lfHeight);
    EXPECT_EQ(c.weight, lf.lfWeight);
    EXPECT_EQ(0, lf.lfWidth);
    EXPECT_EQ(0, lf.lfStrikeOut);
    EXPECT_EQ(ANSI_CHARSET, lf.lfCharSet);
    EXPECT_EQ(PROOF_QUALITY, lf.lfQuality);
  }
  EXPECT_EQ(std::size(cases), fonts.size());
}

TEST(FontCache, ADestroyedCacheStartsAfresh) {
  CFontCache cache;
  cache.GetFont("Arial", FALSE, FALSE, -12, 400);
  cache.DestroyFontCache();
  cache.DestroyFontCache();
  CFont* font = cache.GetFont("Arial", FALSE, FALSE, -12, 400);
  ASSERT_NE(nullptr, font);
  EXPECT_NE(nullptr, font->GetSafeHandle());
}

class FontCacheWindow : public ::testing::Test {
 protected:
  FontCacheWindow() {
    KesuResetWindowSystem();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "KesuFontCacheTest";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, "KesuFontCacheTest", "Überschrift", WS_POPUP | WS_VISIBLE, 0, 0, 80, 20, nullptr,
                            nullptr, nullptr, nullptr);
  }
  ~FontCacheWindow() override {
    DestroyWindow(hwnd_);
    KesuResetWindowSystem();
  }

  LOGFONTA WindowFont() const {
    return LogFontOf(reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd_, WM_GETFONT, 0, 0)));
  }

  HWND hwnd_ = nullptr;
  CFontCache cache_;
};

TEST_F(FontCacheWindow, EachVariantChangesOneFeatureOfTheWindowsFont) {
  ASSERT_NE(nullptr, hwnd_);
  CWnd* window = CWnd::FromHandle(hwnd_);
  CFont* base = cache_.GetFont("Tahoma", FALSE, TRUE, -11, 400);

  struct Case {
    void (CFontCache::*set)(CWnd*);
    int startWeight;
    BOOL italic;
    int height;
    int weight;
  };
  const Case cases[] = {{&CFontCache::SetBoldFont, 400, FALSE, -11, 700},
                        {&CFontCache::SetLargeFont, 400, FALSE, -22, 400},
                        {&CFontCache::SetItalicFont, 400, TRUE, -11, 400},
                        {&CFontCache::SetNormalFont, 700, FALSE, -11, 400}};
  for (const Case& c : cases) {
    window->SetFont(cache_.GetFont("Tahoma", FALSE, TRUE, -11, c.startWeight), FALSE);
    (cache_.*c.set)(window);
    const LOGFONTA lf = WindowFont();
    EXPECT_STREQ("Tahoma", lf.lfFaceName);
    EXPECT_EQ(c.italic, lf.lfItalic);
    EXPECT_EQ(TRUE, lf.lfUnderline);
    EXPECT_EQ(c.height, lf.lfHeight);
    EXPECT_EQ(c.weight, lf.lfWeight);
    // The window shows the cached font itself.
    EXPECT_EQ(cache_.GetFont("Tahoma", c.italic, TRUE, c.height, c.weight)->GetSafeHandle(),
              reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd_, WM_GETFONT, 0, 0)));
  }
  EXPECT_NE(nullptr, base->GetSafeHandle());
}

TEST_F(FontCacheWindow, AWindowWithoutAFontGetsAVariantOfTheSystemFont) {
  ASSERT_NE(nullptr, hwnd_);
  const LOGFONTA system = LogFontOf(GetStockObject(SYSTEM_FONT));
  cache_.SetItalicFont(CWnd::FromHandle(hwnd_));
  const LOGFONTA lf = WindowFont();
  EXPECT_STREQ(system.lfFaceName, lf.lfFaceName);
  EXPECT_EQ(system.lfHeight, lf.lfHeight);
  EXPECT_EQ(system.lfWeight, lf.lfWeight);
  EXPECT_EQ(TRUE, lf.lfItalic);
}

TEST_F(FontCacheWindow, NoWindowNoChange) {
  cache_.SetBoldFont(nullptr);
  CWnd unattached;
  cache_.SetLargeFont(&unattached);
  EXPECT_EQ(nullptr, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd_, WM_GETFONT, 0, 0)));
}

}  // namespace

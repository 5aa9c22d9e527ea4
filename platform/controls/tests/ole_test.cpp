// Global memory, the clipboard, data sources and objects, and headless drags.
#include <cstring>

#include "afxole.h"
#include "ctltest.h"

namespace {

HGLOBAL TextBlock(const char* text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, std::strlen(text) + 1);
  std::memcpy(GlobalLock(h), text, std::strlen(text) + 1);
  GlobalUnlock(h);
  return h;
}

std::string TextOfBlock(HGLOBAL h) {
  if (!h) return "<null>";
  std::string s(static_cast<const char*>(GlobalLock(h)), strnlen(static_cast<const char*>(GlobalLock(h)), GlobalSize(h)));
  GlobalUnlock(h);
  GlobalUnlock(h);
  return s;
}

class OleTest : public ControlTest {
 protected:
  void TearDown() override {
    KesuSetDragHook(nullptr);
    OleFlushClipboard();
    ControlTest::TearDown();
  }
};

TEST_F(OleTest, GlobalMemoryBlocks) {
  HGLOBAL h = GlobalAlloc(GHND, 10);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 10u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_EQ(p[9], 0) << "zero-initialised";
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
  p[0] = 'x';
  EXPECT_FALSE(GlobalUnlock(h));
  // Growing keeps the contents and zeroes the rest.
  EXPECT_EQ(GlobalReAlloc(h, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  p = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_EQ(p[0], 'x');
  EXPECT_EQ(p[4095], 0);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalReAlloc(h, 3, 0), h);
  EXPECT_EQ(GlobalSize(h), 3u);
  EXPECT_EQ(GlobalFree(h), nullptr);
  // A freed block is refused everywhere.
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_INVALID_HANDLE));
  HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
  EXPECT_NE(GlobalLock(empty), nullptr);
  GlobalUnlock(empty);
  GlobalFree(empty);
}

TEST_F(OleTest, ClipboardFormatsAndOwnership) {
  UINT rtf = RegisterClipboardFormatA("Rich Text Format");
  EXPECT_GE(rtf, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatA("rich text format"), rtf);
  char name[64] = {};
  EXPECT_GT(GetClipboardFormatNameA(rtf, name, sizeof(name)), 0);
  EXPECT_STREQ(name, "Rich Text Format");
  EXPECT_FALSE(SetClipboardData(CF_TEXT, TextBlock("x"))) << "only while open";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr)) << "one opener at a time";
  EXPECT_TRUE(EmptyClipboard());
  SetClipboardData(CF_TEXT, TextBlock("Größe"));
  SetClipboardData(rtf, TextBlock("{\\rtf1 x}"));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(rtf));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT)) << "offered for text";
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "only while open";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(TextOfBlock(GetClipboardData(CF_TEXT)), "Größe");
  HGLOBAL wide = GetClipboardData(CF_UNICODETEXT);
  const auto* w = static_cast<const uint16_t*>(GlobalLock(wide));
  EXPECT_EQ(w[2], 0x00F6) << "ö";
  EXPECT_EQ(w[5], 0);
  GlobalUnlock(wide);
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST_F(OleTest, DataSourceOnTheClipboard) {
  auto* source = new COleDataSource;
  source->CacheGlobalData(CF_TEXT, TextBlock("a\tb\r\n"));
  source->SetClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), source);
  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
  EXPECT_FALSE(data.IsDataAvailable(CF_BITMAP));
  HGLOBAL h = data.GetGlobalData(CF_TEXT);
  EXPECT_EQ(TextOfBlock(h), "a\tb\r\n");
  GlobalFree(h);
  // Another data source replaces the first, which goes.
  auto* second = new COleDataSource;
  second->CacheGlobalData(CF_TEXT, TextBlock("zwei"));
  second->SetClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), second);
  h = data.GetGlobalData(CF_TEXT);
  EXPECT_EQ(TextOfBlock(h), "zwei");
  GlobalFree(h);
  // Flushing keeps the data and releases the source.
  OleFlushClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  data.BeginEnumFormats();
  FORMATETC f{};
  ASSERT_TRUE(data.GetNextFormat(&f));
  EXPECT_EQ(f.cfFormat, CF_TEXT);
}

// A drop target that records what it hears and takes text at x < 50.
class Target : public COleDropTarget {
 public:
  std::vector<std::string> heard;
  std::string dropped;
  DROPEFFECT Offer(COleDataObject* data, DWORD keys, CPoint pt) {
    if (!data->IsDataAvailable(CF_TEXT) || pt.x >= 50) return DROPEFFECT_NONE;
    return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint pt) override {
    heard.push_back("enter");
    return Offer(data, keys, pt);
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD keys, CPoint pt) override {
    heard.push_back("over");
    return Offer(data, keys, pt);
  }
  void OnDragLeave(CWnd*) override { heard.push_back("leave"); }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
    heard.push_back("drop");
    HGLOBAL h = data->GetGlobalData(CF_TEXT);
    dropped = TextOfBlock(h);
    GlobalFree(h);
    return TRUE;
  }
};

const char* kDrop = R"(
760 DIALOG 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION
CAPTION "Drop"
FONT 8, "MS Sans Serif"
BEGIN
    LISTBOX 10, 5, 5, 80, 80
    LISTBOX 11, 100, 5, 80, 80
END
)";

TEST_F(OleTest, HeadlessDragReachesTheDropTarget) {
  HWND dlg = Dialog(kDrop, 760);
  HWND into = GetDlgItem(dlg, 10), other = GetDlgItem(dlg, 11);
  Target target;
  ASSERT_TRUE(target.Register(CWnd::FromHandle(into)));
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, TextBlock("1,5\t2,0"));
  std::vector<DROPEFFECT> offers;
  KesuSetDragHook([&](KesuDragSession& drag) {
    offers.push_back(drag.MoveTo(other, POINT{10, 10}));
    offers.push_back(drag.MoveTo(into, POINT{60, 10}));
    offers.push_back(drag.MoveTo(into, POINT{10, 10}));
    offers.push_back(drag.MoveTo(into, POINT{12, 12}, MK_LBUTTON | MK_CONTROL));
    drag.Drop();
  });
  DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  EXPECT_EQ(effect, static_cast<DROPEFFECT>(DROPEFFECT_COPY));
  EXPECT_EQ(offers, (std::vector<DROPEFFECT>{DROPEFFECT_NONE, DROPEFFECT_NONE, DROPEFFECT_MOVE, DROPEFFECT_COPY}));
  EXPECT_EQ(target.heard, (std::vector<std::string>{"enter", "over", "over", "drop"}));
  EXPECT_EQ(target.dropped, "1,5\t2,0");
  // Leaving the target and letting go elsewhere drops nothing.
  target.heard.clear();
  KesuSetDragHook([&](KesuDragSession& drag) {
    drag.MoveTo(into, POINT{10, 10});
    drag.MoveTo(other, POINT{10, 10});
    drag.Drop();
  });
  EXPECT_EQ(source.DoDragDrop(), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_EQ(target.heard, (std::vector<std::string>{"enter", "leave"}));
  // A drag that the hook leaves unfinished is cancelled; without a hook
  // nothing happens.
  target.heard.clear();
  KesuSetDragHook([&](KesuDragSession& drag) { drag.MoveTo(into, POINT{10, 10}); });
  EXPECT_EQ(source.DoDragDrop(), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_EQ(target.heard, (std::vector<std::string>{"enter", "leave"}));
  KesuSetDragHook(nullptr);
  EXPECT_EQ(source.DoDragDrop(), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  target.Revoke();
  EXPECT_EQ(COleDropTarget::KesuTargetOf(into), nullptr);
}

}  // namespace

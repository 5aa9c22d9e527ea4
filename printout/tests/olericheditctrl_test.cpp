// The editor's text control and the block buffer that carries its RTF.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "OleRichEditCtrl.h"
#include "RtfBlockBuffer.h"
#include "kesutest/TempTree.h"
#include "winhost.h"
#include "winresdata.h"

namespace {

std::string Block0(const CRtfBlockBuffer& b) { return std::string(b.GetBlock(0), static_cast<size_t>(b.GetBlockSize(0))); }

struct WheelLog {
  int count = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
WheelLog& Wheels() {
  static WheelLog log;
  return log;
}

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_MOUSEWHEEL) {
    ++Wheels().count;
    Wheels().wParam = w;
    Wheels().lParam = l;
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class OleRichEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KesuResetWindowSystem();
    ASSERT_TRUE(AfxInitRichEdit2()) << "the rich-edit library loads";
    Wheels() = WheelLog{};
    WNDCLASSA wc{};
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = "OleRichEditHost";
    RegisterClassA(&wc);
    host = CreateWindowExA(0, "OleRichEditHost", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                           nullptr, nullptr);
    ctrl = std::make_unique<COleRichEditCtrl>();
    ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 380, 260), CWnd::FromHandle(host), 7));
    ctrl->SetFocus();
  }
  void TearDown() override {
    ctrl.reset();
    KesuResetWindowSystem();
  }
  std::string Out(BOOL selection = FALSE) {
    CRtfBlockBuffer b;
    ctrl->StreamOut(b, selection);
    EXPECT_EQ(b.GetCount(), 1);
    return Block0(b);
  }

  HWND host = nullptr;
  std::unique_ptr<COleRichEditCtrl> ctrl;
};

const char kTemplate[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
    "{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1\\pard\\f0\\fs20\\par\r\n}\r\n";

}  // namespace

// Every block ends in a zero byte behind its size, whether built, copied or
// joined; the read position never passes the end.
TEST(RtfBlockBuffer, BlocksStayTerminatedAndReadsStayInside) {
  CRtfBlockBuffer b;
  b.AppendCopy("ab", 2);
  std::memcpy(b.AppendNew(3), "cde", 3);
  b.AppendCopy(nullptr, 0);
  b.Join();
  ASSERT_EQ(b.GetCount(), 1);
  EXPECT_EQ(b.GetBlockSize(0), 5);
  EXPECT_STREQ(b.GetBlock(0), "abcde") << "a zero byte follows the joined bytes";
  struct Step {
    int n;
    const char* at;
    int remaining;
  };
  const Step steps[] = {{2, "abcde", 3}, {10, "cde", 0}, {1, "", 0}, {-4, "", 0}};
  for (const Step& s : steps) {
    EXPECT_STREQ(b.Advance(0, s.n), s.at);
    EXPECT_EQ(b.Remaining(0), s.remaining);
  }
  b.ResetReadPos(0);
  EXPECT_EQ(b.Remaining(0), 5);
  EXPECT_EQ(b.Advance(1, 1), nullptr) << "no such block";
  CRtfBlockBuffer copy(b);
  EXPECT_STREQ(copy.GetBlock(0), "abcde");
}

TEST_F(OleRichEditTest, EmptyBufferShowsTheTemplateAndStreamsAreStable) {
  CRtfBlockBuffer empty;
  ctrl->StreamIn(empty, FALSE);
  const std::string fresh = Out();
  EXPECT_EQ(fresh, std::string(kTemplate) + std::string(1, '\0')) << "one NUL at the end, counted in the size";
  // Text typed, streamed out and in again: no byte changes.
  KesuTypeText("Breite b = 0.30 [m]");
  CRtfBlockBuffer b;
  ctrl->StreamOut(b, FALSE);
  const std::string once = Block0(b);
  ctrl->StreamIn(b, FALSE);
  EXPECT_EQ(Out(), once);
  EXPECT_EQ(ctrl->m_insertedRange.cpMin, 0);
  // A missing template gives an empty Arial 10 pt text.
  kesutest::TempTree tree;
  kesutest::ScopedEnv root("KESU_ROOT", tree.Root());
  ctrl->NewFromTemplate();
  EXPECT_EQ(Out(), fresh);
}

// A fresh text puts the paragraph at the caret into the normal style: a
// template that starts with a bold heading starts with plain text.
TEST_F(OleRichEditTest, AFreshTextStartsInTheNormalStyle) {
  kesutest::TempTree tree;
  tree.File("Vorlagen/Freie Textvorlage.rtf",
            "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20\\b Titel\\par\\b Zweiter\\par}");
  kesutest::ScopedEnv root("KESU_ROOT", tree.Root());
  ctrl->NewFromTemplate();
  CString text;
  ctrl->GetWindowText(text);
  EXPECT_STREQ(text, "Titel\r\nZweiter") << "the template's text";
  long start = 0, end = 0;
  ctrl->GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  DWORD mask = 0;
  int alignment = 0, tabCount = 0, numbering = 0, numberingStyle = 0, numberingTab = 0, startIndent = 0, offset = 0,
      rightIndent = 0, spaceBefore = 0, rule = 0, spacing = 0, spaceAfter = 0, style = 0;
  LONG tabs[32] = {};
  ctrl->GetParaFormat(mask, alignment, tabCount, tabs, numbering, numberingStyle, numberingTab, startIndent, offset,
                      rightIndent, spaceBefore, rule, spacing, spaceAfter, style);
  EXPECT_EQ(style, -1);
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  struct Case {
    long at;
    bool bold;
  };
  for (const Case c : {Case{0, false}, Case{4, false}, Case{7, true}}) {
    ctrl->SetSel(c.at, c.at + 1);
    ctrl->SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    EXPECT_EQ((cf.dwEffects & CFE_BOLD) != 0, c.bold) << "letter " << c.at << ": only the first paragraph";
  }
}

// An RTF resource of the module replaces the whole text; a resource that is
// not there leaves the text alone.
TEST_F(OleRichEditTest, AnRtfResourceReplacesTheText) {
  std::vector<std::string> errors;
  ASSERT_TRUE(KesuLoadResourceText("rtf.rc", "4711 RTF BEGIN \"{\\\\rtf1{\\\\fonttbl{\\\\f0 Arial;}}\" \"\\\\f0 Vorlage\\\\par}\" END",
                                   &errors))
      << (errors.empty() ? "" : errors[0]);
  KesuTypeText("alt");
  struct Case {
    UINT id;
    const char* type;
    bool read;
    const char* text;
  };
  const Case cases[] = {{4712, "RTF", false, "alt"}, {4711, "TXT", false, "alt"}, {4711, "rtf", true, "Vorlage"}};
  for (const Case& c : cases) {
    const int read = ctrl->LoadRtfResource(c.id, c.type);
    EXPECT_EQ(read > 0, c.read) << c.id << " " << c.type;
    CString text;
    ctrl->GetWindowText(text);
    EXPECT_STREQ(text, c.text) << c.id << " " << c.type;
  }
}

TEST_F(OleRichEditTest, KeysToggleFormatsTypeTabsAndForwardCtrlWheel) {
  CRtfBlockBuffer b;
  const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\b bold\\b0  plain\\par}";
  b.AppendCopy(rtf.data(), static_cast<int>(rtf.size()));
  ctrl->StreamIn(b, FALSE);
  // Ctrl+F on a half-bold selection: the selection reports bold (its first
  // run), so all becomes plain; again, all bold.
  ctrl->SetSel(0, 10);
  KesuKeyPress('F', KESU_CONTROL);
  CHARFORMAT2 cf{};
  ctrl->GetSelectionCharFormat(cf);
  EXPECT_TRUE(cf.dwMask & CFM_BOLD);
  EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
  KesuKeyPress('F', KESU_CONTROL);
  ctrl->GetSelectionCharFormat(cf);
  EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
  // Ctrl+K and Ctrl+U each toggle their own effect and no other.
  for (const auto& [key, effect] : {std::pair<UINT, DWORD>{'K', CFE_ITALIC}, std::pair<UINT, DWORD>{'U', CFE_UNDERLINE}}) {
    SCOPED_TRACE(static_cast<char>(key));
    KesuKeyPress(key, KESU_CONTROL);
    ctrl->GetSelectionCharFormat(cf);
    EXPECT_TRUE(cf.dwEffects & effect);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    KesuKeyPress(key, KESU_CONTROL);
    ctrl->GetSelectionCharFormat(cf);
    EXPECT_FALSE(cf.dwEffects & effect);
  }
  // Tab types a tab instead of moving the focus.
  ctrl->SetSel(4, 4);
  KesuKeyPress(VK_TAB);
  CString text;
  ctrl->GetWindowText(text);
  EXPECT_STREQ(text, "bold\t plain");
  EXPECT_EQ(::GetFocus(), ctrl->m_hWnd);
  // Ctrl+wheel reaches the parent with the key flags alone; a plain wheel
  // only scrolls.
  EXPECT_EQ(ctrl->GetZoomPercent(), 100) << "no zoom set";
  KesuWheel(ctrl->m_hWnd, 20, 20, -120);
  EXPECT_EQ(Wheels().count, 0);
  KesuWheel(ctrl->m_hWnd, 20, 20, 120, KESU_CONTROL);
  EXPECT_EQ(Wheels().count, 1);
  EXPECT_EQ(Wheels().wParam, static_cast<WPARAM>(MK_CONTROL));
  EXPECT_EQ(Wheels().lParam, 0);
  ctrl->SetZoom(150);
  EXPECT_EQ(ctrl->GetZoomPercent(), 150);
}

TEST_F(OleRichEditTest, CallbackGivesStoragesPerObject) {
  ASSERT_NE(ctrl->m_pIRichEditOleCallback, nullptr);
  EXPECT_EQ(ctrl->m_bCallbackSet, 1);
  auto* cb = ctrl->m_pIRichEditOleCallback;
  void* self = nullptr;
  EXPECT_EQ(cb->QueryInterface(IID_IRichEditOleCallback, &self), S_OK);
  EXPECT_EQ(self, cb);
  cb->Release();
  const IID other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  EXPECT_EQ(cb->QueryInterface(other, &self), E_NOINTERFACE);
  EXPECT_EQ(cb->GetClipboardData(nullptr, 0, nullptr), E_NOTIMPL);
  // Two pictures streamed in: one storage each, named in turn.
  CRtfBlockBuffer b;
  const std::string rtf = "{\\rtf1{\\pict\\pngblip 00}{\\pict\\pngblip 01}\\par}";
  b.AppendCopy(rtf.data(), static_cast<int>(rtf.size()));
  ctrl->StreamIn(b, FALSE);
  EXPECT_EQ(cb->m_iNumStorages, 2);
  EXPECT_EQ(cb->pStorage->StorageCount(), 2u);
}

// The Rich Textbox as its users reach it: by class id and dispatch ids.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "afxwin.h"
#include "kesugdi.h"
#include "kesutest/TempTree.h"
#include "richtextbox.h"
#include "winhost.h"

namespace {

class RichTextBoxTest : public ::testing::Test {
 protected:
  // The box spans 5 to 445 and 5 to 285, so 440 by 280, the size the child is measured against
  // later. The window system is reset before and after, so no window carries over between tests.
  void SetUp() override {
    KesuResetWindowSystem();
    ASSERT_STREQ(KesuRichTextBoxClass(), KESU_RICHTEXTBOX_CLASS);
    host.CreateEx(0, "#32770", "Vorschau", WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(0, 0, 460, 320), nullptr, 0);
    ASSERT_TRUE(box.CreateControl(KESU_RICHTEXTBOX_CLSID, "", WS_CHILD | WS_VISIBLE, CRect(5, 5, 445, 285), &host, 1));
  }
  // The child window goes before its host.
  void TearDown() override {
    box.DestroyWindow();
    host.DestroyWindow();
    KesuResetWindowSystem();
  }
  void Load(const std::string& path, short type = 0) {
    // VTS_VARIANT takes the variant by address, so `kind` must live until the call returns.
    KesuVariant kind = KesuVariant::Short(type);
    box.InvokeHelper(37, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_VARIANT, path.c_str(), &kind);
  }
  void Save(const std::string& path) {
    KesuVariant kind = KesuVariant::Short(0);
    box.InvokeHelper(38, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_VARIANT, path.c_str(), &kind);
  }
  CString Text() {
    CString text;
    box.InvokeHelper(-517, DISPATCH_PROPERTYGET, VT_BSTR, &text, VTS_NONE);
    return text;
  }

  CWnd host;
  CWnd box;
  kesutest::TempTree tree;
};

}  // namespace

TEST_F(RichTextBoxTest, LoadsSavesAndKeepsItsProperties) {
  // Already in the exact shape the writer gives, generator and line breaks included; otherwise the
  // byte comparison after saving would fail.
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
      "{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1\\pard\\f0\\fs20\\b Nachweis\\b0\\par\r\n"
      "Gleiten: \\'b5 = 0.58\\par\r\n}\r\n";
  tree.File("out.rtf", rtf);
  Load(tree.Win("out.rtf"));
  // The last \par becomes the final mark, so no line end follows. Byte b5 of code page 1252 comes
  // out as the UTF-8 pair C2 B5.
  EXPECT_STREQ(Text(), "Nachweis\r\nGleiten: \xC2\xB5 = 0.58");
  // Saved back: the same bytes, without the NUL of streams.
  Save(tree.Win("saved.rtf"));
  EXPECT_EQ(tree.Read("saved.rtf"), rtf);
  // A missing file leaves the text; type 1 reads plain text.
  Load(tree.Win("missing.rtf"));
  EXPECT_STREQ(Text(), "Nachweis\r\nGleiten: \xC2\xB5 = 0.58");
  // The content starts like RTF, which shows that the type argument decides and not the file's
  // first bytes.
  tree.File("plain.txt", "{\\rtf1 not read as RTF}");
  Load(tree.Win("plain.txt"), 1);
  EXPECT_STREQ(Text(), "{\\rtf1 not read as RTF}");
  // Text with "\n" makes paragraphs; selection start and length; the rest
  // of the interface keeps what is put.
  box.InvokeHelper(-517, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_BSTR, "eins\nzwei");
  EXPECT_STREQ(Text(), "eins\r\nzwei");
  // A paragraph mark counts as one position although the text shows CR LF: "eins" is 0 to 3, the
  // mark 4, so 5 with length 4 selects "zwei".
  box.InvokeHelper(8, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_I4, 5L);
  box.InvokeHelper(5, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_I4, 4L);
  // Starting from -1 shows up a read that was never answered.
  long start = -1;
  long length = -1;
  box.InvokeHelper(8, DISPATCH_PROPERTYGET, VT_I4, &start, VTS_NONE);
  box.InvokeHelper(5, DISPATCH_PROPERTYGET, VT_I4, &length, VTS_NONE);
  EXPECT_EQ(start, 5);
  EXPECT_EQ(length, 4);
  box.InvokeHelper(-501, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_I4, static_cast<long>(RGB(255, 255, 200)));
  long back = 0;
  box.InvokeHelper(-501, DISPATCH_PROPERTYGET, VT_I4, &back, VTS_NONE);
  EXPECT_EQ(static_cast<COLORREF>(back), RGB(255, 255, 200));
  // 23 has no case of its own in the control, so this goes through the general property map.
  box.InvokeHelper(23, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_I4, 77L);
  long kept = 0;
  box.InvokeHelper(23, DISPATCH_PROPERTYGET, VT_I4, &kept, VTS_NONE);
  EXPECT_EQ(kept, 77);
  box.InvokeHelper(-550, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
  // The read-only child fills the box and takes no typing.
  HWND child = ::GetWindow(box.m_hWnd, GW_CHILD);
  ASSERT_NE(child, nullptr);
  ::SetFocus(child);
  // The focus is on the child itself, so the typing reaches it and its read-only style has to
  // refuse it.
  KesuTypeText("x");
  EXPECT_STREQ(Text(), "eins\r\nzwei");
  CRect outer;
  ::GetWindowRect(child, &outer);
  EXPECT_EQ(outer.Width(), 440);
  EXPECT_EQ(outer.Height(), 280);
}

// The output of the G1 example shown as the preview shows it.
TEST_F(RichTextBoxTest, ShowsAnOutputFile) {
  const char* dir = std::getenv("KESU_TEST_OUTPUT");
  const std::string output = std::string(KESU_SOURCE_DIR) + "/platform/richtextbox/tests/KESU_G1.rtf";
  // The control expects a Windows path, so the source path gets a drive in front.
  Load("C:" + output);
  box.InvokeHelper(8, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_I4, 0L);
  box.InvokeHelper(5, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_I4, 0L);
  EXPECT_NE(std::string(Text()).find("Eingabe"), std::string::npos) << std::string(Text()).substr(0, 200);
  // The picture is written only when KESU_TEST_OUTPUT names a folder; the text check above runs
  // either way.
  if (dir && *dir) {
    EXPECT_TRUE(KesuRenderWindowToPng(host.m_hWnd, (std::string(dir) + "/richtextbox_g1.png").c_str()));
  }
}

// The Rich Textbox wrapper and the output shown in it, driven through the
// embedded control as the preview drives it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RegSettings.h"
#include "RichText.h"
#include "kesugdi.h"
#include "kesutest/TempTree.h"
#include "richtextbox.h"
#include "winhost.h"

namespace {

class RichTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KesuResetWindowSystem();
    ASSERT_STREQ(KesuRichTextBoxClass(), KESU_RICHTEXTBOX_CLASS);  // the control is registered
    host.CreateEx(0, "#32770", "Vorschau Ausgabe", WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(0, 0, 460, 320), nullptr,
                  0);
  }
  void TearDown() override {
    if (control) {
      control->DestroyWindow();
      delete control;
    }
    host.DestroyWindow();
    KesuResetWindowSystem();
  }
  // The preview's way: the class made at run time, then created by class id.
  CRichTextCtrl* NewControl() {
    CObject* object = RUNTIME_CLASS(CRichTextCtrl)->CreateObject();
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CRichText)));
    control = static_cast<CRichTextCtrl*>(object);
    EXPECT_TRUE(control->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(5, 5, 445, 285), &host, 1));
    return control;
  }

  CWnd host;
  CRichTextCtrl* control = nullptr;
  kesutest::TempTree tree;
};

std::string G1Output() { return "C:" + std::string(KESU_SOURCE_DIR) + "/platform/richtextbox/tests/KESU_G1.rtf"; }

}  // namespace

TEST_F(RichTextTest, TheOutputIsShownFromItsBeginningAndSavedBackToTheSameText) {
  CRichTextCtrl* box = NewControl();
  int background = 0;
  theRegSettings.GetInt("", "rgb3", &background, 0xFFFFFF);
  box->SetBackColor(background);
  // A selection left somewhere in the middle by an earlier text.
  box->SetText("alt\nalt");
  box->SetSelStart(4);
  box->SetSelLength(3);
  LoadRtfIntoControl(box, G1Output().c_str());
  const std::string shown = static_cast<const char*>(box->GetText());
  EXPECT_NE(shown.find("Eingabe"), std::string::npos) << shown.substr(0, 200);
  EXPECT_EQ(box->GetSelStart(), 0);
  EXPECT_EQ(box->GetSelLength(), 0);
  EXPECT_EQ(box->GetBackColor(), background);
  HWND child = ::GetWindow(box->m_hWnd, GW_CHILD);
  ASSERT_NE(child, nullptr);
  ::UpdateWindow(child);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(::GetScrollInfo(child, SB_VERT, &si));
  EXPECT_EQ(si.nPos, 0);
  if (const char* dir = std::getenv("KESU_TEST_OUTPUT"); dir && *dir) {
    EXPECT_TRUE(KesuRenderWindowToPng(host.m_hWnd, (std::string(dir) + "/richtext_g1_output.png").c_str()));
  }

  // Saved and loaded again, the text is the same.
  EXPECT_EQ(SaveRtfFromControl(box, tree.Win("saved.rtf").c_str()), S_OK);
  EXPECT_EQ(tree.Read("saved.rtf").rfind("{\\rtf1", 0), 0u);
  box->SetText("");
  LoadRtfIntoControl(box, tree.Win("saved.rtf").c_str());
  EXPECT_EQ(std::string(box->GetText()), shown);
}

TEST_F(RichTextTest, ThePropertiesTravelByTheirTypeAndOtherCallsAreRefused) {
  CRichTextCtrl* box = NewControl();
  box->SetLongProperty(1550, 12);
  EXPECT_EQ(box->GetLongProperty(1550), 12);
  box->SetBoolProperty(43, TRUE);
  EXPECT_TRUE(box->GetBoolProperty(43));
  box->SetStringProperty(19, "Datei");
  EXPECT_STREQ(box->GetStringProperty(19), "Datei");
  box->SetFloatProperty(30, 2.5f);
  EXPECT_FLOAT_EQ(box->GetFloatProperty(30), 2.5f);
  box->SetVariantProperty(48, KesuVariant::Text("x"));
  EXPECT_EQ(box->GetVariantProperty(48).strVal, "x");
  box->SetIndexedProperty(2, KesuVariant::Long(9));
  EXPECT_EQ(box->GetIndexedProperty(2).AsLong(), 9);
  EXPECT_EQ(box->GetDispatchProperty(42), nullptr);
  box->CallMethod(1552);
  box->Refresh();

  // A dispatch id used with a type or access the interface does not offer.
  struct Case {
    const char* what;
    void (*call)(CRichText*);
  };
  const Case refused[] = {
      {"text as a number", [](CRichText* b) { b->GetLongProperty(-517); }},
      {"a number as text", [](CRichText* b) { b->SetStringProperty(1, "1"); }},
      {"a read-only object put", [](CRichText* b) { b->SetDispatchProperty(42, nullptr); }},
      {"the font put by value", [](CRichText* b) { b->SetDispatchProperty(-512, nullptr); }},
      {"an unknown property", [](CRichText* b) { b->SetBoolProperty(99, TRUE); }},
      {"a method with the wrong arguments", [](CRichText* b) { b->CallMethod(33); }},
      {"a property called as a method", [](CRichText* b) { b->CallMethod(5, 1L); }},
  };
  for (const Case& c : refused) {
    bool raised = false;
    try {
      c.call(box);
    } catch (COleDispatchException* e) {
      raised = true;
      e->Delete();
    }
    EXPECT_TRUE(raised) << c.what;
  }
}

TEST_F(RichTextTest, AWrapperWithoutAWindowRaisesInsteadOfCrashing) {
  // A wrapper that is not created has no window: its calls raise instead of
  // reaching some other window.
  CRichText unattached;
  bool raised = false;
  try {
    unattached.SetText("x");
  } catch (COleDispatchException* e) {
    raised = true;
    e->Delete();
  }
  EXPECT_TRUE(raised);
}

// The output after a calculation, shown in the preview's Rich Textbox.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseData.h"
#include "PositionTestTree.h"
#include "RichText.h"
#include "VAVIR.h"
#include "richtextbox.h"
#include "winhost.h"

namespace {

// Counts the calculations instead of running one; the output file is laid
// out by the test, and the run takes it as its own unless `failing`.
class ShowData : public CBaseData {
 public:
  bool CheckInput(CStringArray&, int) override { return true; }
  CCalcResult& Calculate(CCalcResult& result, BOOL bWithOutput, BOOL) override {
    ++calculations;
    withOutput = bWithOutput;
    if (failing) {
      ClearOutputFingerprint();
    } else {
      StoreOutputFingerprint();
    }
    return result;
  }
  int calculations = 0;
  BOOL withOutput = FALSE;
  bool failing = false;
};

class ShowOutputTest : public ::testing::Test {
 protected:
  ShowOutputTest() {
    tree_.Dir("project");
    KesuResetWindowSystem();
    EXPECT_STREQ(KesuRichTextBoxClass(), KESU_RICHTEXTBOX_CLASS);
    host_.CreateEx(0, "#32770", "Vorschau", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
    data_.m_hDoc = VAVIR_CreateDoc(tree_.Win("project/wand.csx").c_str());
  }
  ~ShowOutputTest() override {
    VAVIR_CloseDoc(data_.m_hDoc);
    box_.DestroyWindow();
    host_.DestroyWindow();
    KesuResetWindowSystem();
  }

  postest::TempTree tree_;
  CWnd host_;
  CRichTextCtrl box_;
  ShowData data_;
};

}  // namespace

TEST_F(ShowOutputTest, TheOutputOrItsAbsenceIsShownAndNothingHappensWithoutAWindow) {
  // No window: not even a calculation.
  data_.CalculateAndShowOutput(&box_);
  data_.CalculateAndShowOutput(nullptr);
  EXPECT_EQ(data_.calculations, 0);

  ASSERT_TRUE(box_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 180), &host_, 1));
  // No output file after the run.
  data_.CalculateAndShowOutput(&box_);
  EXPECT_EQ(data_.calculations, 1);
  EXPECT_TRUE(data_.withOutput);
  EXPECT_STREQ(box_.GetText(), "\r\n\r\nAusgabedatei nicht vorhanden!");

  // The output file is loaded and shown from its beginning.
  tree_.File("project/wand.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Nachweis\\par Gleiten\\par}");
  box_.SetSelStart(3);
  data_.CalculateAndShowOutput(&box_);
  EXPECT_EQ(data_.calculations, 2);
  EXPECT_STREQ(box_.GetText(), "Nachweis\r\nGleiten");
  EXPECT_EQ(box_.GetSelStart(), 0);

  // A file the run did not write for this input is not shown as its output.
  data_.failing = true;
  data_.CalculateAndShowOutput(&box_);
  EXPECT_STREQ(box_.GetText(), "\r\n\r\nAusgabedatei nicht vorhanden!");
  data_.failing = false;
  data_.CalculateAndShowOutput(&box_);
  tree_.File("project/wand.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 von Hand\\par}");
  EXPECT_FALSE(data_.IsOutputCurrent());
}

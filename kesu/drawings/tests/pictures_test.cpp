// The example walls with all options on and with each option off in turn,
// rendered for a person to look at.
#include "WallSketchFixture.h"

namespace {

struct Option {
  const char* name;
  BOOL CSteuValues::*option2D;
  BOOL CSteuValues::*option3D;
};

const Option kOptions[] = {
    {"dimensions", &CSteuValues::bemassung2d, &CSteuValues::bemassung3d},
    {"loads", &CSteuValues::lasten2d, &CSteuValues::lasten3d},
    {"soil", &CSteuValues::erdreich2d, &CSteuValues::erdreich3d},
    {"water", &CSteuValues::grundwasser2d, &CSteuValues::grundwasser3d},
    {"layers", &CSteuValues::schichten2d, &CSteuValues::schichten3d},
};

TEST_F(WallSketchTest, TheExamplesWithEveryOptionAndWithEachOptionOff) {
  for (const char* variant : {"G1", "G2"}) {
    SCOPED_TRACE(variant);
    kesutest::MakeExample(data_, variant);
    Attach(data_);
    AllOptionsOn(data_);
    data_.Draw2DSketch(0);
    data_.Draw3DSketch(0);
    Save2D(std::string(variant) + "_2d_all");
    Save3D(std::string(variant) + "_3d_all");
    ExpectCleanCalls();
    for (const Option& o : kOptions) {
      AllOptionsOn(data_);
      data_.steu.*o.option2D = FALSE;
      data_.steu.*o.option3D = FALSE;
      data_.Draw2DSketch(0);
      data_.Draw3DSketch(0);
      Save2D(std::string(variant) + "_2d_no_" + o.name);
      Save3D(std::string(variant) + "_3d_no_" + o.name);
      ExpectCleanCalls();
    }
  }
  EXPECT_TRUE(logged_.empty()) << logged_.front();
}

}  // namespace

// Bad input is drawn before it is checked: whatever the bytes of a damaged
// file or a broken formula make of the wall, the sketches hand only finite
// numbers to the controls (the fuzz target's input, from fixed seeds).
#include <random>

#include "WallSketchFixture.h"
#include "ResultSketchInput.h"
#include "WallSketchInput.h"

namespace {

std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t size) {
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

TEST_F(WallSketchTest, ArbitraryInputDrawsOnlyFiniteCoordinates) {
  std::mt19937 random(20261212);
  for (int run = 0; run < 24; ++run) {
    const std::vector<uint8_t> bytes = RandomBytes(random, 64 + run * 8);
    SCOPED_TRACE(run);
    kesufuzz::FillWall(data_, bytes.data(), bytes.size());
    Attach(data_);
    data_.Draw2DSketch(0);
    data_.Draw3DSketch(0);
    ExpectCleanCalls();
    for (const std::string& line : logged_) ADD_FAILURE() << line;
    logged_.clear();
  }
}

TEST_F(WallSketchTest, ArbitraryGabionInputDrawsOnlyFiniteCoordinates) {
  std::mt19937 random(1212);
  for (int run = 0; run < 24; ++run) {
    const std::vector<uint8_t> bytes = RandomBytes(random, 48 + run * 6);
    SCOPED_TRACE(run);
    kesufuzz::FillGabionWall(data_, bytes.data(), bytes.size());
    Attach(data_);
    data_.Draw2DSketch(0);
    data_.Draw3DSketch(0);
    ExpectCleanCalls();
    for (const std::string& line : logged_) ADD_FAILURE() << line;
    logged_.clear();
  }
}

TEST_F(WallSketchTest, AThousandLayersAndLoadsAreAllDrawn) {
  data_.schichten.RemoveAll();
  data_.lasten.RemoveAll();
  for (int i = 0; i < 1000; ++i) {
    CKesuData::CSoilLayer layer;
    layer.sd = 0.001;
    layer.gamma = 18 + i % 3;
    layer.wdu = 30;
    data_.schichten.Add(layer);
    CKesuData::CWallLoad load;
    load.art = 1 + i % 3;
    load.seite = i % 2;
    load.v = 1 + i % 7;
    load.h = i % 5 - 2;
    load.x = 0.001 * i;
    load.b = 0.1;
    data_.lasten.Add(load);
  }
  AllOptionsOn(data_);
  data_.Draw2DSketch(0);
  EXPECT_TRUE(Ids2D().count(0x1000 + 999));
  ExpectCleanCalls();
}

}  // namespace

namespace {

// The result sketches' fuzz input from fixed seeds: whatever the results
// hold, every code draws finite numbers only and raises nothing.
TEST_F(WallSketchTest, ArbitraryResultsDrawOnlyFiniteCoordinates) {
  std::mt19937 random(4242);
  for (int run = 0; run < 48; ++run) {
    const std::vector<uint8_t> bytes = RandomBytes(random, 32 + run * 8);
    SCOPED_TRACE(run);
    const int code = kesufuzz::FillResults(data_, bytes.data(), bytes.size());
    data_.m_nLastResultSketch = -1;
    data_.m_nSelectedResultSketch = code;
    data_.DrawResultSketch(code);
    data_.DrawSectionSketch(1);
    EXPECT_EQ(vistrel2d::RefusedCount(vr_.m_hWnd), 0);
    for (const std::string& line : logged_) ADD_FAILURE() << line;
    logged_.clear();
  }
}

}  // namespace

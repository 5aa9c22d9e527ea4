// Records of every geometry class written to and read back from files, both
// through stdio streams and through CFile.
#include <gtest/gtest.h>

#include <afxfile.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SBGeo.h"

namespace {

namespace fs = std::filesystem;

class Persistence : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "geometry-records-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  static std::vector<unsigned char> Bytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      int c;
      while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
      std::fclose(f);
    }
    return bytes;
  }

  static std::vector<unsigned char> BytesOf(const std::vector<double>& fields) {
    std::vector<unsigned char> bytes(fields.size() * 8);
    if (!fields.empty()) std::memcpy(bytes.data(), fields.data(), bytes.size());
    return bytes;
  }

  static void Cut(const std::string& path, size_t size) { fs::resize_file(path, size); }

  // The record of `object` as written through a stdio stream.
  template <class T>
  std::vector<unsigned char> RecordOf(const T& object) {
    const std::string path = Path("record.bin");
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_EQ(object.Write(f), 1);
    std::fclose(f);
    return Bytes(path);
  }

  // Writes `original` through both stream kinds, checks the bytes against
  // `fields`, reads them back into a copy of `blank` and compares the records;
  // then reads every shortened record and expects a failed read that leaves
  // the object as it was.
  template <class T>
  void RoundTrip(const T& original, const T& blank, const std::vector<double>& fields) {
    const std::vector<unsigned char> expected = BytesOf(fields);
    const std::string stdioPath = Path("stdio.bin");
    const std::string cfilePath = Path("cfile.bin");

    FILE* out = std::fopen(stdioPath.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(original.Write(out), 1);
    EXPECT_EQ(original.Write(out), 1);  // two records in a row
    std::fclose(out);
    {
      CFile file(cfilePath.c_str(), CFile::modeCreate | CFile::modeWrite);
      EXPECT_EQ(original.Write(&file), 1);
      EXPECT_EQ(original.Write(&file), 1);
    }
    std::vector<unsigned char> twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(Bytes(stdioPath), twice);
    EXPECT_EQ(Bytes(cfilePath), twice);

    {
      T first(blank), second(blank);
      FILE* in = std::fopen(stdioPath.c_str(), "rb");
      ASSERT_NE(in, nullptr);
      EXPECT_EQ(first.Read(in), 1);
      EXPECT_EQ(second.Read(in), 1);
      std::fclose(in);
      EXPECT_EQ(RecordOf(first), expected);
      EXPECT_EQ(RecordOf(second), expected);
    }
    {
      T first(blank), second(blank);
      CFile file(cfilePath.c_str(), CFile::modeRead);
      EXPECT_EQ(first.Read(&file), 1);
      EXPECT_EQ(second.Read(&file), 1);
      EXPECT_EQ(RecordOf(first), expected);
      EXPECT_EQ(RecordOf(second), expected);
    }

    const std::vector<unsigned char> blankRecord = RecordOf(blank);
    for (size_t size = 0; size < expected.size(); ++size) {
      SCOPED_TRACE("record cut to " + std::to_string(size) + " bytes");
      Cut(stdioPath, size);
      Cut(cfilePath, size);
      T target(blank);
      FILE* in = std::fopen(stdioPath.c_str(), "rb");
      ASSERT_NE(in, nullptr);
      EXPECT_EQ(target.Read(in), 0);
      std::fclose(in);
      EXPECT_EQ(RecordOf(target), blankRecord);
      CFile file(cfilePath.c_str(), CFile::modeRead);
      EXPECT_EQ(target.Read(&file), 0);
      EXPECT_EQ(RecordOf(target), blankRecord);
    }
  }

  // Writing to streams that refuse it, and to no stream, answers 0.
  template <class T>
  void WriteFailures(const T& object) {
    const std::string path = Path("readonly.bin");
    std::fclose(std::fopen(path.c_str(), "wb"));
    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(object.Write(in), 0);
    std::fclose(in);
    CFile file(path.c_str(), CFile::modeRead);
    EXPECT_EQ(object.Write(&file), 0);
    CFile closed;
    EXPECT_EQ(object.Write(&closed), 0);
    T target(object);
    EXPECT_EQ(target.Read(&closed), 0);
    EXPECT_EQ(object.Write(static_cast<FILE*>(nullptr)), 0);
    EXPECT_EQ(object.Write(static_cast<CFile*>(nullptr)), 0);
    EXPECT_EQ(target.Read(static_cast<FILE*>(nullptr)), 0);
    EXPECT_EQ(target.Read(static_cast<CFile*>(nullptr)), 0);
  }

  fs::path dir_;
};

TEST_F(Persistence, GeoObjektMovesNoByte) {
  const CSBGeoObjekt object;
  const std::string path = Path("empty.bin");
  FILE* out = std::fopen(path.c_str(), "wb");
  EXPECT_EQ(object.Write(out), 1);
  std::fclose(out);
  {
    CFile file(path.c_str(), CFile::modeWrite | CFile::modeNoTruncate | CFile::modeCreate);
    EXPECT_EQ(object.Write(&file), 1);
  }
  EXPECT_TRUE(Bytes(path).empty());
  CSBGeoObjekt target;
  FILE* in = std::fopen(path.c_str(), "rb");
  EXPECT_EQ(target.Read(in), 1);
  std::fclose(in);
}

TEST_F(Persistence, Punkt) {
  RoundTrip(CSBPunkt(1.5, -2.25, 1e300), CSBPunkt(7, 8, 9), {1.5, -2.25, 1e300});
  WriteFailures(CSBPunkt(1, 2, 3));
}

TEST_F(Persistence, Vektor) {
  RoundTrip(CSBVektor(-0.0, 3.0 / 7.0, -1e-300), CSBVektor(7, 8, 9), {-0.0, 3.0 / 7.0, -1e-300});
  WriteFailures(CSBVektor(1, 2, 3));
}

TEST_F(Persistence, DPunkt) {
  RoundTrip(CSBDPunkt(1, 2, 3, -0.4142), CSBDPunkt(7, 8, 9, 10), {1, 2, 3, -0.4142});
  WriteFailures(CSBDPunkt(1, 2, 3, 4));
}

TEST_F(Persistence, Gerade) {
  RoundTrip(CSBGerade(CSBPunkt(1, 2, 3), CSBPunkt(5, 5, 5)), CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(1, 1, 1)),
            {1, 2, 3, 4, 3, 2});
  WriteFailures(CSBGerade(CSBPunkt(1, 2, 3), CSBPunkt(5, 5, 5)));
}

TEST_F(Persistence, Matrix) {
  CSBMatrix matrix;
  matrix.Translate(1, 2, 3);
  matrix.Rotate(0.1, 0.2, 0.3);
  std::vector<double> fields;
  for (const auto& row : matrix.m)
    for (double v : row) fields.push_back(v);
  CSBMatrix blank;
  blank.SetScaling(2, 3, 4);
  RoundTrip(matrix, blank, fields);
  WriteFailures(matrix);
}

TEST_F(Persistence, EbeneRebuildsItsMatricesOnReading) {
  const CSBEbene plane(CSBPunkt(1, 2, 3), CSBVektor(1, 1, 0), CSBVektor(0, 1, 1));
  RoundTrip(plane, CSBEbene(), {1, 2, 3, 1, 1, 0, 0, 1, 1});
  WriteFailures(plane);

  const std::string path = Path("plane.bin");
  FILE* out = std::fopen(path.c_str(), "wb");
  plane.Write(out);
  std::fclose(out);
  CSBEbene read;
  FILE* in = std::fopen(path.c_str(), "rb");
  EXPECT_EQ(read.Read(in), 1);
  std::fclose(in);
  EXPECT_EQ(std::memcmp(read.toGlobal.m, plane.toGlobal.m, sizeof plane.toGlobal.m), 0);
  EXPECT_EQ(std::memcmp(read.toLocal.m, plane.toLocal.m, sizeof plane.toLocal.m), 0);
  CSBPunkt local;
  EXPECT_EQ(read.ToLocal(CSBPunkt(2, 3, 3), local), 1);
  EXPECT_EQ(local, CSBPunkt(std::sqrt(2.0), 0, 0));
}

TEST_F(Persistence, FlaecheWritesItsPlane) {
  CSBFlaeche area;
  area.Set(CSBPunkt(-1, 0, 4), CSBVektor(0, 2, 0), CSBVektor(0, 0, 3));
  RoundTrip(area, CSBFlaeche(), {-1, 0, 4, 0, 2, 0, 0, 0, 3});
  WriteFailures(area);
}

TEST_F(Persistence, ReadsDispatchThroughTheBase) {
  // A record is read back by the class that wrote it, through any pointer.
  const std::string path = Path("mixed.bin");
  const CSBPunkt point(1, 2, 3);
  const CSBGerade line(CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 0));
  const CSBEbene plane(0, CSBPunkt(0, 0, 9));
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    const CSBGeoObjekt* objects[] = {&point, &line, &plane};
    for (const CSBGeoObjekt* object : objects) EXPECT_EQ(object->Write(&file), 1);
  }
  EXPECT_EQ(fs::file_size(path), 24u + 48u + 72u);
  CSBPunkt readPoint;
  CSBGerade readLine;
  CSBEbene readPlane;
  CSBGeoObjekt* targets[] = {&readPoint, &readLine, &readPlane};
  CFile file(path.c_str(), CFile::modeRead);
  for (CSBGeoObjekt* target : targets) EXPECT_EQ(target->Read(&file), 1);
  EXPECT_EQ(readPoint, point);
  EXPECT_EQ(readLine.GetEnd(), CSBPunkt(1, 0, 0));
  EXPECT_EQ(readPlane.origin, CSBVektor(0, 0, 9));
  EXPECT_EQ(readPlane.IsPlaneDegenerate(), 0);
  CSBPunkt extra(5, 5, 5);
  EXPECT_EQ(extra.Read(&file), 0);  // at the end
  EXPECT_EQ(extra, CSBPunkt(5, 5, 5));
}

}  // namespace

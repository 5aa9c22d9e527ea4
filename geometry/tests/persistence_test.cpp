// Records of every geometry class written to and read back from files, both
// through stdio streams and through CFile.
#include <gtest/gtest.h>

#include <afxfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "SBGeo.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a private directory and the helpers that compare objects by the bytes they
// write. Comparing bytes is stricter than the classes' own ==, which accepts a difference of 1e-6
// per coordinate: a lost low bit or a lost sign of zero shows up here.
class Persistence : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp needs the six X at the end of the name and overwrites them in place, hence a
    // modifiable string whose data becomes the real path only after the call.
    std::string pattern = (fs::temp_directory_path() / "geometry-records-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload does not throw for a file system error, so a failed clean-up cannot
    // fail a test that has passed.
    fs::remove_all(dir_, ignored);
  }

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  static std::vector<unsigned char> Bytes(const std::string& path) {
    // A file that cannot be opened gives the same empty vector as an empty file, so a caller that
    // expects no bytes must be sure the file exists.
    std::vector<unsigned char> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      // Must be an int: held in a char, the byte 0xFF could be taken for EOF and end the loop
      // early.
      int c;
      while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
      std::fclose(f);
    }
    return bytes;
  }

  static std::vector<unsigned char> BytesOf(const std::vector<double>& fields) {
    // Each field takes eight bytes in the machine's own byte order, which is how the records are
    // expected to look. Nothing is rounded, so -0.0 and 0.0 give different bytes.
    std::vector<unsigned char> bytes(fields.size() * 8);
    if (!fields.empty()) std::memcpy(bytes.data(), fields.data(), bytes.size());
    return bytes;
  }

  static void Cut(const std::string& path, size_t size) { fs::resize_file(path, size); }

  // The record of `object` as written through a stdio stream.
  template <class T>
  std::vector<unsigned char> RecordOf(const T& object) {
    // Every call reuses this name, and "wb" empties the file first, so the result holds just one
    // record. RoundTrip may therefore call this while its own two files are still open under other
    // names.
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
    // The expected bytes come from the literal fields and not from a Write call, so a field that
    // Write and Read both put in the same wrong place is still noticed.
    const std::vector<unsigned char> expected = BytesOf(fields);
    const std::string stdioPath = Path("stdio.bin");
    const std::string cfilePath = Path("cfile.bin");

    FILE* out = std::fopen(stdioPath.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(original.Write(out), 1);
    EXPECT_EQ(original.Write(out), 1);  // two records in a row
    std::fclose(out);
    {
      // The block ends the life of the CFile, which closes the file before its bytes are read back
      // below.
      CFile file(cfilePath.c_str(), CFile::modeCreate | CFile::modeWrite);
      EXPECT_EQ(original.Write(&file), 1);
      EXPECT_EQ(original.Write(&file), 1);
    }
    // Two records must lie directly behind each other, without header, separator or padding: two
    // points make exactly 48 bytes.
    std::vector<unsigned char> twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(Bytes(stdioPath), twice);
    EXPECT_EQ(Bytes(cfilePath), twice);

    {
      // The second object starts reading where the first one stopped. It only gets the right
      // fields if the first Read consumed exactly one record, no byte less or more.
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

    // Taken before the failing reads as the reference for an untouched object.
    const std::vector<unsigned char> blankRecord = RecordOf(blank);
    // Every length below one whole record has to fail. For a point of 24 bytes these are the
    // lengths 0 to 23, which include the ends between two fields, where a reader that stores field
    // by field would already have changed the object.
    for (size_t size = 0; size < expected.size(); ++size) {
      SCOPED_TRACE("record cut to " + std::to_string(size) + " bytes");
      Cut(stdioPath, size);
      Cut(cfilePath, size);
      // A new copy per length, so that damage from one length cannot hide in the next. Both stream
      // kinds use the same target, and its record is checked after each of them.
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
    // Creates the empty file, since opening for reading needs one that exists.
    std::fclose(std::fopen(path.c_str(), "wb"));
    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(object.Write(in), 0);
    std::fclose(in);
    CFile file(path.c_str(), CFile::modeRead);
    EXPECT_EQ(object.Write(&file), 0);
    // Never opened, so it has no file behind it; both Write and Read must answer 0 instead of
    // letting an exception out.
    CFile closed;
    EXPECT_EQ(object.Write(&closed), 0);
    // Read is not const, so the reading half of the checks works on a copy.
    T target(object);
    EXPECT_EQ(target.Read(&closed), 0);
    // The casts pick the overload; a bare nullptr would fit FILE* and CFile* equally well and not
    // compile.
    EXPECT_EQ(object.Write(static_cast<FILE*>(nullptr)), 0);
    EXPECT_EQ(object.Write(static_cast<CFile*>(nullptr)), 0);
    EXPECT_EQ(target.Read(static_cast<FILE*>(nullptr)), 0);
    EXPECT_EQ(target.Read(static_cast<CFile*>(nullptr)), 0);
  }

  fs::path dir_;
};

// The base class has no fields to store, yet both calls report success. Read must answer 1 even on
// an empty file, because it asks for no bytes and so cannot run short.
TEST_F(Persistence, GeoObjektMovesNoByte) {
  const CSBGeoObjekt object;
  const std::string path = Path("empty.bin");
  FILE* out = std::fopen(path.c_str(), "wb");
  EXPECT_EQ(object.Write(out), 1);
  std::fclose(out);
  {
    // modeNoTruncate keeps what the file already holds, so a byte written by the stdio call before
    // would survive until the check that the file is empty.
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
  // The blank differs from the original in every field, so a field that Read forgets keeps its old
  // value and is found. 1e300 does not fit into a float and would expose any narrowing.
  RoundTrip(CSBPunkt(1.5, -2.25, 1e300), CSBPunkt(7, 8, 9), {1.5, -2.25, 1e300});
  WriteFailures(CSBPunkt(1, 2, 3));
}

TEST_F(Persistence, Vektor) {
  // Values that only a bitwise copy keeps: -0.0 compares equal to 0.0, 3/7 has no exact binary
  // form, and -1e-300 would shrink to zero in a float.
  RoundTrip(CSBVektor(-0.0, 3.0 / 7.0, -1e-300), CSBVektor(7, 8, 9), {-0.0, 3.0 / 7.0, -1e-300});
  WriteFailures(CSBVektor(1, 2, 3));
}

TEST_F(Persistence, DPunkt) {
  // The extra value follows the three coordinates as a fourth double, which makes a record of 32
  // bytes.
  RoundTrip(CSBDPunkt(1, 2, 3, -0.4142), CSBDPunkt(7, 8, 9, 10), {1, 2, 3, -0.4142});
  WriteFailures(CSBDPunkt(1, 2, 3, 4));
}

TEST_F(Persistence, Gerade) {
  // The record holds the start point and the direction, not the end point: from (1, 2, 3) to (5,
  // 5, 5) the direction is (4, 3, 2).
  RoundTrip(CSBGerade(CSBPunkt(1, 2, 3), CSBPunkt(5, 5, 5)), CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(1, 1, 1)),
            {1, 2, 3, 4, 3, 2});
  WriteFailures(CSBGerade(CSBPunkt(1, 2, 3), CSBPunkt(5, 5, 5)));
}

TEST_F(Persistence, Matrix) {
  CSBMatrix matrix;
  matrix.Translate(1, 2, 3);
  matrix.Rotate(0.1, 0.2, 0.3);
  // The elements are expected row by row. They are copied from the matrix itself, so this test
  // checks their order and exactness and not the result of the rotation.
  std::vector<double> fields;
  for (const auto& row : matrix.m)
    for (double v : row) fields.push_back(v);
  CSBMatrix blank;
  // A scaling instead of the default matrix, so that elements left unread differ from the
  // original.
  blank.SetScaling(2, 3, 4);
  RoundTrip(matrix, blank, fields);
  WriteFailures(matrix);
}

TEST_F(Persistence, EbeneRebuildsItsMatricesOnReading) {
  const CSBEbene plane(CSBPunkt(1, 2, 3), CSBVektor(1, 1, 0), CSBVektor(0, 1, 1));
  // Origin and the two span vectors, nine doubles. The spans are stored as given, not brought to
  // unit length: (1, 1, 0) stays (1, 1, 0).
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
  // The matrices are not part of the record, so Read has to compute them again. Equal inputs must
  // give identical bits, which is why memcmp is used and no tolerance.
  EXPECT_EQ(std::memcmp(read.toGlobal.m, plane.toGlobal.m, sizeof plane.toGlobal.m), 0);
  EXPECT_EQ(std::memcmp(read.toLocal.m, plane.toLocal.m, sizeof plane.toLocal.m), 0);
  CSBPunkt local;
  EXPECT_EQ(read.ToLocal(CSBPunkt(2, 3, 3), local), 1);
  // The point minus the origin is (1, 1, 0), which is the first span itself. The local axes have
  // unit length, so the local x is the span's length, the square root of 2, and not 1.
  EXPECT_EQ(local, CSBPunkt(std::sqrt(2.0), 0, 0));
}

TEST_F(Persistence, FlaecheWritesItsPlane) {
  CSBFlaeche area;
  area.Set(CSBPunkt(-1, 0, 4), CSBVektor(0, 2, 0), CSBVektor(0, 0, 3));
  // Same nine fields as a plain plane; the area adds nothing of its own to the record.
  RoundTrip(area, CSBFlaeche(), {-1, 0, 4, 0, 2, 0, 0, 0, 3});
  WriteFailures(area);
}

TEST_F(Persistence, KreisbogenTakesItsValuesAsTheyAre) {
  const CSBKreisbogen arc(CSBEbene(CSBPunkt(1, 2, 3), CSBVektor(0, 1, 0), CSBVektor(0, 0, 1)), 2.5, 1, 2);
  CSBKreisbogen blank(g_PlaneXY, 7, 0.5, 0.25);
  // The plane's nine fields come first, followed by radius, start angle and sweep angle.
  RoundTrip(arc, blank, {1, 2, 3, 0, 1, 0, 0, 0, 1, 2.5, 1, 2});
  WriteFailures(arc);

  // Values outside the setters' ranges are read unchanged; the plane's
  // matrices are rebuilt.
  CSBKreisbogen odd(arc);
  odd.radius = -3;
  odd.startAngle = 9;
  odd.sweepAngle = 0;
  const std::string path = Path("arc.bin");
  FILE* out = std::fopen(path.c_str(), "wb");
  EXPECT_EQ(odd.Write(out), 1);
  std::fclose(out);
  // Twelve doubles of eight bytes.
  EXPECT_EQ(fs::file_size(path), 96u);
  FILE* in = std::fopen(path.c_str(), "rb");
  EXPECT_EQ(blank.Read(in), 1);
  std::fclose(in);
  EXPECT_EQ(blank.radius, -3);
  EXPECT_EQ(blank.startAngle, 9);
  EXPECT_EQ(blank.sweepAngle, 0);
  CSBPunkt global;
  EXPECT_EQ(blank.ToGlobal(CSBPunkt(1, 0, 0), global), 1);
  // Origin (1, 2, 3) plus one unit along the first span (0, 1, 0). The target lay in the XY plane
  // before, so matrices left over from then would give (1, 0, 0).
  EXPECT_EQ(global, CSBPunkt(1, 3, 3));
}

TEST_F(Persistence, VieleckRecordHoldsThePlaneOnly) {
  const double xs[] = {0, 1, 1}, ys[] = {0, 0, 1};
  const CSBVieleck area(CSBEbene(0, CSBPunkt(0, 0, 2)), xs, ys, 3);
  const double xb[] = {0, 5, 5, 0}, yb[] = {0, 0, 5, 5};
  const CSBVieleck blank(g_PlaneXY, xb, yb, 4);
  // The original has three corners and the blank has four, yet their records may agree, as corners
  // are not written. RoundTrip thus proves nothing about the corners; the part below does.
  RoundTrip(area, blank, {0, 0, 2, 1, 0, 0, 0, 1, 0});
  WriteFailures(area);

  // Reading moves the plane and keeps the corners and the validity.
  const std::string path = Path("area.bin");
  FILE* out = std::fopen(path.c_str(), "wb");
  EXPECT_EQ(area.Write(out), 1);
  std::fclose(out);
  CSBVieleck target(blank);
  CFile file(path.c_str(), CFile::modeRead);
  EXPECT_EQ(target.Read(&file), 1);
  EXPECT_EQ(target.valid, 1);
  EXPECT_EQ(target.GetVertexCount(), 4);
  // Corners are kept in local coordinates. Corner 2 stays at (5, 5) in the plane, but its global
  // height becomes 2 with the plane that was read.
  EXPECT_EQ(target.GetVertex(2), CSBPunkt(5, 5, 2));
}

// A polygon record: plane, 32-bit count, then x, y, z and bulge per vertex.
class PolygonRecords : public Persistence {
 protected:
  // Lies in the plane x = 1, with local x along global y and local y along global z. The vertices
  // differ in x, y, z and bulge, so mixed-up fields are noticed.
  static CSBPolygon Sample() {
    CSBPolygon polygon(CSBPunkt(1, 0, 0), CSBVektor(0, 1, 0), CSBVektor(0, 0, 1));
    for (CSBDPunkt v : {CSBDPunkt(0, 0, 0, 1), CSBDPunkt(2, 0, 0, 0), CSBDPunkt(2, 3, 0.5, -0.25)})
      polygon.vertices.Add(v);
    return polygon;
  }

  // The count is passed apart from the vertices so that a test can store one that does not match
  // them. The parts follow each other without padding: 72 bytes for the plane, 4 for the count and
  // 32 for each vertex.
  static std::vector<unsigned char> Record(const std::vector<double>& plane, int count,
                                           const std::vector<double>& vertices) {
    std::vector<unsigned char> bytes = BytesOf(plane);
    unsigned char raw[4];
    std::memcpy(raw, &count, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
    const std::vector<unsigned char> rest = BytesOf(vertices);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
  }

  void Store(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // With no bytes the file is still created and emptied, which gives the case of a record cut to
    // length 0.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  // Reads the file through both stream kinds into copies of `target`;
  // returns the two results and leaves the copies in `viaStdio` and `viaCFile`.
  std::pair<int, int> ReadBoth(const std::string& path, const CSBPolygon& target) {
    // Assigning the target first wipes what an earlier call left in the two members, so ReadBoth
    // can be called several times in one test.
    viaStdio = target;
    viaCFile = target;
    FILE* in = std::fopen(path.c_str(), "rb");
    const int a = viaStdio.Read(in);
    std::fclose(in);
    CFile file(path.c_str(), CFile::modeRead);
    const int b = viaCFile.Read(&file);
    return {a, b};
  }

  static void ExpectSame(const CSBPolygon& a, const CSBPolygon& b) {
    EXPECT_EQ(a.origin, b.origin);
    EXPECT_EQ(a.spanU, b.spanU);
    EXPECT_EQ(a.spanV, b.spanV);
    // Must stop here when the sizes differ, because the loop indexes both arrays with the size of
    // the first.
    ASSERT_EQ(a.vertices.GetSize(), b.vertices.GetSize());
    for (INT_PTR i = 0; i < a.vertices.GetSize(); ++i) EXPECT_EQ(a.vertices[i], b.vertices[i]) << i;
  }

  CSBPolygon viaStdio, viaCFile;
};

TEST_F(PolygonRecords, RoundTrip) {
  const CSBPolygon polygon = Sample();
  const std::vector<unsigned char> expected =
      Record({1, 0, 0, 0, 1, 0, 0, 0, 1}, 3, {0, 0, 0, 1, 2, 0, 0, 0, 2, 3, 0.5, -0.25});
  // 72 bytes of plane and 4 of count make 76; three vertices add 96, which gives 172.
  EXPECT_EQ(expected.size(), 76u + 3 * 32u);
  EXPECT_EQ(RecordOf(polygon), expected);
  const std::string path = Path("polygon.bin");
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(polygon.Write(&file), 1);
  }
  EXPECT_EQ(Bytes(path), expected);

  // Starts with another plane and one vertex of its own. Read has to replace the vertices:
  // appending would leave four instead of three.
  CSBPolygon blank(0, CSBPunkt(0, 0, 9));
  CSBDPunkt v(7, 7, 7, 7);
  blank.vertices.Add(v);
  const auto [a, b] = ReadBoth(path, blank);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  ExpectSame(viaStdio, polygon);
  ExpectSame(viaCFile, polygon);
  EXPECT_EQ(viaStdio.type, static_cast<int>(SBType::Polygon));
  // The matrices are rebuilt with the plane.
  CSBPunkt global;
  EXPECT_EQ(viaCFile.ToGlobal(CSBPunkt(2, 3, 0), global), 1);
  // From the origin (1, 0, 0) two units along (0, 1, 0) and three along (0, 0, 1).
  EXPECT_EQ(global, CSBPunkt(1, 2, 3));

  // No vertices at all.
  const CSBPolygon empty(g_PlaneXY);
  EXPECT_EQ(RecordOf(empty).size(), 76u);
  // A count of 0 is a valid record and must remove the vertex that the blank already holds.
  Store(path, RecordOf(empty));
  const auto [c, d] = ReadBoth(path, blank);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(viaStdio.vertices.GetSize(), 0);

  WriteFailures(polygon);
}

TEST_F(PolygonRecords, DamagedRecordsAreRefusedAndChangeNothing) {
  // Differs from the damaged records in plane and vertex count. Their plane is mostly complete, so
  // a Read that stored it before checking the count and the vertices would be caught.
  const CSBPolygon blank = Sample();
  const std::vector<double> plane = {0, 0, 5, 1, 0, 0, 0, 1, 0};
  const std::vector<double> two = {1, 1, 0, 0, 2, 2, 0, 0.5};
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  // Two vertices, 64 bytes, follow the count in each of these. A count of 3 needs 96 bytes, and 1
  // << 26 vertices need 2^31 bytes, a size that no longer fits a signed 32-bit number.
  std::vector<Case> cases = {
      {"negative count", Record(plane, -1, two)},
      {"most negative count", Record(plane, INT32_MIN, two)},
      {"huge count", Record(plane, INT32_MAX, two)},
      {"count one more than stored", Record(plane, 3, two)},
      {"count far beyond the file", Record(plane, 1 << 26, two)},
  };
  const std::vector<unsigned char> whole = Record(plane, 2, two);
  // The whole record has 72 + 4 + 64 = 140 bytes. The lengths 0 to 139 end inside the plane,
  // inside the count, and inside or between the vertices.
  for (size_t size = 0; size < whole.size(); ++size)
    cases.push_back({"cut", std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(size))});
  const std::string path = Path("damaged.bin");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.bytes.size()) + " bytes");
    Store(path, c.bytes);
    const auto [a, b] = ReadBoth(path, blank);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    ExpectSame(viaStdio, blank);
    ExpectSame(viaCFile, blank);
  }
  // The counter-check: the same record in full is accepted, so the refusals above come from the
  // damage alone.
  Store(path, whole);
  const auto [a, b] = ReadBoth(path, blank);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(viaStdio.vertices.GetSize(), 2);
}

TEST_F(PolygonRecords, HugeCountFromAStreamOfUnknownLength) {
  // A pipe cannot tell how much follows: the vertices are read one by one
  // and the read fails at the end of the data.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::vector<unsigned char> bytes = Record({0, 0, 0, 1, 0, 0, 0, 1, 0}, INT32_MAX, {1, 2, 3, 4});
  // The 108 bytes fit into the pipe's buffer, so the write returns although nobody reads yet.
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // The reader sees the end of the data only once the write end is closed; otherwise Read would
  // wait forever for the next vertex.
  close(fds[1]);
  // The stream takes over the descriptor, and fclose later closes both.
  FILE* in = fdopen(fds[0], "rb");
  ASSERT_NE(in, nullptr);
  CSBPolygon target = Sample();
  EXPECT_EQ(target.Read(in), 0);
  std::fclose(in);
  ExpectSame(target, Sample());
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
  // One point, one line and one plane, with nothing in between that names the class. The reader
  // has to know the order, so the targets below are listed in the order of writing.
  EXPECT_EQ(fs::file_size(path), 24u + 48u + 72u);
  CSBPunkt readPoint;
  CSBGerade readLine;
  CSBEbene readPlane;
  CSBGeoObjekt* targets[] = {&readPoint, &readLine, &readPlane};
  CFile file(path.c_str(), CFile::modeRead);
  for (CSBGeoObjekt* target : targets) EXPECT_EQ(target->Read(&file), 1);
  EXPECT_EQ(readPoint, point);
  // The end point is not stored; it follows from the start and the direction that were read.
  EXPECT_EQ(readLine.GetEnd(), CSBPunkt(1, 0, 0));
  EXPECT_EQ(readPlane.origin, CSBVektor(0, 0, 9));
  EXPECT_EQ(readPlane.IsPlaneDegenerate(), 0);
  CSBPunkt extra(5, 5, 5);
  EXPECT_EQ(extra.Read(&file), 0);  // at the end
  EXPECT_EQ(extra, CSBPunkt(5, 5, 5));
}

}  // namespace

// The host's calculation under faults a user meets: a damaged data folder
// (the material catalogue or the load norm's file missing, empty, cut short
// or unreadable), a full disk for the report, a run the input check refuses.
// The position file stays whole, the message names what failed and the exit
// status tells the truth.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ExampleCopy.h"
#include "VAVIR.h"

namespace {

namespace fs = std::filesystem;

struct FaultRun {
  int status = -1;
  std::string out;  // standard output and error together
};

// `kesuhost <args>` in a child with the program root `root`, the
// per-user data folder `userData` and, when `fileLimit` is not 0, a limit on
// the size of every file it writes (a full disk: SIGXFSZ ignored, so that a
// write beyond the limit fails as on a full disk instead of killing it).
FaultRun HostIn(const fs::path& root, const fs::path& userData, const std::vector<std::string>& args,
                rlim_t fileLimit = 0) {
  const fs::path log = userData / "host.log";
  fs::create_directories(userData);
  const pid_t child = fork();
  if (child == 0) {
    setenv("KESU_ROOT", root.c_str(), 1);
    setenv("XDG_DATA_HOME", userData.c_str(), 1);
    std::FILE* out = std::freopen(log.c_str(), "w", stdout);
    if (!out || dup2(fileno(stdout), 2) < 0) _exit(126);
    // The leak checker's tracer now and then crashes at the exit of the
    // host, which would hide the exit status; the module's code is checked
    // for leaks in the suites that run it in their own process.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", ((asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
    if (fileLimit != 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{fileLimit, fileLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    std::vector<char*> argv{const_cast<char*>(KESUHOST_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(KESUHOST_PATH, argv.data());
    _exit(127);
  }
  FaultRun run;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log, std::ios::binary);
  run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

FaultRun CalcIn(const fs::path& root, const fs::path& userData, const std::string& position,
                rlim_t fileLimit = 0) {
  return HostIn(root, userData, {"calc", position}, fileLimit);
}

bool Has(const FaultRun& run, const std::string& text) { return run.out.find(text) != std::string::npos; }

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The lines below "Written files:".
std::vector<std::string> WrittenFiles(const FaultRun& run) {
  std::vector<std::string> files;
  const size_t at = run.out.find("Written files:\n");
  if (at == std::string::npos) return files;
  size_t start = at + 15;
  while (start < run.out.size() && run.out.compare(start, 2, "  ") == 0) {
    const size_t end = run.out.find('\n', start);
    files.push_back(run.out.substr(start + 2, end - start - 2));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return files;
}

bool Lists(const std::vector<std::string>& files, const fs::path& file) {
  for (const std::string& f : files)
    if (f == file.string()) return true;
  return false;
}

enum class Damage { Missing, Empty, CutShort, Unreadable, Malformed };

void DamageFile(const fs::path& file, Damage damage) {
  const std::string whole = Bytes(file);
  switch (damage) {
    case Damage::Missing:
      fs::remove(file);
      break;
    case Damage::Empty:
      WriteBytes(file, "");
      break;
    case Damage::CutShort:
      WriteBytes(file, whole.substr(0, whole.size() / 2));
      break;
    case Damage::Unreadable:
      fs::permissions(file, fs::perms::none);
      break;
    case Damage::Malformed:
      WriteBytes(file, "<root></Kategorie></root>");
      break;
  }
}

class KesuHostFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kesuhost-faults-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The program root of the test: the program database, the material
    // catalogues and the load norms copied from the installation files.
    fs::create_directories(root());
    for (const char* folder : {"pi", "Stoffe", "Kalvo"})
      fs::copy(fs::path(KESU_DATA_DIR) / folder, root() / folder, fs::copy_options::recursive);
    // No office suite: the report stays the only output besides the position.
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", "/nonexistent", 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path root() const { return dir_ / "root"; }
  fs::path userData() const { return dir_ / "userdata"; }
  fs::path UserCatalogue() const { return userData() / "local" / "zux" / "Stoffe" / "Benutzer.xml"; }

  // A copy of the G1 example, changed by `change` (root element).
  fs::path Example(const char* name, void (*change)(int root) = nullptr) {
    kesuhosttest::CopyExample("G1", dir_ / name, change);
    return dir_ / name;
  }

  fs::path dir_;
  std::string oldPath_;
};

struct DamageCase {
  const char* file;  // below the program root
  Damage damage;
  const char* said;  // the message, after the file's name
};

// The material catalogue's and the load norm's messages name the file and
// what is wrong with it.
std::string Expected(const fs::path& root, const DamageCase& c) {
  const std::string file = (root / c.file).string() + "\"";
  if (std::string(c.file).rfind("Stoffe", 0) == 0) return "Der Materialkatalog \"" + file + " " + c.said + ".";
  return "Die Datei \"" + file + " der Lastnorm \"EC\" " + c.said +
         "; die Lastkombinationen können nicht gebildet werden.";
}

// One run on a damaged data folder: refused (exit 2) by name, the position
// file byte for byte as it was, nothing copied into the user's catalogue.
void ExpectRefusedAndKept(const fs::path& position, const fs::path& root,
                          const fs::path& userData, const fs::path& userCatalogue, const DamageCase& c) {
  const std::string before = Bytes(position);
  const FaultRun run = CalcIn(root, userData, position.string());
  EXPECT_EQ(2, run.status) << run.out;
  EXPECT_TRUE(Has(run, Expected(root, c))) << Expected(root, c) << "\n" << run.out;
  EXPECT_TRUE(Has(run, "Calculation: not run")) << run.out;
  // One message for the catalogue, none for each material, nothing copied.
  EXPECT_FALSE(Has(run, "nicht im Materialkatalog")) << run.out;
  EXPECT_FALSE(Has(run, "übertragen")) << run.out;
  EXPECT_EQ(before, Bytes(position)) << "the position file changed";
  EXPECT_FALSE(Lists(WrittenFiles(run), position)) << run.out;
  EXPECT_EQ(std::string::npos, Bytes(userCatalogue).find("Objekt")) << Bytes(userCatalogue);
}

TEST_F(KesuHostFaultTest, ADamagedDataFolderRefusesTheRunByNameAndKeepsThePosition) {
  const DamageCase cases[] = {
      {"Stoffe/Standard.xml", Damage::Missing, "fehlt"},
      {"Stoffe/Standard.xml", Damage::Empty, "ist leer"},
      {"Stoffe/Standard.xml", Damage::CutShort, "ist unvollständig (abgeschnitten)"},
      {"Kalvo/EC.xml", Damage::Missing, "fehlt"},
      {"Kalvo/EC.xml", Damage::Empty, "ist leer"},
      {"Kalvo/EC.xml", Damage::CutShort, "ist unvollständig (abgeschnitten)"},
  };
  // A position calculated on the whole data folder: its report, materials
  // and combinations are there to lose.
  const fs::path position = Example("Wand.csx");
  ASSERT_EQ(0, CalcIn(root(), userData(), position.string()).status);
  const std::string calculated = Bytes(position);
  ASSERT_NE(std::string::npos, calculated.find("<objekt"));
  ASSERT_NE(std::string::npos, calculated.find("<kombinationsbeiwerte"));
  int index = 0;
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.said);
    // Each case in a program root of its own: the load norms are read once
    // per root and process.
    const fs::path caseRoot = dir_ / ("root" + std::to_string(index++));
    fs::copy(root(), caseRoot, fs::copy_options::recursive);
    const fs::path casePosition = dir_ / ("Wand" + std::to_string(index) + ".csx");
    fs::copy_file(position, casePosition);
    DamageFile(caseRoot / c.file, c.damage);
    ExpectRefusedAndKept(casePosition, caseRoot, userData(), UserCatalogue(), c);
  }
}

// A damaged standard catalogue never costs a position the copies of its
// material objects, on any command that writes it: calc refuses the
// cantilever and the gravity wall by the catalogue's name and keeps the file;
// calc of a gabion wall (which needs no material), export and preview write
// the copies along, a class only the position holds among them.
TEST_F(KesuHostFaultTest, ADamagedCatalogueNeverCostsThePositionItsMaterialObjects) {
  const struct {
    Damage damage;
    const char* said;
  } damages[] = {
      {Damage::Missing, "fehlt"},
      {Damage::Empty, "ist leer"},
      {Damage::CutShort, "ist unvollständig (abgeschnitten)"},
      {Damage::Malformed, "ist kein gültiges Dokument"},
  };
  // The wall's concrete as a class of the user's that only the position
  // holds.
  const auto werk = [](int root) {
    const int wall = VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_FindFirstChild(root, "input"), "mate"), "beton_wand");
    VAVIR_SetString(wall, "spez", "C31/38 Werk");
    VAVIR_SetString(VAVIR_FindFirstChild(wall, "objekt"), "Name", "C31/38 Werk");
  };
  const char* const variants[] = {"G1", "G2", "G3"};
  int index = 0;
  for (const auto& d : damages) {
    const fs::path caseRoot = dir_ / ("root" + std::to_string(index));
    fs::copy(root(), caseRoot, fs::copy_options::recursive);
    DamageFile(caseRoot / "Stoffe/Standard.xml", d.damage);
    const std::string message = "Der Materialkatalog \"" + (caseRoot / "Stoffe/Standard.xml").string() + "\" " + d.said;
    for (const char* variant : variants) {
      SCOPED_TRACE(std::string(d.said) + ", " + variant);
      const fs::path folder = dir_ / (std::to_string(index) + variant);
      fs::create_directories(folder);
      const fs::path position = folder / "Wand.csx";
      kesuhosttest::CopyExample(variant, position, werk);
      const std::vector<std::string> carried = kesuhosttest::MaterialCopies(position);
      ASSERT_EQ(4u, carried.size());
      ASSERT_EQ("beton_wand: C31/38 Werk (" , carried[1].substr(0, 25));

      FaultRun run = CalcIn(caseRoot, userData(), position.string());
      if (std::string(variant) == "G3") {
        EXPECT_EQ(0, run.status) << run.out;
        EXPECT_TRUE(Lists(WrittenFiles(run), position)) << run.out;
      } else {
        EXPECT_EQ(2, run.status) << run.out;
        EXPECT_TRUE(Has(run, message)) << run.out;
      }
      EXPECT_EQ(carried, kesuhosttest::MaterialCopies(position)) << "calc";

      const fs::path exported = folder / "Export.csx";
      run = HostIn(caseRoot, userData(), {"export", position.string(), variant, exported.string()});
      EXPECT_EQ(0, run.status) << run.out;
      EXPECT_EQ(carried, kesuhosttest::MaterialCopies(exported)) << "export";
    }
    // The preview, of one variant per damage: its copy in another folder,
    // and the position itself previewed into its own folder.
    const fs::path position = dir_ / (std::to_string(index) + variants[index % 3]) / "Wand.csx";
    const std::vector<std::string> carried = kesuhosttest::MaterialCopies(position);
    const fs::path out = dir_ / ("preview" + std::to_string(index));
    HostIn(caseRoot, userData(), {"preview", position.string(), out.string()});
    EXPECT_EQ(carried, kesuhosttest::MaterialCopies(out / "Wand.csx")) << "preview into another folder, " << d.said;
    HostIn(caseRoot, userData(), {"preview", position.string(), position.parent_path().string()});
    EXPECT_EQ(carried, kesuhosttest::MaterialCopies(position)) << "preview into its own folder, " << d.said;
    ++index;
  }
}

// Mode bits stop only an unprivileged reader.
TEST_F(KesuHostFaultTest, AnUnreadableDataFileRefusesTheRunByName) {
  const fs::path position = Example("Wand.csx");
  ASSERT_EQ(0, CalcIn(root(), userData(), position.string()).status);
  const DamageCase cases[] = {
      {"Stoffe/Standard.xml", Damage::Unreadable, "kann nicht gelesen werden"},
      {"Kalvo/EC.xml", Damage::Unreadable, "kann nicht gelesen werden"},
  };
  int index = 0;
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path caseRoot = dir_ / ("root" + std::to_string(index++));
    fs::copy(root(), caseRoot, fs::copy_options::recursive);
    DamageFile(caseRoot / c.file, c.damage);
    if (access((caseRoot / c.file).c_str(), R_OK) == 0)
      GTEST_SKIP() << "running privileged: a file without read permission is read all the same";
    ExpectRefusedAndKept(position, caseRoot, userData(), UserCatalogue(), c);
  }
}

// A run the input check refuses writes nothing into the position: neither
// defaults for what the file leaves out nor an input for a position that
// has none.
TEST_F(KesuHostFaultTest, ARefusedRunLeavesThePositionFileAsItWas) {
  const struct {
    const char* name;
    void (*change)(int root);
  } cases[] = {
      {"Fehler.csx",
       [](int r) { VAVIR_SetDouble(VAVIR_FindFirstChild(VAVIR_FindFirstChild(r, "input"), "geom"), "wand_hw", 0.0); }},
      {"OhneEingabe.csx", [](int r) { VAVIR_DeleteElement(VAVIR_FindFirstChild(r, "input")); }},
      {"OhneBoden.csx",
       [](int r) { VAVIR_DeleteElement(VAVIR_FindFirstChild(VAVIR_FindFirstChild(r, "input"), "bowa")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path position = Example(c.name, c.change);
    const std::string before = Bytes(position);
    const FaultRun run = CalcIn(root(), userData(), position.string());
    EXPECT_TRUE(run.status == 2 || run.status == 3) << run.out;
    EXPECT_EQ(before, Bytes(position)) << "the position file changed";
    EXPECT_FALSE(Lists(WrittenFiles(run), position)) << run.out;
  }
}

// A full disk while the report is written: the failure is said, the
// report is not listed and the exit is not 0; the previous report, which
// belongs to other input, is never left to be taken for this one's: it is
// removed after the run, and that is said too. The next run with room
// writes it.
TEST_F(KesuHostFaultTest, AReportThatCannotBeWrittenIsSaidAndTheOldOneRemoved) {
  const fs::path position = Example("Wand.csx");
  const fs::path report = dir_ / "Wand.rtf";
  ASSERT_EQ(0, CalcIn(root(), userData(), position.string()).status);
  ASSERT_TRUE(fs::exists(report));
  // The report changed since it was written: the next run replaces it.
  const std::string previous = Bytes(report) + "{\\par von Hand ergänzt}";
  WriteBytes(report, previous);
  // Room for the position, not for the report.
  const uintmax_t positionSize = fs::file_size(position);
  const rlim_t limit = static_cast<rlim_t>(positionSize + 16384);
  ASSERT_GT(previous.size(), limit) << "the report must not fit";

  FaultRun run = CalcIn(root(), userData(), position.string(), limit);
  EXPECT_EQ(1, run.status) << run.out;
  EXPECT_TRUE(Has(run, "Die Ausgabedatei \"" + report.string() + "\" konnte nicht geschrieben werden: File too large"))
      << run.out;
  EXPECT_TRUE(Has(run, "the report " + report.string() + " was not written\n")) << run.out;
  EXPECT_TRUE(Has(run, "Die Ausgabedatei \"" + report.string() +
                           "\" gehörte zu einer früheren Eingabe und wurde gelöscht."))
      << run.out;
  EXPECT_FALSE(fs::exists(report)) << "the previous report stays as if it were this input's";
  EXPECT_FALSE(Lists(WrittenFiles(run), report)) << run.out;
  EXPECT_FALSE(fs::exists(report.string() + ".part"));
  for (const auto& entry : fs::directory_iterator(dir_)) EXPECT_NE(".part", entry.path().extension()) << entry.path();

  // With room again the report is written, though the input did not change.
  run = CalcIn(root(), userData(), position.string());
  EXPECT_EQ(0, run.status) << run.out;
  EXPECT_NE(previous, Bytes(report));
  EXPECT_TRUE(Lists(WrittenFiles(run), report)) << run.out;

  // Nothing to replace: the current report is neither written nor listed.
  const std::string current = Bytes(report);
  run = CalcIn(root(), userData(), position.string());
  EXPECT_EQ(0, run.status) << run.out;
  EXPECT_EQ(current, Bytes(report));
  EXPECT_FALSE(Lists(WrittenFiles(run), report)) << run.out;
}

// A position that cannot be saved after its run (the disk is full: a limit
// on the size of each file, and, where the test may mount one, a small
// file system filled up) stays whole, and the run says why.
TEST_F(KesuHostFaultTest, APositionThatCannotBeSavedStaysWholeAndTheRunSaysWhy) {
  const fs::path position = Example("Wand.csx");
  const std::string before = Bytes(position);
  FaultRun run = CalcIn(root(), userData(), position.string(), fs::file_size(position) / 2);
  EXPECT_EQ(1, run.status) << run.out;
  EXPECT_TRUE(Has(run, "kesuhost: cannot save " + position.string() + ": File too large")) << run.out;
  EXPECT_EQ(before, Bytes(position));
  EXPECT_FALSE(Lists(WrittenFiles(run), position)) << run.out;

  const fs::path full = dir_ / "voll";
  fs::create_directories(full);
  // (The test's search path leads nowhere: no office suite.)
  const std::string system = "PATH=/usr/sbin:/usr/bin:/sbin:/bin ";
  if (getuid() != 0 ||
      std::system((system + "mount -t tmpfs -o size=64k tmpfs '" + full.string() + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no file system of its own can be mounted here";
  }
  const fs::path inside = full / "Wand.csx";
  fs::copy_file(position, inside);
  {
    // The rest of the file system filled.
    std::FILE* filler = std::fopen((full / "Füllung").c_str(), "wb");
    const std::string block(4096, 'x');
    while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    if (filler) std::fclose(filler);
  }
  run = CalcIn(root(), userData(), inside.string());
  const std::string after = Bytes(inside);
  std::system((system + "umount '" + full.string() + "'").c_str());
  EXPECT_EQ(1, run.status) << run.out;
  EXPECT_TRUE(Has(run, "kesuhost: cannot save " + inside.string() + ": No space left on device")) << run.out;
  EXPECT_EQ(before, after);
}

}  // namespace

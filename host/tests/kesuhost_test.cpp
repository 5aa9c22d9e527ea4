// The host program as a user runs it: its commands on copies of the example
// positions, the dialogs it answers, and one clear line with a non-zero exit
// for bad input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ExampleCopy.h"
#include "VAVIR.h"

namespace {

namespace fs = std::filesystem;

struct HostRun {
  int status = -1;
  std::string out;  // standard output and error together
};

// The host with `args`; `environment` (such as "env -u NAME ") goes before
// the command.
// The host runs without the leak checker: its tracer crashes now and then at
// the exit of a host that started other programs, a fault of the tool that
// hides the exit status these runs are about. The module's code is checked
// for leaks in the suites that run it in their own process.
HostRun Host(const std::vector<std::string>& args, const std::string& environment = "") {
  std::string command =
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " + environment + KESUHOST_PATH;
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " 2>&1";
  HostRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool Has(const HostRun& run, const std::string& text) { return run.out.find(text) != std::string::npos; }

// The host as on a disk with `bytes` free for each file: a file-size limit
// for the child, with its signal ignored, so that writes come back short as
// on a full disk.
HostRun HostOnAFullDisk(const std::vector<std::string>& args, rlim_t bytes, const std::string& environment = "") {
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit limit = old;
  limit.rlim_cur = bytes;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limit);
  const HostRun run = Host(args, environment);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  return run;
}

// What a file is, to compare before and after: a FIFO as such, a regular file
// by its permissions and its checksum, "" when there is none.
std::string Identity(const fs::path& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return "";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (!S_ISREG(st.st_mode)) return "other";
  std::array<unsigned char, 16> sum{};
  VAVIR_GetFingerPrintOfFile(file.c_str(), sum.data());
  std::string text = std::to_string(st.st_mode & 07777) + ":";
  for (unsigned char byte : sum) text += "0123456789abcdef"[byte >> 4], text += "0123456789abcdef"[byte & 15];
  return text;
}

// What a shell command printed on its standard output.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

// The files the host said it wrote.
std::vector<std::string> WrittenFiles(const HostRun& run) {
  std::vector<std::string> files;
  size_t at = run.out.find("Written files:\n");
  if (at == std::string::npos) return files;
  at += 15;
  while (run.out.compare(at, 2, "  ") == 0) {
    const size_t end = run.out.find('\n', at);
    files.push_back(run.out.substr(at + 2, end - at - 2));
    at = end + 1;
  }
  return files;
}

bool Listed(const HostRun& run, const fs::path& file) {
  const std::vector<std::string> files = WrittenFiles(run);
  return std::find(files.begin(), files.end(), file.string()) != files.end();
}

// The text of a report: table cells end in "|", the other control words,
// the special characters and the braces are dropped.
std::string ReportText(const fs::path& rtf) {
  std::ifstream in(rtf, std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '{' || c == '}' || c == '\n' || c == '\r') continue;
    if (c != '\\') {
      text += c;
      continue;
    }
    size_t end = i + 1;
    while (end < raw.size() && std::isalpha(static_cast<unsigned char>(raw[end]))) ++end;
    const std::string word = raw.substr(i + 1, end - i - 1);
    if (word.empty()) {
      // "\'b2": a character of the code page.
      i = raw.compare(i + 1, 1, "'") == 0 ? i + 3 : i + 1;
      continue;
    }
    while (end < raw.size() && (std::isdigit(static_cast<unsigned char>(raw[end])) || raw[end] == '-')) ++end;
    if (word == "u" && end < raw.size() && raw[end] == '?') ++end;
    else if (end < raw.size() && raw[end] == ' ') ++end;
    if (word == "cell") text += '|';
    i = end - 1;
  }
  return text;
}

class KesuHostTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kesuhost-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The host converts its output with the PDF tool beside it; a stand-in
    // office suite first on the search path writes the PDF at once (followed
    // by FAKE_SIZE bytes when that is set), or fails when FAKE_FAIL is set.
    const fs::path office = dir_ / "office";
    fs::create_directories(office);
    std::FILE* script = std::fopen((office / "soffice").c_str(), "w");
    std::fputs("#!/bin/sh\n"
               "[ -n \"$FAKE_FAIL\" ] && { echo 'Error: source file could not be loaded' >&2; exit 1; }\n"
               "out=.; last=\n"
               "while [ $# -gt 0 ]; do case \"$1\" in --outdir) out=$2; shift;; esac; last=$1; shift; done\n"
               "name=$(basename \"$last\")\n"
               "{ echo '%PDF'; if [ -n \"$FAKE_SIZE\" ]; then head -c \"$FAKE_SIZE\" /dev/zero; fi; } "
               "> \"$out/${name%.*}.pdf\"\n",
               script);
    std::fclose(script);
    fs::permissions(office / "soffice", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (office.string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // A copy of an example whose layers carry the wall's thickness, changed by
  // `change` (root element).
  std::string Example(const char* variant, void (*change)(int root) = nullptr, const char* name = nullptr) {
    const fs::path copy = dir_ / (name ? name : "KESU_" + std::string(variant) + ".csx");
    kesuhosttest::CopyExample(variant, copy, change);
    return copy.string();
  }

  static int Input(int root, const char* section) {
    return VAVIR_FindFirstChild(VAVIR_FindFirstChild(root, "input"), section);
  }

  // The users the host runs as where modes matter: the one running the
  // tests and, when that is the superuser (whom the system lets write
  // anything), an unprivileged one (nobody), each with a folder of its own
  // to work in. `prefix` goes before the host's command.
  struct User {
    std::string who;
    std::string prefix;
    fs::path work;
  };
  std::vector<User> Users() {
    std::vector<User> users = {{"this user", "", dir_ / "eigen"}};
    if (getuid() == 0) {
      const fs::path home = dir_ / "nobody-home";
      fs::create_directories(home / "tmp");
      users.push_back({"an unprivileged user",
                       "setpriv --reuid=65534 --regid=65534 --clear-groups env HOME='" + home.string() +
                           "' XDG_CONFIG_HOME='" + home.string() + "/.config' XDG_DATA_HOME='" + home.string() +
                           "/.local/share' KESU_REGISTRY='" + home.string() + "/registry' TMPDIR='" + home.string() +
                           "/tmp' ",
                       dir_ / "nobody"});
    }
    for (const User& user : users) fs::create_directories(user.work);
    return users;
  }
  // Hands the user's work folder (and home) over to the user, as made.
  void HandOver(const User& user) {
    if (user.prefix.empty()) return;
    Shell("chown -R 65534:65534 '" + user.work.string() + "' '" + (dir_ / "nobody-home").string() + "'");
  }

  fs::path dir_;
  std::string oldPath_;
};

TEST_F(KesuHostTest, CalcPrintsTheSummaryAndTheWrittenFiles) {
  const std::string position = Example("G1");
  const HostRun run = Host({"calc", position});
  EXPECT_EQ(0, run.status) << run.out;
  EXPECT_TRUE(Has(run, "Position: " + position + " (KESU G1)"));
  EXPECT_TRUE(Has(run, "Calculation: done"));
  EXPECT_TRUE(Has(run, "nicht die Bemessungsberechnung"));
  EXPECT_TRUE(Has(run, "Result tree:"));
  // The example's spurs as the dimensioning finds them: 0.45 + 0.30 + 1.85 m
  // (at 1.80 m the heel still slides, 1.004; see the calculation's tests).
  EXPECT_TRUE(Has(run, "breite_gesamt = 2.600"));
  EXPECT_TRUE(Has(run, "abschnitt1: "));
  EXPECT_TRUE(Has(run, "Written files:\n  " + position + "\n  " + (dir_ / "KESU_G1.rtf").string() + "\n  " +
                          (dir_ / "KESU_G1.pdf").string()));
  // The position was saved with its results.
  const int doc = VAVIR_OpenDoc(position.c_str());
  EXPECT_NE(0, VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "result"));
  VAVIR_CloseDoc(doc);
}

// A plain start, without KESU_ROOT, as a person starts the host built in
// the build tree: it finds the installation files of the source tree, the
// standard material catalogue among them, so the position's materials are
// found there and nothing is copied into the user's catalogue.
TEST_F(KesuHostTest, APlainStartFindsTheDataAndLeavesTheUserCatalogueAlone) {
  const std::string position = Example("G1");
  const fs::path data = dir_ / "userdata";
  const fs::path catalogue = data / "local" / "zux" / "Stoffe" / "Benutzer.xml";
  fs::create_directories(catalogue.parent_path());
  std::ofstream(catalogue) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root/>\n";
  auto read = [&] {
    std::ifstream in(catalogue, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string before = read();
  const HostRun run = Host({"calc", position}, "env -u KESU_ROOT XDG_DATA_HOME='" + data.string() + "' ");
  EXPECT_EQ(0, run.status) << run.out;
  EXPECT_TRUE(Has(run, "Calculation: done")) << run.out;
  EXPECT_FALSE(Has(run, "Materialdatei")) << "a material was offered to the user catalogue:\n" << run.out;
  EXPECT_EQ(before, read());
}

TEST_F(KesuHostTest, ThePlausibilityDialogIsAnsweredAsAUserWould) {
  // A warning only: read, and the calculation is started.
  const std::string warned = Example("G2", [](int root) {
    const int bome = Input(root, "bome");
    VAVIR_SetInt(bome, "miterdwiderstand_gleit", 1);
    VAVIR_SetDouble(bome, "erdwiderstandprozent_gleit", 0.0);
  });
  HostRun run = Host({"calc", warned});
  EXPECT_EQ(0, run.status) << run.out;
  EXPECT_TRUE(Has(run, "0 error(s), 1 warning(s) - \"Berechnung starten\"")) << run.out;
  EXPECT_TRUE(Has(run, "Erdwiderstand für Gleiten")) << run.out;
  EXPECT_TRUE(Has(run, "Calculation: done"));

  // An error: cancelled, no calculation, a non-zero exit.
  const std::string wrong = Example("G2", [](int root) { VAVIR_SetDouble(Input(root, "geom"), "wand_hw", 0.0); },
                                    "Fehler.csx");
  run = Host({"calc", wrong});
  EXPECT_EQ(2, run.status) << run.out;
  EXPECT_TRUE(Has(run, "- cancelled"));
  EXPECT_TRUE(Has(run, "Wandhöhe nicht definiert"));
  EXPECT_TRUE(Has(run, "Calculation: not run"));
}

// A position that stores the exposure classes' axis distance in mm (40
// and 50, as the examples once did) is refused before the run by name,
// with the value and the thickness, not designed with 40 cm and reported
// as calculated.
TEST_F(KesuHostTest, AnExposureAxisDistanceStoredInMillimetresIsRefused) {
  const std::string position = Example(
      "G1",
      [](int root) {
        const int classes = Input(root, "expositionsklassen");
        VAVIR_SetDouble(VAVIR_FindFirstChild(classes, "wand"), "cnom", 40);
        VAVIR_SetDouble(VAVIR_FindFirstChild(classes, "fund"), "cnom", 50);
      },
      "Millimeter.csx");
  const HostRun run = Host({"calc", position});
  EXPECT_EQ(2, run.status) << run.out;
  EXPECT_FALSE(Has(run, "Calculation: done")) << run.out;
  EXPECT_TRUE(Has(run, "2 error(s), 0 warning(s) - cancelled")) << run.out;
  EXPECT_TRUE(Has(run,
                  "(Achsabstand cnom + ds/2 der Expositionsklassen Wand 40,0 cm) > (Dicke Wand oben 25,0 cm)/2; "
                  "der Wert kann nur in mm gespeichert sein"))
      << run.out;
  EXPECT_TRUE(Has(run,
                  "(Achsabstand cnom + ds/2 der Expositionsklassen Fundament 50,0 cm) > (Fund.dicke tals. "
                  "40,0 cm)/2"))
      << run.out;
  const std::string report = ReportText(dir_ / "Millimeter.rtf");
  EXPECT_NE(std::string::npos, report.find("Keine Ergebnisse vorhanden")) << report;
  EXPECT_EQ(std::string::npos, report.find("nicht bemessbar")) << report;
}

// The wall's concrete as the user chose it. A class that no catalogue holds
// and of which the position carries no copy is refused before calculating,
// with no report, and stays in the position. A class the position carries a
// copy of is designed with that copy's values, whatever its name says; a
// copy without the strength leaves the wall's design not proven.
TEST_F(KesuHostTest, TheWallIsDesignedOnlyWithAMaterialThatExistsAndWithItsOwnValues) {
  struct Case {
    const char* file;
    const char* name;
    bool copy;              // the position carries its copy (a C30/37's values)
    const char* dropped;    // a property taken out of the copy, or nullptr
    int status;
    std::vector<std::string> said;      // in the host's output
    std::vector<std::string> reported;  // in the report
    const char* notReported;
  };
  const Case cases[] = {
      // The printout of the input is written as for every input error,
      // without results.
      {"Unbekannt", "C77/77", false, nullptr, 2,
       {"Beton der Wand \"C77/77\" ist nicht im Materialkatalog (Normalbeton, EC2 NA (DE))",
        "Calculation: not run, the input has errors"},
       {"Keine Ergebnisse vorhanden",
        "Fehler: Beton der Wand \"C77/77\" ist nicht im Materialkatalog (Normalbeton, EC2 NA (DE))"},
       "Standsicherheit"},
      {"Eigen", "C99/99", true, nullptr, 0,
       {"Calculation: done"},
       {"Baustoffe der Bemessung: Beton C99/99", "|fck|30 N/mm|", "|fcd = 0,85 fck / 1,5|17,00 N/mm|"},
       "|fck|99"},
      {"OhneFck", "C88/88", true, "fck", 0,
       {"Calculation: done",
        // Its fctm follows from fck by the catalogue's formula: without fck it is 0.
        "Nicht nachgewiesen: Beton der Wand \"C88/88\": das Materialobjekt hat keine Eigenschaft fck, fctm = \"0\" "
        "ist kein gültiger Wert."},
       {"Standsicherheit nicht nachgewiesen", "Bemessung der Wand nicht nachgewiesen"}, "|fck|88"},
  };
  static const Case* current = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    current = &c;
    const std::string position = Example(
        "G1",
        [](int root) {
          const int wall = VAVIR_FindFirstChild(Input(root, "mate"), "beton_wand");
          VAVIR_SetString(wall, "spez", current->name);
          const int object = VAVIR_FindFirstChild(wall, "objekt");
          if (!current->copy) VAVIR_DeleteAllElements(wall, "objekt");
          if (!current->copy) return;
          VAVIR_SetString(object, "Name", current->name);
          for (int p = VAVIR_FindFirstChild(object, "Eigenschaft"); p;) {
            const int next = VAVIR_FindNextChild(p, "Eigenschaft");
            if (current->dropped && std::string(VAVIR_GetString(p, "Kurzname")) == current->dropped)
              VAVIR_DeleteElement(p);
            p = next;
          }
        },
        (std::string(c.file) + ".csx").c_str());
    const HostRun run = Host({"calc", position});
    EXPECT_EQ(c.status, run.status) << run.out;
    for (const std::string& text : c.said) EXPECT_TRUE(Has(run, text)) << text << "\n" << run.out;
    EXPECT_FALSE(Has(run, "angenommen")) << run.out;
    const std::string report = ReportText(dir_ / (std::string(c.file) + ".rtf"));
    for (const std::string& text : c.reported) EXPECT_NE(std::string::npos, report.find(text)) << text;
    EXPECT_EQ(std::string::npos, report.find(c.notReported)) << c.notReported;
    // The position written back names the class the user chose.
    const int doc = VAVIR_OpenDoc(position.c_str());
    EXPECT_STREQ(c.name, VAVIR_GetString(VAVIR_FindFirstChild(Input(VAVIR_GetRootElement(doc), "mate"), "beton_wand"),
                                         "spez"));
    // The check's messages reached the report only: the position keeps no
    // part of the output.
    EXPECT_EQ(0, VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "rtfFiles"));
    VAVIR_CloseDoc(doc);
  }
}

// The preview opens the position in the dialogs and calculates from the
// results page: a wall concrete no catalogue holds is refused there as calc
// refuses it (exit 2, with the check's message), and stays in the position,
// whose copy is not written back.
TEST_F(KesuHostTest, ThePreviewKeepsAClassNoCatalogueHolds) {
  const std::string position = Example("G1", [](int root) {
    const int wall = VAVIR_FindFirstChild(Input(root, "mate"), "beton_wand");
    VAVIR_SetString(wall, "spez", "C77/77");
    VAVIR_DeleteAllElements(wall, "objekt");
  });
  const fs::path out = dir_ / "bilder";
  const HostRun run = Host({"preview", position, out.string()});
  EXPECT_EQ(2, run.status) << run.out;
  EXPECT_TRUE(Has(run, "Beton der Wand \"C77/77\" ist nicht im Materialkatalog")) << run.out;
  EXPECT_TRUE(Has(run, "Calculation: not run, the input has errors")) << run.out;
  EXPECT_EQ(Identity(position), Identity(out / "KESU_G1.csx"));
  const int doc = VAVIR_OpenDoc((out / "KESU_G1.csx").c_str());
  ASSERT_NE(0, doc);
  EXPECT_STREQ("C77/77",
               VAVIR_GetString(VAVIR_FindFirstChild(Input(VAVIR_GetRootElement(doc), "mate"), "beton_wand"), "spez"));
  VAVIR_CloseDoc(doc);
}

// A number of the input that is no value a wall has (damaged, infinite,
// absurd) stops the calculation: the field is named, the exit status says
// the run did not finish, and the position keeps its input as it was.
TEST_F(KesuHostTest, DamagedNumbersStopTheRunAndAreNamed) {
  struct Case {
    const char* variant;
    const char* section;
    const char* name;
    double value;
    const char* said;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"G1", "bowa", "tiefe_tal", nan, "Tiefe des Geländes talseitig ungültig: keine Zahl"},
      {"G2", "bome", "tgh", nan, "Grundwasserstand bergseitig ungültig: keine Zahl"},
      {"G1", "bome", "sigma00", nan, "Sohlwiderstand für b = 0,5 m ungültig: keine Zahl"},
      {"G3", "bowa", "gamma_tal", 1e308, "Wichte des Bodens talseitig ungültig: 1e+308 kN/m³"},
  };
  static const Case* current = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    current = &c;
    const std::string position = Example(
        c.variant, [](int root) { VAVIR_SetDouble(Input(root, current->section), current->name, current->value); },
        "Kaputt.csx");
    auto input = [&position]() {
      std::array<unsigned char, 16> print{};
      const int doc = VAVIR_OpenDoc(position.c_str());
      VAVIR_GetFingerPrint(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"), print.data());
      VAVIR_CloseDoc(doc);
      return print;
    };
    const auto before = input();
    const HostRun run = Host({"calc", position});
    EXPECT_EQ(3, run.status) << run.out;
    EXPECT_TRUE(Has(run, "Calculation: stopped (abbruch)")) << run.out;
    EXPECT_TRUE(Has(run, c.said)) << run.out;
    EXPECT_FALSE(Has(run, "Sanitizer")) << run.out;
    EXPECT_EQ(before, input());
  }
}

TEST_F(KesuHostTest, ExportAndTargets) {
  const std::string position = Example("G1");
  const fs::path target = dir_ / "als G2.csx";
  HostRun run = Host({"export", position, "G2", target.string()});
  EXPECT_EQ(0, run.status) << run.out;
  const int doc = VAVIR_OpenDoc(target.c_str());
  EXPECT_STREQ("G2", VAVIR_GetString(VAVIR_GetRootElement(doc), "modulename"));
  VAVIR_CloseDoc(doc);

  run = Host({"export", position, "KESU/G7", (dir_ / "x.csx").string()});
  EXPECT_EQ(1, run.status);
  EXPECT_TRUE(Has(run, "KESU/G7 is no variant of the retaining wall")) << run.out;

  run = Host({"targets", position});
  EXPECT_EQ(0, run.status);
  EXPECT_TRUE(Has(run, "  KESU/G1\n  KESU/G2\n")) << run.out;
  run = Host({"targets", Example("G3")});
  EXPECT_TRUE(Has(run, "  KESU/G3\n")) << run.out;
  EXPECT_FALSE(Has(run, "KESU/G1"));

  // Only what "targets" lists: a cantilever wall is no gabion wall, nor the
  // other way round. Nothing is written.
  struct Refused {
    const char* from;
    const char* as;
    const char* says;
  } const refused[] = {
      {"G1", "G3", "a position of the variant G1 cannot be exported as KESU/G3 (the module offers KESU/G1, KESU/G2)"},
      {"G2", "kesu/g3", "a position of the variant G2 cannot be exported as KESU/G3 (the module offers KESU/G1, KESU/G2)"},
      {"G3", "G1", "a position of the variant G3 cannot be exported as KESU/G1 (the module offers KESU/G3)"},
  };
  for (const Refused& r : refused) {
    const fs::path not_written = dir_ / (std::string("nicht ") + r.from + ".csx");
    run = Host({"export", Example(r.from), r.as, not_written.string()});
    EXPECT_EQ(1, run.status) << r.from << " " << r.as << run.out;
    EXPECT_TRUE(Has(run, r.says)) << run.out;
    EXPECT_FALSE(fs::exists(not_written)) << r.from << " " << r.as;
  }
}

// A calculation without the dialog draws no sketch: the files a position
// names from an earlier preview belong to the input it had then (or to
// another position whose name shares the part before its first dot), and
// stay out of the report, which says why.
TEST_F(KesuHostTest, CalcNeverPutsASketchOfEarlierInputIntoTheReport) {
  const fs::path out = dir_ / "vorschau";
  ASSERT_EQ(0, Host({"preview", Example("G1"), out.string()}).status);
  const fs::path copy = out / "KESU_G1.csx";
  ASSERT_TRUE(fs::exists(out / "KESU_G12D.emf"));
  {
    const int doc = VAVIR_OpenDoc(copy.c_str());
    const int root = VAVIR_GetRootElement(doc);
    ASSERT_STREQ("KESU_G12D.emf", VAVIR_GetString(Input(root, "steu"), "skizze2d_datei"));
    VAVIR_SetDouble(Input(root, "geom"), "wand_hw", 4.0);
    ASSERT_TRUE(VAVIR_SaveDoc(doc));
    VAVIR_CloseDoc(doc);
  }
  const HostRun run = Host({"calc", copy.string()});
  EXPECT_EQ(0, run.status) << run.out;
  std::ifstream in(out / "KESU_G1.rtf", std::ios::binary);
  const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(std::string::npos, rtf.find("\\pict"));
  EXPECT_NE(std::string::npos, rtf.find("die Position nennt keine Skizzendatei"));
  const int doc = VAVIR_OpenDoc(copy.c_str());
  EXPECT_STREQ("", VAVIR_GetString(Input(VAVIR_GetRootElement(doc), "steu"), "skizze2d_datei"));
  EXPECT_STREQ("", VAVIR_GetString(Input(VAVIR_GetRootElement(doc), "steu"), "skizze3d_datei"));
  VAVIR_CloseDoc(doc);
}

// An export writes only a file the user may change and that is not its own
// source; anything else is refused before a byte is written, with the
// reason and a non-zero exit.
TEST_F(KesuHostTest, ExportReplacesOnlyWhatItMay) {
  const std::string position = Example("G1");
  const std::string other = Example("G3", nullptr, "andere.csx");
  const std::string readOnly = Example("G3", nullptr, "schreibgeschuetzt.csx");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(0, mkfifo((dir_ / "fifo.csx").c_str(), 0644));
  fs::create_directories(dir_ / "ordner.csx");
  struct Case {
    std::string variant;
    fs::path target;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {"G2", position, 1, position + " is the position being exported: it stays as it is; export into another file"},
      // The same file under another name.
      {"G2", dir_ / "." / "KESU_G1.csx", 1, "is the position being exported"},
      {"G2", readOnly, 1, readOnly + " is read-only: it stays as it is"},
      {"G2", dir_ / "fifo.csx", 1, (dir_ / "fifo.csx").string() + " is no regular file: it stays as it is"},
      {"G2", dir_ / "ordner.csx", 1, "ordner.csx is no regular file"},
      // An unknown variant writes nothing either.
      {"KESU/G7", other, 1, "KESU/G7 is no variant of the retaining wall"},
      {"BALK/G1", other, 1, "BALK/G1 is no variant of the retaining wall"},
      // A file the user may change is replaced, in any case of the variant.
      {"kesu/g2", other, 0, "Exported " + position + " as kesu/g2: " + other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant + " " + c.target.string());
    const std::string source = Identity(position);
    const std::string before = Identity(c.target);
    const HostRun run = Host({"export", position, c.variant, c.target.string()});
    EXPECT_EQ(c.status, run.status) << run.out;
    EXPECT_TRUE(Has(run, c.said)) << run.out;
    EXPECT_EQ(source, Identity(position));
    if (c.status != 0) {
      EXPECT_FALSE(Has(run, "Exported")) << run.out;
      EXPECT_EQ(before, Identity(c.target));
    }
  }
  const int doc = VAVIR_OpenDoc(other.c_str());
  EXPECT_STREQ("G2", VAVIR_GetString(VAVIR_GetRootElement(doc), "modulename"));
  VAVIR_CloseDoc(doc);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ((std::vector<std::string>{"KESU_G1.csx", "andere.csx", "fifo.csx", "office", "ordner.csx",
                                      "schreibgeschuetzt.csx"}),
            left);
}

// A calculation saves into the position: a read-only one (by its mode, which
// holds for the superuser too) is refused and named, and stays as it was.
// A variant written in lower case is the same wall, as the desk takes it.
TEST_F(KesuHostTest, CalcRefusesAReadOnlyPositionAndTakesTheVariantInAnyCase) {
  const std::string readOnly = Example("G1", nullptr, "fest.csx");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = Identity(readOnly);
  HostRun run = Host({"calc", readOnly});
  EXPECT_EQ(1, run.status) << run.out;
  EXPECT_TRUE(Has(run, "kesuhost: " + readOnly + " is read-only: the results cannot be saved into it")) << run.out;
  EXPECT_EQ(before, Identity(readOnly));
  EXPECT_FALSE(fs::exists(dir_ / "fest.rtf"));

  const std::string lower =
      Example("G2", [](int root) { VAVIR_SetString(root, "modulename", "g2"); }, "klein.csx");
  run = Host({"calc", lower});
  EXPECT_EQ(0, run.status) << run.out;
  EXPECT_TRUE(Has(run, "(KESU G2)")) << run.out;
  EXPECT_TRUE(Has(run, "Calculation: done")) << run.out;
  EXPECT_FALSE(Has(run, "Unbekannte Programm-Kennung")) << run.out;
}

// Without its program database the module only says that it does not know
// the program; the host first names the file or folder of the program root
// that is missing or damaged.
TEST_F(KesuHostTest, AMissingProgramRootIsNamed) {
  const std::string position = Example("G1");
  const fs::path data = fs::path(KESU_DATA_DIR);
  const fs::path roots = dir_ / "roots";
  fs::create_directories(roots / "leer");
  fs::create_directories(roots / "ohneG1" / "pi");
  fs::copy_file(data / "pi" / "KesuG2.pi", roots / "ohneG1" / "pi" / "KesuG2.pi");
  fs::create_directories(roots / "kaputt" / "pi");
  std::ofstream(roots / "kaputt" / "pi" / "KesuG1.pi") << "<?xml version=\"1.0\"?>\n<root shortProgName=\"KESU\"";
  struct Case {
    fs::path root;
    std::string said;
  };
  const Case cases[] = {
      {roots / "fehlt", "the program root " + (roots / "fehlt").string() + " (KESU_ROOT) does not exist"},
      {roots / "leer", "the program root " + (roots / "leer").string() +
                           " (KESU_ROOT) has no program database: the folder " + (roots / "leer" / "pi").string() +
                           " is missing"},
      {roots / "ohneG1", "the program database " + (roots / "ohneG1" / "pi").string() + " has no entry for KESU/G1: " +
                             (roots / "ohneG1" / "pi" / "KesuG1.pi").string() + " is missing"},
      {roots / "kaputt", (roots / "kaputt" / "pi" / "KesuG1.pi").string() +
                             " is damaged or cannot be read: it names no program KESU/G1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root.string());
    const HostRun run = Host({"calc", position}, "KESU_ROOT='" + c.root.string() + "' ");
    EXPECT_NE(0, run.status) << run.out;
    const size_t named = run.out.find("kesuhost: " + c.said);
    EXPECT_NE(std::string::npos, named) << run.out;
    // The module's own message still follows.
    EXPECT_LT(named, run.out.find("Unbekannte Programm-Kennung KESU/G1")) << run.out;
  }
  // With the program root in order the host says nothing of it.
  const HostRun run = Host({"calc", position}, "KESU_ROOT='" + data.string() + "' ");
  EXPECT_EQ(0, run.status) << run.out;
  EXPECT_FALSE(Has(run, "program")) << run.out;
}

// The PDF is written whole or not at all: when the conversion fails (the
// office suite fails, or the disk fills up while it writes), the earlier
// PDF stays as it was and is not listed, the host says so, and the exit
// code says that not everything was written. Without the office suite there
// is no PDF, as documented, and the exit code stays 0.
TEST_F(KesuHostTest, AFailedPdfIsSaidAndTheEarlierOneKept) {
  const std::string position = Example("G1");
  const fs::path pdf = dir_ / "KESU_G1.pdf";
  const fs::path rtf = dir_ / "KESU_G1.rtf";
  std::ofstream(pdf) << "%PDF earlier run";
  struct Case {
    const char* what;
    std::string environment;
    rlim_t limit;  // bytes per file, or 0 for none
    int status;
  };
  const Case cases[] = {
      {"the office suite fails", "FAKE_FAIL=1 ", 0, 6},
      {"the disk is full", "FAKE_SIZE=3000000 ", 2000000, 6},
      {"no office suite", "PATH=/nonexistent ", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Identity(pdf);
    fs::remove(rtf);
    const HostRun run =
        c.limit ? HostOnAFullDisk({"calc", position}, c.limit, c.environment) : Host({"calc", position}, c.environment);
    EXPECT_EQ(c.status, run.status) << run.out;
    EXPECT_TRUE(Has(run, "Calculation: done")) << run.out;
    EXPECT_TRUE(Has(run, "kesuhost: the PDF of the output was not written")) << run.out;
    EXPECT_TRUE(Has(run, pdf.string() + " is from an earlier run")) << run.out;
    EXPECT_EQ(before, Identity(pdf));
    EXPECT_TRUE(Listed(run, rtf)) << run.out;
    EXPECT_FALSE(Listed(run, pdf)) << run.out;
  }
  // A run that finds the report as it was rewrites no report, and lists
  // none; its PDF is made again.
  Host({"calc", position});
  const HostRun again = Host({"calc", position});
  EXPECT_EQ(0, again.status) << again.out;
  EXPECT_EQ((std::vector<std::string>{position, pdf.string()}), WrittenFiles(again)) << again.out;
}

// A relative path from a folder whose full path is longer than PATH_MAX
// cannot be given to the module (it runs inside the position's folder): it
// is refused with the reason, and nothing is written.
TEST_F(KesuHostTest, APathLongerThanTheSystemAllowsIsRefused) {
  // The folders are made and entered one by one, each by a short name.
  const std::string segment(200, 'a');
  int deep = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(deep, 0);
  for (int level = 0; level < 22; ++level) {
    ASSERT_EQ(0, mkdirat(deep, segment.c_str(), 0755));
    const int next = openat(deep, segment.c_str(), O_RDONLY | O_DIRECTORY);
    close(deep);
    ASSERT_GE(next, 0);
    deep = next;
  }
  ASSERT_EQ(0, mkdirat(deep, "sub", 0755));
  std::ifstream in(Example("G1"), std::ios::binary);
  const std::string position((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int file = openat(deep, "sub/pos.csx", O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(static_cast<ssize_t>(position.size()), write(file, position.data(), position.size()));
  close(file);

  const int here = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(0, fchdir(deep));
  // calc and preview alike, the position or the preview's folder too long.
  const std::vector<std::pair<std::vector<std::string>, std::string>> commands = {
      {{"calc", "sub/pos.csx"}, "sub/pos.csx"},
      {{"preview", "sub/pos.csx", "sub"}, "sub/pos.csx"},
      {{"preview", (dir_ / "KESU_G1.csx").string(), "bilder"}, "bilder"},
  };
  std::vector<HostRun> runs;
  for (const auto& command : commands) runs.push_back(Host(command.first));
  const std::string left = Shell("ls -a . sub");
  std::ifstream again("sub/pos.csx", std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_EQ(0, fchdir(here));
  close(here);
  close(deep);
  std::system(("rm -rf '" + (dir_ / segment).string() + "'").c_str());

  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(commands[i].first[0] + " " + commands[i].first[1]);
    EXPECT_EQ(1, runs[i].status) << runs[i].out.substr(0, 400);
    EXPECT_TRUE(Has(runs[i], "kesuhost: " + commands[i].second + ": its full path is longer than the system allows"))
        << runs[i].out.substr(0, 400);
  }
  EXPECT_EQ(".:\n.\n..\nsub\n\nsub:\n.\n..\npos.csx\n", left);
  EXPECT_TRUE(position == after);
}

TEST_F(KesuHostTest, BadInputGetsOneLineAndANonZeroExit) {
  std::ofstream(dir_ / "text.csx") << "kein Dokument";
  // Nested deeper than any position: saving it would indent each of its
  // lines by its depth.
  std::string nested = "<root progname=\"KESU\" modulename=\"G1\">";
  for (int i = 0; i < 10000; ++i) nested += "<x>";
  for (int i = 0; i < 10000; ++i) nested += "</x>";
  nested += "</root>";
  std::ofstream(dir_ / "tief.csx") << nested;
  const int other = VAVIR_CreateDoc((dir_ / "other.csx").c_str());
  VAVIR_SetString(VAVIR_GetRootElement(other), "progname", "BALK");
  VAVIR_SaveDoc(other);
  VAVIR_CloseDoc(other);
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  const std::vector<Case> cases = {
      {{}, "usage: kesuhost"},
      {{"rechnen", "x"}, "usage: kesuhost"},
      {{"calc", (dir_ / "fehlt.csx").string()}, "fehlt.csx: no such file"},
      {{"calc", dir_.string()}, " is no position file"},
      {{"calc", (dir_ / "text.csx").string()}, "text.csx is no position file (kein wohlgeformtes XML)"},
      {{"calc", (dir_ / "tief.csx").string()},
       "tief.csx is no position file (Elemente tiefer als 256 Ebenen verschachtelt)"},
      {{"calc", (dir_ / "other.csx").string()}, "is no position of the retaining wall (program BALK)"},
      {{"targets", (dir_ / "fehlt.csx").string()}, "no such file"},
      {{"export", (dir_ / "text.csx").string(), "G2", (dir_ / "y.csx").string()}, "is no position file"},
  };
  for (const Case& c : cases) {
    const HostRun run = Host(c.args);
    EXPECT_EQ(1, run.status) << c.line << "\n" << run.out;
    EXPECT_TRUE(Has(run, c.line)) << run.out;
    EXPECT_FALSE(Has(run, "Sanitizer")) << run.out;
  }
  std::ifstream kept(dir_ / "tief.csx", std::ios::binary);
  EXPECT_EQ(nested, std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()));
  // An export into a folder that does not exist.
  const HostRun run = Host({"export", Example("G1"), "G2", (dir_ / "fehlt" / "y.csx").string()});
  EXPECT_EQ(1, run.status);
  EXPECT_TRUE(Has(run, "cannot write")) << run.out;
}

// A position holding an element twice that the module reads once and
// writes once (a second "input", a second section of it) would lose one of
// them when saved: every command refuses it by the element's name, and the
// file stays as it was.
TEST_F(KesuHostTest, ADoubledElementIsRefusedByNameAndThePositionKept) {
  const struct {
    const char* element;
    void (*change)(int root);
  } cases[] = {
      {"input", [](int root) { VAVIR_CloneElementTree(VAVIR_FindFirstChild(root, "input"), root); }},
      {"geom",
       [](int root) {
         const int input = VAVIR_FindFirstChild(root, "input");
         VAVIR_CloneElementTree(VAVIR_FindFirstChild(input, "geom"), input);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    const std::string position = Example("G1", c.change, (std::string("Doppelt_") + c.element + ".csx").c_str());
    std::ifstream in(position, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string said =
        position + " holds the element \"" + c.element + "\" twice; the position would lose one of them when saved";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"calc", position}, {"export", position, "G2", (dir_ / "Ziel.csx").string()},
          {"preview", position, (dir_ / ("Vorschau_" + std::string(c.element))).string()}, {"targets", position}}) {
      const HostRun run = Host(args);
      EXPECT_EQ(1, run.status) << args[0] << "\n" << run.out;
      EXPECT_TRUE(Has(run, args[0] == "preview" ? said.substr(position.size()) : said)) << args[0] << "\n" << run.out;
    }
    std::ifstream after(position, std::ios::binary);
    EXPECT_EQ(before, std::string(std::istreambuf_iterator<char>(after), std::istreambuf_iterator<char>()));
    EXPECT_FALSE(fs::exists(dir_ / "Ziel.csx"));
  }
}

// A number attribute whose text is no whole number ("3,5" would be read as
// 3, calculated and saved back as 3) refuses the position on every command
// that opens it, naming the element, the attribute and the text; the file
// stays as it is, and nothing is written beside it or into the preview's
// folder.
TEST_F(KesuHostTest, ANumberTheFileCannotHoldIsRefusedOnEveryCommand) {
  for (const kesuhosttest::UnholdableNumber& c : kesuhosttest::kUnholdableNumbers) {
    SCOPED_TRACE(c.variant);
    const fs::path position = dir_ / "Komma.csx";
    ASSERT_NE("", kesuhosttest::CopyExampleEdited(c, position));
    const std::string before = Identity(position);
    const fs::path target = dir_ / "Export.csx";
    const fs::path out = dir_ / (std::string("vorschau_") + c.variant);
    fs::create_directories(out);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"calc", position.string()},
          std::vector<std::string>{"export", position.string(), "G2", target.string()},
          std::vector<std::string>{"preview", position.string(), out.string()}}) {
      SCOPED_TRACE(args[0]);
      const HostRun run = Host(args);
      EXPECT_EQ(1, run.status) << run.out;
      EXPECT_TRUE(Has(run, "is no position file (" + std::string(c.said) + ")")) << run.out;
      EXPECT_FALSE(Has(run, "Sanitizer")) << run.out;
      EXPECT_EQ(before, Identity(position));
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(dir_ / "Komma.rtf"));
    EXPECT_TRUE(fs::is_empty(out));
  }
}

// By its mode, which holds for the superuser too.
TEST_F(KesuHostTest, AReadOnlyFolderIsRefused) {
  const std::string position = Example("G1");
  const std::string before = Identity(position);
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  const HostRun run = Host({"calc", position});
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(1, run.status);
  EXPECT_TRUE(Has(run, "kesuhost: cannot write into " + dir_.string() + ": the folder is read-only")) << run.out;
  EXPECT_EQ(before, Identity(position));
}

}  // namespace

namespace {

TEST_F(KesuHostTest, PreviewWritesThePicturesTheSketchesAndTheOutputIntoTheFolder) {
  const std::string position = Example("G1");
  const fs::path out = dir_ / "bilder";
  const HostRun run = Host({"preview", position, out.string()});
  EXPECT_EQ(0, run.status) << run.out;
  for (const char* name : {"preview_2d.png", "preview_3d.png", "input_results.png", "preview_result.png",
                           "preview_printout.png", "KESU_G1.csx", "KESU_G1.rtf", "KESU_G12D.emf", "KESU_G13D.bmp"}) {
    EXPECT_TRUE(fs::exists(out / name)) << name;
    EXPECT_TRUE(Has(run, "  " + (out / name).string())) << name << run.out;
  }
  // The position itself is left as it was: only its copy was calculated.
  EXPECT_FALSE(fs::exists(dir_ / "KESU_G1.rtf"));
  // Bad input: one line, a non-zero exit.
  const HostRun missing = Host({"preview", (dir_ / "fehlt.csx").string(), out.string()});
  EXPECT_EQ(1, missing.status);
  EXPECT_TRUE(Has(missing, "no such file")) << missing.out;
}

}  // namespace

namespace {

// A picture or sketch of the preview that does not fit on the disk is said,
// changes the exit code and leaves the earlier file as it was; what is
// listed as written is whole.
TEST_F(KesuHostTest, PreviewOnAFullDiskKeepsTheEarlierPictures) {
  const fs::path out = dir_ / "bilder";
  HostRun run = Host({"preview", Example("G1"), out.string()});
  ASSERT_EQ(0, run.status) << run.out;
  const fs::path sketch3d = out / "KESU_G13D.bmp";
  const std::vector<std::string> pictures = {"preview_2d.png", "preview_3d.png", "input_results.png",
                                             "preview_result.png", "preview_printout.png"};
  std::map<std::string, std::string> before;
  auto look = [&] {
    for (const auto& entry : fs::directory_iterator(out)) before[entry.path().filename()] = Identity(entry.path());
  };
  look();

  // Room for the position, its report and the pictures, not for the 3D sketch.
  run = HostOnAFullDisk({"preview", Example("G1"), out.string()}, 1000000);
  EXPECT_EQ(6, run.status) << run.out;
  EXPECT_TRUE(Has(run, "kesuhost: the sketch " + sketch3d.string() +
                           " was not written (the earlier one stays as it was)")) << run.out;
  EXPECT_EQ(before["KESU_G13D.bmp"], Identity(sketch3d));
  EXPECT_FALSE(Listed(run, sketch3d)) << run.out;
  EXPECT_TRUE(Listed(run, out / "preview_2d.png")) << run.out;
  look();

  // Hardly any room: the position in the folder itself cannot be saved and
  // most pictures cannot be written. Each picture is new and whole, or the
  // earlier one.
  run = HostOnAFullDisk({"preview", (out / "KESU_G1.csx").string(), out.string()}, 8192);
  EXPECT_NE(0, run.status) << run.out;
  EXPECT_TRUE(Has(run, "kesuhost: cannot save " + (out / "KESU_G1.csx").string() + ": File too large")) << run.out;
  EXPECT_EQ(before["KESU_G1.csx"], Identity(out / "KESU_G1.csx"));
  EXPECT_EQ(before["KESU_G13D.bmp"], Identity(sketch3d));
  int kept = 0;
  for (const std::string& name : pictures) {
    SCOPED_TRACE(name);
    const fs::path picture = out / name;
    if (Listed(run, picture)) {
      std::ifstream in(picture, std::ios::binary);
      const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(0u, png.find("\x89PNG"));
      EXPECT_EQ(png.size() - 8, png.rfind("IEND")) << "cut short at " << png.size() << " bytes";
    } else {
      ++kept;
      EXPECT_TRUE(Has(run, "kesuhost: the picture " + picture.string() +
                               " was not written (the earlier one stays as it was)")) << run.out;
      EXPECT_EQ(before[name], Identity(picture));
    }
  }
  EXPECT_GT(kept, 0) << run.out;
  // No temporary file is left behind.
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_NE('.', entry.path().filename().string()[0]) << entry.path();
  }
}

}  // namespace

namespace {

// The files of a folder (and below) with what each is, to compare before
// and after.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    contents[entry.path().string()] = Identity(entry.path());
  }
  return contents;
}

// The preview saves the results into a copy of the position in its folder,
// or into the position itself when the folder is its own: what the user
// protected there (by its mode, for the superuser too), and what is no
// file, is refused before anything is written, with calc's message.
TEST_F(KesuHostTest, PreviewWritesNothingTheUserProtected) {
  for (const User& user : Users()) {
    SCOPED_TRACE(user.who);
    const fs::path source = user.work / "Quelle.csx";
    kesuhosttest::CopyExample("G1", source);
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Protected by the user: the position in its own folder.
    fs::create_directories(user.work / "fest");
    const fs::path protectedPosition = user.work / "fest" / "Fest.csx";
    kesuhosttest::CopyExample("G1", protectedPosition);
    fs::permissions(protectedPosition, readOnly);
    // An earlier copy in the folder (of another input).
    fs::create_directories(user.work / "bilder");
    kesuhosttest::CopyExample("G2", user.work / "bilder" / "Quelle.csx");
    fs::permissions(user.work / "bilder" / "Quelle.csx", readOnly);
    // A folder without write permission.
    fs::create_directories(user.work / "zu");
    // A pipe in the copy's place.
    fs::create_directories(user.work / "rohr");
    ASSERT_EQ(0, mkfifo((user.work / "rohr" / "Quelle.csx").c_str(), 0644));
    HandOver(user);
    fs::permissions(user.work / "zu", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    struct Case {
      fs::path position;
      fs::path folder;
      std::string said;
    };
    const Case cases[] = {
        {protectedPosition, user.work / "fest",
         protectedPosition.string() + " is read-only: the results cannot be saved into it"},
        {source, user.work / "bilder",
         (user.work / "bilder" / "Quelle.csx").string() + " is read-only: the results cannot be saved into it"},
        {source, user.work / "zu", "cannot write into " + (user.work / "zu").string() + ": the folder is read-only"},
        {source, user.work / "rohr",
         (user.work / "rohr" / "Quelle.csx").string() + " is no regular file: it stays as it is"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.folder.string());
      const auto before = Contents(user.work);
      const HostRun run = Host({"preview", c.position.string(), c.folder.string()}, user.prefix);
      EXPECT_EQ(1, run.status) << run.out;
      EXPECT_TRUE(Has(run, "kesuhost: " + c.said)) << run.out;
      EXPECT_FALSE(Has(run, "Written files")) << run.out;
      EXPECT_EQ(before, Contents(user.work));
    }
    fs::permissions(user.work / "zu", fs::perms::owner_all);
  }
}

// The preview runs the check and the calculation in the dialogs: what calc
// refuses (exit 2) or stops (exit 3) it reports as calc does, with the same
// exit status, and then writes no position, neither the copy in its folder
// nor the position previewed in its own folder.
TEST_F(KesuHostTest, PreviewReportsTheRunAsCalcDoes) {
  struct Case {
    const char* variant;
    const char* name;
    void (*change)(int root);
    int status;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"G1", "Gut", nullptr, 0, {"Plausibility check: no messages", "Calculation: done"}},
      {"G2", "Fehler", [](int root) { VAVIR_SetDouble(Input(root, "geom"), "wand_hw", 0.0); }, 2,
       {"Plausibility check: 1 error(s), 0 warning(s) - cancelled", "Plausibility messages:\n  Wandhöhe nicht definiert\n",
        "Calculation: not run, the input has errors"}},
      {"G1", "Abbruch", [](int root) { VAVIR_SetDouble(Input(root, "bowa"), "tiefe_tal", std::nan("")); }, 3,
       {"Calculation: stopped (abbruch)", "Tiefe des Geländes talseitig ungültig: keine Zahl"}},
      {"G3", "Gabione", [](int root) { VAVIR_SetDouble(Input(root, "bowa"), "gamma_tal", 1e308); }, 3,
       {"Calculation: stopped (abbruch)", "Wichte des Bodens talseitig ungültig: 1e+308 kN/m³"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string position = Example(c.variant, c.change, (std::string(c.name) + ".csx").c_str());
    const std::string calculated = Example(c.variant, c.change, (std::string(c.name) + "-calc.csx").c_str());
    const std::string before = Identity(position);
    const HostRun calc = Host({"calc", calculated});
    // Into another folder, and into the position's own.
    const fs::path out = dir_ / (std::string(c.name) + "-bilder");
    const HostRun elsewhere = Host({"preview", position, out.string()});
    const HostRun own = Host({"preview", position, dir_.string()});
    for (const HostRun* run : {&calc, &elsewhere, &own}) {
      EXPECT_EQ(c.status, run->status) << run->out;
      for (const std::string& text : c.said) EXPECT_TRUE(Has(*run, text)) << text << "\n" << run->out;
    }
    EXPECT_TRUE(Has(elsewhere, "Position: " + (out / (std::string(c.name) + ".csx")).string() + " (KESU " +
                                   c.variant + ")")) << elsewhere.out;
    const fs::path copy = out / (std::string(c.name) + ".csx");
    EXPECT_EQ(c.status == 0, Listed(elsewhere, copy)) << elsewhere.out;
    EXPECT_EQ(c.status == 0, Listed(own, position)) << own.out;
    if (c.status != 0) {
      EXPECT_EQ(before, Identity(position));
      EXPECT_EQ(before, Identity(copy));
    }
  }
}

// A position of a variant the module does not have is refused by every
// command before anything is written: an export of it would write a
// position no program opens.
TEST_F(KesuHostTest, APositionOfAnUnknownVariantIsRefusedByEveryCommand) {
  const std::string target = Example("G2", nullptr, "Ziel.csx");
  for (const char* variant : {"G7", ""}) {
    SCOPED_TRACE(variant);
    static const char* current = nullptr;
    current = variant;
    const std::string position =
        Example("G1", [](int root) { VAVIR_SetString(root, "modulename", current); }, "Unbekannt.csx");
    const std::string said =
        *variant ? position + ": the variant \"" + variant + "\" of the retaining wall is unknown"
                 : position + " names no variant of the retaining wall";
    const std::string before = Identity(position);
    const std::string targetBefore = Identity(target);
    const std::vector<std::vector<std::string>> commands = {
        {"export", position, "G2", target},
        {"export", position, "G1", (dir_ / "Neu.csx").string()},
        {"calc", position},
        {"targets", position},
        {"preview", position, (dir_ / "bilder").string()},
    };
    for (const auto& command : commands) {
      SCOPED_TRACE(command[0]);
      const HostRun run = Host(command);
      EXPECT_EQ(1, run.status) << run.out;
      EXPECT_TRUE(Has(run, "kesuhost: " + said)) << run.out;
      EXPECT_FALSE(Has(run, "Exported")) << run.out;
      EXPECT_EQ(before, Identity(position));
      EXPECT_EQ(targetBefore, Identity(target));
    }
    EXPECT_FALSE(fs::exists(dir_ / "Neu.csx"));
    EXPECT_FALSE(fs::exists(dir_ / "bilder"));
    EXPECT_FALSE(fs::exists(dir_ / "Unbekannt.rtf"));
  }
}

// A full disk while the preview copies the position into its folder: the
// copy there is the earlier one, whole, the failure is said with its reason
// and nothing half-written stays behind.
TEST_F(KesuHostTest, PreviewOnAFullDiskLeavesNoCutShortCopy) {
  const fs::path out = dir_ / "bilder";
  const std::string position = Example("G1");
  ASSERT_EQ(0, Host({"preview", position, out.string()}).status);
  const fs::path copy = out / "KESU_G1.csx";
  const std::string before = Identity(copy);
  // Another input, which does not fit.
  Example("G1", [](int root) { VAVIR_SetDouble(Input(root, "geom"), "wand_hw", 3.5); });
  const HostRun run = HostOnAFullDisk({"preview", position, out.string()}, fs::file_size(position) / 2);
  EXPECT_EQ(1, run.status) << run.out;
  EXPECT_TRUE(Has(run, "kesuhost: cannot copy the position into " + out.string() +
                           ": File too large (the earlier copy stays as it was)")) << run.out;
  EXPECT_EQ(before, Identity(copy));
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_NE('.', entry.path().filename().string()[0]) << entry.path();
  }
}

}  // namespace

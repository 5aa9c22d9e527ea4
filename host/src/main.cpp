// kesuhost: loads the wall module's library and drives it through its one
// exported function, without a display (except for edit).
//
//   kesuhost calc <position.csx>              silent calculation, saves the
//                                             position and writes its output
//   kesuhost export <position.csx> <variant> <target.csx>
//                                             the position as another variant
//   kesuhost targets <position.csx>           the variants it can be exported to
//   kesuhost preview <position.csx> <folder>  opens the position in the input
//                                             dialog and the preview, visits
//                                             the preview's four tabs and the
//                                             results page, and writes their
//                                             pictures, the exported sketches
//                                             and the output into the folder;
//                                             it checks and reports as calc
//   kesuhost edit [position.csx]              the dialogs on the X display, for
//                                             a person (see Edit.cpp)
//
// Exit codes: 0 done; 1 bad input, or a file that must not or cannot be
// written (the target of an export, the position); 2 the input has errors;
// 3 not calculated; 6 done, but a file the command writes besides (the PDF,
// a picture, a sketch) was not written; 4 and 5 belong to edit. Only the files
// this run wrote are listed as written.
//
// Dialogs the module raises are answered as a user who reads them would: the
// plausibility dialog with warnings only starts the calculation, with errors
// it is cancelled; message boxes get their default button. What they said is
// printed.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Edit.h"
#include "Files.h"
#include "InterfaceDoc.h"
#include "Module.h"
#include "VAVIR.h"
#include "afxwin.h"
#include "commctrl.h"
#include "kesufile.h"
#include "kesugdi.h"
#include "kesuroot.h"
#include "msgbox.h"
#include "winhost.h"
#include "winuser.h"

namespace {

using namespace kesuhost;

// Exit codes.
constexpr int kOk = 0;
constexpr int kBadInput = 1;
constexpr int kInputRejected = 2;   // the plausibility check found errors
constexpr int kNotCalculated = 3;   // the calculation stopped or left no result
// (4 and 5 belong to edit.)
constexpr int kNotWritten = 6;      // a file the command writes was not written

// The plausibility dialog's resource and controls.
constexpr UINT kPlausibilityDialog = 518;
constexpr int kErrorCount = 11117;
constexpr int kWarningCount = 11118;
constexpr int kMessageTree = 10098;
constexpr int kStartCalculation = 3;

// The full path of `path`. The module is run inside the position's folder,
// so a relative path would lead elsewhere there: where the file cannot be
// resolved (it is not there yet, or its full path is longer than PATH_MAX)
// the full path is made from the current folder all the same; "" when even
// that is unknown.
std::string Absolute(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved)) return resolved;
  if (!path.empty() && path[0] == '/') return path;
  char* here = getcwd(nullptr, 0);
  if (!here) return "";
  std::string full = std::string(here) + "/" + path;
  std::free(here);
  return full;
}

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i]) return false;
  }
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Why a position or folder named `given` cannot be used although it may be
// there: its full path is longer than the system lets a program name.
std::string TooLong(const std::string& given) {
  return given + ": its full path is longer than the system allows (" + std::to_string(PATH_MAX) + " bytes)";
}

// Why VAVIR_SaveDoc failed, asked right after it did: the system's reason,
// else the document library's.
std::string SaveFailure() {
  const int error = errno;
  return error != 0 ? std::strerror(error) : VAVIR_GetLastError();
}

// A file as it was before a command ran, to tell the files the command wrote
// from those an earlier run left.
struct FileState {
  bool exists = false;
  struct stat st {};
};

FileState StateOf(const std::string& path) {
  FileState state;
  state.exists = stat(path.c_str(), &state.st) == 0 && S_ISREG(state.st.st_mode);
  return state;
}

// The file is there and is not the one that was there before: replaced (a
// new inode) or rewritten (another modification time or size).
bool WrittenSince(const FileState& before, const std::string& path) {
  const FileState now = StateOf(path);
  if (!now.exists) return false;
  if (!before.exists) return true;
  return now.st.st_dev != before.st.st_dev || now.st.st_ino != before.st.st_ino ||
         now.st.st_mtim.tv_sec != before.st.st_mtim.tv_sec || now.st.st_mtim.tv_nsec != before.st.st_mtim.tv_nsec ||
         now.st.st_size != before.st.st_size;
}

// The name the module gives a sketch picture: the position's file name up to
// its first dot, with the suffix, in the position's folder.
std::string SketchPicture(const std::string& position, const char* suffix) {
  const std::string name = position.substr(position.rfind('/') + 1);
  return Folder(position) + "/" + name.substr(0, name.find('.')) + suffix;
}

// The module runs inside the position's folder (values taken over from other
// positions are found relative to it); afterwards the host returns to the
// folder it was started in, however long its path.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : previous_(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    entered_ = chdir(folder.c_str()) == 0;
  }
  ~InFolder() {
    if (entered_ && (previous_ < 0 || fchdir(previous_) != 0)) Fail("cannot return to the folder it was started in");
    if (previous_ >= 0) close(previous_);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  int previous_;
  bool entered_ = false;
};

// Why the program database holds no entry for the wall's `variant`, named by
// the file or folder of the program root that is missing or damaged; "" when
// the entry is there. The module itself only says that it does not know the
// program.
std::string ProgramRootProblem(const std::string& variant) {
  const std::string root = KesuProgramRoot();
  const char* chosen = std::getenv("KESU_ROOT");
  const std::string named = chosen && *chosen ? " (KESU_ROOT)" : "";
  if (!IsFolder(root)) return "the program root " + root + named + " does not exist";
  const std::string folder = root + "/pi";
  if (!IsFolder(folder)) {
    return "the program root " + root + named + " has no program database: the folder " + folder + " is missing";
  }
  if (DIR* dir = opendir(folder.c_str())) {
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (found || name.size() < 4 || name.compare(name.size() - 3, 3, ".pi") != 0) continue;
      const int pi = VAVIR_OpenDoc((folder + "/" + name).c_str());
      if (!pi) continue;
      const int top = VAVIR_GetRootElement(pi);
      found = std::string(VAVIR_GetString(top, "shortProgName")) == "KESU" &&
              std::string(VAVIR_GetString(top, "shortModuleName")) == variant;
      VAVIR_CloseDoc(pi);
    }
    closedir(dir);
    if (found) return "";
  }
  const std::string file = folder + "/Kesu" + variant + ".pi";
  if (!FileExists(file)) return "the program database " + folder + " has no entry for KESU/" + variant + ": " + file + " is missing";
  return file + " is damaged or cannot be read: it names no program KESU/" + variant;
}

// The module keeps the fingerprint of the output it wrote in "info"; 16
// zero bytes (or a fingerprint of another content) mean the file is not
// the output of this position's input.
bool IsCurrentOutput(int root, const std::string& path) {
  unsigned char stored[16] = {};
  unsigned char actual[16] = {};
  const int info = VAVIR_FindFirstChild(root, "info");
  if (!info || VAVIR_GetBinDataLength(info, "output_fingerprint") != 16) return false;
  VAVIR_GetBinData(info, "output_fingerprint", stored, 16);
  if (!FileExists(path) || !VAVIR_GetFingerPrintOfFile(path.c_str(), actual)) return false;
  static const unsigned char zero[16] = {};
  return std::memcmp(stored, zero, 16) != 0 && std::memcmp(stored, actual, 16) == 0;
}

// Says that the run did not write its report `rtf`.
void ReportNotWritten(const std::string& rtf) {
  Fail("the report " + rtf + " was not written" + (FileExists(rtf) ? " (the file there is an earlier one)" : ""));
}

enum class Pdf { kWritten, kNoOfficeSuite, kFailed };

// Runs the PDF tool beside the host on the output and waits for it. The
// tool writes the PDF whole or not at all; only a PDF this run wrote counts,
// never one an earlier run left.
Pdf ConvertToPdf(const std::string& rtf, const std::string& pdf) {
  const std::string tool = ExecutableFolder() + "/JoinPdf";
  const FileState before = StateOf(pdf);
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    execl(tool.c_str(), tool.c_str(), rtf.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || (WIFEXITED(status) && WEXITSTATUS(status) == 127)) {
    Fail(tool + " cannot be started");
    return Pdf::kFailed;
  }
  // 3: the tool says that the office suite it needs is not installed.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return Pdf::kNoOfficeSuite;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && WrittenSince(before, pdf) ? Pdf::kWritten : Pdf::kFailed;
}

// ---------------------------------------------------------------------------
// Answering the module's dialogs

struct Dialogs {
  std::vector<std::string> boxes;       // message boxes, in order
  std::vector<std::string> plausibility;  // the plausibility dialog's messages
  int errors = 0;
  int warnings = 0;
  bool checkShown = false;
  bool cancelled = false;
  std::vector<std::string> others;  // other dialogs, by caption
};

std::string WindowText(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The tree's items, parents before children, indented by level.
void TreeTexts(HWND tree, HTREEITEM item, int level, std::vector<std::string>& out) {
  for (; item; item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                                                reinterpret_cast<LPARAM>(item)))) {
    char text[1024] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    out.push_back(std::string(static_cast<size_t>(level) * 2, ' ') + text);
    const auto child = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    if (level < 16) TreeTexts(tree, child, level + 1, out);
  }
}

void AnswerDialog(HWND dialog, Dialogs& dialogs) {
  if (KesuGetDialogTemplateId(dialog) != kPlausibilityDialog) {
    // Not a dialog the host knows: closed as a user would who does not want it.
    dialogs.others.push_back(WindowText(dialog));
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return;
  }
  dialogs.checkShown = true;
  char count[32] = {};
  GetDlgItemTextA(dialog, kErrorCount, count, sizeof count);
  dialogs.errors = std::atoi(count);
  GetDlgItemTextA(dialog, kWarningCount, count, sizeof count);
  dialogs.warnings = std::atoi(count);
  // The check may run more than once (the preview calculates for its
  // results and for its printout): its last messages count.
  dialogs.plausibility.clear();
  if (HWND tree = GetDlgItem(dialog, kMessageTree)) {
    const auto root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    TreeTexts(tree, root, 0, dialogs.plausibility);
  }
  // With errors the calculation cannot run: cancel. Warnings alone are read
  // and the calculation is started.
  const int button = dialogs.errors > 0 ? IDCANCEL : kStartCalculation;
  dialogs.cancelled = dialogs.errors > 0;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

// ---------------------------------------------------------------------------
// Printing

std::string Number(const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (!end || *end || !*text) return text;
  char buffer[64];
  if (value == static_cast<long>(value) && std::strchr(text, '.') == nullptr) {
    std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(value));
  } else {
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
  }
  return buffer;
}

// The result tree: every element with its values, indented by level; series
// are shown by their title and number of points. Elements of type -1 belong to
// the report, not to the results, and are skipped as the module skips them.
void PrintTree(int element, int level) {
  for (int child = VAVIR_GetFirstChild(element); child; child = VAVIR_GetNextChild(child)) {
    if (VAVIR_DoesAttributeExist(child, "type") && VAVIR_GetInt(child, "type") == -1) continue;
    const std::string indent(static_cast<size_t>(level) * 2 + 2, ' ');
    const char* name = VAVIR_GetElementName(child);
    if (VAVIR_DoesAttributeExist(child, "dataLength")) {
      std::printf("%s%s: \"%s\", %d points\n", indent.c_str(), name, VAVIR_GetString(child, "title"),
                  VAVIR_GetInt(child, "dataLength"));
      continue;
    }
    std::string values;
    for (int attr = VAVIR_GetFirstAttrHandle(child); attr; attr = VAVIR_GetNextAttrHandle(attr)) {
      values += std::string(values.empty() ? "" : ", ") + VAVIR_GetAttrNameByHandle(attr) + " = " +
                Number(VAVIR_GetStringByHandle(attr));
    }
    std::printf("%s%s%s%s\n", indent.c_str(), name, values.empty() ? "" : ": ", values.c_str());
    if (level < 32) PrintTree(child, level + 1);
  }
}

void PrintLines(const char* heading, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  std::printf("%s\n", heading);
  for (const std::string& line : lines) std::printf("  %s\n", line.c_str());
}

// ---------------------------------------------------------------------------
// Commands

// Opens a position file of the wall; prints one line and gives 0 when it is
// missing or no such position. A variant written in another case is taken
// as the desk takes it, under the name the program database knows it by.
int OpenPosition(const std::string& file, const std::string& path) {
  struct stat st;
  if (path.empty()) {
    Fail(file + ": the full path of the current folder cannot be found");
    return 0;
  }
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENAMETOOLONG) {
      Fail(TooLong(file));
    } else {
      Fail(path + (errno == ENOENT || errno == ENOTDIR ? std::string(": no such file") : ": " + std::string(std::strerror(errno))));
    }
    return 0;
  }
  if (!S_ISREG(st.st_mode)) {
    Fail(path + " is no position file");
    return 0;
  }
  if (access(path.c_str(), R_OK) != 0) {
    Fail(path + ": cannot be read");
    return 0;
  }
  const int doc = VAVIR_OpenDoc(path.c_str());
  if (!doc) {
    Fail(path + " is no position file (" + VAVIR_GetLastError() + ")");
    return 0;
  }
  const std::string program = VAVIR_GetString(VAVIR_GetRootElement(doc), "progname");
  if (program != "KESU") {
    Fail(path + " is no position of the retaining wall" + (program.empty() ? "" : " (program " + program + ")"));
    VAVIR_CloseDoc(doc);
    return 0;
  }
  // A variant the module does not have is refused as the desk refuses it:
  // its pages would miss their groups, and an export or a save would write
  // a position no program opens.
  const int root = VAVIR_GetRootElement(doc);
  if (const std::string doubled = DoubledElement(root); !doubled.empty()) {
    Fail(path + " holds the element \"" + doubled + "\" twice; the position would lose one of them when saved");
    VAVIR_CloseDoc(doc);
    return 0;
  }
  const std::string named = VAVIR_GetString(root, "modulename");
  const std::string variant = WallVariant(named);
  if (variant.empty()) {
    Fail(path + (named.empty() ? std::string(" names no variant of the retaining wall")
                               : ": the variant \"" + named + "\" of the retaining wall is unknown"));
    VAVIR_CloseDoc(doc);
    return 0;
  }
  VAVIR_SetString(root, "modulename", variant.c_str());
  return doc;
}

// Says which file of the program root keeps the program database from naming
// the position's variant, before the module says that it does not know it.
void CheckProgramRoot(int doc) {
  const std::string variant = WallVariant(VAVIR_GetString(VAVIR_GetRootElement(doc), "modulename"));
  if (variant.empty()) return;
  if (const std::string why = ProgramRootProblem(variant); !why.empty()) Fail(why);
}

// Why a run must not save its results into the position `path` and write
// its output beside it, or "": the user protected the file or its folder
// (by its mode, which holds for the superuser too).
std::string ResultsRefused(const std::string& path) {
  const std::string folder = Folder(path);
  if (WriteProtected(folder)) return "cannot write into " + folder + ": the folder is read-only";
  if (WriteProtected(path)) return path + " is read-only: the results cannot be saved into it";
  return "";
}

// What the module's run on the position found, as the user reads it: the
// plausibility check, the module's messages, the calculation and its
// results. `calculated`: the module says that it ran. The exit status: a
// refused run 2, a calculation that stopped or left no result 3.
int ReportRun(int doc, const std::string& path, const Dialogs& dialogs, bool calculated) {
  const int root = VAVIR_GetRootElement(doc);
  std::printf("Position: %s (%s %s)\n", path.c_str(), VAVIR_GetString(root, "progname"),
              VAVIR_GetString(root, "modulename"));
  if (dialogs.checkShown) {
    std::printf("Plausibility check: %d error(s), %d warning(s) - %s\n", dialogs.errors, dialogs.warnings,
                dialogs.cancelled ? "cancelled" : "\"Berechnung starten\"");
    PrintLines("Plausibility messages:", dialogs.plausibility);
  } else {
    std::printf("Plausibility check: no messages\n");
  }
  PrintLines("Messages:", dialogs.boxes);
  PrintLines("Other dialogs (closed):", dialogs.others);

  const int result = VAVIR_FindFirstChild(root, "result");
  if (dialogs.cancelled) {
    std::printf("Calculation: not run, the input has errors\n");
    return kInputRejected;
  }
  if (!calculated || !result) {
    std::printf("Calculation: no result\n");
    return kNotCalculated;
  }
  const bool aborted = VAVIR_GetIntWithDefault(result, "abbruch", 0, 1) != 0;
  std::printf("Calculation: %s\n", aborted ? "stopped (abbruch)" : "done");
  const std::string message = VAVIR_GetString(result, "message");
  if (!message.empty()) {
    std::printf("Calculation messages:\n");
    size_t start = 0;
    while (start <= message.size()) {
      const size_t end = message.find('\n', start);
      std::printf("  %s\n", message.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  if (aborted) return kNotCalculated;
  std::printf("Result tree:\n");
  PrintTree(result, 0);
  return kOk;
}

int Calc(Module& module, const std::string& file) {
  const std::string path = Absolute(file);
  const int doc = OpenPosition(file, path);
  if (!doc) return kBadInput;
  const std::string folder = Folder(path);
  if (const std::string refused = ResultsRefused(path); !refused.empty()) {
    Fail(refused);
    VAVIR_CloseDoc(doc);
    return kBadInput;
  }
  CheckProgramRoot(doc);
  const std::string base = EndsWithNoCase(path, ".csx") ? path.substr(0, path.size() - 4) : path;
  const FileState rtfBefore = StateOf(base + ".rtf");

  Dialogs dialogs;
  KesuMessageBoxSink previousSink = KesuSetMessageBoxSink([&dialogs](const KesuMessageBox& box) {
    dialogs.boxes.push_back(box.text);
    return KesuDefaultMessageBoxAnswer(box.type);
  });
  int calculated = 0;
  {
    InFolder inFolder(folder);
    KesuScopedModalHook hook([&dialogs](HWND dialog) { AnswerDialog(dialog, dialogs); });
    calculated = module.Call("SilentCalc", {{"int", doc}});
  }
  KesuSetMessageBoxSink(previousSink);

  int status = ReportRun(doc, path, dialogs, calculated != 0);
  const int root = VAVIR_GetRootElement(doc);

  // A refused or stopped run keeps the position file as it was: the module
  // filled its data with defaults where the file had none.
  const bool saved = status == kOk && VAVIR_SaveDoc(doc);
  if (status == kOk && !saved) {
    Fail("cannot save " + path + ": " + SaveFailure());
    status = kBadInput;
  }
  const std::string rtf = base + ".rtf";
  const bool reportWritten = WrittenSince(rtfBefore, rtf);
  const bool current = IsCurrentOutput(root, rtf);
  if (status == kOk && !current) {
    ReportNotWritten(rtf);
    status = kBadInput;
  }
  // A PDF of the output that a person can open, made of the current report
  // (never of one an earlier input left). Without the office suite
  // there is none, as documented; a conversion that failed is said and
  // changes the exit code. An earlier PDF is kept whole either way: the user
  // may still need it, and its date tells that it is older than the report.
  const std::string pdf = base + ".pdf";
  const bool convert = reportWritten || current;
  const Pdf converted = convert ? ConvertToPdf(rtf, pdf) : Pdf::kFailed;
  if (convert && converted != Pdf::kWritten) {
    Fail("the PDF of the output was not written" +
         std::string(converted == Pdf::kNoOfficeSuite ? " (the office suite is not installed)" : "") +
         (FileExists(pdf) ? "; " + pdf + " is from an earlier run" : ""));
    if (converted == Pdf::kFailed && status == kOk) status = kNotWritten;
  }
  std::printf("Written files:\n");
  if (saved) std::printf("  %s\n", path.c_str());
  if (reportWritten) std::printf("  %s\n", rtf.c_str());
  if (convert && converted == Pdf::kWritten) std::printf("  %s\n", pdf.c_str());
  VAVIR_CloseDoc(doc);
  return status;
}

// Why the export must not write `target`, or "": a file that is there is
// replaced only when it is an ordinary file the user may change, and never
// when it is the position being exported.
std::string ExportRefused(const std::string& source, const std::string& target) {
  const std::string folder = Folder(target);
  if (!IsFolder(folder)) return "cannot write " + target + ": the folder " + folder + " does not exist";
  struct stat st, own;
  if (stat(target.c_str(), &st) != 0) {
    return WriteProtected(folder) ? "cannot write " + target + ": the folder " + folder + " is read-only" : "";
  }
  if (stat(source.c_str(), &own) == 0 && st.st_dev == own.st_dev && st.st_ino == own.st_ino) {
    return target + " is the position being exported: it stays as it is; export into another file";
  }
  if (!S_ISREG(st.st_mode)) return target + " is no regular file: it stays as it is";
  if (WriteProtected(target)) return target + " is read-only: it stays as it is";
  if (WriteProtected(folder)) return "cannot write " + target + ": the folder " + folder + " is read-only";
  return "";
}

// The variants the module offers a position of the variant `current` to
// be exported as ("KESU/G1", ...).
std::vector<std::string> ExportTargets(Module& module, CString current) {
  vecExportToStruct list;
  const int listId = KesuInterfaceId(&list);
  const int currentId = KesuInterfaceId(&current);
  const int result = module.Call("CanExportTo", {{"vecExportToStruct*", listId}, {"CString*", currentId}});
  CHandleTable::Remove(listId);
  CHandleTable::Remove(currentId);
  std::vector<std::string> targets;
  if (result != 1) return targets;
  for (const ExportToStruct& target : list)
    targets.push_back(std::string(target.progName.GetString()) + "/" + target.moduleName.GetString());
  return targets;
}

int Export(Module& module, const std::string& file, std::string variant, const std::string& target) {
  const std::string path = Absolute(file);
  const int doc = OpenPosition(file, path);
  if (!doc) return kBadInput;
  std::string program = "KESU";
  if (const size_t slash = variant.find('/'); slash != std::string::npos) {
    program = variant.substr(0, slash);
    variant = variant.substr(slash + 1);
  }
  const std::string targetPath = target.empty() ? target : Absolute(target);
  // What cannot be written is refused before the module writes anything: a
  // file that is there stays as it was.
  std::string refused;
  if (targetPath.empty()) {
    refused = target.empty() ? "no target file is named" : target + ": the full path of the current folder cannot be found";
  } else if (strcasecmp(program.c_str(), "KESU") != 0 || WallVariant(variant).empty()) {
    refused = program + "/" + variant + " is no variant of the retaining wall";
  } else {
    // Only what the module offers the position as: a cantilever wall and a
    // gabion wall share too little for the one to be calculated as the
    // other ("kesuhost targets" lists what it offers).
    const CString current(WallVariant(VAVIR_GetString(VAVIR_GetRootElement(doc), "modulename")).c_str());
    const std::vector<std::string> targets = ExportTargets(module, current);
    const std::string asked = "KESU/" + WallVariant(variant);
    if (std::find(targets.begin(), targets.end(), asked) == targets.end()) {
      std::string offered;
      for (const std::string& t : targets) offered += (offered.empty() ? "" : ", ") + t;
      refused = "a position of the variant " + std::string(current.GetString()) + " cannot be exported as " + asked +
                " (the module offers " + (offered.empty() ? std::string("none") : offered) + ")";
    } else {
      refused = ExportRefused(path, targetPath);
    }
  }
  if (!refused.empty()) {
    Fail(refused);
    VAVIR_CloseDoc(doc);
    return kBadInput;
  }
  CString programText(program.c_str()), variantText(variant.c_str()), targetText(targetPath.c_str());
  const int programId = KesuInterfaceId(&programText);
  const int variantId = KesuInterfaceId(&variantText);
  const int targetId = KesuInterfaceId(&targetText);
  const int result =
      module.Call("Export", {{"int", doc}, {"CString*", programId}, {"CString*", variantId}, {"CString*", targetId}});
  for (int id : {programId, variantId, targetId}) CHandleTable::Remove(id);
  VAVIR_CloseDoc(doc);
  if (result == 1) {
    std::printf("Exported %s as %s/%s: %s\n", path.c_str(), program.c_str(), variant.c_str(), targetPath.c_str());
    return kOk;
  }
  Fail("cannot write " + targetPath);
  return kBadInput;
}

int Targets(Module& module, const std::string& file) {
  const std::string path = Absolute(file);
  const int doc = OpenPosition(file, path);
  if (!doc) return kBadInput;
  const CString current(WallVariant(VAVIR_GetString(VAVIR_GetRootElement(doc), "modulename")).c_str());
  VAVIR_CloseDoc(doc);
  const std::vector<std::string> targets = ExportTargets(module, current);
  if (targets.empty()) {
    Fail("the module lists no export targets");
    return kBadInput;
  }
  std::printf("Export targets of %s (%s):\n", path.c_str(), current.GetString());
  for (const std::string& target : targets) std::printf("  %s\n", target.c_str());
  return kOk;
}

// ---------------------------------------------------------------------------
// The dialogs on a position, as pictures

constexpr int kMainTab = 21001;
constexpr int kPreviewTab = 21342;
constexpr int kResultsTree = 53034;
constexpr int kResultsPage = 6;

HWND WindowOf(int id) {
  CWnd* window = KesuInterfaceObject<CWnd*>(id);
  return window != nullptr ? window->GetSafeHwnd() : nullptr;
}

// A click on the header of a tab, as the user chooses it.
void ClickTab(HWND dialog, int tabId, int index) {
  HWND tab = GetDlgItem(dialog, tabId);
  RECT r{};
  if (!tab || !SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r))) return;
  KesuClick(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The child dialog (page) of `dialog` that holds control `id`.
HWND PageWith(HWND dialog, int id) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgItem(child, id) != nullptr) return child;
  }
  return nullptr;
}

// A picture replaces its file only whole; one that was not written is said
// and makes the exit code say so.
void Picture(HWND window, const std::string& path, std::vector<std::string>& written, int& status) {
  if (!window || !KesuRenderWindowToPng(window, path.c_str())) {
    Fail("the picture " + path + " was not written" + (FileExists(path) ? " (the earlier one stays as it was)" : ""));
    if (status == kOk) status = kNotWritten;
    return;
  }
  written.push_back(path);
}

int Preview(Module& module, const std::string& file, const std::string& folderArg) {
  namespace fs = std::filesystem;
  // The position is checked as calc checks it, before anything is written.
  const std::string source = Absolute(file);
  if (const int checked = OpenPosition(file, source)) {
    VAVIR_CloseDoc(checked);
  } else {
    return kBadInput;
  }
  if (Absolute(folderArg).size() >= PATH_MAX) {
    Fail(TooLong(folderArg));
    return kBadInput;
  }
  std::error_code error;
  fs::create_directories(folderArg, error);
  const std::string folder = Absolute(folderArg);
  if (!IsFolder(folder)) {
    Fail("cannot write into " + folder + (error ? ": " + error.message() : std::string(": it is no folder")));
    return kBadInput;
  }
  // The module writes the output and the sketches beside the position: a
  // copy of it in the folder keeps the original as it is. The results are
  // saved into that copy, or into the position itself when the folder is
  // its own: both are refused as calc refuses them.
  const std::string path = folder + "/" + fs::path(source).filename().string();
  const FileState there = StateOf(path);
  struct stat st;
  std::string refused = ResultsRefused(path);
  if (refused.empty() && !there.exists && lstat(path.c_str(), &st) == 0) {
    refused = path + " is no regular file: it stays as it is";
  }
  if (!refused.empty()) {
    Fail(refused);
    return kBadInput;
  }
  if (path != source) {
    if (const int failed = CopyWhole(source, path)) {
      Fail("cannot copy the position into " + folder + ": " + std::strerror(failed) +
           (there.exists ? " (the earlier copy stays as it was)" : ""));
      return kBadInput;
    }
  }
  const int doc = OpenPosition(path, path);
  if (!doc) return kBadInput;
  CheckProgramRoot(doc);
  // The output and the sketches, as they were before: only what this run
  // wrote is listed.
  const std::string base = EndsWithNoCase(path, ".csx") ? path.substr(0, path.size() - 4) : path;
  struct Output {
    std::string file;
    const char* sketch;  // the "steu" switch that has the preview export it, or nullptr
    FileState before;
  };
  std::vector<Output> outputs = {{base + ".rtf", nullptr, {}},
                                 {SketchPicture(path, "2D.emf"), "skizze2d", {}},
                                 {SketchPicture(path, "3D.bmp"), "skizze3d", {}},
                                 {SketchPicture(path, "Gabione2D.emf"), nullptr, {}}};
  for (Output& output : outputs) output.before = StateOf(output.file);

  Dialogs dialogs;
  KesuMessageBoxSink previousSink = KesuSetMessageBoxSink([&dialogs](const KesuMessageBox& box) {
    dialogs.boxes.push_back(box.text);
    return KesuDefaultMessageBoxAnswer(box.type);
  });
  std::vector<std::string> written;
  int status = kOk;
  bool shown = false;
  {
    InFolder inFolder(folder);
    KesuScopedModalHook hook([&dialogs](HWND dialog) { AnswerDialog(dialog, dialogs); });
    CWnd host;
    host.CreateEx(0, "#32770", "kesuhost", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1300, 760), nullptr, 0);
    const int hostId = KesuInterfaceId<CWnd*>(&host);
    const int mainId = module.Call("CreateInputDlg", {{"CWnd*", hostId}});
    const int previewId = module.Call("CreatePreviewDlg", {{"CWnd*", hostId}, {"CWnd*", mainId}, {"BOOL", 1}});
    const HWND main = WindowOf(mainId);
    const HWND preview = WindowOf(previewId);
    if (!main || !preview) {
      Fail("the module made no input dialog or no preview");
      status = kBadInput;
    } else {
      shown = true;
      RECT below{};
      GetWindowRect(main, &below);
      MapWindowPoints(nullptr, host.GetSafeHwnd(), reinterpret_cast<POINT*>(&below), 2);
      SetWindowPos(preview, nullptr, 0, below.bottom + 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      module.Call("SetData", {{"CWnd*", mainId}, {"int", doc}});
      // "SetData" shows the 2D sketch; then the 3D view.
      Picture(preview, folder + "/preview_2d.png", written, status);
      ClickTab(preview, kPreviewTab, 0);
      Picture(preview, folder + "/preview_3d.png", written, status);
      // The results: the preview exports its sketches and shows the result
      // sketch of the first entry.
      ClickTab(main, kMainTab, kResultsPage);
      if (HWND tree = GetDlgItem(PageWith(main, kResultsTree), kResultsTree)) {
        const auto first = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        RECT r{};
        if (first && TreeView_GetItemRect(tree, first, &r, TRUE))
          KesuClick(tree, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      }
      Picture(main, folder + "/input_results.png", written, status);
      Picture(preview, folder + "/preview_result.png", written, status);
      // The printout, calculated with its output and the sketches in it.
      ClickTab(preview, kPreviewTab, 2);
      Picture(preview, folder + "/preview_printout.png", written, status);
      module.Call("GetData", {{"CWnd*", mainId}, {"int", doc}});
    }
    if (::IsWindow(host.GetSafeHwnd())) host.DestroyWindow();
    CHandleTable::Remove(hostId);
  }
  KesuSetMessageBoxSink(previousSink);
  // The run as calc tells it, and with its exit status: a refused or
  // stopped run keeps the position file as it was (the copy as copied).
  if (shown) {
    const int run = ReportRun(doc, path, dialogs, true);
    if (run != kOk) {
      status = run;
    } else if (VAVIR_SaveDoc(doc)) {
      written.insert(written.begin(), path);
    } else {
      Fail("cannot save " + path + ": " + SaveFailure());
      status = kBadInput;
    }
    if (status == kOk && !IsCurrentOutput(VAVIR_GetRootElement(doc), outputs.front().file)) {
      ReportNotWritten(outputs.front().file);
      status = kBadInput;
    }
  }
  // Each sketch the position has switched on is exported by the preview; one
  // that was not written is a failed export.
  const int steu = VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"), "steu");
  for (const Output& output : outputs) {
    if (!shown || !output.sketch || !steu || VAVIR_GetIntWithDefault(steu, output.sketch, 0, 1) == 0 ||
        WrittenSince(output.before, output.file)) {
      continue;
    }
    Fail("the sketch " + output.file + " was not written" +
         (output.before.exists ? std::string(" (the earlier one stays as it was)") : std::string()));
    if (status == kOk) status = kNotWritten;
  }
  VAVIR_CloseDoc(doc);

  std::printf("Written files:\n");
  for (const std::string& picture : written) std::printf("  %s\n", picture.c_str());
  for (const Output& output : outputs) {
    if (WrittenSince(output.before, output.file)) std::printf("  %s\n", output.file.c_str());
  }
  return status;
}

void Usage() {
  std::fprintf(stderr,
               "usage: kesuhost calc <position.csx>\n"
               "       kesuhost export <position.csx> <variant> <target.csx>\n"
               "       kesuhost targets <position.csx>\n"
               "       kesuhost preview <position.csx> <folder>\n"
               "       kesuhost edit [position.csx]\n");
}

}  // namespace

int main(int argc, char** argv) {
  // A write beyond the file-size limit fails and is said, by us and by the
  // tools we start; it never ends the program without a word.
  KesuIgnoreFileSizeSignal();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    Usage();
    return kBadInput;
  }
  const std::string command = args[0];
  const bool known = (command == "calc" && args.size() == 2) || (command == "export" && args.size() == 4) ||
                     (command == "targets" && args.size() == 2) || (command == "preview" && args.size() == 3) ||
                     (command == "edit" && args.size() <= 2);
  if (!known) {
    Usage();
    return kBadInput;
  }
  // What the module says while it loads is a notice on the error stream.
  KesuSetMessageBoxSink([](const KesuMessageBox& box) {
    std::fprintf(stderr, "kesuhost: module: %s\n", box.text.c_str());
    return KesuDefaultMessageBoxAnswer(box.type);
  });
  if (command == "edit") return kesuhost::Edit(args.size() == 2 ? args[1] : std::string());
  Module module;
  if (!module.Load()) return kBadInput;
  if (command == "calc") return Calc(module, args[1]);
  if (command == "export") return Export(module, args[1], args[2], args[3]);
  if (command == "preview") return Preview(module, args[1], args[2]);
  return Targets(module, args[1]);
}

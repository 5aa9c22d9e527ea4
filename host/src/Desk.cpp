#include "Desk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include "Files.h"
#include "InterfaceDoc.h"
#include "VAVIR.h"
#include "commctrl.h"
#include "commdlg.h"
#include "kesupath.h"
#include "msgbox.h"
#include "winhost.h"
#include "winproc.h"

namespace kesuhost {

namespace {

constexpr char kFrameClass[] = "KesuHostFrame";
constexpr char kStripClass[] = "KesuHostMenuStrip";
constexpr char kCaption[] = "DlgKesu";
constexpr int kMainTab = 21001;
constexpr int kResultsTab = 6;

Desk* g_desk = nullptr;  // the desk whose frame is open (one per process)
KesuPreTranslateHook g_previousHook = nullptr;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_desk && g_desk->Frame() == hwnd) return g_desk->OnFrameMessage(message, wParam, lParam);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

BOOL HostPreTranslate(MSG* msg) {
  if (g_desk && g_desk->PreTranslate(msg)) return TRUE;
  return g_previousHook ? g_previousHook(msg) : FALSE;
}

// The menu strip: one entry, "Datei", that opens the file menu below it.
// The mouse opens it, and the keys as a menu bar's: Alt+D at once; F10 or
// Alt alone select the entry, then Down, Enter, Space or D open it and Esc
// leaves it.
constexpr int kEntryWidth = 48;
constexpr char kEntryText[] = "&Datei";

void OpenFileMenu(HWND strip) {
  if (!g_desk || !IsWindow(strip)) return;
  RECT r{};
  GetClientRect(strip, &r);
  POINT below{0, r.bottom};
  ClientToScreen(strip, &below);
  RemovePropA(strip, "selected");
  SetPropA(strip, "open", reinterpret_cast<HANDLE>(1));
  InvalidateRect(strip, nullptr, TRUE);
  TrackPopupMenu(g_desk->FileMenu(), TPM_LEFTALIGN | TPM_TOPALIGN, below.x, below.y, 0, GetParent(strip), nullptr);
  if (IsWindow(strip)) {
    RemovePropA(strip, "open");
    InvalidateRect(strip, nullptr, TRUE);
  }
}

void SelectEntry(HWND strip, bool selected) {
  if (!IsWindow(strip) || (GetPropA(strip, "selected") != nullptr) == selected) return;
  if (selected) {
    SetPropA(strip, "selected", reinterpret_cast<HANDLE>(1));
  } else {
    RemovePropA(strip, "selected");
  }
  InvalidateRect(strip, nullptr, TRUE);
}

LRESULT CALLBACK StripProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
        const bool open = GetPropA(hwnd, "open") != nullptr || GetPropA(hwnd, "selected") != nullptr;
        RECT entry{0, 0, kEntryWidth, r.bottom};
        if (open) FillRect(dc, &entry, GetSysColorBrush(COLOR_HIGHLIGHT));
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(open ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        DrawTextA(dc, kEntryText, -1, &entry, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        SelectObject(dc, old);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (GET_X_LPARAM(lParam) >= kEntryWidth || !g_desk) {
        SelectEntry(hwnd, false);
        return 0;
      }
      OpenFileMenu(hwnd);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void RegisterClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA frame{};
  frame.lpfnWndProc = FrameProc;
  frame.lpszClassName = kFrameClass;
  frame.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterClassA(&frame);
  WNDCLASSA strip{};
  strip.lpfnWndProc = StripProc;
  strip.lpszClassName = kStripClass;
  strip.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  RegisterClassA(&strip);
}

std::string FileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string Absolute(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved)) return resolved;
  if (!path.empty() && path[0] != '/') {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here)) return std::string(here) + "/" + path;
  }
  return path;
}

std::string WithoutExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// The folder for temporary files, as everywhere: TMPDIR when it names a
// folder, else /tmp.
std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  struct stat st;
  if (folder && *folder && stat(folder, &st) == 0 && S_ISDIR(st.st_mode)) return folder;
  return "/tmp";
}

// The text of a regular file; none for anything else (a pipe put in the
// file's place must not block the desk) or when it cannot be read.
std::optional<std::string> ReadWhole(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::optional<std::string> text;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    text.emplace();
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) text.reset();
      if (n <= 0) break;
      text->append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  return text;
}

// A file's text as its hash and size; none when it cannot be read.
std::optional<std::pair<size_t, size_t>> FileState(const std::string& path) {
  const std::optional<std::string> text = ReadWhole(path);
  if (!text) return std::nullopt;
  return std::pair{std::hash<std::string>{}(*text), text->size()};
}

// Whether two paths name the same file (links included).
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return a == b;
}

// Why a file is no position the desk can open, or "".
std::string Unreadable(const std::string& path, int* doc) {
  *doc = 0;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return "die Datei gibt es nicht";
  if (!S_ISREG(st.st_mode)) return "es ist keine Datei";
  if (access(path.c_str(), R_OK) != 0) return "die Datei darf nicht gelesen werden";
  const int opened = VAVIR_OpenDoc(path.c_str());
  if (!opened) return std::string("die Datei ist keine Position (") + VAVIR_GetLastError() + ")";
  const std::string program = VAVIR_GetString(VAVIR_GetRootElement(opened), "progname");
  if (program != "KESU") {
    VAVIR_CloseDoc(opened);
    return "die Datei ist keine Position einer Stützwand";
  }
  // A variant the module does not have would replace the open position by
  // one whose pages miss their groups.
  const std::string variant = VAVIR_GetString(VAVIR_GetRootElement(opened), "modulename");
  if (WallVariant(variant).empty()) {
    VAVIR_CloseDoc(opened);
    return variant.empty() ? "die Position nennt keine Variante der Stützwand"
                           : "die Variante \"" + variant + "\" der Stützwand ist unbekannt";
  }
  // The module finds its program entry only under the variant's own name.
  VAVIR_SetString(VAVIR_GetRootElement(opened), "modulename", WallVariant(variant).c_str());
  *doc = opened;
  return "";
}

}  // namespace

Desk::Desk(Module& module) : module_(module) {}

Desk::~Desk() {
  if (IsWindow(Frame())) {
    closed_ = true;
    DestroyWindow(Frame());
  }
  for (int id : {frameId_, mainId_, previewId_}) {
    if (id) CHandleTable::Remove(id);
  }
  if (doc_) VAVIR_CloseDoc(doc_);
  if (menu_) DestroyMenu(menu_);
  if (accelerators_) DestroyAcceleratorTable(accelerators_);
  if (g_desk == this) {
    g_desk = nullptr;
    KesuSetPreTranslateHook(g_previousHook);
    g_previousHook = nullptr;
  }
}

HWND Desk::MainDialog() const {
  CWnd* window = KesuInterfaceObject<CWnd*>(mainId_);
  return window ? window->GetSafeHwnd() : nullptr;
}

HWND Desk::Preview() const {
  CWnd* window = KesuInterfaceObject<CWnd*>(previewId_);
  return window ? window->GetSafeHwnd() : nullptr;
}

bool Desk::Create(int width, int height) {
  RegisterClasses();
  g_desk = this;
  g_previousHook = KesuSetPreTranslateHook(HostPreTranslate);
  menu_ = CreatePopupMenu();
  AppendMenuA(menu_, MF_STRING, kNew, "&Neu");
  AppendMenuA(menu_, MF_STRING, kOpen, "Ö&ffnen...");
  AppendMenuA(menu_, MF_STRING, kSave, "&Speichern\tStrg+S");
  AppendMenuA(menu_, MF_STRING, kSaveAs, "Speichern &unter...");
  AppendMenuA(menu_, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu_, MF_STRING, kCalculate, "&Berechnen");
  AppendMenuA(menu_, MF_STRING, kOutput, "&Ausgabe öffnen");
  AppendMenuA(menu_, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu_, MF_STRING, kExit, "B&eenden");
  ACCEL save{FVIRTKEY | FCONTROL, 'S', static_cast<WORD>(kSave)};
  accelerators_ = CreateAcceleratorTableA(&save, 1);

  if (!frame_.CreateEx(0, kFrameClass, kCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 0, width, height),
                       nullptr, 0)) {
    return false;
  }
  strip_ = CreateWindowExA(0, kStripClass, "", WS_CHILD | WS_VISIBLE, 0, 0, width, kMenuHeight, Frame(), nullptr,
                           nullptr, nullptr);
  frameId_ = KesuInterfaceId<CWnd*>(&frame_);
  mainId_ = module_.Call("CreateInputDlg", {{"CWnd*", frameId_}});
  if (!mainId_) return false;
  previewId_ = module_.Call("CreatePreviewDlg", {{"CWnd*", frameId_}, {"CWnd*", mainId_}, {"BOOL", 1}});
  if (!previewId_ || !MainDialog() || !Preview()) return false;
  Layout();
  ShowWindow(MainDialog(), SW_SHOW);
  ShowWindow(Frame(), SW_SHOW);
  // The keys go to the input dialog first (its first tab stop, the page
  // tabs), not to the preview that took the focus when it was made.
  SetFocus(MainDialog());
  return true;
}

// The menu strip along the top; below it the input dialog at its own width
// on the left and the preview taking the rest.
void Desk::Layout() {
  RECT client{};
  GetClientRect(Frame(), &client);
  if (strip_) MoveWindow(strip_, 0, 0, client.right, kMenuHeight, TRUE);
  HWND main = MainDialog(), preview = Preview();
  if (!main || !preview) return;
  // The dialog's own width is taken once: a frame made narrow and wide again
  // gives it all of that width back.
  if (mainWidth_ == 0) {
    RECT mr{};
    GetWindowRect(main, &mr);
    mainWidth_ = mr.right - mr.left;
  }
  const int height = std::max(0, static_cast<int>(client.bottom) - kMenuHeight);
  // The input pages stay whole while the preview keeps a strip of its own
  // (down to a laptop's 1024 pixels); a frame narrower still leaves the
  // preview at least three eighths of its width.
  constexpr int kLeastPreview = 100;
  const int mainWidth = std::min<int>(
      mainWidth_, std::max<int>(client.right * 5 / 8, static_cast<int>(client.right) - kLeastPreview));
  MoveWindow(main, 0, kMenuHeight, mainWidth, height, TRUE);
  MoveWindow(preview, mainWidth, kMenuHeight, std::max(0, static_cast<int>(client.right) - mainWidth), height, TRUE);
}

void Desk::UpdateCaption() {
  const std::string name = path_.empty() ? "Neue Position" : FileName(path_);
  // A file its owner protected shows so as one opened read-only: both are
  // saved only under another name.
  const bool protectedFile = readOnly_ || (!path_.empty() && WriteProtected(path_));
  SetWindowTextA(Frame(), (name + (protectedFile ? " (schreibgeschützt)" : "") + " - " + kCaption).c_str());
}

int Desk::Box(const std::string& text, UINT type) {
  KesuMessageBox box;
  box.owner = Frame();
  box.text = text;
  box.caption = kCaption;
  box.type = type;
  return KesuShowMessageBox(box);
}

// The position as the dialogs hold it now, as the text of its file,
// without what a calculation makes of it: the results page and the output
// calculate again whenever they are looked at, and write their results, the
// exported values and the fingerprints of input and output afresh (in
// another order of the elements, too), although nothing the person entered
// changed. So do the names of the sketch files the results page exports
// beside the position: they follow the folder it was opened from. And the
// check before every calculation clears the design heights of a wall that
// is not designed (any variant but the first), which has none.
std::optional<std::string> Desk::Snapshot(bool tell) {
  if (!doc_ || !mainId_) return std::string();
  module_.Call("GetData", {{"CWnd*", mainId_}, {"int", doc_}});
  const std::string folder = TemporaryFolder();
  std::string name = folder + "/kesudeskXXXXXX";
  const int fd = mkstemp(name.data());
  int error = fd < 0 ? errno : 0;
  std::optional<std::string> text;
  if (fd >= 0) {
    close(fd);
    const int copy = VAVIR_CreateDoc(name.c_str());
    const int root = VAVIR_CloneElementTree(VAVIR_GetRootElement(doc_), VAVIR_GetRootElement(copy));
    for (const char* made : {"result", "results", "exports", "rtfFiles"}) VAVIR_DeleteAllElements(root, made);
    for (int info = VAVIR_FindFirstChild(root, "info"); info; info = VAVIR_FindNextChild(info, "info")) {
      VAVIR_DeleteAttr(info, "input_fingerprint");
      VAVIR_DeleteAttr(info, "output_fingerprint");
    }
    const bool designed = strcasecmp(VAVIR_GetString(root, "modulename"), "G1") == 0;
    for (int input = VAVIR_FindFirstChild(root, "input"); input; input = VAVIR_FindNextChild(input, "input")) {
      for (int steu = VAVIR_FindFirstChild(input, "steu"); steu; steu = VAVIR_FindNextChild(steu, "steu")) {
        VAVIR_DeleteAttr(steu, "skizze2d_datei");
        VAVIR_DeleteAttr(steu, "skizze3d_datei");
      }
      if (designed) continue;
      for (int beme = VAVIR_FindFirstChild(input, "beme"); beme; beme = VAVIR_FindNextChild(beme, "beme")) {
        for (const char* height : {"bedfu", "bedfo", "bedwtal", "bedwberg", "vonl", "bisl", "vonb", "bisb"}) {
          VAVIR_DeleteAttr(beme, height);
          VAVIR_DeleteAllElements(beme, height);  // a formula
        }
      }
    }
    const bool written = VAVIR_SaveDoc(copy);
    if (!written) error = errno;
    VAVIR_CloseDoc(copy);
    if (written) text = ReadWhole(name);
    unlink(name.c_str());
  }
  if (text) {
    snapshotTold_ = false;
    return text;
  }
  // Without the snapshot the desk cannot tell whether the position changed:
  // it counts as changed, so that nothing is dropped without the question.
  // Said once, not at every look.
  if (tell && !snapshotTold_) {
    snapshotTold_ = true;
    const std::string why = SystemReason(error);
    Box("Im temporären Ordner \"" + folder + "\" kann nicht geschrieben werden" + (why.empty() ? "" : ": " + why) +
            ". Daher lässt sich nicht prüfen, ob die Position geändert wurde. Es geht nichts verloren: Die Position "
            "gilt als geändert, und vor dem Schließen wird gefragt, ob sie gespeichert werden soll.",
        MB_OK | MB_ICONEXCLAMATION);
  }
  return std::nullopt;
}

void Desk::TakeDocument(int doc, const std::string& path, bool readOnly) {
  const int old = doc_;
  doc_ = doc;
  path_ = path;
  readOnly_ = readOnly;
  onDisk_.reset();
  // The position's folder is the project folder: values taken over from
  // other positions are found relative to it.
  if (!path_.empty() && chdir(Folder(path_).c_str()) != 0) Fail("cannot enter the folder of " + path_);
  module_.Call("SetData", {{"CWnd*", mainId_}, {"int", doc_}});
  if (old && old != doc_) VAVIR_CloseDoc(old);
  saved_ = Snapshot(true);
  UpdateCaption();
}

bool Desk::Open(const std::string& file, bool readOnly) {
  if (!file.empty()) {
    const std::string path = Absolute(file);
    // The file as read now, before the document is: a change in between
    // makes the next save ask rather than overwrite it unseen.
    const auto onDisk = FileState(path);
    int doc = 0;
    const std::string why = Unreadable(path, &doc);
    if (why.empty()) {
      TakeDocument(doc, path, readOnly);
      onDisk_ = onDisk;
      return true;
    }
    // The open position, saved or not, stays as it is; only a desk without
    // one starts a new one.
    const std::string cannot = "Die Position \"" + path + "\" kann nicht geöffnet werden: " + why + ".";
    if (doc_) {
      Box(cannot, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    Box(cannot + " Eine neue Position wird angelegt.", MB_OK | MB_ICONEXCLAMATION);
  }
  const int fresh = module_.Call("CreateEmptyDoc", {{"CWnd*", mainId_}});
  TakeDocument(fresh ? fresh : VAVIR_CreateDoc(""), "");
  return file.empty();
}

bool Desk::Changed(bool tell) {
  if (!doc_) return false;
  const std::optional<std::string> now = Snapshot(tell);
  return !now || !saved_ || *now != *saved_;
}

bool Desk::Modified() { return Changed(true); }

// A save the position's own file refuses: the box says why and offers
// "Speichern unter".
bool Desk::OfferAnotherName(const std::string& why) {
  return Box(why + "\n\nSoll sie unter einem anderen Namen gespeichert werden?", MB_YESNO | MB_ICONEXCLAMATION) ==
             IDYES &&
         SaveAs();
}

std::string Desk::OpenedReadOnly() const {
  return "Die Position \"" + path_ +
         "\" wurde schreibgeschützt geöffnet und kann nur unter einem anderen Namen gespeichert werden.";
}

bool Desk::Save() {
  if (path_.empty()) return SaveAs();
  if (readOnly_) return OfferAnotherName(OpenedReadOnly());
  return SaveTo(path_, true);
}

bool Desk::SaveAs() {
  const std::string path = AskFileName(true);
  if (path.empty()) return false;
  const bool same = !path_.empty() && SameFile(path, path_);
  // The file dialog asked whether to replace the file, not knowing that
  // the position was opened so that it stays as it is.
  if (same && readOnly_) return OfferAnotherName(OpenedReadOnly());
  // Replacing the file the person chose in the dialog is asked there; only
  // the position's own file is checked for changes made since.
  return SaveTo(path, same);
}

bool Desk::SaveTo(const std::string& path, bool sameFile) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // A pipe or device put in the file's place is not replaced by a file.
    Box("Die Position kann nicht gespeichert werden: \"" + path + "\" ist keine Datei.", MB_OK | MB_ICONSTOP);
    return false;
  }
  if (WriteProtected(path)) {
    return OfferAnotherName("Die Position kann nicht gespeichert werden: die Datei \"" + path +
                            "\" ist schreibgeschützt.");
  }
  if (const std::string folder = Folder(path); WriteProtected(folder)) {
    return OfferAnotherName("Die Position kann nicht gespeichert werden: der Ordner \"" + folder +
                            "\" ist schreibgeschützt.");
  }
  if (sameFile && onDisk_) {
    const auto now = FileState(path);
    // A file that is gone is simply written again; one with other text than
    // this desk read or wrote holds someone else's change.
    if (now && *now != *onDisk_) {
      switch (Box("Die Datei \"" + path +
                      "\" wurde geändert, seit die Position geöffnet oder zuletzt gespeichert wurde, wohl von "
                      "einem anderen Programm.\n\n"
                      "Ja: die Datei überschreiben (die andere Änderung geht verloren).\n"
                      "Nein: die Position unter einem anderen Namen speichern.\n"
                      "Abbrechen: nicht speichern.",
                  MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON3)) {
        case IDYES: break;
        case IDNO: return SaveAs();
        default: return false;
      }
    }
  }
  module_.Call("GetData", {{"CWnd*", mainId_}, {"int", doc_}});
  if (!VAVIR_SaveDocAs(doc_, path.c_str())) {
    // The file stays as it was; the person hears why and may save elsewhere.
    const int error = errno;
    const std::string why = error != 0 ? SystemReason(error) : VAVIR_GetLastError();
    return OfferAnotherName("Die Position kann nicht in \"" + path + "\" gespeichert werden: " + why + ".");
  }
  path_ = path;
  readOnly_ = false;
  onDisk_ = FileState(path_);
  saved_ = Snapshot(true);
  UpdateCaption();
  return true;
}

std::string Desk::AskFileName(bool save, bool* readOnly) {
  char file[PATH_MAX] = {};
  if (save && !path_.empty()) std::snprintf(file, sizeof file, "%s", FileName(path_).c_str());
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = Frame();
  ofn.lpstrFilter = "Positionen (*.csx)\0*.csx\0Alle Dateien (*.*)\0*.*\0\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrDefExt = "csx";
  ofn.Flags = save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  const BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  if (readOnly) *readOnly = chosen && (ofn.Flags & OFN_READONLY);
  return chosen ? Absolute(KesuToNativePath(file)) : std::string();
}

void Desk::Calculate() {
  HWND main = MainDialog();
  HWND tab = main ? GetDlgItem(main, kMainTab) : nullptr;
  if (!tab) return;
  // As a click on the results tab: the selection changes and the dialog
  // hears of it.
  SendMessageA(tab, TCM_SETCURSEL, kResultsTab, 0);
  NMHDR note{tab, static_cast<UINT_PTR>(kMainTab), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageA(main, WM_NOTIFY, kMainTab, reinterpret_cast<LPARAM>(&note));
}

void Desk::OpenOutput() {
  const std::string base = WithoutExtension(path_);
  for (const char* suffix : {".rtf", ".pdf"}) {
    struct stat st;
    const std::string output = base + suffix;
    if (!path_.empty() && stat(output.c_str(), &st) == 0) {
      // Only a program that shows the output's type opens it; where there
      // is none the shell says so.
      ShellExecuteA(Frame(), "open", output.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return;
    }
  }
  Box("Zu dieser Position gibt es noch keine Ausgabe.", MB_OK | MB_ICONINFORMATION);
}

bool Desk::MayDropPosition() {
  if (!Modified()) return true;
  switch (Box("Sollen die Änderungen gespeichert werden?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return Save();
    case IDNO: return true;
    default: return false;
  }
}

std::string Desk::SaveRecovery() {
  if (!doc_ || !Changed(false)) return "";
  const std::string base = path_.empty() ? Absolute("Neue Position") : WithoutExtension(path_);
  const std::string recovery = base + ".recovery.csx";
  const int copy = VAVIR_CreateDoc(recovery.c_str());
  const int root = VAVIR_GetRootElement(copy);
  // The copy's root takes the position's root: its attributes and children.
  const int original = VAVIR_GetRootElement(doc_);
  for (int attr = VAVIR_GetFirstAttrHandle(original); attr; attr = VAVIR_GetNextAttrHandle(attr)) {
    VAVIR_SetString(root, VAVIR_GetAttrNameByHandle(attr), VAVIR_GetStringByHandle(attr));
  }
  for (int child = VAVIR_GetFirstChild(original); child; child = VAVIR_GetNextChild(child)) {
    VAVIR_CloneElementTree(child, root);
  }
  const bool saved = VAVIR_SaveDoc(copy);
  VAVIR_CloseDoc(copy);
  return saved ? recovery : "";
}

void Desk::Command(UINT id) {
  switch (id) {
    case kNew:
      if (MayDropPosition()) Open("");
      break;
    case kOpen: {
      if (!MayDropPosition()) break;
      bool readOnly = false;
      const std::string path = AskFileName(false, &readOnly);
      if (!path.empty()) Open(path, readOnly);
      break;
    }
    case kSave: Save(); break;
    case kSaveAs: SaveAs(); break;
    case kCalculate: Calculate(); break;
    case kOutput: OpenOutput(); break;
    case kExit: PostMessageA(Frame(), WM_CLOSE, 0, 0); break;
    default: break;
  }
}

LRESULT Desk::OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == 0 || HIWORD(wParam) == 1) Command(LOWORD(wParam));
      return 0;
    case WM_CLOSE:
      if (MayDropPosition()) {
        closed_ = true;
        DestroyWindow(Frame());
      }
      return 0;
    case WM_DESTROY:
      closed_ = true;
      return 0;
    default:
      return DefWindowProcA(Frame(), message, wParam, lParam);
  }
}

// The menu strip's keys, before the dialogs see them; TRUE when taken.
BOOL Desk::MenuKey(const MSG* msg) {
  if (!strip_ || !msg->hwnd || GetAncestor(msg->hwnd, GA_ROOT) != Frame()) return FALSE;
  const UINT m = msg->message;
  const bool down = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  const bool up = m == WM_KEYUP || m == WM_SYSKEYUP;
  const UINT key = static_cast<UINT>(msg->wParam);
  if (GetPropA(strip_, "selected")) {
    if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_KILLFOCUS) {
      SelectEntry(strip_, false);
      return FALSE;
    }
    if (down) {
      altAlone_ = false;
      if (key == VK_DOWN || key == VK_RETURN || key == VK_SPACE || key == 'D') {
        OpenFileMenu(strip_);
      } else {
        SelectEntry(strip_, false);
      }
      return TRUE;
    }
    return up || m == WM_CHAR || m == WM_SYSCHAR;
  }
  if (down && key == VK_MENU) {
    altAlone_ = true;
    return FALSE;
  }
  if (down && key == 'D' && m == WM_SYSKEYDOWN && !(GetKeyState(VK_CONTROL) & 0x8000)) {
    altAlone_ = false;
    OpenFileMenu(strip_);
    return TRUE;
  }
  if (down && key == VK_F10 && !(GetKeyState(VK_SHIFT) & 0x8000) && !(GetKeyState(VK_CONTROL) & 0x8000)) {
    altAlone_ = false;
    SelectEntry(strip_, true);
    return TRUE;
  }
  if (up && key == VK_MENU && altAlone_) {
    altAlone_ = false;
    SelectEntry(strip_, true);
    return TRUE;
  }
  if (down || m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN) altAlone_ = false;
  return FALSE;
}

// F6 and Shift+F6 move the keys between the desk's two panes, the input
// dialog and the preview, as between the panes of a window elsewhere: to
// the control that had them when they left that pane, else to its first
// tab stop. TRUE when taken.
BOOL Desk::PaneKey(const MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_F6) return FALSE;
  if ((GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000)) return FALSE;
  if (!msg->hwnd || GetAncestor(msg->hwnd, GA_ROOT) != Frame()) return FALSE;
  const HWND panes[2] = {MainDialog(), Preview()};
  if (!panes[0] || !panes[1]) return FALSE;
  auto inside = [](HWND pane, HWND window) { return window && (window == pane || IsChild(pane, window)); };
  const HWND focus = GetFocus();
  const int from = inside(panes[1], focus) ? 1 : inside(panes[0], focus) ? 0 : -1;
  const int to = from == 0 ? 1 : 0;
  if (from >= 0) paneFocus_[from] = focus;
  const HWND pane = panes[to];
  HWND target = paneFocus_[to];
  if (target == pane || !inside(pane, target) || !IsWindowVisible(target) || !IsWindowEnabled(target)) {
    target = GetNextDlgTabItem(pane, nullptr, FALSE);
  }
  if (!target) target = pane;
  SendMessageA(pane, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
  return TRUE;
}

BOOL Desk::PreTranslate(MSG* msg) {
  if (closed_) return FALSE;
  if (MenuKey(msg)) return TRUE;
  if (PaneKey(msg)) return TRUE;
  if (accelerators_ && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->hwnd &&
      GetAncestor(msg->hwnd, GA_ROOT) == Frame() && TranslateAcceleratorA(Frame(), accelerators_, msg)) {
    return TRUE;
  }
  // Every message goes to the module's pre-translation, as the suite's host
  // does it (the module's dialogs take their keys there).
  const int id = KesuInterfaceId<MSG*>(msg);
  const int handled = module_.Call("PreTranslateMessage", {{"MSG*", id}});
  CHandleTable::Remove(id);
  return handled ? TRUE : FALSE;
}

}  // namespace kesuhost

/*
 * Turns message box calls into a KesuMessageBox record and hands it to a replaceable sink; with no
 * sink set, it logs the box to standard error and answers with the default button. MessageBoxA and
 * both AfxMessageBox overloads end in KesuShowMessageBox. KesuScriptedMessageBoxes installs itself
 * as the sink for its lifetime, records the boxes and answers from a queue. One mutex guards both
 * the sink and the application title.
 */
#include "msgbox.h"

#include <cstdio>
#include <mutex>

#include "afx.h"

namespace {

std::mutex g_sinkMutex;
KesuMessageBoxSink g_sink;
std::string g_appTitle = "DlgKesu";

const char* ButtonName(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case IDTRYAGAIN: return "Try Again";
    case IDCONTINUE: return "Continue";
    default: return "?";
  }
}

// Writes the box to standard error and answers with its default button.
int LogAndAnswerDefault(const KesuMessageBox& box) {
  int answer = KesuDefaultMessageBoxAnswer(box.type);
  std::fprintf(stderr, "[message box] %s: %s -> %s\n", box.caption.c_str(), box.text.c_str(), ButtonName(answer));
  return answer;
}

}  // namespace

int KesuDefaultMessageBoxAnswer(UINT type) {
  // Rows follow the button kind, columns the default button. Rows with fewer than three buttons
  // repeat the last one, so any column holds a button the box really has.
  static const int kButtons[][3] = {
      {IDOK, IDOK, IDOK},                      // MB_OK
      {IDOK, IDCANCEL, IDCANCEL},              // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},            // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},                 // MB_YESNOCANCEL
      {IDYES, IDNO, IDNO},                     // MB_YESNO
      {IDRETRY, IDCANCEL, IDCANCEL},           // MB_RETRYCANCEL
      {IDCANCEL, IDTRYAGAIN, IDCONTINUE},      // MB_CANCELTRYCONTINUE
  };
  UINT kind = type & MB_TYPEMASK;
  if (kind >= sizeof(kButtons) / sizeof(kButtons[0])) kind = 0;
  // Shifts the default-button bits down to a column: MB_YESNO | MB_DEFBUTTON2 gives row 4, column
  // 1, which is IDNO. Unknown kinds fall back to the OK row and a fourth button to the first.
  UINT def = (type & MB_DEFMASK) >> 8;
  if (def > 2) def = 0;
  return kButtons[kind][def];
}

KesuMessageBoxSink KesuSetMessageBoxSink(KesuMessageBoxSink sink) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  KesuMessageBoxSink previous = std::move(g_sink);
  g_sink = std::move(sink);
  return previous;
}

int KesuShowMessageBox(const KesuMessageBox& box) {
  KesuMessageBoxSink sink;
  {
    // The sink is copied under the lock but called outside it, so a sink can show another box or
    // replace itself without deadlocking on this non-recursive mutex.
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    sink = g_sink;
  }
  return sink ? sink(box) : LogAndAnswerDefault(box);
}

KesuScriptedMessageBoxes::KesuScriptedMessageBoxes() {
  // The lambda captures this, so the object must stay at its address while it is installed.
  previous_ = KesuSetMessageBoxSink([this](const KesuMessageBox& box) {
    boxes_.push_back(box);
    if (answers_.empty()) return KesuDefaultMessageBoxAnswer(box.type);
    int answer = answers_.front();
    answers_.pop_front();
    return answer;
  });
}

// Restores the sink found at construction, so nested scripts must be destroyed in reverse order of
// creation.
KesuScriptedMessageBoxes::~KesuScriptedMessageBoxes() { KesuSetMessageBoxSink(std::move(previous_)); }

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  KesuMessageBox box;
  box.owner = owner;
  box.text = text ? text : "";
  box.caption = caption ? caption : "Error";
  box.type = type;
  return KesuShowMessageBox(box);
}

BOOL MessageBeep(UINT) { return TRUE; }

void KesuSetAppTitle(LPCSTR title) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  g_appTitle = title ? title : "";
}

LPCSTR KesuGetAppTitle() {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  return g_appTitle.c_str();
}

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId) {
  KesuMessageBox box;
  box.text = text ? text : "";
  box.caption = KesuGetAppTitle();
  box.type = type;
  box.helpId = helpId;
  return KesuShowMessageBox(box);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  const char* text = KesuFindStringResource(promptId);
  // A helpId of -1 selects the prompt id as help id. An unknown prompt still shows a box, with
  // empty text.
  return AfxMessageBox(text ? text : "", type, helpId == static_cast<UINT>(-1) ? promptId : helpId);
}

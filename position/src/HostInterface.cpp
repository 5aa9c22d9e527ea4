// The module's one export. The host passes an interface document that names
// the action and carries its parameters; the module answers with an int.
#include "HostInterface.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "DlgKesuApp.h"
#include "KesuData.h"
#include "KesuDialogActions.h"
#include "VAVIR.h"
#include "afxwin.h"

// ---------------------------------------------------------------------------
// Readers of the interface document

CString GetInterfaceAction(int document) {
  const int root = VAVIR_GetRootElement(document);
  return root ? CString(VAVIR_GetString(root, "action")) : CString();
}

int GetInterfaceParamCount(int document) {
  const int root = VAVIR_GetRootElement(document);
  return root ? VAVIR_GetInt(root, "numOfParams") : 0;
}

void GetInterfaceParam(int document, int index, CString& type, int& value) {
  const int root = VAVIR_GetRootElement(document);
  if (!root) return;
  char num[16];
  std::snprintf(num, sizeof num, "%ld", static_cast<long>(index));
  const int param = VAVIR_FindFirstChildWithAttr(root, "num", num);
  if (!param) return;
  type = VAVIR_GetString(param, "type");
  value = VAVIR_GetInt(param, "value");
}

// ---------------------------------------------------------------------------
// The actions as free functions

namespace {

// The module's main dialog is the window whose run-time class is "CKesuDlg".
bool IsMainDialog(CWnd* window) {
  if (!window) return false;
  const CRuntimeClass* runtimeClass = window->GetRuntimeClass();
  return runtimeClass && runtimeClass->m_lpszClassName &&
         std::strcmp(runtimeClass->m_lpszClassName, "CKesuDlg") == 0;
}

}  // namespace

// The bodies of the actions on the dialogs come from the dialog library
// (KesuDialogActions.h); here only the class check guards them.
CWnd* CreateInputDlg(CWnd* parent) {
  return g_KesuDialogActions.createInputDlg ? g_KesuDialogActions.createInputDlg(parent) : nullptr;
}

CWnd* CreatePreviewDlg(CWnd* parent, CWnd* mainDlg, BOOL& flag) {
  flag = FALSE;
  // The preview is made on the main dialog's data: any other window has none.
  if (!IsMainDialog(mainDlg) || !g_KesuDialogActions.createPreviewDlg) return nullptr;
  return g_KesuDialogActions.createPreviewDlg(parent, mainDlg);
}

void SetData(CWnd* mainDlg, int document) {
  if (IsMainDialog(mainDlg) && g_KesuDialogActions.setData) g_KesuDialogActions.setData(mainDlg, document);
}

void GetData(CWnd* mainDlg, int document) {
  if (IsMainDialog(mainDlg) && g_KesuDialogActions.getData) g_KesuDialogActions.getData(mainDlg, document);
}

int CreateEmptyDoc(CWnd* mainDlg) {
  if (!IsMainDialog(mainDlg) || !g_KesuDialogActions.createEmptyDoc) return 0;
  return g_KesuDialogActions.createEmptyDoc(mainDlg);
}

void Annotation(CWnd* mainDlg, CString* text, BOOL set) {
  if (IsMainDialog(mainDlg) && text && g_KesuDialogActions.annotation) g_KesuDialogActions.annotation(mainDlg, text, set);
}

void PosAnnotation(CWnd* mainDlg, CString* text, BOOL set) {
  if (IsMainDialog(mainDlg) && text && g_KesuDialogActions.posAnnotation)
    g_KesuDialogActions.posAnnotation(mainDlg, text, set);
}

int SilentCalc(int document) {
  auto data = std::make_unique<CKesuData>();
  data->m_hDoc = document;
  data->Load(document);
  // The sketches go into the output only as a dialog draws them for this
  // input, exporting them afresh before it calculates. Without a dialog
  // none is drawn: a file the position names was exported for the input
  // it had then, or for another position of the same name before its
  // first dot, or before the position was exported to another variant.
  data->steu.skizze2d_datei.Empty();
  data->steu.skizze3d_datei.Empty();
  data->CalculateAndExport();
  return 1;
}

int CanExportTo(vecExportToStruct* list, const CString& currentVariant) {
  list->clear();
  if (currentVariant == "G3") {
    list->push_back({"KESU", "G3"});
  } else {
    list->push_back({"KESU", "G1"});
    list->push_back({"KESU", "G2"});
  }
  return 1;
}

int Export(int sourceDocument, const CString& program, const CString& variant, const CString& path) {
  const int target = VAVIR_CreateDoc(path);
  int result = 0;
  {
    auto data = std::make_unique<CKesuData>();
    data->m_hDoc = target;
    data->Load(sourceDocument);
    // The copies of the material objects go with the position, as when it
    // is saved into its own document: the catalogues may not hold them.
    const int sourceMate =
        VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_GetRootElement(sourceDocument), "input"), "mate");
    if (sourceMate != 0) VAVIR_CloneElementTree(sourceMate, VAVIR_AddChildElement(VAVIR_GetRootElement(target), "input"));
    CString joined = program + variant;
    joined.MakeUpper();
    for (const char* known : {"G1", "G2", "G3"}) {
      if (joined == CString("KESU") + known) {
        data->m_strModuleName = known;
        result = 1;
      }
    }
    data->Save(target);
  }
  // The new document is the host's only as a file: it is closed once
  // written, and an export whose file could not be written did not happen.
  const BOOL written = VAVIR_SaveDocAs(target, path);
  VAVIR_CloseDoc(target);
  return written ? result : 0;
}

// ---------------------------------------------------------------------------
// Dispatch

namespace {

constexpr int kMaxParams = 4;

struct Params {
  CString type[kMaxParams];
  int value[kMaxParams] = {};
};

int ShowAndFail(LPCSTR text) {
  AfxMessageBox(text, MB_OK, 0);
  return 0;
}

// An id that resolves to nothing is refused like a parameter of the wrong
// type.
int Refuse() { return ShowAndFail("Type mismatch!"); }

// The object behind a pointer parameter; a null pointer (id 0) only where
// `nullAllowed`.
template <class P>
bool Resolve(int value, P& object, bool nullAllowed) {
  object = value ? KesuInterfaceObject<P>(value) : nullptr;
  return object != nullptr || (value == 0 && nullAllowed);
}

// A document handle: 0 or a live document.
bool IsDocumentOrNone(int document) { return document == 0 || VAVIR_GetRootElement(document) != 0; }

int DoPreTranslateMessage(const Params& p) {
  MSG* message = nullptr;
  if (!Resolve(p.value[0], message, false)) return Refuse();
  return theApp.PreTranslateMessage(message);
}

int DoCreateInputDlg(const Params& p) {
  CWnd* parent = nullptr;
  if (!Resolve(p.value[0], parent, true)) return Refuse();
  CWnd* dialog = CreateInputDlg(parent);
  return dialog ? KesuInterfaceId(dialog) : 0;
}

int DoCreatePreviewDlg(const Params& p) {
  CWnd* parent = nullptr;
  CWnd* mainDlg = nullptr;
  if (!Resolve(p.value[0], parent, true) || !Resolve(p.value[1], mainDlg, false)) return Refuse();
  BOOL flag = p.value[2];
  CWnd* preview = CreatePreviewDlg(parent, mainDlg, flag);
  return preview ? KesuInterfaceId(preview) : 0;
}

int DoSetData(const Params& p) {
  CWnd* mainDlg = nullptr;
  if (!Resolve(p.value[0], mainDlg, false) || !IsDocumentOrNone(p.value[1])) return Refuse();
  SetData(mainDlg, p.value[1]);
  return 1;
}

int DoGetData(const Params& p) {
  CWnd* mainDlg = nullptr;
  if (!Resolve(p.value[0], mainDlg, false) || !IsDocumentOrNone(p.value[1])) return Refuse();
  GetData(mainDlg, p.value[1]);
  return 1;
}

int DoCreateEmptyDoc(const Params& p) {
  CWnd* mainDlg = nullptr;
  if (!Resolve(p.value[0], mainDlg, false)) return Refuse();
  return CreateEmptyDoc(mainDlg);
}

int DoSilentCalc(const Params& p) {
  if (!IsDocumentOrNone(p.value[0])) return Refuse();
  return SilentCalc(p.value[0]);
}

int DoAnnotation(const Params& p) {
  CWnd* mainDlg = nullptr;
  CString* text = nullptr;
  if (!Resolve(p.value[0], mainDlg, false) || !Resolve(p.value[1], text, false)) return Refuse();
  Annotation(mainDlg, text, p.value[2]);
  return 1;
}

int DoPosAnnotation(const Params& p) {
  CWnd* mainDlg = nullptr;
  CString* text = nullptr;
  if (!Resolve(p.value[0], mainDlg, false) || !Resolve(p.value[1], text, false)) return Refuse();
  PosAnnotation(mainDlg, text, p.value[2]);
  return 1;
}

int DoRegisterShowRtfTip(const Params& p) {
  // Id 0 takes an earlier callback back.
  TYPE_SHOWRTFTIP callback = nullptr;
  if (!Resolve(p.value[0], callback, true)) return Refuse();
  g_ShowRtfTip = callback;
  return 1;
}

int DoCanExportTo(const Params& p) {
  // The current variant's type text is not compared, but it must be a string.
  vecExportToStruct* list = nullptr;
  CString* current = nullptr;
  if (!Resolve(p.value[0], list, false) || !Resolve(p.value[1], current, false)) return Refuse();
  return CanExportTo(list, *current);
}

int DoExport(const Params& p) {
  CString* program = nullptr;
  CString* variant = nullptr;
  CString* path = nullptr;
  if (!IsDocumentOrNone(p.value[0]) || !Resolve(p.value[1], program, false) ||
      !Resolve(p.value[2], variant, false) || !Resolve(p.value[3], path, false)) {
    return Refuse();
  }
  return Export(p.value[0], *program, *variant, *path);
}

struct Action {
  const char* name;
  int count;                     // parameters the caller must supply
  const char* types[kMaxParams];
  int typesCompared;             // of these, how many types are compared
  int (*run)(const Params& params);
};

// In the order in which the action name is compared.
constexpr Action kActions[] = {
    {"PreTranslateMessage", 1, {"MSG*"}, 1, DoPreTranslateMessage},
    {"CreateInputDlg", 1, {"CWnd*"}, 1, DoCreateInputDlg},
    {"CreatePreviewDlg", 3, {"CWnd*", "CWnd*", "BOOL"}, 3, DoCreatePreviewDlg},
    {"SetData", 2, {"CWnd*", "int"}, 2, DoSetData},
    {"GetData", 2, {"CWnd*", "int"}, 2, DoGetData},
    {"CreateEmptyDoc", 1, {"CWnd*"}, 1, DoCreateEmptyDoc},
    {"SilentCalc", 1, {"int"}, 1, DoSilentCalc},
    {"Annotation", 3, {"CWnd*", "CString*", "BOOL"}, 3, DoAnnotation},
    {"PosAnnotation", 3, {"CWnd*", "CString*", "BOOL"}, 3, DoPosAnnotation},
    {"RegisterShowRtfTip", 1, {"TYPE_SHOWRTFTIP"}, 1, DoRegisterShowRtfTip},
    {"CanExportTo", 2, {"vecExportToStruct*", "CString*"}, 1, DoCanExportTo},
    {"Export", 4, {"int", "CString*", "CString*", "CString*"}, 4, DoExport},
};

int Dispatch(int document) {
  const CString action = GetInterfaceAction(document);
  for (const Action& entry : kActions) {
    if (action != entry.name) continue;
    if (GetInterfaceParamCount(document) != entry.count) return ShowAndFail("Wrong number of parameters!");
    Params params;
    for (int i = 0; i < entry.count; ++i) GetInterfaceParam(document, i, params.type[i], params.value[i]);
    for (int i = 0; i < entry.typesCompared; ++i) {
      if (params.type[i] != entry.types[i]) return ShowAndFail("Type mismatch!");
    }
    return entry.run(params);
  }
  const int root = VAVIR_GetRootElement(document);
  if (root && VAVIR_GetInt(root, "NotImplementedWarning") != 0) {
    CString message;
    message.Format("Funktion '%s' nicht implementiert!", action.GetString());
    AfxMessageBox(message, MB_OK, 0);
  }
  return 0;
}

}  // namespace

extern "C" int interfaceFunc(int document) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // An exception must not unwind into the host.
  try {
    return Dispatch(document);
  } catch (...) {
    return 0;
  }
}

// The module's side of the host interface: the one export `interfaceFunc`,
// the readers of the interface document, the actions as free functions, and
// the host's help-tip callback.
//
// Objects travel in the interface document as handle-table ids of their
// parameter type (InterfaceDoc.h); an id that does not resolve is refused
// like a wrong type ("Type mismatch!"), never used as an address.
#pragma once

#include "InterfaceDoc.h"
#include "afx.h"
#include "wintypes.h"

class CWnd;

// The host's help-tip callback, registered by "RegisterShowRtfTip"; null
// until then.
extern TYPE_SHOWRTFTIP g_ShowRtfTip;
// Shows a help RTF through the host's callback; nothing when none is
// registered or the name is empty.
void ShowRtfTip(LPCSTR fileName);

// ---- Readers of an interface document -----------------------------------

// The root's "action"; "" without a root.
CString GetInterfaceAction(int document);
// The root's "numOfParams"; 0 without a root.
int GetInterfaceParamCount(int document);
// Type and value of parameter `index` (the child whose "num" is the index);
// both stay untouched without a root or such a parameter.
void GetInterfaceParam(int document, int index, CString& type, int& value);

// ---- The actions as free functions ----------------------------------------

// The main dialog as a child of `parent`; NULL when it cannot be created.
CWnd* CreateInputDlg(CWnd* parent);
// The preview of `mainDlg` as a child of `parent`; NULL when it cannot be
// created. Writes FALSE into `flag`.
CWnd* CreatePreviewDlg(CWnd* parent, CWnd* mainDlg, BOOL& flag);
// Hands the position document to the main dialog, or collects it back.
void SetData(CWnd* mainDlg, int document);
void GetData(CWnd* mainDlg, int document);
// A new document holding the main dialog's data after a reset; 0 when
// `mainDlg` is not the module's main dialog.
int CreateEmptyDoc(CWnd* mainDlg);
// Calculates the position document without a dialog and writes the printout
// variables' exports into it; 1.
int SilentCalc(int document);
// Reads (`set` FALSE) or writes the annotation of the main dialog's current
// tab, or the position description.
void Annotation(CWnd* mainDlg, CString* text, BOOL set);
void PosAnnotation(CWnd* mainDlg, CString* text, BOOL set);
// Fills `list` with the variants a position of `currentVariant` can be
// exported to; 1.
int CanExportTo(vecExportToStruct* list, const CString& currentVariant);
// Writes the source position as a position of program and variant to `path`;
// 1 when they name one of the module's variants and the file was written.
int Export(int sourceDocument, const CString& program, const CString& variant, const CString& path);

// The export the host calls with an interface document.
extern "C" __attribute__((visibility("default"))) int interfaceFunc(int document);

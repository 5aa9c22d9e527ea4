// The window wrapper of the Rich Textbox, the embedded control the preview
// shows a position's output in. Every operation is one dispatch call on the
// control; the wrapper keeps nothing of its own.
#pragma once

#include "afxdisp.h"

class CRichText : public CWnd {
  DECLARE_DYNCREATE(CRichText)

 public:
  // {3B7C8860-D78F-101B-B9B5-04021C009402}
  static const GUID& GetClsid();

  // Creates the control (by its class id) as a child window.
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;

  // The calls the system makes.
  void LoadFile(LPCSTR fileName, const VARIANT& fileType);
  void SaveFile(LPCSTR fileName, const VARIANT& fileType);
  long GetBackColor();
  void SetBackColor(long colour);
  CString GetText();
  void SetText(LPCSTR text);
  // Start and length of the selection (0 and 0 show the text from its top).
  long GetSelStart();
  void SetSelStart(long start);
  long GetSelLength();
  void SetSelLength(long length);
  void Refresh();

  // The rest of the control's interface, by dispatch id. A dispatch id the
  // interface does not offer with that type and access raises
  // COleDispatchException, as a call the control refuses does.
  long GetLongProperty(DISPID id);
  void SetLongProperty(DISPID id, long value);
  BOOL GetBoolProperty(DISPID id);
  void SetBoolProperty(DISPID id, BOOL value);
  CString GetStringProperty(DISPID id);
  void SetStringProperty(DISPID id, LPCSTR value);
  VARIANT GetVariantProperty(DISPID id);
  void SetVariantProperty(DISPID id, const VARIANT& value);
  float GetFloatProperty(DISPID id);
  void SetFloatProperty(DISPID id, float value);
  LPDISPATCH GetDispatchProperty(DISPID id);
  void SetDispatchProperty(DISPID id, LPDISPATCH value);
  void SetDispatchPropertyRef(DISPID id, LPDISPATCH value);
  // The indexed property (dispatch id 40).
  VARIANT GetIndexedProperty(short index);
  void SetIndexedProperty(short index, const VARIANT& value);
  // The methods: 33 (long) → long; 34 (text, three values) → long; 35 and
  // 36 (text, two values); 39 (long, value); 1552 and -550 without
  // arguments.
  long CallMethod(DISPID id, long value);
  long CallMethod(DISPID id, LPCSTR text, const VARIANT& a, const VARIANT& b, const VARIANT& c);
  void CallMethod(DISPID id, LPCSTR text, const VARIANT& a, const VARIANT& b);
  void CallMethod(DISPID id, long value, const VARIANT& a);
  void CallMethod(DISPID id);
};

// The preview's control.
class CRichTextCtrl : public CRichText {
  DECLARE_DYNCREATE(CRichTextCtrl)

 public:
  void SetText(LPCSTR text) { CRichText::SetText(text); }
};

// Loads an RTF file into the control and shows it from its beginning.
void LoadRtfIntoControl(CRichText* control, const char* path);
// Saves the control's text as RTF; answers the result of clearing the file
// type value.
HRESULT SaveRtfFromControl(CRichText* control, const char* path);

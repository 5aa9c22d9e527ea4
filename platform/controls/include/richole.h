// The rich-edit control's object interfaces: the control's own object
// (EM_GETOLEINTERFACE), which answers the text object model's document, and
// the callback a container hands over with EM_SETOLECALLBACK so that embedded
// objects get storages.
#pragma once

#include "objidl.h"
#include "richedit.h"

inline constexpr IID IID_IRichEditOle = {0x00020D00, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IRichEditOleCallback = {
    0x00020D03, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IRichEditOle : IUnknown {
  // The number of embedded objects.
  virtual LONG GetObjectCount() = 0;

 protected:
  ~IRichEditOle() = default;
};
typedef IRichEditOle* LPRICHEDITOLE;

typedef WORD CLIPFORMAT;

// The container's side; the operations in the system's order.
struct IRichEditOleCallback : IUnknown {
  virtual HRESULT GetNewStorage(LPSTORAGE* storage) = 0;
  virtual HRESULT GetInPlaceContext(void** frame, void** doc, void* frameInfo) = 0;
  virtual HRESULT ShowContainerUI(BOOL show) = 0;
  virtual HRESULT QueryInsertObject(LPCLSID clsid, LPSTORAGE storage, LONG cp) = 0;
  virtual HRESULT DeleteObject(void* object) = 0;
  virtual HRESULT QueryAcceptData(void* dataObject, CLIPFORMAT* format, DWORD reco, BOOL really,
                                  HGLOBAL metaPict) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enterMode) = 0;
  virtual HRESULT GetClipboardData(CHARRANGE* range, DWORD reco, void** dataObject) = 0;
  virtual HRESULT GetDragDropEffect(BOOL drag, DWORD keyState, LPDWORD effect) = 0;
  virtual HRESULT GetContextMenu(WORD selectionType, void* object, CHARRANGE* range, HMENU* menu) = 0;

 protected:
  ~IRichEditOleCallback() = default;
};
typedef IRichEditOleCallback* LPRICHEDITOLECALLBACK;

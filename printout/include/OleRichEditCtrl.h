// The editor's text control: a rich-edit control of the class "RICHEDIT50W"
// with an OLE callback that gives embedded objects storages, RTF exchange
// through a block buffer, Ctrl+F/K/U for bold, italic and underline, a tab
// key that types a tab, Ctrl+wheel forwarded to the parent, and a fresh text
// made from the free-text template.
#pragma once

#include "RtfBlockBuffer.h"
#include "afxcmn.h"
#include "afxole.h"
#include "richole.h"

class COleRichEditCtrl : public CRichEditCtrl {
  DECLARE_DYNAMIC(COleRichEditCtrl)
 public:
  COleRichEditCtrl();
  ~COleRichEditCtrl() override;

  // The container's side of the control's object interface.
  class IExRichEditOleCallback : public IRichEditOleCallback {
   public:
    // Creates the root storage in memory; a failing storage call raises a
    // COleException with its result.
    IExRichEditOleCallback();
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetNewStorage(LPSTORAGE* storage) override;
    HRESULT GetInPlaceContext(void** frame, void** doc, void* frameInfo) override;
    HRESULT ShowContainerUI(BOOL show) override;
    HRESULT QueryInsertObject(LPCLSID clsid, LPSTORAGE storage, LONG cp) override;
    HRESULT DeleteObject(void* object) override;
    HRESULT QueryAcceptData(void* dataObject, CLIPFORMAT* format, DWORD reco, BOOL really,
                            HGLOBAL metaPict) override;
    HRESULT ContextSensitiveHelp(BOOL enterMode) override;
    HRESULT GetClipboardData(CHARRANGE* range, DWORD reco, void** dataObject) override;
    HRESULT GetDragDropEffect(BOOL drag, DWORD keyState, LPDWORD effect) override;
    HRESULT GetContextMenu(WORD selectionType, void* object, CHARRANGE* range, HMENU* menu) override;
    virtual ~IExRichEditOleCallback();

    int m_iNumStorages = 0;
    IStorage* pStorage = nullptr;
    int m_dwRef = 0;
  };

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // RTF of the buffer into the control (the selection when bSelection); a
  // buffer without exactly one block gives the template's text instead.
  void StreamIn(CRtfBlockBuffer& buffer, BOOL bSelection);
  // RTF of the control (or its selection) into the buffer as one block that
  // ends with one zero byte, counted in its size.
  void StreamOut(CRtfBlockBuffer& buffer, BOOL bSelection);
  void ReplaceSelection(LPCSTR text);
  BOOL GetSel(long& start, long& end) const;
  void SetSel(long start, long end);
  void Redo();
  // The zoom in percent; 100 when the control reports no ratio.
  int GetZoomPercent() const;
  void SetZoom(int percent);
  // A fresh text from "<common data>\Vorlagen\Freie Textvorlage.rtf" (an
  // empty Arial 10 pt text when the file is missing).
  void NewFromTemplate();
  // Called after RTF was streamed in; the range it filled is m_insertedRange.
  virtual void OnTextInserted();

  IExRichEditOleCallback* m_pIRichEditOleCallback = nullptr;
  int m_bCallbackSet = 0;
  // What the last StreamIn filled (ours: for OnTextInserted overrides).
  CHARRANGE m_insertedRange{0, 0};

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  void HandOverCallback();
  void ToggleEffect(DWORD mask);
};

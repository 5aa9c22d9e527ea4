// The editor's text control: a rich-edit control of the class "RICHEDIT50W"
// with an OLE callback that gives embedded objects storages, RTF exchange
// through a block buffer, Ctrl+F/K/U for bold, italic and underline, a tab
// key that types a tab, Ctrl+wheel forwarded to the parent, and a fresh text
// made from the free-text template.
#pragma once

#include <functional>
#include <string_view>

#include "RtfBlockBuffer.h"
#include "afxcoll.h"
#include "afxtempl.h"
#include "afxcmn.h"
#include "afxole.h"
#include "richole.h"
#include "tom.h"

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

    int m_dwRef = 0;
    int m_iNumStorages = 0;
    IStorage* pStorage = nullptr;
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
  // The RTF resource `id` of kind `type` of the module in place of the whole
  // text; the control's count of what it read, 0 without such a resource.
  int LoadRtfResource(UINT id, LPCSTR type);
  // A fresh text from "<common data>\Vorlagen\Freie Textvorlage.rtf" (an
  // empty Arial 10 pt text when the file is missing), its paragraph at the
  // caret in the normal style.
  void NewFromTemplate();
  // Called after RTF was streamed in; the range it filled is m_insertedRange.
  virtual void OnTextInserted();

  // ---- Tables --------------------------------------------------------

  // One row of an RTF table: its cell edges, cell texts and row properties,
  // and where it stood in the text it was read from.
  class CRtfTableRow {
   public:
    CRtfTableRow() = default;
    CRtfTableRow(const CRtfTableRow& other) { *this = other; }
    CRtfTableRow& operator=(const CRtfTableRow& other);
    virtual ~CRtfTableRow() = default;
    // The row as RTF again; always 1.
    int Format(CString& out) const;

    // Marked for removal from the text when the table dialog ends with OK.
    BOOL deleted = FALSE;
    int cellCount = 0;
    CArray<int, int> cellRight;
    CStringArray cellTexts;
    CString props;
    int start = 0;
    int end = 0;
  };
  using CRtfTableRowArray = CArray<CRtfTableRow, const CRtfTableRow&>;

  // The RTF of a whole table. Cell texts are RTF pieces: their plain parts
  // must be escaped by the caller.
  static void BuildRtfTable(int rows, int cols, const CArray<int, int>& widths, const CStringArray& texts,
                            CString& out);
  void InsertTable(int rows, int cols, const CArray<int, int>& widths, const CStringArray& texts);
  // The rows of text in order; -1 (and no rows) for nested tables.
  static int ParseRtfTables(const CString& text, CRtfTableRowArray& rows);
  static int ParseRtfTables(std::string_view text, CRtfTableRowArray& rows);
  // Moves every cell edge oldRight[i] of the selected tables to newRight[i].
  void SetTableColumnWidths(const CArray<int, int>& oldRight, const CArray<int, int>& newRight);
  // Edge numbers changed in one pass: each "\cellxN" with N == oldRight[i]
  // (the first i) becomes newRight[i]; lists of unequal length count as far
  // as both go.
  static CString ReplaceCellEdges(const CString& rtf, const CArray<int, int>& oldRight,
                                  const CArray<int, int>& newRight);
  void NormaliseSelectedTables();

  // ---- Character and paragraph format --------------------------------

  void SetEffects(DWORD mask, DWORD effects, BOOL bDefault);
  void SetFontName(LPCSTR face, BOOL bDefault);
  void SetFontSize(int height, BOOL bDefault);
  void SetTextColour(COLORREF colour, BOOL bDefault);
  void SetBackColour(COLORREF colour, BOOL bDefault);
  void GetCharFormat(DWORD& mask, DWORD& effects, COLORREF& colour, COLORREF& backColour, CString& face,
                     int& height, BOOL bDefault);
  void SetAlignment(int alignment);
  void SetIndents(int startIndent, int offset);
  void SetNumbering(int numbering, int style, int tab);
  void SetLineSpacing(int rule);
  // tabs holds 32 positions.
  void SetTabs(int count, const LONG* tabs);
  void GetParaFormat(DWORD& mask, int& alignment, int& tabCount, LONG* tabs, int& numbering, int& numberingStyle,
                     int& numberingTab, int& startIndent, int& offset, int& rightIndent, int& spaceBefore,
                     int& lineSpacingRule, int& lineSpacing, int& spaceAfter, int& style);
  // 1 normal text, 2 and up the heading levels, for the selection's whole
  // paragraphs.
  void SetParagraphStyle(int style);

  // ---- Search --------------------------------------------------------

  // Searches forward from the selection whatever the direction.
  BOOL FindText(LPCSTR text, BOOL bCase, BOOL bWord, int direction, BOOL bSilent);
  void FindReplace(LPCSTR searchText, LPCSTR replaceText, BOOL bCase, BOOL bWord, int direction, BOOL bAsk,
                   BOOL bAll);

  IExRichEditOleCallback* m_pIRichEditOleCallback = nullptr;
  int m_bCallbackSet = 0;
  // What the last StreamIn filled (ours: for OnTextInserted overrides).
  CHARRANGE m_insertedRange{0, 0};

 protected:
  // The selection as a text range of the object model (NULL without one).
  ITextRange* SelectionRange();
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  void HandOverCallback();
  // The selection's RTF changed by `change` and streamed in over it.
  void RewriteSelection(const std::function<CString(const CString&)>& change, bool keepSelection);
  BOOL FindForward(LPCSTR text, BOOL bCase, BOOL bWord);
  int ShowSearchBox(const char* text, UINT type);
  void ToggleEffect(DWORD mask);
};

// The drawing classes of the class library and the members of CWnd that
// hand out drawing objects.
#include "afxgdi.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

// Ties drawing handles to class-library objects in both directions. Attach records the owning
// object in a permanent map, and FromHandle looks there first, then among temporary wrappers, and
// builds a wrapper when neither has the handle. An owning object deletes its handle when
// destroyed, while a temporary wrapper must have its handle nulled first, because it never owned
// it. The paint, client and window contexts detach in their own destructors, so that the base
// destructor finds nothing to delete. The printing classes at the end fill in the dialog record
// and hold the printer context made from it.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNCREATE(CPen, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CPalette, CGdiObject)
IMPLEMENT_DYNCREATE(CRgn, CGdiObject)
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

// Objects of handles: permanent ones (attached by their owner) and
// temporary wrappers made by FromHandle. Handles are never reused, so a
// wrapper whose handle is gone can be dropped.
template <class H, class T>
struct HandleMaps {
  // Guards both maps. FromHandle returns a bare pointer that outlives the lock, so a temporary
  // wrapper is good only until a sweep or DeleteTempMap drops it.
  std::recursive_mutex mutex;
  // Not owned by the map: Attach enters the object and Detach takes it out, so an entry must not
  // outlive its object.
  std::map<H, T*> permanent;
  // The map owns the wrappers but not their handles. Null the handle in a wrapper before erasing
  // it, or its destructor deletes a handle that belongs to someone else.
  std::map<H, std::unique_ptr<T>> temporary;
};

// The maps are allocated once and never freed, so objects destroyed late in program exit can still
// lock the mutex and detach.
HandleMaps<HGDIOBJ, CGdiObject>& GdiMaps() {
  static auto* m = new HandleMaps<HGDIOBJ, CGdiObject>;
  return *m;
}

HandleMaps<HDC, CDC>& DcMaps() {
  static auto* m = new HandleMaps<HDC, CDC>;
  return *m;
}

// Size at which FromHandle first sweeps out wrappers of dead handles. It is no hard cap: wrappers
// whose handles are still alive stay, so the map can grow past it.
constexpr size_t kTempLimit = 256;

// Decides m_bPrinting for attached and wrapped contexts alike.
bool IsPrinterDc(HDC hdc) { return ::GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASPRINTER; }

}  // namespace

// ---------------------------------------------------------------------------
// CGdiObject

CGdiObject::~CGdiObject() { DeleteObject(); }

// Out of line, so that a null object pointer is really tested.
HGDIOBJ PASCAL CGdiObject::HandleOf(const CGdiObject* object) { return object ? object->m_hObject : nullptr; }

// Gives the same object for the same handle as long as the entry lasts. The owner's object wins
// over a temporary one, so callers get back the very CPen or CFont that was attached. A null
// handle gives null.
CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject) {
  if (!hObject) return nullptr;
  auto& m = GdiMaps();
  std::lock_guard<std::recursive_mutex> lock(m.mutex);
  if (auto it = m.permanent.find(hObject); it != m.permanent.end()) return it->second;
  if (auto it = m.temporary.find(hObject); it != m.temporary.end()) return it->second.get();
  if (m.temporary.size() >= kTempLimit) {
    for (auto it = m.temporary.begin(); it != m.temporary.end();) {
      // Type 0 means that the handle no longer names an object. Clearing m_hObject before the
      // erase keeps the wrapper's destructor from deleting it.
      if (::GetObjectType(it->first) == 0) {
        it->second->m_hObject = nullptr;
        it = m.temporary.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::unique_ptr<CGdiObject> wrapper;
  // The wrapper's class must match the kind of handle, since the typed FromHandle functions cast
  // the result down without a check. Kinds not listed get a plain CGdiObject.
  switch (::GetObjectType(hObject)) {
    case OBJ_PEN:
    case OBJ_EXTPEN: wrapper = std::make_unique<CPen>(); break;
    case OBJ_BRUSH: wrapper = std::make_unique<CBrush>(); break;
    case OBJ_FONT: wrapper = std::make_unique<CFont>(); break;
    case OBJ_BITMAP: wrapper = std::make_unique<CBitmap>(); break;
    case OBJ_PAL: wrapper = std::make_unique<CPalette>(); break;
    case OBJ_REGION: wrapper = std::make_unique<CRgn>(); break;
    default: wrapper = std::make_unique<CGdiObject>(); break;
  }
  wrapper->m_hObject = hObject;
  CGdiObject* p = wrapper.get();
  m.temporary.emplace(hObject, std::move(wrapper));
  return p;
}

// Invalidates every pointer FromHandle made for a temporary wrapper; attached objects are
// untouched. The handles are nulled first so that clearing the map deletes wrappers, not drawing
// objects.
void PASCAL CGdiObject::DeleteTempMap() {
  auto& m = GdiMaps();
  std::lock_guard<std::recursive_mutex> lock(m.mutex);
  for (auto& [h, obj] : m.temporary) obj->m_hObject = nullptr;
  m.temporary.clear();
}

// Takes ownership: a handle held before is deleted, and the new one will be deleted with this
// object. A null handle returns FALSE and leaves the object as it was, which lets the Create
// functions pass a failed creation straight in.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (!hObject) return FALSE;
  if (m_hObject) DeleteObject();
  m_hObject = hObject;
  auto& m = GdiMaps();
  std::lock_guard<std::recursive_mutex> lock(m.mutex);
  m.permanent[hObject] = this;
  return TRUE;
}

// Gives up ownership without deleting; the caller now has to dispose of the handle.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h) {
    auto& m = GdiMaps();
    std::lock_guard<std::recursive_mutex> lock(m.mutex);
    auto it = m.permanent.find(h);
    // If another object was attached to the same handle later, the entry is that object's and must
    // stay.
    if (it != m.permanent.end() && it->second == this) m.permanent.erase(it);
  }
  m_hObject = nullptr;
  return h;
}

// Detaches before deleting, so the permanent map never points here for a handle that is already
// gone.
BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  return ::DeleteObject(Detach());
}

// The stock handle is entered in the permanent map like any other, so FromHandle on it then
// returns this object.
BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

// The constructors that create a handle throw on failure; the Create functions they call report it
// as FALSE instead.
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
  if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}

CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle) {
  if (!CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle)) AfxThrowResourceException();
}

// The cast is unchecked, so the handle must be that of a pen. The same holds for the other typed
// FromHandle functions below.
CPen* PASCAL CPen::FromHandle(HPEN hPen) { return static_cast<CPen*>(CGdiObject::FromHandle(hPen)); }

CBrush::CBrush(COLORREF crColor) {
  if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}

CBrush::CBrush(int nIndex, COLORREF crColor) {
  if (!CreateHatchBrush(nIndex, crColor)) AfxThrowResourceException();
}

CBrush::CBrush(CBitmap* pBitmap) {
  if (!CreatePatternBrush(pBitmap)) AfxThrowResourceException();
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
  // The brush is made from the bitmap's handle; a null bitmap gives FALSE, which the constructor
  // above turns into an exception.
  return pBitmap && Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->GetSafeHandle())));
}

CBrush* PASCAL CBrush::FromHandle(HBRUSH hBrush) { return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush)); }

CFont* PASCAL CFont::FromHandle(HFONT hFont) { return static_cast<CFont*>(CGdiObject::FromHandle(hFont)); }

// The size is in tenths of a point and travels in lfHeight, where CreatePointFontIndirect expects
// it: 120 means 12 points.
BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC) {
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfHeight = nPointSize;
  // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator for a
  // longer name.
  if (lpszFaceName) std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* lpLogFont, CDC* pDC) {
  if (!lpLogFont) return FALSE;
  // Measures on the attribute context when there is one, and on the screen when no context is
  // given. The screen context is borrowed and released below.
  HDC hdc = pDC ? (pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC) : ::GetDC(nullptr);
  LOGFONTA lf = *lpLogFont;
  // Tenths of a point to the context's logical units, as a character height.
  POINT pt{0, MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), lf.lfHeight, 720)};
  // The origin is converted as well and subtracted, since a shifted window or viewport origin
  // would otherwise be counted into the height.
  POINT org{0, 0};
  ::DPtoLP(hdc, &pt, 1);
  ::DPtoLP(hdc, &org, 1);
  // A negative height asks for a character height rather than a cell height. With 120 at 96 dots
  // per inch, 96 * 120 / 720 is 16 device units, so lfHeight becomes -16 where logical units are
  // pixels.
  lf.lfHeight = -std::abs(static_cast<int>(pt.y - org.y));
  if (!pDC) ::ReleaseDC(nullptr, hdc);
  return CreateFontIndirect(&lf);
}

CBitmap* PASCAL CBitmap::FromHandle(HBITMAP hBitmap) {
  return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Attach(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Attach(::CreateDiscardableBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

CPalette* PASCAL CPalette::FromHandle(HPALETTE hPalette) {
  return static_cast<CPalette*>(CGdiObject::FromHandle(hPalette));
}

CRgn* PASCAL CRgn::FromHandle(HRGN hRgn) { return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn)); }

// ---------------------------------------------------------------------------
// CDC

CDC::~CDC() {
  // Reached with a handle only for contexts this object should delete; those from GetDC or
  // BeginPaint were detached by the derived destructor before this runs.
  if (m_hDC) ::DeleteDC(Detach());
}

HDC PASCAL CDC::HandleOf(const CDC* dc) { return dc ? dc->m_hDC : nullptr; }

// Works as CGdiObject::FromHandle does, with its own maps. A new wrapper uses the one handle for
// both output and attributes.
CDC* PASCAL CDC::FromHandle(HDC hDC) {
  if (!hDC) return nullptr;
  auto& m = DcMaps();
  std::lock_guard<std::recursive_mutex> lock(m.mutex);
  if (auto it = m.permanent.find(hDC); it != m.permanent.end()) return it->second;
  if (auto it = m.temporary.find(hDC); it != m.temporary.end()) return it->second.get();
  if (m.temporary.size() >= kTempLimit) {
    for (auto it = m.temporary.begin(); it != m.temporary.end();) {
      if (::GetObjectType(it->first) == 0) {
        // Both handles are cleared, as they name the same context; a non-null m_hDC would make the
        // destructor delete it.
        it->second->m_hDC = it->second->m_hAttribDC = nullptr;
        it = m.temporary.erase(it);
      } else {
        ++it;
      }
    }
  }
  auto wrapper = std::make_unique<CDC>();
  wrapper->m_hDC = wrapper->m_hAttribDC = hDC;
  wrapper->m_bPrinting = IsPrinterDc(hDC);
  CDC* p = wrapper.get();
  m.temporary.emplace(hDC, std::move(wrapper));
  return p;
}

void PASCAL CDC::DeleteTempMap() {
  auto& m = DcMaps();
  std::lock_guard<std::recursive_mutex> lock(m.mutex);
  for (auto& [h, dc] : m.temporary) dc->m_hDC = dc->m_hAttribDC = nullptr;
  m.temporary.clear();
}

// Takes ownership, deleting a context held before, and sets the output and attribute handles
// together.
BOOL CDC::Attach(HDC hDC) {
  if (!hDC) return FALSE;
  if (m_hDC) DeleteDC();
  m_hDC = m_hAttribDC = hDC;
  m_bPrinting = IsPrinterDc(hDC);
  auto& m = DcMaps();
  std::lock_guard<std::recursive_mutex> lock(m.mutex);
  m.permanent[hDC] = this;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  if (h) {
    auto& m = DcMaps();
    std::lock_guard<std::recursive_mutex> lock(m.mutex);
    auto it = m.permanent.find(h);
    if (it != m.permanent.end() && it->second == this) m.permanent.erase(it);
  }
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

BOOL CDC::CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData) {
  // The initial data is read as a DEVMODEA, so the untyped pointer must be null or point to one.
  return Attach(::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEA*>(lpInitData)));
}

BOOL CDC::CreateIC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData) {
  return Attach(::CreateICA(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEA*>(lpInitData)));
}

// A null pDC passes a null handle, which asks for a memory context compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  return ::DeleteDC(Detach());
}

namespace {

// Converts two corners and takes their distance, because a size must not pick up the origin offset
// of the mapping. The absolute value keeps sizes positive where an axis runs upwards.
void ConvertSize(HDC hdc, LPSIZE size, BOOL (*convert)(HDC, LPPOINT, int)) {
  POINT pts[2] = {{0, 0}, {size->cx, size->cy}};
  convert(hdc, pts, 2);
  size->cx = std::abs(static_cast<int>(pts[1].x - pts[0].x));
  size->cy = std::abs(static_cast<int>(pts[1].y - pts[0].y));
}

}  // namespace

void CDC::DPtoLP(LPSIZE lpSize) const { ConvertSize(m_hDC, lpSize, ::DPtoLP); }
void CDC::LPtoDP(LPSIZE lpSize) const { ConvertSize(m_hDC, lpSize, ::LPtoDP); }

void CDC::DPtoHIMETRIC(LPSIZE lpSize) const {
  // HIMETRIC units are hundredths of a millimetre, 2540 to the inch: 96 pixels at 96 per inch give
  // 2540.
  lpSize->cx = MulDiv(lpSize->cx, 2540, GetDeviceCaps(LOGPIXELSX));
  lpSize->cy = MulDiv(lpSize->cy, 2540, GetDeviceCaps(LOGPIXELSY));
}

void CDC::HIMETRICtoDP(LPSIZE lpSize) const {
  lpSize->cx = MulDiv(lpSize->cx, GetDeviceCaps(LOGPIXELSX), 2540);
  lpSize->cy = MulDiv(lpSize->cy, GetDeviceCaps(LOGPIXELSY), 2540);
}

void CDC::LPtoHIMETRIC(LPSIZE lpSize) const {
  // Resolution relates device pixels to inches, so logical units have to become device units
  // first. HIMETRICtoLP takes the same two steps in reverse.
  LPtoDP(lpSize);
  DPtoHIMETRIC(lpSize);
}

void CDC::HIMETRICtoLP(LPSIZE lpSize) const {
  HIMETRICtoDP(lpSize);
  DPtoLP(lpSize);
}

// Fills with the background colour, which stays the context's background
// colour afterwards.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // The top and left lines stop one short, leaving the top right and bottom left corners to the
  // second colour.
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  // A negative width reaches back from the outer edge: with x = 10 and cx = 5 the rectangle runs
  // between 15 and 14, the last column inside the box.
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

int CDC::GetTextFace(CString& rString) const {
  // Zeroed, so that a failed call yields an empty string.
  char face[LF_FACESIZE] = {};
  int n = ::GetTextFaceA(m_hDC, LF_FACESIZE, face);
  rString = face;
  return n;
}

int CDC::StartDoc(LPCSTR lpszDocName) {
  // The fields not set here stay zero, so no output file is named.
  DOCINFOA di{};
  di.cbSize = sizeof(di);
  di.lpszDocName = lpszDocName;
  return StartDoc(&di);
}

int CDC::SetAbortProc(BOOL(CALLBACK* lpfn)(HDC, int)) { return ::SetAbortProc(m_hDC, lpfn); }

CPaintDC::CPaintDC(CWnd* pWnd) {
  m_hWnd = pWnd ? pWnd->m_hWnd : nullptr;
  // On failure the constructor throws; the destructor then does not run, so EndPaint is not
  // called.
  if (!Attach(::BeginPaint(m_hWnd, &m_ps))) AfxThrowResourceException();
}

CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  // EndPaint has already finished with the context, so only the link is cut here.
  Detach();
}

CClientDC::CClientDC(CWnd* pWnd) {
  m_hWnd = pWnd ? pWnd->m_hWnd : nullptr;
  if (!Attach(::GetDC(m_hWnd))) AfxThrowResourceException();
}

// Detach empties the object and yields the handle in one step, leaving the base destructor nothing
// to delete.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* pWnd) {
  m_hWnd = pWnd ? pWnd->m_hWnd : nullptr;
  if (!Attach(::GetWindowDC(m_hWnd))) AfxThrowResourceException();
}

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }

// ---------------------------------------------------------------------------
// The members of CWnd that hand out drawing objects.

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }

// Hands the context back to the window system. The CDC is usually a temporary wrapper and stays in
// the map until a sweep, so it must not be used afterwards.
int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }

CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }

void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
  // Null when the window reports no font.
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}

// ---------------------------------------------------------------------------
// Printing

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) {
  m_pd.lStructSize = sizeof(m_pd);
  m_pd.hwndOwner = pParentWnd ? pParentWnd->m_hWnd : nullptr;
  // Setup-only dialogs ask for no context; all others request one with PD_RETURNDC.
  m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
  m_pd.nCopies = 1;
  // An information context, needed just to read the resolution below.
  HDC info = ::CreateICA("WINSPOOL", KesuPrinterName(), nullptr, nullptr);
  // The printer's device mode, as a printer context reports it.
  m_devMode.dmSize = sizeof(m_devMode);
  std::snprintf(reinterpret_cast<char*>(m_devMode.dmDeviceName), CCHDEVICENAME, "%s", KesuPrinterName());
  m_devMode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY;
  m_devMode.dmOrientation = DMORIENT_PORTRAIT;
  m_devMode.dmPaperSize = DMPAPER_A4;
  m_devMode.dmCopies = 1;
  // A positive print quality is a resolution in dots per inch, here the horizontal one.
  m_devMode.dmPrintQuality = static_cast<short>(::GetDeviceCaps(info, LOGPIXELSX));
  ::DeleteDC(info);
}

INT_PTR CPrintDialog::DoModal() { return ::PrintDlgA(&m_pd) ? IDOK : IDCANCEL; }

BOOL CPrintDialog::GetDefaults() {
  DWORD flags = m_pd.Flags;
  // Asks for the defaults without showing a dialog. The flag is taken off again afterwards, or a
  // later DoModal would do the same.
  m_pd.Flags |= PD_RETURNDEFAULT;
  BOOL ok = ::PrintDlgA(&m_pd);
  m_pd.Flags = flags;
  return ok;
}

HDC CPrintDialog::CreatePrinterDC() {
  // Built from m_devMode, so changes to it count only if made before this call. The context also
  // stays in m_pd.hDC, which ~CPrintInfo deletes if it holds this dialog.
  m_pd.hDC = ::CreateDCA("WINSPOOL", KesuPrinterName(), nullptr, &m_devMode);
  return m_pd.hDC;
}

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)) {
  SetMinPage(1);
  // The greatest WORD value, meaning that the page count is not yet known.
  SetMaxPage(0xFFFF);
  m_pPD->m_pd.nFromPage = 1;
  m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo() {
  // The handle lives inside the dialog object, so it has to be deleted before the dialog.
  if (m_pPD && m_pPD->m_pd.hDC) ::DeleteDC(m_pPD->m_pd.hDC);
  delete m_pPD;
}

#include "KesuPreviewDlg.h"

#include <fstream>
#include <iterator>
#include <string>

#include "FileSystem.h"
#include "HostInterface.h"
#include "KesuData.h"
#include "KesuDlg.h"
#include "KesuPreviewGuard.h"
#include "RegSettings.h"
#include "RtfOutput.h"
#include "TreloManager.h"
#include "VAVIR.h"
#include "handletable.h"
#include "kesupath.h"

IMPLEMENT_DYNAMIC(CKesuPreviewDlg, CDlgBaseKesu)

BEGIN_MESSAGE_MAP(CKesuPreviewDlg, CDlgBaseKesu)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_NOTIFY(TCN_SELCHANGE, CKesuPreviewDlg::IDC_TAB, &CKesuPreviewDlg::OnSelchangeTab)
ON_BN_CLICKED(CKesuPreviewDlg::IDC_EDIT, &CKesuPreviewDlg::OnEdit)
ON_BN_CLICKED(CKesuPreviewDlg::IDC_PRINT, &CKesuPreviewDlg::OnPrint)
END_MESSAGE_MAP()

namespace {

constexpr const char* kCatalogue = "ZUX Eingabe";
constexpr const char* kModule = "tragon_i_kesu";
constexpr const char* kContext = "KesuPreview";

constexpr const char* kTabTexts[CKesuPreviewDlg::kTabCount] = {"3D - Ansicht", "2D - Ansicht", "Vorschau Ausgabe",
                                                               "Ergebnis Ausgabe"};
constexpr const char* kHelpNames[CKesuPreviewDlg::kTabCount] = {"Kesu3DDlg.rtf", "Kesu2DDlg.rtf", "KesuRtfDlg.rtf",
                                                                "KesuResuDlg.rtf"};
CString Translate(LPCSTR text) { return CString(TRELO_Translate(kCatalogue, kModule, kContext, text)); }

bool HasWindow(const CWnd& window) { return ::IsWindow(window.GetSafeHwnd()) != FALSE; }

template <class Control>
Control* IfCreated(Control& control) {
  return HasWindow(control) ? &control : nullptr;
}

}  // namespace

CKesuPreviewDlg::CKesuPreviewDlg(CWnd* pParent) : CDlgBaseKesu(IDD, pParent) {}

CKesuPreviewDlg::~CKesuPreviewDlg() = default;

void CKesuPreviewDlg::DoDataExchange(CDataExchange* pDX) {
  CDlgBaseKesu::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TAB, m_Tab);
  DDX_Control(pDX, IDC_PRINT, m_btnPrint);
  DDX_Control(pDX, IDC_EDIT, m_btnEdit);
}

void CKesuPreviewDlg::SetData(CBaseData* pData) {
  CDlgBaseKesu::SetData(pData);
  m_Page2D.SetData(pData);
  m_Page3D.SetData(pData);
  m_PageRTF.SetData(pData);
  m_PageResu.SetData(pData);
}

BOOL CKesuPreviewDlg::OnInitDialog() {
  CDlgBaseKesu::OnInitDialog();
  TRELO_HWNDTranslate(kCatalogue, kModule, kContext, m_hWnd);
  if (CWnd* frame = GetDlgItem(IDC_PAGE_FRAME)) frame->ShowWindow(SW_HIDE);
  m_Page3D.Create(CKesuPreviewDlg3D::IDD, this);
  m_Page2D.Create(CKesuPreviewDlg2D::IDD, this);
  m_PageRTF.Create(CKesuPreviewDlgRTF::IDD, this);
  m_PageResu.Create(CKesuPreviewDlgResu::IDD, this);
  for (int tab = 0; tab < kTabCount; ++tab) m_Tab.InsertItem(tab, Translate(kTabTexts[tab]));
  m_Tab.SetCurSel(kTab3D);
  RecalcLayout();
  ShowCurrentTab(TRUE);
  if (HasWindow(m_Page3D)) m_Page3D.SetFocus();
  SetDlgItemText(IDC_EDIT, Translate("bearbeiten"));
  SetDlgItemText(IDC_PRINT, Translate("drucken"));
  return TRUE;
}

void CKesuPreviewDlg::PostNcDestroy() {
  CDlgBaseKesu::PostNcDestroy();
  CHandleTable::RemoveObject(static_cast<CWnd*>(this));
  if (m_bAutoDelete) delete this;
}

void CKesuPreviewDlg::OnDestroy() {
  // The data and the main dialog's results page stop reaching the preview
  // and its drawing controls before the controls go.
  if (m_pData != nullptr && m_pData->GetPreviewDlg() == this) {
    m_pData->SetPreviewDlg(nullptr);
    m_pData->m_pGraph2D = nullptr;
    m_pData->m_pGraphResult = nullptr;
    m_pData->m_pGraph3D = nullptr;
    if (CKesuDlg* mainDlg = m_pData->GetMainDlg()) mainDlg->m_PageResults.SetResults(&m_pData->results.list, nullptr);
  }
  SetData(nullptr);
  for (CWnd* window : {static_cast<CWnd*>(&m_PageResu), static_cast<CWnd*>(&m_PageRTF),
                       static_cast<CWnd*>(&m_Page3D), static_cast<CWnd*>(&m_Page2D), static_cast<CWnd*>(&m_btnPrint),
                       static_cast<CWnd*>(&m_btnEdit), static_cast<CWnd*>(&m_Tab)}) {
    if (HasWindow(*window)) window->DestroyWindow();
  }
  CDlgBaseKesu::OnDestroy();
}

CVistrel2D* CKesuPreviewDlg::GetGraph2D() { return IfCreated(m_Page2D.GetGraph()); }
CVistrel2D* CKesuPreviewDlg::GetGraphResult() { return IfCreated(m_PageResu.GetGraph()); }
CVistrel3D* CKesuPreviewDlg::GetGraph3D() { return IfCreated(m_Page3D.GetGraph()); }
CRichTextCtrl* CKesuPreviewDlg::GetRichText() { return IfCreated(m_PageRTF.GetRichText()); }

CKesuPreviewPage* CKesuPreviewDlg::GetPage(int tab) {
  switch (tab) {
    case kTab3D: return &m_Page3D;
    case kTab2D: return &m_Page2D;
    case kPrintoutTab: return &m_PageRTF;
    case kResultTab: return &m_PageResu;
    default: return nullptr;
  }
}

void CKesuPreviewDlg::RestoreView3D() {
  if (HasWindow(m_Page3D)) m_Page3D.OnRestoreView();
}

int CKesuPreviewDlg::GetCurrentTab() const {
  return ::IsWindow(m_Tab.GetSafeHwnd()) ? m_Tab.GetCurSel() : -1;
}

void CKesuPreviewDlg::SelectTab(int index, BOOL bSyncMain) {
  if (!::IsWindow(m_Tab.GetSafeHwnd())) return;
  const int current = m_Tab.GetCurSel();
  if (current == index) return;
  if (current != kResultTab) m_nPreviousTab = current;
  m_Tab.SetCurSel(index);
  ShowCurrentTab(bSyncMain);
}

void CKesuPreviewDlg::ShowCurrentTab(BOOL bSyncMain) {
  const int current = GetCurrentTab();
  if (current >= 0 && current < kTabCount) ShowRtfTip(Translate(kHelpNames[current]));
  for (int tab : {kTab3D, kTab2D, kPrintoutTab, kResultTab}) {
    CKesuPreviewPage* page = GetPage(tab);
    if (!HasWindow(*page)) continue;
    page->ShowWindow(tab == current ? SW_SHOW : SW_HIDE);
    page->UpdateData(tab != current);
  }
  CKesuDlg* const mainDlg = m_pData != nullptr ? m_pData->GetMainDlg() : nullptr;
  if (current == kPrintoutTab && m_pData != nullptr) {
    ShowPrintout();
    if (CRichTextCtrl* output = GetRichText(); output != nullptr && HasWindow(*output)) output->SetFocus();
  }
  if (current == kResultTab && mainDlg != nullptr) {
    mainDlg->ExchangeAllPages(TRUE);
    if (bSyncMain) mainDlg->SelectTab(CKesuDlg::kResultsTab, &mainDlg->m_Tab);
  }
  const int show = current == kPrintoutTab ? SW_SHOW : SW_HIDE;
  if (CWnd* edit = GetDlgItem(IDC_EDIT)) edit->ShowWindow(show);
  if (CWnd* print = GetDlgItem(IDC_PRINT)) print->ShowWindow(show);
  if (!HasWindow(*this)) return;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (m_pData != nullptr) m_pData->RefreshSketches(0);
}

void CKesuPreviewDlg::RecalcLayout() {
  CWnd* tab = GetDlgItem(IDC_TAB);
  CWnd* frame = GetDlgItem(IDC_PAGE_FRAME);
  if (tab == nullptr) return;
  if (m_Resize.GetCount() == 0) {
    m_Resize.Add(tab->GetSafeHwnd(), 0, 0, 100, 100, 2, 2, -2, -2);
    if (frame != nullptr) m_Resize.Add(frame->GetSafeHwnd(), 0, 0, 100, 100, 4, 23, -4, -4);
  }
  CRect client;
  GetClientRect(&client);
  m_Resize.Resize(client);
  CRect area;
  if (frame == nullptr || !CResizeCtrl::GetChildRect(m_hWnd, frame->GetSafeHwnd(), &area)) return;
  for (int tab : {kTab2D, kTab3D, kPrintoutTab, kResultTab}) {
    CWnd* page = GetPage(tab);
    if (HasWindow(*page))
      page->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CKesuPreviewDlg::OnSize(UINT nType, int cx, int cy) {
  CDlgBaseKesu::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CKesuPreviewDlg::OnSelchangeTab(NMHDR*, LRESULT* pResult) {
  ShowCurrentTab(TRUE);
  if (pResult != nullptr) *pResult = 0;
}

void CKesuPreviewDlg::OnEdit() {
  if (m_pData == nullptr) return;
  CString output;
  m_pData->GetOutputFileName(output);
  // An output that belongs to other input is never opened as this one's.
  if (!output.IsEmpty() && CFileSystem::FileExists(output) && !m_pData->IsOutputCurrent()) {
    CString message;
    message.Format(Translate("Die Ausgabedatei \"%s\" gehört nicht zur aktuellen Eingabe und wird nicht geöffnet."),
                   KesuToNativePath(output).c_str());
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  ProcessRtfOutput(output);
}

void CKesuPreviewDlg::ShowPrintout() {
  if (CKesuDlg* mainDlg = m_pData->GetMainDlg()) mainDlg->ExchangeAllPages(TRUE);
  CRichTextCtrl* output = GetRichText();
  if (output == nullptr) return;
  int background = 0xFFFFFF;
  theRegSettings.GetInt("", "rgb3", &background, 0xFFFFFF);
  RunPreviewGuarded("showing the printout", [&] {
    output->SetBackColor(background);
    ExportPrintoutSketches();
    m_pData->CalculateAndShowOutput(output);
  });
}

// The output embeds the sketch pictures the position names, which the
// results page exports when it is entered; a printout made without a visit
// there would have none, and one made after a change old ones. So the
// printout exports them too, as the results page does but without leaving
// the printout tab.
void CKesuPreviewDlg::ExportPrintoutSketches() {
  CSteuValues& steu = m_pData->steu;
  bool changed = false;
  auto exportSketch = [&](BOOL enabled, CString& file, LPCSTR suffix, auto exportFrom) {
    file = "";
    if (!enabled) return;
    const CString picture = m_pData->GetSketchPicturePath(m_pData->GetSketchPictureName(suffix));
    CFingerPrint before, after;
    const bool had = !picture.IsEmpty() && VAVIR_GetFingerPrintOfFile(picture, before.m_Data);
    CString name;
    file = exportFrom(name);
    const bool has = !file.IsEmpty() && VAVIR_GetFingerPrintOfFile(m_pData->GetSketchPicturePath(file), after.m_Data);
    changed = changed || !had || !has || before != after;
  };
  exportSketch(steu.skizze2d, steu.skizze2d_datei, "2D.emf",
               [&](CString& name) { return m_pData->Export2DSketch(name, m_pData->m_pGraph2D, steu.skizze2d); });
  exportSketch(steu.skizze3d, steu.skizze3d_datei, "3D.bmp",
               [&](CString& name) { return m_pData->Export3DSketch(name, m_pData->m_pGraph3D, steu.skizze3d); });
  // An output written before holds the pictures as they were then.
  if (changed) m_pData->ClearOutputFingerprint();
}

bool CKesuPreviewDlg::OutputHoldsItsPictures(const CString& output) const {
  std::ifstream in(KesuToNativePath(output), std::ios::binary);
  if (!in) return false;
  const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int pictures = 0;
  for (size_t at = rtf.find("{\\pict"); at != std::string::npos; at = rtf.find("{\\pict", at + 1)) ++pictures;
  const int wanted = (m_pData->steu.skizze2d ? 1 : 0) + (m_pData->steu.skizze3d ? 1 : 0);
  return pictures >= wanted;
}

void CKesuPreviewDlg::OnPrint() {
  if (m_pData == nullptr) return;
  CString output;
  m_pData->GetOutputFileName(output);
  // What is printed is the file shown. Only an output that is gone, or one
  // made where the sketches had not been exported, is made again first, as
  // the printout tab makes it (and shown). One that still cannot be made is
  // left to the print routine to report.
  if (!output.IsEmpty() && (!m_pData->IsOutputCurrent() || !OutputHoldsItsPictures(output))) ShowPrintout();
  // One that belongs to other input (kept because it is write-protected)
  // is never printed as the output; the run has named it.
  if (!m_pData->IsOutputCurrent() && CFileSystem::FileExists(output)) return;
  PrintRtfFile(output);
}

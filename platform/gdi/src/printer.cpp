// The printer: a device of 600 pixels per inch on A4 paper (or the paper the
// device mode asks for) whose documents become PDF files.
#include <cairo-pdf.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gdiint.h"
#include "kesugdi.h"
#include "kesupath.h"

namespace kesugdi {

namespace {

// Guards both FolderOverride and LastPrint. Those accessors hand out bare references and take no
// lock themselves, so a caller must hold this mutex while it reads or writes through them.
std::mutex& FolderMutex() {
  static std::mutex m;
  return m;
}

std::string& FolderOverride() {
  static std::string s;
  return s;
}

// Paper sizes in tenths of a millimetre.
void PaperSize(const DEVMODEA& dm, int* w, int* h) {
  *w = 2100, *h = 2970;
  // The order matters: a named form is taken first, an explicit width or length then replaces its
  // own dimension, and the landscape swap comes last so that it turns explicit sizes too. Letter
  // with a dmPaperWidth of 1000 in landscape ends as 2794 by 1000. An unknown form stays A4.
  if (dm.dmFields & DM_PAPERSIZE) {
    switch (dm.dmPaperSize) {
      case DMPAPER_LETTER: *w = 2159, *h = 2794; break;
      case DMPAPER_LEGAL: *w = 2159, *h = 3556; break;
      case DMPAPER_A3: *w = 2970, *h = 4200; break;
      case DMPAPER_A5: *w = 1480, *h = 2100; break;
      default: break;
    }
  }
  if ((dm.dmFields & DM_PAPERWIDTH) && dm.dmPaperWidth > 0) *w = dm.dmPaperWidth;
  if ((dm.dmFields & DM_PAPERLENGTH) && dm.dmPaperLength > 0) *h = dm.dmPaperLength;
  if ((dm.dmFields & DM_ORIENTATION) && dm.dmOrientation == DMORIENT_LANDSCAPE) std::swap(*w, *h);
}

// Creates each prefix of the path in turn: "/a/b" gives an empty prefix, which is skipped, then
// "/a", then "/a/b". A prefix that already exists counts as success.
bool MakeDirs(const std::string& path) {
  std::string cur;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    cur = path.substr(0, j);
    if (!cur.empty() && mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST) return false;
    i = j + 1;
  }
  return true;
}

std::string SafeName(const char* name) {
  std::string out;
  for (const char* p = name ? name : ""; *p; ++p) {
    char c = *p;
    // The cast keeps bytes of 0x80 and above, such as UTF-8 text, from comparing as negative
    // control characters where char is signed.
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
        static_cast<unsigned char>(c) < 0x20)
      c = '_';
    out += c;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  // Reached for a null or empty name and also for one made only of dots and spaces, so ".." cannot
  // become a file name.
  if (out.empty()) out = "Document";
  if (out.size() > 120) out.resize(120);
  return out;
}

}  // namespace

// Acts only on a job dropped while its document is open. EndDoc and AbortDoc clear the surface
// after destroying it, which prevents a second destroy here.
PrintJob::~PrintJob() {
  if (surface) {
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  }
}

// Works on a zeroed copy, so a null devMode has no field flags set and takes every default below.
// The completed copy is what the DC keeps.
void InitPrinterDc(Dc& dc, const DEVMODEA* devMode) {
  DEVMODEA dm{};
  if (devMode) dm = *devMode;
  std::snprintf(reinterpret_cast<char*>(dm.dmDeviceName), CCHDEVICENAME, "%s", KesuPrinterName());
  dm.dmSize = sizeof(DEVMODEA);
  int dpi = 600;
  // Only a resolution between 72 and 2400 is taken literally; the negative DMRES_ quality
  // constants fall outside and leave 600.
  if ((dm.dmFields & DM_PRINTQUALITY) && dm.dmPrintQuality >= 72 && dm.dmPrintQuality <= 2400) dpi = dm.dmPrintQuality;
  if (!(dm.dmFields & DM_ORIENTATION)) dm.dmOrientation = DMORIENT_PORTRAIT;
  if (!(dm.dmFields & DM_PAPERSIZE)) dm.dmPaperSize = DMPAPER_A4;
  if (!(dm.dmFields & DM_COPIES) || dm.dmCopies < 1) dm.dmCopies = 1;
  dm.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
  dm.dmPrintQuality = static_cast<short>(dpi);
  dm.dmColor = DMCOLOR_COLOR;
  dc.devMode = dm;
  int w = 0, h = 0;
  PaperSize(dm, &w, &h);
  dc.dpiX = dc.dpiY = dpi;
  // There are 254 tenths of a millimetre in an inch: A4 at 600 dpi is 2100 / 254 * 600 = 4960.6,
  // so 4961 pixels wide, and 7016 high.
  dc.physWidth = static_cast<int>(std::lround(w / 254.0 * dpi));
  dc.physHeight = static_cast<int>(std::lround(h / 254.0 * dpi));
  dc.physOffsetX = dc.physOffsetY = 0;
  dc.horzRes = dc.physWidth;
  dc.vertRes = dc.physHeight;
  dc.bitsPixel = 24;
  dc.bounds = RECT{0, 0, dc.horzRes, dc.vertRes};
}

namespace {

std::string& LastPrint() {
  static std::string s;
  return s;
}

void SetLastPrintFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(FolderMutex());
  LastPrint() = path;
}

}  // namespace

}  // namespace kesugdi

using namespace kesugdi;

const char* KesuPrinterName() { return "PDF Printer"; }

void KesuSetPrinterFolder(const char* folder) {
  std::lock_guard<std::mutex> lock(FolderMutex());
  FolderOverride() = folder ? folder : "";
}

// The override wins, then KESU_PRINTER_DIR, then a folder below TMPDIR or /tmp. An empty string
// counts as unset at each step, so setting a null or empty folder restores the fallback.
std::string KesuGetPrinterFolder() {
  {
    std::lock_guard<std::mutex> lock(FolderMutex());
    if (!FolderOverride().empty()) return KesuToNativePath(FolderOverride().c_str());
  }
  if (const char* env = std::getenv("KESU_PRINTER_DIR"); env && *env) return KesuToNativePath(env);
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/kesu-printer";
}

int StartDocA(HDC hdc, const DOCINFOA* docInfo) {
  auto dc = FindDc(hdc);
  if (!dc || dc->type != DcType::Printer || (dc->job && dc->job->surface)) return SP_ERROR;
  std::string path;
  if (docInfo && docInfo->lpszOutput && *docInfo->lpszOutput) {
    // A path given by the caller is used as it stands: no folders are created and no free name is
    // looked for.
    path = KesuToNativePath(docInfo->lpszOutput);
  } else {
    std::string folder = KesuGetPrinterFolder();
    if (!MakeDirs(folder)) return SP_ERROR;
    std::string base = folder + "/" + SafeName(docInfo ? docInfo->lpszDocName : nullptr);
    path = base + ".pdf";
    // An earlier print is never overwritten.
    for (int n = 2; access(path.c_str(), F_OK) == 0 && n < 10000; ++n) path = base + " (" + std::to_string(n) + ").pdf";
  }
  auto job = std::make_unique<PrintJob>();
  job->path = path;
  // PDF sizes are in points, 72 to the inch: 4961 pixels at 600 dpi become 595.32 points.
  double wpt = dc->physWidth * 72.0 / dc->dpiX, hpt = dc->physHeight * 72.0 / dc->dpiY;
  job->surface = cairo_pdf_surface_create(path.c_str(), wpt, hpt);
  // Cairo reports failure through an error surface, not a null pointer, and that surface must be
  // released as well. Clearing the field stops the PrintJob destructor from releasing it again.
  if (cairo_surface_status(job->surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(job->surface);
    job->surface = nullptr;
    return SP_ERROR;
  }
  if (docInfo && docInfo->lpszDocName)
    cairo_pdf_surface_set_metadata(job->surface, CAIRO_PDF_METADATA_TITLE, docInfo->lpszDocName);
  // The job is attached only once its surface works; the other calls take a non-null job surface
  // to mean that a document is open.
  dc->job = std::move(job);
  return 1;
}

int StartPage(HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc || !dc->job || !dc->job->surface) return SP_ERROR;
  // The abort procedure is asked before each page. When it returns zero the job stays open, and
  // the caller still has to end it with AbortDoc or EndDoc.
  if (dc->abortProc && !dc->abortProc(hdc, 0)) return SP_APPABORT;
  // Cairo wants the page size set before anything is drawn on the page, so a repeated StartPage
  // within an open page leaves the size alone.
  if (!dc->job->inPage) {
    cairo_pdf_surface_set_size(dc->job->surface, dc->physWidth * 72.0 / dc->dpiX, dc->physHeight * 72.0 / dc->dpiY);
    dc->job->inPage = true;
  }
  return 1;
}

int EndPage(HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc || !dc->job || !dc->job->surface || !dc->job->inPage) return SP_ERROR;
  cairo_surface_show_page(dc->job->surface);
  dc->job->inPage = false;
  ++dc->job->pages;
  // A new page starts with the default state of the context.
  return 1;
}

int EndDoc(HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc || !dc->job || !dc->job->surface) return SP_ERROR;
  // A page left open is closed first, so that its drawing still becomes a page of the file.
  if (dc->job->inPage) EndPage(hdc);
  // Finishing writes out the rest of the PDF, so write errors may only show afterwards: the status
  // is read after this call and before the surface is destroyed.
  cairo_surface_finish(dc->job->surface);
  bool ok = cairo_surface_status(dc->job->surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(dc->job->surface);
  dc->job->surface = nullptr;
  SetLastPrintFile(dc->job->path);
  dc->job.reset();
  return ok ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc || !dc->job || !dc->job->surface) return SP_ERROR;
  // Finishing closes the file; the partial PDF is then removed by path, which has to happen before
  // the job holding that path is reset.
  cairo_surface_finish(dc->job->surface);
  cairo_surface_destroy(dc->job->surface);
  dc->job->surface = nullptr;
  unlink(dc->job->path.c_str());
  dc->job.reset();
  return 1;
}

int SetAbortProc(HDC hdc, ABORTPROC proc) {
  auto dc = FindDc(hdc);
  if (!dc) return SP_ERROR;
  dc->abortProc = proc;
  return 1;
}

// No escape is supported: a valid DC gets 0, the answer for "not implemented", and an unknown one
// gets SP_ERROR.
int Escape(HDC hdc, int, int, LPCSTR, LPVOID) { return FindDc(hdc) ? 0 : SP_ERROR; }

std::string KesuGetLastPrintFile() {
  std::lock_guard<std::mutex> lock(FolderMutex());
  return LastPrint();
}

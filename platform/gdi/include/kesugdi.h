// What the host program and the tests need of the drawing library beyond the
// drawing interface itself: where printed documents go, pictures of windows
// and bitmaps as PNG files, pixels of windows, non-client frames and the
// system parameters that carry fonts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "wingdi.h"

// ---------------------------------------------------------------------------
// Printing. The one printer of the system writes each document as a PDF
// file: to DOCINFO::lpszOutput when that is given, otherwise to
// "<folder>\<document name>.pdf" (" (2)", " (3)", ... when that exists
// already). The folder is the one set here, else the environment variable
// KESU_PRINTER_DIR, else "kesu-printer" in the temporary folder.
const char* KesuPrinterName();
void KesuSetPrinterFolder(const char* folder);  // null or "" restores the default
std::string KesuGetPrinterFolder();
// The file of the document that was ended last (empty before any).
std::string KesuGetLastPrintFile();

// What the print dialogs answer (they never wait for a user): IDOK (the
// default) prints on the default printer, IDCANCEL cancels.
void KesuSetPrintDialogAnswer(int answer);
int KesuGetPrintDialogAnswer();

// ---------------------------------------------------------------------------
// Windows as images. Every top-level window paints into an off-screen
// surface of its size; its children paint into the same surface, clipped to
// their rectangles.

// Repaints `hwnd`'s top-level window with its frame and all its visible
// children (even when the top-level window itself is hidden) and writes the
// part that `hwnd` covers as a PNG file. FALSE when the window does not exist
// or the file cannot be written.
BOOL KesuRenderWindowToPng(HWND hwnd, const char* path);
// The same into a new bitmap of the window's size (the caller deletes it).
HBITMAP KesuRenderWindow(HWND hwnd);
// A pixel of the window's client area as last painted (client coordinates);
// CLR_INVALID outside the window.
COLORREF KesuGetWindowPixel(HWND hwnd, int x, int y);
// Draws the window's frame, caption, client edge and scroll bars (what the
// style asks for) into its surface.
BOOL KesuPaintNonClient(HWND hwnd);

// For a display that shows the top-level windows: the surface of a
// top-level window (made at the window's size when it has none yet; null for
// a handle that is no top-level window), and what was drawn into it since the
// last call: the bounds in window coordinates and the windows whose client
// areas were painted (a display draws their frames before it presents).
// FALSE when nothing was drawn.
typedef struct _cairo_surface cairo_surface_t;
cairo_surface_t* KesuTopLevelSurface(HWND top);
BOOL KesuTakeWindowDamage(HWND top, RECT* damage, std::vector<HWND>* painted);

// Writes a bitmap (or the bitmap selected into a memory context, or the area
// of a window context) as a PNG file.
BOOL KesuSaveBitmapPng(HBITMAP bitmap, const char* path);
BOOL KesuSaveDCPng(HDC hdc, const char* path);

// ---------------------------------------------------------------------------
// System parameters that need the drawing types: SPI_GETNONCLIENTMETRICS
// (NONCLIENTMETRICSA, with cbSize set by the caller) and
// SPI_GETICONTITLELOGFONT (LOGFONTA). The fonts are "Tahoma" at -11 (bold
// for captions). FALSE for other actions.
BOOL KesuGetFontParameters(UINT action, UINT param, LPVOID data);

// Icons made by CreateIconIndirect or KesuStandardIcon are freed here.
BOOL KesuDestroyIcon(HICON icon);
// The standard icons (IDI_APPLICATION, IDI_HAND, IDI_QUESTION,
// IDI_EXCLAMATION, IDI_ASTERISK), drawn at 32 x 32; shared, never freed.
HICON KesuStandardIcon(LPCSTR id);

// Bitmaps and icons from the bytes of BMP and ICO files (null when the data
// is not such a file or does not hold together). The icon is the image
// nearest to `size` pixels.
HBITMAP KesuBitmapFromBmpFile(const void* data, size_t size);
HICON KesuIconFromIcoFile(const void* data, size_t size, int sizeWanted = 32);

// ---------------------------------------------------------------------------
// For controls that lay out text themselves (the rich-edit control): drawing
// with cairo onto a device context and the faces the library would choose.
typedef struct _cairo cairo_t;

// Runs `draw` with a cairo context on the context's target in device
// coordinates, clipped to what may be drawn. FALSE when there is nothing to
// draw into.
BOOL KesuDrawWithCairo(HDC hdc, const std::function<void(cairo_t*)>& draw);
// The installed family the library draws a Windows face with, and whether
// the face is a symbol font (whose codes need KesuSymbolToUnicode).
std::string KesuMapFaceName(const char* face, BYTE pitchAndFamily, BOOL* symbol);
// The character a symbol-font code (0x20..0xFF, also as U+F020..U+F0FF)
// shows; 0 for none. Other values come back unchanged.
unsigned KesuSymbolToUnicode(unsigned code);

// Windows: the device contexts of windows over one off-screen surface per
// top-level window, the hooks the window system calls, non-client frames,
// and pictures of windows as PNG files.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gdiint.h"
#include "kesufile.h"
#include "kesugdi.h"
#include "kesupresent.h"
#include "kesupath.h"
#include "winhost.h"

namespace kesugdi {

// Gives each top-level window one off-screen cairo surface, which its child windows share, and
// hands out device contexts that draw into it through an origin and a visible region. The window
// system reaches this code through a table of hooks installed at load time. Making a window
// context with a non-empty visible region records damage on the surface, and the KesuTake
// functions hand that damage over and reset it. Pictures are made by repainting the whole
// top-level tree into the surface, then copying out the wanted window's rectangle. A change of
// window size replaces the surface at its next lookup.
RECT DrawEdgeDevice(Dc& dc, const RECT& r, UINT edge, UINT flags);
void DrawFrameControlDevice(Dc& dc, const RECT& r, UINT type, UINT state);
std::shared_ptr<Brush> BrushFromHandle(HBRUSH h);

// Runs when the last shared pointer goes. A context made before a resize still holds the old
// surface, so it stays valid until that context is gone too.
WindowSurface::~WindowSurface() {
  if (surface) cairo_surface_destroy(surface);
}

namespace {

std::mutex& SurfaceMutex() {
  static std::mutex m;
  return m;
}

// Allocated once and not deleted, so no destructor at exit pulls the map away from code that still
// runs then. Hold SurfaceMutex while using it.
std::map<HWND, std::shared_ptr<WindowSurface>>& Surfaces() {
  static auto* m = new std::map<HWND, std::shared_ptr<WindowSurface>>;
  return *m;
}

HWND TopOf(HWND hwnd) {
  HWND top = GetAncestor(hwnd, GA_ROOT);
  return top ? top : hwnd;
}

RECT ScreenWindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// GetClientRect starts at 0,0, so adding the screen position of that corner is enough: a 200 by
// 100 client area at 30,40 becomes {30,40,230,140}.
RECT ScreenClientRect(HWND hwnd) {
  RECT c{};
  GetClientRect(hwnd, &c);
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  OffsetRect(&c, o.x, o.y);
  return c;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }
DWORD ExStyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)); }

// The surface of a top-level window, made or resized to the window's size
// (what was painted stays where it was).
std::shared_ptr<WindowSurface> SurfaceFor(HWND top) {
  // Held through lookup and replacement, so two callers cannot each make a surface for the same
  // window.
  std::lock_guard<std::mutex> lock(SurfaceMutex());
  auto& map = Surfaces();
  for (auto it = map.begin(); it != map.end();) {
    // Surfaces of destroyed windows are dropped here, on the next lookup for whichever window.
    // erase returns the next entry, which keeps the loop valid.
    if (!IsWindow(it->first))
      it = map.erase(it);
    else
      ++it;
  }
  RECT r = ScreenWindowRect(top);
  // An empty window still gets a 1 by 1 surface, and a side longer than 16384 is cut to that.
  int w = std::clamp<int>(r.right - r.left, 1, 16384), h = std::clamp<int>(r.bottom - r.top, 1, 16384);
  // A reference into the map: a new window gets a null entry here, and assigning to s below
  // updates the map itself.
  auto& s = map[top];
  if (s && s->width == w && s->height == h) return s;
  auto fresh = std::make_shared<WindowSurface>();
  fresh->width = w;
  fresh->height = h;
  // A fresh surface counts as wholly damaged, so the next take reports all of it, even if nothing
  // has been drawn since.
  fresh->damage = RECT{0, 0, w, h};
  fresh->areas.assign(1, fresh->damage);
  fresh->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(fresh->surface);
  // The face colour goes down first so that parts the old surface did not cover have a defined
  // colour. Growing from 100 to 150 wide leaves 50 columns of it.
  SetSourceColor(cr, SysColor(COLOR_3DFACE));
  cairo_paint(cr);
  if (s) {
    cairo_set_source_surface(cr, s->surface, 0, 0);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  s = fresh;
  return s;
}

// Only looks up: it neither creates nor resizes, so reading pixels adds no damage. Null means that
// no surface has been made for this window.
std::shared_ptr<WindowSurface> ExistingSurface(HWND top) {
  std::lock_guard<std::mutex> lock(SurfaceMutex());
  auto it = Surfaces().find(top);
  return it == Surfaces().end() ? nullptr : it->second;
}

// Carries no window surface, only the screen's size, which is kept at 1 or more.
std::shared_ptr<Dc> NewScreenDc() {
  auto dc = std::make_shared<Dc>();
  dc->type = DcType::Screen;
  dc->horzRes = std::max(1, GetSystemMetrics(SM_CXSCREEN));
  dc->vertRes = std::max(1, GetSystemMetrics(SM_CYSCREEN));
  dc->bounds = RECT{0, 0, dc->horzRes, dc->vertRes};
  dc->SelectDefaults();
  return dc;
}

// A context for the client area or the whole window of `hwnd`, limited to
// what is visible of it (and to `clip`, client coordinates, when given).
std::shared_ptr<Dc> NewWindowDc(HWND hwnd, bool whole, const RECT* clip) {
  auto dc = std::make_shared<Dc>();
  dc->type = DcType::Window;
  dc->hwnd = hwnd;
  dc->horzRes = std::max(1, GetSystemMetrics(SM_CXSCREEN));
  dc->vertRes = std::max(1, GetSystemMetrics(SM_CYSCREEN));
  HWND top = TopOf(hwnd);
  dc->window = SurfaceFor(top);
  RECT topRect = ScreenWindowRect(top);
  RECT area = whole ? ScreenWindowRect(hwnd) : ScreenClientRect(hwnd);
  POINT org{area.left, area.top};
  // Where the context's 0,0 falls on the shared surface. With the top-level window at 100,50 and
  // the client area at 130,90 on the screen, the origin is 30,40.
  dc->origin = POINT{org.x - topRect.left, org.y - topRect.top};
  dc->bounds = RECT{0, 0, area.right - area.left, area.bottom - area.top};
  Region vis(dc->bounds);
  bool shown = true;
  // Ancestors' client areas bound what a child shows.
  for (HWND p = hwnd; p && p != top;) {
    // One hidden window on the way up hides the whole context. The loop ends before the top-level
    // window, so that window's own WS_VISIBLE is not tested and a hidden one can still be
    // rendered.
    if (!(StyleOf(p) & WS_VISIBLE)) shown = false;
    HWND parent = GetAncestor(p, GA_PARENT);
    if (!parent || parent == GetDesktopWindow()) break;
    RECT pc = ScreenClientRect(parent);
    // The region is kept relative to this context's corner, so each screen rectangle is shifted by
    // org before it is combined.
    OffsetRect(&pc, -org.x, -org.y);
    vis.Intersect(Region(pc));
    // Siblings above a window with WS_CLIPSIBLINGS cover it.
    if (StyleOf(p) & WS_CLIPSIBLINGS) {
      // GW_HWNDPREV walks towards the top of the z-order, so only siblings above p are cut out,
      // each with its frame.
      for (HWND s = GetWindow(p, GW_HWNDPREV); s; s = GetWindow(s, GW_HWNDPREV)) {
        if (!(StyleOf(s) & WS_VISIBLE)) continue;
        RECT sr = ScreenWindowRect(s);
        OffsetRect(&sr, -org.x, -org.y);
        vis.Subtract(Region(sr));
      }
    }
    p = parent;
  }
  if (!shown) vis = Region();
  // Applies to client contexts only; a whole-window context keeps the area under its children.
  if (!whole && (StyleOf(hwnd) & WS_CLIPCHILDREN)) {
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (!(StyleOf(c) & WS_VISIBLE)) continue;
      RECT cr = ScreenWindowRect(c);
      OffsetRect(&cr, -org.x, -org.y);
      vis.Subtract(Region(cr));
    }
  }
  if (clip) vis.Intersect(Region(*clip));
  if (!vis.Empty()) {
    // Damage is taken from the box of the visible region when the context is made, not from what
    // is later drawn. It is stored in surface coordinates, hence the shift by the origin.
    RECT drawn = vis.Box();
    OffsetRect(&drawn, dc->origin.x, dc->origin.y);
    UnionRect(&dc->window->damage, &dc->window->damage, &drawn);
    auto& areas = dc->window->areas;
    // An area already covered by one entry is not added again. With {0,0,100,100} listed,
    // {10,10,20,20} is skipped, while {90,90,110,110} overlaps only in part and is appended.
    const bool inside = std::any_of(areas.begin(), areas.end(), [&drawn](const RECT& a) {
      RECT both{};
      return IntersectRect(&both, &a, &drawn) && EqualRect(&both, &drawn);
    });
    if (!inside) areas.push_back(drawn);
    // Past 32 entries the list collapses to the single bounding box, which covers more than needed
    // but loses nothing.
    if (areas.size() > 32) areas.assign(1, dc->window->damage);
    auto& painted = dc->window->painted;
    // Each window is listed once between takes, and only for client contexts, so drawing a frame
    // does not count as painting the window.
    if (!whole && std::find(painted.begin(), painted.end(), hwnd) == painted.end()) painted.push_back(hwnd);
  }
  dc->vis = std::move(vis);
  dc->paintDc = clip != nullptr;
  dc->SelectDefaults();
  return dc;
}

// ---------------------------------------------------------------------------
// Hooks of the window system.

HDC HookGetDC(HWND hwnd, BOOL wholeWindow, const RECT* clip) {
  if (!hwnd || hwnd == GetDesktopWindow()) return AddDc(NewScreenDc());
  if (!IsWindow(hwnd)) return nullptr;
  return AddDc(NewWindowDc(hwnd, wholeWindow != FALSE, clip));
}

// Accepts only window and screen contexts; for others, such as memory contexts, it returns 0 and
// leaves them registered.
int HookReleaseDC(HWND, HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc || (dc->type != DcType::Window && dc->type != DcType::Screen)) return 0;
  RemoveObject(hdc);
  return 1;
}

BOOL HookEraseBackground(HWND hwnd, HDC hdc, HBRUSH brush) {
  RECT r{};
  if (!GetClientRect(hwnd, &r)) return FALSE;
  auto dc = FindDc(hdc);
  auto b = BrushFromHandle(brush);
  if (!dc || !b) return FALSE;
  // The fill works in device coordinates, so the client rectangle goes through the context's
  // mapping first.
  FillDeviceRectBrush(*dc, dc->ToDevice(r), *b);
  return TRUE;
}

HBRUSH HookSysColorBrush(int index) { return SysColorBrush(index); }

HFONT HookCreateDialogFont(const char* face, int pointSize, int weight, BOOL italic) {
  // Points to pixels at 96 per inch: 8 points give 10.67, rounded to 11 and passed as -11. The
  // negative sign asks for character height rather than cell height.
  int height = -static_cast<int>(std::lround(pointSize * 96.0 / 72.0));
  return CreateFontA(height, 0, 0, 0, weight, italic ? 1 : 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face ? face : "MS Shell Dlg");
}

void HookDeleteFont(HFONT font) { DeleteObject(font); }

HWND HookWindowFromDC(HDC hdc) {
  auto dc = FindDc(hdc);
  return dc ? dc->hwnd : nullptr;
}

// Filled by position, so the order must match the fields of KesuDrawingHooks. Its address is
// handed to the window system, so it needs static lifetime, and it stands before the installer so
// that it is initialised first.
const KesuDrawingHooks kHooks = {HookGetDC,           HookReleaseDC,        HookEraseBackground, HookSysColorBrush,
                                 HookCreateDialogFont, HookDeleteFont,       HookWindowFromDC,    KesuGetFontParameters,
                                 KesuDestroyIcon};

// The window system asks the drawing library through these hooks as soon as
// the library is loaded.
struct HookInstaller {
  HookInstaller() { KesuSetDrawingHooks(&kHooks); }
} installer;

// ---------------------------------------------------------------------------
// Non-client frames.

void NonClient(HWND hwnd) {
  auto dc = NewWindowDc(hwnd, true, nullptr);
  DWORD style = StyleOf(hwnd), ex = ExStyleOf(hwnd);
  RECT wr = ScreenWindowRect(hwnd), cr = ScreenClientRect(hwnd);
  RECT all{0, 0, wr.right - wr.left, wr.bottom - wr.top};
  RECT client = cr;
  OffsetRect(&client, -wr.left, -wr.top);
  // The client area fills the window, so there is no frame to draw.
  if (EqualRect(&all, &client)) return;
  // Everything outside the client area, then the frame on top of it.
  Region frameArea(all);
  // Only the ring around the client area is filled, which leaves the client's pixels alone.
  frameArea.Subtract(Region(client));
  COLORREF face = SysColor(COLOR_3DFACE);
  for (int i = 0; i < frameArea.Count(); ++i) FillDeviceRect(*dc, frameArea.Rect(i), face);
  // What is left of the window: the border and caption each take their share from the outside in,
  // so their order matters.
  RECT r = all;
  // WS_CAPTION contains the WS_DLGFRAME bit, so captioned windows take this branch and not the
  // thin border below.
  if (style & (WS_THICKFRAME | WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
    int f = (style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXDLGFRAME);
    DrawEdgeDevice(*dc, r, EDGE_RAISED, BF_RECT);
    InflateRect(&r, -f, -f);
  } else if (style & WS_BORDER) {
    int f = GetSystemMetrics(SM_CXBORDER);
    RECT in = r;
    InflateRect(&in, -f, -f);
    Region ring(r);
    ring.Subtract(Region(in));
    for (int i = 0; i < ring.Count(); ++i) FillDeviceRect(*dc, ring.Rect(i), SysColor(COLOR_WINDOWFRAME));
    r = in;
  }
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Without the comparison, a window with just
  // a border would get a title bar.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    int ch = GetSystemMetrics(SM_CYCAPTION);
    // One pixel shorter than the caption metric, which leaves a line of face colour beneath. With
    // a metric of 19 the bar is 18 high and its buttons are 16 by 14.
    RECT cap{r.left, r.top, r.right, r.top + ch - 1};
    bool active = GetActiveWindow() == hwnd || GetForegroundWindow() == hwnd;
    FillDeviceRect(*dc, cap, SysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    // Caption buttons at the right.
    int bh = ch - 5, bw = bh + 2;
    // Moves left past each button drawn and finally limits the title's width.
    int right = cap.right - 2;
    if (style & WS_SYSMENU) {
      DrawFrameControlDevice(*dc, RECT{right - bw, cap.top + 2, right, cap.top + 2 + bh}, DFC_CAPTION, DFCS_CAPTIONCLOSE);
      right -= bw + 2;
      // Either style brings both buttons. They touch each other, while a gap of 2 separates them
      // from the close button.
      if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
        DrawFrameControlDevice(*dc, RECT{right - bw, cap.top + 2, right, cap.top + 2 + bh}, DFC_CAPTION,
                               (style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX);
        right -= bw;
        DrawFrameControlDevice(*dc, RECT{right - bw, cap.top + 2, right, cap.top + 2 + bh}, DFC_CAPTION, DFCS_CAPTIONMIN);
        right -= bw + 2;
      }
    }
    // The title in the caption font.
    char title[512] = {};
    GetWindowTextA(hwnd, title, sizeof(title));
    if (title[0]) {
      // The text calls need a handle, so the context is registered just for this block. Afterwards
      // the old font is selected back before the new one is deleted, and the handle is removed
      // last.
      HDC h = AddDc(dc);
      HFONT font = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
      HGDIOBJ old = SelectObject(h, font);
      SetBkMode(h, TRANSPARENT);
      SetTextColor(h, SysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
      // std::max keeps the rectangle from turning inside out when the buttons leave no room.
      RECT tr{cap.left + 4, cap.top, std::max(cap.left + 4, right - 2), cap.bottom};
      tr = dc->ToLogical(tr);
      DrawTextA(h, title, -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
      SelectObject(h, old);
      DeleteObject(font);
      RemoveObject(h);
    }
    r.top += ch;
  }
  if (ex & WS_EX_CLIENTEDGE) {
    r = DrawEdgeDevice(*dc, r, EDGE_SUNKEN, BF_RECT);
  } else if (ex & WS_EX_STATICEDGE) {
    r = DrawEdgeDevice(*dc, r, BDR_SUNKENOUTER, BF_RECT);
  }
  // Scroll bars.
  int sw = GetSystemMetrics(SM_CXVSCROLL), sh = GetSystemMetrics(SM_CYHSCROLL);
  // Draws one bar within area, in window coordinates: two arrow buttons, the track between them
  // and a thumb sized by the page.
  auto bar = [&](int which, RECT area) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    // The structure starts zeroed, so if nothing is filled in, nMax equals nMin and the bar is
    // drawn inactive without a thumb.
    GetScrollInfo(hwnd, which, &si);
    bool vert = which == SB_VERT;
    int len = vert ? area.bottom - area.top : area.right - area.left;
    // Buttons shrink to half the bar when it is short: a bar 20 long gets at most 10 for each, so
    // they never overlap.
    int btn = vert ? std::min(sh, len / 2) : std::min(sw, len / 2);
    RECT b1 = vert ? RECT{area.left, area.top, area.right, area.top + btn} : RECT{area.left, area.top, area.left + btn, area.bottom};
    RECT b2 = vert ? RECT{area.left, area.bottom - btn, area.right, area.bottom}
                   : RECT{area.right - btn, area.top, area.right, area.bottom};
    // Inactive when the page shows everything. For 0 to 99, a page of 100 disables the bar and a
    // page of 99 leaves one step to scroll.
    bool enabled = si.nMax > si.nMin && (si.nPage == 0 || static_cast<int>(si.nPage) <= si.nMax - si.nMin);
    UINT inactive = enabled ? 0 : DFCS_INACTIVE;
    DrawFrameControlDevice(*dc, b1, DFC_SCROLL, (vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
    DrawFrameControlDevice(*dc, b2, DFC_SCROLL, (vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
    RECT track = vert ? RECT{area.left, b1.bottom, area.right, b2.top} : RECT{b1.right, area.top, b2.left, area.bottom};
    // The track: a checker of face and highlight.
    auto brush = std::make_shared<Brush>();
    brush->color = SysColor(COLOR_SCROLLBAR);
    FillDeviceRectBrush(*dc, track, *brush);
    int tlen = vert ? track.bottom - track.top : track.right - track.left;
    if (enabled && tlen > 8) {
      // Both ends count. For 0 to 99, page 20 and a track of 200, the range is 100, the thumb 40
      // and maxPos 80, so position 40 puts the thumb at 160 * 40 / 80 = 80.
      int range = si.nMax - si.nMin + 1;
      // Without a page size the thumb is as long as a button. The product is taken in 64 bits so
      // that large ranges do not overflow.
      int thumb = si.nPage ? std::max(8, static_cast<int>(static_cast<long long>(tlen) * si.nPage / range)) : btn;
      thumb = std::min(thumb, tlen);
      // At least 1, because the next line divides by it.
      int maxPos = std::max(1, range - static_cast<int>(std::max<UINT>(si.nPage, 1)));
      int off = static_cast<int>(static_cast<long long>(tlen - thumb) * (si.nPos - si.nMin) / maxPos);
      // A position outside the range must not push the thumb over the arrow buttons.
      off = std::clamp(off, 0, tlen - thumb);
      RECT th = vert ? RECT{track.left, track.top + off, track.right, track.top + off + thumb}
                     : RECT{track.left + off, track.top, track.left + off + thumb, track.bottom};
      DrawEdgeDevice(*dc, th, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
  };
  // Bars lie directly against the client area's right and bottom edges; when both exist, the
  // square where they meet is filled with face colour.
  if (style & WS_VSCROLL) bar(SB_VERT, RECT{client.right, client.top, client.right + sw, client.bottom});
  if (style & WS_HSCROLL) bar(SB_HORZ, RECT{client.left, client.bottom, client.right, client.bottom + sh});
  if ((style & WS_VSCROLL) && (style & WS_HSCROLL))
    FillDeviceRect(*dc, RECT{client.right, client.bottom, client.right + sw, client.bottom + sh}, face);
}

// Paints frame, client area and then children, so that children land on top of their parent in the
// shared surface. isTop lets a hidden top-level window through.
void PaintTree(HWND hwnd, bool isTop) {
  if (!IsWindow(hwnd)) return;
  if (!isTop && !(StyleOf(hwnd) & WS_VISIBLE)) return;
  NonClient(hwnd);
  // Invalidates the whole client area so that the WM_PAINT below repaints all of it. Children are
  // left out because the recursion handles them.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
  SendMessageA(hwnd, WM_PAINT, 0, 0);
  // Handles are collected before any child paints, since a paint handler may reorder or destroy
  // windows. IsWindow at the start of each call catches those that are gone.
  std::vector<HWND> children;
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  // As the window system paints them: group boxes below the controls they
  // frame, then the bottom of the z-order first, so that upper windows end
  // on top.
  auto groupBox = [](HWND h) {
    char cls[16] = {};
    GetClassNameA(h, cls, sizeof cls);
    // The style bits mean a group box only for the Button class, so the class is checked too. A
    // longer class name is cut to fit cls and still does not match.
    return (StyleOf(h) & BS_TYPEMASK) == BS_GROUPBOX && strcasecmp(cls, "Button") == 0;
  };
  for (const bool groups : {true, false}) {
    // The list runs from the top of the z-order down, so it is walked backwards.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (groupBox(*it) == groups) PaintTree(*it, false);
    }
  }
}

// Copies a part of a surface into a new bitmap.
std::shared_ptr<Bitmap> CopyArea(cairo_surface_t* s, const RECT& r) {
  int w = std::max(1, static_cast<int>(r.right - r.left)), h = std::max(1, static_cast<int>(r.bottom - r.top));
  auto b = std::make_shared<Bitmap>(w, h, 32);
  cairo_t* cr = cairo_create(b->surface);
  // The negative offset brings r's corner to 0,0 of the bitmap: for {30,40,130,90}, surface pixel
  // 30,40 becomes the first pixel of a 100 by 50 picture.
  cairo_set_source_surface(cr, s, -r.left, -r.top);
  cairo_paint(cr);
  cairo_destroy(cr);
  return b;
}

// cairo delivers the PNG in pieces, in order; closure is the byte vector that WritePng passes in.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

BOOL WritePng(cairo_surface_t* s, const char* path) {
  if (!path || !*path) return FALSE;
  std::vector<unsigned char> bytes;
  // Encoded in memory first, so a failed encoding never touches the file.
  if (cairo_surface_write_to_png_stream(s, AppendPng, &bytes) != CAIRO_STATUS_SUCCESS) return FALSE;
  // Whole or not at all (kesufile.h): a full disk or a crash leaves the
  // earlier picture as it was.
  return KesuWriteFile(KesuToNativePath(path), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) == 0
             ? TRUE
             : FALSE;
}

std::shared_ptr<Bitmap> Render(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  HWND top = TopOf(hwnd);
  // The whole tree is painted even for a child, because parents and siblings share its surface and
  // may show in its rectangle.
  PaintTree(top, true);
  // Fetched after painting, since a paint handler may resize the window and so replace the
  // surface.
  auto surface = SurfaceFor(top);
  RECT tr = ScreenWindowRect(top), wr = ScreenWindowRect(hwnd);
  OffsetRect(&wr, -tr.left, -tr.top);
  return CopyArea(surface->surface, wr);
}

}  // namespace

}  // namespace kesugdi

using namespace kesugdi;

BOOL KesuPaintNonClient(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  NonClient(hwnd);
  return TRUE;
}

// The pointer is borrowed: the surface may be freed once a resize replaces it or the window is
// destroyed, so fetch it again rather than keep it.
cairo_surface_t* KesuTopLevelSurface(HWND top) {
  if (!IsWindow(top) || TopOf(top) != top) return nullptr;
  return SurfaceFor(top)->surface;
}

// Taking also resets, so a second call reports only what came in between. Null outputs are
// allowed, but their data is discarded all the same.
BOOL KesuTakeWindowDamage(HWND top, RECT* damage, std::vector<HWND>* painted) {
  if (!IsWindow(top) || TopOf(top) != top) return FALSE;
  auto s = SurfaceFor(top);
  if (damage) *damage = s->damage;
  if (painted) *painted = std::move(s->painted);
  // A moved-from vector has no guaranteed content, and without an output nothing was moved, so it
  // is cleared in both cases.
  s->painted.clear();
  const bool any = !IsRectEmpty(&s->damage);
  s->damage = RECT{};
  s->areas.clear();
  return any ? TRUE : FALSE;
}

// Shares its state with KesuTakeWindowDamage: a call to either one empties the damage for both.
BOOL KesuTakeWindowDamageAreas(HWND top, std::vector<RECT>* areas, std::vector<HWND>* painted) {
  if (!IsWindow(top) || TopOf(top) != top) return FALSE;
  auto s = SurfaceFor(top);
  if (areas) *areas = std::move(s->areas);
  if (painted) *painted = std::move(s->painted);
  s->areas.clear();
  s->painted.clear();
  // Read before the reset; damage is the box around all the areas, so it alone tells whether there
  // was something to take.
  const bool any = !IsRectEmpty(&s->damage);
  s->damage = RECT{};
  return any ? TRUE : FALSE;
}

// The bitmap is a copy, so later painting does not change it. The caller receives a new handle to
// it.
HBITMAP KesuRenderWindow(HWND hwnd) {
  auto b = Render(hwnd);
  return b ? static_cast<HBITMAP>(AddObject(b)) : nullptr;
}

BOOL KesuRenderWindowToPng(HWND hwnd, const char* path) {
  auto b = Render(hwnd);
  if (!b) return FALSE;
  return WritePng(b->surface, path);
}

// Takes client coordinates and reads what was last drawn, without repainting.
COLORREF KesuGetWindowPixel(HWND hwnd, int x, int y) {
  if (!IsWindow(hwnd)) return CLR_INVALID;
  HWND top = TopOf(hwnd);
  auto s = ExistingSurface(top);
  if (!s) return CLR_INVALID;
  RECT tr = ScreenWindowRect(top), cr = ScreenClientRect(hwnd);
  int sx = cr.left - tr.left + x, sy = cr.top - tr.top + y;
  if (x < 0 || y < 0 || x >= cr.right - cr.left || y >= cr.bottom - cr.top) return CLR_INVALID;
  // The surface may still have an earlier size, and a child may reach beyond the top-level window,
  // so being inside the client area is not enough.
  if (sx < 0 || sy < 0 || sx >= s->width || sy >= s->height) return CLR_INVALID;
  // cairo requires a flush before its pixels are read directly.
  cairo_surface_flush(s->surface);
  const unsigned char* data = cairo_image_surface_get_data(s->surface);
  int stride = cairo_image_surface_get_stride(s->surface);
  // Rows are stride bytes apart, which can be more than the width needs, so the row is found in
  // bytes and the column in 32-bit pixels.
  return FromPixel(reinterpret_cast<const uint32_t*>(data + static_cast<long>(stride) * sy)[sx]);
}

BOOL KesuSaveBitmapPng(HBITMAP bitmap, const char* path) {
  auto b = FindBitmap(bitmap);
  if (!b) return FALSE;
  return WritePng(b->surface, path);
}

BOOL KesuSaveDCPng(HDC hdc, const char* path) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  // A memory context saves its whole selected bitmap. A window context saves its bounds cut from
  // the shared surface, including parts its visible region excludes. A screen context has no
  // surface and gives FALSE.
  if (dc->type == DcType::Memory) return dc->st.bitmap ? WritePng(dc->st.bitmap->surface, path) : FALSE;
  if (dc->type == DcType::Window && dc->window) {
    RECT r = dc->bounds;
    OffsetRect(&r, dc->origin.x, dc->origin.y);
    auto b = CopyArea(dc->window->surface, r);
    return WritePng(b->surface, path);
  }
  return FALSE;
}

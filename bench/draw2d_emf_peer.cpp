// The metafile peer: libemf writes the same primitives as the 2D control's
// SaveMetafile. libemf brings its own Windows types, so this translation
// unit sees none of our headers; the primitives come as plain structs.
#include <libEMF/emf.h>

#include <cstdio>
#include <string>

#include "draw2d_emf_peer.h"

namespace {

HBRUSH HatchBrush(COLORREF colour) {
  LOGBRUSH lb{BS_HATCHED, colour, HS_BDIAGONAL};
  return CreateBrushIndirect(&lb);
}

void Select(HDC dc, const PeerPrimitive& p, COLORREF& penColour, int& penKind, COLORREF& brushColour, int& brushKind,
            HPEN& pen, HBRUSH& brush) {
  if (p.colour != penColour || p.lineKind != penKind) {
    HPEN made = CreatePen(p.lineKind == 2 ? PS_DASH : p.lineKind == 3 ? PS_DOT : PS_SOLID, 1, p.colour);
    SelectObject(dc, made);
    if (pen) DeleteObject(pen);
    pen = made;
    penColour = p.colour;
    penKind = p.lineKind;
  }
  if (p.colour != brushColour || p.fillKind != brushKind) {
    HBRUSH made = p.fillKind == 1 ? HatchBrush(p.colour)
                  : p.fillKind == 0 ? CreateSolidBrush(p.colour)
                                    : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    SelectObject(dc, made);
    if (brush) DeleteObject(brush);
    brush = p.fillKind == 3 ? 0 : made;
    brushColour = p.colour;
    brushKind = p.fillKind;
  }
}

}  // namespace

bool PeerWriteEmf(const char* path, const PeerPrimitive* primitives, size_t count, int width, int height) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  RECT frame{0, 0, width * 2540 / 96, height * 2540 / 96};
  HDC dc = CreateEnhMetaFileWithFILEA(0, file, &frame, nullptr);
  if (!dc) {
    std::fclose(file);
    return false;
  }
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, width * 16, height * 16, nullptr);
  SetViewportExtEx(dc, width, height, nullptr);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BOTTOM | TA_LEFT);
  COLORREF penColour = 0xFFFFFFFF, brushColour = 0xFFFFFFFF;
  int penKind = -1, brushKind = -1;
  HPEN pen = 0;
  HBRUSH brush = 0;
  for (size_t i = 0; i < count; ++i) {
    const PeerPrimitive& p = primitives[i];
    Select(dc, p, penColour, penKind, brushColour, brushKind, pen, brush);
    POINT pts[8];
    for (int k = 0; k < p.count && k < 8; ++k) pts[k] = POINT{p.x[k], p.y[k]};
    switch (p.kind) {
      case PeerPrimitive::Line: Polyline(dc, pts, 2); break;
      case PeerPrimitive::Polygon: Polygon(dc, pts, p.count); break;
      case PeerPrimitive::Rectangle: Rectangle(dc, p.x[0], p.y[0], p.x[1], p.y[1]); break;
      case PeerPrimitive::Ellipse: Ellipse(dc, p.x[0], p.y[0], p.x[1], p.y[1]); break;
      case PeerPrimitive::Text: {
        HFONT font = CreateFontA(p.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, p.colour);
        std::u16string wide(p.text, p.text + std::char_traits<char>::length(p.text));
        INT dx[64];
        for (size_t k = 0; k < wide.size() && k < 64; ++k) dx[k] = p.height * 8;
        ExtTextOutW(dc, p.x[0], p.y[0], 0, nullptr, reinterpret_cast<LPCWSTR>(wide.c_str()), static_cast<UINT>(wide.size()), dx);
        SelectObject(dc, old);
        DeleteObject(font);
        break;
      }
    }
  }
  HENHMETAFILE done = CloseEnhMetaFileWithFILE(dc);
  DeleteEnhMetaFile(done);
  std::fclose(file);
  return true;
}

// A sketch's metafile as the rich edit shows it in a document, against the
// drawing control's own painting of the same sketch at the same size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "afxwin.h"
#include "kesugdi.h"
#include "richedit.h"
#include "vistrel2d.h"
#include "kesutest/RichEditStream.h"
#include "winhost.h"

namespace {

class Sketch : public CWnd {
 public:
  void Call(DISPID id, const char* params, ...) {
    va_list args;
    va_start(args, params);
    InvokeHelperV(id, DISPATCH_METHOD, VT_EMPTY, nullptr, params, args);
    va_end(args);
  }
};

constexpr int kWidth = 320, kHeight = 200;

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) hex += kDigits[c >> 4], hex += kDigits[c & 15];
  return hex;
}

bool Differ(COLORREF a, COLORREF b) {
  const int d = std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                          std::abs(GetBValue(a) - GetBValue(b))});
  return d > 96;
}

void SavePng(HWND window, const char* name) {
  const char* dir = std::getenv("KESU_TEST_OUTPUT");
  if (dir && *dir) {
    EXPECT_TRUE(KesuRenderWindowToPng(window, (std::string(dir) + "/" + name).c_str()));
  }
}

// The control's drawing as the metafile it saves, read back.
std::string SavedMetafile(Sketch& sketch, const char* stem) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / (std::string(stem) + "_" + std::to_string(::getpid()) + ".emf");
  sketch.Call(38, VTS_BSTR, file.string().c_str());
  std::ifstream in(file, std::ios::binary);
  const std::string emf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove(file);
  return emf;
}

// An editor beside the control holding the metafile as a picture at its own
// size (a pixel at 96 dpi is 15 twips); null when it cannot be made.
HWND PictureEditorBeside(CWnd& host, const std::string& emf) {
  if (!AfxInitRichEdit2()) return nullptr;
  HWND edit = CreateWindowExA(0, MSFTEDIT_CLASS, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, kWidth + 10, 0, kWidth + 40,
                              kHeight + 40, host.m_hWnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(101)), nullptr,
                              nullptr);
  if (edit == nullptr) return nullptr;
  const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard{\\pict\\emfblip\\picw" +
                          std::to_string(kWidth) + "\\pich" + std::to_string(kHeight) + "\\picwgoal" +
                          std::to_string(kWidth * 15) + "\\pichgoal" + std::to_string(kHeight * 15) + " " + Hex(emf) +
                          "}\\par}";
  if (kesutest::StreamIntoRichEdit(edit, rtf) <= 0) {
    DestroyWindow(edit);
    return nullptr;
  }
  return edit;
}

}  // namespace

// A control on a host window with room for an editor beside it, its sketch
// cleared and its extent framed by a 16 x 10 rectangle on white.
class RichEditPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    KesuResetWindowSystem();
    vistrel2d::Register();
    ASSERT_TRUE(
        host.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 2 * kWidth + 60, kHeight + 40, nullptr, nullptr));
    ASSERT_TRUE(
        sketch.CreateControl(kVistrel2DClsid, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &host, 100));
    sketch.Call(1, VTS_NONE);
    pen(0xFFFFFF, 4, 3);
    sketch.Call(3, VTS_R8 VTS_R8 VTS_R8 VTS_R8, 0.0, 0.0, 16.0, 10.0);
  }
  void TearDown() override {
    if (sketch.m_hWnd) sketch.DestroyWindow();
    if (host.m_hWnd) host.DestroyWindow();
    KesuResetWindowSystem();
  }
  // Finishes the drawing and shows its metafile at its own size in an
  // editor beside the control (pictures "<stem>_control.png" and
  // "<stem>_picture.png"); null when there is no picture to show.
  HWND ShowPictureBeside(const std::string& stem) {
    sketch.Call(55, VTS_NONE);
    sketch.Call(15, VTS_NONE);
    KesuPumpMessages();
    const std::string emf = SavedMetafile(sketch, stem.c_str());
    EXPECT_GT(emf.size(), 200u) << "the control saved no metafile";
    HWND edit = emf.size() > 200 ? PictureEditorBeside(host, emf) : nullptr;
    if (edit == nullptr) return nullptr;
    ::InvalidateRect(sketch.m_hWnd, nullptr, TRUE);
    ::InvalidateRect(edit, nullptr, TRUE);
    KesuPumpMessages();
    SavePng(sketch.m_hWnd, (stem + "_control.png").c_str());
    SavePng(edit, (stem + "_picture.png").c_str());
    return edit;
  }
  void pen(long colour, long line, long fill) {
    sketch.Call(35, VTS_I4 VTS_I4 VTS_I4 VTS_BOOL, colour, line, fill, 1);
  }

  CWnd host;
  Sketch sketch;
};

// Hairlines, a wide line, dashes, a filled body, dimensions and a text: the
// picture in the document has the control's line widths, not its metafile's
// logical ones.
TEST_F(RichEditPicture, ShowsADrawingControlsMetafileAsTheControlPaintsIt) {
  pen(0x000000, 0, 0);
  double xs[] = {2, 6, 6, 4, 4, 2}, ys[] = {1, 1, 2, 2, 7, 7};
  sketch.Call(5, VTS_I4 VTS_PR8 VTS_PR8, 6L, xs, ys);
  pen(0x000000, 1, 3);
  sketch.Call(3, VTS_R8 VTS_R8 VTS_R8 VTS_R8, 8.0, 1.0, 14.0, 8.0);
  pen(0x000000, 2, 3);
  sketch.Call(3, VTS_R8 VTS_R8 VTS_R8 VTS_R8, 8.0, 9.0, 15.0, 9.0);
  pen(0xC04040, 0, 3);
  for (int i = 0; i < 6; ++i) sketch.Call(3, VTS_R8 VTS_R8 VTS_R8 VTS_R8, 9.0 + i, 2.0, 10.0 + i, 6.0);
  sketch.Call(11, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2, 2.0, 0.3,
              6.0, 0.3, 0.0, -0.1, 0.5, 0.25, "4.00 m", 2, FALSE, 0);
  sketch.Call(11, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2, 1.0, 1.0,
              1.0, 7.0, -0.1, 0.0, 0.5, 0.25, "6.00 m", 2, FALSE, 0);
  HWND edit = ShowPictureBeside("richedit_sketch");
  ASSERT_NE(edit, nullptr);

  // Where the picture starts in the editor is the layout's business: the
  // best of a few offsets counts. A pixel differs when nothing within one
  // pixel of its place in the other picture matches it (edges that the two
  // renderers smooth differently do not count).
  const int ew = kWidth + 16, eh = kHeight + 16;
  std::vector<COLORREF> control(static_cast<size_t>(kWidth) * kHeight), document(static_cast<size_t>(ew) * eh);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) control[static_cast<size_t>(y) * kWidth + x] = KesuGetWindowPixel(sketch.m_hWnd, x, y);
  for (int y = 0; y < eh; ++y)
    for (int x = 0; x < ew; ++x) document[static_cast<size_t>(y) * ew + x] = KesuGetWindowPixel(edit, x, y);
  int best = kWidth * kHeight;
  for (int dy = 0; dy <= 8; ++dy) {
    for (int dx = 0; dx <= 8; ++dx) {
      int differing = 0;
      for (int y = 0; y < kHeight && differing < best; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const COLORREF c = control[static_cast<size_t>(y) * kWidth + x];
          bool matched = false;
          for (int ny = -1; ny <= 1 && !matched; ++ny)
            for (int nx = -1; nx <= 1 && !matched; ++nx) {
              const int px = x + dx + nx, py = y + dy + ny;
              matched = px >= 0 && py >= 0 && px < ew && py < eh && !Differ(c, document[static_cast<size_t>(py) * ew + px]);
            }
          differing += !matched;
        }
      }
      best = std::min(best, differing);
    }
  }
  EXPECT_LE(best, kWidth * kHeight / 50) << "pixels that differ between the control and the document's picture";
  DestroyWindow(edit);
}

// A hatched area over a coloured one (groundwater over soil): in the
// document, as on the control, the colour under the hatch shows between
// its lines; a hatch played back as a solid fill would hide it.
TEST_F(RichEditPicture, AHatchedAreaShowsWhatLiesUnderItBetweenItsLines) {
  pen(0x00C0FF, 0, 0);  // the soil, solid
  sketch.Call(6, VTS_R8 VTS_R8 VTS_R8 VTS_R8, 2.0, 1.0, 14.0, 9.0);
  pen(0xC04040, 4, 1);  // the water, hatched without an outline
  double xs[] = {2, 14, 14, 2}, ys[] = {1, 1, 6, 6};
  sketch.Call(5, VTS_I4 VTS_PR8 VTS_PR8, 4L, xs, ys);
  HWND edit = ShowPictureBeside("richedit_hatch");
  ASSERT_NE(edit, nullptr);
  // Pixels of the soil's colour and of the water's, in either picture.
  const auto count = [](HWND window, int width, int height, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += !Differ(KesuGetWindowPixel(window, x, y), colour);
    return n;
  };
  const int soilControl = count(sketch.m_hWnd, kWidth, kHeight, 0x00C0FF);
  const int soilDocument = count(edit, kWidth + 16, kHeight + 16, 0x00C0FF);
  const int waterControl = count(sketch.m_hWnd, kWidth, kHeight, 0xC04040);
  const int waterDocument = count(edit, kWidth + 16, kHeight + 16, 0xC04040);
  EXPECT_GT(soilControl, 0);
  EXPECT_GT(waterControl, 0);
  EXPECT_GE(soilDocument, soilControl * 8 / 10) << "the soil under the hatch is hidden";
  EXPECT_GT(waterDocument, 0) << "the hatch is missing";
  EXPECT_LE(waterDocument, waterControl * 2) << "the hatch is filled solid";
  DestroyWindow(edit);
}

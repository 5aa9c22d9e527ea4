// What a laid-out paragraph paints stays inside the width it is wrapped at:
// a line that fills the width must not put the end of its last letter
// outside (in a window, under the scroll bar beside the text).
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "Layout.h"
#include "RichText.h"
#include "RtfReader.h"

using namespace richtext;

namespace {

// The columns from `from` on where the painting left any ink.
int InkColumnsFrom(cairo_surface_t* surface, int from) {
  // Cairo may hold back drawing, so it has to be flushed before the pixels are read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  int columns = 0;
  for (int x = from; x < width; ++x) {
    bool ink = false;
    // One dark pixel is enough to count a column, so the scan down stops there.
    for (int y = 0; y < height && !ink; ++y) {
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      // The top byte of an RGB24 pixel is unused and may hold anything, so only the colour bits
      // are compared with white.
      ink = (pixel & 0xFFFFFF) != 0xFFFFFF;
    }
    columns += ink ? 1 : 0;
  }
  return columns;
}

}  // namespace

// Each format is laid out at 76 widths, from 150 to 450 in steps of 4, so that line ends fall
// after many different letters.
TEST(Layout, AParagraphPaintsInsideItsWrapWidth) {
  const std::string text =
      "Vereinfachte Vergleichsrechnung mit Lehrbuchformeln - nicht die Bemessungsberechnung. Gef\\'fchrt werden die "
      "Nachweise (Erddruck nach Rankine): Gleiten, Lage der Resultierenden (b/6, b/3) und Grundbruch nach DIN 4017 (bei "
      "ver\\'e4nderlicher Auflast auch ohne sie auf dem Sporn); Biegebemessung mit Spannungsblock (bis zur Streckgrenze "
      "des Betonstahls), Mindestbewehrung, Querkraft ohne Querkraftbewehrung und Rissbreitenbegrenzung ohne direkte "
      "Berechnung (nur infolge Last) nach EN 1992-1-1; fff lll iii jjj fff lll iii TTT fff lll iii ///";
  const struct {
    const char* what;
    const char* format;
  } cases[] = {
      {"italic", "\\i"},           {"bold italic", "\\b\\i"},  {"italic justified", "\\qj\\i"},
      {"italic right", "\\qr\\i"}, {"italic large", "\\i\\fs40"}, {"upright", ""},
  };
  for (const auto& c : cases) {
    Story story;
    // The blank after the format ends its last control word; for the upright case it ends \fs20.
    ASSERT_TRUE(ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20" + std::string(c.format) + " " +
                            text + "\\par}",
                        &story, true))
        << c.what;
    DocLayout layout(&story);
    for (int width = 150; width <= 450; width += 4) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(width) + " pixels");
      LayoutOptions options;
      options.wrapWidth = width;
      // Maps any requested face to one font, so the result does not hang on how Arial is
      // substituted.
      options.face = [](const std::string&, uint8_t) { return FaceInfo{"Liberation Sans", false}; };
      layout.SetOptions(options);
      const int height = layout.Height();
      // The 40 extra columns on the right catch ink that runs past the wrap width; on a surface of
      // just that width it would be clipped unseen.
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width + 40, height);
      cairo_t* cr = cairo_create(surface);
      // A new surface starts out black, which InkColumnsFrom would count as ink throughout.
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      layout.Paint(cr, 0, 0, 0, height, PaintStyle{});
      EXPECT_EQ(0, InkColumnsFrom(surface, width));
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
    }
  }
}

// The layout of a story with pango: one cached layout per paragraph (runs,
// tabs, indents, alignment, numbering, wrapping at the given width), table
// rows laid out cell by cell, and an index over the paragraphs' heights so
// that a point or a band of the document finds its paragraphs in O(log n).
// Coordinates are device pixels of the document (0, 0 at its top left).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RichText.h"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;

namespace richtext {

struct FaceInfo {
  std::string family;  // the installed family to draw with
  bool symbol = false;
};

struct LayoutOptions {
  double pixelsPerTwip = 96.0 / 1440.0;  // zoom included
  int wrapWidth = 0;                      // pixels; 0: no wrapping
  std::function<FaceInfo(const std::string& face, uint8_t pitchFamily)> face;
  std::function<char32_t(char32_t code)> symbol;  // a symbol-font code's character, 0 for none
};

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

struct PaintStyle {
  int selStart = 0, selEnd = 0;
  uint32_t highlight = 0x800000;       // 0x00BBGGRR
  uint32_t highlightText = 0xFFFFFF;
  uint32_t gridLines = 0xC0C0C0;
  bool showGrid = true;
};

class DocLayout {
 public:
  explicit DocLayout(const Story* story);
  ~DocLayout();
  DocLayout(const DocLayout&) = delete;
  DocLayout& operator=(const DocLayout&) = delete;

  void SetOptions(const LayoutOptions& options);  // lays out everything again
  const LayoutOptions& Options() const { return options_; }
  // The story's paragraphs [first, first + oldCount) were replaced by
  // newCount paragraphs; only those are laid out again (and a table row they
  // belong to).
  void Replaced(int first, int oldCount, int newCount);
  void InvalidateAll();

  int Height();
  int Width();
  int PositionAt(int x, int y);
  Box CaretBox(int pos);
  // Paints the paragraphs that meet the band [top, bottom) of the document,
  // shifted by (dx, dy).
  void Paint(cairo_t* cr, int dx, int dy, int top, int bottom, const PaintStyle& style);
  // How many paragraph layouts were made since the start (for tests and
  // benchmarks: an edit lays out only what it touched).
  long LayoutsMade() const { return made_; }

 private:
  struct Entry;
  void EnsureLaidOut();
  void LayOutParagraph(int i, int x, int width);
  void LayOutRow(int first, int rowMark);
  int FirstAt(int y);
  int ParaTop(int i);
  int RowFirst(int i) const;
  void PaintParagraph(cairo_t* cr, int i, int dx, int dy, const PaintStyle& style);
  void RebuildIndex();
  void UpdateAdvance(int i, int advance);

  const Story* story_;
  LayoutOptions options_;
  PangoContext* context_ = nullptr;
  std::vector<std::unique_ptr<Entry>> entries_;
  LengthIndex index_;  // over the paragraphs' advances
  bool anyDirty_ = true;
  long made_ = 0;
};

}  // namespace richtext

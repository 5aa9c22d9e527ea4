// The text object model of the rich-edit control as C++ interfaces: ranges
// of the text with their paragraph format and a forward search. Strings are
// UTF-8.
#pragma once

#include "objidl.h"

inline constexpr IID IID_ITextDocument = {0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};

#define tomFalse 0
#define tomTrue (-1)
#define tomCharacter 1
#define tomWord 2
#define tomParagraph 4
#define tomStory 6
#define tomForward 0x3FFFFFFF
#define tomBackward (-tomForward)
#define tomMatchWord 2
#define tomMatchCase 4
// Paragraph styles: tomStyleNormal, then heading 1 ... 9 as -2 ... -10.
#define tomStyleNormal (-1)

struct ITextPara : IUnknown {
  virtual HRESULT GetStyle(long* style) = 0;
  virtual HRESULT SetStyle(long style) = 0;

 protected:
  ~ITextPara() = default;
};

struct ITextRange : IUnknown {
  virtual HRESULT GetStart(long* start) = 0;
  virtual HRESULT GetEnd(long* end) = 0;
  virtual HRESULT SetRange(long active, long other) = 0;
  virtual HRESULT Select() = 0;
  // Moves the start (end) by `count` units (tomParagraph, tomCharacter);
  // *delta is the number of units moved.
  virtual HRESULT MoveStart(long unit, long count, long* delta) = 0;
  virtual HRESULT MoveEnd(long unit, long count, long* delta) = 0;
  // Searches forward from the range's start (one later when the range
  // already is a match); found: the range becomes the match, S_OK and
  // *length its length; else S_FALSE.
  virtual HRESULT FindText(const char* text, long count, long flags, long* length) = 0;
  // A copy of the paragraph format of the range's first paragraph; SetPara
  // gives its style to every paragraph the range touches.
  virtual HRESULT GetPara(ITextPara** para) = 0;
  virtual HRESULT SetPara(ITextPara* para) = 0;

 protected:
  ~ITextRange() = default;
};

struct ITextDocument : IUnknown {
  virtual HRESULT Range(long start, long end, ITextRange** range) = 0;

 protected:
  ~ITextDocument() = default;
};

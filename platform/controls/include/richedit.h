// The rich-edit control's interface: class names, messages, notifications and
// structures with the system's field names and bit values. Text is UTF-8
// (the face names too); structures are checked by their cbSize against our
// own sizeof. The control itself is the library "MSFTEDIT.DLL"
// (platform/msftedit), which registers the classes when it is loaded.
#pragma once

#include "wingdi.h"
#include "winuser.h"

// The unsuffixed RICHEDIT_CLASS resolves to "RichEdit20A", so a caller that wants the
// "RICHEDIT50W" class has to name MSFTEDIT_CLASS.
#define MSFTEDIT_CLASS "RICHEDIT50W"
#define RICHEDIT_CLASSA "RichEdit20A"
#define RICHEDIT_CLASS RICHEDIT_CLASSA

// ---------------------------------------------------------------------------
// Messages
#define EM_CANPASTE (WM_USER + 50)
// Numbers from WM_USER up are private to a window class, so send these only to a rich-edit window;
// CDM_GETSPEC of the file dialog, for one, lies in the same range.
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXLINEFROMCHAR (WM_USER + 54)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_GETOLEINTERFACE (WM_USER + 60)
#define EM_GETPARAFORMAT (WM_USER + 61)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_SELECTIONTYPE (WM_USER + 66)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_SETOLECALLBACK (WM_USER + 70)
#define EM_SETPARAFORMAT (WM_USER + 71)
#define EM_SETTARGETDEVICE (WM_USER + 72)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_SETUNDOLIMIT (WM_USER + 82)
#define EM_REDO (WM_USER + 84)
#define EM_CANREDO (WM_USER + 85)
#define EM_STOPGROUPTYPING (WM_USER + 88)
#define EM_GETTEXTLENGTHEX (WM_USER + 95)
#define EM_SETTEXTEX (WM_USER + 97)
#define EM_GETZOOM (WM_USER + 224)
#define EM_SETZOOM (WM_USER + 225)

// Notifications (WM_NOTIFY) and the event mask.
#define EN_MSGFILTER 0x0700
#define EN_SELCHANGE 0x0702
// ENM_ values are bits to be ORed into the event mask; EN_ values are notification codes and do
// not belong there.
#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SCROLL 0x00000004
#define ENM_KEYEVENTS 0x00010000
#define ENM_MOUSEEVENTS 0x00020000
#define ENM_REQUESTRESIZE 0x00040000
#define ENM_SELCHANGE 0x00080000

// Selection types of SELCHANGE.
#define SEL_EMPTY 0x0000
// These are bits that combine: a selection of several characters is SEL_TEXT | SEL_MULTICHAR, 5.
// SEL_EMPTY is zero, so test it by equality, not with &.
#define SEL_TEXT 0x0001
#define SEL_OBJECT 0x0002
#define SEL_MULTICHAR 0x0004
#define SEL_MULTIOBJECT 0x0008

// Stream formats.
#define SF_TEXT 0x0001
#define SF_RTF 0x0002
// The value equals SF_TEXT | SF_RTF, so a bare test for the SF_TEXT bit also matches this format;
// compare the low two bits as a whole.
#define SF_RTFNOOBJS 0x0003
#define SF_UNICODE 0x0010
#define SF_USECODEPAGE 0x0020
#define SFF_PLAINRTF 0x4000
#define SFF_SELECTION 0x8000

// EM_SETCHARFORMAT targets.
#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004

// EM_SETTEXTEX flags.
#define ST_DEFAULT 0
#define ST_KEEPUNDO 1
#define ST_SELECTION 2

// Code pages of EM_SETTEXTEX: 0 is UTF-8 here, 1200 the wide text.
#define CP_UNICODE 1200

// ---------------------------------------------------------------------------
// Character formats
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_LINK 0x00000020
#define CFM_SMALLCAPS 0x00000040
#define CFM_ALLCAPS 0x00000080
#define CFM_HIDDEN 0x00000100
// One mask covers both effect bits, 0x00010000 and 0x00020000, because they exclude each other:
// setting superscript under it also clears subscript.
#define CFM_SUBSCRIPT 0x00030000
#define CFM_SUPERSCRIPT CFM_SUBSCRIPT
#define CFM_UNDERLINETYPE 0x00800000
#define CFM_WEIGHT 0x00400000
#define CFM_BACKCOLOR 0x04000000
#define CFM_CHARSET 0x08000000
#define CFM_OFFSET 0x10000000
#define CFM_FACE 0x20000000
#define CFM_COLOR 0x40000000
#define CFM_SIZE 0x80000000
// CFE_PROTECTED has the same value as CFM_PROTECTED, so the mask comes to 0x4000003F.
#define CFM_EFFECTS (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFE_PROTECTED | CFM_LINK)
// Comes to 0xF800003F. Weight, back colour, underline type and sub/superscript are not in it and
// have to be ORed in separately.
#define CFM_ALL (CFM_EFFECTS | CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET)

// An effect bit counts only when its mask bit is set too. To turn bold off, set CFM_BOLD in dwMask
// and leave CFE_BOLD out of dwEffects.
#define CFE_BOLD 0x00000001
#define CFE_ITALIC 0x00000002
#define CFE_UNDERLINE 0x00000004
#define CFE_STRIKEOUT 0x00000008
#define CFE_PROTECTED 0x00000010
#define CFE_LINK 0x00000020
#define CFE_SMALLCAPS CFM_SMALLCAPS
#define CFE_ALLCAPS CFM_ALLCAPS
#define CFE_HIDDEN CFM_HIDDEN
#define CFE_SUBSCRIPT 0x00010000
#define CFE_SUPERSCRIPT 0x00020000
#define CFE_AUTOBACKCOLOR CFM_BACKCOLOR
// Same bit as CFM_COLOR, with another meaning: in dwMask it makes the colour count, in dwEffects
// it picks the automatic colour instead of crTextColor.
#define CFE_AUTOCOLOR 0x40000000

// Plain numbers for bUnderlineType, not bits: 3 is a double underline, not 1 and 2 together.
#define CFU_UNDERLINENONE 0
#define CFU_UNDERLINE 1
#define CFU_UNDERLINEWORD 2
#define CFU_UNDERLINEDOUBLE 3
#define CFU_UNDERLINEDOTTED 4
#define CFU_UNDERLINEWAVE 8

struct CHARFORMATA {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  // A twip is a twentieth of a point, so 12 points are 240.
  LONG yHeight;  // twips
  LONG yOffset;  // twips, positive up
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  // The limit is in bytes, terminator included, so a name with non-ASCII letters has room for
  // fewer characters.
  char szFaceName[LF_FACESIZE];  // UTF-8
};
typedef CHARFORMATA CHARFORMAT;

// Deriving keeps the shared fields in front, so a pointer to this also serves as a CHARFORMATA
// pointer. Set cbSize to the size of the structure really passed, since it tells the two apart.
struct CHARFORMAT2A : CHARFORMATA {
  WORD wWeight;
  SHORT sSpacing;
  COLORREF crBackColor;
  DWORD lcid;
  DWORD dwReserved;
  SHORT sStyle;
  WORD wKerning;
  BYTE bUnderlineType;
  BYTE bAnimation;
  BYTE bRevAuthor;
  BYTE bReserved1;
};
typedef CHARFORMAT2A CHARFORMAT2;

// ---------------------------------------------------------------------------
// Paragraph formats
#define MAX_TAB_STOPS 32

#define PFM_STARTINDENT 0x00000001
#define PFM_RIGHTINDENT 0x00000002
#define PFM_OFFSET 0x00000004
#define PFM_ALIGNMENT 0x00000008
#define PFM_TABSTOPS 0x00000010
#define PFM_NUMBERING 0x00000020
#define PFM_OFFSETINDENT 0x80000000
#define PFM_SPACEBEFORE 0x00000040
#define PFM_SPACEAFTER 0x00000080
#define PFM_LINESPACING 0x00000100
#define PFM_STYLE 0x00000400
#define PFM_NUMBERINGSTYLE 0x00002000
#define PFM_NUMBERINGTAB 0x00004000
#define PFM_NUMBERINGSTART 0x00008000
#define PFM_TABLE 0x40000000

// Shifted down to 0x4000 so that it fits the 16-bit wEffects.
#define PFE_TABLE (PFM_TABLE >> 16)

#define PFA_LEFT 1
#define PFA_RIGHT 2
#define PFA_CENTER 3
#define PFA_JUSTIFY 4

#define PFN_BULLET 1
#define PFN_ARABIC 2
#define PFN_LCLETTER 3
#define PFN_UCLETTER 4
#define PFN_LCROMAN 5
#define PFN_UCROMAN 6

// Goes into wNumberingStyle. Zero is a style of its own, the closing parenthesis, so a cleared
// field does not mean plain numbers.
#define PFNS_PAREN 0x000
#define PFNS_PARENS 0x100
#define PFNS_PERIOD 0x200
#define PFNS_PLAIN 0x300

struct PARAFORMAT {
  UINT cbSize;
  DWORD dwMask;
  WORD wNumbering;
  WORD wEffects;
  LONG dxStartIndent;
  LONG dxRightIndent;
  LONG dxOffset;
  WORD wAlignment;
  // How many entries of rgxTabs are in use; must not exceed MAX_TAB_STOPS.
  SHORT cTabCount;
  LONG rgxTabs[MAX_TAB_STOPS];
};

struct PARAFORMAT2 : PARAFORMAT {
  LONG dySpaceBefore;
  LONG dySpaceAfter;
  // Its unit depends on bLineSpacingRule, so set the two together.
  LONG dyLineSpacing;
  SHORT sStyle;
  BYTE bLineSpacingRule;
  BYTE bOutlineLevel;
  WORD wShadingWeight;
  WORD wShadingStyle;
  WORD wNumberingStart;
  WORD wNumberingStyle;
  WORD wNumberingTab;
  WORD wBorderSpace;
  WORD wBorderWidth;
  WORD wBorders;
};

// ---------------------------------------------------------------------------
// Other structures
struct CHARRANGE {
  // The range runs up to but not including cpMax: 2 to 5 is three characters, and equal ends are a
  // bare caret.
  LONG cpMin;
  LONG cpMax;
};

struct TEXTRANGEA {
  CHARRANGE chrg;
  // The caller's buffer. No size travels with it, so it must already hold the whole range plus a
  // terminator.
  LPSTR lpstrText;
};

// The stream callback: hands out (stream-in) or takes (stream-out) up to `cb`
// bytes and reports how many in *pcb; a non-zero result stops the transfer
// and lands in dwError.
typedef DWORD (*EDITSTREAMCALLBACK)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);
struct EDITSTREAM {
  // Handed to the callback as it is; wide enough to carry a pointer to the caller's own state.
  DWORD_PTR dwCookie;
  DWORD dwError;
  EDITSTREAMCALLBACK pfnCallback;
};

struct SETTEXTEX {
  DWORD flags;
  UINT codepage;
};

#define GTL_DEFAULT 0
#define GTL_USECRLF 1
#define GTL_PRECISE 2
#define GTL_CLOSE 4
#define GTL_NUMCHARS 8
#define GTL_NUMBYTES 16
struct GETTEXTLENGTHEX {
  DWORD flags;
  UINT codepage;
};

struct SELCHANGE {
  // Stays the first member, so that the NMHDR pointer of WM_NOTIFY can be cast to this structure
  // once the code is known to be EN_SELCHANGE.
  NMHDR nmhdr;
  CHARRANGE chrg;
  WORD seltyp;
};

struct MSGFILTER {
  NMHDR nmhdr;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// The clipboard format of RTF.
#define CF_RTF "Rich Text Format"

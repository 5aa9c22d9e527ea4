// The rich-edit control: window classes "RICHEDIT50W" and RICHEDIT_CLASS on
// the rich-text model of platform/richtext. Messages, typing and the mouse
// change the story through one primitive that records the paragraphs it
// replaces, so that undo and redo restore them and the layout redoes only
// those paragraphs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Layout.h"
#include "RichText.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "kesugdi.h"
#include "richedit.h"
#include "richole.h"
#include "tom.h"
#include "winclip.h"
#include "winhost.h"
#include "winuser.h"

using namespace richtext;

namespace {

// Implements a rich-edit window: RichEditProc ties one RichEdit object to each window and passes
// its messages to Handle. Handle reads or edits the story, whose positions count characters and
// whose last character is a paragraph mark that stays. Most edits run through Change, which
// records an undo step and tells the layout, and then FinishChange, which sets the selection and
// notifies the parent. Loading a whole new text bypasses this and calls NewStory, which drops the
// history. TextRange and TextPara offer the same story to callers of the text object model.
constexpr int kUndoLimit = 100;
// The most bytes handed to or asked from a stream callback in one call, in both directions.
constexpr size_t kChunk = 4096;
constexpr UINT_PTR kScrollTimer = 1;

// Both the control's object and the text object model's document.
class RichEdit;

// The reference counting of the object model's small objects, which answer
// no other interface.
template <class Interface, class Self>
class Counted : public Interface {
 public:
  // The out pointer is cleared before the refusal, so a caller that ignores the result finds null.
  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    // Deleting through Self destroys the complete object, whatever destructor the interface
    // declares.
    if (!left) delete static_cast<Self*>(this);
    return left;
  }

 private:
  // A new object already counts its creator, who gives up that reference with Release and needs no
  // AddRef first.
  ULONG refs_ = 1;
};

// A detached copy of a paragraph's style number. SetStyle changes only this copy; the text follows
// when the object is handed to TextRange::SetPara.
class TextPara final : public Counted<ITextPara, TextPara> {
 public:
  explicit TextPara(long style) : style_(style) {}
  HRESULT GetStyle(long* style) override {
    if (!style) return E_INVALIDARG;
    *style = style_;
    return S_OK;
  }
  HRESULT SetStyle(long style) override {
    style_ = style;
    return S_OK;
  }

 private:
  long style_;
};

class TextRange;

// Holds the text, selection, view and history of one window. Length() counts the final paragraph
// mark, so a selection may reach Last(), while the caret for typing and all deletions stop at
// Last() - 1.
class RichEdit final : public IRichEditOle, public ITextDocument {
 public:
  // The layout is given the address of story, so story must stay declared before layout. The
  // options set here are provisional; WM_CREATE lays out again.
  explicit RichEdit(HWND h) : hwnd(h), layout(&story) {
    LayoutOptions o = Options();
    layout.SetOptions(o);
  }
  ~RichEdit() {
    if (callback) callback->Release();
  }

  // --- the object interfaces (the object lives with its window)
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Both bases carry their own IUnknown. It is answered through IRichEditOle each time, so that
    // callers comparing IUnknown pointers see one identity.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRichEditOle))
      *object = static_cast<IRichEditOle*>(this);
    else if (IsEqualIID(riid, IID_ITextDocument))
      *object = static_cast<ITextDocument*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  // The count never falls below 1 and nothing is deleted here: the window owns the object and
  // RichEditProc deletes it at WM_NCDESTROY.
  ULONG Release() override { return refs > 1 ? --refs : 1; }
  LONG GetObjectCount() override { return objects; }
  // Objects in the paragraphs [first, first + count).
  LONG ObjectsIn(int first, int count) const {
    LONG n = 0;
    for (int i = first; i < first + count && i < story.ParagraphCount(); ++i)
      for (const Run& r : story.Para(i).runs) n += r.picture ? 1 : 0;
    return n;
  }
  static LONG ObjectsIn(const std::vector<Paragraph>& paras) {
    LONG n = 0;
    for (const Paragraph& p : paras)
      for (const Run& r : p.runs) n += r.picture ? 1 : 0;
    return n;
  }
  // After the whole story was replaced.
  void NewStory() {
    // Everything derived from the old text is reset: the objects are counted afresh, the layout is
    // discarded, and the undo steps go because their paragraph numbers mean nothing in the new
    // story.
    objects = ObjectsIn(0, story.ParagraphCount());
    storagesAsked = 0;
    layout.InvalidateAll();
    undo.clear();
    redo.clear();
  }
  HRESULT Range(long start, long end, ITextRange** range) override;

  // --- state
  HWND hwnd;
  Story story;
  DocLayout layout;
  // The end of the selection that stays put while the caret end moves. It may lie after the caret,
  // so use SelStart and SelEnd where order matters.
  int anchor = 0;
  int caret = 0;
  int typingFormat = -1;  // the format typed text takes at the caret, when set there
  CharFormat defaultFormat;
  DWORD eventMask = 0;
  bool readOnly = false;
  // The most characters the text may hold, without the final paragraph mark; LimitAllows compares
  // against it.
  long limit = 32767;
  // Zoom as a fraction with zoomDen; 0/0 means 100 %.
  int zoomNum = 0;
  int zoomDen = 0;
  RECT formatRect{};
  bool formatRectSet = false;
  long targetWidth = 0;  // twips; 0: the window's width
  // While true, the system's window colour is painted and `back` is ignored.
  bool systemBack = true;
  COLORREF back = RGB(255, 255, 255);
  IRichEditOleCallback* callback = nullptr;
  ULONG refs = 1;
  // Pixels of the layout that lie above the top of the text rectangle; added when going from
  // window to layout coordinates, subtracted on the way back.
  int scrollY = 0;
  // True while a mouse drag selects text. Mouse moves and the scroll timer act only while it is
  // set.
  bool tracking = false;
  POINT lastMouse{};
  // The bytes so far of a UTF-8 character that WM_CHAR delivers one byte at a time; see Char.
  std::string pendingUtf8;
  bool focused = false;
  // How many of the `objects` the container has already been asked a storage for.
  LONG storagesAsked = 0;
  // A running count of the pictures in the story. Change and Restore adjust it by the difference,
  // NewStory counts afresh.
  LONG objects = 0;

  // One reversible change in whole paragraphs: putting `old` in place of the newCount paragraphs
  // from `first` undoes it. The paragraph numbers hold only while steps are taken back strictly in
  // reverse order.
  struct Step {
    int first = 0;
    std::vector<Paragraph> old;
    int newCount = 0;
    int anchorBefore = 0, caretBefore = 0, anchorAfter = 0, caretAfter = 0;
    bool typing = false;
  };
  std::vector<Step> undo;
  std::vector<Step> redo;

  // --- geometry
  double Zoom() const { return zoomNum > 0 && zoomDen > 0 ? static_cast<double>(zoomNum) / zoomDen : 1.0; }
  RECT TextRect() const {
    if (formatRectSet) return formatRect;
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
  }
  LayoutOptions Options() const {
    LayoutOptions o;
    // At 96 pixels and 1440 twips to the inch, one twip is 1/15 pixel at 100 % and 2/15 at 200 %.
    o.pixelsPerTwip = 96.0 / 1440.0 * Zoom();
    const RECT r = TextRect();
    // A target width of 9000 twips wraps at 600 pixels at 100 %. Without one the text rectangle
    // decides, with at least 1 pixel so that a window of no width still has a valid wrap width.
    if (targetWidth > 0)
      o.wrapWidth = static_cast<int>(std::lround(targetWidth * o.pixelsPerTwip));
    else
      o.wrapWidth = std::max<int>(1, r.right - r.left);
    o.face = [](const std::string& face, uint8_t pitchFamily) {
      BOOL symbol = FALSE;
      FaceInfo info;
      info.family = KesuMapFaceName(face.c_str(), pitchFamily, &symbol);
      info.symbol = symbol != FALSE;
      return info;
    };
    o.symbol = [](char32_t c) { return static_cast<char32_t>(KesuSymbolToUnicode(c)); };
    return o;
  }
  void Relayout() {
    // The options are computed anew from zoom, target width and rectangle, so call this after
    // changing any of them.
    layout.SetOptions(Options());
    Invalidate();
  }
  void Invalidate() { InvalidateRect(hwnd, nullptr, TRUE); }

  // --- notifications
  void SelectionChanged() {
    // The parent hears of selection changes only after asking for them with EM_SETEVENTMASK.
    if (!(eventMask & ENM_SELCHANGE)) return;
    SELCHANGE sc{};
    sc.nmhdr.hwndFrom = hwnd;
    sc.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    sc.nmhdr.code = EN_SELCHANGE;
    sc.chrg.cpMin = std::min(anchor, caret);
    sc.chrg.cpMax = std::max(anchor, caret);
    // One selected character is reported as SEL_TEXT alone; two or more add SEL_MULTICHAR.
    sc.seltyp = anchor == caret ? SEL_EMPTY : (std::abs(anchor - caret) > 1 ? SEL_TEXT | SEL_MULTICHAR : SEL_TEXT);
    SendMessageA(GetParent(hwnd), WM_NOTIFY, static_cast<WPARAM>(sc.nmhdr.idFrom), reinterpret_cast<LPARAM>(&sc));
  }
  // Every embedded object gets a storage from the container, once.
  void AskStorages() {
    if (!callback) return;
    // Deleting objects lowers the mark too. With 3 asked for and 1 left it drops to 1, so the next
    // object inserted is asked for again.
    if (storagesAsked > objects) storagesAsked = objects;
    for (; storagesAsked < objects; ++storagesAsked) {
      IStorage* st = nullptr;
      if (SUCCEEDED(callback->GetNewStorage(&st)) && st) st->Release();
    }
  }
  void Changed() {
    // EN_CHANGE goes out last, because the parent may query the control while handling it and must
    // find the storages requested and the change complete.
    AskStorages();
    Invalidate();
    if (eventMask & ENM_CHANGE)
      SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), EN_CHANGE), reinterpret_cast<LPARAM>(hwnd));
  }
  // True when the parent filters the message away.
  bool Filtered(UINT m, WPARAM w, LPARAM l) {
    const bool key = m >= WM_KEYFIRST && m <= WM_KEYLAST;
    const bool mouse = m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
    // Events of a kind the parent did not subscribe to are never offered to it, and go on to the
    // control's own handling.
    if (!((key && (eventMask & ENM_KEYEVENTS)) || (mouse && (eventMask & ENM_MOUSEEVENTS)))) return false;
    MSGFILTER f{};
    f.nmhdr.hwndFrom = hwnd;
    f.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    f.nmhdr.code = EN_MSGFILTER;
    f.msg = m;
    f.wParam = w;
    f.lParam = l;
    // A nonzero answer from the parent swallows the event: the callers in Handle then return
    // without acting on it.
    return SendMessageA(GetParent(hwnd), WM_NOTIFY, static_cast<WPARAM>(f.nmhdr.idFrom), reinterpret_cast<LPARAM>(&f)) != 0;
  }

  // --- selection
  int Last() const { return story.Length(); }  // select-all end (the final mark included)
  int SelStart() const { return std::min(anchor, caret); }
  int SelEnd() const { return std::max(anchor, caret); }
  void SetSel(int a, int c, bool notify = true) {
    // Positions beyond the text are pulled in, so callers may pass anything. Last() is allowed and
    // includes the final mark.
    a = std::clamp(a, 0, Last());
    c = std::clamp(c, 0, Last());
    const bool changed = a != anchor || c != caret;
    anchor = a;
    caret = c;
    // A format chosen for typing belongs to one caret position. Code that must keep it across an
    // edit saves it first, as ReplaceSelectionText does.
    if (changed) typingFormat = -1;
    ScrollToCaret();
    Invalidate();
    if (changed && notify) SelectionChanged();
  }
  void ScrollToCaret() {
    // A caret at Last() stands behind the final mark, where there is no line, so the mark's own
    // box is used. In a view 100 pixels high at scroll 0, a caret box at 110 that is 16 high
    // scrolls to 26.
    const Box b = layout.CaretBox(std::min(caret, Last() - 1));
    const RECT r = TextRect();
    const int height = r.bottom - r.top;
    if (b.y < scrollY) scrollY = b.y;
    if (b.y + b.height > scrollY + height) scrollY = b.y + b.height - height;
    scrollY = std::max(0, scrollY);
  }

  // --- the one change primitive
  // Runs `edit` on the story; the paragraphs [firstPos's, lastPos's] are the
  // ones it may replace.
  void Change(int firstPos, int lastPos, const std::function<void()>& edit, bool typing = false) {
    int offset = 0;
    // The positions may come in either order; negative ones count as 0.
    const int pa = story.Locate(std::max(0, std::min(firstPos, lastPos)), &offset);
    const int pb = story.Locate(std::max(firstPos, lastPos), &offset);
    // A touched table row is recorded whole.
    int first = pa;
    while (first > 0 && story.Para(first - 1).para.inTable && story.Para(first - 1).mark != MarkKind::Row) --first;
    int last = pb;
    // A table row ends at the paragraph with the Row mark. The range grows to that mark, as it
    // grew backwards to the row's first paragraph, so undo never restores half a row.
    while (story.Para(last).para.inTable && last + 1 < story.ParagraphCount() &&
           story.Para(last).mark != MarkKind::Row)
      ++last;
    const int before = story.ParagraphCount();
    Step step;
    step.first = first;
    // The copy must be taken before edit() runs, as it is the only record of the old paragraphs.
    step.old = story.CopyParagraphs(first, last - first + 1);
    step.anchorBefore = anchor;
    step.caretBefore = caret;
    edit();
    // The paragraphs now standing in place of the old range. If an edit joins three paragraphs
    // into one, the story shrinks by 2 and the result is 3 - 2 = 1. This holds only if `edit`
    // stays inside the announced range.
    step.newCount = last - first + 1 + story.ParagraphCount() - before;
    // Counted over the changed paragraphs alone, so a keystroke does not walk the whole text.
    objects += ObjectsIn(first, step.newCount) - ObjectsIn(step.old);
    // The layout must learn of the replacement before anything asks it for a position, as SetSel
    // does through ScrollToCaret.
    layout.Replaced(first, last - first + 1, step.newCount);
    step.typing = typing;
    // A new edit makes the undone steps useless: they describe paragraphs of a text that no longer
    // follows.
    redo.clear();
    // Steps merge only for typing within one paragraph that goes on exactly where the last step
    // left the caret. Typing "abc" leaves one step holding the paragraph from before the "a";
    // moving the caret in between starts a new one.
    if (typing && !undo.empty() && undo.back().typing && undo.back().first == step.first &&
        undo.back().newCount == 1 && step.newCount == 1 && undo.back().old.size() == 1 &&
        undo.back().caretAfter == step.caretBefore) {
      // Typing goes on: one step for the whole word.
      step.old = std::move(undo.back().old);
      step.anchorBefore = undo.back().anchorBefore;
      step.caretBefore = undo.back().caretBefore;
      undo.pop_back();
    }
    // Provisional, as the caret has not moved yet: FinishChange, or the caller itself, stores the
    // final positions.
    step.anchorAfter = anchor;
    step.caretAfter = caret;
    undo.push_back(std::move(step));
    // Past 100 steps the oldest one is dropped.
    if (undo.size() > kUndoLimit) undo.erase(undo.begin());
  }
  void FinishChange(int a, int c) {
    // The history may be empty here, because callers that keep no undo clear it between Change and
    // this call.
    if (!undo.empty()) {
      undo.back().anchorAfter = a;
      undo.back().caretAfter = c;
    }
    // The selection moves before Changed runs, so the parent's EN_CHANGE handler already sees the
    // new caret.
    SetSel(a, c);
    Changed();
  }
  // Serves undo and redo alike: it takes the last step of `from`, applies it and files its mirror
  // image in `to`. The mirror is not marked as typing, so later keystrokes never merge into a step
  // that came back this way.
  bool Restore(std::vector<Step>& from, std::vector<Step>& to) {
    if (from.empty()) return false;
    Step s = std::move(from.back());
    from.pop_back();
    Step back;
    back.first = s.first;
    // The present paragraphs are saved before they are replaced; they become the `old` of the
    // opposite step.
    back.old = story.CopyParagraphs(s.first, s.newCount);
    back.newCount = static_cast<int>(s.old.size());
    back.anchorBefore = s.anchorAfter;
    back.caretBefore = s.caretAfter;
    back.anchorAfter = s.anchorBefore;
    back.caretAfter = s.caretBefore;
    // Taken now, because s.old is moved away two lines below and would then report no size.
    const int count = static_cast<int>(s.old.size());
    objects += ObjectsIn(s.old) - ObjectsIn(back.old);
    story.ReplaceParagraphs(s.first, s.newCount, std::move(s.old));
    layout.Replaced(s.first, back.old.size() > 0 ? static_cast<int>(back.old.size()) : 0, count);
    to.push_back(std::move(back));
    SetSel(to.back().anchorAfter, to.back().caretAfter);
    Changed();
    return true;
  }

  // Replaces the selection with a story (typed text, pasted or streamed RTF).
  void ReplaceSelection(const Story& text, bool keepUndo, bool typing = false) {
    const int s = SelStart();
    // The final paragraph mark is never deleted, even with everything selected.
    const int e = std::min(SelEnd(), Last() - 1);
    int after = s;
    Change(s, e, [&] {
      story.Delete(s, e);
      after = story.InsertStory(s, text);
    }, typing);
    // The history is dropped only after the change, since Change has just added a step of its own.
    if (!keepUndo) {
      undo.clear();
      redo.clear();
    }
    FinishChange(after, after);
  }
  void ReplaceSelectionText(const std::u32string& text, bool keepUndo, bool typing = false) {
    const int s = SelStart();
    const int e = std::min(SelEnd(), Last() - 1);
    // A format set at the caret wins over the one taken from the neighbouring text.
    int format = typingFormat >= 0 ? typingFormat : InsertionFormat();
    // A selection in the Symbol font is replaced in that font: symbol codes
    // put in there stay symbols.
    if (typingFormat < 0 && e > s && story.Format(story.FormatAt(s)).IsSymbol()) format = story.FormatAt(s);
    // Only the net growth counts: 10 characters over a selection of 4 need room for 6. On refusal
    // nothing has been touched yet, so the selection stays as it was.
    if (!LimitAllows(static_cast<long>(text.size()) - (e - s))) {
      MessageBeep(0);
      return;
    }
    int after = s;
    // FinishChange moves the caret, which clears typingFormat. Putting it back lets a format
    // chosen at the caret hold for the following characters too.
    const int keep = typingFormat;
    Change(s, e, [&] {
      story.Delete(s, e);
      after = story.InsertText(s, text, format);
    }, typing);
    if (!keepUndo) {
      undo.clear();
      redo.clear();
    }
    FinishChange(after, after);
    typingFormat = keep;
  }
  // Length() - 1 leaves out the final mark. Replacements that do not lengthen the text pass even
  // when it is already over the limit.
  bool LimitAllows(long growth) const { return growth <= 0 || story.Length() - 1 + growth <= limit; }
  // The format text typed at the selection takes: that of the character
  // before it, else of the character at it.
  int InsertionFormat() const {
    const int s = SelStart();
    int offset = 0;
    const int p = story.Locate(s, &offset);
    // Looks back only within the paragraph. At its start the first run decides, and in an empty
    // paragraph the format of its mark.
    if (offset > 0) return story.FormatAt(s - 1);
    if (!story.Para(p).runs.empty()) return story.Para(p).runs.front().format;
    return story.Para(p).markFormat;
  }

  // --- streams
  bool ReadText(const std::string& bytes, UINT codepage, Story* out, bool full) {
    // RTF is recognised by its content, whatever the caller called it. Anything else is read as
    // UTF-8 in the default format.
    if (LooksLikeRtf(bytes)) return ReadRtf(bytes, out, full);
    (void)codepage;
    Story s(Base());
    const int f = s.Intern(Base());
    s.InsertText(0, FromUtf8(bytes), f);
    // The final mark takes the format too, so typing into an empty result starts in it.
    s.Last().markFormat = f;
    *out = std::move(s);
    return true;
  }
  CharFormat Base() const { return defaultFormat; }

  LRESULT StreamIn(WPARAM format, EDITSTREAM* es) {
    if (!es || !es->pfnCallback) return 0;
    std::string bytes;
    es->dwError = 0;
    // The whole stream is gathered before the story is touched, so an error from the callback
    // leaves the text as it was.
    for (;;) {
      char buffer[kChunk];
      LONG got = 0;
      const DWORD error = es->pfnCallback(es->dwCookie, reinterpret_cast<LPBYTE>(buffer), static_cast<LONG>(kChunk), &got);
      if (error) {
        es->dwError = error;
        break;
      }
      // A callback that succeeds but delivers nothing marks the end of the stream.
      if (got <= 0) break;
      // A callback claiming more than it was offered is held to the buffer's size.
      bytes.append(buffer, static_cast<size_t>(std::min<LONG>(got, static_cast<LONG>(kChunk))));
    }
    if (es->dwError) return 0;
    const bool selection = (format & SFF_SELECTION) != 0;
    Story in;
    if ((format & 0xFF) == SF_TEXT) {
      // Text ends at the first NUL, even if the stream goes on behind it.
      ReadText(bytes.substr(0, bytes.find('\0')), 0, &in, !selection);
      // ReadText would have parsed such bytes as RTF, so the result is replaced by the source text
      // itself, control words included.
      if (LooksLikeRtf(bytes)) {  // text streams are taken as they are
        Story plain(Base());
        plain.InsertText(0, FromUtf8(bytes.substr(0, bytes.find('\0'))), plain.Intern(Base()));
        in = std::move(plain);
      }
    } else {
      std::string error;
      // A selection that holds the final mark takes the stream's last
      // paragraph mark as that mark, as a whole stream does.
      if (!ReadRtf(bytes, &in, !selection || SelEnd() >= Last(), &error)) {
        es->dwError = static_cast<DWORD>(-1);
        return 0;
      }
    }
    // Counts the characters read without the final mark, and is taken before `in` is moved away.
    const LRESULT count = in.Length() - 1;
    if (selection) {
      // The rows a selection streams out whole are replaced whole.
      int first = 0;
      int last = 0;
      story.WholeRows(SelStart(), SelEnd(), &first, &last);
      // The selection grows to full rows first, so incoming rows replace the old ones instead of
      // landing inside a cell.
      if (first != SelStart() || last != SelEnd()) SetSel(first, std::min(last, Last()));
      ReplaceSelection(in, true);
    } else {
      story = std::move(in);
      NewStory();
      // -1 differs from every valid position, so SetSel sees a change even if the caret already
      // stood at 0. It then drops the typing format, which indexes the old story, and notifies the
      // parent.
      anchor = caret = -1;
      scrollY = 0;
      SetSel(0, 0);
      Changed();
    }
    return count;
  }

  LRESULT StreamOut(WPARAM format, EDITSTREAM* es) {
    if (!es || !es->pfnCallback) return 0;
    const bool selection = (format & SFF_SELECTION) != 0;
    std::string out;
    if ((format & 0xFF) == SF_TEXT) {
      const Story part = selection ? story.Extract(SelStart(), SelEnd()) : story;
      out = part.PlainText();
    } else {
      if (selection) {
        // Tells the writer whether the selection includes the final paragraph mark, the
        // counterpart of the test in StreamIn.
        const bool toEnd = SelEnd() >= Last();
        out = WriteRtf(story.Extract(SelStart(), SelEnd()), toEnd);
      } else {
        out = WriteRtf(story);
      }
      out += '\0';  // control streams end with one NUL
    }
    es->dwError = 0;
    // Advances by what the callback says it took, so a part it left is offered again. 10000 bytes
    // go out as 4096, 4096 and 1808. An error or a call that takes nothing stops the loop, and the
    // result is the number of bytes delivered.
    size_t at = 0;
    while (at < out.size()) {
      const LONG n = static_cast<LONG>(std::min(kChunk, out.size() - at));
      LONG done = 0;
      std::string chunk = out.substr(at, static_cast<size_t>(n));
      const DWORD error = es->pfnCallback(es->dwCookie, reinterpret_cast<LPBYTE>(chunk.data()), n, &done);
      if (error) {
        es->dwError = error;
        break;
      }
      if (done <= 0) break;
      at += static_cast<size_t>(done);
    }
    return static_cast<LRESULT>(at);
  }

  LRESULT SetTextEx(const SETTEXTEX* st, LPARAM text) {
    // A null structure means default flags: replace the whole text and keep no undo.
    const DWORD flags = st ? st->flags : ST_DEFAULT;
    const UINT cp = st ? st->codepage : 0;
    std::string bytes;
    if (text) {
      if (cp == CP_UNICODE) {
        const auto* w = reinterpret_cast<const WCHAR*>(text);
        std::u16string units;
        for (; *w; ++w) units += static_cast<char16_t>(*w);
        // RTF handed over as Unicode needs no code page: a character beyond
        // ASCII is that character, so it reaches the reader as "\uN?".
        if (units.compare(0, 5, u"{\\rtf") == 0) {
          for (char16_t c : units) {
            if (c < 0x80) {
              bytes += static_cast<char>(c);
            } else {
              // RTF writes the number as a signed 16-bit value, so U+F0B7 becomes -3913. The
              // halves of a surrogate pair go out as two such numbers, and "?" is the fallback for
              // readers without Unicode.
              bytes += "\\u" + std::to_string(static_cast<int>(static_cast<int16_t>(c))) + "?";
            }
          }
        } else {
          std::u32string u;
          for (size_t i = 0; i < units.size(); ++i) {
            char32_t c = units[i];
            // Joins a surrogate pair into one character: D83D DE00 gives 10000 + F400 + 200 =
            // 1F600 in hex. A half without its partner is passed on unchanged.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
              c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
            }
            u += c;
          }
          bytes = ToUtf8(u);
        }
      } else {
        bytes = reinterpret_cast<const char*>(text);
      }
    }
    const bool selection = (flags & ST_SELECTION) != 0;
    const bool keepUndo = (flags & ST_KEEPUNDO) != 0;
    if (LooksLikeRtf(bytes)) {
      Story in;
      // Parsing goes into a separate story, so unreadable RTF returns 0 with the old text intact.
      if (!ReadRtf(bytes, &in, !selection)) return 0;
      if (!selection) {
        story = std::move(in);
        NewStory();
        SetSel(0, 0);
        Changed();
        return 1;
      }
      ReplaceSelection(in, keepUndo);
      return 1;
    }
    if (!selection) {
      // A new text in the default format.
      Story fresh(defaultFormat);
      fresh.InsertText(0, FromUtf8(bytes), 0);
      story = std::move(fresh);
      NewStory();
      anchor = caret = -1;
      SetSel(0, 0);
      Changed();
      return 1;
    }
    ReplaceSelectionText(FromUtf8(bytes), true);
    return 1;
  }

  // --- character formats
  static CharFormat FromStruct(const CHARFORMATA* cf, DWORD* mask) {
    // The mask returned may differ from dwMask: bits are added for values derived below and
    // removed for fields the smaller structure lacks. Use the returned one with MergeCharFormat.
    CharFormat f;
    *mask = cf->dwMask;
    f.effects = cf->dwEffects;
    f.height = cf->yHeight;
    f.offset = cf->yOffset;
    f.color = cf->crTextColor;
    f.charset = cf->bCharSet;
    f.pitchFamily = cf->bPitchAndFamily;
    // The name may fill the array without a closing NUL, so its length is bounded.
    f.face.assign(cf->szFaceName, strnlen(cf->szFaceName, LF_FACESIZE));
    f.underline = (cf->dwEffects & CFE_UNDERLINE) ? kUnderlineSingle : kUnderlineNone;
    // The fields beyond CHARFORMATA exist only if cbSize says so; reading them without this test
    // would run past the caller's structure.
    if (cf->cbSize >= sizeof(CHARFORMAT2)) {
      const auto* cf2 = static_cast<const CHARFORMAT2*>(cf);
      f.backColor = cf2->crBackColor;
      if ((cf->dwMask & CFM_UNDERLINETYPE)) f.underline = cf2->bUnderlineType;
      if ((cf->dwMask & CFM_UNDERLINE) && !(cf->dwMask & CFM_UNDERLINETYPE) && (cf->dwEffects & CFE_UNDERLINE))
        f.underline = kUnderlineSingle;
      // A weight from 600 upwards counts as bold. A lower weight changes nothing by itself, as
      // only the bold bit is stored.
      if ((cf->dwMask & CFM_WEIGHT) && cf2->wWeight >= 600) {
        f.effects |= kBold;
        *mask |= CFM_BOLD;
      }
    } else {
      *mask &= ~(CFM_BACKCOLOR | CFM_UNDERLINETYPE);
    }
    // A face given without its family takes the family the face has.
    if ((*mask & CFM_FACE) && f.pitchFamily == 0) f.pitchFamily = FamilyOfFace(f.face);
    // The face's font family: a symbol face keeps its character set.
    if ((*mask & CFM_FACE) && !(*mask & CFM_CHARSET)) {
      f.charset = f.face == "Symbol" ? kSymbolCharset : 0;
      *mask |= CFM_CHARSET;
    }
    return f;
  }
  // Names must match exactly, case included. An unknown face gives 0, which leaves the family
  // unset.
  static uint8_t FamilyOfFace(const std::string& face) {
    static const std::pair<const char*, uint8_t> kFaces[] = {
        {"Arial", 0x20},       {"Helvetica", 0x20},  {"Tahoma", 0x20},        {"Verdana", 0x20},
        {"MS Sans Serif", 0x20}, {"Segoe UI", 0x20}, {"Times New Roman", 0x10}, {"Times", 0x10},
        {"Georgia", 0x10},     {"Courier New", 0x31}, {"Courier", 0x31},      {"Consolas", 0x31},
        {"Lucida Console", 0x31}};
    for (const auto& [name, family] : kFaces)
      if (face == name) return family;
    return 0;
  }
  static void ToStruct(const CharFormat& f, DWORD mask, CHARFORMATA* cf) {
    cf->dwMask = mask;
    // The underline bit is derived from the underline type, so the two can't contradict each other
    // in the reply.
    cf->dwEffects = (f.effects & ~kUnderline) | (f.underline != kUnderlineNone ? CFE_UNDERLINE : 0);
    cf->yHeight = f.height;
    cf->yOffset = f.offset;
    cf->crTextColor = f.color;
    cf->bCharSet = f.charset;
    cf->bPitchAndFamily = f.pitchFamily;
    // Clearing first and copying one byte less than the array guarantees the closing NUL, even for
    // a name cut short.
    std::memset(cf->szFaceName, 0, LF_FACESIZE);
    std::strncpy(cf->szFaceName, f.face.c_str(), LF_FACESIZE - 1);
    if (cf->cbSize >= sizeof(CHARFORMAT2)) {
      auto* cf2 = static_cast<CHARFORMAT2*>(cf);
      cf2->crBackColor = f.backColor;
      cf2->bUnderlineType = f.underline;
      // The weight is rebuilt from the bold bit: a weight of 600 set by a caller is read back as
      // 700.
      cf2->wWeight = (f.effects & kBold) ? 700 : 400;
    }
  }
  // FromStruct and ToStruct choose the structure by cbSize, so any other size must be turned away
  // before they run.
  static bool ValidSize(UINT size) { return size == sizeof(CHARFORMATA) || size == sizeof(CHARFORMAT2); }

  // The mask bits that hold over the whole range.
  static DWORD Uniform(const CharFormat& a, const CharFormat& b) {
    // Starts with all bits set and takes away those in which the formats differ. ANDing the
    // results over a range leaves what holds throughout.
    DWORD m = CFM_ALL | CFM_BACKCOLOR | CFM_HIDDEN | CFM_SUBSCRIPT | CFM_SMALLCAPS | CFM_ALLCAPS | CFM_UNDERLINETYPE;
    const uint32_t diff = a.effects ^ b.effects;
    for (uint32_t bit : {kBold, kItalic, kStrikeout, kProtected, kSmallCaps, kAllCaps, kHidden})
      if (diff & bit) m &= ~bit;
    // Subscript and superscript share one mask bit, so a difference in either clears it.
    if (diff & (kSubscript | kSuperscript)) m &= ~static_cast<DWORD>(CFM_SUBSCRIPT);
    if (a.underline != b.underline) m &= ~static_cast<DWORD>(CFM_UNDERLINE | CFM_UNDERLINETYPE);
    // Automatic colour is a flag beside the value: two formats with equal numbers still differ
    // when only one of them is automatic.
    if ((diff & kAutoColor) || a.color != b.color) m &= ~static_cast<DWORD>(CFM_COLOR);
    if ((diff & kAutoBackColor) || a.backColor != b.backColor) m &= ~static_cast<DWORD>(CFM_BACKCOLOR);
    if (a.height != b.height) m &= ~static_cast<DWORD>(CFM_SIZE);
    if (a.offset != b.offset) m &= ~static_cast<DWORD>(CFM_OFFSET);
    if (a.face != b.face || a.pitchFamily != b.pitchFamily) m &= ~static_cast<DWORD>(CFM_FACE);
    if (a.charset != b.charset) m &= ~static_cast<DWORD>(CFM_CHARSET);
    return m;
  }

  LRESULT GetCharFormat(WPARAM scope, CHARFORMATA* cf) {
    if (!cf || !ValidSize(cf->cbSize)) return 0;
    if (scope == SCF_DEFAULT) {
      ToStruct(defaultFormat, CFM_ALL | CFM_BACKCOLOR | CFM_HIDDEN | CFM_SUBSCRIPT | CFM_UNDERLINETYPE, cf);
      return static_cast<LRESULT>(cf->dwMask);
    }
    const int s = SelStart();
    const int e = SelEnd();
    // With nothing selected, the answer is the format the next typed character would take.
    if (s == e) {
      const CharFormat& f = story.Format(typingFormat >= 0 ? typingFormat : InsertionFormat());
      ToStruct(f, CFM_ALL | CFM_BACKCOLOR | CFM_HIDDEN | CFM_SUBSCRIPT | CFM_UNDERLINETYPE, cf);
      return static_cast<LRESULT>(cf->dwMask);
    }
    // A mixed selection reports its first run's effects and the bits that
    // hold throughout.
    const CharFormat first = story.Format(story.FormatAt(s));
    DWORD mask = ~0u;
    int pos = s;
    while (pos < e) {
      int offset = 0;
      const int pi = story.Locate(pos, &offset);
      const Paragraph& p = story.Para(pi);
      int at = 0;
      for (const Run& r : p.runs) {
        // Takes in only runs that overlap the selection. With runs at 0-5 and 5-8 and a selection
        // starting at 5, the first run ends where the selection begins and is left out.
        if (at + r.length > offset && story.ParaStart(pi) + at < e) mask &= Uniform(first, story.Format(r.format));
        at += r.length;
      }
      // A paragraph mark counts when it is selected, except the final one, so selecting everything
      // is not called mixed because of that mark.
      if (story.ParaStart(pi) + static_cast<int>(p.text.size()) < e && pi + 1 < story.ParagraphCount())
        mask &= Uniform(first, story.Format(p.markFormat));
      pos = story.ParaStart(pi) + p.Length();
    }
    ToStruct(first, mask & (CFM_ALL | CFM_BACKCOLOR | CFM_HIDDEN | CFM_SUBSCRIPT | CFM_UNDERLINETYPE | CFM_SMALLCAPS |
                            CFM_ALLCAPS),
             cf);
    return static_cast<LRESULT>(cf->dwMask);
  }

  LRESULT SetCharFormat(WPARAM scope, const CHARFORMATA* cf) {
    if (!cf || !ValidSize(cf->cbSize)) return 0;
    DWORD mask = 0;
    const CharFormat value = FromStruct(cf, &mask);
    if (scope == SCF_DEFAULT) {
      defaultFormat = MergeCharFormat(defaultFormat, mask, value);
      // An empty text takes the new default at once.
      if (story.Length() == 1) {
        const int f = story.Intern(defaultFormat);
        story.MutablePara(0).markFormat = f;
        layout.Replaced(0, 1, 1);
        Invalidate();
      }
      return 1;
    }
    if (scope & SCF_ALL) {
      ApplyFormat(0, Last(), mask, value);
      return 1;
    }
    int s = SelStart();
    int e = SelEnd();
    if (s == e && (scope & SCF_WORD)) {
      // Strictly inside a word: the word; else the insertion format.
      const std::u32string text = story.TextRange(std::max(0, s - 1), s + 1);
      auto isWord = [](char32_t c) { return c > 0x20 && c != 0xFFFC && !(c < 0x80 && std::ispunct(static_cast<int>(c))); };
      if (s > 0 && text.size() == 2 && isWord(text[0]) && isWord(text[1])) {
        int offset = 0;
        const int pi = story.Locate(s, &offset);
        const std::u32string& t = story.Para(pi).text;
        int a = offset;
        int b = offset;
        while (a > 0 && isWord(t[static_cast<size_t>(a) - 1])) --a;
        while (b < static_cast<int>(t.size()) && isWord(t[static_cast<size_t>(b)])) ++b;
        s = story.ParaStart(pi) + a;
        e = story.ParaStart(pi) + b;
      }
    }
    // Nothing in the text changes here and no undo step arises; the merged format waits for the
    // next typed text. Successive calls build on each other, so bold and then italic give both.
    if (s == e) {
      const int base = typingFormat >= 0 ? typingFormat : InsertionFormat();
      typingFormat = story.Intern(MergeCharFormat(story.Format(base), mask, value));
      return 1;
    }
    ApplyFormat(s, e, mask, value);
    return 1;
  }
  void ApplyFormat(int s, int e, DWORD mask, const CharFormat& value) {
    e = std::min(e, Last());
    // The format may cover the final mark, but Change is given a position inside the last
    // paragraph, which is enough to record that paragraph whole.
    Change(s, std::min(e, Last() - 1), [&] { story.ApplyCharFormat(s, e, mask, value); });
    const int a = anchor;
    const int c = caret;
    // Change has just pushed a step, so back() exists. SetSel is not called, as the selection
    // stays where it is.
    undo.back().anchorAfter = a;
    undo.back().caretAfter = c;
    Changed();
  }

  // --- paragraph formats
  LRESULT GetParaFormat(PARAFORMAT* pf) {
    if (!pf || (pf->cbSize != sizeof(PARAFORMAT) && pf->cbSize != sizeof(PARAFORMAT2))) return 0;
    int offset = 0;
    const int first = story.Locate(SelStart(), &offset);
    // A selection ending right behind a paragraph mark does not include the next paragraph. With
    // "Hello" and its mark at 0 to 5, selecting 0 to 6 looks up position 5.
    const int last = story.Locate(std::max(SelStart(), SelEnd() - 1), &offset);
    const ParaFormat& p = story.Para(first).para;
    DWORD mask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_NUMBERING |
                 PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_LINESPACING | PFM_STYLE | PFM_NUMBERINGSTYLE |
                 PFM_NUMBERINGTAB | PFM_NUMBERINGSTART | PFM_TABLE;
    // The first paragraph supplies the values; each later one that differs clears the bit, telling
    // the caller that the value is not common to all.
    for (int i = first + 1; i <= last; ++i) {
      const ParaFormat& q = story.Para(i).para;
      if (q.startIndent != p.startIndent) mask &= ~PFM_STARTINDENT;
      if (q.rightIndent != p.rightIndent) mask &= ~PFM_RIGHTINDENT;
      if (q.offset != p.offset) mask &= ~PFM_OFFSET;
      if (q.alignment != p.alignment) mask &= ~PFM_ALIGNMENT;
      if (q.tabs != p.tabs) mask &= ~PFM_TABSTOPS;
      if (q.numbering != p.numbering) mask &= ~PFM_NUMBERING;
      if (q.spaceBefore != p.spaceBefore) mask &= ~PFM_SPACEBEFORE;
      if (q.spaceAfter != p.spaceAfter) mask &= ~PFM_SPACEAFTER;
      if (q.lineSpacingRule != p.lineSpacingRule || q.lineSpacing != p.lineSpacing) mask &= ~PFM_LINESPACING;
      if (q.style != p.style) mask &= ~PFM_STYLE;
      if (q.inTable != p.inTable) mask &= ~PFM_TABLE;
    }
    pf->dwMask = mask;
    pf->wNumbering = p.numbering;
    pf->wEffects = p.inTable ? PFE_TABLE : 0;
    pf->dxStartIndent = p.startIndent;
    pf->dxRightIndent = p.rightIndent;
    pf->dxOffset = p.offset;
    pf->wAlignment = p.alignment;
    // Only as many tabs as the structure's array can hold are reported.
    pf->cTabCount = static_cast<SHORT>(std::min<size_t>(p.tabs.size(), MAX_TAB_STOPS));
    std::memset(pf->rgxTabs, 0, sizeof pf->rgxTabs);
    for (int k = 0; k < pf->cTabCount; ++k) pf->rgxTabs[k] = p.tabs[static_cast<size_t>(k)];
    if (pf->cbSize == sizeof(PARAFORMAT2)) {
      auto* p2 = static_cast<PARAFORMAT2*>(pf);
      p2->dySpaceBefore = p.spaceBefore;
      p2->dySpaceAfter = p.spaceAfter;
      p2->dyLineSpacing = p.lineSpacing;
      p2->bLineSpacingRule = p.lineSpacingRule;
      p2->sStyle = static_cast<SHORT>(p.style);
      p2->wNumberingStart = static_cast<WORD>(p.numberingStart);
      p2->wNumberingStyle = p.numberingStyle;
      p2->wNumberingTab = static_cast<WORD>(p.numberingTab);
    }
    return static_cast<LRESULT>(mask);
  }

  LRESULT SetParaFormat(const PARAFORMAT* pf) {
    if (!pf || (pf->cbSize != sizeof(PARAFORMAT) && pf->cbSize != sizeof(PARAFORMAT2))) return 0;
    ParaFormat v;
    uint64_t fields = pf->dwMask & (PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS |
                                    PFM_NUMBERING);
    v.startIndent = pf->dxStartIndent;
    v.rightIndent = pf->dxRightIndent;
    v.offset = pf->dxOffset;
    v.alignment = static_cast<uint8_t>(pf->wAlignment);
    v.numbering = static_cast<uint8_t>(pf->wNumbering);
    // The count is clamped to the array, whatever the caller wrote. The low 24 bits of an entry
    // are its position.
    for (int k = 0; k < std::clamp<int>(pf->cTabCount, 0, MAX_TAB_STOPS); ++k) v.tabs.push_back(pf->rgxTabs[k] & 0xFFFFFF);
    if (pf->dwMask & PFM_OFFSETINDENT) {
      // The start indent moves by the amount given.
      fields |= kParaStartIndent;
    }
    if (pf->cbSize == sizeof(PARAFORMAT2)) {
      const auto* p2 = static_cast<const PARAFORMAT2*>(pf);
      fields |= pf->dwMask & (PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_LINESPACING | PFM_STYLE | PFM_NUMBERINGSTYLE |
                              PFM_NUMBERINGTAB | PFM_NUMBERINGSTART);
      v.spaceBefore = p2->dySpaceBefore;
      v.spaceAfter = p2->dySpaceAfter;
      v.lineSpacing = p2->dyLineSpacing;
      v.lineSpacingRule = p2->bLineSpacingRule;
      v.style = p2->sStyle;
      v.numberingStart = p2->wNumberingStart;
      v.numberingStyle = p2->wNumberingStyle;
      v.numberingTab = p2->wNumberingTab;
    }
    int offset = 0;
    const int first = story.Locate(SelStart(), &offset);
    const int last = story.Locate(std::max(SelStart(), SelEnd() - 1), &offset);
    const bool relative = (pf->dwMask & PFM_OFFSETINDENT) != 0;
    Change(story.ParaStart(first), story.ParaStart(last), [&] {
      for (int i = first; i <= last; ++i) {
        ParaFormat value = v;
        // Each paragraph moves from its own indent: with 360 given, indents of 0 and 720 become
        // 360 and 1080.
        if (relative) value.startIndent = story.Para(i).para.startIndent + pf->dxStartIndent;
        story.SetParaFormat(i, i, value, fields);
      }
    });
    // The selection does not move, so the step just pushed takes it as its end state.
    undo.back().anchorAfter = anchor;
    undo.back().caretAfter = caret;
    Changed();
    return 1;
  }

  // --- clipboard
  void Copy() {
    if (SelStart() == SelEnd()) return;
    // Both formats are prepared before the clipboard is opened, which keeps it locked for other
    // programs only briefly.
    const Story part = story.Extract(SelStart(), SelEnd());
    const std::string rtf = WriteRtf(part, SelEnd() >= Last());
    const std::string text = part.PlainText();
    if (!OpenClipboard(hwnd)) return;
    EmptyClipboard();
    auto put = [](UINT format, const std::string& bytes) {
      // The clipboard takes movable memory, and one byte is added for the closing NUL. After
      // SetClipboardData the block belongs to the system and must not be freed here.
      HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
      if (!g) return;
      char* d = static_cast<char*>(GlobalLock(g));
      if (d) {
        std::memcpy(d, bytes.c_str(), bytes.size() + 1);
        GlobalUnlock(g);
      }
      SetClipboardData(format, g);
    };
    // RTF goes in before the plain text, because programs that take the first format they know
    // should find the richer one.
    put(RegisterClipboardFormatA(CF_RTF), rtf);
    put(CF_TEXT, text);
    CloseClipboard();
  }
  void Paste() {
    if (readOnly || !OpenClipboard(hwnd)) return;
    std::string bytes;
    bool rtf = false;
    auto take = [&](UINT format) {
      HGLOBAL g = GetClipboardData(format);
      if (!g) return false;
      const char* d = static_cast<const char*>(GlobalLock(g));
      if (!d) return false;
      // The length is bounded by the block's size, in case its text has no closing NUL.
      bytes.assign(d, strnlen(d, GlobalSize(g)));
      GlobalUnlock(g);
      return true;
    };
    rtf = take(RegisterClipboardFormatA(CF_RTF));
    // Plain text is fetched only if no RTF could be had.
    if (!rtf) take(CF_TEXT);
    // The clipboard is closed before the text changes, since the change notifies the parent, which
    // might want to use the clipboard itself.
    CloseClipboard();
    if (rtf) {
      Story in;
      if (ReadRtf(bytes, &in, false)) {
        ReplaceSelection(in, true);
        return;
      }
    }
    if (!bytes.empty()) ReplaceSelectionText(FromUtf8(bytes), true);
  }

  // --- keyboard
  int WordStart(int pos) const {
    int offset = 0;
    const int pi = story.Locate(pos, &offset);
    const std::u32string& t = story.Para(pi).text;
    // At a paragraph's start the step goes back over the previous paragraph's mark.
    if (offset == 0) return std::max(0, pos - 1);
    // First over blanks, then over the word: in "one two" position 7 goes to 4, and 4 goes to 0.
    // Only the space separates words here.
    int a = offset;
    while (a > 0 && t[static_cast<size_t>(a) - 1] == ' ') --a;
    while (a > 0 && t[static_cast<size_t>(a) - 1] != ' ') --a;
    return story.ParaStart(pi) + a;
  }
  int WordEnd(int pos) const {
    int offset = 0;
    const int pi = story.Locate(pos, &offset);
    const std::u32string& t = story.Para(pi).text;
    // At a paragraph's end the step crosses its mark, but never the final one.
    if (offset >= static_cast<int>(t.size())) return std::min(Last() - 1, pos + 1);
    // Lands on the next word's start, not on the end of this one: in "one two" position 0 goes to
    // 4.
    int b = offset;
    while (b < static_cast<int>(t.size()) && t[static_cast<size_t>(b)] != ' ') ++b;
    while (b < static_cast<int>(t.size()) && t[static_cast<size_t>(b)] == ' ') ++b;
    return story.ParaStart(pi) + b;
  }
  // Extending leaves the anchor where it is; otherwise both ends move and the selection collapses.
  void MoveCaret(int to, bool extend) { SetSel(extend ? anchor : to, to); }
  int LineMove(int pos, int lines) {
    // Finds the neighbouring line by probing one pixel above or below the caret's box at the same
    // x. Above the first line gives 0, below the last one the end of the text.
    const Box b = layout.CaretBox(pos);
    const int y = lines > 0 ? b.y + b.height + 1 : b.y - 1;
    if (y < 0) return 0;
    if (y >= layout.Height()) return Last() - 1;
    return layout.PositionAt(b.x, y);
  }
  void KeyDown(UINT vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const int end = Last() - 1;
    switch (vk) {
      case VK_LEFT:
        // A plain arrow key with text selected only collapses the selection to that side, without
        // a further step.
        if (!shift && !control && anchor != caret) return MoveCaret(SelStart(), false);
        return MoveCaret(control ? WordStart(caret) : std::max(0, caret - 1), shift);
      case VK_RIGHT:
        if (!shift && !control && anchor != caret) return MoveCaret(SelEnd(), false);
        return MoveCaret(control ? WordEnd(caret) : std::min(end, caret + 1), shift);
      case VK_UP: return MoveCaret(LineMove(caret, -1), shift);
      case VK_DOWN: return MoveCaret(LineMove(caret, 1), shift);
      case VK_HOME: {
        if (control) return MoveCaret(0, shift);
        int offset = 0;
        const int pi = story.Locate(caret, &offset);
        return MoveCaret(story.ParaStart(pi), shift);
      }
      case VK_END: {
        if (control) return MoveCaret(end, shift);
        int offset = 0;
        const int pi = story.Locate(caret, &offset);
        return MoveCaret(story.ParaStart(pi) + static_cast<int>(story.Para(pi).text.size()), shift);
      }
      case VK_DELETE: {
        if (readOnly) return;
        if (anchor == caret) {
          if (caret >= end) return;
          // Selects what is to go, so that cutting and deleting need no case of their own. Undo
          // restores this selection as well, leaving the recovered text marked.
          anchor = control ? WordEnd(caret) : caret + 1;
        }
        if (shift) return Cut();
        DeleteSelection();
        return;
      }
      default: return;
    }
  }
  void Cut() {
    if (readOnly) return;
    Copy();
    DeleteSelection();
  }
  void DeleteSelection() {
    if (SelStart() == SelEnd()) return;
    const int s = SelStart();
    // The final mark is spared; with everything selected one empty paragraph remains.
    const int e = std::min(SelEnd(), Last() - 1);
    Change(s, e, [&] { story.Delete(s, e); });
    FinishChange(s, s);
  }
  void Align(uint8_t alignment) {
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = alignment;
    // Going through SetParaFormat gives the shortcut its undo step and its change notice.
    SetParaFormat(&pf);
  }
  void Char(unsigned char ch) {
    // Ctrl with a letter arrives as the letter's place in the alphabet, so 1 is A and 26 is Z.
    switch (ch) {
      case 1: return SetSel(0, Last());      // Ctrl+A
      case 3: return Copy();                 // Ctrl+C
      case 22: return Paste();               // Ctrl+V
      case 24: return Cut();                 // Ctrl+X
      case 26: Restore(undo, redo); return;  // Ctrl+Z
      case 25: Restore(redo, undo); return;  // Ctrl+Y
      case 12: if (!readOnly) Align(kAlignLeft); return;     // Ctrl+L
      case 5: if (!readOnly) Align(kAlignCenter); return;    // Ctrl+E
      case 18: if (!readOnly) Align(kAlignRight); return;    // Ctrl+R
      case 10: if (!readOnly) Align(kAlignJustify); return;  // Ctrl+J
      default: break;
    }
    if (readOnly) return;
    if (ch == '\b') {
      if (anchor == caret) {
        if (caret == 0) return;
        // As with Delete, the stretch to remove is selected first: one character, or back to the
        // word's start with Ctrl.
        anchor = GetKeyState(VK_CONTROL) < 0 ? WordStart(caret) : caret - 1;
      }
      DeleteSelection();
      return;
    }
    // Enter is not marked as typing, so it is an undo step by itself and ends the merging of the
    // keystrokes before it.
    if (ch == '\r') return ReplaceSelectionText(U"\r", true);
    if (ch == '\t') return ReplaceSelectionText(U"\t", true, true);
    if (ch < 0x20 || ch == 0x7F) return;
    if (ch >= 0x80) {
      // A character arriving as several bytes goes in once it is whole.
      if ((ch & 0xC0) != 0x80) pendingUtf8.clear();
      pendingUtf8 += static_cast<char>(ch);
      const auto lead = static_cast<unsigned char>(pendingUtf8[0]);
      // The first byte tells the length: C3 BC announces two bytes, so C3 alone waits and BC
      // completes the character.
      const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (pendingUtf8.size() < need) return;
      const std::u32string c = FromUtf8(pendingUtf8);
      pendingUtf8.clear();
      return ReplaceSelectionText(c, true, true);
    }
    // An ASCII character in between abandons an unfinished sequence.
    pendingUtf8.clear();
    ReplaceSelectionText(std::u32string(1, static_cast<char32_t>(ch)), true, true);
  }

  // --- mouse
  int PosFromClient(int x, int y) {
    const RECT r = TextRect();
    // Window coordinates lose the rectangle's origin and gain the scroll offset. A click below the
    // text lands before the final mark, not behind it.
    return std::min(layout.PositionAt(x - r.left, y - r.top + scrollY), Last() - 1);
  }
  void SelectWordAt(int pos) {
    int offset = 0;
    const int pi = story.Locate(pos, &offset);
    const std::u32string& t = story.Para(pi).text;
    // Blanks after the word are included: a double click on "one" in "one two" selects 0 to 4.
    int a = offset;
    int b = offset;
    while (a > 0 && t[static_cast<size_t>(a) - 1] > ' ') --a;
    while (b < static_cast<int>(t.size()) && t[static_cast<size_t>(b)] > ' ') ++b;
    while (b < static_cast<int>(t.size()) && t[static_cast<size_t>(b)] == ' ') ++b;
    SetSel(story.ParaStart(pi) + a, story.ParaStart(pi) + b);
  }
  void AutoScroll() {
    const RECT r = TextRect();
    const int before = scrollY;
    // Scrolls 16 pixels per call while the mouse is above or below the text rectangle, up to the
    // text's start or end.
    if (lastMouse.y < r.top) scrollY = std::max(0, scrollY - 16);
    if (lastMouse.y > r.bottom) scrollY = std::min(std::max(0, layout.Height() - (r.bottom - r.top)), scrollY + 16);
    if (scrollY != before) {
      // Extends the selection to the line at the edge. The mouse's y is clamped into the view,
      // since the text beyond it has only just scrolled in.
      SetSel(anchor, PosFromClient(lastMouse.x, std::clamp<int>(lastMouse.y, r.top, r.bottom - 1)));
      Invalidate();
    }
  }

  // --- painting
  // The vertical scroll bar (when the window has one) shows the text's
  // height, the page and the scroll position.
  void UpdateScrollBar() {
    if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL)) return;
    const RECT r = TextRect();
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range is inclusive. For 500 pixels of text and a page of 200, nMax is 499 and the thumb
    // stops at 499 - 200 + 1 = 300, which is the furthest scroll position.
    si.nMax = std::max(0, layout.Height() - 1);
    si.nPage = static_cast<UINT>(std::max<LONG>(0, r.bottom - r.top));
    si.nPos = scrollY;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  }

  void Paint() {
    UpdateScrollBar();
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) {
      RECT client{};
      GetClientRect(hwnd, &client);
      const COLORREF bg = systemBack ? GetSysColor(COLOR_WINDOW) : back;
      HBRUSH brush = CreateSolidBrush(bg);
      // WM_ERASEBKGND draws nothing, so the background is filled here, within the area to be
      // painted.
      FillRect(dc, &ps.rcPaint, brush);
      DeleteObject(brush);
      const RECT r = TextRect();
      PaintStyle style;
      // A selection stays visible without the focus. An empty one is passed on only with the
      // focus.
      if (focused || SelStart() != SelEnd()) {
        style.selStart = SelStart();
        style.selEnd = SelEnd();
      }
      style.highlight = GetSysColor(COLOR_HIGHLIGHT);
      style.highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
      // The damaged area in layout coordinates: at scroll 100, window rows 20 to 50 are layout
      // rows 120 to 150. The layout is told to draw only that stretch.
      const int top = ps.rcPaint.top - r.top + scrollY;
      const int bottom = ps.rcPaint.bottom - r.top + scrollY;
      KesuDrawWithCairo(dc, [&](cairo_t* cr) {
        layout.Paint(cr, r.left, r.top - scrollY, top, bottom, style);
      });
      // The caret is painted as a bar one pixel wide, so every move of it needs a repaint, which
      // SetSel asks for.
      if (focused && anchor == caret) {
        const Box b = layout.CaretBox(caret);
        RECT cr{r.left + b.x, r.top + b.y - scrollY, r.left + b.x + 1, r.top + b.y - scrollY + b.height};
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        FillRect(dc, &cr, black);
        DeleteObject(black);
      }
    }
    // Ends the paint cycle even without a context; the area would otherwise stay invalid and
    // WM_PAINT keep coming.
    EndPaint(hwnd, &ps);
  }

  LRESULT Handle(UINT m, WPARAM w, LPARAM l);
};

// --- text object model ranges
class TextRange final : public Counted<ITextRange, TextRange> {
 public:
  TextRange(RichEdit* edit, long start, long end) : edit_(edit), start_(start), end_(end) { Clamp(); }
  HRESULT GetStart(long* start) override {
    if (!start) return E_INVALIDARG;
    *start = start_;
    return S_OK;
  }
  HRESULT GetEnd(long* end) override {
    if (!end) return E_INVALIDARG;
    *end = end_;
    return S_OK;
  }
  HRESULT SetRange(long active, long other) override {
    // The two ends may come in any order; start_ <= end_ holds afterwards.
    start_ = std::min(active, other);
    end_ = std::max(active, other);
    Clamp();
    return S_OK;
  }
  HRESULT Select() override {
    if (!Alive()) return E_FAIL;
    edit_->SetSel(start_, end_);
    return S_OK;
  }
  HRESULT MoveStart(long unit, long count, long* delta) override { return Move(unit, count, delta, &start_, true); }
  HRESULT MoveEnd(long unit, long count, long* delta) override { return Move(unit, count, delta, &end_, false); }
  HRESULT FindText(const char* text, long count, long flags, long* length) override {
    if (length) *length = 0;
    if (!text || !*text || !Alive()) return S_FALSE;
    (void)count;  // always forward
    const std::u32string needle = FromUtf8(text);
    const Story& s = edit_->story;
    // The whole story is searched, not just the range: the range only says where to begin.
    const std::u32string all = s.TextRange(0, s.Length());
    const bool matchCase = (flags & tomMatchCase) != 0;
    const bool matchWord = (flags & tomMatchWord) != 0;
    auto fold = [&](char32_t c) -> char32_t {
      if (matchCase) return c;
      if (c < 0x80) return static_cast<char32_t>(std::tolower(static_cast<int>(c)));
      // Latin-1 capitals lie 0x20 below their small letters, so C0 becomes E0. D7 is the
      // multiplication sign and has no small form.
      if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
      return c;
    };
    auto isWord = [](char32_t c) { return c == '_' || (c < 0x80 ? std::isalnum(static_cast<int>(c)) != 0 : c > 0xBF); };
    auto matchesAt = [&](size_t at) {
      if (at + needle.size() > all.size()) return false;
      for (size_t k = 0; k < needle.size(); ++k)
        if (fold(all[at + k]) != fold(needle[k])) return false;
      // For whole words, neither neighbour may be a word character; the text's start and end count
      // as boundaries.
      if (matchWord) {
        if (at > 0 && isWord(all[at - 1])) return false;
        if (at + needle.size() < all.size() && isWord(all[at + needle.size()])) return false;
      }
      return true;
    };
    // From the range's first position, one later when the range already
    // is a match.
    size_t from = static_cast<size_t>(start_);
    // This makes repeated calls walk from match to match: if "ab" is found at 3 to 5, the next
    // search starts at 4.
    if (end_ - start_ == static_cast<long>(needle.size()) && matchesAt(from)) ++from;
    for (size_t at = from; at + needle.size() <= all.size(); ++at) {
      if (matchesAt(at)) {
        // The range moves onto the match. If nothing is found it keeps its place, and the caller
        // gets S_FALSE.
        start_ = static_cast<long>(at);
        end_ = static_cast<long>(at + needle.size());
        if (length) *length = static_cast<long>(needle.size());
        return S_OK;
      }
    }
    return S_FALSE;
  }
  HRESULT GetPara(ITextPara** para) override {
    if (!para) return E_INVALIDARG;
    int offset = 0;
    // The range's first paragraph speaks for all of it. The new object starts with one reference,
    // which the caller owns.
    const int pi = edit_->story.Locate(start_, &offset);
    *para = new TextPara(edit_->story.Para(pi).para.style);
    return S_OK;
  }
  HRESULT SetPara(ITextPara* para) override {
    if (!para || !Alive()) return E_INVALIDARG;
    long style = tomStyleNormal;
    para->GetStyle(&style);
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    pf.dwMask = PFM_STYLE;
    pf.sStyle = static_cast<SHORT>(style);
    // SetParaFormat works on the selection, so the range is lent to it as one and the user's
    // selection put back afterwards. Setting the fields directly avoids the scrolling and notices
    // of SetSel.
    const int a = edit_->anchor;
    const int c = edit_->caret;
    edit_->anchor = start_;
    edit_->caret = end_;
    edit_->SetParaFormat(&pf);
    edit_->anchor = a;
    edit_->caret = c;
    return S_OK;
  }

 private:
  bool Alive() const { return edit_ != nullptr; }
  void Clamp() {
    const long last = edit_->Last();
    // The end is clamped from the already clamped start, so the range can't turn inside out.
    start_ = std::clamp<long>(start_, 0, last);
    end_ = std::clamp<long>(end_, start_, last);
  }
  HRESULT Move(long unit, long count, long* delta, long* edge, bool isStart) {
    if (delta) *delta = 0;
    const Story& s = edit_->story;
    long moved = 0;
    long pos = *edge;
    for (long k = 0; k < std::labs(count); ++k) {
      long next = pos;
      if (unit == tomParagraph) {
        int offset = 0;
        const int pi = s.Locate(static_cast<int>(std::min<long>(pos, edit_->Last() - 1)), &offset);
        // Forwards, a step goes to the start of the next paragraph, and from the last one to the
        // end of the text.
        if (count > 0) {
          next = pos >= edit_->Last() ? pos : s.ParaStart(pi) + s.Para(pi).Length();
        } else {
          // Backwards, a step from inside a paragraph goes to its start, and from its start to the
          // previous one. With starts at 0, 6 and 10, two steps from 8 give 6 and then 0.
          next = offset > 0 ? s.ParaStart(pi) : (pi > 0 ? s.ParaStart(pi - 1) : 0);
          // From the very end the final mark was looked up instead. If the last paragraph is
          // empty, its own start is still one step away and must not be skipped.
          if (pos == static_cast<long>(edit_->Last()) && pi == s.ParagraphCount() - 1 && offset == 0) next = s.ParaStart(pi);
        }
      } else {
        next = count > 0 ? pos + 1 : pos - 1;
      }
      next = std::clamp<long>(next, 0, edit_->Last());
      // At the text's edge the walk stops early, and delta reports only the steps made.
      if (next == pos) break;
      pos = next;
      ++moved;
    }
    *edge = pos;
    // An edge moved past the other one takes it along, leaving an empty range.
    if (isStart && start_ > end_) end_ = start_;
    if (!isStart && end_ < start_) start_ = end_;
    if (delta) *delta = count < 0 ? -moved : moved;
    return moved ? S_OK : S_FALSE;
  }
  RichEdit* edit_;
  long start_;
  long end_;
};

HRESULT RichEdit::Range(long start, long end, ITextRange** range) {
  if (!range) return E_INVALIDARG;
  *range = new TextRange(this, start, end);
  return S_OK;
}

// The control's message switch. Cases that handle a message return directly; what falls out of the
// switch goes to the default procedure.
LRESULT RichEdit::Handle(UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_CREATE: {
      // Gives the empty text its starting format, then lays out with the size the window now has.
      const int f = story.Intern(defaultFormat);
      story.MutablePara(0).markFormat = f;
      readOnly = (GetWindowLongA(hwnd, GWL_STYLE) & ES_READONLY) != 0;
      Relayout();
      return 0;
    }
    case WM_SIZE:
      // A new window size matters for wrapping only if neither a target width nor a format
      // rectangle is set.
      if (targetWidth <= 0 && !formatRectSet) Relayout();
      return 0;
    case WM_SETFONT: {
      LOGFONTA lf{};
      if (w && GetObjectA(reinterpret_cast<HGDIOBJ>(w), sizeof lf, &lf)) {
        defaultFormat.face = lf.lfFaceName;
        defaultFormat.pitchFamily = lf.lfPitchAndFamily;
        defaultFormat.charset = lf.lfCharSet == 2 ? kSymbolCharset : 0;
        // Pixels to twips at 96 dpi: a height of -16 gives 240 twips, which is 12 points. A height
        // of 0 keeps the present size.
        if (lf.lfHeight) defaultFormat.height = std::abs(lf.lfHeight) * 1440 / 96;
        if (story.Length() == 1) {
          story.MutablePara(0).markFormat = story.Intern(defaultFormat);
          layout.Replaced(0, 1, 1);
        }
      }
      if (l) Invalidate();
      return 0;
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
      if (GetWindowLongA(hwnd, GWL_STYLE) & ES_MULTILINE) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS:
      focused = true;
      Invalidate();
      return 0;
    case WM_KILLFOCUS:
      focused = false;
      tracking = false;
      Invalidate();
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as done, because Paint fills it; erasing as well would flicker.
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(story.PlainText().size());
    case WM_GETTEXT: {
      const std::string t = story.PlainText();
      if (!l || w == 0) return 0;
      // The caller's size includes the NUL: with 5, at most 4 bytes are copied.
      const size_t n = std::min(t.size(), static_cast<size_t>(w) - 1);
      std::memcpy(reinterpret_cast<char*>(l), t.data(), n);
      reinterpret_cast<char*>(l)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_SETTEXT: {
      // Runs through the same path as EM_SETTEXTEX, so RTF is recognised here as well. A null
      // pointer clears the text.
      SETTEXTEX st{ST_DEFAULT, 0};
      return SetTextEx(&st, l ? l : reinterpret_cast<LPARAM>(""));
    }
    case EM_SETTEXTEX: return SetTextEx(reinterpret_cast<const SETTEXTEX*>(w), l);
    case EM_STREAMIN: return StreamIn(w, reinterpret_cast<EDITSTREAM*>(l));
    case EM_STREAMOUT: return StreamOut(w, reinterpret_cast<EDITSTREAM*>(l));
    case EM_EXGETSEL: {
      auto* cr = reinterpret_cast<CHARRANGE*>(l);
      if (cr) {
        cr->cpMin = SelStart();
        cr->cpMax = SelEnd();
      }
      return 0;
    }
    case EM_EXSETSEL: {
      const auto* cr = reinterpret_cast<const CHARRANGE*>(l);
      if (!cr) return 0;
      // 0 and -1 select everything, final mark included. A negative start collapses the selection
      // at the caret, and a negative end alone reaches to the end of the text.
      if (cr->cpMin == 0 && cr->cpMax == -1)
        SetSel(0, Last());
      else if (cr->cpMin < 0)
        SetSel(caret, caret);
      else
        SetSel(cr->cpMin, cr->cpMax < 0 ? Last() : cr->cpMax);
      return SelEnd();
    }
    case EM_GETSEL: {
      if (w) *reinterpret_cast<DWORD*>(w) = static_cast<DWORD>(SelStart());
      if (l) *reinterpret_cast<DWORD*>(l) = static_cast<DWORD>(SelEnd());
      // The packed result has 16 bits for each position, so larger ones are reported as 0xFFFF.
      // The pointers receive the full values.
      return MAKELONG(std::min(SelStart(), 0xFFFF), std::min(SelEnd(), 0xFFFF));
    }
    case EM_SETSEL: {
      // Going through int recovers a -1 that arrives as an unsigned message parameter.
      const long a = static_cast<long>(static_cast<int>(w));
      const long b = static_cast<long>(static_cast<int>(l));
      if (a == 0 && b == -1)
        SetSel(0, Last());
      else if (a < 0)
        SetSel(caret, caret);
      else
        SetSel(static_cast<int>(a), b < 0 ? Last() : static_cast<int>(b));
      return 0;
    }
    case EM_REPLACESEL:
      if (readOnly && false) return 0;
      ReplaceSelectionText(FromUtf8(l ? reinterpret_cast<const char*>(l) : ""), w != 0);
      return 0;
    case EM_GETSELTEXT: {
      const std::string t = ToUtf8(story.TextRange(SelStart(), SelEnd()));
      if (l) std::strcpy(reinterpret_cast<char*>(l), t.c_str());
      return static_cast<LRESULT>(t.size());
    }
    case EM_GETTEXTRANGE: {
      auto* tr = reinterpret_cast<TEXTRANGEA*>(l);
      if (!tr || !tr->lpstrText) return 0;
      const int a = tr->chrg.cpMin;
      const int b = tr->chrg.cpMax < 0 ? Last() : tr->chrg.cpMax;
      const std::string t = ToUtf8(story.TextRange(a, b));
      std::strcpy(tr->lpstrText, t.c_str());
      return static_cast<LRESULT>(t.size());
    }
    // Counts characters, unlike WM_GETTEXTLENGTH, which counts the bytes of the plain text.
    case EM_GETTEXTLENGTHEX: return story.Length() - 1;
    case EM_GETCHARFORMAT: return GetCharFormat(w, reinterpret_cast<CHARFORMATA*>(l));
    case EM_SETCHARFORMAT: return SetCharFormat(w, reinterpret_cast<const CHARFORMATA*>(l));
    case EM_GETPARAFORMAT: return GetParaFormat(reinterpret_cast<PARAFORMAT*>(l));
    case EM_SETPARAFORMAT: return SetParaFormat(reinterpret_cast<const PARAFORMAT*>(l));
    case EM_GETZOOM:
      if (w) *reinterpret_cast<int*>(w) = zoomNum;
      if (l) *reinterpret_cast<int*>(l) = zoomDen;
      return 1;
    case EM_SETZOOM: {
      const int num = static_cast<int>(w);
      const int den = static_cast<int>(l);
      // 0/0 switches zoom off. Otherwise the ratio must lie between 1/64 and 64, so 1/64 is
      // accepted and 1/65 refused with the old zoom kept.
      if (!(num == 0 && den == 0) && (num <= 0 || den <= 0 || num * 64 < den || num > den * 64)) return 0;
      zoomNum = num;
      zoomDen = den;
      Relayout();
      return 1;
    }
    case EM_GETRECT:
      if (l) *reinterpret_cast<RECT*>(l) = TextRect();
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (l) {
        formatRect = *reinterpret_cast<const RECT*>(l);
        formatRectSet = true;
      } else {
        formatRectSet = false;
      }
      Relayout();
      return 0;
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT: {
      const long n = static_cast<long>(m == EM_LIMITTEXT ? static_cast<int>(w) : static_cast<int>(l));
      // 0 restores a limit of 65536 characters, and a negative value lifts it to the largest
      // 32-bit number. Existing text is never shortened.
      limit = n == 0 ? 65536 : (n < 0 ? 0x7FFFFFFF : n);
      return 0;
    }
    case EM_GETLIMITTEXT: return limit;
    case EM_SETTARGETDEVICE:
      targetWidth = static_cast<long>(static_cast<int>(l));
      if (targetWidth == 1) targetWidth = 0x3FFFFFFF;  // no wrapping
      Relayout();
      return 1;
    case EM_UNDO: return Restore(undo, redo) ? 1 : 0;
    case EM_REDO: return Restore(redo, undo) ? 1 : 0;
    case EM_CANUNDO: return undo.empty() ? 0 : 1;
    case EM_CANREDO: return redo.empty() ? 0 : 1;
    case EM_EMPTYUNDOBUFFER:
      undo.clear();
      redo.clear();
      return 0;
    case EM_SETREADONLY:
      readOnly = w != 0;
      // The window style mirrors the flag, so that code reading ES_READONLY from the window gets
      // the current state.
      SetWindowLongA(hwnd, GWL_STYLE,
                     readOnly ? (GetWindowLongA(hwnd, GWL_STYLE) | ES_READONLY)
                              : (GetWindowLongA(hwnd, GWL_STYLE) & ~static_cast<LONG>(ES_READONLY)));
      return 1;
    case EM_SETBKGNDCOLOR: {
      // The colour in force so far is worked out before both fields change, as it is the message's
      // result.
      const COLORREF old = systemBack ? GetSysColor(COLOR_WINDOW) : back;
      systemBack = w != 0;
      back = static_cast<COLORREF>(l);
      Invalidate();
      return static_cast<LRESULT>(old);
    }
    case EM_SETOLECALLBACK: {
      auto* cb = reinterpret_cast<IRichEditOleCallback*>(l);
      // The new reference is taken before the old one is released, so setting the same callback
      // again can't destroy it in between.
      if (cb) cb->AddRef();
      if (callback) callback->Release();
      callback = cb;
      // A new container has supplied nothing yet, so it is asked for every object already in the
      // text.
      storagesAsked = 0;
      AskStorages();
      return 1;
    }
    case EM_GETOLEINTERFACE:
      if (!l) return 0;
      // The caller receives a reference of its own and is expected to release it.
      AddRef();
      *reinterpret_cast<IRichEditOle**>(l) = this;
      return 1;
    case EM_SETEVENTMASK: {
      const DWORD old = eventMask;
      eventMask = static_cast<DWORD>(l);
      return static_cast<LRESULT>(old);
    }
    case EM_GETEVENTMASK: return static_cast<LRESULT>(eventMask);
    case EM_CANPASTE:
      return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(RegisterClipboardFormatA(CF_RTF));
    case EM_SCROLLCARET:
      ScrollToCaret();
      Invalidate();
      return 0;
    case WM_CUT: Cut(); return 0;
    case WM_COPY: Copy(); return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_CLEAR:
      if (!readOnly) DeleteSelection();
      return 0;
    case WM_KEYDOWN:
      if (Filtered(m, w, l)) return 0;
      KeyDown(static_cast<UINT>(w));
      return 0;
    case WM_CHAR:
      if (Filtered(m, w, l)) return 0;
      Char(static_cast<unsigned char>(w));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (Filtered(m, w, l)) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      const int pos = PosFromClient(GET_X_LPARAM(l), GET_Y_LPARAM(l));
      // A double click selects the word and starts no drag.
      if (m == WM_LBUTTONDBLCLK) {
        SelectWordAt(pos);
        return 0;
      }
      SetSel((w & MK_SHIFT) ? anchor : pos, pos);
      tracking = true;
      lastMouse = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      SetCapture(hwnd);
      // With the button held still outside the window no mouse moves arrive; the timer keeps the
      // text scrolling then. The capture brings in moves from outside.
      SetTimer(hwnd, kScrollTimer, 50, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (Filtered(m, w, l)) return 0;
      if (tracking && (w & MK_LBUTTON)) {
        lastMouse = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        const RECT r = TextRect();
        // The selection follows to the edge of the view at most; AutoScroll then brings in the
        // text beyond it.
        SetSel(anchor, PosFromClient(lastMouse.x, std::clamp<int>(lastMouse.y, r.top, r.bottom - 1)));
        AutoScroll();
      }
      return 0;
    case WM_LBUTTONUP:
      if (Filtered(m, w, l)) return 0;
      if (tracking) {
        // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED
        // to this window at once.
        tracking = false;
        KillTimer(hwnd, kScrollTimer);
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window may take the capture in mid-drag, and no button-up would follow here, so
      // the drag ends.
      tracking = false;
      KillTimer(hwnd, kScrollTimer);
      return 0;
    case WM_TIMER:
      if (w == kScrollTimer && tracking) AutoScroll();
      return 0;
    case WM_MOUSEWHEEL: {
      const int delta = GET_WHEEL_DELTA_WPARAM(w);
      if (LOWORD(w) & MK_CONTROL) {
        // Ctrl+wheel zooms in steps of 10 %.
        int percent = static_cast<int>(std::lround(Zoom() * 100));
        // Zoom by wheel stays between 10 % and 500 %: from 495 % one notch up gives 500 %.
        percent = std::clamp(percent + (delta > 0 ? 10 : -10), 10, 500);
        zoomNum = percent;
        zoomDen = 100;
        Relayout();
        return 0;
      }
      const RECT r = TextRect();
      const int maxScroll = std::max(0, layout.Height() - (r.bottom - r.top));
      // One notch of 120 moves 3 x 16 = 48 pixels; turning towards the user gives a negative delta
      // and scrolls down.
      scrollY = std::clamp(scrollY - delta / 120 * 3 * 16, 0, maxScroll);
      Invalidate();
      return 0;
    }
    case WM_VSCROLL: {
      const RECT r = TextRect();
      const int page = r.bottom - r.top;
      const int maxScroll = std::max(0, layout.Height() - page);
      switch (LOWORD(w)) {
        case SB_LINEUP: scrollY -= 16; break;
        case SB_LINEDOWN: scrollY += 16; break;
        case SB_PAGEUP: scrollY -= page; break;
        case SB_PAGEDOWN: scrollY += page; break;
        case SB_TOP: scrollY = 0; break;
        case SB_BOTTOM: scrollY = maxScroll; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: scrollY = static_cast<short>(HIWORD(w)); break;
        default: break;
      }
      // The cases above may overshoot, as one clamp here covers them all.
      scrollY = std::clamp(scrollY, 0, maxScroll);
      Invalidate();
      return 0;
    }
    default: break;
  }
  return DefWindowProcA(hwnd, m, w, l);
}

LRESULT CALLBACK RichEditProc(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
  auto* edit = reinterpret_cast<RichEdit*>(GetWindowLongPtrA(hwnd, 0));
  // Until WM_NCCREATE no object is attached, and messages arriving earlier get default handling.
  if (!edit) {
    if (m != WM_NCCREATE) return DefWindowProcA(hwnd, m, w, l);
    edit = new RichEdit(hwnd);
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(edit));
    return DefWindowProcA(hwnd, m, w, l);
  }
  if (m == WM_NCDESTROY) {
    // The pointer is cleared before the deletion, so a message sent to the window meanwhile takes
    // the default path instead of reaching a dying object.
    SetWindowLongPtrA(hwnd, 0, 0);
    delete edit;
    return DefWindowProcA(hwnd, m, w, l);
  }
  return edit->Handle(m, w, l);
}

void Register(const char* name) {
  WNDCLASSA wc{};
  // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and selecting a word by mouse
  // would not work. CS_GLOBALCLASS opens the class to every module of the process.
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = RichEditProc;
  // Room for the RichEdit pointer, which RichEditProc keeps at offset 0.
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

// The one static instance registers both class names while the module is being initialised, so
// programs can create the control without calling a setup function.
struct Registrar {
  Registrar() {
    Register(MSFTEDIT_CLASS);
    Register(RICHEDIT_CLASS);
  }
} registrar;

}  // namespace

// "SysTreeView32": a tree of items with texts, images, data and states
// (bold, expanded, selected), selection, expanding and collapsing by mouse
// and keyboard, scrolling, hit tests and the TVN_/NM_ notifications.
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>

#include "ctlint.h"

namespace kesuctl {

namespace {

// One item of the tree. The parent and child links are plain pointers that own nothing; the map in
// Tree owns each node apart from the root, so a node must leave its parent's kids before its map
// entry goes.
struct Node {
  HTREEITEM handle = nullptr;
  std::string text;
  // When set, text stays empty and TextOf asks the parent window for the string each time it is
  // needed.
  bool textCallback = false;
  int image = 0;
  int selImage = 0;
  LPARAM param = 0;
  // TVIS_ bits. TVIS_SELECTED mirrors the caret: Select sets and clears it, while Insert and
  // SetItem mask it out of what callers pass, so no second item can carry it.
  UINT state = 0;
  int children = 0;  // TVIF_CHILDREN as given; -2 when not given
  Node* parent = nullptr;
  // The order here is the display order of the siblings; Insert and Sort are what decide it.
  std::vector<Node*> kids;
};

// The control itself. Handle receives the window messages and passes them to the methods above it,
// which change the node tree and then refresh the scroll bar and invalidate. Nothing stores the
// list of rows: Visible works it out from the expanded bits whenever scrolling, hit testing, the
// keyboard or painting needs it. Notifications run code of the parent window in the middle of an
// operation, and that code may delete items or destroy the control, which is why Gone() and handle
// lookups follow several of them.
class Tree : public Control {
 public:
  explicit Tree(HWND h) : Control(h) {
    root.handle = TVI_ROOT;
    root.state = TVIS_EXPANDED;
  }
  ~Tree() override = default;

  // The invisible parent of the top-level items. It is a member and not an entry of the map, so
  // Get does not return it and TVM_GETCOUNT does not count it.
  Node root;
  // Owns the nodes and turns handles into pointers. A handle that is not found here is treated as
  // invalid, so callers can pass stale handles without a pointer being followed.
  std::unordered_map<HTREEITEM, std::unique_ptr<Node>> nodes;
  // Insert adds 8 before each use, so the first item gets 0x7E0008. The counter is not wound back
  // on deletion, which keeps the handle of a deleted item from naming a later one.
  uintptr_t nextHandle = 0x7E0000;
  // The selected item or null. DeleteNode clears it when its node goes, as it does for dropHilite.
  Node* caret = nullptr;
  Node* dropHilite = nullptr;
  // Counted in rows of Visible(), not in pixels. ClampTop brings it back into range after the
  // number of rows or the window size changes.
  int top = 0;  // the first visible row
  int indent = 19;
  // Zero means automatic, in which case ItemHeight() measures the font and the images; use the
  // method rather than this field.
  int itemHeight = 0;
  HIMAGELIST images = nullptr;
  HIMAGELIST stateImages = nullptr;
  COLORREF bk = CLR_NONE, textColor = CLR_NONE, lineColor = CLR_DEFAULT;
  HFONT boldFont = nullptr;
  // The font that boldFont was derived from, which lets BoldFont notice that the base font has
  // changed.
  HFONT boldFor = nullptr;
  HWND tooltips = nullptr;
  // True while the parent answers TVN_SELCHANGING, so that a selection made from inside that
  // handler is turned down by Select.
  bool selecting = false;

  // Null and TVI_ROOT give null just like an unknown handle. Callers for which the root is a valid
  // answer use GetOrRoot.
  Node* Get(HTREEITEM h) {
    if (h == TVI_ROOT || h == nullptr) return nullptr;
    auto it = nodes.find(h);
    return it == nodes.end() ? nullptr : it->second.get();
  }
  // Null still means failure here: it comes back for a handle that is neither empty nor the root
  // and is not in the map.
  Node* GetOrRoot(HTREEITEM h) {
    if (h == TVI_ROOT || h == nullptr) return &root;
    return Get(h);
  }

  static bool Expanded(const Node* n) { return (n->state & TVIS_EXPANDED) != 0; }
  // A count given through TVIF_CHILDREN wins over the real list. An item can so show a button
  // before it has children, which the parent may add when TVN_ITEMEXPANDING arrives; -2 falls back
  // to the list.
  static bool HasKids(const Node* n) { return n->children == -2 ? !n->kids.empty() : n->children != 0; }

  // The visible items in display order with their depth.
  void Visible(std::vector<std::pair<Node*, int>>& out) {
    // Goes depth first, parent before children, and does not enter closed items. With A open and
    // holding A1 and A2, followed by B, the result is A at 0, A1 at 1, A2 at 1 and B at 0.
    std::function<void(Node*, int)> walk = [&](Node* n, int depth) {
      for (Node* k : n->kids) {
        out.push_back({k, depth});
        if (Expanded(k)) walk(k, depth + 1);
      }
    };
    walk(&root, 0);
  }
  std::vector<std::pair<Node*, int>> Visible() {
    std::vector<std::pair<Node*, int>> v;
    Visible(v);
    return v;
  }
  // Gives -1 for an item below a closed ancestor. An item that is merely scrolled out of the
  // window still has a row.
  int RowOf(Node* n) {
    auto v = Visible();
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i].first == n) return static_cast<int>(i);
    return -1;
  }
  // Top-level items have depth 0, the same numbering as in Visible(). Level0() is added separately
  // wherever a pixel position is worked out.
  int Depth(const Node* n) const {
    int d = 0;
    for (const Node* p = n->parent; p && p != &root; p = p->parent) ++d;
    return d;
  }

  // Sets one of the colours from a message's LPARAM and repaints; returns
  // the colour before.
  COLORREF SetColor(COLORREF& color, LPARAM l) {
    COLORREF old = color;
    color = static_cast<COLORREF>(l);
    Invalidate();
    return old;
  }
  // The background and text colours answer -1 while they are not set.
  static LRESULT ColorAnswer(COLORREF color) {
    return static_cast<LRESULT>(color == CLR_NONE ? static_cast<COLORREF>(-1) : color);
  }

  // A height set by TVM_SETITEMHEIGHT wins. Otherwise a text line of 13 pixels gives 16, and
  // images 16 pixels high raise that to 17, because the image needs its own height plus one.
  int ItemHeight() {
    if (itemHeight > 0) return itemHeight;
    MeasureScope m(*this);
    int h = LineHeight(m.dc()) + 3;
    if (images) {
      int cx = 0, cy = 0;
      ImageList_GetIconSize(images, &cx, &cy);
      h = std::max(h, cy + 1);
    }
    return h;
  }
  // Counts whole rows only: a client height of 100 with rows of 16 gives 6. The minimum of 1 keeps
  // the scroll arithmetic working in a window lower than one row.
  int PageRows() {
    RECT c = Client();
    return std::max(1, static_cast<int>(c.bottom / ItemHeight()));
  }
  // Includes the gap of 3 pixels before the text. Paint moves x by the same amount, so hit tests
  // and drawing agree only while both use the same gap.
  int ImageWidth() {
    if (!images) return 0;
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    return cx + 3;
  }
  // One extra indent column when the top-level items have lines or buttons of their own to show,
  // otherwise none.
  int Level0() const { return (Style() & TVS_LINESATROOT) && (Style() & (TVS_HASLINES | TVS_HASBUTTONS)) ? 1 : 0; }

  // Makes the bold variant once and keeps it until the base font is a different handle. The
  // control owns the result: it is deleted here on a change and in WM_NCDESTROY at the end.
  HFONT BoldFont() {
    HFONT base = DrawFont();
    if (boldFont && boldFor == base) return boldFont;
    if (boldFont) DeleteObject(boldFont);
    LOGFONTA lf{};
    GetObjectA(base, sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    boldFont = CreateFontIndirectA(&lf);
    boldFor = base;
    return boldFont;
  }

  std::string TextOf(Node* n) {
    if (!n->textCallback) return n->text;
    NMTVDISPINFOA di{};
    char buffer[1024] = {};
    di.item.mask = TVIF_TEXT;
    di.item.hItem = n->handle;
    di.item.lParam = n->param;
    di.item.pszText = buffer;
    di.item.cchTextMax = sizeof(buffer);
    // The parent may fill the buffer or point pszText at a string of its own, so the result is
    // read through pszText and not from the buffer.
    Notify(&di.hdr, TVN_GETDISPINFOA);
    return di.item.pszText ? std::string(di.item.pszText) : std::string();
  }

  // Rectangles of a visible row: the whole row, the text.
  bool RowRects(Node* n, RECT* row, RECT* text) {
    int r = RowOf(n);
    if (r < 0) return false;
    RECT c = Client();
    // The position is relative to the first row shown, so a row scrolled off the top gets a
    // negative y: row 2 with top 5 and height 16 starts at -48. False is returned only for items
    // without a row.
    int y = (r - top) * ItemHeight();
    if (row) *row = RECT{0, y, c.right, y + ItemHeight()};
    if (text) {
      MeasureScope m(*this);
      // Bold text is wider, so it has to be measured in the font that Paint draws it with.
      if (n->state & TVIS_BOLD) SelectObject(m.dc(), BoldFont());
      int x = (Depth(n) + Level0()) * indent + ImageWidth();
      SIZE s = TextSize(m.dc(), TextOf(n));
      *text = RECT{x, y, x + s.cx + 4, y + ItemHeight()};
    }
    return true;
  }

  // Finds the row from y first and the part of the row from x afterwards. The item is returned for
  // every part of its row, including the indent and the space to the right, so callers must look
  // at the flags before acting on it.
  Node* HitTest(POINT pt, UINT* flags) {
    RECT c = Client();
    UINT f = 0;
    Node* hit = nullptr;
    if (pt.y < 0) f = TVHT_ABOVE;
    else if (pt.y >= c.bottom) f = TVHT_BELOW;
    if (pt.x < 0) f |= TVHT_TOLEFT;
    else if (pt.x >= c.right) f |= TVHT_TORIGHT;
    // Any flag set so far means the point is outside the client area, where no item is looked for.
    if (!f) {
      auto v = Visible();
      // With top 2 and rows of 16 pixels, y = 35 is the third row shown and so row 4 of the list.
      int row = top + static_cast<int>(pt.y / ItemHeight());
      if (row >= 0 && row < static_cast<int>(v.size())) {
        hit = v[static_cast<size_t>(row)].first;
        int depth = v[static_cast<size_t>(row)].second + Level0();
        // Where the image or text begins. The button sits in the indent column just before it: at
        // depth 2 with an indent of 19, x0 is 38, pixels 19 to 37 belong to the button and those
        // further left are plain indent.
        int x0 = depth * indent;
        RECT text{};
        RowRects(hit, nullptr, &text);
        if (pt.x < x0 - indent) f = TVHT_ONITEMINDENT;
        else if (pt.x < x0) f = HasKids(hit) && (Style() & TVS_HASBUTTONS) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
        else if (pt.x < x0 + ImageWidth()) f = TVHT_ONITEMICON;
        else if (pt.x < text.right) f = TVHT_ONITEMLABEL;
        else f = TVHT_ONITEMRIGHT;
      } else {
        f = TVHT_NOWHERE;
      }
    }
    if (flags) *flags = f;
    return hit;
  }

  // Fills the old or new half of a notification. A null item gives a null handle and zeros, which
  // is how a selection from or to nothing is reported. The text is not included, as the mask
  // shows.
  void FillItem(TVITEMA& out, Node* n) {
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    out.hItem = n ? n->handle : nullptr;
    out.state = n ? n->state : 0;
    out.stateMask = 0xFFFF;
    out.lParam = n ? n->param : 0;
  }

  // Selects an item as the caret item; the parent may refuse. With
  // `ensure`, the item's ancestors open and it scrolls into view.
  bool Select(Node* n, UINT action, bool ensure = true) {
    if (n == caret) {
      // Choosing the current item again sends no notification but still scrolls it into view.
      if (n && ensure) EnsureVisible(n);
      return true;
    }
    if (selecting) return false;
    NMTREEVIEWA nm{};
    nm.action = action;
    FillItem(nm.itemOld, caret);
    FillItem(nm.itemNew, n);
    selecting = true;
    bool refused = Notify(&nm.hdr, TVN_SELCHANGINGA) != 0;
    selecting = false;
    if (refused || Gone()) return false;
    if (n && !Get(n->handle)) return false;
    // The bit moves together with caret, before TVN_SELCHANGED goes out, so a handler that queries
    // the control sees the new selection.
    if (caret) caret->state &= ~static_cast<UINT>(TVIS_SELECTED);
    Node* old = caret;
    caret = n;
    if (n) n->state |= TVIS_SELECTED;
    if (n && ensure) EnsureVisible(n);
    Invalidate();
    // Both halves are filled again because the state bits have changed since TVN_SELCHANGING.
    FillItem(nm.itemOld, old && Get(old->handle) ? old : nullptr);
    FillItem(nm.itemNew, n);
    Notify(&nm.hdr, TVN_SELCHANGEDA);
    return true;
  }

  // Opens or closes an item. Notifies (and may be refused) when `notify`.
  bool Expand(Node* n, UINT code, bool notify) {
    if (!n) return false;
    // The low two bits hold the action: collapse is 1, expand 2 and toggle 3. Flags such as
    // TVE_COLLAPSERESET lie above them and are tested on their own.
    UINT action = code & 3;
    bool open = Expanded(n);
    bool want = action == TVE_TOGGLE ? !open : action == TVE_EXPAND;
    // Nothing to do when the item is already as wanted. A collapse with reset goes on even for a
    // closed item, since its children still have to be deleted.
    if (want == open && !(code & TVE_COLLAPSERESET)) return want ? HasKids(n) : true;
    if (want && !HasKids(n) && n->children != I_CHILDRENCALLBACK) return false;
    NMTREEVIEWA nm{};
    nm.action = want ? TVE_EXPAND : TVE_COLLAPSE;
    FillItem(nm.itemNew, n);
    // The first opening notifies even when the caller asked for silence, as TVM_EXPAND does, so a
    // parent that fills in children on demand gets its chance to add them.
    bool firstTime = !(n->state & TVIS_EXPANDEDONCE);
    if (notify || (want && firstTime)) {
      if (Notify(&nm.hdr, TVN_ITEMEXPANDINGA) || Gone() || !Get(n->handle)) return false;
    }
    if (want) n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else n->state &= ~static_cast<UINT>(TVIS_EXPANDED);
    if (!want && (code & TVE_COLLAPSERESET)) {
      // Forgetting the earlier opening makes the next one count as the first again, so the parent
      // is notified and can supply the children anew.
      n->state &= ~static_cast<UINT>(TVIS_EXPANDEDONCE);
      DeleteChildren(n);
    }
    // A caret hidden by the collapse moves to the collapsed item.
    if (!want && caret && caret != n) {
      // After a reset the caret can no longer be below this item, because DeleteNode has already
      // cleared it. For a plain collapse Select is told not to ensure visibility; nothing here
      // needs scrolling, as the row range is clamped next.
      for (Node* p = caret->parent; p; p = p->parent)
        if (p == n) {
          Select(n, TVC_UNKNOWN, false);
          break;
        }
    }
    if (Gone()) return true;
    ClampTop();
    UpdateScroll();
    Invalidate();
    if (notify || (want && firstTime)) {
      FillItem(nm.itemNew, n);
      Notify(&nm.hdr, TVN_ITEMEXPANDEDA);
    }
    return true;
  }

  void EnsureVisible(Node* n) {
    bool changed = false;
    for (Node* p = n->parent; p && p != &root; p = p->parent)
      if (!Expanded(p)) {
        // Ancestors are opened by setting the bits directly, without TVN_ITEMEXPANDING, so the
        // parent cannot refuse this. It must happen before RowOf, which finds no row under a
        // closed item.
        p->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
        changed = true;
      }
    int r = RowOf(n), page = PageRows();
    // Scrolls by the smallest amount that helps. With top 0 and a page of 10, row 12 gives top 3,
    // which puts it last on the page; a row above the top becomes the first.
    if (r < top) top = r, changed = true;
    else if (r >= top + page) top = r - page + 1, changed = true;
    if (changed) {
      UpdateScroll();
      Invalidate();
    }
  }

  void ClampTop() {
    int count = static_cast<int>(Visible().size());
    // The last page stays full: 50 rows and a page of 10 allow a top of at most 40. With fewer
    // rows than a page only 0 is left.
    top = std::clamp(top, 0, std::max(0, count - PageRows()));
  }

  void UpdateScroll() {
    if (Style() & TVS_NOSCROLL) return;
    int count = static_cast<int>(Visible().size());
    bool need = count > PageRows();
    bool has = (Style() & WS_VSCROLL) != 0;
    // The bar is switched only when the need differs from the current style, so ordinary updates
    // leave the window frame alone.
    if (need != has) ShowScrollBar(hwnd, SB_VERT, need);
    if (!need) {
      top = 0;
      return;
    }
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range is inclusive and the system takes the page off it: 50 rows with a page of 10 let
    // the thumb reach 49 - 10 + 1 = 40, the same limit as in ClampTop.
    si.nMax = count - 1;
    si.nPage = static_cast<UINT>(PageRows());
    si.nPos = top;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  }

  // Accepts any row number, since it clamps first; a request that ends up at the old position
  // causes no repaint.
  void SetTop(int t) {
    int old = top;
    top = t;
    ClampTop();
    if (top != old) {
      UpdateScroll();
      Invalidate();
    }
  }

  // Deletes children before their parent, so each TVN_DELETEITEM goes out while the item is still
  // linked and its lParam is available for the receiver to free. Pointers to the node are cleared
  // and it is unlinked before the map entry is erased, because that erase frees it.
  void DeleteNode(Node* n) {
    while (!n->kids.empty()) DeleteNode(n->kids.back());
    NMTREEVIEWA nm{};
    FillItem(nm.itemOld, n);
    if (!Gone()) Notify(&nm.hdr, TVN_DELETEITEMA);
    if (caret == n) caret = nullptr;
    if (dropHilite == n) dropHilite = nullptr;
    Node* parent = n->parent;
    auto& sib = parent->kids;
    sib.erase(std::find(sib.begin(), sib.end(), n));
    nodes.erase(n->handle);
  }

  void DeleteChildren(Node* n) {
    while (!n->kids.empty()) DeleteNode(n->kids.back());
  }

  // Deletes an item with its subtree; a deleted caret item passes the
  // selection on to a neighbour.
  bool Delete(HTREEITEM h) {
    // Null clears the whole tree just as TVI_ROOT does. The caret is dropped first, so no
    // selection is passed from item to item while everything goes.
    if (h == TVI_ROOT || h == nullptr) {
      Node* old = caret;
      caret = nullptr;
      (void)old;
      DeleteChildren(&root);
      top = 0;
      UpdateScroll();
      Invalidate();
      return true;
    }
    Node* n = Get(h);
    if (!n) return false;
    bool caretInside = false;
    // Walks up from the caret, so deleting an ancestor of the selected item counts as well as
    // deleting the item itself.
    for (Node* p = caret; p; p = p->parent)
      if (p == n) caretInside = true;
    Node* next = nullptr;
    if (caretInside) {
      auto& sib = n->parent->kids;
      auto it = std::find(sib.begin(), sib.end(), n);
      // The next sibling is preferred, then the previous one, then the parent. Of A, B and C,
      // deleting B selects C and deleting C selects B; an only child hands over to its parent, and
      // a lone top-level item leaves no selection.
      if (it + 1 != sib.end()) next = *(it + 1);
      else if (it != sib.begin()) next = *(it - 1);
      else if (n->parent != &root) next = n->parent;
    }
    Node* parent = n->parent;
    DeleteNode(n);
    // A parent that has lost its last child counts as closed, so children added later do not
    // appear by themselves. One with an explicit child count keeps its state.
    if (parent != &root && parent->kids.empty() && parent->children == -2) parent->state &= ~static_cast<UINT>(TVIS_EXPANDED);
    if (caretInside && !Gone()) {
      caret = nullptr;
      if (next) Select(next, TVC_UNKNOWN);
    }
    ClampTop();
    UpdateScroll();
    Invalidate();
    return true;
  }

  void SetItem(Node* n, const TVITEMA& item) {
    if (item.mask & TVIF_TEXT) {
      // LPSTR_TEXTCALLBACK is a marker value and not a string, so it has to be recognised before
      // anything reads through the pointer.
      n->textCallback = item.pszText == LPSTR_TEXTCALLBACKA;
      n->text = n->textCallback || !item.pszText ? std::string() : std::string(item.pszText);
    }
    if (item.mask & TVIF_IMAGE) n->image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE) n->selImage = item.iSelectedImage;
    if (item.mask & TVIF_PARAM) n->param = item.lParam;
    if (item.mask & TVIF_CHILDREN) n->children = item.cChildren;
    if (item.mask & TVIF_STATE) {
      // The selected bit is kept apart from the other state bits, since setting it has to go
      // through Select, with its notifications and the chance of refusal. A request to clear it is
      // ignored.
      UINT mask = item.stateMask & ~static_cast<UINT>(TVIS_SELECTED);
      n->state = (n->state & ~mask) | (item.state & mask);
      if ((item.stateMask & TVIS_SELECTED) && (item.state & TVIS_SELECTED) && caret != n) Select(n, TVC_UNKNOWN, false);
    }
    UpdateScroll();
    Invalidate();
  }

  HTREEITEM Insert(const TVINSERTSTRUCTA& ins) {
    Node* parent = GetOrRoot(ins.hParent);
    if (!parent) return nullptr;
    auto node = std::make_unique<Node>();
    Node* n = node.get();
    nextHandle += 8;
    n->handle = reinterpret_cast<HTREEITEM>(nextHandle);
    // Marks the child count as not given; SetItemQuiet replaces it if the caller supplies
    // TVIF_CHILDREN.
    n->children = -2;
    n->parent = parent;
    TVITEMA item = ins.item;
    // The state is taken out and merged below, so inserting an item does not select it even when
    // TVIS_SELECTED is passed.
    item.mask &= ~static_cast<UINT>(TVIF_STATE);
    SetItemQuiet(n, item);
    if (ins.item.mask & TVIF_STATE) {
      UINT mask = ins.item.stateMask & ~static_cast<UINT>(TVIS_SELECTED);
      n->state = (n->state & ~mask) | (ins.item.state & mask);
    }
    auto& sib = parent->kids;
    HTREEITEM after = ins.hInsertAfter;
    if (after == TVI_FIRST) {
      sib.insert(sib.begin(), n);
    } else if (after == TVI_SORT) {
      auto it = sib.begin();
      std::string t = TextOf(n);
      while (it != sib.end() && CompareNoCase(TextOf(*it), t) <= 0) ++it;
      sib.insert(it, n);
    } else {
      auto it = sib.end();
      // A null or unknown sibling handle leaves the position at the end, the same as TVI_LAST.
      if (after && after != TVI_LAST) {
        auto found = std::find_if(sib.begin(), sib.end(), [&](Node* s) { return s->handle == after; });
        if (found != sib.end()) it = found + 1;
      }
      sib.insert(it, n);
    }
    nodes[n->handle] = std::move(node);
    UpdateScroll();
    Invalidate();
    return n->handle;
  }

  // Copies the fields without repainting, scrolling or touching the state, for a node that Insert
  // has not linked into the tree yet.
  void SetItemQuiet(Node* n, const TVITEMA& item) {
    if (item.mask & TVIF_TEXT) {
      n->textCallback = item.pszText == LPSTR_TEXTCALLBACKA;
      n->text = n->textCallback || !item.pszText ? std::string() : std::string(item.pszText);
    }
    if (item.mask & TVIF_IMAGE) n->image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE) n->selImage = item.iSelectedImage;
    if (item.mask & TVIF_PARAM) n->param = item.lParam;
    if (item.mask & TVIF_CHILDREN) n->children = item.cChildren;
  }

  // Moves by rows, not siblings, and gives null when the step leaves the list instead of stopping
  // at its end. Callers decide what that means.
  Node* NextVisible(Node* n, int step) {
    auto v = Visible();
    int r = -1;
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i].first == n) r = static_cast<int>(i);
    if (r < 0) return nullptr;
    int t = r + step;
    if (t < 0 || t >= static_cast<int>(v.size())) return nullptr;
    return v[static_cast<size_t>(t)].first;
  }

  HTREEITEM GetNext(UINT code, HTREEITEM h) {
    Node* n = Get(h);
    auto handle = [](Node* x) { return x ? x->handle : nullptr; };
    switch (code) {
      case TVGN_ROOT:
        return root.kids.empty() ? nullptr : root.kids.front()->handle;
      case TVGN_CARET:
        return handle(caret);
      case TVGN_DROPHILITE:
        return handle(dropHilite);
      case TVGN_CHILD: {
        // The root is accepted here, so null or TVI_ROOT gives the first top-level item, whereas
        // the parent and sibling queries need a real item.
        Node* p = GetOrRoot(h);
        return p && !p->kids.empty() ? p->kids.front()->handle : nullptr;
      }
      case TVGN_PARENT:
        return n && n->parent != &root ? n->parent->handle : nullptr;
      case TVGN_NEXT:
      case TVGN_PREVIOUS: {
        if (!n) return nullptr;
        auto& sib = n->parent->kids;
        auto it = std::find(sib.begin(), sib.end(), n);
        if (code == TVGN_NEXT) return it + 1 != sib.end() ? (*(it + 1))->handle : nullptr;
        return it != sib.begin() ? (*(it - 1))->handle : nullptr;
      }
      case TVGN_FIRSTVISIBLE: {
        auto v = Visible();
        return top < static_cast<int>(v.size()) ? v[static_cast<size_t>(top)].first->handle : nullptr;
      }
      // This is the last row of the expanded tree, whether or not it is scrolled into the window.
      case TVGN_LASTVISIBLE: {
        auto v = Visible();
        return v.empty() ? nullptr : v.back().first->handle;
      }
      case TVGN_NEXTVISIBLE:
        return n ? handle(NextVisible(n, 1)) : nullptr;
      case TVGN_PREVIOUSVISIBLE:
        return n ? handle(NextVisible(n, -1)) : nullptr;
      default:
        return nullptr;
    }
  }

  // Reorders the child pointers only, so handles, the caret and the expanded bits stay valid. The
  // sort is stable: items that compare equal keep their order. A caller's function sees the lParam
  // values of two items and not their handles.
  void Sort(Node* parent, bool recurse, PFNTVCOMPARE compare, LPARAM data) {
    auto& k = parent->kids;
    if (compare) {
      std::stable_sort(k.begin(), k.end(), [&](Node* a, Node* b) { return compare(a->param, b->param, data) < 0; });
    } else {
      std::stable_sort(k.begin(), k.end(), [&](Node* a, Node* b) { return CompareNoCase(TextOf(a), TextOf(b)) < 0; });
    }
    if (recurse)
      for (Node* c : k) Sort(c, true, compare, data);
    Invalidate();
  }

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case WM_NCCREATE:
        SunkenEdgeInDialog();
        return DefWindowProcA(hwnd, m, w, l);
      case WM_DESTROY:
        // Done while the window still exists, so the parent receives TVN_DELETEITEM for the items
        // and can release what their lParam refers to.
        Delete(TVI_ROOT);
        return 0;
      case WM_NCDESTROY:
        if (boldFont) DeleteObject(boldFont), boldFont = nullptr;
        return DefWindowProcA(hwnd, m, w, l);
      case WM_SIZE:
        ClampTop();
        UpdateScroll();
        Invalidate();
        return 0;
      case WM_SETFONT:
        font = reinterpret_cast<HFONT>(w);
        // An automatic row height follows the font, so the number of rows in a page may have
        // changed.
        UpdateScroll();
        if (LOWORD(l)) Invalidate();
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_SETFOCUS:
        Invalidate();
        Notify(NM_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        Invalidate();
        Notify(NM_KILLFOCUS);
        return 0;
      case WM_ENABLE:
        Invalidate();
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        UINT flags = 0;
        Node* n = HitTest(pt, &flags);
        if (!Focused()) SetFocus(hwnd);
        if (Gone()) return 0;
        if (!n) return 0;
        // Kept as a handle because the double-click notification below may delete the item;
        // looking it up again shows whether it is still there.
        HTREEITEM h = n->handle;
        // With full row selection, the indent and the space right of the text count as part of the
        // item. The button does not and keeps its own meaning.
        bool fullRow = (Style() & TVS_FULLROWSELECT) && (flags & (TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT));
        if (flags & TVHT_ONITEMBUTTON) {
          Expand(n, TVE_TOGGLE, true);
          return 0;
        }
        if (m == WM_LBUTTONDBLCLK) {
          if (!(flags & TVHT_ONITEM) && !fullRow) return 0;
          if (Notify(NM_DBLCLK) == 0 && !Gone() && Get(h)) Expand(Get(h), TVE_TOGGLE, true);
          return 0;
        }
        if ((flags & TVHT_ONITEM) || fullRow) Select(n, TVC_BYMOUSE);
        return 0;
      }
      case WM_LBUTTONUP:
        Notify(NM_CLICK);
        return 0;
      case WM_RBUTTONDOWN:
        if (!Focused()) SetFocus(hwnd);
        return 0;
      case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        Node* n = HitTest(pt, nullptr);
        // The item under the mouse is marked while the parent answers.
        Node* mark = n;
        dropHilite = mark;
        Invalidate();
        LRESULT r = Notify(NM_RCLICK);
        // The parent may have destroyed the control while answering, so this comes before any
        // further use of its members.
        if (Gone()) return 0;
        dropHilite = nullptr;
        Invalidate();
        // A nonzero answer to NM_RCLICK means that the parent has dealt with the click, and no
        // context menu is requested.
        if (!r) ContextMenuAt(pt);
        return 0;
      }
      case WM_KEYDOWN:
        KeyDown(static_cast<UINT>(w), static_cast<UINT>(HIWORD(l)));
        return 0;
      case WM_CHAR:
        // Characters are swallowed; there is no search by typing.
        return 0;
      case WM_VSCROLL:
        if (auto to = ScrollRowTarget(w, top, PageRows(), static_cast<int>(Visible().size()))) SetTop(*to);
        return 0;
      case WM_MOUSEWHEEL:
        // One notch of the wheel is three rows: a delta of 120 lowers top by 3.
        SetTop(top - GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA * 3);
        return 0;

      case TVM_INSERTITEMA: {
        auto* ins = reinterpret_cast<const TVINSERTSTRUCTA*>(l);
        return ins ? reinterpret_cast<LRESULT>(Insert(*ins)) : 0;
      }
      case TVM_DELETEITEM:
        return Delete(reinterpret_cast<HTREEITEM>(l)) ? TRUE : FALSE;
      case TVM_EXPAND:
        return Expand(Get(reinterpret_cast<HTREEITEM>(l)), static_cast<UINT>(w), false) ? TRUE : FALSE;
      case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(l);
        if (!r) return FALSE;
        HTREEITEM h;
        // The caller stores the item handle in the first bytes of the rectangle that receives the
        // answer, so it must be read before the rectangle is written. memcpy does this without
        // treating the RECT as another type.
        std::memcpy(&h, r, sizeof(h));
        Node* n = Get(h);
        if (!n) return FALSE;
        RECT row{}, text{};
        if (!RowRects(n, &row, &text)) return FALSE;
        *r = w ? text : row;
        return TRUE;
      }
      case TVM_GETCOUNT:
        return static_cast<LRESULT>(nodes.size());
      case TVM_GETINDENT:
        return indent;
      case TVM_SETINDENT:
        indent = std::max(static_cast<int>(w), 10);
        Invalidate();
        return 0;
      case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(w == TVSIL_STATE ? stateImages : images);
      case TVM_SETIMAGELIST: {
        HIMAGELIST& slot = w == TVSIL_STATE ? stateImages : images;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(l);
        // Images can raise the automatic row height, which changes the page size.
        UpdateScroll();
        Invalidate();
        return reinterpret_cast<LRESULT>(old);
      }
      case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(GetNext(static_cast<UINT>(w), reinterpret_cast<HTREEITEM>(l)));
      case TVM_SELECTITEM: {
        HTREEITEM h = reinterpret_cast<HTREEITEM>(l);
        Node* n = Get(h);
        // Null is allowed and clears the selection or the drop mark; an unknown handle fails, and
        // so does TVI_ROOT.
        if (h && !n) return FALSE;
        switch (w & 0xFF) {
          case TVGN_CARET:
            return Select(n, TVC_UNKNOWN) ? TRUE : FALSE;
          case TVGN_DROPHILITE:
            dropHilite = n;
            Invalidate();
            return TRUE;
          case TVGN_FIRSTVISIBLE:
            if (n) {
              // Opens the ancestors first, as the item has no row until then. SetTop still clamps,
              // so an item near the end may not reach the first line.
              EnsureVisible(n);
              SetTop(RowOf(n));
            }
            return TRUE;
          default:
            return FALSE;
        }
      }
      case TVM_GETITEMA: {
        auto* item = reinterpret_cast<TVITEMA*>(l);
        if (!item) return FALSE;
        Node* n = Get(item->hItem);
        if (!n) return FALSE;
        if (item->mask & TVIF_TEXT) CopyOut(TextOf(n), item->pszText, item->cchTextMax);
        if (item->mask & TVIF_IMAGE) item->iImage = n->image;
        if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = n->selImage;
        if (item->mask & TVIF_PARAM) item->lParam = n->param;
        if (item->mask & TVIF_STATE) item->state = n->state & item->stateMask;
        // Without an explicit count the answer is 1 or 0, not the number of children.
        if (item->mask & TVIF_CHILDREN) item->cChildren = n->children == -2 ? (n->kids.empty() ? 0 : 1) : n->children;
        return TRUE;
      }
      case TVM_SETITEMA: {
        auto* item = reinterpret_cast<const TVITEMA*>(l);
        if (!item) return FALSE;
        Node* n = Get(item->hItem);
        if (!n) return FALSE;
        SetItem(n, *item);
        return TRUE;
      }
      case TVM_GETITEMSTATE: {
        Node* n = Get(reinterpret_cast<HTREEITEM>(w));
        return n ? static_cast<LRESULT>(n->state & static_cast<UINT>(l)) : 0;
      }
      case TVM_GETVISIBLECOUNT:
        return PageRows();
      case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(l);
        if (!info) return 0;
        Node* n = HitTest(info->pt, &info->flags);
        info->hItem = n ? n->handle : nullptr;
        return reinterpret_cast<LRESULT>(info->hItem);
      }
      case TVM_ENSUREVISIBLE: {
        Node* n = Get(reinterpret_cast<HTREEITEM>(l));
        if (!n) return FALSE;
        EnsureVisible(n);
        return TRUE;
      }
      case TVM_SORTCHILDREN: {
        Node* p = GetOrRoot(reinterpret_cast<HTREEITEM>(l));
        if (!p) return FALSE;
        Sort(p, w != 0, nullptr, 0);
        return TRUE;
      }
      case TVM_SORTCHILDRENCB: {
        auto* cb = reinterpret_cast<const TVSORTCB*>(l);
        Node* p = cb ? GetOrRoot(cb->hParent) : nullptr;
        if (!p) return FALSE;
        Sort(p, w != 0, cb->lpfnCompare, cb->lParam);
        return TRUE;
      }
      case TVM_SETITEMHEIGHT: {
        int old = ItemHeight();
        // Zero or a negative low word, such as the -1 used to restore the default, returns to the
        // automatic height.
        itemHeight = static_cast<int>(static_cast<short>(w)) <= 0 ? 0 : static_cast<int>(w);
        UpdateScroll();
        Invalidate();
        return old;
      }
      case TVM_GETITEMHEIGHT:
        return ItemHeight();
      case TVM_SETBKCOLOR:
        return ColorAnswer(SetColor(bk, l));
      case TVM_GETBKCOLOR:
        return ColorAnswer(bk);
      case TVM_SETTEXTCOLOR:
        return ColorAnswer(SetColor(textColor, l));
      case TVM_GETTEXTCOLOR:
        return ColorAnswer(textColor);
      case TVM_SETLINECOLOR:
        return static_cast<LRESULT>(SetColor(lineColor, l));
      case TVM_GETLINECOLOR:
        return static_cast<LRESULT>(lineColor);
      // Label editing and drag images are not offered, so these requests answer with a null
      // handle.
      case TVM_GETEDITCONTROL:
      case TVM_EDITLABELA:
      case TVM_CREATEDRAGIMAGE:
        return 0;
      case TVM_ENDEDITLABELNOW:
        return FALSE;
      case TVM_SETTOOLTIPS: {
        HWND old = tooltips;
        tooltips = reinterpret_cast<HWND>(w);
        return reinterpret_cast<LRESULT>(old);
      }
      case TVM_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(tooltips);
      case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing beforehand would only add flicker.
        return 1;
      case WM_PAINT:
        Paint();
        return 0;
      default:
        return Default(m, w, l);
    }
  }

  void KeyDown(UINT vk, UINT flags) {
    NMTVKEYDOWN kd{};
    kd.wVKey = static_cast<WORD>(vk);
    kd.flags = flags;
    Notify(&kd.hdr, TVN_KEYDOWN);
    if (Gone()) return;
    // Taken after TVN_KEYDOWN, so that rows added or removed by the parent's handler are taken
    // into account.
    auto v = Visible();
    if (v.empty()) return;
    Node* n = caret;
    if (!n) {
      // With no caret there is nothing to move from, so the key only selects the first row.
      Select(v.front().first, TVC_BYKEYBOARD);
      return;
    }
    int page = PageRows();
    switch (vk) {
      case VK_UP:
        if (Node* p = NextVisible(n, -1)) Select(p, TVC_BYKEYBOARD);
        break;
      case VK_DOWN:
        if (Node* p = NextVisible(n, 1)) Select(p, TVC_BYKEYBOARD);
        break;
      case VK_PRIOR:
        // The step is limited by the row number: row 5 with a page of 10 moves up 5, to row 0. On
        // row 0 the step is still 1, which finds nothing and selects the first row, already the
        // current one.
        if (Node* p = NextVisible(n, -std::min(page - 1, std::max(1, RowOf(n))))) Select(p, TVC_BYKEYBOARD);
        else Select(v.front().first, TVC_BYKEYBOARD);
        break;
      case VK_NEXT: {
        int r = RowOf(n);
        // Moves a page less one row, leaving one row of overlap, and stops at the last row: from
        // row 3 with a page of 10 and 8 rows the target is min(7, 12) = 7.
        int t = std::min(static_cast<int>(v.size()) - 1, r + std::max(1, page - 1));
        Select(v[static_cast<size_t>(t)].first, TVC_BYKEYBOARD);
        break;
      }
      case VK_HOME:
        Select(v.front().first, TVC_BYKEYBOARD);
        break;
      case VK_END:
        Select(v.back().first, TVC_BYKEYBOARD);
        break;
      case VK_LEFT:
        // Left closes an open item first and goes to the parent only when there is nothing to
        // close, so pressing it repeatedly climbs the tree. Right works the other way: open first,
        // then step to the first child.
        if (Expanded(n) && HasKids(n)) Expand(n, TVE_COLLAPSE, true);
        else if (n->parent != &root) Select(n->parent, TVC_BYKEYBOARD);
        break;
      case VK_RIGHT:
        if (!Expanded(n) && HasKids(n)) Expand(n, TVE_EXPAND, true);
        else if (!n->kids.empty()) Select(n->kids.front(), TVC_BYKEYBOARD);
        break;
      case VK_ADD:
        Expand(n, TVE_EXPAND, true);
        break;
      case VK_SUBTRACT:
        Expand(n, TVE_COLLAPSE, true);
        break;
      case VK_RETURN:
        Notify(NM_RETURN);
        break;
      default:
        break;
    }
  }

  void Paint() {
    PaintScope p(*this);
    HDC dc = p.dc();
    if (!dc) return;
    RECT c = Client();
    // Must run before the dc's colours are read below, because the parent's answer to
    // WM_CTLCOLOREDIT can set them. Colours set by message take precedence over those.
    HBRUSH ctl = ControlColor(*this, dc, WM_CTLCOLOREDIT);
    COLORREF back = bk != CLR_NONE && bk != static_cast<COLORREF>(-1) ? bk : GetBkColor(dc);
    if (bk != CLR_NONE && bk != static_cast<COLORREF>(-1)) FillSolid(dc, c, bk);
    else FillRect(dc, &c, ctl);
    COLORREF fore = textColor != CLR_NONE && textColor != static_cast<COLORREF>(-1) ? textColor : GetTextColor(dc);
    if (!Enabled()) fore = GetSysColor(COLOR_GRAYTEXT);
    COLORREF lines = lineColor == CLR_DEFAULT ? GetSysColor(COLOR_3DSHADOW) : lineColor;
    SetBkMode(dc, TRANSPARENT);
    auto v = Visible();
    int h = ItemHeight();
    bool hasLines = Style() & TVS_HASLINES, hasButtons = Style() & TVS_HASBUTTONS;
    int l0 = Level0();
    // Draws every second pixel, leaving out the end point, and handles only vertical and
    // horizontal lines.
    auto dotted = [&](int x0, int y0, int x1, int y1) {
      if (x0 == x1) {
        for (int y = y0; y < y1; y += 2) SetPixelV(dc, x0, y, lines);
      } else {
        for (int x = x0; x < x1; x += 2) SetPixelV(dc, x, y0, lines);
      }
    };
    for (int row = top; row < static_cast<int>(v.size()); ++row) {
      int y = (row - top) * h;
      if (y >= c.bottom) break;
      Node* n = v[static_cast<size_t>(row)].first;
      int depth = v[static_cast<size_t>(row)].second + l0;
      int x = depth * indent;
      int mid = y + h / 2;
      // Lines: to the parent's column, and the columns of the ancestors
      // that have later siblings.
      if (hasLines && (depth > 0)) {
        // The centre of the indent column before the item: depth 1 with an indent of 19 gives x =
        // 19 and cx = 19 - 9 - 1 = 9. The button below uses the same formula, so the line runs
        // through its middle.
        int cx = x - indent / 2 - 1;
        dotted(cx + 1, mid, x, mid);
        auto& sib = n->parent->kids;
        bool last = sib.back() == n;
        bool first = sib.front() == n && n->parent == &root;
        // The very first top-level item has nothing above to connect to, so its line starts at the
        // middle; a last sibling ends there because nothing follows below.
        dotted(cx, first ? mid : y, cx, last ? mid + 1 : y + h);
        int col = depth - 1;
        // Goes up one ancestor and one column at a time. At depth 2 with an indent of 19 the
        // parent's column is 1, or ax = 9. Ancestors that are last siblings leave their column
        // empty.
        for (Node* a = n->parent; a && a != &root; a = a->parent, --col) {
          auto& as = a->parent->kids;
          if (as.back() != a) {
            int ax = col * indent - indent / 2 - 1;
            // Without the extra root column, a top-level ancestor has column 0 and a negative
            // position, so its line is left out.
            if (ax >= 0) dotted(ax, y, ax, y + h);
          }
        }
      }
      if (hasButtons && HasKids(n) && depth > 0) {
        int cx = x - indent / 2 - 1;
        RECT b{cx - 4, mid - 4, cx + 5, mid + 5};
        FillSolid(dc, b, back);
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_3DSHADOW));
        FrameRect(dc, &b, frame);
        DeleteObject(frame);
        COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
        FillSolid(dc, RECT{cx - 2, mid, cx + 3, mid + 1}, sign);
        // The horizontal bar is drawn for both states; the vertical one turns the minus into a
        // plus on closed items.
        if (!Expanded(n)) FillSolid(dc, RECT{cx, mid - 2, cx + 1, mid + 3}, sign);
      }
      bool selected = n == caret;
      if (images) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images, &cx, &cy);
        int index = selected ? n->selImage : n->image;
        if (index >= 0) ImageList_Draw(images, index, dc, x, y + (h - cy) / 2, ILD_TRANSPARENT);
        x += cx + 3;
      }
      std::string text = TextOf(n);
      HGDIOBJ oldFont = nullptr;
      if (n->state & TVIS_BOLD) oldFont = SelectObject(dc, BoldFont());
      SIZE s = TextSize(dc, text);
      RECT tr{x, y, x + s.cx + 4, y + h};
      if (Style() & TVS_FULLROWSELECT) tr.right = c.right;
      bool focused = Focused();
      // A selected item loses its highlight when the focus leaves unless TVS_SHOWSELALWAYS is set.
      // A drop mark shows regardless of focus.
      bool hilite = (selected && (focused || (Style() & TVS_SHOWSELALWAYS))) || n == dropHilite ||
                    (n->state & TVIS_DROPHILITED);
      COLORREF color = fore;
      if (hilite) {
        // Selection without focus gets the dull face colour and keeps the normal text colour, to
        // set it apart from the active one.
        bool strong = n == dropHilite || (n->state & TVIS_DROPHILITED) || focused;
        FillSolid(dc, tr, GetSysColor(strong ? COLOR_HIGHLIGHT : COLOR_3DFACE));
        color = strong ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fore;
      }
      SetTextColor(dc, color);
      RECT textRect = tr;
      textRect.left += 2;
      DrawTextA(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      // The dc is shared by the rows, so without this the rows after a bold item would be bold
      // too.
      if (oldFont) SelectObject(dc, oldFont);
      if (selected && focused) DrawFocusRect(dc, &tr);
    }
  }
};

}  // namespace

void RegisterTreeView() {
  // CS_DBLCLKS is required for the double-click branch in Handle; without it the system sends a
  // second WM_LBUTTONDOWN instead of WM_LBUTTONDBLCLK.
  RegisterControlClass(WC_TREEVIEW, ControlProc<Tree>, CS_DBLCLKS, nullptr, -1);
}

}  // namespace kesuctl

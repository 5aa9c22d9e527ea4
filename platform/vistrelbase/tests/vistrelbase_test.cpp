// The drawing controls' shared part, driven through a small control of its
// own: calls by dispatch id and types, the call log, refused calls and
// failures, the context menu, and text in the module's code page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "afxwin.h"
#include "vistrelbase.h"
#include "winctrlhost.h"
#include "winhost.h"

namespace {

// Registration and CreateControl must use the same identifier, as it is what leads to the window
// class.
const char* kClsid = "{0B1E55ED-0000-4000-8000-00000000BA5E}";

// A control with a few methods of each kind: arrays in and out, a result,
// a refusal, a failure, and the context menu on the right button.
class TestControl {
 public:
  // The ids and parameter lists here have to agree with those in Wrapper, because Handle compares
  // count and types exactly.
  explicit TestControl(HWND hwnd) : hwnd_(hwnd), dispatcher_("test control") {
    dispatcher_.Add({5, "DrawPolygon", VTS_I4 VTS_PR8 VTS_PR8, VT_EMPTY}, [this](vistrel::Call& c) {
      long n = c.Long(0);
      // Checked before the conversion below, where -1 would turn into an enormous size_t.
      if (n < 0) return dispatcher_.Refuse(c, "negative count");
      auto xs = c.ReadArray(1, static_cast<size_t>(n));
      auto ys = c.ReadArray(2, static_cast<size_t>(n));
      // Stores the number of values actually read, which is 0 for a null array whatever n says.
      polygons.push_back(xs.size());
    });
    dispatcher_.Add({31, "GetTextWidth", VTS_R8 VTS_BSTR, VT_R8}, [](vistrel::Call& c) {
      // Leaves without SetResult and without Refuse: the caller gets the 0.0 that Handle prepared,
      // and the refused count stays as it was.
      if (!std::isfinite(c.Double(0))) return;
      // The size is in UTF-8 bytes, so 0.5 with "abcd" gives 0.5 * 4 = 2.0.
      c.SetResult(KesuVariant::Double(c.Double(0) * static_cast<double>(c.Text(1).size())));
    });
    dispatcher_.Add({38, "SaveMetafile", VTS_BSTR, VT_EMPTY}, [](vistrel::Call& c) {
      // Thrown as a pointer, the form Handle catches and deletes; its description becomes the
      // message of the failed call.
      throw new COleDispatchException(("cannot write " + c.Text(0)).c_str(), 38);
    });
    dispatcher_.Add({51, "GetExtents", VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8, VT_EMPTY}, [](vistrel::Call& c) {
      // Writes one value through each pointer, 0.5, 1.5, 2.5 and 3.5, so swapped arguments would
      // show.
      for (size_t i = 0; i < 4; ++i) c.WriteArray(i, {static_cast<double>(i) + 0.5});
    });
    dispatcher_.Add({53, "AddMenuItem", VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL, VT_EMPTY}, [this](vistrel::Call& c) {
      menu.Add(c.Text(0), c.Int32(1), c.Bool(2), c.Bool(3));
    });
  }
  vistrel::Dispatcher& dispatcher() { return dispatcher_; }
  bool OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_RBUTTONUP) return false;
    // LOWORD and HIWORD are unsigned; the casts through short keep coordinates left of or above
    // the window negative.
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::ClientToScreen(hwnd_, &p);
    long chosen = menu.Track(hwnd_, p);
    // Event 7 is the one Container maps; a result of 0 means nothing was chosen and raises
    // nothing.
    if (chosen) vistrel::FireEvent(hwnd_, 7, {KesuVariant::Long(chosen)});
    *result = 0;
    return true;
  }

  vistrel::ContextMenu menu;
  std::vector<size_t> polygons;

 private:
  HWND hwnd_;
  vistrel::Dispatcher dispatcher_;
};

// A static inside the function is made on first use and shared by all tests; entries come and go
// with their windows.
vistrel::Windows<TestControl>& Controls() {
  static vistrel::Windows<TestControl> windows;
  return windows;
}

// A window procedure is a plain function pointer and cannot carry the state map, so this one binds
// it.
LRESULT CALLBACK TestControlProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return vistrel::ControlWindowProc(Controls(), h, m, w, l);
}

// The wrapper as the module writes one: one InvokeHelper per method.
class Wrapper : public CWnd {
 public:
  // InvokeHelper takes its arguments variadically, so the VTS_ list must describe exactly what is
  // passed after it.
  void DrawPolygon(long n, double* xs, double* ys) {
    InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PR8 VTS_PR8, n, xs, ys);
  }
  double GetTextWidth(double h, const char* text) {
    // Starts at -1 so that a result of 0 shows the call really wrote it.
    double result = -1;
    InvokeHelper(31, DISPATCH_METHOD, VT_R8, &result, VTS_R8 VTS_BSTR, h, text);
    return result;
  }
  void GetExtents(double* a, double* b, double* c, double* d) {
    InvokeHelper(51, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8, a, b, c, d);
  }
  void AddMenuItem(const char* text, long id, BOOL enabled, BOOL checked) {
    InvokeHelper(53, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL, text, id, enabled, checked);
  }
};

class Container : public CWnd {
 public:
  std::vector<long> commands;

 protected:
  void OnMenuCommand(long id) { commands.push_back(id); }
  DECLARE_EVENTSINK_MAP()
};

// Ties event 7 of the child with id 100 to the handler; the id must be the one passed to
// CreateControl in SetUp.
BEGIN_EVENTSINK_MAP(Container, CWnd)
  ON_EVENT(Container, 100, 7, Container::OnMenuCommand, VTS_I4)
END_EVENTSINK_MAP()

class VistrelBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KesuResetWindowSystem();
    KesuRegisterStandardControls();
    vistrel::RegisterControl("VistrelBaseTest", kClsid, TestControlProc);
    // The sink holds this fixture's address, so TearDown has to put the previous one back before
    // the fixture is gone.
    previousLog_ = KesuSetWindowLogSink([this](const std::string& line) { logged_.push_back(line); });
    ASSERT_TRUE(container_.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    // The container must exist first, as it is the control's parent and receives its events.
    ASSERT_TRUE(control_.CreateControl(kClsid, "", WS_VISIBLE, CRect(0, 0, 200, 100), &container_, 100));
  }
  // The control goes before its parent. The menu hook is cleared because a test may have left one
  // that refers to its own local variables.
  void TearDown() override {
    control_.DestroyWindow();
    container_.DestroyWindow();
    KesuSetMenuHook(nullptr);
    KesuSetWindowLogSink(std::move(previousLog_));
    KesuResetWindowSystem();
  }
  // Valid only while the control's window exists; the map, not the temporary pointer, keeps the
  // object alive.
  TestControl& State() { return *Controls().Get(control_.m_hWnd); }

  Container container_;
  Wrapper control_;
  std::vector<std::string> logged_;
  KesuWindowLogSink previousLog_;
};

TEST_F(VistrelBaseTest, CallsAreDecodedByIdAndLoggedWithTheArraysAsTheyWereAtTheCall) {
  double xs[3] = {0, 1, 2}, ys[3] = {0, 0.5, -1e-3};
  control_.DrawPolygon(3, xs, ys);
  // ReadArray copied the values during the call, so the log line below must still start with 0.
  xs[0] = 99;  // the caller reuses its buffer
  EXPECT_DOUBLE_EQ(control_.GetTextWidth(0.5, "abcd"), 2.0);
  double e[4] = {};
  control_.GetExtents(&e[0], &e[1], &e[2], &e[3]);
  EXPECT_EQ(std::vector<double>(e, e + 4), (std::vector<double>{0.5, 1.5, 2.5, 3.5}));

  const auto& log = State().dispatcher().Log();
  ASSERT_EQ(log.size(), 3u);
  // -1e-3 lies within the range printed in plain digits, hence "-0.001".
  EXPECT_EQ(log[0].Text(), "DrawPolygon(3, [0 1 2], [0 0.5 -0.001])");
  EXPECT_EQ(log[1].Text(), "GetTextWidth(0.5, \"abcd\")");
  // The arguments were only written, never read, yet show as values because WriteArray records
  // them too.
  EXPECT_EQ(log[2].Text(), "GetExtents([0.5], [1.5], [2.5], [3.5])");
  EXPECT_EQ(State().polygons, (std::vector<size_t>{3}));
}

TEST_F(VistrelBaseTest, CallsTheControlCannotAnswerRaiseTheDispatchExceptionWithTheReason) {
  struct Case {
    const char* what;
    std::function<void(CWnd&)> call;
    DISPID dispid;
    const char* message;
  };
  // The first three fail in Handle before a record is made, the last one inside its handler.
  // "float for double" passes the same 1.0, so only the declared type differs.
  const Case cases[] = {
      {"unknown id", [](CWnd& w) { w.InvokeHelper(99, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }, 99,
       "test control: no method with the dispatch id 99"},
      {"float for double",
       [](CWnd& w) { w.InvokeHelper(31, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R4 VTS_BSTR, 1.0, "x"); }, 31,
       "test control: GetTextWidth called with arguments of other types"},
      {"missing argument", [](CWnd& w) { w.InvokeHelper(31, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8, 1.0); }, 31,
       "test control: GetTextWidth called with arguments of other types"},
      {"failure inside", [](CWnd& w) { w.InvokeHelper(38, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, "C:\\x.emf"); },
       38, "cannot write C:\\x.emf"},
  };
  for (const Case& c : cases) {
    // Stays empty when nothing is thrown, so a call that wrongly succeeds fails the comparison
    // below.
    std::string message;
    DISPID dispid = 0;
    try {
      c.call(control_);
    } catch (COleDispatchException* e) {
      message = e->m_strDescription.GetString();
      dispid = e->m_dispid;
      e->Delete();
    }
    EXPECT_EQ(message, c.message) << c.what;
    EXPECT_EQ(dispid, c.dispid) << c.what;
  }
  // Only the call that reached its method is in the log.
  ASSERT_EQ(State().dispatcher().Log().size(), 1u);
  EXPECT_EQ(State().dispatcher().Log()[0].method, "SaveMetafile");
}

TEST_F(VistrelBaseTest, RefusedInputIsLoggedOnceAndCountedAndResultsStayZero) {
  // The null arrays are not touched, since the count is refused before either is read.
  control_.DrawPolygon(-1, nullptr, nullptr);
  EXPECT_EQ(control_.GetTextWidth(NAN, "abc"), 0.0);  // the result type's zero, not the caller's -1
  // Only the negative count was refused; the NaN call returned quietly.
  EXPECT_EQ(State().dispatcher().RefusedCount(), 1);
  ASSERT_TRUE(State().dispatcher().Log()[0].refused);
  int lines = 0;
  // Each comparison adds 1 or 0, which counts the exact matches among whatever else was logged.
  for (const auto& line : logged_) lines += line == "test control: DrawPolygon refused: negative count";
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(State().polygons.empty());
}

TEST_F(VistrelBaseTest, TheContextMenuKeepsOrderSeparatorsSubmenusAndStatesAndFiresTheChosenCommand) {
  control_.AddMenuItem("Bemaßung", 30, TRUE, TRUE);
  control_.AddMenuItem("-------", 2048, FALSE, FALSE);
  control_.AddMenuItem("Schriftgröße (100%)\\80%", 41, TRUE, FALSE);
  control_.AddMenuItem("Gesperrt", 50, FALSE, FALSE);
  control_.AddMenuItem("Schriftgröße (100%)\\100%", 40, TRUE, TRUE);
  control_.AddMenuItem("Schriftgröße (100%)\\120%", 42, TRUE, FALSE);

  HMENU built = State().menu.Build();
  // Six entries make four items at the top: the three that share a prefix sit together in one
  // submenu.
  ASSERT_EQ(GetMenuItemCount(built), 4);
  EXPECT_EQ(GetMenuState(built, 0, MF_BYPOSITION) & MF_SEPARATOR, 0u);
  EXPECT_NE(GetMenuState(built, 30, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_NE(GetMenuState(built, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
  // Position 2 is where the "80%" entry came; "Gesperrt" follows it although two more submenu
  // entries were added later.
  HMENU sizes = GetSubMenu(built, 2);
  ASSERT_NE(sizes, nullptr);
  char text[64] = "";
  GetMenuStringA(built, 2, text, sizeof(text), MF_BYPOSITION);
  EXPECT_STREQ(text, "Schriftgröße (100%)");
  ASSERT_EQ(GetMenuItemCount(sizes), 3);
  // The submenu keeps the order of adding, 80%, 100%, 120%, so index 1 holds command 40.
  EXPECT_EQ(GetMenuItemID(sizes, 1), 40u);
  EXPECT_NE(GetMenuState(sizes, 40, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_NE(GetMenuState(built, 50, MF_BYCOMMAND) & MF_GRAYED, 0u);
  // Build leaves ownership with its caller; Track, used below, makes and destroys a menu of its
  // own.
  DestroyMenu(built);

  std::vector<UINT> choices = {40, 50, 0};  // an entry, a disabled one, dismissed
  for (UINT choice : choices) {
    KesuSetMenuHook([choice](const KesuMenuChoice&) { return choice; });
    // The click reaches OnMessage as WM_RBUTTONUP, which tracks the menu, and the hook answers in
    // place of a user.
    KesuRightClick(control_.m_hWnd, 20, 20);
  }
  // Three clicks, one event: the disabled entry 50 and the dismissal must both leave the container
  // without a command.
  EXPECT_EQ(container_.commands, (std::vector<long>{40}));
}

TEST_F(VistrelBaseTest, AnEmptyMenuIsNeverShown) {
  int asked = 0;
  KesuSetMenuHook([&asked](const KesuMenuChoice&) {
    ++asked;
    return 0u;
  });
  // Track returns before building a menu when there are no entries, so the hook's counter stays at
  // 0.
  KesuRightClick(control_.m_hWnd, 20, 20);
  EXPECT_EQ(asked, 0);
}

TEST(VistrelText, BytesThatAreNotUtf8ReadAsWindows1252) {
  // In "Gr\xf6\xdf" "e" the literal is split because a hex escape would take the following "e" as
  // another digit. For E0 80 AF the second byte is below A0, so E0 is given up alone, and 80 and
  // AF, which cannot start a sequence, are then read one by one as "€" and "¯".
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "abc"},
      {"Gr\xf6\xdf" "e", "Größe"},
      {"Größe", "Größe"},
      {"\x80 \x9f", "€ Ÿ"},
      {"\xc3", "Ã"},             // a sequence cut short
      {"\xe0\x80\xaf", "à€¯"},  // an overlong form
      {"\xed\xa0\x80", "í\u00a0€"},  // a surrogate
      {"\x81", "\xc2\x81"},     // a hole of the code page keeps its code
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(vistrel::ToUtf8(in), out) << in;
}

}  // namespace

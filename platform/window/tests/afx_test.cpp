// The class library's window part: message maps, window objects, commands
// and notifications with reflection, command states, dialogs with data
// exchange, modal runs, module states and control events.
#include <algorithm>
#include <cstring>

#include "afxwin.h"
#include "fakecontrols.h"
#include "msgbox.h"
#include "testsupport.h"

namespace {

enum {
  IDC_NAME = 3001,
  IDC_COUNT = 3002,
  IDC_FACTOR = 3003,
  IDC_CHECK = 3004,
  IDC_RADIO1 = 3005,
  IDC_RADIO2 = 3006,
  IDC_RADIO3 = 3007,
  IDC_KIND = 3008,
  IDC_SUB = 3009,
};

const char* kDialogs = R"(
#define IDC_NAME   3001
#define IDC_COUNT  3002
#define IDC_FACTOR 3003
#define IDC_CHECK  3004
#define IDC_RADIO1 3005
#define IDC_RADIO2 3006
#define IDC_RADIO3 3007
#define IDC_KIND   3008
#define IDC_SUB    3009

7001 DIALOGEX 0, 0, 200, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Werte"
FONT 8, "MS Sans Serif"
BEGIN
    EDITTEXT        IDC_NAME, 7, 7, 100, 14, ES_AUTOHSCROLL
    EDITTEXT        IDC_COUNT, 7, 25, 40, 14
    EDITTEXT        IDC_FACTOR, 7, 43, 40, 14
    AUTOCHECKBOX    "Mit Berme", IDC_CHECK, 7, 61, 80, 10
    AUTORADIOBUTTON "eins", IDC_RADIO1, 7, 75, 40, 10, WS_GROUP
    AUTORADIOBUTTON "zwei", IDC_RADIO2, 50, 75, 40, 10
    AUTORADIOBUTTON "drei", IDC_RADIO3, 93, 75, 40, 10
    COMBOBOX        IDC_KIND, 120, 7, 70, 14, CBS_DROPDOWNLIST | WS_GROUP
    PUSHBUTTON      "Weiter...", IDC_SUB, 120, 25, 70, 14
    PUSHBUTTON      "Abbrechen", IDCANCEL, 90, 100, 50, 14
    DEFPUSHBUTTON   "OK", IDOK, 143, 100, 50, 14
END

7002 DIALOG 0, 0, 100, 40
STYLE WS_POPUP | WS_CAPTION
CAPTION "Unterdialog"
BEGIN
    DEFPUSHBUTTON "OK", IDOK, 45, 20, 50, 14
END

7003 DIALOG 0, 0, 150, 60
STYLE DS_CONTROL | WS_CHILD | WS_VISIBLE
BEGIN
    EDITTEXT 3101, 5, 5, 60, 12
END
)";

class ValuesDlg : public CDialog {
 public:
  explicit ValuesDlg(CWnd* parent = nullptr) : CDialog(7001, parent) {}
  CString name = "Wand";
  int count = 3;
  double factor = 1.35;
  int check = 1;
  int radio = 2;
  int kind = 1;
  int minCount = 0;
  int maxCount = 100;
  int initCalls = 0;
  int subResult = 0;
  CComboBox combo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, IDC_KIND, combo);
    DDX_Text(pDX, IDC_NAME, name);
    DDV_MaxChars(pDX, name, 10);
    DDX_Text(pDX, IDC_COUNT, count);
    DDV_MinMaxInt(pDX, count, minCount, maxCount);
    DDX_Text(pDX, IDC_FACTOR, factor);
    DDX_Check(pDX, IDC_CHECK, check);
    DDX_Radio(pDX, IDC_RADIO1, radio);
    DDX_CBIndex(pDX, IDC_KIND, kind);
  }
  BOOL OnInitDialog() override {
    ++initCalls;
    CWnd* kindWnd = GetDlgItem(IDC_KIND);
    for (const char* text : {"Beton", "Stahl", "Holz"}) kindWnd->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    return CDialog::OnInitDialog();
  }
  void OnSub() {
    CDialog sub(7002, this);
    subResult = static_cast<int>(sub.DoModal());
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ValuesDlg, CDialog)
  ON_BN_CLICKED(IDC_SUB, &ValuesDlg::OnSub)
END_MESSAGE_MAP()

class AfxTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fake::Register();
    std::vector<std::string> errors;
    ASSERT_TRUE(KesuLoadResourceText("afx.rc", kDialogs, &errors)) << (errors.empty() ? "" : errors[0]);
  }
  void TearDown() override {
    WindowTest::TearDown();
    fake::Unregister();
  }
};

// ---------------------------------------------------------------------------
// Message maps

class BaseWnd : public CWnd {
 public:
  std::vector<std::string> calls;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    calls.push_back("base size " + std::to_string(cx) + "x" + std::to_string(cy));
    CWnd::OnSize(nType, cx, cy);
  }
  afx_msg void OnTimer(UINT_PTR id) { calls.push_back("base timer " + std::to_string(id)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

UINT g_registered = RegisterWindowMessageA("AfxTestRegistered");

class DerivedWnd : public BaseWnd {
 protected:
  afx_msg void OnTimer(UINT_PTR id) { calls.push_back("derived timer " + std::to_string(id)); }
  afx_msg void OnLButtonDown(UINT flags, CPoint point) {
    calls.push_back("down " + std::to_string(point.x) + "," + std::to_string(point.y) + ((flags & MK_LBUTTON) ? " L" : ""));
  }
  afx_msg LRESULT OnUser(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w + l); }
  afx_msg LRESULT OnRegistered(WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 10); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_USER + 5, &DerivedWnd::OnUser)
  ON_REGISTERED_MESSAGE(g_registered, &DerivedWnd::OnRegistered)
END_MESSAGE_MAP()

TEST_F(AfxTest, MessageMapsDispatchToTheMostDerivedHandlerAndFallBackToTheBase) {
  DerivedWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr));
  EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
  EXPECT_EQ(w.calls.front(), "base size 200x100");  // the size of creation, handled by the base map
  w.calls.clear();
  w.SendMessage(WM_TIMER, 4);
  KesuClick(w.m_hWnd, 7, 8);
  EXPECT_EQ(w.calls, (std::vector<std::string>{"derived timer 4", "down 7,8 L"}));
  EXPECT_EQ(w.SendMessage(WM_USER + 5, 2, 3), 5);
  EXPECT_EQ(w.SendMessage(g_registered, 4, 0), 40);
  // Unmapped messages go to the default procedure.
  w.SetWindowText("Titel");
  CString text;
  w.GetWindowText(text);
  EXPECT_EQ(text, "Titel");
  EXPECT_TRUE(w.DestroyWindow());
  EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST_F(AfxTest, WindowObjectsAreFoundByHandleAndLiveWithTheirWindows) {
  HWND plain = Top(0, 0, 50, 50);
  CWnd* temp = CWnd::FromHandle(plain);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(CWnd::FromHandle(plain), temp);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

  // Subclassing puts the object's map in front of the window procedure.
  DerivedWnd sub;
  ASSERT_TRUE(sub.SubclassWindow(plain));
  EXPECT_EQ(CWnd::FromHandle(plain), &sub);
  EXPECT_EQ(sub.SendMessage(WM_USER + 5, 1, 1), 2);
  Recorder::Log().clear();
  sub.SendMessage(WM_USER + 77, 0, 0);
  EXPECT_NE(Recorder::Last(plain, WM_USER + 77), nullptr);  // passed on to the old procedure
  EXPECT_FALSE(DerivedWnd().SubclassWindow(plain));  // one object per window
  EXPECT_EQ(sub.UnsubclassWindow(), plain);
  EXPECT_EQ(SendMessageA(plain, WM_USER + 5, 1, 1), 0);

  // An object that deletes itself after its window is gone.
  struct SelfDeleting : CWnd {
    explicit SelfDeleting(bool* gone) : gone_(gone) {}
    ~SelfDeleting() override { *gone_ = true; }
    void PostNcDestroy() override { delete this; }
    bool* gone_;
  };
  bool gone = false;
  auto* self = new SelfDeleting(&gone);
  ASSERT_TRUE(self->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  HWND h = self->m_hWnd;
  DestroyWindow(h);
  EXPECT_TRUE(gone);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
  // The same through the object's own DestroyWindow, which must not touch
  // the freed object afterwards.
  gone = false;
  self = new SelfDeleting(&gone);
  ASSERT_TRUE(self->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  h = self->m_hWnd;
  EXPECT_TRUE(self->DestroyWindow());
  EXPECT_TRUE(gone);
  EXPECT_FALSE(IsWindow(h));

  // Destroying the object destroys its window.
  HWND owned;
  {
    CWnd scoped;
    scoped.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    owned = scoped.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(owned));
}

#define NM_FIRST_TEST (0U - 700U)
#define NM_SECOND_TEST (0U - 701U)

// A control whose class reflects notifications back to itself.
class ReflectingButton : public CWnd {
 public:
  int clicks = 0;
  int notifies = 0;

 protected:
  afx_msg void OnClicked() { ++clicks; }
  afx_msg void OnNotifyReflect(NMHDR*, LRESULT* result) {
    ++notifies;
    *result = 9;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingButton, CWnd)
  ON_CONTROL_REFLECT(BN_CLICKED, &ReflectingButton::OnClicked)
  ON_NOTIFY_REFLECT(NM_FIRST_TEST, &ReflectingButton::OnNotifyReflect)
END_MESSAGE_MAP()

class Parent : public CWnd {
 public:
  std::vector<std::string> calls;
  BOOL firstTakes = FALSE;
  BOOL commandEnabled = TRUE;

 protected:
  afx_msg void OnButton() { calls.push_back("button"); }
  afx_msg void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
  afx_msg void OnNotifyItem(NMHDR* nm, LRESULT* result) {
    calls.push_back("notify " + std::to_string(nm->idFrom));
    *result = 5;
  }
  afx_msg BOOL OnNotifyFirst(UINT id, NMHDR*, LRESULT*) {
    calls.push_back("first " + std::to_string(id));
    return firstTakes;
  }
  afx_msg BOOL OnNotifySecond(UINT id, NMHDR*, LRESULT*) {
    calls.push_back("second " + std::to_string(id));
    return TRUE;
  }
  afx_msg void OnMenuCommand() { calls.push_back("menu"); }
  afx_msg void OnUpdateMenuCommand(CCmdUI* ui) { ui->Enable(commandEnabled); }
  afx_msg void OnChange() { calls.push_back("change"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
  ON_BN_CLICKED(10, &Parent::OnButton)
  ON_COMMAND_RANGE(20, 29, &Parent::OnRange)
  ON_NOTIFY(NM_SECOND_TEST, 30, &Parent::OnNotifyItem)
  ON_NOTIFY_EX(NM_FIRST_TEST, 31, &Parent::OnNotifyFirst)
  ON_NOTIFY_EX_RANGE(NM_FIRST_TEST, 30, 39, &Parent::OnNotifySecond)
  ON_COMMAND(500, &Parent::OnMenuCommand)
  ON_UPDATE_COMMAND_UI(500, &Parent::OnUpdateMenuCommand)
  ON_EN_CHANGE(11, &Parent::OnChange)
END_MESSAGE_MAP()

TEST_F(AfxTest, CommandsAndNotificationsFindTheirHandlersAndReflectionComesFirst) {
  Parent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
  HWND b10 = Child(parent.m_hWnd, 10, 0, 0, 10, 10);
  HWND b25 = Child(parent.m_hWnd, 25, 0, 0, 10, 10);
  HWND item31 = Child(parent.m_hWnd, 31, 0, 0, 10, 10);
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), reinterpret_cast<LPARAM>(b10));
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(25, BN_CLICKED), reinterpret_cast<LPARAM>(b25));
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(11, EN_CHANGE), reinterpret_cast<LPARAM>(b10));
  NMHDR nm{item31, 31, NM_FIRST_TEST};
  parent.SendMessage(WM_NOTIFY, 31, reinterpret_cast<LPARAM>(&nm));
  parent.firstTakes = TRUE;
  parent.SendMessage(WM_NOTIFY, 31, reinterpret_cast<LPARAM>(&nm));
  HWND item30 = Child(parent.m_hWnd, 30, 0, 0, 10, 10);
  NMHDR nm30{item30, 30, NM_SECOND_TEST};
  EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 30, reinterpret_cast<LPARAM>(&nm30)), 5);
  EXPECT_EQ(parent.calls, (std::vector<std::string>{"button", "range 25", "change", "first 31", "second 31",
                                                    "first 31", "notify 30"}));

  // A control object that reflects the notification takes it from the parent.
  parent.calls.clear();
  ReflectingButton reflecting;
  ASSERT_TRUE(reflecting.SubclassWindow(b10));
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), reinterpret_cast<LPARAM>(b10));
  EXPECT_EQ(reflecting.clicks, 1);
  NMHDR nm10{b10, 10, NM_FIRST_TEST};
  EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&nm10)), 9);
  EXPECT_EQ(reflecting.notifies, 1);
  EXPECT_TRUE(parent.calls.empty());

  // A menu command counts only while its command state is enabled.
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(500, 0), 0);
  parent.commandEnabled = FALSE;
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(500, 0), 0);
  EXPECT_EQ(parent.calls, (std::vector<std::string>{"menu"}));
}

TEST_F(AfxTest, DialogControlsTakeTheirCommandStatesFromTheHandlers) {
  Parent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
  HWND menuButton = CreateWindowExA(0, "Button", "x", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 10,
                                    parent.m_hWnd, reinterpret_cast<HMENU>(500), nullptr, nullptr);
  HWND orphan = CreateWindowExA(0, "Button", "y", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 10,
                                parent.m_hWnd, reinterpret_cast<HMENU>(501), nullptr, nullptr);
  parent.commandEnabled = FALSE;
  parent.UpdateDialogControls(&parent, TRUE);
  EXPECT_FALSE(IsWindowEnabled(menuButton));
  EXPECT_FALSE(IsWindowEnabled(orphan));  // a button without a handler
  parent.commandEnabled = TRUE;
  parent.UpdateDialogControls(&parent, FALSE);
  EXPECT_TRUE(IsWindowEnabled(menuButton));
}

// ---------------------------------------------------------------------------
// Dialogs and data exchange

TEST_F(AfxTest, AModelessDialogLoadsItsControlsAndSavesThemBack) {
  ValuesDlg dlg;
  ASSERT_TRUE(dlg.Create(7001, nullptr));
  EXPECT_EQ(dlg.initCalls, 1);
  CString text;
  dlg.GetDlgItemText(IDC_NAME, text);
  EXPECT_EQ(text, "Wand");
  dlg.GetDlgItemText(IDC_FACTOR, text);
  EXPECT_EQ(text, "1.35");
  EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), 1u);
  EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO3), 1u);
  EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO1), 0u);
  EXPECT_EQ(dlg.combo.GetCurSel(), 1);
  EXPECT_EQ(CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_KIND)->m_hWnd), &dlg.combo);

  dlg.SetDlgItemText(IDC_NAME, "Fundament");
  dlg.SetDlgItemText(IDC_COUNT, " 42 ");
  dlg.SetDlgItemText(IDC_FACTOR, "2,5");  // a decimal comma
  dlg.CheckDlgButton(IDC_CHECK, 0);
  dlg.CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO1);
  dlg.combo.SetCurSel(2);
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.name, "Fundament");
  EXPECT_EQ(dlg.count, 42);
  EXPECT_DOUBLE_EQ(dlg.factor, 2.5);
  EXPECT_EQ(dlg.check, 0);
  EXPECT_EQ(dlg.radio, 0);
  EXPECT_EQ(dlg.kind, 2);
  // No radio button checked saves -1.
  dlg.CheckRadioButton(IDC_RADIO1, IDC_RADIO3, 0);
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.radio, -1);
}

TEST_F(AfxTest, AValueThatCannotBeTakenKeepsTheDialogOpenAndFocusesItsControl) {
  struct Case {
    int control;
    const char* text;
    const char* message;
  } cases[] = {
      {IDC_COUNT, "12a", "Bitte geben Sie eine ganze Zahl ein."},
      {IDC_COUNT, "", "Bitte geben Sie eine ganze Zahl ein."},
      {IDC_COUNT, "99999999999", "Bitte geben Sie eine ganze Zahl ein."},
      {IDC_COUNT, "101", "Bitte geben Sie eine ganze Zahl zwischen 0 und 100 ein."},
      {IDC_FACTOR, "1.5.2", "Bitte geben Sie eine Zahl ein."},
      {IDC_FACTOR, "1,5e", "Bitte geben Sie eine Zahl ein."},
      // Read as numbers by the C library, but no value a field can hold.
      {IDC_FACTOR, "inf", "Bitte geben Sie eine Zahl ein."},
      {IDC_FACTOR, "-Infinity", "Bitte geben Sie eine Zahl ein."},
      {IDC_FACTOR, "nan", "Bitte geben Sie eine Zahl ein."},
      {IDC_FACTOR, "1e999", "Bitte geben Sie eine Zahl ein."},
      {IDC_NAME, "Elf Zeichen", "Bitte geben Sie höchstens 10 Zeichen ein."},
  };
  for (const Case& c : cases) {
    ValuesDlg dlg;
    ASSERT_TRUE(dlg.Create(7001, nullptr));
    KesuScriptedMessageBoxes boxes;
    dlg.SetDlgItemText(c.control, c.text);
    EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.text;
    ASSERT_EQ(boxes.Boxes().size(), 1u) << c.text;
    EXPECT_EQ(boxes.Boxes()[0].text, c.message);
    EXPECT_EQ(GetFocus(), dlg.GetDlgItem(c.control)->m_hWnd) << c.text;
    // What came before the faulty control was taken, nothing after it.
    EXPECT_EQ(dlg.check, 1);
    dlg.DestroyWindow();
  }
}

TEST_F(AfxTest, AModalDialogRunsItsHookAndOkStoresTheValues) {
  ValuesDlg dlg;
  UINT seen = 0;
  KesuScopedModalHook hook([&](HWND dialog) {
    seen = KesuGetDialogTemplateId(dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    auto* running = dynamic_cast<ValuesDlg*>(CWnd::FromHandlePermanent(dialog));
    ASSERT_EQ(running, &dlg);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAME));  // the first tab stop
    SetDlgItemTextA(dialog, IDC_NAME, "Sporn");
    KesuKeyPress(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_COUNT));
    SetDlgItemTextA(dialog, IDC_COUNT, "7");
    KesuKeyPress(VK_RETURN);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(seen, 7001u);
  EXPECT_EQ(dlg.name, "Sporn");
  EXPECT_EQ(dlg.count, 7);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_TRUE(Logged("modal").empty());
}

// A modal dialog that does not place itself while it starts opens in the
// middle of its owner, and inside the work area where the owner is not.
TEST_F(AfxTest, AModalDialogOpensInTheMiddleOfItsOwnerInsideTheScreen) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  for (const RECT owned : {RECT{100, 80, 700, 560}, RECT{-300, 500, 200, 900}, RECT{700, 10, 1100, 300}}) {
    HWND owner = Top(owned.left, owned.top, owned.right - owned.left, owned.bottom - owned.top);
    ValuesDlg dlg(CWnd::FromHandle(owner));
    RECT seen{};
    KesuScopedModalHook hook([&seen](HWND dialog) {
      GetWindowRect(dialog, &seen);
      KesuKeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const int w = seen.right - seen.left, h = seen.bottom - seen.top;
    const int x = std::clamp<int>((owned.left + owned.right - w) / 2, work.left, work.right - w);
    const int y = std::clamp<int>((owned.top + owned.bottom - h) / 2, work.top, work.bottom - h);
    EXPECT_EQ(seen.left, x) << owned.left;
    EXPECT_EQ(seen.top, y) << owned.left;
    DestroyWindow(owner);
  }
}

TEST_F(AfxTest, TheFailurePathOfAModalDialogLetsTheUserCorrectTheValue) {
  ValuesDlg dlg;
  KesuScriptedMessageBoxes boxes;
  bool stillOpen = false;
  KesuScopedModalHook hook([&](HWND dialog) {
    SetDlgItemTextA(dialog, IDC_COUNT, "viele");
    KesuClick(GetDlgItem(dialog, IDOK));
    stillOpen = IsWindowVisible(dialog) && GetFocus() == GetDlgItem(dialog, IDC_COUNT);
    SetDlgItemTextA(dialog, IDC_COUNT, "12");
    KesuClick(GetDlgItem(dialog, IDOK));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(dlg.count, 12);
}

TEST_F(AfxTest, EscapeAndUnhookedModalDialogsEndWithCancelAndChangeNothing) {
  {
    ValuesDlg dlg;
    KesuScopedModalHook hook([](HWND dialog) {
      SetDlgItemTextA(dialog, IDC_NAME, "verworfen");
      KesuKeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.name, "Wand");
  }
  ValuesDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  std::vector<std::string> lines = Logged("modal");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("7001"), std::string::npos);
  CDialog missing(4711);
  EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(AfxTest, NestedModalDialogsEachGetTheHookAndTheOwnerComesBack) {
  HWND host = Top(0, 0, 800, 600);
  CWnd* hostWnd = CWnd::FromHandle(host);
  ValuesDlg dlg;
  dlg.m_pParentWnd = hostWnd;
  std::vector<UINT> order;
  KesuScopedModalHook hook([&](HWND dialog) {
    UINT id = KesuGetDialogTemplateId(dialog);
    order.push_back(id);
    if (id == 7001) {
      EXPECT_FALSE(IsWindowEnabled(host));
      KesuClick(GetDlgItem(dialog, IDC_SUB));
      EXPECT_TRUE(IsWindowEnabled(dialog));  // enabled again when the sub-dialog is gone
      EXPECT_EQ(GetActiveWindow(), dialog);
      EXPECT_TRUE(IsChild(dialog, GetFocus()));
      KesuKeyPress(VK_RETURN);
    } else {
      EXPECT_EQ(KesuModalDepth(), 2);
      EXPECT_FALSE(IsWindowEnabled(GetWindow(dialog, GW_OWNER)));
      KesuKeyPress(VK_RETURN);
    }
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(order, (std::vector<UINT>{7001, 7002}));
  EXPECT_EQ(dlg.subResult, IDOK);
  EXPECT_TRUE(IsWindowEnabled(host));
}

INT_PTR CALLBACK CancellingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

// A modal dialog takes the focus from its owner (disabled meanwhile); once
// it has ended the focus is back where the person left it, unless that
// window can no longer take it.
TEST_F(AfxTest, AfterAModalDialogTheFocusIsBackWhereItWas) {
  HWND host = Top(0, 0, 800, 600, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = Child(host, 5, 10, 10, 100, 20);
  const std::function<INT_PTR()> dialogs[] = {
      [host] {
        ValuesDlg dlg;
        dlg.m_pParentWnd = CWnd::FromHandle(host);
        return dlg.DoModal();
      },
      [host] { return DialogBoxParamA(nullptr, MAKEINTRESOURCE(7001), host, CancellingDlgProc, 0); },
  };
  for (const bool hideChild : {false, true}) {
    for (const auto& run : dialogs) {
      ShowWindow(child, SW_SHOW);
      SetFocus(child);
      ASSERT_EQ(child, GetFocus());
      KesuScopedModalHook hook([&](HWND dialog) {
        EXPECT_TRUE(IsChild(dialog, GetFocus()));
        if (hideChild) ShowWindow(child, SW_HIDE);
        KesuKeyPress(VK_ESCAPE);
      });
      EXPECT_EQ(IDCANCEL, run());
      EXPECT_EQ(hideChild ? host : child, GetFocus()) << hideChild;
    }
  }
}

class Page : public CDialog {
 public:
  Page() : CDialog(7003) {}
  int oks = 0;
  int cancels = 0;
  void OnOK() override { ++oks; }
  void OnCancel() override { ++cancels; }
};

TEST_F(AfxTest, EnterAndEscapeInAPageGoToThePageAndTabRunsThroughTheMainDialog) {
  ValuesDlg main;
  ASSERT_TRUE(main.Create(7001, nullptr));
  Page page;
  ASSERT_TRUE(page.Create(7003, &main));
  main.ShowWindow(SW_SHOW);
  HWND edit = page.GetDlgItem(3101)->m_hWnd;
  ::SetFocus(edit);
  KesuKeyPress(VK_RETURN);
  KesuKeyPress(VK_ESCAPE);
  EXPECT_EQ(page.oks, 1);
  EXPECT_EQ(page.cancels, 1);
  EXPECT_TRUE(main.IsWindowVisible());
  KesuKeyPress(VK_TAB);
  EXPECT_EQ(GetFocus(), main.GetDlgItem(IDC_NAME)->m_hWnd);
  main.GotoDlgCtrl(main.GetDlgItem(IDOK));
  KesuKeyPress(VK_TAB);
  EXPECT_EQ(GetFocus(), edit);
}

// ---------------------------------------------------------------------------
// Module states and the application

TEST_F(AfxTest, ManageStateSwitchesTheModuleStateAndRestoresItOnEveryExit) {
  static CWinApp app("Testmodul");
  AFX_MODULE_STATE* before = AfxGetModuleState();
  {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    EXPECT_EQ(AfxGetModuleState(), AfxGetStaticModuleState());
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_STREQ(AfxGetAppName(), "Testmodul");
  }
  EXPECT_EQ(AfxGetModuleState(), before);
  try {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    AfxThrowUserException();
  } catch (CException* e) {
    e->Delete();
  }
  EXPECT_EQ(AfxGetModuleState(), before);
  AfxEnableControlContainer();
  EXPECT_TRUE(AfxOleInit());
  EXPECT_TRUE(AfxInitRichEdit());
}

// ---------------------------------------------------------------------------
// Embedded controls: automation calls and events

LRESULT CALLBACK FakeDrawingControl(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == KesuDispatchMessage()) {
    auto* call = reinterpret_cast<KesuDispatchCall*>(l);
    if (call->dispid == 31) {  // text width: height x number of characters
      call->result = KesuVariant::Double(call->args[0].dblVal * static_cast<double>(call->args[1].strVal.size()));
      return TRUE;
    }
    if (call->dispid == 51) {  // extents into the caller's doubles
      for (int i = 0; i < 4; ++i) *static_cast<double*>(call->args[static_cast<size_t>(i)].byref) = i + 0.5;
      return TRUE;
    }
    if (call->dispid == 21) {  // item id: a click on it comes back as event 3
      KesuFireEvent(h, 3, {KesuVariant::Long(call->args[0].lVal), KesuVariant::Double(1.5), KesuVariant::Double(-2),
                           KesuVariant::Bool(true), KesuVariant::Bool(false)});
      return TRUE;
    }
    return FALSE;
  }
  return DefWindowProcA(h, m, w, l);
}

class Sketch2D : public CWnd {
 public:
  double GetTextWidth(double height, LPCSTR text) {
    double result = 0;
    InvokeHelper(31, DISPATCH_METHOD, VT_R8, &result, VTS_R8 VTS_BSTR, height, text);
    return result;
  }
  void GetExtents(double* x1, double* y1, double* x2, double* y2) {
    InvokeHelper(51, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8, x1, y1, x2, y2);
  }
  void SetItemId(long id, long mode) { InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, id, mode); }
  void Unknown() { InvokeHelper(99, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }
};

class PreviewPage : public CWnd {
 public:
  long clickedItem = 0;
  double clickX = 0;
  BOOL flag = FALSE;

 protected:
  void OnItemClick(long id, double x, double, BOOL first, BOOL) {
    clickedItem = id;
    clickX = x;
    flag = first;
  }
  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(PreviewPage, CWnd)
  ON_EVENT(PreviewPage, 21060, 3, PreviewPage::OnItemClick, VTS_I4 VTS_R8 VTS_R8 VTS_BOOL VTS_BOOL)
END_EVENTSINK_MAP()

TEST_F(AfxTest, EmbeddedControlsAnswerAutomationCallsAndRaiseEventsForTheirContainer) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = FakeDrawingControl;
  wc.lpszClassName = "FakeDrawing2D";
  RegisterClassA(&wc);
  KesuRegisterControlClsid("{11111111-2222-3333-4444-555555555555}", "FakeDrawing2D");
  PreviewPage page;
  ASSERT_TRUE(page.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  Sketch2D sketch;
  GUID clsid{0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
  ASSERT_TRUE(sketch.CreateControl(clsid, "", WS_VISIBLE, CRect(0, 0, 100, 100), &page, 21060));
  EXPECT_DOUBLE_EQ(sketch.GetTextWidth(0.5, "abcd"), 2.0);
  double e[4] = {};
  sketch.GetExtents(&e[0], &e[1], &e[2], &e[3]);
  EXPECT_DOUBLE_EQ(e[3], 3.5);
  sketch.SetItemId(17, 2);
  EXPECT_EQ(page.clickedItem, 17);
  EXPECT_DOUBLE_EQ(page.clickX, 1.5);
  EXPECT_TRUE(page.flag);
  bool thrown = false;
  try {
    sketch.Unknown();
  } catch (COleDispatchException* ex) {
    thrown = ex->m_dispid == 99;
    ex->Delete();
  }
  EXPECT_TRUE(thrown);
  sketch.DestroyWindow();
  page.DestroyWindow();
  UnregisterClassA("FakeDrawing2D", nullptr);
}

// ---------------------------------------------------------------------------
// Menus

class MenuOwner : public CWnd {
 public:
  std::vector<UINT> commands;

 protected:
  afx_msg void OnCommandRange(UINT id) { commands.push_back(id); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuOwner, CWnd)
  ON_COMMAND_RANGE(30, 180, &MenuOwner::OnCommandRange)
END_MESSAGE_MAP()

TEST_F(AfxTest, APopupMenuChosenByTheHookSendsItsCommand) {
  MenuOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING | MF_CHECKED, 30, "Bemaßung");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, 90, "Schichten");
  EXPECT_EQ(menu.GetMenuItemCount(), 3u);
  CString text;
  menu.GetMenuString(90, text, MF_BYCOMMAND);
  EXPECT_EQ(text, "Schichten");
  KesuSetMenuHook([](const KesuMenuChoice& c) { return KesuFindMenuCommand(c.menu, "Schichten"); });
  menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &owner);
  KesuPumpMessages();
  EXPECT_EQ(owner.commands, (std::vector<UINT>{90}));
  HMENU h = menu.m_hMenu;
  EXPECT_EQ(CMenu::FromHandle(h), &menu);
  menu.DestroyMenu();
  EXPECT_FALSE(IsMenu(h));
}

}  // namespace

namespace {

// A bar that takes 20 pixels at the top of what is left.
LRESULT CALLBACK TopBar(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SIZEPARENT) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(l);
    if (layout->hDWP) {
      MoveWindow(h, layout->rect.left, layout->rect.top, layout->rect.right - layout->rect.left, 20, TRUE);
    }
    layout->rect.top += 20;
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

TEST_F(AfxTest, RepositionBarsStacksTheBarsAndGivesTheRestToThePane) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = TopBar;
  wc.lpszClassName = "TestBar";
  RegisterClassA(&wc);
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  HWND bar1 = CreateWindowExA(0, "TestBar", "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, frame.m_hWnd,
                              reinterpret_cast<HMENU>(AFX_IDW_TOOLBAR), nullptr, nullptr);
  HWND bar2 = CreateWindowExA(0, "TestBar", "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, frame.m_hWnd,
                              reinterpret_cast<HMENU>(AFX_IDW_TOOLBAR + 1), nullptr, nullptr);
  HWND pane = Child(frame.m_hWnd, AFX_IDW_PANE_FIRST, 0, 0, 1, 1);
  RECT left{};
  frame.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &left);
  EXPECT_EQ(left.top, 40);
  frame.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST);
  RECT r1, r2, rp;
  GetWindowRect(bar1, &r1);
  GetWindowRect(bar2, &r2);
  GetWindowRect(pane, &rp);
  EXPECT_EQ(r1.top, 0);
  EXPECT_EQ(r2.top, 20);
  EXPECT_EQ(rp.top, 40);
  EXPECT_EQ(rp.bottom, 200);
  EXPECT_EQ(rp.right - rp.left, 300);
  frame.DestroyWindow();
  UnregisterClassA("TestBar", nullptr);
}

}  // namespace

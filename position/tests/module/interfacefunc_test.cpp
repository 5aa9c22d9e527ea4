// The module's export: dispatch, parameter checks, refusals and the actions
// that need no dialog.

#include <string>
#include <vector>

#include "InterfaceDoc.h"
#include "ModuleTest.h"
#include "afxwin.h"
#include "msgbox.h"

namespace {

using kesu_module_test::Call;
using kesu_module_test::Interface;
using kesu_module_test::InterfaceDoc;
using kesu_module_test::Param;

class InterfaceFuncTest : public testing::Test {
 protected:
  // Loaded before the boxes of a test are recorded: loading reports the
  // missing rich-edit library.
  static void SetUpTestSuite() { Interface(); }
  void SetUp() override { ASSERT_NE(nullptr, Interface()) << "the module library or its export is missing"; }

  // The texts of the boxes shown so far.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const KesuMessageBox& box : boxes_.Boxes()) texts.push_back(box.text);
    return texts;
  }

  KesuScriptedMessageBoxes boxes_;
};

using Texts = std::vector<std::string>;

TEST_F(InterfaceFuncTest, UnknownActionsAnswerZeroAndWarnOnlyWhenAsked) {
  EXPECT_EQ(0, Call("Calculate", {}));
  EXPECT_EQ(Texts{"Funktion 'Calculate' nicht implementiert!"}, Shown());
  boxes_.Clear();
  // Names are compared with their case.
  EXPECT_EQ(0, Call("silentcalc", {{0, "int", 0}}));
  EXPECT_EQ(Texts{"Funktion 'silentcalc' nicht implementiert!"}, Shown());
  boxes_.Clear();
  const int quiet = InterfaceDoc("silentcalc", {{0, "int", 0}}, -1, false);
  EXPECT_EQ(0, Interface()(quiet));
  VAVIR_CloseDoc(quiet);
  // No document, or one without a root: nothing to do, nothing shown.
  EXPECT_EQ(0, Interface()(0));
  EXPECT_EQ(0, Interface()(987654321));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(InterfaceFuncTest, ParameterCountAndTypesAreCheckedBeforeAnythingRuns) {
  CString text("x");
  CWnd window;
  const int textId = KesuInterfaceId(&text);
  const int windowId = KesuInterfaceId(&window);
  struct Case {
    const char* what;
    const char* action;
    std::vector<Param> params;
    int count;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"one parameter too many", "SilentCalc", {{0, "int", 0}}, 2, "Wrong number of parameters!"},
      {"none for one", "CreateInputDlg", {}, 0, "Wrong number of parameters!"},
      {"missing parameter element", "SetData", {{0, "CWnd*", windowId}}, 2, "Type mismatch!"},
      {"parameter numbered wrongly", "SilentCalc", {{1, "int", 0}}, 1, "Type mismatch!"},
      {"wrong type text", "SilentCalc", {{0, "BOOL", 0}}, 1, "Type mismatch!"},
      {"type text in other case", "GetData", {{0, "cwnd*", windowId}, {1, "int", 0}}, 2, "Type mismatch!"},
      {"second type wrong", "Export",
       {{0, "int", 0}, {1, "CString*", textId}, {2, "CString", textId}, {3, "CString*", textId}}, 4,
       "Type mismatch!"},
      // Objects must resolve under their parameter type: an unknown id, a
      // null pointer or an object entered under another type is refused.
      {"unknown window", "SetData", {{0, "CWnd*", 99999999}, {1, "int", 0}}, 2, "Type mismatch!"},
      {"null main dialog", "CreateEmptyDoc", {{0, "CWnd*", 0}}, 1, "Type mismatch!"},
      {"string passed as window", "GetData", {{0, "CWnd*", textId}, {1, "int", 0}}, 2, "Type mismatch!"},
      {"window passed as string", "PosAnnotation", {{0, "CWnd*", windowId}, {1, "CString*", windowId}, {2, "BOOL", 0}},
       3, "Type mismatch!"},
      {"unknown message", "PreTranslateMessage", {{0, "MSG*", 4242}}, 1, "Type mismatch!"},
      {"unknown export list", "CanExportTo", {{0, "vecExportToStruct*", 77}, {1, "CString*", textId}}, 2,
       "Type mismatch!"},
      {"dead document", "SilentCalc", {{0, "int", 123456789}}, 1, "Type mismatch!"},
      {"unknown help callback", "RegisterShowRtfTip", {{0, "TYPE_SHOWRTFTIP", textId}}, 1, "Type mismatch!"},
  };
  for (const Case& c : cases) {
    boxes_.Clear();
    const int doc = VAVIR_CreateDoc("");
    const int root = VAVIR_GetRootElement(doc);
    VAVIR_SetString(root, "action", c.action);
    VAVIR_SetInt(root, "numOfParams", c.count);
    for (const Param& p : c.params) {
      const int param = VAVIR_AddChildElement(root, "param");
      VAVIR_SetInt(param, "num", p.num);
      VAVIR_SetString(param, "type", p.type);
      VAVIR_SetInt(param, "value", p.value);
    }
    EXPECT_EQ(0, Interface()(doc)) << c.what;
    EXPECT_EQ(Texts{c.message}, Shown()) << c.what;
    VAVIR_CloseDoc(doc);
  }
  CHandleTable::Remove(textId);
  CHandleTable::Remove(windowId);
}

TEST_F(InterfaceFuncTest, ParametersAreFoundByNumberInAnyOrder) {
  vecExportToStruct list;
  CString current("G3");
  const int listId = KesuInterfaceId(&list);
  const int currentId = KesuInterfaceId(&current);
  EXPECT_EQ(1, Call("CanExportTo", {{1, "CString*", currentId}, {0, "vecExportToStruct*", listId}}));
  ASSERT_EQ(1u, list.size());
  EXPECT_STREQ("G3", list[0].moduleName);
  EXPECT_TRUE(Shown().empty());
  CHandleTable::Remove(listId);
  CHandleTable::Remove(currentId);
}

TEST_F(InterfaceFuncTest, CanExportToListsTheVariantsOfTheWall) {
  struct Case {
    const char* current;
    std::vector<const char*> variants;
  };
  const Case cases[] = {
      {"G1", {"G1", "G2"}}, {"G2", {"G1", "G2"}}, {"g3", {"G1", "G2"}}, {"", {"G1", "G2"}}, {"G3", {"G3"}},
  };
  for (const Case& c : cases) {
    vecExportToStruct list{{"OLD", "X1"}, {"OLD", "X2"}, {"OLD", "X3"}};
    CString current(c.current);
    const int listId = KesuInterfaceId(&list);
    const int currentId = KesuInterfaceId(&current);
    // The current variant's type text is not compared.
    EXPECT_EQ(1, Call("CanExportTo", {{0, "vecExportToStruct*", listId}, {1, "CString", currentId}})) << c.current;
    ASSERT_EQ(c.variants.size(), list.size()) << c.current;
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_STREQ("KESU", list[i].progName);
      EXPECT_STREQ(c.variants[i], list[i].moduleName);
    }
    CHandleTable::Remove(listId);
    CHandleTable::Remove(currentId);
  }
  // Without a current variant the list is refused, not read.
  vecExportToStruct list{{"OLD", "X1"}};
  const int listId = KesuInterfaceId(&list);
  EXPECT_EQ(0, Call("CanExportTo", {{0, "vecExportToStruct*", listId}, {1, "CString*", 0}}));
  EXPECT_EQ(Texts{"Type mismatch!"}, Shown());
  EXPECT_EQ(1u, list.size());
  CHandleTable::Remove(listId);
}

std::vector<std::string> g_tips;
void RememberTip(const char* file) { g_tips.push_back(file); }

TEST_F(InterfaceFuncTest, TheHelpCallbackIsRegisteredAndTakenBack) {
  using ShowTip = void (*)(const char*);
  auto show = reinterpret_cast<ShowTip>(GetProcAddress(kesu_module_test::Module(), "_Z10ShowRtfTipPKc"));
  ASSERT_NE(nullptr, show);
  g_tips.clear();
  show("vorher.rtf");  // nothing registered: nothing happens
  const int id = KesuInterfaceId(&RememberTip);
  EXPECT_EQ(1, Call("RegisterShowRtfTip", {{0, "TYPE_SHOWRTFTIP", id}}));
  show("Gleiten.rtf");
  show("");
  EXPECT_EQ(1, Call("RegisterShowRtfTip", {{0, "TYPE_SHOWRTFTIP", 0}}));
  show("nachher.rtf");
  EXPECT_EQ(std::vector<std::string>{"Gleiten.rtf"}, g_tips);
  CHandleTable::Remove(id);
  EXPECT_TRUE(Shown().empty());
}

// A window of a class that is not the module's main dialog.
class CHostWnd : public CWnd {
  DECLARE_DYNAMIC(CHostWnd)
};
IMPLEMENT_DYNAMIC(CHostWnd, CWnd)

TEST_F(InterfaceFuncTest, ActionsOnTheMainDialogStopAtTheClassCheck) {
  CHostWnd window;
  CString text("unverändert");
  const int windowId = KesuInterfaceId<CWnd*>(&window);
  const int textId = KesuInterfaceId(&text);
  const int doc = VAVIR_CreateDoc("");
  EXPECT_EQ(1, Call("SetData", {{0, "CWnd*", windowId}, {1, "int", doc}}));
  EXPECT_EQ(1, Call("GetData", {{0, "CWnd*", windowId}, {1, "int", doc}}));
  EXPECT_EQ(0, Call("CreateEmptyDoc", {{0, "CWnd*", windowId}}));
  EXPECT_EQ(1, Call("Annotation", {{0, "CWnd*", windowId}, {1, "CString*", textId}, {2, "BOOL", 0}}));
  EXPECT_EQ(1, Call("PosAnnotation", {{0, "CWnd*", windowId}, {1, "CString*", textId}, {2, "BOOL", 1}}));
  EXPECT_STREQ("unverändert", text);
  EXPECT_EQ(0, VAVIR_GetFirstChild(VAVIR_GetRootElement(doc)));  // the document is untouched
  // No preview can be made for a window that is no main dialog: it has no
  // position data to show.
  EXPECT_EQ(0, Call("CreatePreviewDlg", {{0, "CWnd*", windowId}, {1, "CWnd*", windowId}, {2, "BOOL", 1}}));
  EXPECT_TRUE(Shown().empty());
  VAVIR_CloseDoc(doc);
  CHandleTable::Remove(windowId);
  CHandleTable::Remove(textId);
}

TEST_F(InterfaceFuncTest, PreTranslateMessageAsksTheApplicationObject) {
  MSG message{};
  message.message = WM_KEYDOWN;
  const int id = KesuInterfaceId(&message);
  EXPECT_EQ(0, Call("PreTranslateMessage", {{0, "MSG*", id}}));  // no window: not translated
  EXPECT_TRUE(Shown().empty());
  CHandleTable::Remove(id);
}

}  // namespace

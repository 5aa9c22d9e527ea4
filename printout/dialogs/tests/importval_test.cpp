#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseData.h"
#include "DlgImportVal.h"
#include "DlgSimpleImportVal.h"
#include "VAVIR.h"
#include "kesutest/TempTree.h"
#include "winhost.h"

namespace {

// Position data that records its variable updates.
class ImportData : public CBaseData {
 public:
  bool CheckInput(CStringArray&, int) override { return true; }
  void UpdateVariables() override {
    ++updates;
    CBaseData::UpdateVariables();
  }
  int updates = 0;
};

CImportData::ImpVal Value(const char* path, const char* name, double number) {
  CImportData::ImpVal value;
  value.varPath = path;
  value.desc = path;
  value.varName = name;
  value.value = number;
  value.unit = "kN";
  return value;
}

// The kinds of the entries, an imported one as its symbol.
std::vector<std::string> Kinds(const CVarDef& list) {
  std::vector<std::string> kinds;
  for (INT_PTR i = 0; i < list.entries.GetSize(); ++i) {
    const CVarDef::CVarDefEntry* entry = list.entries[i];
    if (entry->type == CVarDef::kImpVal) {
      kinds.emplace_back(static_cast<const CVarDef::CVarDefImpVal*>(entry)->value.varName.GetString());
    } else if (entry->type == CVarDef::kHeader) {
      kinds.push_back("# " + std::string(static_cast<const CVarDef::CVarDefHeader*>(entry)->title.GetString()));
    } else {
      kinds.push_back("entry " + std::to_string(entry->type));
    }
  }
  return kinds;
}

TEST(ImportValDialogs, RunModallyOnTheirTemplatesAndCancelChangesNothing) {
  kesutest::TempTree tree;
  kesutest::ScopedCurrentDir current(tree.Path(""));
  ImportData data;
  const struct {
    UINT templateId;
    int button;
    INT_PTR answer;
  } cases[] = {{IDD_IMPORTVAL, IDCANCEL, IDCANCEL}, {IDD_IMPORTVAL, IDOK, IDOK},
               {IDD_SIMPLEIMPORTVAL, IDCANCEL, IDCANCEL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateId);
    UINT shown = 0;
    std::string caption;
    KesuScopedModalHook hook([&](HWND dlg) {
      shown = KesuGetDialogTemplateId(dlg);
      char text[64] = {};
      GetWindowTextA(dlg, text, sizeof text);
      caption = text;
      KesuClick(GetDlgItem(dlg, c.button));
    });
    INT_PTR answer = 0;
    if (c.templateId == IDD_IMPORTVAL) {
      CDlgImportVal dialog(&data);
      answer = dialog.DoModal();
    } else {
      CDlgSimpleImportVal dialog;
      answer = dialog.DoModal();
      EXPECT_EQ(CString(), dialog.ApplyTo(&data));  // nothing picked, nothing added
    }
    EXPECT_EQ(c.templateId, shown);
    EXPECT_EQ("Wertübernahme", caption);
    EXPECT_EQ(c.answer, answer);
    EXPECT_EQ(0, data.m_VarDef.entries.GetSize());
  }
}

TEST(ImportValDialogs, AddImportedValueUpdatesTheSameSourceOrAppendsAfterAHeading) {
  struct Case {
    const char* name;
    std::vector<int> kinds;  // the list before
    std::vector<std::string> after;
  } cases[] = {
      {"empty list: no heading", {}, {"P_1_h"}},
      {"list of texts: a heading first", {CVarDef::kText}, {"entry 3", "# Lastübernahmen", "P_1_h"}},
      {"list starting with a heading: none added", {CVarDef::kHeader, CVarDef::kText}, {"# ", "entry 3", "P_1_h"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVarDef list;
    list.SetEntryCount(static_cast<int>(c.kinds.size()));
    for (size_t i = 0; i < c.kinds.size(); ++i) list.SetEntryType(static_cast<int>(i), c.kinds[i]);
    CDlgSimpleImportVal::AddImportedValue(list, Value("1\\Hoehe", "P_1_h", 2.0));
    EXPECT_EQ(c.after, Kinds(list));
    // The same source again (in other case) takes the new value, adds nothing.
    CDlgSimpleImportVal::AddImportedValue(list, Value("1\\HOEHE", "P_1_h", 7.0));
    EXPECT_EQ(c.after, Kinds(list));
    const auto* imported = static_cast<const CVarDef::CVarDefImpVal*>(list.entries[list.entries.GetSize() - 1]);
    EXPECT_EQ(7.0, imported->value.value);
  }
}

}  // namespace

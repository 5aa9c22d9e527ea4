#include "MenuCreator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StiffnessModulusMenu.h"
#include "winhost.h"

namespace {

// The texts of a menu's items in order, with submenus in brackets.
std::string Describe(HMENU menu) {
  std::string out;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    if (i) out += ",";
    out += text;
    if (HMENU sub = GetSubMenu(menu, i)) {
      out += "[" + Describe(sub) + "]";
    } else {
      const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
      out += "=" + std::to_string(GetMenuItemID(menu, i));
      if (state & MF_SEPARATOR) out += "-";
      if (state & MF_CHECKED) out += "*";
    }
  }
  return out;
}

// Shows the creator's menu, records its shape and chooses `text` (or nothing).
UINT Choose(CMenuCreator& creator, const char* text, std::string* shape, POINT* where = nullptr) {
  KesuMenuHook previous = KesuSetMenuHook([&](const KesuMenuChoice& choice) -> UINT {
    if (shape) *shape = Describe(choice.menu);
    if (where) *where = choice.point;
    return text ? KesuFindMenuCommand(choice.menu, text) : 0;
  });
  const UINT result = creator.TrackMenu(40, 50, nullptr);
  KesuSetMenuHook(previous);
  return result;
}

TEST(MenuCreator, PathsBecomeSubmenusInTheOrderAdded) {
  CMenuCreator creator;
  creator.AddItem("a\\x", 10, FALSE, FALSE);
  creator.AddItem("top", 5, FALSE, TRUE);
  creator.AddItem("a\\y", 11, FALSE, FALSE);
  creator.AddItem("a\\deep\\z", 12, FALSE, FALSE);
  creator.AddItem("", 99, FALSE, FALSE);  // nothing
  std::string shape;
  POINT where = {};
  EXPECT_EQ(11u, Choose(creator, "y", &shape, &where));
  EXPECT_EQ("a[x=10,y=11,deep[z=12]],top=5*", shape);
  EXPECT_EQ(40, where.x);
  EXPECT_EQ(50, where.y);
  ASSERT_EQ(2, creator.GetEntries().GetSize());
  EXPECT_EQ(creator.GetEntries()[0], creator.GetEntries()[0]->m_children[0]->m_pParent);
}

TEST(MenuCreator, RepeatedPathsMergeAndKeepTheFirstIdAndFlags) {
  CMenuCreator creator;
  creator.AddItem("sep", 1, TRUE, FALSE);
  creator.AddItem("open", 20, FALSE, FALSE);
  creator.AddItem("sep", 2, TRUE, FALSE);      // the same separator again: merged
  creator.AddItem("open", 21, FALSE, TRUE);    // the same command again: first id stays
  creator.AddItem("sep2", 3, TRUE, FALSE);     // a second separator needs another text
  std::string shape;
  EXPECT_EQ(20u, Choose(creator, "open", &shape));
  EXPECT_EQ("=1-,open=20,=3-", shape);  // a separator shows no text
}

TEST(MenuCreator, ChoosingNothingGivesZero) {
  CMenuCreator creator;
  creator.AddItem("a\\x", 10, FALSE, FALSE);
  EXPECT_EQ(0u, Choose(creator, nullptr, nullptr));
  EXPECT_EQ(0u, Choose(creator, "no such item", nullptr));
  CMenuCreator empty;
  EXPECT_EQ(0u, Choose(empty, nullptr, nullptr));
}

TEST(StiffnessModulusMenu, TheChosenSoilGivesTheMiddleOfItsRange) {
  struct Case {
    const char* text;
    double modulus;
  };
  const Case cases[] = {
      {"Torf \t(0.4-1.0 MN/m²)", 0.7},
      {"Sand, mitteldicht, eckig \t(100.0-200.0 MN/m²)", 150},
      {"Kies, ohne Sand, hart \t(100.0-200.0 MN/m²)", 150},
      {"Naturschotter, scharfkantig \t(150.0-300.0 MN/m²)", 225},
      {nullptr, 0.0},
  };
  for (const Case& c : cases) {
    int items = 0;
    KesuMenuHook previous = KesuSetMenuHook([&](const KesuMenuChoice& choice) -> UINT {
      items = GetMenuItemCount(choice.menu);
      return c.text ? KesuFindMenuCommand(choice.menu, c.text) : 0;
    });
    EXPECT_DOUBLE_EQ(c.modulus, ShowStiffnessModulusMenu(nullptr)) << (c.text ? c.text : "dismissed");
    KesuSetMenuHook(previous);
    EXPECT_EQ(17, items);
  }
}

}  // namespace

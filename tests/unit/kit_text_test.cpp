// Text views: specials, line breaks, wrapping, ellipsis and attributed markup,
// checked on the laid-out lines.
#include <gtest/gtest.h>

#include "kit/core/list.hpp"
#include "kit/testing/fit.hpp"
#include "kit/views/views.hpp"

using namespace Core;

namespace {

// Converts each laid-out line to UTF-8 so whole layouts compare as string vectors.
std::vector<std::string> Lines(Views::Text& t) {
  std::vector<std::string> out;
  for (auto& l : t.Lines()) out.push_back(ToUtf8(l));
  return out;
}

// Width in FontN25, used to set box widths just above or below a break point.
double W(const char* s) { return Resources::FontN25()->TextWidth(S(s)); }

// Builds a FontN25 text with the given width cut to an int. The default height of 400 is tall
// enough that height does not limit the cases that use it.
Ref<Views::Text> MakeText(const char* s, double width, bool wrap, bool ellipsis = false, int height = 400) {
  auto t = New<Views::Text>();
  t->SetFont(Resources::FontN25());
  t->SetBounds({0, 0, int(width), height});
  t->SetWrapText(wrap);
  t->SetEllipsis(ellipsis);
  t->SetString(S(s));
  return t;
}

using L = std::vector<std::string>;

// "^" marks an invisible break point and "~" a break point that shows "-" only where the line
// breaks. "%" shows the next character as it is.
TEST(KitText, SpecialsAndBreaks) {
  struct Case {
    const char* text;
    double width;
    bool wrap;
    L want;
  } cases[] = {
      {"a^b~c", 1000, false, {"abc"}},                  // marks are invisible
      {"100 %% done", 1000, false, {"100 % done"}},      // "%" shows the next character
      {"%^ and %~", 1000, false, {"^ and ~"}},
      {"( 0 %~ 10 )", 1000, false, {"( 0 ~ 10 )"}},
      {"%%%%", 1000, false, {"%%"}},
      {"end%", 1000, false, {"end"}},                    // a lone "%" at the end shows nothing
      {"one\ntwo\n\nfour", 1000, false, {"one", "two", "", "four"}},
      {"Invalid value !!!\n\n( 1 %~ 9 )", 1000, false, {"Invalid value !!!", "", "( 1 ~ 9 )"}},
      {"alpha beta", W("alpha be"), true, {"alpha", "beta"}},
      {"alpha beta", W("alpha beta") + 1, true, {"alpha beta"}},
      {"alpha^beta", W("alphabe"), true, {"alpha", "beta"}},
      {"alpha~beta", W("alpha-b"), true, {"alpha-", "beta"}},
      {"alpha~beta", W("alphabeta") + 1, true, {"alphabeta"}},  // no hyphen when not broken
      {"alpha^beta", W("alphabe"), false, {"alphabeta"}},       // marks break only when wrapping
      {"abcdefgh", W("abcd") + 1, true, {"abcd", "efgh"}},       // a long word breaks anywhere
      {"a b c d", W("a b") + 1, true, {"a b", "c d"}},
  };
  // Each case builds its own view, so no layout carries over between cases.
  for (auto& c : cases) {
    auto t = MakeText(c.text, c.width, c.wrap);
    EXPECT_EQ(Lines(*t), c.want) << c.text;
  }
}

TEST(KitText, Ellipsis) {
  // Advance of the ellipsis character. The box width "abcd" + ellipsis + 0.5 fits "abcd…" and no
  // more.
  double ell = Resources::FontN25()->Advance(u'\u2026');
  auto t = MakeText("abcdefghij", W("abcd") + ell + 0.5, false, true);
  EXPECT_EQ(Lines(*t), (L{"abcd\u2026"}));
  auto fits = MakeText("abc", W("abc") + 1, false, true);
  EXPECT_EQ(Lines(*fits), (L{"abc"}));
  // Wrapped text that runs out of height ends its last line with the ellipsis.
  int lh = Resources::FontN25()->Height();
  // A height of 2 * lh allows two lines, while this width needs three.
  double avail = W("one two") + 1;
  auto nocut = MakeText("one two three four", avail, true, false, 2 * lh);
  ASSERT_EQ(Lines(*nocut).size(), 3u);
  std::string second = Lines(*nocut)[1];
  while (W(second.c_str()) + ell > avail) second.pop_back();
  auto wrapped = MakeText("one two three four", avail, true, true, 2 * lh);
  EXPECT_EQ(Lines(*wrapped), (L{"one two", second + "\u2026"}));
}

TEST(KitText, ChangingTheStringRelaysOut) {
  auto t = MakeText("x", 500, false);
  EXPECT_EQ(Lines(*t), (L{"x"}));
  t->SetString("y\nz");
  EXPECT_EQ(Lines(*t), (L{"y", "z"}));
  // Two lines give a content height of twice the font height.
  Point size = t->GetContentSize();
  EXPECT_EQ(size.y, 2 * Resources::FontN25()->Height());
}

TEST(KitText, AttributedMarkup) {
  auto t = New<Views::AttrText>();
  t->SetBounds({0, 0, 1000, 300});
  t->SetAttrFont(0, Resources::FontE100());
  t->SetAttrFont(1, Resources::FontE50());
  t->SetAttrColor(0, Graphics::Hex(0x007D23));
  t->SetAttrColor(1, Graphics::Hex(0xE20000));
  t->SetAttrColor(2, Graphics::Hex(0x313131));
  // {parc} and {parl} start centred and left paragraphs. {fntN} and {clrN} pick the slots set
  // above, and each change starts a new run. "%%" gives "%".
  t->SetString(S("{parc}{fnt0}{clr1}12.50{clr2} / 20.00{fnt1}   Nm{parl}{fnt1}{clr0}E12 : {foo}50%%"));
  auto& lines = t->Layout();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(ToUtf8(lines[0].Text()), "12.50 / 20.00   Nm");
  EXPECT_EQ(lines[0].align, uint32_t(Views::AlignHorzCenter));
  ASSERT_EQ(lines[0].runs.size(), 3u);
  EXPECT_EQ(ToUtf8(lines[0].runs[0].text), "12.50");
  EXPECT_EQ(lines[0].runs[0].font, 0);
  EXPECT_EQ(lines[0].runs[0].color, 1);
  EXPECT_EQ(ToUtf8(lines[0].runs[1].text), " / 20.00");
  EXPECT_EQ(lines[0].runs[1].color, 2);
  EXPECT_EQ(ToUtf8(lines[0].runs[2].text), "   Nm");
  EXPECT_EQ(lines[0].runs[2].font, 1);
  EXPECT_EQ(lines[0].ascent + lines[0].descent, 100);  // the line is as high as its largest font
  EXPECT_EQ(ToUtf8(lines[1].Text()), "E12 : {foo}50%");  // unknown tags stay as text
  EXPECT_EQ(lines[1].align, uint32_t(Views::AlignHorzLeft));
  EXPECT_EQ(lines[1].runs[0].font, 1);
  EXPECT_EQ(lines[1].runs[0].color, 0);
  EXPECT_EQ(t->GetAttrColor(1), Graphics::Hex(0xE20000));
}

TEST(KitText, AttributedTextWrapsWithinItsWidth) {
  auto t = New<Views::AttrText>();
  // The width fits "aaa bbb" but not "aaa bbb ccc", so "ccc" wraps.
  t->SetBounds({0, 0, int(W("aaa bbb")) + 1, 300});
  t->SetAttrFont(0, Resources::FontN25());
  t->SetString(S("{parl}aaa bbb ccc"));
  EXPECT_EQ(Lines(*t), (L{"aaa bbb", "ccc"}));
}

}  // namespace

// The cut-text check the tour runs over every shot.
TEST(KitText, CutTextsFindsEveryTextThatDoesNotFitWhereItIsDrawn) {
  // `box` is in owner coordinates and `owner` in root coordinates; `cut` is the expected result.
  struct Case {
    const char* name;
    const char* text;
    Rect box;      // in the owner
    Rect owner;    // on the root
    bool wrap, ellipsis;
    bool cut;
  } cases[] = {
      {"fits", "Target torque", {0, 0, 300, 40}, {0, 0, 400, 100}, false, false, false},
      {"too wide", "Target torque", {0, 0, 100, 40}, {0, 0, 400, 100}, false, false, true},
      {"too tall when wrapped", "one two three four five six", {0, 0, 80, 40}, {0, 0, 400, 100}, true, false, true},
      {"meant to cut", "Target torque", {0, 0, 100, 40}, {0, 0, 400, 100}, false, true, false},
      {"half out of its owner", "Target torque", {300, 0, 500, 40}, {0, 0, 400, 100}, false, false, true},
      {"wholly out of its owner", "Target torque", {500, 0, 700, 40}, {0, 0, 400, 100}, false, false, false},
      {"a hooked capital flush left", "Japan", {0, 0, 100, 40}, {0, 0, 400, 100}, false, false, false},
  };
  // Each case gets a fresh 1280 x 800 root.
  for (auto& c : cases) {
    auto root = New<Root>();
    root->SetBounds({0, 0, 1280, 800});
    auto owner = New<Group>();
    owner->SetBounds(c.owner);
    root->Add(owner);
    auto t = New<Views::Text>();
    t->SetFont(Resources::FontN25());
    t->SetAlignment(Views::AlignHorzLeft | Views::AlignVertCenter);
    t->SetBounds(c.box);
    t->SetWrapText(c.wrap);
    t->SetEllipsis(c.ellipsis);
    t->SetString(S(c.text));
    owner->Add(t);
    // A text with ellipsis is meant to cut and is not reported. One wholly outside its owner is
    // not reported, while one half out is. The "Japan" case expects no report.
    EXPECT_EQ(CutTexts(root).size(), c.cut ? 1u : 0u) << c.name;
    // Hiding the text must remove it from the report.
    t->SetVisible(false);
    EXPECT_TRUE(CutTexts(root).empty()) << c.name << ": a hidden text is never cut";
  }
}

TEST(KitText, CutTextsLetsARowHalfScrolledOutOfAListBe) {
  auto root = New<Root>();
  root->SetBounds({0, 0, 1280, 800});
  auto list = New<VerticalList>();
  list->SetBounds({0, 0, 400, 100});
  list->SetItemHeight(60);
  // This item class is given as a factory lambda rather than a type.
  list->SetItemClass([] {
    auto g = New<Group>();
    auto t = New<Views::Text>();
    t->SetFont(Resources::FontN25());
    t->SetBounds({0, 0, 400, 60});
    t->SetString(S("Forward run time limit"));
    g->Add(t);
    return g;
  });
  // Rows of 60 in a list 100 high: the second row covers 60..120, half outside the list, and the
  // expectation is that no text is reported.
  list->SetNoOfItems(3);
  root->Add(list);
  EXPECT_TRUE(CutTexts(root).empty());
}

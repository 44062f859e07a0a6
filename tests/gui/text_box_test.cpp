// The text box's display modes: barcode ranges, disabled, theme.
#include "gui/unit/text_box_round.hpp"
#include "tests/gui/unit_fixture.hpp"
#include "kit/views/text_layout.hpp"
#include "tests/support/views.hpp"

namespace {

class TextBoxTest : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    box = test::Place<Unit::TextBoxRound>(*screen, {100, 100, 700, 200});
  }
  Core::Ref<Unit::TextBoxRound> box;
};

TEST_F(TextBoxTest, BarcodeRangeIsDrawnInColourOne) {
  box->Barcode = true;
  struct Case {
    int from, to, font;
    const char16_t* set;     // after OnSetString
    const char16_t* update;  // after UpdateBarcodeText
  };
  const Case cases[] = {
      {3, 5, 0, u"{parc}{fnt0}{clr1}AB12345XYZ", u"{parc}{fnt0}{clr0}AB{clr1}123{clr0}45XYZ"},
      {3, 5, 1, u"{parc}{fnt1}{clr1}AB12345XYZ", u"{parc}{fnt1}{clr0}AB{clr1}123{clr0}45XYZ"},
      {0, 5, 0, u"{parc}{fnt0}{clr0}AB12345XYZ", u"{parc}{fnt0}{clr0}AB12345XYZ"},
      {1, 10, 1, u"{parc}{fnt1}{clr1}AB12345XYZ", u"{parc}{fnt1}{clr0}{clr1}AB12345XYZ{clr0}"},
  };
  for (const auto& c : cases) {
    box->From = c.from;
    box->To = c.to;
    box->BarcodeFont = c.font;
    box->OnSetString(u"AB12345XYZ");
    EXPECT_EQ(c.set, box->AttrText->GetString());
    EXPECT_EQ(u"", box->Text->GetString());
    box->UpdateBarcodeText();
    EXPECT_EQ(c.update, box->AttrText->GetString());
  }
}

TEST_F(TextBoxTest, DisabledBoxIgnoresTouchesAndHidesItsText) {
  box->OnSetString(u"name");
  box->OnSetDisabled(true);
  EXPECT_FALSE(box->Text->IsShown());
  EXPECT_EQ(Graphics::Hex(0xEDEDED), box->Face->GetColor());
  Tap(*box);
  EXPECT_TRUE(root->Dialogs().empty());
  EXPECT_EQ(0, CountSound(3));
  box->OnSetDisabled(false);
  Tap(*box);
  EXPECT_TRUE(Dialog<Unit::Keypad>());
}

// A box holding a name from outside shows it as it is and keeps it so; a box
// of typed text reads the marks the keypad types.
TEST_F(TextBoxTest, ANameFromOutsideShowsWithItsMarks) {
  for (const char16_t* s : {u"day%1~^.csv", u"100%", u"{clr1}x", u"%%^^~~"}) {
    SCOPED_TRACE(Core::ToUtf8(s));
    box->AsIs = true;
    box->OnSetString(s);
    EXPECT_EQ(s, Views::DisplayText(box->Text->GetString()));
    EXPECT_EQ(s, box->OnGetString());
    box->AsIs = false;
    box->OnSetString(s);
    EXPECT_EQ(Views::DisplayText(s), Views::DisplayText(box->Text->GetString()));
  }
}

// Typed on the keypad with "%" and "^": a box of typed text keeps the
// keypad's marks; a box holding a name from outside or a barcode takes the
// text as the operator sees it, and opens the keypad on it with its marks.
TEST_F(TextBoxTest, TypedMarksStayInTypedTextAndLeaveANameOrACode) {
  const struct {
    const char* typed;
    const char16_t *kept, *plain;
  } typings[] = {{"n%1", u"n%%1", u"n%1"}, {"k%^2", u"k%%%^2", u"k%^2"}, {"^5%", u"%^5%%", u"^5%"}};
  enum Kind { Typed, FromOutside, Code };
  for (Kind kind : {Typed, FromOutside, Code}) {
    for (auto& t : typings) {
      SCOPED_TRACE(std::to_string(kind) + " " + t.typed);
      auto b = Place<Unit::TextBoxRound>({100, 100, 700, 200});
      b->AsIs = kind == FromOutside;
      b->Barcode = kind == Code;
      Tap(*b);
      auto k = Dialog<Unit::Keypad>();
      ASSERT_TRUE(k);
      test::Type(*driver, *k, t.typed);
      Tap(*k->EnterKey);
      const Core::String held = kind == Typed ? t.kept : t.plain;
      EXPECT_EQ(held, b->String);
      if (kind != Code) { EXPECT_EQ(Core::ToUtf8(t.plain), Core::TextOf(*b->Text)); }
      // Opened again: the keypad shows what the box shows, and Enter keeps it.
      Tap(*b);
      k = Dialog<Unit::Keypad>();
      ASSERT_TRUE(k);
      EXPECT_EQ(Core::ToUtf8(t.plain), Core::TextOf(*k->Display));
      Tap(*k->EnterKey);
      EXPECT_EQ(held, b->String);
      screen->Remove(b);
    }
  }
}

TEST_F(TextBoxTest, ThemeOneDropsTheBorderAndFillsTheBox) {
  box->OnSetTheme(1);
  EXPECT_FALSE(box->Border->Visible());
  EXPECT_EQ((Core::Rect{0, 0, 600, 100}), box->Face->Bounds());
  EXPECT_EQ((Core::Rect{5, 5, 595, 95}), box->AttrText->Bounds());
}

}  // namespace

// The keypad driven through a text box: shift, backspace (also held), clear,
// masking, "Enter" and the close key.
#include "gui/unit/text_box_round.hpp"
#include "tests/gui/unit_fixture.hpp"
#include "tests/support/slide_off.hpp"
#include "tests/support/views.hpp"

namespace {

using Core::String;

class KeypadTest : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    box = test::Place<Unit::TextBoxRound>(*screen, {100, 100, 700, 160});
    box->OnSetOutlet(Core::MakeOutlet<String>(owner, "Name", &Owner::Get, &Owner::Set));
  }
  Core::Ref<Unit::Keypad> Open() {
    Tap(*box);
    auto k = Dialog<Unit::Keypad>();
    EXPECT_TRUE(k);
    return k;
  }
  std::string Shown(const Unit::Keypad& k) const { return Core::TextOf(*k.Display); }

  struct Owner : Core::Object {
    String name = u"unchanged";
    int sets = 0;
    String Get() { return name; }
    void Set(String s) {
      name = s;
      sets++;
    }
  };
  Core::Ref<Owner> owner = Core::New<Owner>();
  Core::Ref<Unit::TextBoxRound> box;
};

TEST_F(KeypadTest, ShiftStaysOnUntilPressedAgainAndEnterHandsTheTextOver) {
  auto k = Open();
  ASSERT_EQ(k, root->ModalGroup());
  test::Type(*driver, *k, "ab");
  Tap(*k->ShiftKey);
  bool shifted = false;
  auto c = test::KeyFor(*k, 'c', shifted);
  Tap(*c);
  Tap(*c);  // shift is still on
  EXPECT_EQ(u"abCC", k->OnGetString());
  EXPECT_EQ("C", Core::TextOf(*c->Caption));
  Tap(*k->ShiftKey);
  Tap(*c);
  EXPECT_EQ(u"abCCc", k->OnGetString());
  // Shifted 5 and 6 add the two-character texts that show "%" and "^".
  test::Type(*driver, *k, "%^");
  EXPECT_EQ(u"abCCc%%%^", k->OnGetString());
  EXPECT_EQ("abCCc%^", Shown(*k));
  Tap(*k->BackspaceKey);
  EXPECT_EQ(u"abCCc%%", k->OnGetString());
  EXPECT_EQ("abCCc%", Shown(*k));
  EXPECT_EQ(0, owner->sets);

  Tap(*k->EnterKey);
  EXPECT_EQ(u"abCCc%%", box->String);
  EXPECT_EQ(u"abCCc%%", owner->name);
  EXPECT_EQ(1, owner->sets);
  EXPECT_TRUE(root->Dialogs().empty());
  EXPECT_TRUE(root->ModalStack().empty());
  // Every key released played the tap sound, the box's touch too.
  EXPECT_EQ(int(test::UnitFixture::Sounds().size()), CountSound(3));
}

TEST_F(KeypadTest, CloseKeyAndClearButtonLeaveTheOwnersTextAlone) {
  box->OnSetString(u"old");
  auto k = Open();
  EXPECT_EQ(u"old", k->OnGetString());
  Tap(*k->ShiftKey);
  test::Type(*driver, *k, "XY");
  test::TouchView(*driver, *k->ClearTouch);
  EXPECT_EQ(u"", k->OnGetString());
  EXPECT_TRUE(k->Keys[12]->OnGetShift()) << "clearing keeps the shift state";
  Tap(*k->BackspaceKey);  // on an empty text: nothing
  EXPECT_EQ(u"", k->OnGetString());
  test::Type(*driver, *k, "Z");
  Tap(*k->CloseKey);
  EXPECT_EQ(u"old", box->String);
  EXPECT_EQ(u"unchanged", owner->name);
  EXPECT_TRUE(root->Dialogs().empty());
}

TEST_F(KeypadTest, MaskedModeShowsOnlyTheLastCharacter) {
  box->Password = true;
  auto k = Open();
  ASSERT_TRUE(k->Masked);
  const std::pair<const char*, const char*> cases[] = {{"", ""}, {"a", "a"}, {"abc", "**c"}, {"pass%", "****%"}};
  for (auto [text, shown] : cases) {
    k->OnSetString(Core::S(text));
    EXPECT_EQ(shown, Shown(*k)) << text;
  }
  k->OnSetString(u"");
  test::Type(*driver, *k, "s3cret");
  EXPECT_EQ("*****t", Shown(*k));
  Tap(*k->EnterKey);
  EXPECT_EQ("******", Core::TextOf(*box->Text)) << "the box shows one mark per character";
}

// "%" and "^" are kept as two characters each: masked, each typed character
// is one mark, on the keypad and in the box.
TEST_F(KeypadTest, AMaskedTextShowsOneMarkPerCharacterTyped) {
  box->Password = true;
  const struct {
    const char *typed, *keypad, *box;
  } cases[] = {{"50%", "**%", "***"}, {"a^b", "**b", "***"}, {"%^", "*^", "**"}, {"%%x", "**x", "***"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto k = Open();
    k->OnSetString({});
    test::Type(*driver, *k, c.typed);
    EXPECT_EQ(c.keypad, Shown(*k));
    Tap(*k->EnterKey);
    EXPECT_EQ(c.box, Core::TextOf(*box->Text));
  }
}

// Backspace takes back one typed character: "%" and "^" are kept as two
// characters each and go as one, so what the box shows and what it keeps
// agree, masked or not.
TEST_F(KeypadTest, BackspaceTakesBackOneTypedCharacter) {
  const struct {
    const char *typed, *after;  // typed, then one Backspace; after: as typed
  } cases[] = {{"a^", "a"}, {"1%", "1"}, {"%%", "%"}, {"x^%", "x^"}, {"%^b", "%^"}, {"ab", "a"}, {"^", ""}};
  for (bool masked : {false, true}) {
    box->Password = masked;
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (masked ? ", masked" : ""));
      auto k = Open();
      k->OnSetString({});
      test::Type(*driver, *k, c.typed);
      Tap(*k->BackspaceKey);
      Tap(*k->EnterKey);
      // The kept form of "after" typed on its own.
      auto fresh = Open();
      fresh->OnSetString({});
      test::Type(*driver, *fresh, c.after);
      const String kept = fresh->OnGetString();
      Tap(*fresh->CloseKey);
      EXPECT_EQ(kept, box->String);
      const size_t n = std::string(c.after).size();
      EXPECT_EQ(masked ? std::string(n, '*') : c.after, Core::TextOf(*box->Text));
    }
  }
}

// A held key acts only while the finger is over it, within a finger's jitter:
// slid off and held there, Enter hands nothing over and Backspace deletes
// nothing.
TEST_F(KeypadTest, AHeldKeySlidOffDoesNothing) {
  const test::SlideOff slides[] = {{"on", 0, true},     {"up", 10, true},     {"left", 10, true},
                                   {"up", 20, false},   {"left", 20, false},  {"down", 20, false},
                                   {"up", 150, false},  {"left", 150, false}, {"right", 150, false}};
  for (bool enter : {true, false})
    for (const auto& s : slides) {
      SCOPED_TRACE(std::string(enter ? "Enter, " : "Backspace, ") + test::Name(s));
      owner->name = u"unchanged";
      owner->sets = 0;
      box->OnSetString(u"held");
      auto k = Open();
      auto [from, to] = test::SlideOffPoints(test::ScreenArea(enter ? *k->EnterKey : *k->BackspaceKey), s);
      driver->Press(from);
      driver->Move(to);
      driver->RunFor(800);
      if (enter) {
        EXPECT_EQ(s.acts ? 1 : 0, owner->sets);
        EXPECT_EQ(!s.acts, k == root->ModalGroup()) << "the keypad stays open";
      } else {
        EXPECT_EQ(s.acts, k->OnGetString().size() < 4) << Core::ToUtf8(k->OnGetString());
      }
      driver->Release(to);
      driver->RunUntilIdle();
      if (!s.acts) {
        EXPECT_EQ(u"held", k->OnGetString());
        EXPECT_EQ(0, owner->sets);
      }
      if (k == root->ModalGroup()) Tap(*k->CloseKey);
      EXPECT_TRUE(root->Dialogs().empty());
    }
}

TEST_F(KeypadTest, HeldBackspaceDeletesAfterHalfASecondThenTwentyASecond) {
  box->OnSetString(String(40, u'x'));
  auto k = Open();
  driver->Hold(Core::TestDriver::CenterOf(*k->BackspaceKey), 2000);
  // Notifications from 550 ms to 2000 ms every 50 ms (30), one more on release.
  EXPECT_EQ(9u, k->OnGetString().size());

  // A held character key adds its character once, on release.
  bool shifted = false;
  auto q = test::KeyFor(*k, 'q', shifted);
  driver->Hold(Core::TestDriver::CenterOf(*q), 1500);
  EXPECT_EQ(10u, k->OnGetString().size());
}

TEST_F(KeypadTest, HeldEnterActsOnceAtTheFirstNotificationPastHalfASecond) {
  auto k = Open();
  test::Type(*driver, *k, "held");
  auto at = Core::TestDriver::CenterOf(*k->EnterKey);
  driver->Press(at);
  driver->RunFor(560);
  EXPECT_EQ(u"held", owner->name);
  EXPECT_TRUE(root->Dialogs().empty());
  driver->RunFor(500);
  driver->Release(at);
  EXPECT_EQ(1, owner->sets);
}

TEST_F(KeypadTest, NoLengthLimit) {
  auto k = Open();
  std::string text(130, 'k');
  test::Type(*driver, *k, text);
  Tap(*k->EnterKey);
  EXPECT_EQ(Core::S(text), owner->name);
}

TEST_F(KeypadTest, ScreenAboveTheKeyboardGetsNoTouchWhileItIsOpen) {
  auto k = Open();
  int taps = 0;
  auto other = Core::New<Core::SimpleTouchHandler>();
  other->SetBounds({800, 100, 1200, 300});
  other->OnRelease = Core::Slot::Function([&](Core::Object*) { taps++; });
  screen->Add(other);
  test::Touch(*driver, {1000, 200});
  test::Touch(*driver, {400, 130});  // the box itself
  EXPECT_EQ(0, taps);
  EXPECT_EQ(1u, root->Dialogs().size());
  Tap(*k->CloseKey);
  test::Touch(*driver, {1000, 200});
  EXPECT_EQ(1, taps);
}

}  // namespace

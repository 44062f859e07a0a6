// The numpad through a text box: number and IPv4 entry, the range refusal
// with its error pop-up, decimal points, the placeholder, and the reading of
// decimals by precision.
#include "gui/unit/text_box_round.hpp"
#include "tests/gui/unit_fixture.hpp"
#include "tests/support/slide_off.hpp"
#include "tests/support/views.hpp"

namespace {

using Core::String;

// Each test places a numeric round text box with both a text outlet and an int32 outlet bound to
// one Owner, so a single entry shows what each outlet receives.
class NumpadTest : public test::UnitFixture {
 protected:
  // The starting values "none" and -7 are sentinels: a test that finds one unchanged knows that
  // outlet was never written.
  struct Owner : Core::Object {
    String text = u"none";
    int32_t number = -7;
    String GetText() { return text; }
    void SetText(String s) { text = s; }
    int32_t GetNumber() { return number; }
    void SetNumber(int32_t v) { number = v; }
  };

  void SetUp() override {
    UnitFixture::SetUp();
    box = test::Place<Unit::TextBoxRound>(*screen, {100, 100, 400, 160});
    box->OnSetNumeric(true);
    box->OnSetOutlet(Core::MakeOutlet<String>(owner, "Text", &Owner::GetText, &Owner::SetText));
    box->OnSetOutletInt32(Core::MakeOutlet<int32_t>(owner, "Number", &Owner::GetNumber, &Owner::SetNumber));
  }
  // Opens the pad by a tap on the box; a failed EXPECT is recorded but the possibly empty ref is
  // still returned, so callers must not assume it is set.
  Core::Ref<Unit::Numpad> Open() {
    Tap(*box);
    auto n = Dialog<Unit::Numpad>();
    EXPECT_TRUE(n);
    return n;
  }
  // Types and confirms; returns the error pop-up's message, empty when none opened.
  std::string Enter(const std::string& typed) {
    // Uses the pad the box holds, so Open must come first; Ent is tapped even for an empty string,
    // which confirms an empty entry.
    auto n = box->Numpad;
    test::Type(*driver, *n, typed);
    Tap(*n->EntKey);
    return box->Error ? Core::ToUtf8(box->Error->Message->GetString()) : "";
  }

  Core::Ref<Owner> owner = Core::New<Owner>();
  Core::Ref<Unit::TextBoxRound> box;
};

TEST_F(NumpadTest, OpensOverAScrimShowingCaptionRangeAndPlaceholder) {
  box->Caption = u"Screw count";
  box->Min = 1;
  box->Max = 99;
  // The leading zero of "012" is dropped in the placeholder checked below.
  box->OnSetString(u"012");
  auto n = Open();
  ASSERT_EQ(n, root->ModalGroup());
  auto scrim = n->Scrim;
  ASSERT_TRUE(scrim);
  EXPECT_EQ(2u, root->Dialogs().size());
  EXPECT_EQ("Screw count", Core::TextOf(*scrim->Caption));
  EXPECT_EQ("1   \u2264", Core::TextOf(*scrim->MinText));
  EXPECT_EQ("\u2264   99", Core::TextOf(*scrim->MaxText));
  EXPECT_EQ("12", Core::TextOf(*n->Placeholder));
  EXPECT_TRUE(n->Placeholder->Visible());
  // Without IPv4 the decimal key is both hidden and disabled, so no point can be typed.
  EXPECT_FALSE(n->DotKey->Visible());
  EXPECT_FALSE(n->DotKey->Enabled());
  test::Type(*driver, *n, "5");
  EXPECT_FALSE(n->Placeholder->Visible());
  test::TouchView(*driver, *n->ClearTouch);
  EXPECT_EQ(u"", n->OnGetString());
  EXPECT_TRUE(n->Placeholder->Visible()) << "clearing brings the placeholder back";
}

TEST_F(NumpadTest, NumbersInRangeAreTakenOverOthersRefused) {
  box->Min = 0;
  box->Max = 100;
  // With three digits an accepted 7 shows as "007" and 0 as "000", while the text outlet still
  // gets the entry as typed.
  box->OnSetNumericDigit(3);
  struct Case {
    const char* typed;
    bool accepted;
    const char* shown;
  };
  // Three cases are refused: 101 lies above Max, the empty entry reads as -1 below Min 0, and the
  // twenty-digit entry lies outside the range; the closing sound count of 3 equals that number.
  const Case cases[] = {
      {"7", true, "007"}, {"100", true, "100"}, {"0", true, "000"}, {"101", false, ""}, {"", false, ""},
      {"99999999999999999999", false, ""},  // no length limit: typed, then refused
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The sentinels and the box are reset on each pass, so a value taken in one case cannot
    // satisfy the next case's checks.
    owner->text = u"none";
    owner->number = -7;
    box->OnSetString(u"050");
    auto n = Open();
    std::string error = Enter(c.typed);
    if (c.accepted) {
      EXPECT_EQ("", error);
      EXPECT_EQ(Core::S(c.shown), box->String);
      EXPECT_EQ(Core::S(c.typed), owner->text) << "the outlet gets the text as typed";
      // Only accepted cases reach this line, all with non-empty text, so the fallback 0 of
      // ParseInt is not used.
      EXPECT_EQ(int32_t(Core::ParseInt(Core::S(c.typed), 0)), owner->number);
      EXPECT_TRUE(root->Dialogs().empty());
      EXPECT_TRUE(root->ModalStack().empty());
      continue;
    }
    EXPECT_EQ("Invalid value !!!\n\n( 0 %~ 100 )", error);
    EXPECT_EQ(u"", n->OnGetString()) << "the entry starts again empty";
    // While the error pop-up is up, the pad and its scrim labels are hidden and the pop-up holds
    // the modal group.
    EXPECT_FALSE(n->Visible());
    EXPECT_FALSE(n->Scrim->Caption->Visible());
    EXPECT_FALSE(n->Scrim->MinText->Visible());
    EXPECT_EQ(box->Error, root->ModalGroup());
    EXPECT_EQ(u"050", box->String);
    EXPECT_EQ(u"none", owner->text);
    // The NG count is read before OK, so the check after it shows that dismissing the pop-up plays
    // no second NG sound.
    int ng = CountSound(1);
    Tap(*box->Error->OkButton);
    EXPECT_EQ(ng, CountSound(1));
    EXPECT_FALSE(box->Error);
    EXPECT_TRUE(n->Visible());
    EXPECT_TRUE(n->Scrim->MaxText->Visible());
    EXPECT_EQ(n, root->ModalGroup()) << "the pad stays open for a new entry";
    Tap(*n->EscKey);
    EXPECT_EQ(u"050", box->String) << "Esc after an error changes nothing";
    EXPECT_EQ(-7, owner->number);
    EXPECT_TRUE(root->Dialogs().empty());
  }
  EXPECT_EQ(3, CountSound(1)) << "each refusal plays the NG sound";
}

// "Ent" held past half a second takes the number over only while the finger
// is on it; slid off and held there, it takes nothing over.
TEST_F(NumpadTest, AHeldEntSlidOffTakesNothingOver) {
  box->Min = 0;
  box->Max = 1000;
  // Each case slides the finger off the Ent key in one direction; its last field says whether the
  // held Ent still takes 801 over.
  const test::SlideOff slides[] = {{"on", 0, true}, {"right", 10, true}, {"left", 20, false}, {"up", 150, false}};
  for (const auto& s : slides) {
    SCOPED_TRACE(test::Name(s));
    owner->number = -7;
    box->OnSetString(u"050");
    auto n = Open();
    test::Type(*driver, *n, "801");
    auto [from, to] = test::SlideOffPoints(test::ScreenArea(*n->EntKey), s);
    // The 800 ms hold is past half a second, so whether the value is taken depends only on where
    // the finger ends.
    test::HoldSlidTo(*driver, from, to, 800);
    driver->RunUntilIdle();
    EXPECT_EQ(s.acts ? 801 : -7, owner->number);
    EXPECT_EQ(s.acts ? u"801" : u"050", box->String);
    if (s.acts) continue;
    EXPECT_EQ(n, root->ModalGroup()) << "the pad stays open";
    EXPECT_EQ(u"801", n->OnGetString());
    // Esc closes the pad that stayed open, so the next case opens a fresh one.
    Tap(*n->EscKey);
  }
}

TEST_F(NumpadTest, EmptyEntryCountsAsMinusOne) {
  box->Min = -1;
  box->Max = 5;
  // With Min at -1, the empty entry, which reads as -1, falls inside the range and is accepted.
  Open();
  EXPECT_EQ("", Enter(""));
  EXPECT_EQ(u"-1", box->String);
}

TEST_F(NumpadTest, Ipv4AddressesArePackedOrRefused) {
  box->IPv4 = true;
  box->OnSetString(u"10.0.0.1");
  EXPECT_EQ(u"10.0.0.1", box->String);
  auto n = Open();
  EXPECT_TRUE(n->DotKey->Visible());
  EXPECT_EQ(3, n->MaxDots);
  EXPECT_EQ("", Core::TextOf(*n->Placeholder));
  EXPECT_EQ("", Enter("192.168.0.1"));
  EXPECT_EQ(int32_t(0xC0A80001u), owner->number);
  EXPECT_EQ(u"10.0.0.1", box->String) << "the owner shows the new address itself";
  // The text outlet keeps its sentinel, so an IPv4 entry goes out only as the packed number.
  EXPECT_EQ(u"none", owner->text);

  // Refused for too few parts, an empty part, a leading or trailing point, a part above 255, and a
  // four-digit part.
  const char* refused[] = {"1.2.3", "1..2.3", ".1.2.3", "1.2.3.", "1.2.300.4", "256.0.0.0", "1.2.3.4444"};
  for (const char* typed : refused) {
    SCOPED_TRACE(typed);
    owner->number = -7;
    Open();
    // Set as a whole: a leading "." typed on the pad would become "0.".
    box->Numpad->OnSetString(Core::S(typed));
    // Ent with nothing typed confirms the preset entry, and the refusal clears it.
    EXPECT_EQ("Invalid IPv4 format", Enter(""));
    EXPECT_EQ(u"", box->Numpad->OnGetString());
    ASSERT_TRUE(box->Error);
    Tap(*box->Error->OkButton);
    // OK and then Esc close both dialogs, so the next pass opens the pad again from the box.
    Tap(*box->Numpad->EscKey);
    EXPECT_EQ(-7, owner->number);
  }
}

TEST_F(NumpadTest, DecimalPointsAreRefusedKeyByKey) {
  box->IPv4 = true;
  auto n = Open();
  // A point typed on an empty entry gets a 0 in front of it.
  test::Type(*driver, *n, ".");
  EXPECT_EQ(u"0.", n->OnGetString());
  // After "0." one point exists; the points after 1, 2 and 3 would make four, so the one after 3
  // is dropped and 4 joins 3.
  test::Type(*driver, *n, "1.2.3.4");
  EXPECT_EQ(u"0.1.2.34", n->OnGetString()) << "a fourth point is ignored";
  test::Type(*driver, *n, "bbbbbbbbbbb");
  EXPECT_EQ(u"", n->OnGetString());
  // MaxDots lowered on the open pad applies to the next keys: "1.5." keeps only one point.
  n->MaxDots = 1;
  test::Type(*driver, *n, "1.5.");
  EXPECT_EQ(u"1.5", n->OnGetString());
}

// Read scales the entry by ten to the precision and truncates, so "12.35" at precision 1 is 123
// and "7.999" at 2 is 799; an empty or malformed entry reads as -1 scaled the same way, so "" and
// "1.2.3" at precision 1 both give -10.
TEST(NumpadRules, DecimalsAreReadByPrecisionAndTruncated) {
  struct Case {
    const char* text;
    int precision;
    int64_t value;
  };
  const Case cases[] = {
      {"12", 0, 12},   {"", 0, -1},      {"12.35", 1, 123}, {"100.1", 1, 1001}, {"0.29", 2, 29},
      {"5", 2, 500},   {"0.", 1, 0},     {"", 1, -10},      {"", 2, -100},     {"1.2.3", 1, -10},
      {"7.999", 2, 799}, {"0.1", 1, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, Unit::Numpad::Read(Core::S(c.text), c.precision)) << c.text;
  // Min and Max are scaled integers: 0 and 1000 at precision 1 print as 0.0 and 100.0.
  EXPECT_EQ(u"Invalid value !!!\n\n( 0.0 %~ 100.0 )", Unit::Numpad::RangeMessage(0, 1000, 1));
  // A leading zero is added below one, so -5 at precision 2 prints as -0.05.
  EXPECT_EQ(u"-0.05", Unit::Numpad::Format(-5, 2));
  EXPECT_EQ(u"12.5", Unit::Numpad::Format(125, 1));
}

TEST_F(NumpadTest, PlaceholderFollowsThePrecision) {
  // The pad is made directly rather than opened from the box, so only Precision and OnSetValue
  // shape its placeholder.
  auto n = Core::New<Unit::Numpad>();
  const std::pair<int, const char*> cases[] = {{0, "1234"}, {1, "123.4"}, {2, "12.34"}};
  for (auto [precision, shown] : cases) {
    n->Precision = precision;
    n->OnSetValue(1234);
    EXPECT_EQ(shown, Core::TextOf(*n->Placeholder));
  }
  // Precision 3 is outside the cases above, so the placeholder keeps the "12.34" of the last pass.
  n->Precision = 3;
  n->OnSetValue(5);
  EXPECT_EQ("12.34", Core::TextOf(*n->Placeholder)) << "other precisions leave it";
}

}  // namespace

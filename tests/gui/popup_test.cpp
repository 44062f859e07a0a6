// The modal pattern of the pop-ups: answers reaching the opener, the scrim
// taking the touches beside a pop-up, pop-ups stacked, the busy animations,
// the message opener's ways.
#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/message_popups.hpp"
#include "gui/unit/processing.hpp"
#include "gui/unit/scanning.hpp"
#include "tests/gui/unit_fixture.hpp"
#include "tests/support/views.hpp"

namespace {

// An opener as the screens write one: one reference per pop-up, one close
// handler for both buttons that tells the answers apart by the sender.
class Opener : public Core::Group {
 public:
  // Set while a confirm pop-up is open and reset when it closes; OpenConfirm uses it to refuse a
  // second one.
  Core::Ref<Unit::ConfirmPopup> Confirm;
  std::vector<std::string> answers;

  void OpenConfirm(const char* tag) {
    if (Confirm) return;
    Confirm = Core::New<Unit::ConfirmPopup>();
    Confirm->OkButton->OnRelease = Core::Slot(SelfAs<Opener>(), &Opener::CloseConfirm);
    Confirm->CancelButton->OnRelease = Core::Slot(SelfAs<Opener>(), &Opener::CloseConfirm);
    Confirm->SetMessage(u"Delete the job?");
    Confirm->Tag = Core::S(tag);
    Confirm->Open(*GetRoot());
  }
  void CloseConfirm(Core::Object* sender) {
    // The tap sound comes before the guard, so every tap on either button sounds, even one
    // reaching a pop-up already closed.
    Application::Device()->SoundTap();
    if (!Confirm) return;
    // Records the tag with the answer, e.g. "Delete ok" or "rename cancel".
    answers.push_back(Core::ToUtf8(Confirm->Tag) + (sender == Confirm->OkButton.get() ? " ok" : " cancel"));
    Confirm->Close();
    // Dropping the reference lets the next OpenConfirm open a fresh pop-up.
    Confirm.reset();
  }
};

class PopupTest : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    opener = test::Place<Opener>(*screen, {0, 0, 1280, 800});
  }
  Core::Ref<Opener> opener;
};

TEST_F(PopupTest, ConfirmAnswersReachTheOpenersHandlerAndClose) {
  opener->OpenConfirm("Delete");
  auto c = opener->Confirm;
  ASSERT_TRUE(c && c->Scrim);
  // The scrim comes first in the root's dialog list and the pop-up after it, so the pop-up lies on
  // top.
  EXPECT_EQ((std::vector<Core::Ref<Core::Group>>{c->Scrim, c}), root->Dialogs());
  EXPECT_EQ(c, root->ModalGroup());
  EXPECT_EQ("Confirmation", Core::TextOf(*c->Title));
  EXPECT_TRUE(test::UnitFixture::Sounds().empty()) << "a confirm pop-up opens silently";
  opener->OpenConfirm("again");
  EXPECT_EQ(c, opener->Confirm) << "never stacked twice";
  Tap(*c->OkButton);
  opener->OpenConfirm("rename");
  Tap(*opener->Confirm->CancelButton);
  EXPECT_EQ((std::vector<std::string>{"Delete ok", "rename cancel"}), opener->answers);
  EXPECT_TRUE(root->Dialogs().empty());
  EXPECT_TRUE(root->ModalStack().empty());
  // One tap sound (3) for each of the two answers given.
  EXPECT_EQ(2, CountSound(3));
}

TEST_F(PopupTest, TheScrimTakesEveryTouchBesideThePopup) {
  int behind = 0;
  auto button = Core::New<WidgetSet::PushButton>();
  button->SetBounds({20, 20, 220, 80});
  button->OnRelease = Core::Slot::Function([&](Core::Object*) { behind++; });
  screen->Add(button);
  opener->OpenConfirm("Delete");
  // The tap lands on the scrim over the button, so the button behind counts nothing.
  Tap(*button);
  test::Touch(*driver, {640, 300});  // the pop-up's frame: no button there
  EXPECT_EQ(0, behind);
  EXPECT_TRUE(opener->answers.empty());
  Tap(*opener->Confirm->OkButton);
  Tap(*button);
  EXPECT_EQ(1, behind);
}

TEST_F(PopupTest, APopupOverAPopupTakesTheTouchesTheOneBelowGetsNone) {
  opener->OpenConfirm("below");
  auto below = opener->Confirm;
  // A second opener's pop-up at the same place, over its own scrim.
  auto second = Core::New<Opener>();
  screen->Add(second);
  second->OpenConfirm("above");
  ASSERT_NE(below, second->Confirm);
  // Two pop-ups, each over its own scrim, make four dialogs.
  EXPECT_EQ(4u, root->Dialogs().size());
  auto okAt = Core::TestDriver::CenterOf(*below->OkButton);
  // Both OK buttons share one point, so a single touch there shows which layer takes it.
  EXPECT_EQ(okAt, Core::TestDriver::CenterOf(*second->Confirm->OkButton));
  test::Touch(*driver, okAt);
  EXPECT_EQ((std::vector<std::string>{"above ok"}), second->answers);
  EXPECT_TRUE(opener->answers.empty());
  // Once the upper pop-up closes, the lower one is the modal group again.
  EXPECT_EQ(below, root->ModalGroup());
  test::Touch(*driver, okAt);
  EXPECT_EQ((std::vector<std::string>{"below ok"}), opener->answers);

  // An error pop-up over a pop-up without a scrim of its own.
  opener->OpenConfirm("below");
  auto error = Core::New<Unit::ErrorPopup>();
  int oks = 0;
  error->OkButton->OnRelease = Core::Slot::Function([&](Core::Object*) { oks++; });
  // The false opens the error pop-up without a scrim, as the next line checks.
  error->Open(*root, false);
  EXPECT_FALSE(error->Scrim);
  // The confirm pop-up's Cancel lies under the error pop-up's frame.
  test::Touch(*driver, Core::TestDriver::CenterOf(*opener->Confirm->CancelButton));
  // The touch on the confirm's Cancel under the error's frame adds no answer; only "below ok" is
  // recorded.
  EXPECT_EQ(1u, opener->answers.size());
  Tap(*error->OkButton);
  EXPECT_EQ(1, oks);
  // The OK slot here only counts; the error pop-up stays until closed explicitly.
  error->Close();
  EXPECT_EQ(2u, root->Dialogs().size()) << "the pop-up below and its scrim stay";
  Tap(*opener->Confirm->CancelButton);
  EXPECT_EQ("below cancel", opener->answers.back());
}

// Scanning shows frame 3 when opened and steps one frame per 300 ms, wrapping 3 to 0. Processing
// turns 360 degrees per second, so 250 ms gives 90 degrees and 5250 ms, five turns and a quarter,
// gives 90 again.
TEST_F(PopupTest, ScanningStepsEvery300MsAndProcessingTurnsOncePerSecond) {
  auto scan = Core::New<Unit::Scanning>();
  scan->Open(*root);
  EXPECT_EQ(3, scan->Picture->GetFrameNumber());
  std::vector<int> frames;
  for (int i = 0; i < 5; i++) {
    driver->RunFor(300);
    frames.push_back(scan->Picture->GetFrameNumber());
  }
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 0}), frames);
  scan->Close();

  auto busy = Core::New<Unit::Processing>();
  busy->Open(*root);
  driver->RunFor(250);
  EXPECT_NEAR(90, busy->Progress->Angle(), 5);
  driver->RunFor(5000);
  EXPECT_NEAR(90, busy->Progress->Angle(), 5) << "it never stops by itself";
  busy->Close();
  EXPECT_TRUE(root->Dialogs().empty());
}

TEST_F(PopupTest, TheMessageOpenerTakesItsHostSoundAndOkSignalByTheWayAsked) {
  using Unit::MessageHost;
  using Unit::Sound;
  enum Host { OnPage, OnRoot, None };
  struct Case {
    const char* name;
    Unit::MessageWay way;
    bool shown;  // the page is on the root
    const char16_t* title;
    Host host;
    // Sound numbers as Sounds() records them; the close adds a 3 (tap) afterwards.
    std::vector<int> sounds;  // 1 NG, 2 other
  };
  // Fields not named in a way keep their defaults. By these cases, the page is then the host, the
  // sound follows the title ("Error" plays NG, "Message" plays none), a scrim is made and OK is
  // bound to OnRelease.
  const Case cases[] = {
      {"an error on the page", {}, true, u"Error", OnPage, {1}},
      {"a message opens silently", {}, true, u"Message", OnPage, {}},
      {"no sound even for an error", {.sound = Sound::None}, true, u"Error", OnPage, {}},
      {"a warning with NG", {.sound = Sound::Ng}, true, u"Warning", OnPage, {1}},
      {"root once shown", {.host = MessageHost::RootOrGiven, .sound = Sound::Etc}, true, u"Error", OnRoot, {2}},
      {"page before it is shown", {.host = MessageHost::RootOrGiven}, false, u"Error", OnPage, {1}},
      {"root only", {.host = MessageHost::Root, .okOnActivate = true}, true, u"Error", OnRoot, {1}},
      {"root only, not shown: nothing", {.host = MessageHost::Root}, false, u"Error", None, {}},
      {"over a pop-up: no scrim", {.host = MessageHost::Root, .scrim = false}, true, u"Error", OnRoot, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case so each case compares only its own sounds.
    Sounds().clear();
    auto page = Core::New<Core::Group>();
    page->SetBounds({0, 0, 1280, 800});
    // The page reaches the root only when shown: RootOrGiven then falls back to the page, and Root
    // alone opens nothing.
    if (c.shown) screen->Add(page);
    Core::Ref<Unit::ErrorPopup> ref;
    int oks = 0;
    auto ok = Core::Slot::Function([&](Core::Object*) { oks++; });
    // Returns whether a pop-up opened and leaves it in ref.
    bool opened = Unit::OpenMessage(*page, ref, c.title, u"text", u"tag", ok, c.way);
    EXPECT_EQ(c.host != None, opened);
    EXPECT_EQ(c.sounds, Sounds());
    if (c.host == None) {
      EXPECT_FALSE(ref);
      continue;
    }
    ASSERT_TRUE(ref);
    EXPECT_EQ(c.host == OnRoot ? static_cast<Core::Group*>(root.get()) : page.get(), ref->Host());
    EXPECT_EQ(Core::String(c.title), ref->Title->GetString());
    EXPECT_EQ(u"tag", ref->Tag);
    EXPECT_EQ(c.way.scrim, bool(ref->Scrim));
    // okOnActivate decides which of the two OK handlers gets the slot; the other does not get it.
    EXPECT_EQ(c.way.okOnActivate, ref->OkButton->OnActivate == ok);
    EXPECT_EQ(!c.way.okOnActivate, ref->OkButton->OnRelease == ok);
    auto first = ref;
    // With ref already set, a second call is refused, leaves ref as it was and plays no sound.
    EXPECT_FALSE(Unit::OpenMessage(*page, ref, u"Error", u"again", {}, ok, c.way)) << "never two";
    EXPECT_EQ(first, ref);
    EXPECT_EQ(c.sounds, Sounds()) << "no sound for the one refused";
    // Only a pop-up on a page that is on screen can be tapped.
    if (c.shown) {
      Tap(*ref->OkButton);
      EXPECT_EQ(1, oks);
    }
    // CloseMessage hands back the pop-up it closed, clears ref, detaches it from its host and
    // plays the tap sound unless told otherwise; with ref empty it returns null.
    EXPECT_EQ(first, Unit::CloseMessage(ref));
    EXPECT_FALSE(ref);
    EXPECT_EQ(nullptr, first->Host());
    EXPECT_EQ(3, Sounds().back()) << "closing taps";
    EXPECT_EQ(nullptr, Unit::CloseMessage(ref, Sound::None));
  }
  // Every case closed its pop-up, so no dialog or modal group is left.
  EXPECT_TRUE(root->Dialogs().empty());
  EXPECT_TRUE(root->ModalStack().empty());
}

}  // namespace

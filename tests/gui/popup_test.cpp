// The modal pattern of the pop-ups: answers reaching the opener, the scrim
// taking the touches beside a pop-up, pop-ups stacked, the busy animations.
#include "gui/unit/confirm_popup.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/processing.hpp"
#include "gui/unit/scanning.hpp"
#include "tests/gui/unit_fixture.hpp"
#include "tests/support/views.hpp"

namespace {

// An opener as the screens write one: one reference per pop-up, one close
// handler for both buttons that tells the answers apart by the sender.
class Opener : public Core::Group {
 public:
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
    Application::Device()->SoundTap();
    if (!Confirm) return;
    answers.push_back(Core::ToUtf8(Confirm->Tag) + (sender == Confirm->OkButton.get() ? " ok" : " cancel"));
    Confirm->Close();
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
  EXPECT_EQ(2, CountSound(3));
}

TEST_F(PopupTest, TheScrimTakesEveryTouchBesideThePopup) {
  int behind = 0;
  auto button = Core::New<WidgetSet::PushButton>();
  button->SetBounds({20, 20, 220, 80});
  button->OnRelease = Core::Slot::Function([&](Core::Object*) { behind++; });
  screen->Add(button);
  opener->OpenConfirm("Delete");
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
  EXPECT_EQ(4u, root->Dialogs().size());
  auto okAt = Core::TestDriver::CenterOf(*below->OkButton);
  EXPECT_EQ(okAt, Core::TestDriver::CenterOf(*second->Confirm->OkButton));
  test::Touch(*driver, okAt);
  EXPECT_EQ((std::vector<std::string>{"above ok"}), second->answers);
  EXPECT_TRUE(opener->answers.empty());
  EXPECT_EQ(below, root->ModalGroup());
  test::Touch(*driver, okAt);
  EXPECT_EQ((std::vector<std::string>{"below ok"}), opener->answers);

  // An error pop-up over a pop-up without a scrim of its own.
  opener->OpenConfirm("below");
  auto error = Core::New<Unit::ErrorPopup>();
  int oks = 0;
  error->OkButton->OnRelease = Core::Slot::Function([&](Core::Object*) { oks++; });
  error->Open(*root, false);
  EXPECT_FALSE(error->Scrim);
  // The confirm pop-up's Cancel lies under the error pop-up's frame.
  test::Touch(*driver, Core::TestDriver::CenterOf(*opener->Confirm->CancelButton));
  EXPECT_EQ(1u, opener->answers.size());
  Tap(*error->OkButton);
  EXPECT_EQ(1, oks);
  error->Close();
  EXPECT_EQ(2u, root->Dialogs().size()) << "the pop-up below and its scrim stay";
  Tap(*opener->Confirm->CancelButton);
  EXPECT_EQ("below cancel", opener->answers.back());
}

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

}  // namespace

// The password prompt: typed through its text box and the keypad, checked
// through the device object; a wrong entry blinks the warning twice.
#include "gui/unit/password.hpp"
#include "gui/unit/string_input.hpp"
#include "tests/gui/unit_fixture.hpp"

namespace {

// An opener like the home screen's login.
class Login : public Core::Group {
 public:
  // Set while the prompt is open. Open does nothing while it is set, and Handler resets it when
  // the prompt closes.
  Core::Ref<Unit::Password> Password;
  // Stays -1 until a correct entry gives a level.
  int32_t level = -1;

  void Open() {
    if (Password) return;
    Password = Core::New<Unit::Password>();
    Password->OkButton->OnRelease = Core::Slot(SelfAs<Login>(), &Login::Handler);
    Password->CancelButton->OnRelease = Core::Slot(SelfAs<Login>(), &Login::Handler);
    Password->Open(*GetRoot());
  }
  // Shared by OK and Cancel. Every release plays the tap sound first. An OK whose entry checks to
  // level 0 is refused with the NG sound, and the prompt stays open for another try. A Cancel, or
  // an OK with a nonzero level, closes the prompt and drops it.
  void Handler(Core::Object* sender) {
    auto dev = Application::Device();
    dev->SoundTap();
    if (!Password) return;
    if (sender == Password->OkButton.get()) {
      int32_t l = Password->CheckEntry();
      if (l == 0) {
        Password->Refuse();
        dev->SoundNg();
        return;
      }
      level = l;
    }
    Password->Close();
    Password.reset();
  }
};

class PasswordTest : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    // The system password is set before the prompt opens, so that CheckEntry has something to
    // match.
    ASSERT_EQ(0, Application::Device()->SetSysPwd(u"2468"));
    login = Core::New<Login>();
    screen->Add(login);
    login->Open();
    popup = login->Password;
  }
  // Types through the keypad that the text box opens, which must mask its input, then confirms
  // with Enter.
  void TypeEntry(const std::string& text) {
    Tap(*popup->TextBox);
    auto k = Dialog<Unit::Keypad>();
    ASSERT_TRUE(k);
    ASSERT_TRUE(k->Masked);
    test::Type(*driver, *k, text);
    Tap(*k->EnterKey);
  }
  Core::Ref<Login> login;
  Core::Ref<Unit::Password> popup;
};

TEST_F(PasswordTest, WrongEntryIsRefusedAndBlinksRightOneGivesItsLevel) {
  EXPECT_EQ("Enter password", Core::TextOf(*popup->Title));
  TypeEntry("1357");
  // Four typed characters show as four asterisks, and no text shown anywhere holds the entry.
  EXPECT_EQ("****", Core::TextOf(*popup->TextBox->Text));
  for (auto& text : Core::ShownTexts(root)) EXPECT_EQ(std::string::npos, text.find("1357"));

  // The times below are measured from before the tap, since Tap itself lets time pass.
  int64_t t0 = driver->Now();
  Tap(*popup->OkButton);  // the handler runs at once; Tap's pause runs the blink
  EXPECT_EQ(-1, login->level);
  EXPECT_EQ(1, CountSound(1));
  // A refused entry empties the text box.
  EXPECT_EQ(u"", popup->TextBox->String);
  EXPECT_EQ(popup, root->ModalGroup()) << "the pop-up stays open";

  // Visible from 10 to 510 ms and from 1010 to 1510 ms after the refusal.
  auto visibleAt = [&](int64_t ms) {
    // Runs the driver up to t0 plus ms and reads the warning at that moment.
    driver->RunFor(t0 + ms - driver->Now());
    return popup->Warning->Visible();
  };
  EXPECT_TRUE(visibleAt(400));
  EXPECT_FALSE(visibleAt(600));
  EXPECT_TRUE(visibleAt(1100));
  EXPECT_FALSE(visibleAt(1600));
  EXPECT_FALSE(visibleAt(3000));
  // After two blinks the timer has stopped at four ticks: on and off, twice.
  EXPECT_FALSE(popup->BlinkTimer->Enabled());
  EXPECT_EQ(4, popup->BlinkCount);

  TypeEntry("2468");
  Tap(*popup->OkButton);
  EXPECT_EQ(1, login->level);
  EXPECT_FALSE(login->Password);
  EXPECT_TRUE(root->Dialogs().empty());
}

// A mark typed and taken back with Backspace leaves nothing behind: the box
// shows what the entry holds, and the entry matches the password.
TEST_F(PasswordTest, ABackspaceAfterAMarkLeavesWhatTheBoxShows) {
  // A two-character password, so the entry expected below is "ab".
  ASSERT_EQ(0, Application::Device()->SetSysPwd(u"ab"));
  for (const char* mark : {"^", "%"}) {
    SCOPED_TRACE(mark);
    Tap(*popup->TextBox);
    auto k = Dialog<Unit::Keypad>();
    ASSERT_TRUE(k);
    // Clears what the previous pass left in the keypad.
    k->OnSetString({});
    test::Type(*driver, *k, std::string("a") + mark);
    Tap(*k->BackspaceKey);
    EXPECT_EQ("a", Core::TextOf(*k->Display));
    test::Type(*driver, *k, "b");
    Tap(*k->EnterKey);
    EXPECT_EQ("**", Core::TextOf(*popup->TextBox->Text));
    EXPECT_EQ(u"ab", popup->TextBox->String);
  }
  Tap(*popup->OkButton);
  EXPECT_EQ(1, login->level);
}

TEST_F(PasswordTest, ServicePasswordGivesLevelTwo) {
  TypeEntry("qelmor5172");
  Tap(*popup->OkButton);
  EXPECT_EQ(2, login->level);
}

TEST_F(PasswordTest, ASecondWrongEntryDuringTheBlinkCountsAgainFromZero) {
  // Sets the entry directly, without going through the keypad.
  popup->TextBox->OnSetString(u"x");
  Tap(*popup->OkButton);  // 350 ms of pause: one tick so far
  EXPECT_EQ(1, popup->BlinkCount);
  driver->RunFor(300);    // second tick at 510 ms
  EXPECT_EQ(2, popup->BlinkCount);
  popup->TextBox->OnSetString(u"y");
  // A touch without Tap's pause, so the second refusal lands while the first blink is still
  // running.
  test::Touch(*driver, Core::TestDriver::CenterOf(*popup->OkButton));
  driver->RunFor(2100);
  // The count restarts at the second refusal and again ends at four, with the warning hidden.
  EXPECT_EQ(4, popup->BlinkCount);
  EXPECT_FALSE(popup->BlinkTimer->Enabled());
  EXPECT_FALSE(popup->Warning->Visible());
  // One NG sound per refusal.
  EXPECT_EQ(2, CountSound(1));
}

TEST_F(PasswordTest, CancelClosesWithoutChecking) {
  TypeEntry("2468");
  Tap(*popup->CancelButton);
  EXPECT_EQ(-1, login->level);
  EXPECT_TRUE(root->Dialogs().empty());
}

TEST_F(PasswordTest, StringInputTakesANameThroughItsTextBox) {
  Tap(*popup->CancelButton);
  auto input = Core::New<Unit::StringInput>();
  input->Tag = u"rename";
  input->OldName = u"JOB_1";
  // The box starts with the old name, which the keypad opens with, and typed keys append to it.
  input->TextBox->OnSetString(input->OldName);
  input->Open(*root);
  Tap(*input->TextBox);
  auto k = Dialog<Unit::Keypad>();
  ASSERT_TRUE(k);
  EXPECT_EQ(u"JOB_1", k->OnGetString());
  test::Type(*driver, *k, "0");
  Tap(*k->EnterKey);
  EXPECT_EQ(u"JOB_10", input->TextBox->String);
  EXPECT_EQ(input, root->ModalGroup()) << "the prompt is modal again once the keypad is gone";
  input->Close();
}

}  // namespace

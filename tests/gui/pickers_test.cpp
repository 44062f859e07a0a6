// The colour picker's result reaching its opener, and the drive chooser's
// rows following the drive list.
#include <glib.h>
#include <glib/gstdio.h>

#include "gui/unit/rgb.hpp"
#include "gui/unit/select_drvs.hpp"
#include "native/browser.h"
#include "tests/gui/unit_fixture.hpp"
#include "tests/support/support.hpp"

namespace {

using Graphics::RGBA;

// Opens the colour picker seeded with its own colour and a tag, and takes the picker's colour and
// source back only when OK closes it.
class Opener : public Core::Group {
 public:
  Core::Ref<Unit::RGB> Picker;
  // The seed colour; the picker's current swatch, sliders and boxes must all start from it.
  Graphics::Color color = RGBA(255, 255, 0, 200);
  Core::String source;

  void Open(const char* tag) {
    Picker = Core::New<Unit::RGB>();
    Picker->OnSetCurrentColor(color);
    Picker->OnSetSource(Core::S(tag));
    // One slot for both buttons; Close tells them apart by the sender.
    Picker->OkButton->OnRelease = Picker->CancelButton->OnRelease = Core::Slot(SelfAs<Opener>(), &Opener::Close);
    Picker->Open(*GetRoot());
  }
  void Close(Core::Object* sender) {
    // Only OK copies the mixed colour and the source back; Cancel leaves color and source as they
    // were, which the end of the first test checks.
    if (sender == Picker->OkButton.get()) {
      color = Picker->NewColor();
      source = Picker->Source;
    }
    Picker->Close();
  }
};

class PickersTest : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    // Placed on the screen so that GetRoot() in Open reaches the root the picker opens on.
    opener = Core::Put<Opener>(*screen, {0, 0, 1280, 800}, "Opener");
  }
  void TearDown() override {
    opener.reset();
    // The drive test points QTD_ROOT at its temporary root; clearing it keeps that root from
    // reaching later tests.
    unsetenv("QTD_ROOT");
    UnitFixture::TearDown();
  }
  Core::Ref<Opener> opener;
};

TEST_F(PickersTest, ColourMixedBySliderAndBoxReachesTheOpenerOnOk) {
  opener->Open("ok");
  auto p = opener->Picker;
  driver->RunUntilIdle();
  EXPECT_EQ(RGBA(255, 255, 0, 200), p->CurrentSwatch->GetColor());
  EXPECT_EQ(RGBA(255, 255, 0, 200), p->NewColor());
  // The starting colour's three channels; its alpha of 200 has no slider or box.
  const int32_t want[3] = {255, 255, 0};
  for (int c = 0; c < 3; c++) {
    EXPECT_EQ(want[c], p->Sliders[c]->CurrentValue());
    EXPECT_EQ(std::to_string(want[c]), Core::ToUtf8(p->Boxes[c]->String));
  }

  // Green slider to 128: only "New" and the green box change.
  Core::Rect s = p->Sliders[1]->Bounds().Move(p->Bounds().Origin());
  // The slider's bounds are relative to the picker, so they are moved by its origin. The drag runs
  // from 2 px under the top to the middle, about half of 0..255, hence the tolerance of 3 around
  // 128 below.
  driver->Drag({(s.x1 + s.x2) / 2, s.y1 + 2}, {(s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2});
  driver->RunUntilIdle();
  int32_t green = p->Green;
  EXPECT_NEAR(128, green, 3);
  EXPECT_EQ(std::to_string(green), Core::ToUtf8(p->Boxes[1]->String));
  EXPECT_EQ(RGBA(255, uint8_t(green), 0, 200), p->NewColor());
  // Moving a slider repaints only "New"; the current swatch still shows the seed colour.
  EXPECT_EQ(RGBA(255, 255, 0, 200), p->CurrentSwatch->GetColor());

  // 200 typed into the blue box: the slider follows, "New" repainted.
  Tap(*p->Boxes[2]);
  ASSERT_TRUE(p->Boxes[2]->Numpad);
  test::Type(*driver, *p->Boxes[2]->Numpad, "b200");
  Tap(*p->Boxes[2]->Numpad->EntKey);
  driver->RunUntilIdle();
  EXPECT_EQ(200, p->Blue);
  EXPECT_EQ(200, p->Sliders[2]->CurrentValue());
  EXPECT_EQ(RGBA(255, uint8_t(green), 200, 200), p->NewColor());

  // 300 is refused by the box.
  auto red = p->Boxes[0];
  Tap(*red);
  ASSERT_TRUE(red->Numpad);
  test::Type(*driver, *red->Numpad, "bbb300");
  Tap(*red->Numpad->EntKey);
  driver->RunUntilIdle();
  // 300 lies outside 0..255, so the box opens its error pop-up and the red channel and its slider
  // stay at 255.
  ASSERT_TRUE(red->Error);
  EXPECT_EQ(255, p->Red);
  EXPECT_EQ(255, p->Sliders[0]->CurrentValue());
  Tap(*red->Error->OkButton);
  driver->RunUntilIdle();
  // The keypad may or may not still be open after the error's OK; it is closed with Escape only if
  // it is.
  if (red->Numpad) Tap(*red->Numpad->EscKey);
  driver->RunUntilIdle();
  // With the error and the keypad gone, the picker is the modal group again.
  EXPECT_EQ(p, root->ModalGroup());

  Tap(*p->OkButton);
  EXPECT_EQ(RGBA(255, uint8_t(green), 200, 200), opener->color);
  EXPECT_EQ("ok", Core::ToUtf8(opener->source));
  EXPECT_TRUE(root->Dialogs().empty());

  opener->Open("ng");
  // A blue value set just before Cancel, which must not reach the opener.
  opener->Picker->OnSetBlueStr(u"7");
  driver->RunUntilIdle();
  Tap(*opener->Picker->CancelButton);
  EXPECT_EQ(RGBA(255, uint8_t(green), 200, 200), opener->color) << "Cancel takes nothing";
  EXPECT_EQ("ok", Core::ToUtf8(opener->source));
}

TEST_F(PickersTest, DriveRowsFollowTheDriveList) {
  test::TempDir dir;
  g_mkdir_with_parents("root/dev", 0755);
  // Points the device's drive scan at the test's root, where the drive directories are made.
  setenv("QTD_ROOT", (dir / "root").c_str(), 1);
  auto dev = Application::Device();
  dev->RefreshDrvs();
  auto drvs = Core::New<Unit::SelectDrvs>();
  root->PresentDialog(drvs);
  driver->RunUntilIdle();
  // Lets the chooser take one pass, then reads the Name text of each row in list order.
  auto names = [&] {
    driver->Pass();
    std::vector<std::string> out;
    for (int i = 0; i < drvs->DrvList->NoOfItems(); i++)
      out.push_back(Core::TextOf(*std::dynamic_pointer_cast<Unit::DrvItem>(drvs->DrvList->ViewForItem(i))->Name));
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{"internal storage"}), names());
  // One row gives a 60 px list area; the four rows below give 240, 60 per row.
  EXPECT_EQ(60, drvs->ListArea->Bounds().H());

  // Each drive gets a mount directory under root/media and a device file under root/dev.
  for (const char* d : {"sda1", "mmcblk1p1", "sdb1"}) {
    g_mkdir_with_parents((std::string("root/media/") + d).c_str(), 0755);
    test::WriteFile(std::string("root/dev/") + d, "");
  }
  dev->RefreshDrvs();
  // Refreshing only re-reads the drive list; the notifier is what makes the chooser rebuild its
  // rows.
  dev->TriggerDrvUpdateNotifier();
  driver->RunUntilIdle();
  auto shown = names();
  ASSERT_EQ(4u, shown.size());
  EXPECT_EQ("internal storage", shown[0]);
  EXPECT_EQ(1, std::count(shown.begin(), shown.end(), "Micro SD"));
  EXPECT_EQ(2, std::count(shown.begin(), shown.end(), "USB storage"));
  EXPECT_EQ(240, drvs->ListArea->Bounds().H());

  // The row under a touch on the list, and a touch beside it.
  std::vector<Core::Object*> hits;
  auto slot = Core::Slot::Function([&](Core::Object* s) { hits.push_back(s); });
  // Both areas report to one recorder, so the order of the hits shows which area took each touch.
  drvs->ListArea->OnRelease = drvs->OutsideArea->OnRelease = slot;
  Core::Rect r = drvs->DrvList->GetItemRect(2);
  driver->Tap({(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2});
  // DrvAt gives the row under the last touch on the list: 2 is the third row.
  EXPECT_EQ(2, drvs->DrvAt());
  driver->Tap({1000, 700});
  EXPECT_EQ((std::vector<Core::Object*>{drvs->ListArea.get(), drvs->OutsideArea.get()}), hits);

  // Only the mount directory goes; the device file stays, and the drive still drops out, leaving 3
  // rows.
  g_rmdir("root/media/sdb1");
  dev->RefreshDrvs();
  dev->TriggerDrvUpdateNotifier();
  driver->RunUntilIdle();
  EXPECT_EQ(3u, names().size());
  root->DismissDialog(drvs);
}

}  // namespace

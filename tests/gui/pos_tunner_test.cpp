/*
 * Covers the screw-position tuner from its buttons to the job data, with a host screen that only
 * supplies the screw markers. SetUp creates a job, loads it and adds one fastening step with no
 * screws. It then places the tuner on the right half of the host and presents the host on the
 * root; TearDown dismisses the host before freeing the job. Append, insert and delete must
 * renumber the host's circles and numbers and keep the step's screw count in line with the bar.
 * Save writes the positions, and the colour picker's answer goes to the swatch, the shared screw
 * colours and the host. The image button opens the file browser, whose pick must come back as a
 * path, copied from a drive only when needed.
 */
#include <gtest/gtest.h>

#include "gui/unit/bitmap.hpp"
#include "gui/unit/pos_tunner.hpp"
#include "kit/core/examine.hpp"
#include "native/job.h"
#include "tests/gui/browser_fixture.hpp"
#include "tests/support/images.hpp"

namespace {

// The screw-position screen as far as the tuner needs it: the markers, and
// the tuner over the right half.
class Host : public Unit::PosTunnerHost {
 public:
  // The host covers the whole 1280x800 screen, so the tuner's 640..1280 band is its right half.
  void Init() override { SetBounds({0, 0, 1280, 800}); }
};

class PosTunnerTest : public test::BrowserFixture {
 protected:
  void SetUp() override {
    BrowserFixture::SetUp();
    dev = Application::Device();
    // The job directory must exist before the job is loaded and a new one created.
    g_mkdir_with_parents(JOB_DIR, 0777);
    load_job();
    // 0 is success for both job calls; the new job is index 0.
    ASSERT_EQ(0, dev->JobCreateNew(u"Lid"));
    ASSERT_EQ(0, dev->JobLoad(0));
    dev->StepCreateNew(STEP_FASTENING);
    host = Core::New<Host>();
    // Step 0 is the fastening step just created.
    host->StepIdx = 0;
    tuner = Core::Put<Unit::PosTunner>(*host, {640, 0, 1280, 800}, "Tuner");
    // A step without screws, as the host loads it.
    tuner->ScrewBar->Value = tuner->ScrewBar->Min = tuner->ScrewBar->Max = 0;
    // Aligns the tuner's current screw with the empty bar before the host is shown.
    tuner->OnSetScrewIdx(0);
    root->PresentDialog(host);
    driver->RunUntilIdle();
  }
  void TearDown() override {
    // The host leaves the root before the references go, and the job is freed last.
    root->DismissDialog(host);
    tuner.reset();
    host.reset();
    dev->JobFree();
    BrowserFixture::TearDown();
  }
  void Press(const Core::Ref<WidgetSet::PushButton>& b) {
    Tap(*b);
    driver->RunUntilIdle();
  }
  void Select(int32_t n) {
    // Sets the bar and notifies the tuner, so the bar's value and ScrewIdx agree.
    tuner->ScrewBar->Value = n;
    tuner->OnSetScrewIdx(n);
  }
  // One entry per screw up to the bar's maximum, "-" for a slot without a number marker.
  std::vector<std::string> Numbers() const {
    std::vector<std::string> out;
    for (int i = 0; i < tuner->ScrewBar->Max; i++)
      out.push_back(host->Numbers[size_t(i)] ? Core::ToNative(host->Numbers[size_t(i)]->GetString(), 8) : "-");
    return out;
  }
  // The screw count kept in step 0's fastening data.
  int32_t StepScrews() { return dev->GetFastenData(0)->Screws; }

  Core::Ref<Application::DeviceClass> dev;
  Core::Ref<Host> host;
  Core::Ref<Unit::PosTunner> tuner;
};

using Strings = std::vector<std::string>;

TEST_F(PosTunnerTest, AppendInsertAndDeleteRenumberTheMarkersAndKeepTheStepCount) {
  // Each append adds a screw at the end and makes it current, so after three the bar shows 3.
  for (int i = 0; i < 3; i++) Press(tuner->AppendButton);
  EXPECT_EQ(Numbers(), (Strings{"1", "2", "3"}));
  EXPECT_EQ(tuner->ScrewBar->Value, 3);
  EXPECT_EQ(StepScrews(), 3);
  // The panel is on the right: new circles at the top-left corner, 2 x (25 + 5) square.
  EXPECT_EQ(host->Circles[0]->Bounds(), (Core::Rect{0, 0, 60, 60}));
  // Screw 2 is slot 1; its circle and number are moved away from the corner so the insert can show
  // it kept its place.
  host->Circles[1]->SetBounds({300, 300, 360, 360});  // the host moved screw 2
  host->Numbers[1]->SetBounds({300, 300, 360, 360});
  auto formerTwo = host->Circles[1];

  Select(2);
  // Inserting at screw 2 puts a new screw before it: the moved marker shifts to slot 2 with its
  // bounds, and the bar and ScrewIdx stay at 2.
  Press(tuner->InsertButton);
  EXPECT_EQ(Numbers(), (Strings{"1", "2", "3", "4"}));
  EXPECT_EQ(host->Circles[2], formerTwo);  // moved up a slot, where it was
  EXPECT_EQ(formerTwo->Bounds(), (Core::Rect{300, 300, 360, 360}));
  EXPECT_EQ(tuner->ScrewBar->Value, 2);
  EXPECT_EQ(tuner->ScrewIdx, 2);
  EXPECT_EQ(StepScrews(), 4);

  Press(tuner->DeleteButton);  // the new 2 again
  EXPECT_EQ(Numbers(), (Strings{"1", "2", "3"}));
  EXPECT_EQ(host->Circles[1], formerTwo);
  EXPECT_EQ(tuner->ScrewBar->Value, 2);
  EXPECT_EQ(StepScrews(), 3);
  // Deleting screw 1 three times empties the step; the bar collapses to 0..0 and every slot loses
  // its circle.
  for (int i = 0; i < 3; i++) {
    Select(1);
    Press(tuner->DeleteButton);
  }
  EXPECT_EQ(tuner->ScrewBar->Max, 0);
  EXPECT_EQ(tuner->ScrewBar->Min, 0);
  EXPECT_EQ(tuner->ScrewBar->Value, 0);
  EXPECT_EQ(StepScrews(), 0);
  for (int i = 0; i < Unit::PosTunnerHost::kSlots; i++) EXPECT_FALSE(host->Circles[size_t(i)]) << i;
  Press(tuner->DeleteButton);  // nothing left: nothing happens
  EXPECT_EQ(tuner->ScrewBar->Max, 0);
}

TEST_F(PosTunnerTest, OkSavesThePositionsCancelKeepsOnlyTheCount) {
  Press(tuner->AppendButton);
  Press(tuner->AppendButton);
  host->Circles[0]->SetBounds({100, 200, 160, 260});
  tuner->OnSetCircleSize(40);  // screw 2 is current
  EXPECT_EQ(host->Numbers[1]->GetFont(), Resources::FontS30());
  // The number's font switches between sizes 40 and 41: FontS30 at 40, FontS40 at 41.
  tuner->OnSetCircleSize(41);
  EXPECT_EQ(host->Numbers[1]->GetFont(), Resources::FontS40());
  // OK: the host runs Save, then closes.
  tuner->Save();
  const Step_t* s = get_step(0);
  EXPECT_EQ(s->fasten.screws, 2u);
  EXPECT_EQ(s->fasten.pos[0].enabled, 1u);
  // The circle at 100..160 by 200..260 is saved by its centre, 130 by 230. The untouched screw
  // keeps radius 25, screw 2 the 41 just set, with width 5, and slot 2, past the count, stays
  // disabled.
  EXPECT_EQ(s->fasten.pos[0].x, 130u);
  EXPECT_EQ(s->fasten.pos[0].y, 230u);
  EXPECT_EQ(s->fasten.pos[0].radius, 25u);
  EXPECT_EQ(s->fasten.pos[1].radius, 41u);
  EXPECT_EQ(s->fasten.pos[1].width, 5u);
  EXPECT_EQ(s->fasten.pos[2].enabled, 0u);
  // Cancel after "+Append": the count is the step's already, the new screw unsaved.
  Press(tuner->AppendButton);
  EXPECT_EQ(get_step(0)->fasten.screws, 3u);
  EXPECT_EQ(get_step(0)->fasten.pos[2].enabled, 0u);
}

TEST_F(PosTunnerTest, ColoursGoToTheSwatchTheDeviceAndTheCurrentScrew) {
  Press(tuner->AppendButton);
  Press(tuner->ColorButtons[1]);  // the OK colour
  ASSERT_TRUE(tuner->Rgb);
  tuner->Rgb->OnSetRed(10);
  tuner->Rgb->OnSetGreen(20);
  tuner->Rgb->OnSetBlue(30);
  Press(tuner->Rgb->OkButton);
  // Closing the picker clears the tuner's reference to it.
  EXPECT_FALSE(tuner->Rgb);
  const Unit::Color c = Unit::RGBA(10, 20, 30);
  EXPECT_EQ(tuner->Swatches[1]->GetColor(), c);
  // The swatch label spells the channels out as "R10, G20, B30".
  EXPECT_EQ(Core::ToNative(tuner->SwatchLabels[1]->GetString(), 40), "R10, G20, B30");
  EXPECT_EQ(Core::Auto<Unit::ScrewColors>()->Colors[1], c);
  EXPECT_EQ(host->OkColors[0], c);
  // The circles keep showing their colour until the OK colour's radio is chosen.
  EXPECT_NE(host->Circles[0]->GetColor(), c);  // the default colours are shown
  Tap(*tuner->ColorRadios[1]);
  driver->RunUntilIdle();
  EXPECT_EQ(host->Circles[0]->GetColor(), c);
  EXPECT_EQ(host->Numbers[0]->GetColor(), c);
  // Cancel changes nothing; the reset brings the three defaults back.
  Press(tuner->ColorButtons[0]);
  Press(tuner->Rgb->CancelButton);
  // Swatch 0 keeps its default yellow after Cancel.
  EXPECT_EQ(tuner->Swatches[0]->GetColor(), Unit::RGBA(255, 255, 0));
  Press(tuner->ColorReset);
  // The reset restores the OK colour's default green both in the shared colours and on the
  // circles.
  EXPECT_EQ(Core::Auto<Unit::ScrewColors>()->Colors[1], Unit::RGBA(0, 255, 0));
  EXPECT_EQ(host->Circles[0]->GetColor(), Unit::RGBA(0, 255, 0));
}

// The editor hides the status bar: the band above the browser's panel must
// not show a cut strip of it.
TEST_F(PosTunnerTest, TheBrowserCoversTheBandAboveItsPanel) {
  Press(tuner->ImageButton);
  ASSERT_TRUE(tuner->Browser);
  browser = tuner->Browser;
  const Core::Rect band{0, 0, 1280, 40};
  // Looks for a shown rectangle that fully covers the 40 px band at the top and is fully opaque in
  // colour and opacity.
  auto covers = Core::FindViews(browser, [&](Core::View& v) {
    uint32_t color = 0;
    return dynamic_cast<Views::Rectangle*>(&v) && v.IsShown() && v.AbsoluteBounds().Intersect(band) == band &&
           v.InspectColor(color) && Graphics::Alpha(color) == 255 && v.Opacity() == 255;
  });
  EXPECT_FALSE(covers.empty()) << Core::DumpTree(browser);
  // The browser's panel starts at or below y = 40, leaving the band to the covering rectangle.
  EXPECT_GE(browser->Background->AbsoluteBounds().y1, band.y2) << "the panel starts under the band";
}

TEST_F(PosTunnerTest, ThePicturesNameShowsAsItIs) {
  // A 20 by 10 picture whose name holds %, ~, ^ and braces, which must come back unchanged.
  test::WritePng(dir / "files/image/p%1~^{clr1}.png", 20, 10, {PNG_COLOR_TYPE_RGB, 8},
                 [](int, int, uint16_t* s) { s[0] = 90, s[1] = s[2] = 0; });
  Press(tuner->ImageButton);
  ASSERT_TRUE(tuner->Browser);
  browser = tuner->Browser;
  // The row is chosen and its preview shown before OK takes it.
  TapRow("p%1~^{clr1}.png");
  ASSERT_TRUE(Unit::Browser::PreviewShown());
  Tap(*browser->OkButton);
  driver->RunUntilIdle();
  browser.reset();
  // The picked picture comes back as a path relative to the program's directory, name intact.
  EXPECT_EQ(tuner->ImageBox->OnGetString(), u"./files/image/p%1~^{clr1}.png");
  EXPECT_EQ("./files/image/p%1~^{clr1}.png", Core::TextOf(*tuner->ImageBox->Text));
}

TEST_F(PosTunnerTest, APictureFromTheDriveIsCopiedWithoutReplacingAnotherOfItsName) {
  // Writes a 20 by 10 picture in one red shade; different shades give files of different content
  // under one name.
  auto png = [](const std::string& path, uint8_t red) {
    test::WritePng(path, 20, 10, {PNG_COLOR_TYPE_RGB, 8}, [red](int, int, uint16_t* s) { s[0] = red, s[1] = s[2] = 0; });
  };
  png(dir / "root/media/sdb1/part.png", 200);
  png(dir / "files/image/part.png", 10);  // another picture of that name
  struct Case {
    const char* shown;
  } cases[] = {{"./files/image/part_1.png"}, {"./files/image/part_1.png"}};  // the second time it is the same picture
  for (auto& c : cases) {
    Press(tuner->ImageButton);
    ASSERT_TRUE(tuner->Browser);
    browser = tuner->Browser;
    // The second drive row holds the picture under root/media/sdb1.
    ChooseDrive(1);
    TapRow("part.png");
    ASSERT_TRUE(Unit::Browser::PreviewShown());
    Tap(*browser->OkButton);
    driver->RunUntilIdle();
    browser.reset();
    EXPECT_FALSE(tuner->Browser);
    EXPECT_EQ(Core::ToNative(tuner->ImageBox->OnGetString(), 200), c.shown);
    // The step's preview bitmap takes the same name as the box.
    EXPECT_EQ(Core::ToNative(Bitmap::BitmapFasteningStepPreview()->OnGetName(), 200), c.shown);
  }
  // (Absolute paths go under the test root.)
  EXPECT_TRUE(Browser_SameContent("files/image/part_1.png", "/media/sdb1/part.png"));
  // The second pick reused part_1 instead of making part_2.
  EXPECT_FALSE(Exists("files/image/part_2.png"));
  // The picture of internal storage that shares the name was left as it was.
  EXPECT_FALSE(Browser_SameContent("files/image/part.png", "/media/sdb1/part.png"));
  // A picture of internal storage is taken where it is.
  Press(tuner->ImageButton);
  browser = tuner->Browser;
  TapRow("part.png");
  Tap(*browser->OkButton);
  driver->RunUntilIdle();
  browser.reset();
  EXPECT_EQ(Core::ToNative(tuner->ImageBox->OnGetString(), 200), "./files/image/part.png");
}

}  // namespace

// The without-job operation screen on the program's root object, with tools
// in the tool table and result frames handed to the device object as the
// fastening thread hands them: the flash and sound of each status, the unit,
// the buttons, the history panel, the tray warning and the log location.
#include <glib.h>

#include <cstring>

#include "gui/page/operation/operation_without_job.hpp"
#include "gui/page/params/parameters.hpp"
#include "native/operation.h"
#include "sim/toolsim/toolsim.hpp"
#include "tests/gui/screens_fixture.hpp"
#include "tests/support/program_run.hpp"

namespace {

using Page::Home;
using Page::OperationWithoutJob;

constexpr Graphics::Color kGreen = Graphics::RGBA(0, 176, 80), kRed = Graphics::RGBA(255, 0, 0),
                          kAmber = Graphics::RGBA(255, 192, 0), kWhite = Graphics::White,
                          kInk = Graphics::RGBA(49, 49, 49);

class OperationWithoutJobTest : public test::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    clear_fet();
    dev->OnSetOpmode(1);
  }
  void TearDown() override {
    screen.reset();
    clear_fet();
    ScreensFixture::TearDown();
  }
  void AddTools(int n) {
    const char* names[] = {"Left", "Right", "Roof%1~^{clr1}"};  // the last with the text views' marks
    for (int i = 0; i < n; i++) AddTool(names[i], "S", i == 1 ? 4 : 2, 100, 3);
  }
  void SetUnit(int tdx, uint16_t unit) {
    g_mutex_lock(&regTools.mutex);
    ToolManager_GetRegTool(tdx)->torqueUnit = unit;
    g_mutex_unlock(&regTools.mutex);
  }
  // Opens the screen through the home screen's Operation tile.
  void Open() {
    Start();
    ASSERT_TRUE(TapText("Operation"));
    driver->RunUntilIdle();
    screen = std::dynamic_pointer_cast<OperationWithoutJob>(home->OpenScreen(Home::OperationWithoutJob));
    ASSERT_TRUE(screen);
  }
  // A result frame of tool tdx, delivered as the fastening thread delivers it.
  void Result(int tdx, uint16_t status, uint16_t preset = 1, uint16_t torque = 1234, const char* barcode = "") {
    toolsim::Sim sim;
    toolsim::ToolSpec tool;
    tool.model = tdx == 1 ? 4 : 2;  // as AddTools registers them
    sim.Add(tool);
    toolsim::Result r;
    r.status = status;
    r.preset = preset;
    r.converted = torque;
    r.barcode = barcode;
    auto f = sim.ResultFrame(1, r);
    // The fastening thread packs the code's characters, one a register, into bytes.
    size_t n = strlen(barcode), values = f.size() - 2 * n;
    for (size_t i = 0; i < n; i++) f[values + i] = (uint8_t)barcode[i];
    f.resize(values + n);
    dev->TriggerFastenFrame(tdx, static_cast<uint8_t*>(g_memdup2(f.data(), f.size())), (uint32_t)f.size());
    driver->Pass();
  }
  Graphics::Color Panel() const { return screen->ResultPanel->GetColor(); }

  Core::Ref<OperationWithoutJob> screen;
};

TEST_F(OperationWithoutJobTest, EachStatusFlashesAndSoundsAsItShould) {
  AddTools(1);
  Open();
  EXPECT_EQ(3, dev->CurrPage);
  EXPECT_EQ("0.00", Core::TextOf(*screen->TorqueText));
  EXPECT_EQ(kWhite, Panel());
  struct Case {
    uint16_t status;
    int sound;  // 0 OK, 1 NG, 2 other (etc)
    Graphics::Color lit, torqueAfter;
    int flashes;
  } cases[] = {
      {1, 0, kGreen, kGreen, 1}, {2, 1, kRed, kRed, 5},   {6, 1, kRed, kRed, 5},   {0, 2, kAmber, kInk, 1},
      {3, 2, kAmber, kInk, 1},   {4, 2, kAmber, kInk, 1}, {5, 2, kAmber, kInk, 1}, {7, 2, kAmber, kInk, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.status);
    int before[3] = {Sounds(0), Sounds(1), Sounds(2)};
    Result(0, c.status);
    for (int n = 0; n < 3; n++) EXPECT_EQ(before[n] + (n == c.sound ? 1 : 0), Sounds(n)) << "sound " << n;
    // Count the highlights over the next 3 s, sampled every 50 ms.
    int flashes = 0;
    bool lit = false;
    for (int t = 0; t < 3000; t += 50) {
      bool now = Panel() == c.lit;
      if (now && !lit) {
        flashes++;
        EXPECT_EQ(kWhite, screen->TorqueText->GetColor());
        EXPECT_EQ(kWhite, screen->ToolText->GetColor());
      }
      if (!now) {
        EXPECT_EQ(kWhite, Panel()) << t;
      }
      lit = now;
      driver->RunFor(50);
    }
    EXPECT_EQ(c.flashes, flashes);
    EXPECT_EQ(kWhite, Panel());
    EXPECT_EQ(c.torqueAfter, screen->TorqueText->GetColor());
    EXPECT_EQ(kInk, screen->ToolText->GetColor());
  }
  EXPECT_EQ(8, dev->GetFetLen());
}

TEST_F(OperationWithoutJobTest, ToolLineUnitAndValuesOfTheResult) {
  AddTools(3);
  SetUnit(0, 2);
  SetUnit(1, 6);
  SetUnit(2, 7);
  Open();
  EXPECT_FALSE(screen->ToolIcon->Visible());
  struct Case {
    int tdx;
    std::string line, unit;
    int picture;
  } cases[] = {{0, "1 : Left", "N.m", 3}, {1, "2 : Right", "Lbf.ft", 73}, {2, "3 : Roof%1~^{clr1}", "", 3}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.tdx);
    Result(c.tdx, 1, 16, 987);
    EXPECT_EQ(c.line, Core::TextOf(*screen->ToolText));
    EXPECT_EQ(c.unit, Core::TextOf(*screen->UnitText));
    EXPECT_TRUE(screen->ToolIcon->Visible());
    EXPECT_EQ(c.picture, screen->ToolIcon->GetFrameNumber());
    EXPECT_EQ("9.87", Core::TextOf(*screen->TorqueText));
    EXPECT_EQ("16", Core::TextOf(*screen->PresetText));
    EXPECT_EQ("", Core::TextOf(*screen->RangeText));
  }
}

TEST_F(OperationWithoutJobTest, TheHistorySlidesInOnAnUpwardWipeAndOutOnADownwardOne) {
  AddTools(1);
  Open();
  Result(0, 1);
  Result(0, 2);
  driver->RunFor(3000);
  int taps = Sounds(3);
  driver->Drag({640, 600}, {640, 200});
  driver->RunUntilIdle();
  ASSERT_TRUE(screen->IsDialog(screen->History.get()));
  EXPECT_EQ(taps + 1, Sounds(3));
  EXPECT_EQ(2, screen->History->List->NoOfItems());
  // A result while it is shown comes on top.
  Result(0, 6);
  driver->RunUntilIdle();
  EXPECT_EQ(3, screen->History->List->NoOfItems());
  auto top = std::dynamic_pointer_cast<Unit::FetItem>(screen->History->List->ViewForItem(0));
  ASSERT_TRUE(top);
  EXPECT_EQ("3", Core::TextOf(*top->NoText));
  driver->Drag({640, 120}, {640, 600});
  driver->RunUntilIdle();
  EXPECT_FALSE(screen->IsDialog(screen->History.get()));
  EXPECT_EQ(taps + 2, Sounds(3));
}

// Results while the history is not shown only count; its rows are loaded
// when it slides in, and show every result, the newest on top.
TEST_F(OperationWithoutJobTest, TheHiddenHistoryLoadsItsRowsWhenItSlidesIn) {
  AddTools(1);
  Open();
  auto& list = *screen->History->List;
  const int results = 3 * Page::OperationHistory::kRows;
  int loads = list.LoadsDone();
  for (int k = 1; k <= results; k++) Result(0, 1, 1, (uint16_t)(1000 + k));
  EXPECT_EQ(results, list.NoOfItems());
  EXPECT_LE(list.LoadsDone() - loads, Page::OperationHistory::kRows + 2) << "no reload of the rows for each result";
  driver->RunFor(3000);
  driver->Drag({640, 600}, {640, 200});
  driver->RunUntilIdle();
  ASSERT_TRUE(screen->IsDialog(screen->History.get()));
  for (int i = 0; i < Page::OperationHistory::kRows; i++) {
    auto row = std::dynamic_pointer_cast<Unit::FetItem>(list.ViewForItem(i));
    ASSERT_TRUE(row) << i;
    EXPECT_EQ(std::to_string(results - i), Core::TextOf(*row->NoText)) << i;
    char torque[16];
    snprintf(torque, sizeof torque, "%.2f", (1000 + results - i) / 100.0);
    EXPECT_EQ(torque, Core::TextOf(*row->Cells[7])) << i;
  }
}

TEST_F(OperationWithoutJobTest, ParametersButtonOnlyWithItsSettingOpensTheParameterScreen) {
  AddTools(1);
  Open();
  EXPECT_FALSE(screen->ParamArea->Enabled());
  EXPECT_FALSE(screen->ParamIcon->Visible());
  Touch(*screen->BackArea);
  driver->RunUntilIdle();
  EXPECT_FALSE(home->OpenScreen(Home::OperationWithoutJob));

  dev->OnSetParamOnOperation(true);
  ASSERT_TRUE(TapText("Operation"));
  driver->RunUntilIdle();
  screen = std::dynamic_pointer_cast<OperationWithoutJob>(home->OpenScreen(Home::OperationWithoutJob));
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->ParamIcon->Visible());
  // The parameter screen over the operation screen, its barcode tab leaving
  // the results to the operation screen; "Back" returns to it.
  Touch(*screen->ParamArea);
  driver->RunUntilIdle();
  auto params = std::dynamic_pointer_cast<Page::Parameters>(screen->Parameter);
  ASSERT_TRUE(params);
  EXPECT_FALSE(params->Barcode->TakeResults);
  EXPECT_FALSE(screen->BackArea->Enabled());
  Touch(*params->Menu->Held->Touches[0]);
  driver->RunUntilIdle();
  EXPECT_FALSE(screen->Parameter);
  EXPECT_TRUE(screen->BackArea->Enabled());
  EXPECT_TRUE(screen->ParamArea->Enabled());
}

TEST_F(OperationWithoutJobTest, ATrayToolThatIsNotRegisteredIsReported100msAfterEntry) {
  AddTools(1);
  dev->OnSetBitSocketTray(true);
  dev->SetBstToolName(u"Nowhere");
  Open();
  EXPECT_EQ(-1, screen->BstTdx);
  driver->RunFor(150);
  ASSERT_TRUE(screen->Dialog1);
  EXPECT_EQ("Warning", Core::TextOf(*screen->Dialog1->Title));
  EXPECT_EQ("The tool specified in BST could not be found.", Core::TextOf(*screen->Dialog1->Message));
  EXPECT_EQ(-1, screen->BstTdx);
}

TEST_F(OperationWithoutJobTest, AMissingMicroSdSwitchesTheLogInsideAndTheResultIsStillLogged) {
  AddTools(1);
  dev->OnSetLogPath(1);
  Open();
  home->CloseDialog1(nullptr);  // the home screen's warning about the micro SD
  Result(0, 1);
  EXPECT_EQ(0, dev->OnGetLogPath());
  ASSERT_TRUE(screen->Dialog1);
  EXPECT_EQ("Message", Core::TextOf(*screen->Dialog1->Title));
  EXPECT_EQ("Micro SD does not exist.\nThe log location has been changed\nto internal automatically.",
            Core::ToUtf8(screen->Dialog1->Message->GetString()));
  EXPECT_FALSE(screen->Dialog2) << "logged";
  EXPECT_EQ(1, dev->GetFetLen());
  EXPECT_TRUE(g_file_test(progrun::TodaysLog().c_str(), G_FILE_TEST_EXISTS));
}

TEST_F(OperationWithoutJobTest, ScannedCodesShowInAFadingBanner) {
  AddTools(1);
  struct Case {
    int barcodeIf;
    bool fromScanner;  // else in a barcode result
    bool shown;
  } cases[] = {{0, true, true}, {0, false, false}, {1, false, true}, {1, true, false}};
  Start();
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.barcodeIf) + (c.fromScanner ? " scanner" : " result"));
    dev->OnSetBarcodeIF(c.barcodeIf);
    ASSERT_TRUE(TapText("Operation"));
    driver->RunUntilIdle();
    screen = std::dynamic_pointer_cast<OperationWithoutJob>(home->OpenScreen(Home::OperationWithoutJob));
    ASSERT_TRUE(screen);
    if (c.fromScanner)
      dev->TriggerBcode("A1B2C3");
    else
      Result(0, 7, 1, 0, "A1B2C3");
    driver->Pass();
    auto banner = screen->BcodeDisp;
    EXPECT_EQ(c.shown, banner && screen->IsDialog(banner.get()));
    if (c.shown) {
      EXPECT_EQ("A1B2C3", Core::TextOf(*banner->Text));
      driver->RunFor(600);
      // A second code while it fades: the text replaced, the fade started again.
      dev->TriggerBcode("Z9");
      Result(0, 7, 1, 0, "Z9");
      driver->Pass();
      EXPECT_EQ("Z9", Core::TextOf(*banner->Text));
      EXPECT_GT(banner->Opacity(), 200);
      driver->RunFor(1200);
      EXPECT_FALSE(screen->IsDialog(banner.get())) << "gone when faded";
    }
    // The next case on a screen of its own.
    Touch(*screen->BackArea);
    driver->RunUntilIdle();
    screen.reset();
  }
}

}  // namespace

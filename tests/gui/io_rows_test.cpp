/*
 * Tests for the I/O setting rows, run on the browser fixture's screen. Each test places rows,
 * opens a row's selector with a tap, picks a radio and confirms or cancels it. It then checks the
 * stored setting.io values, the row's text and the device state. Taps on Cancel and OK only take
 * effect after the driver runs until idle.
 */
#include <gtest/gtest.h>

#include "gui/unit/monitor_io.hpp"
#include "gui/unit/setting_io.hpp"
#include "native/io.h"
#include "native/setting.h"
#include "tests/gui/browser_fixture.hpp"

namespace {

// The rows on a screen; the test root has no GPIO files, so input levels are
// the recorded ones.
class IoRowsTest : public test::BrowserFixture {
 protected:
  void SetUp() override {
    BrowserFixture::SetUp();
    dev = Application::Device();
    // The lock hook is replaced by a counter that returns 0, so tests can count lock calls; locks
    // is static because a captureless lambda can only reach static state.
    dev->nativeTools.lockAll = [] { return ++locks, 0; };
    locks = 0;
  }
  void TearDown() override {
    // Levels a test wrote into in_val are zeroed so the next test starts with every input low.
    for (auto& v : in_val) v = 0;
    BrowserFixture::TearDown();
  }
  Core::Ref<Unit::SettingIo> Row(int32_t kind, int32_t index) {
    // Rows are stacked 40 pixels apart by index, e.g. index 2 spans y 180 to 220, so a tap on one
    // row never lands on another.
    auto row = Core::Put<Unit::SettingIo>(*screen, {100, 100 + index * 40, 560, 140 + index * 40});
    row->Kind = kind;
    row->Index = index;
    // Kind 0 reads the input's system function and any other kind reads the output's, so the row's
    // text starts as the stored value.
    row->OnSetSelected(kind == 0 ? dev->GetSysInputFunc(index) : dev->GetSysOutFunc(index));
    return row;
  }
  void Open(const Core::Ref<Unit::SettingIo>& row) {
    Tap(*row->Touch);
    driver->RunUntilIdle();
  }
  static inline int locks = 0;
  Core::Ref<Application::DeviceClass> dev;
};

TEST_F(IoRowsTest, AnInputFunctionGivenToAnotherInputCannotBeChosen) {
  setting.io.input[2] = 9;  // input 3: Skip
  auto row5 = Row(0, 4), row3 = Row(0, 2);
  EXPECT_EQ(Core::ToNative(row3->Text->GetString(), 50), "Skip");
  Open(row5);
  ASSERT_TRUE(row5->InputSel);
  EXPECT_EQ(Core::ToNative(row5->InputSel->Title->GetString(), 50), "System Input-5");
  // Input 3 already holds function 9, so input 5 cannot take it, while 0 and 10 stay selectable.
  EXPECT_FALSE(row5->InputSel->Radios[9]->Enabled());
  EXPECT_TRUE(row5->InputSel->Radios[0]->Enabled());
  EXPECT_TRUE(row5->InputSel->Radios[10]->Enabled());
  Tap(*row5->InputSel->CancelButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(row5->InputSel);
  EXPECT_EQ(setting.io.input[4], 0u);  // Cancel changes nothing
  Open(row3);
  // A row's own function stays enabled and preselected in its selector.
  EXPECT_TRUE(row3->InputSel->Radios[9]->Enabled());
  EXPECT_EQ(row3->InputSel->OnGetSelected(), 9);
  Tap(*row3->InputSel->Radios[10]);  // Back
  Tap(*row3->InputSel->OkButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(row3->InputSel);
  EXPECT_EQ(setting.io.input[2], 10u);
  EXPECT_EQ(Core::ToNative(row3->Text->GetString(), 50), "Back");
  EXPECT_TRUE(root->Dialogs().empty());  // selector and scrim gone
}

TEST_F(IoRowsTest, EmergencyLockTakesTheInputsLevelAtOnce) {
  struct Case {
    int level;
    bool locked;
  } cases[] = {{1, true}, {0, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.level);
    setting.io.input[6] = 0;
    in_val[6] = uint8_t(c.level);
    // The lock flag starts opposite to the expected result, so the check proves that confirming
    // radio 16 set it.
    dev->EmergencyLock = !c.locked;
    // locks is not reset between cases, so only the difference counts.
    int before = locks;
    auto row = Row(0, 6);
    Open(row);
    Tap(*row->InputSel->Radios[16]);
    Tap(*row->InputSel->OkButton);
    driver->RunUntilIdle();
    EXPECT_EQ(dev->EmergencyLock, c.locked);
    EXPECT_EQ(locks - before, c.locked ? 1 : 0);
    EXPECT_EQ(setting.io.input[6], 16u);
  }
}

TEST_F(IoRowsTest, OutputsMayShareAFunction) {
  auto a = Row(1, 0), b = Row(1, 1);
  for (auto& row : {a, b}) {
    Open(row);
    ASSERT_TRUE(row->OutputSel);
    // Unlike inputs, no output function is disabled, even after output 0 took 7.
    for (auto& r : row->OutputSel->Radios) EXPECT_TRUE(r->Enabled());
    Tap(*row->OutputSel->Radios[7]);
    Tap(*row->OutputSel->OkButton);
    driver->RunUntilIdle();
  }
  EXPECT_EQ(setting.io.output[0], 7u);
  EXPECT_EQ(setting.io.output[1], 7u);
  EXPECT_EQ(Core::ToNative(b->Text->GetString(), 50), "Ready");

  auto monitor = Core::Put<Unit::MonitorIo>(*screen, {0, 0, 400, 45});
  monitor->OnSetIO(1);
  EXPECT_LE(monitor->Connector->Bounds().x2, 25);  // at the left end
}

}  // namespace

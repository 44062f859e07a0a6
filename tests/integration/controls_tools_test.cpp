// The register-bound controls (switch, level bar, list box with its select box
// and check list) writing the registers of a simulated tool on loopback.
#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/unit/check_list.hpp"
#include "gui/unit/error_popup.hpp"
#include "gui/unit/list_box.hpp"
#include "gui/unit/lv_bar.hpp"
#include "gui/unit/rect_switch.hpp"
#include "gui/unit/select_box.hpp"
#include "kit/testing/driver.hpp"
#include "native/xml.h"
#include "tests/integration/tools_env.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/views.hpp"

namespace {

std::string Item(const std::string& addr, const std::string& name, const std::string& kind, const std::string& data) {
  return "<item a=\"" + addr + "\"><name>" + name + "</name><type kind=\"" + kind + "\">" + data + "</type></item>";
}

class ControlsTools : public tools_env::ToolsEnv {
 protected:
  void SetUp() override {
    AddTool("K1", 1);
    StartAll();
    DiscoverAndRegisterAll();
    auto dev = Application::Device();
    dev->nativeServices.sound = [](int) {};
    dev->OnSetCurrTdx(0);
    driver = std::make_unique<Core::TestDriver>();
    screen = test::AddScreen(*driver->root());
  }
  void TearDown() override {
    screen.reset();
    driver.reset();
    for (int t = 0; t < XMAP_TYPES; t++) xmap_ClearAll(t);
    test::EndRuntime();
  }
  template <class T>
  Core::Ref<T> Place(Core::Rect r) {
    return test::Place<T>(*screen, r);
  }
  template <class T>
  Core::Ref<T> Dialog() const {
    return test::FirstDialog<T>(*driver->root());
  }
  void Tap(const Core::View& v) { test::TouchView(*driver, v); }
  // A parameter map for model type 1: a select item, a check list and a model item.
  void WriteMap() {
    std::string fastening = "<Fastening>" + Item("40,41", "Mode", "Select", "<o>Soft</o><o>Hard</o><o>Auto</o>") +
                            Item("42", "Flags", "CheckList", "<o>A</o><o>B</o><o>C</o>") + "</Fastening>";
    std::string model = "<Model>" + Item("300", "Step", "Select", "<o>x</o>") + "</Model>";
    g_mkdir_with_parents("xmap", 0755);
    test::WriteFile("xmap/LN.xml", "<?xml version=\"1.0\"?>\n<map><Meta><ver v=\"1.0\"/><model m=\"LN\"/>"
                                   "<backup b=\"1~400\"/></Meta><Parameter>" +
                                       fastening + model + "</Parameter><Error></Error></map>\n");
    ASSERT_EQ(0, Application::CurrentDevice()->XmlParsingAll());
  }
  uint16_t Reg(int addr) { return sim.Reg(1, addr); }
  // Sets a register in the tool and reads it into the controller's cache.
  void Preset(int addr, uint16_t v) {
    sim.SetReg(1, addr, v);
    ASSERT_EQ(0, Application::Device()->MbusRead(addr, 1));
  }

  std::unique_ptr<Core::TestDriver> driver;
  Core::Ref<Core::Group> screen;
};

TEST_F(ControlsTools, SwitchWritesEachHalfAndKeepsItsChoiceWhenTheToolRefuses) {
  auto sw = Place<Unit::RectSwitch>({100, 100, 350, 150});
  sw->MbusAddr = 30;
  int changes = 0;
  sw->OnChange = Core::Slot::Function([&](Core::Object*) { changes++; });

  Tap(*sw->OnText);
  EXPECT_EQ(1, Reg(30));
  EXPECT_EQ(1, sw->State);
  Tap(*sw->OnText);  // the chosen half again: written and signalled again
  EXPECT_EQ(2, changes);
  Tap(*sw->OffText);
  EXPECT_EQ(0, Reg(30));
  EXPECT_EQ(sw->OffText->Bounds(), sw->Marker->Bounds());

  // The tool refuses: the switch still shows the new choice, the register keeps its value.
  sim.RefuseWrites(1, 30, true);
  Tap(*sw->OnText);
  EXPECT_EQ(0, Reg(30));
  EXPECT_EQ(1, sw->State);
  EXPECT_EQ(sw->OnText->Bounds(), sw->Marker->Bounds());
  EXPECT_EQ(4, changes);
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(0));
}

TEST_F(ControlsTools, LevelBarWritesKeysAndNumpadWithinItsRange) {
  auto bar = Place<Unit::LvBar>({100, 100, 500, 150});
  bar->MbusAddr = 31;
  bar->Min = 10;
  bar->Max = 20;
  bar->Value = 19;
  int changes = 0;
  bar->OnChange = Core::Slot::Function([&](Core::Object*) { changes++; });

  Tap(*bar->PlusTouch);
  EXPECT_EQ(20, Reg(31));
  Tap(*bar->PlusTouch);  // at Max: the same value again
  EXPECT_EQ(20, Reg(31));
  EXPECT_EQ(2, changes);

  // A value the owner set out of range (a stale register) is brought back in.
  bar->Value = 500;
  Tap(*bar->PlusTouch);
  EXPECT_EQ(20, Reg(31));
  EXPECT_EQ(20, bar->Value);
  bar->Value = -3;
  Tap(*bar->PlusTouch);
  EXPECT_EQ(10, Reg(31));

  // The numpad: out of range refused with the message, in range written.
  Tap(*bar->Text);
  auto pad = Dialog<Unit::Numpad>();
  ASSERT_TRUE(pad);
  test::Type(*driver, *pad, "25");
  Tap(*pad->EntKey);
  auto error = Dialog<Unit::ErrorPopup>();
  ASSERT_TRUE(error);
  EXPECT_EQ("Invalid value !!!\n\n( 10 ~ 20 )", Core::TextOf(*error->Message));
  EXPECT_EQ(10, Reg(31));
  Tap(*error->OkButton);
  test::Type(*driver, *pad, "15");
  Tap(*pad->EntKey);
  EXPECT_EQ(15, Reg(31));
  EXPECT_FALSE(Dialog<Unit::Numpad>());

  // The tool refuses: the bar keeps its value and still signals.
  sim.RefuseWrites(1, 31, true);
  changes = 0;
  Tap(*bar->MinusTouch);
  EXPECT_EQ(15, Reg(31));
  EXPECT_EQ(14, bar->Value);
  EXPECT_EQ(1, changes);
}

TEST_F(ControlsTools, LevelBarInitCommandReleasesTheToolOnlyWhenAccepted) {
  auto bar = Place<Unit::LvBar>({100, 100, 500, 150});
  bar->MbusAddr = 254;
  bar->Min = 0;
  bar->Max = 100;
  bar->Value = 78;
  int changes = 0;
  bar->OnChange = Core::Slot::Function([&](Core::Object*) { changes++; });

  sim.RefuseWrites(1, 254, true);
  Tap(*bar->MinusTouch);
  EXPECT_EQ(1, changes);
  EXPECT_EQ((uint32_t)TOOL_STATE_CONNECTED, State(0));

  sim.RefuseWrites(1, 254, false);
  bar->Value = 78;
  Tap(*bar->MinusTouch);
  EXPECT_EQ(77, Reg(254));
  EXPECT_EQ(1, changes);
  EXPECT_NE((uint32_t)TOOL_STATE_CONNECTED, State(0));
}

TEST_F(ControlsTools, CommandPrefixWritesCommandTimesThousandPlusValue) {
  auto bar = Place<Unit::LvBar>({100, 100, 500, 150});
  bar->MbusAddr = 32;
  bar->Max = 50;
  bar->Value = 11;
  bar->CmdPrefixMode = true;
  bar->CmdPrefix = 4;
  Tap(*bar->PlusTouch);
  EXPECT_EQ(4012, Reg(32));
}

TEST_F(ControlsTools, ListBoxChoosesInTheSelectBoxAndShowsWhatTheToolHolds) {
  WriteMap();
  Preset(41, 100);
  auto box = Place<Unit::ListBox>({100, 100, 350, 150});
  int changes = 0;
  box->OnChange = Core::Slot::Function([&](Core::Object*) { changes++; });
  box->Refresh(1, 0, 0, 1);
  EXPECT_EQ("Hard", Core::TextOf(*box->Text));  // 100 modulo 99

  // Closed around the list: nothing written, nothing signalled.
  Tap(*box->Text);
  auto select = Dialog<Unit::SelectBox>();
  ASSERT_TRUE(select);
  EXPECT_EQ(3, select->NoOptions);
  EXPECT_EQ(-1, select->SelectedRow);  // 100 names no option
  test::Touch(*driver, {100, 700});
  EXPECT_FALSE(Dialog<Unit::SelectBox>());
  EXPECT_EQ(100, Reg(41));
  EXPECT_EQ(0, changes);

  // "Auto" chosen: written, read back, shown.
  Tap(*box->Text);
  ASSERT_TRUE(driver->TapText("Auto"));
  driver->RunFor(400);
  EXPECT_FALSE(Dialog<Unit::SelectBox>());
  EXPECT_EQ(2, Reg(41));
  EXPECT_EQ("Auto", Core::TextOf(*box->Text));
  EXPECT_EQ(1, changes);
  EXPECT_TRUE(driver->Modals().empty());

  // Refused: the read-back shows what the tool still holds.
  sim.RefuseWrites(1, 41, true);
  Tap(*box->Text);
  ASSERT_TRUE(driver->TapText("Soft"));
  driver->RunFor(400);
  EXPECT_EQ(2, Reg(41));
  EXPECT_EQ("Auto", Core::TextOf(*box->Text));
}

TEST_F(ControlsTools, ModelModeWritesTheRowIntoTheHighBits) {
  WriteMap();
  auto list = Application::CurrentDevice()->XmapGet_ParamGroupItem_List(1, 11, 0);
  ASSERT_EQ(6, list->Kind);
  Preset(300, 0x3005);
  auto box = Place<Unit::ListBox>({100, 100, 350, 150});
  box->ModelMode = true;
  box->Refresh(1, 11, 0, 0);
  EXPECT_EQ(3, box->HighValue);
  EXPECT_EQ("Input", Core::TextOf(*box->Text));
  Tap(*box->Text);
  ASSERT_TRUE(driver->TapText("Delay"));
  driver->RunFor(400);
  EXPECT_EQ(0x2000, Reg(300));
}

TEST_F(ControlsTools, CheckListWritesTheMaskOfItsOptions) {
  WriteMap();
  Preset(42, 0xFFF1);  // a stale value with bits beyond the three options
  auto box = Place<Unit::ListBox>({100, 100, 350, 150});
  box->Refresh(1, 0, 1, 0);
  EXPECT_EQ("Select...", Core::TextOf(*box->Text));
  Tap(*box->Text);
  auto check = Dialog<Unit::CheckList>();
  ASSERT_TRUE(check);
  // Its OK is the pop-ups' OK: the same look and size, centred below the list.
  auto error = Core::New<Unit::ErrorPopup>();
  EXPECT_EQ(error->OkButton->Appearance(), check->OkButton->Appearance());
  EXPECT_EQ(error->OkButton->Bounds().Size(), check->OkButton->Bounds().Size());
  EXPECT_EQ(check->List->Bounds().Center().x, check->OkButton->Bounds().Center().x);
  EXPECT_GT(check->OkButton->Bounds().y1, check->List->Bounds().y2);
  ASSERT_TRUE(driver->TapText("B"));
  driver->RunFor(400);
  EXPECT_EQ(0xFFF3u, check->Mask);
  Tap(*check->OkButton);
  EXPECT_FALSE(Dialog<Unit::CheckList>());
  EXPECT_EQ(0x0003, Reg(42));

  // Closed around the list: nothing written.
  Tap(*box->Text);
  ASSERT_TRUE(driver->TapText("C"));
  driver->RunFor(400);
  test::Touch(*driver, {100, 700});
  EXPECT_FALSE(Dialog<Unit::CheckList>());
  EXPECT_EQ(0x0003, Reg(42));
  EXPECT_EQ("Select...", Core::TextOf(*box->Text));
}

}  // namespace

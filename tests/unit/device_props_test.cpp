// Typed handles of the device object's properties: outlets that read and write
// the settings through the getters and setters, seen by observers and widgets.
#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/application/device_props.hpp"
#include "gui/unit/orange_widgets.hpp"
#include "kit/testing/driver.hpp"
#include "kit/widgets/widgets.hpp"
#include "native/debug.h"
#include "native/setting.h"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

namespace Prop = Application::Prop;

namespace {

class DeviceProps : public ::testing::Test {
 protected:
  // Each test starts from fresh debug flags and from the default settings copied into the global
  // record that the outlets read.
  void SetUp() override {
    Debug_Init();
    setting = dft_setting;
  }
  void TearDown() override { Core::ResetRuntime(); }

 public:
  // Observes the property behind an outlet; each notification is counted.
  template <class T>
  void Observe(const Core::Outlet<T>& o) {
    // Binds to the outlet's owner and property name, the same pair the setters notify on; each
    // delivery during ProcessSignals adds one to notified.
    Core::AttachObserver(Core::Slot::Function([this](Core::Object*) { notified++; }), o.Owner(), o.property);
  }

  test::TempDir tmp;
  int notified = 0;
};

TEST_F(DeviceProps, OutletsReadAndWriteTheSettingsAndNotifyAsTheSettersDo) {
  struct Case {
    const char* name;
    std::function<void(DeviceProps&)> run;  // writes through the outlet, checks reads
    // Whether exactly one notification is expected after ProcessSignals.
    bool notifies;
  };
  const Case cases[] = {
      {"Opmode",
       [](DeviceProps& t) {
         auto o = Prop::Opmode.Outlet();
         t.Observe(o);
         EXPECT_EQ(0, o.Get());
         o.Set(1);
         EXPECT_EQ(1u, setting.operation.opmode);
         setting.operation.opmode = 0;  // a native change: the outlet re-reads
         EXPECT_EQ(0, o.Get());
       },
       true},
      {"LogBarcode",
       [](DeviceProps& t) {
         auto o = Prop::LogBarcode.Outlet();
         t.Observe(o);
         o.Set(true);
         EXPECT_EQ(1u, setting.log.barcode);
         EXPECT_TRUE(o.Get());
       },
       true},
      {"ModbusProxyPort",
       [](DeviceProps& t) {
         auto o = Prop::ModbusProxyPort.Outlet();
         t.Observe(o);
         // Port 1502 is stored whole; this setter does not notify.
         o.Set(1502);
         EXPECT_EQ(1502u, setting.share.proxy_port);
         EXPECT_EQ(1502, o.Get());
       },
       false},
      {"FtpUser",
       [](DeviceProps& t) {
         auto o = Prop::FtpUser.Outlet();
         t.Observe(o);
         o.Set(u"op\u4e2d");  // above 255: a blank in the settings field
         EXPECT_STREQ("op ", setting.share.ftp_username);
         EXPECT_TRUE(o.Get() == u"op ");
       },
       false},
      {"BefServerIp",
       [](DeviceProps& t) {
         auto o = Prop::BefServerIp.Outlet();
         t.Observe(o);
         // A 32-bit address is stored and read back unchanged.
         o.Set(0x0A000001u);
         EXPECT_EQ(0x0A000001u, setting.share.bef_server_ip);
         EXPECT_EQ(0x0A000001u, o.Get());
       },
       false},
      {"DebugFlagModbus",
       [](DeviceProps& t) {
         auto o = Prop::DebugFlagModbus.Outlet();
         t.Observe(o);
         o.Set(1);
         // The flag lands in the native debug flag array, not in the setting record.
         EXPECT_EQ(1u, Debug_GetFlag()[DBG_MODBUS]);
         EXPECT_EQ(1, o.Get());
       },
       false},
      {"CurrTdx",
       [](DeviceProps& t) {
         auto o = Prop::CurrTdx.Outlet();
         t.Observe(o);
         // No settings field is checked here, only the read-back and the notification.
         o.Set(2);
         EXPECT_EQ(2, o.Get());
       },
       true},
  };
  // Notifications are delivered only by ProcessSignals, so the count is taken after it;
  // SCOPED_TRACE names the case when a check fails.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    notified = 0;
    c.run(*this);
    Core::ProcessSignals();
    EXPECT_EQ(c.notifies ? 1 : 0, notified);
  }
  // The handle carries the name the setters notify under.
  EXPECT_STREQ("ScrewCountDir", Prop::ScrewCountDir.name);
  // Compile-time checks of the value type that each handle carries.
  static_assert(std::is_same_v<decltype(Prop::Volume)::Type, int32_t>);
  static_assert(std::is_same_v<decltype(Prop::FtpPwd)::Type, Core::String>);
}

// The outlet does not keep its device alive. Once the only reference is dropped the outlet is
// null, Set writes nothing and Get returns 0.
TEST_F(DeviceProps, AnOutletOfAGoneDeviceReadsNothingAndWritesNothing) {
  auto dev = Core::New<Application::DeviceClass>();
  auto o = Prop::Opmode.Outlet(dev);
  dev.reset();
  EXPECT_TRUE(o.IsNull());
  o.Set(1);
  EXPECT_EQ(0u, setting.operation.opmode);
  EXPECT_EQ(0, o.Get());
}

// Brightness's setter answers with the save result: radio buttons bound to it
// apply and save; a toggle bound to a switch follows the device's own changes.
TEST_F(DeviceProps, WidgetsBindToTheHandles) {
  // Redirects the backlight path under the temp folder, where the brightness file is written.
  std::string root = test::UseTestRoot(tmp.path());
  g_mkdir_with_parents((root + "/sys/class/backlight/pwm-backlight").c_str(), 0755);
  g_mkdir_with_parents("files/setting", 0777);
  test::StandIn amixer(tmp.path(), "amixer");
  Core::TestDriver drv;
  std::vector<Core::Ref<WidgetSet::RadioButton>> radios;
  // Four buttons for 25 to 100 percent; each selector is the brightness level, 0 to 3, that the
  // outlet takes when the button is checked.
  for (int i = 0; i < 4; i++) {
    auto r = Core::New<WidgetSet::RadioButton>();
    r->SetBounds({40, 100 + i * 60, 340, 150 + i * 60});
    r->SetAppearance(Core::Auto<OrangeWidgets::RadioButton40>());
    // The %% shows as one percent sign, as the tapped text below shows.
    r->SetLabel(("   " + std::to_string(25 * (i + 1)) + " %%").c_str());
    r->SetSelector(i);
    r->SetOutlet(Prop::Brightness.Outlet());
    drv.root()->Add(r);
    radios.push_back(r);
  }
  auto toggle = Core::New<WidgetSet::ToggleButton>();
  toggle->SetBounds({400, 100, 700, 150});
  toggle->SetAppearance(Core::Auto<OrangeWidgets::CheckBox35>());
  toggle->SetOutlet(Prop::LogSnug.Outlet());
  drv.root()->Add(toggle);
  drv.Pass();
  EXPECT_TRUE(radios[3]->Checked());  // the default, 100 %

  // Tapping 50 % sets level 1: the backlight file gets 50 and the saved settings record 50.
  ASSERT_TRUE(drv.TapText("   50 %"));
  EXPECT_EQ(1u, setting.system.brightness);
  EXPECT_EQ("50\n", test::ReadFile(root + "/sys/class/backlight/pwm-backlight/brightness"));
  EXPECT_NE(std::string::npos, test::ReadFile(SETTING_FILE).find("brightness                    = 50\n"));
  EXPECT_TRUE(radios[1]->Checked());

  EXPECT_FALSE(toggle->Checked());
  // A change made on the device itself reaches the bound toggle at the next pass.
  Application::Device()->OnSetLogSnug(true);
  drv.Pass();
  EXPECT_TRUE(toggle->Checked());
  // Tapping the toggle writes back through the outlet and turns snug logging off.
  drv.Tap(Core::TestDriver::CenterOf(*toggle));
  EXPECT_EQ(0u, setting.log.snug);
}

}  // namespace

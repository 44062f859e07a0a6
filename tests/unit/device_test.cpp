/*
 * Tests the device object's settings getters and setters, its input and output functions, the
 * emergency lock and alarm reset inputs, and the path of native events to handlers. Each test
 * copies the default settings, makes a fresh device and routes its tool calls to ToolLog, whose
 * static lines record each lock and register write. Observers add property names to seen, and
 * event handlers add a label to fired, optionally with a description of the carrier. Both lists
 * fill only when Core::ProcessSignals delivers, so tests call it before checking them. TearDown's
 * ResetRuntime drops the device, handlers and observers.
 */
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/application/device.hpp"
#include "kit/core/string.hpp"
#include "native/debug.h"
#include "native/ew_driver.h"
#include "native/setting.h"
#include "native/tools.h"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

using Application::DeviceClass;

namespace {

// Records what the safety inputs send to the tools.
struct ToolLog {
  // Static because the hooks assigned to nativeTools are plain functions.
  static std::vector<std::string> lines;
  static int tools;
  static int LockAll() {
    lines.push_back("lock all");
    return 0;
  }
  static void LockTable() { lines.push_back("table locked"); }
  static void UnlockTable() { lines.push_back("table unlocked"); }
  // Ignores the lock argument and returns the tool count that the test sets.
  static int Count(int lock) { return tools; }
  // Logs each write as tool.address=value followed by the lock flag.
  static int Write(int32_t tdx, int32_t address, uint16_t value, int lock) {
    lines.push_back(std::to_string(tdx) + "." + std::to_string(address) + "=" + std::to_string(value) +
                    " lock " + std::to_string(lock));
    return 0;
  }
};
std::vector<std::string> ToolLog::lines;
int ToolLog::tools = 0;

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug_Init();
    setting = dft_setting;
    dev = Core::New<DeviceClass>();
    // The hooks replace the native tool calls, so locks and register writes are only logged.
    dev->nativeTools.lockAll = ToolLog::LockAll;
    dev->nativeTools.lockTable = ToolLog::LockTable;
    dev->nativeTools.unlockTable = ToolLog::UnlockTable;
    dev->nativeTools.count = ToolLog::Count;
    dev->nativeTools.write = ToolLog::Write;
  }
  void TearDown() override { Core::ResetRuntime(); }

  // Observes a property; each notification adds its name to `seen`.
  void Observe(const char* property) {
    // Copied into the lambda so the caller's string need not outlive the call.
    std::string name = property;
    Core::AttachObserver(Core::Slot::Function([this, name](Core::Object*) { seen.push_back(name); }), dev.get(),
                         property);
  }
  // Handler on an event that records the carrier through `describe`.
  Core::Ref<Core::SystemEventHandler> Handle(const Core::Ref<Core::SystemEvent>& ev, const std::string& name,
                                             std::function<std::string(Core::Object*)> describe = nullptr) {
    auto h = Core::New<Core::SystemEventHandler>();
    // The lambda holds a raw pointer rather than the Ref, so the handler does not keep itself
    // alive; Context is read from it when the event fires.
    Core::SystemEventHandler* raw = h.get();
    h->OnEvent = Core::Slot::Function([this, raw, name, describe](Core::Object*) {
      fired.push_back(describe ? name + " " + describe(raw->Context.get()) : name);
    });
    h->SetEvent(ev);
    // Kept here so the handlers live until TearDown.
    handlers.push_back(h);
    return h;
  }

  test::TempDir tmp;
  Core::Ref<DeviceClass> dev;
  std::vector<std::string> seen, fired;
  std::vector<Core::Ref<Core::SystemEventHandler>> handlers;
};

template <class T>
T* As(Core::Object* o) {
  // A carrier of another type records a test failure.
  T* t = dynamic_cast<T*>(o);
  EXPECT_NE(nullptr, t);
  return t;
}

std::string Narrow(const std::u16string& s) { return Core::ToNative(s, s.size() + 1); }

TEST_F(DeviceTest, NativeEventsReachHandlersInOrderWithTheirCarriers) {
  // The drain delivers to the auto object, as at start-up.
  dev = Application::Device();
  Application::InstallDeviceHooks();
  EwDriver_AttachDevice();
  // Input 4 is given the skip function, yet its events still reach the handler at both levels.
  setting.io.input[4] = SYS_IN_SKIP;

  Handle(dev->UpdateRegtoolsEvent, "regtools", [](Core::Object* o) {
    auto c = As<Unit::EwEventRegtool>(o);
    return std::to_string(c->Tdx) + "/" + std::to_string(c->State);
  });
  Handle(dev->UpdateDiscotoolsEvent, "discotools");
  Handle(dev->FastenEvent, "fasten", [](Core::Object* o) { return std::to_string(As<Unit::TdxData>(o)->Tdx); });
  Handle(dev->GraphEvent, "graph", [](Core::Object* o) {
    auto c = As<Unit::GraphEventContext>(o);
    std::string r = std::to_string(c->Tdx) + (c->Frame ? " frame" : " none");
    g_free(std::exchange(c->Frame, nullptr));  // taken, as a graph screen does
    return r;
  });
  Handle(dev->InputEvents[4], "input4", [](Core::Object* o) {
    auto c = As<Unit::IoEventData>(o);
    return std::to_string(c->No) + "=" + std::to_string(c->Level);
  });
  Handle(dev->BcodeEvent, "bcode", [](Core::Object* o) {
    auto c = As<Unit::BarcodeData>(o);
    return Narrow(c->Code) + "|" + Narrow(c->JobName) + "|" + std::to_string(c->Area + c->From + c->To + c->Preset) +
           (c->Select ? "|sel" : "|-");
  });
  Handle(dev->EwInitDoneEvent, "initdone");
  Handle(dev->ImgTooLargeEvent, "img", [](Core::Object* o) {
    auto c = As<Unit::ImgResData>(o);
    return std::to_string(c->Width) + "x" + std::to_string(c->Height);
  });
  Handle(dev->WithJobDisconnFlagSetEvent, "disconn", [](Core::Object* o) {
    auto c = As<Unit::DisconnFlagData>(o);
    return std::to_string(c->Tdx) + "/" + std::to_string(c->Flag);
  });
  Handle(dev->TTYEvent, "tty", [](Core::Object* o) {
    auto c = As<Unit::TtyEventData>(o);
    return std::to_string(c->State) + "/" + std::to_string(c->Mode);
  });
  Handle(dev->ProcessingEvent, "processing");
  Handle(dev->BstEvent, "bst", [](Core::Object* o) {
    auto c = As<Unit::BstEvent>(o);
    return std::to_string(c->Changed) + "," + std::to_string(c->Preset) + "," + std::to_string(c->Alarm) + "," +
           std::to_string(c->OperationMode) + "," + std::to_string(c->NoSocket);
  });
  Handle(dev->BstCommFailEvent, "commfail", [](Core::Object* o) { return std::to_string(As<Unit::BstHotplug>(o)->State); });
  Handle(dev->UpdateDevsEvent, "devs");
  Handle(dev->WlanScanEvent, "scan", [](Core::Object* o) { return std::to_string(As<Unit::ScanEventData>(o)->State); });

  // Each push maps to one event, delivered in queue order. Backup data for tool 3 arrives as
  // fasten 3. The barcode text A,B 7 arrives as the code, with an empty job name, zero numbers and
  // no selection. Input 16 and tool 8 are out of range and dropped.
  EwDriver_PushMsgQ_UpdateRegTools(-1, -1);
  EwDriver_PushMsgQ_RecvBackupData(3);
  EwDriver_PushMsgQ_RecvInput(4, 1);
  EwDriver_PushMsgQ_RecvInput(16, 1);  // no such input: dropped
  EwDriver_PushMsgQ_RecvBarcode("A,B 7");
  EwDriver_PushMsgQ_UpdateDiscoTools();
  EwDriver_PushMsgQ_RecvGraphData(2, g_malloc0(8));
  EwDriver_PushMsgQ_SetDisconnFlag(8, 1);  // no such tool: dropped
  EwDriver_PushMsgQ_SetDisconnFlag(7, 1);
  EwDriver_PushMsgQ_NotifyImgTooLarge(5000, 300);
  EwDriver_PushMsgQ_TTY(1, 0x1234);
  EwDriver_PushMsgQ_Processing(0);
  EwDriver_PushMsgQ_BstEvent(5, 3, 0, 1);
  EwDriver_PushMsgQ_BstCommFail(1);
  EwDriver_PushMsgQ_WlanScan(1);
  EwDriver_PushMsgQ_UpdateDevs();
  EwDriver_PushMsgQ_InitDone();
  EwDriver_PushMsgQ_RecvInput(4, 0);
  // Turns the queued messages into triggered events; the handlers run later.
  EwDriver_ProcessData();
  EXPECT_TRUE(fired.empty());  // delivered at signal processing, not inside the trigger
  Core::ProcessSignals();

  // 0x1234 shows as 4660. The bst carrier holds the four values from the push, with NoSocket at
  // -1.
  std::vector<std::string> want = {
      "regtools -1/-1", "fasten 3",          "input4 4=1",    "bcode A,B 7||0|-",  "discotools",
      "graph 2 frame",  "disconn 7/1",       "img 5000x300",  "tty 1/4660",        "processing",
      "bst 5,3,0,1,-1", "commfail 1",        "scan 1",        "devs",              "initdone",
      "input4 4=0"};
  EXPECT_EQ(want, fired);
  EwDriver_Deinitialize();
}

TEST_F(DeviceTest, GraphFrameWithoutListenerIsReleased) {
  // Nothing to see but that ASan finds no leak and the event still fires.
  Handle(dev->FastenEvent, "unrelated");
  dev->TriggerGraphEvent(1, g_malloc0(64));
  // The graph event is still delivered, which gives a positive count.
  EXPECT_EQ(1, Core::ProcessSignals() > 0);
}

// Any level above 0 counts as on. The first on sends lock all, a second on sends nothing, and
// locking does not notify. Turning off notifies EmergencyLock once and sends no unlock. The input
// event fires for every level, three times in all.
TEST_F(DeviceTest, EmergencyLockInput) {
  setting.io.input[2] = SYS_IN_EMERGENCY_LOCK;
  ToolLog::tools = 3;
  Observe("EmergencyLock");
  Handle(dev->InputEvents[2], "in2", [](Core::Object* o) { return std::to_string(As<Unit::IoEventData>(o)->Level); });

  dev->TriggerInput(2, 1);
  dev->TriggerInput(2, 5);  // still on: nothing more is locked
  Core::ProcessSignals();
  EXPECT_TRUE(dev->OnGetEmergencyLock());
  EXPECT_EQ(std::vector<std::string>{"lock all"}, ToolLog::lines);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ((std::vector<std::string>{"in2 1", "in2 5"}), fired);

  dev->TriggerInput(2, 0);
  Core::ProcessSignals();
  EXPECT_FALSE(dev->OnGetEmergencyLock());
  EXPECT_EQ(std::vector<std::string>{"lock all"}, ToolLog::lines);  // no unlock is sent
  EXPECT_EQ(std::vector<std::string>{"EmergencyLock"}, seen);
  EXPECT_EQ((std::vector<std::string>{"in2 1", "in2 5", "in2 0"}), fired);
}

// The property setter acts as the input does: true locks all without notifying, and false notifies
// without unlocking.
TEST_F(DeviceTest, EmergencyLockProperty) {
  Observe("EmergencyLock");
  dev->OnSetEmergencyLock(true);
  Core::ProcessSignals();
  EXPECT_EQ(std::vector<std::string>{"lock all"}, ToolLog::lines);
  EXPECT_TRUE(seen.empty());
  dev->OnSetEmergencyLock(false);
  Core::ProcessSignals();
  EXPECT_EQ(std::vector<std::string>{"lock all"}, ToolLog::lines);
  EXPECT_EQ(std::vector<std::string>{"EmergencyLock"}, seen);
}

// With three tools, a rising edge writes 1 to address 4000 on tools 0 to 2, all with lock 0,
// between table lock and unlock: five lines. A repeated 1 or a fall adds nothing, and AlarmReset
// stays false. A second rise adds five more lines, ten in all. The input event fires on all four
// triggers.
TEST_F(DeviceTest, AlarmResetInputSendsOnRisingEdgeOnly) {
  setting.io.input[9] = SYS_IN_ALARM_RESET;
  ToolLog::tools = 3;
  Handle(dev->InputEvents[9], "in9");
  dev->TriggerInput(9, 1);
  std::vector<std::string> once = {"table locked", "0.4000=1 lock 0", "1.4000=1 lock 0", "2.4000=1 lock 0",
                                   "table unlocked"};
  EXPECT_EQ(once, ToolLog::lines);
  dev->TriggerInput(9, 1);  // no edge
  dev->TriggerInput(9, 0);  // falling edge
  EXPECT_EQ(once, ToolLog::lines);
  EXPECT_FALSE(dev->AlarmReset);
  dev->TriggerInput(9, 1);
  EXPECT_EQ(10u, ToolLog::lines.size());
  Core::ProcessSignals();
  EXPECT_EQ(4u, fired.size());
}

// An input with no function sends no tool calls.
TEST_F(DeviceTest, UnassignedInputOnlyFiresItsEvent) {
  Handle(dev->InputEvents[0], "in0");
  dev->TriggerInput(0, 1);
  Core::ProcessSignals();
  EXPECT_TRUE(ToolLog::lines.empty());
  EXPECT_EQ(std::vector<std::string>{"in0"}, fired);
}

// UpdateCurrTdx rereads the native tool and notifies only when it differs from the cached value.
// OnSetCurrTdx always notifies and passes the value to the native tool manager. PrevTdx stays 2
// after the native tool is set to -1.
TEST_F(DeviceTest, CurrentTool) {
  Observe("CurrTdx");
  dev->UpdateCurrTdx(-1);  // unchanged
  Core::ProcessSignals();
  EXPECT_TRUE(seen.empty());
  dev->OnSetCurrTdx(2);
  Core::ProcessSignals();
  EXPECT_EQ(2, ToolManager_GetCurrTdx());
  EXPECT_EQ(1u, seen.size());
  dev->OnSetCurrTdx(2);  // the same value notifies too
  Core::ProcessSignals();
  EXPECT_EQ(2u, seen.size());
  EXPECT_EQ(2, dev->PrevTdx);
  ToolManager_SetCurrTdx(-1);
  dev->UpdateCurrTdx(-1);
  Core::ProcessSignals();
  EXPECT_EQ(3u, seen.size());
  EXPECT_EQ(-1, dev->OnGetCurrTdx());
  EXPECT_EQ(2, dev->PrevTdx);
  dev->UpdateCurrTdx(-1);
  Core::ProcessSignals();
  EXPECT_EQ(3u, seen.size());
}

// The three setting lists from the device header expand to one case each; with the text and
// address setters that makes 49 cases. Integers are set to 1 and booleans to true, and both must
// notify; silent ones are set to 502 and must not.
TEST_F(DeviceTest, SettingSettersNotifyOrStaySilent) {
  struct Prop {
    std::string name;
    std::function<void()> set;
    bool notifies;
  };
  std::vector<Prop> props;
#define INT_PROP(Name, field) props.push_back({#Name, [this] { dev->OnSet##Name(1); }, true});
#define BOOL_PROP(Name, field) props.push_back({#Name, [this] { dev->OnSet##Name(true); }, true});
#define SILENT_PROP(Name, field) props.push_back({#Name, [this] { dev->OnSet##Name(502); }, false});
  QTD_DEVICE_INT_SETTINGS(INT_PROP)
  QTD_DEVICE_BOOL_SETTINGS(BOOL_PROP)
  QTD_DEVICE_SILENT_INT_SETTINGS(SILENT_PROP)
#undef INT_PROP
#undef BOOL_PROP
#undef SILENT_PROP
  props.push_back({"FtpUser", [this] { dev->OnSetFtpUser(u"op"); }, false});
  props.push_back({"FtpPwd", [this] { dev->OnSetFtpPwd(u"pw"); }, false});
  props.push_back({"BefServerIp", [this] { dev->OnSetBefServerIp(0x0A000001); }, false});
  EXPECT_EQ(9u + 35u + 2u + 3u, props.size());
  for (auto& p : props) {
    // seen is cleared and a new observer watches this case's property name, so the count belongs
    // to this case alone.
    seen.clear();
    Observe(p.name.c_str());
    p.set();
    Core::ProcessSignals();
    EXPECT_EQ(p.notifies ? 1u : 0u, seen.size()) << p.name;
  }
  // Each setter wrote its own settings field.
  EXPECT_EQ(1u, setting.operation.opmode);
  EXPECT_EQ(1u, setting.log.path);
  EXPECT_EQ(1u, setting.log.compensation);
  EXPECT_EQ(1u, setting.share.proxy_enable);
  EXPECT_EQ(502u, setting.share.proxy_port);
  EXPECT_STREQ("op", setting.share.ftp_username);
  EXPECT_STREQ("pw", setting.share.ftp_password);
  EXPECT_EQ(0x0A000001u, setting.share.bef_server_ip);
  EXPECT_TRUE(dev->OnGetFtpUser() == u"op");
}

// Getters read the setting record on each call, so native changes show at once, and ScrewCountUnit
// matches after its getter runs. Volume and Brightness hold their starting values, 4 and 3.
TEST_F(DeviceTest, GettersRereadTheSettings) {
  setting.operation.screw_count_unit = 1;
  setting.log.snug = 1;
  g_strlcpy(setting.share.ftp_username, "native", sizeof setting.share.ftp_username);
  EXPECT_EQ(1, dev->OnGetScrewCountUnit());
  EXPECT_EQ(1, dev->ScrewCountUnit);
  EXPECT_TRUE(dev->OnGetLogSnug());
  EXPECT_TRUE(dev->OnGetFtpUser() == u"native");
  EXPECT_EQ(4, dev->Volume);  // initial caches
  EXPECT_EQ(3, dev->Brightness);
}

TEST_F(DeviceTest, BrightnessAndVolumeApplyAndSaveWithoutNotifying) {
  std::string root = test::UseTestRoot(tmp.path());
  g_mkdir_with_parents((root + "/sys/class/backlight/pwm-backlight").c_str(), 0755);
  g_mkdir_with_parents("files/setting", 0777);
  test::StandIn amixer(tmp.path(), "amixer");
  Observe("Brightness");
  Observe("Volume");
  // Level 2 writes 75 to the backlight file and saves the setting as 75.
  EXPECT_EQ(0, dev->OnSetBrightness(2));
  EXPECT_EQ("75\n", test::ReadFile(root + "/sys/class/backlight/pwm-backlight/brightness"));
  EXPECT_NE(std::string::npos, test::ReadFile(SETTING_FILE).find("brightness                    = 75\n"));
  // Volume 0 sets the speaker to 0% and saves mute.
  EXPECT_EQ(0, dev->OnSetVolume(0));
  EXPECT_EQ(std::vector<std::string>{"sset Speaker 0%"}, amixer.Calls());
  EXPECT_NE(std::string::npos, test::ReadFile(SETTING_FILE).find("volume                        = mute\n"));
  Core::ProcessSignals();
  // Neither setter notifies its observers.
  EXPECT_TRUE(seen.empty());
  g_remove(SETTING_FILE);  // the folder goes: nothing can be saved any more
  g_rmdir("files/setting");
  // With the settings folder gone the save fails, so the setter returns -1.
  EXPECT_EQ(-1, dev->OnSetVolume(1));
}

TEST_F(DeviceTest, InputAndOutputFunctions) {
  setting.io.output[3] = SYS_OUT_READY;
  setting.io.output[12] = SYS_OUT_READY;
  // Returns the number of outputs assigned the function. Outputs 3 and 12 give 2; other functions,
  // 0 and 9 give 0.
  EXPECT_EQ(2, dev->SetSysOutLevel(SYS_OUT_READY, 1));
  EXPECT_EQ(0, dev->SetSysOutLevel(SYS_OUT_ALARM, 1));
  EXPECT_EQ(0, dev->SetSysOutLevel(0, 1));
  EXPECT_EQ(0, dev->SetSysOutLevel(9, 1));

  Handle(dev->EwDebugEvent, "debug", [](Core::Object* o) { return Narrow(As<Unit::EwDebugLog>(o)->Text); });
  // Invalid calls change nothing and log through EwDebugEvent. Input function 17, output function
  // 9 and the numbers 16, 99 and -1 are refused. The -1 prints as 4294967295 because the number is
  // shown unsigned.
  dev->SetSysInputFunc(3, 17);
  dev->SetSysInputFunc(16, 1);
  dev->SetSysOutFunc(2, 9);
  dev->SetSysOutFunc(-1, 1);
  EXPECT_EQ(-1, dev->GetSysInputFunc(99));
  EXPECT_EQ(-1, dev->GetSysOutFunc(16));
  Core::ProcessSignals();
  std::vector<std::string> want = {
      "debug (Application::DeviceClass.SetSysInputFunc.15) invalid sys input val, 17",
      "debug (Application::DeviceClass.SetSysInputFunc.20) invalid input no, 16",
      "debug (Application::DeviceClass.SetSysOutFunc.15) invalid sys output val, 9",
      "debug (Application::DeviceClass.SetSysOutFunc.20) invalid output no, 4294967295",
      "debug (Application::DeviceClass.GetSysInputFunc.19) invalid input no, 99",
      "debug (Application::DeviceClass.GetSysOutFunc.19) invalid output no, 16"};
  EXPECT_EQ(want, fired);
  EXPECT_EQ(0u, setting.io.input[3]);
  EXPECT_EQ(0u, setting.io.output[2]);

  // Function 16 is named Emergency lock; function 8 is a job select with its number appended.
  dev->SetSysInputFunc(3, 16);
  EXPECT_EQ(16, dev->GetSysInputFunc(3));
  EXPECT_TRUE(dev->GetSysInputName(3) == u"Emergency lock");
  dev->SetSysInputFunc(4, 8);
  EXPECT_TRUE(dev->GetSysInputName(4) == u"Job select.8");
  EXPECT_TRUE(dev->GetSysInputName(0) == u"");
  EXPECT_TRUE(dev->GetSysInputName(16) == u"");
  // An input function of 40 has no name, so the text is empty.
  setting.io.input[5] = 40;
  EXPECT_TRUE(dev->GetSysInputName(5) == u"");
  EXPECT_TRUE(dev->GetSysOutName(3) == u"Ready");
  setting.io.output[6] = 10;  // taken modulo 9
  EXPECT_TRUE(dev->GetSysOutName(6) == u"Fastening OK");
  EXPECT_TRUE(dev->GetSysOutName(16) == u"");
}

TEST_F(DeviceTest, TextSettings) {
  // The tool name keeps 32 characters and the default job name 127, with each character above 255
  // becoming a blank.
  dev->SetBstToolName(std::u16string(40, u'k'));
  EXPECT_EQ(std::string(32, 'k'), setting.operation.bst_tool_name) << "a tool name of 32 characters fits whole";
  dev->SetDefaultJobName(u"Line \u4e00A");  // beyond 8 bits: a blank
  EXPECT_STREQ("Line  A", setting.operation.default_job_name);
  EXPECT_TRUE(dev->GetDefaultJobName() == u"Line  A");
  dev->SetDefaultJobName(std::u16string(200, u'j'));
  EXPECT_EQ(127u, strlen(setting.operation.default_job_name));

  // The Wi-Fi and address carriers read the settings and write them back.
  auto wifi = dev->GetWifiConf();
  EXPECT_TRUE(wifi->Ssid == u"corvane");
  wifi->Ssid = u"hall 2";
  wifi->Password = u"pass phrase";
  dev->SetWifiConf(wifi);
  EXPECT_STREQ("hall 2", setting.network.ssid);
  EXPECT_STREQ("pass phrase", setting.network.wifi_password);

  auto addrs = dev->GetEthStaticAddrs();
  // The default record's static IP.
  EXPECT_EQ(0xC0A80055u, addrs->Ip);
  addrs->Gateway = 0x0A000001;
  dev->SetEthStaticAddrs(addrs);
  EXPECT_EQ(0x0A000001u, setting.network.gateway);

  dev->SetSettingBarcodeTdx(9, true);  // entry 9 modulo 8
  EXPECT_EQ(1u, setting.barcode.tool[1]);
  EXPECT_TRUE(dev->GetSettingBarcodeTdx(1));
}

// A line break in a text setting would become a settings line of its own.
TEST_F(DeviceTest, TextSettingsWithControlCharactersAreRefused) {
  // A control character refuses the whole change. The SSID and password keep their defaults
  // together, the FTP fields keep theirs, and the names stay empty.
  auto wifi = dev->GetWifiConf();
  wifi->Ssid = u"hall\nproxy enable = true";
  wifi->Password = u"fine";
  dev->SetWifiConf(wifi);
  EXPECT_STREQ("corvane", setting.network.ssid);
  EXPECT_STREQ("70916283", setting.network.wifi_password);  // both or neither
  dev->OnSetFtpUser(u"op\r");
  EXPECT_STREQ("corvane", setting.share.ftp_username);
  dev->OnSetFtpPwd(u"a\x1b" u"b");
  EXPECT_STREQ("dwen", setting.share.ftp_password);
  dev->SetDefaultJobName(u"job\n");
  dev->SetBstToolName(u"\ttool");
  EXPECT_STREQ("", setting.operation.default_job_name);
  EXPECT_STREQ("", setting.operation.bst_tool_name);
}

// A clear-text password still matches. A new one is stored hashed, without its text, and after
// that only the new one matches. The service password is checked separately from the system one.
TEST_F(DeviceTest, PasswordsAreCheckedNotRead) {
  g_strlcpy(setting.system.login_password, "2468", sizeof setting.system.login_password);  // an old file's clear text
  EXPECT_TRUE(dev->CheckSysPwd(u"2468"));
  EXPECT_FALSE(dev->CheckSysPwd(u"246"));
  EXPECT_FALSE(dev->CheckServicePwd(u"2468"));
  EXPECT_TRUE(dev->CheckServicePwd(u"qelmor5172"));
  ASSERT_EQ(0, dev->SetSysPwd(u"new one"));
  EXPECT_TRUE(setting_password_is_hashed(setting.system.login_password));
  EXPECT_EQ(nullptr, strstr(setting.system.login_password, "new one"));
  EXPECT_TRUE(dev->CheckSysPwd(u"new one"));
  EXPECT_FALSE(dev->CheckSysPwd(u"2468"));
}

TEST_F(DeviceTest, DebugSwitches) {
  // Debug setters write the native flag array and other flags stay 0; a native value of 0x101
  // reads back as 1.
  dev->OnSetDebugFlagModbus(1);
  dev->OnSetDebugFlagProxy(1);
  EXPECT_EQ(1u, Debug_GetFlag()[DBG_MODBUS]);
  EXPECT_EQ(1u, Debug_GetFlag()[DBG_PROXY]);
  EXPECT_EQ(0u, Debug_GetFlag()[DBG_BST]);
  Debug_GetFlag()[DBG_DISCO] = 0x101;
  EXPECT_EQ(1, dev->OnGetDebugFlagDisco());
}

}  // namespace

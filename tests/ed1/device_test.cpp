// The earlier edition's device class: its sounds, input functions, event
// carriers, log rows, result ring gate and tray write.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "edition1/gui/application/device_ed1.hpp"
#include "edition1/native/ring.h"
#include "gui/application/device.hpp"
#include "kit/core/string.hpp"
#include "native/edition.h"
#include "native/operation.h"
#include "native/setting.h"
#include "sim/toolsim/toolsim.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/support.hpp"

using Application::DeviceClass;

namespace {

// Sound numbers passed to the device's sound hook, in call order; SetUp clears it, and the sound
// test clears it again before each case.
std::vector<int> played;
// Tool writes seen by the stubbed nativeTools.write, each as "tool index.register=value", so one
// vector comparison checks both order and targets.
std::vector<std::string> written;

// The tool records the log writer reads: an earlier-edition KJ tool whose
// name holds a comma, and the last frame it sent.
struct Tools {
  // Bytes RecvFrame hands to the device; each test fills it from sim.ResultFrame before asking for
  // fastening data.
  static std::vector<uint8_t> frame;
  // Rejects tool indexes outside 0..7 with -1, and reports model type 2 and firmware 1000, as
  // AddKjTool's tool has. A null buffer returns 0; otherwise at most size bytes are copied, so a
  // short buffer gets a cut frame.
  static int RecvFrame(int32_t tdx, uint8_t* buf, size_t size, uint8_t* t, uint16_t* f) {
    if (tdx < 0 || tdx > 7) return -1;
    *t = 2;
    *f = 1000;
    if (!buf) return 0;
    size_t n = std::min(size, frame.size());
    memcpy(buf, frame.data(), n);
    return (int)n;
  }
  // The name lives in a static array so the returned pointer stays valid after the call; its comma
  // makes the log writer quote the field.
  static char* ToolName(int32_t) {
    static char name[] = "KJ line 3, left";
    return name;
  }
  // The row written with a last argument of 0 takes its barcode from here; the embedded quotes
  // must come out doubled in the CSV field.
  static char* CurrCode() {
    static char code[] = "SCAN \"9\"";
    return code;
  }
};
std::vector<uint8_t> Tools::frame;

// One KJ tool of this edition's frames on sim.
void AddKjTool(toolsim::Sim& sim) {
  // Only ResultFrame is used, so the simulator is never started; the added tool is number 1.
  toolsim::ToolSpec tool;
  tool.model = 2;
  tool.profile = toolsim::Profile::Earlier;
  sim.Add(tool);
}

class Ed1Device : public ::testing::Test {
 protected:
  // Settings go back to their defaults, the ring gate is fully opened and the result ring emptied,
  // so no test sees another's state.
  void SetUp() override {
    setting = dft_setting;
    ed1::fet_enable = 0xFF;
    Edition().results->init();
    dev = Core::New<DeviceClass>();
    dev->nativeServices.sound = [](int n) { played.push_back(n); };
    dev->nativeTools.recvFrame = Tools::RecvFrame;
    dev->nativeTools.toolName = Tools::ToolName;
    dev->nativeTools.currCode = Tools::CurrCode;
    played.clear();
  }
  void TearDown() override { Core::ResetRuntime(); }
  test::TempDir tmp;
  Core::Ref<DeviceClass> dev;
};

// Tap and Etc queue a single ok sound, while Ok and Ng queue their sound twice.
TEST_F(Ed1Device, SoundsAreOkTwiceNgTwiceAndOkOnceForTapAndEtc) {
  struct Case {
    void (DeviceClass::*sound)();
    std::vector<int> queued;  // sound numbers: 1 ok.wav, 2 ng.wav
  } cases[] = {{&DeviceClass::SoundOk, {1, 1}},
               {&DeviceClass::SoundNg, {2, 2}},
               {&DeviceClass::SoundTap, {1}},
               {&DeviceClass::SoundEtc, {1}}};
  for (auto& c : cases) {
    played.clear();
    (dev.get()->*c.sound)();
    EXPECT_EQ(c.queued, played);
  }
}

// Functions run 1 to 15; writing 16 is refused and leaves the earlier 15. A 16 placed straight
// into the settings gives an empty name rather than reading past the table.
TEST_F(Ed1Device, FifteenInputFunctionsEndingInAlarmReset) {
  dev->SetSysInputFunc(2, 15);
  EXPECT_EQ(u"Alarm reset", dev->GetSysInputName(2));
  dev->SetSysInputFunc(3, 14);
  EXPECT_EQ(u"Previous job", dev->GetSysInputName(3));
  dev->SetSysInputFunc(2, 16);
  EXPECT_EQ(15, dev->GetSysInputFunc(2)) << "function 16 refused";
  setting.io.input[4] = 16;  // however it got there
  EXPECT_EQ(u"", dev->GetSysInputName(4));
  EXPECT_EQ(u"", dev->InputFuncNames[16]);
  EXPECT_EQ(u"Job select.8", dev->InputFuncNames[8]);
}

// An input set to "alarm reset" reaches the screens as its plain input
// event, and resets the tools' alarms as the current edition's tool alarm
// reset does (register 4000 := 1 on every tool).
TEST_F(Ed1Device, AlarmResetInputIsAnInputEventAndResetsTheTools) {
  // With table locking stubbed out and a count of 2, the alarm reset must reach exactly tool
  // indexes 0 and 1.
  dev->nativeTools.lockTable = [] {};
  dev->nativeTools.unlockTable = [] {};
  dev->nativeTools.count = [](int) { return 2; };
  dev->nativeTools.write = [](int32_t tdx, int32_t addr, uint16_t value, int) {
    written.push_back(std::to_string(tdx) + "." + std::to_string(addr) + "=" + std::to_string(value));
    return 0;
  };
  written.clear();
  dev->SetSysInputFunc(6, 15);
  std::vector<std::string> fired;
  auto h = Core::New<Core::SystemEventHandler>();
  h->OnEvent = Core::Slot::Function([&](Core::Object* s) {
    auto c = std::dynamic_pointer_cast<Unit::IoEventData>(static_cast<Core::SystemEventHandler*>(s)->Context);
    fired.push_back(std::to_string(c->No) + "=" + std::to_string(c->Level));
  });
  h->SetEvent(dev->InputEvents[6]);
  dev->TriggerInput(6, 1);
  dev->TriggerInput(6, 0);
  dev->TriggerInput(16, 1);  // no such input
  Core::ProcessSignals();
  // Input 16 does not exist and fires nothing; both levels of input 6 arrive in order.
  EXPECT_EQ((std::vector<std::string>{"6=1", "6=0"}), fired);
  EXPECT_EQ((std::vector<std::string>{"0.4000=1", "1.4000=1"}), written);
}

// The graph event's context is a plain TdxData holding only the tool index, not a
// GraphEventContext.
TEST_F(Ed1Device, GraphEventCarriesTheToolIndexAloneAndTtyEventItsState) {
  Core::Ref<Core::Object> graph, tty;
  auto h1 = Core::New<Core::SystemEventHandler>();
  h1->OnEvent = Core::Slot::Function([&](Core::Object* s) { graph = static_cast<Core::SystemEventHandler*>(s)->Context; });
  h1->SetEvent(dev->GraphEvent);
  auto h2 = Core::New<Core::SystemEventHandler>();
  h2->OnEvent = Core::Slot::Function([&](Core::Object* s) { tty = static_cast<Core::SystemEventHandler*>(s)->Context; });
  h2->SetEvent(dev->TTYEvent);
  dev->TriggerGraphEvent(5, nullptr);
  dev->TriggerTTY(1, 0);
  Core::ProcessSignals();
  auto g = std::dynamic_pointer_cast<Unit::TdxData>(graph);
  ASSERT_TRUE(g);
  EXPECT_EQ(5, g->Tdx);
  EXPECT_FALSE(std::dynamic_pointer_cast<Unit::GraphEventContext>(graph));
  auto t = std::dynamic_pointer_cast<Unit::TtyEventData>(tty);
  ASSERT_TRUE(t);
  EXPECT_EQ(1, t->State);
  EXPECT_EQ(0, t->Mode);
}

// A 45-character barcode is cut to 32 ("LOT,7" plus 27 '+'). Target 1234 is logged as 12.34 and
// converted 5 as 0.05. Time 850, preset 1 and status 1 are the Result defaults.
TEST_F(Ed1Device, LogRowsOfEighteenFieldsEachEndingInACommaAndNoHistory) {
  toolsim::Sim sim;
  AddKjTool(sim);
  toolsim::Result made;
  made.a1 = 1;
  made.a2 = 2;
  made.a3 = 90;
  made.target = 1234;
  made.converted = 5;
  made.speed = 600;
  made.screw = 4;
  made.direction = 1;
  made.snug = 7;
  made.lead = 99;
  made.barcode = "LOT,7" + std::string(40, '+');
  Tools::frame = sim.ResultFrame(1, made);
  auto r = dev->GetFastenEventData(0);
  EXPECT_EQ(u"LOT,7" + std::u16string(27, u'+'), r->Barcode) << "32 characters at most";
  EXPECT_EQ(99, r->Word0);
  EXPECT_EQ(0, r->Seating) << "no extended values";
  int before = Edition().results->count();
  // A last argument of 1 logs the result's own barcode; 0 logs the current code from CurrCode
  // instead.
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, r, 1));
  ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, r, 0));
  std::string text = test::ReadFile(progrun::TodaysLog());
  std::vector<std::string> lines;
  for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(text.substr(at, nl - at));
  // The header plus two rows; substr(19) skips each row's 19-character timestamp.
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ(
      "Time, Job, Step, Barcode, Tool, Fastening time (ms), Preset, Target torque, Converted torque, Speed, A1, A2, "
      "A3, Screw no, Error, Direction, Status, Snug",
      lines[0]);
  EXPECT_EQ(",,,\"LOT,7+++++++++++++++++++++++++++\",\"KJ line 3, left\",850,1,12.34,0.05,600,1,2,90,4,0,1,1,7,",
            lines[1].substr(19));
  EXPECT_EQ(",,,\"SCAN \"\"9\"\"\",\"KJ line 3, left\",850,1,12.34,0.05,600,1,2,90,4,0,1,1,7,", lines[2].substr(19));
  // Eighteen columns each followed by a comma split into 19 fields, the last one empty.
  auto fields = csv_split_line(lines[1].c_str());
  EXPECT_EQ(19u, fields.size());
  EXPECT_EQ("", fields.back());
  EXPECT_EQ(before, Edition().results->count()) << "logged rows do not enter the ring";
  // The current edition's reader takes such a row as a plain one.
  DayLog_t read = read_day_log(progrun::TodaysLog().c_str());
  ASSERT_EQ(2u, read.count);
  FetItem_t first{};
  ASSERT_TRUE(read.Get(0, &first));
  EXPECT_EQ(0, first.kind);
  EXPECT_STREQ("KJ line 3, left", first.tool_name);
}

// A day's file left empty, or cut inside a header (its own or the current
// edition's), by a kill or a power cut: the next row comes after the whole
// header of this edition and reads back as the current program's history
// and log viewer read the day.
TEST_F(Ed1Device, DayFileWithoutAWholeHeaderGetsItBeforeTheNextRow) {
  // The cases are: an empty file, the first 9 bytes of this edition's header, that header without
  // its newline, and 200 bytes of the current edition's header.
  const std::string head = LOG_CSV_COLUMNS_BASIC "\n";
  const std::string currentHead = LOG_CSV_HEADER;
  const std::string cases[] = {"", head.substr(0, 9), head.substr(0, head.size() - 1), currentHead.substr(0, 200)};
  const std::string log = progrun::TodaysLog();
  // WriteFile needs the log's directory to exist before the first case.
  g_mkdir_with_parents(log.substr(0, log.rfind('/')).c_str(), 0777);
  toolsim::Sim sim;
  AddKjTool(sim);
  toolsim::Result made;
  made.screw = 6;
  Tools::frame = sim.ResultFrame(1, made);
  for (const std::string& before : cases) {
    SCOPED_TRACE("file before: \"" + before + "\"");
    test::WriteFile(log, before);
    ASSERT_EQ(0, dev->WriteEventLog(-1, -1, 0, dev->GetFastenEventData(0), 1));
    std::string text = test::ReadFile(log);
    // Whatever partial header was there, the file must now open with this edition's whole header.
    ASSERT_EQ(head, text.substr(0, head.size()));
    std::string row = text.substr(head.size());
    EXPECT_EQ(1, std::count(row.begin(), row.end(), '\n'));
    // With the Result defaults and an empty barcode: target 1250 logs as 12.50, converted 1248 as
    // 12.48, speed 300, A3 720, screw 6.
    EXPECT_EQ(",,,,\"KJ line 3, left\",850,1,12.50,12.48,300,0,0,720,6,0,0,1,0,\n", row.substr(19));
    DayLog_t read = read_day_log(log.c_str());
    ASSERT_EQ(1u, read.count);
    FetItem_t item{};
    ASSERT_TRUE(read.Get(0, &item));
    EXPECT_STREQ("KJ line 3, left", item.tool_name);
    EXPECT_EQ(6, int(item.values[FET_SCREW_NO]));  // a copy: the packed item leaves the field unaligned
  }
}

// OnSetFetEnable writes the shared ed1::fet_enable. FetEnable and OnGetFetEnable follow that
// shared value, even when it is set directly.
TEST_F(Ed1Device, FetEnableIsTheRingsGate) {
  auto gate = Core::New<ed1::DeviceClass>();
  EXPECT_EQ(0xFFu, gate->OnGetFetEnable());
  gate->OnSetFetEnable(0x05);
  EXPECT_EQ(0x05u, ed1::fet_enable.load());
  EXPECT_EQ(0x05u, gate->FetEnable);
  ed1::fet_enable = 0x80;
  EXPECT_EQ(0x80u, gate->OnGetFetEnable());
  EXPECT_EQ(0x80u, gate->FetEnable);
}

// With no tray present, BstWrite returns -1 at once.
TEST_F(Ed1Device, TrayWriteWithoutATrayFailsAtOnce) { EXPECT_EQ(-1, dev->BstWrite(3200, 4)); }

}  // namespace

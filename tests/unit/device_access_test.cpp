// Device class: barcode, network, tray and parameter-map accessors.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "kit/core/string.hpp"
#include "native/barcode.h"
#include "native/debug.h"
#include "native/net_deps.h"
#include "native/tools.h"
#include "native/xml.h"
#include "tests/support/standin.hpp"
#include "tests/support/support.hpp"

using Application::CurrentDeviceClass;
using Application::DeviceClass;

namespace {

// A barcode module double: tables by list number, and each call as one line.
struct FakeBarcodes {
  // Entry tables keyed by list number; a list with no key reads as empty.
  static std::map<int, std::vector<BarcodeEntry_t>> lists;
  // Each append, edit or list operation as one text line, in call order, for comparing with the
  // expected sequence.
  static std::vector<std::string> calls;
  // Returned by every recording call, so a test can make all of them report -1.
  static int result;

  // Quotes a text argument so an empty string and a null pointer stay distinguishable in a call
  // line.
  static std::string Arg(const char* s) { return s ? std::string("\"") + s + "\"" : "null"; }
  // A preset is passed by pointer; null stands for no preset.
  static std::string Arg(const int32_t* p) { return p ? std::to_string(*p) : "null"; }
  // Checks count first so the lookup does not insert an empty table for an unknown list.
  static int Len(int list) { return lists.count(list) ? (int)lists[list].size() : 0; }
  static int Entry(int list, int index, BarcodeEntry_t* out) {
    // An unknown list or an index outside 0 to size - 1 returns -1 and leaves *out untouched.
    if (!lists.count(list) || index < 0 || index >= (int)lists[list].size()) return -1;
    *out = lists[list][index];
    return 0;
  }
  static int Append(int list, const char* code, int32_t area, int32_t from, int32_t to, const char* job,
                    const int32_t* preset) {
    calls.push_back("append " + std::to_string(list) + " " + Arg(code) + " " + std::to_string(area) + " " +
                    std::to_string(from) + " " + std::to_string(to) + " " + Arg(job) + " " + Arg(preset));
    return result;
  }
  static int Edit(int list, int index, const char* code, int32_t area, int32_t from, int32_t to, const char* job,
                  const int32_t* preset) {
    calls.push_back("edit " + std::to_string(list) + "." + std::to_string(index) + " " + Arg(code) + " " +
                    std::to_string(area) + " " + std::to_string(from) + " " + std::to_string(to) + " " + Arg(job) +
                    " " + Arg(preset));
    return result;
  }
  // Shared by the list operations; list-wide ones pass -1 as the index, which shows as ".-1" in
  // their call lines.
  static int Op(const char* name, int list, int index) {
    calls.push_back(std::string(name) + " " + std::to_string(list) + "." + std::to_string(index));
    return result;
  }
  // Replaces every native barcode hook of the device with these statics, so calls reach the fake
  // instead of the barcode module.
  static void Install(DeviceClass& dev) {
    auto& s = dev.nativeServices;
    s.barcodeLen = Len;
    s.barcodeEntry = Entry;
    s.barcodeAppend = Append;
    s.barcodeEdit = Edit;
    s.barcodeDelete = [](int l, int i) { return Op("delete", l, i); };
    s.barcodeDeleteSelected = [](int l) { return Op("delete selected", l, -1); };
    s.barcodeMoveUp = [](int l, int i) { return Op("up", l, i); };
    s.barcodeMoveDown = [](int l, int i) { return Op("down", l, i); };
    s.barcodeMoveTop = [](int l, int i) { return Op("top", l, i); };
    s.barcodeMoveBottom = [](int l, int i) { return Op("bottom", l, i); };
    s.barcodeSave = [](int l) { return Op("save", l, -1); };
  }
};
// The static members live across tests, so SetUp clears them before each one.
std::map<int, std::vector<BarcodeEntry_t>> FakeBarcodes::lists;
std::vector<std::string> FakeBarcodes::calls;
int FakeBarcodes::result = 0;

// Zeroing the entry first leaves preset at 0 and every string terminated; copying at most size - 1
// characters truncates a long text and keeps the final zero.
BarcodeEntry_t JobEntry(const char* code, int area, int from, int to, const char* job, bool select) {
  BarcodeEntry_t e;
  memset(&e, 0, sizeof e);
  strncpy(e.code, code, sizeof e.code - 1);
  e.area = area;
  e.from = from;
  e.to = to;
  strncpy(e.job, job, sizeof e.job - 1);
  e.select = select;
  return e;
}

// Area, from and to are fixed at 1, 2 and 4; the job name stays empty and select stays false.
BarcodeEntry_t PresetEntry(const char* code, int preset) {
  BarcodeEntry_t e;
  memset(&e, 0, sizeof e);
  strncpy(e.code, code, sizeof e.code - 1);
  e.area = 1;
  e.from = 2;
  e.to = 4;
  e.preset = preset;
  return e;
}

class DeviceAccess : public ::testing::Test {
 protected:
  // Fresh device objects for each test; the fake's static tables, calls and result are reset
  // because they outlive the test.
  void SetUp() override {
    Debug_Init();
    dev = Core::New<DeviceClass>();
    maps = Core::New<CurrentDeviceClass>();
    FakeBarcodes::lists.clear();
    FakeBarcodes::calls.clear();
    FakeBarcodes::result = 0;
  }
  // Clears every map type and the runtime so parsed maps and objects do not reach the next test.
  void TearDown() override {
    for (int t = 0; t < XMAP_TYPES; t++) xmap_ClearAll(t);
    Core::ResetRuntime();
  }
  // The tests write files, barcode.lumo and xmap/LN.xml, under relative paths into this temporary
  // folder.
  test::TempDir dir;
  Core::Ref<DeviceClass> dev;
  Core::Ref<CurrentDeviceClass> maps;
};

TEST_F(DeviceAccess, CurrentBarcodeEntryOfEachKindOfTable) {
  FakeBarcodes::Install(*dev);
  // The byte "\xe9" comes back as U+00E9 in JobName, so the conversion takes each byte as one
  // character.
  FakeBarcodes::lists[8] = {JobEntry("ABC123", 1, 2, 5, "Job \xe9", true)};
  FakeBarcodes::lists[1] = {PresetEntry("P-7", 7)};

  auto d = dev->UpdateCurrBarcode(8, 0);
  EXPECT_EQ(d->Code, u"ABC123");
  EXPECT_EQ(d->JobName, u"Job \u00e9");
  EXPECT_EQ(d->Area, 1);
  EXPECT_EQ(d->From, 2);
  EXPECT_EQ(d->To, 5);
  // JobEntry leaves preset 0, yet a job table's entry reads -1 here.
  EXPECT_EQ(d->Preset, -1);
  EXPECT_TRUE(d->Select);

  // The same carrier, refilled: a tool's table has presets and no job name.
  EXPECT_EQ(dev->UpdateCurrBarcode(1, 0), d);
  EXPECT_EQ(d->Code, u"P-7");
  EXPECT_EQ(d->JobName, u"");
  EXPECT_EQ(d->Preset, 7);
  EXPECT_EQ(d->Area, 1);
  EXPECT_FALSE(d->Select);

  // A bad index or table: everything empty and zero.
  for (auto [table, index] : {std::pair{8, 1}, {1, -1}, {5, 0}, {9, 0}}) {
    // Refills the carrier with a good entry first, so each case shows that the failed lookup
    // clears it.
    dev->UpdateCurrBarcode(8, 0);
    EXPECT_EQ(dev->UpdateCurrBarcode(table, index), d);
    EXPECT_EQ(d->Code, u"") << table << "." << index;
    EXPECT_EQ(d->JobName, u"");
    // A zero sum means Preset is 0 after a failed lookup, not the -1 of a job entry.
    EXPECT_EQ(d->Area + d->From + d->To + d->Preset, 0);
    EXPECT_FALSE(d->Select);
  }
  EXPECT_EQ(dev->BarcodeGetLen(8), 1);
  EXPECT_EQ(dev->BarcodeGetLen(3), 0);
}

TEST_F(DeviceAccess, AddingAndEditingEntriesConvertsTheTexts) {
  FakeBarcodes::Install(*dev);
  EXPECT_EQ(dev->BarcodeAddJob(8, u"CODE1", 0, 0, 0, u"Job A"), 0);
  // An empty job name reaches the module as null, not as "".
  EXPECT_EQ(dev->BarcodeAddJob(8, u"CODE2", 1, 3, 6, u""), 0);  // no job name: passed as none
  EXPECT_EQ(dev->BarcodeAddPreset(2, u"P\u4e2d", 0, 0, 0, 15), 0);
  // The code is cut to 32 characters and the job name to 127.
  EXPECT_EQ(dev->BarcodeEditJob(8, 1, Core::String(40, u'x'), 0, 0, 0, Core::String(200, u'j')), 0);
  // Preset -1 is passed through as a value, not turned into null.
  EXPECT_EQ(dev->BarcodeEditPreset(2, 0, u"Q", 1, 1, 2, -1), 0);
  // An empty code changes nothing.
  EXPECT_EQ(dev->BarcodeAddJob(8, u"", 0, 0, 0, u"Job"), -1);
  EXPECT_EQ(dev->BarcodeAddPreset(2, u"", 0, 0, 0, 1), -1);
  EXPECT_EQ(dev->BarcodeEditJob(8, 0, u"", 0, 0, 0, u"Job"), -1);
  EXPECT_EQ(dev->BarcodeEditPreset(2, 0, u"", 0, 0, 0, 1), -1);

  EXPECT_EQ(FakeBarcodes::calls,
            (std::vector<std::string>{
                "append 8 \"CODE1\" 0 0 0 \"Job A\" null",
                "append 8 \"CODE2\" 1 3 6 null null",
                "append 2 \"P \" 0 0 0 null 15",
                "edit 8.1 \"" + std::string(32, 'x') + "\" 0 0 0 \"" + std::string(127, 'j') + "\" null",
                "edit 2.0 \"Q\" 1 1 2 null -1",
            }));
}

TEST_F(DeviceAccess, ListOperationsPassTheirResultsThrough) {
  FakeBarcodes::Install(*dev);
  // Every list operation returns the fake's result unchanged, -1 here.
  FakeBarcodes::result = -1;
  EXPECT_EQ(dev->BarcodeMoveUp(8, 2), -1);
  EXPECT_EQ(dev->BarcodeMoveDown(8, 2), -1);
  EXPECT_EQ(dev->BarcodeMoveTop(0, 1), -1);
  EXPECT_EQ(dev->BarcodeMoveEnd(0, 1), -1);
  EXPECT_EQ(dev->BarcodeDelete(8, 0), -1);
  EXPECT_EQ(dev->BarcodeDeleteSelOn(7), -1);
  EXPECT_EQ(dev->BarcodeSave(8), -1);
  FakeBarcodes::result = 0;
  EXPECT_EQ(dev->BarcodeSave(3), 0);
  // BarcodeMoveEnd maps to the bottom hook and BarcodeDeleteSelOn to delete selected; list-wide
  // calls carry index -1.
  EXPECT_EQ(FakeBarcodes::calls,
            (std::vector<std::string>{"up 8.2", "down 8.2", "top 0.1", "bottom 0.1", "delete 8.0",
                                      "delete selected 7.-1", "save 8.-1", "save 3.-1"}));
}

TEST_F(DeviceAccess, JobBarcodesReachTheirFile) {
  // No fake is installed here, so the real barcode module loads and saves files/barcode.lumo.
  ASSERT_EQ(g_mkdir_with_parents("files", 0755), 0);
  ASSERT_EQ(Barcode_Load(), 0);
  EXPECT_EQ(dev->BarcodeAddJob(8, u"AB12", 0, 0, 0, u"Front door"), 0);
  EXPECT_EQ(dev->BarcodeAddJob(8, u"XY", 1, 1, 2, u""), 0);
  EXPECT_EQ(dev->BarcodeAddJob(8, u"", 0, 0, 0, u"None"), -1);
  // Moving entry 0 to the end puts AB12 at index 1, behind XY.
  EXPECT_EQ(dev->BarcodeMoveEnd(8, 0), 0);
  EXPECT_EQ(dev->BarcodeGetLen(8), 2);
  auto d = dev->UpdateCurrBarcode(8, 1);
  EXPECT_EQ(d->Code, u"AB12");
  EXPECT_EQ(d->JobName, u"Front door");
  EXPECT_EQ(d->Preset, -1);
  EXPECT_EQ(dev->BarcodeSave(8), 0);
  // One line per entry: code, area, from, to and job name joined by '~', with a trailing '~'; an
  // empty job name leaves an empty field.
  EXPECT_EQ(test::ReadFile("files/barcode.lumo"), "XY~1~1~2~~\nAB12~0~0~0~Front door~\n");
  // No registered tool: its table does not exist.
  EXPECT_EQ(dev->BarcodeGetLen(0), 0);
  EXPECT_EQ(dev->BarcodeSave(0), -1);
}

TEST_F(DeviceAccess, CurrentScannedCode) {
  // A static array, so the pointer returned stays valid after the lambda returns.
  dev->nativeTools.currCode = []() -> char* {
    static char code[] = "A\xe9Z";
    return code;
  };
  EXPECT_EQ(dev->BarcodeGetCurrCode(), u"A\u00e9Z");
}

TEST_F(DeviceAccess, NetworkCallsRunTheInterfaceCommands) {
  test::StandIn ifconfig(dir.path(), "ifconfig");
  test::StandIn ethtool(dir.path(), "ethtool");
  static int dongle = 0;
  dev->nativeServices.wifiConnected = [] { return dongle; };
  // Reports a dongle present, and NetInit then brings wlan0 up with its fixed address after eth0.
  Net_Deps()->isWifiDongleConnected = [] { return 1; };

  EXPECT_EQ(dev->NetInit(), 0);
  dev->Eth0Down();
  dev->Eth0Up();
  dev->Wlan0Down();
  dev->Wlan0Up();
  const std::string wlanUp = "wlan0 192.168.131.1 netmask 255.255.255.0 up";
  EXPECT_EQ(ifconfig.Calls(),
            (std::vector<std::string>{"eth0 up", wlanUp, "eth0 down", "eth0 up", "wlan0 down", wlanUp}));
  // Two identical ethtool calls, as many as the times eth0 is brought up.
  EXPECT_EQ(ethtool.Calls(), (std::vector<std::string>(2, "-s eth0 speed 100 duplex full autoneg on")));

  // The wifiConnected hook's 0 gives 0 and its 2 gives 1.
  EXPECT_EQ(dev->IsWifiConnected(), 0);
  dongle = 2;
  EXPECT_EQ(dev->IsWifiConnected(), 1);
}

TEST_F(DeviceAccess, TrayStateValuesAndWrites) {
  // Statics, so the lambdas, which capture nothing, can read and record them.
  static int status;
  static int32_t values[4];  // preset, alarm, opmode, no-socket
  static std::vector<std::string> calls;
  calls.clear();
  auto& s = dev->nativeServices;
  s.bstStatus = [] { return status; };
  s.bstPreset = [] { return values[0]; };
  s.bstAlarm = [] { return values[1]; };
  s.bstOpmode = [] { return values[2]; };
  s.bstNoSocket = [] { return values[3]; };
  s.bstSetAlarm = [](int32_t v) { calls.push_back("alarm " + std::to_string(v)); };
  s.bstPush = [](uint32_t r, uint32_t v) { calls.push_back("write " + std::to_string(r) + "=" + std::to_string(v)); };

  // Of statuses 0 to 3, only 2 counts as connected.
  for (auto [st, connected] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 0}}) {
    status = st;
    EXPECT_EQ(dev->IsBstConnect(), connected) << "status " << st;
  }

  values[0] = 3, values[1] = 0, values[2] = 1, values[3] = 6;
  // IsBstComm gives 1 while none of the four values is -1; the loop below sets each to -1 in turn
  // and expects 0.
  EXPECT_EQ(dev->IsBstComm(), 1);
  auto d = dev->GetBstData();
  EXPECT_EQ(d->Changed, 0);
  EXPECT_EQ(d->Preset, 3);
  EXPECT_EQ(d->Alarm, 0);
  EXPECT_EQ(d->OperationMode, 1);
  EXPECT_EQ(d->NoSocket, 6);
  // GetBstData builds a new carrier on every call, unlike UpdateCurrBarcode.
  EXPECT_NE(dev->GetBstData(), d);  // a new carrier each call
  for (int i = 0; i < 4; i++) {
    int32_t keep = values[i];
    values[i] = -1;
    EXPECT_EQ(dev->IsBstComm(), 0) << "value " << i;
    values[i] = keep;
  }

  // BstWrite pushes value 4 to register 3200 and returns 1; SetBstAlarmForce records alarm 2.
  EXPECT_EQ(dev->BstWrite(3200, 4), 1);
  dev->SetBstAlarmForce();
  EXPECT_EQ(calls, (std::vector<std::string>{"write 3200=4", "alarm 2"}));
}

// ---- parameter maps ---------------------------------------------------------

std::string Item(const std::string& addr, const std::string& name, const std::string& kind,
                 const std::string& data = "") {
  // One map item: the address list is "1,16" style, one register per column, or a "300~302" range.
  return "<item a=\"" + addr + "\"><name>" + name + "</name><type kind=\"" + kind + "\">" + data + "</type></item>";
}

// Writes xmap/LN.xml, the map of type 1: nine Fastening items, one of each kind, a Model group
// with a three-register range, and two error texts.
void WriteLnMap() {
  std::string fastening = "<Fastening>" + Item("1,16", "Torque", "Numeric", "<d>2</d><u>N.m</u>") +
                          Item("2,17", "Speed", "Numeric", "<d>0</d>") +
                          Item("3,18", "Direction", "Switch", "<o>CW</o><o>CCW</o>") +
                          Item("4,19", "Mode", "Select", "<o>Soft</o><o>Hard</o><o>Auto</o>") +
                          Item("0", "Title", "Header") + Item("5,20", "Flags", "CheckList", "<o>A</o><o>B</o>") +
                          Item("6,21", "Address", "Ipv4") + Item("7,22", "Label", "Text") +
                          Item("8,23", "Spare", "Dummy") + "</Fastening>";
  std::string model = "<Model>" + Item("300~302", "Steps", "Select", "<o>x</o>") + "</Model>";
  g_mkdir_with_parents("xmap", 0755);
  test::WriteFile("xmap/LN.xml", "<?xml version=\"1.0\"?>\n<map><Meta><ver v=\"1.07\"/><model m=\"LN\"/>"
                                 "<backup b=\"1~400\"/></Meta><Parameter>" +
                                     fastening + model +
                                     "</Parameter><Error>"
                                     "<e><c>101</c><x/><t>Over torque</t></e>"
                                     "<e><c>7</c><x/><t>Motor stall</t></e>"
                                     "</Error></map>\n");
}

TEST_F(DeviceAccess, ParameterMapItemsAndTheirWidgets) {
  WriteLnMap();
  // 0 before parsing and 1 after.
  EXPECT_EQ(maps->XmlIsParsingDone(), 0);
  EXPECT_EQ(maps->XmlParsingAll(), 0);
  EXPECT_EQ(maps->XmlIsParsingDone(), 1);

  EXPECT_EQ(maps->XmapGet_Meta_Version(1), u"1.07");
  EXPECT_EQ(maps->XmapGet_Meta_Backup(1), u"1~400");
  // No KJ file was written, so type 2 reads empty.
  EXPECT_EQ(maps->XmapGet_Meta_Version(2), u"");  // KJ has no map here

  EXPECT_EQ(maps->XmapGet_ParamGroup_NoItems(1, 0), 9);
  EXPECT_EQ(maps->XmapGet_ParamGroupItem_Name(1, 0, 0), u"Torque");
  EXPECT_EQ(maps->XmapGet_ParamGroupItem_NoAddrs(1, 0, 0), 2);
  EXPECT_EQ(maps->XmapGet_ParamGroupItem_Addr(1, 0, 0, 1), 16);

  using F = Application::ParamForm;
  // Numeric items show as level bars, Select and CheckList as list boxes, and Dummy as no widget.
  const F forms[] = {F::ParamFormLvbar,   F::ParamFormLvbar,  F::ParamFormSwitch,
                     F::ParamFormListbox, F::ParamFormHeader, F::ParamFormListbox,
                     F::ParamFormIpv4,    F::ParamFormText,   F::ParamFormNone};
  for (int i = 0; i < 9; i++) EXPECT_EQ(maps->XmapGet_ParamGroupItem_Form(1, 0, i), forms[i]) << "item " << i;

  auto sw = maps->XmapGet_ParamGroupItem_SwLable(1, 0, 2);
  EXPECT_EQ(sw->Label1, u"CW");
  EXPECT_EQ(sw->Label2, u"CCW");
  auto num = maps->XmapGet_ParamGroupItem_Num(1, 0, 0);
  EXPECT_EQ(num->Decimals, 2);
  EXPECT_EQ(num->UnitText, u"N.m");
  EXPECT_EQ(maps->XmapGet_ParamGroupItem_Num(1, 0, 1)->UnitText, u"");

  auto list = maps->XmapGet_ParamGroupItem_List(1, 0, 3);
  EXPECT_EQ(list->NoOptions, 3);
  EXPECT_EQ(list->Options[2], u"Auto");
  EXPECT_EQ(list->Kind, 2);
  EXPECT_EQ(list->NoAddrs, 2);
  EXPECT_EQ(list->Addrs[0], 4);
  EXPECT_EQ(list->Addrs[1], 19);

  // The model group's list offers the six step kinds.
  auto steps = maps->XmapGet_ParamGroupItem_List(1, 11, 0);
  EXPECT_EQ(steps->NoOptions, 6);
  EXPECT_EQ(steps->Kind, 6);
  EXPECT_EQ(steps->Options[0], u"None");
  EXPECT_EQ(steps->Options[5], u"Barcode");
  EXPECT_EQ(steps->NoAddrs, 3);
  EXPECT_EQ(steps->Addrs[2], 302);

  // Column 0 reads registers 1 to 8 in one block.
  EXPECT_EQ(maps->XmapGet_ParamGroup_NoAddrSpace(1, 0, 0), 1);
  auto space = maps->XmapGet_ParamGroup_AddrSpace(1, 0, 0, 0);
  EXPECT_EQ(space->Start, 1);
  EXPECT_EQ(space->Count, 8);
  // A group without a range list.
  EXPECT_EQ(maps->XmapGet_ParamGroup_NoAddrSpace(1, 9, 0), 0);
  auto empty = maps->XmapGet_ParamGroup_AddrSpace(1, 9, 0, 0);
  EXPECT_EQ(empty->Start, 0);
  EXPECT_EQ(empty->Count, 1);
}

TEST_F(DeviceAccess, MissingMapItemsGiveEmptyResults) {
  WriteLnMap();
  maps->XmlParsingAll();
  // An item past the nine, a negative item, the empty group 3, the unparsed type 2, type 7 and
  // group 13.
  for (auto [type, group, item] : {std::tuple{1, 0, 9}, {1, 0, -1}, {1, 3, 0}, {2, 0, 0}, {7, 0, 0}, {1, 13, 0}}) {
    SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(group) + "/" + std::to_string(item));
    EXPECT_EQ(maps->XmapGet_ParamGroupItem_Name(type, group, item), u"");
    EXPECT_EQ(maps->XmapGet_ParamGroupItem_Addr(type, group, item, 0), -1);
    EXPECT_EQ(maps->XmapGet_ParamGroupItem_NoAddrs(type, group, item), 0);
    EXPECT_EQ(maps->XmapGet_ParamGroupItem_Form(type, group, item), Application::ParamFormNone);
    auto sw = maps->XmapGet_ParamGroupItem_SwLable(type, group, item);
    EXPECT_EQ(sw->Label1 + sw->Label2, u"");
    auto list = maps->XmapGet_ParamGroupItem_List(type, group, item);
    EXPECT_EQ(list->NoOptions + list->NoAddrs, 0);
    // Options[0] can still be read and is empty, although NoOptions is 0.
    EXPECT_EQ(list->Options[0], u"");
  }
}

TEST_F(DeviceAccess, ErrorTextsOfToolErrorCodes) {
  WriteLnMap();
  maps->XmlParsingAll();
  // The first entry of the error list is found like any other.
  EXPECT_EQ(maps->XmapGet_Error_Desc(1, 101), u"Over torque");
  EXPECT_EQ(maps->XmapGet_Error_Desc(1, 7), u"Motor stall");
  // Codes 8, 1000 and -1 are not in the list, and type 2 has no map, so each gives an empty text.
  EXPECT_EQ(maps->XmapGet_Error_Desc(1, 8), u"");
  EXPECT_EQ(maps->XmapGet_Error_Desc(1, 1000), u"");
  EXPECT_EQ(maps->XmapGet_Error_Desc(1, -1), u"");
  EXPECT_EQ(maps->XmapGet_Error_Desc(2, 101), u"");
}

}  // namespace

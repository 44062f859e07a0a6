// The earlier edition's tool-parameter backup of the top-down tool box: its
// fixed register blocks written from one KJV tool of the earlier profile and
// restored into another over the real Modbus link; files that would write
// outside those blocks or to another model are refused before any write.
#include "gui/application/device.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "kit/testing/driver.hpp"
#include "native/setting.h"
#include "resources/bitmaps.hpp"
#include "tests/integration/param_box.hpp"
#include "tests/integration/tools_env.hpp"
#include "tests/integration/tools_gui_env.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/views.hpp"

namespace {

class Ed1ParamFile : public tools_env::ToolsEnv, protected parambox::Box {
 protected:
  void SetUp() override {
    setting = dft_setting;
    // Two KJV tools of one model number and a KJ tool.
    const uint8_t types[] = {3, 3, 2};
    for (int i = 0; i < 3; i++) {
      toolsim::ToolSpec s;
      s.name = "V" + std::to_string(i);
      s.model = types[i];
      s.modelNumber = 3201;
      s.firmware = 1405;
      s.addr = tools_env::ToolAddr(i);
      s.profile = toolsim::Profile::Earlier;
      sim.Add(s);
    }
    StartAll();
    DiscoverAndRegisterAll();
    auto dev = Application::Device();
    dev->nativeServices.sound = [](int n) { sounds.push_back(n); };
    dev->AccessLevel = 1;
    g_mkdir_with_parents("files", 0755);
    ProgramBitmaps::Register();
    driver = std::make_unique<Core::TestDriver>();
    box = Core::New<Page::TopDownBox>();
    driver->root()->PresentDialog(box);
    driver->RunUntilIdle();
    for (int r = 1; r <= 760; r++) sim.SetReg(1, r, uint16_t(r * 7));
    sounds.clear();
  }
  void TearDown() override {
    box.reset();
    driver.reset();
    test::EndRuntime();
  }
  // The registers a backup of a tool of this type holds, in file order.
  static std::vector<int> Registers(int type) {
    std::vector<int> regs;
    auto add = [&](int first, int last) {
      for (int r = first; r <= last; r++) regs.push_back(r);
    };
    add(1, 225), add(238, 250), add(253, 259), add(261, 266), add(321, 340);
    if (type == 3) add(355, 359);
    add(500, 725);
    return regs;
  }

  std::unique_ptr<Core::TestDriver> driver;
  static inline std::vector<int> sounds;
};

TEST_F(Ed1ParamFile, TheFixedBlocksOfOneToolAreRestoredIntoAnother) {
  // The folder picker proposes the tool's name, model and firmware.
  box->ParamTdx = 0;
  box->OpenSelectFolder(u"V0_KJV3201_FW1.40.5.csv");
  ASSERT_TRUE(box->SelectFolder);
  box->CloseSelectFolder(nullptr);  // cancelled
  Backup(0, "files/v0.csv");
  EXPECT_EQ(Error(), "");
  EXPECT_FALSE(box->Wait);
  EXPECT_EQ((std::vector<int>{1}), sounds) << "the tap sound, the OK file once";
  auto lines = Lines(test::ReadFile("files/v0.csv"));
  const auto regs = Registers(3);
  ASSERT_EQ(lines.size(), 3u + regs.size() + 30u * 37u);
  EXPECT_EQ(lines[0], "Driver Parameter data file,");
  EXPECT_EQ(lines[1], "Driver model,KJV-3201");
  EXPECT_EQ(lines[2], "Firmware version,1.40.5");
  for (size_t i = 0; i < regs.size(); i++) {
    char want[32];
    snprintf(want, sizeof want, "A%04d,%d", regs[i], (uint16_t)(regs[i] * 7));
    ASSERT_EQ(lines[3 + i], want) << i;
  }
  EXPECT_EQ(lines[3 + regs.size()], "A5000,0");
  EXPECT_EQ(lines[3 + regs.size() + 36], "A5006,1");

  // Into the second KJV tool: every register of the file, nothing else.
  sim.ClearAccesses(2);
  const int outside[] = {226, 251, 252, 260, 341, 726};
  std::vector<uint16_t> held;
  for (int r : outside) held.push_back(sim.Reg(2, r));
  Restore(1, "files/v0.csv");
  EXPECT_EQ(Error(), "");
  for (int r : regs) ASSERT_EQ(sim.Reg(2, r), uint16_t(r * 7)) << r;
  for (size_t k = 0; k < std::size(outside); k++)
    EXPECT_EQ(held[k], sim.Reg(2, outside[k])) << outside[k] << " untouched";
  EXPECT_EQ(Writes(sim, 2).size(), regs.size() + 30u * 37u);

  // A backup of the KJ tool has no lines for 355 to 359.
  Backup(2, "files/kj.csv");
  auto kj = Lines(test::ReadFile("files/kj.csv"));
  ASSERT_EQ(kj.size(), 3u + Registers(2).size() + 30u * 37u);
  EXPECT_EQ(kj[1], "Driver model,KJ-3201");
  for (auto& l : kj) EXPECT_NE(l.rfind("A035", 0), 0u) << l;
}

TEST_F(Ed1ParamFile, AFileThatWouldWriteOutsideTheBlocksIsRefusedBeforeAnyWrite) {
  Backup(0, "files/good.csv");
  ASSERT_EQ(Error(), "");
  const std::string good = test::ReadFile("files/good.csv");
  auto damage = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::string text;
    int tdx;
    bool barcodeOnly;
    const char* error;
  } cases[] = {
      {"the run command at the end", good + "A4003,1\n", 1, false,
       "Invalid data file.\nLine 1616: register 4003 is not a backed-up parameter."},
      {"the unlock command first", damage("A0001,7\n", "A4001,0\nA0001,7\n"), 1, false,
       "Invalid data file.\nLine 4: register 4001 is not a backed-up parameter."},
      {"a gap between blocks", damage("A0238,", "A0230,"), 1, false,
       "Invalid data file.\nLine 229: register 230 is not a backed-up parameter."},
      {"a register past the barcode table", good + "A5039,1\n", 1, true,
       "Invalid data file.\nLine 1616: register 5039 is not a backed-up parameter."},
      {"a KJV file into a KJ tool", good, 2, false, "Driver model mismatch."},
      {"the serial line of the other program", damage("Firmware version", "Driver serial,V0\nFirmware version"), 1,
       false, "Invalid data file."},
      {"a fourth line of another letter", damage("A0001,7\n", "B0001,7\n"), 1, false, "Invalid data file."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile("files/bad.csv", c.text);
    sim.ClearAccesses(c.tdx + 1);
    Restore(c.tdx, "files/bad.csv", c.barcodeOnly);
    EXPECT_EQ(Error(), c.error);
    EXPECT_TRUE(Writes(sim, c.tdx + 1).empty()) << "registers written: " << Writes(sim, c.tdx + 1).size();
    CloseError();
  }
  // The model registers, never written, are left out rather than refused.
  test::WriteFile("files/model.csv", damage("A0253,", "A0251,1\nA0252,77\nA0260,3\nA0253,"));
  sim.ClearAccesses(2);
  Restore(1, "files/model.csv");
  EXPECT_EQ(Error(), "");
  for (auto& w : Writes(sim, 2)) EXPECT_TRUE(w.addr != 251 && w.addr != 252 && w.addr != 260) << w.addr;
  // A write the tool refuses stops the restore and says where.
  sim.RefuseWrites(2, 150, true);
  Restore(1, "files/good.csv");
  EXPECT_EQ(Error(), "Invalid data file.\nRegister 150 was not written.");
  CloseError();
  sim.RefuseWrites(2, 150, false);
  // Barcodes only: a KJV file into the KJ tool, its barcode registers alone.
  sim.ClearAccesses(3);
  Restore(2, "files/good.csv", true);
  EXPECT_EQ(Error(), "");
  auto w = Writes(sim, 3);
  ASSERT_EQ(w.size(), 30u * 37u);
  for (auto& a : w) EXPECT_GE(a.addr, 5000) << a.addr;
}

// The name given in the folder picker is refused only for a "/": the other
// program's special characters are names here, and the backup is written
// under them.
TEST_F(Ed1ParamFile, ABackupNameIsRefusedOnlyForASlash) {
  struct Case {
    const char16_t* name;
    const char* error;  // empty: taken
  } cases[] = {
      {u"a/b.csv", "Can not use \"/\" in the file name."},
      {u"", "Please enter file name to save."},
      {u"Station #2_KJV3201_FW1.40.5.csv", ""},
      {u"Line 4 (left)_KJV3201_FW1.40.5.csv", ""},
      {u"KJK2(!0_KJ3201_FW1.40.5.csv", ""},
      {u"a b!.csv", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(Core::ToUtf8(c.name));
    box->ParamTdx = 0;
    box->OpenSelectFolder(c.name);
    ASSERT_TRUE(box->SelectFolder);
    test::TouchView(*driver, *box->SelectFolder->OkButton);
    driver->RunFor(500);
    EXPECT_EQ(c.error, Error());
    if (*c.error) {
      EXPECT_TRUE(box->SelectFolder) << "the picker stays";
      CloseError();
      box->CloseSelectFolder(nullptr);
      continue;
    }
    EXPECT_FALSE(box->SelectFolder);
    EXPECT_FALSE(box->Wait);
    const std::string path = "files/" + Core::ToUtf8(c.name);
    auto lines = Lines(test::ReadFile(path));
    ASSERT_FALSE(lines.empty()) << path;
    EXPECT_EQ(lines[1], "Driver model,KJV-3201");
  }
  EXPECT_FALSE(g_file_test("files/a", G_FILE_TEST_EXISTS));
}

class Ed1BoxOffers : public tools_env::ToolsGui {
 protected:
  // The tools added, registered, and the tool box pulled down by an administrator.
  void OpenBox() {
    StartAll();
    DiscoverAndRegisterAll();
    StartGui();
    Application::Device()->AccessLevel = 1;
    driver->Drag({640, 10}, {640, 300});
    driver->RunUntilIdle();
    toolBox = std::dynamic_pointer_cast<Page::TopDownBox>(app->TopDownBox());
    ASSERT_TRUE(toolBox);
  }
};

// Backup and restore are offered on the rows of the tools they serve (types
// 2 and 3) only: elsewhere the icons are hidden and a tap there does nothing.
// The name proposed gives the firmware as the file's firmware line does.
TEST_F(Ed1BoxOffers, OnlyKjTypeRowsOfferThemAndTheNameGivesTheFirmwareAsTheFile) {
  struct Row {
    uint8_t type;
    uint16_t fw;
    const char* model;  // in the proposed name; null: nothing offered
    const char* firmware;
  } rows[] = {{1, 1000, nullptr, nullptr},
              {2, 1000, "KJ101", "1.0.0"},
              {3, 2050, "KJV102", "2.5.0"},
              {4, 1405, nullptr, nullptr}};
  for (auto& r : rows) AddTool("B" + std::to_string(r.type), r.type, r.fw, "", toolsim::Profile::Earlier);
  ASSERT_NO_FATAL_FAILURE(OpenBox());
  auto dev = Application::Device();
  auto& box = *toolBox;
  using Unit::SelectToolsItem;
  for (int tdx = 0; tdx < 4; tdx++) {
    const Row& r = rows[tdx];
    SCOPED_TRACE(int(r.type));
    auto item = std::dynamic_pointer_cast<SelectToolsItem>(box.ToolList->ViewForItem(tdx));
    ASSERT_TRUE(item);
    EXPECT_EQ(r.model != nullptr, item->BackupIcon->Visible());
    EXPECT_EQ(r.model != nullptr, item->RestoreIcon->Visible());
    const Core::Rect cell = box.ToolList->GetItemRect(tdx);
    auto tapColumn = [&](int col) {
      PlayedSounds().clear();
      driver->Tap({(SelectToolsItem::kColX[col] + SelectToolsItem::kColX[col + 1]) / 2, (cell.y1 + cell.y2) / 2});
      driver->RunUntilIdle();
    };
    tapColumn(SelectToolsItem::Backup);
    if (!r.model) {
      EXPECT_FALSE(box.SelectFolder);
      EXPECT_TRUE(PlayedSounds().empty()) << "not answered";
      tapColumn(SelectToolsItem::Restore);
      EXPECT_FALSE(box.SelectFile);
      EXPECT_TRUE(PlayedSounds().empty()) << "not answered";
      continue;
    }
    ASSERT_TRUE(box.SelectFolder);
    auto tool = dev->GetRegToolInfo(tdx);
    EXPECT_EQ(tool->Name + u"_" + Core::S(r.model) + u"_FW" + Core::S(r.firmware) + u".csv",
              box.SelectFolder->OnGetFilename());
    Tap(*box.SelectFolder->CancelButton);
    EXPECT_FALSE(box.SelectFolder);
    tapColumn(SelectToolsItem::Restore);
    ASSERT_TRUE(box.SelectFile);
    Tap(*box.SelectFile->CancelButton);
    EXPECT_FALSE(box.SelectFile);
  }
}

// A KJ tool that is no longer connected offers neither: its row's icons are
// hidden while it is away, a tap there is not answered, and they come back
// with the tool.
TEST_F(Ed1BoxOffers, ADisconnectedKjToolsRowOffersNeither) {
  AddTool("K1", 2, 1000, "", toolsim::Profile::Earlier);
  ASSERT_NO_FATAL_FAILURE(OpenBox());
  auto dev = Application::Device();
  auto& box = *toolBox;
  using Unit::SelectToolsItem;
  auto item = [&] { return std::dynamic_pointer_cast<SelectToolsItem>(box.ToolList->ViewForItem(0)); };
  ASSERT_TRUE(item());
  EXPECT_TRUE(item()->BackupIcon->Visible());
  EXPECT_TRUE(item()->RestoreIcon->Visible());

  // The row is loaded again when the tool's state changes.
  sim.SetSilent(1, true);
  ASSERT_TRUE(GuiUntil([&] { return !dev->GetTdxToolConn(0) && item() && item()->Status == 2; }));
  EXPECT_FALSE(item()->BackupIcon->Visible());
  EXPECT_FALSE(item()->RestoreIcon->Visible());
  const Core::Rect cell = box.ToolList->GetItemRect(0);
  for (int col : {SelectToolsItem::Backup, SelectToolsItem::Restore}) {
    PlayedSounds().clear();
    driver->Tap({(SelectToolsItem::kColX[col] + SelectToolsItem::kColX[col + 1]) / 2, (cell.y1 + cell.y2) / 2});
    driver->RunUntilIdle();
    EXPECT_FALSE(box.SelectFolder);
    EXPECT_FALSE(box.SelectFile);
    EXPECT_TRUE(PlayedSounds().empty()) << "not answered";
  }

  sim.SetSilent(1, false);
  int calls = 0;
  ASSERT_TRUE(GuiUntil([&] {
    if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
    return dev->GetTdxToolConn(0) != 0 && item() && item()->Status != 2;
  }));
  EXPECT_TRUE(item()->BackupIcon->Visible());
  EXPECT_TRUE(item()->RestoreIcon->Visible());
}

}  // namespace

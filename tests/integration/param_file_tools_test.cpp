// The tool-parameter backup file of the top-down tool box: written from one
// simulated tool and restored into another over the real Modbus link.
#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "kit/testing/driver.hpp"
#include "native/xml.h"
#include "resources/bitmaps.hpp"
#include "tests/integration/param_box.hpp"
#include "tests/integration/tools_env.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/views.hpp"

namespace {

// Fixture with two simulated KJ-3201 tools, both registered. Box index 0 is sim tool 1 (serial
// KJ0) and index 1 is sim tool 2. The top-down box is presented on a test driver, with a single
// map in the xmap folder.
class ParamFileTools : public tools_env::ToolsEnv, protected parambox::Box {
 protected:
  void SetUp() override {
    for (int i = 0; i < 2; i++) {
      toolsim::ToolSpec s;
      s.name = "KJ" + std::to_string(i);
      s.model = 2;
      s.modelNumber = 3201;
      s.firmware = 1405;
      s.addr = tools_env::ToolAddr(i);
      sim.Add(s);
    }
    StartAll();
    DiscoverAndRegisterAll();
    auto dev = Application::Device();
    dev->nativeServices.sound = [](int) {};
    dev->AccessLevel = 1;
    g_mkdir_with_parents("files", 0755);
    g_mkdir_with_parents("xmap", 0755);
    // The map's backup range 1~300 decides which low registers the file holds. Its restore list
    // names 10 and 20, which the first test expects a restore to skip.
    test::WriteFile("xmap/KJ.xml", "<?xml version=\"1.0\"?>\n<map><Meta><ver v=\"1.0\"/><model m=\"KJ\"/>"
                                   "<backup b=\"1~300\"/><restore><r>10</r><r>20</r></restore></Meta>"
                                   "<Parameter></Parameter><Error></Error></map>\n");
    // Parsed before the box is created; any nonzero result stops the test here.
    ASSERT_EQ(0, Application::CurrentDevice()->XmlParsingAll());
    ProgramBitmaps::Register();
    driver = std::make_unique<Core::TestDriver>();
    box = Core::New<Page::TopDownBox>();
    driver->root()->PresentDialog(box);
    driver->RunUntilIdle();
    // Seeds tool 1 so that register r holds r*7, e.g. 150 holds 1050, so restored values can be
    // told apart from tool 2's own.
    for (int r = 1; r <= 300; r++) sim.SetReg(1, r, uint16_t(r * 7));
  }
  // The box goes before the driver that presents it. Clearing every map table keeps this map from
  // leaking into the next test's parse.
  void TearDown() override {
    box.reset();
    driver.reset();
    for (int t = 0; t < XMAP_TYPES; t++) xmap_ClearAll(t);
    test::EndRuntime();
  }

  std::unique_ptr<Core::TestDriver> driver;
};

TEST_F(ParamFileTools, ABackupOfOneToolIsRestoredIntoAnotherButNotItsExcludedRegisters) {
  // Through the folder picker: "tool1" is saved as tool1.csv.
  box->ParamTdx = 0;
  box->OpenSelectFolder(u"tool1");
  ASSERT_TRUE(box->SelectFolder);
  test::TouchView(*driver, *box->SelectFolder->OkButton);
  EXPECT_FALSE(box->SelectFolder);
  driver->RunFor(300);  // the backup timer (the tap's pause may have run it already)
  EXPECT_FALSE(box->Wait);
  EXPECT_EQ(Error(), "");
  std::string text = test::ReadFile("files/tool1.csv");
  auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 5u + 300u + 30u * 37u);
  EXPECT_EQ(lines[0], "Driver Parameter data file,");
  EXPECT_EQ(lines[1], "Driver model,KJ-3201");
  EXPECT_EQ(lines[2], "Driver serial,KJ0");
  EXPECT_EQ(lines[3], "Firmware version,1.40.5");
  // Register numbers are zero-padded to four digits: register 1 gives A0001,7 and register 300
  // gives A0300,2100.
  EXPECT_EQ(lines[5], "A0001,7");
  EXPECT_EQ(lines[304], "A0300,2100");
  EXPECT_EQ(lines[305], "A5000,0");
  EXPECT_EQ(lines[305 + 36], "A5006,1");

  // Restored into the second tool: every register but the excluded 10 and 20;
  // 100 and 200 (which merely contain them) are written.
  sim.ClearAccesses(2);
  // Tool 2's own values must differ from tool 1's, or an unwanted write of 10 or 20 would go
  // unseen.
  const uint16_t kept10 = sim.Reg(2, 10), kept20 = sim.Reg(2, 20);
  ASSERT_NE(kept10, sim.Reg(1, 10));
  ASSERT_NE(kept20, sim.Reg(1, 20));
  Restore(1, "files/tool1.csv");
  EXPECT_EQ(Error(), "");
  EXPECT_FALSE(box->Wait);
  for (int r : {1, 100, 200, 300}) EXPECT_EQ(sim.Reg(2, r), uint16_t(r * 7)) << r;
  EXPECT_EQ(kept10, sim.Reg(2, 10));
  EXPECT_EQ(kept20, sim.Reg(2, 20));
  // The write log also catches a write that happened to store the same value.
  for (auto& w : Writes(sim, 2)) EXPECT_TRUE(w.addr != 10 && w.addr != 20) << w.addr;
}

TEST_F(ParamFileTools, ADamagedOrForeignFileIsRefusedBeforeAnyRegisterIsWritten) {
  Backup(0, "files/good.csv");
  ASSERT_EQ(Error(), "");
  std::string good = test::ReadFile("files/good.csv");
  // Replaces only the first match in the good file. The EXPECT_NE flags a case whose pattern no
  // longer occurs.
  auto damage = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"a line in the middle", damage("A0150,1050\n", "A0150\n"), "Invalid data file."},
      {"the last line", good + "garbage\n", "Invalid data file."},
      {"a register 0", damage("A0150,1050\n", "A0000,5\n"), "Invalid data file."},
      {"the header", damage("Driver Parameter data file,", "Driver data file,"), "Invalid data file."},
      {"another model", damage("KJ-3201", "KJ-3202"), "Driver model mismatch."},
      {"another family", damage("KJ-3201", "LN-3201"), "Driver model mismatch."},
      // Register numbers beyond 16 bits would land on other registers: 69537
      // on the lock register 4001, 65546 on the excluded 10.
      {"a register landing on the lock register", damage("A0150,1050\n", "A69537,1\n"),
       "Invalid data file.\nLine 155: register number out of range."},
      {"a register landing on an excluded one, last line", good + "A65546,4242\n",
       "Invalid data file.\nLine 1416: register number out of range."},
      {"a negative register", damage("A0150,1050\n", "A-1,5\n"),
       "Invalid data file.\nLine 155: register number out of range."},
      {"a register of 24 digits", damage("A0001,7\n", "A100000000000000000004001,1\n"),
       "Invalid data file.\nLine 6: register number out of range."},
  };
  // Tool 2's log is cleared for each case, and no register write may follow. The pop-up is closed
  // so the next case's Error() reads only its own message.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile("files/bad.csv", c.text);
    sim.ClearAccesses(2);
    Restore(1, "files/bad.csv");
    EXPECT_EQ(Error(), c.error);
    EXPECT_TRUE(Writes(sim, 2).empty()) << "registers written: " << Writes(sim, 2).size();
    EXPECT_FALSE(box->Wait);
    CloseError();
  }
  // A file with a line break of \r\n is taken.
  std::string crlf = good;
  // The index steps by 2 past each inserted \r\n, so the same \n is never found again.
  for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.replace(at, 1, "\r\n");
  test::WriteFile("files/crlf.csv", crlf);
  Restore(1, "files/crlf.csv");
  EXPECT_EQ(Error(), "");
  // 150*7 = 1050, read back from the second tool.
  EXPECT_EQ(sim.Reg(2, 150), 1050);
  // Barcode only: the model line is not compared, registers below 5000 are not written.
  test::WriteFile("files/other.csv", damage("KJ-3201", "KJ-9999"));
  sim.ClearAccesses(2);
  Restore(1, "files/other.csv", true);
  EXPECT_EQ(Error(), "");
  auto w = Writes(sim, 2);
  // Required to be non-empty, so the loop below checks at least one write.
  ASSERT_FALSE(w.empty());
  for (auto& a : w) EXPECT_GE(a.addr, 5000) << a.addr;
  // A missing file.
  Restore(1, "files/none.csv");
  EXPECT_EQ(Error(), "File open fail.");
}

TEST_F(ParamFileTools, AWriteTheToolRefusesEndsTheRestore) {
  Backup(0, "files/good.csv");
  // Tool 2 now refuses writes to register 150.
  sim.RefuseWrites(2, 150, true);
  Restore(1, "files/good.csv");
  EXPECT_EQ(Error(), "Invalid data file.");
  // Register 149 got tool 1's value of 1043 and 151 kept 0. So writes go in register order, and
  // the first refused write stops the rest.
  EXPECT_EQ(sim.Reg(2, 149), 149 * 7);
  EXPECT_EQ(sim.Reg(2, 151), 0);
}

}  // namespace

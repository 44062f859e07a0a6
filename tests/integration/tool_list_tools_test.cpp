// The tool-list editor opened from the top-down tool box, on tools that
// toolsim brings: registration up to eight, renaming, release, the lists and
// the tool file written when the editor closes.
#include <glib/gstdio.h>

#include <set>

#include "gui/page/operation/top_down_box.hpp"
#include "gui/page/tools/edit_tool_list.hpp"
#include "gui/unit/disco_tools_item.hpp"
#include "gui/unit/reg_tools_item.hpp"
#include "kit/core/examine.hpp"
#include "tests/integration/tools_gui_env.hpp"

namespace {

using Page::EditToolList;

class ToolListTools : public tools_env::ToolsGui {
 protected:
  // "OK": the box closes the editor and writes ./regtools.
  void CloseEditor(EditToolList& editor) {
    Tap(*editor.OkButton);
    driver->RunUntilIdle();
  }
  // The names in ./regtools, in record order.
  static std::vector<std::string> FileNames() {
    std::string data = test::ReadFile("regtools");
    std::vector<std::string> names;
    for (size_t at = 0; at + REGTOOL_RECORD_SIZE <= data.size(); at += REGTOOL_RECORD_SIZE)
      names.push_back(std::string(data.c_str() + at));
    return names;
  }
  std::string RegCell(EditToolList& e, int row, int col) {
    auto r = std::dynamic_pointer_cast<Unit::RegToolsItem>(e.RegList->ViewForItem(row));
    return r ? Core::TextOf(*r->Texts[col]) : "(no row)";
  }
  void TapRegRow(EditToolList& e, int row) {
    Core::Rect r = e.RegList->GetItemRect(row);
    driver->Tap({150, (r.y1 + r.y2) / 2});
    driver->RunFor(400);
  }
  void TapDiscoRow(EditToolList& e, int row) {
    Core::Rect r = e.DiscoList->GetItemRect(row);
    driver->Tap({1000, (r.y1 + r.y2) / 2});
    driver->RunFor(400);
  }
  // Scans until n tools are listed as available.
  bool Discovered(int n) {
    int calls = 0;
    return GuiUntil([&] {
      if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
      return ToolManager_GetDiscoToolsLen() == n;
    });
  }
};

TEST_F(ToolListTools, RegistersUpToEightAndRefusesTheNinth) {
  const std::pair<const char*, uint8_t> tools[8] = {{"S1", 1}, {"S2", 2}, {"S3", 3}, {"S4", 4},
                                                    {"S5", 5}, {"S6", 6}, {"S7", 2}, {"S8", 4}};
  for (auto& [name, model] : tools) AddTool(name, model);
  // The ninth tool comes from a second simulator on the same group and port.
  toolsim::Options o;
  o.discoPort = port;
  toolsim::Sim more(o);
  toolsim::ToolSpec ninth;
  ninth.name = "S9";
  ninth.model = 2;
  ninth.modelNumber = 900;
  ninth.addr = tools_env::ToolAddr(8);
  ninth.mac = {0x02, 0x00, 0x5e, 0x20, 0x00, 0x09};
  ASSERT_EQ(1, more.Add(ninth));
  ASSERT_TRUE(more.Start());
  StartAll();
  StartGui();
  auto editor = OpenToolList();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor, app->ModalGroup());
  EXPECT_EQ("0 ea", Core::TextOf(*editor->RegCount));

  ASSERT_TRUE(Discovered(9));
  ASSERT_TRUE(GuiUntil([&] { return Core::TextOf(*editor->DiscoCount) == "9 ea"; }));

  // "Register" without a choice: only the tap sound.
  int taps = Sounds(3);
  Tap(*editor->RegisterButton);
  EXPECT_EQ(taps + 1, Sounds(3));
  EXPECT_EQ(0, ToolManager_GetRegToolsLen(1));

  // Each registration: the first available row moves to the registered list
  // under its family prefix and serial number.
  const std::set<std::string> prefixed = {"LNRS1", "KJS2",  "KJVS3", "LNVRS4", "KWVS5",
                                          "LNVR+S6", "KJS7", "LNVRS8", "KJS9"};
  std::set<std::string> registered;
  for (int k = 0; k < 8; k++) {
    SCOPED_TRACE(k);
    TapDiscoRow(*editor, 0);
    EXPECT_EQ(0, editor->DiscoList->SelectedItem());
    Tap(*editor->RegisterButton);
    EXPECT_EQ(-1, editor->DiscoList->SelectedItem());
    std::string count = std::to_string(k + 1) + " ea", left = std::to_string(8 - k) + " ea";
    ASSERT_TRUE(GuiUntil([&] {
      return Core::TextOf(*editor->RegCount) == count && Core::TextOf(*editor->DiscoCount) == left;
    }));
    EXPECT_EQ(std::to_string(k + 1), RegCell(*editor, k, 0));
    std::string name = RegCell(*editor, k, 1);
    EXPECT_TRUE(prefixed.count(name)) << name;
    EXPECT_TRUE(registered.insert(name).second) << name;
    EXPECT_TRUE(g_file_test(("files/tools/" + name).c_str(), G_FILE_TEST_IS_DIR)) << name;
  }

  // The ninth: refused with the message, chosen or not; nothing changes.
  TapDiscoRow(*editor, 0);
  int ng = Sounds(1);
  Tap(*editor->RegisterButton);
  ASSERT_TRUE(editor->Popups.Error);
  EXPECT_EQ("Error", Core::TextOf(*editor->Popups.Error->Title));
  EXPECT_EQ("Exceed limit\n\nUp to 8 tools can be registered.", Core::TextOf(*editor->Popups.Error->Message));
  EXPECT_EQ("regtool", Core::ToUtf8(editor->Popups.Error->Tag));
  EXPECT_EQ(ng + 1, Sounds(1));
  Tap(*editor->Popups.Error->OkButton);
  EXPECT_FALSE(editor->Popups.Error);
  for (int i = 0; i < 20; i++) GuiPass();
  EXPECT_EQ(8, ToolManager_GetRegToolsLen(1));
  EXPECT_EQ(1, ToolManager_GetDiscoToolsLen());
  EXPECT_EQ("1 ea", Core::TextOf(*editor->DiscoCount));

  // The tool file is written when the editor closes, in list order.
  EXPECT_TRUE(FileNames().empty());
  CloseEditor(*editor);
  EXPECT_EQ(toolBox, app->ModalGroup());
  auto names = FileNames();
  ASSERT_EQ(8u, names.size());
  for (int k = 0; k < 8; k++) EXPECT_EQ(Core::ToUtf8(Application::Device()->GetTdxToolName(k)), names[k]);
  EXPECT_EQ(registered, std::set<std::string>(names.begin(), names.end()));
}

TEST_F(ToolListTools, RenameChecksTheNameAndReleaseKeepsTheCurrentTool) {
  AddTool("K1", 2);
  AddTool("L2", 4);
  AddTool("W3", 5);
  StartAll();
  ASSERT_NO_FATAL_FAILURE(DiscoverAndRegisterAll());
  StartGui();
  auto dev = Application::Device();
  dev->OnSetCurrTdx(2);
  auto editor = OpenToolList();
  ASSERT_TRUE(editor);
  EXPECT_EQ("3 ea", Core::TextOf(*editor->RegCount));
  EXPECT_EQ("KJK1", RegCell(*editor, 0, 1));
  EXPECT_EQ("K1", RegCell(*editor, 0, 2));
  EXPECT_EQ("KJ100", RegCell(*editor, 0, 3));

  // The edit icon of a row opens the keypad with its name.
  auto row = std::dynamic_pointer_cast<Unit::RegToolsItem>(editor->RegList->ViewForItem(0));
  ASSERT_TRUE(row);
  Tap(*row->Icon);
  ASSERT_TRUE(editor->Keypad);
  EXPECT_EQ(0, editor->RegList->SelectedItem());
  EXPECT_EQ(u"KJK1", editor->Keypad->OnGetString());

  // Refused names: the message with the NG sound, and the keypad stays open
  // and empty; the name is not cut or changed on the way.
  const std::string longName = "Front door left lower hinge bolt M8";
  const struct {
    std::string name;
    const char* message;
  } refused[] = {{"", "Please enter a tool name."},
                 {"   ", "Invalid input."},
                 {"a%b", "Special characters cannot be used.\n /[]!@#$%%%^&*(){}?<>"},
                 {".", "Invalid input."},
                 {"..", "Invalid input."},
                 {longName, "Tool name can be up to 32 characters."},
                 {longName.substr(0, 33), "Tool name can be up to 32 characters."},
                 {"KJK1", "Already exist."},
                 {"KWVW3", "Already exist."}};
  for (auto& c : refused) {
    SCOPED_TRACE(c.name);
    editor->Keypad->OnSetString(u"");
    test::Type(*driver, *editor->Keypad, c.name.c_str());  // "%" is typed as the keypad holds it
    int ng = Sounds(1);
    Tap(*editor->Keypad->EnterKey);
    ASSERT_TRUE(editor->Popups.Error);
    EXPECT_EQ(c.message, Core::ToUtf8(editor->Popups.Error->Message->GetString()));
    if (std::string(c.message).rfind("Special", 0) == 0) {
      EXPECT_NE(std::string::npos, test::Drawn(*editor->Popups.Error->Message).find(test::kRefusedCharacters));
    }
    EXPECT_EQ(ng + 1, Sounds(1));
    Tap(*editor->Popups.Error->OkButton);
    ASSERT_TRUE(editor->Keypad);
    EXPECT_EQ(u"", editor->Keypad->OnGetString());
    EXPECT_EQ(editor->Keypad, app->ModalGroup());
  }
  EXPECT_EQ(u"KJK1", dev->GetTdxToolName(0));
  EXPECT_TRUE(g_file_test("files/tools/KJK1", G_FILE_TEST_IS_DIR));

  // Accepted: the row, the record and the tool's folder take the name; the
  // file only when the editor closes.
  test::Type(*driver, *editor->Keypad, "Door 1");
  Tap(*editor->Keypad->EnterKey);
  EXPECT_FALSE(editor->Keypad);
  EXPECT_EQ("Door 1", RegCell(*editor, 0, 1));
  EXPECT_EQ(u"Door 1", dev->GetTdxToolName(0));
  EXPECT_TRUE(g_file_test("files/tools/Door 1", G_FILE_TEST_IS_DIR));
  EXPECT_FALSE(g_file_test("files/tools/KJK1", G_FILE_TEST_EXISTS));
  EXPECT_TRUE(FileNames().empty());
  CloseEditor(*editor);
  EXPECT_EQ((std::vector<std::string>{"Door 1", "LNVRL2", "KWVW3"}), FileNames());

  // Release: "Cancel" changes nothing.
  editor = OpenToolList();
  ASSERT_TRUE(editor);
  TapRegRow(*editor, 0);
  Tap(*editor->ReleaseButton);
  ASSERT_TRUE(editor->Popups.Confirm);
  EXPECT_EQ("Release?", Core::TextOf(*editor->Popups.Confirm->Message));
  Tap(*editor->Popups.Confirm->CancelButton);
  EXPECT_FALSE(editor->Popups.Confirm);
  EXPECT_EQ(3, ToolManager_GetRegToolsLen(1));

  // Releasing a tool before the current one: the later tools move down and
  // the current tool moves with them, to the same tool; so do the counts of
  // results the tools still hold.
  dev->PendingResults = {4, 2, 5, 0, 0, 0, 0, 0};
  Tap(*editor->ReleaseButton);
  ASSERT_TRUE(editor->Popups.Confirm);
  Tap(*editor->Popups.Confirm->OkButton);
  ASSERT_TRUE(GuiUntil([&] { return Core::TextOf(*editor->RegCount) == "2 ea"; }));
  EXPECT_EQ(-1, editor->RegList->SelectedItem());
  EXPECT_EQ(1, dev->OnGetCurrTdx());
  EXPECT_EQ(1, ToolManager_GetCurrTdx());
  EXPECT_EQ(u"KWVW3", dev->GetTdxToolName(dev->OnGetCurrTdx()));
  EXPECT_EQ((std::array<int32_t, 8>{2, 5, 0, 0, 0, 0, 0, 0}), dev->PendingResults);
  EXPECT_EQ("LNVRL2", RegCell(*editor, 0, 1));
  EXPECT_FALSE(g_file_test("files/tools/Door 1", G_FILE_TEST_EXISTS)) << "its empty folder goes";
  // The KWV tool is told its new index.
  EXPECT_TRUE(GuiUntil([&] { return sim.Reg(3, 4120) == 2; }));
  // The tool comes back among the available ones.
  ASSERT_TRUE(Discovered(1));
  ASSERT_TRUE(GuiUntil([&] { return Core::TextOf(*editor->DiscoCount) == "1 ea"; }));

  // Releasing the current tool leaves no current tool.
  TapRegRow(*editor, 1);
  Tap(*editor->ReleaseButton);
  Tap(*editor->Popups.Confirm->OkButton);
  ASSERT_TRUE(GuiUntil([&] { return Core::TextOf(*editor->RegCount) == "1 ea"; }));
  EXPECT_EQ(-1, dev->OnGetCurrTdx());
  EXPECT_EQ(-1, ToolManager_GetCurrTdx());
  CloseEditor(*editor);
  EXPECT_EQ((std::vector<std::string>{"LNVRL2"}), FileNames());
}

}  // namespace

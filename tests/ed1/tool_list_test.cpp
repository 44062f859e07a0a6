// The earlier edition's tool-list editor on tools of the earlier profile: the
// model column of its four model types, and renaming, which refuses what would
// move a tool's folder out of ./files/tools or give two tools one name, and
// keeps the refused text in the keypad.
#include <glib/gstdio.h>

#include "gui/page/operation/status_bar.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "gui/page/tools/edit_tool_list.hpp"
#include "gui/unit/disco_tools_item.hpp"
#include "gui/unit/reg_tools_item.hpp"
#include "kit/core/examine.hpp"
#include "tests/integration/tools_gui_env.hpp"
#include "tests/support/regtools.hpp"

namespace {

using Page::EditToolList;

class Ed1ToolList : public tools_env::ToolsGui {
 protected:
  int AddEarlier(const std::string& name, uint8_t model) {
    // Every tool here is of the earlier profile; the return value is AddTool's.
    return AddTool(name, model, 1000, "", toolsim::Profile::Earlier);
  }
  static int Folders(const char* path) {
    // g_dir_read_name leaves out "." and "..", so n counts entries of every kind. A folder that
    // cannot be opened counts 0.
    GDir* d = g_dir_open(path, 0, nullptr);
    int n = 0;
    while (d && g_dir_read_name(d)) n++;
    if (d) g_dir_close(d);
    return n;
  }
  template <class Item>
  static std::string Cell(Core::VerticalList& list, int row, int col) {
    auto r = std::dynamic_pointer_cast<Item>(list.ViewForItem(row));
    // A missing row, or a row of another type, gives "(no row)", which shows up in the failure
    // message and avoids a null dereference.
    return r ? Core::TextOf(*r->Texts[col]) : "(no row)";
  }
};

TEST_F(Ed1ToolList, ModelColumnKnowsFourTypes) {
  // E1 to E4 get model types 4, 5, 6 and 1 in that order.
  const uint8_t types[4] = {4, 5, 6, 1};
  for (int k = 0; k < 4; k++) AddEarlier("E" + std::to_string(k + 1), types[k]);
  StartAll();
  StartGui();
  auto editor = OpenToolList();
  ASSERT_TRUE(editor);
  int calls = 0;
  ASSERT_TRUE(GuiUntil([&] {
    // A scan request goes out on the first pass and then on every 40th, until the discovered count
    // reads "4 ea".
    if (calls++ % 40 == 0) Disco_Send_ScanReq(0);
    return Core::TextOf(*editor->DiscoCount) == "4 ea";
  }));
  // Serial numbers 100 to 103, in the order the tools were added.
  auto expected = [&](const std::string& reported) {
    // The last digit of the reported name gives the tool's index. "E1" gives k 0 and "LNVR100",
    // "E4" gives "LNR103", and E2 and E3 have no prefix: "101" and "102".
    int k = reported.back() - '1';
    const char* prefix[4] = {"LNVR", "", "", "LNR"};
    return prefix[k] + std::to_string(100 + k);
  };
  for (int row = 0; row < 4; row++) {
    std::string reported = Cell<Unit::DiscoToolsItem>(*editor->DiscoList, row, 1);
    EXPECT_EQ(expected(reported), Cell<Unit::DiscoToolsItem>(*editor->DiscoList, row, 2)) << reported;
  }
  // Registered: the same column.
  for (int k = 0; k < 4; k++) {
    Core::Rect r = editor->DiscoList->GetItemRect(0);
    // Row 0 of the discovered list is tapped in every round, at x 1000 and the row's vertical
    // centre, and the register button is tapped after 400 ms.
    driver->Tap({1000, (r.y1 + r.y2) / 2});
    driver->RunFor(400);
    Tap(*editor->RegisterButton);
    std::string count = std::to_string(k + 1) + " ea";
    ASSERT_TRUE(GuiUntil([&] { return Core::TextOf(*editor->RegCount) == count; }));
  }
  for (int row = 0; row < 4; row++) {
    // In the registered list the name is column 2 and the model is column 3.
    std::string reported = Cell<Unit::RegToolsItem>(*editor->RegList, row, 2);
    EXPECT_EQ(expected(reported), Cell<Unit::RegToolsItem>(*editor->RegList, row, 3)) << reported;
  }
}

TEST_F(Ed1ToolList, RenameRefusesOnlyUnsafeAndTakenNamesAndKeepsTheText) {
  AddEarlier("K1", 2);
  AddEarlier("L2", 4);
  StartAll();
  ASSERT_NO_FATAL_FAILURE(DiscoverAndRegisterAll());
  StartGui();
  auto dev = Application::Device();
  dev->OnSetCurrTdx(0);
  const std::string first = Core::ToUtf8(dev->GetTdxToolName(0));
  auto editor = OpenToolList();
  ASSERT_TRUE(editor);
  auto row = std::dynamic_pointer_cast<Unit::RegToolsItem>(editor->RegList->ViewForItem(0));
  ASSERT_TRUE(row);
  Tap(*row->Icon);
  ASSERT_TRUE(editor->Keypad);

  // The record keeps 32 characters: a longer name is judged by those.
  const std::string taken32 = "Front door left lower hinge M8 a";
  ASSERT_EQ(32u, taken32.size());
  // Tool index 1 takes a 32-character name, so a longer entry that starts with it counts as the
  // same name.
  ASSERT_EQ(0, dev->SetTdxToolName(1, Core::S(taken32)));
  const struct {
    std::string name;
    const char* message;
  } refused[] = {{"", "Please enter a tool name."},
                 {".", "Invalid input."},
                 {"..", "Invalid input."},
                 {"a/b", "Can not use \"/\" in the tool name."},
                 {"/", "Can not use \"/\" in the tool name."},
                 {first, "Already exist."},
                 {taken32, "Already exist."},
                 {taken32 + "-x", "Already exist."}};
  for (auto& c : refused) {
    SCOPED_TRACE(c.name);
    editor->Keypad->OnSetString(Core::S(c.name));
    // The ng sound count is read before Enter, and each refusal must add 2.
    int ng = Sounds(2);
    Tap(*editor->Keypad->EnterKey);
    ASSERT_TRUE(editor->Popups.Error);
    EXPECT_EQ("Error", Core::TextOf(*editor->Popups.Error->Title));
    EXPECT_EQ(c.message, Core::ToUtf8(editor->Popups.Error->Message->GetString()));
    EXPECT_EQ(ng + 2, Sounds(2)) << "ng.wav twice";
    Tap(*editor->Popups.Error->OkButton);
    ASSERT_TRUE(editor->Keypad);
    // After OK the keypad must still hold the refused text, so the operator can correct it.
    EXPECT_EQ(Core::S(c.name), editor->Keypad->OnGetString()) << "the keypad keeps the refused text";
  }
  // After all the refusals, tool 0 keeps its name and folder, and files/tools still has exactly
  // two entries.
  EXPECT_EQ(Core::S(first), dev->GetTdxToolName(0));
  EXPECT_TRUE(g_file_test(("files/tools/" + first).c_str(), G_FILE_TEST_IS_DIR));
  EXPECT_EQ(2, Folders("files/tools"));

  // Blanks and special characters are a name here; the status bar shows the
  // current tool's new name at once.
  editor->Keypad->OnSetString(u"   ");
  Tap(*editor->Keypad->EnterKey);
  EXPECT_FALSE(editor->Keypad);
  // Three blanks are accepted as a name and get a folder of the same name.
  EXPECT_EQ(u"   ", dev->GetTdxToolName(0));
  EXPECT_TRUE(g_file_test("files/tools/   ", G_FILE_TEST_IS_DIR));
  Tap(*row->Icon);
  ASSERT_TRUE(editor->Keypad);
  editor->Keypad->OnSetString(u"Door #1 (left)");
  Tap(*editor->Keypad->EnterKey);
  EXPECT_FALSE(editor->Keypad);
  EXPECT_EQ("Door #1 (left)", Cell<Unit::RegToolsItem>(*editor->RegList, 0, 1));
  EXPECT_TRUE(g_file_test("files/tools/Door #1 (left)", G_FILE_TEST_IS_DIR));
  // Renaming moves the folder, so the old "   " folder must be gone.
  EXPECT_FALSE(g_file_test("files/tools/   ", G_FILE_TEST_EXISTS));
  driver->RunUntilIdle();
  // The new name appears in the status bar without reopening anything, because tool 0 is the
  // current tool.
  EXPECT_NE(std::string::npos, Core::TextOf(*app->StatusBar->ToolText).find("Door #1 (left)"));
}

// Typed with "%" and "^": the name and the folder are the name as the
// operator sees it, in the list, on the keypad opened again and in the
// registered-tool file read again.
TEST_F(Ed1ToolList, ANameTypedWithMarksIsTheNameAndTheFolderAsShown) {
  AddEarlier("K1", 2);
  StartAll();
  ASSERT_NO_FATAL_FAILURE(DiscoverAndRegisterAll());
  StartGui();
  auto dev = Application::Device();
  auto editor = OpenToolList();
  ASSERT_TRUE(editor);
  auto rename = [&] {
    auto row = std::dynamic_pointer_cast<Unit::RegToolsItem>(editor->RegList->ViewForItem(0));
    ASSERT_TRUE(row);
    Tap(*row->Icon);
    ASSERT_TRUE(editor->Keypad);
  };
  for (std::string name : {"k%^2", "n%1", "^50% left"}) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(rename());
    // The keypad is cleared and the name is typed key by key through the driver, so any "%" or "^"
    // goes through the keypad's own input.
    editor->Keypad->OnSetString({});
    test::Type(*driver, *editor->Keypad, name);
    Tap(*editor->Keypad->EnterKey);
    EXPECT_FALSE(editor->Keypad);
    EXPECT_EQ(Core::S(name), dev->GetTdxToolName(0));
    EXPECT_EQ(name, Cell<Unit::RegToolsItem>(*editor->RegList, 0, 1));
    EXPECT_TRUE(g_file_test(("files/tools/" + name).c_str(), G_FILE_TEST_IS_DIR));
    // Only one folder may remain, which shows that each rename moved the folder and did not copy
    // it.
    EXPECT_EQ(1, Folders("files/tools"));
    ASSERT_NO_FATAL_FAILURE(rename());
    EXPECT_EQ(name, Core::TextOf(*editor->Keypad->Display));
    Tap(*editor->Keypad->CloseKey);
  }
  // The tools are saved, dismissed, the registry is emptied and loaded again, so the last name,
  // "^50% left", must come back from the file unchanged.
  ASSERT_EQ(0, ToolManager_SaveRegTools());
  ASSERT_EQ(0, ToolManager_DismissTool_All());
  test::EmptyRegTools();
  ASSERT_EQ(0, ToolManager_LoadRegTools());
  EXPECT_EQ(u"^50% left", dev->GetTdxToolName(0));
  // The list is refreshed so that it reads the reloaded tools and not what was cached before.
  editor->RefreshRegtools();
  EXPECT_EQ("^50% left", Cell<Unit::RegToolsItem>(*editor->RegList, 0, 1));
}

}  // namespace

// The top-down tool box opened by a downward wipe on the status bar: its rows,
// the choice of the current tool, brightness and volume, and the
// administrator's functions.
#include <glib.h>

#include "gui/page/operation/param_file.hpp"
#include "gui/page/operation/top_down_box.hpp"
#include "tests/gui/screens_fixture.hpp"

namespace {

using Unit::SelectToolsItem;

// Helpers that open the box with a downward drag and then read or tap its list rows; all of them
// take the box returned by Open.
class TopDownBoxTest : public test::ScreensFixture {
 protected:
  // Drags from near the top edge down 290 pixels, then returns the application's top-down box cast
  // to Page::TopDownBox. The result is null when no box opened, so every caller asserts it first.
  Core::Ref<Page::TopDownBox> Open() {
    driver->Drag({640, 10}, {640, 300});
    driver->RunUntilIdle();
    return std::dynamic_pointer_cast<Page::TopDownBox>(app->TopDownBox());
  }
  // A row that has no view, or is not a SelectToolsItem, gives "(no row)", so the comparison fails
  // instead of dereferencing null.
  std::string Cell(Page::TopDownBox& box, int row, int col) {
    auto r = std::dynamic_pointer_cast<SelectToolsItem>(box.ToolList->ViewForItem(row));
    return r ? Core::TextOf(*r->Texts[col]) : "(no row)";
  }
  // Returns null for a missing row; the callers dereference it directly, so use it only on rows
  // known to exist.
  Core::Ref<SelectToolsItem> Row(Page::TopDownBox& box, int row) {
    return std::dynamic_pointer_cast<SelectToolsItem>(box.ToolList->ViewForItem(row));
  }
  void TapRow(Page::TopDownBox& box, int row) {
    Core::Rect r = box.ToolList->GetItemRect(row);
    // The x is midway between the Name and Serial column positions and the y is the row's centre,
    // so the tap lands on the name cell rather than on the backup or restore columns.
    driver->Tap({(SelectToolsItem::kColX[SelectToolsItem::Name] + SelectToolsItem::kColX[SelectToolsItem::Serial]) / 2,
                 (r.y1 + r.y2) / 2});
    driver->RunUntilIdle();
  }
};

TEST_F(TopDownBoxTest, RowsShowEachToolAndTheConnectedCount) {
  AddTool("Left door", "A1B2C3", 2, 3201, 3, 1005, 0xC0A80A15, 5020);
  AddTool("Right door", "D4E5F6", 4, 1500, 2);
  AddTool("Roof", "G7H8", 7, 42, 3, 1405);
  Start();
  auto box = Open();
  ASSERT_TRUE(box);
  EXPECT_EQ(box, app->ModalGroup());
  // Two of the three tools were added with 3 as their fifth argument, giving "2 / 3"; the update
  // below turns tool 1's state to 3 and the count to "3 / 3".
  EXPECT_EQ("2 / 3 ea", Core::TextOf(*box->CountText));
  EXPECT_TRUE(Shown("Total Connected / Registerd : "));
  for (auto* h : {"Name", "S/N", "Model", "F/W ver", "IP address", "Port", "MAC address", "Backup", "Brightness",
                  "Volume"})
    EXPECT_TRUE(Shown(h)) << h;

  // Row 1 was added without firmware, address or port, so those cells show "-". The model text has
  // a prefix for types 2 and 4 but is the bare number for type 7.
  struct Expect {
    int row;
    std::vector<std::string> texts;  // number .. MAC address
  } rows[] = {
      {0, {"1", "Left door", "A1B2C3", "KJ3201", "1.00.5", "192.168.10.21", "5020", "00:1a:2b:3c:4d:50"}},
      {1, {"2", "Right door", "D4E5F6", "LNVR1500", "-", "-", "-", "00:1a:2b:3c:4d:51"}},
      {2, {"3", "Roof", "G7H8", "42", "1.40.5", "192.168.10.21", "5020", "00:1a:2b:3c:4d:52"}},
  };
  // Checks columns 0 through SelectToolsItem::Mac, so each texts vector needs Mac + 1 entries in
  // column order; the streamed row/column names the failing cell.
  for (auto& e : rows)
    for (int c = 0; c <= SelectToolsItem::Mac; c++) EXPECT_EQ(e.texts[c], Cell(*box, e.row, c)) << e.row << "/" << c;
  EXPECT_EQ(3, Row(*box, 0)->Icon->GetFrameNumber());
  EXPECT_EQ(0, Row(*box, 0)->Status);
  EXPECT_EQ(73, Row(*box, 1)->Icon->GetFrameNumber());
  EXPECT_EQ(2, Row(*box, 1)->Status);
  EXPECT_EQ(255, Row(*box, 2)->Icon->GetFrameNumber());

  // The reading of connected tools: none answers here, so "-" for all.
  driver->RunFor(3000);
  for (int i = 0; i < 3; i++) EXPECT_EQ("-", Cell(*box, i, SelectToolsItem::Reading));

  // A tool update refreshes the rows and the count.
  SetState(1, 3);
  // SetState changes the stub's record of tool 1, UpdateRegtools announces it, and Pass runs the
  // pending work so the refreshed count and firmware are in place before the checks.
  dev->UpdateRegtools(1, 3);
  driver->Pass();
  EXPECT_EQ("3 / 3 ea", Core::TextOf(*box->CountText));
  EXPECT_EQ("1.40.5", Cell(*box, 1, SelectToolsItem::Firmware));
}

// With nothing registered, the box still opens, with an empty list and a zero count.
TEST_F(TopDownBoxTest, NoToolsShowsZeroCount) {
  Start();
  auto box = Open();
  ASSERT_TRUE(box);
  EXPECT_EQ("0 / 0 ea", Core::TextOf(*box->CountText));
  EXPECT_EQ(0, box->ToolList->NoOfItems());
}

TEST_F(TopDownBoxTest, TappingAConnectedToolMakesItCurrentAndCloses) {
  AddTool("A", "S1", 2, 1, 3);
  AddTool("B", "S2", 2, 1, 5);
  AddTool("C", "S3", 2, 1, 3);
  Start();
  auto box = Open();
  ASSERT_TRUE(box);

  // Not connected: nothing but the tap sound.
  TapRow(*box, 1);
  EXPECT_EQ(box, app->TopDownBox());
  // -1 means no tool has been made current since Start; the tap on the tool added with state 5
  // changes nothing but one sound 3.
  EXPECT_EQ(-1, dev->CurrTdx);
  EXPECT_EQ(1, Sounds(3));

  // Tool 2 was added with state 3, so the tap makes it current in both the device and ToolManager,
  // closes the box and its modal group, and puts its name on the status bar.
  TapRow(*box, 2);
  EXPECT_EQ(2, dev->CurrTdx);
  EXPECT_EQ(2, ToolManager_GetCurrTdx());
  EXPECT_EQ(nullptr, app->TopDownBox());
  EXPECT_EQ(nullptr, app->ModalGroup());
  EXPECT_EQ("C", Core::TextOf(*app->StatusBar->ToolText));

  // The current tool is selected in a new box; tapping it closes without a change.
  box = Open();
  ASSERT_TRUE(box);
  EXPECT_EQ(2, box->ToolList->SelectedItem());
  // A marker value: if the tap set the current tool again, PrevTdx would be overwritten and the
  // check below would fail.
  dev->PrevTdx = 7;
  TapRow(*box, 2);
  EXPECT_EQ(nullptr, app->TopDownBox());
  EXPECT_EQ(2, dev->CurrTdx);
  EXPECT_EQ(7, dev->PrevTdx) << "the current tool was not set again";
}

// A parameter backup or restore that is done closes its wait pop-up with the
// OK sound; one that fails with the NG sound only: through its error pop-up,
// or alone where it has none (a backup range that is no range).
TEST_F(TopDownBoxTest, BackupAndRestoreEndWithTheOkSoundOrTheNgSound) {
  AddTool("Left door", "A1B2C3", 2, 3201, 0);  // registered, not connected
  Start();
  auto box = Open();
  ASSERT_TRUE(box);
  // Static because the lambdas capture nothing; each loop round rewrites both before the OK tap,
  // and an empty version stands for a type with no areas.
  static std::string version, range;  // the areas of the tool's type
  box->Areas.version = [](int32_t) { return Core::S(version); };
  box->Areas.backup = [](int32_t) { return Core::S(range); };
  g_mkdir_with_parents("files/params", 0755);
  // Built from the same 2, 3201 and "A1B2C3" the tool was added with. header.csv holds only this
  // header, values.csv one data line after it, and damaged.csv a first line that is no header.
  const std::string header = Page::ParamFile::Header(2, 3201, "A1B2C3", 1005, 2026, 12, 15);
  test::WriteFile("files/params/header.csv", header);
  test::WriteFile("files/params/values.csv", header + Page::ParamFile::Line(10, 1));
  test::WriteFile("files/params/damaged.csv", "Driver data file,\n");
  // 3 is the tap sound counted by Sounds(3) in the other tests; 0 and 1 are the outcome sounds.
  const int kOk = 0, kNg = 1, kTap = 3;
  struct Case {
    const char* what;
    const char* version;
    const char* range;
    const char* restore;  // the file restored; null: a backup
    const char* error;
    int sound;
  } cases[] = {
      {"backup, no areas", "", "1~10", nullptr, "No backup area specified.\nPlease check the System > XML.", kNg},
      {"backup, no range", "1", "10", nullptr, "", kNg},
      {"backup, the tool does not answer", "1", "1~10", nullptr, "Communication fail", kNg},
      {"restore, no areas", "", "", "values.csv", "No restore area specified.\nPlease check the System > XML.", kNg},
      {"restore, no file", "1", "", "none.csv", "File open fail.", kNg},
      {"restore, a damaged file", "1", "", "damaged.csv", "Invalid data file.", kNg},
      {"restore, the tool does not answer", "1", "", "values.csv", "Communication fail.", kNg},
      {"restore, nothing to write", "1", "", "header.csv", "", kOk},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    version = c.version;
    range = c.range;
    // Reset on every round so each case acts on the one registered tool, at index 0.
    box->ParamTdx = 0;
    Core::Ref<WidgetSet::PushButton> ok;
    if (c.restore) {
      // The file picker opens for .csv files, and its Path is then set straight to the case's file
      // instead of being browsed to; none.csv does not exist.
      box->OpenSelectFile(u".csv");
      ASSERT_TRUE(box->SelectFile);
      box->SelectFile->Path = Core::S(std::string("./files/params/") + c.restore);
      ok = box->SelectFile->OkButton;
    } else {
      box->OpenSelectFolder(u"params");
      ASSERT_TRUE(box->SelectFolder);
      ok = box->SelectFolder->OkButton;
    }
    // Cleared just before the OK touch, so the list holds exactly the picker's tap and the outcome
    // sound.
    test::stubs().sounds.clear();
    Touch(*ok);
    // Gives the virtual clock time for the wait pop-up to open and close.
    driver->RunFor(500);
    EXPECT_FALSE(box->Wait);
    // With no error pop-up the empty string is compared, which matches the cases whose error is
    // "".
    EXPECT_EQ(c.error, box->ErrorPopup ? Core::TextOf(*box->ErrorPopup->Message) : std::string());
    EXPECT_EQ(test::stubs().sounds, (std::vector<int>{kTap, c.sound})) << "the picker's OK, then the outcome";
    // Dismissed so that the next case starts with no pop-up in the way.
    if (box->ErrorPopup) {
      Touch(*box->ErrorPopup->OkButton);
      driver->RunUntilIdle();
    }
  }
  // Every backup case fails, so no file may appear.
  EXPECT_FALSE(g_file_test("files/params.csv", G_FILE_TEST_EXISTS)) << "no backup was written";
}

// This program refuses a backup name with a special character, the picker
// staying open.
TEST_F(TopDownBoxTest, ABackupNameWithASpecialCharacterIsRefused) {
  AddTool("Station #2", "A1B2C3", 2, 3201, 0);
  Start();
  auto box = Open();
  ASSERT_TRUE(box);
  // One name has "#", one a space and "!", and one "/".
  for (const char16_t* name : {u"Station #2_KJ3201_FW1.0.5.csv", u"a b!.csv", u"a/b.csv"}) {
    SCOPED_TRACE(Core::ToUtf8(name));
    box->ParamTdx = 0;
    box->OpenSelectFolder(name);
    ASSERT_TRUE(box->SelectFolder);
    Touch(*box->SelectFolder->OkButton);
    driver->RunUntilIdle();
    ASSERT_TRUE(box->ErrorPopup);
    EXPECT_EQ(u"Special characters cannot be used.\n /[]!@#$%%%^&*(){}?<>", box->ErrorPopup->Message->GetString());
    // The drawn text is checked as well as the stored string.
    EXPECT_NE(std::string::npos, test::Drawn(*box->ErrorPopup->Message).find(test::kRefusedCharacters));
    EXPECT_TRUE(box->SelectFolder);
    EXPECT_FALSE(box->Wait);
    Touch(*box->ErrorPopup->OkButton);
    driver->RunUntilIdle();
    // Closes the picker that was left open, so the next name opens a fresh one.
    box->CloseSelectFolder(nullptr);
  }
}

TEST_F(TopDownBoxTest, AnUpwardWipeClosesTheBox) {
  AddTool("A", "S1", 2, 1, 3);
  Start();
  auto box = Open();
  ASSERT_TRUE(box);
  Core::Rect r = box->ToolList->GetItemRect(0);
  // Starts 20 pixels inside row 0 and moves 200 pixels up, so a drag that begins on a row is still
  // taken as a wipe and not as a tap.
  driver->Drag({400, r.y1 + 20}, {400, r.y1 - 200});  // starts on a row
  driver->RunUntilIdle();
  EXPECT_EQ(nullptr, app->TopDownBox());
  EXPECT_EQ(-1, dev->CurrTdx) << "a wipe selects nothing";
}

TEST_F(TopDownBoxTest, BrightnessAndVolumeAreAppliedAndSaved) {
  Start();
  auto box = Open();
  ASSERT_TRUE(box);
  // The defaults after dft_setting: brightness button 3 and volume button 4 are checked.
  EXPECT_TRUE(box->BrightnessButtons[3]->Checked());
  EXPECT_TRUE(box->VolumeButtons[4]->Checked());
  EXPECT_EQ("   50 %", Core::TextOf(*box->BrightnessButtons[1]->LabelView()));

  // The setting changes during the touch itself; no run of the driver is needed before the check.
  Touch(*box->BrightnessButtons[1]);
  EXPECT_EQ(1u, setting.system.brightness);
  EXPECT_TRUE(box->BrightnessButtons[1]->Checked());
  EXPECT_FALSE(box->BrightnessButtons[3]->Checked());
  Touch(*box->VolumeButtons[0]);
  EXPECT_EQ(0u, setting.system.volume);
  EXPECT_TRUE(box->VolumeButtons[0]->Checked());
  EXPECT_FALSE(box->VolumeButtons[4]->Checked());
  EXPECT_EQ(2, Sounds(3));

  // Both were saved: a fresh load reads them back.
  setting = dft_setting;
  ASSERT_EQ(0, load_setting());
  EXPECT_EQ(1u, setting.system.brightness);
  EXPECT_EQ(0u, setting.system.volume);
}

TEST_F(TopDownBoxTest, GuestHasNoEditorNorBackup) {
  AddTool("A", "S1", 2, 1, 3);
  Start();
  auto box = Open();
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->EditIcon->Visible());
  EXPECT_FALSE(box->EditArea->Enabled());
  EXPECT_FALSE(Row(*box, 0)->BackupIcon->Visible());
  EXPECT_FALSE(Row(*box, 0)->RestoreIcon->Visible());
  // The disabled edit area takes the tap without opening anything; the box stays modal.
  driver->Tap(Core::TestDriver::CenterOf(*box->EditArea));
  driver->RunUntilIdle();
  EXPECT_FALSE(box->ErrorPopup);
  EXPECT_EQ(box, app->ModalGroup());
  // The backup column is part of the list for a guest: the tap selects the tool.
  Core::Rect r = box->ToolList->GetItemRect(0);
  // A guest has no icon in this column, so the tap acts as a tap on the row and makes tool 0
  // current.
  driver->Tap({SelectToolsItem::kColX[SelectToolsItem::Backup] + 10, (r.y1 + r.y2) / 2});
  driver->RunUntilIdle();
  EXPECT_EQ(0, dev->CurrTdx);
}

TEST_F(TopDownBoxTest, AdministratorOpensTheEditorAndItsCloseSavesTheToolList) {
  AddTool("A", "S1", 2, 1, 3);
  AddTool("B", "S2", 2, 1, 5);
  Start();
  // Set before the box opens.
  dev->AccessLevel = 1;
  auto box = Open();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->EditIcon->Visible());
  EXPECT_TRUE(Row(*box, 0)->BackupIcon->Visible());

  // Without the editor screen: "Not available.".
  box->MakeEditToolList = nullptr;
  driver->Tap(Core::TestDriver::CenterOf(*box->EditArea));
  driver->RunUntilIdle();
  ASSERT_TRUE(box->ErrorPopup);
  EXPECT_EQ("Not available.", Core::TextOf(*box->ErrorPopup->Message));
  Touch(*box->ErrorPopup->OkButton);
  driver->RunUntilIdle();
  EXPECT_FALSE(box->ErrorPopup);
  EXPECT_EQ(box, app->ModalGroup());

  // With one: made once, modal, and its close writes ./regtools.
  int made = 0;
  Core::Slot close;
  // Counts its calls and keeps onClose, so the test can fire it; returns a full-screen group as
  // the editor.
  box->MakeEditToolList = [&](const Core::Slot& onClose) {
    made++;
    close = onClose;
    auto g = Core::New<Core::Group>();
    g->SetBounds({0, 0, 1280, 800});
    return g;
  };
  // regtools is unlinked in each round, so its presence afterwards proves that each close wrote
  // it. made staying 1 shows that the second round reuses the editor.
  for (int round = 0; round < 2; round++) {
    unlink("regtools");
    driver->Tap(Core::TestDriver::CenterOf(*box->EditArea));
    driver->RunUntilIdle();
    ASSERT_TRUE(box->EditWin);
    EXPECT_EQ(box->EditWin, app->ModalGroup());
    // Signals the kept close slot with the editor window as its sender, as the editor's own close
    // would.
    Core::signal(close, box->EditWin.get());
    driver->RunUntilIdle();
    EXPECT_EQ(box, app->ModalGroup());
    EXPECT_TRUE(g_file_test("regtools", G_FILE_TEST_EXISTS)) << "saved even without a change";
  }
  EXPECT_EQ(1, made);

  // Backup and restore open their pickers; a disconnected tool gets nothing.
  Core::Rect r = box->ToolList->GetItemRect(1);
  // Row 1 is tool B, added with state 5: the backup column there opens no picker and no pop-up.
  driver->Tap({SelectToolsItem::kColX[SelectToolsItem::Backup] + 10, (r.y1 + r.y2) / 2});
  driver->RunUntilIdle();
  EXPECT_FALSE(box->ErrorPopup);
  EXPECT_FALSE(box->SelectFolder);
  EXPECT_EQ(-1, dev->CurrTdx);
  r = box->ToolList->GetItemRect(0);
  driver->Tap({SelectToolsItem::kColX[SelectToolsItem::Restore] + 10, (r.y1 + r.y2) / 2});
  driver->RunUntilIdle();
  ASSERT_TRUE(box->SelectFile);
  EXPECT_EQ(-1, dev->CurrTdx) << "the restore column does not select the tool";
}

}  // namespace

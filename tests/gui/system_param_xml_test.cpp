// The parameter-map page (a family's map replaced from a chosen file, never
// by a file that the parse at start would not take whole, or that belongs to
// another family) and the peer-to-peer pickers as an opener uses them.
#include "gui/application/current_device.hpp"
#include "gui/page/system/system_param_xml.hpp"
#include "gui/unit/p2p_select_folder.hpp"
#include "gui/unit/p2p_select_type.hpp"
#include "gui/unit/xml_unit.hpp"
#include "tests/gui/screens_fixture.hpp"
#include "tests/support/entry.hpp"

namespace {

std::string SourceMap(const char* name) { return test::ReadFile(std::string(QTD_SOURCE_DIR) + "/data/xmap/" + name); }

// The map with another version in its Meta.
std::string WithVersion(std::string map, const std::string& version) {
  // Skips the 12 characters of `<ver value="` to reach the value, and the replace runs to the next
  // quote. For example, with "v2.5" the text `<ver value="v1.0"/>` becomes `<ver value="v2.5"/>`.
  // Only the first such attribute changes, and the map must hold one.
  size_t at = map.find("<ver value=\"");
  at += 12;
  return map.replace(at, map.find('"', at) - at, version);
}

// Only the first occurrence of from is replaced, and from must occur in text. The cases use this
// to break one tag or one register address in an otherwise valid map.
std::string Damaged(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// The map with a 100 kB entity declared on its third line and named 3,000
// times in its version.
std::string EntityBomb(const std::string& map) {
  // If the parser expanded them, 3,000 references to a 100,000-character entity would make
  // 300,000,000 characters of version text.
  std::string refs;
  for (int i = 0; i < 3000; i++) refs += "&big;";
  std::string bomb = WithVersion(map, refs);
  return bomb.insert(bomb.find('\n') + 1,
                     "<!DOCTYPE ParameterMap [\n<!ENTITY big \"" + std::string(100000, 'A') + "\">\n]>\n");
}

// Each test gets the shipped KJ and KJV maps in ./xmap, an empty files/maps folder to pick from,
// and the map page on the home screen at access level 1 after every map was parsed.
class ParamXmlPage : public test::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    // The picker's browser starts in ./files, so files/maps is the one folder a test taps into
    // before choosing its file.
    g_mkdir_with_parents("files/maps", 0755);
    g_mkdir_with_parents("xmap", 0755);
    // The original KJ text is kept so ExpectOldKj can compare the map file byte for byte after a
    // refused update.
    kj = SourceMap("KJ.xml");
    test::WriteFile("xmap/KJ.xml", kj);
    test::WriteFile("xmap/KJV.xml", SourceMap("KJV.xml"));
    Start();
    page = Core::New<Page::SystemParamXml>();
    home->Add(page);
    page->SetBounds({190, 40, 1280, 800});
    // Level 1 enables the Update buttons; the first test shows that level 0 disables them.
    dev->AccessLevel = 1;
    maps = Application::CurrentDevice();
    // The maps are parsed before Refresh so the rows have versions to show.
    maps->XmlParsingAll();
    page->Refresh();
    driver->RunUntilIdle();
  }
  void TearDown() override {
    page.reset();
    maps.reset();
    ScreensFixture::TearDown();
  }
  void Tap(const Core::View& v) { test::TouchView(*driver, v); }
  // Gives null when the list has no view for row i or the view is not an XmlUnit, so callers check
  // it before use.
  Core::Ref<Unit::XmlUnit> Row(int32_t i) { return std::dynamic_pointer_cast<Unit::XmlUnit>(page->List->ViewForItem(i)); }
  // Updates the row's family with a file of files/maps through the picker
  // and its browser; the result dialog's text. sounds gets what played from
  // the picker's OK to the result dialog.
  std::string Update(int32_t row, const std::string& name, std::vector<int>* sounds = nullptr) {
    Tap(*Row(row)->UpdateButton);
    auto picker = page->SelectFile;
    EXPECT_TRUE(picker);
    // Without a picker there is nothing to tap, so the empty result makes the caller's message
    // check fail instead of dereferencing null.
    if (!picker) return {};
    Tap(*picker->BrowseButton);
    EXPECT_TRUE(TapText("maps"));
    driver->RunUntilIdle();
    EXPECT_TRUE(TapText(name)) << name;
    driver->RunUntilIdle();
    Tap(*picker->Browser->OkButton);
    // The picker keeps a path relative to the working folder, for example
    // "./files/maps/kj-new.xml".
    EXPECT_EQ(picker->FilePath(), Core::FromNative(("./files/maps/" + name).c_str()));
    // Clearing just before the picker's OK means sounds holds only that tap and what the update
    // itself played.
    test::stubs().sounds.clear();
    Tap(*picker->OkButton);
    // 300 ms lets the wait pop-up run the update and close, which the next line checks.
    driver->RunFor(300);
    EXPECT_FALSE(page->Wait);
    if (sounds) *sounds = test::stubs().sounds;
    // An update that ends without a result dialog gives the empty string.
    if (!page->Dialog1) return {};
    // The message is read before OK, because OK closes the dialog.
    std::string text = Core::TextOf(*page->Dialog1->Message);
    Tap(*page->Dialog1->OkButton);
    return text;
  }
  // The KJ family still works as before: version, file and parsed items.
  void ExpectOldKj() {
    EXPECT_EQ(test::ReadFile("xmap/KJ.xml"), kj);
    // KJ is asked for as map index 2 while its row on the page is 3; the two numberings differ.
    EXPECT_EQ(maps->XmapGet_Meta_Version(2), u"v1.0");
    EXPECT_EQ(Core::TextOf(*Row(3)->Version), "v1.0");
    EXPECT_EQ(maps->XmapGet_ParamGroupItem_Name(2, 0, 0), u"Type");
  }

  std::string kj;
  Core::Ref<Application::CurrentDeviceClass> maps;
  Core::Ref<Page::SystemParamXml> page;
};

TEST_F(ParamXmlPage, RowsShowTheFamiliesAndTheirVersions) {
  // These are the six families in row order. The No column counts from 1, so row 0 shows "1".
  const char* models[] = {"LN", "LNV", "LNV+", "KJ", "KJV", "KWV"};
  for (int32_t i = 0; i < 6; i++) {
    auto row = Row(i);
    ASSERT_TRUE(row) << i;
    EXPECT_EQ(Core::TextOf(*row->No), std::to_string(i + 1));
    EXPECT_EQ(Core::TextOf(*row->Model), models[i]);
    EXPECT_TRUE(row->UpdateButton->Enabled());
  }
  EXPECT_EQ(Core::TextOf(*Row(3)->Version), "v1.0");
  // No LN.xml was written at setup, so this family's version cell is empty.
  EXPECT_EQ(Core::TextOf(*Row(0)->Version), "") << "a family without a map file";
  // A guest sees the versions but cannot update.
  dev->AccessLevel = 0;
  // The rows are refreshed so the buttons pick up the new access level.
  page->Refresh();
  driver->RunUntilIdle();
  EXPECT_FALSE(Row(3)->UpdateButton->Enabled());
}

TEST_F(ParamXmlPage, AGoodMapReplacesTheFamilysMap) {
  // Only the version differs from the working map, so the parse and the model check both pass.
  std::string fresh = WithVersion(kj, "v2.5");
  test::WriteFile("files/maps/kj-new.xml", fresh);
  EXPECT_EQ(Update(3, "kj-new.xml"), "Updated successfully");
  EXPECT_EQ(test::ReadFile("xmap/KJ.xml"), fresh);
  EXPECT_EQ(maps->XmapGet_Meta_Version(2), u"v2.5");
  EXPECT_EQ(Core::TextOf(*Row(3)->Version), "v2.5");
  EXPECT_EQ(maps->XmapGet_ParamGroupItem_Name(2, 0, 0), u"Type");
  // No .upd file may remain beside the map after a successful update.
  EXPECT_FALSE(g_file_test("xmap/KJ.xml.upd", G_FILE_TEST_EXISTS));
  // A family that had no map gets one.
  std::string ln = SourceMap("LN.xml");
  test::WriteFile("files/maps/ln.xml", ln);
  EXPECT_EQ(Update(0, "ln.xml"), "Updated successfully");
  EXPECT_EQ(test::ReadFile("xmap/LN.xml"), ln);
  // LN.xml's own version is not known here, so the check is only that something now shows.
  EXPECT_NE(Core::TextOf(*Row(0)->Version), "");
}

TEST_F(ParamXmlPage, ABadMapIsRefusedAndTheOldOneKeepsWorking) {
  // Each case is written as bad.xml and offered for KJ's row, and each must leave KJ as it was. In
  // the register case, the first "1,16," address becomes "5999,16,", and the message names
  // register 5999 of "Type" against the limit 3999.
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"not XML", "Driver Parameter data file,\nA0001,7\n", "Update failed, invalid xml format"},
      {"truncated", WithVersion(kj, "v9").substr(0, kj.size() / 2), "Update failed, invalid xml format"},
      {"malformed", Damaged(WithVersion(kj, "v9"), "</Meta>", "</Mota>"), "Update failed, invalid xml format"},
      {"no model", "<ParameterMap><Meta><ver value=\"v9\"/></Meta></ParameterMap>", "Update failed, invalid xml format"},
      {"empty", "", "Update failed, invalid xml format"},
      {"another family", SourceMap("KJV.xml"), "Update failed, model mismatch"},
      {"a register beyond the tool's", Damaged(WithVersion(kj, "v9"), "addr=\"1,16,", "addr=\"5999,16,"),
       "Update failed, register 5999 of \"Type\" is beyond 3999"},
      {"an entity expanded 3,000 times", EntityBomb(kj), "Update failed, entity declarations are not allowed (line 3)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile("files/maps/bad.xml", c.bytes);
    EXPECT_EQ(Update(3, "bad.xml"), c.message);
    // After each refusal the file, the parsed version, the row and the first item name must all
    // still be the old ones.
    ExpectOldKj();
    EXPECT_FALSE(g_file_test("xmap/KJ.xml.upd", G_FILE_TEST_EXISTS));
  }
  // A map that cannot be written beside the old one: refused, the old one kept.
  g_mkdir_with_parents("xmap/KJ.xml.upd.new", 0755);
  // The folder made above takes the name the new map would be written under, so even a valid map
  // cannot be stored.
  test::WriteFile("files/maps/good.xml", WithVersion(kj, "v3"));
  EXPECT_EQ(Update(3, "good.xml"), "Update failed, the map could not be written");
  ExpectOldKj();
}

// The wait pop-up closes with the OK sound only for a map that was replaced;
// a refused one plays the NG sound of its error pop-up alone.
TEST_F(ParamXmlPage, AnUpdateEndsWithTheOkSoundOrOnlyTheNgSound) {
  // These are the sound numbers as the stubs record them; kTap is what the picker's OK plays.
  const int kOk = 0, kNg = 1, kTap = 3;
  struct Case {
    const char* what;
    std::string bytes;
    bool blockWrite;
    const char* message;
    int sound;
  } cases[] = {
      {"done", WithVersion(kj, "v2.5"), false, "Updated successfully", kOk},
      {"another family", SourceMap("KJV.xml"), false, "Update failed, model mismatch", kNg},
      {"not XML", "Driver Parameter data file,\nA0001,7\n", false, "Update failed, invalid xml format", kNg},
      {"cannot be written", WithVersion(kj, "v3"), true, "Update failed, the map could not be written", kNg},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile("files/maps/map.xml", c.bytes);
    // The blocking folder is never removed, which is why the write case comes last: earlier cases
    // must still be able to write.
    if (c.blockWrite) g_mkdir_with_parents("xmap/KJ.xml.upd.new", 0755);
    std::vector<int> sounds;
    EXPECT_EQ(Update(3, "map.xml", &sounds), c.message);
    // Exactly two sounds are expected, so a refusal must not also play the OK sound.
    EXPECT_EQ(sounds, (std::vector<int>{kTap, c.sound})) << "the picker's OK, then the outcome";
  }
}

TEST_F(ParamXmlPage, ThePickerAsksForAFileAndCancelChangesNothing) {
  Tap(*Row(3)->UpdateButton);
  auto picker = page->SelectFile;
  ASSERT_TRUE(picker);
  // The picker filters to .xml files.
  EXPECT_EQ(picker->Extension, u".xml");
  // OK with no file chosen must prompt rather than start an update.
  Tap(*picker->OkButton);
  ASSERT_TRUE(page->Dialog1);
  EXPECT_EQ(Core::TextOf(*page->Dialog1->Message), "Please select file to load.");
  Tap(*page->Dialog1->OkButton);
  EXPECT_EQ(page->SelectFile, picker) << "the picker stays open";
  Tap(*picker->CancelButton);
  EXPECT_FALSE(page->SelectFile);
  // Waiting 300 ms gives any delayed result dialog time to appear, which shows that Cancel started
  // nothing.
  driver->RunFor(300);
  EXPECT_FALSE(page->Dialog1);
  ExpectOldKj();
}

// ---- the pickers as their openers use them ------------------------------------

class Pickers : public test::ScreensFixture {
 protected:
  // Only the pickers are tested here. The folders tool1 and backup give the browsers something
  // under ./files to step into.
  void SetUp() override {
    ScreensFixture::SetUp();
    g_mkdir_with_parents("files/tool1", 0755);
    g_mkdir_with_parents("files/backup", 0755);
    Start();
  }
  void Tap(const Core::View& v) { test::TouchView(*driver, v); }
  // Opens the picker as the contract says; the close handler records the
  // button and closes it.
  template <class T>
  Core::Ref<T> OpenPicker() {
    // The scrim is presented before the picker so it lies beneath it.
    auto p = Core::New<T>();
    p->Scrim = Core::New<Unit::Scrim>();
    pressed = nullptr;
    closes = 0;
    // A weak reference is captured because the picker's own buttons store this slot, so a strong
    // one would keep the picker alive through itself.
    Core::Slot close = Core::Slot::Function([this, weak = Core::WeakRef<T>(p)](Core::Object* sender) {
      auto picker = weak.lock();
      if (!picker) return;
      closes++;
      // Any sender other than OK, meaning only Cancel here, is recorded as "Cancel".
      pressed = sender == picker->OkButton.get() ? "OK" : "Cancel";
      // The modal loop is ended before both dialogs are dismissed, mirroring the opening order in
      // reverse.
      picker->EndModal();
      app->DismissDialog(picker->Scrim);
      app->DismissDialog(picker);
    });
    p->OkButton->OnRelease = close;
    p->CancelButton->OnRelease = close;
    app->PresentDialog(p->Scrim);
    app->PresentDialog(p, nullptr, nullptr, true);
    p->BeginModal();
    driver->RunUntilIdle();
    return p;
  }
  const char* pressed = nullptr;
  int closes = 0;
};

TEST_F(Pickers, TheFolderPickerReturnsFolderAndName) {
  auto p = OpenPicker<Unit::P2P_SelectFolder>();
  // A new folder picker starts at the files root.
  EXPECT_EQ(p->FolderPath(), u"./files");
  p->OnSetFilename(u"tool1.csv");
  Tap(*p->BrowseButton);
  ASSERT_TRUE(p->Browser);
  // The browser changes the device's current page while it is open, and its OK puts the earlier
  // value back.
  EXPECT_EQ(dev->CurrPage, 10);
  // The scrim hides while the browser is shown and comes back afterwards.
  EXPECT_FALSE(p->Scrim->Visible());
  EXPECT_TRUE(TapText("backup"));
  driver->RunUntilIdle();
  Tap(*p->Browser->OkButton);
  EXPECT_FALSE(p->Browser);
  EXPECT_EQ(dev->CurrPage, 5);
  EXPECT_TRUE(p->Scrim->Visible());
  EXPECT_EQ(p->FolderPath(), u"./files/backup");
  // A cancelled browser keeps the folder.
  Tap(*p->BrowseButton);
  EXPECT_TRUE(TapText("tool1"));
  driver->RunUntilIdle();
  Tap(*p->Browser->CancelButton);
  EXPECT_EQ(p->FolderPath(), u"./files/backup");
  Tap(*p->OkButton);
  EXPECT_STREQ(pressed, "OK");
  // A filename set before browsing survives both the browser's OK and its Cancel.
  EXPECT_EQ(p->OnGetFilename(), u"tool1.csv");
  // The close handler dismissed the picker, so it is no longer a dialog.
  EXPECT_FALSE(app->IsDialog(p.get()));
}

TEST_F(Pickers, LabelsShowWholeBesideTheirBoxesAndButtons) {
  auto folder = OpenPicker<Unit::P2P_SelectFolder>();
  // NotWhole returns an empty string when the label's text fits without being cut, and each label
  // must also end left of its box.
  for (auto& [label, box] : {std::pair{folder->FolderLabel, folder->FolderBox}, {folder->FileLabel, folder->FileBox}}) {
    EXPECT_EQ("", test::NotWhole(*label));
    EXPECT_LE(label->Bounds().x2, box->Bounds().x1) << Core::TextOf(*label);
  }
  Tap(*folder->CancelButton);
  auto file = OpenPicker<Unit::P2P_SelectFile>();
  file->BarcodeOption->SetVisible(true);
  driver->RunUntilIdle();
  auto label = file->BarcodeOption->LabelView();
  // The option's label text begins with three blanks.
  EXPECT_EQ("   Download only barcode parameter", Core::TextOf(*label));
  EXPECT_EQ("", test::NotWhole(*label));
  EXPECT_LE(file->BarcodeOption->Bounds().x2, file->CancelButton->Bounds().x1);
}

// The chosen folder and file show in the pickers' boxes as they are named.
TEST_F(Pickers, ChosenNamesShowAsTheyAre) {
  // These folder and file names hold "%", "~", "^" and "{clr1}", which must appear in the boxes
  // literally, with no markup applied.
  g_mkdir_with_parents("files/line%1~^", 0755);
  test::WriteFile("files/line%1~^/day{clr1}~.csv", "x");
  // Each picker's browser: the rows tapped in turn, then its OK.
  auto choose = [&](auto& p, std::initializer_list<const char*> rows) {
    Tap(*p.BrowseButton);
    for (const char* r : rows) {
      EXPECT_TRUE(TapText(r)) << r;
      driver->RunUntilIdle();
    }
    Tap(*p.Browser->OkButton);
  };
  auto folder = OpenPicker<Unit::P2P_SelectFolder>();
  choose(*folder, {"line%1~^"});
  EXPECT_EQ(folder->FolderPath(), u"./files/line%1~^");
  EXPECT_EQ("./files/line%1~^", Core::TextOf(*folder->FolderBox->Text));
  Tap(*folder->CancelButton);
  auto file = OpenPicker<Unit::P2P_SelectFile>();
  file->Extension = u".csv";
  // The file picker's browser is walked into the folder first, then the file is tapped.
  choose(*file, {"line%1~^", "day{clr1}~.csv"});
  EXPECT_EQ(file->FilePath(), u"./files/line%1~^/day{clr1}~.csv");
  EXPECT_EQ("./files/line%1~^/day{clr1}~.csv", Core::TextOf(*file->FileBox->Text));
  Tap(*file->CancelButton);
}

TEST_F(Pickers, TheFilePickerReturnsAFileOfItsExtensionAndCancelNothing) {
  // Only a name whose last extension begins with ".csv" in this exact case is accepted. So
  // params.csv and params.csvx pass, while params.CSV and noext are refused.
  test::WriteFile("files/tool1/params.csv", "x");
  test::WriteFile("files/tool1/params.CSV", "x");
  test::WriteFile("files/tool1/params.csvx", "x");
  test::WriteFile("files/tool1/noext", "x");
  auto p = OpenPicker<Unit::P2P_SelectFile>();
  p->Extension = u".csv";
  EXPECT_FALSE(p->BarcodeOption->Visible());
  auto choose = [&](const char* name) {
    // A refused file leaves the browser open, so it is opened again only when closed.
    if (!p->Browser) Tap(*p->BrowseButton);
    // At depth 0 the browser is at the files root and must step into tool1 first.
    if (p->Browser->Depth == 0) {
      EXPECT_TRUE(TapText("tool1"));
    }
    driver->RunUntilIdle();
    EXPECT_TRUE(TapText(name)) << name;
    driver->RunUntilIdle();
    Tap(*p->Browser->OkButton);
  };
  for (const char* refused : {"params.CSV", "noext"}) {
    SCOPED_TRACE(refused);
    choose(refused);
    ASSERT_TRUE(p->ErrorPopup);
    EXPECT_EQ(Core::TextOf(*p->ErrorPopup->Message), "Invalid file.");
    EXPECT_TRUE(p->Browser) << "the browser stays open";
    // A refused file leaves no path chosen.
    EXPECT_EQ(p->FilePath(), u"");
    Tap(*p->ErrorPopup->OkButton);
  }
  choose("params.csvx");
  EXPECT_EQ(p->FilePath(), u"./files/tool1/params.csvx");
  choose("params.csv");
  EXPECT_FALSE(p->Browser);
  EXPECT_EQ(p->FilePath(), u"./files/tool1/params.csv");
  EXPECT_EQ(p->FileBox->String, u"./files/tool1/params.csv");
  // The browser's Cancel keeps the choice; its OK with no file clears it.
  Tap(*p->BrowseButton);
  Tap(*p->Browser->CancelButton);
  EXPECT_EQ(p->FilePath(), u"./files/tool1/params.csv");
  Tap(*p->BrowseButton);
  // The browser's OK with no file selected clears the earlier choice.
  Tap(*p->Browser->OkButton);
  EXPECT_EQ(p->FilePath(), u"");
  // Cancel: the opener gets Cancel and nothing else.
  Tap(*p->CancelButton);
  EXPECT_STREQ(pressed, "Cancel");
  // The close handler ran once, so Cancel closed the picker without a second call.
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(app->IsDialog(p.get()));
}

TEST_F(Pickers, TheTypePickerStartsAtSaveAndReturnsTheChoice) {
  auto p = OpenPicker<Unit::P2P_SelectType>();
  // The type picker starts at type 0 with its first radio checked.
  EXPECT_EQ(p->OnGetType(), 0);
  EXPECT_TRUE(p->TypeRadios[0]->Checked());
  Tap(*p->TypeRadios[1]);
  EXPECT_EQ(p->OnGetType(), 1);
  EXPECT_TRUE(p->TypeRadios[1]->Checked());
  EXPECT_FALSE(p->TypeRadios[0]->Checked());
  Tap(*p->OkButton);
  EXPECT_STREQ(pressed, "OK");
  // The choice stays readable after the picker closed.
  EXPECT_EQ(p->OnGetType(), 1);
}

}  // namespace

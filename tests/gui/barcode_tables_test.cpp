// The job barcode table and the tool preset barcode table with their editors,
// driven on the real device layer's tables and files.
#include <functional>

#include "gui/page/job/barcode.hpp"
#include "gui/page/job/setting_barcode.hpp"
#include "gui/unit/barcode_item.hpp"
#include "gui/unit/barcode_item2.hpp"
#include "kit/testing/fit.hpp"
#include "kit/views/text_layout.hpp"
#include "native/barcode.h"
#include "native/job.h"
#include "tests/gui/screens_fixture.hpp"
#include "tests/support/views.hpp"

namespace {

// What an attributed text shows (leading blanks left out), and in which
// colours (0 or 1 per character but blanks).
std::string ShownCode(const Views::AttrText& t) {
  std::u16string out;
  for (auto& c : Views::ReadAttrText(t.GetString()))
    if (c.kind == Views::StyledChar::Char && !(out.empty() && c.ch == u' ')) out += c.ch;
  return Core::ToUtf8(out);
}
std::string Colours(const Views::AttrText& t) {
  std::string out;
  for (auto& c : Views::ReadAttrText(t.GetString()))
    if (c.kind == Views::StyledChar::Char && c.ch != u' ') out += char('0' + c.color);
  return out;
}

// The code column as laid out: its lines, the column's leading blanks kept.
std::vector<std::string> CodeLines(Views::AttrText& t) {
  std::vector<std::string> out;
  for (auto& l : t.Lines()) out.push_back(Core::ToUtf8(l));
  return out;
}

// The longest codes a rule holds, in the widest and the narrowest letters, in
// a table's code column: one line after the column's blanks, cut with an
// ellipsis where it does not fit.
void ExpectLongestCodesOnOneLine(const std::function<Core::Ref<Unit::BarcodeRow>(int32_t)>& row) {
  const std::string wide(32, 'W'), narrow(32, 'i');
  const struct {
    int32_t index;
    const std::string& code;
    bool cut;
  } cases[] = {{0, wide, true}, {1, wide, true}, {2, narrow, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.index);
    auto r = row(c.index);
    ASSERT_TRUE(r);
    auto lines = CodeLines(*r->CodeText);
    ASSERT_EQ(1u, lines.size()) << (lines.empty() ? "" : lines[0]);
    const std::string& line = lines[0];
    EXPECT_EQ("   ", line.substr(0, 3)) << line;
    if (c.cut) {
      EXPECT_EQ("\u2026", line.substr(line.size() - 3)) << line;
      EXPECT_EQ(c.code.substr(0, line.size() - 6), line.substr(3, line.size() - 6));
    } else {
      EXPECT_EQ("   " + c.code, line);
    }
  }
}

class BarcodeTables : public test::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    g_mkdir_with_parents(JOB_DIR, 0755);
    load_job();
    Barcode_Load();  // empty tables
  }
  void TearDown() override {
    table.reset();
    tools.reset();
    job_free();
    g_mutex_lock(&regTools.mutex);
    for (guint i = 0; i < regTools.array->len; i++) {
      RegTool_t* t = ToolManager_GetRegTool((int)i);
      if (t->barcodes) g_array_free(t->barcodes, TRUE);
      t->barcodes = nullptr;
    }
    g_mutex_unlock(&regTools.mutex);
    ScreensFixture::TearDown();
  }
  // The job barcode table presented on the root, as the job manager does.
  void OpenJobTable() {
    Start();
    table = Core::New<Page::Barcode>();
    app->PresentDialog(table);
    driver->RunUntilIdle();
  }
  Core::Ref<Page::BarcodeEditorJob> JobEditor() { return std::dynamic_pointer_cast<Page::BarcodeEditorJob>(table->Editor); }
  // Taps a button of the bar by its label.
  void Bar(const Core::Ref<Page::BarcodeTable>& t, const char* label) {
    for (auto& b : t->Menu->Buttons)
      if (Core::ToUtf8(b->Label) == label) return Touch(*b);
    ADD_FAILURE() << label;
  }
  void TapRow(const Core::Ref<Page::BarcodeTable>& t, int i) {
    auto row = t->List->ViewForItem(i);
    ASSERT_TRUE(row) << i;
    Touch(*row);
  }
  // Types a code on the keypad of the editor's code box and confirms it.
  void TypeCode(Page::BarcodeEditor& e, const std::string& code) {
    Touch(*e.CodeBox);
    ASSERT_TRUE(e.CodeBox->Keypad);
    e.CodeBox->Keypad->OnSetString(Core::S(code.c_str()));
    Touch(*e.CodeBox->Keypad->EnterKey);
  }
  void Confirm(const char* question) {
    ASSERT_TRUE(table_()->Confirm) << question;
    EXPECT_EQ(question, Core::TextOf(*table_()->Confirm->Message));
    Touch(*table_()->Confirm->OkButton);
  }
  Core::Ref<Page::BarcodeTable> table_() {
    return table ? std::static_pointer_cast<Page::BarcodeTable>(table) : std::static_pointer_cast<Page::BarcodeTable>(tools);
  }
  // Entry i of the table as "code|area|from|to|job or preset".
  std::string Entry(int32_t tab, int32_t i) {
    auto e = dev->UpdateCurrBarcode(tab, i);
    return Core::ToUtf8(e->Code) + "|" + std::to_string(e->Area) + "|" + std::to_string(e->From) + "|" +
           std::to_string(e->To) + "|" + (tab == 8 ? Core::ToUtf8(e->JobName) : std::to_string(e->Preset));
  }
  std::vector<std::string> Entries(int32_t tab) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < dev->BarcodeGetLen(tab); i++) out.push_back(Entry(tab, i));
    return out;
  }
  // Chooses job row k in the editor's job picker.
  void PickJob(int k) {
    Touch(*JobEditor()->JobButton);
    auto picker = JobEditor()->SelectJob;
    ASSERT_TRUE(picker);
    driver->RunUntilIdle();
    auto row = picker->List->ViewForItem(k);
    ASSERT_TRUE(row);
    Touch(*row);
    EXPECT_FALSE(JobEditor()->SelectJob);
  }
  void Scan(const char* code) {
    auto d = Core::New<Unit::BarcodeData>();
    d->Code = Core::S(code);
    dev->BcodeEvent->Trigger(d);
    driver->RunUntilIdle();
  }

  Core::Ref<Page::Barcode> table;
  Core::Ref<Page::SettingBarcode> tools;
};

TEST_F(BarcodeTables, JobRulesByWholeCodeAndRangeAreAddedEditedOrderedAndDeletedThenSaved) {
  ASSERT_EQ(0, dev->JobCreateNew(u"Door"));
  ASSERT_EQ(0, dev->JobCreateNew(u"Hood"));
  OpenJobTable();
  EXPECT_EQ(0, table->List->NoOfItems());
  // Nothing to move or edit in an empty table.
  for (const char* b : {"Up", "Down", "Top", "End", "Edit", "Delete"}) Bar(table, b);
  EXPECT_FALSE(table->Confirm);
  EXPECT_FALSE(table->Editor);

  // A range rule: characters 3..5 of the code.
  Bar(table, "Add");
  auto e = JobEditor();
  ASSERT_TRUE(e);
  EXPECT_EQ(0, e->Area);
  EXPECT_FALSE(e->FromBar->Enabled());
  TypeCode(*e, "AB123XY");
  Touch(*e->RangeButton);
  EXPECT_EQ(1, e->Area);
  EXPECT_EQ(1, e->Sdx);
  EXPECT_EQ(7, e->Edx);
  for (int i = 0; i < 2; i++) Touch(*e->FromBar->PlusTouch);
  for (int i = 0; i < 2; i++) Touch(*e->ToBar->MinusTouch);
  EXPECT_EQ(3, e->Sdx);
  EXPECT_EQ(5, e->Edx);
  // From beyond To and To below From are refused; the bars show the old values.
  e->OnSetSdx(6);
  e->OnSetEdx(2);
  EXPECT_EQ(3, e->Sdx);
  EXPECT_EQ(5, e->Edx);
  EXPECT_EQ(3, e->FromBar->Value);
  EXPECT_EQ(5, e->ToBar->Value);
  PickJob(1);
  EXPECT_EQ("Hood", Core::ToUtf8(e->JobBox->String));
  Touch(*e->OkButton);
  EXPECT_FALSE(table->Editor);
  EXPECT_EQ(std::vector<std::string>{"AB123XY|1|3|5|Hood"}, Entries(8));
  auto row = std::dynamic_pointer_cast<Unit::BarcodeItem>(table->List->ViewForItem(0));
  ASSERT_TRUE(row);
  EXPECT_EQ("AB123XY", ShownCode(*row->CodeText));
  EXPECT_EQ("0011100", Colours(*row->CodeText)) << "the compared part in red";
  EXPECT_EQ("3", Core::TextOf(*row->FromText));

  // Whole-code rules; a code edit after a range returns to "All".
  for (auto [code, job] : {std::pair{"CODE-1", 0}, std::pair{"CODE-2", 1}}) {
    Bar(table, "Add");
    TypeCode(*JobEditor(), code);
    Touch(*JobEditor()->RangeButton);
    TypeCode(*JobEditor(), code);
    EXPECT_EQ(0, JobEditor()->Area);
    EXPECT_EQ(0, JobEditor()->Edx);
    PickJob(job);
    Touch(*JobEditor()->OkButton);
  }
  EXPECT_EQ((std::vector<std::string>{"AB123XY|1|3|5|Hood", "CODE-1|0|0|0|Door", "CODE-2|0|0|0|Hood"}), Entries(8));
  EXPECT_EQ("-", Core::TextOf(*std::dynamic_pointer_cast<Unit::BarcodeItem>(table->List->ViewForItem(1))->FromText));

  // "OK" with an empty code adds nothing; "Cancel" changes nothing.
  Bar(table, "Add");
  Touch(*JobEditor()->OkButton);
  Bar(table, "Add");
  TypeCode(*JobEditor(), "NOPE");
  Touch(*JobEditor()->CancelButton);
  EXPECT_EQ(3, dev->BarcodeGetLen(8));

  // Order: the last up one, then the first to the end ("End ?"); "Top" on the
  // first row asks nothing.
  TapRow(table, 2);
  Bar(table, "Up");
  EXPECT_EQ(1, table->List->SelectedItem());
  TapRow(table, 0);
  Bar(table, "Top");
  EXPECT_FALSE(table->Confirm);
  Bar(table, "End");
  Confirm("End ?");
  EXPECT_EQ(2, table->List->SelectedItem());
  EXPECT_EQ((std::vector<std::string>{"CODE-2|0|0|0|Hood", "CODE-1|0|0|0|Door", "AB123XY|1|3|5|Hood"}), Entries(8));
  Bar(table, "Top");
  Confirm("Top ?");
  EXPECT_EQ(0, table->List->SelectedItem());

  // Edit: the editor opens with the rule; a new job is stored in its place.
  TapRow(table, 0);
  Bar(table, "Edit");
  e = JobEditor();
  ASSERT_TRUE(e);
  EXPECT_EQ("AB123XY", Core::ToUtf8(e->CodeBox->String));
  EXPECT_EQ(1, e->Area);
  EXPECT_EQ(3, e->FromBar->Value);
  EXPECT_EQ(5, e->ToBar->Value);
  EXPECT_EQ("Hood", Core::ToUtf8(e->JobBox->String));
  PickJob(0);
  Touch(*e->OkButton);
  EXPECT_EQ("AB123XY|1|3|5|Door", Entry(8, 0));

  // Delete the selected one, then the ticked ones in select mode.
  TapRow(table, 1);
  Bar(table, "Delete");
  Confirm("Delete?");
  EXPECT_EQ((std::vector<std::string>{"AB123XY|1|3|5|Door", "CODE-1|0|0|0|Door"}), Entries(8));
  EXPECT_EQ(-1, table->List->SelectedItem());

  // Saved by the opener when "Back" closes the screen.
  ASSERT_EQ(0, dev->BarcodeSave(8));
  EXPECT_EQ("AB123XY~1~3~5~Door~\nCODE-1~0~0~0~Door~\n", test::ReadFile(dir / "files/barcode.lumo"));

  Bar(table, "Select");
  TapRow(table, 1);
  EXPECT_TRUE(dev->UpdateCurrBarcode(8, 1)->Select);
  auto check = std::dynamic_pointer_cast<Unit::BarcodeItem>(table->List->ViewForItem(1))->Check;
  EXPECT_TRUE(check->Visible());
  EXPECT_EQ(2, check->GetFrameNumber());
  Bar(table, "Delete");
  Confirm("Delete?");
  EXPECT_EQ(std::vector<std::string>{"AB123XY|1|3|5|Door"}, Entries(8));
  EXPECT_FALSE(table->SelectMode);
}

TEST_F(BarcodeTables, SelectAllAlternatesAndDeleteWithNothingTickedOnlyEndsSelectMode) {
  for (const char* c : {"A1", "A2", "A3"}) dev->BarcodeAddJob(8, Core::S(c), 0, 0, 0, u"J");
  OpenJobTable();
  Bar(table, "Select All");
  EXPECT_EQ("Deselect All", Core::ToUtf8(table->Menu->Buttons[8]->Label));
  for (int i = 0; i < 3; i++) EXPECT_TRUE(dev->UpdateCurrBarcode(8, i)->Select);
  Bar(table, "Deselect All");
  EXPECT_EQ("Select All", Core::ToUtf8(table->Menu->Buttons[8]->Label));
  for (int i = 0; i < 3; i++) EXPECT_FALSE(dev->UpdateCurrBarcode(8, i)->Select);
  Bar(table, "Delete");
  Confirm("Delete?");
  EXPECT_EQ(3, dev->BarcodeGetLen(8));
  EXPECT_FALSE(table->SelectMode);
}

TEST_F(BarcodeTables, TenRulesScrollNineDoNot) {
  for (int i = 0; i < 9; i++) dev->BarcodeAddJob(8, u"C" + Core::FromInt(i), 0, 0, 0, u"J");
  OpenJobTable();
  EXPECT_FALSE(table->Scrollbar->Visible());
  dev->BarcodeAddJob(8, u"C9", 0, 0, 0, u"J");
  table->RefreshBarcodes();
  EXPECT_TRUE(table->Scrollbar->Visible());
  EXPECT_TRUE(table->SlideHandler->Enabled());
}

TEST_F(BarcodeTables, CodesWithMarkupCharactersShowAsTheyAre) {
  dev->BarcodeAddJob(8, u"A{clr1}B%C^", 1, 2, 7, u"J");
  dev->BarcodeAddJob(8, u"{parc}x}", 0, 0, 0, u"J");
  OpenJobTable();
  auto row = std::dynamic_pointer_cast<Unit::BarcodeItem>(table->List->ViewForItem(0));
  ASSERT_TRUE(row);
  EXPECT_EQ("A{clr1}B%C^", ShownCode(*row->CodeText));
  EXPECT_EQ("01111110000", Colours(*row->CodeText)) << "only characters 2..7 in red";
  row = std::dynamic_pointer_cast<Unit::BarcodeItem>(table->List->ViewForItem(1));
  EXPECT_EQ("{parc}x}", ShownCode(*row->CodeText));
  // The editor's code box too.
  TapRow(table, 0);
  Bar(table, "Edit");
  ASSERT_TRUE(JobEditor());
  EXPECT_EQ("A{clr1}B%C^", ShownCode(*JobEditor()->CodeBox->AttrText));
  EXPECT_EQ("01111110000", Colours(*JobEditor()->CodeBox->AttrText));
  Touch(*JobEditor()->OkButton);
  EXPECT_EQ("A{clr1}B%C^|1|2|7|J", Entry(8, 0)) << "stored unchanged";
}

TEST_F(BarcodeTables, TheLongestCodesStayOnTheirRowsLine) {
  const std::u16string wide(32, u'W'), narrow(32, u'i');
  dev->BarcodeAddJob(8, wide, 0, 0, 0, u"J");
  dev->BarcodeAddJob(8, wide, 1, 2, 9, u"J");
  dev->BarcodeAddJob(8, narrow, 0, 0, 0, u"J");
  OpenJobTable();
  ExpectLongestCodesOnOneLine([&](int32_t i) { return std::dynamic_pointer_cast<Unit::BarcodeRow>(table->List->ViewForItem(i)); });
}

TEST_F(BarcodeTables, ACodeTheTableFileCannotHoldIsRefusedBeforeSaving) {
  OpenJobTable();
  const std::string longest(32, 'C');
  // A code a rule cannot hold as it was scanned: said, with the NG sound, and
  // nothing saved (a cut code would never match the code it came from).
  const struct {
    std::string code;
    const char* said;
  } refused[] = {{"AB~CD", "A barcode cannot hold \"~\" or a line break."},
                 {"AB\nCD", "A barcode cannot hold \"~\" or a line break."},
                 {"AB\rCD", "A barcode cannot hold \"~\" or a line break."},
                 {longest + "X", "A barcode can be up to 32 characters."},
                 {"SER-4711-" + std::string(54, '7'), "A barcode can be up to 32 characters."}};
  for (auto& c : refused) {
    SCOPED_TRACE(c.code);
    Scan(c.code.c_str());
    auto e = JobEditor();
    ASSERT_TRUE(e);
    EXPECT_EQ(c.code, Core::ToUtf8(e->CodeBox->String)) << "the whole code, uncut";
    int ng = Sounds(1);
    Touch(*e->OkButton);
    ASSERT_TRUE(e->Error);
    EXPECT_EQ(c.said, Core::TextOf(*e->Error->Message));
    EXPECT_EQ(ng + 1, Sounds(1));
    EXPECT_EQ(e, table->Editor) << "the editor stays open";
    Touch(*e->Error->OkButton);
    EXPECT_FALSE(e->Error);
    Touch(*e->CancelButton);
    EXPECT_EQ(0, dev->BarcodeGetLen(8));
  }
  // A code of 32 characters is kept whole.
  Scan(longest.c_str());
  Touch(*JobEditor()->OkButton);
  EXPECT_FALSE(JobEditor());
  EXPECT_EQ(longest + "|0|0|0|", Entry(8, 0));
  dev->BarcodeDelete(8, 0);
  // The same for the job name.
  Bar(table, "Add");
  JobEditor()->TakeCode(u"GOOD");
  JobEditor()->JobBox->OnSetString(u"a~b");
  Touch(*JobEditor()->OkButton);
  ASSERT_TRUE(JobEditor()->Error);
  EXPECT_EQ("A job name cannot hold \"~\" or a line break.", Core::TextOf(*JobEditor()->Error->Message));
  Touch(*JobEditor()->Error->OkButton);
  Touch(*JobEditor()->CancelButton);
  EXPECT_EQ(0, dev->BarcodeGetLen(8));
}

TEST_F(BarcodeTables, AScannedCodeOpensTheEditorAndThenFindsItsJob) {
  ASSERT_EQ(0, dev->JobCreateNew(u"Door"));
  ASSERT_EQ(0, dev->JobCreateNew(u"Hood"));
  OpenJobTable();
  Scan("SER-4711-XX");
  auto e = JobEditor();
  ASSERT_TRUE(e);
  EXPECT_EQ("SER-4711-XX", Core::ToUtf8(e->CodeBox->String));
  Touch(*e->RangeButton);
  // A second scan replaces the code and returns to "All", in the same editor.
  Scan("SER-4712-YY");
  EXPECT_EQ(e, JobEditor());
  EXPECT_EQ("SER-4712-YY", Core::ToUtf8(e->CodeBox->String));
  EXPECT_EQ(0, e->Area);
  Touch(*e->RangeButton);
  for (int i = 0; i < 4; i++) Touch(*e->FromBar->PlusTouch);  // 5..11: "4712-YY"
  PickJob(1);
  Touch(*e->OkButton);
  dev->BarcodeAddJob(8, u"SER-4711-XX", 0, 0, 0, u"Door");
  ASSERT_EQ((std::vector<std::string>{"SER-4712-YY|1|5|11|Hood", "SER-4711-XX|0|0|0|Door"}), Entries(8));

  // The device layer's lookup: the first rule that matches wins.
  struct Case {
    const char16_t* code;
    int32_t rule;
  };
  const Case cases[] = {
      {u"SER-4711-XX", 1},  {u"ABC-4712-YY", 0},  // the range ignores the rest
      {u"SER-4712-Y", -1},  // shorter than the range's end
      {u"SER-4711-X", -1}, {u"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rule, dev->BarcodeFind(8, c.code)) << Core::ToUtf8(c.code);
  int32_t rule = dev->BarcodeFind(8, u"XYZ-4712-YY");
  ASSERT_EQ(0, rule);
  EXPECT_EQ(1, dev->FindJdxByName(dev->UpdateCurrBarcode(8, rule)->JobName));
}

// ---- the tool preset barcode table -----------------------------------------------------

class PresetTables : public BarcodeTables {
 protected:
  void OpenToolTable(int32_t curr) {
    Start();
    dev->OnSetCurrTdx(curr);
    tools = test::Place<Page::SettingBarcode>(*app, {190, 40, 1280, 800});
    tools->Show();
    driver->RunUntilIdle();
  }
  Core::Ref<Page::BarcodeEditorPreset> Editor() {
    return std::dynamic_pointer_cast<Page::BarcodeEditorPreset>(tools->Editor);
  }
  std::string File(const char* tool) { return test::ReadFile(dir / (std::string("files/tools/") + tool + "/barcode.kj")); }
  void Tools() {
    AddTool("KJ-1", "S1", 2, 100, 0);
    AddTool("KJ-2", "S2", 3, 101, 0);
    g_mkdir_with_parents("files/tools/KJ-1", 0755);
    g_mkdir_with_parents("files/tools/KJ-2", 0755);
  }
};

TEST_F(PresetTables, ARuleForOneToolIsSavedAtOnceAndOneForAllToolsReachesEveryTool) {
  Tools();
  OpenToolTable(1);
  EXPECT_FALSE(tools->NoToolText->Visible());
  EXPECT_TRUE(tools->Switch->Visible());
  EXPECT_EQ("0", Core::TextOf(*tools->CountText));

  Bar(tools, "Add");
  auto e = Editor();
  ASSERT_TRUE(e);
  EXPECT_EQ(e, driver->Modals().back());
  EXPECT_FALSE(tools->Enabled());
  EXPECT_EQ(1, e->Preset);
  EXPECT_FALSE(e->AddAll);
  EXPECT_TRUE(e->AddAllButton->Visible());
  TypeCode(*e, "LOT77");
  Touch(*e->RangeButton);
  EXPECT_EQ(5, e->Edx);
  Touch(*e->PresetButtons[16]);  // "   Multi Sequence-B"
  EXPECT_EQ(17, e->Preset);
  Touch(*e->OkButton);
  EXPECT_TRUE(tools->Enabled());
  EXPECT_EQ(std::vector<std::string>{"LOT77|1|1|5|17"}, Entries(1));
  EXPECT_EQ(0, dev->BarcodeGetLen(0));
  EXPECT_EQ("LOT77~1~1~5~17~\n", File("KJ-2"));
  EXPECT_EQ("1", Core::TextOf(*tools->CountText));
  auto row = std::dynamic_pointer_cast<Unit::BarcodeItem2>(tools->List->ViewForItem(0));
  ASSERT_TRUE(row);
  EXPECT_EQ("MS-B", Core::TextOf(*row->LastText));

  // For all tools: appended to each tool's table and file; the new last row selected.
  Bar(tools, "Add");
  TypeCode(*Editor(), "ALL-1");
  Touch(*Editor()->PresetButtons[14]);  // "   15"
  Touch(*Editor()->AddAllButton);
  Touch(*Editor()->OkButton);
  EXPECT_EQ((std::vector<std::string>{"LOT77|1|1|5|17", "ALL-1|0|0|0|15"}), Entries(1));
  EXPECT_EQ(std::vector<std::string>{"ALL-1|0|0|0|15"}, Entries(0));
  EXPECT_EQ("ALL-1~0~0~0~15~\n", File("KJ-1"));
  EXPECT_EQ("LOT77~1~1~5~17~\nALL-1~0~0~0~15~\n", File("KJ-2"));
  EXPECT_EQ(1, tools->List->SelectedItem());

  // Editing hides "Add to all tools"; every change is saved at once.
  Bar(tools, "Edit");
  ASSERT_TRUE(Editor());
  EXPECT_FALSE(Editor()->AddAllButton->Visible());
  EXPECT_EQ(15, Editor()->Preset);
  Touch(*Editor()->PresetButtons[2]);
  Touch(*Editor()->OkButton);
  Bar(tools, "Top");
  Confirm("Top ?");
  EXPECT_EQ("ALL-1~0~0~0~3~\nLOT77~1~1~5~17~\n", File("KJ-2"));
  Bar(tools, "Select");
  TapRow(tools, 1);
  Bar(tools, "Delete");
  Confirm("Delete?");
  EXPECT_EQ("ALL-1~0~0~0~3~\n", File("KJ-2"));
  EXPECT_EQ("ALL-1~0~0~0~15~\n", File("KJ-1")) << "the other tool's table is its own";
  EXPECT_EQ("Desel All", [&] {
    Bar(tools, "Select All");
    return Core::ToUtf8(tools->Menu->Buttons[8]->Label);
  }());

  // The switch goes into the settings record of the current tool only.
  Touch(*tools->Switch);
  EXPECT_TRUE(dev->GetSettingBarcodeTdx(1));
  EXPECT_FALSE(dev->GetSettingBarcodeTdx(0));
}

TEST_F(PresetTables, TheLongestCodesStayOnTheirRowsLine) {
  Tools();
  const std::u16string wide(32, u'W'), narrow(32, u'i');
  dev->BarcodeAddPreset(1, wide, 0, 0, 0, 3);
  dev->BarcodeAddPreset(1, wide, 1, 2, 9, 16);
  dev->BarcodeAddPreset(1, narrow, 0, 0, 0, 5);
  OpenToolTable(1);
  ExpectLongestCodesOnOneLine([&](int32_t i) { return std::dynamic_pointer_cast<Unit::BarcodeRow>(tools->List->ViewForItem(i)); });
}

TEST_F(PresetTables, ACodeLongerThanARuleHoldsIsRefused) {
  Tools();
  OpenToolTable(1);
  Bar(tools, "Add");
  auto e = Editor();
  ASSERT_TRUE(e);
  e->TakeCode(Core::S(std::string(33, 'P')));
  Touch(*e->OkButton);
  EXPECT_EQ(e, Editor()) << "the editor stays open";
  ASSERT_TRUE(e->Error);
  EXPECT_EQ("A barcode can be up to 32 characters.", Core::TextOf(*e->Error->Message));
  Touch(*e->Error->OkButton);
  Touch(*e->CancelButton);
  EXPECT_EQ(0, dev->BarcodeGetLen(1));
  EXPECT_FALSE(g_file_test((dir / "files/tools/KJ-2/barcode.kj").c_str(), G_FILE_TEST_EXISTS));
}

TEST_F(PresetTables, WithoutACurrentToolTheNoticeShowsAndTheTableFollowsTheChoice) {
  Tools();
  dev->BarcodeAddPreset(0, u"K1", 0, 0, 0, 4);
  OpenToolTable(-1);
  EXPECT_TRUE(tools->NoToolText->IsShown());
  EXPECT_FALSE(tools->Switch->Visible());
  EXPECT_EQ("", Core::TextOf(*tools->CountText));
  EXPECT_EQ(0, tools->List->NoOfItems());
  dev->OnSetCurrTdx(0);
  driver->RunUntilIdle();
  EXPECT_FALSE(tools->NoToolText->Visible());
  EXPECT_EQ(1, tools->List->NoOfItems());
  EXPECT_EQ("1", Core::TextOf(*tools->CountText));
}

// Each table's bar shows every label whole, also the deselect label that
// "Select All" puts in its place.
TEST_F(PresetTables, TheBarsLabelsShowWholeThroughSelectAll) {
  Tools();
  dev->BarcodeAddJob(8, u"A1", 0, 0, 0, u"J");
  dev->BarcodeAddPreset(0, u"K1", 0, 0, 0, 4);
  const struct {
    const char* deselect;
    std::function<Core::Ref<Page::BarcodeTable>()> open;
  } cases[] = {{"Deselect All",
                [&]() -> Core::Ref<Page::BarcodeTable> {
                  OpenJobTable();
                  return table;
                }},
               {"Desel All", [&]() -> Core::Ref<Page::BarcodeTable> {
                  app->DismissDialog(table);
                  dev->OnSetCurrTdx(0);
                  tools = test::Place<Page::SettingBarcode>(*app, {190, 40, 1280, 800});
                  tools->Show();
                  driver->RunUntilIdle();
                  return tools;
                }}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.deselect);
    auto t = c.open();
    EXPECT_EQ(std::vector<std::string>{}, Core::CutTexts(t->Menu));
    for (const char* press : {"Select", "Select All", c.deselect}) {
      Bar(t, press);
      EXPECT_EQ(std::vector<std::string>{}, Core::CutTexts(t->Menu)) << "after " << press;
    }
    EXPECT_EQ("Select All", Core::ToUtf8(t->Menu->Buttons[8]->Label));
  }
}

TEST_F(PresetTables, ElevenRulesShowTheScrollbarTenDoNot) {
  Tools();
  for (int i = 0; i < 10; i++) dev->BarcodeAddPreset(0, u"C" + Core::FromInt(i), 0, 0, 0, 1);
  OpenToolTable(0);
  EXPECT_FALSE(tools->Scrollbar->Visible());
  dev->BarcodeAddPreset(0, u"C10", 0, 0, 0, 1);
  tools->RefreshBarcodes();
  EXPECT_TRUE(tools->Scrollbar->Visible());
}

}  // namespace

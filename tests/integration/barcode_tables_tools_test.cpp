// The barcode table inside a KJ(V) tool: read from toolsim through the tool's
// barcode window, edited and cleared, with the register writes checked on the
// simulator's access log; and the tool preset barcode table taking the codes
// the tools read. The real device layer on loopback.
#include "gui/application/device.hpp"
#include "gui/page/job/param_barcode.hpp"
#include "gui/page/job/setting_barcode.hpp"
#include "gui/unit/barcode_item3.hpp"
#include "kit/testing/driver.hpp"
#include "kit/views/text_layout.hpp"
#include "native/operation.h"
#include "native/setting.h"
#include "resources/bitmaps.hpp"
#include "tests/integration/gui_tools_env.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/views.hpp"

namespace {

using Writes = std::vector<std::pair<int, int>>;

class ParamBarcodeTools : public tools_env::GuiToolsEnv {
 protected:
  void TearDown() override {
    Application::Device()->OnSetCurrTdx(-1);
    screen.reset();
    tools.reset();
    GuiToolsEnv::TearDown();
  }
  // Tools of these model types, registered and connected, then the screen on
  // the real device object with tool 1 current.
  void Start(const std::vector<uint8_t>& types) {
    setting = dft_setting;
    for (size_t k = 0; k < types.size(); k++) AddTool("T" + std::to_string(k + 1), types[k]);
    StartAll();
    DiscoverAndRegisterAll();
    StartDriver();
    auto dev = Application::Device();
    dev->nativeServices.sound = [](int) {};
    dev->OnSetBackupManager(false);
    dev->OnSetCurrTdx(0);
    screen = test::Place<Page::ParamBarcode>(*driver->root(), {190, 40, 1280, 800});
  }
  // The tab chosen (or a write done): the table read back behind the pop-up.
  void ReadBack() {
    driver->RunFor(300);
    driver->Pass();
    ASSERT_FALSE(screen->Wait);
  }
  // The writes tool n received in its barcode window (the first count of them).
  Writes WritesOf(int n, size_t count = SIZE_MAX) {
    Writes out;
    for (auto& a : sim.Accesses(n))
      if (a.fn == 6 && a.addr >= 5000 && a.addr <= 5038 && out.size() < count) out.emplace_back(a.addr, a.value);
    return out;
  }
  // The writes that store entry i: index, preset, range, 32 characters, store.
  static Writes EntryWrites(int i, int preset, int from, int to, const std::u16string& code) {
    Writes w{{5000, i}, {5001, preset}, {5002, from}, {5003, to}};
    for (int k = 0; k < 32; k++) w.emplace_back(5007 + k, k < (int)code.size() ? code[(size_t)k] : 0);
    w.emplace_back(5006, 1);
    return w;
  }
  Core::Ref<Unit::BarcodeItem3> Row(int i) {
    return std::dynamic_pointer_cast<Unit::BarcodeItem3>(screen->List->ViewForItem(i));
  }
  Core::Ref<Page::BarcodeEditorPreset> Editor() {
    return std::dynamic_pointer_cast<Page::BarcodeEditorPreset>(screen->Editor);
  }
  static bool Same(const toolsim::TableEntry& a, const toolsim::TableEntry& b) {
    return a.preset == b.preset && a.from == b.from && a.to == b.to && a.code == b.code;
  }

  Core::Ref<Page::ParamBarcode> screen;
  Core::Ref<Page::SettingBarcode> tools;
};

TEST_F(ParamBarcodeTools, TheToolsTableIsReadEditedAndCleared) {
  ASSERT_NO_FATAL_FAILURE(Start({3}));
  sim.SetBarcodeEntry(1, 0, {3, 2, 4, u"XABCY"});
  sim.SetBarcodeEntry(1, 2, {16, 0, 0, u"WHOLE"});
  sim.SetBarcodeEntry(1, 5, {5, 4, 2, u"BAD"});  // To below From: the whole code
  sim.ClearAccesses(1);
  screen->Show();
  EXPECT_TRUE(screen->Wait);
  EXPECT_EQ(screen->Wait, driver->Modals().back());
  ASSERT_NO_FATAL_FAILURE(ReadBack());

  // Each entry: its index written, then the window read.
  auto log = sim.Accesses(1);
  std::vector<std::tuple<int, int, int>> reads;
  for (auto& a : log)
    if (a.addr >= 5000 && a.addr <= 5038) reads.emplace_back(a.fn, a.addr, a.fn == 6 ? a.value : a.count);
  ASSERT_EQ(90u, reads.size());
  for (int i = 0; i < 30; i++) {
    EXPECT_EQ(std::make_tuple(6, 5000, i), reads[(size_t)i * 3]);
    EXPECT_EQ(std::make_tuple(3, 5000, 4), reads[(size_t)i * 3 + 1]);
    EXPECT_EQ(std::make_tuple(3, 5007, 32), reads[(size_t)i * 3 + 2]);
  }
  struct Shown {
    int row;
    const char* code;
    const char* from;
    const char* to;
    const char* preset;
  };
  for (const Shown& s : {Shown{0, "XABCY", "2", "4", "P.3"}, Shown{1, "", "", "", ""},
                         Shown{2, "WHOLE", "-", "-", "MS-A"}, Shown{5, "BAD", "-", "-", "P.5"}}) {
    auto row = Row(s.row);
    ASSERT_TRUE(row) << s.row;
    std::u16string code;
    for (auto& c : Views::ReadAttrText(row->CodeText->GetString()))
      if (c.kind == Views::StyledChar::Char && c.ch != u' ') code += c.ch;
    EXPECT_EQ(s.code, Core::ToUtf8(code)) << s.row;
    EXPECT_EQ(s.from, Core::TextOf(*row->FromText)) << s.row;
    EXPECT_EQ(s.to, Core::TextOf(*row->ToText)) << s.row;
    EXPECT_EQ(s.preset, Core::TextOf(*row->LastText)) << s.row;
  }

  // An existing entry opens as it is; a range entry as "Range".
  Tap(*Row(0));
  ASSERT_TRUE(Editor());
  EXPECT_EQ("Edit barcode data (No.1)", Core::TextOf(*Editor()->Title));
  EXPECT_EQ(1, Editor()->Area);
  EXPECT_EQ(2, Editor()->Sdx);
  EXPECT_EQ(4, Editor()->Edx);
  EXPECT_EQ(3, Editor()->Preset);
  Tap(*Editor()->CancelButton);
  Tap(*Row(5));
  ASSERT_TRUE(Editor());
  EXPECT_EQ(0, Editor()->Area);
  Tap(*Editor()->CancelButton);

  // A 3-character code into the empty slot 2 (No.2): its characters, then
  // zeros to 5038, then the store command.
  sim.ClearAccesses(1);
  Tap(*Row(1));
  ASSERT_TRUE(Editor());
  EXPECT_EQ(1, Editor()->Preset) << "an empty slot opens with the defaults";
  Editor()->TakeCode(u"ABC");
  Tap(*Editor()->PresetButtons[6]);
  Tap(*Editor()->OkButton);
  EXPECT_FALSE(Editor());
  EXPECT_EQ(EntryWrites(1, 7, 0, 0, u"ABC"), WritesOf(1, 37));
  ASSERT_NO_FATAL_FAILURE(ReadBack());
  EXPECT_TRUE(Same({7, 0, 0, u"ABC"}, sim.BarcodeEntry(1, 1)));

  // A 32-character code with a range fills the window to 5038.
  const std::u16string full = u"0123456789ABCDEFGHIJKLMNOPQRSTUV";
  sim.ClearAccesses(1);
  Tap(*Row(3));
  Editor()->TakeCode(full);
  Tap(*Editor()->RangeButton);
  Tap(*Editor()->FromBar->PlusTouch);
  Tap(*Editor()->OkButton);
  EXPECT_EQ(EntryWrites(3, 1, 2, 32, full), WritesOf(1, 37));
  ASSERT_NO_FATAL_FAILURE(ReadBack());
  EXPECT_TRUE(Same({1, 2, 32, full}, sim.BarcodeEntry(1, 3)));

  // "OK" with the code emptied clears the slot.
  sim.ClearAccesses(1);
  Tap(*Row(0));
  Editor()->TakeCode(u"");
  Tap(*Editor()->OkButton);
  EXPECT_EQ(EntryWrites(0, 0, 0, 0, u""), WritesOf(1, 37));
  ASSERT_NO_FATAL_FAILURE(ReadBack());
  EXPECT_TRUE(Same({}, sim.BarcodeEntry(1, 0)));
  EXPECT_EQ("", Core::TextOf(*Row(0)->LastText));

  // A code scanned while no editor is open changes nothing; into an open one it goes.
  auto scan = Core::New<Unit::BarcodeData>();
  scan->Code = u"SCAN1";
  Application::Device()->BcodeEvent->Trigger(scan);
  driver->Pass();
  EXPECT_FALSE(Editor());
  Tap(*Row(4));
  Tap(*Editor()->RangeButton);
  Application::Device()->BcodeEvent->Trigger(scan);
  driver->Pass();
  EXPECT_EQ("SCAN1", Core::ToUtf8(Editor()->CodeBox->String));
  EXPECT_EQ(0, Editor()->Area);
  Tap(*Editor()->CancelButton);

  // "Clear All": "Cancel" writes nothing, "OK" writes 5005 := 2.
  sim.ClearAccesses(1);
  Tap(*screen->ClearButton);
  ASSERT_TRUE(screen->Confirm);
  EXPECT_EQ("Clear all?", Core::TextOf(*screen->Confirm->Message));
  Tap(*screen->Confirm->CancelButton);
  EXPECT_TRUE(WritesOf(1).empty());
  Tap(*screen->ClearButton);
  Tap(*screen->Confirm->OkButton);
  EXPECT_EQ((Writes{{5005, 2}}), WritesOf(1, 1));
  ASSERT_NO_FATAL_FAILURE(ReadBack());
  for (int i : {1, 2, 3, 5}) EXPECT_TRUE(Same({}, sim.BarcodeEntry(1, i))) << i;
  EXPECT_EQ("", Core::TextOf(*Row(2)->LastText));
}

TEST_F(ParamBarcodeTools, AddToAllToolsWritesTheConnectedKjAndKjvToolsOnly) {
  ASSERT_NO_FATAL_FAILURE(Start({3, 5, 3}));
  screen->Show();
  ASSERT_NO_FATAL_FAILURE(ReadBack());
  for (int n = 1; n <= 3; n++) sim.ClearAccesses(n);
  Tap(*Row(6));
  Editor()->TakeCode(u"EVERY");
  Tap(*Editor()->AddAllButton);
  Tap(*Editor()->OkButton);
  EXPECT_EQ(EntryWrites(6, 1, 0, 0, u"EVERY"), WritesOf(3, 37));
  EXPECT_TRUE(WritesOf(2).empty()) << "a tool of another type";
  ASSERT_NO_FATAL_FAILURE(ReadBack());
  EXPECT_TRUE(Same({1, 0, 0, u"EVERY"}, sim.BarcodeEntry(1, 6)));
  EXPECT_TRUE(Same({1, 0, 0, u"EVERY"}, sim.BarcodeEntry(3, 6)));
  EXPECT_TRUE(Same({}, sim.BarcodeEntry(2, 6)));
}

TEST_F(ParamBarcodeTools, ThePresetTableTakesTheCodesTheToolsRead) {
  ASSERT_NO_FATAL_FAILURE(Start({2, 3}));
  screen->Hide();
  auto dev = Application::Device();
  dev->ClearFet();
  tools = test::Place<Page::SettingBarcode>(*driver->root(), {190, 40, 1280, 800});
  tools->Show();
  // Shown: both tools send their results (mode 2: nothing stored is fetched).
  ASSERT_TRUE(GuiUntil([&] { return sim.Reg(1, 4015) == 2 && sim.Reg(2, 4015) == 2; }));

  // A code the current tool reads opens the editor with it; the result is
  // acknowledged and logged once.
  toolsim::Result r;
  r.status = 7;
  r.barcode = "LOT-1";
  sim.Fasten(1, r);
  ASSERT_TRUE(GuiUntil([&] { return tools->Editor != nullptr; }));
  EXPECT_EQ("LOT-1", Core::ToUtf8(tools->Editor->CodeBox->String));
  EXPECT_TRUE(toolsim::Sim::WaitFor([&] { return sim.Acks(1) == 1; }, 5000)) << "acknowledged once logged";
  EXPECT_TRUE(GuiUntil([&] { return get_fet_len() == 1; }));
  Tap(*tools->Editor->CancelButton);

  // A plain result of the other tool asks nothing; a code it reads asks
  // whether to switch; "OK" switches and opens the editor with that code.
  r.status = 1;
  r.barcode.clear();
  sim.Fasten(2, r);
  ASSERT_TRUE(GuiUntil([&] { return sim.Acks(2) == 1; }));
  GuiPass();
  EXPECT_FALSE(tools->Confirm);
  r.status = 7;
  r.barcode = "LOT-2";
  sim.Fasten(2, r);
  ASSERT_TRUE(GuiUntil([&] { return tools->Confirm != nullptr; }));
  EXPECT_EQ("A barcode has been received from KJVT2.\nDo you want to switch target tools?",
            Core::TextOf(*tools->Confirm->Message));
  Tap(*tools->Confirm->OkButton);
  EXPECT_EQ(1, dev->CurrTdx);
  ASSERT_TRUE(tools->Editor);
  EXPECT_EQ("LOT-2", Core::ToUtf8(tools->Editor->CodeBox->String));
  Tap(*tools->Editor->OkButton);
  EXPECT_EQ(1, dev->BarcodeGetLen(1));
  EXPECT_EQ(0, dev->BarcodeGetLen(0));
  EXPECT_TRUE(GuiUntil([&] { return get_fet_len() == 3; })) << "each result logged once";
  GuiPass();
  EXPECT_EQ(3, get_fet_len());
  EXPECT_TRUE(toolsim::Sim::WaitFor([&] { return sim.Acks(2) == 2; }, 5000)) << sim.Acks(2);

  // Hidden: the tools' event connections are off.
  tools->Hide();
  EXPECT_EQ(0, sim.Reg(1, 4015));
  EXPECT_EQ(0, sim.Reg(2, 4015));
}

}  // namespace

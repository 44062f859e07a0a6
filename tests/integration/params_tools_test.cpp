// The parameter screen on a toolsim tool of each model family, over the real
// device layer on loopback: one item of each kind changed through the screen
// and checked in the tool's registers, presets switched, the model steps and
// multi-sequence commands edited, a map whose text and IPv4 items list too few
// registers, drags that start on a row's box, and a tool that goes away while
// a page is open.
#include <algorithm>
#include <functional>

#include "gui/application/current_device.hpp"
#include "gui/application/device.hpp"
#include "gui/page/params/parameters.hpp"
#include "gui/unit/check_list.hpp"
#include "gui/unit/param_ipv4.hpp"
#include "gui/unit/param_text.hpp"
#include "gui/unit/select_box.hpp"
#include "kit/core/examine.hpp"
#include "kit/testing/driver.hpp"
#include "native/setting.h"
#include "native/xml.h"
#include "resources/bitmaps.hpp"
#include "tests/integration/gui_tools_env.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/slide_off.hpp"
#include "tests/support/views.hpp"

namespace {

using Form = Application::ParamForm;

class ParamsTools : public tools_env::GuiToolsEnv {
 protected:
  void TearDown() override {
    Application::Device()->OnSetCurrTdx(-1);
    screen.reset();
    GuiToolsEnv::TearDown();
    for (int t = 0; t < XMAP_TYPES; t++) xmap_ClearAll(t);
  }
  // The installed maps (or the given ones) in the working folder.
  static void InstallMaps(const std::vector<std::pair<std::string, std::string>>& own = {}) {
    g_mkdir_with_parents("xmap", 0755);
    for (const char* f : {"LN", "KJ", "KJV", "LNV", "KWV", "LNV+"})
      test::WriteFile(std::string("xmap/") + f + ".xml",
                      test::ReadFile(std::string(QTD_SOURCE_DIR) + "/data/xmap/" + f + ".xml"));
    for (auto& [name, text] : own) test::WriteFile("xmap/" + name, text);
  }
  // One tool of this model type, registered and connected, and the device
  // object with it current; the screen is opened by Open().
  void Start(uint8_t type) {
    setting = dft_setting;
    AddTool("P1", type);
    StartAll();
    DiscoverAndRegisterAll();
    EwDriver_Deinitialize();
    Application::InstallDeviceHooks();
    EwDriver_AttachDevice();
    auto dev = Application::Device();
    auto maps = Application::CurrentDevice();
    dev->nativeServices.sound = [](int) {};
    dev->OnSetBackupManager(false);
    ProgramBitmaps::Register();
    driver = std::make_unique<Core::TestDriver>();
    dev->OnSetCurrTdx(0);
    driver->Pass();
    maps->XmlParsingAll();  // the maps this test installed, not an earlier test's
  }
  void Open() {
    screen = Core::New<Page::Parameters>();
    closed = 0;
    screen->OnClose = Core::Slot::Function([this](Core::Object*) { closed++; });
    driver->root()->Add(screen);
    driver->Pass();
  }
  // After Start: the screen as an administrator opens it, from the home
  // menu's tile on the root object.
  void OpenFromHome() {
    StartAppWithDriver();
    ASSERT_NO_FATAL_FAILURE(LoginAsAdministrator());
    ASSERT_TRUE(driver->TapText("Parameter"));
    driver->RunUntilIdle();
    screen = std::dynamic_pointer_cast<Page::Parameters>(app->Home->OpenScreen(Page::Home::Parameters));
    ASSERT_TRUE(screen);
  }
  // Releases the menu tab of this keyword.
  void Tab(const char* keyword) {
    auto menu = screen->Menu->Held;
    for (size_t i = 0; i < menu->Touches.size(); i++)
      if (std::string(menu->Tabs()[i].keyword) == keyword) {
        Tap(*menu->Touches[i]);
        return;
      }
    ADD_FAILURE() << "no tab " << keyword;
  }
  // The first item of group g with this form (and list kind), -1 when none.
  int Find(int g, Form form, int listKind = -1) {
    auto maps = Application::CurrentDevice();
    for (int i = 0; i < maps->XmapGet_ParamGroup_NoItems(type, g); i++)
      if (maps->XmapGet_ParamGroupItem_Form(type, g, i) == form &&
          (listKind < 0 || maps->XmapGet_ParamGroupItem_List(type, g, i)->Kind == listKind))
        return i;
    return -1;
  }
  int Addr(int g, int item, int column = 0) {
    return Application::CurrentDevice()->XmapGet_ParamGroupItem_Addr(type, g, item, column);
  }
  // The row of an item on a two-list page, scrolled into view.
  Core::Ref<Unit::ParamWrapper> Row(Page::ParamGroupPage& page, int item) {
    bool left = item < page.LeftRows;
    auto list = left ? page.LeftList : page.RightList;
    int k = left ? item : item - page.LeftRows;
    list->EnsureItemVisible(k);
    driver->Pass();
    return std::dynamic_pointer_cast<Unit::ParamWrapper>(list->ViewForItem(k));
  }
  template <class T>
  Core::Ref<T> Dialog() {
    return test::FirstDialog<T>(*driver->root());
  }
  // A parameter with its limits in the tool.
  void SetRegs(int addr, uint16_t value, uint16_t min, uint16_t max) {
    sim.SetReg(1, addr, value);
    sim.SetReg(1, addr + 1000, min);
    sim.SetReg(1, addr + 2000, max);
  }
  // The installed maps, the LN map's network group three times over (long
  // enough to scroll).
  static void InstallLongNetwork() {
    std::string map = test::ReadFile(QTD_SOURCE_DIR "/data/xmap/LN.xml");
    const size_t from = map.find("<Network>") + 9, to = map.find("</Network>");
    const std::string items = map.substr(from, to - from);
    map.insert(to, items + items);
    InstallMaps({{"LN.xml", map}});
  }
  // Register writes the tool got since its accesses were cleared.
  int Writes() {
    int n = 0;
    for (auto& a : sim.Accesses(1)) n += a.fn == 6 || a.fn == 16;
    return n;
  }
  bool Wrote(int addr) {
    for (auto& a : sim.Accesses(1))
      if (a.fn == 6 && a.addr == addr) return true;
    return false;
  }

  uint8_t type = 1;
  int closed = 0;
  Core::Ref<Page::Parameters> screen;
};

class ParamsFamily : public ParamsTools, public ::testing::WithParamInterface<int> {};

TEST_P(ParamsFamily, EachKindOfItemIsWrittenToTheTool) {
  type = (uint8_t)GetParam();
  InstallMaps();
  ASSERT_NO_FATAL_FAILURE(Start(type));
  const bool ln = type == 1 || type == 4 || type == 6;

  // Fastening: a switch, a level bar, and the same level bar in preset 5.
  const int sw = Find(0, Form::ParamFormSwitch), num = Find(0, Form::ParamFormLvbar);
  ASSERT_GE(sw, 0);
  ASSERT_GE(num, 0);
  sim.SetReg(1, Addr(0, sw), 0);
  SetRegs(Addr(0, num), 100, 0, 500);
  SetRegs(Addr(0, num, 4), 200, 0, 500);
  Open();
  EXPECT_EQ(ln ? 9u : 7u, screen->Menu->Held->Touches.size());
  ASSERT_TRUE(screen->Fastening->Visible());
  auto swRow = Row(*screen->Fastening, sw);
  ASSERT_TRUE(swRow && swRow->EditorAs<Unit::ParamSwitch>());
  Tap(*swRow->EditorAs<Unit::ParamSwitch>()->Switch->OnTouch);
  EXPECT_EQ(1, sim.Reg(1, Addr(0, sw)));
  auto numRow = Row(*screen->Fastening, num);
  ASSERT_TRUE(numRow && numRow->EditorAs<Unit::ParamLvbar>());
  EXPECT_EQ(100, numRow->EditorAs<Unit::ParamLvbar>()->Bar->Value);
  EXPECT_EQ(500, numRow->EditorAs<Unit::ParamLvbar>()->Bar->Max);
  Tap(*numRow->EditorAs<Unit::ParamLvbar>()->Bar->PlusTouch);
  EXPECT_EQ(101, sim.Reg(1, Addr(0, num)));

  Tap(*screen->Fastening->Selector->Cells[4]);
  numRow = Row(*screen->Fastening, num);
  EXPECT_EQ(Addr(0, num, 4), numRow->MbusAddr);
  EXPECT_EQ(200, numRow->EditorAs<Unit::ParamLvbar>()->Bar->Value);
  Tap(*numRow->EditorAs<Unit::ParamLvbar>()->Bar->MinusTouch);
  EXPECT_EQ(199, sim.Reg(1, Addr(0, num, 4)));
  EXPECT_EQ(101, sim.Reg(1, Addr(0, num))) << "preset 1 untouched";

  // Controller: a header, a select box and a check list.
  const int header = Find(9, Form::ParamFormHeader), select = Find(9, Form::ParamFormListbox, 2),
            check = Find(9, Form::ParamFormListbox, 4);
  ASSERT_GE(header, 0);
  ASSERT_GE(select, 0);
  ASSERT_GE(check, 0);
  sim.SetReg(1, Addr(9, select), 1);
  sim.SetReg(1, Addr(9, check), 5);
  Tab("controller");
  ASSERT_TRUE(screen->Controller->Visible());
  EXPECT_FALSE(screen->Fastening->Visible());
  auto headRow = Row(*screen->Controller, header);
  EXPECT_EQ(Core::ToUtf8(headRow->Title), Core::TextOf(*headRow->Editor->Caption));
  auto selRow = Row(*screen->Controller, select);
  auto box = selRow->EditorAs<Unit::ParamListbox>()->Box;
  auto options = Application::CurrentDevice()->XmapGet_ParamGroupItem_List(type, 9, select);
  EXPECT_EQ(Core::ToUtf8(options->Options[1]), Core::TextOf(*box->Text));
  Tap(*box);
  auto selectBox = Dialog<Unit::SelectBox>();
  ASSERT_TRUE(selectBox);
  EXPECT_EQ(1, selectBox->List->SelectedItem());
  test::Touch(*driver, selectBox->List->GetItemRect(2).Center());
  EXPECT_FALSE(Dialog<Unit::SelectBox>());
  EXPECT_EQ(2, sim.Reg(1, Addr(9, select)));
  EXPECT_EQ(Core::ToUtf8(options->Options[2]), Core::TextOf(*box->Text));

  auto checkRow = Row(*screen->Controller, check);
  Tap(*checkRow->EditorAs<Unit::ParamListbox>()->Box);
  auto checkList = Dialog<Unit::CheckList>();
  ASSERT_TRUE(checkList);
  EXPECT_EQ(5u, checkList->Mask);
  test::Touch(*driver, checkList->List->GetItemRect(1).Center());
  Tap(*checkList->OkButton);
  EXPECT_FALSE(Dialog<Unit::CheckList>());
  EXPECT_EQ(7, sim.Reg(1, Addr(9, check)));

  // Network: an IPv4 address and a text.
  const int ip = Find(12, Form::ParamFormIpv4), text = Find(12, Form::ParamFormText);
  ASSERT_GE(ip, 0);
  ASSERT_GE(text, 0);
  for (int k = 0; k < 4; k++) sim.SetReg(1, Addr(12, ip, k), uint16_t(192 - k));
  // A text the tool holds none of yet: the keypad starts empty.
  for (int k = 0; k < 16; k++) sim.SetReg(1, Addr(12, text, k), 0);
  Tab("network");
  ASSERT_TRUE(screen->Network->Visible());
  auto ipEditor = Row(*screen->Network, ip)->EditorAs<Unit::ParamIpv4>();
  ASSERT_TRUE(ipEditor);
  EXPECT_EQ("192.191.190.189", Core::ToUtf8(ipEditor->Box->String));
  Tap(*ipEditor->Box);
  ASSERT_TRUE(ipEditor->Box->Numpad);
  test::Type(*driver, *ipEditor->Box->Numpad, "10.0.0.255");
  Tap(*ipEditor->Box->Numpad->EntKey);
  EXPECT_EQ((std::vector<int>{10, 0, 0, 255}),
            (std::vector<int>{sim.Reg(1, Addr(12, ip, 0)), sim.Reg(1, Addr(12, ip, 1)), sim.Reg(1, Addr(12, ip, 2)),
                              sim.Reg(1, Addr(12, ip, 3))}));
  auto textEditor = Row(*screen->Network, text)->EditorAs<Unit::ParamText>();
  ASSERT_TRUE(textEditor);
  Tap(*textEditor->Box);
  ASSERT_TRUE(textEditor->Box->Keypad);
  test::Type(*driver, *textEditor->Box->Keypad, "Ab1");
  Tap(*textEditor->Box->Keypad->EnterKey);
  EXPECT_EQ(0x4162, sim.Reg(1, Addr(12, text, 0)));
  EXPECT_EQ(0x3100, sim.Reg(1, Addr(12, text, 1)));
  EXPECT_EQ(0, sim.Reg(1, Addr(12, text, 15)));
  // Typed with "%" and "^": the tool gets the text as it shows, and the page
  // read again shows it so.
  Tap(*textEditor->Box);
  ASSERT_TRUE(textEditor->Box->Keypad);
  EXPECT_EQ("Ab1", Core::TextOf(*textEditor->Box->Keypad->Display));
  textEditor->Box->Keypad->OnSetString({});
  test::Type(*driver, *textEditor->Box->Keypad, "n%^1");
  Tap(*textEditor->Box->Keypad->EnterKey);
  EXPECT_EQ('n' << 8 | '%', sim.Reg(1, Addr(12, text, 0)));
  EXPECT_EQ('^' << 8 | '1', sim.Reg(1, Addr(12, text, 1)));
  EXPECT_EQ(0, sim.Reg(1, Addr(12, text, 2)));
  Tab("network");
  textEditor = Row(*screen->Network, text)->EditorAs<Unit::ParamText>();
  ASSERT_TRUE(textEditor);
  EXPECT_EQ("n%^1", Core::TextOf(*textEditor->Box->Text));

  // Multi sequence B, step 1: "Delay (10ms)" 250, then "Jump" picked.
  const int msB = Addr(10, 0, 1);
  sim.SetReg(1, msB, 3250);
  Tab("multi seq");
  Tap(*screen->Multiseq->Selector->Cells[1]);
  auto step = std::dynamic_pointer_cast<Unit::ParamMultiseq>(screen->Multiseq->List->ViewForItem(0));
  ASSERT_TRUE(step);
  EXPECT_EQ("Delay (10ms)", Core::TextOf(*step->CommandBox->Text));
  EXPECT_EQ(250, step->Bar->Value);
  Tap(*step->Bar->PlusTouch);
  EXPECT_EQ(3251, sim.Reg(1, msB));
  Tap(*step->CommandBox);
  auto picker = Dialog<Unit::MultiseqCmd>();
  ASSERT_TRUE(picker);
  Tap(*picker->Buttons[6]);
  EXPECT_FALSE(Dialog<Unit::MultiseqCmd>());
  EXPECT_EQ(6005, sim.Reg(1, msB));
  step = std::dynamic_pointer_cast<Unit::ParamMultiseq>(screen->Multiseq->List->ViewForItem(0));
  EXPECT_EQ("Jump", Core::TextOf(*step->CommandBox->Text));
  EXPECT_EQ(5, step->Bar->Value);

  // Advanced: the mode register decides for the families with modes.
  const bool modes = type == 3 || type == 6;
  if (modes) sim.SetReg(1, Addr(4, 0), 2);
  Tab("advanced");
  EXPECT_EQ(modes ? 6 : 3, screen->Advanced->Group);

  if (ln) {
    // I/O: output 2 set to option 3.
    Tab("io");
    auto out = std::dynamic_pointer_cast<Unit::ParamListbox>(screen->Io->OutputList->ViewForItem(1));
    ASSERT_TRUE(out);
    EXPECT_EQ("Output 2", Core::TextOf(*out->Caption));
    Tap(*out->Box);
    selectBox = Dialog<Unit::SelectBox>();
    ASSERT_TRUE(selectBox);
    test::Touch(*driver, selectBox->List->GetItemRect(3).Center());
    EXPECT_EQ(3, sim.Reg(1, Addr(1, 1, 1)));

    // Model, preset 1 step 1 holding 0x1A05: count raised, then "Output" chosen.
    const int model = Addr(11, 0);
    sim.SetReg(1, model, 0x1A05);
    Tab("model");
    auto row = std::dynamic_pointer_cast<Unit::ParamModel>(screen->Model->List->ViewForItem(0));
    ASSERT_TRUE(row);
    EXPECT_EQ("Fastening", Core::TextOf(*row->Kind->Text));
    EXPECT_EQ(10, row->Bar1->Value);
    EXPECT_EQ(5, row->Bar2->Value);
    Tap(*row->Bar2->PlusTouch);
    EXPECT_EQ(0x1A06, sim.Reg(1, model));
    EXPECT_EQ(6, row->Bar2->Value);
    Tap(*row->Kind);
    selectBox = Dialog<Unit::SelectBox>();
    ASSERT_TRUE(selectBox);
    EXPECT_EQ(1, selectBox->List->SelectedItem());
    test::Touch(*driver, selectBox->List->GetItemRect(4).Center());
    EXPECT_EQ(0x4000, sim.Reg(1, model));
    EXPECT_EQ("Output", Core::TextOf(*row->Kind->Text));
    EXPECT_EQ(0, row->Bar1->Value);
    EXPECT_TRUE(row->Bar1->Visible());
  } else {
    Tab("barcode");
    EXPECT_TRUE(screen->Barcode->Visible());
    driver->RunFor(400);
    Tab("fastening");
    EXPECT_FALSE(screen->Barcode->Visible());
  }

  // "Back" closes the screen through the opener's slot.
  Tab("home");
  EXPECT_EQ(1, closed);
}

INSTANTIATE_TEST_SUITE_P(Families, ParamsFamily, ::testing::Values(1, 2, 3, 4, 5, 6),
                         [](const ::testing::TestParamInfo<int>& i) { return "Type" + std::to_string(i.param); });

// A map whose text item lists three registers and whose IPv4 item lists two:
// the editors write those and nothing else (no register 0).
TEST_F(ParamsTools, ShortAddressListsWriteOnlyTheListedRegisters) {
  const std::string map = R"(<?xml version="1.0"?>
<ParameterMap><Meta><ver value="v1.0"/><model value="LN"/></Meta><Parameter>
<Fastening><item addr="1,2"><name>Speed</name><type kind="Numeric"><decimals>0</decimals></type></item></Fastening>
<Network>
<item addr="360~362"><name>SSID</name><type kind="Text"/></item>
<item addr="308,309"><name>IP address</name><type kind="Ipv4"/></item>
</Network></Parameter></ParameterMap>)";
  InstallMaps({{"LN.xml", map}});
  ASSERT_NO_FATAL_FAILURE(Start(1));
  Open();
  Tab("network");
  ASSERT_EQ(2, screen->Network->NoItems);
  sim.ClearAccesses(1);
  auto text = Row(*screen->Network, 0)->EditorAs<Unit::ParamText>();
  ASSERT_TRUE(text);
  text->OnSetOutlet(u"ABCDEFGHIJ");
  auto ip = Row(*screen->Network, 1)->EditorAs<Unit::ParamIpv4>();
  ASSERT_TRUE(ip);
  ip->OnSetOutlet(int32_t(0x0A000102));
  std::vector<std::pair<int, int>> writes;
  for (auto& a : sim.Accesses(1))
    if (a.fn == 6) writes.emplace_back(a.addr, a.value);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{360, 0x4142}, {361, 0x4344}, {362, 0x4546}, {308, 10}, {309, 0}}),
            writes);
}

// The numpad an address box of the Network page opens is named after its row
// and says each octet's range, as the settings pages' address numpads do.
TEST_F(ParamsTools, AnAddressNumpadShowsItsRowsTitleAndTheOctetsRange) {
  InstallMaps();
  ASSERT_NO_FATAL_FAILURE(Start(1));
  Open();
  Tab("network");
  std::vector<std::string> titles;
  for (int item = 0; item < screen->Network->NoItems; item++) {
    auto row = Row(*screen->Network, item);
    auto ip = row ? row->EditorAs<Unit::ParamIpv4>() : nullptr;
    if (!ip) continue;
    const std::string title = Core::TextOf(*ip->Caption);
    SCOPED_TRACE(title);
    titles.push_back(title);
    Tap(*ip->Box);
    ASSERT_TRUE(ip->Box->Numpad);
    auto& scrim = *ip->Box->Numpad->Scrim;
    EXPECT_EQ(title, Core::TextOf(*scrim.Caption));
    EXPECT_EQ("0   \u2264", Core::TextOf(*scrim.MinText));
    EXPECT_EQ("\u2264   255", Core::TextOf(*scrim.MaxText));
    Tap(*ip->Box->Numpad->EscKey);
    EXPECT_FALSE(ip->Box->Numpad);
  }
  EXPECT_EQ((std::vector<std::string>{"IP address", "Netmask", "Gateway"}), titles);
}

// A drag that starts on a row's box, up or down, scrolls the list and is no
// tap: no numpad, list or keypad opens and nothing is written; a tap on the
// same box still opens it (a switch: writes). The network group is made long
// enough to scroll.
TEST_F(ParamsTools, ADragThatStartsOnABoxScrollsTheListAndOpensNothing) {
  InstallLongNetwork();
  ASSERT_NO_FATAL_FAILURE(Start(1));
  Open();
  using R = Unit::ParamWrapper;
  const Core::Point shade{20, 400};  // around a chooser's list: closes it
  struct Kind {
    const char* what;
    const char* tab;
    int group;
    Form form;
    int listKind;
    std::function<Core::Ref<Core::View>(R&)> box;  // where the drag starts
    // What a tap opens (null: a tap writes) and how that is closed.
    std::function<bool(R&)> opened;
    std::function<void(R&)> close;
  } kinds[] = {
      {"value box", "controller", 9, Form::ParamFormLvbar, -1,
       [](R& r) -> Core::Ref<Core::View> { return r.EditorAs<Unit::ParamLvbar>()->Bar->ValueTouch; },
       [](R& r) { return bool(r.EditorAs<Unit::ParamLvbar>()->Bar->Numpad); },
       [&](R& r) { Tap(*r.EditorAs<Unit::ParamLvbar>()->Bar->Numpad->EscKey); }},
      {"select box", "controller", 9, Form::ParamFormListbox, 2,
       [](R& r) -> Core::Ref<Core::View> { return r.EditorAs<Unit::ParamListbox>()->Box; },
       [&](R&) { return bool(Dialog<Unit::SelectBox>()); }, [&](R&) { test::Touch(*driver, shade); }},
      {"check list box", "controller", 9, Form::ParamFormListbox, 4,
       [](R& r) -> Core::Ref<Core::View> { return r.EditorAs<Unit::ParamListbox>()->Box; },
       [&](R&) { return bool(Dialog<Unit::CheckList>()); }, [&](R&) { test::Touch(*driver, shade); }},
      {"switch", "controller", 9, Form::ParamFormSwitch, -1,
       [](R& r) -> Core::Ref<Core::View> { return r.EditorAs<Unit::ParamSwitch>()->Switch->OnTouch; }, nullptr,
       nullptr},
      {"IPv4 box", "network", 12, Form::ParamFormIpv4, -1,
       [](R& r) -> Core::Ref<Core::View> { return r.EditorAs<Unit::ParamIpv4>()->Box; },
       [](R& r) { return bool(r.EditorAs<Unit::ParamIpv4>()->Box->Numpad); },
       [&](R& r) { Tap(*r.EditorAs<Unit::ParamIpv4>()->Box->Numpad->EscKey); }},
      {"text box", "network", 12, Form::ParamFormText, -1,
       [](R& r) -> Core::Ref<Core::View> { return r.EditorAs<Unit::ParamText>()->Box; },
       [](R& r) { return bool(r.EditorAs<Unit::ParamText>()->Box->Keypad); },
       [&](R& r) { Tap(*r.EditorAs<Unit::ParamText>()->Box->Keypad->CloseKey); }},
  };
  auto writes = [&] { return Writes(); };
  for (auto& k : kinds) {
    SCOPED_TRACE(k.what);
    Tab(k.tab);
    Page::ParamGroupPage& page = k.group == 9 ? static_cast<Page::ParamGroupPage&>(*screen->Controller)
                                              : static_cast<Page::ParamGroupPage&>(*screen->Network);
    const int item = Find(k.group, k.form, k.listKind);
    ASSERT_GE(item, 0);
    const bool left = item < page.LeftRows;
    auto list = left ? page.LeftList : page.RightList;
    auto slide = left ? page.LeftSlide : page.RightSlide;
    ASSERT_TRUE(slide && slide->Enabled()) << "the list scrolls";
    const int i = left ? item : item - page.LeftRows;
    for (int dy : {-200, 200}) {
      // The row at the bottom of the list to be dragged up, at its top to be
      // dragged down: the list has room to scroll either way.
      const int top = -i * Page::ParamGroupPage::kRowHeight;
      list->SetScrollOffset(std::clamp(dy < 0 ? top + list->Bounds().H() - Page::ParamGroupPage::kRowHeight : top,
                                       list->MinScrollOffset(), 0));
      driver->Pass();
      auto row = std::dynamic_pointer_cast<Unit::ParamWrapper>(list->ViewForItem(i));
      ASSERT_TRUE(row);
      sim.ClearAccesses(1);
      const int32_t offset = list->ScrollOffset();
      const Core::Point start = Core::TestDriver::CenterOf(*k.box(*row));
      driver->Drag(start, {start.x, start.y + dy});
      driver->RunFor(1000);
      EXPECT_NE(offset, list->ScrollOffset()) << dy << ": the list scrolled";
      if (k.opened) { EXPECT_FALSE(k.opened(*row)) << dy; }
      EXPECT_EQ(0, writes()) << dy;
      if (k.opened && k.opened(*row)) k.close(*row);
    }
    auto row = Row(page, item);
    sim.ClearAccesses(1);
    Tap(*k.box(*row));
    driver->RunUntilIdle();
    if (!k.opened) {
      EXPECT_EQ(1, writes()) << "a tap writes";
      continue;
    }
    ASSERT_TRUE(k.opened(*row)) << "a tap opens";
    k.close(*row);
    driver->RunUntilIdle();
    EXPECT_FALSE(k.opened(*row));
  }
}

// A press that slid off a control before it was lifted does nothing (no
// write to the tool, no editor, no sound); lifted on it or within a finger's
// jitter of its edge it acts. Each kind of control, on the fastening and
// network pages (they do not scroll) or on a network group long enough to
// scroll (and the controller page, which scrolls).
class ParamsSlideOff : public ParamsTools, public ::testing::WithParamInterface<bool> {};

TEST_P(ParamsSlideOff, APressThatSlidOffAControlDoesNothing) {
  const bool scrolling = GetParam();
  if (scrolling) {
    InstallLongNetwork();
  } else {
    InstallMaps();
  }
  ASSERT_NO_FATAL_FAILURE(Start(1));
  static int sounds;  // the sound hook takes no captures
  sounds = 0;
  Application::Device()->nativeServices.sound = [](int) { sounds++; };
  ASSERT_NO_FATAL_FAILURE(OpenFromHome());
  using R = Unit::ParamWrapper;
  auto abs = [](const Core::View& v) { return test::ScreenArea(v); };
  auto writes = [&] { return Writes(); };
  const Core::Point shade{20, 400};  // around a chooser's list: closes it
  Core::Ref<Unit::CheckList> checks;
  uint32_t maskBefore = 0;
  struct Kind {
    const char* what;
    const char* tab;
    int group;
    Form form;
    int listKind;
    int scrolls;  // whether the kind's page scrolls (-1: not asked)
    // The area pressed (absolute), whether the release acted, and how that is undone.
    std::function<Core::Rect(R&)> area;
    std::function<bool(R&)> acted;
    std::function<void(R&)> undo;
  };
  auto bar = [](R& r) { return r.EditorAs<Unit::ParamLvbar>()->Bar; };
  const int lvGroup = scrolling ? 12 : 0;
  const char* lvTab = scrolling ? "network" : "fastening";
  Kind kinds[] = {
      {"+ key", lvTab, lvGroup, Form::ParamFormLvbar, -1, scrolling, [&](R& r) { return abs(*bar(r)->PlusTouch); },
       [&](R&) { return writes() > 0; }, nullptr},
      {"- key", lvTab, lvGroup, Form::ParamFormLvbar, -1, scrolling, [&](R& r) { return abs(*bar(r)->MinusTouch); },
       [&](R&) { return writes() > 0; }, nullptr},
      {"value", lvTab, lvGroup, Form::ParamFormLvbar, -1, scrolling, [&](R& r) { return abs(*bar(r)->ValueTouch); },
       [&](R& r) { return bool(bar(r)->Numpad); }, [&](R& r) { Tap(*bar(r)->Numpad->EscKey); }},
      {"switch", scrolling ? "controller" : "fastening", scrolling ? 9 : 0, Form::ParamFormSwitch, -1, scrolling,
       [&](R& r) {
         auto sw = r.EditorAs<Unit::ParamSwitch>()->Switch;
         return abs(sw->State ? *sw->OffTouch : *sw->OnTouch);
       },
       [&](R&) { return writes() > 0; }, nullptr},
      {"select box", "network", 12, Form::ParamFormListbox, -1, scrolling,
       [&](R& r) { return abs(*r.EditorAs<Unit::ParamListbox>()->Box->Touch); },
       [&](R&) { return bool(Dialog<Unit::SelectBox>()); }, [&](R&) { test::Touch(*driver, shade); }},
      {"IPv4 box", "network", 12, Form::ParamFormIpv4, -1, scrolling,
       [&](R& r) { return abs(*r.EditorAs<Unit::ParamIpv4>()->Box->Touch); },
       [&](R& r) { return bool(r.EditorAs<Unit::ParamIpv4>()->Box->Numpad); },
       [&](R& r) { Tap(*r.EditorAs<Unit::ParamIpv4>()->Box->Numpad->EscKey); }},
      {"text box", "network", 12, Form::ParamFormText, -1, scrolling,
       [&](R& r) { return abs(*r.EditorAs<Unit::ParamText>()->Box->Touch); },
       [&](R& r) { return bool(r.EditorAs<Unit::ParamText>()->Box->Keypad); },
       [&](R& r) { Tap(*r.EditorAs<Unit::ParamText>()->Box->Keypad->CloseKey); }},
      {"check row", "controller", 9, Form::ParamFormListbox, 4, -1,
       [&](R& r) {
         if (!checks) {
           Tap(*r.EditorAs<Unit::ParamListbox>()->Box);
           driver->RunUntilIdle();
           checks = Dialog<Unit::CheckList>();
         }
         if (!checks) return Core::Rect{};
         maskBefore = checks->Mask;
         return checks->List->GetItemRect(0).Move(checks->AbsoluteOrigin());
       },
       [&](R&) { return checks && checks->Mask != maskBefore; }, [&](R&) { checks->Mask = maskBefore; }},
      {"tab", "fastening", 0, Form::ParamFormLvbar, -1, -1,
       [&](R&) {
         auto menu = screen->Menu->Held;
         for (size_t i = 0; i < menu->Touches.size(); i++)
           if (std::string(menu->Tabs()[i].keyword) == "advanced") return abs(*menu->Touches[i]);
         return Core::Rect{};
       },
       [&](R&) { return !screen->Fastening->Visible(); }, [&](R&) { Tab("fastening"); }},
  };
  for (auto& k : kinds) {
    SCOPED_TRACE(k.what);
    Tab(k.tab);
    Page::ParamGroupPage& page = k.group == 0   ? static_cast<Page::ParamGroupPage&>(*screen->Fastening)
                                 : k.group == 9 ? static_cast<Page::ParamGroupPage&>(*screen->Controller)
                                                : static_cast<Page::ParamGroupPage&>(*screen->Network);
    const int item = Find(k.group, k.form, k.listKind);
    ASSERT_GE(item, 0);
    auto slide = item < page.LeftRows ? page.LeftSlide : page.RightSlide;
    if (k.scrolls >= 0) {
      EXPECT_EQ(k.scrolls == 1, slide && slide->Enabled()) << "the page scrolls";
    }
    for (const test::SlideOff& s : test::kSlidesOff) {
      SCOPED_TRACE(test::Name(s));
      auto row = Row(page, item);
      ASSERT_TRUE(row);
      const Core::Rect area = k.area(*row);
      ASSERT_FALSE(area.IsEmpty());
      auto [from, to] = test::SlideOffPoints(area, s);
      driver->RunFor(500);  // not one series of taps with the last
      sim.ClearAccesses(1);
      sounds = 0;
      driver->Drag(from, to, 5, 100);
      driver->RunFor(1000);
      row = Row(page, item);
      const bool acted = k.acted(*row);
      EXPECT_EQ(s.acts, acted);
      if (!s.acts) {
        EXPECT_EQ(0, writes());
        EXPECT_EQ(0, sounds);
      }
      if (acted && k.undo) k.undo(*row);
      driver->RunUntilIdle();
    }
  }
  if (checks) test::Touch(*driver, shade);
}

INSTANTIATE_TEST_SUITE_P(Pages, ParamsSlideOff, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Scrolling" : "Fixed"; });

// A level-bar key held until it repeated, then slid off (sideways, or up so
// that the list takes the touch over), shows the value the tool holds again
// and writes nothing; held and lifted on the key, it writes what it reached.
TEST_F(ParamsTools, AHeldKeySlidOffGoesBackToTheToolsValue) {
  InstallMaps();
  ASSERT_NO_FATAL_FAILURE(Start(1));
  const int num = Find(0, Form::ParamFormLvbar);
  SetRegs(Addr(0, num), 1250, 0, 5000);
  Open();
  auto writes = [&] { return Writes(); };
  for (Core::Point away : {Core::Point{150, 0}, Core::Point{0, -150}, Core::Point{}}) {
    SCOPED_TRACE(std::to_string(away.x) + "," + std::to_string(away.y));
    auto bar = Row(*screen->Fastening, num)->EditorAs<Unit::ParamLvbar>()->Bar;
    const int32_t before = bar->Value;
    const std::string shown = Core::TextOf(*bar->Text);
    const Core::Point at = Core::TestDriver::CenterOf(*bar->PlusTouch);
    sim.ClearAccesses(1);
    driver->RunFor(500);
    driver->Press(at);
    driver->RunFor(1500);
    ASSERT_GT(bar->Value, before + 1) << "the hold counted on";
    driver->Move(at + away);
    const int32_t offAt = bar->Value;
    driver->RunFor(1000);
    if (away != Core::Point{}) {
      EXPECT_EQ(offAt, bar->Value) << "held off the key, the hold counts no more";
    }
    driver->Release(at + away);
    driver->RunUntilIdle();
    if (away == Core::Point{}) {
      EXPECT_EQ(1, writes());
      EXPECT_EQ(bar->Value, sim.Reg(1, Addr(0, num)));
      continue;
    }
    EXPECT_EQ(before, bar->Value);
    EXPECT_EQ(shown, Core::TextOf(*bar->Text));
    EXPECT_EQ(0, writes());
  }
}

// A value typed on a parameter's numpad, "Ent" held past half a second:
// slid 150 px off and held there, nothing reaches the tool and the pad stays
// open; held on the key, the value is written once.
TEST_F(ParamsTools, AHeldEntSlidOffWritesNothing) {
  InstallMaps();
  ASSERT_NO_FATAL_FAILURE(Start(1));
  const int num = Find(0, Form::ParamFormLvbar);
  SetRegs(Addr(0, num), 120, 0, 1000);
  ASSERT_NO_FATAL_FAILURE(OpenFromHome());
  for (Core::Point away : {Core::Point{0, -150}, Core::Point{-150, 0}, Core::Point{}}) {
    SCOPED_TRACE(std::to_string(away.x) + "," + std::to_string(away.y));
    auto bar = Row(*screen->Fastening, num)->EditorAs<Unit::ParamLvbar>()->Bar;
    Tap(*bar->ValueTouch);
    ASSERT_TRUE(bar->Numpad);
    test::Type(*driver, *bar->Numpad, Core::ToUtf8(Unit::Numpad::Format(801, bar->Precision)));
    sim.ClearAccesses(1);
    const Core::Point at = Core::TestDriver::CenterOf(*bar->Numpad->EntKey);
    test::HoldSlidTo(*driver, at, at + away, 800);
    driver->RunUntilIdle();
    if (away == Core::Point{}) {
      EXPECT_EQ(1, Writes());
      EXPECT_EQ(801, sim.Reg(1, Addr(0, num)));
      continue;
    }
    EXPECT_EQ(0, Writes());
    EXPECT_EQ(120, sim.Reg(1, Addr(0, num)));
    ASSERT_TRUE(bar->Numpad) << "the pad stays open";
    Tap(*bar->Numpad->EscKey);
  }
}

// The tool goes away with the fastening page open: the page shows what the
// cache holds (cleared by the failed reads), and an edit reaches no tool.
TEST_F(ParamsTools, AToolThatGoesAwayGetsNoWrites) {
  InstallMaps();
  ASSERT_NO_FATAL_FAILURE(Start(1));
  const int num = Find(0, Form::ParamFormLvbar);
  SetRegs(Addr(0, num), 120, 0, 500);
  Open();
  auto row = Row(*screen->Fastening, num);
  ASSERT_EQ(120, row->EditorAs<Unit::ParamLvbar>()->Bar->Value);

  sim.SetSilent(1, true);
  sim.ClearAccesses(1);
  Tab("fastening");
  row = Row(*screen->Fastening, num);
  EXPECT_EQ(0, row->EditorAs<Unit::ParamLvbar>()->Bar->Value) << "no stale value from before";
  Tap(*row->EditorAs<Unit::ParamLvbar>()->Bar->PlusTouch);
  sim.SetSilent(1, false);
  EXPECT_FALSE(Wrote(Addr(0, num)));
  EXPECT_EQ(120, sim.Reg(1, Addr(0, num)));
  EXPECT_TRUE(screen->Fastening->Visible()) << "the screen stays usable";
}

}  // namespace

// The tool screens: the tool-list editor with its refusals and question, the
// network set-up pop-up of the USB link in both of its looks over the home
// screen, and the remote screen's three pages.
#include <glib.h>

#include <cstring>

#include "gui/application/device.hpp"
#include "gui/page/tools/edit_tool_list.hpp"
#include "gui/page/tools/network.hpp"
#include "gui/page/tools/remote.hpp"
#include "native/io.h"
#include "native/tools.h"
#include "native/usb.h"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using Core::Ref;
using tour::Register;
using tour::Stage;

// Registered tools (count of them) and the available ones.
void ToolTables(int registered, int available) {
  test::ClearRegTools();
  const char* names[8] = {"Front door left", "Front door right", "Tailgate",  "Hood",
                          "Roof rail",       "Seat frame",       "Dashboard", "Mirror"};
  for (int i = 0; i < registered; i++) {
    RegTool_t t = test::RegTool(names[i], uint8_t(1 + i % 6), 3);
    snprintf(t.reportedName, sizeof t.reportedName, "A1B2C3%02d", i);
    t.modelNumber = 3200 + i;
    test::AddRegTool(t);
  }
  g_mutex_lock(&discoTools.mutex);
  g_array_set_size(discoTools.array, 0);
  for (int i = 0; i < available; i++) {
    DiscoTool_t d{};
    snprintf(d.info.name, sizeof d.info.name, "Z9Y8X7%02d", i);
    d.info.modelType = uint8_t(2 + i % 3);
    d.info.modelNumber = 1500 + i;
    g_array_append_val(discoTools.array, d);
  }
  g_mutex_unlock(&discoTools.mutex);
}

Ref<Page::EditToolList> Editor(Stage& s, int registered, int available) {
  ToolTables(registered, available);
  auto page = Core::New<Page::EditToolList>();
  s.root->PresentDialog(page);
  page->BeginModal();
  return page;
}

void TapRow(Stage& s, Core::VerticalList& list, int row, int32_t x) {
  Core::Rect r = list.GetItemRect(row);
  test::Touch(s.driver, {x, (r.y1 + r.y2) / 2});
}

Register editorLists("tools", "edit-tool-list", "lists", [](Stage& s) {
  auto page = Editor(s, 3, 2);
  TapRow(s, *page->RegList, 1, 150);
  TapRow(s, *page->DiscoList, 0, 1000);
});

// Eight registered tools with names of 31 and 32 characters and LNVR models.
Register editorLongNames("tools", "edit-tool-list", "long-names", [](Stage& s) {
  auto page = Editor(s, 0, 1);
  test::AddLongNamedTools();
  page->RefreshRegtools();
  TapRow(s, *page->RegList, 1, 150);
  s.close = [] { test::ClearRegTools(); };
});

Register editorFull("tools", "edit-tool-list", "exceed-limit", [](Stage& s) {
  auto page = Editor(s, 8, 1);
  test::TouchView(s.driver, *page->RegisterButton);
});

Register editorRename("tools", "edit-tool-list", "rename-refused", [](Stage& s) {
  auto page = Editor(s, 3, 0);
  TapRow(s, *page->RegList, 0, 355);
  page->Keypad->OnSetString(u"Tailgate");
  test::TouchView(s.driver, *page->Keypad->EnterKey);
});

Register editorSpecial("tools", "edit-tool-list", "rename-special-characters", [](Stage& s) {
  auto page = Editor(s, 3, 0);
  TapRow(s, *page->RegList, 0, 355);
  page->Keypad->OnSetString(u"Tail/gate");
  test::TouchView(s.driver, *page->Keypad->EnterKey);
});

Register editorLong("tools", "edit-tool-list", "rename-too-long", [](Stage& s) {
  auto page = Editor(s, 3, 0);
  TapRow(s, *page->RegList, 0, 355);
  page->Keypad->OnSetString(u"Front door left lower hinge bolt WWWWWWWW");
  test::TouchView(s.driver, *page->Keypad->EnterKey);
});

Register editorRelease("tools", "edit-tool-list", "release", [](Stage& s) {
  auto page = Editor(s, 3, 1);
  TapRow(s, *page->RegList, 2, 150);
  test::TouchView(s.driver, *page->ReleaseButton);
});

// The pop-up as the root object opens it, over its scrim and the screen
// beneath: the home screen, the root object's first.
Ref<Page::Network> NetworkPage(Stage& s, uint16_t dhcp, bool security) {
  tour::Home(s);
  TtyNetInfo_t& n = tty_netinfo;
  n = TtyNetInfo_t{};
  n.wifi = 1;
  n.dhcp = dhcp;
  const uint16_t addr[12] = {192, 168, 0, 50, 255, 255, 255, 0, 192, 168, 0, 1};
  memcpy(n.ip, addr, sizeof n.ip);
  memcpy(n.netmask, addr + 4, sizeof n.netmask);
  memcpy(n.gateway, addr + 8, sizeof n.gateway);
  n.port = 5000;
  strcpy(n.ssid, "Line-3 tools");
  strcpy(n.passwd, "secret-pass");
  n.country = security ? 2 : 1;
  auto page = Core::New<Page::Network>();
  page->Backdrop = Core::New<Unit::Scrim>();
  if (security) page->ShowSecurity();
  s.root->PresentDialog(page->Backdrop);
  s.root->PresentDialog(page);
  page->BeginModal();
  return page;
}

Register networkStatic("tools", "network", "country-static", [](Stage& s) { NetworkPage(s, 0, false); });
Register networkDhcp("tools", "network", "security-dhcp", [](Stage& s) { NetworkPage(s, 1, true); });

Ref<Page::Remote> RemoteScreen(Stage& s, int32_t currTdx) {
  ToolTables(3, 0);
  Application::Device()->OnSetCurrTdx(currTdx);
  auto remote = Core::New<Page::Remote>();
  s.root->PresentDialog(remote);
  return remote;
}

Register remoteOutput("tools", "remote", "output", [](Stage& s) {
  auto dev = Application::Device();
  dev->SetSysOutFunc(0, 1);
  dev->SetSysOutFunc(1, 2);
  dev->SetSysOutFunc(2, 7);
  dev->SetSysOutFunc(8, 8);
  // Levels as if written before (the tour writes no output file).
  memset(out_val, 0, sizeof out_val);
  out_val[2] = out_val[8] = out_val[13] = 1;
  auto remote = RemoteScreen(s, 0);
  s.close = [] { memset(out_val, 0, sizeof out_val); };
});

Register remoteTool("tools", "remote", "tool-running", [](Stage& s) {
  auto remote = RemoteScreen(s, 0);
  test::TouchView(s.driver, *remote->Touches[Page::Remote::Tool]);
  // As the tool answered: preset 3, fastening, unlocked, running.
  auto tool = remote->ToolPage;
  tool->PresetNo = 3;
  tool->Direction = 0;
  tool->LockControl = 0;
  for (auto* p : {"PresetNo", "Direction", "LockControl"}) Core::NotifyObservers(tool.get(), p);
  tool->RunButton->OnSetLabel(u"Stop");
  tool->RunButton->OnSetFrameNo(45);
  tool->RunButton->OnSetIconColor(Graphics::Hex(0xE00000));
});

Register remoteNoTool("tools", "remote", "no-tool", [](Stage& s) {
  auto remote = RemoteScreen(s, -1);
  test::TouchView(s.driver, *remote->Touches[Page::Remote::Tool]);
});

Register remoteConfirm("tools", "remote", "alarm-reset-confirm", [](Stage& s) {
  auto remote = RemoteScreen(s, 0);
  test::TouchView(s.driver, *remote->Touches[Page::Remote::Tool]);
  test::TouchView(s.driver, *remote->ToolPage->AlarmButton);
});

Register remoteLost("tools", "remote", "not-connected", [](Stage& s) {
  auto remote = RemoteScreen(s, 0);
  g_mutex_lock(&regTools.mutex);
  ToolManager_GetRegTool(0)->state = 0;
  g_mutex_unlock(&regTools.mutex);
  test::TouchView(s.driver, *remote->Touches[Page::Remote::Tool]);
  test::TouchView(s.driver, *remote->ToolPage->InitButton);
});

}  // namespace


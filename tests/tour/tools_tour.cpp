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

// Row 1 of the registered list is tapped, then row 0 of the other list. The counts and the last
// TapRow arguments are passed as they stand.
Register editorLists("tools", "edit-tool-list", "lists", [](Stage& s) {
  auto page = tour::ToolListEditor(s, 3, 2);
  tour::TapRow(s, *page->RegList, 1, 150);
  tour::TapRow(s, *page->DiscoList, 0, 1000);
});

// Eight registered tools with names of 31 and 32 characters and LNVR models.
Register editorLongNames("tools", "edit-tool-list", "long-names", [](Stage& s) { tour::LongNamedToolList(s); });

// The editor holds eight registered tools here; touching Register then brings up the exceed-limit
// refusal.
Register editorFull("tools", "edit-tool-list", "exceed-limit", [](Stage& s) {
  auto page = tour::ToolListEditor(s, 8, 1);
  test::TouchView(s.driver, *page->RegisterButton);
});

Register editorRename("tools", "edit-tool-list", "rename-refused",
                      [](Stage& s) { tour::RenameTyped(s, u"Tailgate"); });

Register editorSpecial("tools", "edit-tool-list", "rename-special-characters",
                       [](Stage& s) { tour::RenameTyped(s, u"Tail/gate"); });

Register editorLong("tools", "edit-tool-list", "rename-too-long",
                    [](Stage& s) { tour::RenameTyped(s, u"Front door left lower hinge bolt WWWWWWWW"); });

// Row 2 is selected first, so Release acts on a chosen tool and shows its question.
Register editorRelease("tools", "edit-tool-list", "release", [](Stage& s) {
  auto page = tour::ToolListEditor(s, 3, 1);
  tour::TapRow(s, *page->RegList, 2, 150);
  test::TouchView(s.driver, *page->ReleaseButton);
});

// The arguments pick the country/static look and the security/DHCP look named by the two states.
Register networkStatic("tools", "network", "country-static", [](Stage& s) { tour::NetworkPage(s, 0, false); });
Register networkDhcp("tools", "network", "security-dhcp", [](Stage& s) { tour::NetworkPage(s, 1, true); });

// The tool tables are filled and the current tool index is set before the page is created, so the
// remote page is built with them. The no-tool shot passes -1.
Ref<Page::Remote> RemoteScreen(Stage& s, int32_t currTdx) {
  tour::ToolTables(3, 0);
  Application::Device()->OnSetCurrTdx(currTdx);
  auto remote = Core::New<Page::Remote>();
  s.root->PresentDialog(remote);
  return remote;
}

Register remoteOutput("tools", "remote", "output", [](Stage& s) {
  auto dev = Application::Device();
  // The output functions are set through the device. The levels in out_val are written directly,
  // with entries 2, 8 and 13 set high. sizeof out_val covers the whole array only because out_val
  // is an array.
  dev->SetSysOutFunc(0, 1);
  dev->SetSysOutFunc(1, 2);
  dev->SetSysOutFunc(2, 7);
  dev->SetSysOutFunc(8, 8);
  // Levels as if written before (the tour writes no output file).
  memset(out_val, 0, sizeof out_val);
  out_val[2] = out_val[8] = out_val[13] = 1;
  auto remote = RemoteScreen(s, 0);
  // The close only zeroes the levels again so later shots start from zero; the remote page is left
  // for the tour to dismiss.
  s.close = [] { memset(out_val, 0, sizeof out_val); };
});

Register remoteTool("tools", "remote", "tool-running", [](Stage& s) {
  auto remote = RemoteScreen(s, 0);
  test::TouchView(s.driver, *remote->Touches[Page::Remote::Tool]);
  // As the tool answered: preset 3, fastening, unlocked, running.
  auto tool = remote->ToolPage;
  // The fields are written directly. NotifyObservers is then called with each property name so
  // that anything observing them sees the new values.
  tool->PresetNo = 3;
  tool->Direction = 0;
  tool->LockControl = 0;
  for (auto* p : {"PresetNo", "Direction", "LockControl"}) Core::NotifyObservers(tool.get(), p);
  // Gives the run button the running look: label "Stop", frame 45 and icon colour 0xE00000.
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
  // The tool's state is written under regTools.mutex, the lock that guards the registered tool
  // table. It is set to 0 for the not-connected shot, before the Init button is touched.
  g_mutex_lock(&regTools.mutex);
  ToolManager_GetRegTool(0)->state = 0;
  g_mutex_unlock(&regTools.mutex);
  test::TouchView(s.driver, *remote->Touches[Page::Remote::Tool]);
  test::TouchView(s.driver, *remote->ToolPage->InitButton);
});

}  // namespace


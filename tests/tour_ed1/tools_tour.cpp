// The earlier edition's tool screens: the tool list's model column of four
// model types and its renaming, and the USB set-up form (static addresses
// and texts at their longest, DHCP, a failed "Save").
#include <libusb.h>

#include <cstdlib>
#include <memory>

#include "native/usb.h"
#include "sim/serialsim/serialsim.hpp"
#include "tests/support/entry.hpp"
#include "tests/support/regtools.hpp"
#include "tests/support/standin.hpp"
#include "tests/tour/pages.hpp"
#include "tests/tour/tour.hpp"

namespace {

using tour::Register;
using tour::Stage;

// Eight tools of the six model types: types 5 and 6 show their serial alone.
Register editorModels("ed1-tools", "edit-tool-list", "models", [](Stage& s) {
  auto page = tour::ToolListEditor(s, 8, 3);
  tour::TapRow(s, *page->RegList, 4, 150);
});

Register editorLongNames("ed1-tools", "edit-tool-list", "long-names", [](Stage& s) { tour::LongNamedToolList(s); });

// The keypad keeps the refused name.
Register editorSlash("ed1-tools", "edit-tool-list", "rename-slash",
                     [](Stage& s) { tour::RenameTyped(s, u"Tail/gate"); });

// The form of an attached tool with static addresses: every number at its
// largest, SSID (capitals, the widest) and passphrase of 32 characters.
Register networkStatic("ed1-tools", "network", "static-longest", [](Stage& s) {
  auto page = tour::NetworkPage(s, 0, false);
  for (int b = 0; b <= Page::Network::kPortBox; b++)
    page->NumberBoxes[(size_t)b]->OnSetString(b == Page::Network::kPortBox ? u"65535" : u"255");
  page->SsidBox->OnSetString(u"WORKSHOP-MAIN-FLOOR-WIFI-NETWORK");
  page->PskBox->OnSetString(u"a-passphrase-of-32-characters!!!");
});

// DHCP: the address boxes emptied and greyed, the port still open.
Register networkDhcp("ed1-tools", "network", "dhcp", [](Stage& s) { tour::NetworkPage(s, 1, false); });

// A tool on the set-up link that stopped answering before "Save".
Register networkSaveFailed("ed1-tools", "network", "save-failed", [](Stage& s) {
  auto page = tour::NetworkPage(s, 0, false);
  auto dir = std::make_shared<test::TempDir>();
  auto usb = std::make_shared<serialsim::RtuSlave>();
  std::string root = test::UseTestRoot(dir->path());
  if (!usb->ok() || !usb->LinkAt(root + "/dev/ttyACM0")) return;
  tty_hotplug_cb(nullptr, nullptr, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, nullptr);
  usb->SetAnswering(false);
  page->CopyToNative();
  s.close = [page, usb, dir]() mutable {
    page->Popups.CloseAll();
    tty_hotplug_cb(nullptr, nullptr, LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT, nullptr);
    unsetenv("QTD_ROOT");
    page.reset();
    usb.reset();
    dir.reset();
  };
});

}  // namespace

// The system hub: a side menu ("Back Home", "Device info", "Storage",
// "Network", "<XML/>" where the program has parameter maps, "Debug", "Vendor";
// the table is the program's) and a content area showing one sub-screen at a
// time. "Debug" and "Vendor" exist at the service level only;
// "Debug" lays the debug log page over the whole display.
#pragma once

#include "gui/page/system/debug.hpp"
#include "gui/page/system/system_info.hpp"
#include "gui/page/system/system_network.hpp"
#include "gui/page/system/system_storage.hpp"
#include "gui/page/system/system_vendor.hpp"
#include "gui/unit/menu_hub.hpp"

namespace Page {

// The parameter-map page of one program only: complete where its table of
// entries makes it.
class SystemParamXml;

class System : public Unit::MenuHub {
 public:
  // The column's look, shared by the programs' tables of entries (Init,
  // defined with this program's table).
  static const Unit::MenuColumn::Look& ColumnLook();
  static constexpr Core::Rect kContent{190, 40, 1280, 800};
  // Debug and vendor are for the service level only.
  static bool ServiceLevel();
  // Defined in the shared file: the class's vtable stays with the shared code.
  ~System() override;
  void Init() override;

  // This program's entries (the earlier one has no Xml; Debug and Vendor move up).
  enum Entry : int32_t { BackHome, DeviceInfo, Storage, Network, Xml, DebugEntry, VendorEntry, kEntries };
  void PresentDebug();

  Core::Ref<Page::SystemVendor> Vendor;
  Core::Ref<Page::SystemNetwork> NetworkPage;
  Core::Ref<Page::SystemParamXml> ParamXml;
  Core::Ref<Page::SystemStorage> StoragePage;
  Core::Ref<Page::SystemInfo> Info;
  // The debug page this hub opened (it outlives the hub).
  Core::WeakRef<Page::Debug> DebugPage;
  // Signalled by "Back Home".
  Core::Slot OnClose;

 private:
  void Leave();
};

}  // namespace Page

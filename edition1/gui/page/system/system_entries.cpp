// The earlier program's system hub: six entries, no parameter-map page, each
// label on one line.
#include "gui/page/system/system.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void System::Init() {
  SetBounds({0, 0, 1280, 800});
  // Touches beside the entries go nowhere, not to the home screen behind.
  Core::Put<Core::SimpleTouchHandler>(*this, {0, kContent.y1, 1280, 800}, "Cover");
  BuildColumn(ColumnLook(),
              {
                  {.label = "Back Home", .name = "BackHome", .frame = 57, .action = [this] { Leave(); }},
                  {.label = "Device info", .name = "DeviceInfo", .frame = 2, .page = "Info"},
                  {.label = "Storage", .name = "Storage", .frame = 50, .page = "Storage"},
                  {.label = "Network", .name = "Network", .frame = 18, .page = "Network"},
                  {.label = "Debug",
                   .name = "Debug",
                   .frame = 87,
                   .action = [this] { PresentDebug(); },
                   .marks = false,
                   .shown = ServiceLevel},
                  {.label = "Vendor", .name = "Vendor", .frame = 85, .page = "Vendor", .shown = ServiceLevel},
              },
              DeviceInfo);
  BuildPages(kContent, "ContentFrame", Palette::Panel,
             {
                 {"Vendor", MakeInto(Vendor)},
                 {"Network", MakeInto(NetworkPage), ShowRefreshed(NetworkPage)},
                 {"Storage", MakeInto(StoragePage), ShowRefreshed(StoragePage)},
                 {"Info", MakeInto(Info)},
             });
  Open(DeviceInfo);
}

}  // namespace Page

// The system hub of this program: its entries and pages.
#include "gui/page/system/system.hpp"
#include "gui/page/system/system_param_xml.hpp"
#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Page {

void System::Init() {
  SetBounds({0, 0, 1280, 800});
  // Touches beside the entries go nowhere, not to the home screen behind.
  Core::Put<Core::SimpleTouchHandler>(*this, {0, kContent.y1, 1280, 800}, "Cover");
  // Text and frame of BitmapCommonIcons40 of each entry, and its page.
  BuildColumn(ColumnLook(),
              {
                  {.label = "Back\nHome", .name = "BackHome", .frame = 57, .action = [this] { Leave(); }},
                  {.label = "Device\ninfo", .name = "DeviceInfo", .frame = 2, .page = "Info"},
                  {.label = "Storage", .name = "Storage", .frame = 50, .page = "Storage"},
                  {.label = "Network", .name = "Network", .frame = 18, .page = "Network"},
                  {.label = "<XML/>", .name = "Xml", .frame = 38, .page = "ParamXml"},
                  // Over the content area, which stays.
                  {.label = "Debug",
                   .name = "Debug",
                   .frame = 87,
                   .action = [this] { PresentDebug(); },
                   .marks = false,
                   .shown = ServiceLevel},
                  {.label = "Vendor", .name = "Vendor", .frame = 85, .page = "Vendor", .shown = ServiceLevel},
              },
              DeviceInfo);
  // The sub-screens measure and read once as they are built.
  BuildPages(kContent, "ContentFrame", Palette::Panel,
             {
                 {"Vendor", MakeInto(Vendor)},
                 {"Network", MakeInto(NetworkPage), ShowRefreshed(NetworkPage)},
                 {"ParamXml", MakeInto(ParamXml), ShowRefreshed(ParamXml)},
                 {"Storage", MakeInto(StoragePage), ShowRefreshed(StoragePage)},
                 {"Info", MakeInto(Info)},
             });
  Open(DeviceInfo);
}

}  // namespace Page

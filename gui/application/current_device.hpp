// What only the current edition asks of the device: the parameter maps, the
// Modbus proxy and the log viewer's day. One instance, the auto object
// Application::CurrentDevice(), used on the GUI thread like the device object;
// it holds no state of its own (the device layer keeps it). Shared code
// reaches it only through the edition's hooks (gui_edition.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "gui/application/carriers.hpp"
#include "gui/application/device.hpp"
#include "kit/core/object.hpp"

namespace Application {

class CurrentDeviceClass : public Core::Object {
 public:
  // ---- Parameter maps (device_xmap.cpp) --------------------------------------
  // Type 1..6, group 0..12, item index in the group.
  int32_t XmapGet_ParamGroup_NoItems(int32_t type, int32_t group);
  String XmapGet_ParamGroupItem_Name(int32_t type, int32_t group, int32_t item);  // empty when missing
  int32_t XmapGet_ParamGroupItem_Addr(int32_t type, int32_t group, int32_t item, int32_t k);
  int32_t XmapGet_ParamGroupItem_NoAddrs(int32_t type, int32_t group, int32_t item);
  // The parameter widget the item's kind is edited with.
  ParamForm XmapGet_ParamGroupItem_Form(int32_t type, int32_t group, int32_t item);
  Core::Ref<Unit::ParaItemDataSw> XmapGet_ParamGroupItem_SwLable(int32_t type, int32_t group, int32_t item);
  Core::Ref<Unit::ParaItemDataNum> XmapGet_ParamGroupItem_Num(int32_t type, int32_t group, int32_t item);
  Core::Ref<Unit::ParaItemDataList> XmapGet_ParamGroupItem_List(int32_t type, int32_t group, int32_t item);
  int32_t XmapGet_ParamGroup_NoAddrSpace(int32_t type, int32_t group, int32_t column);
  Core::Ref<Unit::AddrSpace> XmapGet_ParamGroup_AddrSpace(int32_t type, int32_t group, int32_t column, int32_t k);
  String XmapGet_Meta_Version(int32_t type);  // empty when absent
  String XmapGet_Meta_Backup(int32_t type);
  String XmapGet_Meta_Restore(int32_t type);  // registers not restored, "%04d" joined by ","
  String XmapGet_Error_Desc(int32_t type, int32_t code);  // empty when the map has none
  int32_t XmlIsParsingDone();
  int32_t XmlParsingAll();
  enum MapResult : int32_t { MapDone = 0, MapInvalid = 1, MapMismatch = 2, MapRefused = 3, MapNotWritten = -1 };
  // Replaces the map of family type (1..6) with file when the parse the maps
  // get at start takes it whole and it carries the family's model word:
  // written beside the map, checked there, renamed over it, then the family's
  // parsed map rebuilt. Otherwise nothing changes; for MapRefused (entity
  // declarations, a register beyond the tool's) why gets the reason.
  int32_t ReplaceXmap(int32_t type, const String& file, String* why = nullptr);
  // Removes every "*.xml" of ./xmap and parses the maps again (the families
  // then have none); the number removed, or -1 without the folder.
  int32_t DeleteAllXmaps();

  // ---- Modbus proxy (device_proxy.cpp) -----------------------------------------
  // Modbus proxy stop, and start on the stored port.
  void ProxyStop();
  void ProxyStart();
  bool ProxyListening();

  // ---- The log viewer's day (device_log_viewer.cpp) ----------------------------
  // Parses a day's log for the viewer: only a regular file inside root, the
  // storage it was chosen on; anything else gives no rows (logged).
  void OpenLogForViewer(const String& path, const String& root);
  void CloseLogForViewer();
  int32_t GetLenForViewer();
  // The oldest rows of the day that were left out, past the rows a day keeps.
  int32_t GetLeftOutForViewer();
};

// The auto object Application::CurrentDevice.
Core::Ref<CurrentDeviceClass> CurrentDevice();

}  // namespace Application

// The current edition's device class: the parameter maps (its XML maps):
// their items for the parameter pages, and replacing or removing a family's
// map; and the class's auto object.
#include <dirent.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "gui/application/current_device.hpp"
#include "gui/application/device_files.hpp"
#include "kit/core/string.hpp"
#include "native/common.h"
#include "native/debug.h"
#include "native/xml.h"

namespace Application {

namespace {

// Items of this group get the six step-kind names below as their options and kStepKindList as
// their kind, whatever the map lists.
constexpr int32_t kStepKindGroup = 11;
constexpr int32_t kStepKindList = 6;
const char16_t* const kStepKinds[] = {u"None", u"Fastening", u"Delay", u"Input", u"Output", u"Barcode"};

// A candidate map file, checked with the parse the maps get at start: MapDone
// for a whole map of the family; otherwise the refusal, with its reason in why
// for MapRefused.
int32_t CheckMapFile(const std::string& file, int32_t type, std::string& why) {
  // xml_CheckFile hands back either an allocated reason or null. The reason is copied into why
  // (empty for null) and then freed with g_free.
  char* reason = nullptr;
  int verdict = xml_CheckFile(file.c_str(), type, &reason);
  why = reason ? reason : "";
  g_free(reason);
  // Two verdicts give MapRefused and any verdict not listed gives MapInvalid, so only
  // XMAP_ACCEPTED lets ReplaceXmap go on.
  switch (verdict) {
    case XMAP_ACCEPTED: return CurrentDeviceClass::MapDone;
    case XMAP_OTHER_MODEL: return CurrentDeviceClass::MapMismatch;
    case XMAP_ENTITIES:
    case XMAP_BAD_REGISTER: return CurrentDeviceClass::MapRefused;
    default: return CurrentDeviceClass::MapInvalid;
  }
}

}  // namespace

int32_t CurrentDeviceClass::XmapGet_ParamGroup_NoItems(int32_t type, int32_t group) {
  return xmap_GetParamGroup_NoItems(type, group);
}

String CurrentDeviceClass::XmapGet_ParamGroupItem_Name(int32_t type, int32_t group, int32_t item) {
  return Core::FromNative(xmap_GetParamGroupItem_Name(type, group, item));
}

int32_t CurrentDeviceClass::XmapGet_ParamGroupItem_Addr(int32_t type, int32_t group, int32_t item, int32_t k) {
  return xmap_GetParamGroupItem_Addr(type, group, item, k);
}

int32_t CurrentDeviceClass::XmapGet_ParamGroupItem_NoAddrs(int32_t type, int32_t group, int32_t item) {
  return xmap_GetParamGroupItem_NoAddrs(type, group, item);
}

ParamForm CurrentDeviceClass::XmapGet_ParamGroupItem_Form(int32_t type, int32_t group, int32_t item) {
  // A missing item gives ParamFormNone before its kind is read. Select and checklist items share
  // the list box.
  if (!xmap_GetItem(type, group, item)) return ParamFormNone;
  switch (xmap_GetParamGroupItem_Kind(type, group, item)) {
    case XMAP_KIND_SWITCH: return ParamFormSwitch;
    case XMAP_KIND_NUMERIC: return ParamFormLvbar;
    case XMAP_KIND_SELECT:
    case XMAP_KIND_CHECKLIST: return ParamFormListbox;
    case XMAP_KIND_HEADER: return ParamFormHeader;
    case XMAP_KIND_IPV4: return ParamFormIpv4;
    case XMAP_KIND_TEXT: return ParamFormText;
    default: return ParamFormNone;
  }
}

Core::Ref<Unit::ParaItemDataSw> CurrentDeviceClass::XmapGet_ParamGroupItem_SwLable(int32_t type, int32_t group,
                                                                                   int32_t item) {
  auto d = Core::New<Unit::ParaItemDataSw>();
  // Labels 0 and 1 of the switch item, in that order.
  d->Label1 = Core::FromNative(xmap_GetParamGroupItem_SwLabel(type, group, item, 0));
  d->Label2 = Core::FromNative(xmap_GetParamGroupItem_SwLabel(type, group, item, 1));
  return d;
}

Core::Ref<Unit::ParaItemDataNum> CurrentDeviceClass::XmapGet_ParamGroupItem_Num(int32_t type, int32_t group,
                                                                                int32_t item) {
  auto d = Core::New<Unit::ParaItemDataNum>();
  d->Decimals = xmap_GetParamGroupItem_Decimals(type, group, item);
  d->UnitText = Core::FromNative(xmap_GetParamGroupItem_Unit(type, group, item));
  return d;
}

Core::Ref<Unit::ParaItemDataList> CurrentDeviceClass::XmapGet_ParamGroupItem_List(int32_t type, int32_t group,
                                                                                  int32_t item) {
  auto d = Core::New<Unit::ParaItemDataList>();
  // A missing item returns the record unfilled.
  if (!xmap_GetItem(type, group, item)) return d;
  int options = xmap_GetParamGroupItem_NoOptions(type, group, item);
  // Counts above the size of the record's fixed arrays are cut to that size, so extra options or
  // addresses are dropped.
  if (options > (int)d->Options.size()) options = (int)d->Options.size();
  for (int k = 0; k < options; k++) d->Options[k] = Core::FromNative(xmap_GetParamGroupItem_Option(type, group, item, k));
  d->NoOptions = options;
  int addrs = xmap_GetParamGroupItem_NoAddrs(type, group, item);
  if (addrs > (int)d->Addrs.size()) addrs = (int)d->Addrs.size();
  for (int k = 0; k < addrs; k++) d->Addrs[k] = xmap_GetParamGroupItem_Addr(type, group, item, k);
  d->NoAddrs = addrs;
  d->Kind = xmap_GetParamGroupItem_Kind(type, group, item);
  if (group == kStepKindGroup) {
    // Every option is cleared first, so none of the map's texts remain past the six step kinds.
    // The addresses read above are kept.
    for (auto& o : d->Options) o.clear();
    for (int k = 0; k < 6; k++) d->Options[k] = kStepKinds[k];
    d->NoOptions = 6;
    d->Kind = kStepKindList;
  }
  return d;
}

int32_t CurrentDeviceClass::XmapGet_ParamGroup_NoAddrSpace(int32_t type, int32_t group, int32_t column) {
  return xmap_GetParamGroup_NoAddrSpace(type, group, column);
}

Core::Ref<Unit::AddrSpace> CurrentDeviceClass::XmapGet_ParamGroup_AddrSpace(int32_t type, int32_t group,
                                                                            int32_t column, int32_t k) {
  auto d = Core::New<Unit::AddrSpace>();
  // Both start at 0, which the record gets if the call leaves them unset.
  int32_t start = 0, count = 0;
  xmap_GetParamGroup_AddrSpace(type, group, column, k, &start, &count);
  d->Start = start;
  d->Count = count;
  return d;
}

String CurrentDeviceClass::XmapGet_Meta_Version(int32_t type) { return Core::FromNative(xmap_GetMeta_Version(type)); }
String CurrentDeviceClass::XmapGet_Meta_Backup(int32_t type) { return Core::FromNative(xmap_GetMeta_Backup(type)); }
String CurrentDeviceClass::XmapGet_Meta_Restore(int32_t type) { return Core::FromNative(xmap_GetMeta_Restore(type)); }

// Every listed code is found, the first entry of the list too.
String CurrentDeviceClass::XmapGet_Error_Desc(int32_t type, int32_t code) {
  return Core::FromNative(xmap_GetError_Desc(type, code));
}

int32_t CurrentDeviceClass::XmlIsParsingDone() { return xml_IsParsingDone(); }
int32_t CurrentDeviceClass::XmlParsingAll() { return xml_ParseAll(); }

int32_t CurrentDeviceClass::ReplaceXmap(int32_t type, const String& file, String* why) {
  // why is cleared first, so it holds text only when a check refused the file. A type without a
  // map file name returns MapInvalid.
  if (why) why->clear();
  if (!xmap_FileName(type)) return MapInvalid;
  // The source path goes through DeviceFiles::Path and then Common_Path. The staging file is the
  // map's own name plus .upd, in the same folder as the map.
  const std::string src = Common_Path(DeviceFiles::Path(file)), map = xmap_FileName(type), temp = map + ".upd";
  std::string reason;
  // refused passes the checker's reason to why and returns the check's code unchanged.
  auto refused = [&](int32_t check) {
    if (why) *why = Core::FromNative(reason.c_str());
    return check;
  };
  int32_t check = CheckMapFile(src, type, reason);
  if (check != MapDone) return refused(check);
  // The bytes checked are the bytes installed: staged beside the map, checked
  // there again and renamed over it.
  std::string data;
  // The read is limited to 4 << 20 = 4194304 bytes, and any failure gives MapInvalid.
  if (Common_ReadRegular(src, data, size_t(4) << 20) != 0) return MapInvalid;
  if (Common_WriteFileAtomic(temp, data.data(), data.size(), 0644) != 0) {
    LOG_ERR("%s : %s", temp.c_str(), strerror(errno));
    return MapNotWritten;
  }
  // The staged copy is checked again. A refusal removes it and leaves the installed map untouched.
  check = CheckMapFile(temp, type, reason);
  if (check != MapDone) {
    unlink(temp.c_str());
    return refused(check);
  }
  // A failed rename or a failed folder sync both give MapNotWritten and skip the parse below.
  if (rename(temp.c_str(), map.c_str()) != 0 || DeviceFiles::SyncFolder(DeviceFiles::Folder(map)) != 0) {
    LOG_ERR("%s : %s", map.c_str(), strerror(errno));
    unlink(temp.c_str());
    return MapNotWritten;
  }
  // Only a map that is fully installed is parsed again for its type. The parse's result is not
  // part of the return value.
  xml_ParseFile(map.c_str(), type);
  return MapDone;
}

// Returns -1 when the xmap folder under the working folder can't be opened, and otherwise the
// number of files removed. The maps are parsed again in both cases.
int32_t CurrentDeviceClass::DeleteAllXmaps() {
  int32_t removed = -1;
  if (DIR* d = opendir("xmap")) {
    removed = 0;
    while (struct dirent* e = readdir(d)) {
      std::string name = e->d_name;
      // Only names ending in .xml pass: a.xml passes, while b.txt and xml are skipped.
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".xml") != 0) continue;
      std::string path = "xmap/" + name;
      struct stat st;
      // lstat does not follow links, so a link named with .xml is itself removed. Folders, and
      // entries lstat fails on, are skipped.
      if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
      // A failed unlink is logged and not counted: with a.xml removed and b.xml failing, 1 is
      // returned.
      if (unlink(path.c_str()) == 0) removed++;
      else LOG_ERR("%s : %s", path.c_str(), strerror(errno));
    }
    closedir(d);
  }
  // This runs even when the folder could not be opened.
  XmlParsingAll();
  return removed;
}

Core::Ref<CurrentDeviceClass> CurrentDevice() { return Core::Auto<CurrentDeviceClass>(); }

}  // namespace Application

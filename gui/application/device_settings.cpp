// Device class: settings properties, passwords, input and output functions.
#include <cstring>
#include <string>

#include "gui/application/device.hpp"
#include "gui/application/edition.hpp"
#include "kit/core/string.hpp"
#include "native/io.h"
#include "native/setting.h"

namespace Application {

// The build stops here unless the class's counts of input and output functions equal the native
// counts. The name tables below are indexed by stored function numbers, so the two sides must stay
// the same length.
static_assert(DeviceClass::kInputFuncs == SYS_IN_COUNT && DeviceClass::kOutputFuncs == SYS_OUT_COUNT);

// Each getter refreshes the cached member from the settings record before returning it, so the
// member matches the stored value after any read. The setter writes both the member and the
// record's unsigned field, and tells observers under the property's own name only when notify is
// true.
#define QTD_DEFINE_INT(Name, field, notify)                         \
  int32_t DeviceClass::OnGet##Name() { return Name = (int32_t)setting.field; } \
  void DeviceClass::OnSet##Name(int32_t value) {                   \
    Name = value;                                                   \
    setting.field = (uint32_t)value;                                \
    if (notify) Core::NotifyObservers(this, #Name);                 \
  }
#define QTD_DEFINE_NOTIFY_INT(Name, field) QTD_DEFINE_INT(Name, field, true)
// Silent properties change the record without any notify, so a widget bound through the outlet
// only sees the new value when it reads again.
#define QTD_DEFINE_SILENT_INT(Name, field) QTD_DEFINE_INT(Name, field, false)
// Any nonzero field reads as true, while the setter stores exactly 0 or 1 and always notifies.
#define QTD_DEFINE_BOOL(Name, field)                                \
  bool DeviceClass::OnGet##Name() { return Name = setting.field != 0; } \
  void DeviceClass::OnSet##Name(bool value) {                      \
    Name = value;                                                   \
    setting.field = value ? 1 : 0;                                  \
    Core::NotifyObservers(this, #Name);                             \
  }
// These expansions define the OnGet/OnSet pairs that the handles in device_props.hpp take by
// address. An entry in any of these lists therefore needs its record field named here, or neither
// file builds.
QTD_DEVICE_INT_SETTINGS(QTD_DEFINE_NOTIFY_INT)
QTD_DEVICE_BOOL_SETTINGS(QTD_DEFINE_BOOL)
QTD_DEVICE_SILENT_INT_SETTINGS(QTD_DEFINE_SILENT_INT)
#undef QTD_DEFINE_INT
#undef QTD_DEFINE_NOTIFY_INT
#undef QTD_DEFINE_SILENT_INT
#undef QTD_DEFINE_BOOL

namespace {
// A text setting from the GUI; refused (field unchanged) when it holds a
// control character, which would break the settings file's line.
bool SetText(const String& value, char* field, size_t size, size_t cut) {
  // The text is cut to cut bytes of 8-bit text before setting_set_text judges it, and the bool
  // only reports whether the field took it.
  return setting_set_text(field, size, Core::ToNative(value, cut).c_str()) == 0;
}
}  // namespace

// At most 127 characters are read from the field, and the cached member is refreshed from it.
String DeviceClass::OnGetFtpUser() { return FtpUser = Core::FromNative(setting.share.ftp_username, 127); }
// SetText's result is not looked at; the member is rebuilt from the field afterwards. A refused
// name therefore leaves the member showing the stored name, not the typed one, and no observer is
// notified.
void DeviceClass::OnSetFtpUser(String value) {
  SetText(value, setting.share.ftp_username, sizeof setting.share.ftp_username, sizeof setting.share.ftp_username);
  FtpUser = Core::FromNative(setting.share.ftp_username);
}

String DeviceClass::OnGetFtpPwd() { return FtpPwd = Core::FromNative(setting.share.ftp_password, 127); }
// The password follows the same pattern as the user name: the member ends up holding whatever the
// field holds after the attempt.
void DeviceClass::OnSetFtpPwd(String value) {
  SetText(value, setting.share.ftp_password, sizeof setting.share.ftp_password, sizeof setting.share.ftp_password);
  FtpPwd = Core::FromNative(setting.share.ftp_password);
}

// The address is kept as a raw 32-bit value; the setter assigns field and member in one chain,
// with no check and no notify.
uint32_t DeviceClass::OnGetBefServerIp() { return BefServerIp = setting.share.bef_server_ip; }
void DeviceClass::OnSetBefServerIp(uint32_t value) { BefServerIp = setting.share.bef_server_ip = value; }

int32_t DeviceClass::OnGetBrightness() { return Brightness = (int32_t)setting.system.brightness; }
// The new level is applied to the screen before the record is saved, so the screen changes even
// when save_setting fails. Its result is returned, and no observer is notified.
int32_t DeviceClass::OnSetBrightness(int32_t value) {
  Brightness = value;
  setting.system.brightness = (uint32_t)value;
  apply_brightness();
  return save_setting();
}

int32_t DeviceClass::OnGetVolume() { return Volume = (int32_t)setting.system.volume; }
// Volume follows the same order as Brightness: apply first, then save, returning save_setting's
// result.
int32_t DeviceClass::OnSetVolume(int32_t value) {
  Volume = value;
  setting.system.volume = (uint32_t)value;
  apply_volume();
  return save_setting();
}

// ---- passwords --------------------------------------------------------------

bool DeviceClass::CheckSysPwd(const String& typed) {
  // The field goes with its own size, so the check reads only within it; the typed text is cut to
  // 128 bytes.
  auto& field = setting.system.login_password;
  return setting_verify_password(field, sizeof field, Core::ToNative(typed, 128).c_str());
}

bool DeviceClass::CheckServicePwd(const String& typed) {
  return setting_verify_password(setting.service_password, sizeof setting.service_password,
                                 Core::ToNative(typed, 128).c_str());
}

// The clear copy is zeroed once setting_set_password has used it, so the typed password is not
// left in this buffer when it is freed. The call's result is returned unchanged.
int32_t DeviceClass::SetSysPwd(const String& text) {
  std::string clear = Core::ToNative(text, 128);
  int r = setting_set_password(setting.system.login_password, sizeof setting.system.login_password, clear.c_str());
  std::fill(clear.begin(), clear.end(), '\0');
  return r;
}

// ---- texts and groups -------------------------------------------------------

String DeviceClass::GetDefaultJobName() { return Core::FromNative(setting.operation.default_job_name, 127); }
// SetText's result is dropped, so a refused name leaves the field as it was and the caller gets no
// sign of it.
void DeviceClass::SetDefaultJobName(const String& text) {
  auto& field = setting.operation.default_job_name;
  SetText(text, field, sizeof field, sizeof field);
}

String DeviceClass::GetBstToolName() { return Core::FromNative(setting.operation.bst_tool_name, 32); }
void DeviceClass::SetBstToolName(const String& text) {
  // At most 32 characters: any registered tool's name, whole.
  auto& field = setting.operation.bst_tool_name;
  SetText(text, field, sizeof field, sizeof field);
}

// Each call builds a fresh object holding copies of the three addresses; editing it changes
// nothing until it is passed to SetEthStaticAddrs.
Core::Ref<Unit::IF_ADDR_T> DeviceClass::GetEthStaticAddrs() {
  auto c = Core::New<Unit::IF_ADDR_T>();
  c->Ip = setting.network.ip;
  c->Netmask = setting.network.netmask;
  c->Gateway = setting.network.gateway;
  return c;
}

// A null reference is ignored, and the three values are copied with no check.
void DeviceClass::SetEthStaticAddrs(const Core::Ref<Unit::IF_ADDR_T>& addrs) {
  if (!addrs) return;
  setting.network.ip = addrs->Ip;
  setting.network.netmask = addrs->Netmask;
  setting.network.gateway = addrs->Gateway;
}

Core::Ref<Unit::WIFI_CONF_T> DeviceClass::GetWifiConf() {
  auto c = Core::New<Unit::WIFI_CONF_T>();
  c->Ssid = Core::FromNative(setting.network.ssid, 127);
  c->Password = Core::FromNative(setting.network.wifi_password, 127);
  return c;
}

void DeviceClass::SetWifiConf(const Core::Ref<Unit::WIFI_CONF_T>& conf) {
  if (!conf) return;
  auto& net = setting.network;
  // Both texts are cut to their field sizes before the check, so the check sees what would be
  // stored.
  std::string ssid = Core::ToNative(conf->Ssid, sizeof net.ssid), pwd = Core::ToNative(conf->Password, sizeof net.wifi_password);
  if (!setting_text_ok(ssid.c_str()) || !setting_text_ok(pwd.c_str())) return;  // both or neither
  // The results of the two writes are not looked at; only the check above keeps them paired.
  setting_set_text(net.ssid, sizeof net.ssid, ssid.c_str());
  setting_set_text(net.wifi_password, sizeof net.wifi_password, pwd.c_str());
}

// The unsigned cast and modulo 8 map any number to one of eight slots: -1 becomes 4294967295 and
// picks slot 7, while 9 picks slot 1.
bool DeviceClass::GetSettingBarcodeTdx(int32_t n) { return setting.barcode.tool[(uint32_t)n % 8] != 0; }
void DeviceClass::SetSettingBarcodeTdx(int32_t n, bool value) { setting.barcode.tool[(uint32_t)n % 8] = value ? 1 : 0; }

// The int, bool and text setters above do not call save_setting themselves; only Brightness and
// Volume do.
int32_t DeviceClass::SaveSetting() { return save_setting(); }

// ---- input and output functions ---------------------------------------------

namespace {
String Number(uint32_t n) { return Core::FromNative(std::to_string(n).c_str()); }
}  // namespace

// These return whatever SetWifiAdvanced stored, with no range check.
int32_t DeviceClass::GetWifiCountry() { return (int32_t)setting.network.country; }
int32_t DeviceClass::GetWifiChannelMode() { return (int32_t)setting.network.channel_mode; }
int32_t DeviceClass::GetWifiManualChannel() { return (int32_t)setting.network.manual_channel; }

int32_t DeviceClass::GetSysInputFunc(int32_t no) {
  // The unsigned cast makes negative numbers fail this test too: -1 becomes 4294967295 and is
  // refused. So only 0 to 15 ever index the table, and -1 is returned with a debug line.
  if ((uint32_t)no > 15) {
    DebugWrite(1, u"(Application::DeviceClass.GetSysInputFunc.19) invalid input no, " + Number((uint32_t)no));
    return -1;
  }
  return (int32_t)setting.io.input[no];
}

void DeviceClass::SetSysInputFunc(int32_t no, int32_t func) {
  if ((uint32_t)no > 15) {
    DebugWrite(1, u"(Application::DeviceClass.SetSysInputFunc.20) invalid input no, " + Number((uint32_t)no));
    return;
  }
  // The function must be below the edition's count of input functions; a negative value fails
  // through the same cast.
  if ((uint32_t)func >= (uint32_t)GuiEdition().inputFunctions) {
    DebugWrite(1, u"(Application::DeviceClass.SetSysInputFunc.15) invalid sys input val, " + Number((uint32_t)func));
    return;
  }
  setting.io.input[no] = (uint32_t)func;
}

String DeviceClass::GetSysInputName(int32_t no) {
  if ((uint32_t)no > 15) return u"";
  uint32_t func = setting.io.input[no];
  // An unassigned or out-of-range function gives empty text instead of indexing InputFuncNames.
  return func >= (uint32_t)GuiEdition().inputFunctions ? u"" : InputFuncNames[func];
}

int32_t DeviceClass::GetSysOutFunc(int32_t no) {
  if ((uint32_t)no > 15) {
    DebugWrite(1, u"(Application::DeviceClass.GetSysOutFunc.19) invalid output no, " + Number((uint32_t)no));
    return -1;
  }
  return (int32_t)setting.io.output[no];
}

void DeviceClass::SetSysOutFunc(int32_t no, int32_t func) {
  if ((uint32_t)no > 15) {
    DebugWrite(1, u"(Application::DeviceClass.SetSysOutFunc.20) invalid output no, " + Number((uint32_t)no));
    return;
  }
  // Only values 0 to 8 are stored.
  if ((uint32_t)func > 8) {
    DebugWrite(1, u"(Application::DeviceClass.SetSysOutFunc.15) invalid sys output val, " + Number((uint32_t)func));
    return;
  }
  setting.io.output[no] = (uint32_t)func;
}

String DeviceClass::GetSysOutName(int32_t no) {
  if ((uint32_t)no > 15) return u"";
  // The stored number is taken modulo kOutputFuncs, so any value in the record picks some name.
  return OutputFuncNames[setting.io.output[no] % kOutputFuncs];
}

// Every port whose assigned function equals func is driven, and the count of such ports is
// returned. Function 0 and values above 8 drive nothing and return 0. For example, with ports 2
// and 5 set to function 3, SetSysOutLevel(3, 1) sets both and returns 2.
int32_t DeviceClass::SetSysOutLevel(int32_t func, int32_t level) {
  if (func < 1 || func > 8) return 0;
  int32_t driven = 0;
  for (int port = 0; port < GPIO_PORTS; port++)
    if (setting.io.output[port] == (uint32_t)func) {
      set_gpio_out_val(port, level);
      driven++;
    }
  return driven;
}

// The port number wraps modulo 16, so 17 drives port 1; the level is passed on as given.
void DeviceClass::SetGpioOutVal(int32_t no, int32_t level) { set_gpio_out_val((int)((uint32_t)no % 16), level); }

void DeviceClass::OutputOffAll() {
  for (int port = 0; port < GPIO_PORTS; port++) set_gpio_out_val(port, 0);
}

int32_t DeviceClass::GetInputStatus(int32_t no) {
  // An out-of-range number returns 0, the same as a port whose value reads 0.
  if ((uint32_t)no > 15) return 0;
  return get_gpio_in_val(no);
}

void DeviceClass::SetInputEdge(int32_t no, int32_t edge) {
  if ((uint32_t)no > 15) return;
  // The number is mapped through gpio_in_no, so the edge is set on that table's entry for the
  // input, not on the number itself.
  set_gpio_edge(gpio_in_no[no], edge);
}

}  // namespace Application

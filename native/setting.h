// Settings record, the settings text file and the vendor record.
#pragma once

#include <cstddef>
#include <cstdint>

#define SETTING_FILE "./files/setting/setting.lumo"
#define SETTING_LEGACY_FILE "./files/setting/setting.conf"
#define VENDOR_FILE "vendor"
#define VENDOR_INFO_SIZE 128

// Input functions (setting "input.n") and output functions ("output.n").
enum SysInputFunc {
  SYS_IN_DISABLE = 0,
  SYS_IN_JOB_SELECT_1 = 1,  // .. 8
  SYS_IN_SKIP = 9,
  SYS_IN_BACK = 10,
  SYS_IN_RESET_STEP = 11,
  SYS_IN_RESET_JOB = 12,
  SYS_IN_NEXT_JOB = 13,
  SYS_IN_PREV_JOB = 14,
  SYS_IN_ALARM_RESET = 15,
  SYS_IN_EMERGENCY_LOCK = 16,
  SYS_IN_COUNT = 17,
};

enum SysOutFunc {
  SYS_OUT_DISABLE = 0,
  SYS_OUT_FASTEN_OK = 1,
  SYS_OUT_FASTEN_NG = 2,
  SYS_OUT_STEP_OK = 3,
  SYS_OUT_STEP_NG = 4,
  SYS_OUT_JOB_OK = 5,
  SYS_OUT_JOB_NG = 6,
  SYS_OUT_READY = 7,
  SYS_OUT_ALARM = 8,
  SYS_OUT_COUNT = 9,
};

#pragma pack(push, 4)
struct SettingOperation_t {
  uint32_t opmode;                // 0 with job, 1 without job
  uint32_t screw_count_dir;       // 0 up, 1 down
  uint32_t screw_count_unit;      // 0 per step, 1 per job
  uint32_t job_sel_type;          // 0 binary, 1 direct
  uint32_t barcode_if;            // 0 local, 1 remote
  uint32_t auto_start_job;
  char default_job_name[128];
  uint32_t barcode_scan_job_running;  // 0 code update, 1 abort and load new
  uint32_t skip_without_pwd;
  uint32_t back_without_pwd;
  uint32_t reset_without_pwd;
  uint32_t disp_job_reset;
  uint32_t job_sel_without_pwd;
  uint32_t auto_job_restart;
  uint32_t backup_manager;
  uint32_t bit_socket_tray;
  uint32_t param_on_operation;
  uint32_t load_log_day_onboot;
  char bst_tool_name[33];
  uint8_t reserved[3];
};

struct SettingIo_t {
  uint32_t input[16];   // SysInputFunc
  uint32_t output[16];  // SysOutFunc
};

struct SettingLog_t {
  uint32_t path;  // 0 internal, 1 micro SD
  uint32_t job_name;
  uint32_t step_name;
  uint32_t barcode;
  uint32_t tool_name;
  uint32_t fasten_time;
  uint32_t preset_no;
  uint32_t target_torque;
  uint32_t converted_torque;
  uint32_t speed;
  uint32_t a1;
  uint32_t a2;
  uint32_t a3;
  uint32_t screw_no;
  uint32_t error;
  uint32_t direction;
  uint32_t status;
  uint32_t snug;
  uint32_t seating;
  uint32_t clamp;
  uint32_t prevailing;
  uint32_t compensation;
};

struct SettingBarcode_t {
  uint32_t tool[8];
};

struct SettingNetwork_t {
  uint32_t dhcp;  // 0 static, 1 dhcp
  uint32_t ip;    // host order
  uint32_t netmask;
  uint32_t gateway;
  char ssid[128];
  char wifi_password[128];
  uint32_t band;          // 0 2.4G, 1 5G
  uint32_t country;       // 0 us, 1 eu, 2 jp
  uint32_t channel_mode;  // 0 auto, 1 manual
  uint32_t manual_channel;
};

struct SettingShare_t {
  uint32_t ftp_enable;
  char ftp_username[128];
  char ftp_password[128];
  uint32_t bef_enable;
  uint32_t bef_server_ip;  // host order
  uint32_t bef_port;
  uint32_t proxy_enable;
  uint32_t proxy_port;
};

struct SettingSystem_t {
  char login_password[128];  // crypt hash (a clear text only as read from an old file)
  uint32_t language;
  uint32_t brightness;  // 0..3: 25, 50, 75, 100
  uint32_t volume;      // 0..4: mute, 25, 50, 75, 100
};

struct SettingSound_t {
  char ok[128];
  char ng[128];
  char etc[128];
  char tap[128];
};

struct Setting_t {
  SettingOperation_t operation;
  SettingIo_t io;
  SettingLog_t log;
  SettingBarcode_t barcode;
  SettingNetwork_t network;
  SettingShare_t share;
  SettingSystem_t system;
  SettingSound_t sound;
  char service_password[128];  // crypt hash, as login_password
};
#pragma pack(pop)

static_assert(offsetof(Setting_t, operation.barcode_scan_job_running) == 152);
static_assert(offsetof(Setting_t, operation.bst_tool_name) == 196);
static_assert(offsetof(Setting_t, io) == 232);
static_assert(offsetof(Setting_t, io.output) == 296);
static_assert(offsetof(Setting_t, log) == 360);
static_assert(offsetof(Setting_t, barcode) == 448);
static_assert(offsetof(Setting_t, network) == 480);
static_assert(offsetof(Setting_t, network.band) == 752);
static_assert(offsetof(Setting_t, network.manual_channel) == 764);
static_assert(offsetof(Setting_t, share) == 768);
static_assert(offsetof(Setting_t, share.ftp_password) == 900);
static_assert(offsetof(Setting_t, share.proxy_port) == 1044);
static_assert(offsetof(Setting_t, system) == 1048);
static_assert(offsetof(Setting_t, system.volume) == 1184);
static_assert(offsetof(Setting_t, sound) == 1188);
static_assert(offsetof(Setting_t, sound.tap) == 1572);
static_assert(offsetof(Setting_t, service_password) == 1700);
static_assert(sizeof(Setting_t) == 1828);

enum ConfigType {
  CONFIG_SWITCH = 0,
  CONFIG_ENUM = 1,
  CONFIG_NUMBER = 2,
  CONFIG_TEXT = 3,
  CONFIG_IPV4 = 4,
  CONFIG_SECTION = 5,
};

struct ConfigEntry_t {
  const char* key;
  uint32_t offset;
  uint32_t size;
  uint32_t type;               // ConfigType
  const char* const* names;    // enumerations: value names, ended by a null entry
  const char* const* spelled;  // enumerations: the names written where they differ (null: names)
};

// The legacy fixed-layout settings file: taken only when it has exactly size
// bytes; each span copies file bytes into the record.
struct SettingLegacySpan_t {
  uint32_t fileOffset;
  uint32_t recordOffset;
  uint32_t length;
};

struct SettingLegacyMap_t {
  uint32_t size;
  const SettingLegacySpan_t* spans;
  uint32_t spanCount;
};

extern Setting_t setting;
// The defaults of the program's edition (Edition().settingDefaults).
extern const Setting_t dft_setting;

Setting_t* get_setting(void);
SettingOperation_t* get_setting_operation(void);
SettingIo_t* get_setting_io(void);
SettingLog_t* get_setting_log(void);
SettingBarcode_t* get_setting_barcode(void);
SettingNetwork_t* get_setting_network(void);
SettingShare_t* get_setting_share(void);
SettingSystem_t* get_setting_system(void);
SettingSound_t* get_setting_sound(void);

// Start-up: defaults, folders, legacy migration, text file, brightness, volume
// (the mixer is started, not waited for), today's log folder, vendor record.
// Returns 0.
int load_setting(void);
// Writes the whole record to the settings file; 0, or -1 (the old file stays).
int save_setting(void);
// Reads the settings file into the record; -1 when it cannot be opened.
int load_setting_plain_text(void);

// Sets a text setting: the text cut to the field, or refused (-1, field
// unchanged) when it holds a control character such as a line break.
int setting_set_text(char* field, size_t size, const char* text);
// True when a text holds no control character; else logs the refusal.
bool setting_text_ok(const char* text);

void set_brightness(int value);
// Runs the mixer and waits for it (after the one load_setting started).
void set_volume(int percent);
void apply_brightness(void);
void apply_volume(void);
// Backlight value of a brightness index and mixer percentage of a volume index.
int setting_brightness_value(uint32_t index);
int setting_volume_percent(uint32_t index);

// Passwords ("login password", "service password") are kept as crypt hashes.
// True when the stored text is a hash in crypt format.
bool setting_password_is_hashed(const char* stored);
// Hashes a clear password into out (size bytes); 0, or -1.
int setting_hash_password(const char* clear, char* out, size_t size);
// Compares a typed password with a stored one (hash, or a clear text read from
// an old file). True when they match.
bool setting_check_password(const char* stored, const char* typed);
// Stores a new password hashed in the field (size bytes); 0, or -1 (unchanged).
int setting_set_password(char* field, size_t size, const char* clear);
// True when the stored text is a hash of the form new passwords get.
bool setting_password_is_current(const char* stored);
// Checks a typed password against the field; when it matches a hash of an
// earlier form (or a clear text), the field is hashed anew in the current
// form, to be written with the settings' next save.
bool setting_verify_password(char* field, size_t size, const char* typed);

// Vendor record: 128 bytes, one NUL-terminated text.
extern char vinfo[VENDOR_INFO_SIZE];
char* get_vendor_info(void);
void read_vendor_info(void);
// 0, or -1 when the file could not be written (the old file stays).
int write_vendor_info(void);

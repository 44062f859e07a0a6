#include "native/setting.h"

#include <arpa/inet.h>
#include <crypt.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "native/common.h"
#include "native/debug.h"
#include "native/edition.h"

Setting_t setting;
char vinfo[VENDOR_INFO_SIZE];

namespace {

const int kBrightnessValue[] = {25, 50, 75, 100};
const int kVolumePercent[] = {0, 85, 90, 95, 100};

constexpr const char* kBacklightFile = "/sys/class/backlight/pwm-backlight/brightness";

// The settings file's keys, in file order.
std::span<const ConfigEntry_t> Keys() {
  const EditionProfile& e = Edition();
  return {e.settingKeys, e.settingKeyCount};
}

}  // namespace

Setting_t* get_setting(void) { return &setting; }
SettingOperation_t* get_setting_operation(void) { return &setting.operation; }
SettingIo_t* get_setting_io(void) { return &setting.io; }
SettingLog_t* get_setting_log(void) { return &setting.log; }
SettingBarcode_t* get_setting_barcode(void) { return &setting.barcode; }
SettingNetwork_t* get_setting_network(void) { return &setting.network; }
SettingShare_t* get_setting_share(void) { return &setting.share; }
SettingSystem_t* get_setting_system(void) { return &setting.system; }
SettingSound_t* get_setting_sound(void) { return &setting.sound; }

// ---- passwords ------------------------------------------------------------

bool setting_password_is_hashed(const char* stored) {
  if (!stored || stored[0] != '$') return false;
  size_t len = strnlen(stored, CRYPT_OUTPUT_SIZE);
  if (len >= CRYPT_OUTPUT_SIZE || crypt_checksalt(stored) != CRYPT_SALT_OK) return false;
  // A whole hash ends in a field of the crypt alphabet after the last '$'.
  // Checked by its shape: hashing here would cost a full key derivation.
  const char* cut = strrchr(stored, '$');
  const char* tail = cut + 1;
  size_t n = strlen(tail);
  if (n < 22) return false;
  for (size_t i = 0; i < n; i++) {
    char c = tail[i];
    if (!(c == '.' || c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
      return false;
  }
  return true;
}

namespace {

// New hashes: yescrypt over 512 KiB (N = 512, r = 8) with t = 23, salted
// with 128 random bits: about 7 ms of one core of the development machine,
// 35 to 70 ms expected on the board. Each hash carries its parameters, so
// earlier ones (yescrypt over 16 MiB, SHA-512 crypt) still verify, at their
// own cost.
constexpr char kHashParams[] = "$y$j65/K$";

// A setting of kHashParams and a new salt, or of SHA-512 crypt when this
// libcrypt has no yescrypt.
bool NewSetting(char* out, size_t size) {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  // "$y$<the default parameters>$<salt>": the salt is taken.
  if (crypt_gensalt_rn("$y$", 1, nullptr, 0, salt, sizeof salt)) {
    const char* text = strrchr(salt, '$') + 1;
    return snprintf(out, size, "%s%s", kHashParams, text) < (int)size;
  }
  return crypt_gensalt_rn("$6$", 0, nullptr, 0, out, (int)size) != nullptr;
}

}  // namespace

int setting_hash_password(const char* clear, char* out, size_t size) {
  if (!clear || !out) return -1;
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!NewSetting(salt, sizeof salt)) return -1;
  struct crypt_data data;
  memset(&data, 0, sizeof data);
  const char* h = crypt_r(clear, salt, &data);
  bool ok = h && h[0] == '$' && strlen(h) < size;
  if (ok) g_strlcpy(out, h, size);
  explicit_bzero(&data, sizeof data);
  return ok ? 0 : -1;
}

bool setting_password_is_current(const char* stored) {
  return stored && strncmp(stored, kHashParams, strlen(kHashParams)) == 0 && setting_password_is_hashed(stored);
}

bool setting_check_password(const char* stored, const char* typed) {
  if (!stored || !typed) return false;
  if (!setting_password_is_hashed(stored)) return strcmp(stored, typed) == 0;  // clear text of an old file
  struct crypt_data data;
  memset(&data, 0, sizeof data);
  const char* h = crypt_r(typed, stored, &data);
  bool same = false;
  if (h && h[0] == '$') {
    size_t a = strlen(h), b = strlen(stored);
    unsigned char diff = a != b;
    for (size_t i = 0; i < a && i < b; i++) diff |= (unsigned char)(h[i] ^ stored[i]);
    same = diff == 0;
  }
  explicit_bzero(&data, sizeof data);
  return same;
}

bool setting_verify_password(char* field, size_t size, const char* typed) {
  if (!setting_check_password(field, typed)) return false;
  if (!setting_password_is_current(field)) setting_set_password(field, size, typed);  // unchanged when it fails
  return true;
}

int setting_set_password(char* field, size_t size, const char* clear) {
  char hash[CRYPT_OUTPUT_SIZE];
  if (setting_hash_password(clear, hash, sizeof hash) != 0 || strlen(hash) >= size) return -1;
  memset(field, 0, size);
  g_strlcpy(field, hash, size);
  return 0;
}

namespace {

// Hashes a password field that still holds a clear text. 0, or -1.
int HashInPlace(char* field, size_t size) {
  if (setting_password_is_hashed(field)) return 0;
  char clear[128];
  g_strlcpy(clear, field, sizeof clear);
  int r = setting_set_password(field, size, clear);
  explicit_bzero(clear, sizeof clear);
  return r;
}

bool PasswordsHashed(const Setting_t& s) {
  return setting_password_is_hashed(s.system.login_password) && setting_password_is_hashed(s.service_password);
}

// ---- text file ------------------------------------------------------------

// A settings file is some 6 KB; lines are at most 999 characters.
constexpr size_t kSettingFileMax = 1 << 20;
constexpr size_t kLineMax = 1000;

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Removes control characters (line breaks among them) from a text field.
void DropControl(char* field, size_t size) {
  size_t out = 0;
  for (size_t i = 0; i < size && field[i]; i++)
    if (!IsControl((unsigned char)field[i])) field[out++] = field[i];
  memset(field + out, 0, size - out);
}

uint8_t* FieldPtr(const ConfigEntry_t& e) { return reinterpret_cast<uint8_t*>(&setting) + e.offset; }

uint32_t ReadWord(const ConfigEntry_t& e) {
  uint32_t v = 0;
  memcpy(&v, FieldPtr(e), 4);
  return v;
}

void WriteWord(const ConfigEntry_t& e, uint32_t v) { memcpy(FieldPtr(e), &v, 4); }

void AppendValue(GString* out, const ConfigEntry_t& e) {
  switch (e.type) {
    case CONFIG_SWITCH: g_string_append(out, ReadWord(e) == 1 ? "true" : "false"); break;
    case CONFIG_ENUM: {
      uint32_t idx = ReadWord(e);
      if (idx >= 99) break;
      for (uint32_t i = 0; e.names[i]; i++)
        if (i == idx) g_string_append(out, e.spelled ? e.spelled[i] : e.names[i]);
      break;
    }
    case CONFIG_NUMBER: g_string_append_printf(out, "%d", (int32_t)ReadWord(e)); break;
    case CONFIG_TEXT: {
      // A line break would end the line early; no control character is stored.
      const char* text = reinterpret_cast<const char*>(FieldPtr(e));
      for (size_t i = 0; i < e.size - 1 && text[i]; i++)
        if (!IsControl((unsigned char)text[i])) g_string_append_c(out, text[i]);
      break;
    }
    case CONFIG_IPV4: {
      uint32_t a = ReadWord(e);
      g_string_append_printf(out, "%d.%d.%d.%d", (a >> 24) & 0xFF, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
      break;
    }
  }
}

// "key = " as the writer puts it: the key padded to 30 columns.
void AppendKey(GString* out, const char* key) {
  if (strlen(key) < 30)
    g_string_append_printf(out, "%-30s= ", key);
  else
    g_string_append_printf(out, "%s = ", key);
}

void RightTrim(std::string& s) {
  while (!s.empty() && g_ascii_isspace(s.back())) s.pop_back();
}

bool HasControl(const std::string& s) {
  for (char c : s)
    if (IsControl((unsigned char)c)) return true;
  return false;
}

// True when a line is none the writer makes: not blank, not a comment, and
// without the separator, or holding a control character.
bool DamagedLine(const char* line) {
  size_t len = strlen(line);
  while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) len--;
  bool blank = true;
  for (size_t i = 0; i < len; i++) {
    unsigned char c = (unsigned char)line[i];
    if (c != '\t' && IsControl(c)) return true;
    if (!g_ascii_isspace(c)) blank = false;
  }
  return !blank && line[0] != '#' && !strstr(line, " = ");
}

const ConfigEntry_t* FindKey(const std::string& key) {
  for (const auto& c : Keys())
    if (c.type != CONFIG_SECTION && key == c.key) return &c;
  return nullptr;
}

// Takes a value into its field. False when the field cannot hold it as it
// stands: no value name, switch word or address in it, a number with more
// after it, a text cut or cleaned, or an empty value for a field that is not
// written empty (the field is then left as it was, or holds what it could).
bool TakeValue(const ConfigEntry_t& e, const std::string& value) {
  if (value.empty()) {
    GString* now = g_string_new(nullptr);
    AppendValue(now, e);
    bool same = now->len == 0;
    g_string_free(now, TRUE);
    return same;
  }
  switch (e.type) {
    case CONFIG_SWITCH:
      if (value.find("true") != std::string::npos) WriteWord(e, 1);
      else if (value.find("false") != std::string::npos) WriteWord(e, 0);
      else return false;
      return true;
    case CONFIG_ENUM:
      for (uint32_t i = 0; e.names[i]; i++)
        if (value.find(e.names[i]) != std::string::npos) {
          WriteWord(e, i);
          return true;
        }
      return false;
    case CONFIG_NUMBER: {
      char* end = nullptr;
      WriteWord(e, (uint32_t)strtoul(value.c_str(), &end, 10));
      return end && *end == '\0';
    }
    case CONFIG_TEXT: {
      char* field = reinterpret_cast<char*>(FieldPtr(e));
      std::string clean;
      for (char c : value)
        if (!IsControl((unsigned char)c)) clean += c;
      memset(field, 0, e.size);
      g_strlcpy(field, clean.c_str(), e.size);
      bool whole = clean.size() == value.size() && clean.size() < e.size;
      explicit_bzero(clean.data(), clean.size());
      return whole;
    }
    case CONFIG_IPV4: {
      struct in_addr a;
      if (inet_pton(AF_INET, value.c_str(), &a) != 1) return false;
      WriteWord(e, ntohl(a.s_addr));
      return true;
    }
  }
  return false;
}

// ---- what the program cannot represent ------------------------------------
// Keys of the file that the edition's table lacks, under the section they were
// read in, and values of its own keys that it could not take as they stand
// (an input function only the other edition has): a save writes them back as
// they were read, unless the field was changed since, so that a file passed
// between the editions loses nothing.

struct KeptKey {
  std::string section, key, value;
};

struct KeptValue {
  const ConfigEntry_t* entry;
  std::string value;
  std::vector<uint8_t> field;  // the field as the read left it
};

std::vector<KeptKey> keptKeys;
std::vector<KeptValue> keptValues;

void ForgetKept() {
  for (auto& k : keptKeys) explicit_bzero(k.value.data(), k.value.size());
  for (auto& v : keptValues) explicit_bzero(v.value.data(), v.value.size());
  keptKeys.clear();
  keptValues.clear();
}

// The value a save writes back for a field left as it was read, or null.
const std::string* KeptValueOf(const ConfigEntry_t& e) {
  for (const auto& v : keptValues)
    if (v.entry == &e) return memcmp(v.field.data(), FieldPtr(e), e.size) == 0 ? &v.value : nullptr;
  return nullptr;
}

void AppendKeptKeys(GString* out, const std::string& section) {
  for (const auto& k : keptKeys)
    if (k.section == section) {
      AppendKey(out, k.key.c_str());
      g_string_append_printf(out, "%s\n", k.value.c_str());
    }
}

void AppendSection(GString* out, const char* heading) {
  std::string bar(56, '#');
  g_string_append_printf(out, "\n%s\n#\n# %s\n#\n%s\n\n", bar.c_str(), heading, bar.c_str());
}

// What the lines of one key of the table left: whether any of them was
// taken, and the value to write back when none was (the last one that is not
// empty, as an empty value changes nothing in either program).
struct ReadValue {
  std::string value;
  bool taken = false;
  bool seen = false;
};

// Keeps value in place of kept unless it is empty and kept is not.
void KeepLater(std::string& kept, std::string& value, bool empty) {
  if (empty && !kept.empty()) return;
  explicit_bzero(kept.data(), kept.size());
  kept.swap(value);
}

// One line of the file. section is the heading the line stands under (the
// writer puts each heading in a comment line "# heading"); last collects, for
// each key of the table, what its lines left. True when the line holds a key
// that an earlier line held too.
bool ReadLine(const char* line, std::string& section, std::vector<ReadValue>& last) {
  if (line[0] == '#') {
    if (line[1] == ' ') {
      std::string heading(line + 2);
      RightTrim(heading);
      if (!heading.empty()) section = heading;
    }
    return false;
  }
  if (line[0] == '\0' || line[0] == '\n' || line[0] == '\r') return false;
  const char* sep = strstr(line, " = ");
  if (!sep) return false;
  std::string key(line, (size_t)(sep - line));
  std::string rest(sep + 3);
  RightTrim(key);
  RightTrim(rest);
  const ConfigEntry_t* e = FindKey(key);
  if (!e) {
    if (key.empty() || HasControl(key) || HasControl(rest)) return false;
    for (auto& k : keptKeys)
      if (k.key == key) {
        if (!rest.empty() || k.value.empty()) k.section = section;
        KeepLater(k.value, rest, rest.empty());
        return true;
      }
    keptKeys.push_back({section, key, rest});
    return false;
  }
  // A second separator ends the value.
  size_t vend = rest.find(" = ");
  std::string value = rest.substr(0, vend);
  RightTrim(value);
  ReadValue& r = last[(size_t)(e - Keys().data())];
  bool again = r.seen;
  r.seen = true;
  // A field once taken holds the value in use: no later line that could not
  // be taken is written back over it.
  if (TakeValue(*e, value)) r.taken = true;
  KeepLater(r.value, rest, value.empty());
  explicit_bzero(value.data(), value.size());
  return again;
}

// Runs the text file's migration from the legacy fixed-layout file. True when
// a legacy file of the right size was converted.
bool MigrateLegacy() {
  if (!g_file_test(SETTING_LEGACY_FILE, G_FILE_TEST_EXISTS)) return false;
  const SettingLegacyMap_t* map = Edition().settingLegacy;
  bool converted = false;
  struct stat st;
  if (stat(SETTING_LEGACY_FILE, &st) == 0 && st.st_size == (off_t)map->size) {
    FILE* f = Common_FopenRegular(SETTING_LEGACY_FILE, "rb");
    if (f) {
      std::vector<uint8_t> buf(map->size);
      size_t n = fread(buf.data(), 1, buf.size(), f);
      fclose(f);
      if (n == buf.size()) {
        // The text file it replaces gives what the old record does not hold:
        // the fields it lacks, and the keys and values this program cannot
        // take, which go back into the new file as they were.
        if (g_file_test(SETTING_FILE, G_FILE_TEST_EXISTS)) load_setting_plain_text();
        uint8_t* rec = reinterpret_cast<uint8_t*>(&setting);
        for (uint32_t i = 0; i < map->spanCount; i++) {
          const SettingLegacySpan_t& sp = map->spans[i];
          memcpy(rec + sp.recordOffset, buf.data() + sp.fileOffset, sp.length);
        }
        for (const auto& v : keptValues)
          if (memcmp(v.field.data(), FieldPtr(*v.entry), v.entry->size) != 0)
            LOG_ERR("\"%s\" of %s replaced by %s", v.entry->key, SETTING_FILE, SETTING_LEGACY_FILE);
        // A level the tables lack is applied as the last one (100): it is
        // stored as that one.
        if (setting.system.brightness >= std::size(kBrightnessValue))
          setting.system.brightness = std::size(kBrightnessValue) - 1;
        if (setting.system.volume >= std::size(kVolumePercent)) setting.system.volume = std::size(kVolumePercent) - 1;
        // The old record keeps texts as they were; make sure each ends in the
        // field and holds no control character.
        for (const auto& c : Keys())
          if (c.type == CONFIG_TEXT) {
            rec[c.offset + c.size - 1] = 0;
            DropControl(reinterpret_cast<char*>(rec + c.offset), c.size);
          }
        converted = true;
      }
      explicit_bzero(buf.data(), buf.size());
    }
  }
  // The old file goes only once its settings are safe in the text file.
  if (converted && save_setting() != 0) {
    LOG_ERR("cannot write %s : %s", SETTING_FILE, g_strerror(errno));
    return true;
  }
  if (g_remove(SETTING_LEGACY_FILE) != 0) LOG_ERR("cannot remove %s : %s", SETTING_LEGACY_FILE, g_strerror(errno));
  if (converted) LOG_TRACE(DBG_SETTING, "legacy settings converted");
  return converted;
}

}  // namespace

int save_setting(void) {
  // Passwords are stored hashed; a clear one (defaults, an old file) is hashed now.
  if (HashInPlace(setting.system.login_password, sizeof setting.system.login_password) != 0 ||
      HashInPlace(setting.service_password, sizeof setting.service_password) != 0)
    return -1;
  GString* out = g_string_sized_new(8192);
  std::vector<std::string> sections;
  for (const auto& e : Keys()) {
    if (e.type == CONFIG_SECTION) {
      if (!sections.empty()) AppendKeptKeys(out, sections.back());
      sections.push_back(e.key);
      AppendSection(out, e.key);
      continue;
    }
    AppendKey(out, e.key);
    if (const std::string* kept = KeptValueOf(e))
      g_string_append(out, kept->c_str());
    else
      AppendValue(out, e);
    g_string_append_c(out, '\n');
  }
  if (!sections.empty()) AppendKeptKeys(out, sections.back());
  // Kept keys of sections this table does not have, each section once.
  for (const auto& k : keptKeys) {
    if (std::find(sections.begin(), sections.end(), k.section) != sections.end()) continue;
    sections.push_back(k.section);
    if (!k.section.empty()) AppendSection(out, k.section.c_str());
    AppendKeptKeys(out, k.section);
  }
  int r = Common_WriteFileAtomic(SETTING_FILE, out->str, out->len, 0600);
  explicit_bzero(out->str, out->len);
  g_string_free(out, TRUE);
  return r == 0 ? 0 : -1;
}

int load_setting_plain_text(void) {
  ForgetKept();
  std::string data;
  if (Common_ReadRegular(SETTING_FILE, data, kSettingFileMax) != 0) {
    if (errno == EFBIG) Common_KeepDamaged(SETTING_FILE, "far too large");
    return -1;
  }
  bool damaged = false, repeated = false;
  std::string section;
  std::vector<ReadValue> last(Keys().size());
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\n', pos);
    size_t next = end == std::string::npos ? data.size() : end + 1;
    std::string line = data.substr(pos, next - pos);
    pos = next;
    if (line.size() > kLineMax) {
      damaged = true;  // too long: dropped whole
      continue;
    }
    if (line.find('\0') != std::string::npos) {
      damaged = true;
      line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
    }
    if (DamagedLine(line.c_str())) damaged = true;
    if (ReadLine(line.c_str(), section, last)) repeated = true;
    explicit_bzero(&line[0], line.size());
  }
  explicit_bzero(&data[0], data.size());
  for (size_t i = 0; i < last.size(); i++) {
    ReadValue& r = last[i];
    if (r.seen && !r.taken && !HasControl(r.value)) {
      const ConfigEntry_t& e = Keys()[i];
      const uint8_t* field = FieldPtr(e);
      keptValues.push_back({&e, r.value, std::vector<uint8_t>(field, field + e.size)});
    }
    explicit_bzero(r.value.data(), r.value.size());
  }
  // Kept before the next save replaces it.
  if (damaged)
    Common_KeepDamaged(SETTING_FILE, "lines the program does not write");
  else if (repeated)
    Common_KeepDamaged(SETTING_FILE, "keys written more than once");
  return 0;
}

bool setting_text_ok(const char* text) {
  for (const char* p = text; p && *p; p++)
    if (IsControl((unsigned char)*p)) {
      LOG_ERR("a setting text may not hold control characters, refused");
      return false;
    }
  return text != nullptr;
}

int setting_set_text(char* field, size_t size, const char* text) {
  if (!field || !size || !text) return -1;
  if (!setting_text_ok(std::string(text, strnlen(text, size - 1)).c_str())) return -1;
  memset(field, 0, size);
  g_strlcpy(field, text, size);
  return 0;
}

int setting_brightness_value(uint32_t index) { return index < 4 ? kBrightnessValue[index] : 100; }
int setting_volume_percent(uint32_t index) { return index < 5 ? kVolumePercent[index] : 100; }

void set_brightness(int value) {
  std::string path = Common_Path(kBacklightFile);
  FILE* f = fopen(path.c_str(), "w");
  if (!f) {
    LOG_BOARD_ERR("%s open fail : %s", path.c_str(), g_strerror(errno));
    return;
  }
  fprintf(f, "%d\n", value);
  fclose(f);
}

namespace {

void RunMixer(int percent) {
  char arg[16];
  snprintf(arg, sizeof arg, "%d%%", percent);
  int r = Common_RunWait({"amixer", "sset", "Speaker", arg});
  if (r != 0) LOG_ERR("amixer returned %d", r);
}

// The volume of the settings file is set on a thread of its own, so that the
// start does not wait for the mixer; a later change waits for it, so the
// mixer ends at the volume asked last.
GMutex startVolumeLock;
GCond startVolumeDone;
bool startVolumeBusy = false;

gpointer StartVolumeRun(gpointer data) {
  RunMixer(GPOINTER_TO_INT(data));
  g_mutex_lock(&startVolumeLock);
  startVolumeBusy = false;
  g_cond_broadcast(&startVolumeDone);
  g_mutex_unlock(&startVolumeLock);
  return nullptr;
}

void AwaitStartVolume(void) {
  g_mutex_lock(&startVolumeLock);
  while (startVolumeBusy) g_cond_wait(&startVolumeDone, &startVolumeLock);
  g_mutex_unlock(&startVolumeLock);
}

void StartVolume(int percent) {
  g_mutex_lock(&startVolumeLock);
  while (startVolumeBusy) g_cond_wait(&startVolumeDone, &startVolumeLock);
  startVolumeBusy = true;
  g_mutex_unlock(&startVolumeLock);
  g_thread_unref(g_thread_new("volume", StartVolumeRun, GINT_TO_POINTER(percent)));
}

}  // namespace

void set_volume(int percent) {
  AwaitStartVolume();
  RunMixer(percent);
}

void apply_brightness(void) { set_brightness(setting_brightness_value(setting.system.brightness)); }
void apply_volume(void) { set_volume(setting_volume_percent(setting.system.volume)); }

int load_setting(void) {
  const EditionProfile& ed = Edition();
  setting = *ed.settingDefaults;
  ForgetKept();

  for (uint32_t i = 0; i < ed.folderCount; i++) {
    const char* d = ed.folders[i];
    if (!g_file_test(d, G_FILE_TEST_IS_DIR) && g_mkdir(d, 0777) != 0)
      LOG_ERR("cannot create %s : %s", d, g_strerror(errno));
  }
  Common_RemoveLeftover(SETTING_FILE);
  Common_RemoveLeftover(VENDOR_FILE);

  if (!MigrateLegacy()) {
    if (!g_file_test(SETTING_FILE, G_FILE_TEST_EXISTS)) {
      if (save_setting() != 0) LOG_ERR("cannot write %s : %s", SETTING_FILE, g_strerror(errno));
    } else {
      load_setting_plain_text();
      // A file from an older unit (or edited by hand) may hold clear passwords.
      if (!PasswordsHashed(setting) && save_setting() != 0)
        LOG_ERR("cannot write %s : %s", SETTING_FILE, g_strerror(errno));
    }
  }

  apply_brightness();
  StartVolume(setting_volume_percent(setting.system.volume));

  time_t now = time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  char dir[64];
  snprintf(dir, sizeof dir, "%s/%04d/%02d/%02d", setting.log.path == 1 ? "/media/mmcblk1p1" : "./files/log",
           tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  std::string logDir = setting.log.path == 1 ? Common_Path(dir) : std::string(dir);
  if (g_mkdir_with_parents(logDir.c_str(), 0777) != 0)
    LOG_ERR("cannot create %s : %s", logDir.c_str(), g_strerror(errno));

  read_vendor_info();
  return 0;
}

// ---- vendor record --------------------------------------------------------

char* get_vendor_info(void) { return vinfo; }

void read_vendor_info(void) {
  memset(vinfo, 0, sizeof vinfo);
  FILE* f = Common_FopenRegular(VENDOR_FILE, "rb");
  if (!f) return;
  size_t n = fread(vinfo, 1, sizeof vinfo, f);
  (void)n;
  fclose(f);
  vinfo[sizeof vinfo - 1] = 0;
}

int write_vendor_info(void) {
  if (Common_WriteFileAtomic(VENDOR_FILE, vinfo, sizeof vinfo, 0644) != 0) {
    LOG_ERR("%s write fail : %s", VENDOR_FILE, g_strerror(errno));
    return -1;
  }
  return 0;
}

/*
 * Runs the Wi-Fi access point: checks and writes the hostapd configuration, picks a channel from a
 * scan summary, brings wlan0 up or down, starts hostapd as a child and attaches to its control
 * socket. The socket is watched on the hostapd service loop. Hostapd_RecvCB drains pending
 * messages under wlanLock, then Hostapd_HandleEvent turns station disconnects into tool-state
 * updates and AP enabling into a multicast join. The run state, control connection, channel, watch
 * and daemon pid are shared under wlanLock. Hostapd_Run and Hostapd_Kill hold the lock only while
 * swapping that state, and stop or start the daemon outside it.
 */
#include "native/wlan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wpa_ctrl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "native/common.h"
#include "native/debug.h"
#include "native/ethernet.h"
#include "native/ew_driver.h"
#include "native/net_deps.h"
#include "native/setting.h"
#include "native/threads.h"

namespace {

// Module state; the lock keeps Hostapd_Kill (netlink or GUI thread) from
// closing the control connection under the watch on thread "I".
GMutex wlanLock;
// 1 only after Hostapd_Run found wlan0. Run returns at once while it is 1, and Kill does nothing
// while it is 0.
int hostapdRunState = 0;
struct wpa_ctrl* ctrl = nullptr;
GIOChannel* ctrlChannel = nullptr;
GSource* ctrlWatch = nullptr;
pid_t hostapdPid = -1;

// 999 attempts with 5 ms pauses give hostapd about 5 s to create its control socket.
const int kCtrlOpenAttempts = 999;
const gulong kCtrlOpenPauseUs = 5000;
const int kStopTimeoutMs = 2000;

// Bytes below 0x20 and DEL count. A newline in the SSID or passphrase would otherwise add a line
// of its own to hostapd.conf.
bool HasControlChar(const char* s) {
  for (const unsigned char* p = (const unsigned char*)s; *p; p++)
    if (*p < 0x20 || *p == 0x7f) return true;
  return false;
}

// %x accepts values wider than a byte, so each field is checked: "100:0:0:0:0:0" is rejected. Text
// after the sixth field is ignored.
int ParseMac(const char* text, uint8_t mac[6]) {
  unsigned v[6];
  if (sscanf(text, "%x:%x:%x:%x:%x:%x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6) return -1;
  for (int i = 0; i < 6; i++) {
    if (v[i] > 0xff) return -1;
    mac[i] = (uint8_t)v[i];
  }
  return 0;
}

// Releases the control connection and its watch; wlanLock held.
void ReleaseCtrlLocked(bool logMissing) {
  if (ctrlWatch) {
    g_source_destroy(ctrlWatch);
    g_source_unref(ctrlWatch);
    ctrlWatch = nullptr;
    g_io_channel_unref(ctrlChannel);
    ctrlChannel = nullptr;
  } else if (logMissing) {
    LOG_ERR("handler is null");
  }
  if (ctrl) {
    wpa_ctrl_detach(ctrl);
    wpa_ctrl_close(ctrl);
    ctrl = nullptr;
  } else if (logMissing) {
    LOG_ERR("handler is null");
  }
}

// hostapdPid is -1 when there is no daemon. Common_StopChild may wait up to 2 s, so callers call
// this outside wlanLock.
void StopDaemon(pid_t pid) {
  if (pid > 0) Common_StopChild(pid, kStopTimeoutMs);
}

}  // namespace

// Length is counted in bytes, 8 to 63. On success why is set to null.
int Hostapd_CheckConfig(const char* ssid, const char* passphrase, const char** why) {
  const char* reason = nullptr;
  if (!ssid || !passphrase)
    reason = "ssid or passphrase missing";
  else if (HasControlChar(ssid))
    reason = "ssid holds a control character";
  else if (HasControlChar(passphrase))
    reason = "passphrase holds a control character";
  else if (strlen(passphrase) < 8 || strlen(passphrase) > 63)
    reason = "passphrase must be 8 to 63 characters";
  if (why) *why = reason;
  return reason ? -1 : 0;
}

int Hostapd_WriteConf(const char* path, const char* ssid, const char* passphrase, uint32_t band, uint32_t country,
                      int channel) {
  const char* why = nullptr;
  // Checked before open, because O_TRUNC would otherwise empty the old file for a rejected
  // configuration.
  if (Hostapd_CheckConfig(ssid, passphrase, &why) != 0) {
    LOG_ERR("hostapd.conf not written, %s; the access point keeps its old configuration", why);
    return -1;
  }
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    LOG_ERR("hostapd.conf open fail : %s", strerror(errno));
    return -1;
  }
  fchmod(fd, 0600);  // an older file may have been readable by others
  FILE* f = fdopen(fd, "w");
  if (!f) {
    LOG_ERR("hostapd.conf open fail : %s", strerror(errno));
    close(fd);
    return -1;
  }
  // Country 1 gives FR, 2 gives JP, and any other value gives US. Band 1 selects hw_mode a (5
  // GHz), anything else g. The channel is written as given.
  const char* cc = country == 1 ? "FR" : country == 2 ? "JP" : "US";
  fprintf(f, "interface=wlan0\n");
  fprintf(f, "driver=nl80211\n");
  fprintf(f, "ctrl_interface=/var/run/hostapd\n");
  fprintf(f, "ctrl_interface_group=0\n");
  fprintf(f, "ssid=%s\n", ssid);
  fprintf(f, "country_code=%s\n", cc);
  fprintf(f, "hw_mode=%s\n", band == 1 ? "a" : "g");
  fprintf(f, "channel=%d\n", channel);
  fprintf(f, "max_num_sta=8\n");
  fprintf(f, "ieee80211n=1\n");
  fprintf(f, "ieee80211ac=1\n");
  fprintf(f, "ieee80211d=1\n");
  fprintf(f, "ieee80211h=1\n");
  fprintf(f, "wpa=2\n");
  fprintf(f, "wpa_passphrase=%s\n", passphrase);
  fprintf(f, "wpa_key_mgmt=WPA-PSK\n");
  fprintf(f, "wpa_pairwise=CCMP\n");
  // A stream error or a failed fclose both give -1.
  int rc = ferror(f) ? -1 : 0;
  if (fclose(f) != 0) rc = -1;
  if (rc != 0) LOG_ERR("hostapd.conf write fail : %s", strerror(errno));
  return rc;
}

// Skips lines containing "best_channel" and lines of 22 characters or fewer; after the 22nd
// character it expects "<channel> = <count>". For 2.4 GHz only channels 1, 5 and 9 compete, and
// the lowest count wins, the first one on ties. With "1 = 4", "5 = 2", "9 = 2" the result is 5.
// When country > 2, any other line forces 48. Otherwise 36..48 compete, plus 149..165 for country
// 0: with "36 = 3" and "149 = 1", country 0 gives 149 and country 1 gives 36. Each result stays -1
// when nothing matched.
void Hostapd_ParseBestChannel(const char* text, uint32_t country, int* best24, int* best5) {
  int ch24 = -1, ch5 = -1;
  long cnt24 = 0, cnt5 = 0;
  gchar** lines = g_strsplit(text ? text : "", "\n", -1);
  for (gchar** l = lines; *l; l++) {
    std::string line(*l, strnlen(*l, 999));
    if (line.find("best_channel") != std::string::npos || line.size() <= 22) continue;
    std::string rest = line.substr(22);
    size_t sep = rest.find(" = ");
    if (sep == std::string::npos) continue;
    int ch = atoi(rest.substr(0, sep).c_str());
    long count = strtol(rest.c_str() + sep + 3, nullptr, 10);
    if (ch >= 1 && ch <= 13) {
      if ((ch == 1 || ch == 5 || ch == 9) && (ch24 < 0 || count < cnt24)) {
        ch24 = ch;
        cnt24 = count;
      }
      continue;
    }
    if (country > 2) {
      ch5 = 48;
      continue;
    }
    bool candidate = (ch >= 36 && ch <= 48) || (country == 0 && ch >= 149 && ch <= 165);
    if (candidate && (ch5 < 0 || count < cnt5)) {
      ch5 = ch;
      cnt5 = count;
    }
  }
  g_strfreev(lines);
  *best24 = ch24;
  *best5 = ch5;
}

void Hostapd_Scan_BestChannel(int* best24, int* best5) {
  *best24 = -1;
  *best5 = -1;
  gchar* text = nullptr;
  // An unreadable file leaves both channels at -1.
  if (!g_file_get_contents(Common_Path(HOSTAPD_BEST_CHANNEL_PATH).c_str(), &text, nullptr, nullptr)) return;
  Hostapd_ParseBestChannel(text, setting.network.country, best24, best5);
  g_free(text);
}

int check_wlan_access(void) {
  gchar* text = nullptr;
  if (!g_file_get_contents(Common_Path("/proc/net/wireless").c_str(), &text, nullptr, nullptr)) return -1;
  int rc = strstr(text, "wlan0") ? 0 : -1;
  g_free(text);
  return rc;
}

int Hostapd_Ifup_Wlan(void) {
  Net_AwaitInit();
  LOG_TRACE(DBG_NETLINK, "ifup wlan0");
  return Common_RunWait({"ifconfig", "wlan0", "192.168.131.1", "netmask", "255.255.255.0", "up"}) == 0 ? 0 : -1;
}

int Hostapd_Ifup_Down(void) {
  Net_AwaitInit();
  LOG_TRACE(DBG_NETLINK, "ifdown wlan0");
  return Common_RunWait({"ifconfig", "wlan0", "down"}) == 0 ? 0 : -1;
}

int Hostapd_Run(void) {
  pid_t oldPid;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&wlanLock);
    if (hostapdRunState) return 0;
    // A start that found no wlan0 left its connection and daemon behind.
    ReleaseCtrlLocked(false);
    // The old pid is taken and cleared under the lock, then stopped outside it, so that the
    // up-to-2 s wait does not hold wlanLock.
    oldPid = hostapdPid;
    hostapdPid = -1;
  }
  StopDaemon(oldPid);

  const SettingNetwork_t& net = setting.network;
  int best24 = -1, best5 = -1;
  // Channel mode 0 means automatic: the GUI is told a scan is running, three scans are run, then
  // the best channel is read. Mode 1 uses the manual channel; otherwise band 1 takes best5 and any
  // other band best24.
  if (net.channel_mode == 0) {
    EwDriver_PushMsgQ_WlanScan(1);
    for (int i = 0; i < 3; i++) {
      std::string out;
      Common_RunWait({"iwlist", "wlan0", "scan"}, nullptr, &out);
      g_file_set_contents("scan", out.data(), (gssize)out.size(), nullptr);
    }
    Hostapd_Scan_BestChannel(&best24, &best5);
  }
  int channel = net.channel_mode == 1 ? (int)net.manual_channel : (net.band == 1 ? best5 : best24);
  // The access point takes the name and passphrase as the operator sees them.
  std::string ssid = Common_PlainText(net.ssid), passphrase = Common_PlainText(net.wifi_password);
  // A rejected configuration does not stop the start; hostapd is launched with whatever file is
  // already there. The plain passphrase copy is zeroed right after writing.
  Hostapd_WriteConf(HOSTAPD_CONF, ssid.c_str(), passphrase.c_str(), net.band, net.country, channel);
  std::fill(passphrase.begin(), passphrase.end(), '\0');

  // Kept in the foreground as our own child, so that it is stopped by its id.
  pid_t pid = Common_RunDetached({"hostapd", HOSTAPD_CONF});

  // The socket is opened outside the lock, because the attempts can take seconds. The result is
  // installed under the lock below.
  std::string ctrlPath = Common_Path(HOSTAPD_CTRL_PATH);
  struct wpa_ctrl* c = nullptr;
  for (int i = 0; i < kCtrlOpenAttempts && !c; i++) {
    c = wpa_ctrl_open(ctrlPath.c_str());
    if (!c && i + 1 < kCtrlOpenAttempts) g_usleep(kCtrlOpenPauseUs);
  }
  if (!c)
    LOG_ERR("wpa_ctrl_open fail");
  else if (wpa_ctrl_attach(c) != 0)
    LOG_ERR("wpa_ctrl_attach fail");

  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&wlanLock);
    hostapdPid = pid;
    ctrl = c;
    if (!ctrl) {
      LOG_ERR("ctrl is null");
    } else {
      ctrlChannel = g_io_channel_unix_new(wpa_ctrl_get_fd(ctrl));
      ctrlWatch = g_io_create_watch(ctrlChannel, G_IO_IN);
      g_source_set_callback(ctrlWatch, (GSourceFunc)(void*)Hostapd_RecvCB, nullptr, nullptr);
      // Hostapd_RecvCB runs on the LOOP_HOSTAPD context.
      g_source_attach(ctrlWatch, Threads_GetContext(LOOP_HOSTAPD));
    }
  }

  EwDriver_PushMsgQ_WlanScan(0);
  // Without wlan0 the run state stays 0. Kill then ignores the daemon left running, and only the
  // next Run clears it.
  if (check_wlan_access() == 0) {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&wlanLock);
    hostapdRunState = 1;
  }
  return 0;
}

// Returns 0 in every case, including when nothing was running.
int Hostapd_Kill(void) {
  pid_t pid;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&wlanLock);
    if (!hostapdRunState) return 0;
    hostapdRunState = 0;
    ReleaseCtrlLocked(true);
    pid = hostapdPid;
    hostapdPid = -1;
  }
  StopDaemon(pid);
  return 0;
}

int Hostapd_GetRunState(void) {
  g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&wlanLock);
  return hostapdRunState;
}

void Hostapd_HandleEvent(const char* msg) {
  LOG_TRACE(DBG_NETLINK, "hostapd say : %s", msg);
  // The event name follows the first '>'. Text without one is ignored.
  const char* gt = strchr(msg, '>');
  if (!gt) return;
  const char* ev = gt + 1;
  if (g_str_has_prefix(ev, "AP-STA-DISCONNECTED ")) {
    // The MAC is the word after the event name's first space. A MAC that does not parse is dropped
    // without a log.
    const char* sp = strchr(ev, ' ');
    if (!sp) {
      LOG_ERR("mac is null");
      return;
    }
    uint8_t mac[6];
    if (ParseMac(sp + 1, mac) != 0) return;
    Net_Deps()->updateToolStateByHostapd(mac);
  } else if (g_str_has_prefix(ev, "AP-ENABLED ")) {
    Net_Deps()->joinMcGroup(NET_IF_WLAN0, WLAN_AP_ADDR);
  }
}

// Reads every pending message, each up to 255 bytes and NUL-terminated, into copies, so that the
// lock is released before they are handled. It keeps the source alive even when the connection is
// gone.
gboolean Hostapd_RecvCB(GIOChannel*, GIOCondition, gpointer) {
  GPtrArray* msgs = g_ptr_array_new_with_free_func(g_free);
  bool haveCtrl;
  {
    g_autoptr(GMutexLocker) locker = g_mutex_locker_new(&wlanLock);
    haveCtrl = ctrl != nullptr;
    while (haveCtrl && wpa_ctrl_pending(ctrl) > 0) {
      char buf[256];
      size_t len = sizeof buf - 1;
      if (wpa_ctrl_recv(ctrl, buf, &len) != 0) {
        g_warning("hostapd control socket receive failed");
        break;
      }
      buf[len] = '\0';
      g_ptr_array_add(msgs, g_strdup(buf));
    }
  }
  if (!haveCtrl) {
    LOG_ERR("ctrl is null");
    g_ptr_array_unref(msgs);
    return G_SOURCE_CONTINUE;
  }
  // Acted on outside the lock: the tool tables take their own.
  for (guint i = 0; i < msgs->len; i++) Hostapd_HandleEvent((const char*)g_ptr_array_index(msgs, i));
  g_ptr_array_unref(msgs);
  return G_SOURCE_CONTINUE;
}

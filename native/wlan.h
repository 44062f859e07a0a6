// Wi-Fi access point: hostapd on wlan0, its configuration file, channel choice
// and the station events of its control socket.
#pragma once

#include <glib.h>

#include <cstdint>

#define HOSTAPD_CONF "hostapd.conf"
#define HOSTAPD_CTRL_PATH "/var/run/hostapd/wlan0"
#define HOSTAPD_BEST_CHANNEL_PATH "/proc/net/rtl88x2bu/wlan0/best_channel"
#define WLAN_AP_ADDR 0xC0A88301u  // 192.168.131.1

// Whether an SSID and passphrase may go into hostapd.conf: no control
// characters in either, a passphrase of 8 to 63 characters. 0, or -1 with the
// reason in *why.
int Hostapd_CheckConfig(const char* ssid, const char* passphrase, const char** why);

// Writes the configuration file (owner-only). A refused SSID or passphrase
// leaves an existing file untouched. 0, or -1.
int Hostapd_WriteConf(const char* path, const char* ssid, const char* passphrase, uint32_t band, uint32_t country,
                      int channel);

// Best channels from the driver's statistics text, for the country setting;
// -1 where none was found.
void Hostapd_ParseBestChannel(const char* text, uint32_t country, int* best24, int* best5);
// The same from the driver's file; both -1 when it cannot be read.
void Hostapd_Scan_BestChannel(int* best24, int* best5);

// 0, or -1 when ifconfig could not be run or failed.
int Hostapd_Ifup_Wlan(void);
int Hostapd_Ifup_Down(void);
// Starts the access point (network service thread). Returns 0.
int Hostapd_Run(void);
// Stops it: the control connection and the daemon this program started. Returns 0.
int Hostapd_Kill(void);
gboolean Hostapd_RecvCB(GIOChannel* channel, GIOCondition condition, gpointer data);
// Acts on one control-socket message ("<3>AP-ENABLED ", ...).
void Hostapd_HandleEvent(const char* msg);
// 0 when wlan0 is listed in /proc/net/wireless, else -1.
int check_wlan_access(void);
// 1 while the access point is taken as running.
int Hostapd_GetRunState(void);

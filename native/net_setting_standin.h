// Temporary: the settings fields the network services read, until the settings
// module is on main.
#pragma once

#include <cstdint>

struct SettingNetwork_t {
  uint32_t dhcp;
  uint32_t ip;
  uint32_t netmask;
  uint32_t gateway;
  char ssid[128];
  char wifi_password[128];
  uint32_t band;
  uint32_t country;
  uint32_t channel_mode;
  uint32_t manual_channel;
};

struct SettingShare_t {
  uint32_t ftp_enable;
  char ftp_username[128];
  char ftp_password[128];
  uint32_t bef_enable;
  uint32_t bef_server_ip;
  uint32_t bef_port;
  uint32_t proxy_enable;
  uint32_t proxy_port;
};

struct Setting_t {
  SettingNetwork_t network;
  SettingShare_t share;
};

extern Setting_t setting;

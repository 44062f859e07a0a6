// The FTP server's generated configuration made fit for a test on this
// machine: a free loopback port instead of 21, the server's run files in the
// test folder, no shell check (the user's shell /bin/false is not in Debian's
// /etc/shells) and no reverse lookups.
#pragma once

#include <arpa/inet.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "native/share.h"
#include "tests/support/ports.hpp"
#include "tests/support/support.hpp"

namespace test {

// Writes ./proftpd.conf so; the port it listens on, 0 after a failure.
inline int WriteLoopbackFtpConf(const std::string& runDir) {
  if (create_proftpd_conf() != 0) return 0;
  int port = FreeTcpPorts();
  std::string conf = ReadFile("proftpd.conf");
  size_t at = conf.find("Port\t\t\t21\n");
  if (port == 0 || at == std::string::npos) return 0;
  conf.replace(at, 9, "Port\t\t\t" + std::to_string(port) + "\n");
  conf += "DefaultAddress\t\t127.0.0.1\nSocketBindTight\t\ton\nPidFile\t\t\t" + runDir +
          "/proftpd.pid\nScoreboardFile\t\t" + runDir +
          "/proftpd.scoreboard\nDelayTable\t\tnone\nWtmpLog\t\t\toff\nTransferLog\t\tnone\n"
          "RequireValidShell\toff\nUseReverseDNS\t\toff\n";
  WriteFile("proftpd.conf", conf);
  return port;
}

// Whether something accepts TCP connections on the loopback port within ms.
inline bool LoopbackListening(int port, int ms = 30000) {
  for (int waited = 0;; waited += 10) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, (sockaddr*)&a, sizeof a) == 0;
    close(fd);
    if (ok) return true;
    if (waited >= ms) return false;
    g_usleep(10000);
  }
}

}  // namespace test

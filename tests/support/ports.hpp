// TCP ports and loopback addresses for test servers and simulated tools on
// this machine, where other tests run at the same time.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace test {

// `count` consecutive TCP ports (at most 2) that nothing holds now. They lie
// below the ephemeral range and are chosen from the pid: a port that bind(0)
// handed out and that was closed again may be taken meanwhile by any outgoing
// connection, and a connect() to an ephemeral port where nothing listens yet
// can even meet itself. 0 when none is free.
inline uint16_t FreeTcpPorts(int count = 1) {
  int low = 32768;
  if (FILE* f = fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
    if (fscanf(f, "%d", &low) != 1) low = 32768;
    fclose(f);
  }
  const int first = 10000;
  int slots = (low - first) / 2;  // two ports per slot
  if (slots < 100 || count < 1 || count > 2) return 0;
  for (int i = 0; i < 50; i++) {
    uint16_t p = (uint16_t)(first + 2 * ((getpid() + 977 * i) % slots));
    bool ok = true;
    for (int k = 0; k < count && ok; k++) {
      int s = socket(AF_INET, SOCK_STREAM, 0);
      int on = 1;
      setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);  // as servers bind
      sockaddr_in a{};
      a.sin_family = AF_INET;  // any address: also meets a server on one address
      a.sin_port = htons((uint16_t)(p + k));
      ok = bind(s, (sockaddr*)&a, sizeof a) == 0;
      close(s);
    }
    if (ok) return p;
  }
  return 0;
}

// A loopback address of this process's own, 127.a.b.host with a and b from
// the pid.
inline std::string OwnLoopback(int host) {
  int pid = getpid();
  return "127." + std::to_string((pid >> 8) & 0xff) + "." + std::to_string(pid & 0xff) + "." + std::to_string(host);
}

}  // namespace test

// The access point's control socket for tests: a datagram socket at the
// daemon's path that answers every request ("ATTACH", "DETACH") with "OK" and
// sends the events a test gives it to the client that attached.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace test {

class CtrlServer {
 public:
  explicit CtrlServer(const std::string& path) : path_(path) {
    fd_ = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    unlink(path.c_str());
    if (bind(fd_, (sockaddr*)&a, sizeof a) != 0) ADD_FAILURE() << "bind " << path << ": " << strerror(errno);
    thread_ = std::thread([this] { Loop(); });
  }
  ~CtrlServer() {
    stop_ = true;
    thread_.join();
    close(fd_);
    unlink(path_.c_str());
  }
  bool Attached() const { return attached_; }
  void Send(const std::string& ev) {
    sendto(fd_, ev.data(), ev.size(), 0, (sockaddr*)&client_, clientLen_);
  }

 private:
  void Loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[256];
      sockaddr_un from{};
      socklen_t len = sizeof from;
      ssize_t n = recvfrom(fd_, buf, sizeof buf - 1, 0, (sockaddr*)&from, &len);
      if (n <= 0) continue;
      buf[n] = 0;
      if (strcmp(buf, "ATTACH") == 0) {
        client_ = from;
        clientLen_ = len;
        attached_ = true;
      }
      sendto(fd_, "OK\n", 3, 0, (sockaddr*)&from, len);
    }
  }
  std::string path_;
  int fd_ = -1;
  std::thread thread_;
  std::atomic<bool> stop_{false}, attached_{false};
  sockaddr_un client_{};
  socklen_t clientLen_ = 0;
};

}  // namespace test

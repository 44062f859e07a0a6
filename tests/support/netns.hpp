// Network namespaces of a test (needs root): the controller's namespace with
// veth interfaces eth0 and wlan0, and the tools' namespace on the far ends
// (teth0, twlan0). Both are removed when the object goes.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "native/common.h"

namespace test {

class NetNs {
 public:
  // An address given to a device of one side, as "192.168.0.85/24".
  struct Addr {
    bool far;
    std::string cidr;
    std::string dev;
  };

  // tag tells the namespaces of one test apart: qtd-<tag>ctl-<pid>, qtd-<tag>far-<pid>.
  explicit NetNs(const std::string& tag)
      : ctl_("qtd-" + tag + "ctl-" + std::to_string(getpid())), far_("qtd-" + tag + "far-" + std::to_string(getpid())) {}
  ~NetNs() {
    for (auto& n : {ctl_, far_}) Common_RunWait({"ip", "netns", "del", n});
  }
  NetNs(const NetNs&) = delete;
  NetNs& operator=(const NetNs&) = delete;

  // Creates both namespaces and the two links, gives the addresses in order
  // and sets every interface up.
  bool Up(const std::vector<Addr>& addrs) {
    const std::vector<std::vector<std::string>> cmds = {
        {"ip", "netns", "add", ctl_},
        {"ip", "netns", "add", far_},
        {"ip", "-n", far_, "link", "add", "eth0", "type", "veth", "peer", "name", "teth0"},
        {"ip", "-n", far_, "link", "add", "wlan0", "type", "veth", "peer", "name", "twlan0"},
        {"ip", "-n", far_, "link", "set", "eth0", "netns", ctl_},
        {"ip", "-n", far_, "link", "set", "wlan0", "netns", ctl_},
    };
    for (auto& c : cmds)
      if (Common_RunWait(c) != 0) return false;
    for (auto& a : addrs)
      if (!AddAddr(a)) return false;
    for (auto& [ns, dev] : std::vector<std::pair<std::string, std::string>>{
             {ctl_, "lo"}, {ctl_, "eth0"}, {ctl_, "wlan0"}, {far_, "lo"}, {far_, "teth0"}, {far_, "twlan0"}})
      if (Common_RunWait({"ip", "-n", ns, "link", "set", dev, "up"}) != 0) return false;
    return true;
  }
  bool AddAddr(const Addr& a) {
    return Common_RunWait({"ip", "-n", a.far ? far_ : ctl_, "addr", "add", a.cidr, "dev", a.dev}) == 0;
  }
  // True when the controller's interface has joined the group.
  bool Joined(const std::string& dev, const std::string& group) {
    std::string out;
    Common_RunWait({"ip", "-n", ctl_, "maddress", "show", "dev", dev}, nullptr, &out);
    return out.find(group) != std::string::npos;
  }
  // Moves the calling thread into the namespace; threads it starts later follow.
  static bool Enter(const std::string& name) {
    int fd = open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int rc = setns(fd, CLONE_NEWNET);
    close(fd);
    return rc == 0;
  }
  const std::string& ctl() const { return ctl_; }
  const std::string& far() const { return far_; }

 private:
  std::string ctl_, far_;
};

}  // namespace test

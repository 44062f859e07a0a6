// toolsim's control channel: line commands over its UNIX socket, as a shell or
// the demo drives it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>

#include "sim/toolsim/toolsim.hpp"
#include "tests/support/support.hpp"

namespace {

class Control {
 public:
  explicit Control(const std::string& path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    ok_ = connect(fd_, (sockaddr*)&a, sizeof a) == 0;
  }
  ~Control() { close(fd_); }
  bool ok() const { return ok_; }
  // Sends one line and reads the answer up to the first newline.
  std::string Ask(const std::string& line) {
    std::string l = line + "\n";
    if (write(fd_, l.data(), l.size()) != (ssize_t)l.size()) return "";
    std::string out;
    char c;
    while (read(fd_, &c, 1) == 1 && c != '\n') out += c;
    return out;
  }

 private:
  int fd_ = -1;
  bool ok_ = false;
};

}  // namespace

TEST(ToolsimControl, LineCommandsDriveTheTools) {
  test::TempDir dir;
  toolsim::Options o;
  o.discoPort = 0;  // discovery is not used here
  o.controlSocket = dir / "ctl";
  toolsim::Sim sim(o);
  toolsim::ToolSpec s;
  s.name = "one";
  s.model = 1;
  ASSERT_EQ(1, sim.Add(s));
  ASSERT_TRUE(sim.Start());
  Control c(o.controlSocket);
  ASSERT_TRUE(c.ok());
  EXPECT_EQ("ok 3", c.Ask("reg 1 252 3"));
  EXPECT_EQ(3, sim.Reg(1, 252));
  // Without an event connection results are stored and counted in 2900.
  EXPECT_EQ("ok", c.Ask("fasten 1 ok"));
  EXPECT_EQ("ok", c.Ask("fasten 1 ng 12"));
  EXPECT_EQ("ok", c.Ask("barcode 1 ABC"));
  EXPECT_EQ(3, sim.Stored(1));
  EXPECT_EQ("ok 3", c.Ask("reg 1 2900"));
  EXPECT_EQ(0, c.Ask("fasten 1 maybe").rfind("error:", 0));
  EXPECT_EQ(0, c.Ask("fasten 9 ok").rfind("error: no tool", 0));
  EXPECT_EQ(0, c.Ask("jump 1").rfind("error: unknown command", 0));
  EXPECT_EQ(0, c.Ask("list").rfind("1 one model 1", 0));
  sim.Stop();
}

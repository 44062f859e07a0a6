#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "native/bef.h"
#include "native/ew_driver.h"
#include "native/net.h"
#include "native/threads.h"
#include "tests/support/programs.hpp"
#include "tests/support/support.hpp"
#include "tests/unit/net_fixture.hpp"

namespace {

TEST(NetworkStartUp, FtpServerStartsAndTheNetworkQueueRunsOnItsThread) {
  test::TempDir dir;
  test::UseStandIns(dir.path());
  test::WriteFile("ftpasswd", "#!/bin/sh\necho \"$*\" > ftpasswd.log\n");
  chmod("ftpasswd", 0755);
  test::RecordingDevice dev;
  test::UseDevice(&dev);

  EwDriver_Initialize();

  // FTP is on by default: user file, configuration and server, started from
  // thread "0" (the start does not wait for it).
  ASSERT_TRUE(nettest::WaitFor([&] { return !test::StandInCalls(dir.path(), "proftpd").empty(); }, 3000));
  EXPECT_NE(test::ReadFile("ftpasswd.log").find("--name corvane"), std::string::npos);
  EXPECT_TRUE(g_file_test("proftpd.conf", G_FILE_TEST_EXISTS));
  EXPECT_EQ(test::StandInCalls(dir.path(), "proftpd"),
            std::vector<std::string>{"-n -c " + dir.path() + "/proftpd.conf"});

  // Thread "I" takes network requests.
  Net_PushMsgQ_P2PSave((dir / "saved.p2p").c_str());
  ASSERT_TRUE(nettest::WaitFor(
      [&] {
        EwDriver_ProcessData();
        for (auto& c : dev.calls)
          if (c == "processing 0") return true;
        return false;
      },
      5000));
  // Forwarding is off by default: no reconnect timer.
  EXPECT_EQ(Bef_GetCtx()->timer, 0u);
}

}  // namespace

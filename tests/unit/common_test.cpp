#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "native/common.h"
#include "tests/support/support.hpp"

namespace {

TEST(PathSeam, TestRootGoesInFrontOfAbsolutePathsOnly) {
  unsetenv("QTD_ROOT");
  EXPECT_EQ(Common_Path("/sys/class/gpio"), "/sys/class/gpio");
  setenv("QTD_ROOT", "/tmp/root/", 1);
  EXPECT_EQ(Common_Path("/sys/class/gpio"), "/tmp/root/sys/class/gpio");
  EXPECT_EQ(Common_Path("./files/x"), "./files/x");
  EXPECT_EQ(Common_Path(""), "");
  unsetenv("QTD_ROOT");
}

TEST(Runner, ReturnsExitStatusAndFindsProgramsOnPath) {
  EXPECT_EQ(Common_RunWait({"true"}), 0);
  EXPECT_EQ(Common_RunWait({"sh", "-c", "exit 3"}), 3);
  EXPECT_EQ(Common_RunWait({"no-such-program-qtd"}), -1);
  EXPECT_EQ(Common_RunWait({}), -1);
}

TEST(Runner, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  test::TempDir dir;
  std::string out;
  std::string evil = "a; touch pwned $(id) `id` > x";
  EXPECT_EQ(Common_RunWait({"printf", "%s|%s", evil, "two words"}, nullptr, &out), 0);
  EXPECT_EQ(out, evil + "|two words");
  struct stat st;
  EXPECT_NE(stat("pwned", &st), 0);
  EXPECT_NE(stat("x", &st), 0);
}

TEST(Runner, StandardInputIsFedToTheProgram) {
  std::string in = "secret\nline2\n", out;
  EXPECT_EQ(Common_RunWait({"cat"}, &in, &out), 0);
  EXPECT_EQ(out, in);
  // A program that does not read its input does not hurt us.
  std::string big(1 << 20, 'x');
  EXPECT_EQ(Common_RunWait({"true"}, &big), 0);
}

TEST(Runner, DetachedChildIsKeptByIdAndStoppedByIt) {
  pid_t pid = Common_RunDetached({"sleep", "30"});
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(Common_ChildRunning(pid));
  EXPECT_EQ(Common_StopChild(pid, 2000), 0);
  EXPECT_FALSE(Common_ChildRunning(pid));
  EXPECT_EQ(Common_StopChild(getpid(), 10), -1) << "only our own children";
  EXPECT_EQ(Common_RunDetached({"no-such-program-qtd"}), -1);
}

}  // namespace

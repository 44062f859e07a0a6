/*
 * Tests helpers from the common module. Common_Path puts QTD_ROOT in front of absolute paths, and
 * Common_PlainText turns keypad-marked text into the text the views display. The runner tests
 * start real programs from PATH and check exit status, argument passing without a shell, standard
 * input and output, and what a child inherits. They also cover the shell fallback for scripts with
 * no interpreter line and detached children stopped by id.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "kit/core/string.hpp"
#include "kit/views/text_layout.hpp"
#include "native/common.h"
#include "tests/support/support.hpp"

namespace {

TEST(PathSeam, TestRootGoesInFrontOfAbsolutePathsOnly) {
  unsetenv("QTD_ROOT");
  EXPECT_EQ(Common_Path("/sys/class/gpio"), "/sys/class/gpio");
  // The root ends in a slash and the path starts with one, yet the result has a single slash
  // between them.
  setenv("QTD_ROOT", "/tmp/root/", 1);
  EXPECT_EQ(Common_Path("/sys/class/gpio"), "/tmp/root/sys/class/gpio");
  EXPECT_EQ(Common_Path("./files/x"), "./files/x");
  EXPECT_EQ(Common_Path(""), "");
  unsetenv("QTD_ROOT");
}

// What leaves for another program is the text as the text views show it.
TEST(PlainText, TheKeypadsMarksAreReadAsTheTextViewsReadThem) {
  // From the table: %% gives % and %^ gives ^. A lone ^ or ~ is dropped, as is a % before a plain
  // letter or at the end. CR LF becomes LF.
  const std::pair<const char*, const char*> cases[] = {
      {"n%%1", "n%1"}, {"k%%%^2", "k%^2"}, {"%%%%", "%%"}, {"a^b~c", "abc"},
      {"end%", "end"}, {"%a%/", "a/"},     {"%~%{", "~{"}, {"two\r\nlines", "two\nlines"},
      {"", ""},        {"plain", "plain"},
  };
  for (auto [marked, plain] : cases) {
    SCOPED_TRACE(marked);
    EXPECT_EQ(plain, Common_PlainText(marked));
    // The second check ties the result to Views::DisplayText, so the two readings cannot drift
    // apart.
    EXPECT_EQ(Core::ToUtf8(Views::DisplayText(Core::S(marked))), Common_PlainText(marked));
  }
  EXPECT_EQ("", Common_PlainText(nullptr));
}

TEST(Runner, ReturnsExitStatusAndFindsProgramsOnPath) {
  EXPECT_EQ(Common_RunWait({"true"}), 0);
  EXPECT_EQ(Common_RunWait({"sh", "-c", "exit 3"}), 3);
  // A program that is not found and an empty argument list both give -1 rather than an exit
  // status.
  EXPECT_EQ(Common_RunWait({"no-such-program-qtd"}), -1);
  EXPECT_EQ(Common_RunWait({}), -1);
}

TEST(Runner, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  test::TempDir dir;
  std::string out;
  // The argument holds shell syntax. Passed to printf unparsed, it is printed as is, and neither
  // pwned nor x appears in the temp folder that is the working directory.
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
  // One MiB of input to a program that exits without reading must still give status 0.
  EXPECT_EQ(Common_RunWait({"true"}, &big), 0);
}

// What a started program finds: input from /dev/null unless we feed it, none
// of our other descriptors, and the signals we ignore (SIGPIPE while feeding a
// child on another thread, say) back at their defaults.
TEST(Runner, ChildStartsWithNullInputOnlyTheStandardDescriptorsAndDefaultSignals) {
  // Opened without O_CLOEXEC, so only the runner can keep it from the child.
  int ours = open("/dev/null", O_RDONLY);  // inheritable
  ASSERT_GE(ours, 3);
  int keys[2];  // our standard input: a pipe, as a console would be
  ASSERT_EQ(pipe(keys), 0);
  int savedIn = dup(0);
  // Standard input becomes the pipe's read end; the child must get /dev/null instead.
  dup2(keys[0], 0);
  struct sigaction ign {}, oldPipe {}, oldHup {};
  ign.sa_handler = SIG_IGN;
  // Ignored dispositions survive exec, so ignoring SIGPIPE and SIGHUP here checks that the runner
  // resets them in the child.
  sigaction(SIGPIPE, &ign, &oldPipe);
  sigaction(SIGHUP, &ign, &oldHup);
  std::string ignored;
  // The SigIgn line of the child's /proc status lists its ignored signals as a hex mask.
  ASSERT_EQ(Common_RunWait({"grep", "SigIgn", "/proc/self/status"}, nullptr, &ignored), 0);
  struct Case {
    std::vector<std::string> argv;
    int status;
    std::string out;
  } cases[] = {
      {{"readlink", "/proc/self/fd/0"}, 0, "/dev/null\n"},
      {{"test", "-e", "/proc/self/fd/" + std::to_string(ours)}, 1, ""},
      {{"test", "-e", "/proc/self/fd/2"}, 0, ""},
  };
  // test exits 1 when the descriptor is absent: ours must be closed in the child while fd 2 stays
  // open.
  for (auto& c : cases) {
    std::string out;
    EXPECT_EQ(Common_RunWait(c.argv, nullptr, &out), c.status) << c.argv[0] << " " << c.argv.back();
    EXPECT_EQ(out, c.out) << c.argv[0] << " " << c.argv.back();
  }
  sigaction(SIGPIPE, &oldPipe, nullptr);
  sigaction(SIGHUP, &oldHup, nullptr);
  dup2(savedIn, 0);
  for (int fd : {savedIn, keys[0], keys[1], ours}) close(fd);
  // Parses the hex after the colon; signal n is bit n-1, so both bits must be clear.
  unsigned long long mask = strtoull(ignored.substr(ignored.find(':') + 1).c_str(), nullptr, 16);
  EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << ignored;
  EXPECT_EQ(mask & (1ull << (SIGHUP - 1)), 0u) << ignored;
}

// A script without "#!" runs under /bin/sh, found on PATH or named by its path.
TEST(Runner, ScriptWithoutInterpreterLineRunsUnderTheShell) {
  test::TempDir dir;
  test::WriteFile("plain-script-qtd", "printf '%s|' \"$@\"\n");
  chmod("plain-script-qtd", 0755);
  std::string out;
  // The file has no #! line, so it runs under /bin/sh. $HOME arrives unexpanded because no shell
  // parses the arguments on the way in.
  EXPECT_EQ(Common_RunWait({"./plain-script-qtd", "a b", "$HOME"}, nullptr, &out), 0);
  EXPECT_EQ(out, "a b|$HOME|");
  std::string path = dir.path() + ":" + getenv("PATH");
  std::string old = getenv("PATH");
  // The temp folder goes first on PATH so the bare name is found there; PATH is restored before
  // the check.
  setenv("PATH", path.c_str(), 1);
  out.clear();
  EXPECT_EQ(Common_RunWait({"plain-script-qtd", "x"}, nullptr, &out), 0);
  setenv("PATH", old.c_str(), 1);
  EXPECT_EQ(out, "x|");
  test::WriteFile("not-a-program", "data");
  EXPECT_EQ(Common_RunWait({"./not-a-program"}), -1) << "not executable";
}

TEST(Runner, DetachedChildIsKeptByIdAndStoppedByIt) {
  pid_t pid = Common_RunDetached({"sleep", "30"});
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(Common_ChildRunning(pid));
  // StopChild returns 0 once the child has ended, and ChildRunning then reports it gone.
  EXPECT_EQ(Common_StopChild(pid, 2000), 0);
  EXPECT_FALSE(Common_ChildRunning(pid));
  EXPECT_EQ(Common_StopChild(getpid(), 10), -1) << "only our own children";
  EXPECT_EQ(Common_RunDetached({"no-such-program-qtd"}), -1);
}

}  // namespace

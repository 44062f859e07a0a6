// Tests that start the whole program (its service threads, network
// namespaces) need a process of their own: the threads run once per process.
// Run together with other tests, such a test runs itself again in a child
// process, alone, and takes the child's outcome.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace test {

// True when the current test ran in a child process (its outcome recorded
// here); the caller then ends the test. False when this process is its own.
inline bool RanInOwnProcess() {
  constexpr const char* kAlone = "QTD_TEST_ALONE";
  auto* unit = ::testing::UnitTest::GetInstance();
  if (getenv(kAlone) || unit->test_to_run_count() <= 1) return false;
  const auto* info = unit->current_test_info();
  std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  gchar* argv[] = {const_cast<gchar*>("/proc/self/exe"), const_cast<gchar*>(filter.c_str()), nullptr};
  gchar** env = g_environ_setenv(g_get_environ(), kAlone, "1", TRUE);
  int status = 0;
  GError* error = nullptr;
  fflush(stdout);
  bool spawned = g_spawn_sync(nullptr, argv, env, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr, &status, &error);
  g_strfreev(env);
  EXPECT_TRUE(spawned) << (error ? error->message : "");
  if (error) g_error_free(error);
  EXPECT_TRUE(spawned && g_spawn_check_wait_status(status, nullptr)) << info->name() << " in a process of its own";
  return true;
}

}  // namespace test

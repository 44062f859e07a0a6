#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "native/threads.h"

namespace {

std::mutex g_mutex;
std::vector<int> g_handled;
std::atomic<bool> g_busy{false};
std::atomic<bool> g_release{false};
std::string g_hookThread;

void SlowConsumer(gpointer rec) {
  int v = GPOINTER_TO_INT(rec);
  if (v == 1) {
    g_busy = true;
    // A long operation in this service: it lasts until the test lets it end.
    for (int i = 0; i < 10000 && !g_release; i++) g_usleep(1000);
    g_busy = false;
  }
  std::lock_guard<std::mutex> lk(g_mutex);
  g_handled.push_back(v);
}

void RecordThreadName(GMainContext*) {
  std::lock_guard<std::mutex> lk(g_mutex);
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  g_hookThread = name;
}

bool WaitFor(std::function<bool()> cond, int ms) {
  for (int i = 0; i < ms; i++) {
    if (cond()) return true;
    g_usleep(1000);
  }
  return cond();
}

TEST(Threads, FifteenLoopsOnTheirOwnContextsWithNamedThreads) {
  Threads_SetStartHook(LOOP_GPIO, RecordThreadName);
  Threads_Init();
  EXPECT_EQ(Threads_GetMainLoop(15), nullptr);
  EXPECT_EQ(Threads_GetMainLoop(-1), nullptr);
  EXPECT_EQ(Threads_GetContext(0), g_main_context_default());
  for (int i = 1; i < LOOP_COUNT; i++) {
    ASSERT_NE(Threads_GetMainLoop(i), nullptr);
    EXPECT_NE(Threads_GetContext(i), g_main_context_default());
    for (int j = 1; j < i; j++) EXPECT_NE(Threads_GetContext(i), Threads_GetContext(j));
  }
  EXPECT_STREQ(Threads_GetName(0), "0");
  EXPECT_STREQ(Threads_GetName(3), "C");
  EXPECT_STREQ(Threads_GetName(14), "N");
  ASSERT_TRUE(WaitFor([] {
    std::lock_guard<std::mutex> lk(g_mutex);
    return !g_hookThread.empty();
  }, 2000));
  EXPECT_EQ(g_hookThread, "K");
  for (int i : {LOOP_MODBUS, LOOP_HOSTAPD, LOOP_SOUND, LOOP_BEF, LOOP_BST}) EXPECT_NE(Threads_GetQueue(i), nullptr);
  for (int i : {LOOP_DEFAULT, LOOP_DISCO_ETH, LOOP_GRAPH, LOOP_PROXY}) EXPECT_EQ(Threads_GetQueue(i), nullptr);
}

TEST(Threads, RequestPushedWhileConsumerIsBusyWaitsAndRunsInOrder) {
  Threads_Init();
  GAsyncQueue* q = Threads_GetQueue(LOOP_SOUND);
  g_async_queue_push(q, GINT_TO_POINTER(1));
  Threads_SetConsumer(LOOP_SOUND, SlowConsumer);
  ASSERT_TRUE(WaitFor([] { return g_busy.load(); }, 10000));
  for (int v = 2; v <= 5; v++) g_async_queue_push(q, GINT_TO_POINTER(v));
  EXPECT_TRUE(g_busy.load());
  g_release = true;
  ASSERT_TRUE(WaitFor([] {
    std::lock_guard<std::mutex> lk(g_mutex);
    return g_handled.size() == 5;
  }, 3000));
  EXPECT_EQ(g_handled, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Threads, RecordsWaitUntilAConsumerIsSet) {
  Threads_Init();
  GAsyncQueue* q = Threads_GetQueue(LOOP_BST);
  g_async_queue_push(q, GINT_TO_POINTER(9));
  g_usleep(30000);
  EXPECT_EQ(g_async_queue_length(q), 1);
  Threads_SetConsumer(LOOP_BST, SlowConsumer);
  ASSERT_TRUE(WaitFor([] {
    std::lock_guard<std::mutex> lk(g_mutex);
    return g_handled.size() == 1;
  }, 2000));
  EXPECT_EQ(g_handled[0], 9);
}

gboolean MarkRan(gpointer data) {
  static_cast<std::atomic<int>*>(data)->store(1);
  return G_SOURCE_REMOVE;
}

TEST(Threads, SourcesAttachedToALoopRunOnItsThread) {
  Threads_Init();
  std::atomic<int> ran{0};
  Threads_AddTimeout(LOOP_DATABACKUP, 1, MarkRan, &ran);
  EXPECT_TRUE(WaitFor([&] { return ran.load() == 1; }, 2000));
  std::atomic<int> ran0{0};
  Threads_AddTimeout(LOOP_DEFAULT, 0, MarkRan, &ran0);  // thread "0" runs the default context
  EXPECT_TRUE(WaitFor([&] { return ran0.load() == 1; }, 2000));
}

}  // namespace

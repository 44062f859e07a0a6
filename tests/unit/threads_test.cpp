/*
 * Tests the per-loop thread layer. Threads_Init builds the loops and their contexts. Services push
 * records onto a loop's async queue and wake it, and a consumer set later takes them off,
 * optionally held back by a gate. The file-scope globals are shared between the consumers running
 * on loop threads and the test thread, and g_mutex guards the containers. g_busy and g_release let
 * a test hold SlowConsumer inside record 1 and later let it go. WaitFor polls a condition once per
 * millisecond, so assertions can wait on the loop threads without fixed sleeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "native/threads.h"

namespace {

// Guards g_handled, g_hookThread and g_steps, which loop threads write and the test thread reads.
std::mutex g_mutex;
// Values the consumers have taken, in the order their calls finished; tests compare it with the
// push order.
std::vector<int> g_handled;
// True only while SlowConsumer is inside record 1, so a test can push more records while the
// consumer is busy.
std::atomic<bool> g_busy{false};
// Ends SlowConsumer's wait on record 1; if it is never set, the wait gives up after 10000 sleeps
// of 1 ms, about 10 s.
std::atomic<bool> g_release{false};
std::string g_hookThread;

// Holds only on record 1, until g_release is set. Every value is appended to g_handled after any
// wait, under the lock, so the list shows the order in which the calls finished.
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

// Start hook: stores the name of the thread that runs it, so the test can tell which loop's thread
// started. The 16-byte buffer fits a Linux thread name, which is at most 15 characters plus the
// terminator.
void RecordThreadName(GMainContext*) {
  std::lock_guard<std::mutex> lk(g_mutex);
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  g_hookThread = name;
}

// A push as the services make it.
void Push(int i, gpointer record) {
  // The wake follows the push, so the record is already on the queue when the loop looks at it.
  g_async_queue_push(Threads_GetQueue(i), record);
  Threads_Wake(i);
}

// Tries cond once per millisecond, up to ms times, then once more after the last sleep, so a
// condition that turns true during that sleep still counts. For example, ms 2000 waits about two
// seconds.
bool WaitFor(std::function<bool()> cond, int ms) {
  for (int i = 0; i < ms; i++) {
    if (cond()) return true;
    g_usleep(1000);
  }
  return cond();
}

// Loop 0 is the default context, indexes 1 to LOOP_COUNT-1 each own a loop with a distinct
// context, and 15 and -1 give no loop. Thread names are one character: "0" for loop 0, and a
// letter for each other loop.
TEST(Threads, FifteenLoopsOnTheirOwnContextsWithNamedThreads) {
  // The hook is set before Threads_Init, so the GPIO loop's thread runs it as it starts; that
  // thread is named K.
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
  // The hook runs on the loop thread, so its result is waited for rather than read at once.
  ASSERT_TRUE(WaitFor([] {
    std::lock_guard<std::mutex> lk(g_mutex);
    return !g_hookThread.empty();
  }, 2000));
  EXPECT_EQ(g_hookThread, "K");
  // Only some loops get a record queue: these five service loops have one, and the four loops
  // checked next have none.
  for (int i : {LOOP_MODBUS, LOOP_HOSTAPD, LOOP_SOUND, LOOP_BEF, LOOP_BST}) EXPECT_NE(Threads_GetQueue(i), nullptr);
  for (int i : {LOOP_DEFAULT, LOOP_DISCO_ETH, LOOP_GRAPH, LOOP_PROXY}) EXPECT_EQ(Threads_GetQueue(i), nullptr);
}

TEST(Threads, RequestPushedWhileConsumerIsBusyWaitsAndRunsInOrder) {
  Threads_Init();
  GAsyncQueue* q = Threads_GetQueue(LOOP_SOUND);
  Push(LOOP_SOUND, GINT_TO_POINTER(1));
  // The consumer is set after record 1 is already queued, so the loop starts on it at once and
  // holds inside SlowConsumer.
  Threads_SetConsumer(LOOP_SOUND, SlowConsumer);
  ASSERT_TRUE(WaitFor([] { return g_busy.load(); }, 10000));
  for (int v = 2; v <= 5; v++) Push(LOOP_SOUND, GINT_TO_POINTER(v));
  // All four later records stay queued while record 1 is held: the loop makes one consumer call at
  // a time.
  EXPECT_EQ(g_async_queue_length(q), 4);
  EXPECT_TRUE(g_busy.load());
  g_release = true;
  ASSERT_TRUE(WaitFor([] {
    std::lock_guard<std::mutex> lk(g_mutex);
    return g_handled.size() == 5;
  }, 3000));
  // The held record finishes first, then records 2 to 5 run in push order.
  EXPECT_EQ(g_handled, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Threads, RecordsWaitUntilAConsumerIsSet) {
  Threads_Init();
  GAsyncQueue* q = Threads_GetQueue(LOOP_BST);
  Push(LOOP_BST, GINT_TO_POINTER(9));
  // After 30 ms without a consumer the record is still queued: it is neither dropped nor taken.
  g_usleep(30000);
  EXPECT_EQ(g_async_queue_length(q), 1);
  Threads_SetConsumer(LOOP_BST, SlowConsumer);
  ASSERT_TRUE(WaitFor([] {
    std::lock_guard<std::mutex> lk(g_mutex);
    return g_handled.size() == 1;
  }, 2000));
  EXPECT_EQ(g_handled[0], 9);
}

// Voluntary context switches of the thread named name so far: each is a sleep
// the thread woke from.
long Wakeups(const char* name) {
  // Walks each task of this process and picks the one whose comm file holds name plus a newline.
  // From that task's status file it reads the number after the voluntary_ctxt_switches key. The
  // key with its leading newline is 25 characters, so at + 25 points at the count, and atol skips
  // the tab before it. Returns -1 when no thread has that name or /proc cannot be opened.
  GDir* d = g_dir_open("/proc/self/task", 0, nullptr);
  long n = -1;
  while (const char* tid = d ? g_dir_read_name(d) : nullptr) {
    std::string base = std::string("/proc/self/task/") + tid;
    gchar* comm = nullptr;
    gchar* status = nullptr;
    if (g_file_get_contents((base + "/comm").c_str(), &comm, nullptr, nullptr) &&
        std::string(comm) == std::string(name) + "\n" &&
        g_file_get_contents((base + "/status").c_str(), &status, nullptr, nullptr))
      if (const char* at = strstr(status, "\nvoluntary_ctxt_switches:")) n = atol(at + 25);
    g_free(comm);
    g_free(status);
  }
  if (d) g_dir_close(d);
  return n;
}

TEST(Threads, PushedRecordsWakeASleepingLoopAndRunInPushOrder) {
  Threads_Init();
  Threads_SetConsumer(LOOP_HOSTAPD, SlowConsumer);
  // The HOSTAPD loop's thread is named I; the test waits until that thread exists.
  ASSERT_TRUE(WaitFor([] { return Wakeups("I") >= 0; }, 2000));
  // With nothing queued the loop sleeps: far fewer wake-ups than a poll
  // every millisecond would take.
  long before = Wakeups("I");
  g_usleep(300000);
  // Polling every millisecond would wake about 300 times in 300 ms; fewer than 30 wake-ups shows
  // the loop blocks while its queue is empty.
  EXPECT_LT(Wakeups("I") - before, 30);
  std::vector<std::thread> producers;
  std::mutex order;
  std::vector<int> pushed;
  for (int p = 0; p < 4; p++)
    producers.emplace_back([&, p] {
      for (int k = 0; k < 25; k++) {
        // Recording the value and pushing it happen under one lock, so pushed holds the exact
        // order in which the four producers reached the queue.
        std::lock_guard<std::mutex> lk(order);
        // Values are distinct and never 1, so SlowConsumer never holds. For example, producer 3 at
        // push 24 gives 2 + 300 + 24 = 326.
        int v = 2 + p * 100 + k;
        pushed.push_back(v);
        Push(LOOP_HOSTAPD, GINT_TO_POINTER(v));
      }
    });
  for (auto& t : producers) t.join();
  ASSERT_TRUE(WaitFor([] {
    std::lock_guard<std::mutex> lk(g_mutex);
    return g_handled.size() == 100;
  }, 5000));
  // The 100 records from concurrent producers run in exactly the order they were queued.
  EXPECT_EQ(g_handled, pushed);
}

std::vector<std::string> g_steps;
// Logs each value. For record 1 it also attaches a zero-delay timeout to the thread-default
// context of the thread running the consumer, which shows whether that loop's other sources get a
// turn between records.
void LoggingConsumer(gpointer rec) {
  std::lock_guard<std::mutex> lk(g_mutex);
  int v = GPOINTER_TO_INT(rec);
  g_steps.push_back(std::to_string(v));
  if (v == 1) {
    // A source of the same loop that is ready from the next iteration on.
    GSource* other = g_timeout_source_new(0);
    g_source_set_callback(other, [](gpointer) -> gboolean {
      std::lock_guard<std::mutex> lk(g_mutex);
      g_steps.push_back("other");
      return G_SOURCE_REMOVE;
    }, nullptr, nullptr);
    g_source_attach(other, g_main_context_get_thread_default());
    // Once attached, the context holds its own reference to the source, so the local one is
    // dropped.
    g_source_unref(other);
  }
}

TEST(Threads, OneRecordPerIterationLetsTheLoopsOtherSourcesRunBetweenRecords) {
  Threads_Init();
  // All six records are queued before the consumer is set, so the whole backlog is ready at once.
  for (int v = 1; v <= 6; v++) Push(LOOP_MODBUS, GINT_TO_POINTER(v));
  Threads_SetConsumer(LOOP_MODBUS, LoggingConsumer);
  ASSERT_TRUE(WaitFor([] {
    std::lock_guard<std::mutex> lk(g_mutex);
    // Seven entries: the six records plus "other".
    return g_steps.size() == 7;
  }, 5000));
  auto other = std::find(g_steps.begin(), g_steps.end(), "other");
  // An index below 6 means "other" ran before record 6, so the loop takes one record per iteration
  // instead of draining the queue in one go.
  EXPECT_LT(other - g_steps.begin(), 6) << "the loop's other source waited for the whole queue";
  g_steps.erase(other);
  EXPECT_EQ(g_steps, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

std::atomic<bool> g_open{false};

TEST(Threads, RecordsWaitWhileTheGateIsClosedAndGoWhenItOpens) {
  Threads_Init();
  // While the gate returns false, records stay queued even though a consumer is set.
  Threads_SetGate(LOOP_BEF, [] { return g_open.load(); });
  Threads_SetConsumer(LOOP_BEF, SlowConsumer);
  for (int v = 7; v <= 9; v++) Push(LOOP_BEF, GINT_TO_POINTER(v));
  g_usleep(50000);
  EXPECT_EQ(g_async_queue_length(Threads_GetQueue(LOOP_BEF)), 3);
  g_open = true;
  // The wake after opening the gate makes the loop look at its held records again.
  Threads_Wake(LOOP_BEF);
  ASSERT_TRUE(WaitFor([] {
    std::lock_guard<std::mutex> lk(g_mutex);
    return g_handled.size() == 3;
  }, 5000));
  EXPECT_EQ(g_handled, (std::vector<int>{7, 8, 9}));
}

gboolean MarkRan(gpointer data) {
  static_cast<std::atomic<int>*>(data)->store(1);
  return G_SOURCE_REMOVE;
}

TEST(Threads, SourcesAttachedToALoopRunOnItsThread) {
  Threads_Init();
  std::atomic<int> ran{0};
  // A 1 ms timeout on the DATABACKUP loop. MarkRan sets the flag and returns G_SOURCE_REMOVE, so
  // the callback runs once.
  Threads_AddTimeout(LOOP_DATABACKUP, 1, MarkRan, &ran);
  EXPECT_TRUE(WaitFor([&] { return ran.load() == 1; }, 2000));
  std::atomic<int> ran0{0};
  Threads_AddTimeout(LOOP_DEFAULT, 0, MarkRan, &ran0);  // thread "0" runs the default context
  EXPECT_TRUE(WaitFor([&] { return ran0.load() == 1; }, 2000));
}

}  // namespace

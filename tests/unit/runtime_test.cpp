/*
 * Checks the core runtime on a virtual clock: slots and whether their object is alive, system
 * events held until ProcessSignals, timers driven by ProcessTimers, posted and idle signals,
 * observer notification, outlets, auto objects and locking. SetUp starts the virtual clock at
 * 1000, so timer tests read times relative to it. TearDown ends the runtime, so queued work does
 * not carry over into the next test.
 */
#include <gtest/gtest.h>

#include "kit/core/object.hpp"
#include "tests/support/views.hpp"

namespace {

using Core::New;
using Core::Ref;

class Runtime : public ::testing::Test {
 protected:
  void SetUp() override { Core::Clock::UseVirtual(true, 1000); }
  void TearDown() override { test::EndRuntime(); }
  // Runs passes on the virtual clock until ms have gone by.
  void RunFor(int ms) {
    // One millisecond per step, processing timers and then signals, so what a timer triggers is
    // delivered within the same step.
    for (int i = 0; i < ms; i++) {
      Core::Clock::Advance(1);
      Core::ProcessTimers();
      Core::ProcessSignals();
    }
  }
  // Records slot firings in order; Log(what) makes a slot that appends what and ignores the
  // sender.
  std::vector<std::string> log;
  Core::Slot Log(const std::string& what) {
    return Core::Slot::Function([this, what](Core::Object*) { log.push_back(what); });
  }
};

class Receiver : public Core::Object {
 public:
  int hits = 0;
  Core::Object* lastSender = nullptr;
  // Keeps both the count and the sender, so tests can check delivery and which object signalled.
  void OnHit(Core::Object* sender) {
    hits++;
    lastSender = sender;
  }
};

TEST_F(Runtime, SlotToADeadObjectDoesNothing) {
  auto r = New<Receiver>();
  Core::Slot s(r, &Receiver::OnHit);
  // signal calls the slot at once with r as sender, giving one hit.
  Core::signal(s, r.get());
  EXPECT_EQ(r->hits, 1);
  EXPECT_EQ(r->lastSender, r.get());
  // After reset the slot's object is gone, so IsAlive is false and signalling it is expected to do
  // nothing.
  r.reset();
  EXPECT_FALSE(s.IsAlive());
  Core::signal(s, nullptr);  // must not crash
}

TEST_F(Runtime, SlotsCompareByObjectAndMethod) {
  auto a = New<Receiver>(), b = New<Receiver>();
  EXPECT_EQ(Core::Slot(a, &Receiver::OnHit), Core::Slot(a, &Receiver::OnHit));
  EXPECT_NE(Core::Slot(a, &Receiver::OnHit), Core::Slot(b, &Receiver::OnHit));
}

TEST_F(Runtime, SystemEventsAreQueuedAndDeliveredInFiringOrderNewestHandlerFirst) {
  auto ev1 = New<Core::SystemEvent>(), ev2 = New<Core::SystemEvent>();
  auto h1 = New<Core::SystemEventHandler>(), h2 = New<Core::SystemEventHandler>(),
       h3 = New<Core::SystemEventHandler>();
  h1->OnEvent = Log("ev1/h1");
  h1->SetEvent(ev1);
  h2->OnEvent = Log("ev1/h2");
  h2->SetEvent(ev1);
  h3->OnEvent = Log("ev2/h3");
  h3->SetEvent(ev2);

  ev2->Trigger(nullptr);
  ev1->Trigger(nullptr);
  EXPECT_TRUE(log.empty()) << "not delivered inside the trigger";
  Core::ProcessSignals();
  // ev2 fired first, so its handler runs first; within ev1, h2, attached later, runs before h1.
  EXPECT_EQ(log, (std::vector<std::string>{"ev2/h3", "ev1/h2", "ev1/h1"}));
}

TEST_F(Runtime, HandlerSeesTheContextOfItsFiringAndCanBeDisabled) {
  auto ev = New<Core::SystemEvent>();
  auto h = New<Core::SystemEventHandler>();
  std::vector<Core::Object*> contexts;
  h->OnEvent = Core::Slot::Function([&](Core::Object* sender) {
    // The sender is the handler itself, whose Context holds the object of the firing being
    // delivered: c1, then c2.
    contexts.push_back(static_cast<Core::SystemEventHandler*>(sender)->Context.get());
  });
  h->SetEvent(ev);
  auto c1 = New<Receiver>(), c2 = New<Receiver>();
  ev->Trigger(c1);
  ev->Trigger(c2);
  Core::ProcessSignals();
  EXPECT_EQ(contexts, (std::vector<Core::Object*>{c1.get(), c2.get()}));
  // With the handler disabled, the third firing reaches no slot and the count stays 2.
  h->Enabled = false;
  ev->Trigger(c1);
  Core::ProcessSignals();
  EXPECT_EQ(contexts.size(), 2u);
}

TEST_F(Runtime, DroppedHandlerGetsNothing) {
  auto ev = New<Core::SystemEvent>();
  auto h = New<Core::SystemEventHandler>();
  h->OnEvent = Log("h");
  h->SetEvent(ev);
  ev->Trigger(nullptr);
  // The handler is released after the trigger but before delivery; the queued event reaches
  // nothing and the event's handler count drops to 0.
  h.reset();
  Core::ProcessSignals();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ev->HandlerCount(), 0);
}

TEST_F(Runtime, TimerFiresAfterBeginThenEveryPeriod) {
  auto t = New<Core::Timer>();
  std::vector<int64_t> at;
  // Relative to the start at 1000, begin 100 and period 3000 give firings at 100, 3100 and 6100
  // within 6200 ms; the next would be at 9100.
  t->OnTrigger = Core::Slot::Function([&](Core::Object*) { at.push_back(Core::Clock::Now() - 1000); });
  t->SetBegin(100);
  t->SetPeriod(3000);
  t->SetEnabled(true);
  RunFor(6200);
  EXPECT_EQ(at, (std::vector<int64_t>{100, 3100, 6100}));
}

TEST_F(Runtime, EnablingARunningTimerDoesNotRestartIt) {
  auto t = New<Core::Timer>();
  int fired = 0;
  t->OnTrigger = Core::Slot::Function([&](Core::Object*) { fired++; });
  t->SetPeriod(100);
  t->SetEnabled(true);
  RunFor(60);
  // Enabling a timer that is already enabled keeps its due time, so it fires once by 60 + 40 = 100
  // ms.
  t->SetEnabled(true);
  RunFor(40);
  EXPECT_EQ(fired, 1) << "due at 100 as first scheduled";
  t->SetEnabled(false);
  RunFor(300);
  EXPECT_EQ(fired, 1);
}

TEST_F(Runtime, HandlerMayDisableItsOwnTimerForOneShot) {
  auto t = New<Core::Timer>();
  int fired = 0;
  Core::Timer* raw = t.get();
  t->OnTrigger = Core::Slot::Function([&](Core::Object*) {
    fired++;
    // Disabling inside the handler stops the period: at 10 ms it would fire ten times in 100 ms,
    // but it fires once.
    raw->SetEnabled(false);
  });
  t->SetPeriod(10);
  t->SetEnabled(true);
  RunFor(100);
  EXPECT_EQ(fired, 1);
}

TEST_F(Runtime, TimersThenSystemEventsKeepTheirOrder) {
  // Two timers due in one pass fire in due order; the events they trigger are
  // delivered after them, in triggering order, in the same pass.
  auto ev = New<Core::SystemEvent>();
  auto h = New<Core::SystemEventHandler>();
  h->OnEvent = Core::Slot::Function([&](Core::Object* s) {
    log.push_back("event " + std::to_string(static_cast<Receiver*>(
                                 static_cast<Core::SystemEventHandler*>(s)->Context.get())->hits));
  });
  h->SetEvent(ev);
  auto c1 = New<Receiver>(), c2 = New<Receiver>();
  c1->hits = 1;
  c2->hits = 2;
  auto t1 = New<Core::Timer>(), t2 = New<Core::Timer>();
  t1->OnTrigger = Core::Slot::Function([&](Core::Object*) {
    log.push_back("timer 1");
    ev->Trigger(c1);
  });
  t2->OnTrigger = Core::Slot::Function([&](Core::Object*) {
    log.push_back("timer 2");
    ev->Trigger(c2);
  });
  t2->SetBegin(20);
  t2->SetEnabled(true);
  t1->SetBegin(10);
  t1->SetEnabled(true);
  // One 30 ms step makes both timers due together; ProcessTimers returns 2 and fires t1 (due 10)
  // before t2 (due 20), though t2 was enabled first.
  Core::Clock::Advance(30);
  EXPECT_EQ(Core::ProcessTimers(), 2);
  EXPECT_EQ(Core::ProcessSignals(), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"timer 1", "timer 2", "event 1", "event 2"}));
}

TEST_F(Runtime, PostsignalRunsAtSignalProcessingInOrderWithEvents) {
  auto ev = New<Core::SystemEvent>();
  auto h = New<Core::SystemEventHandler>();
  h->OnEvent = Log("event");
  h->SetEvent(ev);
  Core::postsignal(Log("post 1"), nullptr);
  ev->Trigger(nullptr);
  Core::postsignal(Log("post 2"), nullptr);
  Core::idlesignal(Log("idle"), nullptr);
  EXPECT_TRUE(log.empty());
  Core::ProcessSignals();
  // Posted signals and events run in the order they were queued, and the idle signal runs after
  // them.
  EXPECT_EQ(log, (std::vector<std::string>{"post 1", "event", "post 2", "idle"}));
}

TEST_F(Runtime, ObserversAreNotifiedOnceAtTheNextSignalProcessing) {
  auto owner = New<Receiver>();
  auto obs = New<Receiver>();
  Core::AttachObserver(Core::Slot(obs, &Receiver::OnHit), owner.get(), "CurrTdx");
  // The same slot attached twice keeps one entry; two notifications before processing merge into
  // one hit, and "Other" has no observer.
  Core::AttachObserver(Core::Slot(obs, &Receiver::OnHit), owner.get(), "CurrTdx");  // once only
  Core::NotifyObservers(owner.get(), "CurrTdx");
  Core::NotifyObservers(owner.get(), "CurrTdx");
  Core::NotifyObservers(owner.get(), "Other");
  EXPECT_EQ(obs->hits, 0);
  Core::ProcessSignals();
  EXPECT_EQ(obs->hits, 1);
  EXPECT_EQ(obs->lastSender, owner.get());
  // Once detached, the observer gets no further hits.
  Core::DetachObserver(Core::Slot(obs, &Receiver::OnHit), owner.get(), "CurrTdx");
  Core::NotifyObservers(owner.get(), "CurrTdx");
  Core::ProcessSignals();
  EXPECT_EQ(obs->hits, 1);
}

class Thing : public Core::Object {
 public:
  int value = 0;
  int Get() { return value; }
  void Set(int v) {
    value = v;
    Core::NotifyObservers(this, "Value");
  }
};

TEST_F(Runtime, OutletWritesThroughTheSetter) {
  auto t = New<Thing>();
  // The outlet binds the getter and setter by property name; Set goes through Thing::Set, so the
  // value changes and "Value" observers are notified.
  auto out = Core::MakeOutlet<int>(t, "Value", &Thing::Get, &Thing::Set);
  out.Set(7);
  EXPECT_EQ(t->value, 7);
  EXPECT_EQ(out.Get(), 7);
  // The outlet does not keep its object alive: after reset it is null and Set does nothing.
  t.reset();
  EXPECT_TRUE(out.IsNull());
  out.Set(9);  // harmless
}

TEST_F(Runtime, AutoObjectIsCreatedOnceAndLockKeepsObjectsAlive) {
  // Auto returns the same object for a type on every call.
  auto a = Core::Auto<Receiver>();
  EXPECT_EQ(a, Core::Auto<Receiver>());
  Core::WeakRef<Receiver> weak;
  {
    auto r = New<Receiver>();
    weak = r;
    // Lock keeps r alive after its last Ref leaves scope; after Unlock no Ref is left, so the
    // object ends and the weak reference expires.
    Core::Lock(r);
  }
  EXPECT_FALSE(weak.expired());
  EXPECT_TRUE(Core::IsLocked(weak.lock().get()));
  Core::Unlock(weak.lock());
  EXPECT_TRUE(weak.expired());
}

}  // namespace

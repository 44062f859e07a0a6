/*
 * Runs the object runtime from one process-wide Runtime holding locked and auto objects, a FIFO
 * task queue, idle signals, property observers and timers. postsignal, NotifyObservers and
 * SystemEvent::Trigger only queue tasks; ProcessSignals later delivers them in queue order. It
 * then runs idle signals once the queue is empty and prunes observers whose slots died.
 * ProcessTimers fires due timers against Clock::Now, which tests can switch to a virtual clock
 * moved by hand.
 */
#include "kit/core/object.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <unordered_map>

namespace Core {

namespace {

struct Task {
  enum Kind { kSignal, kEvent, kNotify } kind;
  Slot slot;
  Ref<Object> sender;       // kSignal: sender; kEvent: context
  Ref<SystemEvent> event;   // kEvent
  WeakRef<Object> object;   // kNotify
  Object* raw = nullptr;    // kNotify
  bool managed = false;     // kNotify: the object is reference counted
  std::string property;     // kNotify
};

struct Observer {
  Slot slot;
  WeakRef<Object> object;
  Object* raw;
  std::string property;
};

struct Runtime {
  std::vector<Ref<Object>> locked;
  std::unordered_map<std::type_index, Ref<Object>> autos;
  std::deque<Task> tasks;
  std::deque<std::pair<Slot, Ref<Object>>> idle;
  std::vector<Observer> observers;
  std::vector<WeakRef<Timer>> timers;
  bool virtual_clock = false;
  int64_t virtual_now = 0;
};

Runtime& R() {
  static Runtime* rt = new Runtime;  // lives for the process; objects may outlive main's scope
  return *rt;
}

int64_t RealNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void Lock(const Ref<Object>& obj) {
  // The same object may be locked more than once; each Unlock removes one entry.
  if (obj) R().locked.push_back(obj);
}

void Unlock(const Ref<Object>& obj) {
  auto& v = R().locked;
  auto it = std::find(v.begin(), v.end(), obj);
  if (it != v.end()) v.erase(it);
}

bool IsLocked(const Object* obj) {
  for (auto& r : R().locked)
    if (r.get() == obj) return true;
  return false;
}

Ref<Object> AutoObjectLookup(std::type_index type) {
  auto it = R().autos.find(type);
  return it == R().autos.end() ? nullptr : it->second;
}

void AutoObjectStore(std::type_index type, Ref<Object> obj) { R().autos[type] = std::move(obj); }

void ResetRuntime() {
  Runtime& r = R();
  // Move out first: destructors may call back into the runtime.
  auto tasks = std::move(r.tasks);
  auto idle = std::move(r.idle);
  auto autos = std::move(r.autos);
  auto locked = std::move(r.locked);
  // Moved-from containers are cleared explicitly, since a move leaves them valid but unspecified.
  r.tasks.clear();
  r.idle.clear();
  r.autos.clear();
  r.locked.clear();
  tasks.clear();
  idle.clear();
  autos.clear();
  locked.clear();
  r.observers.clear();
  // Live timers stay registered across a reset; only expired entries go.
  r.timers.erase(std::remove_if(r.timers.begin(), r.timers.end(), [](auto& w) { return w.expired(); }),
                 r.timers.end());
}

Slot Slot::Function(Fn fn) {
  // Ids come from one counter and owner_ is null, so no two Function slots compare equal, even
  // with the same callable.
  static std::uintptr_t next = 1;
  Slot s;
  s.fn_ = std::move(fn);
  s.id_ = next++;
  s.owner_ = nullptr;
  return s;
}

void signal(const Slot& slot, Object* sender) { slot(sender); }

void postsignal(const Slot& slot, const Ref<Object>& sender) {
  if (slot.IsNull()) return;
  Task t{Task::kSignal};
  t.slot = slot;
  t.sender = sender;
  R().tasks.push_back(std::move(t));
}

void idlesignal(const Slot& slot, const Ref<Object>& sender) {
  if (!slot.IsNull()) R().idle.emplace_back(slot, sender);
}

void AttachObserver(const Slot& slot, Object* obj, const char* property) {
  if (slot.IsNull() || !obj || !property) return;
  // Attaching the same slot to the same property twice keeps one entry.
  for (auto& o : R().observers)
    if (o.raw == obj && o.slot == slot && o.property == property) return;
  R().observers.push_back({slot, obj->weak_from_this(), obj, property});
}

void DetachObserver(const Slot& slot, Object* obj, const char* property) {
  auto& v = R().observers;
  v.erase(std::remove_if(v.begin(), v.end(),
                         [&](const Observer& o) { return o.raw == obj && o.slot == slot && o.property == property; }),
          v.end());
}

void MoveObserver(const Slot& slot, Object* from, Object* to, const char* property) {
  if (from == to) return;
  if (from) DetachObserver(slot, from, property);
  if (to) AttachObserver(slot, to, property);
}

void NotifyObservers(Object* obj, const char* property) {
  if (!obj || !property) return;
  // A notification already queued for this object and property covers this one, so repeated
  // changes before processing give one delivery.
  for (auto& t : R().tasks)
    if (t.kind == Task::kNotify && t.raw == obj && t.property == property) return;
  Task t{Task::kNotify};
  t.object = obj->weak_from_this();
  // managed records whether a Ref held the object when notified; such an object that dies before
  // delivery is skipped, while others are notified through the raw pointer.
  t.managed = !t.object.expired();
  t.raw = obj;
  t.property = property;
  R().tasks.push_back(std::move(t));
}

void SystemEvent::Trigger(const Ref<Object>& context, bool /*dedicated*/) {
  Task t{Task::kEvent};
  t.event = std::static_pointer_cast<SystemEvent>(shared_from_this());
  t.sender = context;
  R().tasks.push_back(std::move(t));
}

int SystemEvent::HandlerCount() const {
  int n = 0;
  for (auto& h : handlers_)
    if (!h.expired()) n++;
  return n;
}

void DeliverSystemEvent(const Ref<SystemEvent>& ev, const Ref<Object>& context) {
  // Snapshot: handlers attached or dropped while delivering do not disturb this firing.
  std::vector<Ref<SystemEventHandler>> live;
  // Taken in reverse so the most recently attached handler runs first; expired entries are then
  // pruned from the event.
  for (auto it = ev->handlers_.rbegin(); it != ev->handlers_.rend(); ++it)
    if (auto h = it->lock()) live.push_back(h);
  ev->handlers_.erase(std::remove_if(ev->handlers_.begin(), ev->handlers_.end(),
                                     [](auto& w) { return w.expired(); }),
                      ev->handlers_.end());
  for (auto& h : live) {
    // A handler moved to another event after the snapshot is skipped, as is a disabled one.
    if (!h->Enabled || h->Event() != ev) continue;
    // Context stays set after delivery, keeping the context alive until the handler's next firing.
    h->Context = context;
    signal(h->OnEvent, h.get());
  }
}

SystemEventHandler::~SystemEventHandler() = default;

void SystemEventHandler::SetEvent(const Ref<SystemEvent>& event) {
  // Leaving the old event first keeps each handler in at most one event's list.
  if (auto old = event_.lock()) {
    auto& v = old->handlers_;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [this](auto& w) { return w.expired() || w.lock().get() == this; }),
            v.end());
  }
  event_ = event;
  // The handler must be owned by a Ref; shared_from_this throws otherwise.
  if (event) event->handlers_.push_back(std::static_pointer_cast<SystemEventHandler>(shared_from_this()));
}

namespace Clock {
int64_t Now() { return R().virtual_clock ? R().virtual_now : RealNow(); }
// Turning the virtual clock on restarts virtual time at start; Advance moves it only while
// virtual.
void UseVirtual(bool on, int64_t start) {
  R().virtual_clock = on;
  R().virtual_now = start;
}
bool IsVirtual() { return R().virtual_clock; }
void Advance(int64_t ms) {
  if (R().virtual_clock) R().virtual_now += ms;
}
}  // namespace Clock

Timer::~Timer() = default;

void Timer::Schedule() {
  started_ = Clock::Now();
  // The first expiry comes after begin_ when set, else after one period: enabled at 1000 with
  // begin 0 and period 250, it is due at 1250. With both 0 it stays unarmed.
  int64_t first = begin_ > 0 ? begin_ : period_;
  due_ = started_ + first;
  armed_ = begin_ > 0 || period_ > 0;
  if (!armed_) return;
  auto& v = R().timers;
  // Registered once; rescheduling only updates the due time.
  for (auto& w : v)
    if (w.lock().get() == this) return;
  v.push_back(std::static_pointer_cast<Timer>(shared_from_this()));
}

void Timer::SetEnabled(bool on) {
  if (on == enabled_) return;  // enabling a running timer does not restart it
  enabled_ = on;
  if (on)
    Schedule();
  else
    armed_ = false;
}

void Timer::SetPeriod(int32_t ms) {
  // Negative means 0, a one-shot; a change restarts the schedule from now while enabled.
  if (ms < 0) ms = 0;
  if (ms == period_) return;
  period_ = ms;
  if (enabled_) Schedule();
}

void Timer::SetBegin(int32_t ms) {
  if (ms < 0) ms = 0;
  if (ms == begin_) return;
  begin_ = ms;
  if (enabled_) Schedule();
}

int ProcessTimers() {
  int64_t now = Clock::Now();
  std::vector<Ref<Timer>> due;
  auto& v = R().timers;
  // Due timers are collected before any handler runs, so a timer enabled during this pass waits
  // for the next.
  v.erase(std::remove_if(v.begin(), v.end(), [](auto& w) { return w.expired(); }), v.end());
  for (auto& w : v)
    if (auto t = w.lock(); t && t->enabled_ && t->armed_ && t->due_ <= now) due.push_back(t);
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a->due_ < b->due_; });
  int fired = 0;
  for (auto& t : due) {
    if (!t->enabled_ || !t->armed_ || t->due_ > now) continue;  // changed by an earlier handler
    // Time counts from the last Schedule: enabling, or a period or begin change.
    t->time_ = now - t->started_;
    if (t->period_ > 0) {
      // Periodic timers keep their phase, but a late pass skips missed expiries: due 1000, period
      // 100, now 1350 gives 1100, then 1450, and fires once.
      t->due_ += t->period_;
      if (t->due_ <= now) t->due_ = now + t->period_;
    } else {
      t->armed_ = false;
    }
    fired++;
    signal(t->OnTrigger, t.get());
  }
  return fired;
}

int64_t NextTimerDue() {
  int64_t best = -1;
  for (auto& w : R().timers)
    if (auto t = w.lock(); t && t->enabled_ && t->armed_ && (best < 0 || t->due_ < best)) best = t->due_;
  return best;
}

namespace {
// Kept outside Runtime, so ResetRuntime leaves busy objects listed.
std::vector<const Object*>& Busy() {
  static std::vector<const Object*> v;
  return v;
}
}  // namespace

void SetBusy(const Object* obj, bool busy) {
  auto& v = Busy();
  auto it = std::find(v.begin(), v.end(), obj);
  if (busy && it == v.end()) v.push_back(obj);
  if (!busy && it != v.end()) v.erase(it);
}

bool AnyBusy() { return !Busy().empty(); }

bool HasPendingSignals() { return !R().tasks.empty() || !R().idle.empty(); }

int ProcessSignals() {
  Runtime& r = R();
  int handled = 0;
  // Tasks queued while delivering run in this pass too; the cap only guards
  // against handlers that re-post themselves for ever.
  for (int guard = 0; !r.tasks.empty() && guard < 100000; guard++) {
    // Each task is moved off the queue before delivery; tasks that handlers queue go behind it.
    Task t = std::move(r.tasks.front());
    r.tasks.pop_front();
    handled++;
    switch (t.kind) {
      case Task::kSignal:
        signal(t.slot, t.sender.get());
        break;
      case Task::kEvent:
        DeliverSystemEvent(t.event, t.sender);
        break;
      case Task::kNotify: {
        Ref<Object> obj = t.object.lock();  // keeps it alive while its observers run
        if (t.managed && !obj) break;
        std::vector<Slot> slots;
        // Slots are copied first, so observers that attach or detach while being called do not
        // alter this loop.
        for (auto& o : r.observers)
          if (o.raw == t.raw && o.property == t.property) slots.push_back(o.slot);
        for (auto& s : slots) signal(s, t.raw);
        break;
      }
    }
  }
  // Idle signals run only when the queue drained under the guard; idle signals they post wait for
  // a later pass.
  if (r.tasks.empty() && !r.idle.empty()) {
    auto idle = std::move(r.idle);
    r.idle.clear();
    for (auto& [slot, sender] : idle) {
      signal(slot, sender.get());
      handled++;
    }
  }
  // Drop observers whose receiver or observed object is gone.
  r.observers.erase(std::remove_if(r.observers.begin(), r.observers.end(),
                                   [](const Observer& o) { return !o.slot.IsAlive(); }),
                    r.observers.end());
  return handled;
}

}  // namespace Core

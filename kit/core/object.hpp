// Kit runtime: objects, references, slots, signals, property observers,
// system events, timers and the clock that drives them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Core {

class Object;

template <class T>
using Ref = std::shared_ptr<T>;
template <class T>
using WeakRef = std::weak_ptr<T>;

// Base of every kit object. Objects are created with Core::New so that the
// construct hook runs when the object already has its own reference.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Construct hook: runs once, right after creation, with shared_from_this valid.
  virtual void Init() {}
  // Re-init hook (language or style change).
  virtual void ReInit() {}
  // Runs once right after Init: the object and all its parts exist now.
  virtual void Built() {}

  template <class T>
  Ref<T> SelfAs() {
    return std::dynamic_pointer_cast<T>(shared_from_this());
  }
};

template <class T, class... A>
Ref<T> New(A&&... args) {
  Ref<T> obj = std::make_shared<T>(std::forward<A>(args)...);
  obj->Init();
  obj->Built();
  return obj;
}

// A counted reference to obj; null while it is not counted yet (in its constructor).
template <class T>
Ref<T> RefOf(T* obj) {
  return obj ? std::dynamic_pointer_cast<T>(obj->weak_from_this().lock()) : nullptr;
}

// Keeps an object alive for the run, as the device and root objects are.
void Lock(const Ref<Object>& obj);
void Unlock(const Ref<Object>& obj);
bool IsLocked(const Object* obj);

// Auto objects: created on first use, alive until ResetAutoObjects.
Ref<Object> AutoObjectLookup(std::type_index type);
void AutoObjectStore(std::type_index type, Ref<Object> obj);
template <class T>
Ref<T> Auto() {
  Ref<Object> found = AutoObjectLookup(std::type_index(typeid(T)));
  if (found) return std::static_pointer_cast<T>(found);
  Ref<T> obj = New<T>();
  AutoObjectStore(std::type_index(typeid(T)), obj);
  return obj;
}
// Drops every auto object, locked object and pending task (tests, shut-down).
void ResetRuntime();

// A slot: a method of an object held weakly, or a free function.
// Calling a slot whose object is gone does nothing.
class Slot {
 public:
  using Fn = std::function<void(Object* sender)>;

  Slot() = default;

  template <class T>
  Slot(const Ref<T>& target, void (T::*method)(Object* sender))
      : target_(target), bound_(true), id_(MethodId(method)), owner_(target.get()) {
    WeakRef<T> weak = target;
    fn_ = [weak, method](Object* sender) {
      if (Ref<T> t = weak.lock()) ((*t).*method)(sender);
    };
  }

  // A free-standing slot (tests, glue code). Each call makes a distinct slot.
  static Slot Function(Fn fn);

  bool IsNull() const { return !fn_; }
  bool IsAlive() const { return fn_ && (!bound_ || !target_.expired()); }
  void operator()(Object* sender) const {
    if (IsAlive()) fn_(sender);
  }
  bool operator==(const Slot& o) const { return owner_ == o.owner_ && id_ == o.id_; }
  bool operator!=(const Slot& o) const { return !(*this == o); }

 private:
  template <class M>
  static std::uintptr_t MethodId(M method) {
    // Distinct methods give distinct ids; the same method the same id.
    static_assert(sizeof(M) >= sizeof(std::uintptr_t));
    std::uintptr_t id = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&method);
    for (size_t i = 0; i < sizeof(M); i++) id = id * 131 + p[i];
    return id;
  }

  WeakRef<Object> target_;
  bool bound_ = false;
  std::uintptr_t id_ = 0;
  const void* owner_ = nullptr;
  Fn fn_;
};

// signal: calls the slot now. postsignal: at the next signal processing, in
// order with system events and observer notifications. idlesignal: when a
// signal processing pass has nothing else to do.
void signal(const Slot& slot, Object* sender);
void postsignal(const Slot& slot, const Ref<Object>& sender);
void idlesignal(const Slot& slot, const Ref<Object>& sender);

// Property observers. A property is named by its object and its name.
void AttachObserver(const Slot& slot, Object* obj, const char* property);
void DetachObserver(const Slot& slot, Object* obj, const char* property);
// Moves slot from observing the property of from to observing it of to (either may be null).
void MoveObserver(const Slot& slot, Object* from, Object* to, const char* property);
// Queues a notification of every observer of the property.
void NotifyObservers(Object* obj, const char* property);

// A reference to a property: reads and writes go through the owner's getter and setter.
template <class T>
struct Outlet {
  WeakRef<Object> object;
  const char* property = nullptr;
  std::function<T()> get;
  std::function<void(const T&)> set;

  bool IsNull() const { return !get || object.expired(); }
  T Get() const { return IsNull() ? T{} : get(); }
  void Set(const T& v) const {
    if (!IsNull() && set) set(v);
  }
  Object* Owner() const { return object.lock().get(); }
};

namespace detail {
template <class S>
struct SetterArg;
template <class R, class C, class P>
struct SetterArg<R (C::*)(P)> {
  using type = std::decay_t<P>;
};
template <class R, class C, class P>
struct SetterArg<R (C::*)(P) noexcept> {
  using type = std::decay_t<P>;
};
template <class R, class C, class P>
struct SetterArg<R (C::*)(P) const> {
  using type = std::decay_t<P>;
};
// Reads a property through a getter of an object held weakly; T{} when it is gone.
template <class T, class O, class G>
std::function<T()> WeakGetter(const Ref<O>& obj, G getter) {
  WeakRef<O> weak = obj;
  return [weak, getter]() -> T {
    Ref<O> o = weak.lock();
    return o ? static_cast<T>(std::invoke(getter, *o)) : T{};
  };
}
}  // namespace detail

// A read-only outlet: writes through it do nothing.
template <class T, class O, class G>
  requires std::is_member_function_pointer_v<G>
Outlet<T> MakeOutlet(const Ref<O>& obj, const char* property, G getter) {
  Outlet<T> out;
  out.object = obj;
  out.property = property;
  out.get = detail::WeakGetter<T>(obj, getter);
  return out;
}

// An outlet on obj's property through its getter and setter. The getter may be
// const; the setter may return a value (dropped); getter and setter may use
// another type than the outlet's, converted both ways (a uint8 flag bound as
// bool, an int as int32_t).
template <class T, class O, class G, class S>
  requires std::is_member_function_pointer_v<G> && std::is_member_function_pointer_v<S>
Outlet<T> MakeOutlet(const Ref<O>& obj, const char* property, G getter, S setter) {
  using Arg = typename detail::SetterArg<S>::type;
  Outlet<T> out = MakeOutlet<T>(obj, property, getter);
  WeakRef<O> weak = obj;
  out.set = [weak, setter](const T& v) {
    if (Ref<O> o = weak.lock()) std::invoke(setter, *o, static_cast<Arg>(v));
  };
  return out;
}

// The same for a setter named by an overloaded method: the overload taking T.
template <class T, class O, class G>
  requires std::is_member_function_pointer_v<G>
Outlet<T> MakeOutlet(const Ref<O>& obj, const char* property, G getter, void (O::*setter)(T)) {
  return MakeOutlet<T, O, G, void (O::*)(T)>(obj, property, getter, setter);
}

// System events: a firing queues a task; tasks are delivered in firing order at
// the next signal processing. For one firing, enabled handlers run most recently
// attached first.
class SystemEventHandler;

class SystemEvent : public Object {
 public:
  void Trigger(const Ref<Object>& context, bool dedicated = false);
  // The handlers currently attached, most recent first (tests).
  int HandlerCount() const;

 private:
  friend class SystemEventHandler;
  friend void DeliverSystemEvent(const Ref<SystemEvent>&, const Ref<Object>&);
  std::vector<WeakRef<SystemEventHandler>> handlers_;
};

class SystemEventHandler : public Object {
 public:
  ~SystemEventHandler() override;
  void SetEvent(const Ref<SystemEvent>& event);
  Ref<SystemEvent> Event() const { return event_.lock(); }

  Slot OnEvent;
  bool Enabled = true;
  // The context of the firing being delivered.
  Ref<Object> Context;

 private:
  WeakRef<SystemEvent> event_;
};

// Time in milliseconds, monotonic. Real by default; tests switch to a virtual clock.
namespace Clock {
int64_t Now();
void UseVirtual(bool on, int64_t start = 0);
bool IsVirtual();
void Advance(int64_t ms);
}  // namespace Clock

class Timer : public Object {
 public:
  ~Timer() override;

  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  // Period 0: fires once. Begin: delay of the first expiry (0: one period).
  void SetPeriod(int32_t ms);
  void SetBegin(int32_t ms);
  int32_t Period() const { return period_; }
  int32_t Begin() const { return begin_; }
  // Time since the timer was enabled, as of the latest expiry.
  int64_t Time() const { return time_; }

  Slot OnTrigger;

 private:
  friend int ProcessTimers();
  friend int64_t NextTimerDue();
  void Schedule();
  bool enabled_ = false;
  bool armed_ = false;
  int32_t period_ = 0;
  int32_t begin_ = 0;
  int64_t started_ = 0;
  int64_t due_ = 0;
  int64_t time_ = 0;
};

// Objects that are animating (effects, transitions, snapping): tests run
// until none is left.
void SetBusy(const Object* obj, bool busy);
bool AnyBusy();

// One pass of the runtime: fire due timers, then deliver queued signals.
// Each returns how many it handled.
int ProcessTimers();
int ProcessSignals();
// The earliest due time of an armed timer, or -1 (the main loop's wait, tests
// on a virtual clock).
int64_t NextTimerDue();
bool HasPendingSignals();

}  // namespace Core
